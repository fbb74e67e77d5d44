// Layout sheets and the merging of a page's own data into them.
#include "elements/TextEditor.h"
#include "elements/TextScreen.h"
#include "model/CellScreen.h"
#include "model/LayoutScreen.h"
#include "model/PageWidths.h"
#include "model/TableScreen.h"
#include "publish/look/PageLook.h"
#include "tests/support/PageFixture.h"
#include "tests/support/PhoneWidth.h"
#include "tests/support/TextAccess.h"
#include "tests/support/TreeText.h"

namespace {

// Opens pages whose LAYOUT element names a sheet and compares the resulting element tree, log,
// message boxes and saved text with what is expected. A test that needs a sheet of its own writes
// it with WriteLayout before opening the page, because the sheet is read while the page loads. An
// element of the sheet with a DATASOURCE is a placeholder, and its partner is the page's element
// of the same class whose NAME equals it. The later suites start from NewPage instead, then either
// save and reopen the page or paint it and measure where its parts stand.
class Layouts : public PageFixture {
protected:
    // Gives null both when nothing has this name and when the element found is no text, so a test
    // that goes on to use the result asserts on it first.
    CTextScreen* Text(const std::string& name) {
        return dynamic_cast<CTextScreen*>(page->FindObject(name));
    }
    // The cast is dereferenced unchecked: the open page must hold a container named "mainlayout",
    // or the test crashes instead of failing.
    CContainerScreen& MainLayout() {
        return *dynamic_cast<CContainerScreen*>(page->FindObject("mainlayout"));
    }
    // Writes each child as class, colon, NAME, for example "Text:n". A child without a NAME keeps
    // the colon, so an unnamed table reads "Table:".
    std::vector<std::string> ChildNames(CContainerScreen& container) {
        std::vector<std::string> names;
        for (CScreen* child : container.GetChildren().DocumentOrder())
            names.push_back(child->GetClassName() + ":" + child->GetAttribute("NAME"));
        return names;
    }
};

// None of the sheet's placeholders has a partner in this page. They must neither be saved under an
// empty NAME nor pile up when the page is saved and reopened.
TEST_F(Layouts, TableWithoutPartnerAddsNothingAtEachSave) {
    WriteLayout("grid.xml", "<LAYOUT>\n<TEXT DATASOURCE=\"heading\" DEFAULTTEXT=\"Hello\"/>\n"
                            "<TABLE DATASOURCE=\"prices\"><TR><TD><TEXT DATASOURCE=\"left\"/></TD>"
                            "<TD><TEXT DATASOURCE=\"right\"/></TD></TR></TABLE>\n</LAYOUT>\n");
    OpenPage("<PAGE NAME=\"p\" TITLE=\"p\" >\r\n"
             "<LAYOUT NAME=\"mainlayout\" VALUE=\"/layouts/grid.xml\">\r\n</LAYOUT>\r\n"
             "</PAGE>\r\n");
    // Taken after the sheet has been merged once, this text is the yardstick for every later save.
    const std::string first = SaveText(*page);
    EXPECT_EQ(first.find("NAME=\"\""), std::string::npos) << first;
    EXPECT_NE(first.find("Hello"), std::string::npos) << first;
    for (int cycle = 0; cycle < 3; ++cycle) {
        // The text is saved from the present page before OpenPage runs, so each round builds on
        // the one before and an element added per save would show as a difference.
        OpenPage(SaveText(*page));
        EXPECT_EQ(SaveText(*page), first) << "after reopening " << cycle + 1 << " times";
    }
}

struct ValueCase {
    // VALUE as the file gives it.
    std::string value;
    // The VALUE the element holds once loaded, without the folder prefix.
    std::string stored;
    // Whether the sheet's own elements reach the tree.
    bool filled;
};

// GoogleTest finds this function by its argument type and uses it to name the case in a failure,
// instead of dumping the bytes of the struct.
void PrintTo(const ValueCase& c, std::ostream* out) {
    *out << c.value;
}

class LayoutValues : public Layouts, public ::testing::WithParamInterface<ValueCase> {};

TEST_P(LayoutValues, PrefixStrippedAndOnlyPlainNamesOpened) {
    WriteLayout("a.xml", "<LAYOUT><TEXT NAME=\"from sheet\"/></LAYOUT>");
    const std::string tree =
        LoadedTreeText("<LAYOUT NAME=\"main\" VALUE=\"" + GetParam().value + "\"></LAYOUT>");
    EXPECT_NE(tree.find("VALUE=\"" + GetParam().stored + "\""), std::string::npos) << tree;
    // The words "from sheet" occur in a.xml and nowhere in the loaded text, so finding them proves
    // that the sheet was opened.
    EXPECT_EQ(tree.find("from sheet") != std::string::npos, GetParam().filled) << tree;
    if (!GetParam().filled) {
        EXPECT_EQ(modal.Messages().size(), 1u);
        EXPECT_NE(ReadLog().find("LAYOUT FillLayout - serious error"), std::string::npos);
    }
}

// The prefix "/layouts/" is nine characters long. In the third case the first nine characters,
// "x/layouts", are gone and "/a.xml" is left, which still holds a slash and is not opened. The
// last case has no such prefix, so its value is kept whole and refused.
INSTANTIATE_TEST_SUITE_P(
    Values, LayoutValues,
    ::testing::Values(ValueCase{"/layouts/a.xml", "a.xml", true}, ValueCase{"a.xml", "a.xml", true},
                      ValueCase{"x/layouts/a.xml", "/a.xml", false},
                      ValueCase{"../../../etc/passwd", "../../../etc/passwd", false}));

// Loading alone does not merge: the placeholder and the element named "t" both stay in the tree,
// the sheet's first. The tests that open a page see the two become one.
TEST_F(Layouts, SheetElementsComeBeforeDataElements) {
    WriteLayout("a.xml", "<LAYOUT><TEXT DATASOURCE=\"t\"/></LAYOUT>");
    EXPECT_EQ(LoadedTreeText("<LAYOUT VALUE=\"/layouts/a.xml\"><TEXT NAME=\"t\"/></LAYOUT>"),
              "Layout VALUE=\"a.xml\"\n"
              "  Text DATASOURCE=\"t\" text=\"\"\n"
              "  Text NAME=\"t\" text=\"\"\n");
}

// Where both sides have an attribute the sheet's value wins, so VALUE stays "v"; EXTRA, which only
// the partner has, is carried over. The partner's text follows the sheet's own, "Pre: " and
// "saved" giving "Pre: saved".
TEST_F(Layouts, PlaceholderTakesPartnersTextAndAttributes) {
    WriteLayout("a.xml", "<LAYOUT><TEXT DATASOURCE=\"n\" VALUE=\"v\">Pre: </TEXT></LAYOUT>");
    OpenPage("<PAGE NAME=\"p\"><LAYOUT NAME=\"mainlayout\" VALUE=\"a.xml\">"
             "<TEXT NAME=\"n\" VALUE=\"other\" EXTRA=\"e\"><P>\nsaved</P></TEXT>"
             "</LAYOUT></PAGE>");
    // A single child shows that the partner was removed, and its name that the placeholder now
    // answers to NAME "n".
    EXPECT_EQ(ChildNames(MainLayout()), std::vector<std::string>{"Text:n"});
    CTextScreen* text = Text("n");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(ShownText(*text), "Pre: saved");
    EXPECT_EQ(text->GetAttribute("VALUE"), "v");
    EXPECT_EQ(text->GetAttribute("EXTRA"), "e");
    EXPECT_NE(ReadLog().find("TEXT found, merged with and deleted a partner"), std::string::npos);
}

// With two elements of the same NAME the later one in the file, "second", goes into the
// placeholder. The earlier one is not lost: it stays behind the sheet's element as an ordinary
// child.
TEST_F(Layouts, NewestOfTwoPartnersIsConsumed) {
    WriteLayout("a.xml", "<LAYOUT><TEXT DATASOURCE=\"n\"/></LAYOUT>");
    OpenPage("<PAGE NAME=\"p\"><LAYOUT NAME=\"mainlayout\" VALUE=\"a.xml\">"
             "<TEXT NAME=\"n\"><P>\nfirst</P></TEXT><TEXT NAME=\"n\"><P>\nsecond</P></TEXT>"
             "</LAYOUT></PAGE>");
    const auto children = MainLayout().GetChildren().DocumentOrder();
    ASSERT_EQ(children.size(), 2u);
    EXPECT_EQ(ShownText(*static_cast<CTextScreen*>(children[0])), "second");
    EXPECT_EQ(static_cast<CTextScreen*>(children[1])->GetText(), "first");
}

// The names match but one is a TEXT and the other a LAYOUT, so nothing is merged and the
// placeholder falls back on its DEFAULTTEXT.
TEST_F(Layouts, PartnerOfAnotherClassIsNoPartner) {
    WriteLayout("a.xml", "<LAYOUT><TEXT DATASOURCE=\"n\" DEFAULTTEXT=\"fresh\"/></LAYOUT>");
    OpenPage("<PAGE NAME=\"p\"><LAYOUT NAME=\"mainlayout\" VALUE=\"a.xml\">"
             "<LAYOUT NAME=\"n\"></LAYOUT></LAYOUT></PAGE>");
    // Index 0 is the placeholder, since the sheet's elements come before the page's own.
    CTextScreen* text = dynamic_cast<CTextScreen*>(MainLayout().GetChildren().DocumentOrder()[0]);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(ShownText(*text), "fresh");
}

// No sheet is involved: the page itself carries the placeholder layout, and the element named
// "main" that it finds is a TEXT.
TEST_F(Layouts, LayoutPartnerOfWrongKindStopsInitialisation) {
    std::string file = "<PAGE NAME=\"p\"><LAYOUT DATASOURCE=\"main\"><TEXT DATASOURCE=\"t\"/>"
                       "</LAYOUT><TEXT NAME=\"main\"/></PAGE>";
    OpenPage(file);
    EXPECT_NE(ReadLog().find("LAYOUT findobj found the wrong kind of object. wierd"),
              std::string::npos);
    EXPECT_EQ(Text("t"), nullptr); // the placeholder was never initialised
}

// The sheet lists logo, table, nav; after opening, the nav element stands before the table,
// directly behind the logo.
TEST_F(Layouts, NavigationBarMovesToSecondPlace) {
    WriteLayout("a.xml", "<LAYOUT><TEXT NAME=\"stdmain1_logo\"/><TABLE><TR><TD/></TR></TABLE>"
                         "<TEXT NAME=\"stdmain1_nav\"/></LAYOUT>");
    OpenPage("<PAGE NAME=\"p\"><LAYOUT NAME=\"mainlayout\" VALUE=\"a.xml\"></LAYOUT></PAGE>");
    EXPECT_EQ(ChildNames(MainLayout()),
              (std::vector<std::string>{"Text:stdmain1_logo", "Text:stdmain1_nav", "Table:"}));
}

TEST_F(Layouts, MissingSheetIsReportedAndPageStillOpens) {
    OpenPage("<PAGE NAME=\"p\"><LAYOUT NAME=\"mainlayout\" VALUE=\"gone.xml\"></LAYOUT></PAGE>");
    ASSERT_EQ(modal.MessageTexts().size(), 1);
    // Only the start is compared, because the rest of the message names the file and a folder that
    // differs from run to run.
    EXPECT_TRUE(modal.MessageTexts()[0].startsWith("Problem opening "));
    EXPECT_EQ(MainLayout().GetChildren().GetCount(), 0);
}

// The sheet is well formed but its root is a PAGE, so the text inside it must not reach the layout
// either.
TEST_F(Layouts, SheetThatIsNotALayoutGivesNothing) {
    WriteLayout("a.xml", "<PAGE><TEXT NAME=\"x\"/></PAGE>");
    OpenPage("<PAGE NAME=\"p\"><LAYOUT NAME=\"mainlayout\" VALUE=\"a.xml\"></LAYOUT></PAGE>");
    EXPECT_EQ(MainLayout().GetChildren().GetCount(), 0);
    EXPECT_NE(ReadLog().find("LAYOUT FillLayout - serious error"), std::string::npos);
    EXPECT_EQ(LiveElements(ReadLog()), 2); // the page and its layout: nothing of the sheet
}

TEST_F(Layouts, BrokenSheetDoesNotAbandonThePage) {
    WriteLayout("a.xml", "<LAYOUT></LAYOUT></LAYOUT><TEXT><LAYOUT/></TEXT>");
    WriteLayout("b.xml", "</LAYOUT>");
    OpenPage("<PAGE NAME=\"p\"><LAYOUT NAME=\"mainlayout\" VALUE=\"b.xml\"></LAYOUT></PAGE>");
    // The lone end tag meets an empty element stack, which makes the loader give up on the sheet.
    // The failure must end there: the page still opens, with its layout present and empty.
    EXPECT_EQ(modal.MessageTexts(), QStringList{"Stack is empty.  It shouldn't be!"});
    EXPECT_EQ(MainLayout().GetChildren().GetCount(), 0);
}

struct StyleCase {
    // The number handed to NewPage to choose the kind of page.
    int style;
    std::string sheet;
    // NAMEs of the texts that show the typing prompt on a new page.
    std::vector<std::string> texts;
};

void PrintTo(const StyleCase& c, std::ostream* out) {
    *out << c.sheet;
}

class NewPages : public Layouts, public ::testing::WithParamInterface<StyleCase> {};

// Follows a new page through its whole life: prompts shown, texts typed, page saved, reopened and
// saved again.
TEST_P(NewPages, GetSheetAndDefaultsAndReopenTheSame) {
    NewPage(GetParam().style, "home");
    EXPECT_EQ(MainLayout().GetAttribute("VALUE"), GetParam().sheet);
    std::map<std::string, QString> shown;
    for (const std::string& name : GetParam().texts) {
        CTextScreen* text = Text(name);
        ASSERT_NE(text, nullptr) << name;
        EXPECT_TRUE(ShownText(*text).startsWith("Click here and type")) << name;
        // Each text gets words of its own, such as "My heading", so that two texts swapped on
        // reopening would be noticed.
        text->BeginEditing()->setPlainText(QString::fromStdString("My " + name));
    }
    const std::string saved = SaveText(*page);
    // The attribute in memory is the bare file name, but saving puts the folder back: "pic1.xml"
    // is written as "/layouts/pic1.xml".
    EXPECT_NE(
        saved.find("<LAYOUT NAME=\"mainlayout\" VALUE=\"/layouts/" + GetParam().sheet + "\">\r\n"),
        std::string::npos)
        << saved;
    // Placeholders are saved as ordinary named elements. On reopening, the sheet supplies fresh
    // placeholders and these saved elements become their partners.
    EXPECT_EQ(saved.find("DATASOURCE"), std::string::npos);

    OpenPage(saved);
    EXPECT_EQ(document->pickerShown, 0);
    EXPECT_EQ(MainLayout().GetAttribute("NAME"), "mainlayout");
    EXPECT_EQ(MainLayout().GetAttribute("VALUE"), GetParam().sheet);
    for (const std::string& name : GetParam().texts) {
        ASSERT_NE(Text(name), nullptr) << name;
        EXPECT_EQ(ShownText(*Text(name)), QString::fromStdString("My " + name));
    }
    // An identical second save shows that merging used up the saved elements instead of leaving
    // them beside the sheet's.
    EXPECT_EQ(SaveText(*page), saved);
}

// The cases are named by number because GoogleTest allows only letters, digits and underscores in
// test names, which rules out the dot in a sheet's file name.
INSTANTIATE_TEST_SUITE_P(
    Styles, NewPages,
    ::testing::Values(StyleCase{0, "simpletext.xml", {"heading", "introduction", "maintext"}},
                      StyleCase{
                          1, "vsplittext1.xml", {"heading", "leftcolumn", "rightcolumn", "footer"}},
                      StyleCase{2, "pic1.xml", {"heading", "introduction", "picturecaption"}},
                      StyleCase{3, "vsplitpic1.xml", {"heading", "lefttext", "righttext"}}),
    [](const auto& info) { return "Style" + std::to_string(info.param.style); });

TEST_F(Layouts, TwoColumnSheetPutsTextsSideBySide) {
    NewPage(1, "home");
    // Painting comes before any place is read, so that the places compared are those of the page
    // as drawn.
    Paint();
    CTextScreen* left = Text("leftcolumn");
    CTextScreen* right = Text("rightcolumn");
    ASSERT_TRUE(left && right);
    const QRect leftPlace = left->EditorPlace();
    const QRect rightPlace = right->EditorPlace();
    EXPECT_EQ(leftPlace.y(), rightPlace.y());
    // The right text may start at the left one's far edge or beyond it, which leaves the width of
    // the gap open; the flow tests below check it exactly.
    EXPECT_GE(rightPlace.x(), leftPlace.x() + leftPlace.width());
    EXPECT_GE(Text("footer")->EditorPlace().y(), leftPlace.y() + leftPlace.height());
}

// Each part of a page of every style stands as the published page's flow
// puts it: the room above each part (from the part before it, or from the
// top of its column) is the larger of the two margins that meet there.
struct FlowCase {
    int style;
    // Parts of the page by NAME ("Table" for the columns), each with the room
    // above it; the catalogue is left out, and the basket page, whose top is
    // the catalogue's.
    std::vector<std::pair<std::string, int>> page;
    // Parts of the columns, column by column.
    std::vector<std::vector<std::pair<std::string, int>>> columns;
};

void PrintTo(const FlowCase& c, std::ostream* out) {
    *out << "style " << c.style;
}

class Flows : public Layouts, public ::testing::WithParamInterface<FlowCase> {
protected:
    // A table goes by its class, whatever its NAME, so that the expected lists can call it
    // "Table".
    static std::string NameOf(CScreen& part) {
        return part.GetClassName() == "Table" ? "Table" : part.GetAttribute("NAME");
    }
    // The room above each part of the container, as NAME and pixels.
    static std::vector<std::pair<std::string, int>> Rooms(CContainerScreen& container,
                                                          std::size_t count) {
        std::vector<std::pair<std::string, int>> rooms;
        // Starting at 0 makes the first room count from the container's top. A part at y 16 with
        // height 50 gives room 16 and bottom 66; a next part at y 82 again gives 16.
        int bottom = 0;
        for (CScreen* part : container.GetChildren().DocumentOrder()) {
            // Parts beyond the expected number are not measured, which is how the catalogue is
            // left out. A container with too few parts gives a shorter list, and the comparison
            // fails.
            if (rooms.size() == count)
                break;
            rooms.emplace_back(NameOf(*part), part->GetOffset().y() - bottom);
            bottom = part->GetOffset().y() + part->GetSize().height();
        }
        return rooms;
    }
};

TEST_P(Flows, PartsStandAsThePublishedPageSpacesThem) {
    NewPage(GetParam().style, "home");
    Paint();
    CContainerScreen& layout = MainLayout();
    EXPECT_EQ(Rooms(layout, GetParam().page.size()), GetParam().page);

    CScreen* banner = page->FindObject("stdmain1_logo");
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->GetOffset().x(), (page_widths::kPage - banner->GetSize().width()) / 2)
        << "the banner stands in the middle";

