/*
 * Derives plain text facts, such as titles, descriptions and prices, from a site's blocks and
 * products. The searches walk the block tree depth first, a block before its cells, so results
 * follow reading order. Description gathers its text through Collect and shortens it with
 * CutAtWord, which also tells it whether anything readable was found.
 */
#include "publish/PageFacts.h"

#include <QString>
#include <algorithm>
#include <vector>

namespace publish {
namespace {

// The texts of one kind in reading order, columns included.
void Collect(const std::vector<Block>& blocks, Block::Kind kind, std::string& into) {
    for (const Block& block : blocks) {
        // The separator depends on what was gathered so far, so texts from nested cells join up
        // with single spaces too.
        if (block.kind == kind && !block.text.empty())
            into += (into.empty() ? "" : " ") + block.text;
        for (const std::vector<Block>& cell : block.cells)
            Collect(cell, kind, into);
    }
}

bool HasCatalogue(const std::vector<Block>& blocks) {
    for (const Block& block : blocks) {
        // A catalogue without the products does not count, and the search goes on past it.
        if (block.kind == Block::Kind::Catalogue && block.withProducts)
            return true;
        for (const std::vector<Block>& cell : block.cells) {
            if (HasCatalogue(cell))
                return true;
        }
    }
    return false;
}

} // namespace

bool ShowsProducts(const Page& page) {
    return HasCatalogue(page.blocks);
}

std::string CompanyName(const Site& site) {
    for (const Page& page : site.pages) {
        for (const Block& block : page.blocks) {
            if (block.kind == Block::Kind::Basket && !block.company.empty())
                return block.company;
        }
    }
    return QString::fromStdString(site.name).replace('_', ' ').toStdString();
}

std::string PageTitle(const Page& page, const std::string& company) {
    return (page.title.empty() ? page.name : page.title) + " | " + company;
}

std::string Description(const Page& page, const std::vector<Product>& products,
                        const std::string& title) {
    std::string text;
    Collect(page.blocks, Block::Kind::Paragraph, text);
    if (text.empty()) {
        Collect(page.blocks, Block::Kind::Heading, text);
        // A catalogue without words of its own is described by what it sells.
        if (ShowsProducts(page) && !products.empty()) {
            std::string names;
            for (const Product& product : products)
                names += (names.empty() ? "" : ", ") + product.name;
            text = text.empty() ? names : text + ": " + names;
        }
    }
    if (text.empty())
        text = page.keywords;
    // A cut text ends in an ellipsis, so the result is empty only when the text was nothing but
    // white space; the title then stands in.
    if (CutAtWord(text, kMostDescription).empty())
        text = title;
    return CutAtWord(text, kMostDescription);
}

// With most = 12, "green tea, loose" has its last usable space at 10; "green tea," loses its comma
// and becomes "green tea…", 10 characters. Searching from most - 1 leaves room for the ellipsis.
std::string CutAtWord(const std::string& text, int most) {
    const QString line = QString::fromStdString(text).simplified();
    if (line.size() <= most)
        return line.toStdString();
    // Room for the ellipsis; a word is never cut unless it alone is too long.
    int end = line.lastIndexOf(' ', most - 1);
    if (end <= 0) {
        end = most - 1;
        // Cutting after a high surrogate would leave half a character, so the cut moves one unit
        // back.
        if (line.at(end - 1).isHighSurrogate())
            --end;
    }
    QString cut = line.left(end);
    while (!cut.isEmpty() && (cut.back().isPunct() || cut.back().isSpace()))
        cut.chop(1);
    return (cut + QChar(0x2026)).toStdString();
}

std::string FirstHeading(const std::vector<Block>& blocks) {
    for (const Block& block : blocks) {
        if (block.kind == Block::Kind::Heading)
            return block.text;
        for (const std::vector<Block>& cell : block.cells) {
            if (std::string heading = FirstHeading(cell); !heading.empty())
                return heading;
        }
    }
    return {};
}

bool HoldsBasket(const std::vector<Block>& blocks) {
    return std::any_of(blocks.begin(), blocks.end(), [](const Block& block) {
        return block.kind == Block::Kind::Basket ||
               std::any_of(block.cells.begin(), block.cells.end(), HoldsBasket);
    });
}

// 905 gives 9 and "5", which is padded to "9.05".
std::string DecimalPounds(long long pence) {
    const std::string cents = std::to_string(pence % 100);
    return std::to_string(pence / 100) + "." + (cents.size() < 2 ? "0" : "") + cents;
}

} // namespace publish
