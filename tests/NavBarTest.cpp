// The navigation bar: one shared bar, an entry for every page, laid out in
// centred rows of underlined titles.
#include "elements/NavBarElementScreen.h"
#include "elements/NavBarScreen.h"
#include "model/AppServices.h"
#include "model/DataLoader.h"
#include "tests/support/PageFixture.h"
#include "tests/support/TreeText.h"

#include <QFontMetrics>
#include <sstream>

namespace {

class NavBars : public PageFixture {
protected:
    void SetUp() override {
        PageFixture::SetUp();
        WriteLayout("bar.xml",
                    "<LAYOUT>\n<NAVBAR DATASOURCE=\"stdmain1_nav.xml\" STATIC=\"TRUE\"/>\n"
                    "</LAYOUT>\n");
    }
    // A page of the given title with the bar, opened; it adds the first entry.
    CNavBarScreen& OpenPageTitled(const std::string& title) {
        OpenPage("<PAGE NAME=\"p\" TITLE=\"" + title +
                 "\" >\r\n"
                 "<LAYOUT NAME=\"mainlayout\" VALUE=\"/layouts/bar.xml\">\r\n</LAYOUT>\r\n"
                 "</PAGE>\r\n");
        return Bar();
    }
    CNavBarScreen& Bar() { return *dynamic_cast<CNavBarScreen*>(page->FindObject("stdmain1_nav")); }
    // Another open page of the site, with its own document.
    void AddPage(const std::string& name, const std::string& title) {
        auto other = std::make_unique<CPageScreen>();
        other->SetAttribute("NAME", name);
        other->SetAttribute("TITLE", title);
        auto otherDocument = std::make_unique<FakeDocument>();
        otherDocument->page = other.get();
        Bar().AddEntry(otherDocument.get());
        others.push_back(std::move(other));
        otherDocuments.push_back(std::move(otherDocument));
    }
    std::vector<CNavBarElementScreen*> Entries() {
        std::vector<CNavBarElementScreen*> entries;
        for (CScreen* child : Bar().GetChildren().DocumentOrder())
            entries.push_back(dynamic_cast<CNavBarElementScreen*>(child));
        return entries;
    }
    static int Width(const std::string& title) {
        return QFontMetrics(CNavBarScreen::BarFont())
            .horizontalAdvance(QString::fromStdString(title));
    }
    void TearDown() override {
        ClosePage();
        otherDocuments.clear();
        others.clear();
        PageFixture::TearDown();
    }

    std::vector<std::unique_ptr<CPageScreen>> others;
    std::vector<std::unique_ptr<FakeDocument>> otherDocuments;
};

TEST_F(NavBars, TitlesThatFitMakeOneCentredRow) {
    OpenPageTitled("Home");
    AddPage("products", "Products");
    AddPage("contact", "Contact");
    page->Relayout();
    const int total = Width("Home") + Width("Products") + Width("Contact");
    const int start = (640 - total) / 2;
    const std::vector<CNavBarElementScreen*> entries = Entries();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0]->GetOffset(), QPoint(start, 0));
    EXPECT_EQ(entries[1]->GetOffset(), QPoint(start + Width("Home") + 5, 0));
    EXPECT_EQ(entries[2]->GetOffset(),
              QPoint(start + Width("Home") + 5 + Width("Products") + 5, 0));
    EXPECT_EQ(Bar().GetSize().height(), 30);
    EXPECT_EQ(entries[1]->GetAttribute("LINK"), "products.xml");
    // Every page lays itself out again whenever an entry comes.
    EXPECT_EQ(document->view.relayouts, 3);
    EXPECT_EQ(otherDocuments[0]->view.relayouts, 2);
}

TEST_F(NavBars, TitleThatDoesNotFitStartsASecondRow) {
    const std::string title = "Our handmade teapots and cups";
    OpenPageTitled(title);
    int used = Width(title);
    int pages = 1;
    while (used + Width(title) <= 640) {
        AddPage("p" + std::to_string(pages), title);
        used += Width(title);
        ++pages;
    }
    AddPage("last", title);
    page->Relayout();
    const std::vector<CNavBarElementScreen*> entries = Entries();
    EXPECT_EQ(entries.front()->GetOffset(), QPoint((640 - used) / 2, 0));
    EXPECT_EQ(entries.back()->GetOffset(), QPoint((640 - Width(title)) / 2, 30));
    EXPECT_EQ(entries.back()->GetRow(), 2);
    EXPECT_EQ(Bar().GetSize().height(), 60);
}

TEST_F(NavBars, FirstTitleWiderThanThePageGoesAloneIntoRowTwo) {
    const std::string wide(200, 'W');
    ASSERT_GT(Width(wide), 640);
    OpenPageTitled(wide);
    page->Relayout();
    EXPECT_EQ(Entries().front()->GetRow(), 2);
    EXPECT_EQ(Entries().front()->GetOffset(), QPoint((640 - Width(wide)) / 2, 30));
}

