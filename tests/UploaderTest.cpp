// The uploader against a real FTP server (plain and with TLS) and a real
// OpenSSH server on 127.0.0.1: files arrive byte for byte under their names
// and replace the old ones whole, the remote requests tell a missing file
// from a failure, unknown and changed host keys stop the login before any
// secret is sent, failures give the messages the user sees, and the
// password shows up nowhere.
#include "shop/Uploader.h"
#include "platform/Log.h"
#include "shop/RemoteListing.h"
#include "shop/RemoteName.h"
#include "shop/UploadList.h"
#include "shop/UploadMessages.h"
#include "tests/support/FtpServer.h"
#include "tests/support/SshServer.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <map>
#include <mutex>
#include <set>
#include <thread>
#include <tuple>

#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#ifdef __has_feature
#if __has_feature(address_sanitizer)
#include <sanitizer/lsan_interface.h>
// The sanitizer check is nested, not joined to the outer condition with &&: the preprocessor
// parses a condition whole, so a compiler that does not know __has_feature would stop at its
// parentheses even where the left side is false.
#define WEBLOOM_LEAK_CHECKS 1
#endif
#endif
#ifndef WEBLOOM_LEAK_CHECKS
// Defined as 0 as well as 1, so the code below can test it with a plain #if whichever compiler is
// used.
#define WEBLOOM_LEAK_CHECKS 0
#endif

namespace fs = std::filesystem;

// gtest finds it beside UploadProtocol, in the global namespace.
static void PrintTo(UploadProtocol protocol, std::ostream* out) {
    *out << (protocol == UploadProtocol::Ftp ? "FTP" : "SFTP");
}

namespace {

using Tls = UploadSettings::Tls;

// The server's event lines are spelled out in the tests as "LOGIN shop1", and the settings test
// passes the same literal, so a new name here has to be changed there too.
const char kUser[] = "shop1";
// Made of parts that appear in no file content or message of these tests. The leak test searches
// whole files and logs for it, and an ordinary word would be found there without having leaked.
const char kPassword[] = "Zq7-secret-Xw9";
// kLoginFailed ends with this address written out, so the two have to change together.
const char kSupport[] = "help@host.example";

// Compared as a whole with the message box text, so line breaks and blank lines count as much as
// the words.
const char kLoginFailed[] =
    "Login has failed.\n\nEither you have not signed up with this site name as the user name,\n"
    "or the password you entered was incorrect. Please check and try again.\n\n"
    "(If you have forgotten your password, email us at help@host.example.)";
const char kTimedOut[] = "The Internet connection has timed out.\n\nThis may be due to a fault "
                         "with your modem, connection software or phone-line. Please re-connect "
                         "and try again.";

// Whole; false when the file cannot be opened.
bool ReadBytes(const fs::path& path, std::string& bytes) {
    // Opened at the end, so that tellg gives the size before anything is read; binary, so that
    // line ends stay as they are.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in)
        return false;
    bytes.resize(std::size_t(std::streamoff(in.tellg())));
    in.seekg(0);
    in.read(bytes.data(), std::streamsize(bytes.size()));
    // The file may shrink between the size query and the read, as the reader thread below reads a
    // file that is being replaced. Cutting to the count really read keeps zero bytes that never
    // came from the file out of the result.
    bytes.resize(std::size_t(in.gcount()));
    return true;
}

// Drops the success flag, so a missing file and an empty one both read as "". The host key tests
// rely on that when they compare a known_hosts file that does not exist with an expected "".
std::string ReadBytes(const fs::path& path) {
    std::string bytes;
    ReadBytes(path, bytes);
    return bytes;
}

// Creates missing parent folders and overwrites an existing file. The stream is a temporary,
// destroyed at the end of its statement, so the bytes are flushed and the file closed before the
// caller hands the path to a server or the uploader.
void WriteBytes(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// Every byte value, line ends of both kinds and a marker, so that a text-mode
// transfer or a mixed-up file shows.
std::string BinaryContent(const std::string& marker) {
    // The length is twice the marker plus 260: 4 bytes of line ends and 256 byte values. "home"
    // gives 4 + 4 + 256 + 4 = 268 bytes, so a line end converted on the way changes the size too.
    std::string bytes = marker + "\r\n\n\r";
    for (int i = 0; i < 256; ++i)
        bytes += static_cast<char>(i);
    // The marker closes the content as well, so a file cut short at its end differs from the
    // expected one.
    return bytes + marker;
}

// Relative path -> content of every file below a folder.
std::map<std::string, std::string> Tree(const fs::path& root) {
    // Only regular files become entries, so an empty folder on the server leaves no trace in a
    // comparison; tests that care about folders check them directly. Keys use "/" between the
    // parts and are relative to root, which makes them comparable with remote names. The folder
    // has to exist, or the iterator throws.
    std::map<std::string, std::string> tree;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root))
        if (entry.is_regular_file())
            tree[fs::relative(entry.path(), root).generic_string()] = ReadBytes(entry.path());
    return tree;
}

// libcurl 7.88 gives an SFTP session up after a second when the server does
// not answer its goodbye, and frees neither the session nor its strings:
// LeakSanitizer is not to count them against this program. Per thread.
class AbandonedSessionsIgnored {
public:
    // Without the sanitizer both bodies are empty, but having them written out still keeps a
    // variable of this type from being reported as unused.
    AbandonedSessionsIgnored() {
#if WEBLOOM_LEAK_CHECKS
        __lsan_disable();
#endif
    }
    // Has to run on the thread that ran the constructor, since the sanitizer keeps the switch per
    // thread; a local variable in the thread's own function ensures that.
    ~AbandonedSessionsIgnored() {
#if WEBLOOM_LEAK_CHECKS
        __lsan_enable();
#endif
    }
    // A copy would run the destructor a second time and so enable leak counting once more than it
    // was disabled.
    AbandonedSessionsIgnored(const AbandonedSessionsIgnored&) = delete;
    AbandonedSessionsIgnored& operator=(const AbandonedSessionsIgnored&) = delete;
};

// A port on 127.0.0.1 whose connections the kernel accepts and nobody ever
// answers.
class SilentListener {
public:
    // The port stays 0 in the address, so bind lets the kernel choose a free one and getsockname
    // reads it back. A failure at any step leaves m_port at 0, which the tests check before they
    // use the listener.
    SilentListener() : m_socket(socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        auto* generic = reinterpret_cast<sockaddr*>(&address);
        // The calls depend on each other and && keeps their order: listen needs the bound socket,
        // and the chosen port is known only after bind. The port comes back in network byte order,
        // hence ntohs.
        if (m_socket >= 0 && bind(m_socket, generic, length) == 0 && listen(m_socket, 4) == 0 &&
            getsockname(m_socket, generic, &length) == 0)
            m_port = ntohs(address.sin_port);
    }
    ~SilentListener() { Close(); }
    SilentListener(const SilentListener&) = delete;
    SilentListener& operator=(const SilentListener&) = delete;

    int Port() const { return m_port; }
    // May be called more than once: the -1 makes the destructor's call after an explicit one do
    // nothing. Port() keeps its number afterwards, so a test can go on to connect to a port where
    // nobody listens any more.
    void Close() {
        if (m_socket >= 0)
            close(m_socket);
        m_socket = -1;
    }

private:
    int m_socket;
    int m_port = 0;
};

// The message box of a failed login to the hosting service.
std::string ServiceMessage(const ConnectResult& result) {
    // Fills in only the support address and leaves the rest of UploadPeer at its defaults. The
    // test for revoked keys builds its own peer instead, with isService set to false.
    UploadPeer peer;
    peer.supportAddress = kSupport;
    return ConnectFailureMessage(result, peer);
}

bool Connected(const ConnectResult& result) {
    return result.status == ConnectResult::Status::Connected;
}

class UploaderTest : public ::testing::Test {
protected:
    // The server side folder is made here because StartServer passes it to the FTP server. The
    // local Site() folder is not made: WriteBytes creates it with the first file.
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        fs::create_directories(Home());
    }

    // Home() is the server's side and Site() the local side. Both lie under one temporary root, so
    // Tree(Root()) covers what was to be sent as well as what arrived.
    fs::path Root() const { return fs::path(folder.path().toStdString()); }
    fs::path Home() const { return Root() / "home"; }
    fs::path Site() const { return Root() / "site"; }

    std::unique_ptr<FtpServer>
    StartServer(FtpServer::Security security = FtpServer::Security::Plain) {
        // Serves Home() as the login folder. The error is checked with EXPECT, not ASSERT, because
        // ASSERT returns without a value and cannot be used in a function that returns the server.
        auto server = std::make_unique<FtpServer>(
            kUser, kPassword, QString::fromStdString(Home().string()), security);
        EXPECT_EQ(server->Error().toStdString(), "");
        return server;
    }

    // Names the server's own certificate file as the one to trust, so TLS to the test server can
    // be verified. A test that wants an untrusted server replaces caCertificates afterwards.
    static UploadSettings SettingsFor(FtpServer& server, Tls tls = Tls::Off) {
        UploadSettings settings;
        settings.host = "127.0.0.1";
        settings.port = server.Port();
        settings.user = kUser;
        settings.tls = tls;
        settings.timeoutSeconds = 10;
        settings.caCertificates = server.CertificateFile().toStdString();
        return settings;
    }

    // Deleted with its contents when the fixture goes. As a member of the base class it outlives
    // the site member of the derived fixtures, so their servers are gone before the folder under
    // them is removed.
    QTemporaryDir folder;
};

// A server of either kind with the site's folder on it, and how the
// uploader reaches it: FTP by password, SFTP by a key without passphrase,
// the server's key already known.
class RemoteSite {
public:
    // The space and the "#" have a meaning in a URL, so a path that is not escaped on its way to
    // the server would end up in another folder and fail every comparison below Folder().
    static constexpr const char* kFolder = "site #1";

