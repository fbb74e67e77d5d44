#pragma once

#include <QString>
#include <string>

// The folder a render writes into: a hidden one inside the target, whose
// files take their places in the target only once the site in it is
// complete. A render that fails half way (a full disk) leaves no half site,
// and a site rendered there before stays as it was. Whatever else the target
// holds stays where it is: the site's files replace only those of the same
// names, as when they were written over them. Renaming the finished files
// in needs no room on the disk, and works where the target is a disk of its
// own or its folder cannot be written.
class CStagedOutput {
public:
    // Makes the target when missing. Throws CPublishError when it cannot be
    // written.
    explicit CStagedOutput(const QString& target);
    // Removes what is not in place, and a target it made.
    ~CStagedOutput();
    CStagedOutput(const CStagedOutput&) = delete;
    CStagedOutput& operator=(const CStagedOutput&) = delete;

    // Where the site is written.
    const QString& Path() const { return stage_; }
    // Moves the site's files into the target, the pictures and assets first
    // and index.html last. Throws CPublishError, and moves nothing, when a
    // folder stands where the site has a file or the other way round.
    void PutInPlace();
    // A message that names a file of the hidden folder, naming its place in
    // the target instead: the user knows no other folder.
    std::string AtTarget(const std::string& message) const;

private:
    QString target_;
    QString stage_;
    bool madeTarget_ = false;
};
