#include "shop/UploadSettings.h"

UploadSettings ReadUploadSettings(const std::string& siteName) {
    UploadSettings settings;
    settings.host = platform::GetFtpHost().toStdString();
    settings.port = platform::GetFtpPort();
    settings.user = platform::GetFtpUser().toStdString();
    if (settings.user.empty())
        settings.user = siteName;
    settings.remoteFolder = platform::GetFtpFolder().toStdString();
    settings.passive = platform::GetFtpPassive();
    settings.tls = platform::GetTlsMode();
    settings.timeoutSeconds = platform::GetFtpTimeout();
    return settings;
}
