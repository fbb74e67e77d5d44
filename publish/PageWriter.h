#pragma once

#include "publish/SiteContent.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

class CWebPictures;

// One page of the published site as HTML: the fixed frame (head, banner,
// navigation) and the page's blocks. Everything from the site is escaped for
// where it goes.
class CPageWriter {
public:
    // What every page refers to beyond its own content.
    struct Links {
        std::string address;    // the site's, ending in "/"; "" when not known
        std::string stylesheet; // relative to the pages: "assets/site.1a2b3c4d.css"
        std::string script;
    };

    CPageWriter(const publish::Site& site, CWebPictures& pictures, Links links);

    std::string Write(const publish::Page& page);
    // Where the basket's "Pay with PayPal" form goes, and the published
    // site's address ("https://.../", "" when not known) for the way back.
    void SetPayment(std::string payPalUrl, std::string siteAddress) {
        payPalUrl_ = std::move(payPalUrl);
        siteAddress_ = std::move(siteAddress);
    }

private:
    void WriteHead(const publish::Page& page);
    // What link previews and search engines read: Open Graph and schema.org.
    void WriteSharing(const publish::Page& page, const std::string& title,
                      const std::string& description);
    void WriteStructuredData(const publish::Page& page);
    void WriteShopData(const publish::Page& home);
    void WriteProductData(const publish::Product& product, const std::string& pageUrl);
    // ,"name":"value" with the value escaped for JSON.
    void WriteJsonField(const char* name, const std::string& value);
    // The whole address of the picture's largest copy; "" without the
    // site's address or the picture.
    std::string PictureAddress(const std::string& source, int slotWidth);
    // The navigation bar, and where in it each page's "you are here" goes.
    struct Navigation {
        std::string html;
        std::vector<std::size_t> markAt; // one per page of the site, in its order
    };
    const Navigation& GetNavigation();
    void WriteNavigation(const publish::Page& page);
    // slotWidth: the width a picture of these blocks is shown at, at most.
    void WriteBlocks(const std::vector<publish::Block>& blocks, int slotWidth);
    // The picture inside <tag class="className">, or nothing when it cannot
    // be shown. A picture without alt text is described by the page's
    // heading, else the company name.
    void WritePicture(const std::string& source, const std::string& alt, int slotWidth,
                      const std::string& tag, const std::string& className);
    void WriteCatalogue(bool withProducts);
    void WriteProduct(const publish::Product& product);
    void WriteBasket(const publish::Block& basket);
    void WritePayPalForm(const publish::Block& basket);
    // The basket page's address within the site, "" when no page has one.
    const std::string& BasketHref();

    const publish::Site& site_;
    CWebPictures& pictures_;
    const Links links_;
    const std::string company_;
    std::string heading_; // the page's first heading
    std::string html_;
    std::string payPalUrl_;
    std::string siteAddress_;
    std::optional<std::string> basketHref_; // found at the first need
    std::optional<Navigation> navigation_;  // made at the first need
};