    // Styles without columns end here. The others must list exactly two columns, since the loop
    // below indexes 0 and 1.
    if (GetParam().columns.empty())
        return;
    CTableScreen* table = nullptr;
    for (CScreen* part : layout.GetChildren().DocumentOrder())
        table = table ? table : dynamic_cast<CTableScreen*>(part);
    ASSERT_NE(table, nullptr);
    // Two equal columns share what the gap leaves. Were the page 624 wide and the gap 24, each
    // would be 300 wide and the second would start at 324.
    const int column = (page_widths::kPage - page_look::kColumnGap) / 2;
    EXPECT_EQ(table->GetSize().width(), page_widths::kPage);
    for (int c = 0; c < 2; ++c) {
        SCOPED_TRACE("column " + std::to_string(c));
        // The column comes first and the row second.
        CCellScreen* cell = table->GetCell(c, 0);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->GetOffset().x(), c * (column + page_look::kColumnGap));
        EXPECT_EQ(cell->GetSize().width(), column);
        const auto& expected = GetParam().columns[static_cast<std::size_t>(c)];
        EXPECT_EQ(Rooms(*cell, expected.size()), expected);
        for (CScreen* part : cell->GetChildren().DocumentOrder()) {
            // Texts must fill their column; pictures are not held to its width.
            if (auto* text = dynamic_cast<CTextScreen*>(part)) {
                EXPECT_EQ(text->GetSize().width(), column) << NameOf(*part);
            }
        }
    }
}

