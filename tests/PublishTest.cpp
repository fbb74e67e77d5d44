// The static web site made from a saved site: escaping, web-sized pictures,
// the pages of a real site, and "webloom --render" as the real program.
#include "publish/HtmlText.h"
#include "publish/SiteRenderer.h"
#include "publish/WebPictures.h"
#include "tests/support/FullDisk.h"
#include "tests/support/ModelFixture.h"
#include "tests/support/NestedPage.h"
#include "tests/support/TeaShop.h"
#include "tests/support/TestPictures.h"

#include "tests/support/QtPrinters.h"
#include <QDirIterator>
#include <QFile>
#include <QImageReader>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <random>

namespace {

using teashop::Contents;
using teashop::ReadAll;
using teashop::WriteAll;

void CopyTeaShop(const QString& to) {
    teashop::Copy(to);
}

// The tea shop as the program saved it, in a folder of the test's own.
class Publish : public ModelFixture {
protected:
    // Each test gets a fresh copy of the shop, so it may overwrite pages, catalogue and index file
    // without touching the test data or another test.
    void SetUp() override {
        ModelFixture::SetUp();
        CopyTeaShop(site.path());
    }

    // Without an address the render makes neither sitemap.xml nor robots.txt; tests that look at
    // those pass one.
    publish::RenderResult Render(const QString& into, const QString& address = QString()) {
        return publish::RenderSite(site.filePath("teashop.qor"), into, {address});
    }
    // Reads from out, so the site must have been rendered there first; a page rendered into
    // another folder is not seen.
    QString Page(const QString& name) { return QString::fromUtf8(ReadAll(out.filePath(name))); }
    // Replaces the whole catalogue: the shop's own products are gone, and the ones passed in are
    // all that the products and basket pages can show.
    void WriteCatalogue(const QByteArray& products) {
        WriteAll(site.filePath("CatalogueData.xml"),
                 "<CATALOGUE>\r\n" + products + "</CATALOGUE>\r\n");
    }

