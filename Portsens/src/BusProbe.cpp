#include "BusProbe.h"

#include <QDeadlineTimer>
#include <QLocalSocket>
#include <QStringList>

#include <optional>

namespace portsens {

namespace {

struct SocketName {
    QString name;
    bool abstract = false;
};

// The socket of one entry of an address ("unix:path=/run/bus,guid=..."), if it is one.
std::optional<SocketName> localSocket(const QString& entry) {
    const qsizetype colon = entry.indexOf(QLatin1Char(':'));
    if (colon < 0 || entry.left(colon) != QLatin1String("unix"))
        return std::nullopt;
    for (const QString& pair : entry.mid(colon + 1).split(QLatin1Char(','))) {
        const QString key = pair.section(QLatin1Char('='), 0, 0);
        const QString value = QString::fromUtf8(
            QByteArray::fromPercentEncoding(pair.section(QLatin1Char('='), 1).toUtf8()));
        if (key == QLatin1String("path"))
            return SocketName{value, false};
        if (key == QLatin1String("abstract"))
            return SocketName{value, true};
    }
    return std::nullopt;
}

// A bus greets an AUTH without a mechanism with the list of those it knows.
bool greets(QLocalSocket& socket, const QDeadlineTimer& deadline) {
    socket.write(QByteArray("\0AUTH\r\n", 7));
    if (!socket.waitForBytesWritten(int(deadline.remainingTime())))
        return false;
    while (!socket.canReadLine()) {
        if (!socket.waitForReadyRead(int(deadline.remainingTime())))
            return false;
    }
    return true;
}

} // namespace

bool BusProbe::answers(const QString& address, int timeoutMs) {
    const QDeadlineTimer deadline(timeoutMs);
    // Like the bus library, take the first entry that can be connected to.
    for (const QString& entry : address.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const std::optional<SocketName> socketName = localSocket(entry);
        if (!socketName)
            return true;
        QLocalSocket socket;
        if (socketName->abstract)
            socket.setSocketOptions(QLocalSocket::AbstractNamespaceOption);
        socket.connectToServer(socketName->name);
        if (socket.waitForConnected(int(deadline.remainingTime())))
            return greets(socket, deadline);
    }
    return false;
}

} // namespace portsens
