// Recovery copies: written a few seconds after the last change, offered at
// the next start after the program ended without closing the site, and gone
// after a save or a close the user chose.
#include "elements/TextEditor.h"
#include "elements/TextScreen.h"
#include "shell/ChildFrame.h"
#include "shell/CommandIds.h"
#include "shell/DocManager.h"
#include "shell/LumoDoc.h"
#include "shell/MainFrame.h"
#include "shell/RecoveryStore.h"
#include "tests/support/DialogDriving.h"
#include "tests/support/ShellFixture.h"
#include "tests/support/TeaShop.h"
#include "tests/support/TextAccess.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QLockFile>
#include <QProcess>
#include <QSettings>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <csignal>
#include <cstdio>
#include <functional>

namespace {

// What the program and the tests make in the temporary folder.
const QStringList kTemporaryFolders = {"Webloom1-*", "webloom-site-*", "webloom_tests-*"};

const char kQuestionStart[] = "Webloom was not closed properly. Recover the changes to the site "
                              "shop made at ";

class Recovery : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        QSettings(home.filePath("settings.ini"), QSettings::IniFormat)
            .setValue("Editor/RecoverySeconds", 1);
    }
    QString RecoveryFolder() const { return home.filePath("recovery"); }
    // Waits for the copy that follows the last change, as the program's
    // own timer writes it.
    void WaitForCopy() {
        QElapsedTimer guard;
        guard.start();
        while (CRecoveryStore::FindLeftCopies().empty() && guard.elapsed() < 20000) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
            Frame().GetRecoveryStore().Finish();
        }
        ASSERT_EQ(CRecoveryStore::FindLeftCopies().size(), 1u);
    }
    // A saved site "shop", then a change that only the recovery copy holds,
    // then the program's end without closing the site, as at a crash.
    void ChangeThenEndUncleanly() {
        StartNewSite("shop");
        Run(ID_FILE_SAVE);
        saved = ReadFile(SiteFolder("shop") + "/home.xml");
        Type(DocNamed("home"), "heading", "Welcome to Rosie's");
        WaitForCopy();
        Frame().GetRecoveryStore().Finish();
        Restart();
        modal.ClearMessages();
    }
    bool Offered() const {
        return std::any_of(modal.Messages().begin(), modal.Messages().end(),
                           [](const auto& shown) { return shown.text.startsWith(kQuestionStart); });
    }

    QString saved;
};

TEST_F(Recovery, RecoverBringsBackWhatWasTypedAndSaveKeepsIt) {
    ChangeThenEndUncleanly();
    EXPECT_EQ(ReadFile(SiteFolder("shop") + "/home.xml"), saved); // the site is as saved
    modal.QueueAnswer(platform::Answer::Yes);
    QueueBanner(false);   // a one-page site without a banner asks again, as at any open
    ASSERT_TRUE(Start()); // no start dialog: the recovered site opens instead
    EXPECT_TRUE(Offered()) << Messages().join('\n').toStdString();
    ASSERT_EQ(Frame().GetDocCount(), 1);
    EXPECT_EQ(ShownText(*Text(DocNamed("home"), "heading")), "Welcome to Rosie's");
    EXPECT_TRUE(DocNamed("home")->IsModified());
    EXPECT_EQ(DocNamed("home")->GetTitle(), "shop/home");
    Settle();
    // In front and filling the window, as any opened site's home page.
    EXPECT_EQ(ActiveDoc(), DocNamed("home"));
    EXPECT_TRUE(app->GetDocManager().GetFrame(DocNamed("home"))->isMaximized());
    EXPECT_EQ(ReadFile(SiteFolder("shop") + "/home.xml"), saved); // only a save changes it

    Run(ID_FILE_SAVE);
    EXPECT_TRUE(ReadFile(SiteFolder("shop") + "/home.xml").contains("Welcome to Rosie's"));
    EXPECT_TRUE(ReadFile(SiteFolder("shop") + "/shop.qor").contains("home.xml"));
    EXPECT_TRUE(CRecoveryStore::FindLeftCopies().empty());
}

