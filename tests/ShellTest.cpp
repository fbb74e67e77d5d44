// The program as a shop owner uses it: new site, pages, typing, colours and
// keywords, saving, closing, opening, Save As, deleting pages and exiting.
#include "elements/ImageScreen.h"
#include "elements/TextEditor.h"
#include "elements/TextScreen.h"
#include "model/AppServices.h"
#include "model/PageScreen.h"
#include "model/PageWidths.h"
#include "publish/look/PageLook.h"
#include "shell/ChildFrame.h"
#include "shell/CommandIds.h"
#include "shell/DocManager.h"
#include "shell/LumoDoc.h"
#include "shell/LumoView.h"
#include "shell/MainFrame.h"
#include "tests/support/DialogDriving.h"
#include "tests/support/NestedPage.h"
#include "tests/support/ShellFixture.h"
#include "tests/support/TestPictures.h"
#include "tests/support/TextAccess.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPalette>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QTextCursor>
#include <utility>

namespace {

// Dialogs are answered ahead of time: a Queue helper stores what the next modal dialog should get,
// and the Run or Start that follows uses it up. So every answer must be queued before the command
// that opens its dialog, and several answers in the order their dialogs appear. The tests then
// check the messages shown, the open documents and the files on disk.
class Shell : public ShellFixture {
protected:
    // The style picker comes up while the New command runs, so its answer is queued first. The
    // typed name becomes the page's title, while the document is found under its file name: "about
    // us" is later looked up as about_us.
    void AddPage(int style, const QString& name) {
        QueueStyle(style, name);
        Run(ID_FILE_NEW);
    }
    void SaveSite() { Run(ID_FILE_SAVE); }
    QString Status() { return Frame().statusBar()->currentMessage(); }
    // The keywords are captured by value because the dialog handler runs later, when this method
    // has already returned. The button is matched on its exact text, so a label with an
    // accelerator, such as "&OK", would not be pressed and the dialog would stay open.
    void QueueMetaTags(const QString& keywords) {
        modal.QueueDialog([keywords](QDialog& dialog) {
            dialog.findChild<QLineEdit*>()->setText(keywords);
            for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
                if (button->text() == "OK")
                    QTest::mouseClick(button, Qt::LeftButton);
            }
        });
    }
    // Missing parent folders are made first, so a test can name a path in a folder that does not
    // exist yet. An existing file is replaced, since WriteOnly truncates it, and the content is on
    // disk on return because the QFile closes as it goes out of scope. A failed ASSERT ends this
    // helper, not the test that called it.
    void WriteFile(const QString& path, const QByteArray& content) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    // A site folder written by hand, with a home page; answers its path.
    QString HandWrittenSite() {
        // No index file is written here: a test that needs one adds its own site.qor to this
        // folder, listing what it wants opened.
        const QString folder = home.filePath("site");
        WriteFile(folder + "/home.xml", "<PAGE NAME=\"home\" TITLE=\"home\" ></PAGE>");
        return folder;
    }
    // Starts the program and opens the index file as a returning user does.
    void StartEditing(const QString& indexFile) {
        // False picks the existing site in the start dialog, and the queued file answers the open
        // dialog that follows it. An empty path stands for a cancelled open dialog.
        QueueStart(false);
        modal.QueueFile(indexFile);
        ASSERT_TRUE(Start());
    }
    // A saved two-page site "shop" made through the program.
    QString MakeSavedSite() {
        // The about_us page is added last and so stays the active page, which tests that go on to
        // delete or close "the active page" depend on. Everything is saved on return, so a later
        // question about saving comes from what the test itself did.
        StartNewSite("shop");
        Type(DocNamed("home"), "heading", "Welcome to our shop");
        AddPage(1, "about us");
        Type(DocNamed("about_us"), "leftcolumn", "Tea\nCakes");
        SaveSite();
        return SiteFolder("shop");
    }
};

// The answers follow the order of the dialogs: start, site name, page style, banner. The space in
// "my shop" becomes an underscore in the folder name and in the document title, giving my_shop and
// my_shop/home.
TEST_F(Shell, NewSiteMakesFolderAndHomePage) {
    QueueStart(true);
    QueueSiteName("my shop");
    QueueStyle(0);
    QueueBanner(false);
    ASSERT_TRUE(Start());
    const QString folder = SiteFolder("my_shop");
    EXPECT_TRUE(QDir(folder + "/images").exists());
    // The whole message list is compared, so any further message would fail the test as well as a
    // wrong one.
    EXPECT_EQ(Messages(), QStringList{"A new folder will be created for your site:\n\n" + folder});
    CLumoDoc* homePage = DocNamed("home");
    ASSERT_NE(homePage, nullptr);
    EXPECT_EQ(homePage->GetTitle(), "my_shop/home");
    // Qt keeps the "[*]" mark in the title text whether or not the window is modified, so this
    // string cannot tell the two states apart. That is why isWindowModified is asked separately.
    EXPECT_EQ(Frame().windowTitle(), "Webloom1[*] - [home[*]]");
    EXPECT_TRUE(Frame().isWindowModified()); // the new page is not saved yet
    ASSERT_NE(Text(homePage, "heading"), nullptr);
    EXPECT_TRUE(ShownText(*Text(homePage, "heading")).startsWith("Click here"));
    EXPECT_FALSE(Enabled(ID_NEW_SITE));
    EXPECT_TRUE(Enabled(ID_CLOSE_SITE));
}

TEST_F(Shell, NewSiteOnExistingFolderAsksAgain) {
    // The folder holds no index file, only a foreign one, and yet it counts as an existing site.
    QDir().mkpath(SiteFolder("shop"));
    WriteFile(SiteFolder("shop") + "/keep.txt", "mine");
    QueueStart(true);
    // Three name dialogs are needed. The first is escaped and brings the request for a name, the
    // second is followed by No to overwriting and so leads back to the name, and the third is
    // followed by Yes and goes on to the style.
    modal.QueueDialog([](QDialog& dialog) { QTest::keyClick(&dialog, Qt::Key_Escape); });
    QueueSiteName("shop");
    modal.QueueAnswer(platform::Answer::No);
    QueueSiteName("shop");
    modal.QueueAnswer(platform::Answer::Yes);
    QueueStyle(0);
    QueueBanner(false);
    ASSERT_TRUE(Start());
    EXPECT_EQ(
        Messages(),
        (QStringList{"Please enter a name for your site",
                     "A site already exists with this name. Would you like to overwrite it?",
                     "A site already exists with this name. Would you like to overwrite it?"}));
    // Overwriting a site leaves files in the folder that do not belong to it.
    EXPECT_TRUE(QFile::exists(SiteFolder("shop") + "/keep.txt"));
    EXPECT_EQ(QString::fromStdString(App().GetSiteFolder()), SiteFolder("shop"));
}

