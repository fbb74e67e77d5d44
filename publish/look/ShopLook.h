#pragma once

#include "publish/look/Measure.h"

#include <algorithm>

// The look of the shop's parts of a published page: product cards and their
// grid, buttons, the basket with its delivery line and payment button.
// Lengths are CSS pixels; font sizes are rem, times the body text's size.
namespace shop_look {

// The width the published copies of product pictures are made at.
inline constexpr int kCardWidth = 300;

// The catalogue: as many cards to a row as fit at their least width.
inline constexpr int kCatalogueMargin = 24; // above and below the grid
inline constexpr int kCardMinWidth = 240;
inline constexpr int kCardGap = 20;

// A card: picture, name, code, price, description, then its button.
inline constexpr int kCardPadding = 16;
inline constexpr int kCardBorder = 1;
inline constexpr int kCardRadius = 10;
inline constexpr int kPictureRadius = 6;
inline constexpr double kNameSize = 1.2;
inline constexpr int kNameMarginTop = 12;
inline constexpr int kNameMarginBottom = 4;
inline constexpr double kCodeSize = 0.9;
inline constexpr double kPriceSize = 1.25;
inline constexpr int kPriceWeight = 700;
inline constexpr int kPriceMargin = 8;
// Under the button, the line that says the product went into the basket.
inline constexpr int kAddedMarginTop = 8;
inline constexpr double kAddedLines = 1.55;

// The colours mixed from the page's text colour into its background, in per
// cent of the text colour: the soft card background, lines, muted texts.
inline constexpr int kSoftMix = 5;
inline constexpr int kLineMix = 22;
inline constexpr int kMutedMix = 72;

// Buttons: touch-sized, the main action filled in the link colour.
inline constexpr int kButtonMinHeight = 44;
inline constexpr double kButtonPaddingX = 17.6;
inline constexpr int kButtonPaddingY = 8;
inline constexpr int kButtonBorder = 2;
inline constexpr int kButtonRadius = 8;
inline constexpr int kButtonWeight = 600;

// The basket: its empty state, its table, the delivery line and total, and
// the row of actions with the payment button.
inline constexpr int kBasketPadding = 16; // inside the empty state's box
inline constexpr int kBasketRadius = 10;
inline constexpr int kBasketTableMargin = 16;
inline constexpr int kBasketCellPadding = 8;
inline constexpr int kDeliveryMarginTop = 8;
inline constexpr int kTotalMarginTop = 8;
inline constexpr int kTotalMarginBottom = 16;
inline constexpr double kTotalSize = 1.25;
inline constexpr int kTotalWeight = 700;
inline constexpr int kActionsGap = 12;
inline constexpr int kActionsMargin = 16;

// How many cards stand in a row of a grid that wide.
constexpr int CardsPerRow(int gridWidth) {
    return std::max(1, (gridWidth + kCardGap) / (kCardMinWidth + kCardGap));
}

// The width of each card in a grid that wide.
constexpr int CardWidthIn(int gridWidth) {
    const int columns = CardsPerRow(gridWidth);
    return std::max(1, (gridWidth - kCardGap * (columns - 1)) / columns);
}

inline constexpr look::Measure kMeasures[] = {
    {"--card-width", kCardWidth, "px"},
    {"--catalogue-margin", kCatalogueMargin, "px"},
    {"--card-min-width", kCardMinWidth, "px"},
    {"--card-gap", kCardGap, "px"},
    {"--card-padding", kCardPadding, "px"},
    {"--card-border", kCardBorder, "px"},
    {"--card-radius", kCardRadius, "px"},
    {"--picture-radius", kPictureRadius, "px"},
    {"--product-name-size", kNameSize, "rem"},
    {"--product-name-margin-top", kNameMarginTop, "px"},
    {"--product-name-margin-bottom", kNameMarginBottom, "px"},
    {"--product-code-size", kCodeSize, "rem"},
    {"--product-price-size", kPriceSize, "rem"},
    {"--product-price-weight", kPriceWeight, ""},
    {"--product-price-margin", kPriceMargin, "px"},
    {"--added-margin-top", kAddedMarginTop, "px"},
    {"--added-lines", kAddedLines, "em"},
    {"--soft-mix", kSoftMix, "%"},
    {"--line-mix", kLineMix, "%"},
    {"--muted-mix", kMutedMix, "%"},
    {"--button-min-height", kButtonMinHeight, "px"},
    {"--button-padding-x", kButtonPaddingX, "px"},
    {"--button-padding-y", kButtonPaddingY, "px"},
    {"--button-border", kButtonBorder, "px"},
    {"--button-radius", kButtonRadius, "px"},
    {"--button-weight", kButtonWeight, ""},
    {"--basket-padding", kBasketPadding, "px"},
    {"--basket-radius", kBasketRadius, "px"},
    {"--basket-table-margin", kBasketTableMargin, "px"},
    {"--basket-cell-padding", kBasketCellPadding, "px"},
    {"--delivery-margin-top", kDeliveryMarginTop, "px"},
    {"--total-margin-top", kTotalMarginTop, "px"},
    {"--total-margin-bottom", kTotalMarginBottom, "px"},
    {"--total-size", kTotalSize, "rem"},
    {"--total-weight", kTotalWeight, ""},
    {"--actions-gap", kActionsGap, "px"},
    {"--actions-margin", kActionsMargin, "px"},
};

} // namespace shop_look
