/*
 * Collects what an upload sends, as pairs of local path and remote name in one UploadList.
 * ListUploadFiles starts it from the site folder and its images, DropUnlistedPages takes pages out
 * again after a look into their files, and AddWebPages appends a whole folder tree. A listing that
 * breaks off throws nothing away: the entries read so far stay in the list, and a flag tells the
 * caller that some are missing.
 */
#include "shop/UploadList.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <set>

namespace fs = std::filesystem;

namespace {

bool HasXmlExtension(const std::string& name) {
    static const std::string extension = ".xml";
    // A shorter name has no room for the extension, and end() - 4 would point before its start.
    if (name.size() < extension.size())
        return false;
    return std::equal(extension.begin(), extension.end(), name.end() - extension.size(),
                      [](char wanted, char actual) {
                          // Only the name's letter is lowered, so "A.XML" passes; the wanted
                          // extension has to be in lower case itself.
                          return wanted == std::tolower(static_cast<unsigned char>(actual));
                      });
}

// Adds the entries of a folder that pass the filter; false when the listing
// broke off. A folder that cannot be opened adds nothing and is not an error.
template <typename Filter>
bool AddEntries(const fs::path& folder, const std::string& remotePrefix, Filter keep,
                UploadList& list) {
    std::error_code error;
    fs::directory_iterator entry(folder, error);
    if (error)
        return true;
    // On failure increment sets error and makes the iterator equal to the end, so the loop stops
    // either way and only error tells a break-off from a full listing.
    for (; entry != fs::directory_iterator(); entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        if (!keep(name))
            continue;
        std::error_code unknown; // then it is sent, and that fails with the reason
        if (entry->is_symlink(unknown))
            list.links.push_back(remotePrefix + name);
        else
            list.items.push_back({entry->path().string(), remotePrefix + name});
    }
    return !error;
}

} // namespace

UploadList ListUploadFiles(const std::string& siteFolder) {
    UploadList list;
    const fs::path folder(siteFolder);
    list.pagesBrokenOff = !AddEntries(folder, "", HasXmlExtension, list);
    const fs::path images = folder / "images";
    std::error_code error;
    // This is tested before listing because a directory_iterator follows a linked folder, and the
    // files it leads to would be sent.
    if (fs::is_symlink(images, error))
        list.links.push_back("images");
    else
        list.imagesBrokenOff = !AddEntries(
            images, "images/", [](const std::string&) { return true; }, list);
    return list;
}

namespace {

bool IsPageFile(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    // A file that cannot be opened counts as no page, so DropUnlistedPages keeps it in the list.
    if (!file)
        return false;
    char start[64] = {};
    const std::size_t read = std::fread(start, 1, sizeof start - 1, file);
    std::fclose(file);
    std::string text(start, read);
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    // The character after "<PAGE" must not continue the name: "<PAGE>" and "<PAGE TITLE" count,
    // "<PAGES" does not. The size test comes first, as the text may end right there.
    return first != std::string::npos && text.compare(first, 5, "<PAGE") == 0 &&
           (text.size() == first + 5 || !std::isalnum(static_cast<unsigned char>(text[first + 5])));
}

} // namespace

void DropUnlistedPages(const std::vector<std::string>& listedPages, UploadList& list) {
    const std::set<std::string> listed(listedPages.begin(), listedPages.end());
    list.items.erase(std::remove_if(list.items.begin(), list.items.end(),
                                    [&listed](const UploadItem& item) {
                                        // The file is opened only after the three cheaper tests on
                                        // its name. A name with "/" is never dropped, which keeps
                                        // the pictures in.
                                        return item.remoteName.find('/') == std::string::npos &&
                                               HasXmlExtension(item.remoteName) &&
                                               !listed.count(item.remoteName) &&
                                               IsPageFile(item.localPath);
                                    }),
                     list.items.end());
}

void AddWebPages(const std::string& pagesFolder, UploadList& list) {
    const fs::path folder(pagesFolder);
    std::vector<UploadItem> pages;
    std::error_code error;
    fs::recursive_directory_iterator entry(folder, error);
    for (; !error && entry != fs::recursive_directory_iterator(); entry.increment(error)) {
        // Folders give no item themselves, but the iterator goes down into them. generic_string
        // puts "/" between the parts on every platform, as remote names need.
        if (entry->is_regular_file(error))
            pages.push_back({entry->path().string(),
                             entry->path().lexically_relative(folder).generic_string()});
    }
    if (error)
        list.webPagesBrokenOff = true;
    // Only the new pages are sorted; the items already in the list keep their order and stay in
    // front.
    std::sort(pages.begin(), pages.end(),
              [](const UploadItem& a, const UploadItem& b) { return a.remoteName < b.remoteName; });
    list.items.insert(list.items.end(), pages.begin(), pages.end());
}
