// The navigation bar: one shared bar, an entry for every page, laid out in
// rows of tabs from the left that wrap within the page.
#include "elements/NavBarElementScreen.h"
#include "elements/NavBarScreen.h"
#include "model/AppServices.h"
#include "model/DataLoader.h"
#include "model/LayoutScreen.h"
#include "model/PageWidths.h"
#include "publish/look/PageLook.h"
#include "tests/support/PageFixture.h"
#include "tests/support/PhoneWidth.h"
#include "tests/support/TreeText.h"

#include <QApplication>
#include <QFontMetrics>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <sstream>

namespace {

// Checks a navigation bar that several pages share: where its tabs land, who owns it, and what its
// file holds. The fixture opens one real page whose layout carries the bar, then adds entries for
// further pages backed by fake documents. After a relayout the tests compare each entry's offset
// and size with positions worked out here from the same font and spacing constants. A page must be
// open before the bar is looked up, and it must be closed before the fake documents go.
constexpr int kPageWidth = page_widths::kPage; // the page's content width
constexpr int kGap = page_look::kTabGap;
const int kPadding = static_cast<int>(std::lround(page_look::kTabPaddingX));

// The top of a row of tabs, counted from 0.
int RowTop(int row) {
    return row * (CNavBarScreen::TabHeight() + page_look::kTabRowGap);
}

// RowTop(rows) counts a gap after the last row too, so one gap is taken off again. With two rows
// this gives two tab heights, one gap, the space below and the line.
int BarHeight(int rows) {
    return RowTop(rows) - page_look::kTabRowGap + page_look::kTabsBelow + page_look::kTabsLine;
}

class NavBars : public PageFixture {
protected:
    void SetUp() override {
        PageFixture::SetUp();
        // Written after the base fixture is set up and before a page opens, since the page names
        // this layout by its path.
        WriteLayout("bar.xml",
                    "<LAYOUT>\n<NAVBAR DATASOURCE=\"stdmain1_nav.xml\" STATIC=\"TRUE\"/>\n"
                    "</LAYOUT>\n");
    }
    // A page of the given title with the bar, opened; it adds the first entry.
    CNavBarScreen& OpenPageTitled(const std::string& title, const std::string& layout = "bar.xml") {
        // The page's NAME is always p, so its entry links to p.xml whatever the title is. The
        // title goes into the markup unescaped, so it must hold no quotes or markup characters.
        OpenPage("<PAGE NAME=\"p\" TITLE=\"" + title +
                 "\" >\r\n"
                 "<LAYOUT NAME=\"mainlayout\" VALUE=\"/layouts/" +
                 layout + "\">\r\n</LAYOUT>\r\n</PAGE>\r\n");
        return Bar();
    }
    // The cast result is dereferenced unchecked, so this works only while the open page has a bar
    // named stdmain1_nav.
    CNavBarScreen& Bar() { return *dynamic_cast<CNavBarScreen*>(page->FindObject("stdmain1_nav")); }
    // Another open page of the site, with its own document.
    void AddPage(const std::string& name, const std::string& title) {
        // Name and title are set before AddEntry, because the bar is given only the document and
        // has to reach both through it.
        auto other = std::make_unique<CPageScreen>();
        other->SetAttribute("NAME", name);
        other->SetAttribute("TITLE", title);
        auto otherDocument = std::make_unique<FakeDocument>();
        otherDocument->page = other.get();
        Bar().AddEntry(otherDocument.get());
        // The fixture keeps both objects alive, since the document holds a bare pointer to the
        // page and the bar was handed a bare pointer to the document.
        others.push_back(std::move(other));
        otherDocuments.push_back(std::move(otherDocument));
    }
    std::vector<CNavBarElementScreen*> Entries() {
        std::vector<CNavBarElementScreen*> entries;
        // A child that is not an entry would show up as a null pointer rather than be skipped, so
        // the sizes tested below count every child of the bar.
        for (CScreen* child : Bar().GetChildren().DocumentOrder())
            entries.push_back(dynamic_cast<CNavBarElementScreen*>(child));
        return entries;
    }
    // The entries by the height they were put at, top row first.
    std::vector<std::vector<CNavBarElementScreen*>> Rows() {
        // The map sorts the rows by height, while push_back keeps document order inside a row.
        // That is why front() is the leftmost tab and back() the rightmost.
        std::map<int, std::vector<CNavBarElementScreen*>> byTop;
        for (CNavBarElementScreen* entry : Entries())
            byTop[entry->GetOffset().y()].push_back(entry);
        std::vector<std::vector<CNavBarElementScreen*>> rows;
        for (auto& [top, row] : byTop)
            rows.push_back(std::move(row));
        return rows;
    }
    // A tab's width; the page open here has its own tab bold.
    static int Tab(const std::string& title, bool current = false) {
        // Measured with the font in force at the moment of the call, so a width taken before the
        // application font changes does not hold afterwards.
        return QFontMetrics(CNavBarScreen::TabFont(current))
                   .horizontalAdvance(QString::fromStdString(title)) +
               2 * kPadding;
    }
    void TearDown() override {
        // The open page goes first, while the documents its bar was given still exist. The
        // documents then go before the pages they point to.
        ClosePage();
        otherDocuments.clear();
        others.clear();
        PageFixture::TearDown();
    }

