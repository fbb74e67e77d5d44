#pragma once

#include "publish/look/Measure.h"

#include <algorithm>

// The look of every published page: its width, fonts, texts, pictures and
// navigation tabs. Sizes are CSS pixels at a desktop width.
namespace page_look {

// The size a visitor's browser gives 1rem unless told otherwise. The
// stylesheet gives spacing and font sizes in rem, so that a visitor who
// raised the browser's font size gets all of them larger.
inline constexpr double kRootFontSize = 16;

constexpr double Rem(double pixels) {
    return pixels / kRootFontSize;
}

// The page's content; the body adds its side padding to it.
inline constexpr int kContentWidth = 960;
inline constexpr int kSidePadding = 16;
inline constexpr int kBottomPadding = 32;
// A phone's window, and the content it leaves inside the side padding.
inline constexpr int kPhoneWindow = 375;
inline constexpr int kPhoneContentWidth = kPhoneWindow - 2 * kSidePadding;
// Below this window width two columns become one.
inline constexpr int kOneColumnBelow = 600;

inline constexpr double kFontSize = 16;
inline constexpr double kLineHeight = 1.55;
inline constexpr int kParagraphSpacing = 16;

// The heading grows with the window between these sizes.
inline constexpr double kHeadingLeast = 25.6;
inline constexpr double kHeadingBase = 19.2;
inline constexpr double kHeadingGrowth = 2; // per cent of the window's width
inline constexpr double kHeadingMost = 36.8;
inline constexpr double kHeadingLineHeight = 1.2;
// A product's name and the basket's form are h2s.
inline constexpr double kSubheadingLineHeight = 1.25;
inline constexpr int kHeadingAbove = 24;
inline constexpr int kHeadingBelow = 16;

inline constexpr int kColumnGap = 24;
inline constexpr int kColumnsSpacing = 24;
inline constexpr int kFigureSpacing = 24;
inline constexpr int kPictureRadius = 6;

inline constexpr int kBannerAbove = 16;

inline constexpr int kTabsAbove = 16;
inline constexpr int kTabsBelow = 8; // between the tabs and the line under them
inline constexpr int kTabsLine = 1;
inline constexpr int kTabRowGap = 4;
inline constexpr int kTabGap = 8;
inline constexpr double kTabPaddingY = 6.4;
inline constexpr double kTabPaddingX = 14.4;
inline constexpr int kTabLeastHeight = 44;
inline constexpr int kTabRadius = 8;
inline constexpr int kCurrentTabUnderline = 3;

// The heading's size in a window of that width.
constexpr double HeadingSize(double windowWidth) {
    return std::clamp(kHeadingBase + kHeadingGrowth * windowWidth / 100, kHeadingLeast,
                      kHeadingMost);
}

// The window a page of that content width is seen in.
constexpr int WindowFor(int contentWidth) {
    return contentWidth + 2 * kSidePadding;
}

inline constexpr look::Measure kMeasures[] = {
    {"--content-width", kContentWidth, "px"},
    {"--side-padding", Rem(kSidePadding), "rem"},
    {"--bottom-padding", Rem(kBottomPadding), "rem"},
    {"--font-size", Rem(kFontSize), "rem"},
    {"--line-height", kLineHeight, ""},
    {"--paragraph-spacing", Rem(kParagraphSpacing), "rem"},
    {"--heading-least", Rem(kHeadingLeast), "rem"},
    {"--heading-base", Rem(kHeadingBase), "rem"},
    {"--heading-growth", kHeadingGrowth, "vw"},
    {"--heading-most", Rem(kHeadingMost), "rem"},
    {"--heading-line-height", kHeadingLineHeight, ""},
    {"--subheading-line-height", kSubheadingLineHeight, ""},
    {"--heading-above", Rem(kHeadingAbove), "rem"},
    {"--heading-below", Rem(kHeadingBelow), "rem"},
    {"--column-gap", Rem(kColumnGap), "rem"},
    {"--columns-spacing", Rem(kColumnsSpacing), "rem"},
    {"--figure-spacing", Rem(kFigureSpacing), "rem"},
    {"--picture-radius", kPictureRadius, "px"},
    {"--caption-above", Rem(8), "rem"},
    {"--caption-size", Rem(15.2), "rem"},
    {"--banner-above", Rem(kBannerAbove), "rem"},
    {"--tabs-above", Rem(kTabsAbove), "rem"},
    {"--tabs-below", Rem(kTabsBelow), "rem"},
    {"--tabs-line", kTabsLine, "px"},
    {"--tab-row-gap", Rem(kTabRowGap), "rem"},
    {"--tab-gap", Rem(kTabGap), "rem"},
    {"--tab-padding-y", Rem(kTabPaddingY), "rem"},
    {"--tab-padding-x", Rem(kTabPaddingX), "rem"},
    {"--tab-least-height", kTabLeastHeight, "px"},
    {"--tab-radius", kTabRadius, "px"},
    {"--current-tab-underline", kCurrentTabUnderline, "px"},
};

} // namespace page_look
