// What a screen reader finds on a page: every heading, text, picture, link,
// product and click box as an object of its own, with its place on the
// screen, a text it can read and edit, actions that do what clicks do, and
// word of the focus and of typing as they happen.
#include "elements/ElementAccessible.h"
#include "elements/TextEditor.h"
#include "elements/TextScreen.h"
#include "model/PageScreen.h"
#include "shell/CommandIds.h"
#include "shell/LumoDoc.h"
#include "shell/LumoView.h"
#include "shell/MainFrame.h"
#include "shop/BasketScreen.h"
#include "shop/CatalogueScreen.h"
#include "shop/ProductScreen.h"
#include "tests/support/DialogDriving.h"
#include "tests/support/ShellFixture.h"
#include "tests/support/TeaShop.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QTest>
#include <functional>
#include <set>

namespace {

// A copy of an object's role and name, so a list of these can be read without going back to the
// interfaces it came from.
struct Seen {
    QAccessible::Role role;
    QString name;
};

// Every object below root, depth first.
void Walk(QAccessibleInterface* root, const std::function<void(QAccessibleInterface*)>& visit) {
    // root itself is not visited and must not be null. The asserts leave only the Walk call they
    // are in: a null child ends the loop over its siblings, while the calls further up carry on
    // and the test is marked as failed.
    for (int i = 0; i < root->childCount(); ++i) {
        QAccessibleInterface* child = root->child(i);
        ASSERT_NE(child, nullptr) << "child " << i << " of "
                                  << root->text(QAccessible::Name).toStdString();
        // The tree must agree in both directions. Screen readers climb with parent() and place an
        // object with indexOfChild(), so a child that is merely listed is not enough.
        EXPECT_EQ(child->parent(), root) << child->text(QAccessible::Name).toStdString();
        EXPECT_EQ(root->indexOfChild(child), i);
        visit(child);
        Walk(child, visit);
    }
}

// The events announced while it lives.
class EventRecord {
public:
    // The listener holds this record's address, so the destructor has to take it back before the
    // record goes. Tests create the record after their setup, which keeps the setup's events out
    // of it.
    EventRecord() {
        CElementAccessible::SetListener([this](QAccessibleEvent& event) {
            events.push_back({event.type(), event.accessibleInterface()});
            // Qt carries a TextInserted event in a QAccessibleTextInsertEvent, which makes the
            // cast valid. The pieces are joined in order, so a typed phrase reads whole however
            // many events it came in.
            if (event.type() == QAccessible::TextInserted)
                inserted += static_cast<QAccessibleTextInsertEvent&>(event).textInserted();
        });
    }
    ~EventRecord() { CElementAccessible::SetListener(nullptr); }
    // The objects that announced this type, oldest first, so back() is the latest. Empty when
    // there was no such event; check that before calling back().
    std::vector<QAccessibleInterface*> Of(QAccessible::Event type) const {
        std::vector<QAccessibleInterface*> found;
        for (const auto& [each, object] : events)
            if (each == type)
                found.push_back(object);
        return found;
    }

