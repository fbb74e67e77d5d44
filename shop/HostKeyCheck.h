#pragma once

#include <curl/curl.h>

#include <string>

// The SFTP server's key checked against an OpenSSH known_hosts file in
// libcurl's key callback, which runs after the key exchange and before any
// user name, password or key is sent. A key that is not known, has changed
// or is revoked is refused, and kept so that the user may be asked whether
// to trust it.
class CHostKeyCheck {
public:
    enum class Outcome { NotChecked, Known, Unknown, Changed, Revoked, Failed };

    // Makes the handle check the key of the server at host and port against
    // knownHostsFile (a missing file knows no keys) through this object,
    // which must outlive the handle's requests.
    void Install(CURL* curl, const std::string& knownHostsFile, const std::string& host, int port);

    // What the last check found; NotChecked before a connection was made.
    Outcome LastOutcome() const { return m_outcome; }
    // The key the server offered at the last refused check, as OpenSSH
    // shows it ("SHA256:..."); empty when none was refused.
    std::string OfferedFingerprint() const;
    // Changed: the key known_hosts holds for the server instead.
    std::string KnownFingerprint() const;
    // Forgets the last check before a new login.
    void Reset();

    // Makes known_hosts trust the key the last check refused: a key not
    // known is added as one line for the server (the file made 0600, its
    // folders 0700, when missing); a changed key takes the old one's place
    // (the file replaced whole, keeping its other lines and permissions).
    // A revoked key is never trusted. False, with the reason, when nothing
    // was changed.
    bool TrustOffered(std::string& error) const;

    // "SHA256:" and the unpadded base64 of the SHA-256 of a key blob.
    static std::string Fingerprint(const std::string& blob);

private:
    static int OnKey(CURL* curl, const curl_khkey* known, const curl_khkey* found,
                     curl_khmatch match, void* user);
    bool AddOffered(std::string& error) const;
    bool ReplaceKnown(std::string& error) const;

    std::string m_knownHostsFile;
    std::string m_host;
    int m_port = 22;
    Outcome m_outcome = Outcome::NotChecked;
    std::string m_offeredBlob; // the key as the server sent it
    std::string m_knownBlob;   // Changed: the key known for the server
};
