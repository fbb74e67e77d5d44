#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A real FTP server (tests/support/ftp_server.py) on 127.0.0.1 and a free
// port, for one user with a home folder; when asked, with TLS demanded on the
// control connection before login, over a self-signed certificate made for
// the run. The server is stopped, and waited for, by Stop or the destructor.
class FtpServer {
public:
    enum class Security { Plain, Tls };

    // stopAt: the server stops answering when this command arrives ("STOR 3":
    // at the third STOR), before it answers it.
    FtpServer(const QString& user, const QString& password, const QString& home,
              Security security = Security::Plain, const QString& stopAt = {});
    ~FtpServer();
    FtpServer(const FtpServer&) = delete;
    FtpServer& operator=(const FtpServer&) = delete;

    // Empty when the server runs, else what went wrong.
    QString Error() const { return m_error; }
    int Port() const { return m_port; }
    // The certificate to trust for the TLS server.
    QString CertificateFile() const;

    // Waits (at most ten seconds) until the server has reported the event,
    // a line such as "DISCONNECT" or "LOGIN shop1".
    bool WaitForEvent(const QString& event);
    // The events reported so far, or all of them once stopped.
    QStringList Events();
    int Count(const QString& event);

    // From now on the server answers nothing and reads nothing, on every
    // connection, as a server that hangs; the connections stay open.
    void StopAnswering();
    // Until Stop: whether the server stopped answering (here or by stopAt).
    bool StoppedAnswering();

    void Stop();

private:
    void ReadEvents();

    QTemporaryDir m_certificates;
    QProcess m_process;
    QString m_error;
    int m_port = 0;
    QByteArray m_pending;
    QStringList m_events;
};
