#pragma once

#include "publish/SiteContent.h"

#include <string>

// What search engines and link previews read of a site and its pages, as
// plain text (not yet escaped).
namespace publish {

// The shop's name: the basket's company name, else the site's name with
// spaces for its underscores.
std::string CompanyName(const Site& site);

// The page's <title>: its title (its name without one) and the company name,
// "our teas | Rosie's Teas".
std::string PageTitle(const Page& page, const std::string& company);

// Whether the page shows the site's products: a catalogue with them.
bool ShowsProducts(const Page& page);

// The text of the first heading in reading order, columns included; "" without one.
std::string FirstHeading(const std::vector<Block>& blocks);

// Whether the blocks hold the basket, columns included.
bool HoldsBasket(const std::vector<Block>& blocks);

// A sentence or two for search results: the page's paragraphs from the
// first; without any, its headings (on a catalogue followed by the
// products' names), else its keywords, else its title. On one line and cut
// at a word to at most kMostDescription characters.
constexpr int kMostDescription = 155;
std::string Description(const Page& page, const std::vector<Product>& products,
                        const std::string& title);

// text on one line, cut at a word to at most most characters (not bytes),
// with "…" when something was cut.
std::string CutAtWord(const std::string& text, int most);

// 999 as "9.99": a price as structured data and PayPal take it.
std::string DecimalPounds(long long pence);

} // namespace publish
