#pragma once

#include <QString>

namespace portsens {

// Whether the bus at a D-Bus address answers the first line of a connection in time.
// QtDBus waits for that answer without any limit, on the one thread that serves every
// connection of the process, so a hung bus must be found out before it is handed over.
class BusProbe {
public:
    // Addresses that are not local sockets are taken on trust.
    static bool answers(const QString& address, int timeoutMs);
};

} // namespace portsens
