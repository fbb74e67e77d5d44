#pragma once

#include <QImage>
#include <QSize>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

struct AVCodecContext;
struct AVFormatContext;
struct AVFrame;
struct AVPacket;
struct SwsContext;

// Decodes the frames of one clip by frame number. The frame table is built by
// reading every packet once at open, because container frame counts are
// missing or wrong often enough that a player stepping by frames cannot trust them.
class CClipDecoder {
public:
    // Null when the file cannot be read or holds no video that decodes.
    static std::unique_ptr<CClipDecoder> open(const QString& fileName);
    ~CClipDecoder();

    CClipDecoder(const CClipDecoder&) = delete;
    CClipDecoder& operator=(const CClipDecoder&) = delete;

    long frameCount() const { return static_cast<long>(frames_.size()); }
    double framesPerSecond() const { return fps_; }
    QSize frameSize() const;

    // The picture of frame n (0-based); a null image when n is outside the clip
    // or the frame cannot be decoded.
    QImage frame(long n);

private:
    struct FormatCloser {
        void operator()(AVFormatContext* context) const;
    };
    struct CodecCloser {
        void operator()(AVCodecContext* context) const;
    };
    struct FrameFreer {
        void operator()(AVFrame* frame) const;
    };
    struct PacketFreer {
        void operator()(AVPacket* packet_) const;
    };
    struct ScalerFreer {
        void operator()(SwsContext* scaler_) const;
    };

    CClipDecoder() = default;
    bool openStream(const QString& fileName);
    bool buildFrameTable();
    bool seekToKeyFrame(long keyIndex);
    bool decodeNext();
    long frameIndexOf(int64_t timestamp) const;
    long packetIndexOf(const AVPacket& packet) const;
    long indexOfDecoded() const;
    QImage toImage(const AVFrame& decoded);

    std::unique_ptr<AVFormatContext, FormatCloser> format_;
    std::unique_ptr<AVCodecContext, CodecCloser> codec_;
    std::unique_ptr<AVFrame, FrameFreer> decodedFrame_;
    std::unique_ptr<AVPacket, PacketFreer> packet_;
    std::unique_ptr<SwsContext, ScalerFreer> scaler_;
    int streamIndex_ = -1;
    double fps_ = 25.0;

    // How a decoded picture's frame number is found.
    enum class Numbering {
        // By its presentation timestamp: frames_ holds them in display order.
        Presentation,
        // By the packet whose decoding gave it out, less the decoder's reordering
        // delay: for containers that keep no presentation timestamps (AVI) or
        // only guessed ones. frames_ holds the decoding timestamps in decoding
        // order, or nothing useful when there are none.
        Decoding,
    };
    Numbering numbering_ = Numbering::Presentation;
    std::vector<int64_t> frames_;
    // Frame numbers of key frames, ascending. When numbering by decoding, the
    // packet numbers of key frames: no more than their frame numbers, which B-frames
    // shown before a key frame but decoded after it push further on.
    std::vector<long> keyFrames_;
    bool hasTimestamps_ = true; // frames_ holds a timestamp for every frame
    long sentIndex_ = -1;       // packet number of the last packet sent to the decoder

    long currentIndex_ = -1; // frame number of current_, -1 before the first decode
    QImage current_;
    bool endOfFile_ = false; // the decoder has been told the file ended
    bool drained_ = false;   // the decoder has given out everything after end of file
};
