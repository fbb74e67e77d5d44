/*
 * Hands an address to the installed opener, or to the desktop when none is set; setting an empty
 * opener brings the desktop back.
 */
#include "platform/ShellOpen.h"

#include <QDesktopServices>
#include <utility>

namespace platform {
namespace {

Opener& InstalledOpener() {
    static Opener opener;
    return opener;
}

} // namespace

void SetOpener(Opener opener) {
    InstalledOpener() = std::move(opener);
}

bool ShellOpen(const QUrl& url) {
    if (InstalledOpener())
        return InstalledOpener()(url);
    return QDesktopServices::openUrl(url);
}

} // namespace platform
