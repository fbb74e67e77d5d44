/*
 * Decides during an SFTP login whether the server's key is accepted, and can record a refused key
 * afterwards. Install ties the object to a curl handle; OnKey then compares the offered key with
 * known_hosts and stores the outcome and the key blobs. The fingerprints and TrustOffered work
 * from that stored state, so they must be used after a refusal and before Reset. TrustOffered
 * appends a line for an unknown key and rewrites the file for a changed one.
 */
#include "shop/HostKeyCheck.h"

#include "platform/WholeFile.h"
#include "shop/KnownHosts.h"

#include <QByteArray>
#include <QCryptographicHash>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Makes each missing folder of path private to the user.
bool MakeFolders(const std::string& path, std::string& error) {
    // Goes from the outermost folder inwards: "/a/b" makes "/a", then "/a/b". The search starts at
    // 1 to pass over the root's slash, and the round that finds no further slash takes the whole
    // path and is the last.
    for (std::size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        const std::string folder = path.substr(0, slash);
        if (!folder.empty() && ::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
            error = folder + ": " + std::strerror(errno);
            return false;
        }
        if (slash == std::string::npos)
            return true;
    }
}

// write may take only part of the bytes, so the rest is offered again. An interrupted call is
// repeated; a result of zero counts as failure, or the loop might never end.
bool WriteAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        done += std::size_t(written);
    }
    return true;
}

} // namespace

void CHostKeyCheck::Install(CURL* curl, const std::string& knownHostsFile, const std::string& host,
                            int port) {
    m_knownHostsFile = knownHostsFile;
    m_host = host;
    m_port = port;
    // libcurl calls the key function only with a known_hosts file to read;
    // its own reading only makes it ask for the type of key known for the
    // server. The verdict is made here, as OpenSSH makes it: libssh2 takes
    // a plain "host" line for every port and knows no markers or patterns.
    curl_easy_setopt(curl, CURLOPT_SSH_KNOWNHOSTS, m_knownHostsFile.c_str());
    curl_easy_setopt(curl, CURLOPT_SSH_KEYFUNCTION, &CHostKeyCheck::OnKey);
    curl_easy_setopt(curl, CURLOPT_SSH_KEYDATA, this);
}

void CHostKeyCheck::Reset() {
    m_outcome = Outcome::NotChecked;
    m_offeredBlob.clear();
    m_knownBlob.clear();
}

int CHostKeyCheck::OnKey(CURL*, const curl_khkey*, const curl_khkey* found, curl_khmatch,
                         void* user) {
    CHostKeyCheck& check = *static_cast<CHostKeyCheck*>(user);
    // libcurl hands the server's key over raw, with its length.
    if (!found || !found->key || found->len == 0) {
        check.m_outcome = Outcome::Failed;
        return CURLKHSTAT_REJECT;
    }
    check.m_offeredBlob.assign(found->key, found->len);
    // Read afresh at each check, so a key that TrustOffered has just recorded counts at the next
    // login.
    const CKnownHosts knownHosts = CKnownHosts::Read(check.m_knownHostsFile);
    switch (knownHosts.Check(check.m_host, check.m_port, check.m_offeredBlob)) {
    case CKnownHosts::Verdict::Known:
        check.m_outcome = Outcome::Known;
        // An accepted key is not kept, which leaves OfferedFingerprint empty.
        check.m_offeredBlob.clear();
        return CURLKHSTAT_FINE;
    case CKnownHosts::Verdict::Unknown:
        check.m_outcome = Outcome::Unknown;
        break;
    case CKnownHosts::Verdict::Changed:
        check.m_outcome = Outcome::Changed;
        // front needs at least one entry, which the Changed verdict stands for: the server is
        // known with another key. The key is copied, as knownHosts ends with this call.
        check.m_knownBlob =
            knownHosts.OtherKeys(check.m_host, check.m_port, check.m_offeredBlob).front()->key;
        break;
    case CKnownHosts::Verdict::Revoked:
        check.m_outcome = Outcome::Revoked;
        break;
    }
    return CURLKHSTAT_REJECT;
}

