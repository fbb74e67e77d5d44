#pragma once

#include "shop/Uploader.h"

#include <optional>
#include <string>
#include <vector>

// Folder listings as servers send them, made into entries (without "." and
// "..", and without lines that name nothing). A name that is no plain name
// (IsPlainRemoteName) is no entry: it goes into refused, when given.

// FTP MLSD: "type=file;size=6;modify=...; name" per line (RFC 3659).
std::vector<RemoteEntry> ParseMlsdListing(const std::string& listing,
                                          std::vector<std::string>* refused = nullptr);

// SFTP: libcurl's "ls -l" lines ("-rw-r--r--    1 user group  6 Dec 19 05:50 a b.gif").
std::vector<RemoteEntry> ParseSftpListing(const std::string& listing,
                                          std::vector<std::string>* refused = nullptr);

// FTP MLST: the one file the reply's fact line names (by the last part of
// the path given there, which must be a plain name), with its time
// ("modify", UTC) as seconds since 1970, -1 when not given.
struct MlstFacts {
    RemoteEntry entry;
    std::int64_t modified = -1;
};
std::optional<MlstFacts> ParseMlstReply(const std::string& reply);
