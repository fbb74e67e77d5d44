#pragma once

#include <QByteArray>
#include <QString>
#include <string>

// Writes the whole file at path, making its folder when missing; a file
// that cannot be written throws CPublishError "cannot write <path>".
void WriteOutputFile(const QString& path, const QByteArray& bytes);

// Eight hex digits of the bytes' SHA-256, for names that change whenever the
// content does ("site.1a2b3c4d.css"): such a file can be cached for ever.
std::string ContentHash(const QByteArray& bytes);
// The same from the bytes' SHA-256 digest, when it is made already.
std::string DigestHash(const QByteArray& sha256);