TEST_F(Shell, MakeSaveCloseAndReopenASite) {
    StartNewSite("shop");
    // The brackets and the ampersand test the escaping: in the file the brackets must appear as
    // entities while the ampersand stands as typed, and reading it back must give exactly this
    // text.
    Type(DocNamed("home"), "heading", "Welcome <friends> & neighbours");
    AddPage(1, "about us");
    CLumoDoc* about = DocNamed("about_us");
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(about->GetPage()->GetAttribute("TITLE"), "about us");
    Type(about, "leftcolumn", "Tea\nCakes");

    // The colour and the keywords are set while about_us is in front, yet they are looked for in
    // home.xml below: both belong to the whole site and not to the active page.
    ChooseColour(ID_EDIT_BACKGROUND_COLOUR, QColor(0xff, 0xee, 0xdd));
    QueueMetaTags("tea, cakes");
    Run(ID_EDIT_META_TAGS);
    SaveSite();
    EXPECT_EQ(Status(), "Site saved...");

    const QString folder = SiteFolder("shop");
    // Pages are listed in the order they were made, one a line with CR LF, between the two
    // markers.
    EXPECT_EQ(ReadFile(folder + "/shop.qor"),
              "<FILELIST>\r\nhome.xml\r\nabout_us.xml\r\n</FILELIST>\r\n");
    const QString homeFile = ReadFile(folder + "/home.xml");
    // The opening tag is compared as literal text, so the order of the attributes and the spacing
    // count too. A change to how attributes are written shows up here first.
    EXPECT_TRUE(homeFile.startsWith("<PAGE NAME=\"home\" BGCOLOR=\"ffeedd\" TEXT=\"000000\" "
                                    "LINK=\"0000ff\" VLINK=\"0000ff\" METAKEYS=\"tea, cakes\" "
                                    "TITLE=\"home\" >\r\n"))
        << homeFile.toStdString();
    EXPECT_TRUE(homeFile.contains("Welcome &lt;friends&gt; & neighbours"));
    // A line break in a text is written as a carriage return followed by a BR element. It has to
    // come back as the single line feed that was typed, which is checked after the reopen.
    EXPECT_TRUE(ReadFile(folder + "/about_us.xml").contains("Tea\r<BR/>Cakes"));

    EXPECT_FALSE(Frame().isWindowModified());
    Run(ID_CLOSE_SITE); // nothing unsaved: no question
    EXPECT_EQ(Messages(), QStringList());
    EXPECT_EQ(Frame().GetDocCount(), 0);
    EXPECT_TRUE(Enabled(ID_NEW_SITE));
    EXPECT_FALSE(Frame().ShowsPageMenus());

    // The main window is given a different colour before the site is opened again. Without this,
    // the colour left over from before the close would satisfy the check even if the page files
    // were never read for it.
    Frame().SetBackgroundColour(platform::MakeRGB(1, 2, 3));
    modal.QueueFile(folder + "/shop.qor");
    Run(ID_FILE_OPEN);
    ASSERT_EQ(Frame().GetDocCount(), 2);
    EXPECT_EQ(ShownText(*Text(DocNamed("home"), "heading")), "Welcome <friends> & neighbours");
    EXPECT_EQ(ShownText(*Text(DocNamed("about_us"), "leftcolumn")), "Tea\nCakes");
    EXPECT_EQ(Frame().GetBackgroundColour(), platform::MakeRGB(0xff, 0xee, 0xdd));
    EXPECT_EQ(Frame().GetMetaKeys(), "tea, cakes");
    // The title's first part is the site name, which has to be worked out again from the opened
    // index file.
    EXPECT_EQ(DocNamed("about_us")->GetTitle(), "shop/about_us");
    // The home page is in front, maximised, as every page window is made.
    EXPECT_EQ(app->GetDocManager().GetActiveDocument(), DocNamed("home"));
    EXPECT_TRUE(app->GetDocManager().GetFrame(DocNamed("home"))->isMaximized());
    EXPECT_EQ(Frame().windowTitle(), "Webloom1[*] - [home[*]]");
    // Windows show the page's title, not its file's name.
    EXPECT_EQ(app->GetDocManager().GetFrame(DocNamed("about_us"))->windowTitle(), "about us[*]");
    EXPECT_FALSE(Frame().isWindowModified()); // just opened: nothing unsaved

    SaveSite();
    EXPECT_EQ(ReadFile(folder + "/home.xml"), homeFile); // reopened pages write the same bytes
}

// Every text of every open page shows the site's colours, whichever page or
// command set them last.
TEST_F(Shell, ColoursReachEveryOpenPage) {
    const QString folder = MakeSavedSite();
    // Answers an AssertionResult instead of a bool, so that a failure names the text, its page and
    // the colours found. The colours are read from the palette of the text's editor, so each text
    // is put into editing first; a missing page element or editor is a failure of its own.
    const auto showsColours = [this](const QColor& background, const QColor& text) {
        for (const auto& [page, name] :
             {std::pair{"home", "heading"}, {"about_us", "leftcolumn"}}) {
            CTextScreen* element = Text(DocNamed(page), name);
            CTextEditor* editor = element ? element->BeginEditing() : nullptr;
            if (!editor)
                return ::testing::AssertionFailure() << "no editor for " << name;
            const QPalette palette = editor->palette();
            if (palette.color(QPalette::Base) != background ||
                palette.color(QPalette::Text) != text)
                return ::testing::AssertionFailure()
                       << name << " on " << page << " shows "
                       << palette.color(QPalette::Base).name().toStdString() << " on "
                       << palette.color(QPalette::Text).name().toStdString();
        }
        return ::testing::AssertionSuccess();
    };
    const QColor cream(0xff, 0xee, 0xdd);
    const QColor ink(0x12, 0x34, 0x56);
    // White behind black is what a new site starts with, so the later checks cannot pass before a
    // colour has been chosen.
    EXPECT_TRUE(showsColours(Qt::white, Qt::black));
    ChooseColour(ID_EDIT_BACKGROUND_COLOUR, cream);
    ChooseColour(ID_EDIT_TEXT_COLOUR, ink);
    EXPECT_TRUE(showsColours(cream, ink));
    SaveSite();

    // The ASSERT leaves this lambda only. The colour checks after it still run and would report
    // the missing page themselves.
    const auto reopen = [this] {
        CloseSite();
        OpenSite("shop");
        ASSERT_EQ(Frame().GetDocCount(), 2);
    };
    reopen(); // the site's colours are already the main window's
    EXPECT_TRUE(showsColours(cream, ink));

    // A page opened later with other colours recolours the pages before it.
    QString about = ReadFile(folder + "/about_us.xml");
    // Only about_us.xml is changed; home.xml still says ffeedd. As about_us is listed second, it
    // is read after the home page, and its 010203, which is red 1, green 2, blue 3, must win on
    // both pages and in the main window.
    about.replace("BGCOLOR=\"ffeedd\"", "BGCOLOR=\"010203\"");
    WriteFile(folder + "/about_us.xml", about.toUtf8());
    reopen();
    EXPECT_TRUE(showsColours(QColor(1, 2, 3), ink));
    EXPECT_EQ(Frame().GetBackgroundColour(), platform::MakeRGB(1, 2, 3));
}

