#pragma once

#include "shop/BasketScreen.h"

#include <QUndoCommand>

// The shop's company name or order address changed, as one step of the
// site's history.
class CECommerceCommand : public QUndoCommand {
public:
    CECommerceCommand(CBasketScreen& basket, CBasketScreen::Details before,
                      CBasketScreen::Details after);

    void undo() override { basket_.ApplyDetails(before_); }
    void redo() override { basket_.ApplyDetails(after_); }

private:
    CBasketScreen& basket_;
    CBasketScreen::Details before_;
    CBasketScreen::Details after_;
};
