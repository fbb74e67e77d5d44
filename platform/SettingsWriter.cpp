#include "platform/SettingsWriter.h"

#include "platform/Folders.h"
#include "platform/WholeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <map>

namespace platform {
namespace {

bool Holds(QSettings& settings, const QString& key, const QVariant& value) {
    return settings.contains(key) && settings.value(key).toString() == value.toString();
}

} // namespace

// The new settings are made by QSettings itself in a scratch file, so that
// they keep its format; that file is checked key by key and only then copied
// over the real one through the one safe writer.
QString WriteSettings(const std::vector<std::pair<QString, QVariant>>& values) {
    return WriteSettingsFile(OpenSettings()->fileName(), values);
}

QString WriteSettingsFile(const QString& target,
                          const std::vector<std::pair<QString, QVariant>>& values) {
    const QTemporaryDir scratch;
    if (!scratch.isValid())
        return scratch.errorString();
    const QString draftPath = scratch.filePath("settings.ini");
    std::map<QString, QVariant> wanted;
    {
        const QSettings current(target, QSettings::IniFormat);
        for (const QString& key : current.allKeys())
            wanted[key] = current.value(key);
    }
    for (const auto& [key, value] : values)
        wanted[key] = value;
    {
        QSettings draft(draftPath, QSettings::IniFormat);
        for (const auto& [key, value] : wanted)
            draft.setValue(key, value);
        draft.sync();
        if (draft.status() != QSettings::NoError)
            return QStringLiteral("the settings could not be written");
    }
    QSettings check(draftPath, QSettings::IniFormat);
    for (const auto& [key, value] : wanted) {
        if (!Holds(check, key, value))
            return QStringLiteral("the settings could not be written completely");
    }
    QFile draftFile(draftPath);
    if (!draftFile.open(QIODevice::ReadOnly))
        return draftFile.errorString();
    if (!QDir().mkpath(QFileInfo(target).absolutePath()))
        return QStringLiteral("the folder of %1 could not be made").arg(target);
    return WriteWholeFile(target, draftFile.readAll());
}

} // namespace platform
