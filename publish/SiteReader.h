#pragma once

#include "publish/SiteContent.h"

#include <QDir>
#include <QString>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CScreen;
class CPageMerge;

// Reads a saved site with the program's own loader and merges every page's
// layout sheet with its data, as the program shows the page, without
// initialising any element. Needs the standard creators registered and no
// site open in the process (the shared navigation bar is looked up by name);
// the caller destroys the static objects afterwards. Throws CPublishError
// when the index file, a page file or the catalogue data file cannot be read:
// a page is never left out of the published site without a word.
class CSiteReader {
public:
    // The site's index file, SITE.qor.
    explicit CSiteReader(const QString& indexFile);
    ~CSiteReader();

    publish::Site Read();
    // Problems that leave something out and let the render go on.
    const std::vector<std::string>& GetWarnings() const { return warnings_; }
    // The site files left out for being symbolic links, in the order read.
    const std::vector<std::string>& GetLinks() const { return links_; }

private:
    std::vector<std::string> ReadIndexFile();
    // Nothing for a page file that is a link.
    std::optional<publish::Page> ReadPage(const std::string& fileName, std::string& navFile);
    void ReadBlocks(CScreen& element, publish::Page& page, std::vector<publish::Block>& blocks);
    void ReadTable(CScreen& table, publish::Page& page, std::vector<publish::Block>& blocks);
    void ReadNavTitles(const std::string& navFile, std::vector<publish::Page>& pages);
    std::vector<publish::Product> ReadProducts();
    // POSTAGE in whole pence, 0 when absent.
    static long long Postage(const std::string& stored);
    static void RefuseSharedCodes(const std::vector<publish::Product>& products);
    // A picture's SRC as a site-relative path, or "" (with a warning) when it
    // would leave the site folder.
    std::string CheckedPicture(const std::string& source, const std::string& where);
    // A file's tree, which may be a shared element: that is only released.
    using LoadedTree = std::unique_ptr<CScreen, void (*)(CScreen*)>;
    // Nothing for a file that is a link: it is never read.
    std::optional<LoadedTree> LoadSiteFile(const std::string& fileName);
    // Whether the site folder has an entry of that name, a link included.
    bool HasEntry(const char* fileName) const;

    QDir folder_;
    QString indexFile_;
    std::unique_ptr<CPageMerge> merge_; // the page being read
    std::vector<std::string> warnings_;
    std::vector<std::string> links_;
};
