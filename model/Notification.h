#pragma once

#include "platform/Rect.h"

// What an element tells its ancestors: the area concerned, in the coordinates
// of whoever holds the notification, and whether sizes may have changed so
// that containers on the way up must lay themselves out again.
class CNotification {
public:
    CNotification();
    CNotification(const platform::Rect& rect, bool sizeChanged);
    virtual ~CNotification() = default;

    platform::Rect rect;
    bool sizeChanged = true;
};
