#pragma once

#include <QByteArray>
#include <QString>
#include <optional>
#include <string>

class QFile;

namespace platform {

// Whether a written file must reach the disk before the write counts as done.
// The site's own files must; files made again from the site at any time (the
// web pages) need not, and syncing each of them costs more than making them.
enum class Durability { Synced, Unsynced };

// Replaces the file at path with bytes, whole or not at all: they go into a
// new file beside it, every byte written and checked, which is then renamed
// over the old one. The folder must exist. Answers "" when the file is
// complete, otherwise why not, and the old file is as it was.
QString WriteWholeFile(const QString& path, const QByteArray& bytes,
                       Durability durability = Durability::Synced);

// The bytes of the regular file at path; nothing when there is none (a
// folder opens, but reads as nothing) or it cannot be read.
std::optional<std::string> ReadWholeFile(const QString& path);
// The same of a file open for reading.
std::optional<std::string> ReadWholeFile(QFile& file);

} // namespace platform
