// Upload Site as a shop owner uses it: the site's files sent to a real FTP
// server on this machine, the page checks, the password dialog, the messages
// of a failed upload and the preview of the published site.
#include "model/AppServices.h"
#include "shell/ChildFrame.h"
#include "shell/CommandIds.h"
#include "shell/DocManager.h"
#include "shell/MainFrame.h"
#include "shop/Uploader.h"
#include "tests/support/DialogDriving.h"
#include "tests/support/FtpServer.h"
#include "tests/support/FullDisk.h"
#include "tests/support/HttpGet.h"
#include "tests/support/ShellFixture.h"
#include "tests/support/SshServer.h"
#include "tests/support/TestPictures.h"

#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <map>
#include <sys/stat.h>

namespace {

// The password the test server accepts. The log is searched for it as well, to see that it was not
// written there.
const char kPassword[] = "tea-and-scones";

// Clicks the upload's Cancel button once it has been added to the status bar.
class CancelWhenShown : public QObject {
public:
    // Qt drops an event filter when the filter object is destroyed, so the button is clicked only
    // while this object is in scope.
    explicit CancelWhenShown(QStatusBar& bar) { bar.installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // ChildPolished comes later than ChildAdded, when the button is fully built and its object
        // name can be read. The flag keeps a second such event from clicking twice.
        if (event->type() == QEvent::ChildPolished && !clicked_) {
            auto* child = static_cast<QChildEvent*>(event)->child();
            if (child->objectName() == "cancelUpload") {
                clicked_ = true;
                auto* cancel = static_cast<QPushButton*>(child);
                // The click waits for the event loop, so it does not happen in the middle of the
                // status bar's own event. With the button as the timer's context, the call is
                // dropped if the button is deleted first.
                QTimer::singleShot(0, cancel,
                                   [cancel] { QTest::mouseClick(cancel, Qt::LeftButton); });
            }
        }
        // The event goes on to the status bar; this class only looks at it.
        return QObject::eventFilter(watched, event);
    }

private:
    bool clicked_ = false;
};

class Upload : public ShellFixture {
protected:
    void TearDown() override {
        server.reset();
        ShellFixture::TearDown();
    }
    // A server for the site's account, and the Hosting settings pointing at
    // it; stopAt as FtpServer's.
    void StartServer(const QString& user, const QString& stopAt = {}) {
        QDir().mkpath(ServerHome());
        server = std::make_unique<FtpServer>(user, kPassword, ServerHome(),
                                             FtpServer::Security::Plain, stopAt);
        ASSERT_EQ(server->Error().toStdString(), "");
        QSettings settings(home.filePath("settings.ini"), QSettings::IniFormat);
        settings.beginGroup("Hosting");
        settings.setValue("FtpHost", "127.0.0.1");
        settings.setValue("ServiceHost", "127.0.0.1");
        settings.setValue("FtpPort", server->Port());
        settings.setValue("Tls", "off");
        settings.setValue("FtpTimeout", 5);
    }
    QString ServerHome() const { return home.filePath("server"); }
    static void TypePasswordAndUpload(QDialog& dialog, const QString& password) {
        for (QLineEdit* box : dialog.findChildren<QLineEdit*>()) {
            if (box->echoMode() == QLineEdit::Password)
                box->setText(password);
        }
        Press(dialog, "&Upload");
    }
    void QueuePassword(const QString& password) {
        modal.QueueDialog([password](QDialog& dialog) { TypePasswordAndUpload(dialog, password); });
    }
    void QueuePreview(const QString& button) {
        modal.QueueDialog([button](QDialog& dialog) { Press(dialog, button); });
    }
    QString Status() { return Frame().statusBar()->currentMessage(); }
    // images/p0.gif, p1.gif ... in shop1, each of its own size.
    bool WritePictures(int count) {
        for (int i = 0; i < count; ++i) {
            if (!testpictures::WriteGif(SiteFolder("shop1") + QString("/images/p%1.gif").arg(i),
                                        QSize(8 + i, 8)))
                return false;
        }
        return true;
    }
    void PublishSite() {
        QueuePassword(kPassword);
        QueuePreview("&Cancel");
        Run(ID_UPLOAD_SITE);
        ASSERT_EQ(Status(), "Site Uploaded") << Messages().join("\n").toStdString();
        modal.ClearMessages();
    }
    // Every file on the server by name, with its inode: a file sent anew is
    // renamed into place, so it gets a new one.
    std::map<QString, ino_t> ServerFiles() const {
        std::map<QString, ino_t> files;
        QDirIterator entry(ServerHome(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (entry.hasNext()) {
            const QString path = entry.next();
            struct stat status {};
            if (stat(path.toLocal8Bit().constData(), &status) == 0)
                files[QDir(ServerHome()).relativeFilePath(path)] = status.st_ino;
        }
        return files;
    }
    // The names whose file is new or another since the listing before.
    static QStringList Changed(const std::map<QString, ino_t>& before,
                               const std::map<QString, ino_t>& after) {
        QStringList changed;
        for (const auto& [name, inode] : after) {
            const auto old = before.find(name);
            if (old == before.end() || old->second != inode)
                changed << name;
        }
        return changed;
    }

    std::unique_ptr<FtpServer> server;
};

TEST_F(Upload, SiteArrivesAndThePublishedSiteIsOffered) {
    StartNewSite("shop1");
    QueueStyle(1, "about us");
    Run(ID_FILE_NEW);
    // A blank and a "#" in the name, characters that would break an address if they were not
    // escaped on the way.
    ASSERT_TRUE(
        testpictures::WriteGif(SiteFolder("shop1") + "/images/tea pot #1.gif", QSize(8, 8)));
    StartServer("shop1");
    QueuePassword(kPassword);
    QueuePreview("&Preview");
    Run(ID_UPLOAD_SITE);
    EXPECT_EQ(Messages(), QStringList());
    // The site's own files have to arrive with the same content as at home.
    for (const QString& name : {QString("home.xml"), QString("about_us.xml"),
                                QString("stdmain1_nav.xml"), QString("images/tea pot #1.gif")})
        EXPECT_EQ(ReadFile(ServerHome() + "/" + name), ReadFile(SiteFolder("shop1") + "/" + name))
            << name.toStdString();
    // The site's project file is kept at home.
    EXPECT_FALSE(QFile::exists(ServerHome() + "/shop1.qor"));
    // The web pages go beside the site's files.
    for (const QString& name : {QString("index.html"), QString("about_us.html"),
                                QString("favicon.ico"), QString(".htaccess")})
        EXPECT_TRUE(QFile::exists(ServerHome() + "/" + name)) << name.toStdString();
    // The middle part of these names is not fixed, so they are found by pattern: one stylesheet
    // and one script.
    EXPECT_EQ(QDir(ServerHome() + "/assets").entryList({"site.*.css", "site.*.js"}).size(), 2);
    EXPECT_EQ(Status(), "Site Uploaded");
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0], QUrl("http://www.shop1.skyvane.example/"));
    EXPECT_TRUE(Enabled(ID_FILE_SAVE)); // the other commands are back
    EXPECT_FALSE(ReadFile(home.filePath("pxlog.txt")).contains(kPassword));
}

TEST_F(Upload, PreviewOnThisComputerServesThePagesJustSent) {
    StartNewSite("shop1");
    StartServer("shop1");
    QueuePassword(kPassword);
    QueuePreview("Preview on this c&omputer");
    Run(ID_UPLOAD_SITE);
    // The address is only collected by the fixture, not opened in a browser, so the test fetches
    // the page itself. The local web server therefore has to be running still after the upload
    // command has returned.
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0].host(), "127.0.0.1");
    const HttpReply page = HttpGet(opened[0].toString().toStdString());
    EXPECT_EQ(page.status, 200);
    // Compared with the file on the FTP server, so the local preview shows the very page that was
    // sent.
    EXPECT_EQ(QByteArray::fromStdString(page.body),
              ReadFile(ServerHome() + "/index.html").toUtf8());
}

