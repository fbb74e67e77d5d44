#include <Portsens/Portsensor.h>

#include "BusConnection.h"
#include "ModemListing.h"

Portsensor::Portsensor(QObject* parent) : QObject(parent) {}

Portsensor::~Portsensor() = default;

bool Portsensor::GetAvailableModemNames(QStringList& strModemNames) const {
    strModemNames.clear();
    const portsens::BusConnection bus;
    if (!bus.isConnected())
        return false;
    std::optional<QStringList> names =
        portsens::ModemListing::names(bus.call(portsens::ModemListing::request()));
    if (!names || names->isEmpty())
        return false;
    strModemNames = std::move(*names);
    return true;
}
