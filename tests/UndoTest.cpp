// Undo and Redo of every change a shop owner makes, through the Edit menu:
// after an action and its undo, Save Site writes the files the site had
// without it; after the redo, the files it had with it.
#include "elements/ImageScreen.h"
#include "elements/NavBarScreen.h"
#include "elements/TextEditor.h"
#include "elements/TextScreen.h"
#include "elements/TypingCommand.h"
#include "model/PageScreen.h"
#include "shell/ChildFrame.h"
#include "shell/CommandIds.h"
#include "shell/DocManager.h"
#include "shell/LumoDoc.h"
#include "shell/MainFrame.h"
#include "shop/CatalogueScreen.h"
#include "shop/ProductScreen.h"
#include "tests/support/DialogDriving.h"
#include "tests/support/ShellFixture.h"
#include "tests/support/TestPictures.h"
#include "tests/support/TextAccess.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QSettings>
#include <QTest>
#include <QUndoStack>
#include <functional>
#include <map>

namespace {

using Files = std::map<QString, QByteArray>;

// The using declarations make fixture members public, because the actions in the table are plain
// functions that get the fixture as an argument and could not reach protected members.
class Undo : public ShellFixture {
public:
    // For the table of actions.
    using ShellFixture::app;
    using ShellFixture::ChooseColour;
    using ShellFixture::ClickBox;
    using ShellFixture::DocNamed;
    using ShellFixture::modal;
    using ShellFixture::QueueProduct;
    using ShellFixture::Run;
    using ShellFixture::Settle;
    using ShellFixture::Text;

    // The answer is queued before the command runs, since the command asks for it before it
    // returns.
    void AddPage(int style, const QString& name) {
        QueueStyle(style, name);
        Run(ID_FILE_NEW);
    }
    // An ASSERT leaves only this helper, not the test that called it: the failure is recorded and
    // the caller goes on.
    void BringForward(const std::string& page) {
        CLumoDoc* document = DocNamed(page);
        ASSERT_NE(document, nullptr) << page;
        app->GetDocManager().BringForward(*app->GetDocManager().GetFrame(document));
        Settle();
    }
    QString Picture(const QString& name) { return home.filePath("Pictures/" + name); }
    // Takes a null page too, so that callers can pass DocNamed's answer straight in; a missing
    // page then fails as a missing slot.
    void ChoosePicture(CLumoDoc* page, const std::string& slot, const QString& file) {
        auto* image = page ? dynamic_cast<CImageScreen*>(page->FindObject(slot)) : nullptr;
        ASSERT_NE(image, nullptr) << slot;
        modal.QueueFile(file);
        image->OnClick();
        Settle();
    }

    // A shop of four pages, saved: home, a catalogue of two products (one
    // with a picture), a basket and a page of text and picture.
    void MakeShop() {
        // The order made here is the order many tests expect: home, products, basket, our story. A
        // page's document name has an underscore for the space, so "our story" is found as
        // our_story, while the bar shows it with the space.
        StartNewSite("shop");
        Type(DocNamed("home"), "heading", "Rosie's Teas");
        AddPage(4, "products");
        QueueProduct("Earl Grey", "A100", "4.50");
        Run(ID_ADD_PRODUCT);
        QueueProduct("Assam", "B200", "3.99");
        Run(ID_ADD_PRODUCT);
        ASSERT_TRUE(QDir().mkpath(home.filePath("Pictures")));
        ASSERT_TRUE(testpictures::WriteJpeg(Picture("earl-grey.jpg"), QSize(120, 90)));
        ASSERT_TRUE(testpictures::WriteJpeg(Picture("assam.jpg"), QSize(90, 120), Qt::darkRed));
        // A product's parts are named after its code, so the picture of A100 is A100image and its
        // description A100description.
        ChoosePicture(DocNamed("products"), "A100image", Picture("earl-grey.jpg"));
        QueueStyle(5, "basket");
        modal.QueueDialog([](QDialog& dialog) {
            Fill(dialog, "companyName", "Rosie's Teas");
            Press(dialog, "OK");
        });
        Run(ID_FILE_NEW);
        AddPage(2, "our story");
        Type(DocNamed("our_story"), "heading", "Since 1921");
        // Saved before the history is cleared, so that the tests begin with an unmodified site and
        // nothing to undo.
        Run(ID_FILE_SAVE);
        ASSERT_FALSE(Frame().IsSiteModified()) << Messages().join('\n').toStdString();
        // What was made so far is the site the actions start from.
        Frame().GetHistory().clear();
        // Tests that look at the last message must not find one from the making of the shop.
        modal.ClearMessages();
        // The dialogs have come and gone: the window is the user's again.
        Frame().activateWindow();
        QApplication::setActiveWindow(&Frame());
        ASSERT_TRUE(QTest::qWaitForWindowActive(&Frame()));
    }

