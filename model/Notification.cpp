/*
 * Builds notifications; one made without arguments is logged and has sizeChanged true.
 */
#include "model/Notification.h"

#include "platform/Log.h"

CNotification::CNotification() {
    platform::WriteLog("Notification constructing");
}

CNotification::CNotification(const platform::Rect& r, bool changed)
    : rect(r), sizeChanged(changed) {}
