// The page element: naming a new page, carrying the site's colours and meta
// keywords in and out of the page file, and drawing its paper.
#include "model/ColourText.h"
#include "model/PageScreen.h"
#include "platform/CDC.h"
#include "tests/support/FakeDocument.h"
#include "tests/support/ModelFixture.h"
#include "tests/support/TestLeaf.h"

#include <QImage>
#include <QPainter>
#include <sstream>

namespace {

using platform::MakeRGB;

// Checks how a page starts up, how it is written as XML and how it is drawn, along with the colour
// texts it uses. Init takes the page's attributes, or the picker's answer for a page without a
// name, and hands the colours and keywords to the main frame, from which the tests read them back.
// The fixture's page is built directly on a fake document, so tests must set attributes before
// calling Init. The colour functions are tested on their own at the end.
class Page : public ModelFixture {
protected:
    std::string Xml(CPageScreen& page) {
        std::ostringstream out;
        page.GenerateXML(out);
        return out.str();
    }

    // Declared before the page, so it is destroyed after it; Init hands the page a bare pointer to
    // it.
    FakeDocument document;
    CPageScreen page;
};

TEST_F(Page, NewPageTakesTypedNameWithUnderscores) {
    // The picker's answer: style 2 and the typed name. The title keeps the space, and only the
    // page's name gets the underscore.
    document.pick = {{2, "about us"}};
    page.Init(&document, {5, 5, 965, 485});
    EXPECT_EQ(page.GetAttribute("TITLE"), "about us");
    EXPECT_EQ(page.GetAttribute("NAME"), "about_us");
    EXPECT_EQ(document.title, "about us");
    EXPECT_EQ(document.style, 2);
    EXPECT_EQ(page.GetAttribute("INITIALISED"), "TRUE");
    EXPECT_FALSE(App().IsStylePickerCancelled());
}

TEST_F(Page, CancelledPickerClosesNewPage) {
    auto* leaf = new TestLeaf;
    page.AddChild(leaf, false);
    // No answer was set, so the picker counts as cancelled. Init then asks the view to close and
    // stops before its children are initialised or the page is marked as initialised.
    page.Init(&document, {5, 5, 965, 485});
    EXPECT_TRUE(App().IsStylePickerCancelled());
    // Closing is only requested from the view, so the page and its leaf can still be examined
    // here.
    EXPECT_EQ(document.view.closeRequests, 1);
    EXPECT_EQ(leaf->initialised, 0);
    EXPECT_EQ(page.GetAttribute("INITIALISED"), "");
}

TEST_F(Page, NamedPageNeverShowsPicker) {
    page.SetAttribute("NAME", "home");
    page.Init(&document, {5, 5, 965, 485});
    EXPECT_EQ(document.pickerShown, 0);
    EXPECT_EQ(page.GetAttribute("INITIALISED"), "TRUE");
}

TEST_F(Page, SizeNeverBelowPaper) {
    page.SetAttribute("NAME", "p");
    // The rectangle gives edges, so it is 100 wide and 800 high. The width is raised to the
    // paper's 960, the larger height is kept, and the corner goes to (5, 5) whatever was asked
    // for.
    page.Init(&document, {100, 100, 200, 900});
    EXPECT_EQ(page.GetOffset(), QPoint(5, 5));
    EXPECT_EQ(page.GetSize(), QSize(960, 800));
}

TEST_F(Page, ColoursAndKeywordsRoundTrip) {
    page.SetAttributes({{"NAME", "home"},
                        {"TITLE", "home"},
                        {"BGCOLOR", "ff0000"},
                        {"TEXT", "00ff00"},
                        {"LINK", "123456"},
                        {"METAKEYS", "tea, cakes"}});
    page.Init(&document, {5, 5, 965, 485});
    EXPECT_EQ(mainFrame.GetBackgroundColour(), MakeRGB(255, 0, 0));
    EXPECT_EQ(mainFrame.GetTextColour(), MakeRGB(0, 255, 0));
    EXPECT_EQ(mainFrame.GetLinkColour(), MakeRGB(0x12, 0x34, 0x56));
    EXPECT_EQ(mainFrame.GetMetaKeys(), "tea, cakes");
    // The attributes come out in a fixed order with TITLE last, not in the order they were set.
    // INITIALISED, which Init sets on the page, is left out of the file.
    EXPECT_EQ(Xml(page), "<PAGE NAME=\"home\" BGCOLOR=\"ff0000\" TEXT=\"00ff00\" LINK=\"123456\" "
                         "VLINK=\"123456\" METAKEYS=\"tea, cakes\" TITLE=\"home\" >\n</PAGE>\n");
}

// Files written before visited links had a colour of their own give them
// the link colour (above); one of their own is kept.
TEST_F(Page, VisitedLinksKeepTheirOwnColour) {
    page.SetAttributes({{"NAME", "p"}, {"TITLE", "p"}, {"LINK", "123456"}, {"VLINK", "654321"}});
    page.Init(&document, {5, 5, 965, 485});
    EXPECT_EQ(mainFrame.GetVisitedLinkColour(), MakeRGB(0x65, 0x43, 0x21));
    EXPECT_NE(Xml(page).find("LINK=\"123456\" VLINK=\"654321\" "), std::string::npos);
}

TEST_F(Page, DefaultColoursWrittenForHomeWithoutKeywords) {
    page.SetAttributes({{"NAME", "home"}, {"TITLE", "home"}});
    page.Init(&document, {5, 5, 965, 485});
    EXPECT_EQ(mainFrame.GetMetaKeys(), "");
    // Without colours of its own the page gets white paper, black text and blue links, and these
    // are written out in full. METAKEYS is left out altogether when there are no keywords.
    EXPECT_EQ(Xml(page), "<PAGE NAME=\"home\" BGCOLOR=\"ffffff\" TEXT=\"000000\" LINK=\"0000ff\" "
                         "VLINK=\"0000ff\" TITLE=\"home\" >\n</PAGE>\n");
}

TEST_F(Page, KeywordsBelongToHomeOnly) {
    // A page other than home must neither replace the site's keywords nor write them, so the value
    // set here has to survive Init.
    mainFrame.SetMetaKeys("kept");
    page.SetAttributes({{"NAME", "shop"}, {"TITLE", "shop"}, {"METAKEYS", "ignored"}});
    page.Init(&document, {5, 5, 965, 485});
    EXPECT_EQ(mainFrame.GetMetaKeys(), "kept");
    EXPECT_EQ(Xml(page).find("METAKEYS"), std::string::npos);
}

TEST_F(Page, ChildrenWrittenInDocumentOrder) {
    page.SetAttributes({{"NAME", "p"}, {"TITLE", "p"}});
    for (const char* name : {"a", "b"}) {
        auto* leaf = new TestLeaf;
        leaf->SetAttribute("NAME", name);
        page.AddChild(leaf, false);
    }
    const std::string xml = Xml(page);
    // The match starts at the end of the opening tag and runs to the closing one, so nothing may
    // stand before, between or after the two leaves.
    EXPECT_NE(xml.find(">\n<LEAF NAME=\"a\"/>\n<LEAF NAME=\"b\"/>\n</PAGE>\n"), std::string::npos);
}

TEST_F(Page, HitTestOutsidePaperFindsNothing) {
    EXPECT_EQ(page.HitTest(4, 100), nullptr); // on the frame
    // The paper spans 960 from x = 5, so 964 is its last column and 965 is already outside.
    EXPECT_EQ(page.HitTest(965, 100), nullptr);
    EXPECT_EQ(page.HitTest(5, 5), &page);
}

TEST_F(Page, DrawsPaperFrameAndShadow) {
    mainFrame.SetBackgroundColour(MakeRGB(255, 0, 0));
    // Larger than the paper, which ends at 965 by 485, to leave room for the frame and the shadow.
    QImage image(1000, 520, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // The painter lives in its own block so that drawing has ended before pixels are read.
        QPainter painter(&image);
        platform::CDC dc(painter);
        page.Display(dc, 0, 0);
    }
    const auto colourAt = [&](int x, int y) {
        return platform::FromQColor(image.pixelColor(x, y));
    };
    const auto system = [](platform::SystemColour role) {
        return platform::GetSystemColour(role);
    };
    EXPECT_EQ(colourAt(300, 20), MakeRGB(255, 0, 0));
    EXPECT_EQ(colourAt(4, 100), system(platform::SystemColour::WindowText));
    // Three pixels past the paper's right edge, and below it three past the bottom edge, both
    // inside the shadow.
    EXPECT_EQ(colourAt(968, 100), system(platform::SystemColour::GrayText));
    EXPECT_EQ(colourAt(300, 488), system(platform::SystemColour::GrayText));
    EXPECT_EQ(colourAt(968, 8), MakeRGB(255, 255, 255)); // the shadow starts lower
}

struct ColourCase {
    std::string text;
    platform::ColourRef colour;
};

// GoogleTest finds this through the argument's type, so it must stay in the same namespace as
// ColourCase. A failure then shows the text instead of raw bytes.
void PrintTo(const ColourCase& c, std::ostream* out) {
    *out << c.text;
}

class ColourParsing : public ::testing::TestWithParam<ColourCase> {};

TEST_P(ColourParsing, ReadsDigitsTheOldWay) {
    EXPECT_EQ(ParseColourText(GetParam().text), GetParam().colour);
}

// Two digits make one part: a1 is 10 * 16 + 1 = 161. Lower case letters count as their code less
// 87, so f is 102 - 87 = 15. Digits missing at the end count as 0, so ff alone is full red.
INSTANTIATE_TEST_SUITE_P(Texts, ColourParsing,
                         ::testing::Values(ColourCase{"ff0000", MakeRGB(255, 0, 0)},
                                           ColourCase{"0000ff", MakeRGB(0, 0, 255)},
                                           ColourCase{"a1b2c3", MakeRGB(0xa1, 0xb2, 0xc3)},
                                           // upper case F counts 70 - 87 = -17
                                           ColourCase{"FF0000", MakeRGB(-17 * 16 - 17, 0, 0)},
                                           ColourCase{"ff", MakeRGB(255, 0, 0)}));

TEST(ColourFormatting, WritesRedGreenBlueInLowerCase) {
    EXPECT_EQ(FormatColourText(MakeRGB(255, 255, 255)), "ffffff");
    EXPECT_EQ(FormatColourText(MakeRGB(0, 0, 0)), "000000");
    EXPECT_EQ(FormatColourText(MakeRGB(0, 0, 255)), "0000ff");
    EXPECT_EQ(FormatColourText(MakeRGB(255, 0, 0)), "ff0000");
    // Parts below 16 keep their leading zero; without it the six digits would no longer line up.
    EXPECT_EQ(FormatColourText(MakeRGB(0x0a, 0x0b, 0x0c)), "0a0b0c");
}

} // namespace
