// Sites of many pages and products: Close Site takes every page down at once
// and asks once, and an open says in the status bar how far it has got,
// without handling the pages' posted work in the middle.
#include "elements/TextScreen.h"
#include "model/LifeLog.h"
#include "model/PageScreen.h"
#include "shell/ChildFrame.h"
#include "shell/CommandIds.h"
#include "shell/DocManager.h"
#include "shell/LumoDoc.h"
#include "shell/LumoView.h"
#include "shell/MainFrame.h"
#include "tests/support/DialogDriving.h"
#include "tests/support/ShellFixture.h"
#include "tests/support/TestPictures.h"

#include <QApplication>
#include <QDirIterator>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QRadioButton>
#include <QStatusBar>
#include <QTest>
#include <algorithm>
#include <vector>

namespace {

const char kSaveQuestion[] = "Do you want to save your site before closing?";

class LargeSite : public ShellFixture {
protected:
    // The tea shop with extra pages page1, page2... made like its "about us"
    // page, listed after its own but before its products and basket, and
    // extra products made like its first; the index starts with firstLines.
    // Answers the index file.
    QString WriteSite(int extraPages, int extraProducts, const QStringList& firstLines = {}) {
        const QString from = QString(WEBLOOM_SOURCE_DIR) + "/tests/data/teashop";
        const QString to = SiteFolder("bigshop");
        QDirIterator files(from, QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString file = files.next();
            Write(to + "/" + QDir(from).relativeFilePath(file), testpictures::ReadBytes(file));
        }
        QByteArray index = "<FILELIST>\r\n";
        for (const QString& line : firstLines)
            index += line.toUtf8() + "\r\n";
        index += "home.xml\r\nabout_us.xml\r\n";
        const QByteArray about = testpictures::ReadBytes(from + "/about_us.xml");
        for (int page = 1; page <= extraPages; ++page) {
            const QByteArray name = "page" + QByteArray::number(page);
            QByteArray text = about;
            text.replace("NAME=\"about_us\"", "NAME=\"" + name + "\"")
                .replace("TITLE=\"about us\"", "TITLE=\"" + name + "\"");
            Write(to + "/" + name + ".xml", text);
            index += name + ".xml\r\n";
        }
        Write(to + "/bigshop.qor", index + "products.xml\r\nbasket.xml\r\n</FILELIST>\r\n");

        QByteArray catalogue = testpictures::ReadBytes(from + "/CatalogueData.xml");
        const int first = catalogue.indexOf("<PRODUCT ");
        const QByteArray product =
            catalogue.mid(first, catalogue.indexOf("</PRODUCT>") + 11 - first);
        QByteArray more;
        for (int each = 1; each <= extraProducts; ++each)
            more += QByteArray(product).replace("NAME=\"A100\"",
                                                "NAME=\"X" + QByteArray::number(each) + "\"");
        Write(to + "/CatalogueData.xml", catalogue.replace("</CATALOGUE>", more + "</CATALOGUE>"));
        return to + "/bigshop.qor";
    }

    // Starts the program and opens the site from the start dialog, as a
    // returning user does, hearing every status text from before the open.
    void StartEditing(const QString& indexFile) {
        modal.QueueDialog([this](QDialog& dialog) {
            QObject::connect(Frame().statusBar(), &QStatusBar::messageChanged, &Frame(),
                             [this](const QString& text) { Heard(text); });
            for (QRadioButton* radio : dialog.findChildren<QRadioButton*>()) {
                if (radio->text() == "Edit an existing Website")
                    QTest::mouseClick(radio, Qt::LeftButton);
            }
            Press(dialog, "OK");
        });
        modal.QueueFile(indexFile);
        ASSERT_TRUE(Start());
    }

    bool Initialised(const std::string& name) {
        CLumoDoc* document = DocNamed(name);
        return document && document->GetPage()->GetAttribute("INITIALISED") == "TRUE";
    }

    // Every status text, and whether any page of the site had been
    // initialised, or the page after the catalogue's, when a count was shown.
    void Heard(const QString& text) {
        status << text;
        if (text.startsWith("Opening page")) {
            for (CLumoDoc* document : Frame().GetDocs()) {
                CPageScreen* page = document->GetPage();
                pageInitialisedWhileReading =
                    pageInitialisedWhileReading || (page && !page->GetAttribute("NAME").empty() &&
                                                    page->GetAttribute("INITIALISED") == "TRUE");
            }
        }
        if (text.startsWith("Reading products"))
            basketInitialisedWhileReading = basketInitialisedWhileReading || Initialised("basket");
    }

    // The texts that start so, in the order given.
    QStringList Starting(const char* start) const {
        QStringList texts;
        for (const QString& text : status) {
            if (text.startsWith(start))
                texts << text;
        }
        return texts;
    }

    QStringList Counted(const char* text, int count) const {
        QStringList counted;
        for (int each = 1; each <= count; ++each)
            counted << QString(text).arg(each).arg(count);
        return counted;
    }

