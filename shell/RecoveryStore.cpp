#include "shell/RecoveryStore.h"

#include "model/FileNames.h"
#include "platform/Log.h"
#include "platform/WholeFile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QThreadPool>
#include <QUrl>
#include <algorithm>

namespace {

constexpr const char* kManifest = "recovery.txt";
constexpr const char* kCopyPrefix = "copy-";

QThreadPool& Writers() {
    // One thread: copies are written in the order they were made.
    static QThreadPool* pool = [] {
        auto* made = new QThreadPool;
        made->setMaxThreadCount(1);
        return made;
    }();
    return *pool;
}

// "/a/shop/" and "/a/shop" are one site.
QString Normal(const QString& siteFolder) {
    return QDir(siteFolder).absolutePath();
}

// One folder per site, named after the site folder's path.
QString SiteKey(const QString& siteFolder) {
    // Hashing gives any path, however long, a folder name of 16 hex digits. The path is normalised
    // first, or two spellings of one folder would get separate copies.
    const QString path = Normal(siteFolder);
    return QString::fromLatin1(
        QCryptographicHash::hash(path.toUtf8(), QCryptographicHash::Sha1).toHex().left(16));
}

QString SiteCopies(const QString& siteFolder) {
    return QDir(CRecoveryStore::Folder()).filePath(SiteKey(siteFolder));
}

// The newest change to the site's own files, as a number to compare.
qint64 SiteStamp(const QString& siteFolder) {
    // Stays 0 when the folder is gone or holds no such file, so a missing site never counts as
    // changed since the copy.
    qint64 newest = 0;
    for (const QFileInfo& file :
         QDir(siteFolder).entryInfoList({"*.xml", "*.qor"}, QDir::Files | QDir::Hidden))
        newest = std::max(newest, file.lastModified().toMSecsSinceEpoch());
    return newest;
}

// Percent-encoding keeps each manifest value on one line and in plain ASCII, whatever a name
// contains: "a=b c" becomes "a%3Db%20c". That is why the manifest can be split at line ends and
// written as Latin-1.
QString Encoded(const QString& text) {
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

QString Decoded(const QString& text) {
    return QUrl::fromPercentEncoding(text.toLatin1());
}

// The copy's manifest, or nothing when the copy is not complete or is not a
// copy of the site its folder is kept for (key): such a copy is never
// offered, and left where it is, as it may hold someone's typing.
std::optional<CRecoveryStore::LeftCopy> ReadCopy(const QString& folder, const QString& key) {
    QFile manifest(QDir(folder).filePath(kManifest));
    if (!manifest.open(QIODevice::ReadOnly))
        return std::nullopt;
    CRecoveryStore::LeftCopy copy;
    copy.folder = folder;
    qint64 stamp = 0;
    bool ended = false;
    for (const QByteArray& raw : manifest.readAll().split('\n')) {
        const QString line = QString::fromLatin1(raw);
        const int equals = line.indexOf('=');
        if (equals < 0)
            continue;
        const QString key = line.left(equals);
        const QString value = Decoded(line.mid(equals + 1));
        if (key == "SiteFolder") {
            copy.siteFolder = value;
        } else if (key == "SiteName") {
            copy.siteName = value.toStdString();
        } else if (key == "Made") {
            copy.made = QDateTime::fromString(value, Qt::ISODateWithMs);
        } else if (key == "SiteStamp") {
            stamp = value.toLongLong();
        } else if (key == "Page") {
            copy.pageFiles.push_back(value.toStdString());
        } else if (key == "File") {
            const int space = value.lastIndexOf(' ');
            const QFileInfo file(QDir(folder).filePath(value.left(space)));
            if (space < 0 || !file.isFile() || file.size() != value.mid(space + 1).toLongLong())
                return std::nullopt;
        } else if (key == "End") {
            ended = true;
        }
    }
    if (!ended || copy.siteFolder.isEmpty() || !copy.made.isValid())
        return std::nullopt;
    // Written back, the copy goes to the folder it names, and its index
    // file under the name it gives: neither may be another site's.
    if (SiteKey(copy.siteFolder) != key || !IsPlainFileName(copy.siteName + ".qor")) {
        platform::WriteLog("Recovery - not offered, as it is no copy of the site it names: " +
                           folder.toStdString());
        return std::nullopt;
    }
    copy.siteChangedSince = SiteStamp(copy.siteFolder) > stamp;
    return copy;
}

} // namespace

CRecoveryStore::CRecoveryStore() = default;

CRecoveryStore::~CRecoveryStore() {
    // Queued writes hold a pointer to this object, so they must be done before its members go.
    Finish();
}

QString CRecoveryStore::Folder() {
    return QDir(QFileInfo(platform::DefaultLogPath()).absolutePath()).filePath("recovery");
}

void CRecoveryStore::Write(Snapshot snapshot) {
    snapshot.siteFolder = Normal(snapshot.siteFolder);
    {
        const std::lock_guard<std::mutex> hold(lock_);
        written_.insert(snapshot.siteFolder);
    }
    // Numbered by the clock, so that a later run's copies sort after an
    // earlier run's.
    const std::uint64_t number = std::max<std::uint64_t>(
        lastNumber_ + 1, static_cast<std::uint64_t>(QDateTime::currentMSecsSinceEpoch()));
    lastNumber_ = number;
    Writers().start([this, snapshot = std::move(snapshot), number] { WriteNow(snapshot, number); });
}

// Runs on the writer thread and holds the lock throughout, so Remove sees a copy either finished
// or not yet begun.
void CRecoveryStore::WriteNow(const Snapshot& snapshot, std::uint64_t number) {
    const std::lock_guard<std::mutex> hold(lock_);
    const auto removed = removedUpTo_.find(snapshot.siteFolder);
    // With copies 100 and 101 queued when Remove is called, 101 is recorded and both are skipped;
    // a later 102 is written again.
    if (removed != removedUpTo_.end() && number <= removed->second)
        return; // the site was saved or closed since
    const QDir site(SiteCopies(snapshot.siteFolder));
    // Padding to 16 digits makes the order of the names the order of the numbers, which the
    // clearing below and FindLeftCopies both rely on.
    const QString name = kCopyPrefix + QString::number(number).rightJustified(16, '0');
    if (!site.mkpath(name))
        return;
    const QDir copy(site.filePath(name));
    QString manifest = "SiteFolder=" + Encoded(snapshot.siteFolder) + "\n" +
                       "SiteName=" + Encoded(QString::fromStdString(snapshot.siteName)) + "\n" +
                       "Made=" + QDateTime::currentDateTime().toString(Qt::ISODateWithMs) + "\n" +
                       "SiteStamp=" + QString::number(SiteStamp(snapshot.siteFolder)) + "\n";
    for (const std::string& page : snapshot.pageFiles)
        manifest += "Page=" + Encoded(QString::fromStdString(page)) + "\n";
    for (const auto& [file, bytes] : snapshot.files) {
        if (!platform::WriteWholeFile(copy.filePath(file), bytes).isEmpty()) {
            // A failed write drops only this unfinished copy; the older ones stay, as they are the
            // best there is.
            QDir(copy).removeRecursively();
            return;
        }
        manifest += "File=" + Encoded(file + ' ' + QString::number(bytes.size())) + "\n";
    }
    manifest += "End=\n";
    if (!platform::WriteWholeFile(copy.filePath(kManifest), manifest.toLatin1()).isEmpty()) {
        QDir(copy).removeRecursively();
        return;
    }
    // Only now may the older copies go.
    for (const QString& older : site.entryList({QString(kCopyPrefix) + "*"}, QDir::Dirs)) {
        if (older < name)
            QDir(site.filePath(older)).removeRecursively();
    }
}

void CRecoveryStore::Remove(const QString& folder) {
    const QString siteFolder = Normal(folder);
    const std::lock_guard<std::mutex> hold(lock_);
    // A copy an earlier run left (the user chose Later) is not this run's to
    // remove: it is offered again at the next start.
    if (written_.count(siteFolder) == 0)
        return;
    // Deleting the folder does not reach copies still queued; this number makes WriteNow skip them
    // instead of bringing the folder back.
    removedUpTo_[siteFolder] = lastNumber_;
    QDir(SiteCopies(siteFolder)).removeRecursively();
}

void CRecoveryStore::Adopt(const QString& folder) {
    const QString siteFolder = Normal(folder);
    const std::lock_guard<std::mutex> hold(lock_);
    // From here on Remove also deletes the copies that an earlier run left for this site.
    written_.insert(siteFolder);
}

void CRecoveryStore::Finish() {
    // The writer thread is shared by all stores, so this waits for the copies of any other store
    // as well.
    Writers().waitForDone();
}

std::vector<CRecoveryStore::LeftCopy> CRecoveryStore::FindLeftCopies() {
    std::vector<LeftCopy> found;
    const QDir recovery(Folder());
    for (const QString& site : recovery.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QDir copies(recovery.filePath(site));
        QStringList names = copies.entryList({QString(kCopyPrefix) + "*"}, QDir::Dirs);
        std::sort(names.begin(), names.end(), std::greater<>());
        for (const QString& name : names) {
            if (std::optional<LeftCopy> copy = ReadCopy(copies.filePath(name), site)) {
                found.push_back(*copy);
                break; // the newest complete copy of the site
            }
        }
    }
    return found;
}

void CRecoveryStore::Discard(const LeftCopy& copy) {
    // Removes the parent folder, with all copies of the site; otherwise an older one could be
    // offered at the next start.
    QDir(QFileInfo(copy.folder).absolutePath()).removeRecursively();
}
