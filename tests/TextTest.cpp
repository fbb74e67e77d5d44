// Texts on a page: what the user types is written to the page file and comes
// back the same when the page is opened again.
#include "elements/FocusChain.h"
#include "elements/TextEditor.h"
#include "elements/TextLayout.h"
#include "elements/TextScreen.h"
#include "model/ContainerScreen.h"
#include "model/DataLoader.h"
#include "platform/StatusText.h"
#include "publish/look/PageLook.h"
#include "tests/support/PageFixture.h"
#include "tests/support/TextAccess.h"

#include "platform/CDC.h"

#include <QImage>
#include <QPainter>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <cmath>

namespace {

// The texts are made in this order, and tests lean on it: body is the first child of the layout,
// and shortname comes straight after it, both down the page and along the Tab chain. Only body has
// a default text.
const char kTextsSheet[] = "<LAYOUT>\n"
                           "<TEXT DATASOURCE=\"body\" DEFAULTTEXT=\"Type here\"/>\n"
                           "<TEXT DATASOURCE=\"shortname\"/>\n"
                           "<TEXT DATASOURCE=\"code\"/>\n"
                           "<TEXT DATASOURCE=\"price\"/>\n"
                           "<TEXT DATASOURCE=\"description\"/>\n"
                           "<TEXT DATASOURCE=\"descriptionTag\"/>\n"
                           "<TEXT DATASOURCE=\"heading\"/>\n"
                           "</LAYOUT>\n";

// Without content, no text has saved data and they all come from the sheet. The VALUE path ends in
// texts.xml, the name SetUp writes the sheet under, so the two have to change together.
std::string PageFile(const std::string& content = "") {
    return "<PAGE NAME=\"p\" TITLE=\"p\" >\r\n"
           "<LAYOUT NAME=\"mainlayout\" VALUE=\"/layouts/texts.xml\">\r\n" +
           content + "</LAYOUT>\r\n</PAGE>\r\n";
}

// Opens a page without data over the sheet before each test. Reopen puts a new page in place of
// the old one, so a text has to be looked up by name again afterwards and not held by reference
// across it.
class Texts : public PageFixture {
protected:
    void SetUp() override {
        // The base fixture comes first, and the sheet is written before the page is opened,
        // because the page names that sheet as its layout.
        PageFixture::SetUp();
        WriteLayout("texts.xml", kTextsSheet);
        OpenPage(PageFile());
    }

