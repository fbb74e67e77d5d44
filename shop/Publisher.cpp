/*
 * Carries out an upload and keeps the manifest in step with it. LearnServer chooses which copy of
 * the manifest to believe, Plan compares the site with it, Begin marks the local copy as partial,
 * Send and Remove record each confirmed step in memory and in the journal, and Finish stores the
 * server's copy and then the final local one. The calls belong in that order, as they share
 * manifest_. Send and Remove guard it with manifestLock_; the other methods take no lock, so they
 * must not overlap with these two.
 */
#include "shop/Publisher.h"

#include "platform/WholeFile.h"

#include <QFile>
#include <QTemporaryFile>
#include <map>
#include <optional>
#include <set>

namespace {

// A manifest of a shop far larger than any Webloom makes still fits.
constexpr std::size_t kLargestManifest = 64 * 1024 * 1024;

std::string FolderOf(const std::string& remoteName) {
    const std::size_t slash = remoteName.rfind('/');
    return slash == std::string::npos ? std::string() : remoteName.substr(0, slash);
}

std::string PathIn(const std::string& folder, const std::string& name) {
    return folder.empty() ? name : folder + "/" + name;
}

std::optional<CPublishManifest> ReadManifestFile(const std::string& path) {
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // One byte more than the limit is asked for, so that a file that is too large shows itself by
    // its length instead of being cut to a text that might still parse.
    const QByteArray bytes = file.read(static_cast<qint64>(kLargestManifest) + 1);
    if (bytes.size() > static_cast<qsizetype>(kLargestManifest))
        return std::nullopt;
    return CPublishManifest::Parse(bytes.toStdString());
}

// Whether the manifest names a file the site no longer has.
bool NamesFileNotAmong(const CPublishManifest& manifest, const std::vector<PublishFile>& files) {
    std::set<std::string> published;
    for (const PublishFile& file : files)
        published.insert(file.remoteName);
    for (const auto& [name, entry] : manifest.Files()) {
        if (!published.count(name))
            return true;
    }
    return false;
}

} // namespace

CPublisher::CPublisher(CUploader& uploader, std::string localCopy, std::string destination)
    : uploader_(uploader), localCopy_(std::move(localCopy)), destination_(std::move(destination)) {}

// Slashes at both ends of the folder are dropped because LearnServer compares destinations as
// text: "/shop/" and "shop" both end in ":21/shop" on port 21.
std::string CPublisher::DestinationOf(const UploadSettings& settings) {
    std::string folder = settings.remoteFolder;
    while (!folder.empty() && folder.back() == '/')
        folder.pop_back();
    while (!folder.empty() && folder.front() == '/')
        folder.erase(0, 1);
    const char* scheme = settings.protocol == UploadProtocol::Sftp ? "sftp" : "ftp";
    return std::string(scheme) + "://" + settings.user + "@" + settings.host + ":" +
           std::to_string(settings.port) + "/" + folder;
}

CPublisher::Learned CPublisher::LearnServer(const std::vector<PublishFile>& files, bool check) {
    std::optional<CPublishManifest> local = ReadManifestFile(localCopy_);
    // A copy made for another server or folder says nothing about this one, so it is not even used
    // as the other copy.
    if (local && local->Destination() != destination_)
        local.reset();
    brokenOff_ = local && !local->IsComplete();
    otherCopy_ = CPublishManifest();
    // After a broken-off upload the local copy is believed without asking the server, since its
    // journal knows of files sent after the server's copy was last written. Otherwise it has to
    // match the server's copy by stamp.
    if (local && (brokenOff_ || LocalCopyMatchesServer(*local))) {
        manifest_ = std::move(*local);
        // Over a slow line an unchanged site is mostly the requests made
        // here: the server's copy only when a file may have to go.
        if (NamesFileNotAmong(manifest_, files))
            otherCopy_ = FetchServerCopy().value_or(CPublishManifest());
    } else {
        // A server copy that is missing, unreadable or not a manifest becomes an empty one: every
        // file is then sent and none is removed, as removal needs a name in both copies.
        manifest_ = FetchServerCopy().value_or(CPublishManifest());
        if (local)
            otherCopy_ = std::move(*local);
    }
    manifest_.SetDestination(destination_);
    // The old stamp stops being true once the server's copy is replaced. Finish sets the new one.
    manifest_.SetServerCopy(std::nullopt);

    Learned learned;
    if (brokenOff_ || check) {
        std::set<std::string> folders;
        for (const PublishFile& file : files)
            folders.insert(FolderOf(file.remoteName));
        // Folders that just the manifest names are listed too, so files the site no longer has are
        // checked as well. The set makes sure a folder is listed once.
        for (const auto& [name, entry] : manifest_.Files())
            folders.insert(FolderOf(name));
        ListFolders(folders, check, learned);
    }
    forgotOnServer_ = !learned.changedOnServer.empty();
    return learned;
}

