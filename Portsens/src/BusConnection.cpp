#include "BusConnection.h"

#include "BusProbe.h"

#include <QUuid>

namespace portsens {

namespace {

// Each call has its own connection, so that it sees the bus as it is now, whatever the
// host has done with its own connections; the name only has to be unique.
QString uniqueConnectionName() {
    return QStringLiteral("portsens-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// The test bus, or the system bus where the bus library itself would look for it.
QString busAddress() {
    for (const char* variable : {"PORTSENS_BUS_ADDRESS", "DBUS_SYSTEM_BUS_ADDRESS"}) {
        const QString address = qEnvironmentVariable(variable);
        if (!address.isEmpty())
            return address;
    }
    return QStringLiteral("unix:path=/var/run/dbus/system_bus_socket");
}

QDBusConnection connect(const QString& name) {
    const QString address = busAddress();
    if (!BusProbe::answers(address, BusConnection::kCallTimeoutMs))
        return QDBusConnection(name); // not connected
    return QDBusConnection::connectToBus(address, name);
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
