// Page > Rename Page: a page's new name reaches its file, the index file,
// the navigation bar of every page, its window and its web page, and Undo
// takes all of it back; nothing typed is lost, and a name New Page would
// refuse is refused here in the same words.
#include "elements/NavBarScreen.h"
#include "model/PageScreen.h"
#include "shell/ChildFrame.h"
#include "shell/CommandIds.h"
#include "shell/DocManager.h"
#include "shell/LumoDoc.h"
#include "shell/MainFrame.h"
#include "tests/support/DialogDriving.h"
#include "tests/support/ShellFixture.h"
#include "tests/support/TextAccess.h"

#include <QDir>
#include <QFile>
#include <QProcess>

namespace {

class RenamePage : public ShellFixture {
protected:
    // The site "shop": home, "about us" and "contact", saved, with
    // "about us" in front.
    void MakeSite() {
        StartNewSite("shop");
        QueueStyle(1, "about us");
        Run(ID_FILE_NEW);
        Type(DocNamed("about_us"), "heading", "Since 1921");
        QueueStyle(0, "contact");
        Run(ID_FILE_NEW);
        Run(ID_FILE_SAVE);
        ASSERT_FALSE(Frame().IsSiteModified()) << Messages().join('\n').toStdString();
        BringForward("about_us");
        modal.ClearMessages();
    }
    void BringForward(const std::string& page) {
        CLumoDoc* document = DocNamed(page);
        ASSERT_NE(document, nullptr) << page;
        app->GetDocManager().BringForward(*app->GetDocManager().GetFrame(document));
        Settle();
    }
    // Rename Page on the page in front, the name typed over the old one.
    void Rename(const QString& typed) {
        modal.QueueDialog([typed](QDialog& dialog) {
            Retype(dialog, "pageName", typed);
            Press(dialog, "OK");
        });
        Run(ID_PAGE_RENAME);
    }
    // The titles and links of the bar as the page shows it.
    QStringList Bar(const std::string& page) {
        QStringList entries;
        CNavBarScreen* bar = DocNamed(page)->FindNavBar();
        for (CScreen* child : bar->GetChildren().DocumentOrder())
            entries << QString::fromStdString(child->GetAttribute("NAME") + " > " +
                                              child->GetAttribute("LINK"));
        return entries;
    }
    QString WindowTitle(CLumoDoc* page) {
        return app->GetDocManager().GetFrame(page)->windowTitle();
    }
    QString File(const QString& name) { return ReadFile(SiteFolder("shop") + "/" + name); }
    bool Exists(const QString& name) { return QFile::exists(SiteFolder("shop") + "/" + name); }