    std::vector<std::unique_ptr<CPageScreen>> others;
    std::vector<std::unique_ptr<FakeDocument>> otherDocuments;
};

TEST_F(NavBars, TitlesThatFitMakeOneRowOfTabsFromTheLeft) {
    OpenPageTitled("Home");
    AddPage("products", "Products");
    AddPage("contact", "Contact");
    page->Relayout();
    const std::vector<CNavBarElementScreen*> entries = Entries();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0]->GetOffset(), QPoint(0, 0));
    // The open page's own tab is measured in bold, and every tab after it is shifted by that bold
    // width.
    EXPECT_EQ(entries[0]->GetSize(), QSize(Tab("Home", true), CNavBarScreen::TabHeight()));
    EXPECT_EQ(entries[1]->GetOffset(), QPoint(Tab("Home", true) + kGap, 0));
    EXPECT_EQ(entries[1]->GetSize().width(), Tab("Products"));
    EXPECT_EQ(entries[2]->GetOffset(),
              QPoint(Tab("Home", true) + kGap + Tab("Products") + kGap, 0));
    // At the usual font the least height decides; TabsGrowWithTheSystemFont covers a font large
    // enough to exceed it.
    EXPECT_EQ(CNavBarScreen::TabHeight(), page_look::kTabLeastHeight);
    EXPECT_EQ(Bar().GetSize(), QSize(kPageWidth, BarHeight(1)));
    EXPECT_EQ(entries[1]->GetAttribute("LINK"), "products.xml");
    // Every page lays itself out again whenever an entry comes.
    EXPECT_EQ(document->view.relayouts, 3);
    EXPECT_EQ(otherDocuments[0]->view.relayouts, 2);
}

TEST_F(NavBars, TitleThatDoesNotFitStartsASecondRow) {
    const std::string title = "Our handmade teapots and cups";
    OpenPageTitled(title);
    // The width of the first row so far, without a gap after its last tab. It starts with the bold
    // tab; those added later are plain.
    int used = Tab(title, true);
    int pages = 1;
    // Adds pages as long as one more gap and tab still fit, so the page added after the loop is
    // the first that cannot.
    while (used + kGap + Tab(title) <= kPageWidth) {
        AddPage("p" + std::to_string(pages), title);
        used += kGap + Tab(title);
        ++pages;
    }
    AddPage("last", title);
    page->Relayout();
    const std::vector<CNavBarElementScreen*> entries = Entries();
    // Taking the last plain tab off the used width gives its left edge. This needs the loop to
    // have added at least one page, as the first tab is bold and has another width.
    EXPECT_EQ(entries[entries.size() - 2]->GetOffset(), QPoint(used - Tab(title), 0));
    EXPECT_EQ(entries.back()->GetOffset(), QPoint(0, RowTop(1)));
    // GetRow counts from 1 while RowTop counts from 0, so row 2 lies at RowTop(1).
    EXPECT_EQ(entries.back()->GetRow(), 2);
    EXPECT_EQ(Bar().GetSize().height(), BarHeight(2));
}

