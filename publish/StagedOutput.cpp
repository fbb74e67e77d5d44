#include "publish/StagedOutput.h"

#include "publish/PublishError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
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

std::string Reason(int error) {
    return std::strerror(error);
}

// A new hidden folder beside path, named after it; "" (with errno) when
// none can be made.
QString NewFolderBeside(const QString& path, const char* purpose) {
    const QFileInfo info(path);
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        const QString candidate = info.absolutePath() + "/." + info.fileName() + "." + purpose +
                                  "-" + QString::number(QRandomGenerator::global()->generate(), 36);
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

bool Rename(const QString& from, const QString& to) {
    return std::rename(Native(from).constData(), Native(to).constData()) == 0;
}

struct Move {
    QString from;
    QString to;
};

// The entries of the target that the new site does not replace, to be
// carried into it. A folder in one and a file in the other is refused: the
// user's folder would go, or the site would lack one of its own.
void FindWhatStays(const QString& target, const QString& stage, const QString& below,
                   std::vector<Move>& stays) {
    for (const QString& name : Entries(target + below)) {
        const QString inside = below + "/" + name;
        const Kind old = KindOf(target + inside);
        const Kind made = KindOf(stage + inside);
        if (made == Kind::None)
            stays.push_back({target + inside, stage + inside});
        else if (old == Kind::Folder && made == Kind::Folder)
            FindWhatStays(target, stage, inside, stays);
        else if (old == Kind::Folder || made == Kind::Folder)
            throw CPublishError("cannot write " + (target + inside).toStdString() + ": a " +
                                (old == Kind::Folder ? "folder" : "file") +
                                " of that name is in the way");
    }
}

// Puts back what was carried over, and says why the target stays as it was.
[[noreturn]] void Fail(const QString& target, const std::vector<Move>& done) {
    const int error = errno;
    for (auto move = done.rbegin(); move != done.rend(); ++move)
        Rename(move->to, move->from);
    throw CPublishError("cannot write " + target.toStdString() + ": " + Reason(error));
}

} // namespace

CStagedOutput::CStagedOutput(const QString& target) : named_(QDir::cleanPath(target)) {
    const QFileInfo info(named_);
    if (info.exists() && !info.isDir())
        throw CPublishError("cannot write " + named_.toStdString() + ": it is not a folder");
    target_ = info.exists() ? info.canonicalFilePath() : info.absoluteFilePath();
    if (!QDir().mkpath(QFileInfo(target_).absolutePath()))
        throw CPublishError("cannot write " + named_.toStdString());
    stage_ = NewFolderBeside(target_, "rendering");
    if (stage_.isEmpty())
        throw CPublishError("cannot write " + named_.toStdString() + ": no folder can be made " +
                            "beside it: " + Reason(errno));
}

CStagedOutput::~CStagedOutput() {
    if (!placed_)
        QDir(stage_).removeRecursively();
}

void CStagedOutput::PutInPlace() {
    if (KindOf(target_) == Kind::None) {
        if (!Rename(stage_, target_))
            Fail(named_, {});
        placed_ = true;
        return;
    }
    // The new folder keeps the old one's permissions.
    struct stat old {};
    if (::stat(Native(target_).constData(), &old) != 0 ||
        ::chmod(Native(stage_).constData(), old.st_mode & 07777) != 0)
        Fail(named_, {});
    std::vector<Move> stays;
    FindWhatStays(target_, stage_, QString(), stays);
    std::vector<Move> done;
    for (const Move& move : stays) {
        if (!Rename(move.from, move.to))
            Fail(named_, done);
        done.push_back(move);
    }
    // A folder renamed onto an empty one replaces it.
    const QString aside = NewFolderBeside(target_, "previous");
    if (aside.isEmpty() || !Rename(target_, aside)) {
        const int error = errno;
        if (!aside.isEmpty())
            QDir().rmdir(aside);
        errno = error;
        Fail(named_, done);
    }
    if (!Rename(stage_, target_)) {
        const int error = errno;
        Rename(aside, target_);
        errno = error;
        Fail(named_, done);
    }
    placed_ = true;
    // What is left there are the files the new site replaced.
    QDir(aside).removeRecursively();
}

std::string CStagedOutput::AtTarget(const std::string& message) const {
    return QString::fromStdString(message).replace(stage_, named_).toStdString();
}
