// "webloom --preview SITE.qor" as the real program, with clients that are not
// browsers: it ends when its input ends, whoever is connected, leaves no pages
// behind, and never takes in a body it was not asked for.
#include "tests/support/HttpGet.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/RawConnection.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#include <string>

namespace {

using namespace std::chrono_literals;

// The most memory the process has used so far, in kB; 0 when unknown.
long PeakMemory(qint64 pid) {
    QFile status(QString("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (QByteArray line; !(line = status.readLine()).isEmpty();)
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return 0;
}

class PreviewCommand : public ::testing::Test {
protected:
    void TearDown() override {
        process.closeWriteChannel();
        if (!process.waitForFinished(10000))
            process.kill();
        process.waitForFinished();
    }

    // Starts the program on the tea shop, its standard input a pipe or empty.
    void Start(bool emptyInput = false) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("WEBLOOM_LOG", scratch.filePath("pxlog.txt"));
        environment.insert("WEBLOOM_SETTINGS", scratch.filePath("none.ini"));
        environment.insert("TMPDIR", temp.path()); // where the pages are made
        environment.remove("QT_QPA_PLATFORM");     // must not need a display
        process.setProcessEnvironment(environment);
        if (emptyInput)
            process.setStandardInputFile(QProcess::nullDevice());
        process.start(WEBLOOM_BINARY, {"--preview", QString(WEBLOOM_SOURCE_DIR) +
                                                        "/tests/data/teashop/teashop.qor"});
    }
    // The port of the address the program prints first; 0 when it printed none.
    int Port() {
        while (!process.canReadLine())
            if (!process.waitForReadyRead(30000))
                return 0;
        const std::string address = process.readLine().trimmed().toStdString();
        const std::string prefix = "http://127.0.0.1:";
        return address.rfind(prefix, 0) == 0 ? std::stoi(address.substr(prefix.size())) : 0;
    }
    QStringList LeftInTemp() const {
        return QDir(temp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    }
    void ExpectEndedCleanly() {
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
        EXPECT_EQ(LeftInTemp(), QStringList());
    }

    QTemporaryDir temp;
    QTemporaryDir scratch;
    QProcess process;
};

TEST_F(PreviewCommand, EndsAtOnceWhenItsInputIsEmpty) {
    // Stopping the moment the server has started must work every time.
    for (int run = 0; run < 3; ++run) {
        Start(true);
        ASSERT_TRUE(process.waitForFinished(30000)) << "still serving after run " << run;
        ExpectEndedCleanly();
    }
}

// Stopped by systemd, Ctrl+C or a terminal closed, it still removes its pages.
TEST_F(PreviewCommand, EachStopSignalEndsItCleanly) {
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        Start();
        ASSERT_NE(Port(), 0) << "signal " << signal;
        ::kill(static_cast<pid_t>(process.processId()), signal);
        ASSERT_TRUE(process.waitForFinished(30000)) << "signal " << signal;
        ExpectEndedCleanly();
    }
}

TEST_F(PreviewCommand, EndsWhenItsInputEndsWhileASlowClientHangsOn) {
    Start();
    const int port = Port();
    ASSERT_NE(port, 0);
    RawConnection slow(port);
    ASSERT_TRUE(
        slow.Send("GET / HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) + "\r\nX-Slow: "));
    // Answered after the slow client was accepted, so the program has it by now.
    ASSERT_EQ(HttpGet(port, "/index.html").status, 200);
    process.closeWriteChannel();
    // The client keeps sending a byte each time the program has not ended.
    int trickled = 0;
    for (; trickled < 30 && !process.waitForFinished(1000); ++trickled)
        slow.Send("a");
    ASSERT_LT(trickled, 30) << "the program waits for the slow client";
    ExpectEndedCleanly();
}

TEST_F(PreviewCommand, RefusesAHugeForeignPostBeforeItsBody) {
    Start();
    const int port = Port();
    ASSERT_NE(port, 0);
    const long before = PeakMemory(process.processId());
    RawConnection attacker(port);
    ASSERT_TRUE(attacker.Send("POST / HTTP/1.1\r\nHost: attacker.example\r\n"
                              "Content-Length: 1073741824\r\n\r\n"));
    const std::string megabyte(1 << 20, 'x');
    int sent = 0;
    while (sent < 64 && attacker.Send(megabyte))
        ++sent;
    EXPECT_LT(sent, 64) << "the program took in the body";
    EXPECT_TRUE(attacker.Wait(10s)) << "the program neither answered nor closed";
    EXPECT_LT(PeakMemory(process.processId()) - before, 16 * 1024) << "kB more";
}

} // namespace
