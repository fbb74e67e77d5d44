#pragma once

#include "model/Screen.h"
#include "platform/ShapedText.h"

// One title of the navigation bar: a page of the site, shown by its TITLE
// (this entry's NAME) and linked to its page file (LINK).
class CNavBarElementScreen : public CScreen {
public:
    CNavBarElementScreen();
    ~CNavBarElementScreen() override;

    void Initialise(IPageDocument* document) override;
    void GenerateXML(std::ostream& out) override;
    std::string GetClassName() const override { return "NavBarElement"; }
    // The title between the entry's tags; the writer puts a line break after it.
    void TakeCharacters(const std::string& text) override;

    void Setup(CScreen* bar, const std::string& title, const std::string& link,
               IPageDocument* document);
    int GetRow() const { return row_; }
    void SetRow(int row) { row_ = row; }
    IPageDocument* GetLinkedDocument() const { return linkedDocument_; }
    // The title laid out in the bar's font, cut short with an ellipsis when
    // it is wider than widest (a row of its own could not hold it). The one
    // bar is drawn on every page, so the layout is kept until the title or
    // the font changes.
    const platform::CShapedText& ShapedTitle(const QFont& font, int widest);

private:
    int row_ = 0;
    IPageDocument* linkedDocument_ = nullptr; // not owned
    platform::CShapedText shapedTitle_;
    platform::CShapedText shortenedTitle_;
};
