#include "shop/KeyFileEncryption.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cstdint>

namespace {

// Far more than any key file holds: a file chosen by mistake is not read whole.
constexpr qint64 kMostBytes = 64 * 1024;

const QByteArray kBegin = "-----BEGIN ";
const QByteArray kDashes = "-----";
// The binary key starts with this magic and its NUL.
const QByteArray kOpenSshMagic = QByteArray("openssh-key-v1", 15);

// Enough of the base64 to hold the magic and the cipher's name, and none of
// the key itself.
constexpr qsizetype kOpenSshHead = 160;

// OpenSSH's format: the magic, then the cipher's name as a string (a
// 32-bit big-endian length and the bytes).
KeyEncryption OpenSshEncryption(const QByteArray& body) {
    const QByteArray key = QByteArray::fromBase64(body.left(kOpenSshHead));
    if (!key.startsWith(kOpenSshMagic) || key.size() < kOpenSshMagic.size() + 4)
        return KeyEncryption::Unknown;
    const auto byte = [&](qsizetype i) {
        return std::uint32_t(static_cast<unsigned char>(key[kOpenSshMagic.size() + i]));
    };
    const std::uint32_t length = byte(0) << 24 | byte(1) << 16 | byte(2) << 8 | byte(3);
    if (length == 0 || length > std::uint32_t(key.size() - kOpenSshMagic.size() - 4))
        return KeyEncryption::Unknown;
    const QByteArray cipher = key.mid(kOpenSshMagic.size() + 4, qsizetype(length));
    return cipher == "none" ? KeyEncryption::None : KeyEncryption::Passphrase;
}

} // namespace

KeyEncryption KeyFileEncryption(const std::string& path) {
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly))
        return KeyEncryption::Unknown;
    const QByteArray text = file.read(kMostBytes);
    const qsizetype begin = text.indexOf(kBegin);
    const qsizetype labelEnd = begin < 0 ? -1 : text.indexOf(kDashes, begin + kBegin.size());
    if (labelEnd < 0)
        return KeyEncryption::Unknown;
    const QByteArray label = text.mid(begin + kBegin.size(), labelEnd - begin - kBegin.size());
    const qsizetype bodyStart = labelEnd + kDashes.size();
    const qsizetype end = text.indexOf("-----END ", bodyStart);
    if (end < 0)
        return KeyEncryption::Unknown;
    const QByteArray body = text.mid(bodyStart, end - bodyStart);
    if (label == "OPENSSH PRIVATE KEY")
        return OpenSshEncryption(body);
    if (label == "ENCRYPTED PRIVATE KEY")
        return KeyEncryption::Passphrase;
    if (label == "PRIVATE KEY")
        return KeyEncryption::None;
    // "RSA PRIVATE KEY", "EC PRIVATE KEY", "DSA PRIVATE KEY": the headers
    // before the key say whether it is encrypted.
    if (label.endsWith(" PRIVATE KEY"))
        return body.contains("Proc-Type: 4,ENCRYPTED") ? KeyEncryption::Passphrase
                                                       : KeyEncryption::None;
    return KeyEncryption::Unknown;
}