PublishPlan CPublisher::Plan(std::vector<PublishFile> files, bool removeStale) {
    PublishPlan plan = MakePublishPlan(std::move(files), manifest_, otherCopy_, removeStale);
    // Names left alone leave the manifest, so the copies written from here on no longer claim them
    // as files of this site.
    for (const std::string& name : plan.leftAlone)
        manifest_.Forget(name);
    return plan;
}

std::optional<CPublishManifest> CPublisher::FetchServerCopy() {
    const FetchResult fetched =
        uploader_.FetchFile(CPublishManifest::kRemoteName, kLargestManifest);
    if (fetched.status != RemoteResult::Status::Done)
        return std::nullopt;
    return CPublishManifest::Parse(fetched.bytes);
}

bool CPublisher::LocalCopyMatchesServer(const CPublishManifest& local) {
    const std::optional<CPublishManifest::Stamp>& stamp = local.ServerCopy();
    // A negative size or time is no evidence: two stamps of -1 would compare equal and make an
    // unknown server copy look unchanged.
    if (!stamp || stamp->size < 0 || stamp->modified < 0)
        return false;
    const StatResult server = uploader_.StatFile(CPublishManifest::kRemoteName);
    return server.status == RemoteResult::Status::Done &&
           CPublishManifest::Stamp{server.info.size, server.info.modified} == *stamp;
}

void CPublisher::ListFolders(const std::set<std::string>& folders, bool check, Learned& learned) {
    for (const std::string& folder : folders) {
        const ListResult listed = uploader_.ListFolder(folder);
        if (listed.status == RemoteResult::Status::Failed)
            continue; // nothing is known of it, so nothing is forgotten
        for (const std::string& name : listed.refused)
            learned.refusedOnServer.push_back(PathIn(folder, name));
        std::map<std::string, std::int64_t> sizes;
        for (const RemoteEntry& entry : listed.entries) {
            if (entry.isFolder)
                continue;
            // Leftover temporaries are removed even without check, which is why LearnServer lists
            // the folders after a broken-off upload.
            if (CUploader::IsTemporaryName(entry.name)) {
                const RemoteResult gone = uploader_.RemoveFile(PathIn(folder, entry.name));
                learned.temporariesRemoved += gone.status == RemoteResult::Status::Done ? 1 : 0;
            } else {
                sizes[entry.name] = entry.size;
            }
        }
        if (!check)
            continue;
        // Names are gathered first because Forget erases from the map this loop walks.
        std::vector<std::string> forget;
        for (const auto& [name, entry] : manifest_.Files()) {
            if (FolderOf(name) != folder)
                continue;
            // For "pics/a.jpg" in folder "pics" the cut is at 4 + 1, which leaves "a.jpg", the
            // form the listing uses.
            const std::string file = name.substr(folder.empty() ? 0 : folder.size() + 1);
            const auto found = sizes.find(file);
            // With 500 recorded, a listed size of 480 or no listing at all forgets the file, so a
            // plan sends it again if the site still has it. A negative listed size proves nothing
            // and keeps the entry.
            if (found == sizes.end() || (found->second >= 0 && found->second != entry.size))
                forget.push_back(name);
        }
        for (const std::string& name : forget) {
            manifest_.Forget(name);
            learned.changedOnServer.push_back(name);
        }
    }
}

