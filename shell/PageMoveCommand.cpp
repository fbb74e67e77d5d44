/*
 * Moves a page within the main window's list and brings the navigation bar into the same order.
 */
#include "shell/PageMoveCommand.h"

#include "elements/NavBarScreen.h"
#include "shell/LumoDoc.h"
#include "shell/MainFrame.h"

#include <vector>

CPageMoveCommand::CPageMoveCommand(CMainFrame& frame, CLumoDoc& page, int by)
    : QUndoCommand(by < 0 ? "Move Page Earlier" : "Move Page Later"), frame_(frame), page_(page),
      by_(by) {}

bool CPageMoveCommand::CanMove(const CMainFrame& frame, const CLumoDoc& page, int by) {
    const int at = frame.IndexOfDoc(&page);
    // With three pages, index 2 and by +1 give 3, which is refused; so is a negative index.
    return at >= 0 && at + by >= 0 && at + by < frame.GetDocCount();
}

void CPageMoveCommand::Move(int by) {
    if (!CanMove(frame_, page_, by))
        return;
    // Read before the removal. Index 0 and by +1 turn A, B, C into B, C and then B, A, C.
    const int at = frame_.IndexOfDoc(&page_);
    frame_.RemoveDoc(&page_);
    frame_.InsertDoc(at + by, &page_);
    if (CNavBarScreen* bar = page_.FindNavBar()) {
        const std::vector<CLumoDoc*>& order = frame_.GetDocs();
        bar->OrderEntries(std::vector<const IPageDocument*>(order.begin(), order.end()));
        bar->RelayoutPages(nullptr);
    }
    page_.BringToFront();
    frame_.MarkSiteModified(); // the index file lists the pages in order
}
