#pragma once

#include <string>
#include <vector>

// The rule every name read from a server or a manifest keeps, said a second
// way, apart from the code that keeps it: cut at every "/" and "\", each
// part is a name of its own (not empty, ".", ".." or a home folder "~...")
// and no byte is a control character.
inline bool StaysInFolder(const std::string& name) {
    std::vector<std::string> parts(1);
    for (const char c : name) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            return false;
        if (c == '/' || c == '\\')
            parts.emplace_back();
        else
            parts.back() += c;
    }
    for (const std::string& part : parts) {
        if (part.empty() || part == "." || part == ".." || part[0] == '~')
            return false;
    }
    return true;
}
