// The banner and the navigation bar that every page of a site shares, as a
// shop owner meets them: chosen on the first page, shown on every page,
// saved, and the same after the site is opened again.
#include "elements/ImageScreen.h"
#include "elements/NavBarElementScreen.h"
#include "elements/NavBarScreen.h"
#include "shell/ChildFrame.h"
#include "shell/CommandIds.h"
#include "shell/DocManager.h"
#include "shell/LumoDoc.h"
#include "shell/LumoView.h"
#include "shell/MainFrame.h"
#include "tests/support/ShellFixture.h"
#include "tests/support/TestPictures.h"

#include <QFile>
#include <QFileInfo>
#include <QScrollBar>
#include <QTest>

namespace {

// The answers to the dialogs are queued before the command that opens them runs, because the
// command takes them while it is running. The tests find the shared elements by fixed object
// names, "stdmain1_logo" and "stdmain1_nav", which are the same in every page's document.
class BannerAndBar : public ShellFixture {
protected:
    // A new site "shop" whose first page takes the banner picture at once.
    void StartSiteWithBanner(const QString& picture) {
        QueueStart(true);
        QueueSiteName("shop");
        QueueStyle(0);
        QueueBanner(true);
        modal.QueueFile(picture);
        // A failed ASSERT leaves only this helper, not the test that called it, so a caller has to
        // check the banner pointer itself before using it.
        ASSERT_TRUE(Start());
        ASSERT_NE(DocNamed("home"), nullptr);
    }
    void AddPage(int style, const QString& name) {
        QueueStyle(style, name);
        Run(ID_FILE_NEW);
    }
    CImageScreen* Banner(CLumoDoc* document) {
        // The result is null when the page is missing, when it has no such object, and when the
        // object is of another type.
        return document ? dynamic_cast<CImageScreen*>(document->FindObject("stdmain1_logo"))
                        : nullptr;
    }
    // The document must not be null. A page without a bar gives an empty list, which then fails
    // the comparison with the expected titles.
    QStringList Titles(CLumoDoc* document) {
        QStringList titles;
        auto* bar = dynamic_cast<CNavBarScreen*>(document->FindObject("stdmain1_nav"));
        if (!bar)
            return titles;
        for (CScreen* entry : bar->GetChildren().DocumentOrder())
            titles << QString::fromStdString(entry->GetAttribute("NAME"));
        return titles;
    }
    QString Picture(const QString& name) { return home.filePath("pictures/" + name); }
};

TEST_F(BannerAndBar, BannerChosenOnTheFirstPageShowsOnEveryPageAndComesBack) {
    ASSERT_TRUE(testpictures::WriteJpeg(Picture("logo.jpg"), QSize(640, 60)));
    StartSiteWithBanner(Picture("logo.jpg"));
    CImageScreen* banner = Banner(DocNamed("home"));
    ASSERT_NE(banner, nullptr);
    ASSERT_NE(banner->GetImage(), nullptr);
    EXPECT_TRUE(QFile::exists(SiteFolder("shop") + "/images/logo.jpg"));

    // The document and its file are named with an underscore (about_us, about_us.xml), while the
    // bar keeps the title with its space.
    AddPage(1, "about us");
    ASSERT_NE(Banner(DocNamed("about_us")), nullptr);
    EXPECT_EQ(Banner(DocNamed("about_us"))->GetImage(), banner->GetImage()); // decoded once
    EXPECT_EQ(Titles(DocNamed("about_us")), (QStringList{"home", "about us"}));

    Run(ID_FILE_SAVE);
    // Kept until the end of the test, where the save after reopening has to give the same text.
    // The page only refers to the bar through VALUE; the entries are in the bar's own file,
    // checked next.
    const QString homeFile = ReadFile(SiteFolder("shop") + "/home.xml");
    EXPECT_TRUE(homeFile.contains("<IMAGE NAME=\"stdmain1_logo\" SRC=\"images/logo.jpg\" "
                                  "STATIC=\"TRUE\"/>\r\n"
                                  "<NAVBAR NAME=\"stdmain1_nav\" VALUE=\"stdmain1_nav.xml\" "
                                  "STATIC=\"TRUE\"/>\r\n"))
        << homeFile.toStdString();
    EXPECT_EQ(ReadFile(SiteFolder("shop") + "/stdmain1_nav.xml"),
              "<NAVBAR NAME=\"stdmain1_nav\">\r\n"
              "<NAVELEMENT LINK=\"home.xml\">\r\nhome\r\n</NAVELEMENT>\r\n"
              "<NAVELEMENT LINK=\"about_us.xml\">\r\nabout us\r\n</NAVELEMENT>\r\n"
              "</NAVBAR>\r\n");

    // After this the pages and the picture have to come from the saved files, not from documents
    // still open.
    CloseSite();
    OpenSite("shop");
    ASSERT_EQ(Frame().GetDocCount(), 2);
    for (const char* name : {"home", "about_us"}) {
        ASSERT_NE(Banner(DocNamed(name)), nullptr) << name;
        EXPECT_NE(Banner(DocNamed(name))->GetImage(), nullptr) << name;
        EXPECT_EQ(Titles(DocNamed(name)), (QStringList{"home", "about us"})) << name;
    }
    // Loading and saving without an edit must not change the page.
    Run(ID_FILE_SAVE);
    EXPECT_EQ(ReadFile(SiteFolder("shop") + "/home.xml"), homeFile);
}

TEST_F(BannerAndBar, NewBannerOnAnyPageChangesEveryPage) {
    StartNewSite("shop");
    AddPage(0, "news");
    CImageScreen* homeBanner = Banner(DocNamed("home"));
    ASSERT_NE(homeBanner, nullptr);
    EXPECT_EQ(homeBanner->GetPlaceholder(), CImageScreen::kSampleBanner);

    ASSERT_TRUE(testpictures::WriteGif(Picture("new.gif"), QSize(500, 50)));
    // Queued before the click, which asks for the picture. Only the banner on "news" is clicked,
    // yet the loop below expects the new picture on "home" too.
    modal.QueueFile(Picture("new.gif"));
    Banner(DocNamed("news"))->OnClick();
    Settle();
    for (const char* name : {"home", "news"}) {
        CImageScreen* banner = Banner(DocNamed(name));
        ASSERT_NE(banner->GetImage(), nullptr) << name;
        EXPECT_EQ(banner->GetAttribute("SRC"), "images/new.gif") << name;
        // The picture is 500 by 50 but the element is expected to be 65 high, so its height is not
        // simply the picture's.
        EXPECT_EQ(banner->GetSize(), QSize(500, 65)) << name;
    }
}

TEST_F(BannerAndBar, LaterBannerQuestionAnsweredLaterShowsTheSample) {
    StartNewSite("shop"); // "Edit the rest of the page"
    CImageScreen* banner = Banner(DocNamed("home"));
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->GetImage(), nullptr);
    EXPECT_EQ(banner->GetPlaceholder(), CImageScreen::kSampleBanner);
    // No file was asked for, so the sample appears without a file dialog.
    EXPECT_TRUE(modal.FileRequests().empty());
}

