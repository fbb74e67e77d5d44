#include "shop/RemoteListing.h"
#include "shop/RemoteName.h"

#include <cctype>
#include <cstdlib>
#include <ctime>

namespace {

// Both "\n" and "\r\n" end a line, and the last one needs no ending. Empty lines are dropped.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty())
            lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

std::string Lower(std::string text) {
    for (char& c : text)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Gives -1 for a size that is missing or not a plain number, which callers read as unknown. At
// most 18 digits keep strtoll within 64 bits.
std::int64_t SizeOf(const std::string& digits) {
    if (digits.empty() || digits.size() > 18)
        return -1;
    for (const char c : digits)
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return -1;
    return std::strtoll(digits.c_str(), nullptr, 10);
}

bool IsDotEntry(const std::string& name) {
    return name.empty() || name == "." || name == "..";
}

// One line of facts and a name ("type=file;size=6; a b.gif"): the entry
// with the name as given, or nothing when the line is not that. type is the
// "type" fact in lower case.
std::optional<RemoteEntry> ReadFactsLine(const std::string& line, std::string& type) {
    // The facts end at the first space; the name is all that follows it,
    // spaces and semicolons included.
    // Every fact ends with ";" (a line without facts starts with the space).
    const std::size_t space = line.find(' ');
    if (space == std::string::npos || (space > 0 && line[space - 1] != ';'))
        return std::nullopt;
    RemoteEntry entry;
    entry.name = line.substr(space + 1);
    type.clear();
    std::size_t start = 0;
    while (start < space) {
        std::size_t end = line.find(';', start);
        if (end == std::string::npos || end > space)
            end = space;
        const std::string fact = line.substr(start, end - start);
        const std::size_t equals = fact.find('=');
        if (equals != std::string::npos) {
            const std::string name = Lower(fact.substr(0, equals));
            const std::string value = fact.substr(equals + 1);
            if (name == "type")
                type = Lower(value);
            else if (name == "size")
                entry.size = SizeOf(value);
        }
        start = end + 1;
    }
    entry.isFolder = type == "dir";
    if (entry.isFolder)
        entry.size = -1;
    return entry;
}

// Takes the entry, or refuses its name; "." and ".." are neither.
void Take(RemoteEntry entry, std::vector<RemoteEntry>& entries, std::vector<std::string>* refused) {
    if (IsDotEntry(entry.name))
        return;
    if (IsPlainRemoteName(entry.name))
        entries.push_back(std::move(entry));
    else if (refused)
        refused->push_back(entry.name);
}

} // namespace

std::vector<RemoteEntry> ParseMlsdListing(const std::string& listing,
                                          std::vector<std::string>* refused) {
    std::vector<RemoteEntry> entries;
    for (const std::string& line : Lines(listing)) {
        std::string type;
        std::optional<RemoteEntry> entry = ReadFactsLine(line, type);
        // cdir and pdir are the folder itself and its parent.
        if (entry && type != "cdir" && type != "pdir")
            Take(std::move(*entry), entries, refused);
    }
    return entries;
}

std::vector<RemoteEntry> ParseSftpListing(const std::string& listing,
                                          std::vector<std::string>* refused) {
    std::vector<RemoteEntry> entries;
    for (const std::string& line : Lines(listing)) {
        // Eight fields (mode, links, owner, group, size, month, day, time or
        // year), then one space and the name as it is.
        std::string fields[8];
        std::size_t at = 0;
        bool complete = true;
        for (std::string& field : fields) {
            while (at < line.size() && line[at] == ' ')
                ++at;
            const std::size_t end = line.find(' ', at);
            if (at >= line.size() || end == std::string::npos) {
                complete = false;
                break;
            }
            field = line.substr(at, end - at);
            at = end;
        }
        if (!complete || fields[0].size() < 10)
            continue;
        RemoteEntry entry;
        entry.name = line.substr(at + 1);
        const char kind = fields[0][0];
        // A link is listed as "name -> target"; the entry is the link itself.
        if (kind == 'l') {
            const std::size_t arrow = entry.name.rfind(" -> ");
            if (arrow != std::string::npos)
                entry.name.erase(arrow);
        }
        entry.isFolder = kind == 'd';
        entry.size = entry.isFolder ? -1 : SizeOf(fields[4]);
        Take(std::move(entry), entries, refused);
    }
    return entries;
}

namespace {

// "YYYYMMDDHHMMSS", maybe with fractions of a second, in UTC.
std::int64_t SecondsOf(const std::string& stamp) {
    // Returns -1 unless the first 14 characters are digits, which also keeps std::stoi from
    // throwing; anything after them is ignored.
    if (stamp.size() < 14)
        return -1;
    for (std::size_t i = 0; i < 14; ++i)
        if (!std::isdigit(static_cast<unsigned char>(stamp[i])))
            return -1;
    std::tm time{};
    // std::tm counts years from 1900 and months from 0: "19700102000000" becomes year 70, month 0,
    // day 2.
    time.tm_year = std::stoi(stamp.substr(0, 4)) - 1900;
    time.tm_mon = std::stoi(stamp.substr(4, 2)) - 1;
    time.tm_mday = std::stoi(stamp.substr(6, 2));
    time.tm_hour = std::stoi(stamp.substr(8, 2));
    time.tm_min = std::stoi(stamp.substr(10, 2));
    time.tm_sec = std::stoi(stamp.substr(12, 2));
    // timegm reads the fields as UTC, where mktime would apply the local time zone. The example
    // above gives 86400.
    return static_cast<std::int64_t>(timegm(&time));
}

} // namespace

std::optional<MlstFacts> ParseMlstReply(const std::string& reply) {
    // "250-Listing name", then the facts line, which starts with a space.
    for (const std::string& line : Lines(reply)) {
        if (line.empty() || line[0] != ' ')
            continue;
        std::string type;
        std::optional<RemoteEntry> entry = ReadFactsLine(line.substr(1), type);
        if (!entry)
            return std::nullopt;
        // The path is the server's own ("/www/.webloom-manifest"): only its
        // last part names the file.
        entry->name.erase(0, entry->name.rfind('/') + 1);
        if (!IsPlainRemoteName(entry->name))
            return std::nullopt;
        MlstFacts facts{*entry, -1};
        const std::string lower = Lower(line);
        const std::size_t modify = lower.find("modify=");
        if (modify != std::string::npos)
            facts.modified = SecondsOf(line.substr(modify + 7, 14));
        return facts;
    }
    return std::nullopt;
}