    // The output lies outside the site folder, so no render can pick up the result of an earlier
    // one as site files.
    QTemporaryDir site;
    QTemporaryDir out;
};

TEST(HtmlText, EachPlaceHasItsEscaping) {
    const struct {
        std::string (*escape)(const std::string&);
        std::string in;
        std::string out;
    } cases[] = {
        {publish::HtmlText, "<img src=x onerror=alert(1)>", "&lt;img src=x onerror=alert(1)&gt;"},
        {publish::HtmlText, "Tea & cake, \"fine\"", "Tea &amp; cake, \"fine\""},
        {publish::HtmlText, "&amp;", "&amp;amp;"},
        {publish::HtmlAttribute, "Rosie's \"best\" <b> & co",
         "Rosie&#39;s &quot;best&quot; &lt;b&gt; &amp; co"},
        {publish::UrlPathSegment, "my shop/../x?y#z.jpg", "my%20shop%2F..%2Fx%3Fy%23z.jpg"},
        {publish::UrlPathSegment, "caf\xC3\xA9.html", "caf%C3%A9.html"},
        {publish::JsonString, "</script><script>alert(1)</script>",
         "\"\\u003c/script\\u003e\\u003cscript\\u003ealert(1)\\u003c/script\\u003e\""},
        {publish::JsonString, "a\"b\\c\nd\x01", "\"a\\\"b\\\\c\\nd\\u0001\""},
        {publish::JsonString, "line\xE2\x80\xA8para\xE2\x80\xA9\xC2\xA3",
         "\"line\\u2028para\\u2029\xC2\xA3\""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.escape(c.in), c.out) << c.in;
}

TEST_F(Publish, TeaShopPagesHoldWhatTheSiteShows) {
    const publish::RenderResult result = Render(out.path());
    ASSERT_EQ(result.error, "");
    EXPECT_TRUE(result.warnings.empty());

    // The list serves twice: as the pages to open and, in the same order, as the links expected in
    // the menu. The page home.xml comes out as index.html.
    const QStringList files = {"index.html", "about_us.html", "products.html", "basket.html"};
    const QStringList headings = {"Rosie's Tea Rooms &amp; Shop", "About us", "Our products",
                                  "Your basket"};
    // Captures the address, the mark of the current page, which may be missing, and the title. The
    // empty span is optional too, so items with and without it are both found.
    const QRegularExpression navItem(
        "<li><a href=\"([^\"]+)\"( aria-current=\"page\")?>([^<]+)(<span [^>]*></span>)?</a>");
    for (int i = 0; i < files.size(); ++i) {
        const QString html = Page(files[i]);
        QStringList links, titles, current;
        for (auto match = navItem.globalMatch(html); match.hasNext();) {
            const auto item = match.next();
            links << item.captured(1);
            titles << item.captured(3);
            if (!item.captured(2).isEmpty())
                current << item.captured(1);
        }
        // The menu is the same on all four pages; what differs is the mark, which must sit on the
        // page being read and nowhere else.
        EXPECT_EQ(links, files);
        EXPECT_EQ(titles, QStringList({"home", "about us", "products", "basket"}));
        EXPECT_EQ(current, QStringList{files[i]});
        EXPECT_TRUE(html.contains("<h1>" + headings[i] + "</h1>")) << files[i].toStdString();
        // The eight hex digits in the picture's name are matched by form, not by value, so another
        // banner of the same size would not break this test.
        EXPECT_TRUE(html.contains(QRegularExpression(
            "<header class=\"site-banner\"><img src=\"assets/img/banner\\.[0-9a-f]{8}\\.jpg\" "
            "width=\"640\" height=\"120\" alt=\"Rosie&#39;s Tea Rooms\"></header>")));
    }
    EXPECT_TRUE(
        Page("index.html").contains("<p>Fine teas since 1982.<br>Open every day but Sunday.</p>"));
    // The 800 pixels wide photograph as a copy at the shown size and whole for
    // denser screens.
    EXPECT_TRUE(
        Page("about_us.html")
            .contains(QRegularExpression(
                "<figure class=\"picture\"><img src=\"(assets/img/shopfront-468\\.[0-9a-f]{8}"
                "\\.jpg)\" srcset=\"\\1 1x, assets/img/shopfront\\.[0-9a-f]{8}\\.jpg 1\\.7x\" "
                "width=\"468\" height=\"351\" alt=\"Our shop in the high street\">")));

    const QString products = Page("products.html");
    // data-price holds whole pence: 1200 on the card of C300 is shown to the visitor as £12.00.
    const QRegularExpression card("<article class=\"product\" data-code=\"([^\"]*)\" "
                                  "data-name=\"([^\"]*)\" data-price=\"([^\"]*)\">");
    QStringList cards;
    for (auto match = card.globalMatch(products); match.hasNext();) {
        const auto item = match.next();
        cards << item.captured(1) + "|" + item.captured(2) + "|" + item.captured(3);
    }
    EXPECT_EQ(cards,
              QStringList({"A100|Tea pot|999", "B200|Two cups|450", "C300|Green leaf tea|1200"}));
    EXPECT_TRUE(products.contains("<p class=\"product-price\">\u00A312.00</p>"));
    EXPECT_TRUE(products.contains("<p>Our Tea pot, &lt;best&gt; &amp; finest.</p>"));

    const QString basket = Page("basket.html");
    EXPECT_TRUE(basket.contains("<section class=\"basket\" data-company=\"Rosie&#39;s Tea Rooms\" "
                                "data-recipient=\"orders@teashop.skyvane.example\">"));
    EXPECT_TRUE(basket.contains("href=\"mailto:orders@teashop.skyvane.example\""));
    // The dot does not match a line break, so the data has to stand on one line with its tags to
    // be found.
    const QRegularExpression json(
        "<script type=\"application/json\" class=\"basket-products\">(.*)</script>");
    const QJsonArray data =
        QJsonDocument::fromJson(json.match(basket).captured(1).toUtf8()).array();
    // When the expression finds nothing the array is empty, and this stops the test before data[2]
    // is read.
    ASSERT_EQ(data.size(), 3);
    // The price is a JSON number in pence, not a string, and the object has no members beyond
    // these three.
    EXPECT_EQ(data[2].toObject(),
              QJsonObject({{"code", "C300"}, {"name", "Green leaf tea"}, {"price", 1200}}));

    EXPECT_FALSE(QFile::exists(out.filePath("sitemap.xml")));
    EXPECT_FALSE(QFile::exists(out.filePath("robots.txt")));
}

TEST_F(Publish, PagesCalledIndexOrSitemapKeepTheirPlaces) {
    // about_us.xml is the pattern for both new pages: a changed NAME and a changed heading make
    // them pages of their own. The replacement minds upper and lower case, so "About us" leaves
    // "about_us" alone.
    QByteArray about = ReadAll(site.filePath("about_us.xml"));
    for (const QByteArray name : {"index", "sitemap"}) {
        QByteArray page = about;
        page.replace("NAME=\"about_us\"", "NAME=\"" + name + "\"");
        page.replace("About us", "Page " + name);
        WriteAll(site.filePath(name + ".xml"), page);
    }
    // home.xml stays first in the list, which is what gives it index.html below.
    WriteAll(site.filePath("teashop.qor"),
             "<FILELIST>\r\nhome.xml\r\nindex.xml\r\nsitemap.xml\r\n</FILELIST>\r\n");
    // This address ends in a slash and the one in SameSiteGivesSameBytes does not; in both cases
    // the addresses made from it have a single slash before the file name.
    ASSERT_EQ(Render(out.path(), "https://rosies.example/").error, "");
    EXPECT_TRUE(Page("index.html").contains("<h1>Rosie's Tea Rooms &amp; Shop</h1>"));
    // The first page already holds index.html, so the page named index moves aside to
    // index-page.html instead of overwriting it.
    EXPECT_TRUE(Page("index-page.html").contains("<h1>Page index</h1>"));
    EXPECT_TRUE(Page("sitemap.html").contains("<h1>Page sitemap</h1>"));
    // The page file sitemap.xml goes to the server too.
    EXPECT_FALSE(QFile::exists(out.filePath("sitemap.xml")));
    // A sitemap written as sitemap.xml would take the name of the page file, so it gets another
    // name, and robots.txt has to point to that one.
    EXPECT_TRUE(Page("sitemap-pages.xml").contains("<loc>https://rosies.example/index-page.html"));
    EXPECT_TRUE(Page("robots.txt").contains("Sitemap: https://rosies.example/sitemap-pages.xml"));
}

TEST_F(Publish, PlaceholdersTakeNewestDataAndShowNoPrompts) {
    // Three things are set up here: maintext occurs twice and the later one counts, "12345g" is no
    // hex colour, and "AbCdEf" is a valid one in mixed case.
    WriteAll(site.filePath("home.xml"),
             "<PAGE NAME=\"home\" TITLE=\"home\" BGCOLOR=\"12345g\" TEXT=\"AbCdEf\">\r\n"
             "<LAYOUT NAME=\"mainlayout\" VALUE=\"/layouts/simpletext.xml\">\r\n"
             "<TEXT NAME=\"maintext\"><P>\r\nolder</P>\r\n</TEXT>\r\n"
             "<TEXT NAME=\"maintext\"><P>\r\nnewer</P>\r\n</TEXT>\r\n"
             "<IMAGE NAME=\"heading\" SRC=\"images/cups.jpg\"/>\r\n"
             "</LAYOUT>\r\n</PAGE>\r\n");
    QByteArray products = ReadAll(site.filePath("products.xml"));
    // Takes the page's own banner away, so that whatever banner it shows must come from another
    // page.
    products.replace(
        "<IMAGE NAME=\"stdmain1_logo\" SRC=\"images/banner.jpg\" STATIC=\"TRUE\"/>\r\n", "");
    WriteAll(site.filePath("products.xml"), products);
    WriteCatalogue(
        "<PRODUCT NAME=\"A1\" PRICE=\"100\" CURRENCY=\"POUNDS\">\r\n"
        "<TEXT NAME=\"shortname\">Pot</TEXT>\r\n"
        "<TEXT NAME=\"description\"><P>\r\nClick here to edit product description</P>\r\n"
        "</TEXT>\r\n</PRODUCT>\r\n");
    ASSERT_EQ(Render(out.path()).error, "");
    EXPECT_TRUE(Page("products.html").contains("<div class=\"product-description\"></div>"));
    // The basket's introduction is a default text for visitors, not a prompt.
    EXPECT_TRUE(Page("basket.html").contains("<p>The products you choose in our catalogue"));
    const QString home = Page("index.html");
    // Comparing everything from here to the end of the page catches any prompt in the body,
    // whatever its wording.
    const int main = home.indexOf("<main>");
    // The heading has no data and the introduction was never typed: the
    // editor's prompts are not shown to visitors.
    EXPECT_EQ(home.mid(main), "<main>\n<p>newer</p>\n</main>\n</body>\n</html>\n");
    // The bad background falls back to white, and the text colour is kept in lower case.
    EXPECT_TRUE(home.contains(":root{--bg:#ffffff;--text:#abcdef;"));
    // The first page has no banner of its own and none to share; a later one
    // without its own shows the one an earlier page shares.
    EXPECT_FALSE(home.contains("site-banner"));
    // This looks at the site file, not at the page made from it: had the replacement above found
    // nothing, the page would still have its own banner and the next check would prove nothing.
    EXPECT_FALSE(products.contains("banner.jpg"));
    EXPECT_TRUE(Page("products.html")
                    .contains("<header class=\"site-banner\"><img src=\"assets/img/banner."));
}

TEST_F(Publish, NothingFromTheSiteBecomesMarkup) {
    // The names are escaped once for the XML, and reading undoes that, so the renderer is handed
    // real tags. The single "&" in the description is not valid XML, yet it has to be read as
    // text.
    WriteCatalogue(
        "<PRODUCT NAME=\"X'1\" PRICE=\"5\" CURRENCY=\"POUNDS\">\r\n"
        "<TEXT NAME=\"shortname\">&lt;img src=x onerror=alert(1)&gt;</TEXT>\r\n"
        "<TEXT NAME=\"description\"><P>\r\nFish & chips</P>\r\n</TEXT>\r\n"
        "</PRODUCT>\r\n"
        "<PRODUCT NAME=\"Y2\" PRICE=\"1234\" CURRENCY=\"POUNDS\">\r\n"
        "<TEXT NAME=\"shortname\">&lt;/script&gt;&lt;script&gt;alert(2)&lt;/script&gt;</TEXT>\r\n"
        "</PRODUCT>\r\n");
    ASSERT_EQ(Render(out.path()).error, "");

    const QString products = Page("products.html");
    EXPECT_FALSE(products.contains("<img src=x"));
    EXPECT_TRUE(products.contains(
        "data-code=\"X&#39;1\" data-name=\"&lt;img src=x onerror=alert(1)&gt;\""));
    EXPECT_TRUE(
        products.contains("<h2 class=\"product-name\">&lt;img src=x onerror=alert(1)&gt;</h2>"));
    EXPECT_TRUE(products.contains("<p>Fish &amp; chips</p>"));
    // Five pence needs its leading zeros: 5 becomes £0.05, not £0.5.
    EXPECT_TRUE(products.contains("<p class=\"product-price\">\u00A30.05</p>"));

    const QString basket = Page("basket.html");
    // A third one would mean that the name of product Y2 had ended the data early.
    EXPECT_EQ(basket.count("</script>"), 2); // the page's own script and the data
    // Stops at the first end tag, as a browser does; an unescaped "</script>" in a name would cut
    // the JSON short and leave it unreadable.
    const QRegularExpression json("class=\"basket-products\">(.*?)</script>");
    const QJsonArray data =
        QJsonDocument::fromJson(json.match(basket).captured(1).toUtf8()).array();
    ASSERT_EQ(data.size(), 2);
    // The escapes are there for the page alone: once the JSON is decoded, both names are back
    // exactly as the catalogue has them.
    EXPECT_EQ(data[0].toObject()["name"].toString(), "<img src=x onerror=alert(1)>");
    EXPECT_EQ(data[1].toObject()["name"].toString(), "</script><script>alert(2)</script>");
}

TEST_F(Publish, SameSiteGivesSameBytes) {
    QTemporaryDir again;
    ASSERT_EQ(Render(out.path(), "https://www.rosiestea.co.uk").error, "");
    ASSERT_EQ(Render(again.path(), "https://www.rosiestea.co.uk").error, "");
    const auto first = Contents(out.path());
    // The fixed number makes a file that newly appears or goes missing show up here, even when
    // both renders agree. It has to be changed along with the set of published files.
    EXPECT_EQ(first.size(), 18u);
    EXPECT_TRUE(first == Contents(again.path()));
    EXPECT_EQ(first.at("robots.txt"),
              "User-agent: *\nAllow: /\nSitemap: https://www.rosiestea.co.uk/sitemap.xml\n");
    // The pages are listed in the order of the site, the first under index.html and not as the
    // bare address.
    EXPECT_TRUE(first.at("sitemap.xml")
                    .contains("<url><loc>https://www.rosiestea.co.uk/index.html</loc></url>\n"
                              "<url><loc>https://www.rosiestea.co.uk/about_us.html</loc></url>\n"));
    // A path of this computer in the page would give away the folder and make the bytes depend on
    // where the site lies.
    EXPECT_FALSE(first.at("index.html").contains(site.path().toUtf8()));
}

// Pages are made on several threads: which of two pictures with the same
// name and bytes is placed first must not change what is published.
TEST_F(Publish, SamePictureInTwoFoldersIsOneFile) {
    // Both files are called cup.jpg and have the same content. At 600 pixels wide they are twice
    // the card's width of 300, so each needs a small copy and a sharp one.
    for (const char* folder : {"images/a", "images/b"}) {
        ASSERT_TRUE(QDir().mkpath(site.filePath(folder)));
        ASSERT_TRUE(
            testpictures::WriteJpeg(site.filePath(QString(folder) + "/cup.jpg"), QSize(600, 400)));
    }
    WriteCatalogue("<PRODUCT NAME=\"A1\" PRICE=\"100\" CURRENCY=\"POUNDS\">\r\n"
                   "<TEXT NAME=\"shortname\">One</TEXT>\r\n"
                   "<IMAGE NAME=\"image\" SRC=\"images/a/cup.jpg\" STATIC=\"\"/>\r\n"
                   "</PRODUCT>\r\n"
                   "<PRODUCT NAME=\"A2\" PRICE=\"100\" CURRENCY=\"POUNDS\">\r\n"
                   "<TEXT NAME=\"shortname\">Two</TEXT>\r\n"
                   "<IMAGE NAME=\"image\" SRC=\"images/b/cup.jpg\" STATIC=\"\"/>\r\n"
                   "</PRODUCT>\r\n");
    ASSERT_EQ(Render(out.path()).error, "");
    const QStringList cups = QDir(out.filePath("assets/img")).entryList({"cup*"});
    EXPECT_EQ(cups.size(), 2) << cups.join(", ").toStdString(); // the card's copy and its sharp one
    // Both cards use the one shared copy, which the count of files alone would not show.
    EXPECT_EQ(Page("products.html").count("src=\"assets/img/cup-300."), 2);
}

TEST_F(Publish, PicturesOutsideTheSiteOrUnreadableAreLeftOut) {
    QTemporaryDir outside;
    // A picture that can be read, so its absence from the output is due to where it lies and not
    // to its content.
    ASSERT_TRUE(testpictures::WriteJpeg(outside.filePath("secret.jpg"), QSize(50, 40)));
    // Leads out of the site through ".." parts, the way a catalogue could name it.
    const QString escape = QDir(site.path()).relativeFilePath(outside.filePath("secret.jpg"));
    WriteAll(site.filePath("images/broken.jpg"), "not a picture");
    WriteCatalogue("<PRODUCT NAME=\"A1\" PRICE=\"100\" CURRENCY=\"POUNDS\">\r\n"
                   "<TEXT NAME=\"shortname\">One</TEXT>\r\n"
                   "<IMAGE NAME=\"image\" SRC=\"" +
                   escape.toUtf8() +
                   "\" STATIC=\"\"/>\r\n"
                   "</PRODUCT>\r\n"
                   "<PRODUCT NAME=\"A2\" PRICE=\"100\" CURRENCY=\"POUNDS\">\r\n"
                   "<TEXT NAME=\"shortname\">Two</TEXT>\r\n"
                   "<IMAGE NAME=\"image\" SRC=\"images/broken.jpg\" STATIC=\"\"/>\r\n"
                   "</PRODUCT>\r\n");
    const publish::RenderResult result = Render(out.path());
    ASSERT_EQ(result.error, "");
    // One warning for each picture, in the order of the products.
    ASSERT_EQ(result.warnings.size(), 2u);
    EXPECT_NE(result.warnings[0].find("outside the site folder"), std::string::npos);
    EXPECT_NE(result.warnings[1].find("images/broken.jpg cannot be read"), std::string::npos);
    const QString products = Page("products.html");
    EXPECT_FALSE(products.contains("product-picture"));
    // A product whose picture is left out still gets its card.
    EXPECT_TRUE(products.contains("data-code=\"A2\""));
    EXPECT_FALSE(
        QDir(out.filePath("assets/img")).entryList(QDir::Files).join(' ').contains("secret"));
}

// A site file or picture that is a symbolic link is never read, wherever it
// leads (a link within the site too): the render leaves it out, names it,
// and makes the rest of the site.
TEST_F(Publish, LinkedSiteFilesAreLeftOutAndNamed) {
    QTemporaryDir outside;
    ASSERT_TRUE(testpictures::WriteJpeg(outside.filePath("secret.jpg"), QSize(123, 45)));
    ASSERT_TRUE(QDir().mkpath(outside.filePath("photos")));
    // The copies have the names of the shop's own pictures, so a link in place of the whole images
    // folder would lead to files that can be read and that fit the pages.
    for (const QString& picture : QDir(site.filePath("images")).entryList(QDir::Files))
        WriteAll(outside.filePath("photos/" + picture),
                 ReadAll(site.filePath("images/" + picture)));
    // "Secret" occurs in the linked page and catalogue but not in the shop, so finding it in any
    // output file means a link was followed. replace changes the array and hands it back, so the
    // changed text is what gets written.
    QByteArray page = ReadAll(site.filePath("about_us.xml"));
    WriteAll(outside.filePath("about_us.xml"), page.replace("About us", "Secret notes"));
    QByteArray catalogue = ReadAll(site.filePath("CatalogueData.xml"));
    WriteAll(outside.filePath("CatalogueData.xml"), catalogue.replace("Tea pot", "Secret pot"));
    // gone is the start of an output name, which covers all sizes of a picture: "assets/img/cups"
    // matches the small and the sharp copy. It is empty for the catalogue, where no output file is
    // expected to be missing. A linked images folder is reported picture by picture, not as the
    // folder.
    const struct {
        const char* link;
        QString to;
        std::vector<std::string> named;
        const char* gone; // the output file that is not made
    } cases[] = {
        {"images/shopfront.jpg",
         outside.filePath("secret.jpg"),
         {"images/shopfront.jpg"},
         "assets/img/shopfront"},
        {"images/cups.jpg", "teapot.jpg", {"images/cups.jpg"}, "assets/img/cups"},
        {"images",
         outside.filePath("photos"),
         {"images/banner.jpg", "images/cups.jpg", "images/leaf.gif", "images/shopfront.jpg",
          "images/teapot.jpg"},
         "assets/img"},
        {"about_us.xml", outside.filePath("about_us.xml"), {"about_us.xml"}, "about_us.html"},
        {"CatalogueData.xml", outside.filePath("CatalogueData.xml"), {"CatalogueData.xml"}, ""},
    };
    for (const auto& c : cases) {
        QTemporaryDir linked;
        CopyTeaShop(linked.path());
        const QString at = linked.filePath(c.link);
        // The original has to go first, because QFile::link does not replace an existing entry. A
        // folder needs another call than a file.
        ASSERT_TRUE(QFileInfo(at).isDir() ? QDir(at).removeRecursively() : QFile::remove(at));
        ASSERT_TRUE(QFile::link(c.to, at)) << c.link;
        QTemporaryDir made;
        // Render would use the fixture's folders, which all cases would share; here each case has
        // its own site and output.
        const publish::RenderResult result =
            publish::RenderSite(linked.filePath("teashop.qor"), made.path(), {});
        EXPECT_EQ(result.error, "") << c.link;
        EXPECT_EQ(result.links, c.named) << c.link;
        // Without this an empty output folder would pass the loop below, which would have nothing
        // to look at.
        ASSERT_TRUE(QFile::exists(made.filePath("index.html"))) << c.link;
        for (const auto& [name, bytes] : Contents(made.path())) {
            // Every name starts with an empty string, so the second condition switches the check
            // off for the catalogue.
            EXPECT_FALSE(name.startsWith(c.gone) && *c.gone) << c.link << " " << name.toStdString();
            EXPECT_FALSE(bytes.contains("Secret")) << c.link << " " << name.toStdString();
        }
    }
}

class WebPictures : public ::testing::Test {
protected:
    QTemporaryDir site;
    QTemporaryDir out;
    // Must stay below site and out: members are initialised in the order they are declared, and
    // this one takes the paths of both.
    CWebPictures pictures{QDir(site.path()), QDir(out.path())};
};

TEST_F(WebPictures, LargePhotoBecomesSmallCopiesPerSlot) {
    ASSERT_TRUE(testpictures::WriteJpeg(site.filePath("photo.jpg"), QSize(4000, 3000)));
    // The slot is the greatest width shown, and the height follows from the picture: 4000 x 3000
    // at 470 gives 352.5, rounded to 353. The sharp copy is worked out from the original, so it is
    // 705 high and not twice 353.
    const struct {
        int slot;
        QSize shown;
        QSize sharp;
    } cases[] = {{960, {960, 720}, {1920, 1440}},
                 {470, {470, 353}, {940, 705}},
                 {300, {300, 225}, {600, 450}}};
    std::set<std::string> addresses;
    for (const auto& c : cases) {
        const auto shown = pictures.Place("photo.jpg", c.slot);
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->size, c.shown);
        EXPECT_EQ(shown->density, 2);
        // One copy at the shown size, one with twice its pixels.
        for (const auto& [address, size] :
             {std::pair(shown->address, c.shown), std::pair(shown->sharp, c.sharp)}) {
            const QString copy = out.filePath(QString::fromStdString(address));
            QImageReader reader(copy);
            EXPECT_EQ(reader.format(), "jpeg");
            EXPECT_EQ(reader.size(), size);
            EXPECT_LT(QFileInfo(copy).size(), QFileInfo(site.filePath("photo.jpg")).size());
            addresses.insert(address);
        }
    }
    // Three slots with two copies each, and none shares its address with another.
    EXPECT_EQ(addresses.size(), 6u);
    // Placing the photograph again gives the same address, and the file count that follows shows
    // that it adds no further copy. The width of a shrunk copy is part of its name.
    EXPECT_TRUE(QString::fromStdString(pictures.Place("photo.jpg", 960)->sharp)
                    .contains(QRegularExpression("^assets/img/photo-1920\\.[0-9a-f]{8}\\.jpg$")));
    EXPECT_EQ(QDir(out.filePath("assets/img")).entryList(QDir::Files).size(), 6);
}

// PNG and GIF pictures by what they hold: a photograph becomes JPEG, what has
// see-through parts or few colours stays PNG; an original between one and
// two times the shown size is the sharp copy itself.
TEST_F(WebPictures, EachPictureInTheFormatThatKeepsIt) {
    // Light falling across the picture, and the grain of a camera's sensor.
    QImage photograph(800, 600, QImage::Format_RGB32);
    // The fixed seed gives the same grain on each run, so the choice between JPEG and PNG cannot
    // change from one run to the next.
    std::minstd_rand grain(27);
    for (int y = 0; y < photograph.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(photograph.scanLine(y));
        for (int x = 0; x < photograph.width(); ++x) {
            // x + y is at most 1398, which makes light at most 199. The red channel then reaches
            // 199 + 30 + 23 = 252 and still fits in its eight bits; brighter values would wrap
            // round to dark dots.
            const int light = (x + y) * 200 / 1400;
            line[x] = qRgb(light + 30 + int(grain() % 24), light + 10 + int(grain() % 24),
                           light + int(grain() % 24));
        }
    }
    // RGB32 has no alpha channel, so the picture has to be converted before any pixel can be made
    // see-through.
    QImage seeThrough = photograph.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 100; ++x)
            seeThrough.setPixel(x, y, qRgba(0, 0, 0, 0));
    }
    QImage drawing(800, 600, QImage::Format_RGB32);
    // A new QImage holds undefined pixels; without the fill the number of colours would be left to
    // chance.
    drawing.fill(Qt::white);
    // The painter is a temporary and ends with this statement, so the drawing is finished before
    // it is saved.
    QPainter(&drawing).fillRect(100, 100, 400, 300, Qt::darkGreen);
    ASSERT_TRUE(photograph.save(site.filePath("photo.png")));
    ASSERT_TRUE(seeThrough.save(site.filePath("logo.png")));
    ASSERT_TRUE(drawing.save(site.filePath("plan.png")));
    // The same pixels as photo.png under another name, placed below in a slot of its full width
    // instead of 300.
    ASSERT_TRUE(photograph.save(site.filePath("small.png")));
    ASSERT_TRUE(testpictures::WriteGif(site.filePath("map.gif"), QSize(900, 600)));
    // At 400 pixels it is wider than the slot of 300 but less than twice as wide, so its sharp
    // copy has 400 pixels and the density is 400 / 300 = 1.33.
    photograph.copy(0, 0, 400, 300).save(site.filePath("middle.png"));

    // An empty sharpFormat means that no sharper copy is expected, and sharpWidth then goes
    // unused.
    const struct {
        const char* source;
        int slot;
        QByteArray format;
        QByteArray sharpFormat;
        int sharpWidth;
        double density;
    } cases[] = {
        {"photo.png", 300, "jpeg", "jpeg", 600, 2},
        {"logo.png", 300, "png", "png", 600, 2},
        {"plan.png", 300, "png", "png", 600, 2},
        {"map.gif", 300, "png", "png", 600, 2},
        {"middle.png", 300, "jpeg", "jpeg", 400, 1.33},
        // At its own size a photograph is still made small as JPEG.
        {"small.png", 800, "jpeg", "", 0, 1},
    };
    for (const auto& c : cases) {
        const auto shown = pictures.Place(c.source, c.slot);
        ASSERT_TRUE(shown) << c.source;
        QImageReader reader(out.filePath(QString::fromStdString(shown->address)));
        EXPECT_EQ(reader.format(), c.format) << c.source;
        EXPECT_EQ(reader.size().width(), shown->size.width()) << c.source;
        EXPECT_NEAR(shown->density, c.density, 0.01) << c.source;
        if (c.sharpFormat.isEmpty()) {
            EXPECT_EQ(shown->sharp, "") << c.source;
            continue;
        }
        QImageReader sharp(out.filePath(QString::fromStdString(shown->sharp)));
        EXPECT_EQ(sharp.format(), c.sharpFormat) << c.source;
        EXPECT_EQ(sharp.size().width(), c.sharpWidth) << c.source;
    }
    const QImage logo(
        out.filePath(QString::fromStdString(pictures.Place("logo.png", 300)->address)));
    // Shrinking 800 to 300 pixels turns the see-through corner of 100 into one of about 37. The
    // first point lies inside it; the second, near 533 in the original, lies well outside.
    EXPECT_EQ(qAlpha(logo.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(logo.pixel(200, 200)), 255);
}

