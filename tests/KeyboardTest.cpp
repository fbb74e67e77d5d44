// Everything by keyboard: Tab reaches every text, picture, product and link
// of a page, the menus reach every command by their letters, and the page
// scrolls to what the keys reach.
#include "elements/ClickBoxScreen.h"
#include "elements/FocusChain.h"
#include "elements/ImageScreen.h"
#include "elements/NavBarElementScreen.h"
#include "elements/TextEditor.h"
#include "elements/TextScreen.h"
#include "model/PageScreen.h"
#include "shell/ChildFrame.h"
#include "shell/CommandIds.h"
#include "shell/DocManager.h"
#include "shell/LumoDoc.h"
#include "shell/LumoView.h"
#include "shell/MainFrame.h"
#include "shop/CatalogueScreen.h"
#include "shop/ProductScreen.h"
#include "tests/support/DialogDriving.h"
#include "tests/support/ShellFixture.h"
#include "tests/support/TestPictures.h"
#include "tests/support/TextAccess.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <QtMath>
#include <cmath>
#include <functional>
#include <set>

namespace {

// Climbs from the element itself through its parents, so a product passed in is its own answer.
// Null gives null, which lets the Tab conditions hand over Focused() unchecked.
CProductScreen* ProductOf(CScreen* element) {
    for (CScreen* each = element; each; each = each->GetParent()) {
        if (auto* product = dynamic_cast<CProductScreen*>(each))
            return product;
    }
    return nullptr;
}

class Keyboard : public ShellFixture {
protected:
    // A shop whose catalogue page "products" is in front, its view holding
    // the focus.
    void StartShop(int products = 3) {
        StartNewSite("shop");
        QueueStyle(4, "products");
        Run(ID_FILE_NEW);
        const char* names[] = {"Earl Grey", "Assam", "Darjeeling", "Lapsang", "Oolong", "Sencha"};
        for (int i = 0; i < products; ++i) {
            QueueProduct(names[i % 6], Code(i), "4.50");
            Run(ID_ADD_PRODUCT);
        }
        Settle();
        Frame().activateWindow();
        QApplication::setActiveWindow(&Frame());
        ASSERT_TRUE(QTest::qWaitForWindowActive(&Frame()));
        View().setFocus();
        Settle();
    }
    static QString Code(int i) { return QString("C%1").arg(100 + i); }
    CLumoView& View() { return *DocNamed("products")->GetView(); }
    CCatalogueScreen* Catalogue() {
        return dynamic_cast<CCatalogueScreen*>(DocNamed("products")->FindObject("cat"));
    }
    std::vector<std::string> Codes() {
        std::vector<std::string> codes;
        for (CScreen* child : Catalogue()->GetChildren().DocumentOrder())
            codes.push_back(child->ReadAttribute("NAME"));
        return codes;
    }
    // The text being typed into, or the element marked on the page.
    CScreen* Focused() {
        if (auto* editor = qobject_cast<CTextEditor*>(QApplication::focusWidget()))
            return editor->GetOwner();
        return View().hasFocus() ? View().MarkedElement() : nullptr;
    }
    void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* target = QApplication::focusWidget();
        ASSERT_NE(target, nullptr);
        QTest::keyClick(target, static_cast<Qt::Key>(key), modifiers);
        Settle();
    }
    // Tab until the focus is on what the test wants; at most once round a
    // page of many elements.
    bool TabUntil(const std::function<bool(CScreen*)>& wanted) {
        for (int presses = 0; presses < 300; ++presses) {
            Key(Qt::Key_Tab);
            if (wanted(Focused()))
                return true;
        }
        return false;
    }
    static std::function<bool(CScreen*)> Named(const std::string& name) {
        return [name](CScreen* element) {
            return element && element->ReadAttribute("NAME") == name;
        };
    }
    // A menu of the menu bar and one of its commands, by their letters.
    void Menu(char menuLetter, char itemLetter) {
        Key(menuLetter, Qt::AltModifier);
        QWidget* popup = QApplication::activePopupWidget();
        ASSERT_NE(popup, nullptr) << "no menu for Alt+" << menuLetter;
        QTest::keyClick(popup, itemLetter);
        Settle();
        Reactivate();
    }
    // As the desktop gives the main window back the focus after a dialog or
    // a menu.
    void Reactivate() {
        if (!QApplication::activeWindow()) {
            Frame().activateWindow();
            QApplication::setActiveWindow(&Frame());
            ASSERT_TRUE(QTest::qWaitForWindowActive(&Frame()));
        }
    }
};

