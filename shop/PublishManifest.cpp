/*
 * Turns a record of sent files into line-based text and back. Text writes the whole record: first
 * line, destination if set, state, server stamp if known, files, then an end line with the file
 * count. Parse reads that back and then replays the lines from SentLine and GoneLine that were
 * appended after the end line. Both directions share the name escaping and the order of size, hash
 * and name, so a change to one side needs the same change to the other. A malformed line makes
 * Parse answer nothing, except an unfinished last line of the journal, which it drops.
 */
#include "shop/PublishManifest.h"
#include "shop/RemoteName.h"

#include <cctype>
#include <sstream>

const char* const CPublishManifest::kRemoteName = ".webloom-manifest";
const char* const CPublishManifest::kLocalName = "published-files.txt";

namespace {

const char kFirstLine[] = "webloom publish manifest 1";

// A name is the rest of its line: only the characters that would end the
// line, and the escape itself, are escaped.
std::string EscapeName(const std::string& name) {
    std::string escaped;
    for (const char c : name) {
        if (c == '%' || c == '\n' || c == '\r') {
            static const char digits[] = "0123456789ABCDEF";
            // A newline, 0x0A, becomes "%0A": the high four bits pick '0' and the low four pick
            // 'A'. Spaces are left alone, since the name is the last field of its line.
            const auto byte = static_cast<unsigned char>(c);
            escaped += '%';
            escaped += digits[byte >> 4];
            escaped += digits[byte & 15];
        } else {
            escaped += c;
        }
    }
    return escaped;
}

// Reverses EscapeName. A '%' without two hex digits after it gives nothing, so "a%2" and "a%zz"
// both make the line that holds them invalid.
std::optional<std::string> UnescapeName(const std::string& text) {
    std::string name;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            name += text[i];
            continue;
        }
        if (i + 2 >= text.size() || !std::isxdigit(static_cast<unsigned char>(text[i + 1])) ||
            !std::isxdigit(static_cast<unsigned char>(text[i + 2])))
            return std::nullopt;
        name += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
        i += 2;
    }
    return name;
}

// Upper-case digits are refused because entries compare their hashes as text: the same hash in
// another case would count as a changed file.
bool IsHash(const std::string& text) {
    if (text.size() != 64)
        return false;
    for (const char c : text) {
        if (!std::isxdigit(static_cast<unsigned char>(c)) ||
            std::isupper(static_cast<unsigned char>(c)))
            return false;
    }
    return true;
}

// A whole number of at most 18 digits (no sign, no overflow).
std::optional<std::int64_t> Number(const std::string& text, bool allowMinusOne = false) {
    // Just the two numbers of the server-copy line may be -1, the value a Stamp starts with.
    if (allowMinusOne && text == "-1")
        return -1;
    // Any 18-digit number is below 2^63 (about 9.22e18), so stoll cannot go out of range; on empty
    // text it would throw.
    if (text.empty() || text.size() > 18)
        return std::nullopt;
    for (const char c : text) {
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return std::nullopt;
    }
    return std::stoll(text);
}

// "SIZE HASH NAME" into the files, or its name into the refused when it is
// no plain name; false when it is not that.
bool ReadFileLine(const std::string& text, std::map<std::string, CPublishManifest::Entry>& files,
                  std::set<std::string>& refused) {
    const auto space = text.find(' ');
    if (space == std::string::npos)
        return false;
    // The name starts after the second space and runs to the end, so "12 HASH my page.html" keeps
    // the space inside the name.
    const std::size_t second = text.find(' ', space + 1);
    if (second == std::string::npos)
        return false;
    const std::string size = text.substr(0, space);
    const std::string hash = text.substr(space + 1, second - space - 1);
    const std::optional<std::string> name = UnescapeName(text.substr(second + 1));
    const auto sizeNumber = Number(size);
    if (!sizeNumber || !IsHash(hash) || !name || name->empty())
        return false;
    // The line has to be well formed even when its name is then refused. Assigning through the map
    // lets a later line for the same name replace the earlier entry, which the journal relies on.
    if (IsPlainRemoteName(*name))
        files[*name] = CPublishManifest::Entry{*sizeNumber, hash};
    else
        refused.insert(*name);
    return true;
}

// The first word of a line and the rest after one space.
std::pair<std::string, std::string> Split(const std::string& line) {
    const std::size_t space = line.find(' ');
    if (space == std::string::npos)
        return {line, std::string()};
    return {line.substr(0, space), line.substr(space + 1)};
}

} // namespace