    // Sets exactly one of m_ftp and m_ssh, and the other methods choose their branch by which one
    // is there. The FTP branch returns early, so known_hosts is written for SFTP alone.
    RemoteSite(UploadProtocol protocol, const fs::path& root) : m_root(root) {
        if (protocol == UploadProtocol::Ftp) {
            fs::create_directories(root / "home");
            m_ftp = std::make_unique<FtpServer>(kUser, kPassword,
                                                QString::fromStdString((root / "home").string()));
            return;
        }
        m_ssh = std::make_unique<SshServer>();
        fs::create_directories(root);
        std::ofstream(KnownHosts())
            << "[127.0.0.1]:" << m_ssh->Port() << " " << m_ssh->HostKey().toStdString() << "\n";
    }

    std::string Error() const { return (m_ftp ? m_ftp->Error() : m_ssh->Error()).toStdString(); }
    bool IsSftp() const { return m_ssh != nullptr; }
    // Valid only for an SFTP site, as Ftp() is only for an FTP one: the other pointer is null.
    // Code that runs for both kinds asks IsSftp() first or uses the methods that choose for
    // themselves.
    SshServer& Ssh() { return *m_ssh; }
    FtpServer& Ftp() { return *m_ftp; }
    // What the server has seen of the logins: FTP's commands, sshd's log.
    QString Seen() { return m_ftp ? m_ftp->Events().join('\n') : m_ssh->Log(); }
    void StopAnswering() {
        if (m_ftp)
            m_ftp->StopAnswering();
        else
            m_ssh->StopAnswering();
    }
    void Stop() {
        if (m_ftp)
            m_ftp->Stop();
        else
            m_ssh->Stop();
    }
    fs::path KnownHosts() const { return m_root / "known_hosts"; }
    // The login folder and the site's folder on the server's disk.
    fs::path Home() const {
        return m_ftp ? m_root / "home" : fs::path(m_ssh->Home().toStdString());
    }
    // Not created by the constructor. It comes into being with the first file sent, or when a test
    // writes there directly, and the host key tests use its absence as a sign that nothing was
    // uploaded.
    fs::path Folder() const { return Home() / kFolder; }

    // Makes a fresh copy for each call, so a test can change the folder, the key file or the time
    // limit of one uploader without touching the next. The protocol is set for SFTP alone; FTP
    // relies on the default.
    UploadSettings Settings() const {
        UploadSettings settings;
        settings.host = "127.0.0.1";
        settings.remoteFolder = kFolder;
        settings.timeoutSeconds = 10;
        if (m_ftp) {
            settings.port = m_ftp->Port();
            settings.user = kUser;
            settings.tls = Tls::Off;
        } else {
            settings.protocol = UploadProtocol::Sftp;
            settings.port = m_ssh->Port();
            settings.user = m_ssh->User().toStdString();
            settings.keyFile = m_ssh->KeyFile().toStdString();
            settings.knownHostsFile = KnownHosts().string();
        }
        return settings;
    }
    // Connect takes the FTP password and the passphrase of a key through the same argument. The
    // SFTP key used here has no passphrase, hence the empty string.
    std::string Secret() const { return m_ftp ? kPassword : ""; }

private:
    fs::path m_root;
    std::unique_ptr<FtpServer> m_ftp;
    std::unique_ptr<SshServer> m_ssh;
};

// Sends a whole site twice, in active mode into the login folder and in passive mode into a nested
// folder that has to be created. The tree on the server is compared as one map, so a missing, an
// extra and a damaged file all fail the same check.
TEST_F(UploaderTest, SiteArrivesByteForByteUnderItsNamesOverOneLogin) {
    struct Case {
        bool passive;
        std::string remoteFolder;
    };
    const Case cases[] = {{false, ""}, {true, "public html/shop #1"}};
    // Characters that a URL would take for something else ("#", "%", "?", a space) and letters
    // outside ASCII. A name escaped twice or not at all would give another key in the tree.
    const std::string pictures[] = {"logo.gif",  "a b.gif",   "#1.jpg",
                                    "100%.jpg",  "what?.jpg", "Caf\u00e9 \u00f1o\u00f1o.jpg",
                                    "\u65e5.gif"};
    std::map<std::string, std::string> expected;
    for (const std::string name : {"home.xml", "CatalogueData.xml", "stdmain1_nav.xml"})
        expected[name] = BinaryContent(name);
    for (const std::string& name : pictures)
        expected["images/" + name] = BinaryContent(name);
    for (const auto& [name, bytes] : expected)
        WriteBytes(Site() / name, bytes);
    // These two lie in the site's folder but not in expected, so the tree comparison fails if the
    // listing lets either through.
    WriteBytes(Site() / "shop1.qor", "home\r\n");
    WriteBytes(Site() / "notes.txt", "not sent");

    for (const Case& test : cases) {
        SCOPED_TRACE(test.remoteFolder);
        // Emptied for each case, so that files left by the active run cannot make the passive run
        // look right.
        fs::remove_all(Home());
        fs::create_directories(Home());
        auto server = StartServer();
        UploadSettings settings = SettingsFor(*server);
        settings.passive = test.passive;
        settings.remoteFolder = test.remoteFolder;
        CUploader uploader(settings);
        ASSERT_TRUE(Connected(uploader.Connect(kPassword)));

        const UploadList list = ListUploadFiles(Site().string());
        EXPECT_FALSE(list.pagesBrokenOff || list.imagesBrokenOff);
        for (const UploadItem& item : list.items) {
            // Starts at -1, a value no progress report gives, so a transfer that never reports
            // fails the check below. The last report has to equal the full file size.
            std::int64_t lastProgress = -1;
            const PutResult result = uploader.PutFile(
                item.localPath, item.remoteName, [&](std::int64_t sent) { lastProgress = sent; });
            EXPECT_EQ(result.status, PutResult::Status::Sent) << item.remoteName;
            EXPECT_EQ(lastProgress, std::int64_t(fs::file_size(item.localPath)));
        }
        // The connection is closed and the server stopped before the disk and the events are
        // looked at, so nothing is added to either while they are compared.
        uploader.Close();
        server->Stop();

        EXPECT_EQ(Tree(Home() / fs::u8path(test.remoteFolder)), expected);
        const QStringList events = server->Events();
        // One login for the whole list: a connection opened anew per file would be counted here.
        EXPECT_EQ(events.count("LOGIN shop1"), 1);
        // Either command of a pair will do, the extended one (EPRT, EPSV) or the older one (PORT,
        // PASV). Both kinds are checked in each case, so a fallback from one mode to the other is
        // noticed.
        const bool activeSeen = events.contains("COMMAND EPRT") || events.contains("COMMAND PORT");
        const bool passiveSeen = events.contains("COMMAND EPSV") || events.contains("COMMAND PASV");
        EXPECT_EQ(activeSeen, !test.passive);
        EXPECT_EQ(passiveSeen, test.passive);
    }
}

// Run first without an images folder and then with one. The capital letters of "Basket.XML" have
// to survive in the remote name, and shop1.qor has to stay out of the list.
TEST_F(UploaderTest, ListsPagesAndPicturesUnderTheirRemoteNames) {
    WriteBytes(Site() / "home.xml", "h");
    WriteBytes(Site() / "Basket.XML", "b");
    WriteBytes(Site() / "shop1.qor", "i");
    std::map<std::string, std::string> listed;
    for (const UploadItem& item : ListUploadFiles(Site().string()).items)
        listed[item.remoteName] = fs::path(item.localPath).lexically_relative(Site()).string();
    EXPECT_EQ(listed, (std::map<std::string, std::string>{{"Basket.XML", "Basket.XML"},
                                                          {"home.xml", "home.xml"}}));

    fs::create_directories(Site() / "images" / "old");
    WriteBytes(Site() / "images" / "a.gif", "a");
    listed.clear();
    for (const UploadItem& item : ListUploadFiles(Site().string()).items)
        listed[item.remoteName] = fs::path(item.localPath).lexically_relative(Site()).string();
    // A folder inside images is listed like a picture instead of being left out. Sending it then
    // fails with a local file error, so the user hears of it; the test for unreadable files
    // follows that path.
    EXPECT_EQ(listed.at("images/old"), "images/old");
    EXPECT_EQ(listed.at("images/a.gif"), "images/a.gif");
}

// Close is not called here, so the DISCONNECT event shows that Connect itself gives the connection
// up after the refusal. One CONNECT event means the wrong password was not tried again over a
// second connection.
TEST_F(UploaderTest, WrongPasswordGivesTheLoginMessageAndLeavesNoConnection) {
    auto server = StartServer();
    CUploader uploader(SettingsFor(*server));
    const ConnectResult result = uploader.Connect("wrong");
    EXPECT_EQ(result.status, ConnectResult::Status::LoginRefused);
    EXPECT_EQ(ServiceMessage(result), kLoginFailed);
    EXPECT_TRUE(server->WaitForEvent("DISCONNECT"));
    EXPECT_EQ(server->Count("CONNECT"), 1);
    EXPECT_EQ(server->Count("LOGIN shop1"), 0);
    // The local file "x" does not exist either, yet the result is TransferFailed and not
    // LocalFileError: the missing connection is found before the file is looked at.
    EXPECT_EQ(uploader.PutFile((Root() / "x").string(), "x").status,
              PutResult::Status::TransferFailed);
}

TEST_F(UploaderTest, StoppedServerGivesLibcurlsTextAndTheErrorNumber) {
    // Taken from a server that is destroyed at the end of the block, which leaves a port number
    // where nothing listens and the connection is refused at once.
    int port = 0;
    {
        auto server = StartServer();
        port = server->Port();
    }
    UploadSettings settings;
    settings.host = "127.0.0.1";
    settings.port = port;
    settings.user = kUser;
    settings.tls = Tls::Off;
    CUploader uploader(settings);
    const ConnectResult result = uploader.Connect(kPassword);
    EXPECT_EQ(result.status, ConnectResult::Status::Failed);
    EXPECT_EQ(result.code, 7); // could not connect
    EXPECT_NE(result.errorText, "");
    // One box: what failed, then what to do.
    EXPECT_EQ(ServiceMessage(result),
              result.errorText + "\n\nError no. 7. Please ensure you have signed up, and entered "
                                 "the correct password and try again later.");
}