// Every tab inside the page, rows apart and each as full as it can be, and
// what comes after the bar below its last row.
TEST_F(NavBars, ManyPagesWrapWithinThePageAndPushWhatFollowsDown) {
    OpenPageTitled("home", "simpletext.xml"); // banner, bar, texts
    for (int number = 1; number < 60; ++number)
        AddPage("page" + std::to_string(number), "page " + std::to_string(number));
    AddPage("products", "Our products");
    page->Relayout();

    EXPECT_EQ(page->GetSize().width(), kPageWidth);
    ASSERT_LE(Bar().GetSize().width(), kPageWidth);
    const std::vector<std::vector<CNavBarElementScreen*>> rows = Rows();
    // Three rows or more ensure that a row between the first and the last is checked as well.
    ASSERT_GE(rows.size(), 3u);
    int entries = 0;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        SCOPED_TRACE("row " + std::to_string(r + 1));
        const std::vector<CNavBarElementScreen*>& row = rows[r];
        entries += static_cast<int>(row.size());
        // The first x past the row's last tab, so it may equal the bar's width but not exceed it.
        const int right = row.back()->GetOffset().x() + row.back()->GetSize().width();
        EXPECT_EQ(row.front()->GetOffset(), QPoint(0, RowTop(static_cast<int>(r))));
        EXPECT_LE(right, Bar().GetSize().width());
        for (std::size_t e = 1; e < row.size(); ++e)
            EXPECT_EQ(row[e]->GetOffset().x(),
                      row[e - 1]->GetOffset().x() + row[e - 1]->GetSize().width() + kGap);
        // The last row is exempt, having no following tab that could have been pulled up into it.
        if (r + 1 < rows.size()) {
            EXPECT_GT(right + kGap + rows[r + 1].front()->GetSize().width(),
                      Bar().GetSize().width())
                << "the next row's first tab would have fitted";
        }
    }
    // The opened page, the 59 numbered ones and the products page: 1 + 59 + 1. A tab missing from
    // the rows or counted twice would show here.
    EXPECT_EQ(entries, 61);
    EXPECT_EQ(Bar().GetSize().height(), BarHeight(static_cast<int>(rows.size())));

    // A cast to a reference throws if the bar's parent is not a layout, which fails the test at
    // this point.
    auto& layout = dynamic_cast<CLayoutScreen&>(*Bar().GetParent());
    const std::vector<CScreen*> parts = layout.GetChildren().DocumentOrder();
    const auto bar = std::find(parts.begin(), parts.end(), &Bar());
    // Guards the step to the next element. It also fails if the bar was not found, as the index is
    // then the size itself and adding 1 goes past it.
    ASSERT_LT(bar - parts.begin() + 1, static_cast<std::ptrdiff_t>(parts.size()));
    CScreen* below = *(bar + 1);
    ASSERT_EQ(below->GetClassName(), "Text");
    // The text starts below the whole bar, its closing space and line included, with the heading's
    // own margin in between.
    EXPECT_EQ(below->GetOffset().y(),
              Bar().GetOffset().y() + Bar().GetSize().height() + page_look::kHeadingAbove);
    EXPECT_GE(layout.GetSize().height(), below->GetOffset().y() + below->GetSize().height());
}

