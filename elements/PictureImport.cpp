#include "elements/PictureImport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

bool SameBytes(const QString& one, const QString& other) {
    if (QFileInfo(one).size() != QFileInfo(other).size())
        return false;
    QFile a(one);
    QFile b(other);
    if (!a.open(QIODevice::ReadOnly) || !b.open(QIODevice::ReadOnly))
        return false;
    while (!a.atEnd()) {
        if (a.read(1 << 16) != b.read(1 << 16))
            return false;
    }
    return true;
}

// A picture path reads a backslash as a folder separator, so a file name
// must not hold one.
QString StorableName(QString name) {
    return name.replace('\\', '_');
}

// "name.jpg", then "name-2.jpg", "name-3.jpg", ...
QString Candidate(const QFileInfo& name, int number) {
    if (number == 1)
        return name.fileName();
    const QString suffix = name.suffix();
    return name.completeBaseName() + '-' + QString::number(number) +
           (suffix.isEmpty() ? QString() : '.' + suffix);
}

} // namespace

CPictureImport CPictureImport::Import(const QString& chosen, const QString& imagesFolder) {
    const QDir images(imagesFolder);
    const QFileInfo wanted(StorableName(QFileInfo(chosen).fileName()));
    const QString source = QFileInfo(chosen).canonicalFilePath();
    for (int number = 1;; ++number) {
        const QString name = Candidate(wanted, number);
        const QString place = images.filePath(name);
        const QFileInfo existing(place);
        if (!existing.exists()) {
            QFile file(chosen);
            // The copy goes under a temporary name first: a name never holds half a picture.
            if (!file.copy(place))
                return {QString(), file.errorString()};
            return {name, QString()};
        }
        if (existing.canonicalFilePath() == source || SameBytes(place, chosen))
            return {name, QString()};
    }
}
