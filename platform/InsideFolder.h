#pragma once

#include <QString>

class QFile;

namespace platform {

enum class OpenedInside { File, Link, Failed };

// Opens for reading the regular file at relativePath ('/' between its parts)
// below folder, without following a symbolic link anywhere below folder:
// a link on the way, or the file itself being one, answers Link and opens
// nothing, so that a link planted in a site folder never makes its target
// published or copied, wherever it points. Each part is opened without
// following links and the file is checked once open, so a link swapped in
// meanwhile changes nothing. Failed (with errno in *error) for anything
// else that cannot be read as a regular file, or a ".." part.
OpenedInside OpenInsideFolder(const QString& folder, const QString& relativePath, QFile& file,
                              int* error = nullptr);

} // namespace platform
