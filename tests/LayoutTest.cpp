// Layout sheets and the merging of a page's own data into them.
#include "elements/TextEditor.h"
#include "elements/TextScreen.h"
#include "model/LayoutScreen.h"
#include "tests/support/PageFixture.h"
#include "tests/support/TextAccess.h"
#include "tests/support/TreeText.h"

namespace {

// Opens pages whose layouts name a sheet, then checks the resulting tree, the messages and log
// lines, and the text saved again. A test writes its sheets first, because opening the page reads
// them. Loading puts the sheet's elements in front of the page's own; opening the page then lets a
// placeholder with a DATASOURCE take over the element of its class with that NAME. Saved text is
// reopened and saved once more where nothing may be lost or doubled.
class Layouts : public PageFixture {
protected:
    CTextScreen* Text(const std::string& name) {
        return dynamic_cast<CTextScreen*>(page->FindObject(name));
    }
    // Dereferences the cast unchecked: the page must hold a container named mainlayout, or the
    // test crashes instead of failing.
    CContainerScreen& MainLayout() {
        return *dynamic_cast<CContainerScreen*>(page->FindObject("mainlayout"));
    }
    std::vector<std::string> ChildNames(CContainerScreen& container) {
        std::vector<std::string> names;
        for (CScreen* child : container.GetChildren().DocumentOrder())
            names.push_back(child->GetClassName() + ":" + child->GetAttribute("NAME"));
        return names;
    }
};

// The page brings no data for the heading or the table. Whatever the first save writes for them
// must fit the sheet again on the next opening, or the file would grow each time.
TEST_F(Layouts, TableWithoutPartnerAddsNothingAtEachSave) {
    WriteLayout("grid.xml", "<LAYOUT>\n<TEXT DATASOURCE=\"heading\" DEFAULTTEXT=\"Hello\"/>\n"
                            "<TABLE DATASOURCE=\"prices\"><TR><TD><TEXT DATASOURCE=\"left\"/></TD>"
                            "<TD><TEXT DATASOURCE=\"right\"/></TD></TR></TABLE>\n</LAYOUT>\n");
    OpenPage("<PAGE NAME=\"p\" TITLE=\"p\" >\r\n"
             "<LAYOUT NAME=\"mainlayout\" VALUE=\"/layouts/grid.xml\">\r\n</LAYOUT>\r\n"
             "</PAGE>\r\n");
    const std::string first = SaveText(*page);
    EXPECT_EQ(first.find("NAME=\"\""), std::string::npos) << first;
    EXPECT_NE(first.find("Hello"), std::string::npos) << first;
    for (int cycle = 0; cycle < 3; ++cycle) {
        // The inner save runs before OpenPage replaces the page, so each round starts from the
        // result of the last one and small additions would pile up.
        OpenPage(SaveText(*page));
        EXPECT_EQ(SaveText(*page), first) << "after reopening " << cycle + 1 << " times";
    }
}

struct ValueCase {
    std::string value;
    std::string stored;
    bool filled;
};

void PrintTo(const ValueCase& c, std::ostream* out) {
    *out << c.value;
}

class LayoutValues : public Layouts, public ::testing::WithParamInterface<ValueCase> {};

TEST_P(LayoutValues, PrefixStrippedAndOnlyPlainNamesOpened) {
    WriteLayout("a.xml", "<LAYOUT><TEXT NAME=\"from sheet\"/></LAYOUT>");
    const std::string tree =
        LoadedTreeText("<LAYOUT NAME=\"main\" VALUE=\"" + GetParam().value + "\"></LAYOUT>");
    EXPECT_NE(tree.find("VALUE=\"" + GetParam().stored + "\""), std::string::npos) << tree;
    EXPECT_EQ(tree.find("from sheet") != std::string::npos, GetParam().filled) << tree;
    if (!GetParam().filled) {
        EXPECT_EQ(modal.Messages().size(), 1u);
        EXPECT_NE(ReadLog().find("LAYOUT FillLayout - serious error"), std::string::npos);
    }
}

// The prefix "/layouts/" has nine characters. Nine taken from "/layouts/a.xml" leave "a.xml",
// which opens; nine taken from the front of "x/layouts/a.xml" leave "/a.xml", which still has a
// slash and is refused. The last value lacks the prefix, so it is stored as it came, and is
// refused as a path.
INSTANTIATE_TEST_SUITE_P(
    Values, LayoutValues,
    ::testing::Values(ValueCase{"/layouts/a.xml", "a.xml", true}, ValueCase{"a.xml", "a.xml", true},
                      ValueCase{"x/layouts/a.xml", "/a.xml", false},
                      ValueCase{"../../../etc/passwd", "../../../etc/passwd", false}));

TEST_F(Layouts, SheetElementsComeBeforeDataElements) {
    WriteLayout("a.xml", "<LAYOUT><TEXT DATASOURCE=\"t\"/></LAYOUT>");
    // Only the loader runs here, so the placeholder and its namesake are still two elements; they
    // merge when a page is opened.
    EXPECT_EQ(LoadedTreeText("<LAYOUT VALUE=\"/layouts/a.xml\"><TEXT NAME=\"t\"/></LAYOUT>"),
              "Layout VALUE=\"a.xml\"\n"
              "  Text DATASOURCE=\"t\" text=\"\"\n"
              "  Text NAME=\"t\" text=\"\"\n");
}

// Both sides have a text and a VALUE. The sheet's "Pre: " stays in front of the saved words, the
// placeholder's own VALUE wins over "other", and EXTRA, which it lacks, comes from the partner.
TEST_F(Layouts, PlaceholderTakesPartnersTextAndAttributes) {
    WriteLayout("a.xml", "<LAYOUT><TEXT DATASOURCE=\"n\" VALUE=\"v\">Pre: </TEXT></LAYOUT>");
    OpenPage("<PAGE NAME=\"p\"><LAYOUT NAME=\"mainlayout\" VALUE=\"a.xml\">"
             "<TEXT NAME=\"n\" VALUE=\"other\" EXTRA=\"e\"><P>\nsaved</P></TEXT>"
             "</LAYOUT></PAGE>");
    EXPECT_EQ(ChildNames(MainLayout()), std::vector<std::string>{"Text:n"});
    CTextScreen* text = Text("n");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(ShownText(*text), "Pre: saved");
    EXPECT_EQ(text->GetAttribute("VALUE"), "v");
    EXPECT_EQ(text->GetAttribute("EXTRA"), "e");
    EXPECT_NE(ReadLog().find("TEXT found, merged with and deleted a partner"), std::string::npos);
}

// Of two elements with the wanted NAME, the later one in the file goes into the placeholder, which
// stands first. The earlier one stays behind it as a text of its own, so its words are not lost.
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

// The NAME fits but the class does not, so the text passes over the inner layout and falls back on
// its DEFAULTTEXT.
TEST_F(Layouts, PartnerOfAnotherClassIsNoPartner) {
    WriteLayout("a.xml", "<LAYOUT><TEXT DATASOURCE=\"n\" DEFAULTTEXT=\"fresh\"/></LAYOUT>");
    OpenPage("<PAGE NAME=\"p\"><LAYOUT NAME=\"mainlayout\" VALUE=\"a.xml\">"
             "<LAYOUT NAME=\"n\"></LAYOUT></LAYOUT></PAGE>");
    CTextScreen* text = dynamic_cast<CTextScreen*>(MainLayout().GetChildren().DocumentOrder()[0]);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(ShownText(*text), "fresh");
}

// A layout placeholder is stricter than a text one: a namesake of another class ends its
// initialisation, and the text inside it never comes to answer to the name in its DATASOURCE.
TEST_F(Layouts, LayoutPartnerOfWrongKindStopsInitialisation) {
    std::string file = "<PAGE NAME=\"p\"><LAYOUT DATASOURCE=\"main\"><TEXT DATASOURCE=\"t\"/>"
                       "</LAYOUT><TEXT NAME=\"main\"/></PAGE>";
    OpenPage(file);
    EXPECT_NE(ReadLog().find("LAYOUT findobj found the wrong kind of object. wierd"),
              std::string::npos);
    EXPECT_EQ(Text("t"), nullptr); // the placeholder was never initialised
}

// The sheet's order is logo, table, bar. Opening the page puts stdmain1_nav at index 1 and pushes
// the table back; the name decides, since the element here is a plain text.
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
    EXPECT_TRUE(modal.MessageTexts()[0].startsWith("Problem opening "));
    EXPECT_EQ(MainLayout().GetChildren().GetCount(), 0);
}

