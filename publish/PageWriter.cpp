/*
 * Builds the HTML of one published page at a time by appending to a shared buffer, html_, so the
 * order of the calls is the order of the markup. Write empties the buffer, then adds the head,
 * banner, navigation bar and blocks; blocks with columns come back into WriteBlocks with a
 * narrower picture width. Pictures are asked of CWebPictures by source and slot width, and one
 * that yields nothing is left out. The company name, the navigation bar and the basket's address
 * are worked out once and serve all later pages, so the site must not change while a writer is in
 * use. SetPayment has to come before Write for the PayPal form to appear.
 */
#include "publish/PageWriter.h"

#include "model/ColourText.h"
#include "model/PageWidths.h"
#include "publish/HtmlText.h"
#include "publish/PageFacts.h"
#include "publish/WebPictures.h"
#include "publish/look/ColourLook.h"

#include <QString>
#include <algorithm>
#include <cmath>
#include <functional>

using publish::Block;
using publish::HtmlAttribute;
using publish::HtmlText;
using publish::Page;
using publish::Product;

namespace {

// "£9.99" from 999.
std::string Pounds(long long pence) {
    return "\xC2\xA3" + publish::DecimalPounds(pence);
}

// Runs of spaces, tabs and line breaks become one space and the ends are trimmed: " Green\n tea "
// gives "Green tea".
std::string OneLine(const std::string& text) {
    return QString::fromStdString(text).simplified().toStdString();
}

// Line breaks as <br>, everything else as text.
std::string WithBreaks(const std::string& text) {
    // Each piece between line breaks is escaped by itself and the tag added afterwards, since
    // escaping the joined text would turn the <br> into visible characters. "a<b\nc" gives
    // "a&lt;b<br>c".
    std::string html;
    std::size_t start = 0;
    // The step moves start past the break before it searches again from there; the other way round
    // it would find the same break for ever. Text without a break skips the loop and is escaped
    // whole below.
    for (std::size_t end = text.find('\n'); end != std::string::npos;
         start = end + 1, end = text.find('\n', start))
        html += HtmlText(text.substr(start, end - start)) + "<br>";
    return html + HtmlText(text.substr(start));
}

// What the basket's script and the e-mail link accept as an address: no
// spaces and nothing that would change the mailto: address into more.
bool IsPlainMailAddress(const std::string& address) {
    // The count comes first: an empty address has no "@" and fails there, so front() and back()
    // are not reached on an empty string. "a@b" passes; "@b", "a@" and "a@b?cc=c" do not.
    return std::count(address.begin(), address.end(), '@') == 1 && address.front() != '@' &&
           address.back() != '@' && address.find_first_of(" \t\r\n?&#/:\"") == std::string::npos;
}

// "2", "1.5", "1.33": a density as srcset takes it, rounded down so that it
// never claims more pixels than the copy has; with a point whatever the
// user's locale.
std::string Density(double density) {
    // 1.339 becomes 133.9, then 133, then "1.33". The 'g' format drops trailing zeros, so 2.0
    // gives "2".
    return QString::number(std::floor(density * 100) / 100, 'g', 3).toStdString();
}

// A picture as placed, with its class when it has one. Denser screens
// (phones) take the sharper copy.
std::string ImageTag(const CWebPictures::Shown& shown, const std::string& alt,
                     const std::string& className = {}) {
    // Without a sharper copy the attribute is left out altogether and the browser uses src. With
    // one of density 1.5 it lists the ordinary address as 1x and the sharp one as 1.5x.
    const std::string srcset = shown.sharp.empty()
                                   ? std::string()
                                   : " srcset=\"" + shown.address + " 1x, " + shown.sharp + " " +
                                         Density(shown.density) + "x\"";
    // Width and height are those of the picture as shown, not of the sharper copy, and let the
    // browser keep the room free before the picture arrives. Only the alt text is escaped here;
    // addresses and class name go in as they are.
    return "<img" + (className.empty() ? std::string() : " class=\"" + className + "\"") +
           " src=\"" + shown.address + "\"" + srcset + " width=\"" +
           std::to_string(shown.size.width()) + "\" height=\"" +
           std::to_string(shown.size.height()) + "\" alt=\"" + HtmlAttribute(alt) + "\">";
}

// Only content is escaped; attribute and name must be fixed words such as "property" and
// "og:title".
std::string MetaTag(const char* attribute, const char* name, const std::string& content) {
    return std::string("<meta ") + attribute + "=\"" + name + "\" content=\"" +
           HtmlAttribute(content) + "\">\n";
}

} // namespace

