#pragma once

#include "model/ContainerScreen.h"

#include <QFont>

class CNavBarElementScreen;

// The bar of page titles under the banner, one entry a page, in centred
// rows. One bar is shared by every page of the site (a static object); each
// page adds its entry when it is initialised. Save Site writes the entries to
// the site's navigation-bar file, which the published site uses.
class CNavBarScreen : public CContainerScreen {
public:
    CNavBarScreen();
    ~CNavBarScreen() override;

    // The tag's creator: the bar already registered under the tag's NAME when
    // the tag is STATIC, else a new one, registered.
    static CScreen* Create(const AttributeMap& tagAttributes);
    // Underlined, 10 pixels from the top of its tallest letter to the bottom
    // of its lowest.
    static QFont BarFont();

    void Initialise(IPageDocument* document) override;
    void GenerateXML(std::ostream& out) override;
    std::string GetClassName() const override { return "NavBar"; }
    void OnClick() override {}
    void Display(platform::CDC& dc, int x, int y) override;
    platform::Rect Resize() override;

    void AddEntry(IPageDocument* document);
    // Destroys the entries of that page; nothing is repainted.
    void RemoveEntries(const IPageDocument* document);
    // Every page with an entry, but except's, lays itself out again once the
    // current event has been handled.
    void RelayoutPages(const IPageDocument* except);
    // The navigation-bar file: the bar's name and every entry.
    void WriteNavFile(std::ostream& out);

private:
    std::vector<CNavBarElementScreen*> Entries() const;
};
