#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

// A helper process of a test. It is stopped when the object goes, and it dies with the
// test process even when that crashes or is killed, so no test leaves one behind.
class ChildProcess {
public:
    ChildProcess(const QString& program, const QStringList& arguments);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // The first line it prints, without its line end; empty when it exits or stays silent
    // for far longer than any start-up takes.
    QByteArray firstLine();

    // What it wrote to its error output, and how it ended if it did.
    QString diagnostics();

private:
    QProcess m_process;
};
