/*
 * Decodes D-Bus wire data by moving one position forward through a byte view. The reads and the
 * alignment go through take, which checks the bounds and records failure for good; from then on
 * reads give zero or empty values and before returns false, which ends the callers' loops.
 * Unwanted values are passed over by skip, led by their signature, which typeEnd must accept
 * before skipValue walks it. The view owns nothing, so the data must outlive the reader.
 */
#include "WireReader.h"

#include <QtEndian>

namespace portsens {

namespace {

constexpr quint32 kMaxArrayLength = 64 * 1024 * 1024;
// Containers and variants within one another; the protocol allows 64, and the limit keeps
// a hostile message from exhausting the stack.
constexpr int kMaxDepth = 64;

// The types that may be a dictionary's key; variants and containers may not.
bool isBasic(char code) {
    return QByteArrayView("ybnqiuxtdhsog").contains(code);
}

int alignmentOf(char code) {
    switch (code) {
    case 'n':
    case 'q':
        return 2;
    case 'b':
    case 'i':
    case 'u':
    case 'h':
    case 's':
    case 'o':
    case 'a':
        return 4;
    case 'x':
    case 't':
    case 'd':
    case '(':
    case '{':
        return 8;
    // Bytes and signatures, and variants too, because they begin with their signature.
    default:
        return 1;
    }
}

// Where the single complete type that starts at `from` ends, or -1 when none starts there.
qsizetype typeEnd(QByteArrayView signature, qsizetype from, int depth) {
    if (depth > kMaxDepth || from >= signature.size())
        return -1;
    const char code = signature.at(from);
    if (isBasic(code) || code == 'v')
        return from + 1;
    if (code == 'a')
        return typeEnd(signature, from + 1, depth + 1);
    if (code == '(') {
        qsizetype index = from + 1;
        // Runs at least once, so "()" is refused. For "(su)" the index goes 1, 2, 3, finds the
        // bracket there and 4 is returned.
        do {
            index = typeEnd(signature, index, depth + 1);
        } while (index > 0 && index < signature.size() && signature.at(index) != ')');
        return index > 0 && index < signature.size() ? index + 1 : -1;
    }
    if (code == '{' && from + 1 < signature.size() && isBasic(signature.at(from + 1))) {
        // Exactly one value type may follow the key: in "{sv}" it ends at 3, where the brace must
        // be.
        const qsizetype index = typeEnd(signature, from + 2, depth + 1);
        return index > 0 && index < signature.size() && signature.at(index) == '}' ? index + 1 : -1;
    }
    return -1;
}

} // namespace

WireReader::WireReader(QByteArrayView data, bool littleEndian, qsizetype position)
    : m_data(data), m_littleEndian(littleEndian), m_position(position) {}

void WireReader::fail() {
    m_ok = false;
}

const char* WireReader::take(qsizetype size) {
    // Compared with what is left rather than added to the position, so a huge size cannot
    // overflow.
    if (!m_ok || size < 0 || size > m_data.size() - m_position) {
        fail();
        return nullptr;
    }
    const char* bytes = m_data.data() + m_position;
    m_position += size;
    return bytes;
}

void WireReader::align(int alignment) {
    // Position 13 aligned to 8 skips (8 - 5) % 8 = 3 bytes; at 16 the outer remainder turns 8 into
    // 0.
    take((alignment - m_position % alignment) % alignment);
}

quint8 WireReader::readByte() {
    const char* byte = take(1);
    return byte ? quint8(*byte) : 0;
}

quint32 WireReader::readUInt32() {
    align(4);
    const char* bytes = take(4);
    if (!bytes)
        return 0;
    return m_littleEndian ? qFromLittleEndian<quint32>(bytes) : qFromBigEndian<quint32>(bytes);
}

QByteArrayView WireReader::stringBytes() {
    const quint32 length = readUInt32();
    // Widened before the NUL is added, as a length of 4294967295 would wrap to 0 in 32 bits.
    const char* bytes = take(qsizetype(length) + 1);
    if (!bytes || bytes[length] != '\0') {
        fail();
        return {};
    }
    return QByteArrayView(bytes, qsizetype(length));
}

QString WireReader::readString() {
    return QString::fromUtf8(stringBytes());
}

QByteArray WireReader::readSignature() {
    const quint8 length = readByte();
    const char* bytes = take(qsizetype(length) + 1);
    if (!bytes || bytes[length] != '\0') {
        fail();
        return {};
    }
    return QByteArray(bytes, length);
}

qsizetype WireReader::beginArray(int elementAlignment) {
    const quint32 length = readUInt32();
    align(elementAlignment); // there even when the array is empty
    // The length does not count the padding just skipped, so the end is measured from the aligned
    // position.
    if (!m_ok || length > kMaxArrayLength || qsizetype(length) > m_data.size() - m_position) {
        fail();
        return m_position;
    }
    return m_position + qsizetype(length);
}

bool WireReader::before(qsizetype end) {
    if (!m_ok)
        return false;
    if (m_position > end)
        fail(); // the last element ran past its array
    return m_ok && m_position < end;
}

void WireReader::skip(QByteArrayView type) {
    // Must be one complete type and no more: "ss" ends at 1, not 2, and an empty type gives -1.
    if (typeEnd(type, 0, 0) != type.size()) {
        fail();
        return;
    }
    qsizetype index = 0;
    skipValue(type, index, 0);
}

// The signature is known to be well formed from `index` on: every value takes a byte at
// least, so that every loop here ends.
void WireReader::skipValue(QByteArrayView signature, qsizetype& index, int depth) {
    const char code = signature.at(index++);
    switch (code) {
    case 's':
    case 'o':
        stringBytes();
        return;
    case 'g':
        readSignature();
        return;
    case 'v': {
        const QByteArray inner = readSignature();
        // The depth carries on into the variant's own signature; starting again at 0 would let
        // nested variants recurse without limit.
        if (!m_ok || typeEnd(inner, 0, depth + 1) != inner.size()) {
            fail();
            return;
        }
        qsizetype innerIndex = 0;
        skipValue(inner, innerIndex, depth + 1);
        return;
    }
    case 'a': {
        // Found in advance, because an empty array never walks its element type and the index must
        // still pass it.
        const qsizetype elementEnd = typeEnd(signature, index, depth + 1);
        const qsizetype end = beginArray(alignmentOf(signature.at(index)));
        while (before(end)) {
            // Each element starts again at the same place in the signature.
            qsizetype elementIndex = index;
            skipValue(signature, elementIndex, depth + 1);
        }
        index = elementEnd;
        return;
    }
    case '(':
    case '{':
        align(8);
        // Checks m_ok too, to stop at the first member that fails.
        while (m_ok && signature.at(index) != ')' && signature.at(index) != '}')
            skipValue(signature, index, depth + 1);
        ++index;
        return;
    default: // a fixed-size basic type
        align(alignmentOf(code));
        take(alignmentOf(code)); // as long as it is aligned
        return;
    }
}

} // namespace portsens