    // A missing object and an object of another class both end as a null cast. A reference can't
    // be null, so the helper throws, which GoogleTest reports as a failure of the running test.
    CTextScreen& Text(const std::string& name) {
        auto* text = dynamic_cast<CTextScreen*>(page->FindObject(name));
        if (!text)
            throw std::runtime_error("no text named " + name);
        return *text;
    }
    // Every character the editor holds (its plain text would show a
    // non-breaking space as a space).
    QString Shown(const std::string& name) { return ShownText(Text(name)); }
    // Replaces the whole text at one stroke, without key events, and leaves the editor on it: a
    // save that follows has to pick up text still being edited. Not for a text that takes no
    // editor, since BeginEditing then answers null.
    void Type(const std::string& name, const QString& text) {
        Text(name).BeginEditing()->setPlainText(text);
    }
    // Saves the page and opens what was saved; answers the saved file.
    std::string Reopen() {
        // The bytes are copied out before OpenPage replaces the page they came from.
        const std::string saved = SaveText(*page);
        OpenPage(saved);
        return saved;
    }
};

// What is shown after reopening has a field of its own because it can differ from what was typed:
// a typed "&lt;" comes back as "<", and leading spaces are lost. The written field holds the bytes
// of the file, in UTF-8.
struct TypedCase {
    const char* name;
    QString typed;
    std::string written; // between <P> and </P>
    QString shownAgain;
};

// GoogleTest finds this by the type of its argument and then prints the case's name in a failure
// instead of the bytes of the struct. It has to stay in the namespace of TypedCase.
void PrintTo(const TypedCase& c, std::ostream* out) {
    *out << c.name;
}

// Texts already brings the GoogleTest base class, so only the parameter interface is added;
// TestWithParam would bring a second one.
class TypedTexts : public Texts, public ::testing::WithParamInterface<TypedCase> {};

TEST_P(TypedTexts, SurviveSaveAndReopen) {
    Type("body", GetParam().typed);
    const std::string saved = Reopen();
    // The string searched for runs from the opening tag to the closing one, so an extra space,
    // break or paragraph inside the element fails the case.
    EXPECT_NE(
        saved.find("<TEXT NAME=\"body\"><P>\r\n" + GetParam().written + "</P>\r\n</TEXT>\r\n"),
        std::string::npos)
        << saved;
    EXPECT_EQ(Shown("body"), GetParam().shownAgain);
}

// Angle brackets are escaped but an ampersand is not, so "a<b>c" is written as "a&lt;b&gt;c" while
// a typed "&lt;" goes out unchanged and is decoded on the way in. String literals are broken after
// an escape such as \xa3 because a hex escape would swallow a following digit: \xa32 would be read
// as one number.
const TypedCase kTyped[] = {
    {"AngleBracketsEscaped", "a<b>c", "a&lt;b&gt;c", "a<b>c"},
    {"TypedEntityComesBackDecoded", "&lt;", "&lt;", "<"},
    {"AmpersandRaw", "fish & chips", "fish & chips", "fish & chips"},
    {"LineBreakAsCrAndBreakTag", "one\ntwo", "one\r<BR/>two", "one\ntwo"},
    {"LeadingSpacesLostOnReload", "  lead\n  next", "  lead\r<BR/>  next", "lead\nnext"},
    {"PoundSignKept",
     QString::fromUtf8("Tea \xc2\xa3"
                       "2"),
     "Tea \xc2\xa3"
     "2",
     QString::fromUtf8("Tea \xc2\xa3"
                       "2")},
    {"NonBreakingSpaceKept",
     QString::fromUtf8("\xc2\xa3\xc2\xa0"
                       "5"),
     "\xc2\xa3\xc2\xa0"
     "5",
     QString::fromUtf8("\xc2\xa3\xc2\xa0"
                       "5")},
};

// The case's name becomes the end of the test's name, as in
// Typed/TypedTexts.SurviveSaveAndReopen/AmpersandRaw. GoogleTest wants these unique and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Typed, TypedTexts, ::testing::ValuesIn(kTyped),
                         [](const auto& info) { return std::string(info.param.name); });

// The page file has no TEXT element here, so body exists through the sheet alone. Its DATASOURCE
// becomes the NAME it is saved under, and the sheet's own attributes must not leak into the page
// file.
TEST_F(Texts, LayoutTextWithoutDataShowsDefaultUnderItsSource) {
    EXPECT_EQ(Shown("body"), "Type here");
    EXPECT_EQ(Text("body").GetAttribute("NAME"), "body");
    const std::string saved = SaveText(*page);
    EXPECT_NE(saved.find("<TEXT NAME=\"body\"><P>\r\nType here</P>"), std::string::npos);
    EXPECT_EQ(saved.find("DATASOURCE"), std::string::npos);
    EXPECT_EQ(saved.find("DEFAULTTEXT"), std::string::npos);
}

TEST_F(Texts, SpecialNamesWrittenForTheProductPanel) {
    // One editor serves the texts in turn, so each call takes it away from the text before. At the
    // save only descriptionTag still has it; the other four have to have kept what was typed.
    Type("shortname", "Product Name: Teapot");
    Type("code", "TP1");
    Type("price", "500");
    Type("description", "Holds four cups");
    Type("descriptionTag", "Description:");
    const std::string saved = SaveText(*page);
    // The product shows its name without a label: the name is kept whole.
    EXPECT_NE(saved.find("<TEXT NAME=\"shortname\">Product Name: Teapot</TEXT>\r\n"),
              std::string::npos);
    // A description is wrapped in a paragraph, unlike the shortname, which stands directly between
    // its TEXT tags.
    EXPECT_NE(saved.find("<TEXT NAME=\"description\"><P>\r\nHolds four cups</P>"),
              std::string::npos);
    // Neither the names nor the typed values may turn up anywhere in the file. The quotes round
    // code and price confine the search to a whole attribute value.
    for (const char* absent : {"\"code\"", "\"price\"", "descriptionTag", "TP1", "500"})
        EXPECT_EQ(saved.find(absent), std::string::npos) << absent;
    EXPECT_EQ(Text("descriptionTag").GetText(), "Description:"); // refreshed all the same
}

