#pragma once

#include <string>
#include <vector>

// What a saved site shows, read from its files and merged, in plain values:
// the renderer's input. Texts are decoded (as the editor shows them) and not
// yet escaped; picture sources are site-relative paths already checked to
// stay inside the site folder.
namespace publish {

struct Block {
    enum class Kind { Heading, Paragraph, Picture, Columns, Catalogue, Basket };
    Kind kind = Kind::Paragraph;
    std::string text;                      // Heading, Paragraph: the text; Picture: its caption
    std::string source;                    // Picture
    std::vector<std::vector<Block>> cells; // Columns, in reading order
    int columns = 1;                       // Columns
    std::string company;                   // Basket
    std::string recipient;                 // Basket
    bool payPal = false;                   // Basket: customers may pay by PayPal
    long long postagePence = 0;            // Basket: the delivery charge of an order
    bool withProducts = true;              // Catalogue: false for a new, empty one
};

struct Product {
    std::string code;
    std::string name;
    long long pence = 0;
    std::string description;
    std::string picture; // "" without one
};

struct Page {
    std::string name;     // the page's NAME
    std::string fileName; // "index.html" for "home", else NAME + ".html" ("index-page.html")
    std::string title;
    std::string navTitle;
    std::string keywords;
    std::string colours[4];  // background, text, link, visited link: six hex digits
    std::string banner;      // "" without one
    bool bannerSlot = false; // its layout sheet shows the site's banner
    std::vector<Block> blocks;
};

struct Site {
    std::string name;
    std::vector<Page> pages; // in the index file's order
    std::vector<Product> products;
};

} // namespace publish
