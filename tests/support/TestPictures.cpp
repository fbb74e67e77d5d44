/*
 * Makes small pictures for tests and reads and writes whole files. JPEGs come from Qt, while GIFs
 * are assembled byte by byte from a header, an image descriptor and the pixel data, in that order.
 * The same parts also give a file that announces a size but holds no pixels.
 */
#include "tests/support/TestPictures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>

namespace testpictures {
namespace {

// GIF stores numbers with the low byte first: 1000 is 0x03e8 and becomes e8 03.
void PutWord(QByteArray& out, int value) {
    out.append(static_cast<char>(value & 0xff));
    out.append(static_cast<char>((value >> 8) & 0xff));
}

QByteArray GifHeader(QSize size) {
    QByteArray out("GIF89a");
    PutWord(out, size.width());
    PutWord(out, size.height());
    out.append(static_cast<char>(0x81)); // global colour table of 4 entries
    out.append('\0');
    out.append('\0');
    out.append(QByteArray::fromHex("202020"
                                   "e0e0e0"
                                   "000000"
                                   "ffffff"));
    return out;
}

// LZW codes of three bits, with a clear code before every two pixels so
// that the code size never grows: simple, and every decoder reads it.
QByteArray GifPixels(QSize size) {
    // Codes 0 to 3 are the four colours, so clear and end are the next two numbers.
    constexpr int kClear = 4;
    constexpr int kEnd = 5;
    QByteArray data;
    unsigned bits = 0;
    int count = 0;
    const auto put = [&](int code) {
        // Codes are packed from the lowest bit up. A picture of 2 by 1 pixels gives the codes 4,
        // 0, 1, 5: the first three make the byte 0x44 and leave one bit, the last one ends in
        // 0x0a.
        bits |= static_cast<unsigned>(code) << count;
        count += 3;
        while (count >= 8) {
            data.append(static_cast<char>(bits & 0xff));
            bits >>= 8;
            count -= 8;
        }
    };
    int inRun = 0;
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            if (inRun == 0)
                put(kClear);
            // The left half takes the dark first colour and the right half the light second one;
            // with an odd width the middle column is light.
            put(x < size.width() / 2 ? 0 : 1);
            inRun = (inRun + 1) % 2;
        }
    }
    put(kEnd);
    if (count > 0)
        data.append(static_cast<char>(bits & 0xff));

    QByteArray out;
    out.append('\x02'); // minimum code size
    // GIF data comes in blocks of at most 255 bytes, each after its length; the empty block below
    // ends them.
    for (int at = 0; at < data.size(); at += 255) {
        const QByteArray block = data.mid(at, 255);
        out.append(static_cast<char>(block.size()));
        out.append(block);
    }
    out.append('\0');
    return out;
}

QByteArray ImageDescriptor(QSize size) {
    QByteArray out(",");
    PutWord(out, 0);
    PutWord(out, 0);
    PutWord(out, size.width());
    PutWord(out, size.height());
    out.append('\0');
    return out;
}

} // namespace

bool WriteBytes(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // A short write counts as a failure too.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size();
}

QByteArray ReadBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool WriteJpeg(const QString& path, QSize size, QColor colour) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image.save(path, "JPEG");
}

bool WriteGif(const QString& path, QSize size) {
    return WriteBytes(path, GifHeader(size) + ImageDescriptor(size) + GifPixels(size) + ";");
}

bool WriteGifHeader(const QString& path, QSize claimed) {
    // After the code size comes a block that promises one byte, and the file ends there.
    return WriteBytes(path, GifHeader(claimed) + ImageDescriptor(claimed) + "\x02\x01");
}

} // namespace testpictures