// Teapot has 6 characters and the label "Product Name: " has 14, so a save that dropped a label's
// length from the front would have nothing left to write.
TEST_F(Texts, ShortShortnameWrittenWhole) {
    Type("shortname", "Teapot");
    EXPECT_NE(SaveText(*page).find("<TEXT NAME=\"shortname\">Teapot</TEXT>"), std::string::npos);
}

struct ShortnameCase {
    const char* name;
    QString typed;
    std::string written;
};

void PrintTo(const ShortnameCase& c, std::ostream* out) {
    *out << c.name;
}

class Shortnames : public Texts, public ::testing::WithParamInterface<ShortnameCase> {};

// The closing tag is part of the string searched for, so a name cut short at its end fails as
// surely as one cut at its start.
TEST_P(Shortnames, AreWrittenWhole) {
    Type("shortname", GetParam().typed);
    EXPECT_NE(SaveText(*page).find("<TEXT NAME=\"shortname\">" + GetParam().written + "</TEXT>"),
              std::string::npos);
}

// An accented letter here is one character in the QString and two bytes in the file, so counting
// the one as the other would show. "Handmade teapot set" has 19 characters, longer than the 14 of
// the label yet without it.
const ShortnameCase kShortnames[] = {
    {"AccentedNameAfterTheOldLabel",
     QString::fromUtf8("Product Name: Cr\xc3\xa8me br\xc3\xbbl\xc3\xa9"
                       "e"),
     "Product Name: Cr\xc3\xa8me br\xc3\xbbl\xc3\xa9"
     "e"},
    {"LongNameWithoutLabel", "Handmade teapot set", "Handmade teapot set"},
    {"AccentedNameWithoutLabel", QString::fromUtf8("Th\xc3\xa9i\xc3\xa8re en fonte"),
     "Th\xc3\xa9i\xc3\xa8re en fonte"},
};

INSTANTIATE_TEST_SUITE_P(Products, Shortnames, ::testing::ValuesIn(kShortnames),
                         [](const auto& info) { return std::string(info.param.name); });

// The bytes e9, a3 and 80 standing alone are not valid UTF-8; in Windows-1252 they are é, £ and €.
// The page has to be read as that code page and written as UTF-8, so the title's e9 is saved as c3
// a9.
TEST_F(Texts, WindowsCodePageTextKeepsItsCharacters) {
    OpenPage("<PAGE NAME=\"p\" TITLE=\"Caf\xe9\" >\r\n"
             "<LAYOUT NAME=\"mainlayout\" VALUE=\"/layouts/texts.xml\">\r\n"
             "<TEXT NAME=\"body\"><P>\r\nTea \xa3"
             "2 \x80"
             "3</P>\r\n</TEXT>\r\n</LAYOUT>\r\n</PAGE>\r\n");
    const QString shown = QString::fromUtf8("Tea \xc2\xa3"
                                            "2 \xe2\x82\xac"
                                            "3");
    EXPECT_EQ(Shown("body"), shown);
    // The second opening reads UTF-8 where the first read the code page, and both have to show the
    // same text.
    const std::string saved = Reopen();
    EXPECT_NE(saved.find("TITLE=\"Caf\xc3\xa9\""), std::string::npos) << saved;
    EXPECT_NE(saved.find(shown.toStdString()), std::string::npos) << saved;
    EXPECT_EQ(Shown("body"), shown);
}

// About 143,000 characters, more than twice what a 16-bit length can count.
TEST_F(Texts, LongTextIsNeverCut) {
    QString lines;
    for (int i = 0; i < 4000; ++i)
        lines += QString("Line %1 of a very long price list\n").arg(i);
    // Drops the last line end, so that the text has exactly 4000 lines and no empty one after
    // them.
    lines.chop(1);
    Type("body", lines);
    Reopen();
    EXPECT_EQ(Shown("body"), lines);
}

