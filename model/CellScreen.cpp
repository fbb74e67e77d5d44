/*
 * Places one table cell and hands drawing, sizing and deletion on to its children or its container
 * base. The table calls Init or InitWithDataSource, as Initialise is empty here; both fix the
 * place before initialising the children, since a child such as CTextScreen takes its first width
 * from its parent.
 */
#include "model/CellScreen.h"

#include "model/LifeLog.h"
#include "model/PageDocument.h"
#include "model/TableScreen.h"
#include "platform/Log.h"

#include <algorithm>

CCellScreen::CCellScreen() {
    LogConstructed("CCellScreen", this);
}

CCellScreen::~CCellScreen() {
    LogDestructed("CCellScreen", this);
}

void CCellScreen::Place(const platform::Rect& rect) {
    x_ = rect.left;
    y_ = rect.top;
    minWidth_ = 10;
    minHeight_ = 10;
    // A size below 10 is raised to 10: a rectangle 4 wide gives a cell 10 wide.
    width_ = std::max(rect.Width(), 10);
    height_ = std::max(rect.Height(), 10);
    selected_ = false;
}

void CCellScreen::Init(IPageDocument* document, const platform::Rect& rect) {
    platform::WriteLog("CELL initialising");
    Place(rect);
    InitialiseChildren(document);
}

void CCellScreen::InitWithDataSource(IPageDocument* document, const platform::Rect& rect, int row,
                                     int column) {
    platform::WriteLog("CELL Initialising");
    column_ = column;
    row_ = row;
    Place(rect);
    if (const std::string source = GetAttribute("DATASOURCE"); !source.empty()) {
        auto* partner = dynamic_cast<CCellScreen*>(FindDataPartner(document));
        // Without a partner the cell keeps its place, row and column, but its children are not
        // initialised.
        if (!partner) {
            platform::WriteLog("CELL - Initialise - couldn't find data partner - BAAAD SHIIT!");
            return;
        }
        MergeAttributes(partner->GetAttributes());
    }
    if (!GetAttribute("NAME").empty())
        platform::WriteLog("CELL initialise - if NAME should be refd. by DATASOURCE");
    InitialiseChildren(document);
}

void CCellScreen::Display(platform::CDC& dc, int x, int y) {
    platform::WriteLog("CELL Displaying");
    // Children draw relative to the cell: a text at 5 in a cell at 20 is drawn at 25.
    for (CScreen* child : children_.NewestFirst())
        child->Display(dc, x + x_, y + y_);
}

platform::Rect CCellScreen::Resize() {
    const auto* table = dynamic_cast<const CTableScreen*>(parent_);
    if (table && table->IsPageColumns())
        return StackInFlow(false);
    return CContainerScreen::Resize();
}

void CCellScreen::Delete(CScreen* child) {
    selected_ = false;
    CContainerScreen::Delete(child);
}
