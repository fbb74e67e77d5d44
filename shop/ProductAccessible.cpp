#include "shop/ProductAccessible.h"

#include "shop/ProductScreen.h"

CProductAccessible::CProductAccessible(CProductScreen& product)
    : CElementAccessible(product), product_(product) {}

QString CProductAccessible::Name() const {
    return QString::fromStdString(product_.GetDetails().name);
}
