#pragma once

#include "ChildProcess.h"

#include <QString>
#include <QTemporaryDir>

#include <memory>

// A message bus of the test's own, in a temporary folder, with no services to start.
class PrivateBus {
public:
    PrivateBus();

    bool isReady() const { return !m_address.isEmpty(); }
    QString address() const { return m_address; }
    // An address beside the bus that nothing listens on.
    QString absentAddress() const;
    QString diagnostics();

private:
    QTemporaryDir m_folder;
    std::unique_ptr<ChildProcess> m_daemon;
    QString m_address;
};
