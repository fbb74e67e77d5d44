#pragma once

#include "elements/ImageScreen.h"

#include <QRect>
#include <QString>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CECommerceDialog;

// The shopping basket of a shop site. On the page it is a picture of the
// published basket: its empty state, its table, the delivery line, the total
// and the order's buttons, PayPal's among them. What counts are its
// attributes, read by the hosting
// service's order pages and by the published basket: the product file, the
// presentation, the shop's company name, the address orders are sent to,
// whether customers may pay by PayPal (PAYPAL="TRUE") and the delivery
// charge of an order (POSTAGE, whole pence; none when absent or "0").
class CBasketScreen : public CImageScreen {
public:
    CBasketScreen();
    ~CBasketScreen() override;

    // The tag's creator.
    static CScreen* Create(const AttributeMap& tagAttributes);

    void Initialise(IPageDocument* document) override;
    void GenerateXML(std::ostream& out) override;
    std::string GetClassName() const override { return "CBasketScreen"; }
    void OnClick() override {}
    void Display(platform::CDC& dc, int x, int y) override;
    // A text or button label it shows, and where, in its own coordinates.
    struct ShownPart {
        QString text;
        QRect place;
        bool button = false; // a picture of a button of the published basket
    };
    std::vector<ShownPart> GetShownParts() const;
    QSize GetSize() const override { return {width_, height_}; }
    // Not a picture of the page: no figure's margins, and it takes the
    // page's width again when the page is laid out (a phone's, say).
    Margins GetMargins() const override { return {}; }
    void ResizeTree() override { Measure(); }

    // What the e-commerce details dialog edits.
    struct Details {
        std::string companyName;
        std::string orderAddress;
        bool payPal = false;
        long long postagePence = 0;
        bool operator==(const Details& other) const {
            return companyName == other.companyName && orderAddress == other.orderAddress &&
                   payPal == other.payPal && postagePence == other.postagePence;
        }
        bool operator!=(const Details& other) const { return !(*this == other); }
    };

    // Shows the e-commerce details dialog; what was entered is a step of
    // the site's history.
    void EditECommerceDetails();
    Details GetDetails() const;
    void ApplyDetails(const Details& details);

private:
    // Takes the width of its slot and the height of what it shows.
    void Measure();
    void FillDialog(const Details& details);
    // Shows the dialog: the details entered, or nothing when cancelled.
    std::optional<Details> AskDetails();

    std::unique_ptr<CECommerceDialog> dialog_;
};