TEST_F(Keyboard, ProductEditedAndDeletedWithTheKeysAlone) {
    StartShop();
    ASSERT_TRUE(TabUntil([](CScreen* element) {
        const CProductScreen* product = ProductOf(element);
        return product && product->ReadAttribute("NAME") == "C101";
    }));
    modal.QueueDialog([](QDialog& dialog) {
        Fill(dialog, "productName", "Assam Gold");
        Press(dialog, "OK");
    });
    // Taken before the menu runs and read again afterwards: the edit is expected to change this
    // same object, not to replace it.
    CProductScreen* product = ProductOf(Focused());
    Menu('E', 'I'); // Edit > Edit Product...
    ASSERT_NE(product, nullptr);
    EXPECT_EQ(product->GetDetails().name, "Assam Gold");

    // The question below must quote the new name, which shows that the edit reached the product
    // before it was deleted.
    modal.QueueAnswer(platform::Answer::Ok);
    Menu('E', 'D'); // Edit > Delete Product
    EXPECT_EQ(Messages().back(), "Delete the product \"Assam Gold\"?");
    EXPECT_EQ(Codes(), (std::vector<std::string>{"C100", "C102"}));
}

TEST_F(Keyboard, PicturesChosenWithTheKeysAlone) {
    StartShop();
    const QString photo = QDir(home.path()).filePath("Pictures/tea.jpg");
    ASSERT_TRUE(testpictures::WriteJpeg(photo, QSize(80, 60)));

    ASSERT_TRUE(TabUntil(Named("C100image")));
    auto* picture = dynamic_cast<CImageScreen*>(Focused());
    ASSERT_NE(picture, nullptr);
    // Return on a marked picture asks for a file, just as the menu command does for the banner
    // further down, so the file is queued first in both cases.
    modal.QueueFile(photo);
    Key(Qt::Key_Return);
    EXPECT_NE(picture->GetImage(), nullptr);

    ASSERT_TRUE(TabUntil(Named("stdmain1_logo")));
    auto* banner = dynamic_cast<CImageScreen*>(Focused());
    ASSERT_NE(banner, nullptr);
    modal.QueueFile(photo);
    Menu('E', 'S'); // Edit > Choose Picture...
    EXPECT_NE(banner->GetImage(), nullptr);
}

TEST_F(Keyboard, NavigationLinkReachedAndFollowed) {
    StartShop();
    // The type is checked as well as the name, so that another element called "home" would not end
    // the search. The cast of a null element is null, and the name is then not read.
    ASSERT_TRUE(TabUntil([](CScreen* element) {
        return dynamic_cast<CNavBarElementScreen*>(element) &&
               element->ReadAttribute("NAME") == "home";
    }));
    Key(Qt::Key_Space);
    EXPECT_EQ(app->GetDocManager().GetActiveDocument(), DocNamed("home"));
}

// Tab into a text out of sight scrolls it into view, so that what is typed
// is seen; Escape leaves it and the page keeps the focus.
TEST_F(Keyboard, TabScrollsToTheTextAndEscapeLeavesIt) {
    // Twelve products make the page taller than the view, so the last one starts out of sight and
    // the scroll bar has to move.
    StartShop(12);
    const std::string last = Code(11).toStdString();
    ASSERT_TRUE(TabUntil([&](CScreen* element) {
        const CProductScreen* product = ProductOf(element);
        // A product also holds a picture and a click box, so the code alone would stop at
        // whichever comes first; the cast waits for a text.
        return product && product->ReadAttribute("NAME") == last &&
               dynamic_cast<CTextScreen*>(element);
    }));
    auto* text = dynamic_cast<CTextScreen*>(Focused());
    ASSERT_NE(text, nullptr);
    CTextEditor* editor = text->GetEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_GT(View().verticalScrollBar()->value(), 0);
    // The whole editor must lie inside the viewport; one cut off at the edge fails.
    EXPECT_TRUE(View().viewport()->rect().contains(editor->geometry()))
        << editor->geometry().y() << " in " << View().viewport()->height();

    QTest::keyClicks(editor, "Strong");
    // Read while the editor is still open, to show below that Escape keeps what was typed.
    const QString typed = ShownText(*text);
    Key(Qt::Key_Escape);
    EXPECT_EQ(text->GetEditor(), nullptr);
    EXPECT_TRUE(View().hasFocus());
    EXPECT_EQ(View().MarkedElement(), text);
    EXPECT_EQ(ShownText(*text), typed);
    Key(Qt::Key_Return); // back into it
    EXPECT_EQ(text->GetEditor(), QApplication::focusWidget());
}

