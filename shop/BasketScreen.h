#pragma once

#include "elements/ImageScreen.h"

#include <memory>

class CECommerceDialog;

// The shopping basket of a shop site. On the page it is only a picture of an
// empty order table; what counts are its attributes, read by the hosting
// service's order pages: the product file, the presentation, the shop's
// company name and the address orders are sent to.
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

    // Shows the e-commerce details dialog and keeps what was entered.
    void EditECommerceDetails();

private:
    std::unique_ptr<CECommerceDialog> dialog_;
};
