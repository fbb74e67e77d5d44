// Published pictures carry no camera metadata: EXIF with a GPS position,
// XMP, comments and text chunks go, everything a browser needs stays.
#include "publish/WebPictures.h"
#include "tests/support/TestPictures.h"

#include <QBuffer>
#include <QColorSpace>
#include <QCryptographicHash>
#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

namespace {

// Each kind of metadata built below carries one of these words, stored uncompressed, so a plain
// search of the published bytes finds what was left behind. A new kind needs a word from this
// list, or ExpectNoMarker cannot notice it.
const QByteArray kMarkers[] = {"GPSMARK", "XMPMARK", "COMMENTMARK", "TEXTMARK"};

QByteArray Big16(int value) {
    char bytes[2];
    qToBigEndian<quint16>(static_cast<quint16>(value), bytes);
    return QByteArray(bytes, 2);
}

QByteArray Big32(quint32 value) {
    char bytes[4];
    qToBigEndian<quint32>(value, bytes);
    return QByteArray(bytes, 4);
}

// An entry takes 12 bytes: tag, type, count and a value field of four. Short values sit at the
// left of that field, padded with zeros. Longer ones are not cut, so callers must pass their
// offset instead. The count is in units of the type, not in bytes.
QByteArray IfdEntry(int tag, int type, quint32 count, const QByteArray& value) {
    return Big16(tag) + Big16(type) + Big32(count) + value.leftJustified(4, '\0');
}

// A big-endian TIFF block as EXIF stores it: IFD0 with the camera's make
// (the marker), maybe an orientation and a maker note of filler, and a GPS
// IFD with a latitude.
QByteArray ExifTiff(int orientation, int makerNoteSize = 0) {
    const int ifd0Entries = 2 + (orientation ? 1 : 0) + (makerNoteSize ? 1 : 0);
    // Offsets count from the start of the block: 8 bytes of header, 2 for the entry count, 12 for
    // each entry and 4 for the link to the next IFD. With two entries the GPS IFD is at 38, the
    // latitude at 68, the make at 92 and the maker note at 107. Adding an entry means changing
    // ifd0Entries too, or all of these point to the wrong place.
    const quint32 gpsIfd = 8 + 2 + 12 * ifd0Entries + 4;
    const quint32 latitude = gpsIfd + 2 + 2 * 12 + 4;
    const quint32 make = latitude + 24;
    // The closing zero is part of an ASCII value and is included in its count, which makes 15
    // here.
    const QByteArray makeText = QByteArray("GPSMARK camera") + '\0';
    const quint32 makerNote = make + quint32(makeText.size());
    QByteArray tiff = "MM" + Big16(42) + Big32(8) + Big16(ifd0Entries);
    // TIFF wants the entries in ascending order of tag, so the optional ones have to stay in these
    // places.
    tiff += IfdEntry(0x010f, 2, quint32(makeText.size()), Big32(make));
    if (orientation)
        tiff += IfdEntry(0x0112, 3, 1, Big16(orientation));
    tiff += IfdEntry(0x8825, 4, 1, Big32(gpsIfd));
    if (makerNoteSize)
        tiff += IfdEntry(0x927c, 7, quint32(makerNoteSize), Big32(makerNote));
    tiff += Big32(0);
    tiff +=
        Big16(2) + IfdEntry(0x0001, 2, 2, "N") + IfdEntry(0x0002, 5, 3, Big32(latitude)) + Big32(0);
    // Three fractions of 8 bytes each, the 24 bytes reckoned with above: 51/1 degrees, 30/1
    // minutes and 1234/100 = 12.34 seconds.
    tiff += Big32(51) + Big32(1) + Big32(30) + Big32(1) + Big32(1234) + Big32(100);
    return tiff + makeText + QByteArray(makerNoteSize, 'n');
}

const QByteArray kXmp = "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF><rdf:Description "
                        "exif:GPSLatitude=\"51,30N\">XMPMARK</rdf:Description></rdf:RDF>"
                        "</x:xmpmeta>";

// Gradients with noise: JPEG cannot shrink it much, and PNG even less.
QImage Pattern(QSize size) {
    QImage image(size, QImage::Format_ARGB32);
    // A fixed start gives the same picture on every run. The multiplication below wraps at 32
    // bits, and the top byte is used because the low bits of such a generator repeat quickly.
    quint32 noise = 1;
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            noise = noise * 1103515245 + 12345;
            // Every sixteenth column is half transparent, so the PNG cases carry an alpha channel
            // as well.
            image.setPixel(x, y,
                           qRgba(x * 255 / size.width(), noise >> 24, y * 255 / size.height(),
                                 x % 16 ? 255 : 128));
        }
    }
    return image;
}

QByteArray Encoded(const QImage& image, const char* format, int quality = -1) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, quality);
    return buffer.data();
}

