#include "publish/StagedOutput.h"

#include "publish/PublishError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <vector>

namespace {

constexpr int kNameAttempts = 100;

QByteArray Native(const QString& path) {
    return QFile::encodeName(path);
}

// A new hidden folder in folder; "" (with errno) when none can be made.
QString NewHiddenFolder(const QString& folder) {
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        const QString candidate = folder + "/.webloom-rendering-" +
                                  QString::number(QRandomGenerator::global()->generate(), 36);
        if (::mkdir(Native(candidate).constData(), 0777) == 0)
            return candidate;
        if (errno != EEXIST)
            return QString();
    }
    return QString();
}

enum class Kind { None, Folder, Other };

// What is at path, not following a link: a link to a folder is no folder.
Kind KindOf(const QString& path) {
    struct stat status {};
    if (::lstat(Native(path).constData(), &status) != 0)
        return Kind::None;
    return S_ISDIR(status.st_mode) ? Kind::Folder : Kind::Other;
}

QStringList Entries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                  QDir::NoDotAndDotDot);
}

// A folder in one and a file in the other cannot take each other's place:
// the user's folder would go, or the site would lack one of its own.
void RefuseWhatIsInTheWay(const QString& stage, const QString& target, const QString& below) {
    for (const QString& name : Entries(stage + below)) {
        const QString inside = below + "/" + name;
        const Kind made = KindOf(stage + inside);
        const Kind there = KindOf(target + inside);
        if (made == Kind::Folder && there == Kind::Folder)
            RefuseWhatIsInTheWay(stage, target, inside);
        else if (there != Kind::None && (made == Kind::Folder) != (there == Kind::Folder))
            throw CPublishError("cannot write " + (target + inside).toStdString() + ": a " +
                                (there == Kind::Folder ? "folder" : "file") +
                                " of that name is in the way");
    }
}

// Folders (assets and pictures) first, index.html last: a visitor meanwhile
// never meets a page whose files are not there yet.
int Order(const QString& name, Kind kind) {
    if (kind == Kind::Folder)
        return 0;
    return name == "index.html" ? 3 : name.endsWith(".html") ? 2 : 1;
}

void MoveInto(const QString& stage, const QString& target, const QString& below) {
    struct Entry {
        int order;
        QString inside;
        bool intoFolder; // a folder of the site where the target has one
    };
    std::vector<Entry> entries;
    for (const QString& name : Entries(stage + below)) {
        const QString inside = below + "/" + name;
        const Kind made = KindOf(stage + inside);
        entries.push_back({Order(name, made), inside,
                           made == Kind::Folder && KindOf(target + inside) == Kind::Folder});
    }
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return a.order < b.order; });
    for (const Entry& entry : entries) {
        if (entry.intoFolder) {
            MoveInto(stage, target, entry.inside);
        } else if (std::rename(Native(stage + entry.inside).constData(),
                               Native(target + entry.inside).constData()) != 0) {
            throw CPublishError("cannot write " + (target + entry.inside).toStdString() + ": " +
                                std::strerror(errno));
        }
    }
}

} // namespace

CStagedOutput::CStagedOutput(const QString& target) : target_(QDir::cleanPath(target)) {
    const QFileInfo info(target_);
    if (info.exists() && !info.isDir())
        throw CPublishError("cannot write " + target_.toStdString() + ": it is not a folder");
    madeTarget_ = !info.exists();
    if (madeTarget_ && !QDir().mkpath(target_))
        throw CPublishError("cannot write " + target_.toStdString());
    stage_ = NewHiddenFolder(target_);
    if (stage_.isEmpty()) {
        const std::string reason = std::strerror(errno);
        if (madeTarget_)
            QDir().rmdir(target_);
        throw CPublishError("cannot write " + target_.toStdString() + ": " + reason);
    }
}

CStagedOutput::~CStagedOutput() {
    QDir(stage_).removeRecursively();
    // Empty unless the site was put in place.
    if (madeTarget_)
        QDir().rmdir(target_);
}

void CStagedOutput::PutInPlace() {
    RefuseWhatIsInTheWay(stage_, target_, QString());
    MoveInto(stage_, target_, QString());
}

std::string CStagedOutput::AtTarget(const std::string& message) const {
    return QString::fromStdString(message).replace(stage_, target_).toStdString();
}
