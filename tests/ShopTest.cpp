// The shop as its owner builds it: a catalogue page with products entered in
// the product dialog, edited and deleted from their click boxes, a basket
// page with the e-commerce details, all saved and opened again.
#include "elements/ImageScreen.h"
#include "elements/TextEditor.h"
#include "elements/TextScreen.h"
#include "model/AppServices.h"
#include "shell/ChildFrame.h"
#include "shell/CommandIds.h"
#include "shell/DocManager.h"
#include "shell/LumoDoc.h"
#include "shell/MainFrame.h"
#include "shop/BasketScreen.h"
#include "shop/CatalogueScreen.h"
#include "shop/ProductScreen.h"
#include "tests/support/DialogDriving.h"
#include "tests/support/ShellFixture.h"
#include "tests/support/TestLeaf.h"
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

namespace {

const char kDuplicateCode[] = "This code has already been assigned to another product in your "
                              "catalogue.\nPlease enter a replacement code.";

class Shop : public ShellFixture {
protected:
    void AddPage(int style, const QString& name) {
        QueueStyle(style, name);
        Run(ID_FILE_NEW);
    }
    // A site "shop" with a catalogue page "products".
    void StartShop() {
        StartNewSite("shop");
        AddPage(4, "products");
        ASSERT_NE(Catalogue(), nullptr);
    }
    CCatalogueScreen* Catalogue() {
        CLumoDoc* page = DocNamed("products");
        return page ? dynamic_cast<CCatalogueScreen*>(page->FindObject("cat")) : nullptr;
    }
    void QueueCancel() {
        modal.QueueDialog([](QDialog& dialog) { Press(dialog, "&Cancel"); });
    }
    void AddProduct(const QString& name, const QString& code, const QString& price) {
        QueueProduct(name, code, price);
        Run(ID_ADD_PRODUCT);
    }
    std::vector<CProductScreen*> Products() {
        std::vector<CProductScreen*> products;
        for (CScreen* child : Catalogue()->GetChildren().DocumentOrder())
            products.push_back(dynamic_cast<CProductScreen*>(child));
        return products;
    }
    QString Shown(const std::string& part) {
        auto* text = dynamic_cast<CTextScreen*>(DocNamed("products")->FindObject(part));
        return text ? ShownText(*text) : QString();
    }
    QString CatalogueFile() { return ReadFile(SiteFolder("shop") + "/CatalogueData.xml"); }
};

TEST_F(Shop, EmptyCatalogueSavesTwoLines) {
    StartShop();
    Run(ID_FILE_SAVE);
    EXPECT_EQ(CatalogueFile(), "<CATALOGUE>\r\n</CATALOGUE>\r\n");
    EXPECT_TRUE(ReadFile(SiteFolder("shop") + "/products.xml")
                    .contains("<CATALOGUE NAME=\"cat\" VALUE=\"CatalogueData.xml\"/>\r\n"));
}

TEST_F(Shop, ProductsSavedAndOpenedAgainInOrder) {
    StartShop();
    AddProduct("Pot", "", "5");
    EXPECT_EQ(Products().size(), 1u);
    EXPECT_EQ(Products()[0]->GetAttribute("NAME"), "product0");
    EXPECT_EQ(Products()[0]->GetAttribute("PRICE"), "500");
    EXPECT_EQ(Shown("product0code"), "Product Code: product0");
    EXPECT_EQ(Shown("product0shortname"), "Product Name: Pot");
    // With pence at once, as after the site is opened again.
    EXPECT_EQ(Shown("product0price"), QString::fromUtf8("Price: \xc2\xa3"
                                                        "5.00"));
    AddProduct("Tea pot", "A100", "9.99");
    auto* description =
        dynamic_cast<CTextScreen*>(DocNamed("products")->FindObject("A100description"));
    ASSERT_NE(description, nullptr);
    description->BeginEditing()->setPlainText("Blue china tea pot\nholds six cups");

    Run(ID_FILE_SAVE);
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
    OpenSite("shop");
    ASSERT_NE(Catalogue(), nullptr);
    ASSERT_EQ(Products().size(), 2u);
    EXPECT_EQ(Products()[0]->GetAttribute("NAME"), "product0");
    EXPECT_EQ(Shown("product0price"), QString::fromUtf8("Price: \xc2\xa3"
                                                        "5.00"));
    EXPECT_EQ(Shown("A100shortname"), "Product Name: Tea pot");
    EXPECT_EQ(Shown("A100description"), "Blue china tea pot\nholds six cups");
}

TEST_F(Shop, PriceIsStoredInPenceWhateverTheLocaleWrites) {
    StartShop();
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    AddProduct("Pot", "A100", "9,99");
    AddProduct("Cup", "B200", "0,5");
    QLocale::setDefault(before);
    ASSERT_EQ(Products().size(), 2u);
    EXPECT_EQ(Products()[0]->GetAttribute("PRICE"), "999");
    EXPECT_EQ(Products()[1]->GetAttribute("PRICE"), "050");
    EXPECT_EQ(Shown("A100price"), QString::fromUtf8("Price: \xc2\xa3"
                                                    "9,99"));
}

TEST_F(Shop, CodesAreUniqueOnAddAndOnEdit) {
    StartShop();
    AddProduct("Pot", "A100", "5");
    // A visitor would get the one for the other: spaces are no part of a code.
    QueueProduct("Cup", "A100 ", "2");
    QueueProduct("Cup", " B200 ", "2"); // shown again after the message
    Run(ID_ADD_PRODUCT);
    EXPECT_EQ(Messages(), QStringList{kDuplicateCode});
    ASSERT_EQ(Products().size(), 2u);
    EXPECT_NE(DocNamed("products")->FindObject("B200code"), nullptr);

    // Keeping its own code is fine; taking another product's is not.
    QueueProduct("Big pot", "A100", "6");
    ClickBox("A100");
    EXPECT_EQ(Messages().size(), 1);
    QueueProduct("Big pot", "B200", "6");
    QueueProduct("Big pot", "C300", "6");
    ClickBox("A100");
    EXPECT_EQ(Messages().size(), 2);
    for (const char* part : {"C300code", "C300shortname", "C300image", "C300description",
                             "C300descriptionTag", "C300price", "A100clickbox"})
        EXPECT_NE(DocNamed("products")->FindObject(part), nullptr) << part;
    EXPECT_EQ(DocNamed("products")->FindObject("A100code"), nullptr);
    EXPECT_EQ(Shown("C300shortname"), "Product Name: Big pot");
}

TEST_F(Shop, CancelledNewProductLeavesTheCatalogue) {
    StartShop();
    AddProduct("Pot", "", "5");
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
    CTextEditor* editor = typedInto->BeginEditing();
    ASSERT_NE(editor, nullptr);
    editor->insertPlainText("Half typed");
    modal.QueueDialog([](QDialog& dialog) { Press(dialog, "&Delete Product"); });
    modal.QueueAnswer(platform::Answer::Ok);
    ClickBox("A100");
    ASSERT_EQ(Products().size(), 1u);
    EXPECT_EQ(Products()[0]->GetAttribute("NAME"), "B200");
    EXPECT_EQ(editor->GetOwner(), nullptr);
    EXPECT_FALSE(editor->isVisible());
    auto* other = dynamic_cast<CTextScreen*>(DocNamed("products")->FindObject("B200description"));
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->BeginEditing(), editor);
    editor->setPlainText("Bone china");
    Run(ID_FILE_SAVE);
    EXPECT_FALSE(CatalogueFile().contains("A100"));
    EXPECT_FALSE(CatalogueFile().contains("Half typed"));
    EXPECT_TRUE(CatalogueFile().contains("Bone china"));
}