// The site and the pictures are held by reference, so both must outlive the writer.
CPageWriter::CPageWriter(const publish::Site& site, CWebPictures& pictures, Links links)
    : site_(site), pictures_(pictures), links_(std::move(links)),
      company_(publish::CompanyName(site)) {}

// The returned string is a copy, so the next call can reuse html_ without touching a page already
// handed out.
std::string CPageWriter::Write(const Page& page) {
    html_.clear();
    // Set before anything is written, because WritePicture falls back on it for pictures without
    // alt text. Left from the page before, it would describe this page's pictures wrongly.
    heading_ = OneLine(publish::FirstHeading(page.blocks));
    WriteHead(page);
    html_ += "<body data-site=\"" + HtmlAttribute(site_.name) + "\">\n";
    if (!page.banner.empty())
        WritePicture(page.banner, company_, page_widths::kPage, "header", "site-banner");
    // Pass the page itself, not a copy: the bar's mark is found from the page's place in
    // site_.pages.
    WriteNavigation(page);
    html_ += "<main>\n";
    WriteBlocks(page.blocks, page_widths::kPage);
    html_ += "</main>\n</body>\n</html>\n";
    return html_;
}

void CPageWriter::WriteHead(const Page& page) {
    // Title and description are made here once and shared with WriteSharing, so that search
    // results and link previews say the same.
    const std::string title = publish::PageTitle(page, company_);
    const std::string description = publish::Description(page, site_.products, title);
    html_ += "<!DOCTYPE html>\n<html lang=\"en-GB\">\n<head>\n<meta charset=\"utf-8\">\n"
             "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n";
    html_ += "<title>" + HtmlText(title) + "</title>\n";
    html_ += MetaTag("name", "description", description);
    if (!page.keywords.empty())
        html_ += MetaTag("name", "keywords", page.keywords);
    WriteSharing(page, title, description);
    html_ += "<link rel=\"icon\" href=\"favicon.ico\">\n";
    // The colours were checked to be six hex digits.
    const std::string buttonLabel = FormatColourText(colour_look::ButtonLabel(
        ParseColourText(page.colours[0]), ParseColourText(page.colours[2])));
    // The array's order is background, text, link, visited link. The values go in unescaped, which
    // six hex digits allow; the button label's colour is worked out from the background and the
    // link colour.
    html_ += "<style>:root{--bg:#" + page.colours[0] + ";--text:#" + page.colours[1] + ";--link:#" +
             page.colours[2] + ";--vlink:#" + page.colours[3] + ";--button-label:#" + buttonLabel +
             "}</style>\n";
    // With defer the script runs after the whole page is parsed, so it finds the basket and
    // product markup although it is named in the head.
    html_ += "<link rel=\"stylesheet\" href=\"" + links_.stylesheet + "\">\n<script src=\"" +
             links_.script + "\" defer></script>\n";
    WriteStructuredData(page);
    html_ += "</head>\n";
}

// Only with the site's address: previews and search engines need whole
// addresses, and a page's canonical address is where it is published.
void CPageWriter::WriteSharing(const Page& page, const std::string& title,
                               const std::string& description) {
    if (links_.address.empty())
        return;
    // The address ends in "/", so the encoded file name can follow directly: "our teas.html" is
    // added as "our%20teas.html".
    const std::string url = links_.address + publish::UrlPathSegment(page.fileName);
    html_ += "<link rel=\"canonical\" href=\"" + HtmlAttribute(url) + "\">\n";
    html_ += MetaTag("property", "og:type", "website");
    html_ += MetaTag("property", "og:site_name", company_);
    html_ += MetaTag("property", "og:title", title);
    html_ += MetaTag("property", "og:description", description);
    html_ += MetaTag("property", "og:url", url);
    // A catalogue shows its first product's picture, other pages the banner.
    std::optional<CWebPictures::Shown> picture;
    if (publish::ShowsProducts(page)) {
        // Goes on until a product's picture can be placed, so a first product without a usable
        // picture does not leave the preview bare. When none can be placed, picture stays empty
        // and the banner is tried next.
        for (const Product& product : site_.products) {
            if (!product.picture.empty() &&
                (picture = pictures_.Place(product.picture, page_widths::kProductCard)))
                break;
        }
    }
    if (!picture && !page.banner.empty())
        picture = pictures_.Place(page.banner, page_widths::kPage);
    if (picture)
        html_ += MetaTag("property", "og:image", links_.address + picture->Largest());
}