// Pictures whose names the page files once could not hold, or that another
// page's picture already had, come back on their own pages after a reopen.
TEST_F(Shell, PicturesKeepTheirPagesWhateverTheirNames) {
    // Two different pictures share the file name IMG_0001.jpg, so keeping them by name alone would
    // make one replace the other. The third has a space and quotation marks in its name, which
    // would end an attribute value early if written as they are.
    const QString red = home.filePath("camera1/IMG_0001.jpg");
    const QString blue = home.filePath("camera2/IMG_0001.jpg");
    const QString green = home.filePath("pictures/my \"best\" pot.jpg");
    ASSERT_TRUE(testpictures::WriteJpeg(red, QSize(40, 30), Qt::red));
    ASSERT_TRUE(testpictures::WriteJpeg(blue, QSize(40, 30), Qt::blue));
    ASSERT_TRUE(testpictures::WriteJpeg(green, QSize(40, 30), Qt::green));
    // The click opens the file dialog, so the file has to be queued before it. Settle lets the
    // program finish with the picture before the next one is chosen.
    const auto choose = [this](const std::string& page, const std::string& slot,
                               const QString& file) {
        auto* picture = dynamic_cast<CImageScreen*>(DocNamed(page)->FindObject(slot));
        ASSERT_NE(picture, nullptr) << slot;
        modal.QueueFile(file);
        picture->OnClick();
        Settle();
    };
    // Reads the pixel in the middle of the 40 by 30 picture. With no such element or no image it
    // answers an invalid colour, whose components are all 0, so the checks below fail instead of
    // crashing.
    const auto shown = [this](const std::string& page, const std::string& slot) {
        auto* picture = dynamic_cast<CImageScreen*>(DocNamed(page)->FindObject(slot));
        return picture && picture->GetImage() ? picture->GetImage()->pixelColor(20, 15) : QColor();
    };
    StartNewSite("shop", 2);
    choose("home", "picture", red);
    AddPage(3, "about");
    choose("about", "leftpicture", blue);
    choose("about", "rightpicture", green);
    SaveSite();
    EXPECT_EQ(Messages(), QStringList());
    CloseSite();
    modal.ClearMessages();
    OpenSite("shop");
    EXPECT_EQ(Messages(), QStringList());
    ASSERT_EQ(Frame().GetDocCount(), 2);
    // JPEG does not keep colours exactly, so the checks ask for a strong component and not for an
    // equal colour. Each picture has a different one, which would reveal pictures that changed
    // places.
    EXPECT_GT(shown("home", "picture").red(), 200);
    EXPECT_GT(shown("about", "leftpicture").blue(), 200);
    EXPECT_GT(shown("about", "rightpicture").green(), 200);
    SaveSite();
    EXPECT_EQ(ReadFile(SiteFolder("shop") + "/shop.qor"),
              "<FILELIST>\r\nhome.xml\r\nabout.xml\r\n</FILELIST>\r\n");
}

TEST_F(Shell, SaveAsCopiesSiteAndPictures) {
    const QString folder = MakeSavedSite();
    // The picture is put into the folder by hand and no page was told of it, so its arrival in the
    // copy shows that the images folder is copied for what it holds, not for what the pages use.
    WriteFile(folder + "/images/logo.gif", "GIF89a");
    // The last part of the chosen path becomes the site's name, and neither it nor its parent
    // folder exists yet.
    const QString target = home.filePath("elsewhere/shop2");
    modal.QueueFile(target);
    Run(ID_FILE_SAVE_AS);
    EXPECT_EQ(Messages().last(), "A folder has been created for your site:\n\n" + target);
    EXPECT_EQ(App().GetSiteName(), "shop2");
    EXPECT_EQ(ReadFile(target + "/images/logo.gif"), "GIF89a");
    EXPECT_TRUE(ReadFile(target + "/shop2.qor").contains("about_us.xml"));
    EXPECT_TRUE(QFile::exists(target + "/home.xml"));
    // The open pages belong to the copy from now on, as their titles show.
    EXPECT_EQ(DocNamed("home")->GetTitle(), "shop2/home");
}

// A picture that is a symbolic link is not copied, wherever it leads, nor
// is a picture written through a link in the new folder.
TEST_F(Shell, SaveAsCopiesNoLinkAndWritesThroughNone) {
    const QString folder = MakeSavedSite();
    WriteFile(folder + "/images/logo.gif", "GIF89a");
    WriteFile(home.filePath("private/id_ed25519"), "PRIVATE KEY");
    WriteFile(home.filePath("private/diary.txt"), "my diary");
    // Two kinds of link stand in the site: one leads out of it to a private file, the other to the
    // picture next to it. Both must be left out, so where a link leads makes no difference.
    ASSERT_TRUE(QFile::link(home.filePath("private/id_ed25519"), folder + "/images/key.gif"));
    ASSERT_TRUE(QFile::link("logo.gif", folder + "/images/same.gif"));
    const QString target = home.filePath("elsewhere/shop2");
    ASSERT_TRUE(QDir().mkpath(target + "/images"));
    // The new folder already holds a link with the name of a real picture. Opening logo.gif for
    // writing there would follow the link and overwrite the diary, so this copy must fail and be
    // reported.
    ASSERT_TRUE(QFile::link(home.filePath("private/diary.txt"), target + "/images/logo.gif"));
    modal.QueueFile(target);
    modal.ClearMessages();
    Run(ID_FILE_SAVE_AS);
    EXPECT_EQ(App().GetSiteName(), "shop2");
    // The order matters here: the folder, then the picture that could not be written, then a
    // single message that gathers both links.
    EXPECT_EQ(Messages(),
              (QStringList{"A folder has been created for your site:\n\n" + target,
                           "Couldn't copy logo.gif\nError code: 40",
                           "These files of the site are links to other files, and were not "
                           "copied:\nimages/key.gif\nimages/same.gif"}));
    EXPECT_EQ(ReadFile(home.filePath("private/diary.txt")), "my diary");
    for (const char* name : {"key.gif", "same.gif"}) {
        const QFileInfo copy(target + "/images/" + name);
        // Both questions are needed, because exists() follows a link and answers false when its
        // target is missing; isSymLink() still finds such a link.
        EXPECT_FALSE(copy.exists() || copy.isSymLink()) << name;
    }
    EXPECT_TRUE(QFile::exists(target + "/home.xml"));
}

TEST_F(Shell, SiteSavedAsNameWithExtensionReopens) {
    // The folder keeps the name as it was typed, extension included, while the site name and the
    // index file are made from the name without it. The index is therefore
    // elsewhere/shop2.qor/shop2.qor, a file inside a folder of the same name.
    MakeSavedSite();
    const QString target = home.filePath("elsewhere/shop2.qor");
    modal.QueueFile(target);
    Run(ID_FILE_SAVE_AS);
    EXPECT_EQ(App().GetSiteName(), "shop2");
    ASSERT_TRUE(QFile::exists(target + "/shop2.qor"));
    CloseSite();
    modal.ClearMessages();

    modal.QueueFile(target + "/shop2.qor");
    Run(ID_FILE_OPEN);
    EXPECT_EQ(Messages(), QStringList());
    EXPECT_EQ(Frame().GetDocCount(), 2);
    EXPECT_NE(DocNamed("about_us"), nullptr);
}

TEST_F(Shell, SaveWithNoPageOpenLeavesTheIndexFile) {
    const QString folder = MakeSavedSite();
    CloseSite();
    // The site is opened by a freshly started program from the command line, so that the index
    // text read next is what a normal opening leaves behind.
    Restart();
    ASSERT_TRUE(Start({folder + "/shop.qor"}));
    const QString index = ReadFile(folder + "/shop.qor");
    CloseSite();
    ASSERT_EQ(Frame().GetDocCount(), 0);
    EXPECT_FALSE(Enabled(ID_FILE_SAVE)); // no window is left to save from
    // An index written now, with no page open, would list nothing and lose both names, so the file
    // must be left exactly as it was.
    Run(ID_FILE_SAVE);
    EXPECT_EQ(ReadFile(folder + "/shop.qor"), index);
}

// About.xml and about.xml are one file on many disks and web hosts.
TEST_F(Shell, PageNamesDifferingOnlyInCaseAreOnePage) {
    StartNewSite("shop");
    AddPage(1, "about");
    // The dialog is driven by hand here instead of with QueueStyle, because the name is refused
    // and the picker stays open. Without the reject it would wait for more input and the New
    // command would not return.
    modal.QueueDialog([](QDialog& dialog) {
        auto* list = dialog.findChild<QListWidget*>("styleList");
        list->setCurrentRow(1);
        dialog.findChild<QLineEdit*>("pageName")->setText("About");
        Press(dialog, "OK");
        dialog.reject(); // the picker stays open after the refusal
    });
    Run(ID_FILE_NEW);
    EXPECT_EQ(Messages(), QStringList{"There is already a page called About"});
    // Home and about remain; the page that was being made is gone once the picker is cancelled.
    EXPECT_EQ(Frame().GetDocCount(), 2);
}

