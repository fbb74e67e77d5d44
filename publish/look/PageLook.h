#pragma once

#include "publish/look/Measure.h"

// The look of every published page: its width, fonts, texts, pictures and
// navigation tabs. Sizes are CSS pixels at a desktop width.
namespace page_look {

inline constexpr int kContentWidth = 960;

inline constexpr look::Measure kMeasures[] = {
    {"--content-width", kContentWidth, "px"},
};

} // namespace page_look
