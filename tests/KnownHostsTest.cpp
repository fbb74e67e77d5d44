// known_hosts read as OpenSSH reads it, beyond what the SFTP tests against a
// real sshd show: names in any case, markers, lines it cannot read, and the
// new key put in the old one's place without touching any other line.
#include "shop/KnownHosts.h"

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using Verdict = CKnownHosts::Verdict;

// A key blob as SSH sends it: its type's name, then the key's bytes (any
// will do: nothing here checks the key itself).
std::string Blob(const std::string& type, char fill) {
    // An SSH string is its length in four bytes, highest first, then its bytes: "ssh-ed25519" gets
    // 0, 0, 0, 11. The top two bytes are fixed at zero, so this holds only for sizes below 65536.
    const auto length = [](std::size_t size) {
        // The braces build the string from single chars, so the zero bytes stay in it; a plain
        // literal would end at the first one.
        return std::string{'\0', '\0', char(size >> 8), char(size & 0xff)};
    };
    return length(type.size()) + type + length(32) + std::string(32, fill);
}

// One known_hosts line without its line end, which callers add where they need it. The type is
// read out of the blob, so the two agree. With empty names the result starts with the space:
// callers cut it off with substr(1) after a marker, or keep it to separate a name of their own.
std::string Line(const std::string& names, const std::string& blob) {
    return names + " " + CKnownHosts::KeyTypeOf(blob) + " " +
           QByteArray::fromStdString(blob).toBase64().toStdString();
}

// The lines with their names hashed by ssh-keygen, as ssh writes them on Debian.
std::string Hashed(const std::string& lines) {
    QTemporaryDir folder;
    const QString path = folder.filePath("known_hosts");
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray::fromStdString(lines));
    // Closing writes out what is still buffered, so ssh-keygen reads the whole text.
    file.close();
    EXPECT_EQ(QProcess::execute("/usr/bin/ssh-keygen", {"-q", "-H", "-f", path}), 0);
    // Opened again by its path, as ssh-keygen puts a new file in the old one's place.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    const std::string hashed = file.readAll().toStdString();
    // The salt is random, so the text differs on each run and only its start can be compared.
    EXPECT_EQ(hashed.substr(0, 3), "|1|") << hashed;
    return hashed;
}

// The first two share a type and differ in their bytes, which is what makes a key Changed; the
// third has another type, which leaves the host Unknown.
const std::string kKey = Blob("ssh-ed25519", 'k');
const std::string kOther = Blob("ssh-ed25519", 'o');
const std::string kEcdsa = Blob("ecdsa-sha2-nistp256", 'e');

TEST(KnownHostsTest, VerdictsAsOpenSshGivesThem) {
    // Every case checks kKey, so a text holding kOther or kEcdsa stands for a server that now
    // shows a different key. The @revoked line comes after the matching one, so stopping at the
    // first match would wrongly give Known.
    const struct {
        const char* what;
        std::string text;
        const char* host;
        int port;
        Verdict expected;
    } cases[] = {
        {"the port-22 form on port 22", Line("shop.example", kKey), "shop.example", 22,
         Verdict::Known},
        {"[host]:22 is no name for port 22", Line("[shop.example]:22", kKey), "shop.example", 22,
         Verdict::Unknown},
        {"names in any case", Line("[Shop.EXAMPLE]:2222", kKey), "SHOP.example", 2222,
         Verdict::Known},
        {"IPv6", Line("[::1]:2222", kKey), "::1", 2222, Verdict::Known},
        {"a pattern of several names", Line("*.example,!old.example", kKey), "shop.example", 22,
         Verdict::Known},
        {"a negated name", Line("*.example,!old.example", kKey), "old.example", 22,
         Verdict::Unknown},
        {"a key of another type only", Line("shop.example", kEcdsa), "shop.example", 22,
         Verdict::Unknown},
        {"another key of its type", Line("shop.example", kOther), "shop.example", 22,
         Verdict::Changed},
        {"a certificate authority's key is no host key",
         "@cert-authority *.example " + Line("", kKey).substr(1), "shop.example", 22,
         Verdict::Unknown},
        {"nor does it change one", "@cert-authority shop.example " + Line("", kOther).substr(1),
         "shop.example", 22, Verdict::Unknown},
        {"revoked beats known", Line("shop.example", kKey) + "\n@revoked " + Line("*", kKey),
         "shop.example", 22, Verdict::Revoked},
        {"revoked for another host only",
         Line("shop.example", kKey) + "\n@revoked " + Line("other.example", kKey), "shop.example",
         22, Verdict::Known},
        {"two markers", "@revoked @revoked " + Line("*", kKey), "shop.example", 22,
         Verdict::Unknown},
        {"hashed", Hashed(Line("[shop.example]:2222", kKey) + "\n"), "shop.example", 2222,
         Verdict::Known},
        {"hashed for port 22 only", Hashed(Line("shop.example", kKey) + "\n"), "shop.example", 2222,
         Verdict::Unknown},
        {"a hashed name with a short salt",
         "|1|c2FsdA==|" + QByteArray(20, 'h').toBase64().toStdString() + Line("", kKey),
         "shop.example", 22, Verdict::Unknown},
        {"tabs, CR LF and a comment after the key",
         "\t# servers\r\n\tshop.example\t" + CKnownHosts::KeyTypeOf(kKey) + "\t" +
             QByteArray::fromStdString(kKey).toBase64().toStdString() + " my shop\r\n",
         "shop.example", 22, Verdict::Known},
    };
    for (const auto& c : cases) {
        const CKnownHosts file(c.text);
        EXPECT_EQ(file.Check(c.host, c.port, kKey), c.expected) << c.what << "\n" << c.text;
    }
}

