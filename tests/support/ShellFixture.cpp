/*
 * Starts the whole program inside the test process and drives it through its commands and dialogs.
 * The Queue methods only store scripts in the modal driver; they run later, when Start or Run
 * makes the program open the dialogs, so they must be queued first and in that order. Run and
 * Start finish with Settle, which delivers posted events, so that a test sees the finished state.
 * TearDown fails the test for a modal nobody expected and for an answer nobody used.
 */
#include "tests/support/ShellFixture.h"

#include "tests/support/DialogDriving.h"

#include "elements/ClickBoxScreen.h"
#include "elements/TextEditor.h"
#include "elements/TextScreen.h"
#include "model/AppServices.h"
#include "model/PageScreen.h"
#include "platform/ShellOpen.h"
#include "shell/CommandIds.h"
#include "shell/DocManager.h"
#include "shell/LumoDoc.h"
#include "shell/MainFrame.h"
#include "tests/support/TextAccess.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QStatusBar>
#include <QTest>

void ShellFixture::SetUp() {
    ASSERT_TRUE(home.isValid());
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", home.filePath(".config").toUtf8());
    qputenv("WEBLOOM_SETTINGS", home.filePath("settings.ini").toUtf8());
    qputenv("WEBLOOM_LOG", home.filePath("pxlog.txt").toUtf8());
    // The web pages are made by the program itself, not by the test binary.
    qputenv("WEBLOOM_RENDERER", WEBLOOM_BINARY);
    // The shared services outlive a test, so they are reset before the new program object is built
    // on them.
    App() = CAppServices();
    platform::SetOpener([this](const QUrl& url) {
        opened << url;
        return true;
    });
    app = std::make_unique<CLumoApp>();
}

void ShellFixture::TearDown() {
    // The program is destroyed first and its deferred deletions are run by Settle; only then is
    // the opener removed, which holds a pointer to this fixture.
    app.reset();
    Settle();
    platform::SetOpener(nullptr);
    EXPECT_TRUE(modal.Unexpected().isEmpty()) << modal.Unexpected().join('\n').toStdString();
    EXPECT_TRUE(modal.AllAnswersUsed());
    qunsetenv("WEBLOOM_SETTINGS");
    qunsetenv("WEBLOOM_LOG");
    qunsetenv("WEBLOOM_RENDERER");
}

void ShellFixture::QueueStart(bool createSite) {
    // The script runs after this method has returned, so it captures its arguments by value, as
    // the other scripts do.
    modal.QueueDialog([createSite](QDialog& dialog) {
        for (QRadioButton* radio : dialog.findChildren<QRadioButton*>()) {
            if (radio->text() == (createSite ? "Create a new Website" : "Edit an existing Website"))
                QTest::mouseClick(radio, Qt::LeftButton);
        }
        Press(dialog, "OK");
    });
}

void ShellFixture::QueueSiteName(const QString& name) {
    modal.QueueDialog([name](QDialog& dialog) {
        auto* box = dialog.findChild<QLineEdit*>();
        ASSERT_NE(box, nullptr);
        box->setText(name);
        Press(dialog, "OK");
    });
}

void ShellFixture::QueueStyle(int style, const QString& name) {
    modal.QueueDialog([style, name](QDialog& dialog) {
        auto* list = dialog.findChild<QListWidget*>("styleList");
        ASSERT_NE(list, nullptr);
        QListWidgetItem* item = list->item(style);
        list->setCurrentItem(item);
        // Setting the current item does not send itemClicked, so the signal is sent by hand, as a
        // user's click would.
        emit list->itemClicked(item);
        auto* box = dialog.findChild<QLineEdit*>("pageName");
        // An empty name keeps what the dialog proposes, and a read-only box is left alone, since
        // setText would change it all the same.
        if (!name.isEmpty() && !box->isReadOnly())
            box->setText(name);
        Press(dialog, "OK");
    });
}

void ShellFixture::QueueBanner(bool selectNow) {
    modal.QueueDialog([selectNow](QDialog& dialog) {
        auto* choice = dialog.findChild<QRadioButton*>(selectNow ? "selectBanner" : "editPage");
        ASSERT_NE(choice, nullptr);
        QTest::mouseClick(choice, Qt::LeftButton);
        Press(dialog, "OK");
    });
}

void ShellFixture::QueueProduct(const QString& name, const QString& code, const QString& price) {
    modal.QueueDialog([=](QDialog& dialog) {
        Fill(dialog, "productName", name);
        Fill(dialog, "productCode", code);
        Fill(dialog, "price", price);
        Press(dialog, "OK");
    });
}

void ShellFixture::ChooseColour(int command, std::optional<QColor> colour) {
    // Both answers are queued before the command runs. The Space key is pressed inside the
    // dialog's script, and the colour chooser it opens takes the queued colour.
    modal.QueueColour(colour);
    modal.QueueDialog([](QDialog& dialog) {
        ASSERT_NE(dialog.focusWidget(), nullptr);
        QTest::keyClick(dialog.focusWidget(), Qt::Key_Space);
        Press(dialog, "OK");
    });
    Run(command);
}

