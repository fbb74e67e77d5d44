/*
 * Plays the server side of a D-Bus login on one socket and goes quiet at the chosen step. Input
 * gathers in a buffer until a whole line or message is there. Text lines are answered up to BEGIN;
 * what follows is taken as binary messages. Once stalled, the peer still reads but drops the
 * input, so the client sees an open connection without answers.
 */
#include "StallingBusPeer.h"

#include <QtEndian>

namespace {

// Little-endian to match the 'l' that opens helloReply's message.
void appendUInt32(QByteArray& bytes, quint32 value) {
    const quint32 little = qToLittleEndian(value);
    bytes.append(reinterpret_cast<const char*>(&little), sizeof little);
}

// Counts from the start of the array, so it aligns correctly only when the array holds the message
// from its first byte.
void pad(QByteArray& bytes, int alignment) {
    while (bytes.size() % alignment != 0)
        bytes.append('\0');
}

// A method return to the given serial that carries the name the bus gives the client.
QByteArray helloReply(quint32 replySerial) {
    const QByteArray name = ":1.1";
    QByteArray fields;
    // The lengths are given because the literals contain NUL bytes, at which a plain append would
    // stop.
    fields.append("\x05\x01u\0", 4); // the serial answered, an uint32
    appendUInt32(fields, replySerial);
    fields.append("\x08\x01g\0\x01s\0", 7); // the body's signature, "s"
    QByteArray message("l\x02\0\x01", 4);
    // Body length: a length word, the name and its NUL, so 4 + 4 + 1 = 9 for ":1.1". The padding
    // before the body is not counted.
    appendUInt32(message, 4 + name.size() + 1);
    appendUInt32(message, 1);
    appendUInt32(message, fields.size());
    message.append(fields);
    // The body starts on a multiple of 8: 16 fixed bytes and 15 of fields make 31, padded to 32.
    pad(message, 8);
    appendUInt32(message, name.size());
    message.append(name).append('\0');
    return message;
}

quint32 readUInt32(const QByteArray& bytes, int offset) {
    const auto* data = reinterpret_cast<const uchar*>(bytes.constData() + offset);
    // The first byte of a message tells its byte order, so the buffer must begin with the message.
    return bytes.at(0) == 'B' ? qFromBigEndian<quint32>(data) : qFromLittleEndian<quint32>(data);
}

} // namespace

StallingBusPeer::StallingBusPeer(Stall stall, QLocalSocket* socket, QObject* parent)
    : QObject(parent), m_stall(stall), m_socket(socket) {
    m_socket->setParent(this);
    connect(m_socket, &QLocalSocket::readyRead, this, &StallingBusPeer::readAvailable);
    connect(m_socket, &QLocalSocket::disconnected, this, &QObject::deleteLater);
    // Bytes that came before the connect above raise no further signal, so they are fetched here.
    readAvailable();
}

void StallingBusPeer::readAvailable() {
    m_received.append(m_socket->readAll());
    if (!m_nulSeen && !m_received.isEmpty()) {
        m_nulSeen = true;
        m_received.remove(0, 1); // the byte that carries the credentials
    }
    while (!m_stalled) {
        if (m_inMessages) {
            // False keeps the partial message for the next readyRead; true comes with m_stalled
            // set, which ends the loop.
            if (!answerFirstMessage())
                return;
            continue;
        }
        const qsizetype end = m_received.indexOf("\r\n");
        if (end < 0)
            return;
        const QByteArray line = m_received.left(end);
        m_received.remove(0, end + 2);
        m_stalled = !answerLine(line);
    }
    m_received.clear();
}

// False where the bus stops answering.
bool StallingBusPeer::answerLine(const QByteArray& line) {
    // Answered in every mode, before the login stall is considered.
    if (line == "AUTH") {
        m_socket->write("REJECTED EXTERNAL\r\n");
        return true;
    }
    if (m_stall == Stall::Login)
        return false;
    if (line.startsWith("AUTH EXTERNAL"))
        m_socket->write("OK 0123456789abcdef0123456789abcdef\r\n");
    else if (line == "BEGIN")
        m_inMessages = true;
    else
        m_socket->write("ERROR\r\n"); // descriptor passing, among others, is not offered
    return true;
}

// False until the whole first message is there.
bool StallingBusPeer::answerFirstMessage() {
    // Stalls right after BEGIN, whether or not message bytes have arrived.
    if (m_stall == Stall::Hello) {
        m_stalled = true;
        return true;
    }
    if (m_received.size() < 16)
        return false;
    // Rounds the header up to a multiple of 8: 109 bytes of fields give (16 + 109 + 7) / 8 * 8 =
    // 128. The 64-bit sum cannot overflow on a large length.
    const qint64 headerEnd = (16 + qint64(readUInt32(m_received, 12)) + 7) / 8 * 8;
    if (m_received.size() < headerEnd + qint64(readUInt32(m_received, 4)))
        return false;
    m_socket->write(helloReply(readUInt32(m_received, 8)));
    m_stalled = true;
    return true;
}
