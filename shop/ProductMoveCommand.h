#pragma once

#include <QUndoCommand>

class CCatalogueScreen;
class CProductScreen;

// A product moved one place earlier or later in its catalogue, as one step
// of the site's history. The catalogue file keeps the products in the
// order shown.
class CProductMoveCommand : public QUndoCommand {
public:
    // by: -1 for earlier, +1 for later.
    CProductMoveCommand(CCatalogueScreen& catalogue, CProductScreen& product, int by);

    void undo() override { Move(-by_); }
    void redo() override { Move(by_); }

    // Whether the product is in a catalogue and can move that way in it.
    static bool CanMove(const CProductScreen& product, int by);

private:
    void Move(int by);

    CCatalogueScreen& catalogue_;
    CProductScreen& product_; // the catalogue's; the history goes before any product does
    int by_;
};
