#pragma once

#include "shop/Uploader.h"

#include <string>
#include <vector>

// Folder listings as servers send them, made into entries (without "." and
// "..", and without lines that name nothing).

// FTP MLSD: "type=file;size=6;modify=...; name" per line (RFC 3659).
std::vector<RemoteEntry> ParseMlsdListing(const std::string& listing);

// SFTP: libcurl's "ls -l" lines ("-rw-r--r--    1 user group  6 Dec 19 05:50 a b.gif").
std::vector<RemoteEntry> ParseSftpListing(const std::string& listing);
