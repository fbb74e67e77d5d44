#pragma once

#include <QUndoCommand>

class CLumoDoc;
class CMainFrame;

// A page moved one place earlier or later in the site's order (Page > Move
// Earlier / Move Later), as one step of the site's history. The index file
// and the navigation bar follow the order.
class CPageMoveCommand : public QUndoCommand {
public:
    // by: -1 for earlier, +1 for later.
    CPageMoveCommand(CMainFrame& frame, CLumoDoc& page, int by);

    void undo() override { Move(-by_); }
    void redo() override { Move(by_); }

    // Whether the page can move that way.
    static bool CanMove(const CMainFrame& frame, const CLumoDoc& page, int by);

private:
    void Move(int by);

    CMainFrame& frame_;
    CLumoDoc& page_;
    int by_;
};
