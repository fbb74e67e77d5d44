/*
 * Runs the stalling bus program on a socket in a temporary folder; the constructor and address()
 * must name the same socket file.
 */
#include "StallingBus.h"

StallingBus::StallingBus(const QString& stall) {
    if (!m_folder.isValid())
        return;
    m_process = std::make_unique<ChildProcess>(
        QStringLiteral(PORTSENS_STALLING_BUS),
        QStringList{m_folder.filePath(QStringLiteral("bus")), stall});
    m_ready = m_process->firstLine() == "ready";
}

QString StallingBus::address() const {
    return QStringLiteral("unix:path=") + m_folder.filePath(QStringLiteral("bus"));
}
