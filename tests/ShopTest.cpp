// The shop as its owner builds it: a catalogue page with products entered in
// the product dialog, edited and deleted from their click boxes, a basket
// page with the e-commerce details, all saved and opened again.
#include "elements/ImageScreen.h"
#include "elements/TextEditor.h"
#include "elements/TextScreen.h"
#include "model/AppServices.h"
#include "model/PageWidths.h"
#include "publish/look/ShopLook.h"
#include "shell/ChildFrame.h"
#include "shell/CommandIds.h"
#include "shell/DocManager.h"
#include "shell/LumoDoc.h"
#include "shell/MainFrame.h"
#include "shop/BasketScreen.h"
#include "shop/CatalogueScreen.h"
#include "shop/ProductScreen.h"
#include "tests/support/DialogDriving.h"
#include "tests/support/PhoneWidth.h"
#include "tests/support/ShellFixture.h"
#include "tests/support/TeaShop.h"
#include "tests/support/TestPictures.h"
#include "tests/support/TextAccess.h"

#include <QAbstractButton>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTest>
#include <map>

namespace {

// Compared word for word with what the shell shows, line break included.
const char kDuplicateCode[] = "This code has already been assigned to another product in your "
                              "catalogue.\nPlease enter a replacement code.";

// Commands are driven through the shell, and many of them open a dialog before they return. The
// helpers therefore queue the dialog's script first and run the command second.
class Shop : public ShellFixture {
protected:
    void AddPage(int style, const QString& name) {
        // The new-page command asks for a style and a name while it runs, so the reply has to be
        // waiting before Run is called.
        QueueStyle(style, name);
        Run(ID_FILE_NEW);
    }
    // A site "shop" with a catalogue page "products".
    void StartShop() {
        StartNewSite("shop");
        // Style 4 gives the page that holds the catalogue element "cat"; the basket tests below
        // use 5.
        AddPage(4, "products");
        ASSERT_NE(Catalogue(), nullptr);
    }
    CCatalogueScreen* Catalogue() {
        // Looked up afresh on each call, so it is right again after a site has been closed and
        // reopened. Null means that the page, the element or the expected type is absent.
        CLumoDoc* page = DocNamed("products");
        return page ? dynamic_cast<CCatalogueScreen*>(page->FindObject("cat")) : nullptr;
    }
    void QueueCancel() {
        modal.QueueDialog([](QDialog& dialog) { Press(dialog, "&Cancel"); });
    }
    // The price is the text a user would type, read in the current locale: "9.99" in British,
    // "9,99" in German. An empty code leaves the choice of one to the shop.
    void AddProduct(const QString& name, const QString& code, const QString& price) {
        QueueProduct(name, code, price);
        Run(ID_ADD_PRODUCT);
    }
    std::vector<CProductScreen*> Products() {
        // Every child of the catalogue gets an entry, in document order. A child that is not a
        // product appears as null, so the size checks count it as well.
        std::vector<CProductScreen*> products;
        for (CScreen* child : Catalogue()->GetChildren().DocumentOrder())
            products.push_back(dynamic_cast<CProductScreen*>(child));
        return products;
    }
    QString Shown(const std::string& part) {
        // An element is named by its product's code followed by the part, such as A100price. When
        // there is no such text element the result is an empty string, the same as for an empty
        // text.
        CLumoDoc* page = DocNamed("products");
        auto* text = page ? dynamic_cast<CTextScreen*>(page->FindObject(part)) : nullptr;
        return text ? ShownText(*text) : QString();
    }
    // Reads the file on disk, so edits show up here only after ID_FILE_SAVE has run.
    QString CatalogueFile() { return ReadFile(SiteFolder("shop") + "/CatalogueData.xml"); }
};

TEST_F(Shop, EmptyCatalogueSavesTwoLines) {
    StartShop();
    Run(ID_FILE_SAVE);
    EXPECT_EQ(CatalogueFile(), "<CATALOGUE>\r\n</CATALOGUE>\r\n");
    // The page's file holds only a reference; the products themselves are written to
    // CatalogueData.xml.
    EXPECT_TRUE(ReadFile(SiteFolder("shop") + "/products.xml")
                    .contains("<CATALOGUE NAME=\"cat\" VALUE=\"CatalogueData.xml\"/>\r\n"));
}

TEST_F(Shop, ProductsSavedAndOpenedAgainInOrder) {
    StartShop();
    // With no code typed the product is named product0, and that name serves as its order code and
    // as the start of its elements' names.
    AddProduct("Pot", "", "5");
    EXPECT_EQ(Products().size(), 1u);
    EXPECT_EQ(Products()[0]->GetAttribute("NAME"), "product0");
    // The attribute counts pence, so the "5" typed for five pounds is stored as 500.
    EXPECT_EQ(Products()[0]->GetAttribute("PRICE"), "500");
    EXPECT_EQ(Shown("product0code"), "Order code: product0");
    EXPECT_EQ(Shown("product0shortname"), "Pot");
    // With pence at once, as after the site is opened again.
    EXPECT_EQ(Shown("product0price"), QString::fromUtf8("\xc2\xa3"
                                                        "5.00"));
    AddProduct("Tea pot", "A100", "9.99");
    auto* description =
        dynamic_cast<CTextScreen*>(DocNamed("products")->FindObject("A100description"));
    ASSERT_NE(description, nullptr);
    description->BeginEditing()->setPlainText("Blue china tea pot\nholds six cups");

    // The description's editor has not been closed. Its text is expected in the file all the same,
    // so saving has to take in what is still being edited.
    Run(ID_FILE_SAVE);
    // The whole file is compared, so line ends, attribute order and empty image attributes all
    // count. The line break in the second description is written as a carriage return followed by
    // <BR/>, and the untouched prompt of the first is saved as ordinary text.
    EXPECT_EQ(CatalogueFile(),
              "<CATALOGUE>\r\n"
              "<PRODUCT NAME=\"product0\" PRICE=\"500\" CURRENCY=\"POUNDS\">\r\n"
              "<TEXT NAME=\"shortname\">Pot</TEXT>\r\n"
              "<IMAGE NAME=\"image\" SRC=\"\" STATIC=\"\"/>\r\n"
              "<TEXT NAME=\"description\"><P>\r\nClick here to edit product description</P>\r\n"
              "</TEXT>\r\n"
              "</PRODUCT>\r\n"
              "<PRODUCT NAME=\"A100\" PRICE=\"999\" CURRENCY=\"POUNDS\">\r\n"
              "<TEXT NAME=\"shortname\">Tea pot</TEXT>\r\n"
              "<IMAGE NAME=\"image\" SRC=\"\" STATIC=\"\"/>\r\n"
              "<TEXT NAME=\"description\"><P>\r\nBlue china tea pot\r<BR/>holds six cups</P>\r\n"
              "</TEXT>\r\n"
              "</PRODUCT>\r\n"
              "</CATALOGUE>\r\n");

    CloseSite();
    // From here everything is looked up again through Catalogue and Products; the description
    // pointer from before the close must not be used any more.
    OpenSite("shop");
    ASSERT_NE(Catalogue(), nullptr);
    ASSERT_EQ(Products().size(), 2u);
    EXPECT_EQ(Products()[0]->GetAttribute("NAME"), "product0");
    // The pound sign is given as its two UTF-8 bytes. The literal is split after it because a hex
    // escape takes in every hex digit that follows: joined, "\xa35" would be read as one escape.
    EXPECT_EQ(Shown("product0price"), QString::fromUtf8("\xc2\xa3"
                                                        "5.00"));
    EXPECT_EQ(Shown("A100shortname"), "Tea pot");
    EXPECT_EQ(Shown("A100description"), "Blue china tea pot\nholds six cups");
}

TEST_F(Shop, PriceIsStoredInPenceWhateverTheLocaleWrites) {
    StartShop();
    // Copies the default in force now, so the German one lasts only while the two products are
    // entered.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    AddProduct("Pot", "A100", "9,99");
    AddProduct("Cup", "B200", "0,5");
    QLocale::setDefault(before);
    ASSERT_EQ(Products().size(), 2u);
    EXPECT_EQ(Products()[0]->GetAttribute("PRICE"), "999");
    // Half a pound is 50 pence, written with at least three digits: one for the pounds and two for
    // the pence. The "9,99" above needs no padding and becomes 999.
    EXPECT_EQ(Products()[1]->GetAttribute("PRICE"), "050");
    // The British or other earlier locale is back by now, yet the comma stays: the card keeps the
    // text made when the product was entered.
    EXPECT_EQ(Shown("A100price"), QString::fromUtf8("\xc2\xa3"
                                                    "9,99"));
}

TEST_F(Shop, CodesAreUniqueOnAddAndOnEdit) {
    StartShop();
    AddProduct("Pot", "A100", "5");
    // A visitor would get the one for the other: spaces are no part of a code.
    QueueProduct("Cup", "A100 ", "2");
    // Answers the second showing within the same command: "A100 " was refused as a duplicate, the
    // dialog came up again, and this code is taken. Its spaces are dropped, so the element below
    // is found as B200code.
    QueueProduct("Cup", " B200 ", "2"); // shown again after the message
    Run(ID_ADD_PRODUCT);
    EXPECT_EQ(Messages(), QStringList{kDuplicateCode});
    ASSERT_EQ(Products().size(), 2u);
    EXPECT_NE(DocNamed("products")->FindObject("B200code"), nullptr);

    // Keeping its own code is fine; taking another product's is not.
    QueueProduct("Big pot", "A100", "6");
    // Opens the dialog of the product itself. Its own code must not count as a duplicate, so the
    // message count stays at the 1 left from adding.
    ClickBox("A100");
    EXPECT_EQ(Messages().size(), 1);
    QueueProduct("Big pot", "B200", "6");
    // Again two entries for one click: B200 belongs to the other product and brings the second
    // message, then C300 is accepted.
    QueueProduct("Big pot", "C300", "6");
    ClickBox("A100");
    EXPECT_EQ(Messages().size(), 2);
    for (const char* part :
         {"C300code", "C300shortname", "C300image", "C300description", "C300price", "A100clickbox"})
        EXPECT_NE(DocNamed("products")->FindObject(part), nullptr) << part;
    // The parts take the new code in their names and nothing stays behind under the old one. The
    // click box is the exception: the list above looks for it as A100clickbox.
    EXPECT_EQ(DocNamed("products")->FindObject("A100code"), nullptr);
    EXPECT_EQ(Shown("C300shortname"), "Big pot");
}

TEST_F(Shop, CancelledNewProductLeavesTheCatalogue) {
    StartShop();
    AddProduct("Pot", "", "5");
    // Cancelling means different things in the two halves: for a product just being added it
    // removes the new product, for an existing one it changes nothing.
    QueueCancel();
    Run(ID_ADD_PRODUCT);
    EXPECT_EQ(Products().size(), 1u);
    QueueCancel();
    ClickBox(Products()[0]->GetAttribute("NAME"));
    EXPECT_EQ(Products().size(), 1u);
}

TEST_F(Shop, ProductDeletedFromItsClickBoxLeavesThePage) {
    StartShop();
    AddProduct("Pot", "A100", "5");
    AddProduct("Cup", "B200", "2");
    // The product goes while its description is being typed into.
    auto* typedInto =
        dynamic_cast<CTextScreen*>(DocNamed("products")->FindObject("A100description"));
    ASSERT_NE(typedInto, nullptr);
    // BeginEditing puts the editor on this element and returns it. The pointer is kept to see what
    // becomes of it when its owner is deleted.
    CTextEditor* editor = typedInto->BeginEditing();
    ASSERT_NE(editor, nullptr);
    editor->insertPlainText("Half typed");
    modal.QueueDialog([](QDialog& dialog) { Press(dialog, "&Delete Product"); });
    modal.QueueAnswer(platform::Answer::Ok);
    ClickBox("A100");
    ASSERT_EQ(Products().size(), 1u);
    EXPECT_EQ(Products()[0]->GetAttribute("NAME"), "B200");
    // Deleting the product has to release the editor. Left attached, it would go on pointing to an
    // element that is no longer in the catalogue.
    EXPECT_EQ(editor->GetOwner(), nullptr);
    EXPECT_FALSE(editor->isVisible());
    auto* other = dynamic_cast<CTextScreen*>(DocNamed("products")->FindObject("B200description"));
    ASSERT_NE(other, nullptr);
    // The same editor object serves the next description, so it must have come through the
    // deletion usable.
    EXPECT_EQ(other->BeginEditing(), editor);
    editor->setPlainText("Bone china");
    Run(ID_FILE_SAVE);
    EXPECT_FALSE(CatalogueFile().contains("A100"));
    // The text belonged to the deleted product and must be dropped with it, not carried over to
    // B200 along with the editor.
    EXPECT_FALSE(CatalogueFile().contains("Half typed"));
    EXPECT_TRUE(CatalogueFile().contains("Bone china"));
}

// Where an element stands on the page.
QRect PageRect(const CScreen& screen) {
    // Offsets are taken from the page, so elements with different parents can be compared. QRect's
    // right and bottom name the last pixel inside: a height of 50 from 100 has its bottom at 149.
    return QRect(screen.GetAbsoluteOffset(), screen.GetSize());
}

// The catalogue as the published grid lays it out at a desktop width:
// three cards to a row in the order of the products, rows one under the
// other, and the picture that adds a product in the slot after the last.
TEST_F(Shop, ProductsStandInThePublishedGridOfCards) {
    StartShop();
    // Both figures come from the look used for publishing. The assertion pins the three columns
    // because the counts 0, 1, 3 and 4 are chosen for them: no card, a part row, a full row and
    // one card more.
    const int columns = shop_look::CardsPerRow(page_widths::kPage);
    ASSERT_EQ(columns, 3);
    const int card = shop_look::CardWidthIn(page_widths::kPage);
    int added = 0;
    for (const int count : {0, 1, 3, 4}) {
        // added carries over from round to round, so only the missing products are entered: one,
        // then two, then one more.
        for (; added < count; ++added)
            AddProduct("Tea " + QString::number(added), "T" + QString::number(added), "2");
        const std::vector<CProductScreen*> products = Products();
        ASSERT_EQ(static_cast<int>(products.size()), count);
        const QPoint grid = Catalogue()->GetAbsoluteOffset();
        const auto slotLeft = [&](int slot) {
            // The remainder gives the column. With three columns, slot 4 stands in column 1, one
            // card and one gap to the right of the grid's edge.
            return grid.x() + (slot % columns) * (card + shop_look::kCardGap);
        };
        int rowTop = 0;
        for (int i = 0; i < count; ++i) {
            const QRect place = PageRect(*products[static_cast<std::size_t>(i)]);
            EXPECT_EQ(products[static_cast<std::size_t>(i)]->GetAttribute("NAME"),
                      "T" + std::to_string(i));
            EXPECT_EQ(place.x(), slotLeft(i)) << count << " products, card " << i;
            EXPECT_EQ(place.width(), card);
            // The first card of each row sets the height that the others in the row must share.
            // Starting rowTop at 0 also demands that the first row lies below the top of the page.
            if (i % columns == 0) {
                EXPECT_GT(place.y(), rowTop) << "a new row under the last";
                rowTop = place.y();
            }
            EXPECT_EQ(place.y(), rowTop) << "a row's cards stand side by side";
        }
        // GetAddPlace is measured from the catalogue's own corner; moving it by the grid's offset
        // makes it comparable with the cards.
        const QRect add = Catalogue()->GetAddPlace().translated(grid);
        EXPECT_EQ(add.x(), slotLeft(count)) << count;
        // With 1 or 4 products the last row has room, so the add picture stands beside the last
        // card. With 0 or 3 there is none, and it starts a row of its own.
        if (count % columns != 0)
            EXPECT_EQ(add.y(), rowTop) << count;
        else
            EXPECT_GT(add.y(), rowTop) << count;
        // The add picture is what a click there reaches; the gap between cards adds nothing.
        EXPECT_EQ(Catalogue()->HitTest(Catalogue()->GetOffset().x() + add.center().x() - grid.x(),
                                       Catalogue()->GetOffset().y() + add.center().y() - grid.y()),
                  Catalogue());
    }
    const QRect first = PageRect(*Products()[0]);
    // Between the introduction and the grid the larger of their margins, as
    // the browser collapses them.
    const CScreen* introduction = DocNamed("products")->FindObject("introduction");
    ASSERT_NE(introduction, nullptr);
    // The 1 is taken off because bottom() is the last row inside the introduction: ending at 149
    // with a card at 170 leaves 170 - 149 - 1 = 20 pixels between them.
    EXPECT_EQ(first.top() - PageRect(*introduction).bottom() - 1, shop_look::kCatalogueMargin);
    const QPoint between(first.right() + shop_look::kCardGap / 2, first.center().y());
    // HitTest expects a point measured from the catalogue's parent, and the absolute offset less
    // the catalogue's own offset is where that parent begins.
    const QPoint parent = Catalogue()->GetAbsoluteOffset() - Catalogue()->GetOffset();
    EXPECT_EQ(Catalogue()->HitTest(between.x() - parent.x(), between.y() - parent.y()), nullptr);
}

// At a phone's width the published grid has one column: each card as wide as
// the phone's content, one under the other; back at a desktop's width, three
// to a row again.
TEST_F(Shop, AtAPhonesWidthEachCardTakesTheWholeWidth) {
    StartShop();
    AddProduct("Assam", "A1", "2");
    AddProduct("Darjeeling", "D1", "3");
    {
        // The phone's width holds as long as this object lives. The braces end it, and the checks
        // after them need the desktop layout back.
        PhoneWidth phone(*ActiveDoc()->GetPage());
        const QRect first = PageRect(*Products()[0]);
        const QRect second = PageRect(*Products()[1]);
        EXPECT_EQ(first.width(), page_look::kPhoneContentWidth);
        EXPECT_EQ(second.x(), first.x());
        EXPECT_GE(second.y(), first.bottom());
        const QRect description = PageRect(*Catalogue()->FindObject("A1description"));
        EXPECT_GT(description.width(), shop_look::CardWidthIn(page_widths::kPage) - 34);
        EXPECT_LE(description.right(), first.right());
    }
    EXPECT_EQ(PageRect(*Products()[0]).width(), shop_look::CardWidthIn(page_widths::kPage));
    // Equal tops mean the two cards share a row again, where the phone had them one under the
    // other.
    EXPECT_EQ(PageRect(*Products()[1]).y(), PageRect(*Products()[0]).y());
}

// A card shows its parts as the published one, in its order, inside it,
// and none of the editor's old labels.
TEST_F(Shop, CardShowsItsPartsInThePublishedOrderWithoutLabels) {
    StartShop();
    AddProduct("Earl Grey", "A100", "4.50");
    CLumoDoc* page = DocNamed("products");
    const QRect card = PageRect(*Products()[0]);
    std::vector<QRect> parts;
    // The order of this list is the order expected down the card, and the click box is added last.
    // The description has index 4, which is used by number further down, so a part put in before
    // it moves that index.
    for (const char* part : {"image", "shortname", "code", "price", "description"}) {
        CScreen* shown = page->FindObject(std::string("A100") + part);
        ASSERT_NE(shown, nullptr) << part;
        parts.push_back(PageRect(*shown));
        EXPECT_TRUE(card.contains(parts.back())) << part;
    }
    CScreen* clickBox = page->FindObject("A100clickbox");
    ASSERT_NE(clickBox, nullptr);
    parts.push_back(PageRect(*clickBox));
    EXPECT_TRUE(card.contains(parts.back()));
    // Starts at the second part, as each is compared with the one above it.
    for (std::size_t i = 1; i < parts.size(); ++i)
        EXPECT_GE(parts[i].top(), parts[i - 1].bottom()) << "part " << i;
    // The button stands between the description and the click box.
    EXPECT_GE(parts.back().top() - parts[4].bottom(), shop_look::kButtonMinHeight);

    EXPECT_EQ(Shown("A100code"), "Order code: A100");
    // Walks every element of the page, not just the card, and succeeds if any text begins with one
    // of the old labels. Elements that hold no text are passed over.
    EXPECT_FALSE(page->GetPageRoot()->AnyInTree([](const CScreen& each) {
        const auto* text = dynamic_cast<const CTextScreen*>(&each);
        if (!text)
            return false;
        const QString shown = QString::fromStdString(text->GetText());
        return shown.startsWith("Product Code:") || shown.startsWith("Product Name:") ||
               shown.startsWith("Product Description:") || shown.startsWith("Price:");
    }));
}

// A site saved before the cards opens to the same products and saves its
// catalogue byte for byte as it was.
TEST_F(Shop, SavedCatalogueOpensAndSavesUnchanged) {
    StartNewSite("shop");
    CloseSite();
    teashop::Copy(SiteFolder("teashop"));
    // The bytes are read before the site is opened, so nothing that opening or saving writes can
    // get into the reference.
    const QByteArray before = teashop::ReadAll(SiteFolder("teashop") + "/CatalogueData.xml");
    OpenSite("teashop");
    ASSERT_NE(DocNamed("products"), nullptr);
    EXPECT_EQ(Shown("A100shortname"), "Tea pot");
    EXPECT_EQ(Shown("B200price"), QString::fromUtf8("\xc2\xa3"
                                                    "4.50"));
    Run(ID_FILE_SAVE);
    // Compared as raw bytes, so a changed line end or attribute order fails as surely as a lost
    // product.
    EXPECT_EQ(teashop::ReadAll(SiteFolder("teashop") + "/CatalogueData.xml"), before);
}

// A camera's photograph is drawn as the published card shows it, so the
// product's name, price and description stay beside it on screen.
TEST_F(Shop, LargeProductPhotoIsDrawnAtTheCardsWidth) {
    StartShop();
    AddProduct("Earl Grey", "A100", "4.50");
    const QString photo = QDir(home.path()).filePath("camera/IMG_0001.jpg");
    ASSERT_TRUE(testpictures::WriteJpeg(photo, QSize(4000, 3000)));
    auto* image = dynamic_cast<CImageScreen*>(DocNamed("products")->FindObject("A100image"));
    ASSERT_NE(image, nullptr);
    // Clicking the picture asks for a file, so the photograph has to be queued before OnClick.
    modal.QueueFile(photo);
    image->OnClick();
    Settle();
    ASSERT_NE(image->GetImage(), nullptr);
    // The picture is kept in full; only the size of the element that draws it is limited.
    EXPECT_EQ(image->GetImage()->size(), QSize(4000, 3000));
    // As wide as the card's inside lets the published copy be.
    const int inside = shop_look::CardWidthIn(page_widths::kPage) -
                       2 * (shop_look::kCardPadding + shop_look::kCardBorder);
    // Padding and border are taken off on both sides of the card, and the narrower of that room
    // and the published copy's width decides.
    const int width = std::min(page_widths::kProductCard, inside);
    // 4000 by 3000 is four to three, so the height is three quarters of the width: a width of 200
    // would give 150.
    EXPECT_EQ(image->GetSize(), QSize(width, width * 3 / 4));
    EXPECT_LE(Catalogue()->GetSize().width(), page_widths::kPage);
    EXPECT_LT(Products().front()->GetSize().height(), 600);
    {
        // A phone's wider card takes the whole published copy.
        PhoneWidth phone(*ActiveDoc()->GetPage());
        EXPECT_EQ(image->GetSize(),
                  QSize(page_widths::kProductCard, page_widths::kProductCard * 3 / 4));
    }
    EXPECT_EQ(image->GetSize(), QSize(width, width * 3 / 4));
}

// The description's prompt is typed over, in a new product and in one
// opened again with the prompt still in it.
TEST_F(Shop, DescriptionPromptIsSelectedWholeWhenEditingStarts) {
    StartShop();
    AddProduct("Earl Grey", "A100", "4.50");
    for (const bool reopened : {false, true}) {
        // The second round sees the prompt as it came back from the file, where it is saved as
        // ordinary text, and it must still be recognised as the default.
        if (reopened) {
            Run(ID_FILE_SAVE);
            CloseSite();
            OpenSite("shop");
        }
        CTextScreen* description = Text(DocNamed("products"), "A100description");
        ASSERT_NE(description, nullptr);
        EXPECT_TRUE(description->ShowsDefaultText()) << reopened;
        CTextEditor* editor = description->BeginEditing();
        ASSERT_NE(editor, nullptr);
        // With the whole prompt selected, the first key typed replaces it.
        EXPECT_EQ(editor->textCursor().selectedText(), CProductScreen::kDescriptionPrompt);
        // Ends the editing with nothing typed, so the prompt is still in place when the next round
        // saves it.
        editor->Detach();
    }
}

TEST_F(Shop, BasketAsksForDetailsWithTheDefaultAddress) {
    StartNewSite("shop1");
    QString shownAddress;
    QueueStyle(5);
    modal.QueueDialog([&](QDialog& dialog) {
        // The text is copied out while the script runs, because it is compared only after the
        // command has returned and the dialog is closed.
        shownAddress = dialog.findChild<QLineEdit*>("address")->text();
        Press(dialog, "&Cancel");
    });
    Run(ID_FILE_NEW);
    CLumoDoc* basketPage = DocNamed("basket");
    ASSERT_NE(basketPage, nullptr);
    EXPECT_EQ(shownAddress, "orders@shop1.skyvane.example");
    Run(ID_FILE_SAVE);
    // The default address was offered but the dialog was cancelled, so the file has an empty
    // RECIPIENT.
    EXPECT_TRUE(
        ReadFile(SiteFolder("shop1") + "/basket.xml")
            .contains("<BASKET NAME=\"basketObj\" MODE=\"LIST\" VALUE=\"CatalogueData.xml\" "
                      "COMPANYNAME=\"\" RECIPIENT=\"\"/>\r\n"));

    // Only the company name is filled in. The default address is offered again, and OK now stores
    // it along with the name.
    modal.QueueDialog([](QDialog& dialog) {
        Fill(dialog, "companyName", "Rosie's Tea Rooms");
        Press(dialog, "OK");
    });
    Run(ID_EDIT_ECOMMERCE);
    Run(ID_FILE_SAVE);
    EXPECT_TRUE(ReadFile(SiteFolder("shop1") + "/basket.xml")
                    .contains("COMPANYNAME=\"Rosie's Tea Rooms\" "
                              "RECIPIENT=\"orders@shop1.skyvane.example\"/>"));
    EXPECT_FALSE(Enabled(ID_ADD_PRODUCT));
    EXPECT_TRUE(Enabled(ID_EDIT_ECOMMERCE));
    // The basket names the catalogue file in its VALUE, but saving the basket does not create it.
    EXPECT_FALSE(QFile::exists(SiteFolder("shop1") + "/CatalogueData.xml")); // no catalogue page
}

// PayPal and the delivery charge are kept in the basket page's file, only
// when set, and come back when the site is opened again.
TEST_F(Shop, BasketKeepsPayPalAndDeliveryCharge) {
    StartNewSite("shop1");
    QueueStyle(5);
    modal.QueueDialog([](QDialog& dialog) {
        Fill(dialog, "address", "rosie@example.org");
        auto* payPal = dialog.findChild<QAbstractButton*>("payPal");
        ASSERT_NE(payPal, nullptr);
        payPal->setChecked(true);
        Fill(dialog, "postage", "3.50");
        Press(dialog, "OK");
    });
    Run(ID_FILE_NEW);
    Run(ID_FILE_SAVE);
    const QString file = SiteFolder("shop1") + "/basket.xml";
    EXPECT_TRUE(ReadFile(file).contains(
        "COMPANYNAME=\"\" RECIPIENT=\"rosie@example.org\" PAYPAL=\"TRUE\" POSTAGE=\"350\"/>\r\n"));

    CloseSite();
    OpenSite("shop1");
    // Both start at values the checks below reject, so the test also fails if the dialog never
    // opens.
    bool shownTicked = false;
    QString shownCharge;
    modal.QueueDialog([&](QDialog& dialog) {
        auto* payPal = dialog.findChild<QAbstractButton*>("payPal");
        shownTicked = payPal->isChecked();
        shownCharge = Box(dialog, "postage")->text();
        payPal->setChecked(false);
        Fill(dialog, "postage", "0");
        Press(dialog, "OK");
    });
    Run(ID_EDIT_ECOMMERCE);
    EXPECT_TRUE(shownTicked);
    EXPECT_EQ(shownCharge, "3.50");
    Run(ID_FILE_SAVE);
    // The tag closes right after RECIPIENT, so an unticked PayPal and a charge of 0 leave their
    // attributes out; they are not written as FALSE or 0.
    EXPECT_TRUE(ReadFile(file).contains("COMPANYNAME=\"\" RECIPIENT=\"rosie@example.org\"/>\r\n"));
}

// The basket page shows what the published one does: its empty state, the
// table's head, the delivery line and total, and the order's buttons with
// PayPal's, which come and go with the e-commerce details.
TEST_F(Shop, BasketShowsDeliveryTotalAndPayButtonAsPublished) {
    StartNewSite("shop1");
    QueueStyle(5);
    modal.QueueDialog([](QDialog& dialog) {
        Fill(dialog, "address", "rosie@example.org");
        dialog.findChild<QAbstractButton*>("payPal")->setChecked(true);
        Fill(dialog, "postage", "3.50");
        Press(dialog, "OK");
    });
    Run(ID_FILE_NEW);
    auto* basket = dynamic_cast<CBasketScreen*>(DocNamed("basket")->FindObject("basketObj"));
    ASSERT_NE(basket, nullptr);
    // Collects the parts by their text, and on the way checks that each lies within the basket's
    // own size. Called again after every change, since the places are copies.
    const auto shown = [basket]() {
        std::map<QString, QRect> parts;
        for (const CBasketScreen::ShownPart& part : basket->GetShownParts()) {
            EXPECT_TRUE(QRect(QPoint(), basket->GetSize()).contains(part.place))
                << part.text.toStdString();
            parts[part.text] = part.place;
        }
        return parts;
    };
    const QString delivery = QString::fromUtf8("Delivery: \xc2\xa3"
                                               "3.50");
    const QString total = QString::fromUtf8("Total: \xc2\xa3"
                                            "3.50");
    std::map<QString, QRect> parts = shown();
    // ASSERT, because the comparisons below use the map's [] operator, which would quietly insert
    // an empty rectangle for a text that is not there.
    for (const QString& text : {QString("Your basket is empty."), QString("Product"), delivery,
                                total, QString("Pay with PayPal"), QString("Send order by e-mail")})
        ASSERT_EQ(parts.count(text), 1u) << text.toStdString();
    EXPECT_LT(parts["Your basket is empty."].bottom(), parts["Product"].top());
    EXPECT_LT(parts["Product"].bottom(), parts[delivery].top());
    EXPECT_LT(parts[delivery].bottom(), parts[total].top());
    EXPECT_LT(parts[total].bottom(), parts["Pay with PayPal"].top());
    EXPECT_LT(parts["Send order by e-mail"].right(), parts["Pay with PayPal"].left());
    // Kept to show that the basket shrinks once the delivery line and the PayPal button are gone.
    const int height = basket->GetSize().height();

    modal.QueueDialog([](QDialog& dialog) {
        dialog.findChild<QAbstractButton*>("payPal")->setChecked(false);
        Fill(dialog, "postage", "0");
        Press(dialog, "OK");
    });
    Run(ID_EDIT_ECOMMERCE);
    parts = shown();
    EXPECT_EQ(parts.count(delivery), 0u);
    EXPECT_EQ(parts.count("Pay with PayPal"), 0u);
    // The total stays even when there is no delivery to add, now at 0.00.
    EXPECT_EQ(parts.count(QString::fromUtf8("Total: \xc2\xa3"
                                            "0.00")),
              1u);
    EXPECT_LT(basket->GetSize().height(), height);
}

TEST_F(Shop, DamagedCatalogueFileKeepsTheRest) {
    StartShop();
    AddProduct("Pot", "A100", "5");
    Run(ID_FILE_SAVE);
    CloseSite();
    QFile file(SiteFolder("shop") + "/CatalogueData.xml");
    // Written while the site is closed, so the damaged contents are what the next opening reads.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // X1 has a price of one digit and no texts at all; X2 has a price that is not a number but a
    // proper name.
    file.write(
        "<CATALOGUE>\r\n<PRODUCT NAME=\"X1\" PRICE=\"5\" CURRENCY=\"POUNDS\">\r\n</PRODUCT>\r\n"
        "<PRODUCT NAME=\"X2\" PRICE=\"12a\" CURRENCY=\"POUNDS\">\r\n"
        "<TEXT NAME=\"shortname\">Cup</TEXT>\r\n</PRODUCT>\r\n</CATALOGUE>\r\n");
    file.close();
    modal.QueueFile(SiteFolder("shop") + "/shop.qor");
    Run(ID_FILE_OPEN);
    ASSERT_NE(Catalogue(), nullptr);
    ASSERT_EQ(Products().size(), 2u);
    // The stored 5 is five pence, not five pounds, though a price saved by the shop would have
    // been padded to 005.
    EXPECT_EQ(Shown("X1price"), QString::fromUtf8("\xc2\xa3"
                                                  "0.05"));
    // An unreadable price costs the product only its price: the name is kept, and the price below
    // is shown as 0.00.
    EXPECT_EQ(Shown("X2shortname"), "Cup");
    EXPECT_EQ(Shown("X2price"), QString::fromUtf8("\xc2\xa3"
                                                  "0.00"));
}

} // namespace