TEST_F(Upload, WrongPasswordGivesOneMessageAndNoPreview) {
    StartNewSite("shop1");
    StartServer("shop1");
    QueuePassword("not the password");
    Run(ID_UPLOAD_SITE);
    // No preview answer is queued, because a failed login must end the upload before that dialog.
    ASSERT_EQ(Messages().size(), 1);
    EXPECT_TRUE(Messages()[0].startsWith("Login has failed.")) << Messages()[0].toStdString();
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(Upload, RenamedSiteLogsInUnderItsNewName) {
    StartNewSite("shop1");
    // The server knows only shop2, so a login under the old name would be turned away.
    StartServer("shop2");
    const QString renamed = home.filePath("Documents/QORWebloom/shop2");
    // Queued first, although its dialog opens from inside the password dialog that is queued next;
    // by then it must be ready.
    modal.QueueFile(renamed); // the Save As of Rename Site
    modal.QueueDialog([](QDialog& dialog) {
        Press(dialog, "&Rename Site");
        // The same password dialog goes on after the rename, and the login has to use the new name
        // without its being opened again.
        TypePasswordAndUpload(dialog, kPassword);
    });
    QueuePreview("&Cancel");
    Run(ID_UPLOAD_SITE);
    EXPECT_EQ(Status(), "Site Uploaded");
    // At least one, since how many connections an upload makes is not the point here.
    EXPECT_GE(server->Count("LOGIN shop2"), 1);
    EXPECT_EQ(server->Count("LOGIN shop1"), 0);
    EXPECT_TRUE(QFile::exists(ServerHome() + "/home.xml"));
}

TEST_F(Upload, CancelStopsBeforeEveryFileIsSent) {
    StartNewSite("shop1");
    // Gives the upload enough files that some are still waiting when the click comes.
    ASSERT_TRUE(WritePictures(3));
    StartServer("shop1");
    QueuePassword(kPassword);
    // The Cancel button of the status bar, pressed as soon as the upload
    // shows it and lets the window handle events.
    CancelWhenShown cancelling(*Frame().statusBar());
    Run(ID_UPLOAD_SITE);
    ASSERT_FALSE(Messages().isEmpty());
    EXPECT_TRUE(Messages().last().startsWith("Upload cancelled:"))
        << Messages().last().toStdString();
    // The last of the three pictures is still missing, so the upload stopped with work left.
    EXPECT_FALSE(QFile::exists(ServerHome() + "/images/p2.gif"));
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(Upload, PageChecksComeInTheirOrderAfterSaving) {
    StartNewSite("shop1");
    QueueStyle(4, "products");
    Run(ID_FILE_NEW);
    // No server is started: the page check has to end the command before a connection is needed.
    Run(ID_UPLOAD_SITE); // no dialog: a catalogue without a basket page
    EXPECT_EQ(Messages(), QStringList{"You need to create a shopping basket page.\nClick "
                                      "File->New Page and select shopping basket."});
    EXPECT_TRUE(QFile::exists(SiteFolder("shop1") + "/CatalogueData.xml")); // saved first
}

TEST_F(Upload, BasketWithoutCatalogueAndSiteWithoutHomeAreRefused) {
    StartNewSite("shop1");
    QueueStyle(5);
    // The new basket page opens its details dialog, which has to be answered although the details
    // do not matter here.
    modal.QueueDialog([](QDialog& dialog) { Press(dialog, "&Cancel"); }); // e-commerce details
    Run(ID_FILE_NEW);
    modal.ClearMessages();
    Run(ID_UPLOAD_SITE);
    EXPECT_EQ(Messages(), QStringList{"You need to create a catalogue page.\nClick File->New "
                                      "Page and select catalogue."});

    // Without the shop pages and without "home".
    CloseSite();
    // The second half starts with a fresh application, so nothing of the first site is left in it.
    Restart();
    StartNewSite("shop2");
    QueueStyle(0, "about");
    Run(ID_FILE_NEW);
    // Closing a page's window deletes the page, and that is confirmed first.
    modal.QueueAnswer(platform::Answer::Yes);
    // Closed through its own frame, because the menu command works on the page in front, and that
    // is "about".
    app->GetDocManager().GetFrame(DocNamed("home"))->close();
    Settle();
    ASSERT_EQ(DocNamed("home"), nullptr);
    modal.ClearMessages();
    Run(ID_UPLOAD_SITE);
    ASSERT_EQ(Messages().size(), 1);
    EXPECT_TRUE(Messages()[0].startsWith("Your site doesn't have a home page."))
        << Messages()[0].toStdString();
}

TEST_F(Upload, FileThatCannotBeSentIsReportedAndTheRestArrives) {
    StartNewSite("shop1");
    // A folder where a picture is expected: it cannot be sent as a file, which gives the upload
    // exactly one failure.
    QDir().mkpath(SiteFolder("shop1") + "/images/holiday");
    ASSERT_TRUE(testpictures::WriteGif(SiteFolder("shop1") + "/images/cake.gif", QSize(8, 8)));
    StartServer("shop1");
    QueuePassword(kPassword);
    Run(ID_UPLOAD_SITE);
    // At least the error for the one item and the closing summary, which comes last and names what
    // is missing.
    ASSERT_GE(Messages().size(), 2);
    EXPECT_TRUE(Messages()[0].startsWith("File Transfer Error ")) << Messages()[0].toStdString();
    EXPECT_TRUE(Messages().last().startsWith("Site not fully uploaded: 1 of"))
        << Messages().last().toStdString();
    EXPECT_TRUE(Messages().last().contains("images/holiday"));
    // The failure of one item must not stop the others.
    EXPECT_TRUE(QFile::exists(ServerHome() + "/images/cake.gif"));
    EXPECT_TRUE(opened.isEmpty()); // no preview after a partial upload
}

// A picture that is a symbolic link is never sent, wherever it leads: not
// as the site's own file, not as a picture of the web pages.
TEST_F(Upload, LinkedPicturesAreNotSentAndAreNamed) {
    const QString chosen = home.filePath("pictures/logo.gif");
    ASSERT_TRUE(testpictures::WriteGif(chosen, QSize(64, 16)));
    QueueStart(true);
    QueueSiteName("shop1");
    QueueStyle(0);
    QueueBanner(true);
    modal.QueueFile(chosen);
    ASSERT_TRUE(Start());
    // The banner's file, and one more, turned into links to private files.
    const QString photo = home.filePath("private/holiday.gif");
    const QString key = home.filePath("private/id_ed25519");
    ASSERT_TRUE(testpictures::WriteGif(photo, QSize(48, 16)));
    ASSERT_TRUE(testpictures::WriteBytes(key, "-----BEGIN OPENSSH PRIVATE KEY-----\n"));
    const QString images = SiteFolder("shop1") + "/images/";
    ASSERT_TRUE(QFile::remove(images + "logo.gif"));
    ASSERT_TRUE(QFile::link(photo, images + "logo.gif"));
    ASSERT_TRUE(QFile::link(key, images + "key.gif"));
    StartServer("shop1");
    modal.ClearMessages();

    QueuePassword(kPassword);
    QueuePreview("&Cancel");
    Run(ID_UPLOAD_SITE);
    EXPECT_EQ(Status(), "Site Uploaded");
    EXPECT_EQ(Messages(), QStringList{"These files of the site are links to other files, and "
                                      "are not sent:\nimages/key.gif\nimages/logo.gif"});
    ASSERT_TRUE(QFile::exists(ServerHome() + "/index.html"));
    const QByteArray photoBytes = testpictures::ReadBytes(photo);
    for (const auto& [name, inode] : ServerFiles()) {
        const QByteArray bytes = testpictures::ReadBytes(ServerHome() + "/" + name);
        EXPECT_FALSE(name.contains("logo") || name.contains("key")) << name.toStdString();
        EXPECT_FALSE(bytes.contains("PRIVATE KEY")) << name.toStdString();
        EXPECT_NE(bytes, photoBytes) << name.toStdString();
    }
}

// Web pages that cannot be made for want of room are not sent at all.
TEST_F(Upload, FullTemporaryFolderSendsNothing) {
    StartNewSite("shop1");
    StartServer("shop1");
    FullDisk disk(home.filePath("tmp"));
    const QByteArray temporary = qgetenv("TMPDIR");
    qputenv("TMPDIR", home.filePath("tmp").toUtf8());
    disk.Fill();
    QueuePassword(kPassword);
    Run(ID_UPLOAD_SITE);
    disk.Free();
    qputenv("TMPDIR", temporary);
    ASSERT_EQ(Messages().size(), 1);
    EXPECT_TRUE(Messages()[0].startsWith("The web pages could not be made from your site:\ncannot "
                                         "write " +
                                         home.filePath("tmp/webloom-site-")))
        << Messages()[0].toStdString();
    EXPECT_EQ(ServerFiles(), (std::map<QString, ino_t>()));
    EXPECT_EQ(
        QDir(home.filePath("tmp")).entryList({"*webloom-site-*"}, QDir::AllEntries | QDir::Hidden),
        QStringList());
}

TEST_F(Upload, OnlyWhatChangedIsSentAndAnUnchangedSiteSendsNothing) {
    StartNewSite("shop1");
    QueueStyle(1, "about us");
    Run(ID_FILE_NEW);
    StartServer("shop1");
    PublishSite();
    const std::map<QString, ino_t> first = ServerFiles();
    EXPECT_TRUE(first.count(".webloom-manifest"));
    // The server's count of uploads so far. The next upload is measured against it, because a file
    // sent again with the same content could not be told by reading it.
    const int stored = server->Count("COMMAND STOR");

    // Nothing has changed, so not even the manifest may be sent: no new STOR, no new inode and
    // nothing deleted.
    PublishSite();
    EXPECT_EQ(server->Count("COMMAND STOR"), stored);
    EXPECT_EQ(Changed(first, ServerFiles()), QStringList());
    EXPECT_EQ(server->Count("COMMAND DELE"), 0);

    // Not saved by hand: the upload saves the site first, so the new heading has to reach the
    // server all the same.
    Type(DocNamed("about_us"), "heading", "Our new opening hours");
    PublishSite();
    // The page's own file and its web page, and the manifest that lists them.
    EXPECT_EQ(Changed(first, ServerFiles()),
              (QStringList{".webloom-manifest", "about_us.html", "about_us.xml"}));
    EXPECT_TRUE(ReadFile(ServerHome() + "/about_us.html").contains("Our new opening hours"));
}

TEST_F(Upload, PassiveTransfersGoOverTwoLoginsAndTheSiteArrivesWhole) {
    StartNewSite("shop1");
    QueueStyle(1, "about us");
    Run(ID_FILE_NEW);
    ASSERT_TRUE(WritePictures(6));
    StartServer("shop1");
    // Added after StartServer, which leaves this key alone. The temporary QSettings writes it out
    // at the end of the statement.
    QSettings(home.filePath("settings.ini"), QSettings::IniFormat)
        .setValue("Hosting/FtpPassive", true);
    PublishSite();
    // Two logins mean two connections that share the files between them.
    EXPECT_EQ(server->Count("LOGIN shop1"), 2);
    for (int i = 0; i < 6; ++i) {
        const QString name = QString("images/p%1.gif").arg(i);
        // Each picture has its own width, so files swapped between the two connections would fail
        // here.
        EXPECT_EQ(ReadFile(ServerHome() + "/" + name), ReadFile(SiteFolder("shop1") + "/" + name));
    }
    EXPECT_TRUE(ReadFile(ServerHome() + "/about_us.html").contains("about"));
    EXPECT_TRUE(QFile::exists(ServerHome() + "/index.html"));
}

TEST_F(Upload, DeletedPageGoesFromTheServerAndTheUsersOwnFilesStay) {
    StartNewSite("shop1");
    QueueStyle(1, "about us");
    Run(ID_FILE_NEW);
    StartServer("shop1");
    PublishSite();
    ASSERT_TRUE(QFile::exists(ServerHome() + "/about_us.html"));
    // Put on the server directly, as an owner might by other means. The upload did not send it and
    // so has no record of it, and must leave it alone.
    QFile own(ServerHome() + "/contact.php");
    ASSERT_TRUE(own.open(QIODevice::WriteOnly));
    own.write("<?php // the owner's own form");
    own.close();

    modal.QueueAnswer(platform::Answer::Yes);
    Run(ID_FILE_CLOSE); // Delete Page: the active page is about_us
    PublishSite();
    EXPECT_FALSE(QFile::exists(ServerHome() + "/about_us.html"));
    EXPECT_FALSE(QFile::exists(ServerHome() + "/about_us.xml"));
    EXPECT_TRUE(QFile::exists(ServerHome() + "/index.html"));
    EXPECT_EQ(ReadFile(ServerHome() + "/contact.php"), "<?php // the owner's own form");
    // Deleting a page takes it out of the site's list, not out of the folder.
    EXPECT_TRUE(QFile::exists(SiteFolder("shop1") + "/about_us.xml")); // the site keeps it
    // The pages that remain must not link to the one that is gone.
    EXPECT_FALSE(ReadFile(ServerHome() + "/index.html").contains("about_us.html"));
}

TEST_F(Upload, RenamedPageReplacesItsOldFilesOnTheServer) {
    StartNewSite("shop1");
    QueueStyle(1, "about us");
    Run(ID_FILE_NEW);
    StartServer("shop1");
    PublishSite();
    ASSERT_TRUE(QFile::exists(ServerHome() + "/about_us.html"));

    modal.QueueDialog([](QDialog& dialog) {
        Fill(dialog, "pageName", "our story");
        Press(dialog, "OK");
    });
    Run(ID_PAGE_RENAME); // the active page is about_us
    PublishSite();
    EXPECT_TRUE(QFile::exists(ServerHome() + "/our_story.html"));
    EXPECT_TRUE(QFile::exists(ServerHome() + "/our_story.xml"));
    EXPECT_FALSE(QFile::exists(ServerHome() + "/about_us.html"));
    EXPECT_FALSE(QFile::exists(ServerHome() + "/about_us.xml"));
    EXPECT_TRUE(ReadFile(ServerHome() + "/index.html").contains("href=\"our_story.html\""));
}

TEST_F(Upload, StatusBarAndLogSayWhatWillBeSentAndRemoved) {
    StartNewSite("shop1");
    QueueStyle(1, "about us");
    Run(ID_FILE_NEW);
    StartServer("shop1");
    // Gives the server a manifest; the next upload counts its 3 and 2 by comparing with it.
    PublishSite();
    modal.QueueAnswer(platform::Answer::Yes);
    Run(ID_FILE_CLOSE);
    QStringList shown;
    // Each text is collected as it appears, because the status bar shows the count only until the
    // next message replaces it.
    QObject::connect(Frame().statusBar(), &QStatusBar::messageChanged,
                     [&shown](const QString& text) { shown << text; });
    PublishSite();
    // The navigation bar, the sitemap and index.html list one page less;
    // about_us.xml and about_us.html go.
    EXPECT_TRUE(shown.contains("3 files to send, 2 to remove")) << shown.join(" | ").toStdString();
    EXPECT_TRUE(ReadFile(home.filePath("pxlog.txt")).contains("3 files to send, 2 to remove"));
}

// The status bar speaks of the site, not of its files, and its last word
// stays alone once the progress bar and Cancel button have gone.
TEST_F(Upload, StatusBarNamesNoFileAndKeepsItsLastWord) {
    StartNewSite("shop1");
    QueueStyle(1, "about us");
    Run(ID_FILE_NEW);
    ASSERT_TRUE(testpictures::WriteGif(SiteFolder("shop1") + "/images/tea pot.gif", QSize(8, 8)));
    StartServer("shop1");
    QStringList shown;
    QObject::connect(Frame().statusBar(), &QStatusBar::messageChanged,
                     [&shown](const QString& text) { shown << text; });
    PublishSite();
    for (const QString& text : shown) {
        for (const char* file : {"/", ".xml", ".gif", ".html", "about_us"})
            EXPECT_FALSE(text.contains(file)) << text.toStdString();
    }
    Settle();
    EXPECT_EQ(StatusShown(), "Site Uploaded");
}

TEST_F(Upload, CancelledUploadIsTakenUpWhereItStopped) {
    StartNewSite("shop1");
    ASSERT_TRUE(WritePictures(3));
    StartServer("shop1");
    QueuePassword(kPassword);
    {
        // The inner block ends this object's life, so the second upload is not cancelled as well.
        CancelWhenShown cancelling(*Frame().statusBar());
        Run(ID_UPLOAD_SITE);
    }
    ASSERT_TRUE(Messages().last().startsWith("Upload cancelled:"));
    modal.ClearMessages();
    // What had arrived when the upload was stopped, by name and inode.
    const std::map<QString, ino_t> before = ServerFiles();
    const int storedBefore = server->Count("COMMAND STOR");

    PublishSite();
    for (const auto& [name, inode] : before) // what was confirmed is not sent again
        EXPECT_EQ(ServerFiles().at(name), inode) << name.toStdString();
    EXPECT_TRUE(QFile::exists(ServerHome() + "/images/p2.gif"));
    EXPECT_TRUE(QFile::exists(ServerHome() + "/index.html"));
    // The rest really was sent now, and not already there from the first try.
    EXPECT_GT(server->Count("COMMAND STOR"), storedBefore);
    // Files travel under a temporary name and are renamed once complete, so a name of that kind
    // would be the leftover of the interrupted transfer.
    for (const auto& [name, inode] : ServerFiles())
        EXPECT_FALSE(CUploader::IsTemporaryName(QFileInfo(name).fileName().toStdString()))
            << name.toStdString();
}

TEST_F(Upload, CheckTheServerSendsAgainWhatWasRemovedBehindItsBack) {
    StartNewSite("shop1");
    StartServer("shop1");
    PublishSite();
    const QStringList stylesheets = QDir(ServerHome() + "/assets").entryList({"site.*.css"});
    ASSERT_EQ(stylesheets.size(), 1);
    const QString stylesheet = ServerHome() + "/assets/" + stylesheets[0];
    const QByteArray css = ReadFile(stylesheet).toUtf8();
    ASSERT_FALSE(css.isEmpty());
    ASSERT_TRUE(QFile::remove(stylesheet));

    PublishSite(); // the manifest says it is there: an ordinary upload trusts it
    EXPECT_FALSE(QFile::exists(stylesheet));

    modal.QueueDialog([](QDialog& dialog) { Press(dialog, "C&heck the server"); });
    // The password dialog speaks of checking.
    modal.QueueDialog([](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Check the Server");
        Fill(dialog, "password", kPassword);
        Press(dialog, "C&heck");
    });
    QueuePreview("&Cancel");
    Run(ID_HOSTING_SETTINGS);
    EXPECT_EQ(Status(), "Site Uploaded");
    EXPECT_EQ(ReadFile(stylesheet).toUtf8(), css);
}

TEST_F(Upload, ServerThatStopsAnsweringEndsTheUploadWithAMessage) {
    StartNewSite("shop1");
    ASSERT_TRUE(WritePictures(3));
    StartServer("shop1", "STOR 3"); // it hangs when the third file arrives
    QSettings(home.filePath("settings.ini"), QSettings::IniFormat)
        .setValue("Hosting/FtpTimeout", 3);
    // Should the upload wait for ever, the server goes in the end, and the
    // upload with it; the server then no longer hangs.
    QTimer rescue;
    rescue.setSingleShot(true);
    QObject::connect(&rescue, &QTimer::timeout, [this] { server->Stop(); });
    rescue.start(60000);
    QueuePassword(kPassword);
    Run(ID_UPLOAD_SITE);
    EXPECT_TRUE(server->StoppedAnswering()) << "the upload waited until the server went";
    ASSERT_EQ(Messages().size(), 2) << Messages().join("\n").toStdString();
    EXPECT_TRUE(Messages()[0].startsWith("The connection to 127.0.0.1 was lost"))
        << Messages()[0].toStdString();
    EXPECT_TRUE(Messages()[1].startsWith("Site not fully uploaded: "))
        << Messages()[1].toStdString();
    EXPECT_TRUE(opened.isEmpty());
}

// The hosting settings of every site: another host than the service.
void UseAnotherHost(QSettings& settings, const QString& address) {
    // StartServer has set both hosts to this machine; once they differ, the upload no longer
    // treats the server as the service's own.
    settings.setValue("Hosting/ServiceHost", "ftp.skyvane.example");
    settings.setValue("Hosting/SiteAddress", address);
}

TEST_F(Upload, AnotherHostGetsTheWebPagesOnlyAndEveryTextNamesIt) {
    StartNewSite("shop1");
    ASSERT_TRUE(testpictures::WriteGif(SiteFolder("shop1") + "/images/cake.gif", QSize(8, 8)));
    StartServer("shop1");
    {
        // In a block of its own, so that the settings are written to the file before the upload
        // reads them.
        QSettings settings(home.filePath("settings.ini"), QSettings::IniFormat);
        UseAnotherHost(settings, "https://www.rosies.example/");
    }
    QueuePassword("not the password");
    Run(ID_UPLOAD_SITE);
    ASSERT_EQ(modal.Messages().size(), 1u); // one box, not two
    const platform::ScriptedModalDriver::Shown& failed = modal.Messages()[0];
    EXPECT_TRUE(failed.error);
    EXPECT_TRUE(failed.text.contains("127.0.0.1")) << failed.text.toStdString();
    // Advice about signing up fits the service alone and would mislead the customer of another
    // host.
    EXPECT_FALSE(failed.text.contains("signed up")) << failed.text.toStdString();
    modal.ClearMessages();

    QueuePassword(kPassword);
    QString shownAddress;
    modal.QueueDialog([&shownAddress](QDialog& dialog) {
        // The box is found by its object name and read through the "text" property, so the test
        // does not depend on which kind of widget shows the address.
        for (QWidget* child : dialog.findChildren<QWidget*>()) {
            if (child->objectName() == "address")
                shownAddress = child->property("text").toString();
        }
        Press(dialog, "&Cancel");
    });
    Run(ID_UPLOAD_SITE);
    EXPECT_EQ(Status(), "Site Uploaded") << Messages().join("\n").toStdString();
    EXPECT_EQ(shownAddress, "https://www.rosies.example/");
    EXPECT_TRUE(QFile::exists(ServerHome() + "/index.html"));
    // The site's own files and original photographs stay at home.
    EXPECT_FALSE(QFile::exists(ServerHome() + "/home.xml"));
    EXPECT_FALSE(QFile::exists(ServerHome() + "/images/cake.gif"));
}

TEST_F(Upload, CopyMadeBySaveSiteAsDoesNotPublishOverItsOriginal) {
    StartNewSite("shop1");
    StartServer("shop1");
    {
        QSettings settings(home.filePath("settings.ini"), QSettings::IniFormat);
        // With one account both sites share a folder on the server, which is where the copy could
        // overwrite the original.
        settings.setValue("Hosting/FtpUser", "shop1"); // every site logs in to one account
    }
    PublishSite();
    const QByteArray original = ReadFile(ServerHome() + "/index.html").toUtf8();
    const std::map<QString, ino_t> before = ServerFiles();

    modal.QueueFile(home.filePath("Documents/QORWebloom/shop2"));
    // Save Site As asks whether the copy is to be published to the same place. No sends it to a
    // folder named after it, shop2, below the first site.
    modal.QueueAnswer(platform::Answer::No); // not to the same place
    Run(ID_FILE_SAVE_AS);
    ASSERT_EQ(App().GetSiteName(), "shop2");
    Type(DocNamed("home"), "heading", "The second shop");
    PublishSite();
    EXPECT_TRUE(ReadFile(ServerHome() + "/shop2/index.html").contains("The second shop"));
    EXPECT_EQ(ReadFile(ServerHome() + "/index.html").toUtf8(), original);
    // The same inodes as before: the first site's files were not even sent again, let alone
    // changed.
    for (const auto& [name, inode] : before)
        EXPECT_EQ(ServerFiles().at(name), inode) << name.toStdString();
}

// The same uploads over SFTP with a key file, against an SSH server of the test's own.
class SftpUpload : public Upload {
protected:
    void StartSsh() {
        ssh = std::make_unique<SshServer>();
        ASSERT_EQ(ssh->Error().toStdString(), "");
        QSettings settings(home.filePath("settings.ini"), QSettings::IniFormat);
        settings.beginGroup("Hosting");
        settings.setValue("Protocol", "sftp");
        settings.setValue("FtpHost", "127.0.0.1");
        settings.setValue("FtpPort", ssh->Port());
        // The server's own user and key are stored, so the password dialog asks for the key's
        // passphrase instead.
        settings.setValue("FtpUser", ssh->User());
        settings.setValue("KeyFile", ssh->KeyFile());
        settings.setValue("FtpTimeout", 10);
        // The site address is given, because otherwise the preview would stop to ask for it.
        settings.setValue("SiteAddress", "https://www.rosies.example/");
    }
    void TearDown() override {
        // The SSH server goes first, then the base's clean-up runs as for the other tests.
        ssh.reset();
        Upload::TearDown();
    }
    // The file in which the accepted servers and their keys are remembered. It lies in the test's
    // own home.
    QString KnownHosts() const { return home.filePath(".ssh/known_hosts"); }

    std::unique_ptr<SshServer> ssh;
};

TEST_F(SftpUpload, UnknownServerIsAskedAboutAndRememberedOnlyWhenSaid) {
    StartNewSite("shop1");
    StartSsh();
    const QString question = "This computer has not met the server 127.0.0.1";

    // No: nothing is sent, and the key is not remembered.
    QueuePassword(""); // the key has no passphrase
    modal.QueueAnswer(platform::Answer::No);
    Run(ID_UPLOAD_SITE);
    ASSERT_EQ(Messages().size(), 1);
    EXPECT_TRUE(Messages()[0].startsWith(question)) << Messages()[0].toStdString();
    EXPECT_TRUE(Messages()[0].contains(ssh->HostKeyFingerprint()));
    EXPECT_EQ(modal.Messages()[0].buttons, platform::Buttons::YesNoDefaultNo);
    EXPECT_FALSE(QFile::exists(ssh->Home() + "/index.html"));
    EXPECT_FALSE(QFile::exists(KnownHosts()));
    modal.ClearMessages();

    // Yes: remembered, and the site arrives.
    QueuePassword("");
    modal.QueueAnswer(platform::Answer::Yes);
    QueuePreview("&Cancel");
    Run(ID_UPLOAD_SITE);
    EXPECT_EQ(Status(), "Site Uploaded") << Messages().join("\n").toStdString();
    EXPECT_TRUE(ReadFile(KnownHosts()).contains(ssh->HostKey()));
    const QByteArray index = ReadFile(ssh->Home() + "/index.html").toUtf8();
    EXPECT_FALSE(index.isEmpty());
    modal.ClearMessages();

    // Known now: no question.
    Type(DocNamed("home"), "heading", "Fresh scones");
    PublishSite();
    EXPECT_TRUE(ReadFile(ssh->Home() + "/index.html").contains("Fresh scones"));
}

TEST_F(SftpUpload, ChangedKeyShowsBothKeysAndIsTrustedOnlyWhenSaid) {
    StartNewSite("shop1");
    StartSsh();
    const QString own = "[127.0.0.1]:" + QString::number(ssh->Port()) + " ";
    const QString others = "# Webloom's servers\nshop.example " + ssh->HostKey() + "\n";
    QDir().mkpath(home.filePath(".ssh"));
    QFile file(KnownHosts());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write((own + ssh->HostKey() + "\n" + others).toUtf8());
    file.close();
    PublishSite();
    const QString oldKey = ssh->HostKeyFingerprint();
    ASSERT_TRUE(ssh->ChangeHostKey());
    const QByteArray before = ReadFile(KnownHosts()).toUtf8();

    // No: nothing is sent, and nothing is logged in.
    Type(DocNamed("home"), "heading", "Stolen scones");
    QueuePassword("");
    modal.QueueAnswer(platform::Answer::No);
    Run(ID_UPLOAD_SITE);
    ASSERT_EQ(modal.Messages().size(), 1u) << Messages().join("\n").toStdString();
    const platform::ScriptedModalDriver::Shown& asked = modal.Messages()[0];
    EXPECT_EQ(asked.caption, "Server Key Changed");
    EXPECT_EQ(asked.buttons, platform::Buttons::TrustNewKeyOrNo);
    EXPECT_TRUE(asked.text.contains("Known key: " + oldKey)) << asked.text.toStdString();
    EXPECT_TRUE(asked.text.contains("New key: " + ssh->HostKeyFingerprint()));
    EXPECT_TRUE(asked.text.contains("someone is in the way"));
    EXPECT_TRUE(asked.text.contains("Ask your web host"));
    EXPECT_FALSE(ReadFile(ssh->Home() + "/index.html").contains("Stolen scones"));
    EXPECT_FALSE(ssh->Log().contains("userauth-request")) << "a login was tried";
    EXPECT_EQ(ReadFile(KnownHosts()).toUtf8(), before);
    EXPECT_EQ(Status(), "Nothing was sent: the server was not trusted.");
    modal.ClearMessages();

    // "Trust the new key": it takes the old one's line, and the upload goes on.
    Type(DocNamed("home"), "heading", "Moved scones");
    QueuePassword("");
    modal.QueueAnswer(platform::Answer::Yes);
    QueuePreview("&Cancel");
    Run(ID_UPLOAD_SITE);
    EXPECT_EQ(Status(), "Site Uploaded") << Messages().join("\n").toStdString();
    EXPECT_TRUE(ReadFile(ssh->Home() + "/index.html").contains("Moved scones"));
    EXPECT_EQ(ReadFile(KnownHosts()), own + ssh->HostKey() + "\n" + others);
}

TEST_F(SftpUpload, RevokedKeyIsRefusedAndSaysSo) {
    StartNewSite("shop1");
    StartSsh();
    QDir().mkpath(home.filePath(".ssh"));
    QFile file(KnownHosts());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(("@revoked * " + ssh->HostKey() + "\n").toUtf8());
    file.close();
    QueuePassword("");
    Run(ID_UPLOAD_SITE);
    ASSERT_EQ(modal.Messages().size(), 1u); // no question
    EXPECT_TRUE(modal.Messages()[0].error);
    EXPECT_TRUE(Messages()[0].contains("is revoked")) << Messages()[0].toStdString();
    EXPECT_FALSE(QFile::exists(ssh->Home() + "/index.html"));
    EXPECT_FALSE(ssh->Log().contains("userauth-request")) << "a login was tried";
    EXPECT_EQ(ReadFile(KnownHosts()), "@revoked * " + ssh->HostKey() + "\n");
}

std::string ProtocolName(const ::testing::TestParamInfo<UploadProtocol>& info) {
    return info.param == UploadProtocol::Ftp ? "Ftp" : "Sftp";
}

// A site published to the folder "www" of a server of either kind (the
// server's key known), and files of the owner's own in it and beside it.
class OwnersFiles : public SftpUpload, public ::testing::WithParamInterface<UploadProtocol> {
protected:
    void StartEitherServer() {
        if (GetParam() == UploadProtocol::Ftp) {
            StartServer("shop1");
        } else {
            StartSsh();
            QDir().mkpath(QFileInfo(KnownHosts()).path());
            QFile known(KnownHosts());
            ASSERT_TRUE(known.open(QIODevice::WriteOnly));
            known.write(
                QString("[127.0.0.1]:%1 %2\n").arg(ssh->Port()).arg(ssh->HostKey()).toUtf8());
        }
        QSettings(home.filePath("settings.ini"), QSettings::IniFormat)
            .setValue("Hosting/FtpFolder", "www");
    }
    // The login folder and the site's folder on the server's disk.
    QString Root() const { return GetParam() == UploadProtocol::Ftp ? ServerHome() : ssh->Home(); }
    QString Folder() const { return Root() + "/www"; }
    QString LocalCopy() { return SiteFolder("shop1") + "/published-files.txt"; }
    QString ServerCopy() const { return Folder() + "/.webloom-manifest"; }

    // name on the server (from Root) -> bytes
    std::map<QString, QByteArray> owners = {{"www/contact.php", "<?php // the owner's own form"},
                                            {"keep.txt", "kept"},
                                            {"other/keep.txt", "kept too"},
                                            {"www/cgi-bin/x.cgi", "#!/bin/sh"}};
    void WriteOwnersFiles() {
        // "../../outside.txt": above the login folder over SFTP; pyftpdlib
        // takes ".." at its top for its top.
        owners[GetParam() == UploadProtocol::Ftp ? "outside.txt" : "../outside.txt"] = "outside";
        for (const auto& [name, bytes] : owners) {
            QDir().mkpath(QFileInfo(Root() + "/" + name).path());
            QFile file(Root() + "/" + name);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        }
    }
    void ExpectOwnersFilesKept() {
        for (const auto& [name, bytes] : owners)
            EXPECT_EQ(ReadFile(Root() + "/" + name).toUtf8(), bytes) << name.toStdString();
    }
    // Edits a manifest by hand: more file lines (names as the file holds
    // them), and the state.
    static void AddNames(const QString& path, const QStringList& names, bool partial) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        QString text = QString::fromUtf8(file.readAll());
        file.close();
        const QRegularExpression end("^end (\\d+)$", QRegularExpression::MultilineOption);
        const QRegularExpressionMatch found = end.match(text);
        ASSERT_TRUE(found.hasMatch()) << text.toStdString();
        QString lines;
        for (const QString& name : names)
            lines += "file 9 " + QString(64, '0') + " " + name + "\n";
        text.replace(found.capturedStart(), found.capturedLength(),
                     lines + "end " + QString::number(found.captured(1).toInt() + names.size()));
        if (partial)
            text.replace("state complete", "state partial");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text.toUtf8());
    }
    int LogCount(const QString& text) {
        return int(ReadFile(home.filePath("pxlog.txt")).count(text));
    }
};