void ShellFixture::Restart() {
    app.reset();
    // Deletions left over from the old program are run before the shared services are replaced.
    // Home folder, settings and opener stay, so the new program finds what the old one saved.
    Settle();
    App() = CAppServices();
    app = std::make_unique<CLumoApp>();
}

bool ShellFixture::Start(const QStringList& arguments) {
    const bool started = app->InitInstance(arguments);
    Settle();
    // The frame must be the active window for key and focus handling to work as on a desktop; the
    // wait fails the test if it never becomes active.
    Frame().activateWindow();
    QApplication::setActiveWindow(&Frame());
    EXPECT_TRUE(QTest::qWaitForWindowActive(&Frame()));
    return started;
}

void ShellFixture::StartNewSite(const QString& siteName, int homeStyle) {
    // The queue follows the order of the dialogs: create a site, its name, the style of the first
    // page, then the banner question.
    QueueStart(true);
    QueueSiteName(siteName);
    QueueStyle(homeStyle);
    QueueBanner(false);
    ASSERT_TRUE(Start());
    ASSERT_NE(DocNamed("home"), nullptr) << Messages().join('\n').toStdString();
    // Messages from the start are forgotten, so Messages() afterwards lists only what the test
    // itself caused.
    modal.ClearMessages();
}

void ShellFixture::Settle() {
    // Handling one event may post another, so several rounds are needed; the fixed number keeps
    // events that post themselves again from hanging the test. Deferred deletions are asked for by
    // type, because processEvents alone leaves them waiting when no event loop runs.
    for (int round = 0; round < 10; ++round) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

void ShellFixture::Run(int command) {
    Frame().RunCommand(command);
    Settle();
}

void ShellFixture::CloseSite() {
    // The answer is queued only when the question will come: an unused one would fail the test in
    // TearDown.
    if (Frame().IsSiteModified())
        modal.QueueAnswer(platform::Answer::No);
    Run(ID_CLOSE_SITE);
}

void ShellFixture::OpenSite(const QString& siteName) {
    // For a site "shop" this picks shop/shop.qor.
    modal.QueueFile(SiteFolder(siteName) + "/" + siteName + ".qor");
    Run(ID_FILE_OPEN);
}

bool ShellFixture::Enabled(int command) {
    return Frame().IsCommandEnabled(command);
}

CMainFrame& ShellFixture::Frame() {
    return app->GetMainFrame();
}

CLumoDoc* ShellFixture::ActiveDoc() {
    return app->GetDocManager().GetActiveDocument();
}

CLumoDoc* ShellFixture::DocNamed(const std::string& name) {
    for (CLumoDoc* document : Frame().GetDocs()) {
        // Documents without a page are passed over; of several pages with the same name the first
        // is returned.
        if (document->GetPage() && document->GetPage()->GetAttribute("NAME") == name)
            return document;
    }
    return nullptr;
}

CTextScreen* ShellFixture::Text(CLumoDoc* document, const std::string& name) {
    // Gives null for a null document, an unknown name or an element of another type, so the result
    // of DocNamed can be passed straight in.
    return document ? dynamic_cast<CTextScreen*>(document->FindObject(name)) : nullptr;
}

void ShellFixture::Type(CLumoDoc* document, const std::string& textName, const QString& text) {
    CTextScreen* element = Text(document, textName);
    ASSERT_NE(element, nullptr) << textName;
    CTextEditor* editor = element->BeginEditing();
    ASSERT_NE(editor, nullptr) << textName;
    // Replaces the whole text in one step, without key events; use keys on the editor where the
    // typing itself matters.
    editor->setPlainText(text);
}

void ShellFixture::ClickBox(const std::string& code) {
    CLumoDoc* page = DocNamed("products");
    ASSERT_NE(page, nullptr);
    // The box is found by product code plus "clickbox": code "A1" looks for "A1clickbox".
    auto* box = dynamic_cast<CClickBoxScreen*>(page->FindObject(code + "clickbox"));
    ASSERT_NE(box, nullptr) << code;
    box->OnClick();
    Settle();
}

QString ShellFixture::StatusShown() {
    const QStatusBar* bar = Frame().statusBar();
    QStringList shown;
    // The label is looked at apart from the message, so that both showing at once becomes visible:
    // "Ready and Saved" instead of "Saved".
    if (const auto* ready = bar->findChild<QLabel*>("ready"); ready && ready->isVisible())
        shown << ready->text();
    if (!bar->currentMessage().isEmpty())
        shown << bar->currentMessage();
    return shown.join(" and ");
}

QString ShellFixture::SiteFolder(const QString& siteName) const {
    return home.filePath("Documents/QORWebloom/" + siteName);
}

QString ShellFixture::ReadFile(const QString& path) const {
    QFile file(path);
    // A file that cannot be opened reads like an empty one, so check that it exists where the
    // difference matters.
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}