TEST_F(WebPictures, SmallGifIsCopiedAsItIs) {
    ASSERT_TRUE(testpictures::WriteGif(site.filePath("leaf.gif"), QSize(64, 48)));
    std::string address;
    // Both slots are wider than the 64 pixels of the picture, which is never enlarged to fill
    // them.
    for (const int slot : {960, 300}) {
        const auto shown = pictures.Place("leaf.gif", slot);
        ASSERT_TRUE(shown);
        EXPECT_TRUE(QString::fromStdString(shown->address)
                        .contains(QRegularExpression("^assets/img/leaf\\.[0-9a-f]{8}\\.gif$")));
        EXPECT_EQ(shown->sharp, ""); // nothing sharper than the original
        EXPECT_EQ(shown->size, QSize(64, 48));
        address = shown->address;
    }
    // Compares the bytes: the original is copied and not encoded again, which could lose an
    // animation. Its name has no width in it, unlike that of a shrunk copy.
    EXPECT_EQ(ReadAll(out.filePath(QString::fromStdString(address))),
              ReadAll(site.filePath("leaf.gif")));
    EXPECT_TRUE(pictures.GetWarnings().empty());
}

TEST_F(WebPictures, PictureBeyondTheReadersLimitsIsLeftOut) {
    ASSERT_TRUE(testpictures::WriteGifHeader(site.filePath("huge.gif"), QSize(9000, 10)));
    EXPECT_FALSE(pictures.Place("huge.gif", 960));
    EXPECT_FALSE(pictures.Place("absent.jpg", 960));
    // A picture that is refused and one that does not exist both give no result and one warning
    // each, so the caller can go on without them.
    EXPECT_EQ(pictures.GetWarnings().size(), 2u);
    // The folder for pictures is not made until there is one to put into it.
    EXPECT_FALSE(QDir(out.filePath("assets/img")).exists());
}

