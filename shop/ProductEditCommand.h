#pragma once

#include "shop/ProductScreen.h"

#include <QUndoCommand>

// A product's code, name or price changed in its dialog, as one step of the
// site's history.
class CProductEditCommand : public QUndoCommand {
public:
    CProductEditCommand(CProductScreen& product, CProductScreen::Details before,
                        CProductScreen::Details after);

    void undo() override { product_.ApplyDetails(before_); }
    void redo() override { product_.ApplyDetails(after_); }

private:
    CProductScreen& product_;
    CProductScreen::Details before_;
    CProductScreen::Details after_;
};
