/*
 * Runs a throwaway sshd for tests out of one temporary folder that holds its keys, configuration
 * and SFTP home. The constructor makes the keys, then Start writes the configuration and waits for
 * the listening line in the log. That log, the port and the host key number are shared state:
 * Start reads the last two and clears the first, so a restart picks up a changed number. A failure
 * in Start ends up in the text behind Error. Password users exist only under root and are removed
 * again on destruction, after the server has stopped.
 */
#include "tests/support/SshServer.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include <csignal>
#include <map>
#include <vector>

#include <fcntl.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// In milliseconds, and spent per wait: Run may take one for starting, one for finishing and one
// more after a kill.
constexpr int kWaitMs = 10000;
constexpr int kStartAttempts = 5;
const char kSshd[] = "/usr/sbin/sshd"; // sshd re-executes itself: an absolute path
const char kKeygen[] = "/usr/bin/ssh-keygen";

// A port nobody listened on a moment ago; sshd's own bind says whether it
// still is free.
int FreePort() {
    // Port 0 in the zeroed address lets the kernel choose; getsockname then tells which port it
    // chose. The socket is closed before returning so that sshd can bind the same port. 0 means
    // that no port was found.
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return 0;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    auto* generic = reinterpret_cast<sockaddr*>(&address);
    int port = 0;
    if (bind(fd, generic, length) == 0 && getsockname(fd, generic, &length) == 0)
        port = ntohs(address.sin_port);
    close(fd);
    return port;
}

// Runs a tool to its end; its output, or why it failed, in output.
bool Run(const QString& program, const QStringList& arguments, const QByteArray& input,
         QString& output) {
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForStarted(kWaitMs)) {
        output = program + ": " + process.errorString();
        return false;
    }
    process.write(input);
    // A tool that reads its input to the end, such as chpasswd, finishes only once this channel is
    // closed.
    process.closeWriteChannel();
    const bool finished = process.waitForFinished(kWaitMs);
    output = QString::fromUtf8(process.readAll());
    if (!finished) {
        process.kill();
        process.waitForFinished(kWaitMs);
    }
    return finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// Tests run in parallel processes: one at a time changes the user database.
class UserDatabaseLock {
public:
    UserDatabaseLock() : m_fd(::open("/tmp/webloom-tests-users.lock", O_RDWR | O_CREAT, 0600)) {
        if (m_fd >= 0)
            flock(m_fd, LOCK_EX);
    }
    ~UserDatabaseLock() {
        if (m_fd >= 0)
            close(m_fd); // releases the lock
    }
    UserDatabaseLock(const UserDatabaseLock&) = delete;
    UserDatabaseLock& operator=(const UserDatabaseLock&) = delete;

private:
    int m_fd;
};

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Gives letters and digits only, so a name or password made here can't break the "name:password"
// line for chpasswd. The "- 1" keeps the array's closing zero out of the draw.
QString RandomText(int length) {
    static const char letters[] = "abcdefghijkmnpqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    QString text;
    for (int i = 0; i < length; ++i)
        text += QChar(letters[QRandomGenerator::system()->bounded(int(sizeof letters - 1))]);
    return text;
}

// The processes below pid, from /proc ("pid (name) state ppid ...").
std::vector<pid_t> DescendantsOf(pid_t pid) {
    std::multimap<pid_t, pid_t> children;
    for (const QString& entry : QDir("/proc").entryList(QDir::Dirs)) {
        QFile stat("/proc/" + entry + "/stat");
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // The name may hold spaces and brackets itself, so fields are counted from the last ")":
        // "12 (a) b) S 7 ..." leaves "S", "7", ..., and rest[1] is the parent, 7.
        const QByteArray line = stat.readAll();
        const QList<QByteArray> rest = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (rest.size() > 1)
            children.emplace(pid_t(rest[1].toInt()), pid_t(entry.toInt()));
    }
    std::vector<pid_t> found;
    // Each child found is in turn searched for children, so sessions of sessions are included. The
    // pid asked for is not in the result.
    std::vector<pid_t> parents{pid};
    while (!parents.empty()) {
        const pid_t parent = parents.back();
        parents.pop_back();
        const auto [first, last] = children.equal_range(parent);
        for (auto child = first; child != last; ++child) {
            found.push_back(child->second);
            parents.push_back(child->second);
        }
    }
    return found;
}

} // namespace

