/*
 * Checks names by cutting them at "/" and "\" and testing each part, and makes names fit to show
 * by escaping their control characters.
 */
#include "shop/RemoteName.h"

namespace {

bool IsControl(char c) {
    // Where char is signed, bytes from 0x80 up (UTF-8 letters) are negative and would pass for
    // control characters without this cast.
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7f;
}

bool IsSeparator(char c) {
    return c == '/' || c == '\\';
}

bool IsPlainPart(const std::string& part) {
    return !part.empty() && part != "." && part != ".." && part.front() != '~';
}

} // namespace

bool IsPlainRemoteName(const std::string& name) {
    std::string part;
    for (const char c : name) {
        if (IsControl(c))
            return false;
        if (!IsSeparator(c)) {
            part += c;
            continue;
        }
        if (!IsPlainPart(part))
            return false;
        part.clear();
    }
    // The last part has no separator after it, so it is tested here. This also refuses an empty
    // name and one that ends in a separator, such as "images/".
    return IsPlainPart(part);
}

std::string ShownRemoteName(const std::string& name) {
    static const char digits[] = "0123456789ABCDEF";
    std::string shown;
    for (const char c : name) {
        if (!IsControl(c)) {
            shown += c;
            continue;
        }
        const auto byte = static_cast<unsigned char>(c);
        shown += '%';
        // The high half of the byte comes first: 0x1F gives "1", then "F".
        shown += digits[byte >> 4];
        shown += digits[byte & 15];
    }
    return shown;
}
