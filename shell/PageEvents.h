#pragma once

#include <QEvent>

// Deferred work posted to a page view, handled after the current event.
namespace PageEvents {

constexpr QEvent::Type kPageInit = static_cast<QEvent::Type>(QEvent::User + 1);
constexpr QEvent::Type kReshuffle = static_cast<QEvent::Type>(QEvent::User + 2);
constexpr QEvent::Type kRelayout = static_cast<QEvent::Type>(QEvent::User + 4);

} // namespace PageEvents
