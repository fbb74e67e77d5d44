#pragma once

#include "BusMessage.h"
#include "BusSocket.h"

#include <QByteArray>
#include <QDeadlineTimer>

#include <optional>

namespace portsens {

// A connection of our own to the bus the modem service lives on, made, logged in and
// greeted by this class itself, so that no step waits past one deadline however the bus
// behaves, and nothing else in the host process is involved.
class BusConnection {
public:
    // The bus may hang; connecting and every call together take no longer than this.
    static constexpr int kCallTimeoutMs = 3000;

    BusConnection();
    BusConnection(const BusConnection&) = delete;
    BusConnection& operator=(const BusConnection&) = delete;

    bool isConnected() const { return m_connected; }

    // The reply or the error; nothing when the bus fails or the time is up.
    std::optional<BusMessage> call(const BusMessage& message);

private:
    bool open();
    bool logIn();
    std::optional<BusMessage> exchange(const BusMessage& message);
    std::optional<QByteArray> readLine();
    std::optional<BusMessage> readMessage();

    QDeadlineTimer m_deadline;
    BusSocket m_socket;
    QByteArray m_received;
    quint32 m_lastSerial = 0;
    bool m_connected = false;
};

} // namespace portsens
