#pragma once

#include <string>

// Text from site files is escaped for the place it goes to, once, and never
// becomes markup. All take and give UTF-8.
namespace publish {

// Between tags: & < > as character references.
std::string HtmlText(const std::string& text);
// Inside a double-quoted attribute value: & < > " ' as character references.
std::string HtmlAttribute(const std::string& value);
// One segment of a relative URL (a file name in src or href): everything but
// the unreserved characters percent-encoded, so no "/", "?", "#" or ":" counts.
std::string UrlPathSegment(const std::string& segment);
// A JSON string literal, quotes included, safe inside <script>: "<", ">" and
// "&" as \u escapes, so that no text can end the script; U+2028 and U+2029
// escaped too.
std::string JsonString(const std::string& text);

} // namespace publish