// "webloom --render" run as the real program, without a display.
class RenderCommand : public ::testing::Test {
protected:
    void SetUp() override { CopyTeaShop(site.path()); }

    // Runs the program to its end and returns its exit code: the tests see 0 for a site that was
    // made, warnings or not, and 2 for an error. err holds the messages of the latest run alone,
    // so it has to be checked before the next.
    int Run(const QString& index, const QString& into) {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The log and the settings are pointed into the scratch folder, so that those of the
        // person running the tests stay out of it.
        environment.insert("WEBLOOM_LOG", scratch.filePath("pxlog.txt"));
        environment.insert("WEBLOOM_SETTINGS", scratch.filePath("none.ini"));
        environment.remove("QT_QPA_PLATFORM");
        process.setProcessEnvironment(environment);
        process.start(WEBLOOM_BINARY, {"--render", index, into});
        // Waits without a time limit, so a large site on a slow machine is no failure, but a
        // program that hangs holds up the whole test run.
        process.waitForFinished(-1);
        err = QString::fromUtf8(process.readAllStandardError());
        return process.exitCode();
    }

    QTemporaryDir site;
    QTemporaryDir scratch;
    QString err;
};

TEST_F(RenderCommand, RendersIntoNewFolder) {
    // Neither "out" nor "site" exists yet, so the program has to make the parent folder as well.
    EXPECT_EQ(Run(site.filePath("teashop.qor"), scratch.filePath("out/site")), 0)
        << err.toStdString();
    // Warnings go to the error output too, so this also shows that the shop renders without one.
    EXPECT_EQ(err, "");
    EXPECT_TRUE(QFile::exists(scratch.filePath("out/site/index.html")));
    EXPECT_TRUE(QFile::exists(scratch.filePath("out/site/favicon.ico")));
    // The hosting service's address when no site address is set.
    EXPECT_TRUE(ReadAll(scratch.filePath("out/site/robots.txt"))
                    .contains("Sitemap: http://www.teashop.skyvane.example/sitemap.xml"));
}