std::string CHostKeyCheck::OfferedFingerprint() const {
    return m_offeredBlob.empty() ? std::string() : Fingerprint(m_offeredBlob);
}

std::string CHostKeyCheck::KnownFingerprint() const {
    return m_knownBlob.empty() ? std::string() : Fingerprint(m_knownBlob);
}

std::string CHostKeyCheck::Fingerprint(const std::string& blob) {
    const QByteArray hash = QCryptographicHash::hash(
        QByteArray(blob.data(), qsizetype(blob.size())), QCryptographicHash::Sha256);
    // The 32 bytes of the hash become 43 characters once the padding is left off.
    return "SHA256:" + hash.toBase64(QByteArray::OmitTrailingEquals).toStdString();
}

bool CHostKeyCheck::TrustOffered(std::string& error) const {
    if (m_outcome == Outcome::Revoked) {
        error = "the server's key is revoked";
        return false;
    }
    if ((m_outcome != Outcome::Unknown && m_outcome != Outcome::Changed) ||
        CKnownHosts::KeyTypeOf(m_offeredBlob).empty()) {
        error = "the server offered no new key";
        return false;
    }
    if (m_knownHostsFile.empty()) {
        error = "no known_hosts file is set";
        return false;
    }
    if (!CKnownHosts::CanName(m_host)) {
        error = "the server's name \"" + m_host + "\" cannot be written to known_hosts";
        return false;
    }
    return m_outcome == Outcome::Unknown ? AddOffered(error) : ReplaceKnown(error);
}

bool CHostKeyCheck::AddOffered(std::string& error) const {
    const std::size_t slash = m_knownHostsFile.rfind('/');
    if (slash != std::string::npos && slash > 0 &&
        !MakeFolders(m_knownHostsFile.substr(0, slash), error))
        return false;

    // Reading is needed for the look at the last byte below. O_APPEND puts the line at the end
    // even if another program has added to the file meanwhile, and the mode counts only when the
    // file is created.
    const int fd = ::open(m_knownHostsFile.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        error = m_knownHostsFile + ": " + std::strerror(errno);
        return false;
    }
    // A last line without its line end gets one, so that the new key stands
    // on a line of its own.
    std::string line;
    // Preset to a line end, so that an empty file or a failed read adds no blank line.
    char last = '\n';
    struct stat status {};
    if (::fstat(fd, &status) == 0 && status.st_size > 0 &&
        ::pread(fd, &last, 1, status.st_size - 1) == 1 && last != '\n')
        line = "\n";
    line += CKnownHosts::LineFor(m_host, m_port, m_offeredBlob) + "\n";
    const bool written = WriteAll(fd, line);
    // Saved because close may overwrite errno. close stands first in the test so that the file is
    // closed even after a failed write, whose own error is then the one reported.
    const int writeErrno = errno;
    if (::close(fd) != 0 || !written) {
        error = m_knownHostsFile + ": " + std::strerror(written ? errno : writeErrno);
        return false;
    }
    return true;
}

bool CHostKeyCheck::ReplaceKnown(std::string& error) const {
    const QString path = QString::fromStdString(m_knownHostsFile);
    const std::optional<std::string> text = platform::ReadWholeFile(path);
    if (!text) {
        error = m_knownHostsFile + " could not be read";
        return false;
    }
    const std::string replaced = CKnownHosts::WithKeyReplaced(*text, m_host, m_port, m_offeredBlob);
    // The result is an error message, empty when the file was written.
    const QString written = platform::WriteWholeFile(path, QByteArray::fromStdString(replaced));
    if (!written.isEmpty()) {
        error = m_knownHostsFile + ": " + written.toStdString();
        return false;
    }
    return true;
}