TEST_F(Shop, CatalogueHeightFollowsItsProducts) {
    StartShop();
    CCatalogueScreen* catalogue = Catalogue();
    struct Case {
        int total;
        int height;
    };
    // Room for the add picture below the products; a short list keeps the height it has.
    for (const Case c : {Case{200, 230}, Case{68, 230}, Case{69, 99}}) {
        catalogue->RemoveAllChildren();
        catalogue->AddChild(new TestLeaf(100, c.total), false);
        catalogue->Resize();
        EXPECT_EQ(catalogue->GetSize().height(), c.height) << c.total;
        catalogue->GetChildren().DocumentOrder().front()->Delete(nullptr);
    }
    catalogue->AddChild(new TestLeaf(700, 10), false);
    EXPECT_EQ(catalogue->Resize().Width(), 700);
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
    modal.QueueFile(photo);
    image->OnClick();
    Settle();
    ASSERT_NE(image->GetImage(), nullptr);
    EXPECT_EQ(image->GetImage()->size(), QSize(4000, 3000));
    EXPECT_EQ(image->GetSize(), QSize(300, 225));
    EXPECT_LE(Catalogue()->GetSize().width(), 960);
    EXPECT_LT(Products().front()->GetSize().height(), 400);
}

// The description's prompt is typed over, in a new product and in one
// opened again with the prompt still in it.
TEST_F(Shop, DescriptionPromptIsSelectedWholeWhenEditingStarts) {
    StartShop();
    AddProduct("Earl Grey", "A100", "4.50");
    for (const bool reopened : {false, true}) {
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
        EXPECT_EQ(editor->textCursor().selectedText(), CProductScreen::kDescriptionPrompt);
        editor->Detach();
    }
}

