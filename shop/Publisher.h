#pragma once

#include "shop/PublishManifest.h"
#include "shop/PublishPlan.h"
#include "shop/Uploader.h"

#include <cstdio>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

// Keeps a server equal to the site over one logged-in uploader: learns what
// the server holds from the manifests, and records every file as soon as the
// server has confirmed it, so that an upload that breaks off (Cancel, a
// dropped line, a killed program) is taken up where it stopped. It removes
// only what both the server's copy of the manifest and the site folder's
// (for this destination) name as sent: one copy alone may have been edited
// by someone else, or made by another computer. Shows nothing: like the
// uploader, it runs on any one thread.
class CPublisher {
public:
    // localCopy: the site folder's copy of the manifest; destination names
    // the server and folder (DestinationOf).
    CPublisher(CUploader& uploader, std::string localCopy, std::string destination);

    // Where a site goes, as the site folder's copy records it.
    static std::string DestinationOf(const UploadSettings& settings);

    struct Learned {
        // Files found different on the server and forgotten (check only).
        std::vector<std::string> changedOnServer;
        // Temporary files of a broken-off upload that were removed.
        int temporariesRemoved = 0;
        // Names the server listed that are no plain names (never used).
        std::vector<std::string> refusedOnServer;
    };
    // What the server holds: the site folder's copy when it is for this
    // server and either broke off or still matches the server's copy, else
    // the server's copy; none (a first upload) when neither can be read.
    // After a broken-off upload, or when check is true, the folders of the
    // files and of the manifest are listed: temporary files are removed, and
    // with check the files the server no longer has as they were sent are
    // forgotten. The other copy is read too when a file may have to go.
    Learned LearnServer(const std::vector<PublishFile>& files, bool check);

    // What this upload does (MakePublishPlan over the copies LearnServer
    // read). What is left alone is forgotten: after this upload neither copy
    // claims it any longer.
    PublishPlan Plan(std::vector<PublishFile> files, bool removeStale);

    const CPublishManifest& Sent() const { return manifest_; }
    // The last upload to this server broke off (LearnServer found out).
    bool BrokeOff() const { return brokenOff_; }
    // Whether the server must be written to: the plan has work, or the
    // server's manifest is not what LearnServer and Plan now know.
    bool NeedsUpload(const PublishPlan& plan) const {
        return !plan.toSend.empty() || !plan.toRemove.empty() || !plan.leftAlone.empty() ||
               brokenOff_ || forgotOnServer_;
    }

    // Before the first file: the site folder's copy says an upload is under
    // way. "" or why it could not be written (the upload can go on; it just
    // cannot be taken up where it stops).
    std::string Begin();
    // Sends one file and records it once the server confirmed it. via is
    // another uploader logged in to the same server, or null for the
    // publisher's own; several threads may send at once, each with its own.
    PutResult Send(const PublishFile& file, const CUploader::Progress& progress = {},
                   CUploader* via = nullptr);
    // Removes one file and forgets it once it is gone.
    RemoteResult Remove(const std::string& remoteName);
    // After the last file: the server's copy of the manifest, then the site
    // folder's. "" or what went wrong.
    std::string Finish();

private:
    std::string WriteLocalCopy();
    void Journal(const std::string& line);
    bool LocalCopyMatchesServer(const CPublishManifest& local);
    std::optional<CPublishManifest> FetchServerCopy();
    // Lists the folders, removing temporary files; with check, forgets what
    // the server no longer has as it was sent.
    void ListFolders(const std::set<std::string>& folders, bool check, Learned& learned);

    CUploader& uploader_;
    const std::string localCopy_;
    const std::string destination_;
    std::mutex manifestLock_; // Send may run on several threads at once
    CPublishManifest manifest_;
    // The copy manifest_ was not read from (empty when there is none): a
    // file goes from the server only when both name it.
    CPublishManifest otherCopy_;
    bool brokenOff_ = false;
    bool forgotOnServer_ = false;
    // The site folder's copy, open for appending while an upload is under way.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> journal_{nullptr, &std::fclose};
};
