// What the published basket sends and shows for payment: PayPal's cart form
// with its fields, the delivery charge, the ways to the basket from the
// catalogue and the navigation bar, and what the owner typed, escaped.
#include "publish/SiteRenderer.h"
#include "tests/support/ModelFixture.h"
#include "tests/support/TestPictures.h"

#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace {

using Fields = std::vector<std::pair<QString, QString>>;

// SetBasket finds this line by its exact bytes, so it must match the saved page down to the order
// of the attributes. POSTAGE is in pence: 350 is shown as 3.50.
const char kBasketLine[] =
    "<BASKET NAME=\"basketObj\" MODE=\"LIST\" VALUE=\"CatalogueData.xml\" "
    "COMPANYNAME=\"Rosie's Tea Rooms\" RECIPIENT=\"orders@teashop.skyvane.example\" "
    "PAYPAL=\"TRUE\" POSTAGE=\"350\"/>";

// The form posted to PayPal: its start tag and its hidden fields in order;
// nothing when the page has none.
struct PayPalForm {
    QString startTag;
    // Names and values stand as they are in the page, still escaped, and a pair's place in the
    // list is its place in the form.
    Fields fields;
};

std::optional<PayPalForm> FindPayPalForm(const QString& html) {
    // The start tag and the content are captured separately. The lazy match stops at the first
    // closing tag, so the page's other forms are not drawn in, and the option lets the dot cross
    // line breaks, without which a form spread over several lines would not be found.
    const QRegularExpression form("(<form class=\"paypal\"[^>]*>)(.*?)</form>",
                                  QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch match = form.match(html);
    if (!match.hasMatch())
        return std::nullopt;
    PayPalForm found{match.captured(1), {}};
    // This finds only inputs with their attributes in just this order and spacing. A field written
    // differently would be missing from the list, and the comparison of the fields would then
    // fail.
    const QRegularExpression hidden("<input type=\"hidden\" name=\"([^\"]*)\" value=\"([^\"]*)\">");
    for (auto field = hidden.globalMatch(match.captured(2)); field.hasNext();) {
        const auto next = field.next();
        found.fields.emplace_back(next.captured(1), next.captured(2));
    }
    return found;
}

// The tea shop as the program saved it, its basket taking PayPal with a
// delivery charge of 3.50, in a folder of the test's own.
class ShopPayment : public ModelFixture {
protected:
    void SetUp() override {
        ModelFixture::SetUp();
        const QString from = QString(WEBLOOM_SOURCE_DIR) + "/tests/data/teashop";
        QDirIterator files(from, QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString file = files.next();
            // The path relative to the data folder keeps the subfolders as they are in the copy.
            // Tests change the copy only, so the data in the source tree stays the same for the
            // next test.
            ASSERT_TRUE(testpictures::WriteBytes(site.filePath(QDir(from).relativeFilePath(file)),
                                                 testpictures::ReadBytes(file)));
        }
        // A replacement that finds nothing changes nothing and reports no error. Checking here
        // that the line is present stops every test at once if the data and kBasketLine have
        // drifted apart, rather than letting them render the wrong basket.
        ASSERT_TRUE(testpictures::ReadBytes(site.filePath("basket.xml")).contains(kBasketLine));
    }

    // The tea shop's basket page with another basket line.
    void SetBasket(const QByteArray& line) {
        // The page is read afresh from the source tree and not from the copy. After one call the
        // copy no longer holds kBasketLine, so a second call in a loop would find nothing to
        // replace there.
        QByteArray page =
            testpictures::ReadBytes(QString(WEBLOOM_SOURCE_DIR) + "/tests/data/teashop/basket.xml");
        page.replace(kBasketLine, line);
        ASSERT_TRUE(testpictures::WriteBytes(site.filePath("basket.xml"), page));
    }
    // This renders inside the test process. With no address given the site has none, and the
    // return links are then left out of the form. Each call writes to the same output folder, so
    // Page shows the latest result.
    publish::RenderResult Render(const QString& address = {},
                                 const QString& payPalUrl = platform::kDefaultPayPalUrl) {
        return publish::RenderSite(site.filePath("teashop.qor"), out.path(), {address, payPalUrl});
    }
    QString Page(const QString& name) {
        return QString::fromUtf8(testpictures::ReadBytes(out.filePath(name)));
    }

    // The site and its output are kept apart, and QTemporaryDir removes both folders when the test
    // ends.
    QTemporaryDir site;
    QTemporaryDir out;
};

// The program's own --render, with the setting Shop/PayPalUrl and the site's
// address: the cart goes there and comes back to the published basket.
TEST_F(ShopPayment, RenderedBasketPostsPayPalsCartWithTheSettingsAddress) {
    const QString settings = folder.filePath("settings.ini");
    ASSERT_TRUE(testpictures::WriteBytes(
        settings, "[Shop]\nPayPalUrl=https://www.sandbox.paypal.com/cgi-bin/webscr\n"
                  "[Hosting]\nSiteAddress=https://www.rosiestea.co.uk\n"));
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The log and the settings are sent to the test's own folder, so the run neither reads nor
    // changes those of the user. The Qt platform chosen for the tests is taken out, so the program
    // has to render without being handed one.
    environment.insert("WEBLOOM_LOG", folder.filePath("render-log.txt"));
    environment.insert("WEBLOOM_SETTINGS", settings);
    environment.remove("QT_QPA_PLATFORM");
    process.setProcessEnvironment(environment);
    process.start(WEBLOOM_BINARY, {"--render", site.filePath("teashop.qor"), out.path()});
    // The wait is limited to a minute. It also fails when the program could not be started, so the
    // exit code is looked at only after a real run.
    ASSERT_TRUE(process.waitForFinished(60000));
    ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();

    const QString basket = Page("basket.html");
    const std::optional<PayPalForm> form = FindPayPalForm(basket);
    ASSERT_TRUE(form);
    // The action is the address from the settings file, not the default. The fields that follow
    // are compared as a list, so their order counts too: 350 pence become 3.50, and the site's
    // address gets a slash and the page name added for the two return links.
    EXPECT_EQ(form->startTag, "<form class=\"paypal\" "
                              "action=\"https://www.sandbox.paypal.com/cgi-bin/webscr\" "
                              "method=\"post\" accept-charset=\"utf-8\">");
    // The script adds the lines; these are the same for every order.
    EXPECT_EQ(form->fields, (Fields{{"cmd", "_cart"},
                                    {"upload", "1"},
                                    {"business", "orders@teashop.skyvane.example"},
                                    {"currency_code", "GBP"},
                                    {"charset", "utf-8"},
                                    {"handling_cart", "3.50"},
                                    {"return", "https://www.rosiestea.co.uk/basket.html?paid=1"},
                                    {"cancel_return", "https://www.rosiestea.co.uk/basket.html"}}));
    EXPECT_TRUE(basket.contains(
        "<button type=\"submit\" class=\"pay-paypal\">Pay with PayPal</button>\n</form>"));
    // The charge is there twice, as plain pence in the attribute and as text for the customer, and
    // the line starts out hidden.
    EXPECT_TRUE(basket.contains(
        "<p class=\"basket-delivery\" data-pence=\"350\" hidden>Delivery: \u00a33.50</p>"));
    // What the customer types has a label and is never posted anywhere.
    for (const char* field : {"name", "address", "email", "phone"}) {
        const QString id = QString("customer-") + field;
        EXPECT_TRUE(basket.contains("<label for=\"" + id + "\">")) << field;
        EXPECT_TRUE(basket.contains("id=\"" + id + "\"")) << field;
    }
    const int details = basket.indexOf("<form class=\"customer-details\"");
    ASSERT_GE(details, 0);
    // The cut runs from the start of this form to the first closing tag after it, so the names of
    // PayPal's hidden fields can't upset the counts below.
    const QString detailsForm = basket.mid(details, basket.indexOf("</form>", details) - details);
    EXPECT_EQ(detailsForm.count(" required"), 3);
    // A browser leaves out controls without a name when it submits a form, so the missing
    // attribute is what keeps the customer's details from being sent.
    EXPECT_FALSE(detailsForm.contains("name="));

    // Every page's navigation counts the basket; every product leads to it.
    for (const char* page : {"index.html", "about_us.html", "products.html", "basket.html"}) {
        const QString html = Page(page);
        EXPECT_EQ(html.count("<span class=\"basket-count\" hidden></span>"), 1) << page;
        // The link may carry the mark of the current page, so one pattern fits the basket page as
        // well as the others.
        EXPECT_TRUE(html.contains(QRegularExpression(
            "<a href=\"basket.html\"( aria-current=\"page\")?>basket<span class=\"basket-count\"")))
            << page;
    }
    EXPECT_EQ(Page("products.html")
                  .count("<p class=\"to-basket\" hidden><a href=\"basket.html\">Go to your "
                         "basket</a></p>"),
              3);
}

TEST_F(ShopPayment, WhatTheBasketSaysDecidesTheFormAndTheCharge) {
    // Each row completes this opening with the attributes that matter to it. The space at the end
    // is needed to separate them from the company name.
    const QByteArray start = "<BASKET NAME=\"basketObj\" MODE=\"LIST\" VALUE=\"CatalogueData.xml\" "
                             "COMPANYNAME=\"Rosie's Tea Rooms\" ";
    // The form and the charge are decided separately: a charge without PayPal still shows its
    // line, and PayPal without a charge has a form but no handling field. A charge of 0 counts as
    // none. The value YES does not turn PayPal on.
    const struct {
        const char* title;
        const char* rest; // after COMPANYNAME
        bool form;
        const char* handling; // "" for none
        const char* delivery; // the delivery line's text, "" for none
    } cases[] = {
        {"NeitherSet", "RECIPIENT=\"orders@teashop.skyvane.example\"/>", false, "", ""},
        {"PayPalNotTrue", "RECIPIENT=\"orders@teashop.skyvane.example\" PAYPAL=\"YES\"/>", false,
         "", ""},
        {"ChargeWithoutPayPal", "RECIPIENT=\"orders@teashop.skyvane.example\" POSTAGE=\"295\"/>",
         false, "", "Delivery: \u00a32.95"},
        {"FreeDelivery",
         "RECIPIENT=\"orders@teashop.skyvane.example\" PAYPAL=\"TRUE\" POSTAGE=\"0\"/>", true, "",
         ""},
        {"PenceOnly",
         "RECIPIENT=\"orders@teashop.skyvane.example\" PAYPAL=\"TRUE\" POSTAGE=\"5\"/>", true,
         "0.05", "Delivery: \u00a30.05"},
        // PayPal cannot pay an address that is none, or that hides another.
        {"NoAddress", "RECIPIENT=\"\" PAYPAL=\"TRUE\"/>", false, "", ""},
        {"SmuggledAddress",
         "RECIPIENT=\"orders@teashop.skyvane.example?cc=x@else.example\" PAYPAL=\"TRUE\"/>", false,
         "", ""},
    };
    for (const auto& c : cases) {
        SetBasket(start + c.rest);
        ASSERT_EQ(Render().error, "") << c.title;
        const QString basket = Page("basket.html");
        const std::optional<PayPalForm> form = FindPayPalForm(basket);
        EXPECT_EQ(form.has_value(), c.form) << c.title;
        if (form) {
            // This stays empty when the form has no such field, which is what the rows with an
            // empty charge expect.
            QString handling;
            for (const auto& [name, value] : form->fields) {
                if (name == "handling_cart")
                    handling = value;
                // No address for the site: PayPal keeps the customer.
                EXPECT_NE(name, "return") << c.title;
            }
            EXPECT_EQ(handling, c.handling) << c.title;
        }
        const QRegularExpression delivery("<p class=\"basket-delivery\"[^>]*>([^<]*)</p>");
        // A failed match captures an empty string, so a page without the line compares equal to
        // the empty text in the table.
        EXPECT_EQ(delivery.match(basket).captured(1), c.delivery) << c.title;
    }
}

// A charge every customer pays must be right, or no site is made.
TEST_F(ShopPayment, WrongDeliveryChargeMakesNoSite) {
    // The attribute must be whole pence, so the 3.50 an owner might type in the dialog is wrong
    // here. 1000000000 pence are 10000000.00 pounds, one penny more than the highest price of
    // 9999999.99.
    const struct {
        const char* postage;
        const char* error;
    } cases[] = {
        {"3.50", "the basket's delivery charge \"3.50\" is not a whole number of pence"},
        {"-1", "the basket's delivery charge \"-1\" is not a whole number of pence"},
        {"1000000000", "the basket's delivery charge \"1000000000\" is above the highest price"},
    };
    for (const auto& c : cases) {
        SetBasket(QByteArray(kBasketLine)
                      .replace("POSTAGE=\"350\"", QByteArray("POSTAGE=\"") + c.postage + "\""));
        EXPECT_EQ(Render().error, c.error);
    }
}

TEST_F(ShopPayment, WhatTheOwnerTypedIsEscapedAndOnlyWebAddressesArePaid) {
    // The ampersand is escaped as XML demands, while the angle brackets are left bare in the
    // address to see that they don't reach the page as a tag.
    SetBasket("<BASKET NAME=\"basketObj\" MODE=\"LIST\" VALUE=\"CatalogueData.xml\" "
              "COMPANYNAME=\"Tom &amp; Jerry's\" RECIPIENT=\"o'brien<b>@example.org\" "
              "PAYPAL=\"TRUE\"/>");
    ASSERT_EQ(Render("https://www.rosiestea.co.uk/", "https://pay.example/cart?a=1&b=2").error, "");
    std::optional<PayPalForm> form = FindPayPalForm(Page("basket.html"));
    ASSERT_TRUE(form);
    EXPECT_TRUE(form->startTag.contains("action=\"https://pay.example/cart?a=1&amp;b=2\""));
    // The index relies on business being the third field, after cmd and upload. The value is
    // compared in its escaped form, as FindPayPalForm does not undo the escaping.
    EXPECT_EQ(form->fields[2],
              std::make_pair(QString("business"), QString("o&#39;brien&lt;b&gt;@example.org")));
    EXPECT_FALSE(Page("basket.html").contains("<b>"));

    // One address has a scheme that is not for the web, the other has no scheme at all.
    for (const QString& refused : {QString("javascript:alert(1)"), QString("paypal.com/cart")}) {
        const publish::RenderResult result = Render({}, refused);
        ASSERT_EQ(result.error, "");
        // A bad PayPal address is a warning and not an error: the site is still made, and its form
        // falls back to PayPal's own address. Comparing the whole list also rules out further
        // warnings.
        EXPECT_EQ(result.warnings,
                  std::vector<std::string>{"the PayPal address \"" + refused.toStdString() +
                                           "\" is not a web address: the basket uses PayPal's "
                                           "own, https://www.paypal.com/cgi-bin/webscr"});
        // The page is read again because each render replaces it; the form found earlier still
        // holds the pay.example address.
        form = FindPayPalForm(Page("basket.html"));
        ASSERT_TRUE(form);
        EXPECT_TRUE(form->startTag.contains("action=\"https://www.paypal.com/cgi-bin/webscr\""));
    }
}

} // namespace