TEST_F(RenderCommand, DamagedSiteMakesNothingAndSaysWhy) {
    // Each case damages one file and gives a piece of the message expected. "9.99" is refused
    // because prices are whole pence. The codes "A100" and "A100 " differ by a space at the end
    // and still count as the same, so the message names both products.
    const struct {
        const char* file;
        QByteArray content;
        const char* reason;
    } cases[] = {
        {"teashop.qor", "home.xml\r\n", "does not start with <FILELIST>"},
        {"teashop.qor", "<FILELIST>\r\nhome.xml\r\n", "has no </FILELIST> line"},
        {"teashop.qor", "<FILELIST>\r\nhome.xml\r\n../home.xml\r\n</FILELIST>\r\n",
         "\"../home.xml\", which is not a page file of the site folder"},
        {"teashop.qor", "<FILELIST>\r\nhome.xml\r\nshop.xml\r\n</FILELIST>\r\n",
         "shop.xml is missing"},
        {"about_us.xml", "</PAGE>\r\n", "about_us.xml is damaged: Empty stack."},
        {"about_us.xml", "no tags at all", "about_us.xml is damaged: it holds no page"},
        // The site's shared bar is not the file's, whether the file ends inside
        // it or holds nothing else.
        {"about_us.xml", "<NAVBAR NAME=\"stdmain1_nav\" STATIC=\"TRUE\"/>\r\n",
         "about_us.xml is damaged: it holds no page"},
        {"about_us.xml",
         "<PAGE NAME=\"about_us\">\r\n<LAYOUT NAME=\"mainlayout\" VALUE=\"/layouts/pic1.xml\">\r\n"
         "<NAVBAR NAME=\"stdmain1_nav\" VALUE=\"stdmain1_nav.xml\" STATIC=\"TRUE\">\r\n",
         "about_us.xml is damaged: it holds no page"},
        {"about_us.xml",
         "<PAGE NAME=\"about_us\">\r\n<NAVBAR NAME=\"stdmain1_nav\" STATIC=\"TRUE\">\r\n"
         "<TABLE><TR><TD><NAVBAR NAME=\"stdmain1_nav\" STATIC=\"TRUE\"/></TD></TR></TABLE>\r\n"
         "</NAVBAR>\r\n</PAGE>\r\n",
         "about_us.xml is damaged: the shared element \"stdmain1_nav\" lies inside itself"},
        {"home.xml",
         "<NAVBAR NAME=\"other\">\r\n"
         "<LAYOUT NAME=\"mainlayout\" VALUE=\"/layouts/stdproducts.xml\"/>\r\n"
         "<NAVBAR NAME=\"stdmain1_nav\" STATIC=\"TRUE\"/>\r\n</NAVBAR>\r\n",
         "home.xml is damaged: the shared element \"stdmain1_nav\" lies twice inside another "
         "shared element"},
        {"CatalogueData.xml",
         "<CATALOGUE>\r\n<PRODUCT NAME=\"A1\" PRICE=\"9.99\"/>\r\n</CATALOGUE>\r\n",
         "the product A1 in CatalogueData.xml has the price \"9.99\""},
        {"CatalogueData.xml",
         "<CATALOGUE>\r\n<PRODUCT NAME=\"A1\" PRICE=\"1000000000\"/>\r\n</CATALOGUE>\r\n",
         "the product A1 in CatalogueData.xml has the price \"1000000000\", above the highest"},
        // A visitor adding the pot must not get the cup in the basket and the order.
        {"CatalogueData.xml",
         "<CATALOGUE>\r\n"
         "<PRODUCT NAME=\"A100\" PRICE=\"100\">\r\n<TEXT NAME=\"shortname\">Cup</TEXT>\r\n"
         "</PRODUCT>\r\n"
         "<PRODUCT NAME=\"A100 \" PRICE=\"50000\">\r\n<TEXT NAME=\"shortname\">Pot</TEXT>\r\n"
         "</PRODUCT>\r\n</CATALOGUE>\r\n",
         "the products \"Cup\" and \"Pot\" in CatalogueData.xml have the same order code "
         "\"A100\""},
    };
    // Puts back the file that the case before damaged. Otherwise the broken index file of the
    // first cases would go on being reported in place of the damaged page.
    for (const auto& c : cases) {
        CopyTeaShop(site.path());
        WriteAll(site.filePath(c.file), c.content);
        QTemporaryDir out;
        // The folder exists already and is empty, so what is checked is that the render adds no
        // home page to it.
        EXPECT_EQ(Run(site.filePath("teashop.qor"), out.path()), 2) << c.reason;
        EXPECT_TRUE(err.contains("error: ")) << err.toStdString();
        EXPECT_TRUE(err.contains(c.reason)) << err.toStdString();
        // In most cases the home page itself is sound, and it is still not published on its own.
        EXPECT_FALSE(QFile::exists(out.filePath("index.html"))) << c.reason;
    }
}