    // The interfaces are not owned here. They serve for comparing with objects the test knows to
    // be alive.
    std::vector<std::pair<QAccessible::Event, QAccessibleInterface*>> events;
    QString inserted;
};

class Accessible : public ShellFixture {
protected:
    // Makes a products page and adds the given number of products. Names go round the three in the
    // list and codes count up from C100, so Shop(2) gives Earl Grey as C100 and Assam as C101; a
    // fourth product would be Earl Grey again, as C103. The dialog answers are queued before the
    // command that opens the dialog.
    void Shop(int products) {
        StartNewSite("shop");
        QueueStyle(4, "products");
        Run(ID_FILE_NEW);
        const char* names[] = {"Earl Grey", "Assam", "Darjeeling"};
        for (int i = 0; i < products; ++i) {
            QueueProduct(names[i % 3], QString("C%1").arg(100 + i), "4.50");
            Run(ID_ADD_PRODUCT);
        }
        Settle();
        Activate();
    }
    // Focus events and key presses need an active window, and a test platform may not give one
    // unasked. The assert leaves this helper alone, not the test that called it.
    void Activate() {
        Frame().activateWindow();
        QApplication::setActiveWindow(&Frame());
        ASSERT_TRUE(QTest::qWaitForWindowActive(&Frame()));
        ActiveDoc()->GetView()->setFocus();
        Settle();
    }
    // The root of the page's tree. Qt keeps the interface in its own cache, so callers must not
    // delete it.
    static QAccessibleInterface* Page(CLumoDoc* document) {
        return QAccessible::queryAccessibleInterface(document->GetView());
    }
    static std::vector<Seen> Everything(CLumoDoc* document) {
        std::vector<Seen> seen;
        Walk(Page(document), [&](QAccessibleInterface* each) {
            seen.push_back({each->role(), each->text(QAccessible::Name)});
        });
        return seen;
    }
    // The first match depth first, or nullptr; the page object itself is not considered. An empty
    // name matches any name. The walk goes on after a match, so each search also repeats Walk's
    // checks on the whole tree.
    static QAccessibleInterface* Find(CLumoDoc* document, QAccessible::Role role,
                                      const QString& name = {}) {
        QAccessibleInterface* found = nullptr;
        Walk(Page(document), [&](QAccessibleInterface* each) {
            if (!found && each->role() == role &&
                (name.isEmpty() || each->text(QAccessible::Name) == name))
                found = each;
        });
        return found;
    }
    // The element must be on the active document's page, because that document's view is passed
    // along with it. A null element gives nullptr, which lets a test assert on the result alone.
    CElementAccessible* ObjectOf(CScreen* element) {
        return element ? CElementAccessible::Of(*element, *ActiveDoc()->GetView()) : nullptr;
    }
    // The key goes to whichever widget has the focus, so Activate must have run before.
    void Tab() {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        Settle();
    }
};

// Each style's page: its parts as objects with names, all inside the view.
class AccessiblePages : public Accessible, public ::testing::WithParamInterface<int> {};

TEST_P(AccessiblePages, EveryPartIsANamedObjectInsideTheView) {
    // The shop's pages keep their own names.
    const char* name = GetParam() == 4 ? "products" : GetParam() == 5 ? "basket" : "about us";
    StartNewSite("shop");
    QueueStyle(GetParam(), name);
    // This style asks for the shop's details while the page is made, so the answer has to be
    // waiting before the command runs.
    if (GetParam() == 5) {
        modal.QueueDialog([](QDialog& dialog) {
            Fill(dialog, "companyName", "Rosie's Teas");
            Press(dialog, "OK");
        });
    }
    Run(ID_FILE_NEW);
    // An empty products page has no product parts to check, so it gets one product.
    if (GetParam() == 4) {
        QueueProduct("Assam", "C100", "4.50");
        Run(ID_ADD_PRODUCT);
    }
    Settle();
    // Documents are looked up with underscores for spaces: "about us" is found as "about_us".
    CLumoDoc* home = DocNamed(QString(name).replace(' ', '_').toStdString());
    ASSERT_NE(home, nullptr) << Messages().join('\n').toStdString();
    // A fixed size makes the layout the same on each run. The pending events are handled before
    // any place is read, since the rectangles compared below are in screen coordinates and must
    // belong to the new size.
    home->GetView()->resize(1100, 900);
    QApplication::processEvents();
    QAccessibleInterface* page = Page(home);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->role(), QAccessible::Document);
    const QRect view = page->rect();

