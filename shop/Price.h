#pragma once

#include <QtGlobal>

namespace shop {

// The highest price a product may have, in whole pence: what a browser's
// integers hold exactly, with room for a basket's sums (GBP 9,999,999.99).
constexpr qint64 kMostPence = 999'999'999;

} // namespace shop