TEST_F(Recovery, ASiteSavedSinceIsRecoveredOverOnlyWhenConfirmed) {
    ChangeThenEndUncleanly();
    QFile page(SiteFolder("shop") + "/home.xml");
    ASSERT_TRUE(page.open(QIODevice::ReadWrite)); // saved by another program
    page.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime);
    page.close();
    modal.QueueAnswer(platform::Answer::Yes); // Recover
    modal.QueueAnswer(platform::Answer::No);  // but not over the newer files
    QueueStart(false);
    modal.QueueFile("");
    ASSERT_TRUE(Start());
    ASSERT_TRUE(Offered());
    EXPECT_TRUE(Messages()[0].contains("The site has been saved since then"));
    EXPECT_TRUE(Messages()[1].startsWith("Open the recovered pages over the newer files"));
    EXPECT_EQ(DocNamed("home"), nullptr);
    EXPECT_EQ(CRecoveryStore::FindLeftCopies().size(), 1u); // still there for later
}

TEST_F(Recovery, LaterKeepsTheCopyAndDiscardRemovesIt) {
    ChangeThenEndUncleanly();
    modal.QueueAnswer(platform::Answer::Cancel); // Later
    QueueStart(true);
    QueueSiteName("other");
    QueueStyle(0);
    QueueBanner(false);
    ASSERT_TRUE(Start());
    EXPECT_TRUE(Offered());
    EXPECT_EQ(CRecoveryStore::FindLeftCopies().size(), 1u);

    Restart();
    modal.ClearMessages();
    modal.QueueAnswer(platform::Answer::No); // Discard
    QueueStart(true);
    QueueSiteName("third");
    QueueStyle(0);
    QueueBanner(false);
    ASSERT_TRUE(Start());
    EXPECT_TRUE(Offered());
    EXPECT_TRUE(CRecoveryStore::FindLeftCopies().empty());
}

// Typing that never pauses as long as the interval still gets its copy.
TEST_F(Recovery, TypingWithoutAPauseStillGetsACopy) {
    StartNewSite("shop");
    CTextEditor* editor = Text(DocNamed("home"), "heading")->BeginEditing();
    QTimer keys; // a key every fifth of the one-second interval
    QObject::connect(&keys, &QTimer::timeout, editor, [editor] { editor->insertPlainText("x"); });
    keys.start(200);
    WaitForCopy();
    keys.stop();
}

// Later keeps the copy even when the site is opened and closed meanwhile.
TEST_F(Recovery, ACopyLeftForLaterOutlivesACleanOpenAndClose) {
    ChangeThenEndUncleanly();
    modal.QueueAnswer(platform::Answer::Cancel); // Later
    QueueStart(false);
    modal.QueueFile(SiteFolder("shop") + "/shop.qor");
    QueueBanner(false);
    ASSERT_TRUE(Start());
    ASSERT_NE(DocNamed("home"), nullptr);
    CloseSite(); // nothing changed in this run
    Frame().GetRecoveryStore().Finish();
    EXPECT_EQ(CRecoveryStore::FindLeftCopies().size(), 1u);
}

TEST_F(Recovery, ACloseTheUserChoseLeavesNoCopy) {
    StartNewSite("shop");
    Type(DocNamed("home"), "heading", "Welcome");
    WaitForCopy();
    CloseSite(); // answered No
    Frame().GetRecoveryStore().Finish();
    EXPECT_TRUE(CRecoveryStore::FindLeftCopies().empty());
}

