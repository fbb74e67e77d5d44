#pragma once

#include "ChildProcess.h"

#include <QString>
#include <QTemporaryDir>

#include <memory>

// A bus of the test's own that stops answering at one step of the exchange: "login" (it
// answers a first word, never the login), "hello" or "listing".
class StallingBus {
public:
    explicit StallingBus(const QString& stall);

    bool isReady() const { return m_ready; }
    QString address() const;
    QString diagnostics() { return m_process ? m_process->diagnostics() : QString(); }

private:
    QTemporaryDir m_folder;
    std::unique_ptr<ChildProcess> m_process;
    bool m_ready = false;
};
