// What search engines, link previews and browsers read of the published
// site beyond the pages' content: titles, descriptions, Open Graph tags,
// structured data, picture descriptions, the site's icon and what may be
// cached.
#include "publish/PageFacts.h"
#include "publish/SiteRenderer.h"
#include "tests/support/ModelFixture.h"
#include "tests/support/TeaShop.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QImageReader>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using teashop::ReadAll;
using teashop::WriteAll;

// Publishes the tea shop site and reads the written files back as text, JSON and images. Each
// SearchAndPreviews test works on its own copy of the site: Replace edits the source files, Render
// then writes the pages, and Head, Meta and StructuredData pick out the parts to compare. An edit
// therefore shows only after the next Render. The PageFacts tests need no files and call the text
// functions directly with blocks built in memory.
const char kAddress[] = "https://www.rosiestea.co.uk/";

class SearchAndPreviews : public ModelFixture {
protected:
    void SetUp() override {
        ModelFixture::SetUp();
        teashop::Copy(site.path());
    }

    // Warnings count as failures as well as errors. An ASSERT here returns only from Render, so
    // the calling test goes on and reads whatever was written.
    void Render(const QString& address = kAddress) {
        const publish::RenderResult result =
            publish::RenderSite(site.filePath("teashop.qor"), pages, {address});
        ASSERT_EQ(result.error, "");
        ASSERT_TRUE(result.warnings.empty()) << result.warnings.front();
    }
    QString Head(const QString& page) const {
        const QString html = QString::fromUtf8(ReadAll(pages + "/" + page));
        // Without a closing head tag indexOf gives -1 and left then returns the whole text, so the
        // search would cover the entire page.
        return html.left(html.indexOf("</head>"));
    }
    // The page's meta tags by name or property, their content as written.
    std::map<QString, QString> Meta(const QString& page) const {
        // Entities are not decoded, so tests compare the escaped form. When a name occurs twice,
        // the later tag wins.
        std::map<QString, QString> meta;
        static const QRegularExpression tag(
            "<meta (?:name|property)=\"([^\"]+)\" content=\"([^\"]*)\">");
        for (auto match = tag.globalMatch(Head(page)); match.hasNext();) {
            const auto found = match.next();
            meta[found.captured(1)] = found.captured(2);
        }
        return meta;
    }
    // Gives an array, an object, or Undefined when the page has no such script. The dot does not
    // match a line end, so the JSON must stand on one line with its tags.
    QJsonValue StructuredData(const QString& page) const {
        static const QRegularExpression script(
            "<script type=\"application/ld\\+json\">(.*)</script>");
        const auto found = script.match(Head(page));
        if (!found.hasMatch())
            return QJsonValue(QJsonValue::Undefined);
        QJsonParseError error;
        const QJsonDocument json = QJsonDocument::fromJson(found.captured(1).toUtf8(), &error);
        EXPECT_EQ(error.error, QJsonParseError::NoError) << found.captured(1).toStdString();
        return json.isArray() ? QJsonValue(json.array()) : QJsonValue(json.object());
    }
    // The published file an address of the site names.
    bool Published(const QString& url) const {
        // The address is cut off and the rest is taken as a path below the output folder: kAddress
        // followed by "assets/img/x.jpg" looks for assets/img/x.jpg there. An address on another
        // site fails at the first test.
        return url.startsWith(kAddress) &&
               QFileInfo(out.filePath(url.mid(QString(kAddress).size()))).isFile();
    }
    void Replace(const QString& file, const QByteArray& from, const QByteArray& to) {
        QByteArray bytes = ReadAll(site.filePath(file));
        // Without this check, a changed sample file would turn the edit into nothing and the test
        // would go on with unaltered data. Every occurrence of the text is replaced.
        ASSERT_TRUE(bytes.contains(from)) << from.toStdString();
        WriteAll(site.filePath(file), bytes.replace(from, to));
    }

    QTemporaryDir site;
    QTemporaryDir out;
    // Members are initialised in the order they are declared, so this must stay below the output
    // folder it reads.
    QString pages = out.path(); // where Render writes
};