// The program itself, run by this test binary in a child process that the
// test kills or stops: WEBLOOM_CHILD_HOME names the home folder the two
// share, and WEBLOOM_CHILD_SCENARIO what the child does before it says so on
// stdout. The child's temporary folder is in that home, so that whatever a
// killed child leaves there goes with the test's own folder.
class KilledProgram : public Recovery {
protected:
    bool IsChild() const { return qEnvironmentVariableIsSet("WEBLOOM_CHILD_SCENARIO"); }
    // The child's part: a saved shop, then a typed text and a new product.
    void RunChild() {
        const QString shared = qEnvironmentVariable("WEBLOOM_CHILD_HOME");
        qputenv("HOME", shared.toUtf8());
        qputenv("XDG_CONFIG_HOME", (shared + "/.config").toUtf8());
        qputenv("WEBLOOM_SETTINGS", (shared + "/settings.ini").toUtf8());
        qputenv("WEBLOOM_LOG", (shared + "/pxlog.txt").toUtf8());
        const QString scenario = qEnvironmentVariable("WEBLOOM_CHILD_SCENARIO");
        StartNewSite("shop");
        QueueStyle(4, "products");
        Run(ID_FILE_NEW);
        Run(ID_FILE_SAVE);
        if (scenario == "stopped")
            Run(ID_PREVIEW_SITE); // its web pages wait in a temporary folder while served
        Type(DocNamed("home"), "heading", "Typed before the kill");
        modal.QueueDialog([](QDialog& dialog) {
            dialog.findChild<QLineEdit*>("productName")->setText("Tea pot");
            dialog.findChild<QLineEdit*>("productCode")->setText("A100");
            dialog.findChild<QLineEdit*>("price")->setText("9.99");
            Press(dialog, "OK");
        });
        Run(ID_ADD_PRODUCT);
        if (scenario == "copied")
            WaitForCopy();
        std::printf("ready\n");
        std::fflush(stdout);
        if (scenario == "stopped") {
            EXPECT_EQ(app->Run(), 0); // until the stop signal
            return;
        }
        for (;;) // until killed
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 1000);
    }
    // Starts the child and waits until it is ready.
    void StartChild(const char* scenario, int recoverySeconds) {
        QSettings(home.filePath("settings.ini"), QSettings::IniFormat)
            .setValue("Editor/RecoverySeconds", recoverySeconds);
        ASSERT_TRUE(QDir().mkpath(ChildTemp()));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("WEBLOOM_CHILD_SCENARIO", scenario);
        environment.insert("WEBLOOM_CHILD_HOME", home.path());
        environment.insert("TMPDIR", ChildTemp());
        child.setProcessEnvironment(environment);
        child.setWorkingDirectory(home.path()); // earlier tests may have left a folder gone
        child.start(QCoreApplication::applicationFilePath(),
                    {"--gtest_filter=" +
                     QString::fromStdString(
                         testing::UnitTest::GetInstance()->current_test_info()->test_case_name()) +
                     "." + testing::UnitTest::GetInstance()->current_test_info()->name()});
        ASSERT_TRUE(child.waitForStarted());
        QByteArray said;
        while (!said.contains("ready\n") && child.state() == QProcess::Running)
            if (child.waitForReadyRead(60000))
                said += child.readAllStandardOutput();
        ASSERT_TRUE(said.contains("ready\n"))
            << said.toStdString() << child.readAllStandardError().toStdString();
    }
    void RunAndKill(const char* scenario, int recoverySeconds) {
        StartChild(scenario, recoverySeconds);
        kill(static_cast<pid_t>(child.processId()), SIGKILL);
        child.waitForFinished(-1);
        ASSERT_EQ(child.exitStatus(), QProcess::CrashExit);
    }
    QString ChildTemp() const { return home.filePath("tmp"); }

    QProcess child;
};

TEST_F(KilledProgram, RecoversWhatTheCopyHeld) {
    if (IsChild())
        return RunChild();
    RunAndKill("copied", 1);
    const QString folder = SiteFolder("shop");
    EXPECT_FALSE(ReadFile(folder + "/home.xml").contains("Typed before the kill"));
    modal.QueueAnswer(platform::Answer::Yes); // Recover
    ASSERT_TRUE(Start());
    EXPECT_TRUE(Offered()) << Messages().join('\n').toStdString();
    ASSERT_EQ(Frame().GetDocCount(), 2);
    Run(ID_FILE_SAVE);
    EXPECT_TRUE(ReadFile(folder + "/home.xml").contains("Typed before the kill"));
    EXPECT_TRUE(ReadFile(folder + "/CatalogueData.xml").contains("<PRODUCT NAME=\"A100\""));
    EXPECT_TRUE(ReadFile(folder + "/shop.qor").contains("products.xml"));
}