// No entry of the sheet is called orphan. The element is given in the very form the writer uses,
// with its escapes and its CR before the break tag, so that it can be compared byte for byte after
// being read and saved.
TEST_F(Texts, UnclaimedDataTextGetsNoEditorAndSurvivesSave) {
    const std::string orphan =
        "<TEXT NAME=\"orphan\"><P>\r\nkept &lt;here&gt;\r<BR/>second</P>\r\n</TEXT>\r\n";
    OpenPage(PageFile(orphan));
    EXPECT_FALSE(Text("orphan").IsEditable());
    EXPECT_NE(SaveText(*page).find(orphan), std::string::npos);
}

TEST_F(Texts, EditorGrowsAndPushesLaterTextsDown) {
    CTextScreen& body = Text("body");
    const int before = body.GetSize().height();
    CTextEditor* editor = body.BeginEditing();
    QTest::keyClicks(editor, "more");
    // Six new lines at the body's 16 * 1.55 = 24.8 pixels add nearly 149 pixels, so the 40 asked
    // for below leaves a wide margin.
    for (int i = 0; i < 6; ++i)
        QTest::keyClick(editor, Qt::Key_Return);
    // Painting lays the page out round the editor's new size; the sizes and offsets below are read
    // only after it.
    Paint();
    EXPECT_GT(body.GetSize().height(), before + 40);
    EXPECT_EQ(body.GetSize().height(), editor->height());
    CTextScreen& next = Text("shortname");
    EXPECT_EQ(next.GetOffset().y(),
              body.GetOffset().y() + body.GetSize().height() + page_look::kParagraphSpacing);
    // The place an editor would take is asked of a text that isn't being edited, and it has to
    // follow the text down the page.
    EXPECT_EQ(next.EditorPlace().y(), next.GetAbsoluteOffset().y());
    EXPECT_FALSE(document->notifications.empty());
}

// Moving from one text to another passes the selection on but says nothing new, so the status line
// gets exactly two messages: the hint at the start and an empty one when the focus leaves the
// texts.
TEST_F(Texts, FocusSelectsAndShowsHintUntilItLeavesTheTexts) {
    QStringList status;
    platform::SetStatusSink([&](const QString& text) { status << text; });
    ASSERT_TRUE(document->view.Activate());
    CTextScreen& body = Text("body");
    CTextEditor* editor = body.BeginEditing();
    ASSERT_TRUE(editor->hasFocus());
    EXPECT_TRUE(body.IsSelected());
    EXPECT_EQ(Text("shortname").BeginEditing(), editor); // one editor serves every text
    EXPECT_FALSE(body.IsSelected());
    EXPECT_EQ(body.GetEditor(), nullptr);
    EXPECT_TRUE(Text("shortname").IsSelected());
    // The host is a widget outside the texts. Giving it the focus ends the editing, takes the
    // editor from its text and hides it.
    document->view.host.setFocus(Qt::MouseFocusReason);
    EXPECT_FALSE(Text("shortname").IsSelected());
    EXPECT_EQ(Text("shortname").GetEditor(), nullptr);
    EXPECT_FALSE(editor->isVisible());
    platform::SetStatusSink(nullptr);
    EXPECT_EQ(status, QStringList({"Editing text. Click anywhere outside the text window or press "
                                   "Esc when finished.",
                                   ""}));
}

