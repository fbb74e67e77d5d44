/*
 * Turns the files of a saved site into the plain values of a Site. The index file gives the page
 * files and their order; each is loaded as an element tree and walked recursively into blocks,
 * with merge_ serving the one page being walked. What depends on several pages follows once all
 * are read: the shared banner, then the navigation titles, then the products when the pages call
 * for them. Files that are links and pictures left out are collected in links_ and warnings_ on
 * the way, while a missing or damaged page file ends the whole read with CPublishError.
 */
#include "publish/SiteReader.h"

#include "elements/ImageScreen.h"
#include "elements/NavBarElementScreen.h"
#include "elements/NavBarScreen.h"
#include "elements/TextScreen.h"
#include "model/AppServices.h"
#include "model/CellScreen.h"
#include "model/DataLoader.h"
#include "model/FileNames.h"
#include "model/FileText.h"
#include "model/IndexFileReader.h"
#include "model/LoadError.h"
#include "model/PageScreen.h"
#include "model/TableScreen.h"
#include "platform/InsideFolder.h"
#include "platform/WholeFile.h"
#include "publish/PageMerge.h"
#include "publish/PublishError.h"
#include "shop/BasketScreen.h"
#include "shop/CatalogueScreen.h"
#include "shop/Price.h"
#include "shop/ProductScreen.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <map>
#include <optional>

using publish::Block;
using publish::Page;
using publish::Product;
using publish::Site;