// The navigation bar's own file, listed as a page, must not take the bar
// away from the pages that show it.
TEST_F(Shell, NavigationBarFileListedAsAPageLeavesTheBar) {
    const QString folder = MakeSavedSite();
    CloseSite();
    // The bar's file stands between the two pages, so home is loaded before it is refused and
    // about_us after it. Both must still show the bar.
    WriteFile(folder + "/shop.qor",
              "<FILELIST>\r\nhome.xml\r\nstdmain1_nav.xml\r\nabout_us.xml\r\n</FILELIST>\r\n");
    modal.ClearMessages();
    QueueBanner(false); // the site has no banner yet
    OpenSite("shop");
    EXPECT_TRUE(Messages().contains("This is not a page file."))
        << Messages().join('|').toStdString();
    ASSERT_EQ(Frame().GetDocCount(), 2);
    for (const std::string page : {"home", "about_us"})
        EXPECT_NE(DocNamed(page)->FindObject("stdmain1_nav"), nullptr) << page;
    Run(ID_FILE_SAVE);
    // The save writes the bar's file again, and it must still hold the entry for the other page.
    EXPECT_TRUE(ReadFile(folder + "/stdmain1_nav.xml").contains("about us"));
}

TEST_F(Shell, CancelledSaveAsSavesNothing) {
    MakeSavedSite();
    // An empty file name stands for a cancelled file dialog.
    modal.QueueFile("");
    modal.ClearMessages();
    Run(ID_FILE_SAVE_AS);
    EXPECT_TRUE(Messages().isEmpty()) << Messages().join('\n').toStdString();
    EXPECT_EQ(App().GetSiteName(), "shop");
}

TEST_F(Shell, DeletePageAsksAndLeavesItOutOfTheIndex) {
    const QString folder = MakeSavedSite();
    modal.QueueAnswer(platform::Answer::Yes);
    Run(ID_FILE_CLOSE); // the active page is about_us
    // The question names the page by its title, "about us", and not by its file name about_us.
    EXPECT_EQ(Messages().last(), "This will delete the page \"about us\". OK?");
    EXPECT_EQ(DocNamed("about_us"), nullptr);
    EXPECT_TRUE(app->GetDocManager().GetFrame(DocNamed("home"))->isMaximized());
    SaveSite();
    EXPECT_EQ(ReadFile(folder + "/shop.qor"), "<FILELIST>\r\nhome.xml\r\n</FILELIST>\r\n");
    EXPECT_TRUE(QFile::exists(folder + "/about_us.xml")); // the file stays
}

TEST_F(Shell, DeletingTheOnlyPageClosesTheSite) {
    // With one page left, the delete command asks about saving the site in place of asking about
    // the page. Yes here means save, so the home page's file is on disk afterwards although the
    // site was never saved before.
    StartNewSite("shop");
    modal.QueueAnswer(platform::Answer::Yes);
    Run(ID_FILE_CLOSE);
    EXPECT_EQ(Messages(), QStringList{"Do you want to save your site before closing?"});
    EXPECT_EQ(Frame().GetDocCount(), 0);
    EXPECT_TRUE(QFile::exists(SiteFolder("shop") + "/home.xml"));
}

TEST_F(Shell, ClosingPageWindows) {
    MakeSavedSite();
    CChildFrame* about = app->GetDocManager().GetFrame(DocNamed("about_us"));
    // No to the delete question refuses the close, so the window and its document live on and the
    // same pointer can be closed again. After the Yes below it must not be used any more.
    modal.QueueAnswer(platform::Answer::No);
    about->close();
    Settle();
    EXPECT_NE(DocNamed("about_us"), nullptr);
    EXPECT_EQ(Messages().last(), "This will delete the page \"about us\". OK?");
    modal.QueueAnswer(platform::Answer::Yes);
    about->close();
    Settle();
    EXPECT_EQ(DocNamed("about_us"), nullptr);

    // This No answers a different question: it declines the save and does not stop the close, so
    // the site still goes.
    modal.QueueAnswer(platform::Answer::No); // the last named page closes the site
    app->GetDocManager().GetFrame(DocNamed("home"))->close();
    Settle();
    EXPECT_EQ(Messages().last(), "Do you want to save your site before closing?");
    EXPECT_EQ(Frame().GetDocCount(), 0);
}

TEST_F(Shell, CancelledStylePickerClosesTheNewPage) {
    StartNewSite("shop");
    modal.QueueDialog([](QDialog& dialog) { dialog.reject(); });
    Run(ID_FILE_NEW);
    EXPECT_EQ(Frame().GetDocCount(), 1);
    // The window is counted as well as the document, so an empty frame left behind by the
    // cancelled page would be noticed.
    EXPECT_EQ(Frame().GetMdiArea().subWindowList().size(), 1);
    EXPECT_TRUE(App().IsStylePickerCancelled());
}

TEST_F(Shell, ExitAsksToSaveOnceAndCloses) {
    StartNewSite("shop");
    modal.QueueAnswer(platform::Answer::Yes);
    Run(ID_APP_EXIT);
    // One message in the list means the question came once, although exiting closes both the page
    // and the main window.
    EXPECT_EQ(Messages(), QStringList{"Do you want to save your site before closing?"});
    EXPECT_FALSE(Frame().isVisible());
    EXPECT_TRUE(QFile::exists(SiteFolder("shop") + "/shop.qor"));
}

TEST_F(Shell, ClosingWithOnlyTheStartPageAsksNothing) {
    StartEditing(""); // the open dialog is cancelled
    EXPECT_EQ(Messages(), QStringList{"No valid file selected"});
    // The window left after the cancelled open holds nothing to save, so closing adds no question.
    // The message list must stay as it was.
    Frame().close();
    Settle();
    EXPECT_EQ(Messages(), QStringList{"No valid file selected"});
}

TEST_F(Shell, StartDialogEscapeOpensExistingSite) {
    const QString folder = MakeSavedSite();
    CloseSite();
    Restart();
    // Escape on the start dialog counts as choosing an existing site: the open dialog comes next
    // and takes the queued index file.
    modal.QueueDialog([](QDialog& dialog) { QTest::keyClick(&dialog, Qt::Key_Escape); });
    modal.QueueFile(folder + "/shop.qor");
    ASSERT_TRUE(Start());
    EXPECT_EQ(Frame().GetDocCount(), 2);
    EXPECT_NE(DocNamed("about_us"), nullptr);
}

TEST_F(Shell, CommandLineIndexOpensSiteWithoutStartDialog) {
    const QString folder = MakeSavedSite();
    CloseSite();
    Restart();
    ASSERT_TRUE(Start({folder + "/shop.qor"}));
    EXPECT_EQ(Frame().GetDocCount(), 2);
    // The index file opens the pages and has no window of its own: Ctrl+Tab,
    // Cascade and the Page menu meet only pages, and Close Site leaves none.
    EXPECT_EQ(app->GetDocManager().GetDocumentCount(), 2);
    for (QMdiSubWindow* window : Frame().GetMdiArea().subWindowList()) {
        // The cast gives null for a window that is not a page window, and the check below reads
        // the document only after the frame has been found.
        auto* frame = dynamic_cast<CChildFrame*>(window);
        EXPECT_TRUE(frame && frame->GetDocument() && frame->GetDocument()->IsListed());
    }
    ASSERT_NE(ActiveDoc(), nullptr);
    EXPECT_TRUE(ActiveDoc()->IsListed());
    Run(ID_CLOSE_SITE);
    Settle();
    EXPECT_TRUE(Frame().GetMdiArea().subWindowList().isEmpty());
}

