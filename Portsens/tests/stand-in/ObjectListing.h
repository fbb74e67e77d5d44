#pragma once

#include <QDBusArgument>
#include <QDBusObjectPath>
#include <QJsonArray>
#include <QList>
#include <QMap>
#include <QMetaType>
#include <QVariantMap>

// The answer to GetManagedObjects, sent in the order the objects were given (a QMap would
// sort them by path), so that tests can see whether a reader keeps the service's order.
class ObjectListing {
public:
    using Interfaces = QMap<QString, QVariantMap>;
    struct Object {
        QDBusObjectPath path;
        Interfaces interfaces;
    };

    static void registerDBusTypes();

    // [{"path": "/…", "interfaces": {"name": {"Property": value, …}, …}}, …]
    static ObjectListing fromJson(const QJsonArray& objects);

    QList<Object> objects;
};

QDBusArgument& operator<<(QDBusArgument& argument, const ObjectListing& listing);
const QDBusArgument& operator>>(const QDBusArgument& argument, ObjectListing& listing);

Q_DECLARE_METATYPE(ObjectListing)