    QString Log() const {
        return QString::fromUtf8(testpictures::ReadBytes(home.filePath("pxlog.txt")));
    }

    void Write(const QString& path, const QByteArray& bytes) {
        ASSERT_TRUE(testpictures::WriteBytes(path, bytes)) << path.toStdString();
    }

    QStringList status;
    bool pageInitialisedWhileReading = false;
    bool basketInitialisedWhileReading = false;
};

std::vector<QPointer<QWidget>> WindowsOf(CLumoApp& app) {
    std::vector<QPointer<QWidget>> windows;
    for (CLumoDoc* document : app.GetMainFrame().GetDocs()) {
        windows.emplace_back(app.GetDocManager().GetFrame(document));
        windows.emplace_back(document->GetView());
    }
    return windows;
}

bool AnyLeft(const std::vector<QPointer<QWidget>>& windows) {
    return std::any_of(windows.begin(), windows.end(),
                       [](const auto& each) { return !each.isNull(); });
}

TEST_F(LargeSite, CloseSiteTakesEveryPageDownAndAsksOnce) {
    StartEditing(WriteSite(8, 0));
    ASSERT_EQ(Frame().GetDocCount(), 12);
    Frame().MarkSiteModified();
    const std::vector<QPointer<QWidget>> windows = WindowsOf(*app);
    std::vector<std::string> newestFirst;
    for (auto each = Frame().GetDocs().rbegin(); each != Frame().GetDocs().rend(); ++each)
        newestFirst.push_back("Page at " + AddressText((*each)->GetPage()) + " destructed.");
    const int logged = Log().size();
    modal.ClearMessages();

    modal.QueueAnswer(platform::Answer::No);
    Frame().RunCommand(ID_CLOSE_SITE);
    EXPECT_EQ(Messages(), QStringList{kSaveQuestion});
    EXPECT_EQ(Frame().GetDocCount(), 0);
    EXPECT_EQ(app->GetDocManager().GetDocumentCount(), 0);
    EXPECT_TRUE(Frame().GetMdiArea().subWindowList().isEmpty());
    for (const QPointer<QWidget>& window : windows)
        EXPECT_TRUE(window.isNull() || !window->isVisible());
    EXPECT_FALSE(Enabled(ID_CLOSE_SITE));

    Settle();
    EXPECT_FALSE(AnyLeft(windows));
    EXPECT_EQ(Messages(), QStringList{kSaveQuestion});
    // The pages left the site newest first, each as a page closing alone.
    const QString closing = Log().mid(logged);
    EXPECT_EQ(closing.count("DOC - OnCloseDocument\n"), 12);
    EXPECT_EQ(closing.count("MAINFRAME - RemoveDoc\n"), 12);
    int before = -1;
    for (const std::string& page : newestFirst) {
        const int at = closing.indexOf(QString::fromStdString(page));
        EXPECT_GT(at, before) << page;
        before = at;
    }
}

TEST_F(LargeSite, ClosedSiteOpensAgainWithItsFrontPageMaximised) {
    const QString index = WriteSite(8, 0);
    StartEditing(index);
    CloseSite();
    modal.QueueFile(index);
    Run(ID_FILE_OPEN);
    ASSERT_EQ(Frame().GetDocCount(), 12);
    EXPECT_EQ(app->GetDocManager().GetDocumentCount(), 12);
    QMdiSubWindow* front = Frame().GetMdiArea().activeSubWindow();
    ASSERT_NE(front, nullptr);
    EXPECT_TRUE(front->isMaximized());
    EXPECT_EQ(front, app->GetDocManager().GetFrame(DocNamed("home"))); // where visitors arrive
    EXPECT_TRUE(Messages().isEmpty()) << Messages().join('\n').toStdString();
}

// Only the page in front is shown after an open; another is shown when it
// comes forward, and all of them once the one in front is no longer
// maximised over them.
TEST_F(LargeSite, PagesBehindAreShownWhenTheyCanBeSeen) {
    StartEditing(WriteSite(4, 0));
    CDocManager& manager = app->GetDocManager();
    const auto shown = [&] {
        int count = 0;
        for (CLumoDoc* document : Frame().GetDocs())
            count += manager.GetFrame(document)->isVisible() ? 1 : 0;
        return count;
    };
    EXPECT_EQ(shown(), 1);
    EXPECT_EQ(Frame().GetMdiArea().subWindowList().size(), 1);
    EXPECT_EQ(Frame().GetMdiArea().activeSubWindow(), manager.GetFrame(DocNamed("home")));
    CLumoDoc* home = Frame().GetDocs().back();
    Frame().ActivatePage(home->GetPage()->GetAttribute("TITLE"));
    CChildFrame* front = manager.GetFrame(home);
    EXPECT_TRUE(front->isVisible());
    EXPECT_TRUE(front->isMaximized());
    EXPECT_EQ(Frame().GetMdiArea().activeSubWindow(), front);
    EXPECT_EQ(shown(), 2);
    // Laid out as a page shown from the start: the navigation bar included.
    Settle();
    const auto placeOfText = [&] {
        QPoint place;
        home->GetPage()->AnyInTree([&](const CScreen& each) {
            if (!dynamic_cast<const CTextScreen*>(&each))
                return false;
            place = each.GetAbsoluteOffset();
            return true;
        });
        return place;
    };
    const QPoint laidOut = placeOfText();
    home->GetPage()->Relayout();
    EXPECT_EQ(placeOfText(), laidOut);
    front->showNormal();
    EXPECT_EQ(shown(), Frame().GetDocCount());
}

// The index file's own window, made when a site is named on the command
// line, stays behind without uncovering the pages.
TEST_F(LargeSite, SiteNamedOnTheCommandLineShowsOnlyItsFrontPage) {
    const QString index = WriteSite(4, 0);
    ASSERT_TRUE(Start({index}));
    ASSERT_EQ(Frame().GetDocCount(), 8);
    int shown = 0;
    for (CLumoDoc* document : Frame().GetDocs())
        shown += app->GetDocManager().GetFrame(document)->isVisible() ? 1 : 0;
    EXPECT_EQ(shown, 1);
    ASSERT_NE(Frame().GetMdiArea().activeSubWindow(), nullptr);
    EXPECT_TRUE(Frame().GetMdiArea().activeSubWindow()->isMaximized());
}

TEST_F(LargeSite, WindowLeftBehindComesForwardOnceTheSiteHasClosed) {
    // A listed file that is no page leaves a window of its own behind the pages.
    StartEditing(WriteSite(3, 0, {"notes.txt"}));
    ASSERT_EQ(Messages(), QStringList{"Unsupported File Type"});
    ASSERT_EQ(app->GetDocManager().GetDocumentCount(), 8);
    CloseSite();
    ASSERT_EQ(Frame().GetMdiArea().subWindowList().size(), 1);
    auto* left = dynamic_cast<CChildFrame*>(Frame().GetMdiArea().subWindowList().first());
    ASSERT_NE(left, nullptr);
    EXPECT_FALSE(left->GetDocument()->IsListed());
    EXPECT_EQ(Frame().GetMdiArea().activeSubWindow(), left);
    EXPECT_TRUE(left->isMaximized());
}

TEST_F(LargeSite, LastPageClosedFromItsWindowMenuClosesTheSite) {
    const QString index = WriteSite(0, 0);
    Write(index, "<FILELIST>\r\nhome.xml\r\n</FILELIST>\r\n");
    StartEditing(index);
    ASSERT_EQ(Frame().GetDocCount(), 1);
    const QPointer<QMdiSubWindow> window = app->GetDocManager().GetFrame(DocNamed("home"));
    QMenu* menu = window->systemMenu();
    ASSERT_NE(menu, nullptr);
    QAction* close = nullptr;
    for (QAction* action : menu->actions()) {
        if (action->text() == "&Close")
            close = action;
    }
    ASSERT_NE(close, nullptr);
    menu->popup(window->mapToGlobal(QPoint(0, 0)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(close).center());
    Settle();
    EXPECT_EQ(Frame().GetDocCount(), 0);
    EXPECT_TRUE(window.isNull());
}

TEST_F(LargeSite, EndingTheProgramWithTheSiteOpenLeavesNoWindow) {
    StartEditing(WriteSite(8, 0));
    const std::vector<QPointer<QWidget>> windows = WindowsOf(*app);
    app.reset();
    Settle();
    EXPECT_FALSE(AnyLeft(windows));
    for (QWidget* widget : QApplication::topLevelWidgets())
        EXPECT_EQ(qobject_cast<CChildFrame*>(widget), nullptr);
}

TEST_F(LargeSite, OpeningCountsThePagesThenTheProducts) {
    // The line naming a file outside the site folder is no page, and not
    // counted; it comes first, as its message runs the posted page work.
    StartEditing(WriteSite(6, 9, {"../elsewhere.xml"}));
    ASSERT_EQ(Frame().GetDocCount(), 10);
    EXPECT_EQ(Messages(), QStringList{"The index file lists \"../elsewhere.xml\", which is not a "
                                      "page file of the site folder, so it was not opened."});
    EXPECT_EQ(Starting("Opening page"), Counted("Opening page %1 of %2", 10));
    EXPECT_EQ(Starting("Reading products"), Counted("Reading products: %1 of %2", 12));
    // "Loaded." still follows the reading, and the products come after it,
    // when the pages are initialised.
    const int loaded = status.indexOf("Loaded.");
    EXPECT_GT(loaded, status.lastIndexOf("Opening page 10 of 10"));
    EXPECT_LT(loaded, status.indexOf("Reading products: 1 of 12"));
    EXPECT_FALSE(pageInitialisedWhileReading);
    EXPECT_FALSE(basketInitialisedWhileReading);
    EXPECT_TRUE(Initialised("basket"));
}

} // namespace
