#include "ClipDecoder.h"

#include <QFile>

#include <algorithm>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

void CClipDecoder::FormatCloser::operator()(AVFormatContext* context) const {
    avformat_close_input(&context);
}

void CClipDecoder::CodecCloser::operator()(AVCodecContext* context) const {
    avcodec_free_context(&context);
}

void CClipDecoder::FrameFreer::operator()(AVFrame* frame) const {
    av_frame_free(&frame);
}

void CClipDecoder::PacketFreer::operator()(AVPacket* packet) const {
    av_packet_free(&packet);
}

void CClipDecoder::ScalerFreer::operator()(SwsContext* scaler) const {
    sws_freeContext(scaler);
}

namespace {

// Whether a stream is video of a real format: not the pictures that text
// files pass for (the text-mode art decoders draw any text), nor a stream
// whose coder or size could not be found.
bool isRealVideo(const AVCodecParameters& parameters) {
    switch (parameters.codec_id) {
    case AV_CODEC_ID_NONE:
    case AV_CODEC_ID_ANSI:
    case AV_CODEC_ID_BINTEXT:
    case AV_CODEC_ID_XBIN:
    case AV_CODEC_ID_IDF:
        return false;
    default:
        return parameters.width > 0 && parameters.height > 0;
    }
}

} // namespace

std::unique_ptr<CClipDecoder> CClipDecoder::open(const QString& fileName) {
    std::unique_ptr<CClipDecoder> decoder(new CClipDecoder);
    // A file is a clip only when a picture comes out of it.
    if (fileName.isEmpty() || !decoder->openStream(fileName) || !decoder->buildFrameTable() ||
        decoder->frame(0).isNull())
        return nullptr;
    return decoder;
}

CClipDecoder::~CClipDecoder() = default;

QSize CClipDecoder::frameSize() const {
    return QSize(codec_->width, codec_->height);
}

bool CClipDecoder::openStream(const QString& fileName) {
    decodedFrame_.reset(av_frame_alloc());
    packet_.reset(av_packet_alloc());
    if (!decodedFrame_ || !packet_)
        return false;

    // The caller names a file: the "file:" prefix and the protocol list keep a
    // name such as "http://..." or "concat:..." from reaching anything else.
    AVDictionary* options = nullptr;
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    const QByteArray url = "file:" + QFile::encodeName(fileName);
    AVFormatContext* opened = nullptr;
    const int result = avformat_open_input(&opened, url.constData(), nullptr, &options);
    av_dict_free(&options);
    if (result < 0)
        return false;
    format_.reset(opened);
    // A format this unsure of itself was guessed from the name or a few bytes
    // that anything may hold.
    if (opened->probe_score <= AVPROBE_SCORE_RETRY ||
        avformat_find_stream_info(opened, nullptr) < 0)
        return false;

    const AVCodec* videoCodec = nullptr;
    streamIndex_ = av_find_best_stream(opened, AVMEDIA_TYPE_VIDEO, -1, -1, &videoCodec, 0);
    if (streamIndex_ < 0 || !videoCodec)
        return false;
    for (unsigned i = 0; i < opened->nb_streams; ++i) {
        if (static_cast<int>(i) != streamIndex_)
            opened->streams[i]->discard = AVDISCARD_ALL;
    }

    const AVStream* stream = opened->streams[streamIndex_];
    if (!isRealVideo(*stream->codecpar))
        return false;
    codec_.reset(avcodec_alloc_context3(videoCodec));
    if (!codec_ || avcodec_parameters_to_context(codec_.get(), stream->codecpar) < 0)
        return false;
    // Decoding stays on the caller's thread, like everything else of the control.
    codec_->thread_count = 1;
    if (avcodec_open2(codec_.get(), videoCodec, nullptr) < 0)
        return false;

    AVRational rate = stream->avg_frame_rate;
    if (rate.num <= 0 || rate.den <= 0)
        rate = stream->r_frame_rate;
    if (rate.num > 0 && rate.den > 0)
        fps_ = av_q2d(rate);
    return true;
}

