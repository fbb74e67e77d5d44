#pragma once

#include "ObjectListing.h"

#include <QDBusVirtualObject>

// Plays the system's modem service at its object manager path: answers GetManagedObjects
// with a given listing, with something else, or not at all.
class ModemManagerStandIn : public QDBusVirtualObject {
    Q_OBJECT

public:
    enum class Answer { Listing, Text, Nothing };

    ModemManagerStandIn(Answer answer, ObjectListing listing);

    QString introspect(const QString& path) const override;
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;

private:
    Answer m_answer;
    ObjectListing m_listing;
};