    const QStringList bar = {"home > home.xml", "about us > about_us.xml", "contact > contact.xml"};
    const QStringList renamedBar = {"home > home.xml", "our story > our_story.xml",
                                    "contact > contact.xml"};
};

TEST_F(RenamePage, NewNameReachesEveryPlaceAndUndoTakesItBack) {
    MakeSite();
    CLumoDoc* page = DocNamed("about_us");
    Type(page, "heading", "Since 1921, typed and not saved");
    EXPECT_TRUE(Enabled(ID_PAGE_RENAME));

    Rename("our story");
    ASSERT_EQ(DocNamed("our_story"), page) << Messages().join('\n').toStdString();
    EXPECT_EQ(Messages(), QStringList());
    EXPECT_EQ(page->GetPage()->GetAttribute("TITLE"), "our story");
    EXPECT_EQ(page->GetTitle(), "shop/our_story");
    EXPECT_EQ(WindowTitle(page), "our story[*]");
    EXPECT_EQ(Bar("home"), renamedBar); // the bar that every page shows
    EXPECT_TRUE(Frame().IsSiteModified());
    EXPECT_EQ(ShownText(*Text(page, "heading")), "Since 1921, typed and not saved");
    EXPECT_FALSE(Exists("our_story.xml")); // nothing is written until the save

    Run(ID_EDIT_UNDO);
    EXPECT_EQ(DocNamed("about_us"), page);
    EXPECT_EQ(page->GetPage()->GetAttribute("TITLE"), "about us");
    EXPECT_EQ(WindowTitle(page), "about us[*]");
    EXPECT_EQ(Bar("contact"), bar);
    Run(ID_EDIT_REDO);
    EXPECT_EQ(DocNamed("our_story"), page);
    EXPECT_EQ(Bar("contact"), renamedBar);

    Run(ID_FILE_SAVE);
    ASSERT_FALSE(Frame().IsSiteModified()) << Messages().join('\n').toStdString();
    EXPECT_EQ(File("shop.qor"),
              "<FILELIST>\r\nhome.xml\r\nour_story.xml\r\ncontact.xml\r\n</FILELIST>\r\n");
    EXPECT_FALSE(Exists("about_us.xml"));
    EXPECT_TRUE(File("our_story.xml").contains("NAME=\"our_story\""));
    EXPECT_TRUE(File("our_story.xml").contains("TITLE=\"our story\""));
    EXPECT_TRUE(
        File("stdmain1_nav.xml").contains("<NAVELEMENT LINK=\"our_story.xml\">\r\nour story"));
    EXPECT_FALSE(File("stdmain1_nav.xml").contains("about"));

    // Made by the program itself, as Preview Site and Upload Site make them.
    const QString web = home.filePath("web");
    QProcess render;
    render.start(WEBLOOM_BINARY, {"--render", SiteFolder("shop") + "/shop.qor", web});
    ASSERT_TRUE(render.waitForFinished(-1));
    ASSERT_EQ(render.exitCode(), 0) << render.readAllStandardError().toStdString();
    EXPECT_TRUE(QFile::exists(web + "/our_story.html"));
    EXPECT_FALSE(QFile::exists(web + "/about_us.html"));
    EXPECT_TRUE(ReadFile(web + "/index.html").contains("href=\"our_story.html\""));
    EXPECT_FALSE(ReadFile(web + "/index.html").contains("about_us"));

    CloseSite();
    OpenSite("shop");
    ASSERT_NE(DocNamed("our_story"), nullptr) << Messages().join('\n').toStdString();
    EXPECT_EQ(ShownText(*Text(DocNamed("our_story"), "heading")),
              "Since 1921, typed and not saved");
    EXPECT_EQ(Bar("home"), renamedBar);
    EXPECT_EQ(WindowTitle(DocNamed("our_story")), "our story[*]");
}

// Each name is refused with New Page's words, and the dialog stays open for
// another; nothing of the site changes.
TEST_F(RenamePage, NamesNewPageRefusesAreRefusedInItsWords) {
    struct Case {
        const char* typed;
        QString message;
    };
    const Case cases[] = {
        {"", "Please enter a name for the page"},
        {"Contact", "There is already a page called Contact"},
        {"HOME", "There is already a page called HOME"},
        {"basket", "Only shopping basket pages can be called basket."},
        {"catalogueData", "Sorry, this name is reserved for server use. Please enter another."},
        {"stdmain1_nav", "Sorry, this name is reserved for server use. Please enter another."},
        {"../about", "Please use letters, numbers, hyphen's and underscores only."},
        {"teas/about", "Please use letters, numbers, hyphen's and underscores only."},
        {"about.us", "Please use letters, numbers, hyphen's and underscores only."},
    };
    MakeSite();
    const QStringList files = QDir(SiteFolder("shop")).entryList(QDir::Files);
    const int steps = Frame().GetHistory().count();
    for (const Case& each : cases) {
        bool stayedOpen = false;
        modal.QueueDialog([&](QDialog& dialog) {
            Retype(dialog, "pageName", each.typed);
            Press(dialog, "OK");
            stayedOpen = dialog.isVisible();
            CancelIfOpen(dialog);
        });
        Run(ID_PAGE_RENAME);
        EXPECT_EQ(Messages(), QStringList{each.message}) << each.typed;
        EXPECT_TRUE(stayedOpen) << each.typed;
        modal.ClearMessages();
    }
    EXPECT_NE(DocNamed("about_us"), nullptr);
    EXPECT_EQ(Bar("home"), bar);
    EXPECT_FALSE(Frame().IsSiteModified());
    EXPECT_EQ(Frame().GetHistory().count(), steps);
    EXPECT_EQ(QDir(SiteFolder("shop")).entryList(QDir::Files), files);
    EXPECT_FALSE(QFile::exists(home.filePath("Documents/QORWebloom/about.xml")));
}

TEST_F(RenamePage, OwnNameInOtherLettersIsAllowed) {
    MakeSite();
    Rename("About Us");
    EXPECT_EQ(Messages(), QStringList());
    EXPECT_EQ(Bar("home")[1], "About Us > About_Us.xml");
}

TEST_F(RenamePage, HomeAndBasketKeepTheirNames) {
    MakeSite();
    QueueStyle(5, "basket");
    modal.QueueDialog([](QDialog& dialog) { Press(dialog, "OK"); }); // e-commerce details
    Run(ID_FILE_NEW);
    ASSERT_NE(DocNamed("basket"), nullptr);
    modal.ClearMessages();
    Run(ID_PAGE_RENAME); // no dialog comes
    BringForward("home");
    Run(ID_PAGE_RENAME);
    EXPECT_EQ(Messages(),
              QStringList({"The shopping basket page is always called basket, so it cannot be "
                           "renamed.",
                           "The first page of a site is always called home, so it cannot be "
                           "renamed."}));
    EXPECT_NE(DocNamed("home"), nullptr);
    EXPECT_NE(DocNamed("basket"), nullptr);
}

// The new file cannot be written: the site folder keeps the page where it
// was, the index file still finds it there, and the next save that can
// write it finishes the rename.
TEST_F(RenamePage, FailedWriteOfTheNewFileKeepsTheOldOne) {
    MakeSite();
    const QString saved = File("about_us.xml");
    ASSERT_TRUE(QDir().mkpath(SiteFolder("shop") + "/our_story.xml"));
    Rename("our story");
    Run(ID_FILE_SAVE);
    ASSERT_EQ(Messages().size(), 1);
    EXPECT_TRUE(
        Messages()[0].startsWith("Could not save " + SiteFolder("shop") + "/our_story.xml"));
    EXPECT_TRUE(Frame().IsSiteModified());
    EXPECT_EQ(File("about_us.xml"), saved);
    EXPECT_EQ(File("shop.qor"),
              "<FILELIST>\r\nhome.xml\r\nabout_us.xml\r\ncontact.xml\r\n</FILELIST>\r\n");

    ASSERT_TRUE(QDir(SiteFolder("shop")).rmdir("our_story.xml"));
    modal.ClearMessages();
    Run(ID_FILE_SAVE);
    EXPECT_EQ(Messages(), QStringList());
    EXPECT_FALSE(Exists("about_us.xml"));
    EXPECT_TRUE(File("shop.qor").contains("our_story.xml"));
}

// Two pages that swap names: each old file is the other page's new one, and
// neither is removed.
TEST_F(RenamePage, NameGivenUpAndTakenIsNotRemoved) {
    MakeSite();
    Rename("old about");
    BringForward("contact");
    Rename("about us");
    Run(ID_FILE_SAVE);
    EXPECT_EQ(Messages(), QStringList());
    EXPECT_FALSE(Exists("contact.xml"));
    EXPECT_TRUE(File("about_us.xml").contains("NAME=\"about_us\""));
    EXPECT_TRUE(File("old_about.xml").contains("Since 1921"));
}

} // namespace
