/*
 * Stores both sets of details without applying either; the product changes only when redo() or
 * undo() runs.
 */
#include "shop/ProductEditCommand.h"

#include <utility>

CProductEditCommand::CProductEditCommand(CProductScreen& product, CProductScreen::Details before,
                                         CProductScreen::Details after)
    : QUndoCommand("Edit Product"), product_(product), before_(std::move(before)),
      after_(std::move(after)) {}
