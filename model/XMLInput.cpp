#include "model/XMLInput.h"

#include <cstring>

namespace {

// Moves bytes down within the block; nothing to do while no CR LF was folded.
char* MoveDown(char* to, const char* from, const char* end) {
    const std::size_t count = static_cast<std::size_t>(end - from);
    if (to != from)
        std::memmove(to, from, count);
    return to + count;
}

} // namespace

void CXMLInput::Reset(std::istream& in) {
    in_ = &in;
    if (block_.empty())
        block_.resize(kBlockSize);
    next_ = end_ = block_.data();
    heldCr_ = false;
}

bool CXMLInput::Refill() {
    char* const begin = block_.data();
    std::size_t size = 0;
    if (heldCr_) {
        begin[size++] = '\r';
        heldCr_ = false;
    }
    bool ended = true;
    if (*in_) {
        in_->read(begin + size, static_cast<std::streamsize>(block_.size() - size));
        size += static_cast<std::size_t>(in_->gcount());
        ended = !*in_; // a short read is the end of the stream
    }

    // Fold each CR LF to LF in place.
    char* out = begin;
    const char* from = begin;
    const char* const last = begin + size;
    while (from != last) {
        const auto* cr = static_cast<const char*>(
            std::memchr(from, '\r', static_cast<std::size_t>(last - from)));
        if (!cr) {
            out = MoveDown(out, from, last);
            break;
        }
        out = MoveDown(out, from, cr);
        from = cr + 1;
        if (from == last && !ended) {
            heldCr_ = true;
            break;
        }
        if (from == last || *from != '\n')
            *out++ = '\r';
    }

    next_ = begin;
    end_ = out;
    return next_ != end_ || (!ended && Refill());
}
