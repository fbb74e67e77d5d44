#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace portsens {

// A message of the bus protocol as far as this component needs one: the calls it makes,
// which take no arguments, and whatever comes back, read from and written to the wire.
class BusMessage {
public:
    enum class Type : quint8 { MethodCall = 1, MethodReturn = 2, Error = 3, Signal = 4 };

    static BusMessage methodCall(const QString& destination, const QString& path,
                                 const QString& interface, const QString& member);

    // The whole length of the message that the bytes start with: 0 while its fixed header
    // has not all arrived, -1 when they cannot start a message the protocol allows.
    static qint64 length(const QByteArray& bytes);
    // The message the bytes hold, all of it; nothing when it is not well formed.
    static std::optional<BusMessage> parse(const QByteArray& bytes);

    // A method call on the wire, with the serial that its reply will name.
    QByteArray serialize(quint32 serial) const;

    Type type() const { return m_type; }
    quint32 replySerial() const { return m_replySerial; }
    const QByteArray& signature() const { return m_signature; }
    const QByteArray& body() const { return m_body; }
    bool isLittleEndian() const { return m_littleEndian; }

private:
    BusMessage() = default;

    Type m_type = Type::MethodCall;
    QString m_destination;
    QString m_path;
    QString m_interface;
    QString m_member;
    quint32 m_replySerial = 0;
    QByteArray m_signature;
    QByteArray m_body;
    bool m_littleEndian = true;
};

} // namespace portsens
