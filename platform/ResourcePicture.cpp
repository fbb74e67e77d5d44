/*
 * Loads a picture for a device pixel ratio, keeping scaled results in Qt's pixmap cache so that
 * each path and ratio is prepared again only after eviction.
 */
#include "platform/ResourcePicture.h"

#include <QFile>
#include <QPixmapCache>

namespace platform {

QPixmap ResourcePicture(const QString& path, qreal ratio) {
    if (ratio <= 1)
        return QPixmap(path);
    const QString key = path + QLatin1Char('@') + QString::number(ratio);
    QPixmap picture;
    if (QPixmapCache::find(key, &picture))
        return picture;
    const int dot = static_cast<int>(path.lastIndexOf(QLatin1Char('.')));
    const QString twice = dot < 0 ? QString() : QString(path).insert(dot, QStringLiteral("@2x"));
    // The reader gives an "@2x" picture its ratio of 2.
    picture = QPixmap(!twice.isEmpty() && QFile::exists(twice) ? twice : path);
    if (picture.isNull())
        return picture;
    if (picture.devicePixelRatio() != ratio) {
        // At ratio 1.5, a 64-pixel "@2x" picture measures 32 on the page and is scaled to 48
        // pixels.
        const QSize onPage = picture.deviceIndependentSize().toSize();
        picture = picture.scaled(onPage * ratio, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        picture.setDevicePixelRatio(ratio);
    }
    QPixmapCache::insert(key, picture);
    return picture;
}

} // namespace platform
