/*
 * Builds the text files of a site as strings in memory and writes each one whole. Write makes the
 * folder and the pictures first, then passes each page through one lambda that saves it and adds
 * it to the index and the navigation bar, so both lists hold the same pages in the same order.
 * Words, counts, prices and picture choices all draw from the one generator random_, so the number
 * and order of the draws decide the content. A failed write throws and leaves the files already
 * written where they are.
 */
#include "bench/SiteGenerator.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <stdexcept>
#include <vector>

namespace {

// The words go into the XML as they stand, so none may hold an angle bracket, an ampersand or a
// quote. Their order counts too: a draw picks by position, so moving or adding a word changes the
// text that a seed gives.
const char* const kWords[] = {
    "tea",    "fresh", "china",  "cups",     "loose", "leaf",   "blend", "morning", "shop",
    "we",     "our",   "every",  "day",      "since", "family", "fine",  "green",   "black",
    "smoky",  "sweet", "brewed", "pot",      "warm",  "order",  "gift",  "boxed",   "local",
    "garden", "hills", "picked", "by",       "hand",  "and",    "the",   "a",       "with",
    "for",    "from",  "to",     "visitors", "opens", "at",     "nine",  "closes",  "five",
};
constexpr int kWordCount = sizeof kWords / sizeof kWords[0];

// The layout sheets and the data names their placeholders take: the styles of
// text and picture pages, in turn.
struct Style {
    const char* sheet;
    std::vector<const char*> texts;
    std::vector<const char*> pictures;
};
// TextPage picks a row with index % 4, so a row added here needs that number changed as well. The
// names in texts and pictures become the NAME of the elements written for the page.
const Style kStyles[] = {
    {"simpletext.xml", {"introduction", "maintext"}, {}},
    {"vsplittext1.xml", {"leftcolumn", "rightcolumn", "footer"}, {}},
    {"pic1.xml", {"introduction", "picturecaption"}, {"picture"}},
    {"vsplitpic1.xml", {"lefttext", "righttext"}, {"leftpicture", "rightpicture"}},
};

// The file is opened without QIODevice::Text, so the CR and LF in the strings reach the disk
// unchanged. A short write throws just as a failed open does.
void WriteFile(const QString& path, const std::string& text) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(text.data(), static_cast<qint64>(text.size())) !=
            static_cast<qint64>(text.size()))
        throw std::runtime_error("cannot write " + path.toStdString());
}

// A text element as the program writes it: its lines joined by CR <BR/>.
std::string Text(const std::string& name, const std::string& text) {
    // Neither argument is escaped, so a caller must pass text that is already valid inside an
    // element or attribute.
    return "<TEXT NAME=\"" + name + "\"><P>\r\n" + text + "</P>\r\n</TEXT>\r\n";
}

// Leaves PAGE and LAYOUT open: the caller adds the page's own elements and then kPageEnd, which
// closes both.
std::string PageStart(const std::string& name, const std::string& title, const std::string& sheet) {
    return "<PAGE NAME=\"" + name +
           "\" BGCOLOR=\"ffffff\" TEXT=\"000000\" LINK=\"0000ff\" VLINK=\"0000ff\" TITLE=\"" +
           title + "\" >\r\n<LAYOUT NAME=\"mainlayout\" VALUE=\"/layouts/" + sheet +
           "\">\r\n<IMAGE NAME=\"stdmain1_logo\" SRC=\"images/banner.jpg\" STATIC=\"TRUE\"/>\r\n"
           "<NAVBAR NAME=\"stdmain1_nav\" VALUE=\"stdmain1_nav.xml\" STATIC=\"TRUE\"/>\r\n";
}

const char kPageEnd[] = "</LAYOUT>\r\n</PAGE>\r\n";

bool WriteJpeg(const QString& path, QSize size, QColor colour) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QPainter painter(&image);
    // A lighter block over the middle: in a picture of 320 by 240 it starts at 80, 60 and measures
    // 160 by 120.
    painter.fillRect(size.width() / 4, size.height() / 4, size.width() / 2, size.height() / 2,
                     colour.lighter(150));
    // The painter has to finish with the image before the image is saved.
    painter.end();
    return image.save(path, "JPEG", 85);
}

} // namespace

std::string CSiteGenerator::Words(int count) {
    std::string words;
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            words += ' ';
        words += kWords[random_() % kWordCount];
    }
    return words;
}

std::string CSiteGenerator::Paragraphs(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            text += "\r<BR/>";
        // The remainder is 0 to 29, so a paragraph has 20 to 49 words.
        text += Words(20 + static_cast<int>(random_() % 30)) + ".";
    }
    return text;
}

std::string CSiteGenerator::Picture() {
    // With 8 pictures this gives picture0.jpg to picture7.jpg, the names WritePictures uses for
    // its files. The max keeps the divisor from being 0.
    return "images/picture" + std::to_string(random_() % std::max(1, shape_.pictures)) + ".jpg";
}

