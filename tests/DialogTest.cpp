// The dialogs of the shell, driven as a user would: the style and site name
// pickers' naming rules, the start and banner questions, the meta keywords.
#include "shell/AboutDlg.h"
#include "shell/AppStart.h"
#include "shell/BannerPicker.h"
#include "shell/MetaEditor.h"
#include "shell/SiteNamePicker.h"
#include "shell/SiteQueries.h"
#include "shell/StylePicker.h"
#include "tests/support/ModelFixture.h"
#include "tests/support/TestLeaf.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalBlocker>
#include <QTest>
#include <optional>
#include <set>
#include <vector>

namespace {

using platform::Answer;

// Each test fills in what the site holds. Left alone it has two documents and nothing in them, so
// a new page may take any permitted name.
class FakeSite : public ISiteQueries {
public:
    int GetDocCount() const override { return docCount; }
    bool PageExists(const std::string& name) const override { return pages.count(name) > 0; }
    // Whatever the name, a listed element gives the same leaf, so only null or not null means
    // anything. The leaf belongs to this object and lives as long as it does.
    CScreen* FindInSite(const std::string& name) const override {
        return elements.count(name) ? &found : nullptr;
    }

    int docCount = 2;
    std::set<std::string> pages;
    std::set<std::string> elements;
    // Mutable because the const FindInSite hands out a pointer that is not const.
    mutable TestLeaf found;
};

void Click(QDialog& dialog, const char* button) {
    auto* widget = dialog.findChild<QAbstractButton*>(button);
    // ASSERT leaves only this function, and the caller carries on. The null check must come before
    // the click, which reads the widget's height.
    ASSERT_NE(widget, nullptr) << button;
    // Near the left edge, where a radio button's indicator is.
    QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(6, widget->height() / 2));
}

// Returns a value, so it can only use EXPECT: with a wrong name the test is marked as failed and
// the caller still gets null.
QLineEdit* Box(QDialog& dialog, const char* name) {
    auto* box = dialog.findChild<QLineEdit*>(name);
    EXPECT_NE(box, nullptr) << name;
    return box;
}