const CPublishManifest::Entry* CPublishManifest::Find(const std::string& remoteName) const {
    const auto found = files_.find(remoteName);
    return found == files_.end() ? nullptr : &found->second;
}

// The map keeps names sorted, so equal records give equal text. Refused names are not written, and
// the end line counts just the files above it.
std::string CPublishManifest::Text() const {
    std::ostringstream out;
    out << kFirstLine << '\n';
    if (!destination_.empty())
        out << "destination " << EscapeName(destination_) << '\n';
    out << "state " << (complete_ ? "complete" : "partial") << '\n';
    if (serverCopy_)
        out << "server-copy " << serverCopy_->size << ' ' << serverCopy_->modified << '\n';
    for (const auto& [name, entry] : files_)
        out << "file " << entry.size << ' ' << entry.sha256 << ' ' << EscapeName(name) << '\n';
    out << "end " << files_.size() << '\n';
    return out.str();
}

std::optional<CPublishManifest> CPublishManifest::Parse(const std::string& text) {
    std::istringstream in(text);
    std::string line;
    if (!std::getline(in, line) || line != kFirstLine)
        return std::nullopt;
    CPublishManifest manifest;
    // Refused names never reach files_, so their lines are counted apart for the end line: three
    // file lines with one refused give 2 + 1 against "end 3".
    std::size_t refusedLines = 0;
    bool ended = false;
    while (!ended && std::getline(in, line)) {
        const auto [word, rest] = Split(line);
        if (word == "end") {
            const auto count = Number(rest);
            // A name listed twice also fails here, because the map holds it once while the end
            // line counts both lines.
            if (!count || static_cast<std::size_t>(*count) != manifest.files_.size() + refusedLines)
                return std::nullopt;
            ended = true;
        } else if (word == "destination") {
            const std::optional<std::string> destination = UnescapeName(rest);
            if (!destination)
                return std::nullopt;
            manifest.destination_ = *destination;
        } else if (word == "state" && (rest == "complete" || rest == "partial")) {
            manifest.complete_ = rest == "complete";
        } else if (word == "server-copy") {
            const auto [size, modified] = Split(rest);
            const auto sizeNumber = Number(size, true);
            const auto modifiedNumber = Number(modified, true);
            if (!sizeNumber || !modifiedNumber)
                return std::nullopt;
            manifest.serverCopy_ = Stamp{*sizeNumber, *modifiedNumber};
        } else if (word == "file") {
            const std::size_t refusedBefore = manifest.refused_.size();
            if (!ReadFileLine(rest, manifest.files_, manifest.refused_))
                return std::nullopt;
            refusedLines += manifest.refused_.size() != refusedBefore ? 1 : 0;
        } else {
            return std::nullopt;
        }
    }
    // A copy cut short (a full disk, a dropped line) is no manifest: trusting
    // it would leave files on the server that it no longer names.
    if (!ended)
        return std::nullopt;
    // The journal of an upload under way: one line a file since. A kill can
    // cut its last line short; that file then counts as not sent.
    std::string journal;
    // The rest is taken as one block because getline by lines would return a cut last line just
    // like a finished one; searching for '\n' tells them apart.
    std::getline(in, journal, '\0');
    std::size_t start = 0;
    while (start < journal.size()) {
        const std::size_t end = journal.find('\n', start);
        if (end == std::string::npos)
            break;
        const auto [word, rest] = Split(journal.substr(start, end - start));
        start = end + 1;
        if (word == "sent") {
            // Lines are replayed in the order they were appended, so the last one about a name
            // wins: "sent" replaces the body's entry, and a later "gone" takes it out.
            if (!ReadFileLine(rest, manifest.files_, manifest.refused_))
                return std::nullopt;
        } else if (word == "gone") {
            const std::optional<std::string> name = UnescapeName(rest);
            if (!name)
                return std::nullopt;
            manifest.files_.erase(*name); // a name that is not plain is not there
        } else {
            return std::nullopt;
        }
    }
    return manifest;
}

// After its first word this has the layout of a "file" line, so ReadFileLine reads both. The
// closing newline is what marks the line as finished for Parse.
std::string CPublishManifest::SentLine(const std::string& remoteName, const Entry& entry) {
    return "sent " + std::to_string(entry.size) + ' ' + entry.sha256 + ' ' +
           EscapeName(remoteName) + '\n';
}

std::string CPublishManifest::GoneLine(const std::string& remoteName) {
    return "gone " + EscapeName(remoteName) + '\n';
}
