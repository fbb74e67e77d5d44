// Usage: portsens_stalling_bus SOCKET-PATH login|hello|listing
// Listens on the socket as a bus that stops answering at the given step, then prints "ready".
#include "StallingBusPeer.h"

#include <QCoreApplication>
#include <QLocalServer>
#include <QTextStream>

#include <optional>

namespace {

// An unknown word gives nullopt, which main answers with the usage text and exit code 2.
std::optional<StallingBusPeer::Stall> stallNamed(const QString& name) {
    if (name == QLatin1String("login"))
        return StallingBusPeer::Stall::Login;
    if (name == QLatin1String("hello"))
        return StallingBusPeer::Stall::Hello;
    if (name == QLatin1String("listing"))
        return StallingBusPeer::Stall::Listing;
    return std::nullopt;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    const QStringList args = app.arguments();
    // The program's own name counts as an argument, hence three.
    const std::optional<StallingBusPeer::Stall> stall =
        args.size() == 3 ? stallNamed(args.at(2)) : std::nullopt;
    if (!stall) {
        err << "usage: portsens_stalling_bus SOCKET-PATH login|hello|listing\n";
        return 2;
    }
    QLocalServer server;
    if (!server.listen(args.at(1))) {
        err << "cannot listen on " << args.at(1) << ": " << server.errorString() << '\n';
        return 1;
    }
    QObject::connect(&server, &QLocalServer::newConnection, [&server, stall] {
        // Takes every waiting connection, as several may be pending by the time the handler runs.
        // The peer becomes a child of the server and takes over the socket.
        while (QLocalSocket* socket = server.nextPendingConnection())
            new StallingBusPeer(*stall, socket, &server); // goes when the client does
    });
    // Printed only once the socket listens, because StallingBus waits for this line before a test
    // connects. Qt::endl also flushes, without which the line could stay in the buffer.
    QTextStream(stdout) << "ready" << Qt::endl;
    return app.exec();
}
