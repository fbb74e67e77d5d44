#pragma once

#include "BusMessage.h"

#include <QStringList>
#include <QVariantMap>

#include <optional>

namespace portsens {

// Reads the modem service's list of its objects (the reply to GetManagedObjects).
class ModemListing {
public:
    static BusMessage request();

    // One name per modem object, in the order of the reply; nothing when the reply is an
    // error or not such a list.
    static std::optional<QStringList> names(const BusMessage& reply);

    // Manufacturer and model, or the device identifier where both are empty; properties
    // that are missing or not text count as empty.
    static QString name(const QVariantMap& modemProperties);
};

} // namespace portsens
