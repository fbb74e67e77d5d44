/*
 * Turns a JSON description of objects into a list and writes that list to D-Bus as a map from
 * object path to interfaces. Writing entry by entry keeps the given order, and reading does the
 * same in reverse.
 */
#include "ObjectListing.h"

#include <QDBusMetaType>
#include <QJsonObject>

void ObjectListing::registerDBusTypes() {
    // Both types are needed: the listing's map has Interfaces as its value type.
    qDBusRegisterMetaType<Interfaces>();
    qDBusRegisterMetaType<ObjectListing>();
}

ObjectListing ObjectListing::fromJson(const QJsonArray& objects) {
    ObjectListing listing;
    for (const QJsonValue& value : objects) {
        // A value that is not a JSON object reads as an empty one, and so gives an entry with an
        // empty path and no interfaces.
        const QJsonObject object = value.toObject();
        Object entry{QDBusObjectPath(object.value(QLatin1String("path")).toString()), {}};
        const QJsonObject interfaces = object.value(QLatin1String("interfaces")).toObject();
        for (auto it = interfaces.begin(); it != interfaces.end(); ++it)
            entry.interfaces.insert(it.key(), it.value().toObject().toVariantMap());
        listing.objects.append(entry);
    }
    return listing;
}

QDBusArgument& operator<<(QDBusArgument& argument, const ObjectListing& listing) {
    argument.beginMap(QMetaType::fromType<QDBusObjectPath>(),
                      QMetaType::fromType<ObjectListing::Interfaces>());
    for (const ObjectListing::Object& object : listing.objects) {
        argument.beginMapEntry();
        argument << object.path << object.interfaces;
        argument.endMapEntry();
    }
    argument.endMap();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, ObjectListing& listing) {
    // Reading replaces earlier contents instead of adding to them.
    listing.objects.clear();
    argument.beginMap();
    while (!argument.atEnd()) {
        ObjectListing::Object object;
        argument.beginMapEntry();
        // Path before interfaces, the same order in which the writer puts them.
        argument >> object.path >> object.interfaces;
        argument.endMapEntry();
        listing.objects.append(object);
    }
    argument.endMap();
    return argument;
}
