/*
 * Writes a bus configuration into a temporary folder, starts a daemon with it and takes the
 * address from the daemon's first line. An empty address means that some step failed.
 */
#include "PrivateBus.h"

#include <QFile>

namespace {

// Anyone may own and call anything, and there are no service folders: a name that is not
// served stays unknown instead of being started.
const char* const kConfig = R"(<!DOCTYPE busconfig PUBLIC
  "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
  "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:path=%1</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)";

} // namespace

PrivateBus::PrivateBus() {
    const QString configPath = m_folder.filePath(QStringLiteral("bus.conf"));
    QFile config(configPath);
    // Leaving here keeps m_daemon null, which diagnostics() reports as a configuration that could
    // not be written.
    if (!config.open(QIODevice::WriteOnly) ||
        config.write(
            QString::fromLatin1(kConfig).arg(m_folder.filePath(QStringLiteral("bus"))).toUtf8()) <
            0)
        return;
    // Flushes the file before the daemon reads it.
    config.close();
    // Without --nofork the daemon could move to another process, which ChildProcess would neither
    // watch nor stop.
    m_daemon = std::make_unique<ChildProcess>(
        QStringLiteral(PORTSENS_DBUS_DAEMON),
        QStringList{QStringLiteral("--config-file=") + configPath,
                    QStringLiteral("--print-address"), QStringLiteral("--nofork")});
    m_address = QString::fromUtf8(m_daemon->firstLine());
}

// Lies in the same folder under a name other than the daemon's socket, "bus".
QString PrivateBus::absentAddress() const {
    return QStringLiteral("unix:path=") + m_folder.filePath(QStringLiteral("absent"));
}

QString PrivateBus::diagnostics() {
    return m_daemon ? m_daemon->diagnostics()
                    : QStringLiteral("cannot write the bus configuration");
}