TEST(PageFacts, DescriptionIsCutAtAWord) {
    const std::string pounds = "\xC2\xA3"; // one character, two bytes
    // The limit counts characters and includes the ellipsis. "Fine teas since 1982." has 21, so it
    // fits in 21 but loses its last word at 20. At 16, the comma left at the end of "Fine teas,"
    // is dropped too. The last text has ten characters and no space, so it is cut inside the word:
    // eight characters and the ellipsis make nine.
    const struct {
        std::string text;
        int most;
        std::string cut;
    } cases[] = {
        {"Fine teas\nsince  1982.", 30, "Fine teas since 1982."},
        {"Fine teas since 1982.", 21, "Fine teas since 1982."},
        {"Fine teas since 1982.", 20, "Fine teas since\xE2\x80\xA6"},
        {"Fine teas, since 1982.", 16, "Fine teas\xE2\x80\xA6"},
        {"Teapots" + pounds + pounds + pounds, 9, "Teapots" + pounds + "\xE2\x80\xA6"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(publish::CutAtWord(c.text, c.most), c.cut) << c.text;
}

TEST(PageFacts, DescriptionFromTheFirstWordsThePageHas) {
    using publish::Block;
    const auto text = [](Block::Kind kind, const std::string& words) {
        Block block;
        block.kind = kind;
        block.text = words;
        return block;
    };
    // The words sit in nested blocks, one list per cell, and are expected in cell order: left,
    // then right.
    Block columns;
    columns.kind = Block::Kind::Columns;
    columns.cells = {{text(Block::Kind::Paragraph, "Left.")},
                     {text(Block::Kind::Paragraph, "Right.")}};
    // The block carries no product names itself; they come from the product list handed to
    // Description.
    Block catalogue;
    catalogue.kind = Block::Kind::Catalogue;
    publish::Product pot;
    pot.name = "Tea pot";
    publish::Product cups;
    cups.name = "Two cups";

    // The cases go down in order of preference: paragraphs, then the heading, then the keywords,
    // then the page title. The first leaves out "Welcome" because paragraphs exist, and a
    // catalogue adds the product names to its heading. In the last, one word of 200 letters is too
    // long, so 154 letters and the ellipsis remain, 155 characters in all.
    const struct {
        std::vector<Block> blocks;
        std::string keywords;
        std::string description;
    } cases[] = {
        {{text(Block::Kind::Heading, "Welcome"), text(Block::Kind::Paragraph, "Our shop."),
          columns},
         "tea",
         "Our shop. Left. Right."},
        {{text(Block::Kind::Heading, "Welcome")}, "tea", "Welcome"},
        {{text(Block::Kind::Heading, "Our products"), catalogue},
         "tea",
         "Our products: Tea pot, Two cups"},
        {{}, "tea, cups", "tea, cups"},
        {{}, "", "about us | Rosie's"},
        {{text(Block::Kind::Paragraph, std::string(200, 'a') + " b")},
         "",
         std::string(154, 'a') + "\xE2\x80\xA6"},
    };
    for (const auto& c : cases) {
        publish::Page page;
        page.blocks = c.blocks;
        page.keywords = c.keywords;
        // Both products are passed in every case, so the cases without a catalogue block also show
        // that names are not listed there.
        EXPECT_EQ(publish::Description(page, {pot, cups}, "about us | Rosie's"), c.description);
    }
}

TEST_F(SearchAndPreviews, PagesSayWhatTheyAreAndWhereTheyAre) {
    Render();
    // The image column holds only the start of a file name, because the published name also
    // carries a hash of the content.
    const struct {
        const char* page;
        const char* title;
        const char* description;
        const char* image; // the picture link previews show
    } cases[] = {
        {"index.html", "home | Rosie's Tea Rooms",
         "Welcome to our little shop. Fine teas since 1982. Open every day but Sunday.", "banner"},
        {"about_us.html", "about us | Rosie's Tea Rooms", "Our shop in the high street", "banner"},
        {"products.html", "products | Rosie's Tea Rooms",
         "Our products: Tea pot, Two cups, Green leaf tea", "teapot"},
        {"basket.html", "basket | Rosie's Tea Rooms",
         "The products you choose in our catalogue are collected in your basket below. Check "
         "the quantities and the total, then send us your order; we confirm every\xE2\x80\xA6",
         "banner"},
    };
    for (const auto& c : cases) {
        const QString head = Head(c.page);
        const QString url = kAddress + QString(c.page);
        const QString title = QString::fromUtf8(c.title);
        const QString description = QString::fromUtf8(c.description).toHtmlEscaped();
        EXPECT_TRUE(head.contains("<title>" + title + "</title>")) << c.page;
        EXPECT_TRUE(head.contains("<link rel=\"canonical\" href=\"" + url + "\">")) << c.page;
        EXPECT_TRUE(head.contains("<link rel=\"icon\" href=\"favicon.ico\">")) << c.page;
        // The map is not const because operator[] adds missing keys: an absent tag reads as an
        // empty string and fails the comparison instead of throwing.
        auto meta = Meta(c.page);
        EXPECT_EQ(meta["description"], description) << c.page;
        // Measured after decoding, so the ellipsis counts as one character and not as its three
        // UTF-8 bytes.
        EXPECT_LE(QString::fromUtf8(c.description).size(), publish::kMostDescription);
        // toHtmlEscaped leaves apostrophes alone, but the pages write them as &#39; in attributes,
        // hence the extra replacement. The title element checked above keeps the plain apostrophe.
        EXPECT_EQ(meta["og:title"], title.toHtmlEscaped().replace("'", "&#39;")) << c.page;
        EXPECT_EQ(meta["og:description"], description) << c.page;
        EXPECT_EQ(meta["og:url"], url) << c.page;
        EXPECT_EQ(meta["og:type"], "website");
        EXPECT_TRUE(meta["og:image"].startsWith(kAddress + QString("assets/img/") + c.image))
            << meta["og:image"].toStdString();
        EXPECT_TRUE(Published(meta["og:image"])) << meta["og:image"].toStdString();
    }

    // Without the site's address there is nothing to point at.
    pages = out.filePath("without-address");
    // The pages go to a folder of their own, so nothing read below can be left over from the first
    // rendering; Head and Meta follow the changed path.
    Render(QString());
    for (const auto& c : cases) {
        EXPECT_FALSE(Head(c.page).contains("canonical")) << c.page;
        EXPECT_FALSE(Head(c.page).contains("og:")) << c.page;
        EXPECT_EQ(Meta(c.page)["description"], QString::fromUtf8(c.description).toHtmlEscaped());
    }
}

TEST_F(SearchAndPreviews, StructuredDataNamesTheShopAndEveryProduct) {
    Render();
    const QJsonObject shop = StructuredData("index.html").toObject();
    EXPECT_EQ(shop["@context"], "https://schema.org");
    EXPECT_EQ(shop["@type"], "Organization");
    EXPECT_EQ(shop["name"], "Rosie's Tea Rooms");
    EXPECT_EQ(shop["url"], kAddress);
    EXPECT_TRUE(Published(shop["logo"].toString())) << shop["logo"].toString().toStdString();

    const QJsonArray products = StructuredData("products.html").toArray();
    const struct {
        const char* name;
        const char* sku;
        const char* price;
        const char* picture;
    } expected[] = {{"Tea pot", "A100", "9.99", "teapot"},
                    {"Two cups", "B200", "4.50", "cups"},
                    {"Green leaf tea", "C300", "12.00", "leaf"}};
    // Stops the test here on a wrong count, since the loop indexes three products.
    ASSERT_EQ(products.size(), 3);
    for (int i = 0; i < 3; ++i) {
        const QJsonObject product = products[i].toObject();
        const QString image = product["image"].toString();
        EXPECT_EQ(product["@context"], "https://schema.org");
        EXPECT_EQ(product["@type"], "Product");
        EXPECT_EQ(product["name"], expected[i].name);
        EXPECT_EQ(product["sku"], expected[i].sku);
        // The angle brackets and the ampersand must come out of the JSON as plain characters, not
        // as HTML entities.
        EXPECT_EQ(product["description"],
                  QString("Our %1, <best> & finest.").arg(expected[i].name));
        EXPECT_TRUE(image.startsWith(kAddress + QString("assets/img/") + expected[i].picture))
            << image.toStdString();
        EXPECT_TRUE(Published(image)) << image.toStdString();
        // Comparing the whole object also catches extra keys. Prices are strings, so "4.50" keeps
        // its last zero.
        EXPECT_EQ(product["offers"].toObject(),
                  QJsonObject({{"@type", "Offer"},
                               {"price", expected[i].price},
                               {"priceCurrency", "GBP"},
                               {"availability", "https://schema.org/InStock"},
                               {"url", kAddress + QString("products.html")}}));
        // The seven are @context, @type, name, sku, description, image and offers; another key,
        // such as an empty one, would fail here.
        EXPECT_EQ(product.size(), 7) << QJsonDocument(product).toJson().toStdString();
    }
    EXPECT_TRUE(StructuredData("about_us.html").isUndefined());
    EXPECT_TRUE(StructuredData("basket.html").isUndefined());
}

TEST_F(SearchAndPreviews, WhatTheOwnerTypedStaysText) {
    // The entities belong to the XML source: the name the owner typed is Tea "&" <b>Cake</b>. The
    // replacements below work the same way.
    Replace("basket.xml", "COMPANYNAME=\"Rosie's Tea Rooms\"",
            "COMPANYNAME=\"Tea &quot;&amp;&quot; <b>Cake</b>\"");
    Replace("home.xml", "Welcome to our little shop.",
            "\"&gt;&lt;script&gt;alert(1)&lt;/script&gt; & 'tea'");
    Replace("CatalogueData.xml", "<TEXT NAME=\"shortname\">Tea pot</TEXT>",
            "<TEXT NAME=\"shortname\">&lt;/script&gt;&lt;script&gt;alert(2)&lt;/script&gt;</TEXT>");
    Render();

    const auto meta = Meta("index.html");
    // Each special character is escaped exactly once; escaping twice would turn &quot; into
    // &amp;quot;.
    const QString typed = "&quot;&gt;&lt;script&gt;alert(1)&lt;/script&gt; &amp; &#39;tea&#39; "
                          "Fine teas since 1982. Open every day but Sunday.";
    EXPECT_EQ(meta.at("description"), typed);
    EXPECT_EQ(meta.at("og:description"), typed);
    EXPECT_EQ(meta.at("og:title"), "home | Tea &quot;&amp;&quot; &lt;b&gt;Cake&lt;/b&gt;");
    EXPECT_EQ(meta.at("og:site_name"), "Tea &quot;&amp;&quot; &lt;b&gt;Cake&lt;/b&gt;");
    // Quotation marks need no escape between tags, so here they stay as typed while in the
    // attributes above they become &quot;.
    EXPECT_TRUE(
        Head("index.html").contains("<title>home | Tea \"&amp;\" &lt;b&gt;Cake&lt;/b&gt;</title>"));
    EXPECT_EQ(StructuredData("index.html").toObject()["name"], "Tea \"&\" <b>Cake</b>");

    // The stylesheet's script and the structured data, and no more.
    EXPECT_EQ(Head("products.html").count("</script>"), 2);
    // This alone would not notice an unescaped closing tag in the name, because the pattern in
    // StructuredData is greedy and runs on to the last one in the line. The count above is what
    // catches it.
    EXPECT_EQ(StructuredData("products.html").toArray()[0].toObject()["name"],
              "</script><script>alert(2)</script>");
}

TEST_F(SearchAndPreviews, PicturesAreDescribedByWhatTheyShow) {
    // A picture without its caption is described by the page's heading.
    Replace("about_us.xml", "Our shop in the high street",
            "Click here and type a caption for the picture.");
    Render();
    const QString about = QString::fromUtf8(ReadAll(out.filePath("about_us.html")));
    // The [^>]* keeps the match inside one img tag while skipping the hashed rest of the file name
    // and any other attributes.
    EXPECT_TRUE(about.contains(QRegularExpression("<img src=\"assets/img/shopfront[^>]*alt=\"About "
                                                  "us\">")));
    EXPECT_TRUE(about.contains(
        QRegularExpression("<img src=\"assets/img/banner[^>]*alt=\"Rosie&#39;s Tea Rooms\">")));

    // A site without a basket is known by its own name.
    ASSERT_TRUE(QFile::rename(site.filePath("teashop.qor"), site.filePath("Rosies_Teas.qor")));
    // The new list names only about_us.xml, so no basket page supplies a company name. The name
    // then comes from the file name, with the underscore as a space: Rosies_Teas becomes "Rosies
    // Teas".
    WriteAll(site.filePath("Rosies_Teas.qor"), "<FILELIST>\r\nabout_us.xml\r\n</FILELIST>\r\n");
    // Called directly because Render always opens teashop.qor, which has just been renamed.
    ASSERT_EQ(publish::RenderSite(site.filePath("Rosies_Teas.qor"), out.path(), {}).error, "");
    EXPECT_TRUE(Head("about_us.html").contains("<title>about us | Rosies Teas</title>"));
    EXPECT_TRUE(QString::fromUtf8(ReadAll(out.filePath("about_us.html")))
                    .contains(QRegularExpression("<img src=\"assets/img/banner[^>]*alt=\"Rosies "
                                                 "Teas\">")));
}

// favicon.ico holds the banner's left end, or the program's own icon.
TEST_F(SearchAndPreviews, IconComesFromTheBannerElseTheProgram) {
    QImage banner(640, 120, QImage::Format_RGB32);
    banner.fill(Qt::white);
    banner.setPixel(0, 0, qRgb(0, 0, 0));
    // Colours only the leftmost 120 by 120 square and leaves the rest white, so an icon taken from
    // the middle or squeezed from the full width would have a white centre.
    for (int x = 0; x < 120; ++x) {
        for (int y = 0; y < 120; ++y)
            banner.setPixel(x, y, qRgb(200, 40, 30));
    }
    ASSERT_TRUE(banner.save(site.filePath("images/banner.jpg"), "jpeg", 100));
    Render();
    QByteArray icon = ReadAll(out.filePath("favicon.ico"));
    QBuffer file(&icon);
    QImageReader reader(&file, "ico");
    // Must hold before the loop, which jumps to three images.
    ASSERT_EQ(reader.imageCount(), 3);
    std::vector<int> sizes;
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(reader.jumpToImage(i));
        const QImage image = reader.read();
        sizes.push_back(image.width());
        EXPECT_EQ(image.height(), image.width());
        const QColor middle = image.pixelColor(image.width() / 2, image.height() / 2);
        // JPEG loses a little colour even at quality 100, so the channels may differ by up to 8.
        EXPECT_NEAR(middle.red(), 200, 8);
        EXPECT_NEAR(middle.green(), 40, 8);
    }
    EXPECT_EQ(sizes, (std::vector<int>{16, 32, 48}));

    // No page has a banner.
    for (const char* page : {"home.xml", "about_us.xml", "products.xml", "basket.xml"})
        Replace(page, "SRC=\"images/banner.jpg\"", "SRC=\"\"");
    Render();
    icon = ReadAll(out.filePath("favicon.ico"));
    // The first buffer still points at the same byte array, which now holds other bytes, so a new
    // buffer and reader start afresh.
    QBuffer again(&icon);
    QImageReader program(&again, "ico");
    // Index 2 is the 48 pixel image, by the order of sizes checked above.
    ASSERT_TRUE(program.jumpToImage(2));
    const QImage drawn = program.read();
    // Scaled here to the size of that image, with smooth filtering, because the pixels are
    // compared exactly.
    const QImage own = QImage(":/bitmaps/webloom-icon.png")
                           .scaled(48, 48, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // Both are brought to one format first, since images with equal pixels but different formats
    // do not compare equal.
    EXPECT_EQ(drawn.convertToFormat(QImage::Format_ARGB32),
              own.convertToFormat(QImage::Format_ARGB32));
}

// Browsers may keep a file for a year only when its name changes with its
// content; the pages and the rest are asked for again on every visit.
TEST_F(SearchAndPreviews, OnlyFilesNamedByTheirContentAreKeptLong) {
    Render();
    const QString settings = QString::fromUtf8(ReadAll(out.filePath(".htaccess")));
    const QRegularExpression longLife(
        "<FilesMatch \"([^\"]+)\">\nHeader set Cache-Control \"public, max-age=31536000, "
        "immutable\"\n</FilesMatch>");
    const QString pattern = longLife.match(settings).captured(1);
    // An empty pattern would match every file name and make the checks below meaningless.
    ASSERT_FALSE(pattern.isEmpty()) << settings.toStdString();
    // The general no-cache rule must stand directly before the FilesMatch block, which then
    // overrides it for the files it names.
    EXPECT_TRUE(settings.contains("Header set Cache-Control \"no-cache\"\n<FilesMatch"));
    EXPECT_TRUE(settings.contains("AddOutputFilterByType DEFLATE text/html text/css"));

    const QRegularExpression kept(pattern);
    // Expects eight hex digits between the last two dots, as in site.0a1b2c3d.css.
    const QRegularExpression hashed("\\.([0-9a-f]{8})\\.\\w+$");
    int assets = 0;
    for (const auto& [name, bytes] : teashop::Contents(out.path())) {
        const bool asset = name.startsWith("assets/");
        // Checks both directions: every asset must match the long-life pattern and no other file
        // may. Only the bare file name is tested, as FilesMatch does not look at folders.
        EXPECT_EQ(kept.match(QFileInfo(name).fileName()).hasMatch(), asset) << name.toStdString();
        if (!asset)
            continue;
        ++assets;
        // Worked out from the bytes as published, so a file altered after it was named would fail.
        // Eight hex digits are the first four bytes of the SHA-256.
        const QString hash =
            QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex().left(8);
        EXPECT_EQ(hashed.match(name).captured(1), hash) << name.toStdString();
    }
    EXPECT_EQ(assets, 10); // the stylesheet, the script and eight pictures

    // Every page refers to the assets by those names.
    const QString head = Head("index.html");
    const QRegularExpression stylesheet("<link rel=\"stylesheet\" href=\"(assets/[^\"]+)\">");
    const QRegularExpression script("<script src=\"(assets/[^\"]+)\" defer></script>");
    // If the pattern finds nothing, the captured name is empty and the path is the output folder
    // itself, which is not a file, so the check still fails.
    EXPECT_TRUE(QFileInfo(out.filePath(stylesheet.match(head).captured(1))).isFile());
    EXPECT_TRUE(QFileInfo(out.filePath(script.match(head).captured(1))).isFile());
}

} // namespace
