#pragma once

#include <QString>
#include <QVariant>
#include <utility>
#include <vector>

namespace platform {

// Stores values in the program's settings (keys such as "Hosting/FtpHost"),
// keeping every other setting. The settings file is replaced whole or not at
// all: QSettings alone would replace it with a cut-short file on a full disk.
// Answers "" when stored, otherwise why not; the old settings then stand.
QString WriteSettings(const std::vector<std::pair<QString, QVariant>>& values);
// The same for any INI file (a site's own settings), made when missing.
QString WriteSettingsFile(const QString& path,
                          const std::vector<std::pair<QString, QVariant>>& values);

} // namespace platform