QByteArray JpegSegment(int marker, const QByteArray& body) {
    // The length counts its own two bytes but not the marker: a body of 4 bytes gets length 6. It
    // has 16 bits, so a body may hold at most 65533.
    return QByteArray("\xff") + char(marker) + Big16(int(body.size()) + 2) + body;
}

// The metadata goes after the JFIF segment; Qt's writer adds an sRGB
// profile, which must stay.
QByteArray WithJpegMetadata(const QByteArray& clean, const QByteArray& exifTiff) {
    // The start marker takes 2 bytes, the JFIF marker 2 and its segment 16 including the length,
    // so the insertion point is 20. This relies on the writer putting a JFIF segment without a
    // thumbnail first.
    const int afterJfif = 2 + 2 + 16;
    // The lengths are given by hand because these signatures contain zero bytes, at which a plain
    // string would end.
    return clean.left(afterJfif) + JpegSegment(0xe1, QByteArray("Exif\0\0", 6) + exifTiff) +
           JpegSegment(0xe1, QByteArray("http://ns.adobe.com/xap/1.0/\0", 29) + kXmp) +
           JpegSegment(0xed, QByteArray("Photoshop 3.0\0TEXTMARK iptc", 27)) +
           JpegSegment(0xfe, "COMMENTMARK from the camera") + clean.mid(afterJfif);
}

QImage SrgbPattern(QSize size) {
    // JPEG has no transparency, so the alpha channel is dropped before encoding.
    QImage image = Pattern(size).convertToFormat(QImage::Format_RGB32);
    image.setColorSpace(QColorSpace::SRgb);
    return image;
}

quint32 Crc32(const QByteArray& data) {
    quint32 crc = 0xffffffff;
    for (const char byte : data) {
        // Without the cast a negative char would be extended with ones and spoil the upper 24
        // bits.
        crc ^= static_cast<quint8>(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1)));
    }
    return ~crc;
}

QByteArray PngChunk(const QByteArray& type, const QByteArray& data) {
    // The length covers the data alone, while the checksum covers type and data.
    return Big32(quint32(data.size())) + type + data + Big32(Crc32(type + data));
}

// The text chunks go after IHDR.
QByteArray WithPngMetadata(const QByteArray& clean) {
    // The signature takes 8 bytes, a chunk's length, type and checksum 12, and the IHDR data 13,
    // so the text chunks start at 33.
    const int afterHeader = 8 + 12 + 13;
    // After its keyword the iTXt chunk needs a closing zero, two zero bytes for no compression and
    // two empty strings, 17 + 5 = 22 bytes. The eXIf chunk holds the bare TIFF block, without the
    // prefix it has in JPEG.
    return clean.left(afterHeader) +
           PngChunk("tEXt", QByteArray("Comment\0TEXTMARK of the editor", 30)) +
           PngChunk("iTXt", QByteArray("XML:com.adobe.xmp\0\0\0\0\0", 22) + kXmp) +
           PngChunk("eXIf", ExifTiff(0)) + PngChunk("tIME", QByteArray::fromHex("07e8030f0c0000")) +
           clean.mid(afterHeader);
}

// The same animation twice: clean is byte for byte what publishing withMetadata should give.
struct Gif {
    QByteArray clean;
    QByteArray withMetadata;
};

// Two frames looping forever, from the test pictures' own GIF writer: a
// comment and an XMP block (with its "magic trailer", which lets a GIF
// reader skip the packet as data sub-blocks) around them.
Gif AnimatedGif(const QTemporaryDir& scratch, QSize size) {
    const QString path = scratch.filePath("frame.gif");
    testpictures::WriteGif(path, size);
    // Both frames are written to the same path, so the first must be read before the second
    // replaces it.
    const QByteArray first = testpictures::ReadBytes(path);
    testpictures::WriteGif(path, size / 2);
    const QByteArray second = testpictures::ReadBytes(path);
    const int header = 6 + 7 + 12;
    // Takes the image out of a whole GIF by dropping the header and the closing semicolon, and
    // puts a graphic control block before it. Both frames then share the header of the first.
    const auto frame = [&](const QByteArray& gif) {
        return QByteArray::fromHex("21f90404140000"
                                   "00") +
               gif.mid(header, gif.size() - header - 1);
    };
    const QByteArray looping = QByteArray::fromHex("21ff0b") + "NETSCAPE2.0" +
                               QByteArray::fromHex("03010000"
                                                   "00");
    // The packet is plain text, so a reader that takes its letters for block lengths lands
    // somewhere in this trailer. From there each length leads to the closing zero at position 257:
    // 0xff at position 1 skips 255 bytes, 0xfe at position 2 skips 254. Dropping or reordering a
    // byte breaks that.
    QByteArray trailer(1, '\x01');
    for (int byte = 255; byte >= 0; --byte)
        trailer.append(char(byte));
    const QByteArray xmp = QByteArray::fromHex("21ff0b") + "XMP DataXMP" + kXmp + trailer + '\0';
    // The 0b in the hex is the length of the word, 11 letters, and must change with it.
    const QByteArray comment = QByteArray::fromHex("21fe0b") + "COMMENTMARK" + '\0';
    Gif gif;
    gif.clean = first.left(header) + looping + frame(first) + frame(second) + ";";
    // The comment appears twice, before the loop block and between the frames, so metadata has to
    // be found in the middle of the animation too.
    gif.withMetadata =
        first.left(header) + comment + looping + xmp + frame(first) + comment + frame(second) + ";";
    return gif;
}