bool CClipDecoder::buildFrameTable() {
    struct Entry {
        int64_t presentation;
        int64_t decoding;
        bool key;
    };
    std::vector<Entry> entries;
    while (av_read_frame(format_.get(), packet_.get()) >= 0) {
        // Packets marked for discarding (before an edit list's start) are never shown.
        if (packet_->stream_index == streamIndex_ && !(packet_->flags & AV_PKT_FLAG_DISCARD))
            entries.push_back(
                {packet_->pts, packet_->dts, (packet_->flags & AV_PKT_FLAG_KEY) != 0});
        av_packet_unref(packet_.get());
    }
    if (entries.empty())
        return false;

    // Presentation timestamps number the frames only when every frame has one
    // of its own. Where the decoder reorders frames they must differ from the
    // decoding timestamps somewhere: copies of those tell nothing of display
    // order (AVI keeps only the order of its chunks, handed out as both).
    std::vector<int64_t> shown;
    bool copied = true;
    for (const Entry& entry : entries) {
        shown.push_back(entry.presentation);
        copied = copied && entry.presentation == entry.decoding;
    }
    std::sort(shown.begin(), shown.end());
    const bool numbered = std::find(shown.begin(), shown.end(), AV_NOPTS_VALUE) == shown.end() &&
                          std::adjacent_find(shown.begin(), shown.end()) == shown.end() &&
                          !(copied && codec_->has_b_frames > 0);
    numbering_ = numbered ? Numbering::Presentation : Numbering::Decoding;

    if (numbering_ == Numbering::Presentation) {
        // Packets arrive in decoding order; frame numbers follow display order.
        std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
            return a.presentation < b.presentation;
        });
    } else {
        for (size_t i = 0; i < entries.size() && hasTimestamps_; ++i) {
            hasTimestamps_ = entries[i].decoding != AV_NOPTS_VALUE &&
                             (i == 0 || entries[i].decoding > entries[i - 1].decoding);
        }
    }
    frames_.reserve(entries.size());
    for (const Entry& entry : entries) {
        if (hasTimestamps_ && entry.key)
            keyFrames_.push_back(static_cast<long>(frames_.size()));
        frames_.push_back(numbering_ == Numbering::Presentation ? entry.presentation
                                                                : entry.decoding);
    }
    if (keyFrames_.empty() || keyFrames_.front() != 0)
        keyFrames_.insert(keyFrames_.begin(), 0);
    return true;
}

long CClipDecoder::frameIndexOf(int64_t timestamp) const {
    const auto at = std::lower_bound(frames_.begin(), frames_.end(), timestamp);
    return static_cast<long>(std::min<std::ptrdiff_t>(at - frames_.begin(), frameCount() - 1));
}

long CClipDecoder::packetIndexOf(const AVPacket& packet) const {
    if (hasTimestamps_ && packet.dts != AV_NOPTS_VALUE) {
        const auto at = std::lower_bound(frames_.begin(), frames_.end(), packet.dts);
        if (at != frames_.end() && *at == packet.dts)
            return static_cast<long>(at - frames_.begin());
    }
    return sentIndex_ + 1;
}

QImage CClipDecoder::frame(long n) {
    if (n < 0 || n >= frameCount())
        return {};
    if (n == currentIndex_)
        return current_;

    // The last key frame at or before n (keyFrames_ starts with 0). Going on
    // from the current frame is cheaper than a seek unless a key frame lies between.
    auto key = std::prev(std::upper_bound(keyFrames_.begin(), keyFrames_.end(), n));
    const bool forward =
        currentIndex_ >= 0 && n > currentIndex_ && !drained_ && *key <= currentIndex_;
    if (!forward) {
        // Containers that index by decoding time can land after the wanted frame,
        // and B-frames decoded after a key frame can be shown before it; then
        // the key frame before is tried, down to the start.
        for (;;) {
            if (!seekToKeyFrame(*key) || !decodeNext())
                return {};
            if (currentIndex_ <= n || key == keyFrames_.begin())
                break;
            --key;
        }
    }
    while (currentIndex_ < n) {
        if (!decodeNext())
            return {};
    }
    return current_;
}

bool CClipDecoder::seekToKeyFrame(long keyIndex) {
    const AVStream* stream = format_->streams[streamIndex_];
    int64_t target = stream->start_time != AV_NOPTS_VALUE ? stream->start_time : 0;
    if (hasTimestamps_)
        target = frames_[static_cast<size_t>(keyIndex)];
    if (av_seek_frame(format_.get(), streamIndex_, target, AVSEEK_FLAG_BACKWARD) < 0)
        return false;
    avcodec_flush_buffers(codec_.get());
    drained_ = false;
    endOfFile_ = false;
    currentIndex_ = keyIndex - 1;
    sentIndex_ = keyIndex - 1;
    return true;
}

