#pragma once

#include "model/ContainerScreen.h"

#include <QFont>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CNavBarElementScreen;

// The bar of page titles under the banner, one tab a page, in rows that wrap
// within the page's content width as the published bar's do, and never widen
// the page. The page shown has its tab marked, as published. One bar is shared by every page of the
// site (a static object); each page adds its entry when it is initialised. Save Site writes the
// entries to the site's navigation-bar file, which the published site uses.
class CNavBarScreen : public CContainerScreen {
public:
    CNavBarScreen();
    ~CNavBarScreen() override;

    // The tag's creator: the bar already registered under the tag's NAME when
    // the tag is STATIC, else a new one, registered.
    static CScreen* Create(const AttributeMap& tagAttributes);
    // The published tab's font, the page's text size, grown by as much as
    // the user raised the system's font; the page shown has its title bold.
    static QFont TabFont(bool current);
    // How much larger than a desktop's usual size the user made the
    // application's font; never less than 1.
    static qreal FontScale();
    // One tab's height in TabFont, at least a finger's.
    static int TabHeight();

    void Initialise(IPageDocument* document) override;
    void GenerateXML(std::ostream& out) override;
    std::string GetClassName() const override { return "NavBar"; }
    void OnClick() override {}
    void Display(platform::CDC& dc, int x, int y) override;
    platform::Rect Resize() override;
    Margins GetMargins() const override;

    // An entry out of the bar, with its place in it.
    struct TakenEntry {
        int index;
        std::unique_ptr<CNavBarElementScreen> entry;
    };

    void AddEntry(IPageDocument* document);
    // Takes that page's entries out, as they are: the page may come back.
    std::vector<TakenEntry> TakeEntries(const IPageDocument* document);
    // Puts entries taken out back in their places.
    void PutEntries(std::vector<TakenEntry> entries);
    // Puts the entries in the order of their pages; entries of pages not
    // listed keep their places after them.
    void OrderEntries(const std::vector<const IPageDocument*>& pages);
    // The entries of that page show title and link to link (a page renamed).
    void RetitleEntries(const IPageDocument* document, const std::string& title,
                        const std::string& link);
    // Destroys the entries of that page; nothing is repainted.
    void RemoveEntries(const IPageDocument* document);
    // Every page with an entry, but except's, lays itself out again once the
    // current event has been handled.
    void RelayoutPages(const IPageDocument* except);
    // The navigation-bar file: the bar's name and every entry.
    void WriteNavFile(std::ostream& out);

private:
    // The titles, page, font, width and minimum height the entries were
    // last laid out for, and the bar's size then: every page lays the shared
    // bar out, and the same entries give the same layout.
    struct Layout {
        std::vector<std::string> titles;
        const IPageDocument* current = nullptr;
        QFont font;
        int wrapWidth = 0;
        int minHeight = 0;
        int width = 0;
        int height = 0;
        // Each title's advance in the regular and the bold font: measured
        // once, as a site of many pages lays the bar out for each of them.
        std::vector<int> regular;
        std::vector<int> bold;
    };

    std::vector<CNavBarElementScreen*> Entries() const;
    // Lays the entries out for the page the bar is on now.
    platform::Rect LayOut();
    // Puts the tabs in rows from the measured titles; the page's own is bold.
    void PlaceTabs(const std::vector<CNavBarElementScreen*>& entries, bool logged);
    // Whether the entry is the tab of the page this bar is on now.
    bool IsCurrent(const CNavBarElementScreen& entry);
    // The width the rows wrap at and the bar takes: the page's content width
    // when the bar came onto it, at most the published page's.
    int WrapWidth() const;

    std::optional<Layout> laidOut_;
};
