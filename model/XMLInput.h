#pragma once

#include <cstddef>
#include <istream>
#include <string>
#include <vector>

// The characters of a stream as the XML reader sees them: read in blocks and
// scanned in place, so that a page costs a few reads rather than a call per
// character. CR LF reaches the reader as a single LF, whichever platform
// wrote the file; a CR on its own stays.
class CXMLInput {
public:
    static constexpr int kEnd = -1;
    // Bytes read from the stream at a time.
    static constexpr std::size_t kBlockSize = 16 * 1024;

    void Reset(std::istream& in);

    // The next character, unread; kEnd when the stream has ended.
    int Peek() { return next_ != end_ || Refill() ? static_cast<unsigned char>(*next_) : kEnd; }
    int Get() {
        const int c = Peek();
        if (c != kEnd)
            ++next_;
        return c;
    }

    // Reads characters while keep(c) holds, appending them to text when
    // there is one; the first other character stays unread. Answers false
    // when the stream ends first.
    template <typename Keep> bool TakeWhile(Keep keep, std::string* text = nullptr) {
        for (;;) {
            const char* stop = next_;
            while (stop != end_ && keep(static_cast<unsigned char>(*stop)))
                ++stop;
            if (text)
                text->append(next_, stop);
            next_ = stop;
            if (stop != end_)
                return true;
            if (!Refill())
                return false;
        }
    }

private:
    bool Refill();

    std::istream* in_ = nullptr;
    std::vector<char> block_;
    const char* next_ = nullptr;
    const char* end_ = nullptr;
    // A CR at the end of a block: whether it starts a CR LF is known only
    // from the next block's first byte.
    bool heldCr_ = false;
};
