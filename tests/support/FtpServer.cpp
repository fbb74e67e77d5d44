/*
 * Runs the FTP server script as a child process and talks to it over pipes. The constructor writes
 * the password to its standard input and returns once a PORT line has set the port, or with
 * m_error filled in. After that, whatever the server prints on standard output is cut into lines
 * by ReadEvents and collected in m_events, which the waiting and counting methods search. Hanging
 * is done with signals to the process, so Stop has to wake it before it can end it.
 */
#include "tests/support/FtpServer.h"

#include <QDeadlineTimer>
#include <QFile>

#include <csignal>

namespace {

constexpr int kWaitMs = 10000;

} // namespace

FtpServer::FtpServer(const QString& user, const QString& password, const QString& home,
                     Security security, const QString& stopAt) {
    QStringList arguments{WEBLOOM_FTP_SERVER_SCRIPT, "--user", user, "--home", home};
    if (security == Security::Tls)
        arguments << "--tls-folder" << m_certificates.path();
    if (!stopAt.isEmpty())
        arguments << "--stop-at" << stopAt;
    m_process.setProcessChannelMode(QProcess::SeparateChannels);
    // Never the test's current folder, which an earlier test may have removed.
    m_process.setWorkingDirectory(home);
    m_process.start(WEBLOOM_SYSTEM_PYTHON, arguments);
    if (!m_process.waitForStarted(kWaitMs)) {
        m_error = "cannot start " WEBLOOM_SYSTEM_PYTHON ": " + m_process.errorString();
        return;
    }
    m_process.write(password.toUtf8() + "\n"); // not on the command line
    m_process.waitForBytesWritten(kWaitMs);
    const QDeadlineTimer deadline(kWaitMs);
    // One deadline covers all rounds, so output that trickles in cannot stretch the wait. A line
    // "PORT 2121" gives 2121 from its sixth character on.
    while (m_port == 0) {
        ReadEvents();
        for (const QString& event : m_events)
            if (event.startsWith("PORT "))
                m_port = event.mid(5).toInt();
        if (m_port != 0)
            break;
        if (m_process.state() != QProcess::Running || deadline.hasExpired() ||
            !m_process.waitForReadyRead(int(deadline.remainingTime()))) {
            m_error = "the FTP server did not start: " +
                      QString::fromUtf8(m_process.readAllStandardError());
            Stop();
            return;
        }
    }
    // Start-up lines are dropped, so that Events and Count begin with what clients cause.
    m_events.clear();
}

FtpServer::~FtpServer() {
    Stop();
}

QString FtpServer::CertificateFile() const {
    return m_certificates.filePath("cert.pem");
}

void FtpServer::ReadEvents() {
    m_pending += m_process.readAllStandardOutput();
    qsizetype end = 0;
    // Only whole lines become events: "LOGIN a\nDISC" adds "LOGIN a" and keeps "DISC" until its
    // line end arrives.
    while ((end = m_pending.indexOf('\n')) >= 0) {
        m_events << QString::fromUtf8(m_pending.left(end));
        m_pending.remove(0, end + 1);
    }
}

bool FtpServer::WaitForEvent(const QString& event) {
    const QDeadlineTimer deadline(kWaitMs);
    while (true) {
        ReadEvents();
        // Events are not used up, so one reported earlier answers at once; to tell a second one
        // apart, use Count.
        if (m_events.contains(event))
            return true;
        if (m_process.state() != QProcess::Running || deadline.hasExpired() ||
            !m_process.waitForReadyRead(int(deadline.remainingTime())))
            return false;
    }
}

QStringList FtpServer::Events() {
    ReadEvents();
    return m_events;
}

int FtpServer::Count(const QString& event) {
    return int(Events().count(event));
}

void FtpServer::StopAnswering() {
    if (m_process.state() == QProcess::Running)
        kill(pid_t(m_process.processId()), SIGSTOP);
}

bool FtpServer::StoppedAnswering() {
    // "pid (name) state ...": T is stopped.
    QFile stat(QString("/proc/%1/stat").arg(m_process.processId()));
    if (m_process.state() != QProcess::Running || !stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray line = stat.readAll();
    // The name may itself hold spaces or brackets, hence the last bracket: in "12 (python3) T 1"
    // it is at 11 and the state at 13.
    const qsizetype name = line.lastIndexOf(')');
    return name >= 0 && line.mid(name + 2, 1) == "T";
}

void FtpServer::Stop() {
    if (m_process.state() == QProcess::NotRunning)
        return;
    kill(pid_t(m_process.processId()), SIGCONT); // a stopped process ends only once going again
    m_process.terminate();
    if (!m_process.waitForFinished(kWaitMs)) {
        m_process.kill();
        m_process.waitForFinished(kWaitMs);
    }
    // Output sent just before the end is still buffered, and is collected here for later calls of
    // Events.
    ReadEvents();
}