TEST_F(BannerAndBar, DeletedPageLeavesTheBar) {
    StartNewSite("shop");
    AddPage(0, "news");
    AddPage(0, "contact");
    // Answers the question that closing the page raises, so it has to be queued before close().
    modal.QueueAnswer(platform::Answer::Yes);
    app->GetDocManager().GetFrame(DocNamed("news"))->close();
    Settle();
    ASSERT_EQ(DocNamed("news"), nullptr);
    EXPECT_EQ(Titles(DocNamed("home")), (QStringList{"home", "contact"}));
    Run(ID_FILE_SAVE);
    // Neither the title "news" nor the link "news.xml" may stay in the bar's file.
    EXPECT_FALSE(ReadFile(SiteFolder("shop") + "/stdmain1_nav.xml").contains("news"));
}

TEST_F(BannerAndBar, ClickOnATitleBringsThatPageForward) {
    StartNewSite("shop");
    AddPage(0, "news");
    CLumoDoc* news = DocNamed("news");
    // The page added last is in front, so the click on "home" has something to change.
    ASSERT_EQ(ActiveDoc(), news);
    auto* bar = dynamic_cast<CNavBarScreen*>(news->FindObject("stdmain1_nav"));
    ASSERT_NE(bar, nullptr);
    CScreen* homeEntry = bar->GetChildren().DocumentOrder().front();
    ASSERT_EQ(homeEntry->GetAttribute("NAME"), "home");
    CLumoView* view = news->GetView();
    // The entry's offset is counted from the top left of the page, the mouse position from the
    // visible part, so the scroll position is subtracted. An entry at (10, 40) with the view
    // scrolled by (0, 30) is clicked at (12, 12); the added 2 pixels move the point off the
    // entry's corner.
    const QPoint at = homeEntry->GetAbsoluteOffset() + QPoint(2, 2) - view->GetScrollPosition();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    Settle();
    EXPECT_EQ(ActiveDoc(), DocNamed("home"));
}

} // namespace
