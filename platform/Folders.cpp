/*
 * Finds the program's settings and its folders. The install folder comes from the innermost living
 * InstallFolderKept, else from the stored setting, else from the bundled data folder.
 * InstallFolderKept objects form a chain through outer_ with its head in Kept(), so they must end
 * in the reverse order of their making.
 */
#include "platform/Folders.h"

#include "platform/Log.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <optional>

namespace platform {
namespace {

// The stored install folder, or nothing (with the reason logged).
std::optional<QString> ReadInstallPathSetting() {
    const std::unique_ptr<QSettings> settings = OpenSettings();
    // QSettings reports no error for a file that does not exist, so that is checked separately.
    if (settings->status() != QSettings::NoError || !QFileInfo::exists(settings->fileName())) {
        WriteLog("can't open reg key");
        return std::nullopt;
    }
    const QString value = settings->value("AppInstallPath").toString();
    if (value.isEmpty()) {
        WriteLog("can't query reg value");
        return std::nullopt;
    }
    return value;
}

// The innermost InstallFolderKept, or null.
const InstallFolderKept*& Kept() {
    static const InstallFolderKept* kept = nullptr;
    return kept;
}

} // namespace

// folder_ is filled before Kept() points here, so an inner object takes over the folder of the
// outer one and does not read the setting again.
InstallFolderKept::InstallFolderKept() : outer_(Kept()), folder_(GetInstallFolder()) {
    Kept() = this;
}

InstallFolderKept::~InstallFolderKept() {
    Kept() = outer_;
}

std::unique_ptr<QSettings> OpenSettings() {
    const QString file = qEnvironmentVariable("WEBLOOM_SETTINGS");
    if (!file.isEmpty())
        return std::make_unique<QSettings>(file, QSettings::IniFormat);
    return std::make_unique<QSettings>("Korvane", "Webloom1");
}

QString GetBundledDataFolder() {
    // applicationDirPath needs an application object. A program in /opt/w/bin looks for
    // /opt/w/share/webloom; cleanPath removes the ".." from the answer.
    if (QCoreApplication::instance()) {
        const QString beside =
            QDir(QCoreApplication::applicationDirPath()).absoluteFilePath("../share/webloom");
        if (QFileInfo(beside).isDir())
            return QDir::cleanPath(beside);
    }
    return QStringLiteral(WEBLOOM_INSTALL_DATA_DIR);
}

QString GetApplicationFolder() {
    QString base = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (base.isEmpty()) {
        // An empty answer means that the platform names no documents folder.
        WriteLog("Couldn't get special folder");
        base = QDir::homePath();
    }
    const QString path = QDir(base).filePath("QORWebloom");
    // mkpath also succeeds when the folder is already there, so it can run on every call.
    QDir().mkpath(path);
    return path;
}

QString GetInstallFolder() {
    if (const InstallFolderKept* kept = Kept())
        return kept->folder_;
    return ReadInstallPathSetting().value_or(GetBundledDataFolder());
}

QString GetLayoutsFolder() {
    return GetInstallFolder() + "/layouts";
}

} // namespace platform
