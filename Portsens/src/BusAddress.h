#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

namespace portsens {

// Where the bus the modem service lives on listens: the system bus, or the bus that
// PORTSENS_BUS_ADDRESS names (tests only).
class BusAddress {
public:
    struct Socket {
        QByteArray name;
        bool abstract = false; // in the abstract namespace rather than the file system
    };

    static QString current();

    // The local sockets of an address ("unix:path=/run/bus,guid=...;..."), in its order.
    // Other transports are left out: a system bus always listens on a local socket.
    static std::vector<Socket> sockets(const QString& address);
};

} // namespace portsens
