/*
 * Applies one site colour to the main frame and takes it back again. Redo and undo both end in
 * Apply, with the new and the old colour in turn, so the two directions do the same work. The
 * command holds a reference to the frame, which must outlive it, and the colours themselves are
 * kept there.
 */
#include "shell/ColourCommand.h"

#include "shell/MainFrame.h"

namespace {

const char* StepName(CColourCommand::Which which) {
    switch (which) {
    case CColourCommand::Which::Background:
        return "Change Background Colour";
    case CColourCommand::Which::Text:
        return "Change Text Colour";
    case CColourCommand::Which::Link:
        return "Change Link Colour";
    case CColourCommand::Which::VisitedLink:
        return "Change Visited Link Colour";
    }
    return "";
}

} // namespace

CColourCommand::CColourCommand(CMainFrame& frame, Which which, platform::ColourRef before,
                               platform::ColourRef after, QUndoCommand* parent)
    : QUndoCommand(StepName(which), parent), frame_(frame), which_(which), before_(before),
      after_(after) {}

platform::ColourRef CColourCommand::Current(const CMainFrame& frame, Which which) {
    switch (which) {
    case Which::Background:
        return frame.GetBackgroundColour();
    case Which::Text:
        return frame.GetTextColour();
    case Which::Link:
        return frame.GetLinkColour();
    case Which::VisitedLink:
        return frame.GetVisitedLinkColour();
    }
    return frame.GetTextColour();
}

// Marks the pages on undo as well as on redo, since going back changes what their files must hold
// too. Background and visited link return early; text and link go on to the resize at the end.
void CColourCommand::Apply(platform::ColourRef colour) {
    frame_.MarkAllPagesModified();
    switch (which_) {
    case Which::Background:
        frame_.SetBackgroundColour(colour); // repaints every page
        return;
    case Which::Text:
        frame_.SetTextColour(colour);
        break;
    case Which::Link:
        frame_.SetLinkColour(colour);
        break;
    case Which::VisitedLink:
        frame_.SetVisitedLinkColour(colour);
        return; // drawn nowhere in the editor
    }
    frame_.ResizeAllViews(); // texts in another colour, the bar's titles in the link colour
}
