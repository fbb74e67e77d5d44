// Colours that stay readable: how contrast is measured, the nearest readable
// colour, Edit Colours warning and offering it, the one warning when a site
// with hard-to-read colours is published, and the buttons' label colour.
#include "platform/Contrast.h"
#include "publish/look/ColourLook.h"
#include "shell/ColourCommand.h"
#include "shell/CommandIds.h"
#include "shell/MainFrame.h"
#include "shop/ShopDrawing.h"
#include "tests/support/DialogDriving.h"
#include "tests/support/HttpGet.h"
#include "tests/support/ShellFixture.h"

#include <QLabel>
#include <QRegularExpression>

namespace {

using platform::ColourRef;
using platform::MakeRGB;

// Black, white and blue are also the text, background and link colours a new site starts with, as
// the Edit Colours test below relies on. Charcoal is the dark background on which that blue is
// hard to read.
constexpr ColourRef kBlack = MakeRGB(0, 0, 0);
constexpr ColourRef kWhite = MakeRGB(255, 255, 255);
constexpr ColourRef kBlue = MakeRGB(0, 0, 255);
constexpr ColourRef kCharcoal = MakeRGB(0x22, 0x22, 0x22);

// Colours are compared as "#rrggbb" text, so a failed check prints the two colours and not two
// numbers.
std::string Hex(ColourRef colour) {
    return platform::ToQColor(colour).name().toStdString();
}

// The ratio sets the lighter colour over the darker, each with 0.05 added to its luminance, so
// black on white is 1.05 / 0.05 = 21 in either order. The greys 0x77 and 0x76 lie one step apart
// on the two sides of 4.5.
TEST(Contrast, MeasuresAsTheWebsGuidelines) {
    const struct {
        ColourRef a, b;
        double ratio;
    } cases[] = {
        {kBlack, kWhite, 21.0},
        {kWhite, kBlack, 21.0},
        {MakeRGB(0x77, 0x77, 0x77), kWhite, 4.48},
        {MakeRGB(0x76, 0x76, 0x76), kWhite, 4.54},
        {kBlue, kWhite, 8.59},
        {kBlue, kCharcoal, 1.85}, // the default links on a dark background
        {MakeRGB(0x12, 0x34, 0x56), MakeRGB(0x12, 0x34, 0x56), 1.0},
    };
    // Half a unit of the last decimal given, so each ratio must match to the two places in the
    // table.
    for (const auto& c : cases)
        EXPECT_NEAR(platform::ContrastRatio(c.a, c.b), c.ratio, 0.005) << Hex(c.a) << Hex(c.b);
    // Shown cut, never rounded up into passing.
    EXPECT_EQ(platform::ContrastText(4.48), "4.4");
    EXPECT_EQ(platform::ContrastText(21.0), "21.0");
}

// Rows without an expected colour are held to rules instead: the result is readable, hardly more
// than that, and of the same hue.
TEST(Contrast, NearestReadableColourKeepsTheHueAndChangesLeast) {
    const struct {
        const char* what;
        ColourRef colour, background;
        std::optional<ColourRef> expected;
    } cases[] = {
        {"readable already", kBlue, kWhite, kBlue},
        {"grey a shade too light", MakeRGB(0x77, 0x77, 0x77), kWhite, MakeRGB(0x76, 0x76, 0x76)},
        {"dark link on dark background", kBlue, kCharcoal, std::nullopt},
        {"light link on light background", MakeRGB(0xff, 0xcc, 0x00), kWhite, std::nullopt},
        // Only black reads on mid grey: white is 4.48:1 there.
        {"only darker reads", MakeRGB(0x80, 0x80, 0xff), MakeRGB(0x77, 0x77, 0x77), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ColourRef nearest = platform::NearestReadableColour(c.colour, c.background);
        EXPECT_GE(platform::ContrastRatio(nearest, c.background), platform::kReadableContrast);
        // Readable, but only just: a step less of the change would not be.
        if (!platform::IsReadable(c.colour, c.background)) {
            // The bound lies a little over 4.5, as channels move in whole steps: from 0x77 to 0x76
            // the ratio on white jumps from 4.48 to 4.54. Colours readable from the start are left
            // out, since blue on white comes back unchanged at 8.59.
            EXPECT_LT(platform::ContrastRatio(nearest, c.background), 4.75) << Hex(nearest);
        }
        if (c.expected) {
            EXPECT_EQ(Hex(nearest), Hex(*c.expected));
        }
        const QColor before = platform::ToQColor(c.colour);
        const QColor after = platform::ToQColor(nearest);
        // A grey has no hue to keep. For the others, rounding to whole channel values may turn the
        // hue a little.
        if (before.hslSaturation() > 0) {
            EXPECT_NEAR(after.hslHue(), before.hslHue(), 2) << Hex(nearest);
        }
    }
    // Contrast alone does not tell which way the colour went. On charcoal even black reaches only
    // about 1.3:1, so the blue has to get lighter.
    const ColourRef lighter = platform::NearestReadableColour(kBlue, kCharcoal);
    EXPECT_GT(platform::RelativeLuminance(lighter), platform::RelativeLuminance(kBlue));
    // This colour starts out lighter than its background and has to cross to the darker side,
    // where black itself has just 4.69:1. So the result is compared with the background's
    // luminance, not with that of the colour it came from.
    const ColourRef darker =
        platform::NearestReadableColour(MakeRGB(0x80, 0x80, 0xff), MakeRGB(0x77, 0x77, 0x77));
    EXPECT_LT(platform::RelativeLuminance(darker),
              platform::RelativeLuminance(MakeRGB(0x77, 0x77, 0x77)));
}

// A button is filled with the link colour, so the label is measured against that. Charcoal on blue
// has 1.85:1 and gives way to white at 8.59:1, while black on yellow reads and is kept.
TEST(ColourLook, ButtonLabelReadsOnTheButton) {
    const struct {
        ColourRef background, link, label;
    } cases[] = {
        {kWhite, kBlue, kWhite},                     // the page's background reads
        {kCharcoal, kBlue, kWhite},                  // it does not: the better of black and white
        {kBlack, MakeRGB(0xff, 0xff, 0x00), kBlack}, // yellow buttons on a black page
        {MakeRGB(0xff, 0xff, 0xcc), MakeRGB(0xff, 0xcc, 0x00), kBlack},
    };
    for (const auto& c : cases) {
        const ColourRef label = colour_look::ButtonLabel(c.background, c.link);
        EXPECT_EQ(Hex(label), Hex(c.label)) << Hex(c.background) << " " << Hex(c.link);
        EXPECT_TRUE(platform::IsReadable(label, c.link));
        // The editor's pictures of the buttons carry the same label.
        const shop_drawing::Colours drawn{platform::ToQColor(c.background), QColor(Qt::black),
                                          platform::ToQColor(c.link)};
        EXPECT_EQ(Hex(platform::FromQColor(shop_drawing::ButtonLabel(drawn))), Hex(c.label));
    }
}

class ReadableColours : public ShellFixture {
protected:
    // Asks the frame, not the dialog, so it also tells whether a dialog still open has changed the
    // site.
    platform::ColourRef Colour(CColourCommand::Which which) {
        return CColourCommand::Current(Frame(), which);
    }
    static QLabel* Label(QDialog& dialog, const char* name) {
        auto* label = dialog.findChild<QLabel*>(name);
        EXPECT_NE(label, nullptr) << name;
        return label;
    }
    // Visibility is asked relative to the dialog, so the answer does not depend on the dialog
    // itself being on screen. A widget that is not there counts as not shown.
    static bool Shows(QDialog& dialog, const char* name) {
        auto* widget = dialog.findChild<QWidget*>(name);
        return widget && widget->isVisibleTo(&dialog);
    }
};

// One site goes through three dialogs, and each part starts from the colours the part before it
// left.
TEST_F(ReadableColours, EditColoursWarnsAndOffersTheNearestReadableColour) {
    using Which = CColourCommand::Which;
    StartNewSite("shop");
    // A colour chosen and then cancelled changes nothing.
    modal.QueueColour(QColor(0x22, 0x22, 0x22));
    // Queued before the command runs, as the dialog is driven from inside Run. The click on the
    // change button takes the colour queued above.
    modal.QueueDialog([](QDialog& dialog) {
        ClickNamed(dialog, "backgroundChange");
        Press(dialog, "&Cancel");
    });
    Run(ID_EDIT_BACKGROUND_COLOUR);
    EXPECT_EQ(Colour(Which::Background), kWhite);
    EXPECT_EQ(Frame().GetHistory().count(), 0);

    // Colours changed in one go are one step.
    modal.QueueColour(QColor(0x22, 0x22, 0x22));
    // Queued colours are used in the order of the clicks: charcoal for the background, then white
    // for the text.
    modal.QueueColour(QColor(Qt::white));
    modal.QueueDialog([](QDialog& dialog) {
        ClickNamed(dialog, "backgroundChange");
        ClickNamed(dialog, "textChange");
        Press(dialog, "OK");
    });
    Run(ID_EDIT_TEXT_COLOUR);
    EXPECT_EQ(Frame().GetHistory().undoText(), "Change Colours");
    Frame().GetHistory().undo();
    EXPECT_EQ(Colour(Which::Background), kWhite);
    EXPECT_EQ(Colour(Which::Text), kBlack);
    // Needed for the next dialog too: its figures, 15.9 for the text and 1.8 for the links, hold
    // only with white text on charcoal.
    Frame().GetHistory().redo();
    EXPECT_EQ(Colour(Which::Text), kWhite);

    const ColourRef readable = platform::NearestReadableColour(kBlue, kCharcoal);
    modal.QueueDialog([this, readable](QDialog& dialog) {
        EXPECT_EQ(Label(dialog, "textContrast")->text(), "Contrast 15.9:1");
        EXPECT_FALSE(Shows(dialog, "textReadable"));
        EXPECT_EQ(Label(dialog, "linkContrast")->text(),
                  "Contrast 1.8:1, hard to read: 4.5:1 is needed");
        EXPECT_TRUE(Shows(dialog, "visitedlinkReadable"));
        ClickNamed(dialog, "linkReadable");
        EXPECT_FALSE(Label(dialog, "linkContrast")->text().contains("hard to read"));
        EXPECT_FALSE(Shows(dialog, "linkReadable"));
        // The visited links went with the links, as they were the same.
        EXPECT_FALSE(Shows(dialog, "visitedlinkReadable"));
        // The sample already shows the offered colour while the site still has the old one.
        EXPECT_TRUE(Label(dialog, "sample")->text().contains(platform::ToQColor(readable).name()));
        EXPECT_EQ(Colour(Which::Link), kBlue); // nothing changes before OK
        Press(dialog, "OK");
    });
    Run(ID_EDIT_LINK_COLOUR);
    EXPECT_EQ(modal.Unexpected(), QStringList());
    EXPECT_EQ(Hex(Colour(Which::Link)), Hex(readable));
    EXPECT_EQ(Hex(Colour(Which::VisitedLink)), Hex(readable));

    // The visited links went with the links' step, undone together.
    EXPECT_EQ(Frame().GetHistory().undoText(), "Change Link Colour");
    // Takes back this step alone, so the charcoal background of the earlier step stays.
    Frame().GetHistory().undo();
    EXPECT_EQ(Colour(Which::Link), kBlue);
    EXPECT_EQ(Colour(Which::VisitedLink), kBlue);
    EXPECT_EQ(Colour(Which::Background), kCharcoal);
}

// One message for the whole site however many pages are hard to read, and
// the pages are made all the same, their buttons labelled readably.
TEST_F(ReadableColours, PublishingHardToReadColoursWarnsOnce) {
    StartNewSite("shop");
    // A second page, so that a warning given for each page would show up as more than one message.
    QueueStyle(1, "about us");
    Run(ID_FILE_NEW);
    ChooseColour(ID_EDIT_BACKGROUND_COLOUR, QColor(0x22, 0x22, 0x22));
    // White text has 15.9:1 on charcoal, which keeps the text out of the warning and leaves only
    // the links in it.
    ChooseColour(ID_EDIT_TEXT_COLOUR, Qt::white);
    // Drops what making the site and the page said, so that the list below holds the preview's
    // message alone.
    modal.ClearMessages();
    Run(ID_PREVIEW_SITE);
    // Pages with the same figures share one line, and 1.85 is cut to 1.8 as in the dialog.
    EXPECT_EQ(Messages(),
              QStringList("Some colours of your site are hard to read on their background, as "
                          "their contrast is under 4.5:1:\nhome, about_us: links 1.8:1, visited "
                          "links 1.8:1\n\nEdit Colours shows the contrast of each and offers the "
                          "nearest colour that reads well."));
    ASSERT_EQ(opened.size(), 1);
    const HttpReply page = HttpGet(opened[0].toString().toStdString());
    // The warning changes no colour: the links go out in the blue that was chosen, and only the
    // button label is worked out, white here.
    EXPECT_NE(page.body.find("--link:#0000ff;--vlink:#0000ff;--button-label:#ffffff}"),
              std::string::npos)
        << page.body;
    // The sheet's name has a varying hexadecimal part, so it is read from the page and then
    // resolved against the page's address.
    const QRegularExpressionMatch sheet =
        QRegularExpression("href=\"(assets/site\\.[0-9a-f]+\\.css)\"")
            .match(QString::fromStdString(page.body));
    ASSERT_TRUE(sheet.hasMatch());
    const std::string css =
        HttpGet(opened[0].resolved(QUrl(sheet.captured(1))).toString().toStdString()).body;
    // A button already followed keeps the link colour as its fill and the readable label. The
    // second value in each var() serves where the page does not set the property.
    EXPECT_NE(css.find(".send-order:visited {\n  background: var(--link, #00f);\n  color: "
                       "var(--button-label, #fff);"),
              std::string::npos);
}

} // namespace
