/*
 * Maps each clip request to a file in one temporary folder and encodes it only when it is not
 * there yet. numbered() picks the options and the file name for a format, made() looks for the
 * file and writes it if needed, and path() joins a name to the folder.
 */
#include "ClipFolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

namespace {

QTemporaryDir& folder() {
    static const std::unique_ptr<QTemporaryDir> dir = std::make_unique<QTemporaryDir>();
    return *dir;
}

} // namespace

QString CClipFolder::numbered(TestClips::Format format) {
    TestClips::Options options;
    options.format = format;
    switch (format) {
    case TestClips::Format::MjpegAvi:
        return made(QStringLiteral("numbered-mjpeg.avi"), options);
    case TestClips::Format::Mpeg4Avi:
        options.keyFrameInterval = 10;
        return made(QStringLiteral("numbered-mpeg4.avi"), options);
    case TestClips::Format::Mpeg4Mp4:
        options.keyFrameInterval = 10;
        options.bFrames = 2;
        return made(QStringLiteral("numbered-mpeg4.mp4"), options);
    case TestClips::Format::Mpeg4AviBFrames:
        options.keyFrameInterval = 10;
        options.bFrames = 2;
        return made(QStringLiteral("numbered-mpeg4-bframes.avi"), options);
    case TestClips::Format::Mpeg4AviPacked:
        options.keyFrameInterval = 10;
        options.bFrames = 2;
        return made(QStringLiteral("numbered-mpeg4-packed.avi"), options);
    }
    return {};
}

QString CClipFolder::made(const QString& name, const TestClips::Options& options) {
    const QString file = path(name);
    // The name alone decides reuse, so a half-written clip is removed; the next caller would
    // otherwise take it for a finished one. The path is returned either way.
    if (!QFile::exists(file) && !TestClips::write(file, options))
        QFile::remove(file);
    return file;
}

QString CClipFolder::path(const QString& name) {
    return QDir(folder().path()).filePath(name);
}