// Stands outside the unnamed namespace, whose Shop fixture and helpers can still be used
// throughout this source file.
TEST_F(Shop, ShopCommandsStartFromWhatIsInUse) {
    StartShop();
    QueueStyle(5);
    modal.QueueDialog([](QDialog& dialog) { Press(dialog, "OK"); });
    Run(ID_FILE_NEW);
    // A colour set beforehand, so that the chooser can be seen to start from it below.
    Frame().SetBackgroundColour(platform::MakeRGB(0xff, 0xee, 0xdd));

    // The basket's details from any page of the site.
    app->GetDocManager().BringForward(*app->GetDocManager().GetFrame(DocNamed("home")));
    ASSERT_TRUE(Enabled(ID_EDIT_ECOMMERCE));
    modal.QueueDialog([](QDialog& dialog) {
        Fill(dialog, "companyName", "Rosie's Teas");
        Press(dialog, "OK");
    });
    Run(ID_EDIT_ECOMMERCE);
    auto* basket = dynamic_cast<CBasketScreen*>(DocNamed("basket")->FindObject("basketObj"));
    ASSERT_NE(basket, nullptr);
    EXPECT_EQ(basket->GetAttribute("COMPANYNAME"), "Rosie's Teas");

    // The colour chooser starts at the colour in use.
    ChooseColour(ID_EDIT_BACKGROUND_COLOUR, std::nullopt);
    // With nullopt no colour is chosen; only the colour that each chooser opened with matters
    // here.
    ChooseColour(ID_EDIT_LINK_COLOUR, std::nullopt);
    ASSERT_EQ(modal.ColourStarts().size(), 2u);
    EXPECT_EQ(modal.ColourStarts()[0], QColor(0xff, 0xee, 0xdd));
    // No link colour has been set in this test, so the chooser starts at blue.
    EXPECT_EQ(modal.ColourStarts()[1], QColor(0, 0, 255));

    // Open Site starts among the sites, whatever folder a picture came from.
    modal.QueueAnswer(platform::Answer::No);
    modal.QueueFile("");
    Run(ID_FILE_OPEN);
    // Must hold before back() is called, which is undefined on an empty list.
    ASSERT_FALSE(modal.FileRequests().empty());
    EXPECT_EQ(modal.FileRequests().back().folder, home.filePath("Documents/QORWebloom"));
}
