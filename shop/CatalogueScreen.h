#pragma once

#include "publish/look/ShopLook.h"

#include "model/LayoutScreen.h"

#include <QRect>
#include <memory>

class CProductScreen;

// The product list of a shop site: its products as the published grid of
// cards, with the picture that adds a product in the slot after the last.
// The page file holds only a reference; the products live in the site's
// catalogue data file, read when the page opens and written at every Save
// Site.
class CCatalogueScreen : public CLayoutScreen {
public:
    CCatalogueScreen();
    ~CCatalogueScreen() override;

    void Initialise(IPageDocument* document) override;
    void GenerateXML(std::ostream& out) override;
    std::string GetClassName() const override { return "CCatalogueScreen"; }
    void OnClick() override { AddNewProduct(); }
    // The picture that adds a product, reached by the keys after the last.
    QRect GetButtonArea() const override { return addPlace_; }
    void Display(platform::CDC& dc, int x, int y) override;
    platform::Rect Resize() override;
    // The grid's, which collapse with its neighbours' as a browser does.
    Margins GetMargins() const override {
        return {shop_look::kCatalogueMargin, shop_look::kCatalogueMargin};
    }
    // A product's card, the picture that adds one, or null between them.
    CScreen* HitTest(int x, int y) override;

    // The width of each card of the grid.
    int GetCardWidth() const;
    // Where the picture that adds a product lies, in the catalogue's
    // coordinates: the grid's next slot.
    QRect GetAddPlace() const { return addPlace_; }

    // The whole catalogue data file.
    void SaveXML(std::ostream& out);
    // Asks for a new product in the product dialog and adds it.
    void AddNewProduct();
    // Takes a product out of the list as it is, texts and picture with it;
    // index tells where it was.
    std::unique_ptr<CProductScreen> TakeProduct(CProductScreen& product, int& index);
    // Puts a product into the list at index (in the order shown, 0 or more),
    // or last when index is past the end.
    void PutProduct(std::unique_ptr<CProductScreen> product, int index);
    int GetProductCount() const { return children_.GetCount(); }
    // Its place in the order shown, or -1.
    int IndexOfProduct(const CProductScreen& product) const;

private:
    // Takes the products of the catalogue data file; false when it could
    // not be read.
    bool LoadProducts();
    void InitialiseProducts(IPageDocument* document);
    // The grid's width: the slot the page gives it.
    int GridWidth() const;

    QRect addPlace_;
};
