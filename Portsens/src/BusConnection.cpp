#include "BusConnection.h"

#include <QUuid>

namespace portsens {

namespace {

// Each call has its own connection, so that it sees the bus as it is now, whatever the
// host has done with its own connections; the name only has to be unique.
QString uniqueConnectionName() {
    return QStringLiteral("portsens-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
}

QDBusConnection connect(const QString& name) {
    const QString testAddress = qEnvironmentVariable("PORTSENS_BUS_ADDRESS");
    if (!testAddress.isEmpty())
        return QDBusConnection::connectToBus(testAddress, name);
    return QDBusConnection::connectToBus(QDBusConnection::SystemBus, name);
}

} // namespace

BusConnection::BusConnection() : m_name(uniqueConnectionName()), m_connection(connect(m_name)) {}

BusConnection::~BusConnection() {
    QDBusConnection::disconnectFromBus(m_name);
}

QDBusMessage BusConnection::call(const QDBusMessage& message) const {
    return m_connection.call(message, QDBus::Block, kCallTimeoutMs);
}

} // namespace portsens
