#pragma once

#include <QString>
#include <memory>

class QSettings;

namespace platform {

// The program's settings: the INI file named by WEBLOOM_SETTINGS when set
// (tests use that), otherwise the user's settings of organisation "Korvane",
// application "Webloom1".
std::unique_ptr<QSettings> OpenSettings();

// The folder of the program's installed data (layouts, help pages): the
// setting AppInstallPath, read anew on every call. Without it the data folder
// installed beside the program is used, so that it works out of the box.
QString GetInstallFolder();
QString GetLayoutsFolder();

// While one lives, GetInstallFolder and GetLayoutsFolder answer what they
// answered when it was made: for work that loads thousands of layout sheets
// at once (publishing a site), during which nobody changes the setting.
class InstallFolderKept {
public:
    InstallFolderKept();
    ~InstallFolderKept();
    InstallFolderKept(const InstallFolderKept&) = delete;
    InstallFolderKept& operator=(const InstallFolderKept&) = delete;

private:
    const InstallFolderKept* outer_;
    const QString folder_;
    friend QString GetInstallFolder();
};

// The folder new sites are made in, "QORWebloom" in the user's documents
// folder (or home folder); created when missing.
QString GetApplicationFolder();

// The data folder beside the running program (<prefix>/share/webloom, or its
// copy in the build tree), else the folder it was built to be installed in.
QString GetBundledDataFolder();

} // namespace platform
