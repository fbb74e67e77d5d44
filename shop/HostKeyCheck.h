#pragma once

#include <curl/curl.h>

#include <string>

// The SFTP server's key checked against an OpenSSH known_hosts file in
// libcurl's key callback, which runs after the key exchange and before any
// user name, password or key is sent. A key that is missing or differs is
// refused, and kept so that the user may be asked whether to trust it.
class CHostKeyCheck {
public:
    enum class Outcome { NotChecked, Known, Unknown, Changed, Failed };

    // Makes the handle check the server's key against knownHostsFile (a
    // missing file knows no keys) through this object, which must outlive
    // the handle's requests.
    void Install(CURL* curl, const std::string& knownHostsFile);

    // What the last check found; NotChecked before a connection was made.
    Outcome LastOutcome() const { return m_outcome; }
    // The key the server offered at the last refused check, as OpenSSH
    // shows it ("SHA256:..."); empty when none was refused.
    std::string OfferedFingerprint() const;
    bool HasOfferedKey() const { return !m_offeredBlob.empty(); }
    // Forgets the last check before a new login.
    void Reset();

    // Appends the offered key to knownHostsFile as one OpenSSH line for
    // host and port, making the file (0600) and its folders (0700) when
    // missing. False, with the reason, when nothing could be added.
    bool TrustOffered(const std::string& knownHostsFile, const std::string& host, int port,
                      std::string& error) const;

    // "SHA256:" and the unpadded base64 of the SHA-256 of a key blob.
    static std::string Fingerprint(const std::string& blob);
    // The name known_hosts gives a server: "host", or "[host]:port" off port 22.
    static std::string KnownHostsName(const std::string& host, int port);

private:
    static int OnKey(CURL* curl, const curl_khkey* known, const curl_khkey* found,
                     curl_khmatch match, void* user);

    Outcome m_outcome = Outcome::NotChecked;
    std::string m_offeredBlob; // the key as the server sent it
};
