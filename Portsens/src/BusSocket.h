#pragma once

#include "BusAddress.h"

#include <QByteArray>
#include <QDeadlineTimer>

namespace portsens {

// A connection to a local socket that never blocks: every wait ends at the caller's
// deadline, however the other end behaves.
class BusSocket {
public:
    BusSocket() = default;
    ~BusSocket();
    BusSocket(const BusSocket&) = delete;
    BusSocket& operator=(const BusSocket&) = delete;

    // Closes any earlier connection first.
    bool connect(const BusAddress::Socket& socket, const QDeadlineTimer& deadline);

    bool write(const QByteArray& bytes, const QDeadlineTimer& deadline);

    // Appends what has arrived to the buffer, waiting for at least a byte; false at the
    // deadline, at the end of the stream and on errors.
    bool read(QByteArray& buffer, const QDeadlineTimer& deadline);

private:
    void close();
    bool wait(short events, const QDeadlineTimer& deadline);

    int m_fd = -1;
};

} // namespace portsens
