// The product and e-commerce dialogs, driven as a user would: how prices and
// the delivery charge are read and shown in the user's locale, cancel and
// delete, and the refusal of what the site's files cannot hold.
#include "platform/Hosting.h"
#include "shop/ECommerceDialog.h"
#include "shop/ProductDialog.h"
#include "tests/support/DialogDriving.h"
#include "tests/support/ModelFixture.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QTest>

namespace {

using platform::Answer;

// The two locales swap the roles of point and comma. British writes 1,250.00 and German 1.250,00,
// so "9.99" is a price in one and refused in the other, and "9,99" the reverse.
const QLocale kBritish(QLocale::English, QLocale::UnitedKingdom);
const QLocale kGerman(QLocale::German, QLocale::Germany);

// These texts are compared with the dialog's messages character for character, line break
// included, so any change of wording there must be made here too.
const char kPenny[] =
    "The smallest unit of currency allowed is \u00a30.01.\nPlease re-enter price.";
const char kNotAnAmount[] =
    "Please enter the price as an amount of money, such as 9.99; it cannot be negative.";
const char kTooHigh[] =
    "The highest price a product can have is \u00a39999999.99.\nPlease re-enter price.";
const char kProductRefusal[] =
    "Product names and codes cannot contain double quotes or line breaks.";
const char kDetailsRefusal[] =
    "The company name and email address cannot contain double quotes or line breaks.";

// Near the left edge, where a check box's indicator is.
void Tick(QDialog& dialog, const char* name) {
    auto* box = dialog.findChild<QCheckBox*>(name);
    // ASSERT_NE can stand only in a function returning void, and on failure it leaves Tick alone:
    // the script that called it goes on with the box unticked.
    ASSERT_NE(box, nullptr) << name;
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
}

// Every test starts in the British locale and leaves the default as it was.
class ShopDialogs : public ModelFixture {
protected:
    // The body runs after savedLocale_ has been initialised, so the default from before the test
    // is already kept when the British one replaces it.
    ShopDialogs() { QLocale::setDefault(kBritish); }
    // Restoring in the destructor also covers a test that stops early at a failed ASSERT, or one
    // that switched to German and did not switch back.
    ~ShopDialogs() override { QLocale::setDefault(savedLocale_); }

private:
    // A QLocale built without arguments copies the current default. It must stay a member
    // initialised at construction: filled after setDefault, it would hold kBritish and the
    // destructor would restore nothing.
    const QLocale savedLocale_;
};

// One text typed into the price box and what OK must make of it. Prices count 10000 to the pound,
// 100 to the penny: "9.99" gives 99900. A refused text must leave the 50000 the dialog opened
// with.
struct PriceCase {
    const char* title;
    QLocale locale;
    const char* typed;
    const char* message; // "" when OK closes the dialog
    qint64 price;        // the dialog opens with 50000 (five pounds)
};

// GoogleTest finds this by argument-dependent lookup, so it has to share PriceCase's namespace. A
// failure then names the case by its title instead of dumping the bytes of the struct.
void PrintTo(const PriceCase& c, std::ostream* out) {
    *out << c.title;
}

// The highest price, 9999999.99, is 99999999900 in these units, past 32 bits, hence qint64. Zeros
// after the pence are harmless, so " 9.990000 " is 99900, but any other digit there is refused and
// never rounded: "9.99001" brings kPenny.
const PriceCase kPriceCases[] = {
    {"PoundsAndPence", kBritish, "9.99", "", 99900},
    {"OneFractionDigit", kBritish, "9.9", "", 99000},
    {"WholePounds", kBritish, "10", "", 100000},
    {"PenceOnly", kBritish, "0.5", "", 5000},
    {"NoPounds", kBritish, ".05", "", 500},
    {"ThousandsSeparator", kBritish, "1,250.00", "", 12500000},
    {"ZerosBeyondPence", kBritish, " 9.990000 ", "", 99900},
    {"HighestPrice", kBritish, "9999999.99", "", 99999999900},
    {"FractionOfPenny", kBritish, "9.999", kPenny, 50000},
    {"FarBelowPenny", kBritish, "9.99001", kPenny, 50000},
    {"NotANumber", kBritish, "nine", kNotAnAmount, 50000},
    {"Empty", kBritish, "", kNotAnAmount, 50000},
    // The shop's own currency sign, before or after; no other currency's.
    {"PoundSignBefore", kBritish, "\u00a34.50", "", 45000},
    {"PoundSignAndSpaceBefore", kBritish, "\u00a3 4.50", "", 45000},
    {"PoundSignAfter", kBritish, "4.50\u00a3", "", 45000},
    {"SpaceAndPoundSignAfter", kBritish, "4.50 \u00a3", "", 45000},
    {"PoundSignAndFractionOfPenny", kBritish, "\u00a39.999", kPenny, 50000},
    {"PoundSignAndNegative", kBritish, "\u00a3-5", kNotAnAmount, 50000},
    {"PoundSignAlone", kBritish, "\u00a3", kNotAnAmount, 50000},
    {"TwoPoundSigns", kBritish, "\u00a34.50\u00a3", kNotAnAmount, 50000},
    {"PoundSignWithin", kBritish, "4\u00a3.50", kNotAnAmount, 50000},
    {"DollarSign", kBritish, "$4.50", kNotAnAmount, 50000},
    {"EuroSignAfter", kGerman, "4,50 \u20ac", kNotAnAmount, 50000},
    {"TwoPoints", kBritish, "9.9.9", kNotAnAmount, 50000},
    {"Negative", kBritish, "-5", kNotAnAmount, 50000},
    {"NegativePence", kBritish, "-0.50", kNotAnAmount, 50000},
    // Above what the published shop can sell.
    {"AboveHighestPrice", kBritish, "10000000", kTooHigh, 50000},
    {"TooLarge", kBritish, "922337203685477.59", kTooHigh, 50000},
    {"FarTooLarge", kBritish, "99999999999999999999", kTooHigh, 50000},
    {"GermanComma", kGerman, "9,99", "", 99900},
    {"GermanThousands", kGerman, "1.250,5", "", 12505000},
    {"PoundSignInGerman", kGerman, "4,50 \u00a3", "", 45000},
    {"PointInGerman", kGerman, "9.99", kNotAnAmount, 50000},
    {"CommaInBritish", kBritish, "9,99", kNotAnAmount, 50000},
};

// ShopDialogs already supplies the fixture, so only the parameter interface is added, which gives
// GetParam without a second test base class.
class ShopDialogPrices : public ShopDialogs, public ::testing::WithParamInterface<PriceCase> {};

TEST_P(ShopDialogPrices, OkReadsPriceExactly) {
    const PriceCase& c = GetParam();
    // The fixture has set the British locale by now. The case's own locale replaces it before the
    // dialog exists, and the fixture's destructor puts the original back.
    QLocale::setDefault(c.locale);
    CProductDialog product;
    product.SetName("Tea pot");
    product.SetPrice(50000);
    // The script has to be queued before DoModal, which plays it while the dialog is open and
    // returns only when that dialog has closed. The captured c and the product therefore outlive
    // it.
    modal.QueueDialog([&](QDialog& dialog) {
        Retype(dialog, "price", c.typed);
        ClickNamed(dialog, "okButton");
        // A refused OK leaves the dialog open, and DoModal would not return until something closed
        // it. After an accepted price the dialog is closed already and there is nothing left to
        // cancel.
        CancelIfOpen(dialog);
    });
    // The first character of the message decides: "" starts with the terminating zero, so OK is
    // expected to succeed and DoModal to return 1; any real message means the dialog ended by
    // Cancel, with 0.
    EXPECT_EQ(product.DoModal(), *c.message ? 0 : 1);
    EXPECT_EQ(product.GetPrice(), c.price);
    EXPECT_EQ(product.GetName(), "Tea pot");
    QStringList expected;
    // The sample amount inside the message follows the user's locale, so German users read 9,99.
    // Both refused German rows, EuroSignAfter and PointInGerman, expect kNotAnAmount, which is why
    // that constant stands here in place of c.message.
    if (*c.message)
        expected << (c.locale == kGerman ? QString(kNotAnAmount).replace("9.99", "9,99")
                                         : QString(c.message));
    EXPECT_EQ(modal.MessageTexts(), expected);
}

// The title becomes the end of the test's name, as in OkReadsPriceExactly/GermanComma. GoogleTest
// wants these endings unique and made of letters, digits and underscores, so a new row's title
// must be too.
INSTANTIATE_TEST_SUITE_P(ShopDialog, ShopDialogPrices, ::testing::ValuesIn(kPriceCases),
                         [](const auto& info) { return std::string(info.param.title); });

TEST_F(ShopDialogs, PriceShownInUserLocale) {
    // The box shows exactly two decimals and no thousands separator: 12345675000 divided by 10000
    // is 1234567.5, shown as "1234567,50" in German.
    const struct {
        QLocale locale;
        qint64 price;
        QString shown;
    } cases[] = {
        {kBritish, 99900, "9.99"},   {kBritish, 99000, "9.90"},
        {kBritish, 100000, "10.00"}, {kBritish, 500, "0.05"},
        {kBritish, 0, "0.00"},       {kBritish, 12345670000, "1234567.00"},
        {kGerman, 99900, "9,99"},    {kGerman, 12345675000, "1234567,50"},
        {kBritish, -50000, "-5.00"}, // from an edited catalogue file; OK then refuses it
    };
    for (const auto& c : cases) {
        QLocale::setDefault(c.locale);
        CProductDialog product;
        product.SetPrice(c.price);
        modal.QueueDialog([&](QDialog& dialog) {
            EXPECT_EQ(Box(dialog, "price")->text(), c.shown) << c.price;
            ClickNamed(dialog, "cancelButton");
        });
        EXPECT_EQ(product.DoModal(), 0);
    }
}

TEST_F(ShopDialogs, ProductOpensWithItsValuesAndOkTakesTheTyped) {
    CProductDialog product;
    product.SetName("Tea pot");
    product.SetCode("A100");
    product.SetPrice(99900);
    modal.QueueDialog([](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Product Information");
        EXPECT_EQ(Box(dialog, "productName")->text(), "Tea pot");
        EXPECT_EQ(Box(dialog, "productCode")->text(), "A100");
        EXPECT_EQ(dialog.focusWidget(), Box(dialog, "productName"));
        Retype(dialog, "productName", "Cup");
        Retype(dialog, "productCode", "");
        // Return in the price box acts as OK. The price was not retyped, so the 99900 expected
        // below has been shown as "9.99" and read back without loss.
        QTest::keyClick(Box(dialog, "price"), Qt::Key_Return);
    });
    EXPECT_EQ(product.DoModal(), 1);
    EXPECT_EQ(product.GetName(), "Cup");
    EXPECT_EQ(product.GetCode(), "");
    EXPECT_EQ(product.GetPrice(), 99900);
    EXPECT_FALSE(product.IsDeleteRequested());
}

TEST_F(ShopDialogs, ProductCancelKeepsTheValuesItOpenedWith) {
    // Each closing runs after the same three boxes have been retyped and must end with the dialog
    // closed. The last one overwrites the price with a refused text first, then cancels.
    const std::function<void(QDialog&)> closings[] = {
        [](QDialog& dialog) { ClickNamed(dialog, "cancelButton"); },
        [](QDialog& dialog) { QTest::keyClick(&dialog, Qt::Key_Escape); },
        // A refused OK must not have taken the name and code already.
        [](QDialog& dialog) {
            Retype(dialog, "price", "9.999");
            ClickNamed(dialog, "okButton");
            ClickNamed(dialog, "cancelButton");
        },
    };
    for (const auto& closing : closings) {
        CProductDialog product;
        product.SetName("Tea pot");
        product.SetCode("A100");
        product.SetPrice(99900);
        // All three values differ from those set above, so any one of them taken over by mistake
        // shows up in the checks after DoModal.
        modal.QueueDialog([&](QDialog& dialog) {
            Retype(dialog, "productName", "Cup");
            Retype(dialog, "productCode", "B200");
            Retype(dialog, "price", "5");
            closing(dialog);
        });
        EXPECT_EQ(product.DoModal(), 0);
        EXPECT_EQ(product.GetName(), "Tea pot");
        EXPECT_EQ(product.GetCode(), "A100");
        EXPECT_EQ(product.GetPrice(), 99900);
        EXPECT_FALSE(product.IsDeleteRequested());
    }
    // Messages add up over the three rounds. Only the closing that presses OK on 9.999 brings one,
    // so a single kPenny also proves that Cancel and Escape close without a question.
    EXPECT_EQ(modal.MessageTexts(), QStringList{kPenny});
}

TEST_F(ShopDialogs, DeleteAfterTypingEmptiesTheValuesAndClosesWithOk) {
    CProductDialog product;
    product.SetName("Tea pot");
    product.SetCode("A100");
    product.SetPrice(99900);
    // Answers are used up in the order queued: the first click on Delete is cancelled and leaves
    // the dialog open, the second is confirmed.
    modal.QueueAnswer(Answer::Cancel);
    modal.QueueAnswer(Answer::Ok);
    modal.QueueDialog([](QDialog& dialog) {
        Retype(dialog, "productName", "Cup");
        ClickNamed(dialog, "deleteProduct");
        EXPECT_TRUE(dialog.isVisible()); // the question was cancelled
        // OK would refuse this price. Deleting does not read it, and the count of two messages
        // below shows that no complaint about pennies came up.
        Retype(dialog, "price", "9.999");
        ClickNamed(dialog, "deleteProduct");
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(Box(dialog, "productName")->text(), "");
        EXPECT_EQ(Box(dialog, "productCode")->text(), "");
        EXPECT_EQ(Box(dialog, "price")->text(), "0.00");
    });
    // A confirmed delete returns 1 just as OK does. The caller has to ask IsDeleteRequested to
    // tell the two apart before using the emptied values.
    EXPECT_EQ(product.DoModal(), 1);
    EXPECT_TRUE(product.IsDeleteRequested());
    EXPECT_EQ(product.GetName(), "");
    EXPECT_EQ(product.GetCode(), "");
    EXPECT_EQ(product.GetPrice(), 0);
    ASSERT_EQ(modal.Messages().size(), 2u);
    for (const auto& shown : modal.Messages()) {
        // The question names the product as it was when the dialog opened. By then the name box
        // says "Cup", but the user is asked about "Tea pot" both times.
        EXPECT_EQ(shown.text, "Delete the product \"Tea pot\"?");
        EXPECT_EQ(shown.buttons, platform::Buttons::OkCancel);
    }

    // The request outlives DoModal and stays set until the owner clears it.
    product.ClearDeleteRequest();
    EXPECT_FALSE(product.IsDeleteRequested());
}

TEST_F(ShopDialogs, PriceOfNothingIsTakenOnlyWhenMeant) {
    CProductDialog product;
    product.SetName("Sample sachet");
    product.SetPrice(5000);
    modal.QueueAnswer(Answer::No);
    modal.QueueAnswer(Answer::Yes);
    modal.QueueDialog([](QDialog& dialog) {
        Retype(dialog, "price", "0");
        ClickNamed(dialog, "okButton");
        EXPECT_TRUE(dialog.isVisible()); // No: the price can be mended
        // The price box still holds 0, so the second OK asks the same question again and this time
        // gets Yes. A No is not remembered, and neither answer changes the typed text.
        ClickNamed(dialog, "okButton");
    });
    EXPECT_EQ(product.DoModal(), 1);
    EXPECT_EQ(product.GetPrice(), 0);
    EXPECT_EQ(modal.MessageTexts(), QStringList({"Give this product away for nothing?",
                                                 "Give this product away for nothing?"}));
}

TEST_F(ShopDialogs, TypingAfterAnEarlierDeleteTakesTheRequestBack) {
    CProductDialog product;
    modal.QueueAnswer(Answer::Ok);
    modal.QueueDialog([](QDialog& dialog) { ClickNamed(dialog, "deleteProduct"); });
    ASSERT_EQ(product.DoModal(), 1);
    // ASSERT, because the second half proves something only if a request is really pending when
    // the dialog opens again.
    ASSERT_TRUE(product.IsDeleteRequested());
    // The owner forgot to clear it; what is typed now is a new entry.
    modal.QueueDialog([](QDialog& dialog) {
        Type(Box(dialog, "productName"), "Cup");
        ClickNamed(dialog, "okButton");
    });
    // Queued after the dialog here and before it in other tests: answers and dialogs wait
    // separately, and both need only be there when DoModal starts.
    modal.QueueAnswer(Answer::Yes); // its price is still 0
    EXPECT_EQ(product.DoModal(), 1);
    EXPECT_FALSE(product.IsDeleteRequested());
    EXPECT_EQ(product.GetName(), "Cup");
}

TEST_F(ShopDialogs, QuotesAndLineBreaksAreRefusedAndTheDialogStaysOpen) {
    const struct {
        // Tells which dialog has the box: true for the product dialog, false for the e-commerce
        // details. It also picks the refusal text expected.
        bool product;
        const char* box;
    } fields[] = {
        {true, "productName"}, {true, "productCode"}, {false, "companyName"}, {false, "address"}};
    for (const auto& field : fields) {
        for (const char* refused : {"Tea \"pot\"", "Tea\npot", "Tea\rpot"}) {
            // The list adds up otherwise, and each round must find exactly one message.
            modal.ClearMessages();
            const auto script = [&](QDialog& dialog) {
                Box(dialog, field.box)->setText(refused); // as pasted
                ClickNamed(dialog, "okButton");
                EXPECT_TRUE(dialog.isVisible());
                Retype(dialog, field.box, "Teapot");
                ClickNamed(dialog, "okButton");
            };
            modal.QueueDialog(script);
            std::string kept;
            if (field.product) {
                CProductDialog product;
                // Without a price OK would ask whether to give the product away, and no answer is
                // queued for that.
                product.SetPrice(99900);
                EXPECT_EQ(product.DoModal(), 1);
                // One side is made a std::string so that the texts are compared; two const char
                // pointers would compare addresses.
                kept =
                    field.box == std::string("productName") ? product.GetName() : product.GetCode();
            } else {
                CECommerceDialog details;
                EXPECT_EQ(details.DoModal(), 1);
                kept = field.box == std::string("companyName") ? details.GetCompanyName()
                                                               : details.GetAddress();
            }
            EXPECT_EQ(kept, "Teapot") << field.box;
            // One message for two presses of OK: the first was refused with it, the second took
            // "Teapot" without a word.
            EXPECT_EQ(modal.MessageTexts(),
                      QStringList{field.product ? kProductRefusal : kDetailsRefusal})
                << field.box;
        }
    }
}

TEST_F(ShopDialogs, DetailsOkTakesTheTyped) {
    CECommerceDialog details;
    details.SetAddress("orders@shop1.skyvane.example");
    modal.QueueDialog([](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "E-Commerce Details");
        EXPECT_EQ(Box(dialog, "companyName")->text(), "");
        EXPECT_EQ(Box(dialog, "address")->text(), "orders@shop1.skyvane.example");
        const QList<QLabel*> labels = dialog.findChildren<QLabel*>();
        const QString example = "(eg. orders@yoursitename." + platform::GetHostingDomain() + ").";
        // Any label may carry the example, and only its end is compared, so the wording before it
        // is free to change. The domain comes from GetHostingDomain, as it may differ between
        // hosts.
        EXPECT_TRUE(std::any_of(labels.begin(), labels.end(),
                                [&](QLabel* label) { return label->text().endsWith(example); }));
        // The ampersand must come back as a plain character, though in Qt labels it marks a
        // shortcut key, and the accented letter must survive the conversion to std::string.
        Type(Box(dialog, "companyName"), "Caf\u00e9 & Co");
        Retype(dialog, "address", "sales@example.org");
        ClickNamed(dialog, "okButton");
    });
    EXPECT_EQ(details.DoModal(), 1);
    EXPECT_EQ(details.GetCompanyName(), "Caf\u00e9 & Co");
    EXPECT_EQ(details.GetAddress(), "sales@example.org");
    EXPECT_TRUE(modal.MessageTexts().isEmpty());
}

