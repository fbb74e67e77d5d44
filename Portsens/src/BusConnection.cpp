#include "BusConnection.h"

#include "BusAddress.h"

#include <unistd.h>

namespace portsens {

namespace {

// Far longer than any line of the login; more is not a bus.
constexpr qsizetype kMaxLineLength = 16 * 1024;

} // namespace

BusConnection::BusConnection() : m_deadline(kCallTimeoutMs) {
    if (!open() || !logIn())
        return;
    // A bus takes no other message before this one.
    const std::optional<BusMessage> hello = exchange(BusMessage::methodCall(
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("Hello")));
    m_connected = hello && hello->type() == BusMessage::Type::MethodReturn;
}

// Like the bus library, take the first socket that can be connected to.
bool BusConnection::open() {
    for (const BusAddress::Socket& socket : BusAddress::sockets(BusAddress::current())) {
        if (m_socket.connect(socket, m_deadline))
            return true;
    }
    return false;
}

// The bus knows who we are from the socket; we only name the user we run as.
bool BusConnection::logIn() {
    const QByteArray user = QByteArray::number(quint64(geteuid())).toHex();
    if (!m_socket.write(QByteArray("\0AUTH EXTERNAL ", 15) + user + "\r\n", m_deadline))
        return false;
    const std::optional<QByteArray> answer = readLine();
    return answer && answer->startsWith("OK ") && m_socket.write("BEGIN\r\n", m_deadline);
}

std::optional<BusMessage> BusConnection::call(const BusMessage& message) {
    if (!m_connected)
        return std::nullopt;
    return exchange(message);
}

std::optional<BusMessage> BusConnection::exchange(const BusMessage& message) {
    const quint32 serial = ++m_lastSerial;
    if (!m_socket.write(message.serialize(serial), m_deadline))
        return std::nullopt;
    for (;;) {
        std::optional<BusMessage> received = readMessage();
        if (!received)
            return std::nullopt;
        // Signals the bus sends meanwhile are of no interest.
        const bool isAnswer = received->type() == BusMessage::Type::MethodReturn ||
                              received->type() == BusMessage::Type::Error;
        if (isAnswer && received->replySerial() == serial)
            return received;
    }
}

std::optional<QByteArray> BusConnection::readLine() {
    for (;;) {
        const qsizetype end = m_received.indexOf("\r\n");
        if (end >= 0) {
            QByteArray line = m_received.left(end);
            m_received.remove(0, end + 2);
            return line;
        }
        if (m_received.size() > kMaxLineLength || !m_socket.read(m_received, m_deadline))
            return std::nullopt;
    }
}

std::optional<BusMessage> BusConnection::readMessage() {
    for (;;) {
        const qint64 length = BusMessage::length(m_received);
        if (length < 0)
            return std::nullopt;
        if (length > 0 && m_received.size() >= length) {
            std::optional<BusMessage> message = BusMessage::parse(m_received.left(length));
            m_received.remove(0, length);
            return message;
        }
        if (!m_socket.read(m_received, m_deadline))
            return std::nullopt;
    }
}

} // namespace portsens