// Tab and Shift+Tab go from text to text in the order they were made, and
// each text keeps what was typed, its cursor and its selection.
TEST_F(Texts, TextCursorAndSelectionTravelWithTheText) {
    CTextScreen& body = Text("body");
    CTextEditor* editor = body.BeginEditing();
    editor->setPlainText("Hello world");
    QTextCursor cursor = editor->textCursor();
    // Setting the anchor first and then moving with KeepAnchor selects characters 6 to 11,
    // "world". The direction counts too: the anchor stays at 6 and the cursor at 11.
    cursor.setPosition(6);
    cursor.setPosition(11, QTextCursor::KeepAnchor);
    editor->setTextCursor(cursor);

    QTest::keyClick(editor, Qt::Key_Tab);
    EXPECT_EQ(editor->GetOwner(), &Text("shortname"));
    EXPECT_EQ(body.GetShownText(), "Hello world");
    EXPECT_EQ(body.GetAnchor(), 6);
    EXPECT_EQ(body.GetCursorPosition(), 11);

    QTest::keyClick(editor, Qt::Key_Backtab);
    ASSERT_EQ(editor->GetOwner(), &body);
    EXPECT_EQ(editor->textCursor().selectedText(), "world");
    // Typing replaces the selection that came back with the editor. Had only the cursor returned,
    // the text would read "Hello worldthere".
    QTest::keyClicks(editor, "there");
    editor->Detach();
    EXPECT_EQ(Shown("body"), "Hello there");
    EXPECT_NE(SaveText(*page).find("<P>\r\nHello there</P>"), std::string::npos);
}

// The page is put together by hand because the text has to be made read-only between reading the
// page and Init.
TEST_F(Texts, ReadOnlyTextTakesNoEditor) {
    std::istringstream in(PageFile());
    CDataLoader loader;
    // The reset destroys the page SetUp opened, so document->page is pointed at the new one before
    // Init uses the document.
    page.reset(static_cast<CPageScreen*>(loader.Read(in).release()));
    auto* layout = static_cast<CContainerScreen*>(page->GetChildren().DocumentOrder().front());
    auto* label = static_cast<CTextScreen*>(layout->GetChildren().DocumentOrder().front());
    label->SetReadOnly();
    document->page = page.get();
    page->Init(document.get(), {5, 5, 645, 485});
    ASSERT_TRUE(document->view.Activate());

    EXPECT_EQ(label->BeginEditing(), nullptr);
    EXPECT_FALSE(label->IsSelected());
    // Tab passes over it.
    EXPECT_FALSE(CFocusChain::IsFocusable(*label));
    for (CScreen* each : layout->GetChildren().DocumentOrder())
        EXPECT_NE(CFocusChain::Neighbour(*page, each, true), label);
}

// The text the published page makes its heading looks like one here too.
TEST_F(Texts, HeadingIsDrawnAndEditedInTheHeadingStyle) {
    // Both get the same word, so any difference in height comes from the style alone.
    for (const std::string name : {"heading", "body"}) {
        Text(name).SetText("Welcome");
        Text(name).ResizeTree();
    }
    Paint();
    const QFont body = CTextLayout::Font(CTextLayout::Style::Body);
    const QFont heading = CTextLayout::Font(CTextLayout::Style::Heading);
    EXPECT_TRUE(heading.bold());
    EXPECT_FALSE(body.bold());
    // The stylesheet's sizes at a desktop width.
    EXPECT_DOUBLE_EQ(body.pointSizeF(), 16 * 0.75);
    // Stylesheet pixels are 1/96 inch and points 1/72, hence the factor 0.75: 16 pixels are 12
    // points and 36.8 are 27.6.
    EXPECT_DOUBLE_EQ(heading.pointSizeF(), 36.8 * 0.75);
    // One line of each, inside the editor's margin, as the stylesheet spaces it.
    EXPECT_NEAR(Text("heading").GetSize().height() - 2 * CTextLayout::kMargin, 36.8 * 1.2, 1);
    EXPECT_NEAR(Text("body").GetSize().height() - 2 * CTextLayout::kMargin, 16 * 1.55, 1);

    // The same editor goes from the heading to the body, so its font has to change with the text
    // it serves.
    EXPECT_EQ(Text("heading").BeginEditing()->font(), heading);
    EXPECT_EQ(Text("body").BeginEditing()->font(), body);
}