// Decodes until the first read that fails, so a damaged file gives the frames before the damage,
// and an empty result means that Qt could read nothing. The common format makes comparisons depend
// on the pixels and not on how a reader stores them. With upright set, the EXIF orientation is
// applied.
std::vector<QImage> Frames(const QByteArray& bytes, bool upright = false) {
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    QImageReader reader(&buffer);
    reader.setAutoTransform(upright);
    std::vector<QImage> frames;
    for (QImage frame; reader.read(&frame);)
        frames.push_back(frame.convertToFormat(QImage::Format_ARGB32));
    return frames;
}

// Publish leaves the address and the denser copy of the latest picture in the fixture, and Named
// reads that address. Checks on a picture must therefore come before the next Publish.
class PictureMetadata : public ::testing::Test {
protected:
    // The published bytes of the picture with that content, shown in a slot
    // that wide.
    QByteArray Publish(const QString& name, const QByteArray& bytes, int slot,
                       QSize* shown = nullptr) {
        EXPECT_TRUE(testpictures::WriteBytes(site.filePath(name), bytes));
        const auto placed = pictures.Place(name.toStdString(), slot);
        // GoogleTest's ASSERT macros work only in functions returning void, so the failure is
        // recorded here and the early return below keeps the empty result from being used.
        EXPECT_TRUE(placed) << name.toStdString();
        if (!placed)
            return {};
        if (shown)
            *shown = placed->size;
        address = QString::fromStdString(placed->address);
        sharp = placed->sharp.empty()
                    ? QByteArray()
                    : testpictures::ReadBytes(out.filePath(QString::fromStdString(placed->sharp)));
        return testpictures::ReadBytes(out.filePath(address));
    }
    // Whether the address is assets/img/STEM.HASH.SUFFIX, HASH that of the file.
    bool Named(const QString& stemAndSuffix) const {
        // The dot stays with the suffix, so photo.jpg becomes photo, a dot, the first 8 hex digits
        // of the hash, and .jpg.
        const int dot = stemAndSuffix.lastIndexOf('.');
        const QString hash =
            QCryptographicHash::hash(testpictures::ReadBytes(out.filePath(address)),
                                     QCryptographicHash::Sha256)
                .toHex()
                .left(8);
        return address ==
               "assets/img/" + stemAndSuffix.left(dot) + "." + hash + stemAndSuffix.mid(dot);
    }

    static void ExpectNoMarker(const QByteArray& published) {
        for (const QByteArray& marker : kMarkers)
            EXPECT_FALSE(published.contains(marker)) << marker.toStdString();
    }

    QTemporaryDir site;
    QTemporaryDir out;
    // Built from the two folders above, which must therefore be declared first.
    CWebPictures pictures{QDir(site.path()), QDir(out.path())};
    QString address;
    QByteArray sharp; // the copy for denser screens of the last picture published
};