TEST_F(UploaderTest, ListenerThatNeverAnswersTimesOut) {
    SilentListener silent;
    // Port 0 means that the listener could not be set up; going on would test a failed connection
    // and not the time limit.
    ASSERT_NE(silent.Port(), 0);
    UploadSettings settings;
    settings.host = "127.0.0.1";
    settings.port = silent.Port();
    settings.user = kUser;
    settings.timeoutSeconds = 1;
    CUploader uploader(settings);

    QElapsedTimer clock;
    clock.start();
    const ConnectResult result = uploader.Connect(kPassword);
    const qint64 elapsed = clock.elapsed();
    EXPECT_EQ(result.status, ConnectResult::Status::TimedOut);
    EXPECT_EQ(ServiceMessage(result), kTimedOut);
    // The lower bound, a little under the limit of 1000 ms, shows that the failure came from
    // waiting and not from a refused connection. The upper one leaves room for a loaded machine
    // while still catching a limit that is ignored.
    EXPECT_GE(elapsed, 900);
    EXPECT_LT(elapsed, 8000);
}

// Each row pairs what the server offers with what the settings ask for. Try accepts a server
// without TLS where Required gives up, and a certificate that cannot be verified ends the
// connection even though the server speaks TLS.
TEST_F(UploaderTest, TlsModesAgainstServersWithAndWithoutTls) {
    struct Case {
        FtpServer::Security security;
        Tls tls;
        bool trustCertificate;
        ConnectResult::Status expected;
    };
    using S = ConnectResult::Status;
    const Case cases[] = {
        {FtpServer::Security::Plain, Tls::Required, true, S::TlsNotOffered},
        {FtpServer::Security::Plain, Tls::Try, true, S::Connected},
        {FtpServer::Security::Plain, Tls::Off, true, S::Connected},
        {FtpServer::Security::Tls, Tls::Required, true, S::Connected},
        {FtpServer::Security::Tls, Tls::Try, true, S::Connected},
        // The server demands TLS before login, so the two Connected cases
        // above were encrypted; plain FTP does not get in.
        {FtpServer::Security::Tls, Tls::Off, true, S::LoginRefused},
        // A certificate nobody vouches for is not accepted.
        {FtpServer::Security::Tls, Tls::Required, false, S::Failed},
    };
    // Serves two purposes: it is the file sent after a successful login, and in the untrusted case
    // it is named as the certificate file, where it holds no certificate that could vouch for the
    // server.
    WriteBytes(Site() / "home.xml", BinaryContent("home"));
    for (const Case& test : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "TLS server " << (test.security == FtpServer::Security::Tls) << ", mode "
                     << int(test.tls));
        fs::remove_all(Home());
        fs::create_directories(Home());
        auto server = StartServer(test.security);
        UploadSettings settings = SettingsFor(*server, test.tls);
        if (!test.trustCertificate)
            settings.caCertificates = (Site() / "home.xml").string(); // trusts nobody
        CUploader uploader(settings);
        const ConnectResult result = uploader.Connect(kPassword);
        EXPECT_EQ(result.status, test.expected) << result.errorText;
        if (Connected(result)) {
            const PutResult put = uploader.PutFile((Site() / "home.xml").string(), "home.xml");
            EXPECT_EQ(put.status, PutResult::Status::Sent) << put.errorText << put.responseText;
            EXPECT_EQ(ReadBytes(Home() / "home.xml"), BinaryContent("home"));
        }
        uploader.Close();
        server->Stop();
        const QStringList events = server->Events();
        // The server was asked for TLS and refused, and neither the user name nor the password
        // followed: Required ends the attempt before the login, not after it.
        if (test.expected == S::TlsNotOffered) {
            EXPECT_TRUE(events.contains("COMMAND AUTH"));
            EXPECT_FALSE(events.contains("COMMAND USER"));
            EXPECT_FALSE(events.contains("COMMAND PASS"));
            EXPECT_TRUE(ServiceMessage(result).find("(TLS)") != std::string::npos);
        }
        // Off means that TLS is not even asked for, so no AUTH command may appear.
        if (test.tls == Tls::Off) {
            EXPECT_FALSE(events.contains("COMMAND AUTH"));
        }
        if (Connected(result)) {
            EXPECT_EQ(events.count("COMMAND PASS"), 1); // a refused TLS cost no password
        }
    }
}

// A local file that cannot be read costs only itself: the connection stays open, the failure is
// described with the system's error number, and a later file goes through. The final tree shows
// that nothing arrived for the failed names.
TEST_F(UploaderTest, FileThatCannotBeReadIsReportedAndTheNextStillArrives) {
    auto server = StartServer();
    fs::create_directories(Site() / "images" / "old");
    WriteBytes(Site() / "images" / "a.gif", BinaryContent("a"));
    // A picture swapped for a link after the site was listed.
    WriteBytes(Site() / "secret.txt", "private");
    fs::create_symlink(Site() / "secret.txt", Site() / "images" / "swapped.gif");
    CUploader uploader(SettingsFor(*server));
    ASSERT_TRUE(Connected(uploader.Connect(kPassword)));
    // Sent first so that the connection has a last reply to report. The failures below never reach
    // the server, and their messages still quote this one.
    ASSERT_EQ(uploader.PutFile((Site() / "images" / "a.gif").string(), "images/a.gif").status,
              PutResult::Status::Sent);

    struct Case {
        std::string local;
        int errorCode;
    };
    // One row for each way the local file can fail: a folder, a file that is gone, and a link.
    // ELOOP is what open gives for a link it was told not to follow, so the contents of secret.txt
    // do not go out under a picture's name.
    const Case cases[] = {
        {"images/old", EISDIR}, {"images/vanished.gif", ENOENT}, {"images/swapped.gif", ELOOP}};
    for (const Case& test : cases) {
        SCOPED_TRACE(test.local);
        const PutResult failed = uploader.PutFile((Site() / test.local).string(), test.local);
        EXPECT_EQ(failed.status, PutResult::Status::LocalFileError);
        EXPECT_EQ(failed.errorCode, test.errorCode);
        // The last reply: the rename of the picture sent before.
        EXPECT_EQ(failed.responseCode, 250);
        // For "images/vanished.gif" the error number is ENOENT, 2 on Linux, so the box starts with
        // "File Transfer Error 2". The reply text carries its own code, so the last line reads
        // "250 : 250 " and then the server's words.
        EXPECT_EQ(FileTransferErrorMessage(failed),
                  "File Transfer Error " + std::to_string(test.errorCode) +
                      "\nPlease contact Korvane Ltd.\n250 : " + failed.responseText);
        EXPECT_EQ(failed.responseText.substr(0, 4), "250 ");
    }

    WriteBytes(Site() / "home.xml", BinaryContent("home"));
    EXPECT_EQ(uploader.PutFile((Site() / "home.xml").string(), "home.xml").status,
              PutResult::Status::Sent);
    uploader.Close();
    server->Stop();
    EXPECT_EQ(Tree(Home()),
              (std::map<std::string, std::string>{{"home.xml", BinaryContent("home")},
                                                  {"images/a.gif", BinaryContent("a")}}));
}

// Two promises fix the order: the worker reports that the first file is on its way and waits, the
// main thread cancels, and only then does the worker go on. Without them Cancel could come before
// the first file or after the last.
TEST_F(UploaderTest, CancelFromAnotherThreadStopsAfterTheCurrentFile) {
    auto server = StartServer();
    const std::string names[] = {"a.xml", "b.xml", "c.xml"};
    for (const std::string& name : names)
        WriteBytes(Site() / name, BinaryContent(name));
    CUploader uploader(SettingsFor(*server));
    ASSERT_TRUE(Connected(uploader.Connect(kPassword)));

    std::promise<void> sending;
    std::promise<void> cancelled;
    std::shared_future<void> cancelDone = cancelled.get_future().share();
    std::vector<PutResult::Status> statuses;
    std::thread worker([&] {
        bool first = true;
        const CUploader::Progress progress = [&](std::int64_t) {
            // The exchange lets only the first report of the whole run through. Later reports, of
            // this file or the next, skip the block; a second set_value on the same promise would
            // throw.
            if (std::exchange(first, false)) {
                sending.set_value();
                // Holds the transfer of a.xml in its progress callback until Cancel has returned,
                // so the cancellation surely falls in the middle of a file.
                cancelDone.wait();
            }
        };
        for (const std::string& name : names)
            statuses.push_back(uploader.PutFile((Site() / name).string(), name, progress).status);
    });
    sending.get_future().wait();
    uploader.Cancel();
    // Has to come after Cancel: this is what releases the worker, and releasing it earlier would
    // let it race through the remaining files.
    cancelled.set_value();
    worker.join();

    // The file on its way when Cancel came is finished and counts as sent; the two after it are
    // refused without reaching the server. The vector is read only after join, so it needs no
    // lock.
    EXPECT_EQ(statuses,
              (std::vector<PutResult::Status>{PutResult::Status::Sent, PutResult::Status::Cancelled,
                                              PutResult::Status::Cancelled}));
    EXPECT_EQ(Tree(Home()),
              (std::map<std::string, std::string>{{"a.xml", BinaryContent("a.xml")}}));
}

