#include "Reelbox/ReelboxCtrl.h"

#include "ClipDevice.h"
#include "ClipWindow.h"

#include <QContextMenuEvent>
#include <QEventLoop>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

namespace {

constexpr int zoomPixels = 10;
// The frame signal that finds the zoom count here ends the zoom.
constexpr int zoomSignals = 5;

// Positions travel as 16 bits; those of a longer clip wrap around.
short toShort(long position) {
    return static_cast<short>(static_cast<quint16>(position));
}

} // namespace

CReelboxCtrl::CReelboxCtrl(QWidget* parent) : QWidget(parent) {
    setContextMenuPolicy(Qt::PreventContextMenu);
}

CReelboxCtrl::~CReelboxCtrl() = default;

void CReelboxCtrl::initialiseVid(const QString& aviName) {
    loop_ = false;
    device_ = nullptr;
    clipWindow_.reset();
    clipName_ = aviName;
    zoomCount_ = 0;

    clipWindow_ = std::make_unique<CClipWindow>(clipName_, this);
    device_ = clipWindow_->device();
    if (device_) {
        device_->setSignalEveryFrame(true);
        connect(device_, &CClipDevice::frameSignal, this, &CReelboxCtrl::onFrameSignal);
        // Handled after the command that ended the play has returned. A notice
        // still queued when its clip is closed is dropped.
        connect(
            device_, &CClipDevice::notify, this,
            [this, from = QPointer<CClipDevice>(device_)] {
                if (from)
                    onPlayNotify();
            },
            Qt::QueuedConnection);
    } else {
        // Without a device no frame signals can be asked for.
        showMessageBox(clipName_, QStringLiteral("Send Error"));
    }
    emit StateChange();
}

void CReelboxCtrl::PlayVid() {
    if (device_)
        device_->play(-1, loop_);
}

void CReelboxCtrl::PauseVid() {
    if (device_)
        device_->pause();
}

void CReelboxCtrl::RewindVid() {
    if (!device_)
        return;
    device_->seekToStart();
    emit framePosEvent(toShort(device_->position()));
}

void CReelboxCtrl::stretchEffect() {
    if (!device_)
        return;
    growDestination(zoomPixels);
    zoomCount_ = 1;
}

qint32 CReelboxCtrl::frameCount() {
    return device_ ? static_cast<qint32>(device_->frameCount()) : 0;
}

void CReelboxCtrl::newPos(bool AbsOrRel, short frames) {
    if (!device_)
        return;
    if (AbsOrRel)
        device_->seek(frames);
    else
        device_->step(frames);
    // A move outside the clip is refused: the host hears where the clip stayed.
    emit framePosEvent(toShort(device_->position()));
}

void CReelboxCtrl::JogWheel(short speed) {
    if (device_)
        device_->setSpeed(speed);
}

void CReelboxCtrl::playClip(short frames) {
    if (!device_)
        return;
    const long start = device_->position();
    const QPointer<CReelboxCtrl> self(this);
    const QPointer<CClipDevice> device(device_);

    // The play runs on the event loop; the host gets control back once it is over.
    QEventLoop wait;
    connect(device_, &CClipDevice::notify, &wait, &QEventLoop::quit);
    connect(device_, &QObject::destroyed, &wait, &QEventLoop::quit);
    if (device_->play(start + frames) && device_->isPlaying())
        wait.exec();
    if (!self || !device)
        return;

    // Back to the whole position: a 16-bit one would miss it in a long clip.
    device_->seek(start);
    emit framePosEvent(toShort(start));
}

void CReelboxCtrl::AboutBox() {
    showAboutBox();
}

void CReelboxCtrl::onFrameSignal(long position) {
    emit framePosEvent(toShort(position));
    if (zoomCount_ == zoomSignals) {
        growDestination(-zoomPixels);
        zoomCount_ = 0;
    }
    if (zoomCount_ > 0)
        ++zoomCount_;
}

void CReelboxCtrl::onPlayNotify() {
    if (!device_)
        return;
    if (device_->position() == device_->frameCount())
        emit finished();
    else
        emit StateChange();
}

void CReelboxCtrl::growDestination(int pixels) {
    clipWindow_->setDestination(
        clipWindow_->destination().adjusted(-pixels, -pixels, pixels, pixels));
}

void CReelboxCtrl::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.drawEllipse(rect().adjusted(0, 0, -1, -1));
}

// The control has no context menu.
void CReelboxCtrl::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton)
        event->accept();
    else
        QWidget::mousePressEvent(event);
}

void CReelboxCtrl::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton)
        event->accept();
    else
        QWidget::mouseReleaseEvent(event);
}

void CReelboxCtrl::contextMenuEvent(QContextMenuEvent* event) {
    event->accept();
}

void CReelboxCtrl::showMessageBox(const QString& text, const QString& caption) {
    QMessageBox box(QMessageBox::NoIcon, caption, text, QMessageBox::Ok, this);
    box.exec();
}

void CReelboxCtrl::showAboutBox() {
    QMessageBox box(this);
    box.setWindowTitle(QStringLiteral("About Reelbox Control"));
    box.setIconPixmap(QPixmap(QStringLiteral(":/reelbox/reelbox.png")));
    box.setText(QStringLiteral("Reelbox Control, Version 1.0"));
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
}