TEST_F(Shell, CommandLinePageTakesSiteNameFromItsFolder) {
    // The page file is opened by itself, with no index file beside it, so the folder is the one
    // source for a site name. The name is taken as it stands: "my shop" keeps its space, while New
    // Site would make it my_shop.
    WriteFile(home.filePath("my shop/home.xml"),
              "<PAGE NAME=\"home\" TITLE=\"home\" >\r\n</PAGE>\r\n");
    ASSERT_TRUE(Start({home.filePath("my shop/home.xml")}));
    EXPECT_EQ(App().GetSiteName(), "my shop");
    EXPECT_EQ(Frame().GetDocCount(), 1);
}

// A click on a text puts the editor there; what is typed, copied and
// printed is the same whether the text is being edited or drawn.
TEST_F(Shell, EditingATextChangesNothingSeen) {
    MakeSavedSite();
    CLumoDoc* page = DocNamed("about_us");
    // Pages are activated by their title, not by their file name.
    Frame().ActivatePage(page->GetPage()->GetAttribute("TITLE"));
    Frame().activateWindow();
    // A widget has the keyboard focus only inside an active window, so without this wait the
    // hasFocus check below could fail by timing alone.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Frame()));
    Settle();
    CLumoView* view = page->GetView();
    CTextScreen* column = Text(page, "leftcolumn");
    // EditorPlace is in the coordinates of the view's viewport, which is where the click is sent.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                      column->EditorPlace().topLeft() + QPoint(40, 5));
    CTextEditor* editor = column->GetEditor();
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(editor->hasFocus());
    // Ctrl+End moves the cursor behind "Cakes"; the click may have put it anywhere in the text,
    // and the typing would land there.
    QTest::keyClick(editor, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(editor, " and scones");
    editor->selectAll();
    Run(ID_EDIT_COPY);
    EXPECT_EQ(QApplication::clipboard()->text(), "Tea\nCakes and scones");
    // As the editor shows the text without the focus's frame and cursor.
    editor->SetSelectedBorder(false);
    editor->setCursorWidth(0);
    // Selecting all for the copy left a highlight that a drawn text does not have, so it is
    // removed before the picture is taken. textCursor() answers a copy, which is why the changed
    // cursor has to be set back.
    QTextCursor cursor = editor->textCursor();
    cursor.clearSelection();
    editor->setTextCursor(cursor);
    Settle();
    const QImage edited = view->viewport()->grab().toImage();

    // A click off the text ends the editing. The element then has no editor and draws the text
    // itself.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                      QPoint(view->viewport()->width() - 5, 5));
    EXPECT_EQ(column->GetEditor(), nullptr);
    EXPECT_EQ(ShownText(*column), "Tea\nCakes and scones");
    Settle();
    const QImage drawn = view->viewport()->grab().toImage();
    EXPECT_TRUE(drawn == edited);
    // The image is not filled first, so its pixels start undefined. It can equal the drawn page
    // only if RenderPage paints all of it.
    QImage printed(drawn.size(), drawn.format());
    {
        // The inner block ends the painter before its image is compared.
        QPainter painter(&printed);
        view->RenderPage(painter);
    }
    EXPECT_TRUE(printed == drawn);
    EXPECT_TRUE(Frame().IsSiteModified());
}

// "Click here and type the heading" is typed over, not into; what the user
// wrote is clicked into as any text is.
TEST_F(Shell, FirstClickOnADefaultTextSelectsItWhole) {
    StartNewSite("shop");
    Frame().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Frame()));
    Settle();
    CLumoView* view = DocNamed("home")->GetView();
    CTextScreen* heading = Text(DocNamed("home"), "heading");
    ASSERT_TRUE(heading->ShowsDefaultText());
    // On whatever lies there, as a real click lands: the editor when it is shown.
    const auto click = [&](QPoint at) {
        QWidget* under = view->viewport()->childAt(at);
        QWidget* target = under ? under : view->viewport();
        QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(view->viewport(), at));
        Settle();
    };
    const QPoint inHeading = heading->EditorPlace().topLeft() + QPoint(60, 8);
    const QPoint away(view->viewport()->width() - 5, view->viewport()->height() - 5);

    click(inHeading);
    CTextEditor* editor = heading->GetEditor();
    ASSERT_NE(editor, nullptr);
    // The whole default text is selected, so the first key typed replaces it.
    EXPECT_EQ(editor->textCursor().selectedText(), editor->toPlainText());
    click(inHeading + QPoint(40, 0)); // a second click places the cursor
    EXPECT_FALSE(editor->textCursor().hasSelection());

    // Leaving without typing keeps the default text, so the next click selects it whole again.
    // That is why "Welcome" ends up as the entire heading and not as an addition to it.
    click(away);
    click(inHeading);
    // Coming back to a text uses the same editor object again.
    ASSERT_EQ(heading->GetEditor(), editor);
    QTest::keyClicks(editor, "Welcome");
    EXPECT_EQ(ShownText(*heading), "Welcome");

    // The heading now holds the user's own words, so this click only places the cursor, and typing
    // would go into the text instead of over it.
    click(away);
    click(heading->EditorPlace().topLeft() + QPoint(20, 8));
    ASSERT_EQ(heading->GetEditor(), editor);
    EXPECT_FALSE(editor->textCursor().hasSelection());
    EXPECT_FALSE(heading->ShowsDefaultText());
}

// The status bar says "Ready" whenever the program waits for the user.
TEST_F(Shell, StatusBarSaysReadyWhenIdle) {
    StartNewSite("shop");
    Settle();
    QStatusBar* bar = Frame().statusBar();
    auto* ready = bar->findChild<QLabel*>("ready");
    ASSERT_NE(ready, nullptr);
    // Both halves are needed: a temporary message hides the bar's ordinary widgets while it shows.
    // isVisibleTo asks about the label within the bar, so the answer does not depend on whether
    // the window is on the screen.
    const auto idle = [&] {
        return bar->currentMessage().isEmpty() && ready->isVisibleTo(bar);
    };
    EXPECT_TRUE(idle());
    EXPECT_EQ(ready->text(), "Ready");

    Frame().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Frame()));
    CTextEditor* editor = Text(DocNamed("home"), "heading")->BeginEditing();
    ASSERT_TRUE(editor->hasFocus());
    EXPECT_FALSE(idle()); // what editing a text is about
    QTest::keyClick(editor, Qt::Key_Escape);
    Settle();
    EXPECT_TRUE(idle());
}