// Banner 16 below the top, tabs 16 below it, the heading 24 below them,
// paragraphs 16 apart, columns and pictures 24 from their neighbours.
const std::vector<std::pair<std::string, int>> kTop = {
    {"stdmain1_logo", 16}, {"stdmain1_nav", 16}, {"heading", 24}};

// Puts the parts common to the styles before those given. With introduction and maintext the list
// has five entries, and its length also tells Rooms how many parts to measure.
std::vector<std::pair<std::string, int>> Top(std::vector<std::pair<std::string, int>> rest) {
    std::vector<std::pair<std::string, int>> all = kTop;
    all.insert(all.end(), rest.begin(), rest.end());
    return all;
}

// The first part of a column has room 0 because the 24 lies above the whole table, where the
// page's list counts it.
INSTANTIATE_TEST_SUITE_P(
    Styles, Flows,
    ::testing::Values(FlowCase{0, Top({{"introduction", 16}, {"maintext", 16}}), {}},
                      FlowCase{1,
                               Top({{"Table", 24}, {"footer", 24}}),
                               {{{"leftcolumn", 0}}, {{"rightcolumn", 0}}}},
                      FlowCase{2,
                               Top({{"Table", 24}}),
                               {{{"introduction", 0}}, {{"picture", 0}, {"picturecaption", 24}}}},
                      FlowCase{3,
                               Top({{"Table", 24}}),
                               {{{"leftpicture", 0}, {"lefttext", 24}},
                                {{"rightpicture", 0}, {"righttext", 24}}}},
                      FlowCase{4, Top({{"introduction", 16}}), {}}),
    [](const auto& info) { return "Style" + std::to_string(info.param.style); });

