#pragma once

#include "model/ContainerScreen.h"

// The LAYOUT element: a container filled from a layout sheet in the layouts
// folder, which gives a page style its arrangement. The page's own content
// elements inside the LAYOUT tag are adopted after the sheet's elements.
class CLayoutScreen : public CContainerScreen {
public:
    CLayoutScreen();
    ~CLayoutScreen() override;

    // The LAYOUT tag's creator: a layout read from a data sheet (with a VALUE)
    // is filled from its sheet at once.
    static CScreen* Create(const AttributeMap& attributes);

    // Adopts the elements of the named layout sheet after this layout's own.
    void FillLayout(const std::string& file);

    void Initialise(IPageDocument* document) override;
    void GenerateXML(std::ostream& out) override;
    void OnClick() override {}
    std::string GetClassName() const override { return "Layout"; }
    platform::Rect Resize() override { return StackInFlow(true); }

protected:
    // One log entry: the heading, then DATASOURCE, NAME and VALUE.
    void LogAttributes(const std::string& heading);

private:
    // Keeps the shared navigation bar second among the children.
    void PlaceNavigationBar();
    void MergeWithPartner(CLayoutScreen& partner);
};