TEST_F(KilledProgram, BeforeTheFirstCopyTheSiteIsAsSaved) {
    if (IsChild())
        return RunChild();
    RunAndKill("changed", 3600);
    const QString index = SiteFolder("shop") + "/shop.qor";
    QueueStart(false);
    modal.QueueFile(index);
    ASSERT_TRUE(Start());
    EXPECT_FALSE(Offered());
    ASSERT_EQ(Frame().GetDocCount(), 2);
    EXPECT_EQ(ShownText(*Text(DocNamed("home"), "heading")).contains("kill"), false);
    EXPECT_FALSE(ReadFile(SiteFolder("shop") + "/CatalogueData.xml").contains("A100"));
}

// A desktop logging out or systemd stopping the program: it ends as after a
// close nobody chose, without a question, keeping what was typed in a
// recovery copy and nothing else: the site as saved, its lock released, no
// temporary folder (the preview's pages, the child's own home) left.
TEST_F(KilledProgram, AStopSignalKeepsTheChangesAndLeavesNothingBehind) {
    if (IsChild())
        return RunChild();
    StartChild("stopped", 3600); // the program's timer writes no copy meanwhile
    ASSERT_EQ(QDir(ChildTemp()).entryList({"webloom-site-*"}, QDir::Dirs).size(), 1);
    kill(static_cast<pid_t>(child.processId()), SIGTERM);
    child.waitForFinished(-1);
    ASSERT_EQ(child.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child.exitCode(), 0) << child.readAllStandardOutput().toStdString();
    const std::vector<CRecoveryStore::LeftCopy> copies = CRecoveryStore::FindLeftCopies();
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_TRUE(ReadFile(copies[0].folder + "/home.xml").contains("Typed before the kill"));
    EXPECT_TRUE(ReadFile(copies[0].folder + "/CatalogueData.xml").contains("A100"));
    EXPECT_FALSE(ReadFile(SiteFolder("shop") + "/home.xml").contains("Typed before the kill"));
    EXPECT_FALSE(QFile::exists(SiteFolder("shop") + "/webloom.lock"));
    EXPECT_EQ(QDir(ChildTemp()).entryList(kTemporaryFolders, QDir::AllEntries), QStringList());
}

// The real program, stopped by each signal that a desktop, systemd or a
// terminal sends, wherever it is: it ends with 0 and leaves neither the
// site's lock nor a temporary folder.
class StoppedProgram : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home.isValid());
        ASSERT_TRUE(QDir().mkpath(Temp()));
        teashop::Copy(Site());
    }
    QString Site() const { return home.filePath("Documents/QORWebloom/teashop"); }
    QString Temp() const { return home.filePath("tmp"); }
    void Start(const QStringList& arguments) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("HOME", home.path());
        environment.insert("XDG_CONFIG_HOME", home.filePath(".config"));
        environment.insert("WEBLOOM_SETTINGS", home.filePath("settings.ini"));
        environment.insert("WEBLOOM_LOG", home.filePath("pxlog.txt"));
        environment.insert("TMPDIR", Temp());
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        program.setProcessEnvironment(environment);
        program.start(WEBLOOM_BINARY, arguments);
    }

    QTemporaryDir home;
    QProcess program;
};

