#pragma once

#include "model/ContainerScreen.h"

// The root of a page's element tree and the PAGE element of page files. It
// links the tree to its document, carries the site's colours and meta
// keywords in and out of the page file, and draws the page's paper.
class CPageScreen : public CContainerScreen {
public:
    CPageScreen();
    ~CPageScreen() override;

    // The page's own initialisation for its document; a page without a NAME
    // first asks for its style and name.
    void Init(IPageDocument* document, const platform::Rect& rect);
    // Lays the page out anew and repaints its view. A page that is not yet
    // initialised is left alone: its document lays it out when it is.
    void Relayout();
    // The page is shown as wide as that from now on; Relayout lays it out so.
    void SetContentWidth(int width);
    bool IsInitialised() const { return ReadAttribute("INITIALISED") == "TRUE"; }

    IPageDocument* GetDocument() override { return document_; }
    IPageView* GetView() override;
    CMainFrameServices* GetMainFrame() override;
    std::string GetClassName() const override { return "Page"; }
    void OnClick() override {}
    CScreen* HitTest(int x, int y) override;
    // With a child: removes and destroys it. With null: the page's content.
    void Delete(CScreen* child) override;
    void Notify(std::unique_ptr<CNotification> notification) override;
    void Display(platform::CDC& dc, int x, int y) override;
    void GenerateXML(std::ostream& out) override;

private:
    // False when the user cancelled the style picker of a new page.
    bool NameNewPage();
    void ApplySiteSettings();

    IPageDocument* document_ = nullptr; // not owned
};
