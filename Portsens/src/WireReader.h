#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace portsens {

// Reads values in the bus's wire format, in either byte order, aligned from the start of
// the data (a message, or its body, which starts on an 8-byte boundary). A value that runs
// past the data or is not well formed fails the reader, and every read after that fails
// too, so that a caller checks ok() once at the end.
class WireReader {
public:
    WireReader(QByteArrayView data, bool littleEndian, qsizetype position = 0);

    bool ok() const { return m_ok; }
    qsizetype position() const { return m_position; }
    bool atEnd() const { return m_ok && m_position == m_data.size(); }

    quint8 readByte();
    quint32 readUInt32();
    QString readString(); // also an object path
    QByteArray readSignature();

    // Reads an array's length and returns where its elements end; read them while
    // before(end).
    qsizetype beginArray(int elementAlignment);
    bool before(qsizetype end);
    // Structs and dictionary entries start on an 8-byte boundary.
    void beginStruct() { align(8); }

    // Skips a value of the given single complete type, such as a variant's.
    void skip(QByteArrayView type);

private:
    void fail();
    void align(int alignment);
    const char* take(qsizetype size);
    QByteArrayView stringBytes();
    void skipValue(QByteArrayView signature, qsizetype& index, int depth);

    QByteArrayView m_data;
    bool m_littleEndian;
    qsizetype m_position;
    bool m_ok = true;
};

} // namespace portsens
