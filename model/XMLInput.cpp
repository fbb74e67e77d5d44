#include "model/XMLInput.h"

#include <algorithm>

std::string_view CXMLInput::Read(std::istream& in) {
    std::size_t size = 0;
    while (in) {
        if (bytes_.size() < size + kBlockSize)
            bytes_.resize(std::max(2 * bytes_.size(), size + kBlockSize));
        // As much as the buffer holds: a file that fits is read in one call.
        in.read(bytes_.data() + size, static_cast<std::streamsize>(bytes_.size() - size));
        size += static_cast<std::size_t>(in.gcount());
    }
    return std::string_view(bytes_.data(), size);
}