// A paragraph's lines stand as far apart as on the published page, drawn
// and while it is edited, so that what follows stands where visitors see it
// and nothing jumps when editing starts; a line typed is spaced alike.
TEST_F(Texts, ThreeLineParagraphIsAsTallAsPublished) {
    // A line is 24.8 pixels high, so three lines make 74.4 and four make 99.2. The tolerance of 1
    // leaves room for rounding to whole pixels.
    constexpr double kLine = 16 * 1.55;
    OpenPage(PageFile("<TEXT NAME=\"body\"><P>\r\nOpen<BR/>Monday to Saturday<BR/>9 till 5</P>\r\n"
                      "</TEXT>\r\n"));
    CTextScreen& body = Text("body");
    Paint();
    EXPECT_NEAR(body.GetSize().height() - 2 * CTextLayout::kMargin, 3 * kLine, 1);

    CTextEditor* editor = body.BeginEditing();
    ASSERT_NE(editor, nullptr);
    Paint();
    EXPECT_NEAR(editor->height() - 2 * CTextLayout::kMargin, 3 * kLine, 1);
    editor->moveCursor(QTextCursor::End);
    QTest::keyClick(editor, Qt::Key_Return);
    QTest::keyClicks(editor, "Closed Sunday");
    Paint();
    EXPECT_NEAR(editor->height() - 2 * CTextLayout::kMargin, 4 * kLine, 1);
    editor->Detach();
    EXPECT_NEAR(body.GetSize().height() - 2 * CTextLayout::kMargin, 4 * kLine, 1);
}

struct SpacingCase {
    const char* name;
    CTextLayout::Style style;
    double fontSize; // the stylesheet's, in pixels
    // A factor, not pixels: 16 with 1.55 gives lines of 24.8 pixels.
    double lineHeight;
};

void PrintTo(const SpacingCase& c, std::ostream* out) {
    *out << c.name;
}

class TextSpacing : public ::testing::TestWithParam<SpacingCase> {};

// Each style's lines are its published line-height times its font size.
TEST_P(TextSpacing, LinesAreAsTallAsPublished) {
    QString text = QStringLiteral("Tea");
    // The step adds a line of text whenever it counts one, so the two stay equal. At a width of
    // 960 the word cannot wrap and add lines of its own.
    for (int lines = 1; lines <= 3; ++lines, text += QStringLiteral("\nTea")) {
        EXPECT_NEAR(CTextLayout::Height(text, 960, GetParam().style) - 2 * CTextLayout::kMargin,
                    lines * GetParam().fontSize * GetParam().lineHeight, 1)
            << lines << " lines";
    }
}

// The phone heading works out at 19.2 + 7.5 = 26.7 pixels, or 32.04 a line. Dividing by 100.0 and
// not 100 keeps the half pixel, which whole numbers would drop.
INSTANTIATE_TEST_SUITE_P(
    Styles, TextSpacing,
    ::testing::Values(SpacingCase{"body", CTextLayout::Style::Body, 16, 1.55},
                      SpacingCase{"heading", CTextLayout::Style::Heading, 36.8, 1.2},
                      SpacingCase{"phone_heading", CTextLayout::Style::PhoneHeading,
                                  19.2 + 2 * 375 / 100.0, 1.2},
                      SpacingCase{"product_name", CTextLayout::Style::ProductName, 19.2, 1.25},
                      SpacingCase{"product_code", CTextLayout::Style::ProductCode, 14.4, 1.55},
                      SpacingCase{"product_price", CTextLayout::Style::ProductPrice, 20, 1.55}),
    [](const ::testing::TestParamInfo<SpacingCase>& info) { return std::string(info.param.name); });

// However a text's height is found, it is the height the editor gives it:
// every length of a line up to where it wraps, at several widths.
TEST(TextHeights, AreTheEditorsAtEveryLength) {
    const QString words =
        QString::fromUtf8("Price: \xc2\xa3"
                          "12.50 Caf\xc3\xa9 tea, cakes & scones with fresh cream");
    for (const int width : {40, 90, 160, 320}) {
        QTextEdit editor;
        editor.setFrameStyle(QFrame::NoFrame);
        editor.setLineWrapMode(QTextEdit::WidgetWidth);
        CTextLayout::SetUpDocument(*editor.document());
        // Starts at the empty text, which still has the height of a line, and includes the full
        // length.
        for (int length = 0; length <= words.size(); ++length) {
            const QString text = words.left(length);
            editor.setPlainText(text);
            // Setting the text replaces the document's content, so the spacing is applied anew for
            // each length, and before the height is read.
            CTextLayout::SpaceLines(*editor.document(), CTextLayout::Style::Body);
            editor.document()->setTextWidth(width); // as the editor sizes itself
            const int expected = static_cast<int>(std::ceil(editor.document()->size().height()));
            ASSERT_EQ(CTextLayout::Height(text, width), expected)
                << "\"" << text.toStdString() << "\" at " << width;
        }
    }
}