TEST_F(Shell, CommandsFollowTheFocus) {
    StartNewSite("shop");
    CLumoView* view = DocNamed("home")->GetView();
    // The page view has the focus and no text is being edited, so there is nothing to copy from or
    // paste into.
    view->setFocus();
    EXPECT_FALSE(Enabled(ID_EDIT_COPY));
    EXPECT_FALSE(Enabled(ID_EDIT_PASTE));
    CTextEditor* editor = Text(DocNamed("home"), "heading")->BeginEditing();
    editor->setFocus();
    ASSERT_TRUE(editor->hasFocus());
    EXPECT_TRUE(Enabled(ID_EDIT_COPY));
    EXPECT_TRUE(Enabled(ID_EDIT_CUT));
    // Paste depends on the clipboard as well as on the focus: an empty text turns it off while the
    // editor keeps the focus.
    QApplication::clipboard()->setText("");
    EXPECT_FALSE(Enabled(ID_EDIT_PASTE));
    QApplication::clipboard()->setText("Fresh bread");
    EXPECT_TRUE(Enabled(ID_EDIT_PASTE));
    const QString heading = editor->toPlainText();
    editor->selectAll();
    // Selecting the text is not a step that can be undone. The paste that follows replaces the
    // selection, and one Undo brings back the whole former heading.
    EXPECT_FALSE(Enabled(ID_EDIT_UNDO)); // nothing done yet
    Run(ID_EDIT_PASTE);
    EXPECT_EQ(editor->toPlainText(), "Fresh bread");
    ASSERT_TRUE(Enabled(ID_EDIT_UNDO));
    Run(ID_EDIT_UNDO);
    EXPECT_EQ(editor->toPlainText(), heading);
    EXPECT_TRUE(Enabled(ID_UPLOAD_SITE)); // a site is open
}

// Counts the paint events a widget gets.
class PaintCounter : public QObject {
public:
    // The watched widget calls this object for its events, and Qt drops the filter when either of
    // the two is destroyed, so a counter can live on the stack of a test.
    explicit PaintCounter(QWidget& widget) { widget.installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            ++paints;
        // False passes the event on, so the widget still paints as usual while it is counted.
        return false;
    }
};

TEST_F(Shell, FocusedTextRestsWhenIdle) {
    StartNewSite("shop");
    CTextScreen* heading = Text(DocNamed("home"), "heading");
    CLumoView* view = DocNamed("home")->GetView();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                      heading->EditorPlace().topLeft() + QPoint(5, 5));
    CTextEditor* editor = heading->GetEditor();
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(editor->hasFocus());
    // The cursor blinks where the window shows it: the selected heading
    // ends beyond a narrow window's edge.
    QTest::keyClick(editor, Qt::Key_Home);
    // The painting caused by the click and the key has to be over before the log's size is noted
    // and the counters start, or it would be counted as idle work.
    Settle();
    const qint64 logged = QFileInfo(home.filePath("pxlog.txt")).size();
    // The page and the editor are counted apart, because a blinking cursor has to repaint the
    // editor but must not make the page behind it repaint too.
    PaintCounter page(*DocNamed("home")->GetView()->viewport());
    PaintCounter cursor(*editor->viewport());
    // Two blinks of the text cursor are the idle time watched.
    QElapsedTimer guard;
    guard.start();
    // Two cursor paints end the loop. The limit of ten seconds turns a cursor that never blinks
    // into a failure at the check below, where the test would otherwise run for ever.
    while (cursor.paints < 2 && guard.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
    ASSERT_GE(cursor.paints, 2);
    EXPECT_EQ(page.paints, 0);
    EXPECT_EQ(QFileInfo(home.filePath("pxlog.txt")).size(), logged);
}

TEST_F(Shell, OpeningAPageWindowEmptiesTheClipboard) {
    StartNewSite("shop");
    // The text is put there after the home page's window has opened, so only the second page's
    // window can have removed it.
    QApplication::clipboard()->setText("old");
    AddPage(0, "news");
    EXPECT_EQ(QApplication::clipboard()->text(), "");
}

TEST_F(Shell, RightDoubleClickNamesTheElement) {
    StartNewSite("shop");
    CLumoView* view = DocNamed("home")->GetView();
    // The first point lies on the page but on none of its elements, so the page itself is named.
    // The second lies outside the page and finds nothing.
    QTest::mouseDClick(view->viewport(), Qt::RightButton, {}, QPoint(600, 470));
    QTest::mouseDClick(view->viewport(), Qt::RightButton, {}, QPoint(2, 2));
    EXPECT_EQ(Messages(), (QStringList{"Page", "No Object found!!"}));
}

TEST_F(Shell, PrintPreviewDrawsThePage) {
    StartNewSite("shop");
    bool shown = false;
    // The flag is captured by reference, which holds because the handler runs inside the Run
    // below, while this test is still on the stack. The dialog is recognised by its class name and
    // then rejected so that Run can return.
    modal.QueueDialog([&shown](QDialog& dialog) {
        shown = dialog.inherits("QPrintPreviewDialog");
        dialog.reject();
    });
    Run(ID_FILE_PRINT_PREVIEW);
    EXPECT_TRUE(shown);
}

TEST_F(Shell, HelpOpensTheInstalledStartPage) {
    StartNewSite("shop");
    Run(ID_HELP);
    // The addresses the program asks to have opened are collected in this list. The file is
    // checked on disk too, so an address that leads nowhere does not pass.
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(opened[0].toLocalFile().endsWith("help/htmlfiles/index.htm"));
    EXPECT_TRUE(QFile::exists(opened[0].toLocalFile()));
}

TEST_F(Shell, FailedSaveIsReportedNotPraised) {
    const QString folder = MakeSavedSite();
    QFile::remove(folder + "/home.xml");
    // A folder in the file's place makes the write fail whatever rights the user running the tests
    // has, which a read-only file would not do.
    QDir().mkpath(folder + "/home.xml"); // a folder where the page file should go
    SaveSite();
    ASSERT_FALSE(Messages().isEmpty());
    EXPECT_TRUE(Messages().last().startsWith("Could not save " + folder + "/home.xml"))
        << Messages().last().toStdString();
    EXPECT_NE(Status(), "Site saved...");
}

TEST_F(Shell, LayoutNamingItsOwnLayoutOpensWithoutHanging) {
    const QString folder = home.filePath("site");
    // The inner layout takes its data from "mainlayout", the very layout it stands in, so
    // following the name without a stop would build layouts inside each other without end.
    WriteFile(folder + "/home.xml",
              "<PAGE NAME=\"home\" TITLE=\"home\" >\r\n"
              "<LAYOUT NAME=\"mainlayout\" VALUE=\"/layouts/simpletext.xml\">\r\n"
              "<LAYOUT DATASOURCE=\"mainlayout\"/>\r\n"
              "</LAYOUT>\r\n</PAGE>\r\n");
    WriteFile(folder + "/site.qor", "<FILELIST>\r\nhome.xml\r\n</FILELIST>\r\n");
    QueueStart(false);
    modal.QueueFile(folder + "/site.qor");
    QueueBanner(false); // the site's only page has no banner yet
    ASSERT_TRUE(Start());
    modal.ClearMessages(); // the inner layout has no page style of its own to show
    CLumoDoc* homePage = DocNamed("home");
    ASSERT_NE(homePage, nullptr);
    EXPECT_EQ(homePage->GetPage()->GetAttribute("INITIALISED"), "TRUE");
    // The page file has no heading of its own, so finding one shows that the outer layout was
    // still built from its style.
    EXPECT_NE(Text(homePage, "heading"), nullptr);
}