// Reading and writing a page recurse once a level: a page nested far deeper
// than any the program writes is damaged, and one at the limit is published.
TEST_F(RenderCommand, NestingBeyondTheLimitIsDamage) {
    // Fifty thousand levels would be enough to exhaust the stack of a reader that recurses without
    // a limit, so the program must stop in an orderly way with a message and exit code 2.
    WriteAll(site.filePath("about_us.xml"), NestedTablesPage(50000, "about_us"));
    EXPECT_EQ(Run(site.filePath("teashop.qor"), scratch.filePath("deep")), 2);
    EXPECT_TRUE(err.contains("error: the site file about_us.xml is damaged: the elements nest "
                             "more than 256 deep\n"))
        << err.toStdString();
    EXPECT_FALSE(QFile::exists(scratch.filePath("deep/index.html")));

    WriteAll(site.filePath("about_us.xml"), NestedTablesPage(127, "about_us")); // 256 elements
    ASSERT_EQ(Run(site.filePath("teashop.qor"), scratch.filePath("limit")), 0) << err.toStdString();
    const QString html = QString::fromUtf8(ReadAll(scratch.filePath("limit/about_us.html")));
    // Each of the 127 tables comes out as one columns element, so none was dropped or flattened
    // near the limit.
    EXPECT_EQ(html.count("<div class=\"columns\">"), 127);
    EXPECT_TRUE(html.contains("<div class=\"cell\">\n<p>At the bottom</p>")) << html.size();
}