SshServer::SshServer() {
    if (!m_folder.isValid()) {
        m_error = "no temporary folder";
        return;
    }
    if (const passwd* user = getpwuid(getuid()))
        m_user = QString::fromLocal8Bit(user->pw_name);
    if (!QDir().mkpath(Home()) || !MakeKey("client", "") ||
        !MakeKey("client-phrase", kPassphrase) || !MakeKey("stranger", "") ||
        !MakeKey("hostkey0", ""))
        return;
    QFile keys(Path("authorized_keys"));
    // The stranger's key is left out, which is what makes the server refuse it.
    const QByteArray lines = ReadAll(KeyFile() + ".pub") + ReadAll(PassphraseKeyFile() + ".pub");
    if (lines.isEmpty() || !keys.open(QIODevice::WriteOnly) || keys.write(lines) != lines.size()) {
        m_error = "cannot write " + keys.fileName();
        return;
    }
    keys.close();
    // Run by root, sshd separates its privileges into this folder.
    if (geteuid() == 0 && !QDir().mkpath("/run/sshd")) {
        m_error = "cannot make /run/sshd";
        return;
    }
    Start();
}

SshServer::~SshServer() {
    // The server goes first, so that it takes no new login while the user is being removed.
    Stop();
    if (!m_passwordUser.isEmpty()) {
        const UserDatabaseLock lock;
        QString output;
        Run("/usr/sbin/userdel", {"--force", m_passwordUser}, {}, output);
    }
}

QString SshServer::Home() const {
    return Path("home");
}

QString SshServer::KeyFile() const {
    return Path("client");
}

QString SshServer::PassphraseKeyFile() const {
    return Path("client-phrase");
}

QString SshServer::StrangerKeyFile() const {
    return Path("stranger");
}

bool SshServer::MakeKey(const QString& name, const QString& passphrase) {
    QString output;
    if (!Run(kKeygen, {"-q", "-t", "ed25519", "-C", "", "-N", passphrase, "-f", Path(name)}, {},
             output)) {
        m_error = "ssh-keygen failed: " + output;
        return false;
    }
    return true;
}

QString SshServer::HostKey() const {
    const QString line = QString::fromUtf8(
        ReadAll(Path("hostkey" + QString::number(m_hostKeyNumber) + ".pub")).trimmed());
    return line.section(' ', 0, 1);
}

QString SshServer::HostKeyFingerprint() const {
    // "256 SHA256:... comment (ED25519)"
    QString output;
    const QString key = Path("hostkey" + QString::number(m_hostKeyNumber) + ".pub");
    if (!Run(kKeygen, {"-lf", key}, {}, output))
        return QString();
    return output.section(' ', 1, 1, QString::SectionSkipEmpty);
}

bool SshServer::Start() {
    const bool asRoot = geteuid() == 0;
    for (int attempt = 0; attempt < kStartAttempts; ++attempt) {
        // Only a restart tries its old port, and only once. On the first start m_port is 0, so a
        // port is picked at once; after a clash the server ends up on another port, so read Port
        // again.
        const bool samePort = m_port != 0 && attempt == 0;
        if (!samePort)
            m_port = FreePort();
        // PAM and privilege separation need root; the user database is
        // checked by sshd itself, which is enough for a password login.
        QFile config(Path("sshd_config"));
        if (!config.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            m_error = "cannot write " + config.fileName();
            return false;
        }
        // DEBUG1 is needed for the "userauth-request" lines that Log promises. The port fills %1
        // first, then the three paths fill %2 to %4 in one pass.
        config.write(QString("ListenAddress 127.0.0.1:%1\n"
                             "HostKey %2\n"
                             "AuthorizedKeysFile %3\n"
                             "PidFile none\n"
                             "UsePAM no\n"
                             "StrictModes no\n"
                             "PasswordAuthentication yes\n"
                             "KbdInteractiveAuthentication no\n"
                             "LogLevel DEBUG1\n"
                             "Subsystem sftp internal-sftp -d %4\n")
                         .arg(m_port)
                         .arg(Path("hostkey" + QString::number(m_hostKeyNumber)),
                              Path("authorized_keys"), Home())
                         .toUtf8());
        config.close();

        m_log.clear();
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        // Never the test's current folder, which an earlier test may have removed.
        m_process.setWorkingDirectory(m_folder.path());
        // With -D sshd stays the process that m_process watches, and -e sends its log to the
        // channel ReadLog reads.
        m_process.start(kSshd, {"-D", "-e", "-f", config.fileName()});
        if (!m_process.waitForStarted(kWaitMs)) {
            m_error = QString(kSshd) + ": " + m_process.errorString();
            return false;
        }
        // One deadline covers all reads, so a server that keeps logging without listening can't
        // prolong the wait.
        const QDeadlineTimer deadline(kWaitMs);
        while (true) {
            ReadLog();
            if (m_log.contains("Server listening on 127.0.0.1 port")) {
                // Drops the message of an earlier attempt that lost its port.
                m_error.clear();
                return true;
            }
            if (m_process.state() != QProcess::Running || deadline.hasExpired() ||
                !m_process.waitForReadyRead(int(deadline.remainingTime())))
                break;
        }
        Stop();
        m_error = "sshd did not start" + QString(asRoot ? "" : " (not root)") + ": " + m_log;
        // Someone took the port in the meantime: another one.
        if (!m_log.contains("Address already in use"))
            return false;
    }
    return false;
}

