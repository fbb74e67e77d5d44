#pragma once

#include "publish/look/Measure.h"

// The look of the shop's parts of a published page: product cards and their
// grid, buttons, the basket with its delivery line and payment button.
namespace shop_look {

inline constexpr int kCardWidth = 300;

inline constexpr look::Measure kMeasures[] = {
    {"--card-width", kCardWidth, "px"},
};

} // namespace shop_look
