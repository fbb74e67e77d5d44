/*
 * Answers each query over a bus connection of its own, which closes when the call returns.
 */
#include <Portsens/Portsensor.h>

#include "BusConnection.h"
#include "ModemListing.h"

Portsensor::Portsensor(QObject* parent) : QObject(parent) {}

Portsensor::~Portsensor() = default;

bool Portsensor::GetAvailableModemNames(QStringList& strModemNames) const {
    // Cleared first, so that every early return leaves the caller an empty list.
    strModemNames.clear();
    portsens::BusConnection bus;
    if (!bus.isConnected())
        return false;
    const std::optional<portsens::BusMessage> reply = bus.call(portsens::ModemListing::request());
    std::optional<QStringList> names = reply ? portsens::ModemListing::names(*reply) : std::nullopt;
    if (!names || names->isEmpty())
        return false;
    strModemNames = std::move(*names);
    return true;
}
