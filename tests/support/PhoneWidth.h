#pragma once

#include "model/AppServices.h"
#include "model/PageScreen.h"

// The page laid out as wide as a phone shows it while this lives, as
// View > Phone Width shows it; afterwards at a desktop's width again.
class PhoneWidth {
public:
    explicit PhoneWidth(CPageScreen& page) : page_(page) { Show(page_look::kPhoneContentWidth); }
    ~PhoneWidth() { Show(page_widths::kPage); }
    PhoneWidth(const PhoneWidth&) = delete;
    PhoneWidth& operator=(const PhoneWidth&) = delete;

private:
    void Show(int width) {
        App().SetPageWidth(width);
        page_.SetContentWidth(width);
        page_.Relayout();
    }

    CPageScreen& page_;
};