TEST_F(StoppedProgram, EndsCleanlyWhereverItIs) {
    const QString lock = Site() + "/webloom.lock";
    const auto dialogShown = [this] {
        QFile log(home.filePath("pxlog.txt"));
        return log.open(QIODevice::ReadOnly) && log.readAll().contains("AppStart dialog");
    };
    const auto siteOpen = [&lock] {
        return QFile::exists(lock);
    };
    const struct {
        const char* where;
        QStringList arguments;
        std::function<bool()> ready;
        int signal;
    } cases[] = {
        {"at the start dialog", {}, dialogShown, SIGTERM},
        {"with a site open", {Site() + "/teashop.qor"}, siteOpen, SIGTERM},
        {"with a site open", {Site() + "/teashop.qor"}, siteOpen, SIGINT},
        {"with a site open", {Site() + "/teashop.qor"}, siteOpen, SIGHUP},
    };
    for (const auto& each : cases) {
        QFile::remove(home.filePath("pxlog.txt"));
        Start(each.arguments);
        ASSERT_TRUE(QTest::qWaitFor(each.ready, 30000)) << each.where;
        kill(static_cast<pid_t>(program.processId()), each.signal);
        ASSERT_TRUE(program.waitForFinished(30000)) << each.where << ", signal " << each.signal;
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << each.where << each.signal;
        EXPECT_EQ(program.exitCode(), 0) << each.where << ", signal " << each.signal;
        EXPECT_FALSE(QFile::exists(lock)) << each.where << ", signal " << each.signal;
        EXPECT_EQ(QDir(Temp()).entryList(kTemporaryFolders, QDir::AllEntries), QStringList())
            << each.where << ", signal " << each.signal;
    }
}

// Killed while writing: the copy has no manifest and is never offered.
TEST_F(Recovery, ACopyCutShortIsNotOffered) {
    QDir().mkpath(RecoveryFolder() + "/0123456789abcdef/copy-0000000000000001");
    QFile page(RecoveryFolder() + "/0123456789abcdef/copy-0000000000000001/home.xml");
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.write("<PAGE NAME=\"home\"");
    page.close();
    EXPECT_TRUE(CRecoveryStore::FindLeftCopies().empty());
    StartNewSite("shop"); // the start dialog comes with no question before it
    EXPECT_FALSE(Offered());
}

// A copy is written back to the folder its manifest names, under the name it
// gives: a manifest edited to name another site is never offered, and the
// copy is left where it is.
TEST_F(Recovery, ACopyIsOfferedOnlyForTheSiteItWasMadeFrom) {
    StartNewSite("other");
    Run(ID_FILE_SAVE);
    CloseSite();
    Restart();
    ChangeThenEndUncleanly();
    QDirIterator found(RecoveryFolder(), {"recovery.txt"}, QDir::Files,
                       QDirIterator::Subdirectories);
    ASSERT_TRUE(found.hasNext());
    const QString manifest = found.next();
    const QString made = ReadFile(manifest);
    const auto encoded = [](const QString& text) {
        return QString::fromLatin1(QUrl::toPercentEncoding(text));
    };
    const struct {
        const char* line;
        QString tampered;
    } cases[] = {
        {"SiteName=", "SiteName=" + encoded("../other/other")},
        {"SiteFolder=", "SiteFolder=" + encoded(SiteFolder("other"))}, // stays for the start
    };
    for (const auto& each : cases) {
        QStringList lines = made.split('\n');
        for (QString& line : lines) {
            if (line.startsWith(each.line))
                line = each.tampered;
        }
        QFile file(manifest);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(lines.join('\n').toLatin1());
        file.close();
        EXPECT_TRUE(CRecoveryStore::FindLeftCopies().empty()) << each.line;
        EXPECT_TRUE(QFile::exists(manifest)) << each.line;
    }
    const QString others = ReadFile(SiteFolder("other") + "/home.xml");
    QueueStart(false);
    modal.QueueFile("");
    ASSERT_TRUE(Start());
    EXPECT_FALSE(Offered());
    EXPECT_EQ(ReadFile(SiteFolder("other") + "/home.xml"), others);
}

// A process that has ended, for locks and markers left behind by it.
qint64 EndedProcess() {
    QProcess shell;
    shell.start("/bin/sh", {"-c", "echo $$"});
    shell.waitForFinished(-1);
    return shell.readAllStandardOutput().trimmed().toLongLong();
}