INSTANTIATE_TEST_SUITE_P(Protocols, OwnersFiles,
                         ::testing::Values(UploadProtocol::Ftp, UploadProtocol::Sftp),
                         ProtocolName);

TEST_P(OwnersFiles, ManifestsNamingFilesNeverSentRemoveNothingAndTheReportNamesThem) {
    StartNewSite("shop1");
    StartEitherServer();
    PublishSite();
    WriteOwnersFiles();
    const QStringList names = {"contact.php",    "../keep.txt",       "images/../../other/keep.txt",
                               "/cgi-bin/x.cgi", "../../outside.txt", "x%0D%0ADELE contact.php"};
    struct Case {
        const char* tampered;
        bool server; // else the site folder's copy, as if an upload had broken off
    };
    for (const Case& test : {Case{"the server's copy", true}, Case{"the site's copy", false}}) {
        SCOPED_TRACE(test.tampered);
        AddNames(test.server ? ServerCopy() : LocalCopy(), names, !test.server);
        const int logged = LogCount("left alone on the server: ");
        QueuePassword(kPassword);
        QueuePreview("&Cancel");
        Run(ID_UPLOAD_SITE);
        ExpectOwnersFilesKept();
        EXPECT_EQ(Status(), "Site Uploaded");
        ASSERT_EQ(Messages().size(), 1) << Messages().join("\n").toStdString();
        EXPECT_TRUE(Messages()[0].contains("left alone on the server: "))
            << Messages()[0].toStdString();
        for (const QString& name : names)
            EXPECT_TRUE(Messages()[0].contains(name)) << name.toStdString();
        EXPECT_EQ(LogCount("left alone on the server: "), logged + 1);
        modal.ClearMessages();
    }
    // Named once: the manifests no longer name them.
    PublishSite();
    ExpectOwnersFilesKept();
    EXPECT_FALSE(ReadFile(ServerCopy()).contains("keep.txt"));
    EXPECT_FALSE(ReadFile(LocalCopy()).contains("keep.txt"));
}

} // namespace
