#include "model/MainFrameServices.h"

void CMainFrameServices::SetBackgroundColour(platform::ColourRef colour) {
    background_ = colour;
    ApplyColoursToPages();
}

void CMainFrameServices::SetTextColour(platform::ColourRef colour) {
    text_ = colour;
    ApplyColoursToPages();
}