TEST_F(Shell, PicturesThatArriveTogetherAreFittedIntoThePage) {
    StartNewSite("shop", 2); // text and picture
    CLumoDoc* page = DocNamed("home");
    auto* picture = dynamic_cast<CImageScreen*>(page->FindObject("picture"));
    ASSERT_NE(picture, nullptr);
    ASSERT_TRUE(testpictures::WriteJpeg(SiteFolder("shop") + "/images/tall.jpg", QSize(300, 900)));
    ASSERT_TRUE(testpictures::WriteJpeg(SiteFolder("shop") + "/images/wide.jpg", QSize(600, 50)));
    // The page has to be shorter than the picture at first, or the growth checked at the end would
    // prove nothing.
    ASSERT_LT(page->GetPageSize().height(), 900);

    // Another picture asks to be fitted in and is gone before the page gets
    // to it; the page's own picture arrives meanwhile.
    auto gone = std::make_unique<CImageScreen>();
    // The parent ties this picture to the same place in the page as the real one, so its request
    // to be fitted in reaches that page.
    gone->SetParent(picture->GetParent());
    gone->SetImage("images/wide.jpg");
    picture->SetImage("images/tall.jpg");
    // It is destroyed before Settle, while the fitting is still to be done, so the page must cope
    // with a request whose picture no longer exists and still carry out the other one.
    gone.reset();
    Settle();
    EXPECT_EQ(picture->GetSize(), QSize(300, 900));
    EXPECT_GT(page->GetPageSize().height(), 900); // the page holds the whole picture
}

// The messages are the complete list expected, in order, and pages counts the documents open
// afterwards. The name also becomes the last part of the test's name, so it has to be a plain
// identifier.
struct IndexCase {
    const char* name;
    QByteArray index;
    QStringList messages;
    int pages;
};

// GoogleTest calls this to print a parameter; without it the case would be shown as a dump of its
// bytes.
void PrintTo(const IndexCase& c, std::ostream* out) {
    *out << c.name;
}

class IndexFiles : public Shell, public ::testing::WithParamInterface<IndexCase> {};

TEST_P(IndexFiles, OpenWhatTheyList) {
    const QString folder = HandWrittenSite();
    WriteFile(folder + "/shop.xml", "<PAGE NAME=\"shop\" TITLE=\"shop\" ></PAGE>");
    // This page lies next to the site folder, not in it, so an index line that climbs out with
    // "../" would find a real page to open.
    WriteFile(home.filePath("secret.xml"), "<PAGE NAME=\"secret\"></PAGE>");
    WriteFile(folder + "/site.qor", GetParam().index);
    StartEditing(folder + "/site.qor");
    EXPECT_EQ(Messages(), GetParam().messages);
    EXPECT_EQ(Frame().GetDocCount(), GetParam().pages);
    EXPECT_EQ(DocNamed("secret"), nullptr);
}

// Markers must fill their line exactly, but a missing end marker is accepted. A bad line is
// reported and the lines after it are still read. The line of 300 characters is different: it ends
// the list without a message, so shop.xml behind it stays closed and the count is 1. The binary
// case gives its length of 13, 3 bytes and the 10 of the marker, because the text would otherwise
// stop at its leading zero byte and be the same as the empty case.
INSTANTIATE_TEST_SUITE_P(
    Lists, IndexFiles,
    ::testing::Values(
        IndexCase{"Complete", "<FILELIST>\r\nhome.xml\r\nshop.xml\r\n</FILELIST>\r\n", {}, 2},
        IndexCase{"LfAlone", "<FILELIST>\nhome.xml\n</FILELIST>\n", {}, 1},
        IndexCase{"NoEndLine", "<FILELIST>\r\nhome.xml\r\nshop.xml\r\n", {}, 2},
        IndexCase{"SpaceAfterStart",
                  "<FILELIST> \r\nhome.xml\r\n</FILELIST>\r\n",
                  {"index file corrupt"},
                  0},
        IndexCase{"Empty", "", {"index file corrupt"}, 0},
        IndexCase{"Binary", QByteArray("\x00\xff\xfe<FILELIST>", 13), {"index file corrupt"}, 0},
        IndexCase{"EmptyLine",
                  "<FILELIST>\r\nhome.xml\r\n\r\n</FILELIST>\r\n",
                  {"Unsupported File Type"},
                  1},
        IndexCase{"LineLeavingFolder",
                  "<FILELIST>\r\n../secret.xml\r\nhome.xml\r\n</FILELIST>\r\n",
                  {"The index file lists \"../secret.xml\", which is not a page file of the site "
                   "folder, so it was not opened."},
                  1},
        IndexCase{"ListsItself",
                  "<FILELIST>\r\nsite.qor\r\n</FILELIST>\r\n",
                  {"The index file lists \"site.qor\", which is not a page file of the site "
                   "folder, so it was not opened."},
                  0},
        IndexCase{"OverlongLineEndsList",
                  "<FILELIST>\r\nhome.xml\r\n" + QByteArray(300, 'a') + "\r\nshop.xml\r\n",
                  {},
                  1}),
    [](const auto& info) { return std::string(info.param.name); });

// The message is the ending expected of the last message shown, so a case can leave out whatever
// comes before it, such as the path of the temporary folder.
struct PageFileCase {
    const char* name;
    QByteArray content;
    QString message;
};

void PrintTo(const PageFileCase& c, std::ostream* out) {
    *out << c.name;
}

// Every walk over a page recurses once a level: a page as deep as the loader
// takes is edited, shown, saved and closed (as the program ends) like any other.
TEST_F(Shell, PageAtTheNestingLimitIsEdited) {
    const QString folder = HandWrittenSite();
    WriteFile(folder + "/deep.xml", NestedTablesPage(127)); // 256 elements
    WriteFile(folder + "/site.qor", "<FILELIST>\r\nhome.xml\r\ndeep.xml\r\n</FILELIST>\r\n");
    StartEditing(folder + "/site.qor");
    // No message means that the page was accepted at this depth and not refused as nested too
    // deep.
    EXPECT_EQ(Messages(), QStringList{});
    ASSERT_EQ(Frame().GetDocCount(), 2);
    Type(DocNamed("deep"), "bottom", "Typed at the bottom");
    Settle();
    // Grabbing the window draws everything in it, so the drawing goes down through all the levels
    // as well.
    EXPECT_FALSE(Frame().grab().isNull());
    SaveSite();
    EXPECT_TRUE(ReadFile(folder + "/deep.xml").contains("Typed at the bottom"));
}

class BadPageFiles : public Shell, public ::testing::WithParamInterface<PageFileCase> {};

TEST_P(BadPageFiles, LeaveTheRestOfTheSiteOpen) {
    const QString folder = HandWrittenSite();
    WriteFile(folder + "/bad.xml", GetParam().content);
    // The bad file comes first, so an open home page shows that loading went on after the failure.
    WriteFile(folder + "/site.qor", "<FILELIST>\r\nbad.xml\r\nhome.xml\r\n</FILELIST>\r\n");
    StartEditing(folder + "/site.qor");
    ASSERT_FALSE(Messages().isEmpty());
    EXPECT_TRUE(Messages().last().endsWith(GetParam().message))
        << Messages().join(" | ").toStdString();
    EXPECT_EQ(Frame().GetDocCount(), 1);
    EXPECT_NE(DocNamed("home"), nullptr);

    // The empty window of the bad file, seen once the page in front no
    // longer covers it, closes alone, without a question.
    CDocManager& manager = app->GetDocManager();
    manager.ShowHiddenFrames();
    // subWindowList answers a list of its own, so closing windows inside the loop does not disturb
    // the walk over it.
    for (QMdiSubWindow* window : Frame().GetMdiArea().subWindowList()) {

        auto* frame = static_cast<CChildFrame*>(window);
        // The window of the bad file has a document that is not listed as a page of the site,
        // which tells it apart from home. No answer is queued, as closing it must not ask
        // anything.
        if (frame->GetDocument() && !frame->GetDocument()->IsListed())
            frame->close();
    }
    Settle();
    EXPECT_EQ(manager.GetDocumentCount(), 1);
    EXPECT_NE(DocNamed("home"), nullptr);
}

