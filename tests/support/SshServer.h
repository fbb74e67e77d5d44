#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// A real OpenSSH server (/usr/sbin/sshd, in the foreground) on 127.0.0.1 and
// a free port, with a host key, a configuration and two client keys made for
// the run. It logs in the user running the test by key, and SFTP's "~" is a
// fresh folder of its own (Home), so no file lands in a real home folder.
// Run by root it can also log in a local user made for it, by password. The
// server is stopped, and the user removed, by the destructor.
class SshServer {
public:
    // The passphrase of PassphraseKeyFile.
    static constexpr const char* kPassphrase = "Kp4-phrase-Tn8";

    SshServer();
    ~SshServer();
    SshServer(const SshServer&) = delete;
    SshServer& operator=(const SshServer&) = delete;

    // Empty when the server runs, else what went wrong.
    QString Error() const { return m_error; }
    int Port() const { return m_port; }
    // Where the server keeps its keys, configuration and Home.
    QString Folder() const { return m_folder.path(); }
    // The user the keys log in.
    QString User() const { return m_user; }
    // The folder SFTP's "~" stands for: the remote names start here.
    QString Home() const;
    QString KeyFile() const;           // without passphrase
    QString PassphraseKeyFile() const; // with kPassphrase
    // A key the server does not know.
    QString StrangerKeyFile() const;

    // The host key as known_hosts holds it after the host's name
    // ("ssh-ed25519 AAAA...").
    QString HostKey() const;
    // The host key's fingerprint as `ssh-keygen -lf` prints it ("SHA256:...").
    QString HostKeyFingerprint() const;
    // Restarts on the same port with a new host key.
    bool ChangeHostKey();

    // Root only: adds a local user with a random password, whose files land
    // in Home too. False, with the reason, when that cannot be done.
    bool AddPasswordUser(QString& error);
    QString PasswordUser() const { return m_passwordUser; }
    QString Password() const { return m_password; }

    // From now on the server and every session it runs answer nothing and
    // read nothing, as a server that hangs; the connections stay open.
    void StopAnswering();

    // What the server has logged so far: its own lines and those of every
    // connection ("userauth-request" for each login attempt).
    QString Log();

    void Stop();

private:
    QString Path(const QString& name) const { return m_folder.filePath(name); }
    bool MakeKey(const QString& name, const QString& passphrase);
    bool Start();
    void ReadLog();
    // Sends the signal to sshd and every process it started.
    void SignalAll(int signal);

    QTemporaryDir m_folder;
    QProcess m_process;
    QString m_error;
    QString m_user;
    int m_port = 0;
    int m_hostKeyNumber = 0;
    QString m_log;
    QString m_passwordUser;
    QString m_password;
};
