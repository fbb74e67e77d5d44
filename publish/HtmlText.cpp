#include "publish/HtmlText.h"

#include <QByteArray>
#include <QUrl>
#include <algorithm>
#include <cstdio>

namespace publish {
namespace {

std::string Replaced(const std::string& text, bool forAttribute) {
    const char* const special = forAttribute ? "&<>\"'" : "&<>";
    std::string out;
    out.reserve(text.size());
    std::size_t plain = 0; // the first byte not yet copied
    for (std::size_t at = text.find_first_of(special); at != std::string::npos;
         at = text.find_first_of(special, plain)) {
        out.append(text, plain, at - plain);
        switch (text[at]) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += "&#39;";
        }
        plain = at + 1;
    }
    out.append(text, plain, std::string::npos);
    return out;
}

std::string UnicodeEscape(unsigned code) {
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "\\u%04x", code);
    return buffer;
}

// JSON's own, what would end a <script>, and the first byte of U+2028 and
// U+2029, which older script readers take for line ends.
bool MayNeedJsonEscape(unsigned char c) {
    return c < 0x20 || c == '"' || c == '\\' || c == '<' || c == '>' || c == '&' || c == 0xE2;
}

// The escape of the character at text[at], or "" when it stays as it is;
// length: how many bytes it stands for.
std::string JsonEscape(const std::string& text, std::size_t at, std::size_t& length) {
    static const std::string kLineSeparator = "\xE2\x80\xA8";
    static const std::string kParagraphSeparator = "\xE2\x80\xA9";
    const auto c = static_cast<unsigned char>(text[at]);
    length = 1;
    if (c == 0xE2) {
        const bool line = text.compare(at, 3, kLineSeparator) == 0;
        if (!line && text.compare(at, 3, kParagraphSeparator) != 0)
            return {};
        length = 3;
        return line ? "\\u2028" : "\\u2029";
    }
    switch (c) {
    case '"':
        return "\\\"";
    case '\\':
        return "\\\\";
    case '\n':
        return "\\n";
    default:
        return UnicodeEscape(c);
    }
}

} // namespace

std::string HtmlText(const std::string& text) {
    return Replaced(text, false);
}

std::string HtmlAttribute(const std::string& value) {
    return Replaced(value, true);
}

std::string UrlPathSegment(const std::string& segment) {
    // Names beyond ASCII are rare: QUrl turns them into UTF-8 first, which
    // also mends bytes that are not UTF-8.
    if (std::any_of(segment.begin(), segment.end(), [](char c) { return (c & 0x80) != 0; }))
        return QUrl::toPercentEncoding(QString::fromStdString(segment)).toStdString();
    static const char kHex[] = "0123456789ABCDEF";
    std::string encoded;
    encoded.reserve(segment.size());
    for (const char c : segment) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
            c == '-' || c == '.' || c == '_' || c == '~') {
            encoded += c;
        } else {
            const auto byte = static_cast<unsigned char>(c);
            encoded += '%';
            encoded += kHex[byte >> 4];
            encoded += kHex[byte & 0xF];
        }
    }
    return encoded;
}

std::string JsonString(const std::string& text) {
    std::string out = "\"";
    out.reserve(text.size() + 2);
    std::size_t plain = 0; // the first byte not yet copied
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (!MayNeedJsonEscape(static_cast<unsigned char>(text[at])))
            continue;
        std::size_t length = 1;
        const std::string escape = JsonEscape(text, at, length);
        if (escape.empty())
            continue;
        out.append(text, plain, at - plain);
        out += escape;
        plain = at + length;
        at = plain - 1;
    }
    out.append(text, plain, std::string::npos);
    return out + "\"";
}

} // namespace publish