// The delivery charge is read as prices are; nothing typed is no charge.
TEST_F(ShopDialogs, DeliveryChargeIsReadInPenceAndPayPalNeedsAnAddress) {
    const char kPostagePenny[] =
        "The smallest unit of currency allowed is \u00a30.01.\nPlease re-enter the delivery "
        "charge.";
    const char kPostageNotAnAmount[] = "Please enter the delivery charge as an amount of money, "
                                       "such as 3.50, or 0 for free delivery; it cannot be "
                                       "negative.";
    const char kPostageTooHigh[] =
        "The highest delivery charge is \u00a39999999.99.\nPlease re-enter the delivery charge.";
    // The charge is counted in pence, unlike a product's price with 10000 to the pound: "3.50" is
    // 350 here and would be 35000 there. An empty box gives 0, where an empty price is refused.
    const struct {
        QLocale locale;
        const char* typed;
        const char* message; // "" when OK takes it
        qint64 pence;        // the dialog opens with 250
    } cases[] = {
        {kBritish, "3.50", "", 350},
        {kBritish, "\u00a33.50", "", 350},
        {kBritish, " 4 ", "", 400},
        {kBritish, "0", "", 0},
        {kBritish, "", "", 0},
        {kGerman, "3,5", "", 350},
        {kBritish, "3.505", kPostagePenny, 250},
        {kBritish, "three", kPostageNotAnAmount, 250},
        {kBritish, "-1", kPostageNotAnAmount, 250},
        {kBritish, "10000000", kPostageTooHigh, 250},
    };
    for (const auto& c : cases) {
        QLocale::setDefault(c.locale);
        modal.ClearMessages();
        CECommerceDialog details;
        details.SetAddress("orders@shop1.skyvane.example");
        details.SetPostage(250);
        modal.QueueDialog([&](QDialog& dialog) {
            Retype(dialog, "postage", c.typed);
            ClickNamed(dialog, "okButton");
            // One script serves accepted and refused rows, and whether the dialog is still visible
            // tells them apart.
            if (dialog.isVisible()) { // refused: the charge can be mended at once
                EXPECT_EQ(dialog.focusWidget(), Box(dialog, "postage")) << c.typed;
            }
            CancelIfOpen(dialog);
        });
        EXPECT_EQ(details.DoModal(), *c.message ? 0 : 1) << c.typed;
        EXPECT_EQ(details.GetPostage(), c.pence) << c.typed;
        EXPECT_EQ(modal.MessageTexts(), *c.message ? QStringList{c.message} : QStringList())
            << c.typed;
    }
    // The checks below expect "0.00" with a point, so the locale is set again whatever row the
    // table ends with.
    QLocale::setDefault(kBritish);

    // PayPal pays the account of the order address, so that must be one.
    modal.ClearMessages();
    CECommerceDialog details;
    details.SetAddress("orders");
    modal.QueueDialog([](QDialog& dialog) {
        auto* payPal = dialog.findChild<QCheckBox*>("payPal");
        ASSERT_NE(payPal, nullptr);
        EXPECT_FALSE(payPal->isChecked());
        EXPECT_EQ(payPal->text(), "Take &payment by PayPal");
        EXPECT_EQ(Box(dialog, "postage")->text(), "0.00");
        // Ticking alone brings no complaint; the address is checked when OK is pressed. "orders"
        // has no @ and is refused, and the focus moves to the box to be mended.
        Tick(dialog, "payPal");
        ClickNamed(dialog, "okButton");
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(dialog.focusWidget(), Box(dialog, "address"));
        // The published basket could not name it without more in it.
        Retype(dialog, "address", "rosie@example.org?cc=x");
        ClickNamed(dialog, "okButton");
        EXPECT_TRUE(dialog.isVisible());
        // The spaces around the address are dropped before it is checked and stored, so GetAddress
        // returns it without them.
        Retype(dialog, "address", " rosie@example.org ");
        ClickNamed(dialog, "okButton");
    });
    // OK was pressed three times and two addresses were refused, which is why the refusal stands
    // twice in the list below.
    EXPECT_EQ(details.DoModal(), 1);
    EXPECT_TRUE(details.GetPayPal());
    EXPECT_EQ(details.GetAddress(), "rosie@example.org");
    const QString refusal = "To take payment by PayPal, enter the email address of your PayPal "
                            "account as the address for orders.";
    EXPECT_EQ(modal.MessageTexts(), QStringList({refusal, refusal}));
    // The same object is shown a second time to see that the tick is kept between showings.
    modal.QueueDialog([](QDialog& dialog) {
        EXPECT_TRUE(dialog.findChild<QCheckBox*>("payPal")->isChecked());
        ClickNamed(dialog, "cancelButton");
    });
    EXPECT_EQ(details.DoModal(), 0);
}