// Runs through successful and failing logins of both protocols, logs what they produce, and at the
// end searches every file below the root, the SSH server's folder and sshd's log for each secret
// used.
TEST_F(UploaderTest, PasswordAppearsInNoLogLineAndNoFile) {
    const fs::path log = Root() / "pxlog.txt";
    platform::OpenLog(QString::fromStdString(log.string()));
    // Everything an upload shows or logs, written to the log as the program does.
    const auto logConnect = [&](const ConnectResult& result) {
        platform::WriteLog(result.errorText);
        platform::WriteLog(ServiceMessage(result));
    };
    fs::create_directories(Site() / "images" / "old");
    WriteBytes(Site() / "home.xml", "home");
    {
        auto server = StartServer();
        // Fails because this server has no TLS, which puts the text of a refused TLS login in the
        // log. The uploader below uses Try on the same server and gets in.
        logConnect(CUploader(SettingsFor(*server, Tls::Required)).Connect(kPassword));
        CUploader uploader(SettingsFor(*server, Tls::Try));
        logConnect(uploader.Connect(kPassword));
        // The empty folder "images/old" is in the list, so the log receives the texts of a failed
        // file as well as those of a good one.
        for (const UploadItem& item : ListUploadFiles(Site().string()).items) {
            const PutResult result = uploader.PutFile(item.localPath, item.remoteName);
            platform::WriteLog(TransferLine(item.localPath, item.remoteName));
            platform::WriteLog(result.errorText);
            platform::WriteLog(FileTransferErrorMessage(result));
        }
    }
    SilentListener silent;
    ASSERT_NE(silent.Port(), 0);
    UploadSettings settings;
    settings.host = "127.0.0.1";
    settings.port = silent.Port();
    settings.timeoutSeconds = 1;
    logConnect(CUploader(settings).Connect(kPassword));
    // Closing the listener turns the same settings from a login that times out into one that is
    // refused, so both failure texts reach the log.
    silent.Close();
    logConnect(CUploader(settings).Connect(kPassword));

    // SFTP: a key's passphrase, right, wrong and offered with a server key
    // not known yet; run by root, a password as well.
    RemoteSite sftp(UploadProtocol::Sftp, Root() / "sftp");
    ASSERT_EQ(sftp.Error(), "");
    // What is searched for at the end. The password user's password is added last, if there is
    // one, and the login loop relies on that order when it takes secrets.back().
    std::vector<std::string> secrets{kPassword, SshServer::kPassphrase};
    UploadSettings keyed = sftp.Settings();
    keyed.keyFile = sftp.Ssh().PassphraseKeyFile().toStdString();
    // Points to a known_hosts file that does not exist, so the login stops at the host key while
    // the uploader already holds the passphrase.
    UploadSettings unknown = keyed;
    unknown.knownHostsFile = (Root() / "sftp" / "no_known_hosts").string();
    logConnect(CUploader(unknown).Connect(SshServer::kPassphrase));
    logConnect(CUploader(keyed).Connect("wrong"));
    std::vector<UploadSettings> logins{keyed};
    QString error;
    // The second half runs only for root and puts the reason for a failure in error. Run by anyone
    // else, it is skipped and error stays empty, so the check below passes; a failed setup under
    // root does not go unnoticed.
    if (geteuid() == 0 && sftp.Ssh().AddPasswordUser(error)) {
        UploadSettings password = sftp.Settings();
        password.user = sftp.Ssh().PasswordUser().toStdString();
        password.keyFile.clear();
        logConnect(CUploader(password).Connect("wrong"));
        logins.insert(logins.begin(), password); // root may write over its files
        secrets.push_back(sftp.Ssh().Password().toStdString());
    }
    EXPECT_EQ(error.toStdString(), "");
    for (const UploadSettings& login : logins) {
        CUploader uploader(login);
        // An empty key file marks the password login. Every login in the list without a key was
        // added together with its password, so back() is the right secret whenever it is used.
        logConnect(
            uploader.Connect(login.keyFile.empty() ? secrets.back() : SshServer::kPassphrase));
        const PutResult result = uploader.PutFile((Site() / "home.xml").string(), "home.xml");
        platform::WriteLog(result.errorText);
        platform::WriteLog(FileTransferErrorMessage(result));
        EXPECT_EQ(result.status, PutResult::Status::Sent) << result.errorText;
    }
    // The log is closed before it is searched, so that its last lines are on disk.
    platform::CloseLog();

    // Shows that the log was written at all. Without this line an empty log would pass the search
    // for secrets.
    EXPECT_NE(ReadBytes(log).find("home.xml transferred to home.xml"), std::string::npos);
    EXPECT_EQ(ReadBytes(Home() / "home.xml"), "home");
    EXPECT_EQ(ReadBytes(sftp.Folder() / "home.xml"), "home");
    std::map<std::string, std::string> everything = Tree(Root());
    everything.merge(Tree(sftp.Ssh().Folder().toStdString()));
    // sshd's log comes from the server object and is added under a name of its own, so that a
    // failure message says where the secret was found.
    everything["sshd's log"] = sftp.Ssh().Log().toStdString();
    for (const std::string& secret : secrets)
        for (const auto& [name, bytes] : everything)
            EXPECT_EQ(bytes.find(secret), std::string::npos) << name;
}

// Moves from no file at all, through a full set of values, to values out of range. The environment
// variable points the program at a file in the temporary folder, so the user's own settings are
// neither read nor changed.
TEST_F(UploaderTest, SettingsComeFromTheHostingGroup) {
    const QString ini = folder.filePath("settings.ini");
    qputenv("WEBLOOM_SETTINGS", ini.toUtf8());
    const UploadSettings defaults = ReadUploadSettings("shop1");
    EXPECT_EQ(defaults.host, "ftp.skyvane.example");
    EXPECT_EQ(defaults.port, 21);
    EXPECT_EQ(defaults.user, "shop1");
    EXPECT_EQ(defaults.remoteFolder, "");
    EXPECT_TRUE(defaults.passive);
    EXPECT_EQ(defaults.tls, Tls::Required);
    EXPECT_EQ(defaults.timeoutSeconds, 30);
    EXPECT_EQ(platform::GetSupportAddress(), "support@skyvane.example");

    {
        // The object lives in a block of its own because QSettings writes its changes out at the
        // latest when it is destroyed, and the file has to be complete before ReadUploadSettings
        // opens it.
        QSettings settings(ini, QSettings::IniFormat);
        settings.beginGroup("Hosting");
        settings.setValue("FtpHost", "ftp.other.example");
        settings.setValue("FtpPort", 2121);
        settings.setValue("FtpUser", "bob");
        settings.setValue("FtpFolder", "www");
        settings.setValue("FtpPassive", false); // a choice stored before keeps counting
        settings.setValue("Tls", "try");
        settings.setValue("FtpTimeout", 5);
    }
    const UploadSettings set = ReadUploadSettings("shop1");
    EXPECT_EQ(set.host, "ftp.other.example");
    EXPECT_EQ(set.port, 2121);
    EXPECT_EQ(set.user, "bob");
    EXPECT_EQ(set.remoteFolder, "www");
    EXPECT_FALSE(set.passive);
    EXPECT_EQ(set.tls, Tls::Try);
    EXPECT_EQ(set.timeoutSeconds, 5);

    // Values that make no sense fall back to the safe defaults.
    const std::pair<const char*, Tls> modes[] = {
        {"off", Tls::Off}, {"OFF", Tls::Off}, {"requird", Tls::Required}, {"", Tls::Required}};
    // "off" counts in either case. The misspelt "requird" and the empty text both give Required,
    // so a typing error in the file makes the login stricter and does not switch TLS off.
    for (const auto& [text, mode] : modes) {
        QSettings(ini, QSettings::IniFormat).setValue("Hosting/Tls", text);
        EXPECT_EQ(ReadUploadSettings("shop1").tls, mode) << text;
    }
    {
        QSettings settings(ini, QSettings::IniFormat);
        // 70000 is above 65535, the highest port there is, so the default 21 applies; a time limit
        // of 0 gives way to 30.
        settings.setValue("Hosting/FtpPort", 70000);
        settings.setValue("Hosting/FtpTimeout", 0);
        settings.setValue("Hosting/FtpUser", "");
    }
    // Asks for another name than before: the empty FtpUser has to give way to the argument of this
    // call, "shop2", and not to a name kept from an earlier one.
    const UploadSettings odd = ReadUploadSettings("shop2");
    EXPECT_EQ(odd.port, 21);
    EXPECT_EQ(odd.timeoutSeconds, 30);
    EXPECT_EQ(odd.user, "shop2");
    // The variable belongs to the whole process, and the file it names goes with this test's
    // folder, so tests that run later must not see it.
    qunsetenv("WEBLOOM_SETTINGS");
}

// Gives the last part of the test name, as in Protocols/RemoteTest.X/Ftp. gtest accepts only
// letters, digits and underscores there, and the names have to differ.
std::string ProtocolName(const ::testing::TestParamInfo<UploadProtocol>& info) {
    return info.param == UploadProtocol::Ftp ? "Ftp" : "Sftp";
}

// Names of the hidden files sent before the rename, anywhere below root.
std::vector<std::string> TemporaryFiles(const fs::path& root) {
    std::vector<std::string> found;
    // Asks the uploader itself which names are temporary, so a change of the pattern needs no
    // change here. Folders are looked at too, not only files.
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root))
        if (CUploader::IsTemporaryName(entry.path().filename().string()))
            found.push_back(entry.path().string());
    return found;
}

// What the uploader does alike over FTP and SFTP.
class RemoteTest : public UploaderTest, public ::testing::WithParamInterface<UploadProtocol> {
protected:
    void SetUp() override {
        UploaderTest::SetUp();
        site = std::make_unique<RemoteSite>(GetParam(), Root());
        ASSERT_EQ(site->Error(), "");
    }

    std::unique_ptr<CUploader> Connect() {
        auto uploader = std::make_unique<CUploader>(site->Settings());
        // Uses EXPECT because the function returns a value. After a failed login the caller still
        // gets its uploader, and the calls that follow report their own failures.
        const ConnectResult result = uploader->Connect(site->Secret());
        EXPECT_TRUE(Connected(result)) << result.errorText;
        return uploader;
    }

    PutResult::Status Put(CUploader& uploader, const std::string& name, const std::string& bytes) {
        // The remote name is also the path below Site()/local, so sending a name a second time
        // overwrites the local copy with the new bytes first. Not for calls that should fail: it
        // expects an empty error text.
        const fs::path local = Site() / "local" / fs::u8path(name);
        WriteBytes(local, bytes);
        const PutResult result = uploader.PutFile(local.string(), name);
        EXPECT_EQ(result.errorText, "") << name;
        return result.status;
    }

    std::unique_ptr<RemoteSite> site;
};