// At a phone's width the two columns stand one under the other, each as wide
// as the phone's content, the heading smaller, as the published page's
// narrow layout has them; back at a desktop's width they stand side by side.
TEST_F(Layouts, PhoneWidthPutsColumnsUnderEachOther) {
    NewPage(1, "home");
    Paint();
    // Both pointers are looked up once and used at either width, so changing the width must move
    // the elements and not replace them.
    CTextScreen* left = Text("leftcolumn");
    CTextScreen* right = Text("rightcolumn");
    ASSERT_TRUE(left && right);
    const int column = (page_widths::kPage - page_look::kColumnGap) / 2;
    {
        // The narrow width lasts as long as this object; the end of the block brings the desktop's
        // width back.
        PhoneWidth phone(*page);
        Paint();
        EXPECT_EQ(page->GetSize().width(), page_look::kPhoneContentWidth);
        for (CTextScreen* text : {left, right, Text("heading"), Text("footer")}) {
            // Absolute offsets are needed here, as the column texts lie in table cells while the
            // heading and footer do not.
            EXPECT_EQ(text->GetAbsoluteOffset().x(), page->GetAbsoluteOffset().x());
            EXPECT_EQ(text->GetSize().width(), page_look::kPhoneContentWidth);
        }
        EXPECT_EQ(right->GetAbsoluteOffset().y(),
                  left->GetAbsoluteOffset().y() + left->GetSize().height() +
                      page_look::kParagraphSpacing + page_look::kColumnGap);
        EXPECT_GE(Text("footer")->GetAbsoluteOffset().y(),
                  right->GetAbsoluteOffset().y() + right->GetSize().height());
        EXPECT_EQ(Text("heading")->GetStyle(), CTextLayout::Style::PhoneHeading);
        EXPECT_DOUBLE_EQ(CTextLayout::Font(CTextLayout::Style::PhoneHeading).pointSizeF(),
                         page_look::HeadingSize(375) * 0.75);
        // The point is 10 pixels in from the page's left edge and just below the top of the right
        // text. Side by side that x belongs to the left column, so a hit on the right text proves
        // that hit testing follows the stacked places.
        EXPECT_EQ(page->HitTest(page->GetOffset().x() + 10, right->GetAbsoluteOffset().y() + 5),
                  right);
    }
    // The page must be painted again after the width changes back, before its sizes are read.
    Paint();
    EXPECT_EQ(page->GetSize().width(), page_widths::kPage);
    EXPECT_EQ(left->GetSize().width(), column);
    EXPECT_EQ(right->GetAbsoluteOffset().x() - left->GetAbsoluteOffset().x(),
              column + page_look::kColumnGap);
    EXPECT_EQ(right->GetAbsoluteOffset().y(), left->GetAbsoluteOffset().y());
    EXPECT_EQ(Text("heading")->GetStyle(), CTextLayout::Style::Heading);
}

} // namespace
