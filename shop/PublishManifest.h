#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>

// What Webloom has put on a server: every file it sent, by its name on the
// server, with the size and SHA-256 of the bytes sent. The server keeps one
// beside the site (written last, after a whole upload); the site folder keeps
// a copy that also says for which server it is, whether the upload it
// describes ended, and the size and time of the server's copy at that end.
class CPublishManifest {
public:
    struct Entry {
        std::int64_t size = 0;
        std::string sha256; // lower-case hex
        bool operator==(const Entry& other) const {
            return size == other.size && sha256 == other.sha256;
        }
    };
    // The server's copy as it stood after the upload that wrote it.
    struct Stamp {
        std::int64_t size = -1;
        std::int64_t modified = -1;
        bool operator==(const Stamp& other) const {
            return size == other.size && modified == other.modified;
        }
    };

    // The manifest's name on the server and in the site folder.
    static const char* const kRemoteName;
    static const char* const kLocalName;

    // Nothing when the text is not a manifest (a first upload then). A name
    // that is no plain name in the site's folder (IsPlainRemoteName) is not
    // taken among the files, whatever else the text records: it is kept in
    // Refused, so that it can be shown.
    static std::optional<CPublishManifest> Parse(const std::string& text);
    std::string Text() const;
    // Lines appended to the site folder's copy while an upload is under way,
    // one a file, so that each confirmed file costs a line, not the whole text.
    static std::string SentLine(const std::string& remoteName, const Entry& entry);
    static std::string GoneLine(const std::string& remoteName);

    const std::map<std::string, Entry>& Files() const { return files_; }
    const Entry* Find(const std::string& remoteName) const;
    // The names Parse did not take, as the text held them.
    const std::set<std::string>& Refused() const { return refused_; }
    void Record(const std::string& remoteName, const Entry& entry) { files_[remoteName] = entry; }
    void Forget(const std::string& remoteName) { files_.erase(remoteName); }

    // Where the files went ("ftp://user@host:21/folder"); empty on the server's copy.
    const std::string& Destination() const { return destination_; }
    void SetDestination(std::string destination) { destination_ = std::move(destination); }
    // False while an upload is under way or when it broke off.
    bool IsComplete() const { return complete_; }
    void SetComplete(bool complete) { complete_ = complete; }
    const std::optional<Stamp>& ServerCopy() const { return serverCopy_; }
    void SetServerCopy(std::optional<Stamp> stamp) { serverCopy_ = stamp; }

private:
    std::map<std::string, Entry> files_;
    std::set<std::string> refused_;
    std::string destination_;
    bool complete_ = true;
    std::optional<Stamp> serverCopy_;
};
