#include "StandInService.h"

#include <QJsonDocument>
#include <QJsonObject>

StandInService::StandInService(const QString& busAddress, const QString& answer,
                               const QJsonArray& objects)
    : m_process(QStringLiteral(PORTSENS_STAND_IN),
                {busAddress, answer, QString::fromUtf8(QJsonDocument(objects).toJson())}) {
    m_ready = m_process.firstLine() == "ready";
}

// Empty strings are still sent as properties rather than left out.
QJsonObject StandInService::modem(int index, const QString& manufacturer, const QString& model,
                                  const QString& deviceIdentifier) {
    return object(
        QStringLiteral("/org/freedesktop/ModemManager1/Modem/%1").arg(index),
        QStringLiteral("org.freedesktop.ModemManager1.Modem"),
        {{"Manufacturer", manufacturer}, {"Model", model}, {"DeviceIdentifier", deviceIdentifier}});
}

QJsonObject StandInService::object(const QString& path, const QString& interface,
                                   const QJsonObject& properties) {
    // The second interface has no properties and sorts before the ModemManager1 ones, so a reader
    // that takes the first interface finds no names.
    return {{"path", path},
            {"interfaces", QJsonObject{{interface, properties},
                                       {"org.freedesktop.DBus.Properties", QJsonObject()}}}};
}