// The shop on the home page, the products on a catalogue, as schema.org
// JSON-LD. Addresses only when the site's is known. Written straight into
// the page: a catalogue of thousands of products makes megabytes of it.
void CPageWriter::WriteStructuredData(const Page& page) {
    const bool home = page.fileName == "index.html";
    const bool products = publish::ShowsProducts(page);
    // Counts the JSON objects to come, since several need an array around them and one stands
    // alone. A home page showing three products has 1 + 3 = 4 and gets brackets; a catalogue page
    // of one product has 1 and gets none; with 0 no script element is written.
    const std::size_t items = (home ? 1 : 0) + (products ? site_.products.size() : 0);
    if (items == 0)
        return;
    html_ += "<script type=\"application/ld+json\">";
    if (items > 1)
        html_ += '[';
    if (home)
        WriteShopData(page);
    if (products) {
        // Without the site's address this is only the file name, but WriteProductData then leaves
        // the url out.
        const std::string url = links_.address + publish::UrlPathSegment(page.fileName);
        for (const Product& product : site_.products) {
            // A comma goes before each product except one that opens the list. The first product
            // is told by its address in memory, not its content, so an identical second product
            // still gets its comma.
            if (home || &product != &site_.products.front())
                html_ += ',';
            WriteProductData(product, url);
        }
    }
    if (items > 1)
        html_ += ']';
    html_ += "</script>\n";
}

// Starts with a comma, so the object must already hold a field; the callers open theirs with
// "@context" and "@type". The name is not escaped and must be a plain word.
void CPageWriter::WriteJsonField(const char* name, const std::string& value) {
    html_ += ",\"";
    html_ += name;
    html_ += "\":";
    html_ += publish::JsonString(value);
}

std::string CPageWriter::PictureAddress(const std::string& source, int slotWidth) {
    // Tested before Place is called, so no picture is asked for when its whole address could not
    // be given anyway.
    if (links_.address.empty() || source.empty())
        return {};
    const auto shown = pictures_.Place(source, slotWidth);
    return shown ? links_.address + shown->Largest() : std::string();
}

void CPageWriter::WriteShopData(const Page& home) {
    html_ += "{\"@context\":\"https://schema.org\",\"@type\":\"Organization\"";
    WriteJsonField("name", company_);
    if (!links_.address.empty())
        WriteJsonField("url", links_.address);
    // Takes the banner at the page's full width, the same slot Write uses for it.
    if (const std::string logo = PictureAddress(home.banner, page_widths::kPage); !logo.empty())
        WriteJsonField("logo", logo);
    html_ += '}';
}

void CPageWriter::WriteProductData(const Product& product, const std::string& pageUrl) {
    html_ += "{\"@context\":\"https://schema.org\",\"@type\":\"Product\"";
    WriteJsonField("name", product.name);
    WriteJsonField("sku", product.code);
    if (const std::string image = PictureAddress(product.picture, page_widths::kProductCard);
        !image.empty())
        WriteJsonField("image", image);
    if (!product.description.empty())
        WriteJsonField("description", OneLine(product.description));
    html_ += ",\"offers\":{\"@type\":\"Offer\"";
    // Written as a decimal string, "9.99" for 999 pence, unlike the whole pence that the basket's
    // script reads from data-price.
    WriteJsonField("price", publish::DecimalPounds(product.pence));
    WriteJsonField("priceCurrency", "GBP");
    WriteJsonField("availability", "https://schema.org/InStock");
    if (!links_.address.empty())
        WriteJsonField("url", pageUrl);
    // Closes the offer first, then the product around it.
    html_ += "}}";
}

