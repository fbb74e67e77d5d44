/*
 * Saves the status text when made and puts it back when destroyed; the timer starts at once, so
 * work done within 100 milliseconds never forces a repaint.
 */
#include "platform/ProgressText.h"

#include "platform/StatusText.h"

#include <QWidget>

namespace platform {
namespace {

constexpr int kPaintMilliseconds = 100;

} // namespace

CProgressText::CProgressText(QWidget* window) : window_(window), before_(GetStatusText()) {
    sincePainted_.start();
}

CProgressText::~CProgressText() {
    SetStatusText(before_);
}

void CProgressText::Show(const QString& text) {
    SetStatusText(text);
    if (window_ && sincePainted_.elapsed() >= kPaintMilliseconds) {
        window_->repaint();
        sincePainted_.restart();
    }
}

} // namespace platform
