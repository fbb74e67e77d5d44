#pragma once

#include <cstddef>
#include <istream>
#include <string>
#include <string_view>

// The bytes of a stream, read whole into memory, so that the
// reader scans one buffer and hands out views into it. The buffer is kept
// from one stream to the next.
class CXMLInput {
public:
    // The least the buffer grows by.
    static constexpr std::size_t kBlockSize = 16 * 1024;

    // Valid until the next Read.
    std::string_view Read(std::istream& in);

private:
    std::string bytes_;
};
