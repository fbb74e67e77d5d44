/*
 * Adding and deleting are one exchange run in opposite directions: PutIn() hands the product to
 * the catalogue, TakeOut() takes it back and notes its index for the next PutIn().
 */
#include "shop/ProductListCommand.h"

#include "shop/CatalogueScreen.h"
#include "shop/ProductScreen.h"

// product_ is declared before out_, so the reference is bound before the pointer is moved from.
CProductListCommand::CProductListCommand(CCatalogueScreen& catalogue,
                                         std::unique_ptr<CProductScreen> product)
    : QUndoCommand("Add Product"), catalogue_(catalogue), product_(*product),
      out_(std::move(product)), index_(catalogue.GetProductCount()), adding_(true) {}

CProductListCommand::CProductListCommand(CCatalogueScreen& catalogue, CProductScreen& product)
    : QUndoCommand("Delete Product"), catalogue_(catalogue), product_(product), index_(0),
      adding_(false) {}

CProductListCommand::~CProductListCommand() = default;

void CProductListCommand::redo() {
    if (adding_)
        PutIn();
    else
        TakeOut();
}

void CProductListCommand::undo() {
    if (adding_)
        TakeOut();
    else
        PutIn();
}

void CProductListCommand::PutIn() {
    // An empty out_ means the product is already listed.
    if (out_)
        catalogue_.PutProduct(std::move(out_), index_);
}

void CProductListCommand::TakeOut() {
    if (!out_)
        out_ = catalogue_.TakeProduct(product_, index_);
}
