#include "publish/OutputFile.h"

#include "publish/PublishError.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

void WriteOutputFile(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    const bool written = QDir().mkpath(QFileInfo(path).absolutePath()) &&
                         file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() &&
                         file.commit();
    if (!written)
        throw CPublishError("cannot write " + path.toStdString());
}
