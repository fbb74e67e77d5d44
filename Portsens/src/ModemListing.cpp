#include "ModemListing.h"

#include <QDBusArgument>
#include <QDBusObjectPath>

namespace portsens {

namespace {

const QString kService = QStringLiteral("org.freedesktop.ModemManager1");
const QString kPath = QStringLiteral("/org/freedesktop/ModemManager1");
const QString kObjectManager = QStringLiteral("org.freedesktop.DBus.ObjectManager");
const QString kModemInterface = QStringLiteral("org.freedesktop.ModemManager1.Modem");
const QString kListingSignature = QStringLiteral("a{oa{sa{sv}}}");

QString text(const QVariantMap& properties, const QString& key) {
    const QVariant value = properties.value(key);
    if (value.metaType() != QMetaType::fromType<QString>())
        return QString();
    return value.toString();
}

// The modem interface's properties when the object has that interface.
std::optional<QVariantMap> modemProperties(const QDBusArgument& interfaces) {
    std::optional<QVariantMap> modem;
    interfaces.beginMap();
    while (!interfaces.atEnd()) {
        QString interface;
        QVariantMap properties;
        interfaces.beginMapEntry();
        interfaces >> interface >> properties;
        interfaces.endMapEntry();
        if (interface == kModemInterface)
            modem = properties;
    }
    interfaces.endMap();
    return modem;
}

} // namespace

QDBusMessage ModemListing::request() {
    return QDBusMessage::createMethodCall(kService, kPath, kObjectManager,
                                          QStringLiteral("GetManagedObjects"));
}

std::optional<QStringList> ModemListing::names(const QDBusMessage& reply) {
    if (reply.type() != QDBusMessage::ReplyMessage || reply.signature() != kListingSignature)
        return std::nullopt;
    // Read entry by entry: a QMap would sort the objects by path and lose the service's order.
    const auto objects = qvariant_cast<QDBusArgument>(reply.arguments().constFirst());
    QStringList names;
    objects.beginMap();
    while (!objects.atEnd()) {
        QDBusObjectPath path;
        objects.beginMapEntry();
        objects >> path; // the names say which modem is which
        const std::optional<QVariantMap> modem = modemProperties(objects);
        objects.endMapEntry();
        if (modem)
            names.append(name(*modem));
    }
    objects.endMap();
    return names;
}

QString ModemListing::name(const QVariantMap& modemProperties) {
    const QString manufacturer = text(modemProperties, QStringLiteral("Manufacturer"));
    const QString model = text(modemProperties, QStringLiteral("Model"));
    if (manufacturer.isEmpty() && model.isEmpty())
        return text(modemProperties, QStringLiteral("DeviceIdentifier"));
    if (manufacturer.isEmpty() || model.isEmpty())
        return manufacturer + model;
    return manufacturer + QLatin1Char(' ') + model;
}

} // namespace portsens