TEST_F(Keyboard, PageKeysAndTheWheelScrollByPagesAndLines) {
    StartShop(12);
    QScrollBar* bar = View().verticalScrollBar();
    // A full page of room is needed below the top, or Page Down would stop at the end and move by
    // less than pageStep.
    ASSERT_GT(bar->maximum(), bar->pageStep());
    Key(Qt::Key_PageDown);
    EXPECT_EQ(bar->value(), bar->pageStep());
    Key(Qt::Key_PageUp);
    EXPECT_EQ(bar->value(), 0);

    const QPoint at = View().viewport()->rect().center();
    // An angle of 120 is one notch of an ordinary wheel in Qt, and the minus sign turns it towards
    // the user, scrolling down.
    QWheelEvent notch(at, View().viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(View().viewport(), &notch);
    // Counted from 0, where Page Up left the bar: 3 lines per notch and a line spacing of 16 would
    // give 48.
    EXPECT_EQ(bar->value(), QApplication::wheelScrollLines() * View().fontMetrics().lineSpacing());

    // In a text, Page Down moves the page, not the text's cursor.
    ASSERT_TRUE(TabUntil([](CScreen* element) { return dynamic_cast<CTextScreen*>(element); }));
    // Read after the tabbing, which may itself have scrolled the page.
    const int before = bar->value();
    Key(Qt::Key_PageDown);
    // Near the end the bar stops at its maximum: from 500, with a step of 600 and a maximum of
    // 1000, it reaches 1000 and not 1100.
    EXPECT_EQ(bar->value(), std::min(bar->maximum(), before + bar->pageStep()));
}

TEST_F(Keyboard, ProductsMoveAndTheCatalogueFileFollows) {
    StartShop();
    ASSERT_TRUE(TabUntil(Named("C101clickbox")));
    Menu('E', 'L'); // Edit > Move Product Earlier
    EXPECT_EQ(Codes(), (std::vector<std::string>{"C101", "C100", "C102"}));
    // The mark stays with the moved product, so the next Move command acts on C101 again without
    // any tabbing.
    EXPECT_EQ(View().MarkedElement(), DocNamed("products")->FindObject("C101clickbox"));
    EXPECT_FALSE(Enabled(ID_PRODUCT_MOVE_EARLIER)); // first already
    // From C101, C100, C102 the first move gives C100, C101, C102 and the second C100, C102, C101.
    Menu('E', 'V');                                 // Edit > Move Product Later
    Menu('E', 'V');
    EXPECT_EQ(Codes(), (std::vector<std::string>{"C100", "C102", "C101"}));

    Run(ID_FILE_SAVE);
    const QString file = ReadFile(SiteFolder("shop") + "/CatalogueData.xml");
    const int first = file.indexOf("NAME=\"C100\"");
    const int second = file.indexOf("NAME=\"C102\"");
    const int third = file.indexOf("NAME=\"C101\"");
    // indexOf answers -1 for a missing code; as the first must be at least 0 and each later one
    // greater, the chain also proves that all three were written.
    EXPECT_TRUE(first >= 0 && first < second && second < third) << file.toStdString();

    // Undo still works after the save and takes back the second Move Later.
    Run(ID_EDIT_UNDO);
    EXPECT_EQ(Codes(), (std::vector<std::string>{"C100", "C101", "C102"}));
}

// The box that adds a product is reached by Tab after the last product, and
// Enter or Space act on it as a click does.
TEST_F(Keyboard, AddProductBoxInTheTabOrderAfterTheLastProduct) {
    StartShop(2);
    ASSERT_TRUE(TabUntil([this](CScreen* element) { return element == Catalogue(); }));
    Key(Qt::Key_Backtab);
    EXPECT_EQ(ProductOf(Focused()), DocNamed("products")->FindObject("C101"));
    Key(Qt::Key_Tab);
    EXPECT_EQ(Focused(), Catalogue());

    for (const int key : {Qt::Key_Return, Qt::Key_Space}) {
        const int before = Catalogue()->GetProductCount();
        QueueProduct("Rooibos", Code(before), "3.00");
        Key(key);
        Reactivate();
        EXPECT_EQ(Catalogue()->GetProductCount(), before + 1) << key;
    }
}

struct MenuKeyCase {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
};

class MenuKeys : public Keyboard, public ::testing::WithParamInterface<MenuKeyCase> {
protected:
    struct Shown {
        QStringList items;
        QRect at;
    };
    // Presses the key; what pops up is read and then given the letter.
    Shown PressAndAnswer(char letter) {
        Shown shown;
        QTimer::singleShot(0, [&] {
            QWidget* popup = QApplication::activePopupWidget();
            if (!popup)
                return;
            for (QAction* action : popup->actions())
                shown.items << action->text();
            shown.at = popup->geometry();
            QTest::keyClick(popup, letter);
            if (QApplication::activePopupWidget() == popup)
                popup->close(); // the letter chose nothing: the test goes on
        });
        Key(GetParam().key, GetParam().modifiers);
        Reactivate();
        return shown;
    }
};

// The Menu key and Shift+F10 open a product's menu at its box, wherever the
// pointer is, and a text's menu at its cursor.
TEST_P(MenuKeys, OpenTheFocusedElementsMenuAtIt) {
    StartShop();
    QCursor::setPos(View().mapToGlobal(QPoint(0, 0)));
    ASSERT_TRUE(TabUntil(Named("C101clickbox")));
    const QRect box(View().viewport()->mapToGlobal(CFocusChain::Area(*Focused()).topLeft() -
                                                   View().GetScrollPosition()),
                    CFocusChain::Area(*Focused()).size());
    modal.QueueAnswer(platform::Answer::Ok);
    const Shown product = PressAndAnswer('D');
    ASSERT_EQ(product.items, (QStringList{"&Edit Product...", "Move e&arlier", "Move &later", "",
                                          "&Delete Product"}));
    // Near the screen's foot the menu opens upwards, from the same point.
    EXPECT_TRUE(box.intersects(product.at)) << product.at.x() << "," << product.at.y();
    EXPECT_EQ(Messages().back(), "Delete the product \"Assam\"?");
    EXPECT_EQ(Codes(), (std::vector<std::string>{"C100", "C102"}));

    ASSERT_TRUE(TabUntil(Named("C102description")));
    CTextEditor* editor = dynamic_cast<CTextScreen*>(Focused())->GetEditor();
    QApplication::clipboard()->clear();
    const Shown text = PressAndAnswer('C'); // Copy
    const QRect shown(editor->viewport()->mapToGlobal(QPoint(0, 0)), editor->viewport()->size());
    EXPECT_TRUE(shown.contains(text.at.topLeft())) << text.at.x() << "," << text.at.y();
    EXPECT_EQ(QApplication::clipboard()->text(), CProductScreen::kDescriptionPrompt);
}

INSTANTIATE_TEST_SUITE_P(
    Keyboard, MenuKeys,
    ::testing::Values(MenuKeyCase{"menu", Qt::Key_Menu, Qt::NoModifier},
                      MenuKeyCase{"shift_f10", Qt::Key_F10, Qt::ShiftModifier}),
    [](const ::testing::TestParamInfo<MenuKeyCase>& info) { return std::string(info.param.name); });

struct DeletionCase {
    const char* name;
    int products;
    int deleted;
    const char* focusedAfter; // a product's code, or null for the box that adds one
};

class FocusAfterDeletion : public Keyboard, public ::testing::WithParamInterface<DeletionCase> {};

// After Delete Product the focus stays among the products, and Tab goes on
// from there rather than from the top of the page.
TEST_P(FocusAfterDeletion, GoesToTheProductInItsPlace) {
    const DeletionCase& given = GetParam();
    StartShop(given.products);
    ASSERT_TRUE(TabUntil(Named(Code(given.deleted).toStdString() + "clickbox")));
    modal.QueueAnswer(platform::Answer::Ok);
    Menu('E', 'D'); // Edit > Delete Product
    ASSERT_EQ(Catalogue()->GetProductCount(), given.products - 1);

    CScreen* expected =
        given.focusedAfter
            ? DocNamed("products")->FindObject(std::string(given.focusedAfter) + "clickbox")
            : Catalogue();
    ASSERT_NE(expected, nullptr);
    EXPECT_EQ(Focused(), expected);
    CScreen* next = CFocusChain::Neighbour(*DocNamed("products")->GetPage(), expected, true);
    Key(Qt::Key_Tab);
    EXPECT_EQ(Focused(), next);
}

INSTANTIATE_TEST_SUITE_P(Keyboard, FocusAfterDeletion,
                         ::testing::Values(DeletionCase{"first", 3, 0, "C101"},
                                           DeletionCase{"middle", 3, 1, "C102"},
                                           DeletionCase{"last", 3, 2, "C101"},
                                           DeletionCase{"only", 1, 0, nullptr}),
                         [](const ::testing::TestParamInfo<DeletionCase>& info) {
                             return std::string(info.param.name);
                         });

// The ring round the element the keys act on is light outside and dark
// inside, so that one of them shows on any picture, at any scale; a picture
// at the edge of the window is ringed on that side too.
TEST_F(Keyboard, FocusRingIsLightAndDarkAtAnyScale) {
    StartShop(1);
    ASSERT_TRUE(TabUntil(Named("C100image")));
    const QRect area = CFocusChain::Area(*Focused()).translated(-View().GetScrollPosition());
    const auto luminance = [](QRgb pixel) {
        const auto linear = [](int channel) {
            const double c = channel / 255.0;
            return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * linear(qRed(pixel)) + 0.7152 * linear(qGreen(pixel)) +
               0.0722 * linear(qBlue(pixel));
    };
    for (const qreal scale : {1.0, 1.5, 2.0}) {
        QImage drawn(View().viewport()->size() * scale, QImage::Format_RGB32);
        drawn.setDevicePixelRatio(scale);
        drawn.fill(Qt::magenta);
        {
            QPainter painter(&drawn);
            View().RenderPage(painter);
        }
        // Across the middle of each side, from inside the picture outwards:
        // a dark pixel, and a light one further out.
        const QPoint middle = area.center();
        const struct {
            const char* side;
            QPoint edge;
            QPoint out;
        } sides[] = {{"left", {area.left(), middle.y()}, {-1, 0}},
                     {"right", {area.right(), middle.y()}, {1, 0}},
                     {"top", {middle.x(), area.top()}, {0, -1}},
                     {"bottom", {middle.x(), area.bottom()}, {0, 1}}};
        for (const auto& each : sides) {
            bool dark = false;
            bool lightBeyondDark = false;
            for (int step = -6; step <= 6; ++step) {
                const QPointF logical = QPointF(each.edge + step * each.out) + QPointF(0.5, 0.5);
                const QPoint device(qFloor(logical.x() * scale), qFloor(logical.y() * scale));
                if (!drawn.rect().contains(device))
                    continue;
                const double shade = luminance(drawn.pixel(device));
                dark = dark || shade < 0.05;
                lightBeyondDark = lightBeyondDark || (dark && shade > 0.9);
            }
            EXPECT_TRUE(lightBeyondDark) << each.side << " at scale " << scale;
        }
    }
}

// A sample text selected whole as the keys arrive shows no selection once
// they have left it.
TEST_F(Keyboard, SelectionHiddenWhenTheFocusLeavesTheText) {
    StartShop(1);
    ASSERT_TRUE(TabUntil(Named("C100description")));
    auto* text = dynamic_cast<CTextScreen*>(Focused());
    ASSERT_NE(text, nullptr);
    CTextEditor* editor = text->GetEditor();
    ASSERT_TRUE(editor->textCursor().hasSelection());
    const QColor highlight = editor->palette().color(QPalette::Inactive, QPalette::Highlight);
    Key(Qt::Key_Tab);
    ASSERT_EQ(text->GetEditor(), nullptr);

    const QRect place = CFocusChain::Area(*text).translated(-View().GetScrollPosition());
    const QImage drawn = View().viewport()->grab(place).toImage();
    int highlighted = 0;
    for (int y = 0; y < drawn.height(); ++y) {
        for (int x = 0; x < drawn.width(); ++x)
            highlighted += drawn.pixelColor(x, y) == highlight;
    }
    EXPECT_EQ(highlighted, 0);
}

TEST_F(Keyboard, PageMovedEarlierAndAnotherBroughtForwardWithTheKeys) {
    StartShop();
    const auto order = [this] {
        std::vector<std::string> names;
        for (CLumoDoc* page : Frame().GetDocs())
            names.push_back(page->GetPage()->ReadAttribute("NAME"));
        return names;
    };
    ASSERT_EQ(order(), (std::vector<std::string>{"home", "products"}));
    // The products page is in front, so it is the one that moves.
    Menu('P', 'E'); // Page > Move Earlier
    EXPECT_EQ(order(), (std::vector<std::string>{"products", "home"}));
    // The numbers follow the new order: home was first and is now second.
    Menu('P', '2'); // Page > 2 home
    EXPECT_EQ(app->GetDocManager().GetActiveDocument(), DocNamed("home"));
}

// Alt and a letter reach every command: no menu has two entries on one letter.
TEST_F(Keyboard, EveryMenuHasUniqueMnemonics) {
    const auto check = [](QMenuBar* bar, const char* state) {
        // A std::function, because the lambda has to call itself for submenus.
        std::function<void(const QList<QAction*>&, const QString&)> walk;
        walk = [&](const QList<QAction*>& actions, const QString& where) {
            // A new set for each menu, since a letter only has to be unique among the entries
            // shown together.
            std::set<QChar> letters;
            for (QAction* action : actions) {
                if (action->isSeparator() || !action->isVisible())
                    continue;
                const QString text = action->text();
                const qsizetype at = text.indexOf(QRegularExpression("&[^&]"));
                EXPECT_GE(at, 0) << state << ": " << where.toStdString() << " > "
                                 << text.toStdString() << " has no letter";
                if (at >= 0) {
                    // Letters are compared in lower case, as "&Save" and "Clo&se" would answer to
                    // the same key.
                    EXPECT_TRUE(letters.insert(text.at(at + 1).toLower()).second)
                        << state << ": " << where.toStdString() << " > " << text.toStdString()
                        << " shares its letter";
                }
                if (QMenu* menu = action->menu())
                    walk(menu->actions(), where + " > " + text);
            }
        };
        walk(bar->actions(), "menu bar");
    };
    // The start dialog is dismissed, so that the menus are first checked in the state without a
    // site.
    modal.QueueDialog([](QDialog& start) { start.reject(); });
    modal.QueueFile(QString()); // nor a site opened
    ASSERT_TRUE(Start());
    check(Frame().menuBar(), "no site");
    Restart();
    StartNewSite("shop");
    QueueStyle(1, "about us");
    Run(ID_FILE_NEW);
    Settle();
    // The menus are never really opened here, so the signal that fills them is sent by hand before
    // their entries are read.
    for (QAction* action : Frame().menuBar()->actions())
        emit action->menu()->aboutToShow(); // the Page menu lists the pages
    check(Frame().menuBar(), "site open");
    std::vector<QString> titles;
    for (QAction* action : Frame().menuBar()->actions())
        titles.push_back(action->text());
    EXPECT_EQ(titles, (std::vector<QString>{"&File", "&Edit", "&View", "&Page", "&Help"}));
}

TEST_F(Keyboard, PageMenuListsTheOpenPagesAndMaximisesAgain) {
    StartNewSite("shop");
    QueueStyle(1, "about us");
    Run(ID_FILE_NEW);
    QueueStyle(1, "our teas");
    Run(ID_FILE_NEW);
    Settle();
    QMenu* pageMenu = nullptr;
    for (QAction* action : Frame().menuBar()->actions()) {
        if (action->text() == "&Page")
            pageMenu = action->menu();
    }
    ASSERT_NE(pageMenu, nullptr);
    emit pageMenu->aboutToShow();
    std::vector<QString> listed;
    QAction* marked = nullptr;
    for (QAction* action : pageMenu->actions()) {
        // Among the entries of this menu, being checkable tells the pages from the commands.
        if (action->isCheckable()) {
            listed.push_back(action->text());
            if (action->isChecked())
                marked = action;
        }
    }
    EXPECT_EQ(listed, (std::vector<QString>{"&1 home", "&2 about us", "&3 our teas"}));
    ASSERT_NE(marked, nullptr);
    // The page made last is the one in front.
    EXPECT_EQ(marked->text(), "&3 our teas");

    pageMenu->actions().at(pageMenu->actions().indexOf(marked) - 1)->trigger(); // "&2 about us"
    Settle();
    EXPECT_EQ(app->GetDocManager().GetActiveDocument(), DocNamed("about_us"));

    // Cascading takes the front window out of its maximised state, which gives Maximise something
    // to restore.
    Run(ID_WINDOW_CASCADE);
    QMdiSubWindow* front = app->GetDocManager().GetFrame(DocNamed("about_us"));
    EXPECT_FALSE(front->isMaximized());
    Run(ID_WINDOW_MAXIMISE);
    EXPECT_TRUE(front->isMaximized());
}

} // namespace