std::string CPublisher::WriteLocalCopy() {
    // The journal is open on the file about to be rewritten, and manifest_ already holds what its
    // lines say.
    journal_.reset();
    const QString error = platform::WriteWholeFile(QString::fromStdString(localCopy_),
                                                   QByteArray::fromStdString(manifest_.Text()));
    return error.toStdString();
}

void CPublisher::Journal(const std::string& line) {
    // No sync: the journal stands for a program that may be killed, not for
    // a power cut, and a file it forgets is only sent again.
    if (journal_ && (std::fputs(line.c_str(), journal_.get()) < 0 || std::fflush(journal_.get())))
        journal_.reset();
}

std::string CPublisher::Begin() {
    // The partial state has to be on disk before the first file goes out, so that a killed program
    // leaves a copy that LearnServer sees as broken off.
    manifest_.SetComplete(false);
    const std::string error = WriteLocalCopy();
    // Append mode puts the journal after the manifest's end line, where Parse looks for it. If the
    // file cannot be opened, the upload runs without a journal.
    if (error.empty())
        journal_.reset(std::fopen(localCopy_.c_str(), "ab"));
    return error;
}

PutResult CPublisher::Send(const PublishFile& file, const CUploader::Progress& progress,
                           CUploader* via) {
    // The caller may pass an uploader of its own, so that several files travel at once. The lock
    // is taken after the transfer and covers just the record and its journal line.
    CUploader& uploader = via ? *via : uploader_;
    const PutResult result = uploader.PutFile(file.localPath, file.remoteName, progress);
    if (result.status == PutResult::Status::Sent) {
        const std::lock_guard<std::mutex> lock(manifestLock_);
        manifest_.Record(file.remoteName, file.content);
        Journal(CPublishManifest::SentLine(file.remoteName, file.content));
    }
    return result;
}

RemoteResult CPublisher::Remove(const std::string& remoteName) {
    const RemoteResult result = uploader_.RemoveFile(remoteName);
    // A file already missing from the server counts as removed; otherwise it would stay in the
    // manifest and be tried again at each upload.
    if (result.status == RemoteResult::Status::Done ||
        result.status == RemoteResult::Status::Missing) {
        const std::lock_guard<std::mutex> lock(manifestLock_);
        manifest_.Forget(remoteName);
        Journal(CPublishManifest::GoneLine(remoteName));
    }
    return result;
}

std::string CPublisher::Finish() {
    // The server's copy carries no destination and is marked complete, while manifest_ stays
    // partial until that copy is stored. If a step before that fails, the local file keeps its
    // partial state and its journal for the next LearnServer.
    CPublishManifest serverCopy = manifest_;
    serverCopy.SetDestination(std::string());
    serverCopy.SetComplete(true);
    QTemporaryFile text;
    if (!text.open())
        return "The list of the files sent could not be made: " + text.errorString().toStdString();
    const QByteArray bytes = QByteArray::fromStdString(serverCopy.Text());
    // PutFile reads the text by its path, so the bytes have to be flushed out of this object's
    // buffer first.
    if (text.write(bytes) != bytes.size() || !text.flush())
        return "The list of the files sent could not be made: " + text.errorString().toStdString();
    const PutResult sent =
        uploader_.PutFile(text.fileName().toStdString(), CPublishManifest::kRemoteName);
    if (sent.status != PutResult::Status::Sent)
        return "The list of the files sent could not be stored on the server: " + sent.errorText;

    // The stamp is read after the copy is stored, as the server sets the time. Without one the
    // upload still counts as complete, and the next LearnServer fetches the server's copy instead
    // of relying on the local one.
    const StatResult stamp = uploader_.StatFile(CPublishManifest::kRemoteName);
    manifest_.SetComplete(true);
    if (stamp.status == RemoteResult::Status::Done)
        manifest_.SetServerCopy(CPublishManifest::Stamp{stamp.info.size, stamp.info.modified});
    return WriteLocalCopy();
}