bool SshServer::ChangeHostKey() {
    Stop();
    // A new number means a new file name; ssh-keygen would ask before overwriting an existing key.
    ++m_hostKeyNumber;
    return MakeKey("hostkey" + QString::number(m_hostKeyNumber), "") && Start();
}

bool SshServer::AddPasswordUser(QString& error) {
    if (geteuid() != 0) {
        error = "only root can add a user to log in with a password";
        return false;
    }
    const QString name = "wlt" + RandomText(8).toLower();
    const QString password = RandomText(20);
    const UserDatabaseLock lock;
    // In the default group, so that no group is made for it or left behind.
    QString output;
    if (!Run("/usr/sbin/useradd",
             {"--no-create-home", "--no-user-group", "--home-dir", Home(), "--shell",
              "/usr/sbin/nologin", name},
             {}, output)) {
        error = "useradd failed: " + output;
        return false;
    }
    // Set as soon as the user exists, so the destructor removes it even if a later step fails.
    m_passwordUser = name;
    // The password goes through standard input, which keeps it out of the process list.
    if (!Run("/usr/sbin/chpasswd", {}, (name + ":" + password + "\n").toUtf8(), output)) {
        error = "chpasswd failed: " + output;
        return false;
    }
    m_password = password;
    const passwd* user = getpwnam(name.toLocal8Bit().constData());
    // The user reaches its home through the temporary folder, and owns it.
    if (!user || chmod(QFile::encodeName(m_folder.path()).constData(), 0711) != 0 ||
        chown(QFile::encodeName(Home()).constData(), user->pw_uid, user->pw_gid) != 0) {
        error = "cannot give " + name + " its home folder";
        return false;
    }
    return true;
}

// Takes what Qt has already fetched from the pipe, which happens in the event loop or during a
// waitFor call.
void SshServer::ReadLog() {
    m_log += QString::fromUtf8(m_process.readAll());
}

QString SshServer::Log() {
    ReadLog();
    return m_log;
}

void SshServer::SignalAll(int signal) {
    // Without a process the id is 0, and kill(0, ...) would signal the test's own process group.
    if (m_process.state() == QProcess::NotRunning)
        return;
    const pid_t server = pid_t(m_process.processId());
    // The server comes before its sessions: once stopped, it can't start another one while they
    // are being listed.
    kill(server, signal);
    for (const pid_t session : DescendantsOf(server))
        kill(session, signal);
}

void SshServer::StopAnswering() {
    SignalAll(SIGSTOP);
}

void SshServer::Stop() {
    // Makes repeated calls harmless, such as the destructor's after a test's own.
    if (m_process.state() == QProcess::NotRunning)
        return;
    SignalAll(SIGCONT); // a stopped process ends only once going again
    m_process.terminate();
    if (!m_process.waitForFinished(kWaitMs)) {
        m_process.kill();
        m_process.waitForFinished(kWaitMs);
    }
    // Keeps the last lines, so Log still works after the stop, until the next Start clears it.
    ReadLog();
}
