#pragma once

#include "publish/look/PageLook.h"
#include "publish/look/ShopLook.h"

#include <algorithm>
#include <cmath>

// The widths a published page gives its content. The publisher sizes its
// picture copies by them and the editor draws pictures at them, so that the
// editor shows a page as visitors will see it.
namespace page_widths {

constexpr int kPage = page_look::kContentWidth;
constexpr int kColumnGap = page_look::kColumnGap;
constexpr int kProductCard = shop_look::kCardWidth;

// One column of a grid of that many columns inside a slot of that width.
constexpr int Cell(int slotWidth, int columns) {
    return columns < 1 ? slotWidth : (slotWidth - kColumnGap * (columns - 1)) / columns;
}

// The height of a picture of that size shown at that width: rounded, never
// less than a pixel.
inline int HeightAt(int naturalWidth, int naturalHeight, int width) {
    return std::max(1, static_cast<int>(std::lround(double(naturalHeight) * width / naturalWidth)));
}

} // namespace page_widths
