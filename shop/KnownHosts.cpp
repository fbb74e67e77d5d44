/*
 * Turns known_hosts text into entries, judges a server's key against them and writes a text with
 * the key put in. The constructor keeps an entry for each line that ReadLine accepts, with the
 * line's index. Check and OtherKeys walk those entries, and Names decides whether one takes in the
 * server, by HMAC for a hashed name and by Glob for patterns. WithKeyReplaced parses the text
 * afresh and finds the lines to rewrite by index, so both passes must split it alike.
 */
#include "shop/KnownHosts.h"

#include "platform/WholeFile.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QMessageAuthenticationCode>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <set>
#include <string_view>

namespace {

const std::string_view kHashedPrefix = "|1|";
// The salt and the hash of a hashed name are HMAC-SHA1's.
constexpr int kSha1Bytes = 20;

bool IsBlank(char c) {
    // The "\r" counts as a blank so that a line ending in "\r\n" reads like one ending in "\n".
    return c == ' ' || c == '\t' || c == '\r';
}

// The next word of line from at, moving at past it and the blanks after it.
std::string_view NextWord(std::string_view line, std::size_t& at) {
    const std::size_t start = at;
    while (at < line.size() && !IsBlank(line[at]))
        ++at;
    const std::string_view word = line.substr(start, at - start);
    while (at < line.size() && IsBlank(line[at]))
        ++at;
    return word;
}

std::optional<QByteArray> Base64(std::string_view text) {
    // Decoding fails at a bad character instead of skipping it, and an empty result counts as a
    // failure too.
    const auto decoded = QByteArray::fromBase64Encoding(
        QByteArray(text.data(), qsizetype(text.size())), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.isEmpty())
        return std::nullopt;
    return decoded.decoded;
}

struct HashedName {
    QByteArray salt;
    QByteArray hash;
};

// "|1|" base64(salt) "|" base64(HMAC-SHA1 of the name under the salt).
std::optional<HashedName> ReadHashedName(std::string_view names) {
    if (names.substr(0, kHashedPrefix.size()) != kHashedPrefix)
        return std::nullopt;
    const std::string_view rest = names.substr(kHashedPrefix.size());
    const std::size_t bar = rest.find('|');
    if (bar == std::string_view::npos)
        return std::nullopt;
    const std::optional<QByteArray> salt = Base64(rest.substr(0, bar));
    const std::optional<QByteArray> hash = Base64(rest.substr(bar + 1));
    if (!salt || !hash || salt->size() != kSha1Bytes || hash->size() != kSha1Bytes)
        return std::nullopt;
    return HashedName{*salt, *hash};
}

bool IsHashed(std::string_view names) {
    return names.substr(0, kHashedPrefix.size()) == kHashedPrefix;
}

char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

// OpenSSH's patterns: "*" any run of characters, "?" any one, the rest
// itself, without regard to case (name is in lower case). Backtracks only to
// the last "*", so no pattern takes long.
bool Glob(std::string_view pattern, std::string_view name) {
    std::size_t p = 0;
    std::size_t n = 0;
    std::size_t star = std::string_view::npos;
    std::size_t resume = 0;
    while (n < name.size()) {
        // A "*" first stands for nothing, and each later mismatch makes the latest one take one
        // character more. For "a*bc" and "abbc", "b" matches at 1 and "c" fails at 2, so p and n
        // both go back to 2, and "bc" then matches to the end.
        if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            resume = n;
        } else if (p < pattern.size() && (pattern[p] == '?' || Lower(pattern[p]) == name[n])) {
            ++p;
            ++n;
        } else if (star != std::string_view::npos) {
            p = star + 1;
            n = ++resume;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

// One line of the file, or nothing for a comment, a blank line or a line
// that cannot be read.
std::optional<CKnownHosts::Entry> ReadLine(std::string_view line) {
    for (const char c : line) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte < ' ' && !IsBlank(c)) || byte == 0x7f)
            return std::nullopt;
    }
    std::size_t at = 0;
    while (at < line.size() && IsBlank(line[at]))
        ++at;
    if (at == line.size() || line[at] == '#')
        return std::nullopt;
    CKnownHosts::Entry entry;
    if (line[at] == '@') {
        const std::string_view marker = NextWord(line, at);
        if (marker == "@revoked")
            entry.marker = CKnownHosts::Marker::Revoked;
        else if (marker == "@cert-authority")
            entry.marker = CKnownHosts::Marker::CertificateAuthority;
        else
            return std::nullopt;
    }
    const std::string_view names = NextWord(line, at);
    const std::string_view type = NextWord(line, at);
    // NextWord gives an empty word at the line's end, which Base64 refuses, so a line without a
    // key is dropped below. Anything after the key is left unread.
    const std::optional<QByteArray> key = Base64(NextWord(line, at));
    // A name with the hashed prefix that does not parse must be refused here, since Names would
    // otherwise try it as a pattern.
    if (names.empty() || !key || (IsHashed(names) && !ReadHashedName(names)))
        return std::nullopt;
    entry.names.assign(names);
    entry.key = key->toStdString();
    entry.keyType = CKnownHosts::KeyTypeOf(entry.key);
    // The type written before the key must be the key's own.
    if (entry.keyType.empty() || entry.keyType != type)
        return std::nullopt;
    return entry;
}

