#pragma once

#include "model/LayoutScreen.h"

#include <memory>

class CProductScreen;

// The product list of a shop site: its products stacked one under the other,
// with the picture that adds a product under the last. The page file holds
// only a reference; the products live in the site's catalogue data file,
// read when the page opens and written at every Save Site.
class CCatalogueScreen : public CLayoutScreen {
public:
    CCatalogueScreen();
    ~CCatalogueScreen() override;

    void Initialise(IPageDocument* document) override;
    void GenerateXML(std::ostream& out) override;
    std::string GetClassName() const override { return "CCatalogueScreen"; }
    void OnClick() override { AddNewProduct(); }
    // The box that adds a product, under the last one.
    QRect GetButtonArea() const override;
    void Display(platform::CDC& dc, int x, int y) override;
    platform::Rect Resize() override;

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
};
