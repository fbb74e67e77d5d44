// Recovery copies: written a few seconds after the last change, offered at
// the next start after the program ended without closing the site, and gone
// after a save or a close the user chose.
#include "elements/TextEditor.h"
#include "elements/TextScreen.h"
#include "shell/CommandIds.h"
#include "shell/LumoDoc.h"
#include "shell/MainFrame.h"
#include "shell/RecoveryStore.h"
#include "tests/support/ShellFixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QSettings>

namespace {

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
    EXPECT_EQ(Text(DocNamed("home"), "heading")->GetEditor()->toPlainText(), "Welcome to Rosie's");
    EXPECT_TRUE(DocNamed("home")->IsModified());
    EXPECT_EQ(DocNamed("home")->GetTitle(), "shop/home");
    EXPECT_EQ(ReadFile(SiteFolder("shop") + "/home.xml"), saved); // only a save changes it

    Run(ID_FILE_SAVE);
    EXPECT_TRUE(ReadFile(SiteFolder("shop") + "/home.xml").contains("Welcome to Rosie's"));
    EXPECT_TRUE(ReadFile(SiteFolder("shop") + "/shop.qor").contains("home.xml"));
    EXPECT_TRUE(CRecoveryStore::FindLeftCopies().empty());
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

TEST_F(Recovery, ACloseTheUserChoseLeavesNoCopy) {
    StartNewSite("shop");
    Type(DocNamed("home"), "heading", "Welcome");
    WaitForCopy();
    CloseSite(); // answered No
    Frame().GetRecoveryStore().Finish();
    EXPECT_TRUE(CRecoveryStore::FindLeftCopies().empty());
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

} // namespace