    std::set<QAccessible::Role> roles;
    Walk(page, [&](QAccessibleInterface* each) {
        roles.insert(each->role());
        EXPECT_TRUE(each->isValid());
        EXPECT_FALSE(each->text(QAccessible::Name).isEmpty()) << each->role();
        const QRect place = each->rect();
        EXPECT_FALSE(place.isEmpty()) << each->text(QAccessible::Name).toStdString();
        // Parts scrolled out of sight are excused by their offscreen state. For the rest it is
        // enough to overlap the view, because a part at the edge may be cut off.
        if (!each->state().offscreen) {
            EXPECT_TRUE(view.intersects(place)) << each->text(QAccessible::Name).toStdString();
        }
    });
    EXPECT_TRUE(roles.count(QAccessible::Link)) << "the navigation bar";
    EXPECT_NE(Find(home, QAccessible::Link, "home"), nullptr);
    if (GetParam() == 4) {
        EXPECT_TRUE(roles.count(QAccessible::Button));
    } else if (GetParam() != 5) {
        // Styles 0 to 3 reach this branch. With no name given, Find takes the first heading in
        // tree order, so that one has to be the level 1 heading.
        QAccessibleInterface* heading = Find(home, QAccessible::Heading);
        ASSERT_NE(heading, nullptr);
        EXPECT_EQ(heading->text(QAccessible::Description), "Heading level 1");
        EXPECT_TRUE(roles.count(QAccessible::EditableText));
    }
    if (GetParam() == 2 || GetParam() == 3) {
        EXPECT_TRUE(roles.count(QAccessible::Graphic));
    }
    // The editor never shows as an object of its own beside the text.
    EXPECT_EQ(page->childCount(),
              static_cast<int>(
                  CElementAccessible::ShownBelow(*home->GetPage(), *home->GetView()).size()));
}

// The end of Range is exclusive: styles 0 to 5 are run.
INSTANTIATE_TEST_SUITE_P(Styles, AccessiblePages, ::testing::Range(0, 6));

TEST_F(Accessible, ProductsAreNamedGroupsWithHeadingAndButton) {
    Shop(2);
    CLumoDoc* products = DocNamed("products");
    QAccessibleInterface* group = Find(products, QAccessible::Grouping, "Assam");
    ASSERT_NE(group, nullptr);
    std::vector<Seen> parts;
    // Direct children only. A part nested deeper inside the product's group would not be found by
    // the checks below.
    for (int i = 0; i < group->childCount(); ++i)
        parts.push_back({group->child(i)->role(), group->child(i)->text(QAccessible::Name)});
    // The name has to contain the part, not equal it, so "4.50" also matches a price shown with a
    // currency sign or a label.
    const auto has = [&](QAccessible::Role role, const QString& part) {
        return std::any_of(parts.begin(), parts.end(), [&](const Seen& seen) {
            return seen.role == role && seen.name.contains(part);
        });
    };
    EXPECT_TRUE(has(QAccessible::Heading, "Assam"));
    EXPECT_TRUE(has(QAccessible::Button, "Edit product"));
    EXPECT_TRUE(has(QAccessible::StaticText, "4.50"));
    EXPECT_TRUE(has(QAccessible::Graphic, "Assam")) << "a product's picture is named by it";
    // The picture of the published button is there, and says it acts on the web.
    QAccessibleInterface* basket = nullptr;
    for (int i = 0; i < group->childCount() && !basket; ++i) {
        if (group->child(i)->text(QAccessible::Name) == "Add to basket")
            basket = group->child(i);
    }
    ASSERT_NE(basket, nullptr);
    EXPECT_EQ(basket->role(), QAccessible::Button);
    EXPECT_EQ(basket->parent(), group);
    EXPECT_TRUE(basket->state().disabled);
    EXPECT_EQ(basket->text(QAccessible::Description), "Works on the published page");
    EXPECT_TRUE(group->rect().contains(basket->rect())) << "inside its card";
}

