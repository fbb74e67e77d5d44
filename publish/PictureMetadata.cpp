/*
 * Strips descriptive data from JPEG, GIF and PNG bytes without decoding a pixel. The entry point
 * at the end picks a walker by format name; the walker checks the signature, steps from block to
 * block by the lengths stored in the data and copies what it keeps into a new array. A block that
 * runs past the end of the input gives nullopt, so a caller never gets a half-copied picture. The
 * walkers share the byte readers at the top and no state.
 */
#include "publish/PictureMetadata.h"

#include <QByteArrayView>

namespace publish {
namespace {

// Reads past the end give 0, so that a damaged length never reads outside.
quint32 At(const QByteArray& bytes, qsizetype at) {
    return at >= 0 && at < bytes.size() ? static_cast<quint8>(bytes[at]) : 0;
}

quint32 BigWord(const QByteArray& bytes, qsizetype at) {
    return At(bytes, at) << 8 | At(bytes, at + 1);
}

quint32 BigLong(const QByteArray& bytes, qsizetype at) {
    return BigWord(bytes, at) << 16 | BigWord(bytes, at + 2);
}

bool Has(const QByteArray& bytes, qsizetype at, QByteArrayView text) {
    return at >= 0 && at + text.size() <= bytes.size() &&
           QByteArrayView(bytes).sliced(at, text.size()) == text;
}

// The literal's every byte, NULs included.
template <qsizetype N> QByteArrayView Exact(const char (&text)[N]) {
    // A view made straight from a literal ends at its first NUL, so "JFIF\0" would be compared as
    // four bytes. N counts the closing NUL too, hence N - 1.
    return QByteArrayView(text, N - 1);
}

// --- JPEG ---

constexpr quint32 kSos = 0xda;
constexpr quint32 kEoi = 0xd9;

bool IsRestart(quint32 marker) {
    return marker >= 0xd0 && marker <= 0xd7;
}

// IFD0's orientation (1 to 8) in an "Exif\0\0" segment body, 1 when absent.
int ExifOrientation(const QByteArray& in, qsizetype body, qsizetype end) {
    // Offsets inside the EXIF data count from this TIFF header, not from the segment. "II" marks
    // little-endian numbers, "MM" big-endian ones.
    const qsizetype tiff = body + 6;
    const bool little = Has(in, tiff, "II");
    if (!little && !Has(in, tiff, "MM"))
        return 1;
    const auto word = [&](qsizetype at) -> quint32 {
        // Bounded by the segment's end, not the file's, so a damaged offset cannot pick up a value
        // from the segments that follow.
        if (at + 2 > end)
            return 0;
        return little ? At(in, at) | At(in, at + 1) << 8 : BigWord(in, at);
    };
    const auto ifd = [&] {
        const qsizetype at = tiff + 4;
        if (at + 4 > end)
            return qsizetype(-1);
        return qsizetype(little ? word(at) | word(at + 2) << 16 : BigLong(in, at));
    }();
    if (ifd < 0)
        return 1;
    const quint32 count = word(tiff + ifd);
    for (quint32 i = 0; i < count; ++i) {
        // A directory is a two-byte count, then 12-byte entries of tag, type, count and value.
        // With the directory at offset 8, entry 1 starts at tiff + 22.
        const qsizetype entry = tiff + ifd + 2 + 12 * qsizetype(i);
        if (entry + 12 > end)
            break;
        if (word(entry) == 0x0112 && word(entry + 2) == 3) {
            const quint32 orientation = word(entry + 8);
            return orientation >= 1 && orientation <= 8 ? int(orientation) : 1;
        }
    }
    return 1;
}

// An EXIF segment holding nothing but the orientation.
QByteArray OrientationSegment(int orientation) {
    QByteArray segment = QByteArray::fromHex("ffe10022"
                                             "457869660000"     // Exif\0\0
                                             "4d4d002a00000008" // big-endian TIFF, IFD0 at 8
                                             "0001"
                                             "0112000300000001"
                                             "00000000"
                                             "00000000");
    // The sum passes marker, length, "Exif\0\0", TIFF header, entry count and the entry's first
    // eight bytes, then takes the low byte of the big-endian value: index 29 of 36.
    segment[2 + 2 + 6 + 8 + 2 + 8 + 1] = static_cast<char>(orientation);
    return segment;
}

bool KeepJpegSegment(const QByteArray& in, quint32 marker, qsizetype body) {
    switch (marker) {
    case 0xe0:
        return Has(in, body, Exact("JFIF\0"));
    case 0xe2:
        return Has(in, body, Exact("ICC_PROFILE\0"));
    case 0xee:
        return Has(in, body, "Adobe");
    case 0xfe:
        return false;
    default:
        // Tables, frame headers and scans lie outside 0xe0 to 0xef and are needed for decoding; an
        // application segment not named above is dropped, EXIF and XMP in 0xe1 included.
        return marker < 0xe0 || marker > 0xef;
    }
}

std::optional<QByteArray> JpegWithoutMetadata(const QByteArray& in) {
    if (At(in, 0) != 0xff || At(in, 1) != 0xd8)
        return std::nullopt;
    QByteArray out = in.left(2);
    out.reserve(in.size());
    qsizetype afterJfif = 2; // JFIF wants its segment first
    // 0 means no EXIF segment was read yet. ExifOrientation gives at least 1, so the first such
    // segment decides and later ones are ignored.
    int orientation = 0;
    qsizetype at = 2;
    for (;;) {
        if (At(in, at) != 0xff)
            return std::nullopt;
        while (At(in, at) == 0xff)
            ++at;
        if (at >= in.size())
            return std::nullopt;
        const quint32 marker = At(in, at++);
        if (marker == kEoi) {
            out.append("\xff\xd9");
            break;
        }
        if (marker == 0x01 || IsRestart(marker)) {
            out.append(in.constData() + at - 2, 2);
            continue;
        }
        if (marker == 0x00 || marker == 0xd8)
            return std::nullopt;
        // The length counts its own two bytes but not the marker, so a value below 2 is invalid
        // and the whole segment takes length + 2 bytes.
        const qsizetype length = BigWord(in, at);
        if (length < 2 || at + length > in.size())
            return std::nullopt;
        const qsizetype body = at + 2;
        const qsizetype end = at + length;
        if (marker == 0xe1 && orientation == 0 && Has(in, body, Exact("Exif\0\0")))
            orientation = ExifOrientation(in, body, end);
        const bool keep = KeepJpegSegment(in, marker, body);
        if (keep && marker == 0xe0 && length > 16) {
            // A JFIF thumbnail shows the photo as it was before any cropping.
            QByteArray jfif(in.constData() + at - 2, 2 + 16);
            // The length becomes 16, and the thumbnail's width and height in bytes 16 and 17
            // become 0, so the shortened segment no longer announces pixels.
            jfif[2] = 0;
            jfif[3] = 16;
            jfif[16] = 0;
            jfif[17] = 0;
            out.append(jfif);
        } else if (keep) {
            out.append(in.constData() + at - 2, length + 2);
        }
        // 20 bytes are the start marker and an 18-byte JFIF segment with nothing in between.
        // Otherwise the orientation goes right behind the start marker.
        if (keep && marker == 0xe0 && out.size() == 2 + 2 + 16)
            afterJfif = out.size();
        at = end;
        if (marker == kSos) {
            // Entropy-coded data runs to the first marker that is neither a
            // stuffed 0xff nor a restart.
            qsizetype scan = at;
            for (;;) {
                scan = in.indexOf('\xff', scan);
                if (scan < 0 || scan + 1 >= in.size())
                    return std::nullopt;
                const quint32 next = At(in, scan + 1);
                if (next != 0x00 && !IsRestart(next))
                    break;
                scan += 2;
            }
            out.append(in.constData() + at, scan - at);
            // The loop carries on at the marker that ended the data, so a progressive JPEG passes
            // here once for each scan.
            at = scan;
        }
    }
    if (orientation > 1)
        out.insert(afterJfif, OrientationSegment(orientation));
    return out;
}

// --- GIF ---

// Where a run of data sub-blocks starting at ends, or -1 when it is cut off.
qsizetype AfterSubBlocks(const QByteArray& in, qsizetype at) {
    while (at < in.size()) {
        const quint32 size = At(in, at);
        // A sub-block is a size byte and that many bytes; size 0 ends the run. For 02 aa bb 00
        // starting at 0, at goes to 3 and then 4, which is returned.
        at += 1 + size;
        if (size == 0)
            return at;
    }
    return -1;
}

qsizetype ColourTableSize(quint32 flags) {
    // The low three bits give the number of colours as a power of two, at three bytes each: 0x80
    // means 2 colours in 6 bytes, 0x87 means 256 in 768.
    return flags & 0x80 ? 3 << ((flags & 7) + 1) : 0;
}

std::optional<QByteArray> GifWithoutMetadata(const QByteArray& in) {
    if (!Has(in, 0, "GIF87a") && !Has(in, 0, "GIF89a"))
        return std::nullopt;
    qsizetype at = 13 + ColourTableSize(At(in, 10));
    if (at > in.size())
        return std::nullopt;
    QByteArray out = in.left(at);
    out.reserve(in.size());
    // Many GIFs end without their trailer; that is harmless once every
    // block before it was read whole.
    while (at < in.size() && At(in, at) != ';') {
        qsizetype end = -1;
        bool keep = true;
        if (At(in, at) == ',') {
            // Ten bytes of image descriptor with its flags in the last, an optional colour table,
            // and one byte of LZW code size come before the sub-blocks.
            const qsizetype pixels = at + 10 + ColourTableSize(At(in, at + 9)) + 1;
            end = pixels <= in.size() ? AfterSubBlocks(in, pixels) : -1;
        } else if (At(in, at) == '!') {
            const quint32 label = At(in, at + 1);
            end = AfterSubBlocks(in, at + 2);
            // Only the looping application blocks say how to show the frames.
            keep = label != 0xfe &&
                   (label != 0xff || (At(in, at + 2) == 11 && (Has(in, at + 3, "NETSCAPE2.0") ||
                                                               Has(in, at + 3, "ANIMEXTS1.0"))));
        }
        if (end < 0)
            return std::nullopt;
        if (keep)
            out.append(in.constData() + at, end - at);
        at = end;
    }
    out.append(';');
    return out;
}

// --- PNG ---

std::optional<QByteArray> PngWithoutMetadata(const QByteArray& in) {
    if (!Has(in, 0, "\x89PNG\r\n\x1a\n"))
        return std::nullopt;
    QByteArray out = in.left(8);
    out.reserve(in.size());
    for (qsizetype at = 8; at + 12 <= in.size();) {
        const quint32 length = BigLong(in, at);
        if (length > 0x7fffffff || at + 12 + qsizetype(length) > in.size())
            return std::nullopt;
        const QByteArrayView type(in.constData() + at + 4, 4);
        // A chunk is length, type, data and checksum, 12 bytes beyond its data. Kept chunks are
        // copied whole, so their checksums still hold.
        const qsizetype end = at + 12 + length;
        if (type != "tEXt" && type != "zTXt" && type != "iTXt" && type != "eXIf" && type != "tIME")
            out.append(in.constData() + at, end - at);
        if (type == "IEND")
            return out;
        at = end;
    }
    return std::nullopt;
}

} // namespace

std::optional<QByteArray> WithoutMetadata(const QByteArray& bytes, const QByteArray& format) {
    if (format == "jpeg")
        return JpegWithoutMetadata(bytes);
    if (format == "gif")
        return GifWithoutMetadata(bytes);
    if (format == "png")
        return PngWithoutMetadata(bytes);
    return std::nullopt;
}

} // namespace publish
