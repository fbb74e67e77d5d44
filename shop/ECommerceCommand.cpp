/*
 * Keeps both sets of details whole, so undo and redo can each apply one without comparing.
 */
#include "shop/ECommerceCommand.h"

#include <utility>

CECommerceCommand::CECommerceCommand(CBasketScreen& basket, CBasketScreen::Details before,
                                     CBasketScreen::Details after)
    : QUndoCommand("Edit E-Commerce Details"), basket_(basket), before_(std::move(before)),
      after_(std::move(after)) {}
