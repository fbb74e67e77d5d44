#include "shop/ProductAccessible.h"

#include "shop/ProductScreen.h"

CProductAccessible::CProductAccessible(CProductScreen& product, IPageView& view)
    : CElementAccessible(product, view), product_(product) {}

QString CProductAccessible::Name() const {
    return QString::fromStdString(product_.GetDetails().name);
}
