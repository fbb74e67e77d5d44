#pragma once

#include <cstddef>
#include <string>
#include <vector>

// An OpenSSH known_hosts file, read as OpenSSH reads it (sshd(8), "SSH_KNOWN_HOSTS
// FILE FORMAT"): each line names servers, by patterns ("shop.example,
// [*.example]:2222, !old.example") or by one hashed name ("|1|salt|hash"),
// and gives a key; "@revoked" marks a key never to accept, "@cert-authority"
// one that signs host certificates. A server off port 22 is named
// "[host]:port", so a plain "host" line is for port 22 only. The file is
// outside data: a line that cannot be read, or holds a control character,
// is skipped, and the rest counts.
class CKnownHosts {
public:
    enum class Marker { None, Revoked, CertificateAuthority };

    struct Entry {
        Marker marker = Marker::None;
        std::string names;    // as written: patterns, or one hashed name
        std::string keyType;  // "ssh-ed25519", as the key itself says
        std::string key;      // the key blob, decoded
        std::size_t line = 0; // which line of the text, from 0
    };

    // What the file makes of a server's key. Changed: another key of the
    // same type is known for the server (a key of another type is only
    // Unknown, as the server may have several); Revoked beats Known.
    enum class Verdict { Known, Unknown, Changed, Revoked };

    explicit CKnownHosts(const std::string& text);
    // A missing or unreadable file knows no server.
    static CKnownHosts Read(const std::string& path);

    const std::vector<Entry>& Entries() const { return m_entries; }

    Verdict Check(const std::string& host, int port, const std::string& key) const;
    // The keys of key's type known for the server other than key: what
    // makes it Changed.
    std::vector<const Entry*> OtherKeys(const std::string& host, int port,
                                        const std::string& key) const;

    // The text with key in place of the server's other keys of its type.
    // A line that names only this server gets the new key and keeps its
    // names (a hashed name stays hashed); a line that names other servers
    // too stays as it is, and the key goes on a line of its own at the end
    // (as when none was replaced). Every other line stays byte for byte.
    static std::string WithKeyReplaced(const std::string& text, const std::string& host, int port,
                                       const std::string& key);
    // The line that makes the server's key known: its name, type and key.
    static std::string LineFor(const std::string& host, int port, const std::string& key);

    // Whether the entry's names take in the server.
    static bool Names(const Entry& entry, const std::string& host, int port);
    // The name OpenSSH looks a server up by: "host" on port 22, else
    // "[host]:port", in lower case.
    static std::string NameOf(const std::string& host, int port);
    // Whether a line can name the host as it is: no blank or control
    // character to end the name or the line, none that patterns, hashed
    // names or the port's brackets use.
    static bool CanName(const std::string& host);
    // The type name a key blob starts with ("ssh-ed25519",
    // "ecdsa-sha2-nistp256"); "" when the blob has none.
    static std::string KeyTypeOf(const std::string& key);

private:
    std::vector<Entry> m_entries;
};