// The program names the links it leaves out on its error output, one message.
TEST_F(RenderCommand, LinkedPicturesAreNamedInOneWarning) {
    for (const char* picture : {"images/cups.jpg", "images/shopfront.jpg"}) {
        ASSERT_TRUE(QFile::remove(site.filePath(picture)));
        // The target is relative to the folder of the link, so it leads to images/teapot.jpg
        // inside the site. Even such a link is left out.
        ASSERT_TRUE(QFile::link("teapot.jpg", site.filePath(picture)));
    }
    ASSERT_EQ(Run(site.filePath("teashop.qor"), scratch.filePath("out")), 0) << err.toStdString();
    // The whole output is compared, so a second warning or another order of the names would fail.
    // Links are no error, as the exit code of 0 shows.
    EXPECT_EQ(err, "warning: these files of the site are links to other files, and are left "
                   "out:\n  images/cups.jpg\n  images/shopfront.jpg\n");
}

// A render that runs out of room leaves no half site: a new folder is not
// made, and the site rendered there before stays as it was, whatever else
// the folder holds. Nothing is left behind either.
TEST_F(RenderCommand, FullDiskLeavesNoHalfSiteAndTheLastOneWhole) {
    FullDisk disk(scratch.filePath("disk"));
    const QString out = scratch.filePath("disk/out");
    const QByteArray about = ReadAll(site.filePath("about_us.xml"));
    // One page far larger than the rest of the site: all else fits.
    QByteArray large = about;
    // The sentence has 29 characters with its closing space; 40000 of them make 1,160,000 bytes,
    // more than four times the 256 * 1024 passed to Fill below.
    large.replace("Our shop in the high street",
                  QByteArray("Our shop in the high street. ").repeated(40000));
    WriteAll(site.filePath("about_us.xml"), large);
    // Anything of the render but the site in place.
    const auto leftOver = [&] {
        return QDir(scratch.filePath("disk"))
                   .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)
                   .filter(QRegularExpression("^(?!\\.filler$|out$)")) +
               QDir(out).entryList({".webloom*"}, QDir::AllEntries | QDir::Hidden);
    };
    disk.Fill(256 * 1024);
    EXPECT_EQ(Run(site.filePath("teashop.qor"), out), 2);
    // The message names the place where the page was meant to go, although that folder does not
    // exist after the failed render.
    EXPECT_TRUE(err.startsWith("error: cannot write " + out + "/about_us.html"))
        << err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(out));
    EXPECT_EQ(leftOver(), QStringList());

    // Room has to be made before the sound page is put back and the site rendered in full; that
    // render is the one the second failure must leave alone.
    disk.Free();
    WriteAll(site.filePath("about_us.xml"), about);
    // The owner's file is there before the first good render, so the comparison at the end covers
    // it along with the site.
    WriteAll(out + "/contact.php", "<?php // the owner's own form");
    ASSERT_EQ(Run(site.filePath("teashop.qor"), out), 0) << err.toStdString();
    const std::map<QString, QByteArray> before = Contents(out);
    // Makes sure that the state to compare with holds a real site, not just the owner's file.
    EXPECT_TRUE(before.count("index.html"));
    WriteAll(site.filePath("about_us.xml"), large);
    disk.Fill(256 * 1024);
    EXPECT_EQ(Run(site.filePath("teashop.qor"), out), 2);
    EXPECT_TRUE(err.startsWith("error: cannot write " + out + "/about_us.html"))
        << err.toStdString();
    // Names and bytes both have to agree, so a single page already replaced by its new version
    // would be noticed, and so would a file that was added.
    EXPECT_EQ(Contents(out), before);
    EXPECT_EQ(leftOver(), QStringList());
}

