#pragma once

#include "tests/support/TestPictures.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QString>
#include <gtest/gtest.h>
#include <map>

// The tea shop as the program saved it (tests/data/teashop), and the files
// of a folder, for the tests of the published site. Needs WEBLOOM_SOURCE_DIR.
namespace teashop {

inline QByteArray ReadAll(const QString& path) {
    return testpictures::ReadBytes(path);
}

inline void WriteAll(const QString& path, const QByteArray& bytes) {
    ASSERT_TRUE(testpictures::WriteBytes(path, bytes)) << path.toStdString();
}

// Every file below folder (hidden ones too) by its relative path.
inline std::map<QString, QByteArray> Contents(const QString& folder) {
    std::map<QString, QByteArray> contents;
    QDirIterator files(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString file = files.next();
        contents[QDir(folder).relativeFilePath(file)] = ReadAll(file);
    }
    return contents;
}

// A site of tests/data (the tea shop unless told) copied into a folder of the
// test's own.
inline void Copy(const QString& to, const QString& site = "teashop") {
    for (const auto& [name, bytes] : Contents(QString(WEBLOOM_SOURCE_DIR) + "/tests/data/" + site))
        WriteAll(to + "/" + name, bytes);
}

} // namespace teashop
