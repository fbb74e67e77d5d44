/*
 * Asks ModemManager for its managed objects and turns the reply into display names. One WireReader
 * walks the nested dictionaries of the body: names takes the objects, modemProperties the
 * interfaces of each, and textProperties the properties of each interface. As they share its
 * position, each must consume its whole level, wanted or not. Malformed data shows only at the
 * end, when names checks where the reader stopped.
 */
#include "ModemListing.h"

#include "WireReader.h"

namespace portsens {

namespace {

const QString kService = QStringLiteral("org.freedesktop.ModemManager1");
const QString kPath = QStringLiteral("/org/freedesktop/ModemManager1");
const QString kObjectManager = QStringLiteral("org.freedesktop.DBus.ObjectManager");
const QString kModemInterface = QStringLiteral("org.freedesktop.ModemManager1.Modem");
// Object paths to interface names to property names, with variants as the values.
const QByteArray kListingSignature = "a{oa{sa{sv}}}";

QString text(const QVariantMap& properties, const QString& key) {
    const QVariant value = properties.value(key);
    // toString would also turn a number into text, so the type is checked first; a missing key
    // gives an invalid variant and fails here too.
    if (value.metaType() != QMetaType::fromType<QString>())
        return QString();
    return value.toString();
}

// The properties (a{sv}) whose values are text; a name is made of nothing else.
QVariantMap textProperties(WireReader& reader) {
    QVariantMap properties;
    const qsizetype end = reader.beginArray(8);
    while (reader.before(end)) {
        reader.beginStruct();
        const QString key = reader.readString();
        const QByteArray type = reader.readSignature();
        if (type == "s")
            properties.insert(key, reader.readString());
        else
            reader.skip(type);
    }
    return properties;
}

// The modem interface's properties when the object (a{sa{sv}}) has that interface.
std::optional<QVariantMap> modemProperties(WireReader& reader) {
    // Stays unset for an object that is no modem. A modem without text properties gives an empty
    // map instead, and is still listed, under an empty name.
    std::optional<QVariantMap> modem;
    const qsizetype end = reader.beginArray(8);
    while (reader.before(end)) {
        reader.beginStruct();
        const QString interface = reader.readString();
        // Read before the name is compared, to move the reader past other interfaces as well.
        QVariantMap properties = textProperties(reader);
        if (interface == kModemInterface)
            modem = std::move(properties);
    }
    return modem;
}

} // namespace

BusMessage ModemListing::request() {
    return BusMessage::methodCall(kService, kPath, kObjectManager,
                                  QStringLiteral("GetManagedObjects"));
}

std::optional<QStringList> ModemListing::names(const BusMessage& reply) {
    // The body does not describe its own layout, so the signature must match before anything is
    // read.
    if (reply.type() != BusMessage::Type::MethodReturn || reply.signature() != kListingSignature)
        return std::nullopt;
    // Read entry by entry, in the service's order.
    WireReader reader(reply.body(), reply.isLittleEndian());
    QStringList names;
    const qsizetype end = reader.beginArray(8);
    while (reader.before(end)) {
        reader.beginStruct();
        reader.readString(); // the object path; the names say which modem is which
        const std::optional<QVariantMap> modem = modemProperties(reader);
        if (modem)
            names.append(name(*modem));
    }
    // Fails on leftover bytes and also when a read failed midway, since that ends the loops early
    // with a partial list.
    if (!reader.atEnd())
        return std::nullopt;
    return names;
}

QString ModemListing::name(const QVariantMap& modemProperties) {
    const QString manufacturer = text(modemProperties, QStringLiteral("Manufacturer"));
    const QString model = text(modemProperties, QStringLiteral("Model"));
    if (manufacturer.isEmpty() && model.isEmpty())
        return text(modemProperties, QStringLiteral("DeviceIdentifier"));
    // At most one of them has text here, so joining them gives that one without a stray space.
    if (manufacturer.isEmpty() || model.isEmpty())
        return manufacturer + model;
    return manufacturer + QLatin1Char(' ') + model;
}

} // namespace portsens
