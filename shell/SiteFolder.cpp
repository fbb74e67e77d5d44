/*
 * Makes, changes and locates the folders of the open site. The site's name and folder are held by
 * App(), and NewSite and CopySiteFolder move the process's current directory along with them. Both
 * take the new folder through the main frame before they change the name or folder, so a refusal
 * leaves the open site in place. SaveFolder and IndexFile ask App() on each call, so they follow
 * such a change at once.
 */
#include "shell/SiteFolder.h"

#include "model/AppServices.h"
#include "platform/Folders.h"
#include "platform/InsideFolder.h"
#include "platform/Log.h"
#include "platform/Modal.h"
#include "shell/LumoApp.h"
#include "shell/MainFrame.h"
#include "shell/SiteNamePicker.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/sendfile.h>
#include <unistd.h>

namespace {

// Link is kept apart from Failed because links are gathered into one message, while a failure is
// told at once with its error code.
enum class Copied { Yes, Link, Failed };

// Copies a picture from one images folder to the other, with errno in error
// when it fails. A symbolic link is not copied, wherever it leads: its
// target may be anything of the user's. Nor is one written through.
Copied CopyPicture(const QString& from, const QString& to, const QString& name, int& error) {
    QFile source;
    // The caller passes error as 0, which the copy loop below relies on. The bytes are later read
    // through the handle opened here, so the name is not looked up a second time.
    switch (platform::OpenInsideFolder(from, name, source, &error)) {
    case platform::OpenedInside::File:
        break;
    case platform::OpenedInside::Link:
        return Copied::Link;
    case platform::OpenedInside::Failed:
        return Copied::Failed;
    }
    // O_NOFOLLOW makes the open fail when the last part of the path is a symbolic link. O_TRUNC
    // empties an older picture of the same name, so no tail of a longer one is left behind.
    const int target = ::open(QFile::encodeName(QDir(to).filePath(name)).constData(),
                              O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (target < 0) {
        error = errno;
        return Copied::Failed;
    }
    off_t copied = 0;
    const off_t size = source.size();
    // One sendfile call may send less than asked, and it moves copied forward itself. A picture of
    // 3,000,000,000 bytes takes at least two passes, as Linux sends at most 2,147,479,552 bytes a
    // call. An empty picture skips the loop and still leaves an empty file.
    while (copied < size && error == 0) {
        const ssize_t sent = ::sendfile(target, source.handle(), &copied, size - copied);
        if (sent <= 0)
            error = sent < 0 ? errno : EIO; // shorter than it was
    }
    // A delayed write error may show only at close, so its result counts too. The file is closed
    // in any case, and an earlier error is kept as the first cause.
    if (::close(target) != 0 && error == 0)
        error = errno;
    return error == 0 ? Copied::Yes : Copied::Failed;
}

void LinksNotCopied(const QStringList& links) {
    if (!links.isEmpty())
        platform::MessageBox(
            "These files of the site are links to other files, and were not copied:\n" +
            links.join('\n'));
}

} // namespace

QString CSiteFolder::GetSiteFolder() {
    return QString::fromStdString(App().GetSiteFolder());
}

QString CSiteFolder::SetAppDirectory() {
    const QString path = platform::GetApplicationFolder();
    QDir::setCurrent(path);
    platform::WriteLog(" APP SETAPPDIRECTORY path=" + path);
    return path;
}

void CSiteFolder::NewSite(QWidget* owner) {
    platform::WriteLog("APP New Site");
    const QString appFolder = SetAppDirectory();
    platform::WriteLog("NEW CQXSiteNamePicker");
    CQXSiteNamePicker dialog(owner);
    std::string name;
    QString folder;
    bool isNew = false;
    for (;;) {
        dialog.DoModal();
        name = dialog.GetSiteName();
        if (name.empty() && CLumoApp::Instance().IsEnding())
            return; // no one is there to give a name
        if (name.empty()) {
            platform::MessageBox("Please enter a name for your site");
            continue;
        }
        // The folder and the site's name both take this form: "my site" becomes my_site, and its
        // index file my_site.qor.
        std::replace(name.begin(), name.end(), ' ', '_');
        folder = QDir(appFolder).filePath(QString::fromStdString(name));
        isNew = !QDir(folder).exists();
        if (!isNew && platform::MessageBox(
                          "A site already exists with this name. Would you like to overwrite it?",
                          "", platform::Buttons::YesNo) != platform::Answer::Yes)
            continue;
        // A site another Webloom has open is not made over: another name is asked for.
        if (CLumoApp::Instance().GetMainFrame().TakeFolderToWrite(folder))
            break;
    }
    App().SetSiteName(name);
    QDir::setCurrent(folder);
    App().SetSiteFolder(folder.toStdString());
    if (isNew)
        platform::MessageBox("A new folder will be created for your site:\n\n" + folder);
    // An images folder already there is left as it is, with its pictures.
    QDir().mkpath(QDir(folder).filePath("images"));
}

bool CSiteFolder::CopySiteFolder(const QString& newFolder) {
    // Read before SetSiteFolder replaces it, as the pictures are copied from here.
    const QString oldFolder = GetSiteFolder();
    // Nothing goes into a folder another Webloom has open, the pictures
    // included.
    if (!CLumoApp::Instance().GetMainFrame().TakeFolderToWrite(newFolder))
        return false;
    // This also tests that the folder exists and can be entered. On failure the site still has its
    // old folder.
    if (!QDir::setCurrent(newFolder)) {
        platform::MessageBox("Couldn't create directory");
        return false;
    }
    App().SetSiteFolder(newFolder.toStdString());
    platform::MessageBox("A folder has been created for your site:\n\n" + newFolder);
    const QString newImages = QDir(newFolder).filePath("images");
    QDir().mkpath(newImages);

    const QString oldImages = QDir(oldFolder).filePath("images");
    // This must come before any copying: opening the target empties it, so a picture copied onto
    // itself would be lost. Canonical paths also match when one folder is reached through a link.
    if (QFileInfo(oldImages).canonicalFilePath() == QFileInfo(newImages).canonicalFilePath())
        return true; // saved again into the same folder: nothing to copy
    if (!oldFolder.isEmpty() && QFileInfo(oldImages).isSymLink()) {
        LinksNotCopied({"images"});
        return true;
    }
    QDir listing(oldImages);
    // Missing pictures do not undo the Save As: the site folder has already changed, so the user
    // is told and the answer stays true.
    if (oldFolder.isEmpty() || !listing.exists() || !listing.isReadable()) {
        platform::MessageBox("File System Error\nSome Image files may be lost");
        return true;
    }
    QStringList links;
    // Hidden and System bring in dot files and links whose target is gone, so these are copied or
    // reported rather than passed over silently. One failure does not stop the rest.
    for (const QString& name :
         listing.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)) {
        int error = 0;
        const Copied copied = CopyPicture(oldImages, newImages, name, error);
        if (copied == Copied::Link)
            links << "images/" + name;
        else if (copied == Copied::Failed)
            platform::MessageBox("Couldn't copy " + name +
                                 "\nError code: " + QString::number(error));
    }
    LinksNotCopied(links);
    return true;
}

QString CSiteFolder::SaveFolder() {
    return QString::fromStdString(App().GetSiteFilesFolder());
}

QString CSiteFolder::IndexFile() {
    return QDir(SaveFolder()).filePath(QString::fromStdString(App().GetSiteName()) + ".qor");
}

bool CSiteFolder::IsWithinSiteFolder(const QString& path) {
    const QString site = GetSiteFolder();
    if (site.isEmpty())
        return false;
    std::error_code error;
    const std::filesystem::path folder =
        std::filesystem::weakly_canonical(site.toStdString(), error);
    // Skipped after a first error, since a second call that succeeds would clear it.
    // weakly_canonical accepts a path whose end does not exist yet, so a file still to be made can
    // be tested.
    const std::filesystem::path target =
        error ? std::filesystem::path()
              : std::filesystem::weakly_canonical(path.toStdString(), error);
    if (error)
        return false;
    // Compares whole path parts, not text. For the site /s/a, /s/a/images/x.png gives images/x.png
    // and is inside, /s/a itself gives "." and is inside, and /s/ab/x gives ../ab/x and is
    // outside.
    const std::filesystem::path relative = target.lexically_relative(folder);
    return !relative.empty() && *relative.begin() != "..";
}