INSTANTIATE_TEST_SUITE_P(Protocols, RemoteTest,
                         ::testing::Values(UploadProtocol::Ftp, UploadProtocol::Sftp),
                         ProtocolName);

// Sends each name twice over one connection, the second time with other bytes. "new folder/deep"
// needs two folders made on the way, and the second round finds them already there.
TEST_P(RemoteTest, FilesArriveByteForByteAndReplaceTheOldOnesWhole) {
    const std::string names[] = {"home.xml", "images/a b.gif", "images/#1 x.jpg",
                                 "new folder/deep/c#.gif"};
    auto uploader = Connect();
    for (const std::string& name : names)
        ASSERT_EQ(Put(*uploader, name, BinaryContent("old " + name)), PutResult::Status::Sent);
    // For "home.xml" the old content has 284 bytes (twice 12 for the marker "old home.xml", plus
    // 260) and the new one 560 (284 plus 276).
    std::map<std::string, std::string> expected;
    for (const std::string& name : names) {
        // Longer than the old bytes, so that a file written over in place shows.
        expected[name] = BinaryContent("new " + name) + BinaryContent(name);
        EXPECT_EQ(Put(*uploader, name, expected[name]), PutResult::Status::Sent);
    }
    uploader->Close();
    EXPECT_EQ(Tree(site->Folder()), expected);
    // Searched from the login folder and not just the site's, so a temporary file left beside the
    // site's folder is found too.
    EXPECT_EQ(TemporaryFiles(site->Home()), std::vector<std::string>{});
}

TEST_P(RemoteTest, RequestsTellPresentFromMissingAndLeaveTheConnectionUsable) {
    using S = RemoteResult::Status;
    auto uploader = Connect();
    const std::string bytes = BinaryContent("a b");
    ASSERT_EQ(Put(*uploader, "images/a b.gif", bytes), PutResult::Status::Sent);
    fs::create_directories(site->Folder() / "images" / "old pictures");

    // The limit is inclusive: the content has 266 bytes and a limit of 266 returns them whole,
    // while 265 gives a failure with a text and not the first 265 bytes.
    const FetchResult fetched = uploader->FetchFile("images/a b.gif", bytes.size());
    EXPECT_EQ(fetched.status, S::Done) << fetched.errorText;
    EXPECT_EQ(fetched.bytes, bytes);
    const FetchResult tooLong = uploader->FetchFile("images/a b.gif", bytes.size() - 1);
    EXPECT_EQ(tooLong.status, S::Failed);
    EXPECT_NE(tooLong.errorText, "");

    const StatResult stat = uploader->StatFile("images/a b.gif");
    EXPECT_EQ(stat.status, S::Done) << stat.errorText;
    EXPECT_EQ(stat.info.size, std::int64_t(bytes.size()));
    // The result variable above hides the type and the function of the same name, so the type
    // needs the word struct and the call below the leading "::".
    struct stat onDisk {};
    ASSERT_EQ(::stat((site->Folder() / "images" / "a b.gif").c_str(), &onDisk), 0);
    EXPECT_EQ(stat.info.modified, std::int64_t(onDisk.st_mtime));

    const ListResult images = uploader->ListFolder("images");
    EXPECT_EQ(images.status, S::Done) << images.errorText;
    std::set<std::tuple<std::string, bool, std::int64_t>> listed;
    // Collected in a set because servers list in no agreed order. What a server reports as the
    // size of a folder is replaced by -1, so both protocols can be held to one expected value.
    for (const RemoteEntry& entry : images.entries)
        listed.insert({entry.name, entry.isFolder, entry.isFolder ? -1 : entry.size});
    EXPECT_EQ(listed,
              (std::set<std::tuple<std::string, bool, std::int64_t>>{
                  {"a b.gif", false, std::int64_t(bytes.size())}, {"old pictures", true, -1}}));
    const ListResult top = uploader->ListFolder("");
    // Stops the test if the count is wrong, since the next lines read the first entry. An empty
    // name lists the site's own folder.
    ASSERT_EQ(top.entries.size(), 1u);
    EXPECT_EQ(top.entries[0].name, "images");
    EXPECT_TRUE(top.entries[0].isFolder);

    // One name missing in a folder that exists and one whose folder is missing too; servers may
    // answer these differently, and both have to come out as Missing and not as Failed.
    for (const std::string missing : {"images/none.gif", "none/a.gif"}) {
        SCOPED_TRACE(missing);
        EXPECT_EQ(uploader->FetchFile(missing, 1000).status, S::Missing);
        EXPECT_EQ(uploader->StatFile(missing).status, S::Missing);
        EXPECT_EQ(uploader->RemoveFile(missing).status, S::Missing);
    }
    EXPECT_EQ(uploader->ListFolder("none").status, S::Missing);
    EXPECT_EQ(uploader->ListFolder("images/none").status, S::Missing);

    const RemoteResult removed = uploader->RemoveFile("images/a b.gif");
    EXPECT_EQ(removed.status, S::Done) << removed.errorText;
    EXPECT_FALSE(fs::exists(site->Folder() / "images" / "a b.gif"));
    EXPECT_EQ(uploader->RemoveFile("images/a b.gif").status, S::Missing);
    // A folder is no file to remove, and stays.
    EXPECT_EQ(uploader->RemoveFile("images/old pictures").status, S::Failed);
    EXPECT_TRUE(fs::is_directory(site->Folder() / "images" / "old pictures"));

    // After all of that, files are still sent as files, to their folders.
    EXPECT_EQ(Put(*uploader, "images/b.gif", bytes), PutResult::Status::Sent);
    EXPECT_EQ(ReadBytes(site->Folder() / "images" / "b.gif"), bytes);

    // Once cancelled, nothing more is removed or sent; reading goes on.
    uploader->Cancel();
    EXPECT_EQ(uploader->RemoveFile("images/b.gif").status, S::Cancelled);
    EXPECT_EQ(uploader->PutFile((Site() / "local" / "home.xml").string(), "home.xml").status,
              PutResult::Status::Cancelled);
    EXPECT_EQ(uploader->FetchFile("images/b.gif", bytes.size()).bytes, bytes);
    EXPECT_EQ(uploader->ListFolder("images").status, S::Done);
    EXPECT_TRUE(fs::exists(site->Folder() / "images" / "b.gif"));
}

TEST_P(RemoteTest, FailedRenameLeavesWhatWasThereAndNoTemporaryFile) {
    // A folder where the file should go: the rename cannot replace it.
    WriteBytes(site->Folder() / "page.xml" / "kept.txt", "kept");
    // The folder standing in the way was made on the server's disk before the login, so the
    // uploader meets it as any other visitor's work would look.
    auto uploader = Connect();
    WriteBytes(Site() / "page.xml", BinaryContent("page"));
    // Called directly and not through Put, which expects an empty error text.
    const PutResult result = uploader->PutFile((Site() / "page.xml").string(), "page.xml");
    EXPECT_EQ(result.status, PutResult::Status::TransferFailed);
    EXPECT_NE(result.errorText, "");
    EXPECT_EQ(Tree(site->Folder()),
              (std::map<std::string, std::string>{{"page.xml/kept.txt", "kept"}}));
    EXPECT_EQ(TemporaryFiles(site->Home()), std::vector<std::string>{});
    // The failed rename must not cost the connection: another file goes through on the same login.
    EXPECT_EQ(Put(*uploader, "other.xml", "other"), PutResult::Status::Sent);
}

// Names a tampered manifest or listing could hold: each leads outside the
// site's folder, or ends a command line and starts another.
const std::string kEscapingNames[] = {
    "../keep.txt",      "images/../../keep.txt", "../../keep.txt",
    "/keep.txt",        "..\\keep.txt",          "~/keep.txt",
    "images//keep.txt", "x\r\nDELE contact.php", "x\"\nrm \"contact.php"};

TEST_P(RemoteTest, NamesThatCouldLeaveTheFolderNeverReachTheServer) {
    // The owner's own files: beside the site's folder, in it, and (SFTP)
    // above the login folder.
    WriteBytes(site->Home() / "keep.txt", "kept");
    // Lies above the login folder, where "../../keep.txt" would lead from the site's folder.
    // Tree(site->Home()) does not reach it, so it gets its own check after the loop.
    WriteBytes(site->Home().parent_path() / "keep.txt", "kept");
    WriteBytes(site->Folder() / "contact.php", "<?php");
    const std::map<std::string, std::string> before = Tree(site->Home());
    auto uploader = Connect();
    WriteBytes(Site() / "local.txt", "sent?");
    // Taken after the login, so that the login's own commands are in it and any later difference
    // comes from the names tried below.
    const QString seen = site->Seen();

    for (const std::string& name : kEscapingNames) {
        SCOPED_TRACE(name);
        // The message has to contain the name in the form ShownRemoteName gives it, which is why
        // the raw name is not searched for: some of the names contain line breaks.
        const std::string shown = ShownRemoteName(name);
        const PutResult put = uploader->PutFile((Site() / "local.txt").string(), name);
        EXPECT_EQ(put.status, PutResult::Status::TransferFailed);
        EXPECT_NE(put.errorText.find(shown), std::string::npos) << put.errorText;
        // Stored as RemoteResult, which keeps the status and the error text common to the four
        // requests and drops the file's facts, bytes and entries.
        const std::vector<RemoteResult> results = {
            uploader->RemoveFile(name), uploader->StatFile(name), uploader->FetchFile(name, 100),
            uploader->ListFolder(name)};
        for (const RemoteResult& result : results) {
            EXPECT_EQ(result.status, RemoteResult::Status::Failed);
            EXPECT_NE(result.errorText.find(shown), std::string::npos) << result.errorText;
        }
    }
    EXPECT_EQ(site->Seen(), seen); // not one command more
    EXPECT_EQ(Tree(site->Home()), before);
    EXPECT_EQ(ReadBytes(site->Home().parent_path() / "keep.txt"), "kept");
    // The connection is as it was: a plain name still goes.
    EXPECT_EQ(Put(*uploader, "images/a.gif", "a"), PutResult::Status::Sent);
}