// A folder that holds other things keeps them: the site's files replace
// only those of the same names.
TEST_F(RenderCommand, RenderIntoAFolderKeepsWhatElseItHolds) {
    const QString out = scratch.filePath("out");
    WriteAll(out + "/contact.php", "<?php // the owner's own form");
    // Lies below assets, a folder the site writes to as well: it has to be merged into, not
    // replaced as a whole.
    WriteAll(out + "/assets/fonts/own.woff", "font");
    WriteAll(out + "/index.html", "the owner's old home page");
    // A link in the output folder belongs to the owner like any other entry and has to remain a
    // link.
    ASSERT_TRUE(QFile::link("contact.php", out + "/form.php"));
    ASSERT_EQ(Run(site.filePath("teashop.qor"), out), 0) << err.toStdString();
    EXPECT_EQ(ReadAll(out + "/contact.php"), "<?php // the owner's own form");
    EXPECT_EQ(ReadAll(out + "/assets/fonts/own.woff"), "font");
    // symLinkTarget gives the full path, although the link was made with a relative one.
    EXPECT_EQ(QFileInfo(out + "/form.php").symLinkTarget(), out + "/contact.php");
    EXPECT_TRUE(ReadAll(out + "/index.html").startsWith("<!DOCTYPE html>"));
    // The site's own two files stand beside the owner's fonts folder, so both sides of the merge
    // are there.
    EXPECT_EQ(QDir(out + "/assets").entryList({"site.*"}).size(), 2);
    // Names starting with ".webloom" are the render's own working files, and none may remain after
    // a success either.
    EXPECT_EQ(QDir(out).entryList({".webloom*"}, QDir::AllEntries | QDir::Hidden), QStringList());
}

// Pages are written while the next is made: a page that fails still fails
// the render.
TEST_F(RenderCommand, PageThatCannotBeWrittenIsAnError) {
    const QString out = scratch.filePath("out");
    // A folder stands where the page should go, and having something in it keeps it from being
    // replaced like an empty one.
    ASSERT_TRUE(QDir().mkpath(out + "/about_us.html/in-the-way"));
    // The failure has to reach the exit code although it concerns one page and comes up while
    // others are being made.
    EXPECT_EQ(Run(site.filePath("teashop.qor"), out), 2);
    EXPECT_TRUE(err.startsWith("error: cannot write " + out + "/about_us.html"))
        << err.toStdString();
}

TEST_F(RenderCommand, UnreadableSiteOrOutputIsAnError) {
    // The index file is the first thing needed, so the message is about reading it and says
    // nothing of the output.
    EXPECT_EQ(Run(site.filePath("absent.qor"), scratch.filePath("out")), 2);
    EXPECT_TRUE(err.startsWith("error: cannot read the index file")) << err.toStdString();

    // An ordinary file has the name of the output folder, so no folder can be made there.
    WriteAll(scratch.filePath("file"), "in the way");
    EXPECT_EQ(Run(site.filePath("teashop.qor"), scratch.filePath("file")), 2);
    // Compares just the start, as the message may go on with a page below that path or with the
    // reason.
    EXPECT_TRUE(err.startsWith("error: cannot write " + scratch.filePath("file")))
        << err.toStdString();
}

} // namespace