// The bar is the same on every page but for the mark on the page shown, so
// it is made once; a site of a thousand pages would otherwise make a
// million links.
const CPageWriter::Navigation& CPageWriter::GetNavigation() {
    if (navigation_)
        return *navigation_;
    // Filled in place inside the optional, so the reference returned stays good for as long as the
    // writer lives.
    Navigation& navigation = navigation_.emplace();
    navigation.html = "<nav class=\"site-nav\" aria-label=\"Pages\"><ul>\n";
    for (const Page& page : site_.pages) {
        const std::string title = page.navTitle.empty() ? page.name : page.navTitle;
        const std::string href = publish::UrlPathSegment(page.fileName);
        navigation.html += "<li><a href=\"" + href + "\"";
        // Notes the place after the closing quote of href and before the ">", where one more
        // attribute fits. With "index.html" as the first page that is 46 characters of opening
        // markup plus 24 of the link, so 70.
        navigation.markAt.push_back(navigation.html.size());
        navigation.html +=
            ">" + HtmlText(title) +
            // The script shows how many items the basket holds.
            (href == BasketHref() ? "<span class=\"basket-count\" hidden></span>" : "") +
            "</a></li>\n";
    }
    navigation.html += "</ul></nav>\n";
    return navigation;
}

void CPageWriter::WriteNavigation(const Page& current) {
    const Navigation& navigation = GetNavigation();
    const Page* const first = site_.pages.data();
    const Page* const last = first + site_.pages.size();
    // std::less orders pointers even when they do not point into the same array, which the plain <
    // operator does not promise. That matters for a page that is not one of site_.pages, such as a
    // copy.
    const std::less<const Page*> before;
    if (before(&current, first) || !before(&current, last)) {
        html_ += navigation.html; // a page of no bar's: nothing to mark
        return;
    }
    // The distance from the first page is its index, and markAt has one entry per page in the same
    // order.
    const std::size_t markAt = navigation.markAt[static_cast<std::size_t>(&current - first)];
    // The bar is copied in two parts with the mark between them, so the stored one stays unmarked
    // for the next page.
    html_.append(navigation.html, 0, markAt);
    html_ += " aria-current=\"page\"";
    html_.append(navigation.html, markAt, std::string::npos);
}

void CPageWriter::WriteBlocks(const std::vector<Block>& blocks, int slotWidth) {
    for (const Block& block : blocks) {
        switch (block.kind) {
        case Block::Kind::Heading:
            html_ += "<h1>" + WithBreaks(block.text) + "</h1>\n";
            break;
        case Block::Kind::Paragraph:
            html_ += "<p>" + WithBreaks(block.text) + "</p>\n";
            break;
        case Block::Kind::Picture:
            WritePicture(block.source, block.text, slotWidth, "figure", "picture");
            break;
        case Block::Kind::Columns: {
            // A count of zero or less is treated as one column, so that Cell is not given a number
            // it cannot share the width by. The count only sets the picture width; it is not
            // written into the markup.
            const int columns = std::max(block.columns, 1);
            const int cellWidth = page_widths::Cell(slotWidth, columns);
            html_ += "<div class=\"columns\">\n";
            for (const std::vector<Block>& cell : block.cells) {
                html_ += "<div class=\"cell\">\n";
                // Calls itself with the cell's width, so columns inside columns narrow their
                // pictures step by step.
                WriteBlocks(cell, cellWidth);
                html_ += "</div>\n";
            }
            html_ += "</div>\n";
            break;
        }
        case Block::Kind::Catalogue:
            WriteCatalogue(block.withProducts);
            break;
        case Block::Kind::Basket:
            WriteBasket(block);
            break;
        }
    }
}

void CPageWriter::WritePicture(const std::string& source, const std::string& alt, int slotWidth,
                               const std::string& tag, const std::string& className) {
    const std::optional<CWebPictures::Shown> shown = pictures_.Place(source, slotWidth);
    // Leaves before the opening tag is written, so a picture that cannot be shown leaves no empty
    // frame behind.
    if (!shown)
        return;
    const std::string described = !alt.empty() ? alt : !heading_.empty() ? heading_ : company_;
    html_ += "<" + tag + " class=\"" + className + "\">" + ImageTag(*shown, described) + "</" +
             tag + ">\n";
}

void CPageWriter::WriteCatalogue(bool withProducts) {
    html_ += "<section class=\"catalogue\" aria-label=\"Products\">\n";
    // The message covers both a catalogue block not set to show products and a site that has none.
    if (!withProducts || site_.products.empty())
        html_ += "<p class=\"catalogue-empty\">No products yet.</p>\n";
    else
        for (const Product& product : site_.products)
            WriteProduct(product);
    html_ += "</section>\n";
}

