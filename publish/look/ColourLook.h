#pragma once

#include "platform/Contrast.h"

// The colours of a published page that follow from the owner's own.
namespace colour_look {

// The label of the filled buttons ("Add to basket", "Pay with PayPal",
// "Send order") and the basket's count, which stand in the link colour:
// the page's background colour when it reads on the link colour, else black
// or white, whichever reads better.
inline platform::ColourRef ButtonLabel(platform::ColourRef background, platform::ColourRef link) {
    if (platform::IsReadable(background, link))
        return background;
    const platform::ColourRef black = platform::MakeRGB(0, 0, 0);
    const platform::ColourRef white = platform::MakeRGB(255, 255, 255);
    return platform::ContrastRatio(black, link) >= platform::ContrastRatio(white, link) ? black
                                                                                        : white;
}

} // namespace colour_look
