/*
 * Opens a clip and paints its current picture over black, scaled into target_; a changed picture
 * or a new target asks for a repaint.
 */
#include "ClipWindow.h"

#include "ClipDevice.h"

#include <QPainter>

CClipWindow::CClipWindow(const QString& fileName, QWidget* parent)
    : QWidget(parent), clip_(CClipDevice::open(fileName)) {
    if (!clip_) {
        hide();
        return;
    }
    resize(clip_->frameSize());
    // rect() gives the clip's size only after the resize above.
    target_ = rect();
    connect(clip_.get(), &CClipDevice::pictureChanged, this, qOverload<>(&QWidget::update));
    show();
}

CClipWindow::~CClipWindow() = default;

void CClipWindow::setDestination(const QRect& rect) {
    target_ = rect;
    update();
}

void CClipWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    if (clip_)
        painter.drawImage(target_, clip_->picture());
}
