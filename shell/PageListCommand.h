#pragma once

#include "elements/NavBarScreen.h"

#include <QUndoCommand>
#include <vector>

class CLumoDoc;
class CMainFrame;

// A page made with New Page or deleted (Delete Page, or its window closed),
// as one step of the site's history. A page out of the site is withdrawn,
// not closed: it comes back with everything on it, in its place in the
// site's order and in the navigation bar. It is closed for good only when
// the step leaves the history.
class CPageListCommand : public QUndoCommand {
public:
    enum class Change { New, Delete };

    // A new page is in the site already; a deleted one goes at the first redo.
    CPageListCommand(CMainFrame& frame, CLumoDoc& page, Change change);
    ~CPageListCommand() override;
    CPageListCommand(const CPageListCommand&) = delete;
    CPageListCommand& operator=(const CPageListCommand&) = delete;

    void undo() override;
    void redo() override;

private:
    void Withdraw();
    void Restore();

    CMainFrame& frame_;
    CLumoDoc& page_; // the document manager's, withdrawn or not
    Change change_;
    bool withdrawn_ = false;
    int siteIndex_ = 0;
    std::vector<CNavBarScreen::TakenEntry> entries_; // while withdrawn
};
