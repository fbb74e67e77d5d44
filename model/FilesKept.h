#pragma once

#include <QString>
#include <map>
#include <optional>
#include <string>

// While one lives, the files the loader opens by name are read from disk
// once and kept: publishing a site loads the same few layout sheets for
// every page, and nothing changes them meanwhile. One thread only.
class CFilesKept {
public:
    CFilesKept();
    ~CFilesKept();
    CFilesKept(const CFilesKept&) = delete;
    CFilesKept& operator=(const CFilesKept&) = delete;

    // The bytes of the regular file at path: as first read while one lives,
    // else read now. Nothing when there is no such file.
    static std::optional<std::string> Read(const QString& path);

private:
    CFilesKept* const outer_;
    std::map<QString, std::optional<std::string>> files_;
};