// The lines of text without their "\n".
std::vector<std::string_view> Lines(std::string_view text) {
    // The views point into text, which must outlive them. A final "\n" adds no empty line:
    // "a\nb\n" and "a\nb" both give two lines.
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// A line as OpenSSH writes it: the names, the key's type and the key.
std::string LineOf(const std::string& names, const std::string& key) {
    return names + " " + CKnownHosts::KeyTypeOf(key) + " " +
           QByteArray(key.data(), qsizetype(key.size())).toBase64().toStdString();
}

// Whether the entry's names are this one server's alone: one hashed name,
// or one plain name without patterns.
bool NamesOnly(const CKnownHosts::Entry& entry, const std::string& host, int port) {
    if (IsHashed(entry.names))
        return CKnownHosts::Names(entry, host, port);
    if (entry.names.find_first_of(",*?!") != std::string::npos)
        return false;
    const std::string name = CKnownHosts::NameOf(host, port);
    if (entry.names.size() != name.size())
        return false;
    for (std::size_t i = 0; i < name.size(); ++i)
        if (Lower(entry.names[i]) != name[i])
            return false;
    return true;
}

} // namespace

CKnownHosts::CKnownHosts(const std::string& text) {
    const std::vector<std::string_view> lines = Lines(text);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (std::optional<Entry> entry = ReadLine(lines[i])) {
            // Skipped lines count too, so that the index fits the list WithKeyReplaced gets from
            // Lines.
            entry->line = i;
            m_entries.push_back(std::move(*entry));
        }
    }
}

CKnownHosts CKnownHosts::Read(const std::string& path) {
    return CKnownHosts(platform::ReadWholeFile(QString::fromStdString(path)).value_or(""));
}

CKnownHosts::Verdict CKnownHosts::Check(const std::string& host, int port,
                                        const std::string& key) const {
    bool known = false;
    // A match does not end the loop, because a later line may revoke the same key. The key is
    // compared first, which spares entries with other keys the HMAC or the patterns in Names.
    for (const Entry& entry : m_entries) {
        if (entry.key != key || entry.marker == Marker::CertificateAuthority ||
            !Names(entry, host, port))
            continue;
        if (entry.marker == Marker::Revoked)
            return Verdict::Revoked;
        known = true;
    }
    if (known)
        return Verdict::Known;
    // Reached only when no entry gives this key for the server, so a known key stays Known even
    // beside others of its type.
    return OtherKeys(host, port, key).empty() ? Verdict::Unknown : Verdict::Changed;
}

std::vector<const CKnownHosts::Entry*> CKnownHosts::OtherKeys(const std::string& host, int port,
                                                              const std::string& key) const {
    // A key without a readable type gives "", which no entry has, so nothing is found. The
    // pointers returned lead into m_entries and must not outlive this object.
    const std::string type = KeyTypeOf(key);
    std::vector<const Entry*> others;
    for (const Entry& entry : m_entries) {
        if (entry.marker == Marker::None && entry.keyType == type && entry.key != key &&
            Names(entry, host, port))
            others.push_back(&entry);
    }
    return others;
}

