#pragma once

#include <QString>

namespace platform {

// The hosting service's settings (group "Hosting" of the program's settings).
QString GetHostingDomain();
// The web address a site of that name is published at.
QString GetPublishedAddress(const QString& siteName);

} // namespace platform