// Each line that cannot be read is skipped, never the ones after it.
TEST(KnownHostsTest, LinesThatCannotBeReadAreSkipped) {
    const std::string base64 = QByteArray::fromStdString(kKey).toBase64().toStdString();
    // All but the seventh carry kKey's own base64 or stop short of a key. A decoder that passes
    // over the "!" would get kKey back and answer Known. The seventh blob announces 255 bytes and
    // has none. The last gives its size, 26, to keep the text after the zero byte.
    const std::string lines[] = {
        "shop.example",
        "shop.example ssh-ed25519",
        "shop.example ssh-ed25519 " + base64.substr(0, 10) + "!" + base64.substr(10),
        "shop.example ssh-rsa " + base64, // the key says it is ssh-ed25519
        "@unknown shop.example ssh-ed25519 " + base64,
        "|1|bad shop.example ssh-ed25519 " + base64,
        "shop.example ssh-ed25519 " + QByteArray("\0\0\0\xff", 4).toBase64().toStdString(),
        std::string("shop.example\0 ssh-ed25519 ", 26) + base64,
    };
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    const CKnownHosts file(text + Line("other.example", kKey) + "\n");
    ASSERT_EQ(file.Entries().size(), 1u);
    EXPECT_EQ(file.Entries()[0].names, "other.example");
    // Lines count from 0 and skipped ones count too: eight bad lines take 0 to 7, so the good one
    // is 8.
    EXPECT_EQ(file.Entries()[0].line, std::size(lines));
    EXPECT_EQ(file.Check("shop.example", 22, kKey), Verdict::Unknown);
}

TEST(KnownHostsTest, NewKeyTakesTheOldKeysLineAndNothingElseChanges) {
    const std::string comment = "# my servers\n";
    // Near misses that must survive: another host with the old key, a revoked and an authority
    // line, and this host's key of another type.
    const std::string others = Line("other.example", kOther) + "\n@revoked " +
                               Line("[shop.example]:2222", kOther) + "\n@cert-authority " +
                               Line("*.example", kOther) + "\n" +
                               Line("[shop.example]:2222", kEcdsa) + "\n";
    const std::string oldLine = Line("[shop.example]:2222", kOther);
    const std::string newLine = Line("[shop.example]:2222", kKey);
    const std::string hashed = Hashed(oldLine + "\n");
    // The salt and hash up to the first space; the replaced line must carry the same ones, so the
    // expected text is built from them.
    const std::string hashedNames = hashed.substr(0, hashed.find(' '));
    const struct {
        const char* what;
        std::string before;
        // A replaced line ends in a bare LF even where the old one had CR LF. When the new line is
        // appended instead, a last line without an end gets one first.
        std::string after;
    } cases[] = {
        {"in its place", comment + oldLine + "\n" + others, comment + newLine + "\n" + others},
        {"the name in any case", Line("[SHOP.example]:2222", kOther) + "\n" + others,
         Line("[SHOP.example]:2222", kKey) + "\n" + others},
        {"hashed stays hashed", comment + hashed + others,
         comment + Line(hashedNames, kKey) + "\n" + others},
        {"two old lines become one", oldLine + "\n" + others + oldLine + "\n",
         newLine + "\n" + others},
        {"CR LF and no line end at the end", comment + oldLine + "\r\n" + Line("a.example", kKey),
         comment + newLine + "\n" + Line("a.example", kKey)},
        {"a line for other servers too stays",
         Line("[shop.example]:2222,a.example", kOther) + "\n" + others,
         Line("[shop.example]:2222,a.example", kOther) + "\n" + others + newLine + "\n"},
        {"a pattern stays", Line("[*.example]:2222", kOther),
         Line("[*.example]:2222", kOther) + "\n" + newLine + "\n"},
        {"no old line", others, others + newLine + "\n"},
    };
    for (const auto& c : cases) {
        const std::string after =
            CKnownHosts::WithKeyReplaced(c.before, "shop.example", 2222, kKey);
        EXPECT_EQ(after, c.after) << c.what;
        // Where a shared or pattern line stays, it still gives the old key for this host ahead of
        // the new line, so a matching key must win over an earlier differing one.
        EXPECT_EQ(CKnownHosts(after).Check("shop.example", 2222, kKey), Verdict::Known) << c.what;
    }
}

} // namespace