std::string CKnownHosts::WithKeyReplaced(const std::string& text, const std::string& host, int port,
                                         const std::string& key) {
    const CKnownHosts file(text);
    std::set<std::size_t> replaced;
    std::string names; // of the first line replaced, where the key goes
    for (const Entry* entry : file.OtherKeys(host, port, key)) {
        if (!NamesOnly(*entry, host, port))
            continue;
        if (replaced.empty())
            names = entry->names;
        replaced.insert(entry->line);
    }
    const std::vector<std::string_view> lines = Lines(text);
    std::string result;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (replaced.count(i) == 0)
            result.append(lines[i]).append("\n");
        else if (i == *replaced.begin())
            result += LineOf(names, key) + "\n";
    }
    // Each line above got a "\n", so the added line stands on its own even when the text had no
    // final line end.
    if (replaced.empty())
        result += LineFor(host, port, key) + "\n";
    else if (!text.empty() && text.back() != '\n' && replaced.count(lines.size() - 1) == 0)
        result.pop_back(); // the last line stays without its line end, as it came
    return result;
}

std::string CKnownHosts::LineFor(const std::string& host, int port, const std::string& key) {
    return LineOf(NameOf(host, port), key);
}

bool CKnownHosts::Names(const Entry& entry, const std::string& host, int port) {
    const std::string name = NameOf(host, port);
    // The hash is taken over the whole name as NameOf writes it, port and lower case included,
    // with the salt as the HMAC key.
    if (const std::optional<HashedName> hashed = ReadHashedName(entry.names)) {
        return QMessageAuthenticationCode::hash(QByteArray::fromStdString(name), hashed->salt,
                                                QCryptographicHash::Sha1) == hashed->hash;
    }
    bool named = false;
    std::size_t start = 0;
    while (start <= entry.names.size()) {
        const std::size_t comma = std::min(entry.names.find(',', start), entry.names.size());
        std::string_view pattern(entry.names.data() + start, comma - start);
        const bool negated = !pattern.empty() && pattern.front() == '!';
        if (negated)
            pattern.remove_prefix(1);
        // A negated match settles it wherever it stands in the list: "*.example,!old.example"
        // takes in shop.example but not old.example.
        if (!pattern.empty() && Glob(pattern, name)) {
            if (negated)
                return false;
            named = true;
        }
        start = comma + 1;
    }
    return named;
}

std::string CKnownHosts::NameOf(const std::string& host, int port) {
    std::string lower = host;
    for (char& c : lower)
        c = Lower(c);
    // "Shop.Example" on port 2222 becomes "[shop.example]:2222".
    return port == 22 ? lower : "[" + lower + "]:" + std::to_string(port);
}

bool CKnownHosts::CanName(const std::string& host) {
    for (const char c : host) {
        const auto byte = static_cast<unsigned char>(c);
        // The first test also catches a zero byte, for which strchr would find the end of its own
        // list. A colon is let through.
        if (byte <= ' ' || byte == 0x7f || std::strchr(",*?![]|#@", c) != nullptr)
            return false;
    }
    return !host.empty();
}

std::string CKnownHosts::KeyTypeOf(const std::string& key) {
    if (key.size() < 4)
        return std::string();
    const auto byte = [&](std::size_t i) {
        return std::uint32_t(static_cast<unsigned char>(key[i]));
    };
    // The length is big-endian: 0, 0, 0, 11 announces the 11 bytes of "ssh-ed25519". The
    // subtraction cannot wrap, as keys under 4 bytes have returned already, and the bound keeps
    // the type within the key.
    const std::uint32_t length = byte(0) << 24 | byte(1) << 16 | byte(2) << 8 | byte(3);
    if (length == 0 || length > 64 || length > key.size() - 4)
        return std::string();
    const std::string type = key.substr(4, length);
    for (const char c : type)
        if (c <= ' ' || c > '~')
            return std::string();
    return type;
}
