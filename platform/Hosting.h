#pragma once

#include <QString>
#include <QVariant>
#include <utility>
#include <vector>

namespace platform {

// What the program knows of the hosting service (group "Hosting" of the
// program's settings), the same for every site. Each is read anew on every
// call, so that a change in Hosting Settings counts at the next upload.
QString GetHostingDomain();
// The web address a site of that name is published at by the service.
QString GetPublishedAddress(const QString& siteName);

QString GetSignUpHost();
// The sign-up page without its query, for users whose browser cannot be
// started from the program.
QString GetSignUpPage();
// The sign-up page with the account name filled in (percent-encoded).
QString GetSignUpAddress(const QString& siteName);
QString GetSupportAddress();

// The service's FTP server ("ServiceHost"): a site sent there is sent to the
// service, whose account, sign-up and addresses the program knows.
QString GetServiceHost();
bool IsServiceHost(const QString& host);

// How the FTP control connection is protected: AUTH TLS demanded, tried, or
// never asked for (plain FTP, for servers without TLS).
enum class TlsMode { Required, Try, Off };
enum class HostingProtocol { Ftp, Sftp };

// The port a protocol uses when none is set: 21 for FTP, 22 for SFTP.
int DefaultPort(HostingProtocol protocol);

// Where and how one site is sent. A site keeps its own in "site.ini" in its
// folder (group [Hosting], the key names of the program's group); each key
// it lacks comes from the program's settings, then from the built-in value.
// Never a password.
struct HostingSettings {
    HostingProtocol protocol = HostingProtocol::Ftp;
    QString host;
    int port = 21;
    // Empty means the site name.
    QString user;
    // The folder on the server the site goes to; empty means the login folder.
    QString folder;
    // Passive transfers, which home routers and firewalls let through; on
    // by default. Off is active mode, for the odd server that needs it.
    bool passive = true;
    // "required" (the default), "try" or "off"; anything else counts as
    // required, so that a mistyped setting never sends the password in the clear.
    TlsMode tls = TlsMode::Required;
    // Seconds without an answer after which an upload gives up.
    int timeoutSeconds = 30;
    // Logins an upload sends files over at once: over a real line a small
    // file costs its round trips, not its bytes.
    int connections = 2;
    // SFTP: the private key to log in with, as typed ("~/" allowed); empty
    // logs in with the password.
    QString keyFile;
    // The address the user gave the published site, such as
    // "https://www.example.co.uk/"; empty when none was given.
    QString siteAddress;
    // Whether the site's own files (pages and pictures as Webloom keeps
    // them) go beside its web pages.
    bool sendSiteFiles = true;
    // Whether SendSiteFiles is stored somewhere; when not, it follows the
    // host: true for the service, false for any other.
    bool sendSiteFilesStored = false;
    bool isServiceHost = true;

    // The key file with a leading "~/" made the home folder.
    QString KeyFilePath() const;
};

// The site's settings over the program's; an empty siteFolder reads the
// program's settings alone (the defaults of every site).
HostingSettings ReadHostingSettings(const QString& siteFolder);

// The address the site of this index file is published at, as its settings
// say: its own site address, else the one the hosting domain gives; "" with
// neither. Not checked to be a web address.
QString SiteAddressOf(const QString& indexFile);

// The file a site keeps its own settings in.
QString SiteSettingsFile(const QString& siteFolder);

// Values by key name within [Hosting] ("FtpFolder", "Protocol" ...).
using HostingValues = std::vector<std::pair<QString, QVariant>>;

// Stores values in the site's site.ini, keeping its other keys; the file is
// replaced whole or not at all. Answers "" when stored, otherwise why not.
QString WriteSiteHosting(const QString& siteFolder, const HostingValues& values);

// The stored words of the settings.
QString ProtocolWord(HostingProtocol protocol);
QString TlsWord(TlsMode mode);

// An address the published pages can name: http or https, with a host.
bool IsWebAddress(const QString& text);

} // namespace platform