TEST_F(Accessible, CatalogueHoldsItsProductsAndAButtonThatAddsOne) {
    Shop(2);
    CLumoDoc* products = DocNamed("products");
    QAccessibleInterface* catalogue = Find(products, QAccessible::Grouping, "Products");
    ASSERT_NE(catalogue, nullptr);
    // Two products and the add button. This is an assert because the calls to child(2) below rely
    // on it.
    ASSERT_EQ(catalogue->childCount(), 3);
    EXPECT_EQ(catalogue->child(0)->text(QAccessible::Name), "Earl Grey");
    EXPECT_EQ(catalogue->child(1)->text(QAccessible::Name), "Assam");
    QAccessibleInterface* add = catalogue->child(2);
    EXPECT_EQ(add->role(), QAccessible::Button);
    EXPECT_EQ(add->text(QAccessible::Name), "Add a product");
    EXPECT_EQ(add->parent(), catalogue);
    EXPECT_TRUE(catalogue->rect().contains(add->rect()));
    // childAt takes screen coordinates, as rect() gives them, so the button's own centre must lead
    // back to the button.
    EXPECT_EQ(catalogue->childAt(add->rect().center().x(), add->rect().center().y()), add);
    // It stands where the picture is drawn, after the last card.
    auto* grid = dynamic_cast<CCatalogueScreen*>(products->FindObject("C101")->GetParent());
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(add->rect().size(), grid->GetAddPlace().size());
    EXPECT_FALSE(add->rect().intersects(catalogue->child(1)->rect()));

    // Press asks for a product, as a click does; the button moves on.
    QueueProduct("Darjeeling", "C102", "5.00");
    ASSERT_NE(add->actionInterface(), nullptr);
    add->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    Settle();
    // The new product takes index 2 and the button moves from 2 to 3. Comparing with the old
    // pointer checks that it is still the same object, so a screen reader resting on it does not
    // lose it.
    ASSERT_EQ(catalogue->childCount(), 4);
    EXPECT_EQ(catalogue->child(2)->text(QAccessible::Name), "Darjeeling");
    EXPECT_EQ(catalogue->child(3), add);
    EXPECT_FALSE(add->rect().intersects(catalogue->child(2)->rect()));

    // The keyboard on the catalogue is on its add button.
    EventRecord record;
    // The element given the focus is the catalogue, but the event has to name the button and the
    // catalogue must not claim the focus as well.
    products->GetView()->FocusElement(*grid);
    ASSERT_FALSE(record.Of(QAccessible::Focus).empty());
    EXPECT_EQ(record.Of(QAccessible::Focus).back(), add);
    EXPECT_FALSE(catalogue->state().focused);
}

TEST_F(Accessible, BasketLinesAreTextsAndItsButtonsSayTheyWorkWhenPublished) {
    StartNewSite("shop");
    QueueStyle(5);
    modal.QueueDialog([](QDialog& dialog) {
        // PayPal and postage are both set so that their button and line exist at first; the end of
        // the test takes them away again.
        dialog.findChild<QAbstractButton*>("payPal")->setChecked(true);
        Fill(dialog, "postage", "3.50");
        Press(dialog, "OK");
    });
    Run(ID_FILE_NEW);
    Settle();
    CLumoDoc* page = DocNamed("basket");
    ASSERT_NE(page, nullptr);
    auto* screen = dynamic_cast<CBasketScreen*>(page->FindObject("basketObj"));
    ASSERT_NE(screen, nullptr);
    QAccessibleInterface* basket = Find(page, QAccessible::Grouping, "Basket");
    ASSERT_NE(basket, nullptr);
    EXPECT_EQ(basket->actionInterface(), nullptr) << "the basket is no picture to change";
    // The literal is split because a hex escape takes in every hex digit that follows: unsplit,
    // \xa3 and the 3 of 3.50 would be read as one escape. The two bytes are the pound sign in
    // UTF-8.
    const QString delivery = QString::fromUtf8("Delivery: \xc2\xa3"
                                               "3.50");
    for (const QString& line : {QString("Your basket is empty."), QString("Product"), delivery,
                                QString::fromUtf8("Total: \xc2\xa3"
                                                  "3.50")}) {
        QAccessibleInterface* text = Find(page, QAccessible::StaticText, line);
        ASSERT_NE(text, nullptr) << line.toStdString();
        EXPECT_EQ(text->parent(), basket);
        EXPECT_TRUE(basket->rect().contains(text->rect())) << line.toStdString();
    }
    for (const QString& label : {QString("Pay with PayPal"), QString("Send order by e-mail")}) {
        QAccessibleInterface* button = Find(page, QAccessible::Button, label);
        ASSERT_NE(button, nullptr) << label.toStdString();
        EXPECT_TRUE(button->state().disabled);
        EXPECT_FALSE(button->state().focusable);
        EXPECT_EQ(button->text(QAccessible::Description), "Works on the published page");
        EXPECT_TRUE(basket->rect().contains(button->rect()));
    }
    // The bottom of the delivery line lies above the top of the button, so the two do not overlap
    // and read in that order.
    EXPECT_LT(Find(page, QAccessible::StaticText, delivery)->rect().bottom(),
              Find(page, QAccessible::Button, "Pay with PayPal")->rect().top());

    // Without PayPal and delivery, their objects go.
    screen->ApplyDetails({"Rosie's Teas", "rosie@example.org", false, 0});
    Settle();
    EXPECT_EQ(Find(page, QAccessible::Button, "Pay with PayPal"), nullptr);
    EXPECT_EQ(Find(page, QAccessible::StaticText, delivery), nullptr);
    EXPECT_NE(Find(page, QAccessible::Button, "Send order by e-mail"), nullptr);
}

