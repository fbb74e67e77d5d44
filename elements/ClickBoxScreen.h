#pragma once

#include "model/Screen.h"

// The small button inside a product that reopens the product's dialog; when
// the product is deleted there, the button takes it off the page. It is made
// by its product and writes nothing into any file.
class CClickBoxScreen : public CScreen {
public:
    CClickBoxScreen();
    ~CClickBoxScreen() override;

    void Initialise(IPageDocument* document) override;
    void GenerateXML(std::ostream& out) override;
    std::string GetClassName() const override { return "CClickBox"; }
    void Display(platform::CDC& dc, int x, int y) override;
    void OnClick() override;
};