TEST_F(NavBars, StaticTagOfALaterPageGetsTheSameBar) {
    CNavBarScreen& bar = OpenPageTitled("Home");
    std::istringstream in("<NAVBAR NAME=\"stdmain1_nav\" VALUE=\"other.xml\" STATIC=\"TRUE\"/>");
    std::unique_ptr<CScreen> again = CDataLoader().Read(in);
    EXPECT_EQ(again.get(), &bar);
    EXPECT_EQ(bar.GetAttribute("VALUE"), "stdmain1_nav.xml");
    again.release(); // the page owns it
}

TEST_F(NavBars, SharedBarReplacedInTheTableIsFreedOnce) {
    // The first bar sits in two places when a later tag of its name takes
    // its place in the table of static objects.
    std::istringstream in("<LAYOUT><NAVBAR NAME=\"bar\" STATIC=\"TRUE\"/><TABLE>"
                          "<NAVBAR NAME=\"bar\" STATIC=\"TRUE\"/></TABLE>"
                          "<NAVBAR NAME=\"bar\"/></LAYOUT>");
    CDataLoader().Read(in).reset();
    App().DestroyStaticObjects();
    EXPECT_EQ(LiveElements(ReadLog()), 0);
}

TEST_F(NavBars, SharedBarInsideAnotherIsFreedOnce) {
    std::istringstream in("<LAYOUT><NAVBAR NAME=\"outer\" STATIC=\"TRUE\"><TD>"
                          "<NAVBAR NAME=\"inner\" STATIC=\"TRUE\"/></TD></NAVBAR></LAYOUT>");
    CDataLoader().Read(in).reset();
    App().DestroyStaticObjects();
    EXPECT_EQ(LiveElements(ReadLog()), 0);
}

TEST_F(NavBars, BarWithoutNameIsNamedAfterTheSite) {
    App().SetSiteName("my shop");
    WriteLayout("bar.xml", "<LAYOUT>\n<NAVBAR/>\n</LAYOUT>\n");
    OpenPage("<PAGE NAME=\"p\" TITLE=\"p\" >\r\n"
             "<LAYOUT NAME=\"mainlayout\" VALUE=\"/layouts/bar.xml\">\r\n</LAYOUT>\r\n</PAGE>\r\n");
    auto* bar = dynamic_cast<CNavBarScreen*>(App().GetStaticObject(""));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->GetAttribute("VALUE"), "my_shop_nav.xml");
}

TEST_F(NavBars, EntriesOfAPageGoWithIt) {
    OpenPageTitled("Home");
    AddPage("products", "Products");
    Bar().RemoveEntries(otherDocuments[0].get());
    ASSERT_EQ(Entries().size(), 1u);
    EXPECT_EQ(Entries()[0]->GetAttribute("NAME"), "Home");
}

// The bar keeps its layout while its entries stay the same, and only then.
TEST_F(NavBars, BarLaidOutAgainWhenItsEntriesChange) {
    OpenPageTitled("Home");
    AddPage("products", "Products");
    page->Relayout();
    const QPoint home((640 - Width("Home") - Width("Products")) / 2, 0);
    EXPECT_EQ(Entries()[0]->GetOffset(), home);
    page->Relayout();
    EXPECT_EQ(Entries()[0]->GetOffset(), home);
    Bar().RemoveEntries(otherDocuments[0].get());
    page->Relayout();
    EXPECT_EQ(Entries()[0]->GetOffset(), QPoint((640 - Width("Home")) / 2, 0));
    EXPECT_EQ(Bar().GetSize().height(), 30);
}

TEST_F(NavBars, NavigationFileReadsBackAsEntries) {
    OpenPageTitled("Home");
    AddPage("about_us", "About us");
    std::ostringstream out;
    Bar().WriteNavFile(out);
    EXPECT_EQ(out.str(), "<NAVBAR NAME=\"stdmain1_nav\">\n"
                         "<NAVELEMENT LINK=\"p.xml\">\nHome\n</NAVELEMENT>\n"
                         "<NAVELEMENT LINK=\"about_us.xml\">\nAbout us\n</NAVELEMENT>\n"
                         "</NAVBAR>\n");
    std::istringstream in(out.str());
    std::unique_ptr<CScreen> read = CDataLoader().Read(in);
    auto* entry = dynamic_cast<CNavBarElementScreen*>(
        dynamic_cast<CContainerScreen&>(*read).GetChildren().DocumentOrder().at(1));
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->GetAttribute("NAME"), "About us");
    EXPECT_EQ(entry->GetAttribute("LINK"), "about_us.xml");
}

} // namespace