// A title no row could hold is shortened on its own row, and only on the
// screen: the navigation file keeps it whole.
TEST_F(NavBars, TitleWiderThanThePageIsShortenedOnARowOfItsOwn) {
    const std::string wide(200, 'W');
    // The premise of the test: if the font made 200 letters fit, nothing would have to be
    // shortened.
    ASSERT_GT(Tab(wide, true), kPageWidth);
    OpenPageTitled(wide);
    AddPage("contact", "Contact");
    page->Relayout();
    const std::vector<CNavBarElementScreen*> entries = Entries();
    EXPECT_EQ(entries[0]->GetOffset(), QPoint(0, 0));
    EXPECT_LE(entries[0]->GetSize().width(), kPageWidth);
    // A lower bound as well, so that the title is not cut by more than needed: what is left over
    // must be less than one more letter and the ellipsis, each counted with its padding.
    EXPECT_GT(entries[0]->GetSize().width(), kPageWidth - Tab("W", true) - Tab("\u2026", true));
    // The shortened tab fills its row, so even a short title after it has to wrap.
    EXPECT_EQ(entries[1]->GetOffset(), QPoint(0, RowTop(1)));
    EXPECT_EQ(Bar().GetSize(), QSize(kPageWidth, BarHeight(2)));
    EXPECT_EQ(page->GetSize().width(), kPageWidth);
    std::ostringstream out;
    Bar().WriteNavFile(out);
    // The line breaks around the title make sure the whole line is matched, not a longer or
    // shortened text.
    EXPECT_NE(out.str().find("\n" + wide + "\n"), std::string::npos);
}

// A user who raised the system's font sees larger tabs, and the bar wraps
// sooner, as the published bar does in a browser with a larger font.
TEST_F(NavBars, TabsGrowWithTheSystemFont) {
    OpenPageTitled("Home");
    for (int number = 1; number < 20; ++number)
        AddPage("page" + std::to_string(number), "Page " + std::to_string(number));
    page->Relayout();
    const std::size_t usualRows = Rows().size();
    // Entry 1 is a plain tab; entry 0 is the open page's bold one.
    const int usualWidth = Entries()[1]->GetSize().width();

    // The application font is shared by the whole test program, so it is kept here and put back
    // before the results are compared.
    const QFont usual = QApplication::font();
    QFont raised = usual;
    raised.setPointSizeF(20);
    QApplication::setFont(raised);
    page->Relayout();
    // All values are read while the raised font is in force, because both the static measures and
    // the layout follow it.
    const double scale = CNavBarScreen::FontScale();
    const int pixels = CNavBarScreen::TabFont(false).pixelSize();
    const int height = CNavBarScreen::TabHeight();
    const std::size_t raisedRows = Rows().size();
    const int raisedWidth = Entries()[1]->GetSize().width();
    QApplication::setFont(usual);
    page->Relayout();

    EXPECT_DOUBLE_EQ(scale, 2);
    EXPECT_EQ(pixels, 32);
    EXPECT_EQ(height, 63); // 32 px at line height 1.55, with the padding
    // The bound is one and a half times the usual width, not twice, which leaves room for parts of
    // a tab that do not grow with the text. A usual 60 would need more than 90.
    EXPECT_GT(raisedWidth, usualWidth + usualWidth / 2);
    EXPECT_GT(raisedRows, usualRows);
    EXPECT_EQ(Entries()[1]->GetSize().width(), usualWidth) << "back with the usual font";
}

// A phone's narrow page wraps the tabs that a desktop shows in one row.
TEST_F(NavBars, TabsWrapAtAPhonesWidth) {
    OpenPageTitled("Home");
    for (const char* title : {"About us", "Our products", "Your basket"})
        AddPage(title, title);
    page->Relayout();
    // The premise: at the page's usual width all four tabs share one row, so the wrapping below
    // comes from the width alone.
    ASSERT_EQ(Rows().size(), 1u);
    {
        // The narrow width lasts as long as this object. The last check, after the block, shows
        // that the tabs return to one row.
        PhoneWidth phone(*page);
        EXPECT_EQ(Bar().GetSize().width(), page_look::kPhoneContentWidth);
        EXPECT_GE(Rows().size(), 2u);
        for (CNavBarElementScreen* entry : Entries())
            EXPECT_LE(entry->GetOffset().x() + entry->GetSize().width(),
                      page_look::kPhoneContentWidth);
        EXPECT_EQ(Bar().GetSize().height(), BarHeight(static_cast<int>(Rows().size())));
    }
    EXPECT_EQ(Rows().size(), 1u);
}