// Anchor and position count characters of the text; equal values mean no selection. The default
// element lets most cases leave it out.
struct DrawnCase {
    const char* name;
    QString text;
    int anchor;
    int position;
    const char* element = "body";
};

class DrawnTexts : public Texts, public ::testing::WithParamInterface<DrawnCase> {};

// A text that is not being edited looks exactly as the editor showed it:
// same font, wrapping, line breaks and colours; a selection it was left with
// is not shown.
TEST_P(DrawnTexts, LookAsTheEditorShowedThem) {
    CTextScreen& body = Text(GetParam().element);
    CTextEditor* editor = body.BeginEditing();
    ASSERT_FALSE(editor->hasFocus()); // the view is not active: no cursor, no border
    editor->SetPlainText(GetParam().text.toStdString());
    Paint(); // lays the page out round the editor's size
    // Both pictures use the same pixel format, so that the comparison below is one of pixels and
    // nothing else.
    QImage edited(editor->size(), QImage::Format_RGB32);
    editor->render(&edited);
    const QRect place(body.GetAbsoluteOffset(), editor->size());

    // The selection is made only after the editor's picture was taken. The picture has none, so a
    // text that drew its leftover selection would differ from it.
    QTextCursor cursor = editor->textCursor();
    cursor.setPosition(GetParam().anchor);
    cursor.setPosition(GetParam().position, QTextCursor::KeepAnchor);
    editor->setTextCursor(cursor);
    editor->Detach();
    ASSERT_EQ(body.GetSize(), place.size());
    QImage page(1000, 1200, QImage::Format_RGB32);
    // A colour the page doesn't use: any spot the text fails to paint stays magenta and breaks the
    // comparison.
    page.fill(Qt::magenta);
    {
        QPainter painter(&page);
        platform::CDC dc(painter);
        // The local image is called page as well, so the fixture's page needs this-> in front.
        this->page->Display(dc, 0, 0);
    }
    const QImage drawn = page.copy(place);
    EXPECT_TRUE(drawn == edited) << GetParam().name;
    // Not a blank picture compared with another.
    bool inked = false;
    for (int y = 0; y < drawn.height() && !inked; ++y) {
        for (int x = 0; x < drawn.width() && !inked; ++x)
            inked = drawn.pixel(x, y) != drawn.pixel(0, 0);
    }
    EXPECT_TRUE(inked) << GetParam().name;
}

// Positions 5 to 10 of "Tea, cakes and scones" are "cakes"; 2 to 12 of the two-line heading run
// across its line break.
INSTANTIATE_TEST_SUITE_P(
    Texts, DrawnTexts,
    ::testing::Values(DrawnCase{"short", "Fresh bread daily", 0, 0},
                      DrawnCase{
                          "wrapped",
                          "Our loaves are baked before dawn from flour milled down the road, and "
                          "every cake is iced by hand in the shop's own kitchen at the back.",
                          0, 0},
                      DrawnCase{"lines", "Open\n\nMonday to Saturday\n9 till 5", 0, 0},
                      DrawnCase{"accents",
                                QString::fromUtf8("Caf\xc3\xa9 cr\xc3\xa8me \xc2\xa3"
                                                  "4.50 \xe2\x80\x94 na\xc3\xafve"),
                                0, 0},
                      DrawnCase{"selection", "Tea, cakes and scones", 5, 10},
                      DrawnCase{"heading", "Welcome to Rosie's Teas", 0, 0, "heading"},
                      DrawnCase{"heading_selection", "Our teas\nand cakes", 2, 12, "heading"}),
    [](const ::testing::TestParamInfo<DrawnCase>& info) { return std::string(info.param.name); });

} // namespace
