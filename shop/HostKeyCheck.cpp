/*
 * Checks an SFTP server's key during a libcurl transfer and can add a refused key to the
 * known_hosts file. Install ties a handle to this object, and libcurl then calls OnKey while
 * connecting, which notes the outcome and keeps the key if it refuses it. After the failed
 * transfer the caller can show OfferedFingerprint, and call TrustOffered to write the key down so
 * that a new attempt finds it. That state lasts until the next check or Reset.
 */
#include "shop/HostKeyCheck.h"

#include <QByteArray>
#include <QCryptographicHash>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A key blob starts with its type's name ("ssh-ed25519",
// "ecdsa-sha2-nistp256"), which is what known_hosts writes before it; the
// type libcurl reports does not tell the ECDSA curves apart.
std::string KeyTypeOf(const std::string& blob) {
    if (blob.size() < 4)
        return std::string();
    const auto byte = [&](std::size_t i) {
        // Goes through unsigned char because a plain char may be signed, and a byte from 0x80 up
        // would then spread ones over the higher bits.
        return std::uint32_t(static_cast<unsigned char>(blob[i]));
    };
    // The length is four bytes, highest first: 0, 0, 0, 11 is followed by the 11 letters of
    // "ssh-ed25519".
    const std::uint32_t length = byte(0) << 24 | byte(1) << 16 | byte(2) << 8 | byte(3);
    // The subtraction cannot wrap, since blobs shorter than 4 bytes have already been turned away.
    if (length == 0 || length > 64 || length > blob.size() - 4)
        return std::string();
    const std::string type = blob.substr(4, length);
    // The type becomes one field of a known_hosts line, where a space or line break would split
    // it.
    for (const char c : type)
        if (c <= ' ' || c > '~')
            return std::string();
    return type;
}

// Makes each missing folder of path private to the user.
bool MakeFolders(const std::string& path, std::string& error) {
    // The search starts at 1 to pass over a leading slash. "/a/b" makes "/a" and then, when no
    // slash is left, the whole path. A folder that exists already counts as made.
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

bool WriteAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        // write() may take fewer bytes than it was given, so the loop goes on from where it
        // stopped; a call interrupted by a signal is simply repeated.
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

void CHostKeyCheck::Install(CURL* curl, const std::string& knownHostsFile) {
    curl_easy_setopt(curl, CURLOPT_SSH_KNOWNHOSTS, knownHostsFile.c_str());
    curl_easy_setopt(curl, CURLOPT_SSH_KEYFUNCTION, &CHostKeyCheck::OnKey);
    // libcurl keeps this bare pointer and passes it back to OnKey as user.
    curl_easy_setopt(curl, CURLOPT_SSH_KEYDATA, this);
}

void CHostKeyCheck::Reset() {
    m_outcome = Outcome::NotChecked;
    // OnKey leaves the blob alone when a key matches, so without this a key refused earlier would
    // still count as offered.
    m_offeredBlob.clear();
}

int CHostKeyCheck::OnKey(CURL*, const curl_khkey*, const curl_khkey* found, curl_khmatch match,
                         void* user) {
    CHostKeyCheck& check = *static_cast<CHostKeyCheck*>(user);
    // Only a full match lets the connection go on. Each other result ends in a rejection,
    // including a check that libcurl could not carry out, which becomes Failed.
    if (match == CURLKHMATCH_OK) {
        check.m_outcome = Outcome::Known;
        return CURLKHSTAT_FINE;
    }
    // libcurl hands the server's key over raw, with its length.
    if (found && found->key && found->len > 0)
        check.m_offeredBlob.assign(found->key, found->len);
    check.m_outcome = match == CURLKHMATCH_MISSING    ? Outcome::Unknown
                      : match == CURLKHMATCH_MISMATCH ? Outcome::Changed
                                                      : Outcome::Failed;
    return CURLKHSTAT_REJECT;
}

std::string CHostKeyCheck::OfferedFingerprint() const {
    return m_offeredBlob.empty() ? std::string() : Fingerprint(m_offeredBlob);
}

std::string CHostKeyCheck::Fingerprint(const std::string& blob) {
    const QByteArray hash = QCryptographicHash::hash(
        QByteArray(blob.data(), qsizetype(blob.size())), QCryptographicHash::Sha256);
    return "SHA256:" + hash.toBase64(QByteArray::OmitTrailingEquals).toStdString();
}

std::string CHostKeyCheck::KnownHostsName(const std::string& host, int port) {
    return port == 22 ? host : "[" + host + "]:" + std::to_string(port);
}

bool CHostKeyCheck::TrustOffered(const std::string& knownHostsFile, const std::string& host,
                                 int port, std::string& error) const {
    // Read from the blob before the file is touched, so a missing or malformed key leaves no trace
    // on disk.
    const std::string type = KeyTypeOf(m_offeredBlob);
    if (type.empty()) {
        error = "the server offered no key to trust";
        return false;
    }
    if (knownHostsFile.empty()) {
        error = "no known_hosts file is set";
        return false;
    }
    const std::size_t slash = knownHostsFile.rfind('/');
    if (slash != std::string::npos && slash > 0 &&
        !MakeFolders(knownHostsFile.substr(0, slash), error))
        return false;

    // Opened for reading too because the last byte is looked at below. O_APPEND puts the new line
    // at the end whatever else is in the file, and the 0600 applies only if the file is created
    // here.
    const int fd = ::open(knownHostsFile.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        error = knownHostsFile + ": " + std::strerror(errno);
        return false;
    }
    // A last line without its line end gets one, so that the new key stands
    // on a line of its own.
    std::string line;
    // Starts as a line end so that an empty file, or one whose last byte cannot be read, gets no
    // extra line break.
    char last = '\n';
    struct stat status {};
    if (::fstat(fd, &status) == 0 && status.st_size > 0 &&
        ::pread(fd, &last, 1, status.st_size - 1) == 1 && last != '\n')
        line = "\n";
    const QByteArray key =
        QByteArray(m_offeredBlob.data(), qsizetype(m_offeredBlob.size())).toBase64();
    line += KnownHostsName(host, port) + " " + type + " " + key.toStdString() + "\n";
    const bool written = WriteAll(fd, line);
    // Saved at once because close() may overwrite errno before the message is made.
    const int writeErrno = errno;
    // close() counts as well, since some file systems report a failed write only then.
    if (::close(fd) != 0 || !written) {
        error = knownHostsFile + ": " + std::strerror(written ? errno : writeErrno);
        return false;
    }
    return true;
}
