#pragma once

#include "platform/ColourRef.h"

#include <string>

// The site-wide settings that the main window holds for every page: the
// background, text and link colours and the meta keywords.
class CMainFrameServices {
public:
    virtual ~CMainFrameServices() = default;

    platform::ColourRef GetBackgroundColour() const { return background_; }
    platform::ColourRef GetTextColour() const { return text_; }
    platform::ColourRef GetLinkColour() const { return link_; }
    const std::string& GetMetaKeys() const { return metaKeys_; }

    // These two repaint every open page in the new colours.
    void SetBackgroundColour(platform::ColourRef colour);
    void SetTextColour(platform::ColourRef colour);
    void SetLinkColour(platform::ColourRef colour) { link_ = colour; }
    void SetMetaKeys(const std::string& keys) { metaKeys_ = keys; }

protected:
    // Applies the colours to every listed page and updates its views.
    virtual void ApplyColoursToPages() {}

private:
    platform::ColourRef background_ = platform::MakeRGB(255, 255, 255);
    platform::ColourRef text_ = platform::MakeRGB(0, 0, 0);
    platform::ColourRef link_ = platform::MakeRGB(0, 0, 255);
    std::string metaKeys_;
};