// The binary case gives its length of 8 because it has a zero byte inside, and its literal is
// split after \x7f since the E that follows is a hex digit and would be read as part of the
// escape. The huge case is 8 << 20, or 8388608 bytes. The tables nested 50000 deep go far beyond
// the 256 elements that the loader still takes.
INSTANTIATE_TEST_SUITE_P(
    Files, BadPageFiles,
    ::testing::Values(
        PageFileCase{"Empty", "", "This is not a page file."},
        PageFileCase{"Binary",
                     QByteArray("\x7f"
                                "ELF\x00\x01<\x02",
                                8),
                     "This is not a page file."},
        PageFileCase{"NotAPage", "<TEXT NAME=\"x\"/>", "This is not a page file."},
        PageFileCase{"Abandoned", "</PAGE>", "Oops-a-daisy!"},
        PageFileCase{"NameLeavesFolder", "<PAGE NAME=\"../../evil\"></PAGE>",
                     "/site/bad.xml is called \"../../evil\", which cannot be the name of a "
                     "page file, so it was not opened."},
        PageFileCase{"Huge", QByteArray(8 << 20, '\x01'), "This is not a page file."},
        PageFileCase{"NestedTooDeep", NestedTablesPage(50000, "bad"), "Oops-a-daisy!"},
        // The bar is the site's, held by the page as well: not the file's to give.
        PageFileCase{"EndsInsideSharedBar",
                     "<PAGE NAME=\"bad\"><NAVBAR NAME=\"x\" STATIC=\"TRUE\"/>"
                     "<NAVBAR NAME=\"x\" STATIC=\"TRUE\">",
                     "This is not a page file."}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace

namespace {

// Every element of a page, cells and products too, with its place and size
// in the view, one a line, once the page is drawn: placeholder pictures take
// their bitmap's size when first drawn.
std::string Geometry(CLumoDoc* document) {
    // An empty answer means that there was no document, page or view. The caller checks for it, as
    // two empty answers would otherwise compare as equal layouts.
    std::string out;
    if (!document || !document->GetPage() || !document->GetView())
        return out;
    // The picture is thrown away; taking it forces the first drawing, after which the sizes are
    // final.
    document->GetView()->viewport()->grab();
    document->GetPage()->AnyInTree([&out](const CScreen& element) {
        const QPoint at = element.GetAbsoluteOffset();
        const QSize size = element.GetSize();
        out += element.GetClassName() + " " + element.ReadAttribute("NAME") + " (" +
               std::to_string(at.x()) + ", " + std::to_string(at.y()) + ") " +
               std::to_string(size.width()) + "x" + std::to_string(size.height()) + "\n";
        // False keeps the walk going, so it reaches the whole tree instead of ending at the first
        // element.
        return false;
    });
    return out;
}

} // namespace

// A site's pages lay out after a reopen exactly as they did before the save,
// whatever their style. A site's only page asks about its banner again while
// it is being set up, as its banner has no picture yet.
TEST_F(Shell, ReopenedPagesKeepTheirLayout) {
    for (int style = 0; style < 6; ++style) {
        SCOPED_TRACE("style " + std::to_string(style));
        const QString site = "site" + QString::number(style);
        // The basket page cannot be the first page, so for style 5 the site gets a home page of
        // style 0 and the basket is added as a second page.
        const bool basket = style == 5; // never the home page
        QueueStart(true);
        QueueSiteName(site);
        // The answers must stand in the order of the dialogs: the style, for a catalogue the
        // question about it, and then the banner.
        QueueStyle(basket ? 0 : style);
        if (style == 4) // a catalogue as the home page is questioned
            modal.QueueAnswer(platform::Answer::Yes);
        QueueBanner(false);
        ASSERT_TRUE(Start());
        if (basket) {
            QueueStyle(style, "basket");
            modal.QueueDialog([](QDialog& dialog) { Press(dialog, "&Cancel"); }); // its details
            Run(ID_FILE_NEW);
        }
        const std::vector<std::string> pages =
            basket ? std::vector<std::string>{"home", "basket"} : std::vector<std::string>{"home"};
        std::vector<std::string> before;
        for (const std::string& page : pages) {
            before.push_back(Geometry(DocNamed(page)));
            ASSERT_FALSE(before.back().empty()) << page;
        }
        SaveSite();
        Run(ID_CLOSE_SITE);
        // A banner answer is queued only for the sites with one page. The basket's site has two
        // and does not ask, so an answer queued there would be left over.
        if (!basket)
            QueueBanner(false);
        OpenSite(site);
        for (std::size_t page = 0; page < pages.size(); ++page)
            EXPECT_EQ(Geometry(DocNamed(pages[page])), before[page]) << pages[page];
        // Each style starts with a fresh program, so that no window or queued state from the last
        // one affects the layout of the next.
        Restart();
    }
}

namespace {

// The View menu's item, found as the user finds it.
QAction* ViewMenuItem(CMainFrame& frame, const QString& text) {
    for (QAction* menu : frame.menuBar()->actions()) {
        // Menu texts are compared with their ampersands, and an entry of the menu bar that has no
        // menu under it is passed over. Null is the answer when nothing matches, which the caller
        // has to check.
        if (menu->text() != "&View" || !menu->menu())
            continue;
        for (QAction* item : menu->menu()->actions()) {
            if (item->text() == text)
                return item;
        }
    }
    return nullptr;
}

} // namespace

// View > Phone Width lays every open page out as a phone shows it, and back;
// it is how the pages are looked at, so the site saved is the same.
TEST_F(Shell, PhoneWidthShowsEveryPageNarrowAndSavesNothing) {
    StartNewSite("shop", 1);
    AddPage(0, "news");
    SaveSite();
    // This local hides the fixture's own home for the rest of the test. It keeps the file as saved
    // at normal width, to be compared with the save made at phone width.
    const QString home = ReadFile(SiteFolder("shop") + "/home.xml");
    QAction* phone = ViewMenuItem(Frame(), "&Phone Width");
    ASSERT_NE(phone, nullptr);
    ASSERT_TRUE(phone->isCheckable());
    EXPECT_FALSE(phone->isChecked());

    phone->trigger();
    Settle();
    EXPECT_TRUE(phone->isChecked());
    for (const char* name : {"home", "news"}) {
        // Each page is looked up and measured, not just the active one, as the command has to
        // reach the pages behind it too.
        CPageScreen* page = DocNamed(name)->GetPage();
        EXPECT_EQ(page->GetSize().width(), page_look::kPhoneContentWidth) << name;
        EXPECT_EQ(Text(DocNamed(name), "heading")->GetSize().width(), page_look::kPhoneContentWidth)
            << name;
    }
    // The site is saved while the phone layout is showing, so narrow sizes written by mistake
    // would change the file's bytes.
    SaveSite();
    EXPECT_EQ(ReadFile(SiteFolder("shop") + "/home.xml"), home);

    phone->trigger();
    Settle();
    EXPECT_FALSE(phone->isChecked());
    EXPECT_EQ(DocNamed("home")->GetPage()->GetSize().width(), page_widths::kPage);
    // At normal width the two columns share the page less the gap between them, so each is half of
    // what remains. A column still at phone width, or one laid out without the gap, would fail
    // here.
    EXPECT_EQ(Text(DocNamed("home"), "leftcolumn")->GetSize().width(),
              (page_widths::kPage - page_look::kColumnGap) / 2);
}
