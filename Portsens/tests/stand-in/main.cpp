// Usage: portsens_stand_in BUS-ADDRESS listing|text|nothing [JSON-OBJECTS]
// Owns the modem service's name on the given bus, then prints "ready".
#include "ModemManagerStandIn.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusError>
#include <QJsonDocument>
#include <QTextStream>

#include <optional>

namespace {

// An unknown word gives nullopt, which main answers with the usage text and exit code 2.
std::optional<ModemManagerStandIn::Answer> answerNamed(const QString& name) {
    if (name == QLatin1String("listing"))
        return ModemManagerStandIn::Answer::Listing;
    if (name == QLatin1String("text"))
        return ModemManagerStandIn::Answer::Text;
    if (name == QLatin1String("nothing"))
        return ModemManagerStandIn::Answer::Nothing;
    return std::nullopt;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    const QStringList args = app.arguments();
    // The objects are optional, so the program's name, the address and the answer are enough.
    const std::optional<ModemManagerStandIn::Answer> answer =
        args.size() >= 3 ? answerNamed(args.at(2)) : std::nullopt;
    if (!answer) {
        err << "usage: portsens_stand_in BUS-ADDRESS listing|text|nothing [JSON-OBJECTS]\n";
        return 2;
    }
    // Must come before the first reply, which wraps the listing in a variant and needs its D-Bus
    // form.
    ObjectListing::registerDBusTypes();
    // Text that is not a JSON array gives an empty array, and so a listing without objects.
    const QJsonArray objects =
        args.size() >= 4 ? QJsonDocument::fromJson(args.at(3).toUtf8()).array() : QJsonArray();
    ModemManagerStandIn standIn(*answer, ObjectListing::fromJson(objects));

    QDBusConnection bus = QDBusConnection::connectToBus(args.at(1), QStringLiteral("stand-in"));
    // The object goes up before the name is taken, so a client that sees the name finds the
    // object. A failed connection ends here too, as nothing can be registered on it.
    if (!bus.registerVirtualObject(QStringLiteral("/org/freedesktop/ModemManager1"), &standIn) ||
        !bus.registerService(QStringLiteral("org.freedesktop.ModemManager1"))) {
        err << "cannot serve on " << args.at(1) << ": " << bus.lastError().message() << '\n';
        return 1;
    }
    // StandInService waits for this flushed line, so a test calls only after the name is owned.
    QTextStream(stdout) << "ready" << Qt::endl;
    return app.exec();
}