// The folder setting is checked before the server is contacted: what the server has seen is the
// same before and after each Connect.
TEST_P(RemoteTest, FolderSettingThatLeavesTheLoginFolderIsRefusedBeforeLogin) {
    for (const std::string folder :
         {"../www", "www/../../other", "~/www", "~", "..\\www", "www\r\nDELE contact.php"}) {
        SCOPED_TRACE(folder);
        UploadSettings settings = site->Settings();
        settings.remoteFolder = folder;
        const QString seen = site->Seen();
        CUploader uploader(settings);
        const ConnectResult result = uploader.Connect(site->Secret());
        EXPECT_EQ(result.status, ConnectResult::Status::Failed);
        EXPECT_NE(result.errorText.find(ShownRemoteName(folder)), std::string::npos)
            << result.errorText;
        EXPECT_EQ(site->Seen(), seen);
    }
    // A leading or trailing "/" only marks the folder: it stays in the login folder.
    UploadSettings settings = site->Settings();
    // Replaces "site #1", so the file is looked for in "www" directly below the login folder.
    // Taken as an absolute path, "/www/" would lead away from it over SFTP.
    settings.remoteFolder = "/www/";
    CUploader uploader(settings);
    ASSERT_TRUE(Connected(uploader.Connect(site->Secret())));
    WriteBytes(Site() / "a.txt", "a");
    EXPECT_EQ(uploader.PutFile((Site() / "a.txt").string(), "a.txt").status,
              PutResult::Status::Sent);
    EXPECT_EQ(ReadBytes(site->Home() / "www" / "a.txt"), "a");
}

// Stops the server at a different point for each row and expects libcurl's time limit error within
// a bounded time. The step runs on another thread, so that one which hangs fails the test and does
// not block it.
TEST_P(RemoteTest, ServerThatStopsAnsweringEndsEveryStepWithinTheTimeLimit) {
    // Large enough to fill every buffer on the way once the server stops
    // reading.
    const std::int64_t bigSize = 64 << 20;
    WriteBytes(Site() / "big.gif", std::string(bigSize, 'b'));
    WriteBytes(Site() / "a.gif", "a");
    using Step = std::function<int(CUploader&)>; // the error code it ended with
    struct Case {
        const char* step;
        // Bytes of big.gif sent when the server stops, or -1 to stop before
        // the step.
        std::int64_t stopAt;
        Step run;
    };
    // Returns a step that sends the given file under its own name. The pointer is kept in the
    // inner lambda beyond this call, which holds because the names passed are string literals.
    const auto put = [this](const char* name) {
        return [this, name](CUploader& uploader) {
            return uploader.PutFile((Site() / name).string(), name).errorCode;
        };
    };
    // A stopAt of 1 stops the server once the first bytes are reported, and bigSize (67108864)
    // once the last ones are. With -1 the server falls silent after the small file has been sent
    // and before the step begins.
    const Case cases[] = {
        {"a transfer that stalls", 1, put("big.gif")},
        // What follows the bytes: the server's last reply, the rename.
        {"the end of a transfer", bigSize, put("big.gif")},
        {"a put", -1, put("a.gif")},
        {"a stat", -1,
         [](CUploader& uploader) {
             return uploader.StatFile("a.gif").errorCode;
         }},
        {"a remove", -1,
         [](CUploader& uploader) {
             return uploader.RemoveFile("a.gif").errorCode;
         }},
        {"a listing", -1,
         [](CUploader& uploader) {
             return uploader.ListFolder("").errorCode;
         }},
        {"a fetch", -1,
         [](CUploader& uploader) {
             return uploader.FetchFile("a.gif", 10).errorCode;
         }},
        {"a login", -1,
         [this](CUploader& uploader) {
             return uploader.Connect(site->Secret()).code;
         }},
    };
    // Hides the message text of the same name at the top of the file for the rest of this test.
    constexpr int kTimedOut = 28; // libcurl's CURLE_OPERATION_TIMEDOUT
    for (const Case& test : cases) {
        SCOPED_TRACE(test.step);
        // A server that has stopped answering is of no further use, so each step gets a new one,
        // in a folder of its own named after the step. This replaces the site made by SetUp.
        site = std::make_unique<RemoteSite>(GetParam(), Root() / test.step);
        ASSERT_EQ(site->Error(), "");
        UploadSettings settings = site->Settings();
        // Short, yet long enough for the login and the first file on a
        // loaded machine (the sanitizer build beside the other tests).
        settings.timeoutSeconds = 3;
        // The lambda refers to settings, test and site of this round. That holds because
        // ended.get() below waits for it before the round ends.
        std::future<int> ended = std::async(std::launch::async, [&] {
            // Declared before the uploader and so destroyed after it: the uploader's destructor,
            // which may abandon a session, still runs with leak counting off. It has to be on this
            // thread, as the switch is per thread.
            const AbandonedSessionsIgnored ignored;
            CUploader uploader(settings);
            // The login and a first small file have to work while the server still answers. The -1
            // returned otherwise is no libcurl code, so a failed preparation is not mistaken for a
            // time-out.
            if (!Connected(uploader.Connect(site->Secret())) ||
                uploader.PutFile((Site() / "a.gif").string(), "a.gif").status !=
                    PutResult::Status::Sent)
                return -1;
            if (test.stopAt < 0) {
                site->StopAnswering();
                return test.run(uploader);
            }
            bool stopped = false;
            // Runs inside the transfer. The size is tested first, so stopped changes only once the
            // mark is reached, and the exchange makes sure the server is stopped a single time
            // however many reports follow.
            const CUploader::Progress stopOnTheWay = [&](std::int64_t sent) {
                if (sent >= test.stopAt && !std::exchange(stopped, true))
                    site->StopAnswering();
            };
            return uploader.PutFile((Site() / "big.gif").string(), "big.gif", stopOnTheWay)
                .errorCode;
        });
        // A generous bound: each step takes about the limit, and giving up
        // the connection up to as long again.
        const bool inTime = ended.wait_for(std::chrono::seconds(30)) == std::future_status::ready;
        EXPECT_TRUE(inTime) << "the step still waits for the server";
        if (!inTime)
            site->Stop(); // lets the step end
        // Comes after Stop in the late case: the broken connection ends the step, and only then
        // can get return.
        EXPECT_EQ(ended.get(), kTimedOut);
        site->Stop();
    }
}

// A second thread plays a visitor who reads the file while it is being replaced. Each read has to
// give the whole old or the whole new content; over FTP the file may not be missing for a moment
// either.
TEST_P(RemoteTest, ReaderOnTheServerMeetsTheOldOrTheNewFileNeverAPart) {
    constexpr std::size_t kSize = 6 << 20;
    // Both contents have the same length, 6291456 + 3 bytes, so the size cannot tell them apart
    // and a mixture is found by comparing the bytes. The endings differ as well as the filling.
    std::string oldBytes(kSize, 'o');
    std::string newBytes(kSize, 'n');
    oldBytes += "old";
    newBytes += "new";
    auto uploader = Connect();
    ASSERT_EQ(Put(*uploader, "big.gif", oldBytes), PutResult::Status::Sent);
    const fs::path target = site->Folder() / "big.gif";
    WriteBytes(Site() / "big.gif", newBytes);

    // The reader reads the file on the server's disk over and over; every
    // half megabyte sent, the sender waits for one whole read, so that
    // reads surely happen while the file is on its way.
    std::mutex mutex;
    // The mutex guards finished, wanted, served and seen. The sender raises wanted to ask for a
    // read, and the reader sets served to the request it has answered.
    std::condition_variable changed;
    bool finished = false;
    int wanted = 0;
    int served = 0;
    std::map<std::string, int> seen; // "old", "new", "missing", "part"
    std::thread reader([&] {
        std::unique_lock<std::mutex> lock(mutex);
        while (!finished) {
            // Noted before the read begins. A read already under way when a request comes in
            // therefore does not answer it: served reaches that number only after a read started
            // later.
            const int request = wanted;
            // Released while the file is read and taken again before the count, so that the sender
            // can place its next request during a long read.
            lock.unlock();
            std::string bytes;
            const bool there = ReadBytes(target, bytes);
            lock.lock();
            ++seen[!there              ? "missing"
                   : bytes == oldBytes ? "old"
                   : bytes == newBytes ? "new"
                                       : "part"];
            served = request;
            changed.notify_all();
        }
    });
    std::int64_t nextRead = 0;
    // With nextRead at 0 the first report asks for a read at once, and the next request follows
    // when 524288 more bytes are sent. Waiting here holds up the transfer, which is what places
    // reads in its middle.
    const CUploader::Progress progress = [&](std::int64_t sent) {
        if (sent < nextRead)
            return;
        nextRead = sent + (512 << 10);
        std::unique_lock<std::mutex> lock(mutex);
        const int request = ++wanted;
        // The wait is bounded, so a reader that gets stuck fails the test and does not hang the
        // upload.
        EXPECT_TRUE(
            changed.wait_for(lock, std::chrono::seconds(10), [&] { return served >= request; }));
    };
    const PutResult result = uploader->PutFile((Site() / "big.gif").string(), "big.gif", progress);
    {
        // Set under the lock because the reader tests it in its loop condition. The reader ends
        // after the read it is busy with, and once it is joined, seen can be used without the
        // lock.
        const std::lock_guard<std::mutex> lock(mutex);
        finished = true;
    }
    reader.join();

    EXPECT_EQ(result.status, PutResult::Status::Sent) << result.errorText;
    EXPECT_EQ(ReadBytes(target), newBytes);
    // Six megabytes hold twelve steps of half a megabyte, so at least 8 reads of the old file
    // leave room for coarser progress reports. Fewer would mean that the new bytes showed up under
    // the final name too early.
    EXPECT_GE(seen["old"], 8);
    EXPECT_EQ(seen["part"], 0);
    // SFTP removes the old file just before the rename.
    if (!site->IsSftp()) {
        EXPECT_EQ(seen["missing"], 0);
    }
}

// What only SFTP does: host keys, key files and logins.
class SftpTest : public UploaderTest {
protected:
    void SetUp() override {
        UploaderTest::SetUp();
        site = std::make_unique<RemoteSite>(UploadProtocol::Sftp, Root());
        ASSERT_EQ(site->Error(), "");
    }

