#pragma once

#include "platform/Hosting.h"

#include <string>

// How files reach the server: FTP (with TLS on the control connection as
// asked) or SFTP.
enum class UploadProtocol { Ftp, Sftp };

// Where and how a site is sent.
struct UploadSettings {
    using Tls = platform::TlsMode;

    UploadProtocol protocol = UploadProtocol::Ftp;
    std::string host;
    int port = 21;
    std::string user;
    // Folder on the server, relative to the login folder; empty is the login folder.
    std::string remoteFolder;
    bool passive = true; // FTP: passive transfers, else active

    Tls tls = Tls::Required;
    // Seconds a connection, a server reply or a stalled transfer may take.
    int timeoutSeconds = 30;
    // PEM file of the certificate authorities to trust; empty is the system's.
    std::string caCertificates;
    // SFTP: the private key to log in with (the secret given to Connect is
    // then its passphrase); empty logs in with the password.
    std::string keyFile;
    // SFTP: the OpenSSH known_hosts file the server's key is checked against,
    // and where a key the user trusts is added.
    std::string knownHostsFile;
};

// The site's Hosting settings (its site.ini over the program's), with the
// site name as user name unless one is set. An empty siteFolder reads the
// program's settings alone.
UploadSettings ReadUploadSettings(const std::string& siteName, const std::string& siteFolder = {});
// The same from hosting settings already read.
UploadSettings UploadSettingsFrom(const platform::HostingSettings& hosting,
                                  const std::string& siteName);
