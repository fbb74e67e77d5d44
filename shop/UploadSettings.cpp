/*
 * Converts the platform's hosting settings into the UploadSettings that CUploader works from.
 * ReadUploadSettings only reads them and leaves the conversion to UploadSettingsFrom, which leaves
 * caCertificates at its empty default.
 */
#include "shop/UploadSettings.h"

#include <QDir>

UploadSettings ReadUploadSettings(const std::string& siteName, const std::string& siteFolder) {
    return UploadSettingsFrom(platform::ReadHostingSettings(QString::fromStdString(siteFolder)),
                              siteName);
}

UploadSettings UploadSettingsFrom(const platform::HostingSettings& hosting,
                                  const std::string& siteName) {
    UploadSettings settings;
    settings.protocol = hosting.protocol == platform::HostingProtocol::Sftp ? UploadProtocol::Sftp
                                                                            : UploadProtocol::Ftp;
    settings.host = hosting.host.toStdString();
    settings.port = hosting.port;
    settings.user = hosting.user.toStdString();
    if (settings.user.empty())
        settings.user = siteName;
    settings.remoteFolder = hosting.folder.toStdString();
    settings.passive = hosting.passive;
    settings.tls = hosting.tls;
    settings.timeoutSeconds = hosting.timeoutSeconds;
    // For FTP the key file stays empty, even if the hosting settings hold one.
    if (settings.protocol == UploadProtocol::Sftp)
        settings.keyFile = hosting.KeyFilePath().toStdString();
    // Set for both protocols, though only SFTP uses it: LogIn refuses an SFTP login without this
    // path.
    settings.knownHostsFile = (QDir::homePath() + "/.ssh/known_hosts").toStdString();
    return settings;
}
