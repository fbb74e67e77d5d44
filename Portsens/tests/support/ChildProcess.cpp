/*
 * Starts a helper, waits for its first line as the sign that it is up, and stops it on
 * destruction, first politely and then by force.
 */
#include "ChildProcess.h"

#include <QDeadlineTimer>

#include <csignal>
#include <sys/prctl.h>

namespace {

constexpr int kStartLimitMs = 20000;
constexpr int kStopLimitMs = 5000;

} // namespace

ChildProcess::ChildProcess(const QString& program, const QStringList& arguments) {
    // Runs in the child between fork and exec; the setting survives the exec.
    m_process.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGKILL); });
    m_process.start(program, arguments);
}

ChildProcess::~ChildProcess() {
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.terminate();
    if (!m_process.waitForFinished(kStopLimitMs)) {
        m_process.kill();
        m_process.waitForFinished(kStopLimitMs);
    }
}

QByteArray ChildProcess::firstLine() {
    // One deadline for the whole wait, so output without a line end cannot extend it.
    const QDeadlineTimer deadline(kStartLimitMs);
    while (!m_process.canReadLine()) {
        if (!m_process.waitForReadyRead(int(deadline.remainingTime())))
            return {};
    }
    return m_process.readLine().trimmed();
}

QString ChildProcess::diagnostics() {
    // Takes the text out of the buffer, so a second call returns only what came since.
    QString text = QString::fromLocal8Bit(m_process.readAllStandardError());
    if (m_process.state() == QProcess::NotRunning)
        text += QStringLiteral("[%1 ended: %2, exit code %3]")
                    .arg(m_process.program(), m_process.errorString())
                    .arg(m_process.exitCode());
    return text;
}
