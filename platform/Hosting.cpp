#include "platform/Hosting.h"

#include "platform/Folders.h"

#include <QSettings>
#include <QUrl>

namespace platform {
namespace {

QVariant ReadHosting(const char* key, const QVariant& fallback) {
    return OpenSettings()->value(QStringLiteral("Hosting/") + key, fallback);
}

// A whole number setting within [1, highest], else the fallback.
int ReadPositive(const char* key, int fallback, int highest) {
    bool ok = false;
    const int value = ReadHosting(key, fallback).toInt(&ok);
    return ok && value >= 1 && value <= highest ? value : fallback;
}

} // namespace

QString GetHostingDomain() {
    return ReadHosting("Domain", "skyvane.example").toString();
}

QString GetPublishedAddress(const QString& siteName) {
    return "http://www." + siteName + "." + GetHostingDomain() + "/";
}

QString GetSiteAddress() {
    return ReadHosting("SiteAddress", QString()).toString().trimmed();
}

QString GetSignUpHost() {
    return ReadHosting("SignUpHost", "signup.skyvane.example").toString();
}

// The page gives the user the account's password, so it is fetched over TLS.
QString GetSignUpPage() {
    return "https://" + GetSignUpHost() + "/signup.cgi";
}

QString GetSignUpAddress(const QString& siteName) {
    return GetSignUpPage() + "?name=" + QString::fromLatin1(QUrl::toPercentEncoding(siteName));
}

QString GetFtpHost() {
    return ReadHosting("FtpHost", "ftp.skyvane.example").toString();
}

int GetFtpPort() {
    return ReadPositive("FtpPort", 21, 65535);
}

QString GetFtpUser() {
    return ReadHosting("FtpUser", QString()).toString();
}

QString GetFtpFolder() {
    return ReadHosting("FtpFolder", QString()).toString();
}

bool GetFtpPassive() {
    return ReadHosting("FtpPassive", false).toBool();
}

TlsMode GetTlsMode() {
    const QString mode = ReadHosting("Tls", "required").toString().trimmed().toLower();
    if (mode == "try")
        return TlsMode::Try;
    if (mode == "off")
        return TlsMode::Off;
    return TlsMode::Required;
}

int GetFtpTimeout() {
    return ReadPositive("FtpTimeout", 30, 24 * 60 * 60);
}

QString GetSupportAddress() {
    return ReadHosting("SupportAddress", "support@skyvane.example").toString();
}

} // namespace platform