    SshServer& Ssh() { return site->Ssh(); }
    // Counts the requests in sshd's log. The number grows over a test, so callers compare it
    // before and after; it is 0 only as long as the log holds no login.
    int LoginAttempts() { return int(Ssh().Log().count("userauth-request")); }
    // A key the server does not have, as known_hosts holds a key ("ssh-ed25519 AAAA...").
    std::string StrangerKey() {
        const std::string line = ReadBytes(Ssh().StrangerKeyFile().toStdString() + ".pub");
        // The .pub line ends with a comment that known_hosts does not need. Both keys are of the
        // ed25519 kind and so equally long as text, which makes the host key's length the right
        // place to cut.
        return line.substr(0, Ssh().HostKey().size());
    }

    std::unique_ptr<RemoteSite> site;
};

TEST_F(SftpTest, UnknownHostKeyStopsTheLoginUntilTheUserTrustsIt) {
    struct Case {
        std::string knownHosts;
        std::string before; // what the file held, "" for no file
    };
    // The first row needs two folders and the file created. The second has a file whose last line
    // lacks its line end, where a new line simply appended would run into the old one.
    const Case cases[] = {
        {"new folder/ssh/known_hosts", ""},
        {"known_hosts_other", "other.example ssh-ed25519 AAAAC3NzaC1lZDI1NTE5AAAAIH"},
    };
    WriteBytes(Site() / "home.xml", BinaryContent("home"));
    for (const Case& test : cases) {
        SCOPED_TRACE(test.knownHosts);
        const fs::path knownHosts = Root() / test.knownHosts;
        if (!test.before.empty())
            WriteBytes(knownHosts, test.before);
        UploadSettings settings = site->Settings();
        settings.knownHostsFile = knownHosts.string();
        const int attemptsBefore = LoginAttempts();

        // Answering "no" is not trusting: the next Connect asks again.
        for (int round = 0; round < 2; ++round) {
            CUploader uploader(settings);
            const ConnectResult result = uploader.Connect(site->Secret());
            EXPECT_EQ(result.status, ConnectResult::Status::HostKeyUnknown) << result.errorText;
            EXPECT_EQ(result.hostKeyFingerprint, Ssh().HostKeyFingerprint().toStdString());
            EXPECT_EQ(uploader.PutFile((Site() / "home.xml").string(), "home.xml").status,
                      PutResult::Status::TransferFailed);
        }
        // No login request reached sshd in either round, no folder was made and the file is
        // unchanged: the host key is judged before anything else happens.
        EXPECT_EQ(LoginAttempts(), attemptsBefore);
        EXPECT_FALSE(fs::exists(site->Folder()));
        EXPECT_EQ(ReadBytes(knownHosts), test.before);

        // The key to trust is the one offered in the last Connect of the same uploader, so the
        // refused login has to come before TrustOfferedHostKey.
        CUploader uploader(settings);
        EXPECT_EQ(uploader.Connect(site->Secret()).status, ConnectResult::Status::HostKeyUnknown);
        std::string error;
        ASSERT_TRUE(uploader.TrustOfferedHostKey(error)) << error;
        const std::string line = "[127.0.0.1]:" + std::to_string(Ssh().Port()) + " " +
                                 Ssh().HostKey().toStdString() + "\n";
        // For the file without a final line end, one is put in before the new line; for a new file
        // the line stands alone.
        EXPECT_EQ(ReadBytes(knownHosts), test.before + (test.before.empty() ? "" : "\n") + line);
        if (test.before.empty()) {
            // Checked only where the uploader made the file and its folder itself: readable and
            // writable by the owner and closed to everyone else (0600 and 0700).
            EXPECT_EQ(fs::status(knownHosts).permissions() & fs::perms::all,
                      fs::perms::owner_read | fs::perms::owner_write);
            EXPECT_EQ(fs::status(knownHosts.parent_path()).permissions() & fs::perms::all,
                      fs::perms::owner_all);
        }

        const ConnectResult trusted = uploader.Connect(site->Secret());
        EXPECT_TRUE(Connected(trusted)) << trusted.errorText;
        EXPECT_EQ(uploader.PutFile((Site() / "home.xml").string(), "home.xml").status,
                  PutResult::Status::Sent);
        uploader.Close();
        EXPECT_EQ(ReadBytes(site->Folder() / "home.xml"), BinaryContent("home"));
        // The next row expects again that no folder exists after the refused logins.
        fs::remove_all(site->Folder());
    }
}

// known_hosts as OpenSSH reads it: names off port 22 only as "[host]:port",
// hashed names, patterns, "@revoked" and "@cert-authority" lines, and lines
// it cannot read skipped without losing the rest.
TEST_F(SftpTest, KnownHostsLinesCountAsOpenSshReadsThem) {
    using S = ConnectResult::Status;
    const std::string key = Ssh().HostKey().toStdString();
    const std::string port = std::to_string(Ssh().Port());
    const std::string name = "[127.0.0.1]:" + port;
    // A valid key that is not the server's, used where a line has to match the host but not the
    // key.
    const std::string other = StrangerKey();
    const struct {
        const char* what;
        // Put before the port, a 1 makes another one: 2222 becomes 12222. The "ssh-rsa" line keeps
        // the key after its first 12 characters, "ssh-ed25519 ", so the type named in front
        // contradicts the key, and the line has to be skipped.
        std::string lines;
        bool hashed; // names hashed by ssh-keygen -H, as ssh writes them on Debian
        // A matching key on any line wins over a different one before it, and "@revoked" wins over
        // both. A negated name beats the "*" beside it, and a line for a certificate authority
        // does not vouch for a plain key, so both leave the host unknown.
        S expected;
    } cases[] = {
        {"its own line", name + " " + key, false, S::Connected},
        {"hashed", name + " " + key, true, S::Connected},
        {"the port-22 form", "127.0.0.1 " + key, false, S::HostKeyUnknown},
        {"the port-22 form hashed", "127.0.0.1 " + key, true, S::HostKeyUnknown},
        {"another port", "[127.0.0.1]:1" + port + " " + key, false, S::HostKeyUnknown},
        {"one of several names", "shop.example," + name + " " + key, false, S::Connected},
        {"a pattern", "[127.0.0.?]:" + port + " " + key, false, S::Connected},
        {"negated", "*,!" + name + " " + key, false, S::HostKeyUnknown},
        {"after lines that cannot be read",
         "garbage\n@unknown " + name + " " + key + "\n" + name + " ssh-ed25519 AAAA!\n" + name +
             " ssh-rsa " + key.substr(12) + "\n" + name + " " + key,
         false, S::Connected},
        {"revoked", "@revoked " + name + " " + key, false, S::HostKeyRevoked},
        {"revoked beside its trusted line", name + " " + key + "\n@revoked * " + key, false,
         S::HostKeyRevoked},
        {"a certificate authority", "@cert-authority " + name + " " + key, false,
         S::HostKeyUnknown},
        {"another key", name + " " + other, false, S::HostKeyChanged},
        {"another key before its own", name + " " + other + "\n" + name + " " + key, false,
         S::Connected},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteBytes(site->KnownHosts(), c.lines + "\n");
        if (c.hashed) {
            // Hashes the names in place. The comparison copy below is taken after this, so it
            // holds the hashed lines.
            ASSERT_EQ(QProcess::execute(
                          "/usr/bin/ssh-keygen",
                          {"-q", "-H", "-f", QString::fromStdString(site->KnownHosts().string())}),
                      0);
        }
        const std::string before = ReadBytes(site->KnownHosts());
        const int attempts = LoginAttempts();
        CUploader uploader(site->Settings());
        const ConnectResult result = uploader.Connect(site->Secret());
        EXPECT_EQ(result.status, c.expected) << result.errorText;
        // Whatever the reason for stopping, no login request was sent, and the result carries the
        // fingerprint of the key the server offered.
        if (c.expected != S::Connected) {
            EXPECT_EQ(LoginAttempts(), attempts) << "a login was tried";
            EXPECT_EQ(result.hostKeyFingerprint, Ssh().HostKeyFingerprint().toStdString());
        }
        if (c.expected == S::HostKeyRevoked) {
            // A peer that is not the hosting service, described by its settings. The message has
            // to name the revocation, so the user does not take it for a key that is merely new.
            UploadPeer peer;
            peer.settings = site->Settings();
            peer.isService = false;
            EXPECT_NE(ConnectFailureMessage(result, peer).find("revoked"), std::string::npos)
                << ConnectFailureMessage(result, peer);
            std::string error;
            // Unlike an unknown or a changed key, a revoked one cannot be accepted from here, and
            // the attempt leaves the file as it was.
            EXPECT_FALSE(uploader.TrustOfferedHostKey(error));
        }
        EXPECT_EQ(ReadBytes(site->KnownHosts()), before);
    }
}

