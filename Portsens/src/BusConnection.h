#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QString>

namespace portsens {

// A connection of our own to the bus the modem service lives on, closed again when it goes:
// the system bus, or the bus that PORTSENS_BUS_ADDRESS names (tests only). A bus that
// does not answer is not connected to.
class BusConnection {
public:
    // The bus may hang; no call waits longer than this.
    static constexpr int kCallTimeoutMs = 3000;

    BusConnection();
    ~BusConnection();
    BusConnection(const BusConnection&) = delete;
    BusConnection& operator=(const BusConnection&) = delete;

    bool isConnected() const { return m_connection.isConnected(); }

    // The reply, or an error message when the call fails or times out.
    QDBusMessage call(const QDBusMessage& message) const;

private:
    QString m_name;
    QDBusConnection m_connection;
};

} // namespace portsens
