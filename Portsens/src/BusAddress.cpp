/*
 * Picks the bus address from the environment or a built-in default, and turns an address string
 * into the local sockets to try in turn.
 */
#include "BusAddress.h"

#include <QStringList>

namespace portsens {

QString BusAddress::current() {
    // The test bus, or the system bus where the bus library itself would look for it.
    for (const char* variable : {"PORTSENS_BUS_ADDRESS", "DBUS_SYSTEM_BUS_ADDRESS"}) {
        // A variable that is set but empty counts as unset, so the next one is tried.
        const QString address = qEnvironmentVariable(variable);
        if (!address.isEmpty())
            return address;
    }
    return QStringLiteral("unix:path=/var/run/dbus/system_bus_socket");
}

std::vector<BusAddress::Socket> BusAddress::sockets(const QString& address) {
    std::vector<Socket> sockets;
    for (const QString& entry : address.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const qsizetype colon = entry.indexOf(QLatin1Char(':'));
        if (colon < 0 || entry.left(colon) != QLatin1String("unix"))
            continue;
        // The first path or abstract key settles the entry; one with neither adds no socket.
        for (const QString& pair : entry.mid(colon + 1).split(QLatin1Char(','))) {
            const QString key = pair.section(QLatin1Char('='), 0, 0);
            // Values are percent-encoded: "%20" becomes a space.
            const QByteArray value =
                QByteArray::fromPercentEncoding(pair.section(QLatin1Char('='), 1).toUtf8());
            if (key == QLatin1String("path") || key == QLatin1String("abstract")) {
                sockets.push_back(Socket{value, key == QLatin1String("abstract")});
                break;
            }
        }
    }
    return sockets;
}

} // namespace portsens
