#pragma once

// The widths a published page gives its content. The publisher sizes its
// picture copies by them and the editor draws pictures at them, so that the
// editor shows a page as visitors will see it.
namespace page_widths {

constexpr int kPage = 960;
constexpr int kColumnGap = 20;
constexpr int kProductCard = 300;

// One column of a grid of that many columns inside a slot of that width.
constexpr int Cell(int slotWidth, int columns) {
    return columns < 1 ? slotWidth : (slotWidth - kColumnGap * (columns - 1)) / columns;
}

} // namespace page_widths