bool CClipDecoder::decodeNext() {
    for (;;) {
        int result = avcodec_receive_frame(codec_.get(), decodedFrame_.get());
        if (result == 0) {
            currentIndex_ = indexOfDecoded();
            current_ = toImage(*decodedFrame_);
            av_frame_unref(decodedFrame_.get());
            return true;
        }
        if (result == AVERROR_EOF)
            drained_ = true;
        if (result != AVERROR(EAGAIN))
            return false;

        if (av_read_frame(format_.get(), packet_.get()) < 0) {
            // End of the file: let the decoder give out the frames it still holds.
            endOfFile_ = true;
            avcodec_send_packet(codec_.get(), nullptr);
            continue;
        }
        // A damaged packet costs its frame only; decoding goes on with the next.
        if (packet_->stream_index == streamIndex_) {
            sentIndex_ = packetIndexOf(*packet_);
            avcodec_send_packet(codec_.get(), packet_.get());
        }
        av_packet_unref(packet_.get());
    }
}

long CClipDecoder::indexOfDecoded() const {
    if (numbering_ == Numbering::Presentation) {
        const int64_t timestamp = decodedFrame_->best_effort_timestamp;
        return timestamp != AV_NOPTS_VALUE ? frameIndexOf(timestamp) : currentIndex_ + 1;
    }
    // A decoder holding back `has_b_frames` frames for reordering gives out
    // frame n when handed packet n + has_b_frames; what it holds at the end
    // comes out in order. A frame it could not decode leaves a gap.
    if (endOfFile_)
        return currentIndex_ + 1;
    return std::max(currentIndex_ + 1, sentIndex_ - codec_->has_b_frames);
}

namespace {

// The scaler wants the full-range ("J") formats of JPEG-style coders named as
// their plain twins with the range set apart.
AVPixelFormat withoutRange(AVPixelFormat format, bool& fullRange) {
    switch (format) {
    case AV_PIX_FMT_YUVJ420P:
        fullRange = true;
        return AV_PIX_FMT_YUV420P;
    case AV_PIX_FMT_YUVJ422P:
        fullRange = true;
        return AV_PIX_FMT_YUV422P;
    case AV_PIX_FMT_YUVJ444P:
        fullRange = true;
        return AV_PIX_FMT_YUV444P;
    case AV_PIX_FMT_YUVJ440P:
        fullRange = true;
        return AV_PIX_FMT_YUV440P;
    case AV_PIX_FMT_YUVJ411P:
        fullRange = true;
        return AV_PIX_FMT_YUV411P;
    default:
        return format;
    }
}

} // namespace

QImage CClipDecoder::toImage(const AVFrame& decoded) {
    bool fullRange = decoded.color_range == AVCOL_RANGE_JPEG;
    const AVPixelFormat format =
        withoutRange(static_cast<AVPixelFormat>(decoded.format), fullRange);
    scaler_.reset(sws_getCachedContext(scaler_.release(), decoded.width, decoded.height, format,
                                       decoded.width, decoded.height, AV_PIX_FMT_RGB32,
                                       SWS_BILINEAR, nullptr, nullptr, nullptr));
    if (!scaler_)
        return {};
    int* inverseTable = nullptr;
    int* table = nullptr;
    int sourceRange = 0;
    int targetRange = 0;
    int brightness = 0;
    int contrast = 0;
    int saturation = 0;
    if (sws_getColorspaceDetails(scaler_.get(), &inverseTable, &sourceRange, &table, &targetRange,
                                 &brightness, &contrast, &saturation) >= 0 &&
        sourceRange != static_cast<int>(fullRange)) {
        sws_setColorspaceDetails(scaler_.get(), inverseTable, fullRange, table, targetRange,
                                 brightness, contrast, saturation);
    }
    // AV_PIX_FMT_RGB32 is the native-endian 0xAARRGGBB word that QImage uses.
    QImage image(decoded.width, decoded.height, QImage::Format_RGB32);
    uint8_t* const planes[4] = {image.bits(), nullptr, nullptr, nullptr};
    const int strides[4] = {static_cast<int>(image.bytesPerLine()), 0, 0, 0};
    sws_scale(scaler_.get(), decoded.data, decoded.linesize, 0, decoded.height, planes, strides);
    return image;
}