TEST_F(ShopDialogs, DetailsCancelKeepsTheTypedForTheNextShowing) {
    const std::function<void(QDialog&)> closings[] = {
        [](QDialog& dialog) { ClickNamed(dialog, "cancelButton"); },
        [](QDialog& dialog) { QTest::keyClick(&dialog, Qt::Key_Escape); },
    };
    for (const auto& closing : closings) {
        CECommerceDialog details;
        details.SetCompanyName("Pots Ltd");
        details.SetAddress("orders@shop1.skyvane.example");
        // Two dialogs are queued at once: the first DoModal plays this script, the second the one
        // below, which looks at what the first left behind.
        modal.QueueDialog([&](QDialog& dialog) {
            Retype(dialog, "address", "sales@example.org");
            Tick(dialog, "payPal");
            Retype(dialog, "postage", "2.95");
            closing(dialog);
        });
        modal.QueueDialog([](QDialog& dialog) {
            EXPECT_EQ(Box(dialog, "companyName")->text(), "Pots Ltd");
            EXPECT_EQ(Box(dialog, "address")->text(), "sales@example.org");
            EXPECT_TRUE(dialog.findChild<QCheckBox*>("payPal")->isChecked());
            EXPECT_EQ(Box(dialog, "postage")->text(), "2.95");
            ClickNamed(dialog, "cancelButton");
        });
        EXPECT_EQ(details.DoModal(), 0);
        // Unlike the product dialog, this one hands over what was typed even though it returned 0.
        // A caller that must ignore a cancelled dialog has to go by the return value, not by the
        // getters.
        EXPECT_EQ(details.GetAddress(), "sales@example.org");
        EXPECT_EQ(details.GetPostage(), 295);
        EXPECT_EQ(details.DoModal(), 0);
    }
}

} // namespace
