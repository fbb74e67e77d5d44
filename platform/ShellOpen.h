#pragma once

#include <QUrl>
#include <functional>

namespace platform {

// Opens a file or web address with the desktop's chosen program. Tests
// install an opener that records the address instead.
using Opener = std::function<bool(const QUrl&)>;

void SetOpener(Opener opener);
bool ShellOpen(const QUrl& url);

} // namespace platform
