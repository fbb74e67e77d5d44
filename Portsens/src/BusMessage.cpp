/*
 * Builds method calls and takes incoming messages apart in the D-Bus wire format. A call from
 * methodCall goes out through serialize, little-endian and without a body. Incoming bytes are
 * first measured by length, which needs only the fixed header, and then handed whole to parse.
 * That keeps the type, the reply serial and the signature, and leaves the body as raw bytes to be
 * decoded later in the byte order noted beside it.
 */
#include "BusMessage.h"

#include "WireReader.h"

#include <QtEndian>

namespace portsens {

namespace {

constexpr qint64 kFixedHeaderLength = 16;
constexpr qint64 kMaxLength = 128 * 1024 * 1024; // the protocol's limit
constexpr quint8 kProtocolVersion = 1;

enum HeaderField : quint8 {
    kPath = 1,
    kInterface = 2,
    kMember = 3,
    kReplySerial = 5,
    kDestination = 6,
    kSignature = 8,
};

// Rounds up to a multiple of the alignment: for 8, position 13 gives 20 / 8 * 8 = 16, and 16 stays
// 16.
qint64 aligned(qint64 position, int alignment) {
    return (position + alignment - 1) / alignment * alignment;
}

void pad(QByteArray& bytes, int alignment) {
    bytes.append(aligned(bytes.size(), alignment) - bytes.size(), '\0');
}

void appendUInt32(QByteArray& bytes, quint32 value) {
    pad(bytes, 4);
    const quint32 little = qToLittleEndian(value);
    bytes.append(reinterpret_cast<const char*>(&little), sizeof little);
}

// A header field holding a string or an object path. The fields start on an 8-byte
// boundary of the message, so aligning within them aligns within the message.
void appendField(QByteArray& fields, HeaderField field, char type, const QString& value) {
    pad(fields, 8);
    // The field's code, then its variant's signature: length 1, the type letter and a NUL. These 4
    // bytes leave the text's length already aligned.
    fields.append(char(field)).append('\1').append(type).append('\0');
    const QByteArray text = value.toUtf8();
    appendUInt32(fields, quint32(text.size()));
    fields.append(text).append('\0');
}

} // namespace

BusMessage BusMessage::methodCall(const QString& destination, const QString& path,
                                  const QString& interface, const QString& member) {
    BusMessage message;
    message.m_destination = destination;
    message.m_path = path;
    message.m_interface = interface;
    message.m_member = member;
    return message;
}

qint64 BusMessage::length(const QByteArray& bytes) {
    if (bytes.size() < kFixedHeaderLength)
        return 0;
    if (bytes.at(0) != 'l' && bytes.at(0) != 'B')
        return -1;
    // Starts at byte 4, past the byte order, type, flags and version.
    WireReader reader(QByteArrayView(bytes).first(kFixedHeaderLength), bytes.at(0) == 'l', 4);
    const quint32 bodyLength = reader.readUInt32();
    reader.readUInt32(); // the serial
    const quint32 fieldsLength = reader.readUInt32();
    // The header is padded to 8 even without a body: 61 bytes of fields and a body of 10 give
    // aligned(77, 8) + 10 = 90. The sum is made in 64 bits, so large lengths cannot wrap.
    const qint64 length = aligned(kFixedHeaderLength + fieldsLength, 8) + bodyLength;
    return length <= kMaxLength ? length : -1;
}

std::optional<BusMessage> BusMessage::parse(const QByteArray& bytes) {
    if (bytes.size() < kFixedHeaderLength || length(bytes) != bytes.size())
        return std::nullopt;
    BusMessage message;
    message.m_littleEndian = bytes.at(0) == 'l';
    WireReader reader(bytes, message.m_littleEndian, 1);
    const quint8 type = reader.readByte();
    reader.readByte(); // the flags
    if (type < quint8(Type::MethodCall) || type > quint8(Type::Signal) ||
        reader.readByte() != kProtocolVersion)
        return std::nullopt;
    message.m_type = Type(type);
    const quint32 bodyLength = reader.readUInt32();
    reader.readUInt32(); // the serial
    const qsizetype fieldsEnd = reader.beginArray(8);
    while (reader.before(fieldsEnd)) {
        reader.beginStruct();
        const quint8 field = reader.readByte();
        const QByteArray fieldType = reader.readSignature();
        // A known code with an unexpected type is skipped like an unknown one, which keeps the
        // reader in step.
        if (field == kReplySerial && fieldType == "u")
            message.m_replySerial = reader.readUInt32();
        else if (field == kSignature && fieldType == "g")
            message.m_signature = reader.readSignature();
        else
            reader.skip(fieldType);
    }
    if (!reader.ok())
        return std::nullopt;
    // The length check above proves that the body is exactly the last bytes.
    message.m_body = bytes.right(bodyLength);
    return message;
}

QByteArray BusMessage::serialize(quint32 serial) const {
    QByteArray fields;
    appendField(fields, kPath, 'o', m_path);
    appendField(fields, kInterface, 's', m_interface);
    appendField(fields, kMember, 's', m_member);
    appendField(fields, kDestination, 's', m_destination);
    QByteArray message;
    message.append('l').append(char(Type::MethodCall)).append('\0').append(char(kProtocolVersion));
    appendUInt32(message, 0); // no body
    appendUInt32(message, serial);
    // The array's length leaves out the padding after the last field, so the fields are counted
    // before pad runs.
    appendUInt32(message, quint32(fields.size()));
    message.append(fields);
    pad(message, 8);
    return message;
}

} // namespace portsens
