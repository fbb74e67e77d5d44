#pragma once

#include "ChildProcess.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

// The stand-in modem service, serving on a private bus until the object goes.
class StandInService {
public:
    // answer: "listing" (the objects below), "text" (not a listing) or "nothing" (never answers)
    StandInService(const QString& busAddress, const QString& answer,
                   const QJsonArray& objects = {});

    bool isReady() const { return m_ready; }
    QString diagnostics() { return m_process.diagnostics(); }

    // One object as the service lists it.
    static QJsonObject modem(int index, const QString& manufacturer, const QString& model,
                             const QString& deviceIdentifier);
    static QJsonObject object(const QString& path, const QString& interface,
                              const QJsonObject& properties);

private:
    ChildProcess m_process;
    bool m_ready = false;
};
