// What the user made is never lost when files cannot be written (a full
// disk, a Save As folder that cannot be made) or when the save question is
// dismissed: the old files stay as they were and the pages stay open.
#include "elements/TextEditor.h"
#include "elements/TextScreen.h"
#include "model/AppServices.h"
#include "shell/CommandIds.h"
#include "shell/LumoDoc.h"
#include "shell/MainFrame.h"
#include "tests/support/FullDisk.h"
#include "tests/support/ShellFixture.h"
#include "tests/support/TextAccess.h"

#include <QDirIterator>
#include <QFile>
#include <QStatusBar>
#include <map>

namespace {

// Every file below folder by its relative path.
std::map<QString, QByteArray> Contents(const QString& folder) {
    // Two of these maps are equal only when the same paths hold the same bytes, so one comparison
    // notices a changed, a missing and an added file. A file that will not open is entered as
    // "unreadable" rather than left out.
    std::map<QString, QByteArray> contents;
    QDirIterator files(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString file = files.next();
        QFile read(file);
        contents[QDir(folder).relativeFilePath(file)] =
            read.open(QIODevice::ReadOnly) ? read.readAll() : QByteArray("unreadable");
    }
    return contents;
}

// Tests pass the fixed start of a message, so the wording after it does not matter to them.
bool StartsOneWith(const QStringList& texts, const QString& start) {
    return std::any_of(texts.begin(), texts.end(),
                       [&](const QString& text) { return text.startsWith(start); });
}

class SaveFailure : public ShellFixture {
protected:
    QString Status() { return Frame().statusBar()->currentMessage(); }
    QString Heading() { return ShownText(*Text(DocNamed("home"), "heading")); }

    // A two-page site saved once, then a long text typed with the disk full.
    void SavedSiteThenFullDisk() {
        // The disk is put in place before the site is made, but filled only once the first save
        // has worked and its files are recorded in saved. From then on the long text exists only
        // in the open page.
        disk = std::make_unique<FullDisk>(home.filePath("Documents/QORWebloom"));
        StartNewSite("shop");
        Type(DocNamed("home"), "heading", "Welcome");
        QueueStyle(1, "about us");
        Run(ID_FILE_NEW);
        Run(ID_FILE_SAVE);
        ASSERT_EQ(Status(), "Site saved...");
        saved = Contents(SiteFolder("shop"));
        disk->Fill();
        Type(DocNamed("home"), "heading", longText);
        // From here the message list holds only what the command under test reports.
        modal.ClearMessages();
    }

    // Ten characters repeated 2000 times make 20,000, so the save has plenty to write while the
    // disk is full.
    const QString longText = QString("Our teas, ").repeated(2000);
    std::map<QString, QByteArray> saved;
    std::unique_ptr<FullDisk> disk; // goes before the home folder it sits in
};

TEST_F(SaveFailure, SaveOnAFullDiskKeepsTheOldFilesAndSaysSo) {
    SavedSiteThenFullDisk();
    Run(ID_FILE_SAVE);
    EXPECT_TRUE(StartsOneWith(Messages(), "Could not save "))
        << Messages().join('\n').toStdString();
    EXPECT_EQ(Status(), "Site not saved: some files could not be written.");
    EXPECT_EQ(Contents(SiteFolder("shop")), saved);

    // The same command is run again without retyping anything, so the long text can reach home.xml
    // only if the failed save left it in the open page.
    disk->Free();
    modal.ClearMessages();
    Run(ID_FILE_SAVE);
    EXPECT_EQ(Messages(), QStringList());
    EXPECT_EQ(Status(), "Site saved...");
    EXPECT_TRUE(ReadFile(SiteFolder("shop") + "/home.xml").contains(longText));
}

TEST_F(SaveFailure, CloseAndExitKeepThePagesWhenTheirSaveFails) {
    SavedSiteThenFullDisk();
    // Yes asks for a save, and that save fails. The close must then be given up, with both pages,
    // home and about us, still open.
    modal.QueueAnswer(platform::Answer::Yes);
    Run(ID_CLOSE_SITE);
    EXPECT_TRUE(StartsOneWith(Messages(), "Could not save "));
    ASSERT_EQ(Frame().GetDocCount(), 2);
    EXPECT_EQ(Heading(), longText);

    modal.QueueAnswer(platform::Answer::Yes);
    // QWidget::close answers false when the window refuses its close event, so the failed save has
    // to reach that far. Both pages and the typed heading are checked again after it.
    EXPECT_FALSE(Frame().close());
    Settle();
    ASSERT_EQ(Frame().GetDocCount(), 2);
    EXPECT_TRUE(Frame().isVisible());
    EXPECT_EQ(Heading(), longText);
    EXPECT_EQ(Contents(SiteFolder("shop")), saved);
}

TEST_F(SaveFailure, UploadStopsWhenTheSaveFails) {
    SavedSiteThenFullDisk();
    Run(ID_UPLOAD_SITE); // a password dialog would be an unexpected modal
    EXPECT_TRUE(StartsOneWith(Messages(), "Could not save "));
    EXPECT_NE(Status(), "Site Uploaded");
}

TEST_F(SaveFailure, DismissingTheSaveQuestionKeepsTheSiteOpen) {
    StartNewSite("shop");
    Type(DocNamed("home"), "heading", "Welcome to our shop");
    modal.QueueAnswer(platform::Answer::Cancel);
    Run(ID_CLOSE_SITE);
    ASSERT_EQ(modal.Messages().size(), 1u);
    EXPECT_EQ(modal.Messages()[0].text, "Do you want to save your site before closing?");
    EXPECT_EQ(modal.Messages()[0].buttons, platform::Buttons::YesNoCancel);
    ASSERT_EQ(Frame().GetDocCount(), 1);

    // Leaving the program puts the question again, and Cancel must stop this close as it stopped
    // the one before.
    modal.QueueAnswer(platform::Answer::Cancel);
    EXPECT_FALSE(Frame().close());
    Settle();
    EXPECT_EQ(Frame().GetDocCount(), 1);
    EXPECT_EQ(Heading(), "Welcome to our shop");
}

TEST_F(SaveFailure, FailedSaveAsLeavesTheSiteWhereItWas) {
    StartNewSite("shop");
    Run(ID_FILE_SAVE);
    QFile blocker(home.filePath("blocked"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly)); // a file where the folder would go
    blocker.close();
    modal.QueueFile(home.filePath("blocked/shop2"));
    Run(ID_FILE_SAVE_AS);
    EXPECT_EQ(Messages().last(), "Couldn't create directory");
    EXPECT_EQ(App().GetSiteName(), "shop");
    EXPECT_EQ(DocNamed("home")->GetTitle(), "shop/home");

    // A page added and saved after the refusal must land in the old folder: shop.qor lists both
    // pages, and no index named after shop2 appears.
    QueueStyle(1, "contact");
    Run(ID_FILE_NEW);
    Run(ID_FILE_SAVE);
    EXPECT_EQ(Status(), "Site saved...");
    EXPECT_EQ(ReadFile(SiteFolder("shop") + "/shop.qor"),
              "<FILELIST>\r\nhome.xml\r\ncontact.xml\r\n</FILELIST>\r\n");
    EXPECT_FALSE(QFile::exists(SiteFolder("shop") + "/shop2.qor"));
}

} // namespace
