#include "publish/HtmlText.h"

#include <QByteArray>
#include <QUrl>
#include <cstdio>

namespace publish {
namespace {

std::string Replaced(const std::string& text, bool forAttribute) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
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
            out += forAttribute ? "&quot;" : "\"";
            break;
        case '\'':
            out += forAttribute ? "&#39;" : "'";
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::string UnicodeEscape(unsigned code) {
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "\\u%04x", code);
    return buffer;
}

} // namespace

std::string HtmlText(const std::string& text) {
    return Replaced(text, false);
}

std::string HtmlAttribute(const std::string& value) {
    return Replaced(value, true);
}

std::string UrlPathSegment(const std::string& segment) {
    return QUrl::toPercentEncoding(QString::fromStdString(segment)).toStdString();
}

std::string JsonString(const std::string& text) {
    // U+2028 and U+2029 in UTF-8.
    static const std::string kLineSeparator = "\xE2\x80\xA8";
    static const std::string kParagraphSeparator = "\xE2\x80\xA9";
    std::string out = "\"";
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (text.compare(i, 3, kLineSeparator) == 0) {
            out += "\\u2028";
            i += 2;
        } else if (text.compare(i, 3, kParagraphSeparator) == 0) {
            out += "\\u2029";
            i += 2;
        } else if (c == '"') {
            out += "\\\"";
        } else if (c == '\\') {
            out += "\\\\";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c < 0x20 || c == '<' || c == '>' || c == '&') {
            out += UnicodeEscape(c);
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

} // namespace publish
