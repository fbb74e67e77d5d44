#pragma once

#include "elements/ImageScreen.h"

#include <QUndoCommand>
#include <vector>

// A picture chosen for a slot (or the banner, which every page shows), as
// one step of the site's history. The picture file stays in the site's
// images folder whichever way the step goes.
class CPictureCommand : public QUndoCommand {
public:
    // Remembers what the pictures show before the change.
    CPictureCommand(const QString& name, const std::vector<CImageScreen*>& pictures);

    // Takes what the pictures show after the change; false when nothing
    // changed.
    bool TakeChange();

    void undo() override;
    void redo() override;

private:
    struct Picture {
        CImageScreen* element; // not owned: kept by its page, or by the step that took it out
        CImageScreen::Shown before;
        CImageScreen::Shown after;
    };

    std::vector<Picture> pictures_;
    bool made_ = true; // the change is made already when the step is recorded
};
