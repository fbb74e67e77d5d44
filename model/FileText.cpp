/*
 * Converts text between site files and memory: line ends, character encoding, and the references
 * that stand for quotes, ampersands and line breaks in attribute values. Text counts as UTF-8 when
 * the whole string is valid, otherwise as Windows-1252. Writing and reading attributes share one
 * table of references, so a value passed through AttributeText and then FromAttributeText comes
 * back unchanged.
 */
#include "model/FileText.h"

#include <QByteArray>
#include <QString>
#include <algorithm>
#include <iterator>
#include <string_view>

// Expects plain LF line ends: a CR already in the text is kept and another is put before its LF.
std::string WithCrLfLineEnds(const std::string& text) {
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (const char c : text) {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

std::string WithLfLineEnds(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    std::size_t plain = 0; // the first byte not yet copied
    for (std::size_t cr = text.find('\r'); cr != std::string::npos; cr = text.find('\r', plain)) {
        out.append(text, plain, cr - plain);
        out += '\n';
        // CR LF and a lone CR both become one LF: "a\r\nb\rc" gives "a\nb\nc". The size test
        // covers a CR that ends the text.
        plain = cr + 1 < text.size() && text[cr + 1] == '\n' ? cr + 2 : cr + 1;
    }
    out.append(text, plain, std::string::npos);
    return out;
}

std::string Trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return "";
    // The second search cannot fail, as the first found a character. For "  a b " the ends are 2
    // and 4, so 3 characters are kept.
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

namespace {

// Windows-1252 bytes 80 to 9F; the five it leaves undefined keep their C1 code.
const char16_t kWindows1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Invalid sequences decode to U+FFFD and so do not come back as they were.
bool IsValidUtf8(const std::string& bytes) {
    // The array only borrows the bytes, which outlive it here.
    const QByteArray raw = QByteArray::fromRawData(bytes.data(), static_cast<int>(bytes.size()));
    return QString::fromUtf8(raw).toUtf8() == raw;
}

} // namespace

bool IsUtf8Text(const std::string& bytes) {
    const bool ascii = std::all_of(bytes.begin(), bytes.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    return ascii || IsValidUtf8(bytes);
}

std::string FromSiteFileText(std::string bytes) {
    if (IsUtf8Text(bytes))
        return bytes;
    QString text;
    text.reserve(static_cast<int>(bytes.size()));
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        // Byte 80 becomes U+20AC through the table. From A0 up the byte equals its code point, so
        // E9 is U+00E9.
        text += QChar(byte >= 0x80 && byte < 0xA0 ? kWindows1252High[byte - 0x80] : byte);
    }
    return text.toStdString();
}

bool CannotBeStoredInAttribute(const QString& text) {
    return text.contains('"') || text.contains('\n') || text.contains('\r');
}

namespace {

struct Reference {
    std::string_view written;
    char value;
};
constexpr Reference kReferences[] = {
    {"&quot;", '"'}, {"&amp;", '&'}, {"&#10;", '\n'}, {"&#13;", '\r'}};

// The reference that starts at text[at], if any.
const Reference* ReferenceAt(std::string_view text, std::size_t at) {
    for (const Reference& reference : kReferences) {
        // Near the end of the text compare sees a shorter piece, which does not match, so a
        // cut-off reference such as "&quo" is plain text.
        if (text.compare(at, reference.written.size(), reference.written) == 0)
            return &reference;
    }
    return nullptr;
}

} // namespace

std::string AttributeText(const std::string& value) {
    if (value.find_first_of("\"&\n\r") == std::string::npos)
        return value;
    std::string out;
    out.reserve(value.size() + 16);
    for (std::size_t at = 0; at < value.size(); ++at) {
        const char c = value[at];
        // An ampersand is written as a reference only where it would be read as the start of one:
        // "a & b" stays, while the literal text "&#10;" becomes "&amp;#10;".
        if (c == '&' && !ReferenceAt(value, at)) {
            out += c; // a plain ampersand reads back as itself
            continue;
        }
        const auto written = std::find_if(std::begin(kReferences), std::end(kReferences),
                                          [c](const Reference& r) { return r.value == c; });
        if (written != std::end(kReferences))
            out += written->written;
        else
            out += c;
    }
    return out;
}

bool HoldsAttributeReference(const std::string& text) {
    for (std::size_t at = text.find('&'); at != std::string::npos; at = text.find('&', at + 1)) {
        if (ReferenceAt(text, at))
            return true;
    }
    return false;
}

std::string FromAttributeText(const std::string& text) {
    if (!HoldsAttributeReference(text))
        return text;
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        if (const Reference* reference = text[at] == '&' ? ReferenceAt(text, at) : nullptr) {
            out += reference->value;
            // Steps over the whole reference, so its result is not decoded again: "&amp;quot;"
            // gives the text "&quot;", not a quote.
            at += reference->written.size();
        } else {
            out += text[at++];
        }
    }
    return out;
}