namespace {

// The value is escaped but the name is not, so names must be fixed words.
std::string HiddenField(const std::string& name, const std::string& value) {
    return "<input type=\"hidden\" name=\"" + name + "\" value=\"" + HtmlAttribute(value) + "\">\n";
}

} // namespace

const std::string& CPageWriter::BasketHref() {
    if (!basketHref_) {
        // Set to "" before the search, so that a site without a basket is remembered too and not
        // searched again for each product. An empty optional means not looked yet; an empty string
        // means no basket.
        basketHref_.emplace();
        for (const Page& page : site_.pages) {
            if (publish::HoldsBasket(page.blocks)) {
                *basketHref_ = publish::UrlPathSegment(page.fileName);
                break;
            }
        }
    }
    return *basketHref_;
}

void CPageWriter::WriteProduct(const Product& product) {
    // The price is in whole pence, data-price="999" beside the visible "£9.99", so that the script
    // can add up without fractions.
    html_ += "<article class=\"product\" data-code=\"" + HtmlAttribute(product.code) +
             "\" data-name=\"" + HtmlAttribute(product.name) + "\" data-price=\"" +
             std::to_string(product.pence) + "\">\n";
    if (!product.picture.empty()) {
        if (const auto shown = pictures_.Place(product.picture, page_widths::kProductCard))
            html_ += ImageTag(*shown, product.name, "product-picture") + "\n";
    }
    html_ += "<h2 class=\"product-name\">" + HtmlText(product.name) + "</h2>\n";
    html_ += "<p class=\"product-code\">Order code: " + HtmlText(product.code) + "</p>\n";
    html_ += "<p class=\"product-price\">" + Pounds(product.pence) + "</p>\n";
    // Written even without a description, so each product has the same set of elements.
    html_ += "<div class=\"product-description\">";
    if (!product.description.empty())
        html_ += "<p>" + WithBreaks(product.description) + "</p>";
    html_ += "</div>\n";
    // The status line is there from the start but empty: screen readers announce a live region
    // when its text changes.
    html_ += "<button type=\"button\" class=\"add-to-basket\">Add to basket</button>\n"
             "<p class=\"added\" role=\"status\" aria-live=\"polite\"></p>\n";
    // Shown by the script, with the number of items, once the product is in the basket.
    const std::string& basket = BasketHref();
    if (!basket.empty())
        html_ +=
            "<p class=\"to-basket\" hidden><a href=\"" + basket + "\">Go to your basket</a></p>\n";
    html_ += "</article>\n";
}

