#pragma once

#include <QImage>
#include <QObject>
#include <QTimer>

#include <memory>

class CClipDecoder;

// A clip opened for playing, addressed in frames: seek, step, play to the end
// or to a frame, pause, speed and repeat. Playing is paced by a timer on the
// event loop, one frame per tick.
//
// Positions run from 0 to frameCount(); frameCount() itself is the end of the
// clip, reached when a play runs out, and shows the last frame.
class CClipDevice : public QObject {
    Q_OBJECT

public:
    enum class Notify { Successful, Superseded, Aborted };
    Q_ENUM(Notify)

    static constexpr int normalSpeed = 1000;

    // Null when the file cannot be played.
    static std::unique_ptr<CClipDevice> open(const QString& fileName);
    ~CClipDevice() override;

    long frameCount() const { return length_; }
    long position() const { return current_; }
    QSize frameSize() const;
    const QImage& picture() const { return shown_; }
    bool isPlaying() const { return timer_.isActive(); }
    int speed() const { return speedThousandths_; }
    bool signalsEveryFrame() const { return frameSignals_; }

    // Each returns false, changing nothing, when its arguments are out of range.
    bool seek(long frame);
    bool seekToStart() { return seek(0); }
    bool step(long frames);
    // Plays from the position to `to` (the end when negative); with repeat the
    // play starts again at the start each time it reaches `to`.
    bool play(long to = -1, bool repeat = false);
    void pause();
    // Thousandths of normal speed.
    bool setSpeed(int thousandths);
    void setSignalEveryFrame(bool on) { frameSignals_ = on; }

signals:
    // While playing, every frame shown, when signalling every frame.
    void frameSignal(long position);
    // The end of a play: reached, replaced by another play, or stopped.
    void notify(CClipDevice::Notify result);
    void pictureChanged();

private:
    explicit CClipDevice(std::unique_ptr<CClipDecoder> decoder);
    void show(long frame);
    void stopPlay(Notify result);
    void advance();
    void updateInterval();

    std::unique_ptr<CClipDecoder> decoder_;
    QTimer timer_;
    long length_ = 0;
    long current_ = 0;
    long playTo_ = 0;
    bool repeat_ = false;
    bool frameSignals_ = false;
    int speedThousandths_ = normalSpeed;
    QImage shown_;
};