// A page not yet shown is not on the screen: nothing of it may seem to be,
// or a screen reader would find it under the page in front.
TEST_F(Accessible, PageNotShownHasNothingOnTheScreen) {
    // Opened as the owner opens a site: the home page in front, the others
    // waiting to be shown.
    StartNewSite("shop");
    teashop::Copy(SiteFolder("teashop"));
    CloseSite();
    OpenSite("teashop");
    Settle();
    CLumoDoc* behind = DocNamed("products");
    ASSERT_NE(behind, nullptr) << Messages().join('\n').toStdString();
    // These two asserts secure the premise: if the products page were in front, the checks below
    // would be testing the wrong case.
    ASSERT_NE(behind, ActiveDoc());
    ASSERT_FALSE(behind->GetView()->isVisible());
    // Counts the visits, since a page without objects would otherwise pass every check inside the
    // walk.
    int seen = 0;
    Walk(Page(behind), [&](QAccessibleInterface* each) {
        ++seen;
        EXPECT_TRUE(each->state().invisible) << each->text(QAccessible::Name).toStdString();
        EXPECT_TRUE(each->state().offscreen) << each->text(QAccessible::Name).toStdString();
        // Still with a size, so that a screen reader asks its place once shown.
        EXPECT_FALSE(each->rect().isEmpty()) << each->text(QAccessible::Name).toStdString();
    });
    EXPECT_GT(seen, 3);
    // The counterpart for the page in front. Offscreen is not checked here, because parts of a
    // visible page may be scrolled out of sight.
    Walk(Page(ActiveDoc()), [&](QAccessibleInterface* each) {
        EXPECT_FALSE(each->state().invisible) << each->text(QAccessible::Name).toStdString();
    });
}

