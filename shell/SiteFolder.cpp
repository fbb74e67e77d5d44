#include "shell/SiteFolder.h"

#include "model/AppServices.h"
#include "platform/Folders.h"
#include "platform/Log.h"
#include "platform/Modal.h"
#include "shell/LumoApp.h"
#include "shell/MainFrame.h"
#include "shell/SiteNamePicker.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <filesystem>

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
    QString folder;
    bool isNew = false;
    for (;;) {
        dialog.DoModal();
        std::string name = dialog.GetSiteName();
        if (name.empty() && CLumoApp::Instance().IsEnding())
            return; // no one is there to give a name
        if (name.empty()) {
            platform::MessageBox("Please enter a name for your site");
            continue;
        }
        std::replace(name.begin(), name.end(), ' ', '_');
        App().SetSiteName(name);
        folder = QDir(appFolder).filePath(QString::fromStdString(name));
        if (!QDir(folder).exists()) {
            isNew = true;
            break;
        }
        if (platform::MessageBox(
                "A site already exists with this name. Would you like to overwrite it?", "",
                platform::Buttons::YesNo) == platform::Answer::Yes)
            break;
    }
    QDir().mkpath(folder);
    QDir::setCurrent(folder);
    CLumoApp::Instance().GetMainFrame().TakeSite(folder);
    App().SetSiteFolder(folder.toStdString());
    if (isNew)
        platform::MessageBox("A new folder will be created for your site:\n\n" + folder);
    QDir().mkpath(QDir(folder).filePath("images"));
}

bool CSiteFolder::CopySiteFolder(const QString& newFolder) {
    const QString oldFolder = GetSiteFolder();
    QDir().mkpath(newFolder);
    if (!QDir::setCurrent(newFolder)) {
        platform::MessageBox("Couldn't create directory");
        return false;
    }
    App().SetSiteFolder(newFolder.toStdString());
    platform::MessageBox("A folder has been created for your site:\n\n" + newFolder);
    const QString newImages = QDir(newFolder).filePath("images");
    QDir().mkpath(newImages);

    const QString oldImages = QDir(oldFolder).filePath("images");
    if (QFileInfo(oldImages).canonicalFilePath() == QFileInfo(newImages).canonicalFilePath())
        return true; // saved again into the same folder: nothing to copy
    QDir listing(oldImages);
    if (oldFolder.isEmpty() || !listing.exists() || !listing.isReadable()) {
        platform::MessageBox("File System Error\nSome Image files may be lost");
        return true;
    }
    for (const QString& name :
         listing.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
        std::error_code error;
        std::filesystem::copy_file(QDir(oldImages).filePath(name).toStdString(),
                                   QDir(newImages).filePath(name).toStdString(),
                                   std::filesystem::copy_options::overwrite_existing, error);
        if (error)
            platform::MessageBox("Couldn't copy " + name +
                                 "\nError code: " + QString::number(error.value()));
    }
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
    const std::filesystem::path target =
        error ? std::filesystem::path()
              : std::filesystem::weakly_canonical(path.toStdString(), error);
    if (error)
        return false;
    const std::filesystem::path relative = target.lexically_relative(folder);
    return !relative.empty() && *relative.begin() != "..";
}