TEST_F(PictureMetadata, PictureCopiedAsItIsLosesOnlyItsMetadata) {
    const QByteArray jpeg = Encoded(SrgbPattern(QSize(64, 48)), "jpeg", 40);
    const QByteArray png = Encoded(Pattern(QSize(64, 48)), "png");
    const Gif gif = AnimatedGif(site, QSize(64, 48));
    const struct {
        const char* name;
        QByteArray clean;
        // A maker note far larger than the picture: whether a smaller copy
        // can be made is judged on the picture without it.
        QByteArray withMetadata;
        int frames;
    } cases[] = {
        {"photo.jpg", jpeg, WithJpegMetadata(jpeg, ExifTiff(1, 30000)), 1},
        {"drawing.png", png, WithPngMetadata(png), 1},
        {"moving.gif", gif.clean, gif.withMetadata, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Shows that the planted blocks left the file readable; otherwise the checks below would
        // prove little.
        ASSERT_EQ(Frames(c.withMetadata).size(), size_t(c.frames));
        QSize shown;
        const QByteArray published = Publish(c.name, c.withMetadata, 960, &shown);
        EXPECT_TRUE(Named(c.name)) << address.toStdString();
        EXPECT_EQ(shown, QSize(64, 48));
        ExpectNoMarker(published);
        // Equal bytes mean that the picture was not encoded again and that its colour profile
        // stayed. Hex keeps a failure message readable.
        EXPECT_EQ(published.toHex(), c.clean.toHex());
        const std::vector<QImage> frames = Frames(published);
        ASSERT_EQ(frames.size(), size_t(c.frames));
        EXPECT_TRUE(frames == Frames(c.withMetadata));
    }
}

TEST_F(PictureMetadata, ScaledCopyCarriesNoMetadata) {
    // Qt's readers hand JPEG comments and PNG text to the image, and its
    // writers put an image's text into the file.
    const QByteArray jpeg =
        WithJpegMetadata(Encoded(SrgbPattern(QSize(400, 300)), "jpeg", 95), ExifTiff(0));
    const QByteArray png = WithPngMetadata(Encoded(Pattern(QSize(400, 300)), "png"));
    const struct {
        const char* name;
        QByteArray bytes;
        bool textInImage;
        QByteArray format;
    } cases[] = {
        {"photo.jpg", jpeg, true, "jpeg"},
        {"drawing.png", png, true, "png"},
        {"moving.gif", AnimatedGif(site, QSize(400, 300)).withMetadata, false, "png"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<QImage> source = Frames(c.bytes);
        ASSERT_FALSE(source.empty());
        // Confirms the risk described above for JPEG and PNG: the metadata really reaches the
        // decoded image. For the GIF it does not.
        EXPECT_EQ(source[0].text().contains("MARK"), c.textInImage);
        QSize shown;
        const QByteArray published = Publish(c.name, c.bytes, 100, &shown);
        EXPECT_EQ(shown, QSize(100, 75));
        // The height follows the width, 300 * 100 / 400 = 75, and the denser copy has twice as
        // many pixels each way. A scaled GIF is expected as a PNG.
        for (auto [copy, size] :
             {std::pair(published, QSize(100, 75)), std::pair(sharp, QSize(200, 150))}) {
            ExpectNoMarker(copy);
            QBuffer buffer(&copy);
            QImageReader reader(&buffer);
            EXPECT_EQ(reader.format(), c.format);
            EXPECT_EQ(reader.size(), size);
        }
    }
}

TEST_F(PictureMetadata, TurnedPhotoStaysTurned) {
    const QByteArray clean = Encoded(SrgbPattern(QSize(64, 48)), "jpeg", 40);
    // Orientation 6 asks for a quarter turn, so the stored 64 x 48 is shown as 48 x 64.
    const QByteArray turned = WithJpegMetadata(clean, ExifTiff(6));
    QSize shown;
    const QByteArray published = Publish("turned.jpg", turned, 960, &shown);
    EXPECT_TRUE(Named("turned.jpg")) << address.toStdString();
    EXPECT_EQ(shown, QSize(48, 64));
    ExpectNoMarker(published);
    // Both sides are decoded upright, so the turn may survive either as a remaining orientation or
    // in the pixels themselves.
    EXPECT_TRUE(Frames(published, /*upright=*/true) == Frames(turned, /*upright=*/true));
}

TEST_F(PictureMetadata, CutOrTrailedPictureIsPublishedWithoutItsMetadata) {
    const QByteArray jpeg =
        WithJpegMetadata(Encoded(SrgbPattern(QSize(64, 48)), "jpeg", 40), ExifTiff(0));
    const QByteArray png = WithPngMetadata(Encoded(Pattern(QSize(64, 48)), "png"));
    const QByteArray gif = AnimatedGif(site, QSize(64, 48)).withMetadata;
    // Phones append further pictures and videos, with their own EXIF.
    const QByteArray jpegTrailer = "\xff\xd8" + JpegSegment(0xe1, "Exif GPSMARK") + "\xff\xd9";
    const struct {
        const char* name;
        QByteArray bytes;
        const char* address;
    } cases[] = {
        {"cut.jpg", jpeg.left(jpeg.size() - 40), "cut.jpg"},
        {"after.jpg", jpeg + jpegTrailer, "after.jpg"},
        {"after.png", png + "TEXTMARK", "after.png"},
        // Its first frame, as a PNG.
        {"cut.gif", gif.left(gif.size() - 1 - 200), "cut.png"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(Frames(c.bytes).empty()) << "Qt reads it";
        const QByteArray published = Publish(c.name, c.bytes, 960);
        EXPECT_TRUE(Named(c.address)) << address.toStdString();
        ExpectNoMarker(published);
        const std::vector<QImage> frames = Frames(published);
        ASSERT_FALSE(frames.empty());
        // Only the size is compared, since part of a cut picture's pixels may be missing.
        EXPECT_EQ(frames[0].size(), QSize(64, 48));
    }
    // None of the four is reported to the user, not even the cut ones.
    EXPECT_TRUE(pictures.GetWarnings().empty());
}

} // namespace