namespace {

constexpr const char* kCatalogueFile = "CatalogueData.xml";
// An image element of this name becomes the page's banner and never a Picture block.
constexpr const char* kBannerName = "stdmain1_logo";
// An index file of a few pages; anything far larger is not one.
constexpr qint64 kLargestIndexFile = 1 << 20;
// Enough for any price; a longer one is no price.
constexpr std::size_t kMostPriceDigits = 18;

// Whole pence as the site files store them: digits alone, no more than
// any price has; nothing for anything else.
std::optional<long long> StoredPence(const std::string& stored) {
    // Signs, spaces and decimal points all fail: "250" gives 250 and "007" gives 7, but "-5",
    // "2.50" and "" give nothing.
    if (stored.empty() || stored.size() > kMostPriceDigits ||
        !std::all_of(stored.begin(), stored.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    // Cannot go out of range: eighteen nines are still below the largest long long, about 9.2
    // times ten to the eighteenth.
    return std::stoll(stored);
}

// A text's content as the editor shows it, without the spaces around it.
std::string ShownText(const std::string& stored) {
    // Decoding comes first, so that line ends and outer spaces it brings out are normalised and
    // trimmed as well.
    return Trimmed(WithLfLineEnds(CTextScreen::Decoded(stored)));
}

// Answers exactly six hex digits in lower case: "FF00aa" gives "ff00aa", while "#FF00aa", with
// seven characters, gives the fallback.
std::string SixHexDigits(const std::string& value, const char* fallback) {
    // The cast is needed: isxdigit is undefined for negative values, and a char from the file may
    // be negative.
    const bool valid = value.size() == 6 && std::all_of(value.begin(), value.end(), [](char c) {
                           return std::isxdigit(static_cast<unsigned char>(c));
                       });
    std::string colour = valid ? value : fallback;
    std::transform(colour.begin(), colour.end(), colour.begin(),
                   [](char c) { return static_cast<char>(std::tolower(c)); });
    return colour;
}

Block NewBlock(Block::Kind kind, std::string text = {}, std::string source = {}) {
    Block block;
    block.kind = kind;
    block.text = std::move(text);
    block.source = std::move(source);
    return block;
}

// Null when the element is of another type. Derived classes match too, so in a chain of these
// tests a general type must come after its special ones.
template <typename T> T* As(CScreen& element) {
    return dynamic_cast<T*>(&element);
}

std::string OneLine(const std::string& text) {
    std::string line = text;
    std::replace(line.begin(), line.end(), '\n', ' ');
    return line;
}

// A picture in a cell is described by its caption, the first text of the
// cell; the writer describes the others.
void GiveCaptions(std::vector<Block>& blocks) {
    std::string caption;
    // The text may stand after the picture, so it is found in a pass of its own. Columns blocks
    // are not searched: the cells of a nested table got their captions when that table was read.
    for (const Block& block : blocks) {
        if (block.kind == Block::Kind::Paragraph || block.kind == Block::Kind::Heading) {
            caption = OneLine(block.text);
            break;
        }
    }
    // Every picture of the cell gets the same caption; in a cell without text they stay
    // undescribed.
    for (Block& block : blocks) {
        if (block.kind == Block::Kind::Picture && block.text.empty())
            block.text = caption;
    }
}

} // namespace

// Nothing is opened yet. The other site files are all looked up in folder_, the folder of the
// index file.
CSiteReader::CSiteReader(const QString& indexFile)
    : folder_(QFileInfo(indexFile).absoluteDir()), indexFile_(indexFile) {}

// Defaulted here and not in the header, because destroying merge_ needs the complete CPageMerge,
// which the header only declares.
CSiteReader::~CSiteReader() = default;

Site CSiteReader::Read() {
    Site site;
    // Only the last extension goes: "shop.v2.qor" gives "shop.v2".
    site.name = QFileInfo(indexFile_).completeBaseName().toStdString();
    std::string navFile;
    // Maps each output file name to the page file that took it. Output names are compared, not
    // page names, so "index" and "index-page", which both become index-page.html, clash as well.
    std::map<std::string, std::string> fileNames;
    for (const std::string& fileName : ReadIndexFile()) {
        std::optional<Page> page = ReadPage(fileName, navFile);
        if (!page)
            continue;
        if (!fileNames.emplace(page->fileName, fileName).second)
            throw CPublishError("page files " + fileNames[page->fileName] + " and " + fileName +
                                " both hold the page " + page->name);
        site.pages.push_back(std::move(*page));
    }
    // A page without a banner of its own shows the one an earlier page
    // shares.
    std::string sharedBanner;
    // One pass in index order: with pages A (slot, no banner), B (banner b.png) and C (slot, no
    // banner), A stays without one and C gets b.png. The first banner found remains the shared
    // one, even if later pages have others.
    for (Page& page : site.pages) {
        if (page.banner.empty() && page.bannerSlot)
            page.banner = sharedBanner;
        if (sharedBanner.empty())
            sharedBanner = page.banner;
    }
    ReadNavTitles(navFile, site.pages);
    const auto needsProducts = [](const Page& page) {
        return std::any_of(page.blocks.begin(), page.blocks.end(), [](const Block& block) {
            return block.kind == Block::Kind::Catalogue || block.kind == Block::Kind::Basket;
        });
    };
    if (std::any_of(site.pages.begin(), site.pages.end(), needsProducts))
        site.products = ReadProducts();
    return site;
}

std::vector<std::string> CSiteReader::ReadIndexFile() {
    // Checked before reading, so that a huge file is never taken into memory. A missing file has
    // size 0 and is reported by the next check.
    if (QFileInfo(indexFile_).size() > kLargestIndexFile)
        throw CPublishError(indexFile_.toStdString() + " is too large for an index file");
    const CIndexFileReader::Contents index = CIndexFileReader::Read(indexFile_);
    if (!index.opened)
        throw CPublishError("cannot read the index file " + indexFile_.toStdString() + ": " +
                            index.error.toStdString());
    if (!index.validStart)
        throw CPublishError(indexFile_.toStdString() +
                            " is not an index file: it does not start with <FILELIST>");
    // Each line will be opened as a file of the site folder, so a single bad one refuses the whole
    // index. The extension is compared with its case: "home.XML" is refused.
    for (const std::string& line : index.lines) {
        if (!IsPlainFileName(line) || !QString::fromStdString(line).endsWith(".xml"))
            throw CPublishError("the index file names \"" + line +
                                "\", which is not a page file of the site folder");
    }
    // Without this check, an index file cut short would publish a site that lacks its last pages.
    if (!index.ended)
        throw CPublishError("the index file " + indexFile_.toStdString() +
                            " is damaged: it has no </FILELIST> line");
    return index.lines;
}

// Has three outcomes: nothing for a link, which is noted in links_; a tree, whose pointer callers
// still test for null; or CPublishError for a file that is missing, unreadable or damaged.
std::optional<CSiteReader::LoadedTree> CSiteReader::LoadSiteFile(const std::string& fileName) {
    // Read from the site folder alone: the loader's Load would also look in
    // the layouts folder.
    QFile file;
    const platform::OpenedInside opened =
        platform::OpenInsideFolder(folder_.path(), QString::fromStdString(fileName), file);
    if (opened == platform::OpenedInside::Link) {
        links_.push_back(fileName);
        return std::nullopt;
    }
    const std::optional<std::string> bytes =
        opened == platform::OpenedInside::File ? platform::ReadWholeFile(file) : std::nullopt;
    if (!bytes)
        throw CPublishError("the site file " + fileName + " is missing");
    try {
        CDataLoader loader;
        // The view does not own its text, so bytes must outlive the call. The tree passes from the
        // loader's owner to one with DestroyUnlessStatic as its deleter.
        return LoadedTree(loader.Read(std::string_view(*bytes)).release(), &DestroyUnlessStatic);
    } catch (const CLoadError& error) {
        throw CPublishError("the site file " + fileName + " is damaged: " + error.what());
    }
}

// Lets callers treat an absent file as normal, where LoadSiteFile would throw. The link test also
// catches a link whose target is gone, which isFile alone would miss; it then reaches LoadSiteFile
// and is noted there.
bool CSiteReader::HasEntry(const char* fileName) const {
    const QFileInfo entry(folder_.filePath(fileName));
    return entry.isFile() || entry.isSymLink();
}

std::optional<Page> CSiteReader::ReadPage(const std::string& fileName, std::string& navFile) {
    const std::optional<LoadedTree> root = LoadSiteFile(fileName);
    if (!root)
        return std::nullopt;
    auto* pageRoot = *root ? As<CPageScreen>(**root) : nullptr;
    if (!pageRoot)
        throw CPublishError("the page file " + fileName + " is damaged: it holds no page");
    Page page;
    page.name = pageRoot->GetAttribute("NAME");
    if (!IsPlainFileName(page.name))
        throw CPublishError("the page file " + fileName + " names its page \"" + page.name +
                            "\", which cannot be a file name");
    // The home page is what a web server shows first; a page that the user
    // called "index" must not take its place.
    if (page.name == "home")
        page.fileName = "index.html";
    else
        page.fileName = (page.name == "index" ? "index-page" : page.name) + ".html";
    page.title = pageRoot->GetAttribute("TITLE");
    // Only a start: ReadNavTitles replaces it when the navigation bar has a title for this page.
    page.navTitle = page.title;
    page.keywords = pageRoot->GetAttribute("METAKEYS");
    // A missing or malformed attribute gives a white background, black text and blue for both
    // kinds of link.
    page.colours[0] = SixHexDigits(pageRoot->GetAttribute("BGCOLOR"), "ffffff");
    page.colours[1] = SixHexDigits(pageRoot->GetAttribute("TEXT"), "000000");
    page.colours[2] = SixHexDigits(pageRoot->GetAttribute("LINK"), "0000ff");
    page.colours[3] = SixHexDigits(pageRoot->GetAttribute("VLINK"), "0000ff");

    // ReadBlocks and what it calls use merge_ without testing it, so it must be set before the
    // walk starts.
    merge_ = std::make_unique<CPageMerge>(*pageRoot);
    ReadBlocks(*pageRoot, page, page.blocks);
    // The first page whose bar has a VALUE decides for the whole site; a bar with an empty one
    // leaves the search to the next page.
    if (navFile.empty()) {
        if (auto* bar = dynamic_cast<CNavBarScreen*>(pageRoot->FindObject("stdmain1_nav")))
            navFile = bar->GetAttribute("VALUE");
    }
    // Let go before root, which owns the tree it was made from, is destroyed on return.
    merge_.reset();
    return page;
}

// Appends what the element shows to blocks, in document order, and notes a banner in page at any
// depth. A consumed element is skipped together with everything below it.
void CSiteReader::ReadBlocks(CScreen& element, Page& page, std::vector<Block>& blocks) {
    if (merge_->IsConsumed(element))
        return;
    CPageMerge::Merged merged = merge_->Resolve(element);
    // The test below concerns only elements that have a NAME but no DATASOURCE; one without a NAME
    // is shown as it stands.
    auto& attributes = merged.attributes;
    // A data-sheet element that no placeholder claimed shows nothing.
    const bool unclaimed = attributes["DATASOURCE"].empty() && !attributes["NAME"].empty();
    const std::string where = "page " + page.name;

    // These give no blocks, and returning here keeps their children from being walked as page
    // content: navigation titles and products are read separately, from their own files.
    if (As<CNavBarScreen>(element) || As<CNavBarElementScreen>(element) ||
        As<CProductScreen>(element)) {
        return;
    } else if (As<CBasketScreen>(element)) {
        if (!unclaimed) {
            Block basket = NewBlock(Block::Kind::Basket);
            basket.company = attributes["COMPANYNAME"];
            basket.recipient = attributes["RECIPIENT"];
            // Only the exact text "TRUE" turns it on.
            basket.payPal = attributes["PAYPAL"] == "TRUE";
            basket.postagePence = Postage(attributes["POSTAGE"]);
            blocks.push_back(basket);
        }
    } else if (As<CImageScreen>(element)) {
        // Set before SRC is looked at, so that a banner element without a picture still marks the
        // page as one that can take the shared banner.
        if (!unclaimed && attributes["NAME"] == kBannerName)
            page.bannerSlot = true;
        if (unclaimed || attributes["SRC"].empty())
            return;
        const std::string source = CheckedPicture(attributes["SRC"], where);
        // The page's first usable banner wins. A refused picture gives "", which leaves the place
        // open for a later banner or the shared one.
        if (attributes["NAME"] == kBannerName)
            page.banner = page.banner.empty() ? source : page.banner;
        else if (!source.empty())
            blocks.push_back(NewBlock(Block::Kind::Picture, "", source));
    } else if (As<CTextScreen>(element)) {
        // A placeholder's prompt ("Click here and type ...") guides the shop's
        // owner in the editor; visitors never see it. Other default texts,
        // such as the basket's introduction, are meant for visitors.
        const std::string text = ShownText(merged.text);
        // Both sides go through ShownText, so that encoding and outer spaces make no difference. A
        // text the owner typed that begins with "Click here" but differs from the default is kept.
        const bool prompt =
            text == ShownText(attributes["DEFAULTTEXT"]) && text.rfind("Click here", 0) == 0;
        if (unclaimed || text.empty() || prompt)
            return;
        blocks.push_back(NewBlock(CTextScreen::IsHeadingName(attributes["NAME"])
                                      ? Block::Kind::Heading
                                      : Block::Kind::Paragraph,
                                  text));
    } else if (As<CCatalogueScreen>(element)) {
        // A catalogue placeholder without data is a new, empty catalogue.
        if (!unclaimed) {
            Block catalogue = NewBlock(Block::Kind::Catalogue);
            catalogue.withProducts = merged.fromData;
            blocks.push_back(catalogue);
        }
    } else if (As<CTableScreen>(element)) {
        ReadTable(element, page, blocks);
    } else if (auto* container = As<CContainerScreen>(element)) {
        // Any other container adds no block of its own: its children write into the same list,
        // which flattens the nesting. Elements of other kinds show nothing.
        for (CScreen* child : container->GetChildren().DocumentOrder())
            ReadBlocks(*child, page, blocks);
    }
}

void CSiteReader::ReadTable(CScreen& table, Page& page, std::vector<Block>& blocks) {
    Block columns = NewBlock(Block::Kind::Columns);
    for (CCellScreen* cell : CPageMerge::LoadedCells(table, CPageMerge::CellOrder::ByRow)) {
        // Columns count from 0, so a cell in column 2 makes the table at least three wide.
        columns.columns = std::max(columns.columns, cell->GetColumn() + 1);
        std::vector<Block> content;
        ReadBlocks(*cell, page, content);
        GiveCaptions(content);
        // An empty cell is kept as an empty list; dropping it would shift the cells after it into
        // the wrong columns.
        columns.cells.push_back(std::move(content));
    }
    if (!columns.cells.empty())
        blocks.push_back(std::move(columns));
}

void CSiteReader::ReadNavTitles(const std::string& navFile, std::vector<Page>& pages) {
    // The name comes from a page's attribute, so it is checked before it is looked up. An absent
    // file is accepted, but one that exists and is damaged still stops the read in LoadSiteFile.
    if (navFile.empty() || !IsPlainFileName(navFile) || !HasEntry(navFile.c_str()))
        return; // every entry shows its page's TITLE
    const std::optional<LoadedTree> root = LoadSiteFile(navFile);
    auto* bar = root && *root ? As<CNavBarScreen>(**root) : nullptr;
    if (!bar)
        return;
    // Keyed by page name, "about_us" as "about_us.xml", and not by the name in the index file. The
    // pointers hold only while pages is not resized.
    std::map<std::string, Page*> byLink; // page names are the site's own
    for (Page& page : pages)
        byLink.emplace(page.name + ".xml", &page);
    for (CScreen* child : bar->GetChildren().DocumentOrder()) {
        if (!As<CNavBarElementScreen>(*child))
            continue;
        const std::string title = Trimmed(child->GetAttribute("NAME"));
        if (title.empty())
            continue;
        // An entry that links to none of the pages read is passed over; if two link to the same
        // page, the later title stands.
        const auto linked = byLink.find(child->GetAttribute("LINK"));
        if (linked != byLink.end())
            linked->second->navTitle = title;
    }
}

long long CSiteReader::Postage(const std::string& stored) {
    if (stored.empty())
        return 0;
    // Every customer pays it: a wrong one makes no site.
    const std::optional<long long> pence = StoredPence(stored);
    if (!pence)
        throw CPublishError("the basket's delivery charge \"" + stored +
                            "\" is not a whole number of pence");
    // A check of its own, because StoredPence limits only the number of digits.
    if (*pence > shop::kMostPence)
        throw CPublishError("the basket's delivery charge \"" + stored +
                            "\" is above the highest price");
    return *pence;
}

std::vector<Product> CSiteReader::ReadProducts() {
    // A site without the catalogue file simply has no products.
    if (!HasEntry(kCatalogueFile))
        return {};
    const std::optional<LoadedTree> root = LoadSiteFile(kCatalogueFile);
    if (!root)
        return {};
    auto* catalogue = *root ? As<CCatalogueScreen>(**root) : nullptr;
    if (!catalogue)
        throw CPublishError(std::string("the catalogue data file ") + kCatalogueFile +
                            " is damaged: it holds no catalogue");
    std::vector<Product> products;
    for (CScreen* child : catalogue->GetChildren().DocumentOrder()) {
        auto* item = As<CProductScreen>(*child);
        if (!item)
            continue;
        Product product;
        product.code = Trimmed(item->GetAttribute("NAME"));
        const std::string price = item->GetAttribute("PRICE");
        // A wrong price must never reach a customer: the site is not made.
        const std::optional<long long> pence = StoredPence(price);
        // An empty PRICE is refused here, whereas an empty POSTAGE counts as 0.
        if (!pence)
            throw CPublishError("the product " + product.code + " in " + kCatalogueFile +
                                " has the price \"" + price +
                                "\", which is not a whole number of pence");
        product.pence = *pence;
        if (product.pence > shop::kMostPence)
            throw CPublishError("the product " + product.code + " in " + kCatalogueFile +
                                " has the price \"" + price + "\", above the highest price");
        // Texts are recognised by type and NAME, a picture by type and a non-empty SRC; of several
        // pictures the last one counts. Other parts are ignored.
        for (CScreen* part : item->GetChildren().DocumentOrder()) {
            const std::string name = part->GetAttribute("NAME");
            if (As<CTextScreen>(*part) && name == "shortname")
                product.name = ShownText(part->GetTextContent().value_or(""));
            else if (As<CTextScreen>(*part) && name == "description")
                product.description = ShownText(part->GetTextContent().value_or(""));
            else if (As<CImageScreen>(*part) && !part->GetAttribute("SRC").empty())
                product.picture =
                    CheckedPicture(part->GetAttribute("SRC"), "product " + product.code);
        }
        // Done after the loop, since only then is it certain that no part gave a name.
        if (product.name.empty())
            product.name = product.code;
        if (product.description == CProductScreen::kDescriptionPrompt)
            product.description.clear(); // never typed: no words for visitors
        products.push_back(std::move(product));
    }
    // Relies on the codes having been trimmed above: "A1" and "A1 " are the same code here.
    RefuseSharedCodes(products);
    return products;
}

// A visitor who adds one product must never get another in the basket and
// in the order: codes that are one after trimming make no site.
void CSiteReader::RefuseSharedCodes(const std::vector<Product>& products) {
    std::map<std::string, std::string> seen; // trimmed code -> product name
    for (const Product& product : products) {
        // When the code is already there, emplace changes nothing and first points to the earlier
        // product, so the message can name both. Two products with empty codes clash too.
        const auto [first, added] = seen.emplace(product.code, product.name);
        if (!added)
            throw CPublishError("the products \"" + first->second + "\" and \"" + product.name +
                                "\" in " + kCatalogueFile + " have the same order code \"" +
                                product.code + "\"");
    }
}

// Checks the path's form alone, not whether the file exists.
std::string CSiteReader::CheckedPicture(const std::string& source, const std::string& where) {
    std::string path = source;
    // Must come before the split: "pics\logo.gif" becomes "pics/logo.gif", so that "pics" and
    // "logo.gif" are each checked as a plain name.
    std::replace(path.begin(), path.end(), '\\', '/');
    const QStringList parts = QString::fromStdString(path).split('/');
    const bool inside = std::all_of(parts.begin(), parts.end(), [](const QString& part) {
        return IsPlainFileName(part.toStdString());
    });
    // One bad part refuses the whole path, but the read goes on. The warning quotes the path as
    // stored, which is what the owner can look for.
    if (!inside) {
        warnings_.push_back("the picture \"" + source + "\" of " + where +
                            " is outside the site folder and is left out");
        return "";
    }
    return path;
}
