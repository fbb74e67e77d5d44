#pragma once

#include <QString>
#include <sys/resource.h>

// A folder where writing fails for want of space, as on a full disk. As root
// it is a small file system of its own (a tmpfs mounted on the folder),
// filled by Fill(); otherwise Fill() limits the size of files this process
// (and the programs it starts) may write, which fails every write past the
// limit the same way.
class FullDisk {
public:
    explicit FullDisk(const QString& folder);
    ~FullDisk();
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

    // From now on nothing more fits, or only about roomLeft bytes: in all,
    // on the file system of its own, else in each file.
    void Fill(qint64 roomLeft = 0);
    // Room again, as after the user freed some.
    void Free();

private:
    QString folder_;
    bool mounted_ = false;
    bool limited_ = false;
    rlimit oldLimit_{};
};
