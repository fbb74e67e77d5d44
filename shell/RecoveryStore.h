#pragma once

#include <QDateTime>
#include <QString>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

// Recovery copies of sites with unsaved changes, kept in the program's data
// folder (recovery/ beside the diagnostic log), never in the site folder.
// Each copy is a folder of its own whose manifest is written last, so a copy
// cut short by a crash has none and is never offered. Copies are written on
// a worker thread; the latest complete one of a site is kept.
class CRecoveryStore {
public:
    // What a site was at one moment: its files by name, as Save Site would
    // write them (CR LF line ends already).
    struct Snapshot {
        QString siteFolder;
        std::string siteName;
        std::vector<std::pair<QString, QByteArray>> files;
        std::vector<std::string> pageFiles; // the index file's lines
    };
    // A copy left by a program that did not end cleanly.
    struct LeftCopy {
        QString folder; // the copy's own folder, holding the files
        QString siteFolder;
        std::string siteName;
        std::vector<std::string> pageFiles;
        QDateTime made;
        bool siteChangedSince = false; // the site's files are newer than the copy
    };

    CRecoveryStore();
    ~CRecoveryStore();
    CRecoveryStore(const CRecoveryStore&) = delete;
    CRecoveryStore& operator=(const CRecoveryStore&) = delete;

    // recovery/ beside the diagnostic log.
    static QString Folder();

    // Starts writing the copy; an older copy of the same site goes once
    // this one is complete.
    void Write(Snapshot snapshot);
    // The copies this run wrote of the site go, including one being written.
    void Remove(const QString& siteFolder);
    // A left copy now opened in this run: its site's copies are this run's.
    void Adopt(const QString& siteFolder);
    // Waits for the copies being written (for the program's end and tests).
    void Finish();

    static std::vector<LeftCopy> FindLeftCopies();
    static void Discard(const LeftCopy& copy);

private:
    void WriteNow(const Snapshot& snapshot, std::uint64_t number);

    std::mutex lock_; // one write or removal at a time
    std::uint64_t lastNumber_ = 0;
    std::map<QString, std::uint64_t> removedUpTo_; // site folder -> last copy number dropped
    std::set<QString> written_;                    // the site folders this run made copies of
};
