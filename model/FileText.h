#pragma once

#include <QString>
#include <string>

// Site files end every line in CR LF, so that they are the same bytes on
// every platform; text is generated with "\n" alone.
std::string WithCrLfLineEnds(const std::string& text);
// Line ends as "\n" alone, whether the text held CR LF or CR.
std::string WithLfLineEnds(const std::string& text);
// Without the spaces, tabs and line ends around it.
std::string Trimmed(const std::string& text);

// Text and attribute values as read from a site file, in UTF-8. Files of the
// Windows system hold Windows-1252 text ("\xA3" for the pound sign): a value
// that is not valid UTF-8 is taken as that code page, never replaced.
std::string FromSiteFileText(std::string bytes);
// Whether the bytes are UTF-8 already (FromSiteFileText leaves them alone).
bool IsUtf8Text(const std::string& bytes);

// A double quote or a line break cannot be kept in an attribute of a site
// file: the reader would lose the rest of the file there.
bool CannotBeStoredInAttribute(const QString& text);

// An attribute value as a site file keeps it. A double quote or a line break
// would end the attribute and lose the rest of the file, so they become
// character references, and so does an ampersand that would otherwise read
// back as one of those. Any other value is written byte for byte as before,
// so files stay the same bytes that the Windows system reads.
std::string AttributeText(const std::string& value);
// The value that AttributeText wrote. Other text, "&lt;" included, stays as
// it is, as the reader has always left it.
std::string FromAttributeText(const std::string& text);
// Whether FromAttributeText could change the text.
bool HoldsAttributeReference(const std::string& text);
