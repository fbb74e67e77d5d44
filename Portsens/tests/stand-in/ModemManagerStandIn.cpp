/*
 * Answers GetManagedObjects in one of three ways fixed at construction: the listing, a string
 * where a map is expected, or silence. The D-Bus types of ObjectListing must be registered before
 * a listing is sent.
 */
#include "ModemManagerStandIn.h"

#include <QDBusConnection>
#include <QDBusMessage>

ModemManagerStandIn::ModemManagerStandIn(Answer answer, ObjectListing listing)
    : m_answer(answer), m_listing(std::move(listing)) {}

QString ModemManagerStandIn::introspect(const QString&) const {
    return QStringLiteral("<interface name=\"org.freedesktop.DBus.ObjectManager\">"
                          "<method name=\"GetManagedObjects\">"
                          "<arg type=\"a{oa{sa{sv}}}\" direction=\"out\"/>"
                          "</method></interface>");
}

bool ModemManagerStandIn::handleMessage(const QDBusMessage& message,
                                        const QDBusConnection& connection) {
    // False tells Qt that the call was not handled here.
    if (message.member() != QLatin1String("GetManagedObjects"))
        return false;
    QDBusMessage reply = message.createReply();
    switch (m_answer) {
    case Answer::Listing:
        reply << QVariant::fromValue(m_listing);
        break;
    case Answer::Text:
        reply << QStringLiteral("no listing");
        break;
    case Answer::Nothing:
        // Claims the call as handled but sends nothing, so the caller is left to its own time-out.
        return true;
    }
    connection.send(reply);
    return true;
}