// The sheet itself reads without trouble, but its root is a page. The tree made from it has to be
// dropped and freed whole, which the count of live elements shows.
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
    // The sheet's only tag closes an element that was never opened, on which the loader gives up
    // by throwing. That must stop at the layout, which is left empty while the page opens.
    OpenPage("<PAGE NAME=\"p\"><LAYOUT NAME=\"mainlayout\" VALUE=\"b.xml\"></LAYOUT></PAGE>");
    EXPECT_EQ(modal.MessageTexts(), QStringList{"Stack is empty.  It shouldn't be!"});
    EXPECT_EQ(MainLayout().GetChildren().GetCount(), 0);
}

struct StyleCase {
    int style;
    std::string sheet;
    std::vector<std::string> texts;
};

void PrintTo(const StyleCase& c, std::ostream* out) {
    *out << c.sheet;
}

class NewPages : public Layouts, public ::testing::WithParamInterface<StyleCase> {};

TEST_P(NewPages, GetSheetAndDefaultsAndReopenTheSame) {
    NewPage(GetParam().style, "home");
    EXPECT_EQ(MainLayout().GetAttribute("VALUE"), GetParam().sheet);
    std::map<std::string, QString> shown;
    for (const std::string& name : GetParam().texts) {
        CTextScreen* text = Text(name);
        ASSERT_NE(text, nullptr) << name;
        EXPECT_TRUE(ShownText(*text).startsWith("Click here and type")) << name;
        text->BeginEditing()->setPlainText(QString::fromStdString("My " + name));
    }
    const std::string saved = SaveText(*page);
    EXPECT_NE(
        saved.find("<LAYOUT NAME=\"mainlayout\" VALUE=\"/layouts/" + GetParam().sheet + "\">\r\n"),
        std::string::npos)
        << saved;
    // The texts are saved under their NAME, by which the sheet's placeholders find them on
    // reopening; the DATASOURCE stays in the sheet.
    EXPECT_EQ(saved.find("DATASOURCE"), std::string::npos);

    OpenPage(saved);
    EXPECT_EQ(document->pickerShown, 0);
    EXPECT_EQ(MainLayout().GetAttribute("NAME"), "mainlayout");
    EXPECT_EQ(MainLayout().GetAttribute("VALUE"), GetParam().sheet);
    for (const std::string& name : GetParam().texts) {
        ASSERT_NE(Text(name), nullptr) << name;
        EXPECT_EQ(ShownText(*Text(name)), QString::fromStdString("My " + name));
    }
    EXPECT_EQ(SaveText(*page), saved);
}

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
    Paint();
    CTextScreen* left = Text("leftcolumn");
    CTextScreen* right = Text("rightcolumn");
    ASSERT_TRUE(left && right);
    const QRect leftPlace = left->EditorPlace();
    const QRect rightPlace = right->EditorPlace();
    EXPECT_EQ(leftPlace.y(), rightPlace.y());
    // Touching is allowed, overlapping is not: a left column at x 10 and 200 wide lets the right
    // one start at 210.
    EXPECT_GE(rightPlace.x(), leftPlace.x() + leftPlace.width());
    EXPECT_GE(Text("footer")->EditorPlace().y(), leftPlace.y() + leftPlace.height());
}

} // namespace