void CPageWriter::WriteBasket(const Block& basket) {
    html_ += "<section class=\"basket\" data-company=\"" + HtmlAttribute(basket.company) +
             "\" data-recipient=\"" + HtmlAttribute(basket.recipient) + "\">\n";
    // A script element of type application/json is data that the browser does not run. It lists
    // the whole site's products, since the basket may hold items from other pages than this one.
    html_ += "<script type=\"application/json\" class=\"basket-products\">[";
    for (std::size_t i = 0; i < site_.products.size(); ++i) {
        const Product& product = site_.products[i];
        html_ += std::string(i ? "," : "") + "{\"code\":" + publish::JsonString(product.code) +
                 ",\"name\":" + publish::JsonString(product.name) +
                 ",\"price\":" + std::to_string(product.pence) + "}";
    }
    html_ += "]</script>\n";
    // The negative tabindex lets a script move the focus here while the Tab key passes it by.
    html_ += "<p class=\"basket-thanks\" tabindex=\"-1\" hidden>Thank you for your order and "
             "your payment. We will send your goods to the address you gave us.</p>\n";
    // The empty message is the one part shown at first; the lines, delivery, total, details and
    // actions start hidden.
    html_ += "<p class=\"basket-empty\">Your basket is empty.</p>\n"
             "<table class=\"basket-lines\" hidden>\n"
             "<thead><tr><th scope=\"col\">Code</th><th scope=\"col\">Product</th>"
             "<th scope=\"col\">Quantity</th><th scope=\"col\">Price</th>"
             "<th scope=\"col\">Total</th><th scope=\"col\"><span "
             "class=\"visually-hidden\">Remove</span></th></tr></thead>\n"
             "<tbody></tbody>\n</table>\n";
    // No postage means no delivery line at all, not one of £0.00. WritePayPalForm leaves out its
    // handling charge by the same test.
    if (basket.postagePence > 0)
        html_ += "<p class=\"basket-delivery\" data-pence=\"" +
                 std::to_string(basket.postagePence) +
                 "\" hidden>Delivery: " + Pounds(basket.postagePence) + "</p>\n";
    // The literal is split after the pound sign because a hex escape takes in all hex digits that
    // follow: "\xA30" would be read as one number too large for a character.
    html_ += "<p class=\"basket-total\" hidden>Total: \xC2\xA3"
             "0.00</p>\n";
    // The fields have no names: what the customer types never leaves the
    // page but in the order.
    html_ +=
        "<form class=\"customer-details\" hidden>\n<h2>Your details</h2>\n"
        "<p>We need these to send you your goods.</p>\n"
        "<p class=\"field\"><label for=\"customer-name\">Name</label>\n"
        "<input id=\"customer-name\" class=\"customer-name\" type=\"text\" "
        "autocomplete=\"name\" maxlength=\"100\" required></p>\n"
        "<p class=\"field\"><label for=\"customer-address\">Delivery address</label>\n"
        "<textarea id=\"customer-address\" class=\"customer-address\" "
        "autocomplete=\"street-address\" rows=\"4\" maxlength=\"400\" required></textarea></p>\n"
        "<p class=\"field\"><label for=\"customer-email\">E-mail address</label>\n"
        "<input id=\"customer-email\" class=\"customer-email\" type=\"email\" "
        "autocomplete=\"email\" maxlength=\"254\" required></p>\n"
        "<p class=\"field\"><label for=\"customer-phone\">Telephone (optional)</label>\n"
        "<input id=\"customer-phone\" class=\"customer-phone\" type=\"tel\" "
        "autocomplete=\"tel\" maxlength=\"40\"></p>\n</form>\n";
    // The tag is left open so that href can be added. With a recipient that is not a plain address
    // the element stays, but it is no link to follow.
    html_ += "<div class=\"basket-actions\" hidden>\n<a class=\"send-order\"";
    if (IsPlainMailAddress(basket.recipient))
        html_ += " href=\"mailto:" + HtmlAttribute(basket.recipient) + "\"";
    html_ += ">Send order by e-mail</a>\n";
    // The recipient doubles as the PayPal account to be paid, so the form needs a plain address
    // there as well as a place to post to.
    if (basket.payPal && IsPlainMailAddress(basket.recipient) && !payPalUrl_.empty())
        WritePayPalForm(basket);
    html_ += "<button type=\"button\" class=\"copy-order\">Copy order</button>\n"
             "<button type=\"button\" class=\"print-order\">Print order</button>\n</div>\n"
             "<pre class=\"order-text\" hidden></pre>\n"
             "<noscript><p>The basket needs JavaScript. Please turn it on in your browser to "
             "see your basket and send your order.</p></noscript>\n</section>\n";
}

// PayPal's cart, posted by the browser: the script adds one item_name_N,
// item_number_N, amount_N and quantity_N per line, from the page's products.
void CPageWriter::WritePayPalForm(const Block& basket) {
    html_ += "<form class=\"paypal\" action=\"" + HtmlAttribute(payPalUrl_) +
             "\" method=\"post\" accept-charset=\"utf-8\">\n";
    // These are the fields of PayPal's cart upload; the currency is the same GBP as in the
    // structured data.
    html_ += HiddenField("cmd", "_cart") + HiddenField("upload", "1") +
             HiddenField("business", basket.recipient) + HiddenField("currency_code", "GBP") +
             HiddenField("charset", "utf-8");
    // One charge for the whole order, in pounds: 350 pence is sent as "3.50".
    if (basket.postagePence > 0)
        html_ += HiddenField("handling_cart", publish::DecimalPounds(basket.postagePence));
    const std::string& page = BasketHref();
    // PayPal needs whole addresses to send the customer back, so both the site's address and a
    // basket page must be known; without them the form still works but carries no way back. The
    // page is already encoded, so "?paid=1" can follow it and counts as a query.
    if (!siteAddress_.empty() && !page.empty()) {
        // Coming back with "paid" empties the basket and thanks the customer.
        html_ += HiddenField("return", siteAddress_ + page + "?paid=1") +
                 HiddenField("cancel_return", siteAddress_ + page);
    }
    html_ += "<button type=\"submit\" class=\"pay-paypal\">Pay with PayPal</button>\n</form>\n";
}
