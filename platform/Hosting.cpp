#include "platform/Hosting.h"

#include "platform/Folders.h"

#include <QSettings>

namespace platform {

QString GetHostingDomain() {
    return OpenSettings()->value("Hosting/Domain", "skyvane.example").toString();
}

QString GetPublishedAddress(const QString& siteName) {
    return "http://www." + siteName + "." + GetHostingDomain() + "/";
}

} // namespace platform