TEST_F(Accessible, TextReadsTypingCaretAndSelectionAndHidesTheEditor) {
    StartNewSite("shop", 0);
    Activate();
    CLumoDoc* home = ActiveDoc();
    CTextScreen* heading = Text(home, "heading");
    ASSERT_NE(heading, nullptr);
    CElementAccessible* object = ObjectOf(heading);
    ASSERT_NE(object, nullptr);
    QAccessibleTextInterface* text = object->textInterface();
    ASSERT_NE(text, nullptr);

    EventRecord record;
    CTextEditor* editor = heading->BeginEditing();
    ASSERT_NE(editor, nullptr);
    // With everything selected, the first key replaces the old heading, so the text is exactly
    // what is typed.
    editor->selectAll();
    QTest::keyClicks(editor, "Fine teas");
    Settle();
    EXPECT_EQ(text->text(0, -1), "Fine teas");
    EXPECT_EQ(object->text(QAccessible::Name), "Fine teas");
    // "Fine teas" has nine characters and the caret stands behind the last one.
    EXPECT_EQ(text->cursorPosition(), 9);
    EXPECT_EQ(record.inserted, "Fine teas");
    EXPECT_FALSE(record.Of(QAccessible::TextCaretMoved).empty());
    for (auto* each : record.Of(QAccessible::TextCaretMoved))
        EXPECT_EQ(each, object);
    // Qt says nothing of the editor: the text is the one object typed into.
    EXPECT_FALSE(QAccessible::queryAccessibleInterface(editor)->isValid());

    // The end offset is exclusive: 0 to 4 covers the four letters of "Fine".
    text->setSelection(0, 0, 4);
    // Starting from -1 makes the comparison fail if selection() leaves the values unwritten.
    int start = -1, end = -1;
    text->selection(0, &start, &end);
    EXPECT_EQ(std::make_pair(start, end), std::make_pair(0, 4));
    EXPECT_EQ(text->text(start, end), "Fine");
    const QRect first = text->characterRect(0);
    EXPECT_TRUE(object->rect().contains(first.center()));
    // A round trip from offset to place and back. Offset 5 is the "t" of "teas", after four
    // letters and a space.
    EXPECT_EQ(text->offsetAtPoint(text->characterRect(5).center()), 5);

    // The focus leaves: the selection is no more, the text stays.
    Tab();
    EXPECT_EQ(text->selectionCount(), 0);
    EXPECT_EQ(text->text(0, -1), "Fine teas");
    EXPECT_TRUE(text->characterRect(0).isValid());
}

TEST_F(Accessible, EditsThroughTheObjectLandInThePageAndUndo) {
    StartNewSite("shop", 0);
    Activate();
    CTextScreen* heading = Text(ActiveDoc(), "heading");
    ASSERT_NE(heading, nullptr);
    heading->BeginEditing()->setPlainText("Our teas");
    Tab(); // not edited any more
    ASSERT_EQ(heading->GetEditor(), nullptr);
    auto* editable = ObjectOf(heading)->editableTextInterface();
    ASSERT_NE(editable, nullptr);

    EventRecord record;
    // In "Our teas" the word "teas" fills offsets 4 to 7, and 8 is the exclusive end. The
    // replacement is announced as a removal and an insertion, yet a single undo below restores the
    // whole word.
    editable->replaceText(4, 8, "coffees");
    EXPECT_EQ(heading->GetShownText(), "Our coffees");
    EXPECT_EQ(record.inserted, "coffees");
    EXPECT_FALSE(record.Of(QAccessible::TextRemoved).empty());
    Run(ID_EDIT_UNDO);
    EXPECT_EQ(heading->GetShownText(), "Our teas");

    // While edited, the change goes through the editor and undoes alike.
    CTextEditor* editor = heading->BeginEditing();
    ASSERT_NE(editor, nullptr);
    // The same interface object is used as before editing began, so it has to notice that an
    // editor is now open. The trailing space is part of the insertion, giving "All Our teas".
    editable->insertText(0, "All ");
    EXPECT_EQ(editor->toPlainText(), "All Our teas");
    Run(ID_EDIT_UNDO);
    EXPECT_EQ(heading->GetShownText(), "Our teas");
}

TEST_F(Accessible, PressDoesWhatAClickDoes) {
    Shop(1);
    CLumoDoc* products = DocNamed("products");
    QAccessibleInterface* home = Find(products, QAccessible::Link, "home");
    ASSERT_NE(home, nullptr);
    ASSERT_NE(home->actionInterface(), nullptr);
    home->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    Settle();
    EXPECT_EQ(ActiveDoc(), DocNamed("home"));

    // The products page is now behind the home page, and its button must still act. The shop's
    // sole product is Earl Grey, so this is the button that renames it.
    QAccessibleInterface* box = Find(products, QAccessible::Button, "Edit product");
    ASSERT_NE(box, nullptr);
    modal.QueueDialog([](QDialog& dialog) {
        Fill(dialog, "productName", "Assam Gold");
        Press(dialog, "OK");
    });
    box->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    Settle();
    EXPECT_NE(Find(products, QAccessible::Grouping, "Assam Gold"), nullptr);
}