// Refused before any secret goes; trusted, the new key takes the old one's
// line and every other line of the file stays as it was.
TEST_F(SftpTest, ChangedHostKeyIsRefusedUntilItTakesTheOldKeysLine) {
    WriteBytes(Site() / "home.xml", "home");
    const std::string oldLine = ReadBytes(site->KnownHosts());
    const std::string oldFingerprint = Ssh().HostKeyFingerprint().toStdString();
    // The first line with its line end is 13 characters long, so substr(0, 13) and substr(13)
    // place the old line between it and the rest. The other host has the same old key and must
    // keep it: lines are replaced by host, not by key.
    const std::string others = "# my servers\nshop.example " + Ssh().HostKey().toStdString() +
                               "\n@revoked * " + StrangerKey() + "\n";
    WriteBytes(site->KnownHosts(), others.substr(0, 13) + oldLine + others.substr(13));
    // Wider than the 0600 of a file the uploader creates, so that a rewritten file which loses its
    // permissions shows.
    fs::permissions(site->KnownHosts(), fs::perms::owner_read | fs::perms::owner_write |
                                            fs::perms::group_read | fs::perms::others_read);
    ASSERT_TRUE(Ssh().ChangeHostKey()) << Ssh().Error().toStdString();
    const std::string before = ReadBytes(site->KnownHosts());

    CUploader uploader(site->Settings());
    const ConnectResult result = uploader.Connect(site->Secret());
    EXPECT_EQ(result.status, ConnectResult::Status::HostKeyChanged) << result.errorText;
    EXPECT_EQ(result.hostKeyFingerprint, Ssh().HostKeyFingerprint().toStdString());
    // The result carries both fingerprints, the offered one and the one on file, so the two can be
    // shown side by side.
    EXPECT_EQ(result.knownHostKeyFingerprint, oldFingerprint);
    EXPECT_EQ(LoginAttempts(), 0); // the log starts with the new key
    EXPECT_EQ(uploader.PutFile((Site() / "home.xml").string(), "home.xml").status,
              PutResult::Status::TransferFailed);
    EXPECT_EQ(ReadBytes(site->KnownHosts()), before);
    EXPECT_FALSE(fs::exists(site->Folder()));

    std::string error;
    ASSERT_TRUE(uploader.TrustOfferedHostKey(error)) << error;
    const std::string newLine =
        "[127.0.0.1]:" + std::to_string(Ssh().Port()) + " " + Ssh().HostKey().toStdString() + "\n";
    // The new line stands exactly where the old one was, after the comment and before the other
    // lines, and not at the end of the file.
    EXPECT_EQ(ReadBytes(site->KnownHosts()), others.substr(0, 13) + newLine + others.substr(13));
    EXPECT_EQ(fs::status(site->KnownHosts()).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                  fs::perms::others_read);
    const ConnectResult trusted = uploader.Connect(site->Secret());
    ASSERT_TRUE(Connected(trusted)) << trusted.errorText;
    EXPECT_EQ(uploader.PutFile((Site() / "home.xml").string(), "home.xml").status,
              PutResult::Status::Sent);
}

TEST_F(SftpTest, KeyFilesAndPassphrases) {
    struct Case {
        QString keyFile;
        std::string passphrase;
        ConnectResult::Status expected;
    };
    using S = ConnectResult::Status;
    // A wrong passphrase, none at all, a key the server does not accept and a file that is not
    // there all end as KeyFileRefused, not as LoginRefused, which is what a wrong password gives.
    const Case cases[] = {
        {Ssh().KeyFile(), "", S::Connected},
        {Ssh().PassphraseKeyFile(), SshServer::kPassphrase, S::Connected},
        {Ssh().PassphraseKeyFile(), "wrong", S::KeyFileRefused},
        {Ssh().PassphraseKeyFile(), "", S::KeyFileRefused},
        {Ssh().StrangerKeyFile(), "", S::KeyFileRefused},
        {Ssh().KeyFile() + ".missing", "", S::KeyFileRefused},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.keyFile.toStdString() + " / " + test.passphrase);
        UploadSettings settings = site->Settings();
        settings.keyFile = test.keyFile.toStdString();
        CUploader uploader(settings);
        const ConnectResult result = uploader.Connect(test.passphrase);
        EXPECT_EQ(result.status, test.expected) << result.errorText;
    }
}

TEST_F(SftpTest, PasswordLogin) {
    if (geteuid() != 0)
        GTEST_SKIP() << "sshd run by an ordinary user logs in only that user, by key";
    QString error;
    ASSERT_TRUE(Ssh().AddPasswordUser(error)) << error.toStdString();
    UploadSettings settings = site->Settings();
    settings.user = Ssh().PasswordUser().toStdString();
    // An empty key file is what makes the uploader log in by password.
    settings.keyFile.clear();
    WriteBytes(Site() / "home.xml", BinaryContent("home"));

    CUploader refused(settings);
    EXPECT_EQ(refused.Connect("wrong").status, ConnectResult::Status::LoginRefused);
    CUploader uploader(settings);
    const ConnectResult result = uploader.Connect(Ssh().Password().toStdString());
    ASSERT_TRUE(Connected(result)) << result.errorText;
    EXPECT_EQ(uploader.PutFile((Site() / "home.xml").string(), "home.xml").status,
              PutResult::Status::Sent);
    uploader.Close();
    EXPECT_EQ(ReadBytes(site->Folder() / "home.xml"), BinaryContent("home"));
}

// Listings of the kinds the test servers do not make: old files (a year in
// place of the time), names with runs of spaces, links, other servers' facts.
TEST(RemoteListingTest, NamesSurviveAsListed) {
    using Entries = std::vector<std::tuple<std::string, bool, std::int64_t>>;
    // Turns the entries into tuples, which gtest can compare and print without operators for
    // RemoteEntry.
    const auto flat = [](const std::vector<RemoteEntry>& entries) {
        Entries result;
        for (const RemoteEntry& entry : entries)
            result.emplace_back(entry.name, entry.isFolder, entry.size);
        return result;
    };
    // One space ends the time, so the second one before "leading.xml" belongs to the name. The
    // entries "." and "..", the blank line, the "\r" at a line end and the target of the link are
    // dropped. A folder gets the size -1, and 5000000000 needs more than 32 bits.
    EXPECT_EQ(flat(ParseSftpListing(
                  "drwxr-xr-x    3 shop1    shop1        4096 Dec 19 05:50 .\n"
                  "drwxr-xr-x    9 root     root         4096 Jan  2  2019 ..\n"
                  "-rw-r--r--    1 shop1    shop1          12 Jan  2  2019 old  two  spaces.gif\n"
                  "-rw-r--r--    1 shop1    shop1  5000000000 Dec 19 05:50  leading.xml\r\n"
                  "drwx------    2 shop1    shop1        4096 Dec 19 05:50 images\n"
                  "lrwxrwxrwx    1 shop1    shop1           7 Dec 19 05:50 logo.gif -> a b.gif\n"
                  "\n")),
              (Entries{{"old  two  spaces.gif", false, 12},
                       {" leading.xml", false, 5000000000},
                       {"images", true, -1},
                       {"logo.gif", false, 7}}));
    // The facts end at the first space, so "a; b c.gif" keeps its semicolon. The types are read in
    // either case, and cdir and pdir, the folder itself and its parent, are left out. A line
    // starting with a space has no facts: its name counts as a file of size -1.
    EXPECT_EQ(flat(ParseMlsdListing("Type=cdir;Modify=20261219055034; /www\r\n"
                                    "type=pdir; ..\r\n"
                                    "type=file;size=6;modify=20261219055034; a; b c.gif\r\n"
                                    "TYPE=DIR;UNIX.mode=0755; old pictures\r\n"
                                    "type=OS.unix=symlink;size=7; logo.gif\r\n"
                                    "not a listing line\r\n"
                                    " no facts\r\n")),
              (Entries{{"a; b c.gif", false, 6},
                       {"old pictures", true, -1},
                       {"logo.gif", false, 7},
                       {"no facts", false, -1}}));
}

TEST(RemoteListingTest, NamesThatCouldLeaveTheFolderAreRefused) {
    std::vector<std::string> refused;
    // A backslash, a control character within the name and a leading "~" each keep an entry out of
    // the result. Its name goes to the list given as second argument, so the caller can tell that
    // something was left out.
    const std::vector<RemoteEntry> mlsd =
        ParseMlsdListing("type=file;size=1; ..\\.x.webloom-part\r\n"
                         "type=file;size=1; a\rDELE contact.php\r\n"
                         "type=dir; ~backup\r\n"
                         "type=file;size=1; kept.gif\r\n",
                         &refused);
    ASSERT_EQ(mlsd.size(), 1u);
    EXPECT_EQ(mlsd[0].name, "kept.gif");
    EXPECT_EQ(refused,
              (std::vector<std::string>{"..\\.x.webloom-part", "a\rDELE contact.php", "~backup"}));
    refused.clear();
    const std::vector<RemoteEntry> sftp =
        ParseSftpListing("-rw-r--r--    1 shop1    shop1    1 Dec 19 05:50 a\\..\\b\n"
                         "lrwxrwxrwx    1 shop1    shop1    7 Dec 19 05:50 ~root -> /root\n"
                         "-rw-r--r--    1 shop1    shop1    1 Dec 19 05:50 kept.gif\n",
                         &refused);
    ASSERT_EQ(sftp.size(), 1u);
    EXPECT_EQ(sftp[0].name, "kept.gif");
    // The link is refused by its own name, already cut off before " -> /root".
    EXPECT_EQ(refused, (std::vector<std::string>{"a\\..\\b", "~root"}));
    // MLST names the file by its server's path: the last part must be a name.
    for (const char* path : {"/www/..", "/www/", "/www/~", "/www/a\x01"})
        EXPECT_FALSE(
            ParseMlstReply(std::string("250-Listing\n type=file;size=1; ") + path + "\n250 End."))
            << path;
}

TEST(RemoteListingTest, MlstReplyGivesTheFilesSizeAndTime) {
    // The facts stand on the middle line of the reply, between "250-" and "250 ", and start after
    // a space. The path with its leading "/" is accepted, since its last part is an ordinary name.
    const std::optional<MlstFacts> facts = ParseMlstReply(
        "250-Listing .webloom-manifest\n type=file;size=1234;modify=20261219061234.500; "
        "/.webloom-manifest\n250 End MLST.");
    ASSERT_TRUE(facts);
    EXPECT_EQ(facts->entry.size, 1234);
    // 20806 whole days of 86400 seconds, plus 22354 seconds for 06:12:34. The fraction ".500" is
    // dropped, and the time is read as UTC whatever the machine's time zone.
    EXPECT_EQ(facts->modified, 1797660754); // 2026-12-19 06:12:34 UTC
    EXPECT_FALSE(ParseMlstReply("550 No such file or directory."));
    const std::optional<MlstFacts> undated =
        ParseMlstReply("250-Listing a\n type=file;size=1; a\n250 End.");
    ASSERT_TRUE(undated);
    // A server may leave out the time; -1 marks it as unknown, while the size is still used.
    EXPECT_EQ(undated->modified, -1);
}

} // namespace
