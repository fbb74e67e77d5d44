#pragma once

#include <QString>

namespace platform {

// The hosting service's settings (group "Hosting" of the program's settings).
// Each is read anew on every call, so that a change in Hosting Settings counts
// at the next upload.
QString GetHostingDomain();
// The web address a site of that name is published at.
QString GetPublishedAddress(const QString& siteName);
// The address the user gave the published site ("Site address"), such as
// "https://www.example.co.uk/"; empty when none was given.
QString GetSiteAddress();

QString GetSignUpHost();
// The sign-up page without its query, for users whose browser cannot be
// started from the program.
QString GetSignUpPage();
// The sign-up page with the account name filled in (percent-encoded).
QString GetSignUpAddress(const QString& siteName);

// How the FTP control connection is protected: AUTH TLS demanded, tried, or
// never asked for (plain FTP, for servers without TLS).
enum class TlsMode { Required, Try, Off };

QString GetFtpHost();
int GetFtpPort();
// The FTP user name; empty means the site name.
QString GetFtpUser();
// The folder on the server the site goes to; empty means the login folder.
QString GetFtpFolder();
// Passive transfers, for users behind NAT; off by default.
bool GetFtpPassive();
// "required" (the default), "try" or "off"; anything else counts as required,
// so that a mistyped setting never sends the password in the clear.
TlsMode GetTlsMode();
// Seconds without an answer after which an upload gives up.
int GetFtpTimeout();
QString GetSupportAddress();

} // namespace platform
