/*
 * Works out what an upload has to send and remove. DescribeFiles reads the local files into sizes
 * and hashes, and MakePublishPlan compares these with two manifests without touching the disk or
 * the server.
 */
#include "shop/PublishPlan.h"

#include <QCryptographicHash>
#include <QFile>
#include <algorithm>
#include <set>

namespace {

bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

} // namespace

// The comparison is with the whole remote name, so "index.html" gives 3 but "shop/index.html"
// gives 2.
int SendingStage(const std::string& remoteName) {
    if (remoteName == "index.html")
        return 3;
    if (EndsWith(remoteName, ".html"))
        return 2;
    if (EndsWith(remoteName, ".xml"))
        return 1;
    return 0;
}

namespace {

CPublishManifest::Entry Describe(const std::string& path) {
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly))
        return {-1, std::string()};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // A read error halfway would leave the hash of a part of the file, so it gives size -1 like a
    // file that cannot be opened.
    if (!hash.addData(&file) || file.error() != QFileDevice::NoError)
        return {-1, std::string()};
    return {file.size(), hash.result().toHex().toStdString()};
}

} // namespace

std::vector<PublishFile> DescribeFiles(const UploadList& list) {
    std::vector<PublishFile> files;
    files.reserve(list.items.size());
    for (const UploadItem& item : list.items)
        files.push_back({item.localPath, item.remoteName, Describe(item.localPath)});
    return files;
}

PublishPlan MakePublishPlan(std::vector<PublishFile> files, const CPublishManifest& sent,
                            const CPublishManifest& otherCopy, bool removeStale) {
    PublishPlan plan;
    std::set<std::string> published;
    for (PublishFile& file : files) {
        // The name is noted before the file may be moved from below.
        published.insert(file.remoteName);
        const CPublishManifest::Entry* before = sent.Find(file.remoteName);
        if (file.content.size < 0 || !before || !(*before == file.content))
            plan.toSend.push_back(std::move(file));
    }
    std::stable_sort(plan.toSend.begin(), plan.toSend.end(),
                     [](const PublishFile& a, const PublishFile& b) {
                         return SendingStage(a.remoteName) < SendingStage(b.remoteName);
                     });
    std::set<std::string> leftAlone = sent.Refused();
    leftAlone.insert(otherCopy.Refused().begin(), otherCopy.Refused().end());
    if (removeStale) {
        for (const auto& [name, entry] : sent.Files()) {
            if (published.count(name))
                continue;
            // If sent names a, b and c, the site has a, and otherCopy names b, then b is removed
            // and c is left alone.
            if (otherCopy.Find(name))
                plan.toRemove.push_back(name);
            else
                leftAlone.insert(name);
        }
    }
    plan.leftAlone.assign(leftAlone.begin(), leftAlone.end());
    return plan;
}