class OneProgramPerSite : public ShellFixture {
protected:
    QString LockPath() { return SiteFolder("shop") + "/webloom.lock"; }
    void SavedSiteClosed() {
        StartNewSite("shop");
        Run(ID_FILE_SAVE);
        CloseSite();
        modal.ClearMessages();
    }
    // The lock of "shop" as a program that has ended left it.
    void LeaveEndedProgramsLock() {
        QByteArray left;
        {
            QLockFile taken(LockPath());
            ASSERT_TRUE(taken.tryLock(0));
            QFile file(LockPath());
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            left = file.readAll();
        }
        left = QByteArray::number(EndedProcess()) + left.mid(left.indexOf('\n'));
        QFile file(LockPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(left);
    }
};

TEST_F(OneProgramPerSite, ASiteOpenElsewhereIsRefusedOrOpenedReadOnly) {
    SavedSiteClosed();
    QLockFile other(LockPath()); // as another program holds it
    ASSERT_TRUE(other.tryLock(0));
    modal.QueueAnswer(platform::Answer::No);
    OpenSite("shop");
    ASSERT_EQ(Messages().size(), 1);
    EXPECT_TRUE(Messages()[0].startsWith("This site is already open in Webloom (process " +
                                         QString::number(QCoreApplication::applicationPid()) +
                                         " on " + QSysInfo::machineHostName() + ")."))
        << Messages()[0].toStdString();
    EXPECT_EQ(DocNamed("home"), nullptr);

    modal.QueueAnswer(platform::Answer::Yes); // read-only
    QueueBanner(false);                       // a one-page site without a banner asks at every open
    OpenSite("shop");
    ASSERT_NE(DocNamed("home"), nullptr);
    Type(DocNamed("home"), "heading", "Typed in the second window");
    modal.ClearMessages();
    Run(ID_FILE_SAVE);
    ASSERT_EQ(Messages().size(), 1);
    EXPECT_TRUE(Messages()[0].startsWith("This site is open read-only here"));
    EXPECT_FALSE(ReadFile(SiteFolder("shop") + "/home.xml").contains("second window"));
}

TEST_F(OneProgramPerSite, ALockLeftByAnEndedProgramIsTakenOver) {
    SavedSiteClosed();
    LeaveEndedProgramsLock();
    QueueBanner(false);
    OpenSite("shop");
    EXPECT_EQ(Messages(), QStringList());
    EXPECT_NE(DocNamed("home"), nullptr);
    QLockFile other(LockPath());
    EXPECT_FALSE(other.tryLock(0)); // this program holds it now
}

// Saved as a copy over it, the site moves its hold there.
TEST_F(OneProgramPerSite, SaveAsTakesOverALockLeftByAnEndedProgram) {
    SavedSiteClosed();
    LeaveEndedProgramsLock();
    QueueSiteName("mine");
    QueueStyle(0);
    QueueBanner(false);
    Run(ID_NEW_SITE);
    modal.ClearMessages();
    modal.QueueFile(SiteFolder("shop"));
    Run(ID_FILE_SAVE_AS);
    EXPECT_EQ(Messages(),
              QStringList{"A folder has been created for your site:\n\n" + SiteFolder("shop")});
    EXPECT_EQ(StatusShown(), "Site saved...");
    QLockFile shop(LockPath());
    EXPECT_FALSE(shop.tryLock(0)); // this program holds it now
    QLockFile mine(SiteFolder("mine") + "/webloom.lock");
    EXPECT_TRUE(mine.tryLock(0)); // and no longer the one it came from
}

TEST_F(Recovery, TheLogOfARunThatDidNotEndCleanlyIsKept) {
    QFile log(home.filePath("pxlog.txt"));
    ASSERT_TRUE(log.open(QIODevice::WriteOnly));
    log.write("what led to the crash\n");
    log.close();
    QFile marker(home.filePath("pxlog.txt.running"));
    ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
    marker.write(QByteArray::number(EndedProcess()));
    marker.close();
    StartNewSite("shop");
    EXPECT_EQ(ReadFile(home.filePath("pxlog-previous.txt")), "what led to the crash\n");
    EXPECT_FALSE(ReadFile(home.filePath("pxlog.txt")).contains("what led"));
    app.reset(); // a clean end
    EXPECT_FALSE(QFile::exists(home.filePath("pxlog.txt.running")));
}

} // namespace