    // The site's files as Save Site leaves them.
    Files Saved() {
        // This is a real save, not a mere look at the folder: afterwards the site counts as
        // unmodified. A test that must not save has to read the folder itself.
        Run(ID_FILE_SAVE);
        EXPECT_FALSE(Frame().IsSiteModified());
        Files files;
        QDirIterator each(SiteFolder("shop"), QDir::Files, QDirIterator::Subdirectories);
        while (each.hasNext()) {
            const QString path = each.next();
            // Lock files are left out, as they would be compared as if they were content of the
            // site.
            if (path.endsWith(".lock"))
                continue;
            QFile file(path);
            EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
            // Keyed by the path within the site folder, such as images/assam.jpg, so that two
            // results can be compared name by name.
            files[QDir(SiteFolder("shop")).relativeFilePath(path)] = file.readAll();
        }
        return files;
    }

    // The Edit menu's entry for the command, triggered as a click on it.
    QAction* MenuEntry(int id) {
        for (QAction* title : Frame().menuBar()->actions()) {
            if (!title->menu() || title->text() != "&Edit")
                continue;
            // The menu is never opened on screen, so the signal of its opening is sent by hand:
            // what the frame brings up to date on it, such as the text and state of an entry, is
            // then current when the caller reads it.
            title->menu()->aboutToShow();
            for (QAction* entry : title->menu()->actions()) {
                // Entries are found by the command number in their data, because the text of Undo
                // and Redo changes with the step they name.
                if (entry->data().toInt() == id)
                    return entry;
            }
        }
        return nullptr;
    }
    // A disabled entry ignores trigger() without a word, so being enabled is asserted first;
    // otherwise a test would go on as if the command had run.
    void Choose(int id) {
        QAction* entry = MenuEntry(id);
        ASSERT_NE(entry, nullptr);
        ASSERT_TRUE(entry->isEnabled()) << entry->text().toStdString();
        entry->trigger();
        Settle();
    }
    // The titles in the order the bar holds them, which has to match the order of the pages.
    QStringList NavBarTitles() {
        QStringList titles;
        auto* bar = dynamic_cast<CNavBarScreen*>(Frame().FindInSite("stdmain1_nav"));
        for (CScreen* child : bar->GetChildren().DocumentOrder())
            titles << QString::fromStdString(child->GetAttribute("NAME"));
        return titles;
    }
};

// Only what differs, so that a failure shows it.
::testing::AssertionResult SameFiles(const Files& expected, const Files& actual) {
    QStringList differences;
    // The first pass finds files that are missing or changed, the second those that are new. The
    // order of the arguments matters: an extra picture in actual is passed over, but a picture
    // that only expected has is reported as missing.
    for (const auto& [name, bytes] : expected) {
        const auto found = actual.find(name);
        if (found == actual.end())
            differences << name + " is missing";
        else if (found->second != bytes)
            differences << name + ":\n" + QString::fromUtf8(found->second) + "\ninstead of\n" +
                               QString::fromUtf8(bytes);
    }
    for (const auto& [name, bytes] : actual) {
        // A picture stays in images/ and a page file stays in the folder:
        // what the site does not list is not part of it.
        if (!expected.count(name) && !name.startsWith("images/") && !name.endsWith(".xml"))
            differences << name + " is new";
    }
    if (differences.isEmpty())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << differences.join("\n").toStdString();
}

// Names have to be unique, as they end up in the test names. Steps may repeat: closing a page by
// command and closing its window are both called Delete Page.
struct Action {
    const char* name;
    const char* step; // as the Edit menu names it
    std::function<void(Undo&)> act;
};

void PrintTo(const Action& action, std::ostream* out) {
    *out << action.name;
}

// The first queued item presses the button in the product's dialog, the second answers the
// question that follows. Both wait in the queue before the click that sets things off.
void DeleteProductFromItsBox(Undo& test, const char* code) {
    test.modal.QueueDialog([](QDialog& dialog) { Press(dialog, "&Delete Product"); });
    test.modal.QueueAnswer(platform::Answer::Ok);
    test.ClickBox(code);
}

// An action must leave exactly one step, because UndoEach undoes once and then expects nothing
// more to undo. That is why Typing types a single letter.
const Action kActions[] = {
    {"Typing", "Typing",
     [](Undo& test) {
         test.BringForward("home");
         CTextEditor* editor = test.Text(test.DocNamed("home"), "heading")->BeginEditing();
         ASSERT_NE(editor, nullptr);
         editor->moveCursor(QTextCursor::End);
         QTest::keyClicks(editor, "s");
     }},
    {"AddProduct", "Add Product",
     [](Undo& test) {
         test.BringForward("products");
         test.QueueProduct("Darjeeling", "C300", "5");
         test.Run(ID_ADD_PRODUCT);
     }},
    {"EditProduct", "Edit Product",
     [](Undo& test) {
         // Three fields change in one dialog and still make one step. The code is among them, and
         // the product's parts carry the code in their names, so undo has to bring those names
         // back as well.
         test.modal.QueueDialog([](QDialog& dialog) {
             Fill(dialog, "productName", "Earl Grey Supreme");
             Fill(dialog, "productCode", "A101");
             Fill(dialog, "price", "6.25");
             Press(dialog, "OK");
         });
         test.ClickBox("A100");
     }},
    {"DeleteProduct", "Delete Product",
     [](Undo& test) {
         DeleteProductFromItsBox(test, "A100");
     }},
    {"ChangePicture", "Change Picture",
     [](Undo& test) {
         test.ChoosePicture(test.DocNamed("products"), "A100image", test.Picture("assam.jpg"));
     }},
    {"ChangeBanner", "Change Banner",
     [](Undo& test) {
         ASSERT_TRUE(testpictures::WriteGif(test.Picture("banner.gif"), QSize(500, 50)));
         // Chosen on the basket page, but the slot bears the site-wide prefix stdmain1 that the
         // navigation bar has too.
         test.ChoosePicture(test.DocNamed("basket"), "stdmain1_logo", test.Picture("banner.gif"));
     }},
    {"BackgroundColour", "Change Background Colour",
     [](Undo& test) {
         test.ChooseColour(ID_EDIT_BACKGROUND_COLOUR, QColor(0xff, 0xee, 0xdd));
     }},
    {"TextColour", "Change Text Colour",
     [](Undo& test) {
         test.ChooseColour(ID_EDIT_TEXT_COLOUR, QColor(0x33, 0x22, 0x11));
     }},
    {"LinkColour", "Change Link Colour",
     [](Undo& test) {
         test.ChooseColour(ID_EDIT_LINK_COLOUR, QColor(0x80, 0x00, 0x40));
     }},
    {"MetaTags", "Edit Meta Tags",
     [](Undo& test) {
         test.modal.QueueDialog([](QDialog& dialog) {
             dialog.findChild<QLineEdit*>()->setText("tea, loose leaf");
             Press(dialog, "OK");
         });
         test.Run(ID_EDIT_META_TAGS);
     }},
    {"ECommerceDetails", "Edit E-Commerce Details",
     [](Undo& test) {
         test.BringForward("basket");
         test.modal.QueueDialog([](QDialog& dialog) {
             Fill(dialog, "address", "orders@rosies-teas.example");
             Press(dialog, "OK");
         });
         test.Run(ID_EDIT_ECOMMERCE);
     }},
    {"PayPalAndDeliveryCharge", "Edit E-Commerce Details",
     [](Undo& test) {
         test.modal.QueueDialog([](QDialog& dialog) {
             dialog.findChild<QAbstractButton*>("payPal")->setChecked(true);
             Fill(dialog, "postage", "2.95");
             Press(dialog, "OK");
         });
         test.Run(ID_EDIT_ECOMMERCE);
     }},
    {"MovePageEarlier", "Move Page Earlier",
     [](Undo& test) {
         test.BringForward("basket");
         test.Run(ID_PAGE_MOVE_EARLIER);
     }},
    {"RenamePage", "Rename Page",
     [](Undo& test) {
         test.BringForward("our_story");
         test.modal.QueueDialog([](QDialog& dialog) {
             Fill(dialog, "pageName", "our tale");
             Press(dialog, "OK");
         });
         test.Run(ID_PAGE_RENAME);
         // The page answers to its new name, with the underscore for the space, so the rename did
         // happen before the undo is tried.
         ASSERT_NE(test.DocNamed("our_tale"), nullptr);
     }},
    {"NewPage", "New Page",
     [](Undo& test) {
         test.AddPage(1, "opening times");
     }},
    {"DeletePage", "Delete Page",
     [](Undo& test) {
         // A page put back at the end instead of in its old place would give another order of
         // files, which a deletion of the last page could not show.
         test.BringForward("products"); // in the middle of the site's order
         test.modal.QueueAnswer(platform::Answer::Yes);
         test.Run(ID_FILE_CLOSE);
         ASSERT_EQ(test.DocNamed("products"), nullptr);
     }},
    {"ClosePageWindow", "Delete Page",
     [](Undo& test) {
         test.modal.QueueAnswer(platform::Answer::Yes);
         // Closes the window itself instead of running the command; the same question is asked and
         // the same step is expected.
         test.app->GetDocManager().GetFrame(test.DocNamed("basket"))->close();
         test.Settle();
         ASSERT_EQ(test.DocNamed("basket"), nullptr);
     }},
};

class UndoEach : public Undo, public ::testing::WithParamInterface<Action> {};

// Each action is compared with two snapshots, the site without it and the site with it. The
// snapshots come from real saves, so this also shows that the history outlives a save and that
// undoing past one makes the site unsaved again.
TEST_P(UndoEach, UndoLeavesTheFilesOfTheSiteWithoutItAndRedoThoseWithIt) {
    MakeShop();
    const QStringList bar = NavBarTitles();
    // Taken after MakeShop has saved, so this second save fixes the files the undo must lead back
    // to.
    const Files without = Saved();
    EXPECT_FALSE(MenuEntry(ID_EDIT_UNDO)->isEnabled());
    GetParam().act(*this);
    ASSERT_TRUE(Frame().IsSiteModified()) << Messages().join('\n').toStdString();
    EXPECT_EQ(MenuEntry(ID_EDIT_UNDO)->text(), QString("&Undo ") + GetParam().step);
    const Files with = Saved(); // undo goes on after a save
    // If the two snapshots were alike, the comparisons after undo and redo would hold whatever
    // those did.
    ASSERT_FALSE(SameFiles(without, with)) << "the action changed no file";

    Choose(ID_EDIT_UNDO);
    EXPECT_TRUE(Frame().IsSiteModified()); // unsaved again
    // Greyed again after one undo, so the action made no second step.
    EXPECT_FALSE(MenuEntry(ID_EDIT_UNDO)->isEnabled());
    EXPECT_EQ(MenuEntry(ID_EDIT_REDO)->text(), QString("&Redo ") + GetParam().step);
    EXPECT_EQ(NavBarTitles(), bar);
    EXPECT_TRUE(SameFiles(without, Saved()));

    Choose(ID_EDIT_REDO);
    EXPECT_FALSE(MenuEntry(ID_EDIT_REDO)->isEnabled());
    EXPECT_TRUE(SameFiles(with, Saved()));
    // A page deleted or brought back has to be so for the document manager and for the site alike,
    // or their counts drift apart.
    EXPECT_EQ(app->GetDocManager().GetDocumentCount(), Frame().GetDocCount());
}

INSTANTIATE_TEST_SUITE_P(Actions, UndoEach, ::testing::ValuesIn(kActions),
                         [](const ::testing::TestParamInfo<Action>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(Undo, TypingIsUndoneAWordAtATimeWhereverTheEditorIsNow) {
    MakeShop();
    CTextScreen* heading = Text(DocNamed("our_story"), "heading");
    CTextEditor* editor = heading->BeginEditing();
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    // Makes two steps, as a new word starts a new one: "Fresh " in place of the selected text,
    // then "bread". The two backspaces together make a third, so three undos lead back to "Since
    // 1921".
    QTest::keyClicks(editor, "Fresh bread");
    QTest::keyClick(editor, Qt::Key_Backspace);
    QTest::keyClick(editor, Qt::Key_Backspace);
    // The focus goes on to the next text, and the editor with it.
    QTest::keyClick(editor, Qt::Key_Tab);
    // The editor is at another text now, so the undo steps have to find the heading themselves and
    // not change whatever the editor holds.
    ASSERT_NE(heading->GetEditor(), editor);
    EXPECT_EQ(ShownText(*heading), "Fresh bre");

    QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier); // the key, not only the menu
    EXPECT_EQ(ShownText(*heading), "Fresh bread");
    Choose(ID_EDIT_UNDO);
    EXPECT_EQ(ShownText(*heading), "Fresh ");
    Choose(ID_EDIT_UNDO);
    EXPECT_EQ(ShownText(*heading), "Since 1921");
    EXPECT_FALSE(MenuEntry(ID_EDIT_UNDO)->isEnabled());
    // Redo gives back the oldest step first, the one that typed "Fresh " over the old heading.
    QTest::keyClick(editor, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(ShownText(*heading), "Fresh ");

    // Typing after an undo starts a new history: nothing is left to redo.
    editor = heading->BeginEditing();
    QTest::keyClicks(editor, "x");
    EXPECT_FALSE(MenuEntry(ID_EDIT_REDO)->isEnabled());
    Choose(ID_EDIT_UNDO);
    EXPECT_EQ(ShownText(*heading), "Fresh ");
}

// Edits made with the keys into the home page's heading, which starts with
// the text given (CR LF line ends, as the page keeps them).
struct KeyEdits {
    const char* name;
    const char* start;
    std::function<void(QWidget&)> keys; // the cursor at the end of the text
    // Compared directly with GetShownText, so lines end in CR LF here, although the editor itself
    // works with a bare line feed.
    const char* end;
};

void PrintTo(const KeyEdits& edits, std::ostream* out) {
    *out << edits.name;
}

// Sends separate key presses, as a held or repeated key would, so the history sees them one at a
// time.
void Keys(QWidget& editor, Qt::Key key, int times, Qt::KeyboardModifiers modifiers = {}) {
    for (int each = 0; each < times; ++each)
        QTest::keyClick(&editor, key, modifiers);
}

const KeyEdits kKeyEdits[] = {
    {"WordsTyped", "Since 1921", [](QWidget& editor) { Type(&editor, " Fresh bread £2, café"); },
     "Since 1921 Fresh bread £2, café"},
    {"SelectionTypedOver", "Tea £3 each",
     [](QWidget& editor) {
         // Four steps right pass "Tea ", the next two with Shift select "£3", and the price typed
         // goes in its place.
         QTest::keyClick(&editor, Qt::Key_Home);
         Keys(editor, Qt::Key_Right, 4);
         Keys(editor, Qt::Key_Right, 2, Qt::ShiftModifier);
         Type(&editor, "£4.50");
     },
     "Tea £4.50 each"},
    {"BackspaceAndDelete", "café crème",
     [](QWidget& editor) {
         // Five backspaces take "crème" and leave "café " with its space; two deletes at the start
         // then take "ca".
         Keys(editor, Qt::Key_Backspace, 5);
         QTest::keyClick(&editor, Qt::Key_Home);
         Keys(editor, Qt::Key_Delete, 2);
     },
     "fé "},
    {"LineBreaksTyped", "Opening times",
     [](QWidget& editor) {
         QTest::keyClick(&editor, Qt::Key_Return);
         QTest::keyClicks(&editor, "Mon to Fri");
         Keys(editor, Qt::Key_Return, 2);
         Type(&editor, "Sat é");
         QTest::keyClick(&editor, Qt::Key_Return, Qt::ShiftModifier); // a line, not a paragraph
         QTest::keyClicks(&editor, "Sun");
     },
     "Opening times\r\nMon to Fri\r\n\r\nSat é\r\nSun"},
    {"LineBreaksDeleted", "one\r\ntwo £\r\nthree é",
     [](QWidget& editor) {
         // Down puts the cursor at the start of "two £", where Backspace joins it to "one". End
         // then goes to the end of the joined line, and Delete pulls up "three é".
         QTest::keyClick(&editor, Qt::Key_Home, Qt::ControlModifier);
         QTest::keyClick(&editor, Qt::Key_Down);
         QTest::keyClick(&editor, Qt::Key_Backspace);
         QTest::keyClick(&editor, Qt::Key_End);
         QTest::keyClick(&editor, Qt::Key_Delete);
     },
     "onetwo £three é"},
    {"SelectionOverLineBreaksTypedOver", "one\r\ntwo\r\nthree",
     [](QWidget& editor) {
         // Selects from behind "on" to behind "th" two lines below, so one keystroke removes a
         // piece of the first line, the whole second one and both breaks. What remains is "on",
         // the typed "é ok" and "ree".
         QTest::keyClick(&editor, Qt::Key_Home, Qt::ControlModifier);
         Keys(editor, Qt::Key_Right, 2);
         Keys(editor, Qt::Key_Down, 2, Qt::ShiftModifier);
         Type(&editor, "é ok");
     },
     "oné okree"},
    {"Pasted", "Cakes: ",
     [](QWidget& editor) {
         QApplication::clipboard()->setText("scones £2\néclairs");
         QTest::keyClick(&editor, Qt::Key_V, Qt::ControlModifier);
         QTest::keyClicks(&editor, " and tea");
         // Selects "éclairs and tea", the pasted line with what was typed after it. The second
         // paste replaces only that, so "scones £2" appears twice in the result.
         QTest::keyClick(&editor, Qt::Key_Home, Qt::ShiftModifier); // the last line pasted over
         QTest::keyClick(&editor, Qt::Key_V, Qt::ControlModifier);
     },
     "Cakes: scones £2\r\nscones £2\r\néclairs"},
};

class UndoTyping : public Undo, public ::testing::WithParamInterface<KeyEdits> {
protected:
    // Undo as far as it goes, then Redo as far as it goes: each step leaves
    // the text it had when it was made.
    void WalkHistory(const CTextScreen& heading, const std::map<int, std::string>& texts) {
        // The index of the stack is the number of steps in force, so texts maps it to the text
        // after that many steps and 0 to the text before any. An index that was never recorded
        // makes at() throw.
        QUndoStack& history = Frame().GetHistory();
        while (history.canUndo()) {
            Choose(ID_EDIT_UNDO);
            EXPECT_EQ(heading.GetShownText(), texts.at(history.index()));
        }
        while (history.canRedo()) {
            Choose(ID_EDIT_REDO);
            EXPECT_EQ(heading.GetShownText(), texts.at(history.index()));
        }
    }
};

TEST_P(UndoTyping, UndoAndRedoGiveBackEveryStepsTextExactly) {
    StartNewSite("shop");
    CTextScreen* heading = Text(DocNamed("home"), "heading");
    // The editor takes bare line feeds; the assertion on texts[0] below confirms that the heading
    // keeps them as CR LF.
    Type(DocNamed("home"), "heading", QString::fromUtf8(GetParam().start).replace("\r\n", "\n"));
    QUndoStack& history = Frame().GetHistory();
    // Setting the start text may have made a step of its own. Clearing puts the index back to 0,
    // so that entry 0 is the start text.
    history.clear();
    CTextEditor* editor = heading->GetEditor();
    ASSERT_NE(editor, nullptr);
    editor->moveCursor(QTextCursor::End);

    std::map<int, std::string> texts{{0, heading->GetShownText()}}; // as each step leaves it
    ASSERT_EQ(texts[0], GetParam().start);
    // Records the text whenever the history moves. Keys that go into one step share an index, so a
    // later text overwrites the earlier one and the entry ends up as the finished step.
    QObject::connect(&history, &QUndoStack::indexChanged, editor,
                     [&](int index) { texts[index] = heading->GetShownText(); });
    GetParam().keys(*editor);
    ASSERT_EQ(heading->GetShownText(), GetParam().end);
    // Must come off before the walk: left connected, undo and redo would record their own results,
    // and the walk would compare them with themselves.
    QObject::disconnect(&history, nullptr, editor, nullptr);
    // With a single step the walk would only see the first and the last text and none in between.
    ASSERT_GE(history.count(), 2) << "one step only";

    WalkHistory(*heading, texts); // into the editor
    EXPECT_EQ(heading->GetEditor(), editor);
    // Escape ends the editing, so the second walk changes the text on the page with no editor
    // involved.
    QTest::keyClick(editor, Qt::Key_Escape);
    ASSERT_EQ(heading->GetEditor(), nullptr);
    WalkHistory(*heading, texts); // into the text left on the page
    EXPECT_EQ(heading->GetShownText(), GetParam().end);
    EXPECT_TRUE(Frame().IsSiteModified());
}

INSTANTIATE_TEST_SUITE_P(Edits, UndoTyping, ::testing::ValuesIn(kKeyEdits),
                         [](const ::testing::TestParamInfo<KeyEdits>& info) {
                             return std::string(info.param.name);
                         });

// Undo and redo have to move the cursor to where they changed the text, not just change it.
TEST_F(Undo, TypingAfterUndoOrRedoGoesWhereTheyChangedTheText) {
    StartNewSite("shop");
    Type(DocNamed("home"), "heading", "Since 1921");
    Frame().GetHistory().clear();
    CTextScreen* heading = Text(DocNamed("home"), "heading");
    CTextEditor* editor = heading->GetEditor();
    ASSERT_NE(editor, nullptr);
    // Typing at the start and then at the end gives two steps, "Fresh " and "!", since the second
    // isn't next to the first.
    QTest::keyClick(editor, Qt::Key_Home);
    QTest::keyClicks(editor, "Fresh ");
    QTest::keyClick(editor, Qt::Key_End);
    QTest::keyClicks(editor, "!");

    Choose(ID_EDIT_UNDO);
    Choose(ID_EDIT_UNDO);
    // Only "Fresh " is back now, with the cursor behind it at 6, so the x lands between it and
    // "Since". Left where End had put it, the cursor would have added the x elsewhere.
    Choose(ID_EDIT_REDO);
    QTest::keyClicks(editor, "x");
    EXPECT_EQ(ShownText(*heading), "Fresh xSince 1921");
    // Takes back the x and then "Fresh ", which leaves the cursor at the very start for "Old ".
    Choose(ID_EDIT_UNDO);
    Choose(ID_EDIT_UNDO);
    QTest::keyClicks(editor, "Old ");
    EXPECT_EQ(ShownText(*heading), "Old Since 1921");
}

TEST_F(Undo, TheHistoryKeepsTheStepsSetAndASiteSavedBeforeThemStaysUnsaved) {
    // Written before the site is started, so that its history takes up the limit. The temporary
    // object writes its file when it is destroyed, at the end of this statement.
    QSettings(home.filePath("settings.ini"), QSettings::IniFormat).setValue("Editor/UndoSteps", 3);
    StartNewSite("shop");
    Type(DocNamed("home"), "heading", "Tea");
    Run(ID_FILE_SAVE);
    ASSERT_FALSE(Frame().IsSiteModified());
    CTextScreen* heading = Text(DocNamed("home"), "heading");
    CTextEditor* editor = heading->GetEditor();
    ASSERT_NE(editor, nullptr);
    editor->moveCursor(QTextCursor::End);
    QTest::keyClicks(editor, " and cakes for two"); // a step a word

    // The oldest steps, the save among them, are gone: what is left to undo
    // still leaves the site as it was not saved.
    QUndoStack& history = Frame().GetHistory();
    // The last three steps are "cakes ", "for " and "two", so undoing as far as possible stops at
    // "Tea and " and not at the saved "Tea".
    EXPECT_EQ(history.count(), 3);
    while (history.canUndo())
        Choose(ID_EDIT_UNDO);
    EXPECT_EQ(ShownText(*heading), "Tea and ");
    EXPECT_TRUE(Frame().IsSiteModified());
    while (history.canRedo())
        Choose(ID_EDIT_REDO);
    EXPECT_EQ(ShownText(*heading), "Tea and cakes for two");
    // Redone to the end, the text is still not what was saved: the save held "Tea". Only the new
    // save below makes the site unmodified.
    EXPECT_TRUE(Frame().IsSiteModified());
    Run(ID_FILE_SAVE);
    EXPECT_FALSE(Frame().IsSiteModified());
}

// With two steps kept, the typing pushes the page's deletion out of the history, and the page's
// window is then closed for good in the middle of the owner's work.
TEST_F(Undo, ADeletedPageLeavingTheHistoryWhileTheOwnerTypesTakesNoneOfTheTyping) {
    QSettings(home.filePath("settings.ini"), QSettings::IniFormat).setValue("Editor/UndoSteps", 2);
    MakeShop();
    BringForward("our_story");
    // A QPointer becomes null by itself when the window is destroyed, which lets the test tell a
    // hidden window from one that is gone.
    const QPointer<CChildFrame> window = app->GetDocManager().GetFrame(DocNamed("our_story"));
    modal.QueueAnswer(platform::Answer::Yes);
    Run(ID_FILE_CLOSE);
    ASSERT_EQ(DocNamed("our_story"), nullptr);
    ASSERT_FALSE(window.isNull()); // withdrawn, for Undo

    BringForward("home");
    CTextScreen* heading = Text(DocNamed("home"), "heading");
    CTextEditor* editor = heading->BeginEditing();
    ASSERT_NE(editor, nullptr);
    editor->moveCursor(QTextCursor::End);
    // This makes the steps " ", "and " and "more", one more than the history keeps, so the
    // deletion drops out on the way.
    QTest::keyClicks(editor, " and more");
    Settle();
    EXPECT_TRUE(window.isNull()); // closed for good
    EXPECT_EQ(ActiveDoc(), DocNamed("home"));
    // Destroying a window can send the focus elsewhere; the next letters would then miss the
    // heading.
    EXPECT_EQ(QApplication::focusWidget(), editor);
    QTest::keyClicks(editor, " tea");
    EXPECT_EQ(ShownText(*heading), "Rosie's Teas and more tea");
}

TEST(TypingSteps, KeysMakeOneStepUntilAWordEndsOrThePauseIsLong) {
    using Edit = CTypingCommand::Edit;
    // Builds an edit from the text before and after it, so that the cases read as texts and the
    // place of the change is worked out by Between. The session stands for one taking of the
    // editor, and at is the moment of the edit.
    const auto edit = [](const char* before, const char* after, int session, qint64 at) {
        const auto change =
            CTypingCommand::Change::Between(QString::fromUtf8(before), QString::fromUtf8(after));
        return Edit::Of(change, session, at);
    };
    struct Case {
        const char* what;
        Edit last;
        Edit next;
        bool continues;
    };
    // Typing over a selection counts as typing: "Since 1921" to "F" goes on with "Fr". A paste
    // does not, as several characters arrive at once. The two times used, 100 and 1001, lie on
    // either side of the longest pause allowed within a step.
    const Case cases[] = {
        {"next letter", edit("Te", "Tea", 1, 0), edit("Tea", "Teas", 1, 100), true},
        {"space after a word", edit("Te", "Tea", 1, 0), edit("Tea", "Tea ", 1, 100), true},
        {"new word", edit("Tea", "Tea ", 1, 0), edit("Tea ", "Tea c", 1, 100), false},
        {"after a pause", edit("Te", "Tea", 1, 0), edit("Tea", "Teas", 1, 1001), false},
        {"another taking of the editor", edit("Te", "Tea", 1, 0), edit("Tea", "Teas", 2, 1), false},
        {"elsewhere in the text", edit("Te", "Tea", 1, 0), edit("Tea", "xTea", 1, 1), false},
        {"typed over a selection", edit("Since 1921", "F", 1, 0), edit("F", "Fr", 1, 1), true},
        {"a paste", edit("Tea", "Tea cakes", 1, 0), edit("Tea cakes", "Tea cakess", 1, 1), false},
        {"backspace after backspace", edit("Teas", "Tea", 1, 0), edit("Tea", "Te", 1, 1), true},
        {"delete after delete", edit("Teas", "eas", 1, 0), edit("eas", "as", 1, 1), true},
        {"typing after deleting", edit("Teas", "Tea", 1, 0), edit("Tea", "Teax", 1, 1), false},
        {"deleting after typing", edit("Te", "Tea", 1, 0), edit("Tea", "Te", 1, 1), false},
    };
    for (const Case& each : cases)
        EXPECT_EQ(CTypingCommand::Continues(each.last, each.next), each.continues) << each.what;
}

TEST_F(Undo, DeletedProductComesBackInItsPlaceWithItsPictureAndTypedText) {
    MakeShop();
    BringForward("products");
    // This pointer is read again after the undo, so the deletion must keep the product's own
    // objects and put them back, not make new ones from data.
    CTextScreen* description = Text(DocNamed("products"), "A100description");
    CTextEditor* editor = description->BeginEditing();
    editor->selectAll();
    QTest::keyClicks(editor, "Bergamot");
    ASSERT_EQ(ShownText(*description), "Bergamot");
    modal.QueueDialog([](QDialog& dialog) { Press(dialog, "&Delete Product"); });
    modal.QueueAnswer(platform::Answer::Ok);
    ClickBox("A100");
    EXPECT_EQ(Messages().last(), "Delete the product \"Earl Grey\"?");
    // The deleted text was being edited, so the editor must let go of it; otherwise it would write
    // into a text that is no longer on the page.
    EXPECT_EQ(editor->GetOwner(), nullptr);
    EXPECT_EQ(DocNamed("products")->FindObject("A100description"), nullptr);

    BringForward("home");
    Choose(ID_EDIT_UNDO);
    EXPECT_EQ(ActiveDoc(), DocNamed("products")); // the page the undo changes comes forward
    auto* catalogue = dynamic_cast<CCatalogueScreen*>(DocNamed("products")->FindObject("cat"));
    ASSERT_EQ(catalogue->GetProductCount(), 2);
    // Back in first place, not added behind B200.
    EXPECT_EQ(catalogue->GetChildren().DocumentOrder().front()->GetAttribute("NAME"), "A100");
    auto* picture = dynamic_cast<CImageScreen*>(DocNamed("products")->FindObject("A100image"));
    ASSERT_NE(picture, nullptr);
    EXPECT_NE(picture->GetImage(), nullptr);
    EXPECT_EQ(ShownText(*description), "Bergamot");
    // The product answers its click box again: edited, it is itself.
    modal.QueueDialog([](QDialog& dialog) { Press(dialog, "OK"); });
    ClickBox("A100");
    // OK without a change must leave two products: taken for a new one, Earl Grey would make a
    // third.
    EXPECT_EQ(catalogue->GetProductCount(), 2);
}

TEST_F(Undo, DeletedPageComesBackInItsPlaceWithItsWindowAndBarEntry) {
    MakeShop();
    BringForward("home");
    modal.QueueAnswer(platform::Answer::Yes);
    Run(ID_FILE_CLOSE);
    // The home page gets a further warning because a site can't be published without one; it may
    // still be deleted.
    EXPECT_EQ(Messages().last(),
              "This will delete the page \"home\". OK?\n\nA site needs a page called \"home\" "
              "to be published: make another page called home before you upload the site.");
    EXPECT_EQ(NavBarTitles(), QStringList({"products", "basket", "our story"}));
    EXPECT_EQ(app->GetDocManager().GetDocumentCount(), 3);

    Choose(ID_EDIT_UNDO);
    ASSERT_NE(DocNamed("home"), nullptr);
    // Home was the first page and has to be first again, in the list of pages as well as in the
    // bar.
    EXPECT_EQ(Frame().GetDocs().front(), DocNamed("home"));
    EXPECT_EQ(NavBarTitles(), QStringList({"home", "products", "basket", "our story"}));
    EXPECT_EQ(ActiveDoc(), DocNamed("home"));
    CChildFrame* window = app->GetDocManager().GetFrame(DocNamed("home"));
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->isMaximized());
    EXPECT_EQ(ShownText(*Text(DocNamed("home"), "heading")), "Rosie's Teas");

    // Closed for good only when the step leaves the history.
    Choose(ID_EDIT_REDO);
    // At this point the deletion has been redone, so the history holds a page whose window is
    // hidden. Closing the site must get rid of that one too, which the count of 0 confirms.
    CloseSite();
    EXPECT_EQ(app->GetDocManager().GetDocumentCount(), 0);
    EXPECT_FALSE(Enabled(ID_EDIT_UNDO));
}

TEST_F(Undo, UndoNeverWritesTheSiteFolder) {
    MakeShop();
    const Files saved = Saved();
    // The picture file is copied into the site's images folder as soon as it is chosen, before any
    // save, so undoing the choice leaves the file there.
    ChoosePicture(DocNamed("products"), "B200image", Picture("assam.jpg"));
    DeleteProductFromItsBox(*this, "B200");
    AddPage(0, "news");
    // Three undos for three actions: the new page, the deleted product and the chosen picture, in
    // that order.
    Choose(ID_EDIT_UNDO);
    Choose(ID_EDIT_UNDO);
    Choose(ID_EDIT_UNDO);
    // The folder is read directly because Saved() would run a save and so write the very files
    // this test watches.
    Files now;
    QDirIterator each(SiteFolder("shop"), QDir::Files, QDirIterator::Subdirectories);
    while (each.hasNext()) {
        const QString path = each.next();
        QFile file(path);
        if (!path.endsWith(".lock") && file.open(QIODevice::ReadOnly))
            now[QDir(SiteFolder("shop")).relativeFilePath(path)] = file.readAll();
    }
    // Only the picture copied in, which stays.
    EXPECT_TRUE(SameFiles(saved, now));
    EXPECT_EQ(now.size(), saved.size() + 1);
    EXPECT_TRUE(now.count("images/assam.jpg"));
    EXPECT_EQ(DocNamed("news"), nullptr);
}

} // namespace

namespace {

// Two moves take the last page from fourth place to second, past basket and then products, while
// home stays first.
TEST_F(Undo, MovedPageChangesTheOrderOfTheIndexFileAndTheBar) {
    MakeShop();
    BringForward("our_story");
    EXPECT_FALSE(Enabled(ID_PAGE_MOVE_LATER)); // the last page
    Run(ID_PAGE_MOVE_EARLIER);
    Run(ID_PAGE_MOVE_EARLIER);
    EXPECT_EQ(ActiveDoc(), DocNamed("our_story"));
    EXPECT_EQ(NavBarTitles(), QStringList({"home", "our story", "products", "basket"}));
    const Files saved = Saved();
    // The index file lists the page files in the order of the pages, one to a line, under their
    // file names with the underscore.
    EXPECT_EQ(saved.at("shop.qor"),
              "<FILELIST>\r\nhome.xml\r\nour_story.xml\r\nproducts.xml\r\nbasket.xml\r\n"
              "</FILELIST>\r\n");
    // The bar has a file of its own, which has to follow the new order as the index does.
    const QByteArray bar = saved.at("stdmain1_nav.xml");
    EXPECT_LT(bar.indexOf("our story"), bar.indexOf("products"));
    BringForward("home");
    EXPECT_FALSE(Enabled(ID_PAGE_MOVE_EARLIER)); // the first page
}

} // namespace