TEST_F(Accessible, FocusIsToldAsTabAndClicksMoveIt) {
    Shop(2);
    CLumoView& view = *DocNamed("products")->GetView();
    EventRecord record;
    std::vector<CScreen*> reached;
    // Six presses, to pass through several kinds of element. A step may announce more than one
    // focus event, so the latest is what has to match the focused element.
    for (int i = 0; i < 6; ++i) {
        Tab();
        CScreen* focused = view.GetFocusedElement();
        ASSERT_NE(focused, nullptr);
        reached.push_back(focused);
        ASSERT_FALSE(record.Of(QAccessible::Focus).empty());
        EXPECT_EQ(record.Of(QAccessible::Focus).back(), ObjectOf(focused))
            << record.Of(QAccessible::Focus).back()->text(QAccessible::Name).toStdString() << " / "
            << focused->GetClassName() << " " << focused->ReadAttribute("NAME");
        EXPECT_TRUE(ObjectOf(focused)->state().focused);
    }
    // At least four different elements in six steps: a focus that stayed put or swung between two
    // would satisfy the checks in the loop.
    EXPECT_GT(std::set<CScreen*>(reached.begin(), reached.end()).size(), 3u);

    // A click into a text tells of it too.
    CScreen* description = DocNamed("products")->FindObject("C100description");
    ASSERT_NE(description, nullptr);
    // rect() is in screen coordinates, while mouseClick wants a point inside the widget it is
    // given, hence the mapping. The viewport is clicked because a scroll area gets its mouse
    // events there.
    const QPoint at = CElementAccessible::Of(*description)->rect().center();
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.viewport()->mapFromGlobal(at));
    Settle();
    EXPECT_EQ(record.Of(QAccessible::Focus).back(), ObjectOf(description));
}

TEST_F(Accessible, ObjectsGoWithADeletedProductAndComeBackWithUndo) {
    Shop(2);
    CLumoDoc* products = DocNamed("products");
    auto* product = dynamic_cast<CProductScreen*>(products->FindObject("C100"));
    ASSERT_NE(product, nullptr);
    // Ids are kept instead of pointers because the objects may be destroyed later. An id can still
    // be looked up then, while a kept pointer could not be touched.
    std::vector<QAccessible::Id> ids;
    QAccessibleInterface* group = ObjectOf(product);
    ASSERT_NE(group, nullptr);
    ids.push_back(QAccessible::uniqueId(group));
    for (int i = 0; i < group->childCount(); ++i)
        ids.push_back(QAccessible::uniqueId(group->child(i)));
    // Taken while the product still exists: after the deletion, group may no longer be used to
    // reach its parent.
    QAccessibleInterface* catalogue = group->parent();
    const int before = catalogue->childCount();

    // Deleting asks for confirmation, so the answer has to be queued first.
    modal.QueueAnswer(platform::Answer::Ok);
    product->DeleteAsked();
    Settle();
    EXPECT_EQ(catalogue->childCount(), before - 1);
    EXPECT_EQ(Find(products, QAccessible::Grouping, "Earl Grey"), nullptr);
    Everything(products); // walks the whole tree: nothing dangles

    Run(ID_EDIT_UNDO);
    Settle();
    // Found again by name, not through the old group pointer, since undo may have built a new
    // object.
    QAccessibleInterface* back = Find(products, QAccessible::Grouping, "Earl Grey");
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->isValid());
    EXPECT_FALSE(back->rect().isEmpty());

    // Closing the page lets go of every object of it.
    CloseSite();
    Settle();
    // These ids date from before the deletion. Either outcome will do: Qt no longer knows the id,
    // or the object is still there but reports itself invalid.
    for (QAccessible::Id id : ids) {
        QAccessibleInterface* left = QAccessible::accessibleInterface(id);
        EXPECT_TRUE(!left || !left->isValid());
    }
}

} // namespace