std::string CSiteGenerator::TextPage(int index, const std::string& name, const std::string& title) {
    // The styles go round by index: page 0 takes simpletext.xml, page 5 takes vsplittext1.xml.
    const Style& style = kStyles[index % 4];
    std::string page = PageStart(name, title, style.sheet);
    page += Text("heading", Words(4));
    for (const char* text : style.texts)
        page += Text(text, Paragraphs(2 + static_cast<int>(random_() % 3)));
    for (const char* picture : style.pictures)
        page += "<IMAGE NAME=\"" + std::string(picture) + "\" SRC=\"" + Picture() +
                "\" STATIC=\"\"/>\r\n";
    return page + kPageEnd;
}

std::string CSiteGenerator::CataloguePage() {
    return PageStart("products", "products", "stdproducts.xml") + Text("heading", "Our products") +
           Text("introduction", Paragraphs(1)) +
           "<CATALOGUE NAME=\"cat\" VALUE=\"CatalogueData.xml\"/>\r\n" + kPageEnd;
}

std::string CSiteGenerator::BasketPage(const std::string& siteName) {
    return PageStart("basket", "basket", "stdbasket.xml") + Text("heading", "Your basket") +
           Text("introduction", Paragraphs(1)) +
           "<BASKET NAME=\"basketObj\" MODE=\"LIST\" VALUE=\"CatalogueData.xml\" "
           "COMPANYNAME=\"The " +
           siteName + " Company\" RECIPIENT=\"orders@" + siteName + ".example\"/>\r\n" + kPageEnd;
}

std::string CSiteGenerator::Catalogue() {
    std::string file = "<CATALOGUE>\r\n";
    for (int i = 0; i < shape_.products; ++i) {
        // From 100 to 9999, written below as a whole number without a decimal point.
        const unsigned pence = 100 + random_() % 9900;
        std::string price = std::to_string(pence);
        // Names count up from P1000, so no two products share one; a catalogue of 1000 ends at
        // P1999.
        file += "<PRODUCT NAME=\"P" + std::to_string(1000 + i) + "\" PRICE=\"" + price +
                "\" CURRENCY=\"POUNDS\">\r\n" + "<TEXT NAME=\"shortname\">" + Words(3) +
                "</TEXT>\r\n<IMAGE NAME=\"image\" SRC=\"" + Picture() + "\" STATIC=\"\"/>\r\n" +
                Text("description", Paragraphs(1)) + "</PRODUCT>\r\n";
    }
    return file + "</CATALOGUE>\r\n";
}

void CSiteGenerator::WritePictures(const std::string& folder) {
    const QDir images(QString::fromStdString(folder) + "/images");
    if (!QDir().mkpath(images.path()) ||
        !WriteJpeg(images.filePath("banner.jpg"), QSize(640, 120), QColor(0x6b, 0x3e, 0x26)))
        throw std::runtime_error("cannot write the pictures into " + images.path().toStdString());
    for (int i = 0; i < shape_.pictures; ++i) {
        // Steps of 47 degrees keep neighbouring hues apart: pictures 0, 1 and 8 get 0, 47 and 16.
        // As 47 and 360 share no factor, a hue comes back only after 360 pictures.
        const QColor colour = QColor::fromHsv((i * 47) % 360, 160, 180);
        if (!WriteJpeg(images.filePath(QString("picture%1.jpg").arg(i)), QSize(320, 240), colour))
            throw std::runtime_error("cannot write the pictures into " +
                                     images.path().toStdString());
    }
}

// random_ is not seeded again here, so a second call on the same object goes on with the sequence
// and writes other text.
std::string CSiteGenerator::Write(const std::string& folder, const std::string& name) {
    const QDir site(QString::fromStdString(folder));
    if (!QDir().mkpath(site.path()))
        throw std::runtime_error("cannot make " + folder);
    WritePictures(folder);
    std::string index = "<FILELIST>\r\n";
    std::string nav = "<NAVBAR NAME=\"stdmain1_nav\">\r\n";
    const auto add = [&](const std::string& page, const std::string& title,
                         const std::string& content) {
        WriteFile(site.filePath(QString::fromStdString(page + ".xml")), content);
        index += page + ".xml\r\n";
        nav += "<NAVELEMENT LINK=\"" + page + ".xml\">\r\n" + title + "\r\n</NAVELEMENT>\r\n";
    };
    for (int i = 0; i < shape_.pages; ++i) {
        const std::string page = i == 0 ? "home" : "page" + std::to_string(i);
        const std::string title = i == 0 ? "home" : "page " + std::to_string(i);
        add(page, title, TextPage(i, page, title));
    }
    add("products", "products", CataloguePage());
    add("basket", "basket", BasketPage(name));
    // The catalogue draws after all the pages, so the number of products does not alter their
    // text. This file and the navigation bar bypass add, as neither is to be listed as a page.
    WriteFile(site.filePath("CatalogueData.xml"), Catalogue());
    WriteFile(site.filePath("stdmain1_nav.xml"), nav + "</NAVBAR>\r\n");
    const QString indexFile = site.filePath(QString::fromStdString(name) + ".qor");
    WriteFile(indexFile, index + "</FILELIST>\r\n");
    return indexFile.toStdString();
}
