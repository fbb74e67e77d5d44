#pragma once

#include <QString>
#include <string>

// The folder a render writes into: a new one beside the target, which takes
// the target's place only once the site in it is complete. A render that
// fails half way (a full disk) leaves no half site, and a site rendered there
// before stays as it was. Whatever else the target holds stays too: it moves
// into the new folder before the two change places, so that only the files
// the new site replaces go, as when the site is written over them.
class CStagedOutput {
public:
    // Throws CPublishError when no folder can be made beside the target.
    explicit CStagedOutput(const QString& target);
    // Removes the new folder unless it took the target's place.
    ~CStagedOutput();
    CStagedOutput(const CStagedOutput&) = delete;
    CStagedOutput& operator=(const CStagedOutput&) = delete;

    // Where the site is written.
    const QString& Path() const { return stage_; }
    // Throws CPublishError, with the target as it was, when that cannot be.
    void PutInPlace();
    // A message that names a file of the new folder, naming its place in
    // the target instead: the user knows no other folder.
    std::string AtTarget(const std::string& message) const;

private:
    QString named_;  // the target as the user named it
    QString target_; // the folder it is, through a link
    QString stage_;
    bool placed_ = false;
};
