#pragma once

#include "shop/PublishManifest.h"
#include "shop/UploadList.h"

#include <string>
#include <vector>

// One file of the published site: where it is here, its name on the server
// and what its bytes are (size -1 when it could not be read: it is then sent,
// and that fails with the reason).
struct PublishFile {
    std::string localPath;
    std::string remoteName;
    CPublishManifest::Entry content;
};

// What an upload does, in this order: send, then remove.
struct PublishPlan {
    // Pictures and assets first, then the site's files and the pages,
    // index.html last: a visitor never meets a page whose pictures are not
    // there yet, and a broken-off upload leaves the old pages working.
    std::vector<PublishFile> toSend;
    // Files sent before that the site no longer has.
    std::vector<std::string> toRemove;
    // Names that are not removed, though a manifest names them as sent: the
    // other copy of the manifest does not, or they are no plain names. Once
    // each, sorted.
    std::vector<std::string> leftAlone;
};

// The stage a file is sent in: 0 pictures and assets, 1 the site's files,
// 2 the pages, 3 index.html. A stage starts when the one before has ended.
int SendingStage(const std::string& remoteName);

// Reads every file of the list and its SHA-256.
std::vector<PublishFile> DescribeFiles(const UploadList& list);

// New and changed files are sent, by what sent (the manifest believed)
// records. What sent names and the site no longer has is removed only when
// otherCopy (the other of the server's copy and the site folder's) names it
// too, as a file this site sent; else it is left alone, as are the names
// either copy refused. With removeStale false (a listing of the site broke
// off, so its absence from the list proves nothing) nothing is removed.
PublishPlan MakePublishPlan(std::vector<PublishFile> files, const CPublishManifest& sent,
                            const CPublishManifest& otherCopy, bool removeStale);
