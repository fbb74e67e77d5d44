/*
 * Moves a product by taking it out of its catalogue and putting it back at a shifted index.
 */
#include "shop/ProductMoveCommand.h"

#include "shop/CatalogueScreen.h"
#include "shop/ProductScreen.h"

CProductMoveCommand::CProductMoveCommand(CCatalogueScreen& catalogue, CProductScreen& product,
                                         int by)
    : QUndoCommand(by < 0 ? "Move Product Earlier" : "Move Product Later"), catalogue_(catalogue),
      product_(product), by_(by) {}

bool CProductMoveCommand::CanMove(const CProductScreen& product, int by) {
    const auto* catalogue = dynamic_cast<const CCatalogueScreen*>(product.GetParent());
    if (!catalogue)
        return false;
    const int at = catalogue->IndexOfProduct(product);
    // Of three products, the last (at 2) cannot go later, as 3 is not below the count.
    return at >= 0 && at + by >= 0 && at + by < catalogue->GetProductCount();
}

void CProductMoveCommand::Move(int by) {
    if (product_.GetParent() != &catalogue_ || !CanMove(product_, by))
        return;
    // TakeProduct() sets at to the index the product had.
    int at = 0;
    std::unique_ptr<CProductScreen> taken = catalogue_.TakeProduct(product_, at);
    catalogue_.PutProduct(std::move(taken), at + by);
}