TEST_F(Shop, BasketAsksForDetailsWithTheDefaultAddress) {
    StartNewSite("shop1");
    QString shownAddress;
    QueueStyle(5);
    modal.QueueDialog([&](QDialog& dialog) {
        shownAddress = dialog.findChild<QLineEdit*>("address")->text();
        Press(dialog, "&Cancel");
    });
    Run(ID_FILE_NEW);
    CLumoDoc* basketPage = DocNamed("basket");
    ASSERT_NE(basketPage, nullptr);
    EXPECT_EQ(shownAddress, "orders@shop1.skyvane.example");
    Run(ID_FILE_SAVE);
    EXPECT_TRUE(
        ReadFile(SiteFolder("shop1") + "/basket.xml")
            .contains("<BASKET NAME=\"basketObj\" MODE=\"LIST\" VALUE=\"CatalogueData.xml\" "
                      "COMPANYNAME=\"\" RECIPIENT=\"\"/>\r\n"));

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
    EXPECT_TRUE(ReadFile(file).contains("COMPANYNAME=\"\" RECIPIENT=\"rosie@example.org\"/>\r\n"));
}

TEST_F(Shop, DamagedCatalogueFileKeepsTheRest) {
    StartShop();
    AddProduct("Pot", "A100", "5");
    Run(ID_FILE_SAVE);
    CloseSite();
    QFile file(SiteFolder("shop") + "/CatalogueData.xml");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(
        "<CATALOGUE>\r\n<PRODUCT NAME=\"X1\" PRICE=\"5\" CURRENCY=\"POUNDS\">\r\n</PRODUCT>\r\n"
        "<PRODUCT NAME=\"X2\" PRICE=\"12a\" CURRENCY=\"POUNDS\">\r\n"
        "<TEXT NAME=\"shortname\">Cup</TEXT>\r\n</PRODUCT>\r\n</CATALOGUE>\r\n");
    file.close();
    modal.QueueFile(SiteFolder("shop") + "/shop.qor");
    Run(ID_FILE_OPEN);
    ASSERT_NE(Catalogue(), nullptr);
    ASSERT_EQ(Products().size(), 2u);
    EXPECT_EQ(Shown("X1price"), QString::fromUtf8("Price: \xc2\xa3"
                                                  "0.05"));
    EXPECT_EQ(Shown("X2shortname"), "Product Name: Cup");
    EXPECT_EQ(Shown("X2price"), QString::fromUtf8("Price: \xc2\xa3"
                                                  "0.00"));
}

} // namespace

TEST_F(Shop, ShopCommandsStartFromWhatIsInUse) {
    StartShop();
    QueueStyle(5);
    modal.QueueDialog([](QDialog& dialog) { Press(dialog, "OK"); });
    Run(ID_FILE_NEW);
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
    ChooseColour(ID_EDIT_LINK_COLOUR, std::nullopt);
    ASSERT_EQ(modal.ColourStarts().size(), 2u);
    EXPECT_EQ(modal.ColourStarts()[0], QColor(0xff, 0xee, 0xdd));
    EXPECT_EQ(modal.ColourStarts()[1], QColor(0, 0, 255));

    // Open Site starts among the sites, whatever folder a picture came from.
    modal.QueueAnswer(platform::Answer::No);
    modal.QueueFile("");
    Run(ID_FILE_OPEN);
    ASSERT_FALSE(modal.FileRequests().empty());
    EXPECT_EQ(modal.FileRequests().back().folder, home.filePath("Documents/QORWebloom"));
}