TEST_F(NavBars, StaticTagOfALaterPageGetsTheSameBar) {
    CNavBarScreen& bar = OpenPageTitled("Home");
    std::istringstream in("<NAVBAR NAME=\"stdmain1_nav\" VALUE=\"other.xml\" STATIC=\"TRUE\"/>");
    std::unique_ptr<CScreen> again = CDataLoader().Read(in);
    // The reader hands back the bar already in use, so two owners hold it until the release below.
    // Nothing in between may leave the test early, or the bar would be freed twice.
    EXPECT_EQ(again.get(), &bar);
    // The later tag's VALUE, other.xml, does not overwrite what the bar already has.
    EXPECT_EQ(bar.GetAttribute("VALUE"), "stdmain1_nav.xml");
    again.release(); // the page owns it
}

TEST_F(NavBars, SharedBarReplacedInTheTableIsFreedOnce) {
    // The first bar sits in two places when a later tag of its name takes
    // its place in the table of static objects.
    std::istringstream in("<LAYOUT><NAVBAR NAME=\"bar\" STATIC=\"TRUE\"/><TABLE>"
                          "<NAVBAR NAME=\"bar\" STATIC=\"TRUE\"/></TABLE>"
                          "<NAVBAR NAME=\"bar\"/></LAYOUT>");
    // The tree that was read goes first and the table of static objects after it. A bar that both
    // refer to must survive the first step and be gone after the second.
    CDataLoader().Read(in).reset();
    App().DestroyStaticObjects();
    EXPECT_EQ(LiveElements(ReadLog()), 0);
}

TEST_F(NavBars, SharedBarInsideAnotherIsFreedOnce) {
    // Both bars are static and one contains the other, so the inner one can be reached through its
    // parent as well as through the table.
    std::istringstream in("<LAYOUT><NAVBAR NAME=\"outer\" STATIC=\"TRUE\"><TD>"
                          "<NAVBAR NAME=\"inner\" STATIC=\"TRUE\"/></TD></NAVBAR></LAYOUT>");
    CDataLoader().Read(in).reset();
    App().DestroyStaticObjects();
    EXPECT_EQ(LiveElements(ReadLog()), 0);
}

TEST_F(NavBars, BarWithoutNameIsNamedAfterTheSite) {
    // Set before the page opens, because the bar's file name is formed from it: "my shop" gives
    // my_shop_nav.xml, with the space turned into an underscore.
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
    // Entries are matched by their document, not by title or position. The document itself stays
    // alive in the fixture.
    Bar().RemoveEntries(otherDocuments[0].get());
    ASSERT_EQ(Entries().size(), 1u);
    // An entry's NAME holds the page's title, not the page's own name, which is p here.
    EXPECT_EQ(Entries()[0]->GetAttribute("NAME"), "Home");
}

// The bar keeps its layout while its entries stay the same, and only then.
TEST_F(NavBars, BarLaidOutAgainWhenItsEntriesChange) {
    OpenPageTitled("Home");
    AddPage("products", "Products");
    AddPage("contact", "Contact");
    page->Relayout();
    const QPoint contact(Tab("Home", true) + kGap + Tab("Products") + kGap, 0);
    EXPECT_EQ(Entries()[2]->GetOffset(), contact);
    // Nothing changed since the last layout, so a second pass must leave the tabs where they are.
    page->Relayout();
    EXPECT_EQ(Entries()[2]->GetOffset(), contact);
    Bar().RemoveEntries(otherDocuments[0].get());
    page->Relayout();
    // Contact moves up to index 1 and takes the place Products had, right after the bold tab.
    EXPECT_EQ(Entries()[1]->GetOffset(), QPoint(Tab("Home", true) + kGap, 0));
    EXPECT_EQ(Bar().GetSize().height(), BarHeight(1));
}

TEST_F(NavBars, NavigationFileReadsBackAsEntries) {
    OpenPageTitled("Home");
    AddPage("about_us", "About us");
    std::ostringstream out;
    Bar().WriteNavFile(out);
    // The whole text is compared, so the order of entries, the line breaks and the links, each a
    // page's name with .xml added, are all fixed.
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