// QTest::keyClicks knows only ASCII keys; other letters go as key events
// carrying their text, as an input method would send them.
void Type(QDialog& dialog, const char* box, const QString& text) {
    // The keys go straight to the named box, whether or not it has the focus. TypeAtFocus below is
    // for tests in which the focus matters.
    QLineEdit* edit = Box(dialog, box);
    for (QChar c : text) {
        if (c.unicode() < 0x80)
            QTest::keyClick(edit, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// The style is its row in the list, counted from 0.
void ClickStyle(QDialog& dialog, int style, Qt::KeyboardModifiers modifiers = {}) {
    auto* list = dialog.findChild<QListWidget*>("styleList");
    ASSERT_NE(list, nullptr);
    QListWidgetItem* item = list->item(style);
    // The item's rectangle is in viewport coordinates, so an item scrolled out of sight would be
    // clicked outside the viewport.
    list->scrollToItem(item);
    // The viewport, not the list itself, receives the mouse events of an item view.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers,
                      list->visualItemRect(item).center());
}

// Closes a dialog that a refused OK left open, as the user would give up.
void CancelIfOpen(QDialog& dialog) {
    // After an accepted OK the dialog is hidden already and needs no Escape.
    if (dialog.isVisible())
        QTest::keyClick(&dialog, Qt::Key_Escape);
}

// GoogleTest makes a new fixture for each test, so pages and elements set in one do not reach the
// next.
class Dialogs : public ModelFixture {
protected:
    FakeSite site;
};

// How a style is chosen: left as the dialog opens, clicked with the mouse or
// moved to with the keys (either fills the name in), unchosen with a
// control-click, or selected while the list's signals are held back, so that
// the box keeps a name that does not fit the style: the OK checks must hold
// whatever the box says.
enum class Pick { None, Click, Keys, Unchoose, Quiet };

// One pass through the style picker: the site's state, what the user does, then the message, the
// result and the name expected.
struct StyleCase {
    const char* title;
    int docCount;
    const char* page;    // NAME of an open page, "" for none
    const char* element; // element on some open page, "" for none
    Pick pick;
    // Not used with Pick::None; with Pick::Unchoose it is the item that gets the control-click.
    int style;
    // An empty string types nothing, so the box keeps whatever the style put there.
    const char* typed;
    // Set only where the message is a question. It is queued for the question to come, and must be
    // used up.
    std::optional<Answer> answer;
    const char* message; // "" for none
    // The row of the accepted style, or -1 when the dialog closed without one.
    int result;
    // The name held by the picker afterwards, even after a refusal: "bad!" stays although the
    // result is -1.
    std::string pageName;
};

void PrintTo(const StyleCase& c, std::ostream* out) {
    *out << c.title;
}

// These texts are compared character for character, so a change of wording or spacing in the
// dialog must be made here too.
const char kBadCharacters[] = "Please use letters, numbers, hyphen's and underscores only.";
const char kHomeCatalogue[] = "A catalogue page is not recommended as a home page.Proceed anyway?";
const char kHomeBasket[] =
    "You can't have a shopping basket as your home page.\nPlease choose another style.";
const char kOneBasket[] = "You can only have one basket.\nPlease select another style.";
const char kOneCatalogue[] = "Only one catalogue page allowed per site.\nIf more products are "
                             "required, please add them to the page at the bottom.";
const char kNotBasket[] = "Only shopping basket pages can be called basket.";
const char kMustBeBasket[] = "Sorry, the shopping basket page must be called basket.";
const char kReserved[] = "Sorry, this name is reserved for server use. Please enter another.";
const auto kNone = std::nullopt;

// Some rows fix the order of the checks. With "bad!" typed, a second basket is refused as a
// basket, but a second catalogue is refused for its characters. BasketIsRenamed is the one row
// where a plain message still ends in acceptance: "orders" becomes "basket" and the result is 5.
const StyleCase kStyleCases[] = {
    {"PlainPage", 2, "", "", Pick::Click, 3, "Our-range_2 x", kNone, "", 3, "Our-range_2 x"},
    {"FirstStyleChosenAtStart", 2, "", "", Pick::None, 0, "news", kNone, "", 0, "news"},
    {"NoStyle", 2, "", "", Pick::Unchoose, 0, "news", kNone, "Please pick a style.", -1, "news"},
    {"EmptyName", 2, "", "", Pick::Click, 0, "", kNone, "Please enter a name for the page", -1, ""},
    {"ExistingName", 2, "news", "", Pick::Click, 1, "news", kNone,
     "There is already a page called news", -1, "news"},
    // "about us" would be saved as about_us.xml, over the existing page.
    {"NameThatGivesExistingName", 2, "about_us", "", Pick::Click, 1, "about us", kNone,
     "There is already a page called about us", -1, "about us"},
    {"SecondBasket", 2, "", "basketObj", Pick::Click, 5, "", kNone, kOneBasket, -1, "basket"},
    {"SecondBasketRefusedBeforeCharacters", 2, "", "basketObj", Pick::Quiet, 5, "bad!", kNone,
     kOneBasket, -1, "bad!"},
    {"BasketNameForOtherStyle", 2, "", "", Pick::Click, 2, "basket", kNone, kNotBasket, -1,
     "basket"},
    {"HomeCatalogueAccepted", 2, "", "", Pick::Keys, 4, "home", Answer::Yes, kHomeCatalogue, 4,
     "home"},
    {"HomeCatalogueDeclined", 2, "", "", Pick::Keys, 4, "home", Answer::No, kHomeCatalogue, -1,
     "home"},
    {"HomeBasket", 2, "", "", Pick::Quiet, 5, "home", kNone, kHomeBasket, -1, "home"},
    {"ReservedName", 2, "", "", Pick::Click, 0, "catalogueData", kNone, kReserved, -1,
     "catalogueData"},
    // The catalogue would write its products over this page at every save.
    {"ReservedNameInOtherCase", 2, "", "", Pick::Click, 0, "CatalogueData", kNone, kReserved, -1,
     "CatalogueData"},
    {"NavigationBarFileName", 2, "", "", Pick::Click, 0, "STDMAIN1 nav", kNone, kReserved, -1,
     "STDMAIN1 nav"},
    {"BasketIsRenamed", 2, "", "", Pick::Quiet, 5, "orders", kNone, kMustBeBasket, 5, "basket"},
    {"Punctuation", 2, "", "", Pick::Click, 0, "a/b", kNone, kBadCharacters, -1, "a/b"},
    {"NonAsciiLetter", 2, "", "", Pick::Click, 0, "caf\u00e9", kNone, kBadCharacters, -1,
     "caf\u00e9"},
    {"Catalogue", 2, "", "", Pick::Click, 4, "", kNone, "", 4, "catalogue"},
    {"SecondCatalogue", 2, "", "cat", Pick::Click, 4, "", kNone, kOneCatalogue, -1, "catalogue"},
    {"SecondCatalogueRefusedAfterCharacters", 2, "", "cat", Pick::Keys, 4, "bad!", kNone,
     kBadCharacters, -1, "bad!"},
    // The first page keeps "home" whatever is clicked or typed.
    {"FirstPageBasket", 1, "", "", Pick::Click, 5, "x", kNone, kHomeBasket, -1, "home"},
    {"FirstPageCatalogue", 1, "", "", Pick::Click, 4, "x", Answer::Yes, kHomeCatalogue, 4, "home"},
};

class StyleRules : public Dialogs, public ::testing::WithParamInterface<StyleCase> {};

// Sets up the site from the row, queues the answer and the user's actions, then runs the dialog
// and compares result, messages and name.
TEST_P(StyleRules, OkChecksNameAndStyle) {
    const StyleCase& c = GetParam();
    site.docCount = c.docCount;
    // Tests the first character, so "" adds nothing to the site.
    if (*c.page)
        site.pages.insert(c.page);
    if (*c.element)
        site.elements.insert(c.element);
    if (c.answer)
        modal.QueueAnswer(*c.answer);

    // Built after the site is filled in, so that whatever the picker asks sees this row's values.
    CStylePicker picker(nullptr, site);
    modal.QueueDialog([&](QDialog& dialog) {
        auto* list = dialog.findChild<QListWidget*>("styleList");
        if (c.pick == Pick::Click) {
            ClickStyle(dialog, c.style);
        } else if (c.pick == Pick::Unchoose) {
            // Row 0 is selected when the dialog opens, so a control-click on it leaves nothing
            // selected.
            ClickStyle(dialog, c.style, Qt::ControlModifier);
        } else if (c.pick == Pick::Keys) {
            list->setCurrentRow(c.style); // what an arrow key does
        } else if (c.pick == Pick::Quiet) {
            // The dialog hears nothing of the change made before the end of this branch. Row 5
            // chosen openly would put "basket" in a read-only box, and "home" or "orders" could
            // not be typed to reach the check on OK.
            const QSignalBlocker quiet(list);
            list->setCurrentRow(c.style);
        }
        // Typed over the name that the style filled in, if any.
        if (*c.typed)
            Box(dialog, "pageName")->selectAll();
        // A read-only box ignores the keys, which is why the rows for a first page type "x" and
        // still expect "home".
        Type(dialog, "pageName", c.typed);
        Click(dialog, "okButton");
        CancelIfOpen(dialog);
    });
    EXPECT_EQ(picker.DoModal(), c.result);
    // The whole list is compared, so an extra message fails as well as a missing one.
    EXPECT_EQ(modal.MessageTexts(), *c.message ? QStringList{c.message} : QStringList());
    EXPECT_EQ(picker.GetPageName(), c.pageName);
    // Catches a question that was never asked, whose answer would still be waiting.
    EXPECT_TRUE(modal.AllAnswersUsed());
}

INSTANTIATE_TEST_SUITE_P(Cases, StyleRules, ::testing::ValuesIn(kStyleCases),
                         [](const auto& info) { return std::string(info.param.title); });

// Looks into the dialog without running it: the list is filled by the constructor.
TEST_F(Dialogs, StylesListedInOrderWithTheirPictures) {
    CStylePicker picker(nullptr, site);
    auto* list = picker.findChild<QListWidget*>("styleList");
    ASSERT_NE(list, nullptr);
    QStringList texts;
    for (int i = 0; i < list->count(); ++i) {
        texts << list->item(i)->text();
        // Exactly one size is allowed, so a missing picture, which has no sizes, fails too.
        EXPECT_EQ(list->item(i)->icon().availableSizes(), QList<QSize>{QSize(96, 57)}) << i;
    }
    // Drawn as chosen, and chosen.
    EXPECT_EQ(list->selectedItems(), QList<QListWidgetItem*>{list->item(0)});
    // Qt keeps the current row apart from the selection. If the two differed, the user would see
    // one style marked and might get another.
    EXPECT_EQ(list->currentRow(), 0);
    // The position is the number that DoModal returns and the other tests use, such as 4 for the
    // catalogue and 5 for the basket, so the order counts as much as the texts.
    EXPECT_EQ(texts,
              (QStringList{"Simple Text", "Two Columns of Text", "Single Column Text and Picture",
                           "Two Columns of Pictures and Text", "Catalogue / Products Page",
                           "Shopping Basket / Order Page"}));
}

TEST_F(Dialogs, FirstPageIsAlwaysHome) {
    site.docCount = 1;
    CStylePicker picker(nullptr, site);
    modal.QueueDialog([](QDialog& dialog) {
        QLineEdit* box = Box(dialog, "pageName");
        EXPECT_TRUE(box->isReadOnly());
        Type(dialog, "pageName", "shop");
        // Rows 5 and 4 would suggest names of their own on a later page. Ending on 0 lets OK pass
        // quietly: as a home page the basket is refused and the catalogue brings up a question.
        for (int style : {5, 4, 0})
            ClickStyle(dialog, style);
        EXPECT_EQ(box->text(), "home");
        EXPECT_TRUE(box->isReadOnly());
        Click(dialog, "okButton");
    });
    EXPECT_EQ(picker.DoModal(), 0);
    EXPECT_EQ(picker.GetPageName(), "home");
    EXPECT_TRUE(modal.MessageTexts().isEmpty());
}

// The dialog as the user has it: active, so that keys reach the focused widget.
void Activate(QDialog& dialog) {
    // Asking for activation is not enough, as the window system may take a while to grant it;
    // hence the wait.
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
}

// The styles are three to a row: the arrow keys move across and between rows.
TEST_F(Dialogs, ChoosingStylesFillsTheirNamesByMouseOrKeys) {
    // The rows are 0 1 2 above 3 4 5. From row 0 at the start, End goes to 5, Left to 4, Up to 1,
    // Down to 4, Right to 5 and Up to 2. Each key depends on the step before, so steps cannot be
    // reordered or removed singly.
    const struct {
        int style;
        Qt::Key key; // moves from the step before to this style
        // Empty for styles 1 and 2: a suggested name goes away again with the style that brought
        // it.
        QString name;
        // Only the basket locks the box, and the next style has to unlock it.
        bool readOnly;
    } steps[] = {{5, Qt::Key_End, "basket", true},   {4, Qt::Key_Left, "catalogue", false},
                 {1, Qt::Key_Up, "", false},         {4, Qt::Key_Down, "catalogue", false},
                 {5, Qt::Key_Right, "basket", true}, {2, Qt::Key_Up, "", false}};
    // Each way of choosing gets a new picker, so both start from row 0 with an empty name.
    for (const Pick pick : {Pick::Click, Pick::Keys}) {
        CStylePicker picker(nullptr, site);
        modal.QueueDialog([&](QDialog& dialog) {
            Activate(dialog);
            auto* list = dialog.findChild<QListWidget*>("styleList");
            QLineEdit* box = Box(dialog, "pageName");
            for (const auto& step : steps) {
                if (pick == Pick::Click)
                    ClickStyle(dialog, step.style);
                else
                    QTest::keyClick(list, step.key);
                EXPECT_EQ(list->currentRow(), step.style);
                EXPECT_EQ(box->text(), step.name) << step.style;
                EXPECT_EQ(box->isReadOnly(), step.readOnly) << step.style;
            }
            // On to the name and done: a click has left the focus there,
            // from the keys Tab takes it there.
            if (pick == Pick::Keys)
                QTest::keyClick(dialog.focusWidget(), Qt::Key_Tab);
            // Return and the letters below are meant for the name box, so there is no use going on
            // if the focus is elsewhere.
            ASSERT_EQ(dialog.focusWidget(), box);
            QTest::keyClicks(box, "range");
            QTest::keyClick(box, Qt::Key_Return);
        });
        // Style 2 is the last step, and both ways must end there.
        EXPECT_EQ(picker.DoModal(), 2);
        EXPECT_EQ(picker.GetPageName(), "range");
    }
    EXPECT_TRUE(modal.MessageTexts().isEmpty());
}

// Keys go where the user's would: to the focused widget.
void TypeAtFocus(QDialog& dialog, const QString& text) {
    // The focused widget is looked up again for each letter, so text lands elsewhere if the focus
    // moves midway. Plain ASCII text only: unlike Type, there is no other way for further letters.
    for (QChar c : text)
        QTest::keyClick(dialog.focusWidget(), c.toLatin1());
}

TEST_F(Dialogs, ClickedStylesNeverChangeATypedName) {
    CStylePicker picker(nullptr, site);
    modal.QueueDialog([](QDialog& dialog) {
        Activate(dialog);
        QLineEdit* box = Box(dialog, "pageName");
        QTest::mouseClick(box, Qt::LeftButton);
        TypeAtFocus(dialog, "our teas");
        // Styles 4 and 5 have names to suggest, and 5 would also lock the box. With a typed name
        // in it neither may happen.
        for (int style : {4, 5, 0, 2}) {
            ClickStyle(dialog, style);
            EXPECT_EQ(box->text(), "our teas") << style;
            EXPECT_FALSE(box->isReadOnly()) << style;
        }
        // Typing goes on where it stopped.
        TypeAtFocus(dialog, " 2");
        // Emptied by the owner, the box takes a suggestion again.
        box->selectAll();
        // The text must really be gone: it is the empty box that lets the click on style 4 fill in
        // "catalogue".
        QTest::keyClick(box, Qt::Key_Delete);
        ClickStyle(dialog, 4);
        EXPECT_EQ(box->text(), "catalogue");
        Click(dialog, "okButton");
    });
    EXPECT_EQ(picker.DoModal(), 4);
    EXPECT_EQ(picker.GetPageName(), "catalogue");
    EXPECT_TRUE(modal.MessageTexts().isEmpty());
}

// A click leaves the focus in the name box with a suggested name selected,
// so that what the user types next is the name.
TEST_F(Dialogs, TypingAfterAClickReplacesASuggestedName) {
    // {5, 4} goes through the basket, whose lock must not linger, and {4, 5, 3} ends on a style
    // with no suggestion, where the box must be empty and ready.
    const struct {
        std::vector<int> clicks;
        int style;
    } cases[] = {{{4}, 4}, {{1}, 1}, {{5, 4}, 4}, {{4, 5, 3}, 3}};
    for (const auto& c : cases) {
        CStylePicker picker(nullptr, site);
        modal.QueueDialog([&](QDialog& dialog) {
            Activate(dialog);
            for (int style : c.clicks)
                ClickStyle(dialog, style);
            // No Tab or click on the box came before this, so the focus can only have come from
            // the click on the style.
            ASSERT_EQ(dialog.focusWidget(), Box(dialog, "pageName")) << c.style;
            TypeAtFocus(dialog, "our teas");
            QTest::keyClick(dialog.focusWidget(), Qt::Key_Return);
        });
        // The name typed must leave the clicked style as it was.
        EXPECT_EQ(picker.DoModal(), c.style);
        EXPECT_EQ(picker.GetPageName(), "our teas") << c.style;
    }
    EXPECT_TRUE(modal.MessageTexts().isEmpty());
}

// The focus chain from the widget focused at the start, once round.
QStringList TabOrder(QDialog& dialog) {
    // Presses Tab from widget to widget and notes each object name. It ends with the focus back on
    // the first widget, which is listed once.
    QStringList order;
    QWidget* first = dialog.focusWidget();
    // The limit of 20 stops a chain that never comes back to its start, and the null check one
    // that loses the focus.
    for (QWidget* at = first; at && order.size() < 20;) {
        order << at->objectName();
        QTest::keyClick(at, Qt::Key_Tab);
        at = dialog.focusWidget();
        if (at == first)
            break;
    }
    return order;
}

TEST_F(Dialogs, StylePickerTabOrderFollowsTheDialog) {
    // With one document the name box is read-only, yet it keeps its place in the Tab order.
    for (int docCount : {1, 2}) {
        site.docCount = docCount;
        CStylePicker picker(nullptr, site);
        modal.QueueDialog([docCount](QDialog& dialog) {
            Activate(dialog);
            // Top to bottom; the style is chosen before the name.
            EXPECT_EQ(TabOrder(dialog),
                      (QStringList{"styleList", "pageName", "okButton", "cancelButton"}))
                << docCount;
            // TabOrder has left the focus on the first widget, so one step back must wrap round to
            // the last.
            QTest::keyClick(dialog.focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
            EXPECT_EQ(dialog.focusWidget()->objectName(), "cancelButton");
            QTest::keyClick(&dialog, Qt::Key_Escape);
        });
        EXPECT_EQ(picker.DoModal(), -1) << docCount;
    }
}

TEST_F(Dialogs, StylePickerClosedWithoutOkGivesMinusOne) {
    // Each closing is run on a picker of its own, and all of them must give -1, even when a style
    // had been clicked.
    const std::function<void(QDialog&)> closings[] = {
        [](QDialog& dialog) { Click(dialog, "cancelButton"); },
        [](QDialog& dialog) {
            ClickStyle(dialog, 1);
            QTest::keyClick(&dialog, Qt::Key_Escape);
        },
        // Closed from outside after a refused OK had already taken the style.
        [](QDialog& dialog) {
            ClickStyle(dialog, 1);
            // Refused because style 1 suggests no name and the box is empty.
            Click(dialog, "okButton");
            // Ends the dialog in code, without the Cancel button or Escape, so the result cannot
            // depend on a handler of either.
            dialog.done(QDialog::Rejected);
        },
    };
    for (const auto& closing : closings) {
        CStylePicker picker(nullptr, site);
        modal.QueueDialog(closing);
        EXPECT_EQ(picker.DoModal(), -1);
    }
    // One message for the three runs together: only the last closing presses OK.
    EXPECT_EQ(modal.MessageTexts(), QStringList{"Please enter a name for the page"});
}

// Unlike the style picker, this one returns a plain dialog code and keeps no refused name: after
// "camels!" the site name is still empty.
struct SiteNameCase {
    const char* title;
    const char* typed;
    QStringList messages;
    int result;
    std::string siteName;
};

void PrintTo(const SiteNameCase& c, std::ostream* out) {
    *out << c.title;
}

const SiteNameCase kSiteNameCases[] = {
    {"Plain", "my-shop_1 two", {}, QDialog::Accepted, "my-shop_1 two"},
    {"Empty", "", {"Please enter a name for the site"}, QDialog::Rejected, ""},
    {"Punctuation", "camels!", {kBadCharacters}, QDialog::Rejected, ""},
    {"NonAsciiLetter", "caf\u00e9", {kBadCharacters}, QDialog::Rejected, ""},
};

class SiteNameRules : public Dialogs, public ::testing::WithParamInterface<SiteNameCase> {};

// Same course as the style rules, but with no site to ask, so only the typed text decides.
TEST_P(SiteNameRules, OkChecksName) {
    const SiteNameCase& c = GetParam();
    CQXSiteNamePicker picker(nullptr);
    modal.QueueDialog([&](QDialog& dialog) {
        Type(dialog, "siteName", c.typed);
        Click(dialog, "okButton");
        CancelIfOpen(dialog);
    });
    EXPECT_EQ(picker.DoModal(), c.result);
    EXPECT_EQ(modal.MessageTexts(), c.messages);
    EXPECT_EQ(picker.GetSiteName(), c.siteName);
    // Shown once, the dialog leaves exactly one line in the log, whether or not the name was
    // accepted.
    EXPECT_EQ(ReadLog(), "  SiteName dialog initialised\n");
}

INSTANTIATE_TEST_SUITE_P(Cases, SiteNameRules, ::testing::ValuesIn(kSiteNameCases),
                         [](const auto& info) { return std::string(info.param.title); });

TEST_F(Dialogs, SiteNameKeptWhenDialogIsEscaped) {
    // One picker is shown twice, and the two queued functions serve the two calls of DoModal in
    // turn.
    CQXSiteNamePicker picker(nullptr);
    modal.QueueDialog([](QDialog& dialog) {
        Type(dialog, "siteName", "camels");
        Click(dialog, "okButton");
    });
    modal.QueueDialog([](QDialog& dialog) {
        EXPECT_EQ(Box(dialog, "siteName")->text(), "camels");
        // The question mark spoils the name whether it replaces "camels" or is added to it.
        Type(dialog, "siteName", "?");
        Click(dialog, "okButton");
        QTest::keyClick(&dialog, Qt::Key_Escape);
    });
    EXPECT_EQ(picker.DoModal(), QDialog::Accepted);
    EXPECT_EQ(picker.DoModal(), QDialog::Rejected);
    // The second round was refused and escaped, so the name accepted in the first must survive.
    EXPECT_EQ(picker.GetSiteName(), "camels");
    EXPECT_EQ(modal.MessageTexts(), QStringList{kBadCharacters});
}

TEST_F(Dialogs, StartDialogGivesChoice) {
    const struct {
        // Buttons clicked in this order. A case that does not end with okButton leaves the dialog
        // open for CancelIfOpen.
        std::vector<const char*> clicks;
        int result;
    } cases[] = {
        {{"okButton"}, CAppStart::CreateSite},
        {{"editSite", "okButton"}, CAppStart::EditSite},
        {{"editSite", "createSite", "okButton"}, CAppStart::CreateSite},
        {{"editSite"}, CAppStart::kCancelled}, // then Escape
    };
    for (const auto& c : cases) {
        CAppStart start(nullptr);
        modal.QueueDialog([&](QDialog& dialog) {
            for (const char* button : c.clicks)
                Click(dialog, button);
            CancelIfOpen(dialog);
        });
        EXPECT_EQ(start.DoModal(), c.result) << c.clicks.size();
    }
    std::string shown;
    // One line for each of the cases, as each builds and shows a dialog of its own.
    for (std::size_t i = 0; i < std::size(cases); ++i)
        shown += "  AppStart dialog initialised\n";
    EXPECT_EQ(ReadLog(), shown);
}

TEST_F(Dialogs, StartPictureIsShown) {
    CAppStart start(nullptr);
    const QList<QLabel*> labels = start.findChildren<QLabel*>();
    // Labels without a picture have an empty pixmap and cannot match, so one label with a picture
    // of 182 by 296 is enough.
    const bool shown = std::any_of(labels.begin(), labels.end(), [](QLabel* label) {
        return label->pixmap().size() == QSize(182, 296);
    });
    EXPECT_TRUE(shown);
}

TEST_F(Dialogs, BannerDialogGivesChoice) {
    // The last case goes back to the first choice, to show that the later click wins.
    const struct {
        std::vector<const char*> clicks;
        int result;
    } cases[] = {
        {{"okButton"}, CQXBannerPicker::SelectBanner},
        {{"editPage", "okButton"}, CQXBannerPicker::EditPage},
        {{"editPage", "selectBanner", "okButton"}, CQXBannerPicker::SelectBanner},
    };
    for (const auto& c : cases) {
        CQXBannerPicker banner(nullptr);
        modal.QueueDialog([&](QDialog& dialog) {
            for (const char* button : c.clicks)
                Click(dialog, button);
        });
        EXPECT_EQ(banner.DoModal(), c.result) << c.clicks.size();
    }
}

TEST_F(Dialogs, BannerDialogNotShownAfterCancelledStylePicker) {
    // The flag sits in the application object, through which the banner dialog learns how the
    // style picker ended.
    App().SetStylePickerCancelled(true);
    CQXBannerPicker banner(nullptr);
    EXPECT_EQ(banner.DoModal(), -1); // the fixture fails on any dialog shown
    // The log line is written even though no dialog appears.
    EXPECT_EQ(ReadLog(), "  Banner dialog initialised\n");
}

TEST_F(Dialogs, MetaKeywordsCancelledStayAsTheyWere) {
    CMetaEditor editor(nullptr);
    editor.SetKeywords("camel, shop");
    modal.QueueDialog([](QDialog& dialog) {
        EXPECT_EQ(Box(dialog, "keywords")->text(), "camel, shop");
        // Whether this replaces or extends the text shown does not matter, because Cancel must
        // drop it either way.
        Type(dialog, "keywords", ", sale");
        Click(dialog, "cancelButton");
    });
    EXPECT_EQ(editor.DoModal(), 0);
    EXPECT_EQ(editor.GetKeywords(), "camel, shop");
}

TEST_F(Dialogs, MetaKeywordsAcceptedAsTyped) {
    // The first case adds to the given keywords. Its pound sign is beyond ASCII, so it takes the
    // second way through Type. The second case empties the box, and empty keywords must be
    // accepted without a message.
    const struct {
        std::string given;
        QString typed;
        std::string kept;
    } cases[] = {{"camel", ", \u00a3 sale", "camel, £ sale"}, {"camel, shop", "", ""}};
    for (const auto& c : cases) {
        CMetaEditor editor(nullptr);
        editor.SetKeywords(c.given);
        modal.QueueDialog([&](QDialog& dialog) {
            QLineEdit* box = Box(dialog, "keywords");
            if (c.typed.isEmpty())
                box->clear();
            // Without End the first key would replace "camel", as the selection is typed over.
            QTest::keyClick(box, Qt::Key_End); // the text shown starts selected
            Type(dialog, "keywords", c.typed);
            Click(dialog, "okButton");
        });
        EXPECT_EQ(editor.DoModal(), 1);
        EXPECT_EQ(editor.GetKeywords(), c.kept);
    }
    EXPECT_TRUE(modal.MessageTexts().isEmpty());
}

TEST_F(Dialogs, MetaKeywordsRefuseWhatAnAttributeCannotHold) {
    // Handed in through SetKeywords, because a line break cannot be typed into a one-line box.
    for (const char* refused : {"camel \"spitting\"", "camel\nshop", "camel\rshop"}) {
        // Messages pile up over the loop, and the comparison below expects exactly one per pass.
        modal.ClearMessages();
        CMetaEditor editor(nullptr);
        editor.SetKeywords(refused);
        modal.QueueDialog([](QDialog& dialog) {
            Click(dialog, "okButton");
            // A refused OK must leave the dialog open, so that the keywords can be put right in
            // the same run.
            EXPECT_TRUE(dialog.isVisible());
            Box(dialog, "keywords")->clear();
            Type(dialog, "keywords", "camel");
            Click(dialog, "okButton");
        });
        // The second OK is the one that counts, with the corrected text.
        EXPECT_EQ(editor.DoModal(), 1);
        EXPECT_EQ(editor.GetKeywords(), "camel");
        EXPECT_EQ(modal.MessageTexts(),
                  QStringList{"Keywords cannot contain double quotes or line breaks."});
    }
}

TEST_F(Dialogs, AboutBoxClosesWithOk) {
    CAboutDlg about;
    modal.QueueDialog([](QDialog& dialog) { Click(dialog, "okButton"); });
    // Gives the dialog's own code, and the labels are looked at after closing, while the object
    // still exists.
    EXPECT_EQ(about.DoModal(), QDialog::Accepted);
    const QList<QLabel*> labels = about.findChildren<QLabel*>();
    EXPECT_TRUE(std::any_of(labels.begin(), labels.end(),
                            [](QLabel* label) { return label->pixmap().size() == QSize(64, 64); }));
}

} // namespace
