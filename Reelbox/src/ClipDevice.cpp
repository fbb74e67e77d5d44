/*
 * Plays a clip by moving a frame position on a timer and fetching each picture from the decoder.
 * Seeks, steps and ticks all end in show, which sets the position and picture, while stopPlay ends
 * a running play and reports why.
 */
#include "ClipDevice.h"

#include "ClipDecoder.h"

#include <QPointer>

#include <algorithm>
#include <cmath>

std::unique_ptr<CClipDevice> CClipDevice::open(const QString& fileName) {
    std::unique_ptr<CClipDecoder> decoder = CClipDecoder::open(fileName);
    if (!decoder)
        return nullptr;
    return std::unique_ptr<CClipDevice>(new CClipDevice(std::move(decoder)));
}

CClipDevice::CClipDevice(std::unique_ptr<CClipDecoder> clipDecoder)
    : decoder_(std::move(clipDecoder)), length_(decoder_->frameCount()) {
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &CClipDevice::advance);
    updateInterval();
    show(0);
}

CClipDevice::~CClipDevice() = default;

QSize CClipDevice::frameSize() const {
    return decoder_->frameSize();
}

// With 100 frames, 0 to 100 are accepted and 101 is refused, before stopPlay, so a refused seek
// leaves a running play alone.
bool CClipDevice::seek(long frame) {
    if (frame < 0 || frame > length_)
        return false;
    stopPlay(Notify::Aborted);
    show(frame);
    return true;
}

bool CClipDevice::step(long frames) {
    return seek(current_ + frames);
}

bool CClipDevice::play(long to, bool repeatPlay) {
    if (to < 0)
        to = length_;
    if (to > length_ || to < current_)
        return false;
    stopPlay(Notify::Superseded);
    playTo_ = to;
    repeat_ = repeatPlay;
    // Nothing is left to play, so success is reported before play returns, without a tick.
    if (current_ == playTo_ && !repeat_) {
        emit notify(Notify::Successful);
        return true;
    }
    timer_.start();
    return true;
}

void CClipDevice::pause() {
    stopPlay(Notify::Aborted);
}

bool CClipDevice::setSpeed(int thousandths) {
    if (thousandths <= 0)
        return false;
    speedThousandths_ = thousandths;
    updateInterval();
    return true;
}

void CClipDevice::stopPlay(Notify result) {
    if (!timer_.isActive())
        return;
    timer_.stop();
    emit notify(result);
}

void CClipDevice::advance() {
    // Repeating all of a 100-frame clip goes from 99 to 0, never showing position 100; repeating
    // to 10 shows frame 10 first.
    long next = current_ + 1;
    // A repeating play starts again at the start instead of reaching its end.
    if (repeat_ && (current_ >= playTo_ || next >= length_))
        next = 0;
    show(next);
    if (frameSignals_ && current_ < length_) {
        // A receiver may close the clip, and this device with it.
        const QPointer<CClipDevice> alive(this);
        emit frameSignal(current_);
        if (!alive)
            return;
    }
    // The timer stops before the signal, so a receiver finds the device idle and can start another
    // play.
    if (current_ >= playTo_ && !repeat_) {
        timer_.stop();
        emit notify(Notify::Successful);
    }
}

void CClipDevice::show(long frame) {
    // The position moves even if decoding fails; the previous picture then stays.
    current_ = frame;
    // The end of the clip goes on showing the last frame.
    const QImage picture = decoder_->frame(std::min(frame, length_ - 1));
    if (!picture.isNull()) {
        shown_ = picture;
        emit pictureChanged();
    }
}

// At 25 frames per second and speed 2000 this gives 50 a second, a 20 ms interval.
void CClipDevice::updateInterval() {
    const double framesPerSecond = decoder_->framesPerSecond() * speedThousandths_ / normalSpeed;
    timer_.setInterval(static_cast<int>(std::lround(1000.0 / framesPerSecond)));
}
