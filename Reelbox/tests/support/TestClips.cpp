/*
 * Encodes numbered test clips, reads the number back from a picture, and rewrites the frame counts
 * in AVI headers. write() sends each drawn frame through the scaler and the encoder, and
 * drainEncoder() hands the finished packets to a callback. That callback writes them at once
 * through writePacket() or, for the packed format, keeps them until packBFrames() regroups them.
 * drawFrame() and frameNumberIn() share the block constants and must agree on the layout.
 */
#include "TestClips.h"

#include <QFile>
#include <QPainter>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

namespace TestClips {

namespace {

// Sixteen blocks hold numbers up to 65535; a larger frame number would lose its upper bits.
constexpr int bits = 16;
constexpr int blockHeight = 16;
// Starts a picture (a VOP) in MPEG-4 video data.
const QByteArray pictureStart("\x00\x00\x01\xb6", 4);

struct OutputCloser {
    void operator()(AVFormatContext* output) const {
        // pb is null when the file was never opened. It has to be closed before the context that
        // holds it is freed.
        if (output->pb)
            avio_closep(&output->pb);
        avformat_free_context(output);
    }
};
struct CodecCloser {
    void operator()(AVCodecContext* codec) const { avcodec_free_context(&codec); }
};
struct FrameFreer {
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
struct PacketFreer {
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};
struct ScalerFreer {
    void operator()(SwsContext* scaler) const { sws_freeContext(scaler); }
};

QImage drawFrame(long n, const Options& options) {
    QImage picture(options.size, QImage::Format_RGB32);
    picture.fill(QColor(128, 128, 128));
    if (!options.drawNumbers)
        return picture;
    QPainter painter(&picture);
    // Whole-number division: a width of 160 gives blocks 10 pixels wide. A width that is not a
    // multiple of 16 leaves a grey strip at the right.
    const int blockWidth = options.size.width() / bits;
    for (int bit = 0; bit < bits; ++bit) {
        // The leftmost block is the highest bit: for n = 5 only blocks 13 and 15 are white.
        const bool set = (n >> (bits - 1 - bit)) & 1;
        painter.fillRect(bit * blockWidth, 0, blockWidth, blockHeight, set ? Qt::white : Qt::black);
    }
    QFont font = painter.font();
    font.setPixelSize(options.size.height() / 3);
    painter.setFont(font);
    painter.setPen(Qt::yellow);
    painter.drawText(
        QRect(0, blockHeight, options.size.width(), options.size.height() - blockHeight),
        Qt::AlignCenter, QString::number(n));
    return picture;
}

bool writePacket(AVCodecContext* codec, AVFormatContext* output, AVStream* stream,
                 AVPacket* packet) {
    // Every frame lasts one tick; MP4 needs it for the track's edit list.
    packet->duration = 1;
    // The packet's times are in codec ticks, but the muxer may have picked another time base for
    // the stream when it wrote the header. The duration is converted too, so it has to be set
    // before this.
    av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
    packet->stream_index = stream->index;
    // Takes over the packet's data reference and leaves the packet blank, so callers can fill the
    // same packet again.
    return av_interleaved_write_frame(output, packet) >= 0;
}

using Take = std::function<bool(AVPacket*)>;

// Hands what the encoder has ready to `take`.
bool drainEncoder(AVCodecContext* codec, AVPacket* packet, const Take& take) {
    for (;;) {
        const int result = avcodec_receive_packet(codec, packet);
        // Neither is an error: EAGAIN means the encoder wants another frame first, EOF that it has
        // been flushed and is empty.
        if (result == AVERROR(EAGAIN) || result == AVERROR_EOF)
            return true;
        if (result < 0 || !take(packet))
            return false;
    }
}

// The coding type of the first picture in MPEG-4 video data: 0 I, 1 P, 2 B, -1 none.
int pictureType(const QByteArray& data) {
    const qsizetype start = data.indexOf(pictureStart);
    if (start < 0 || start + 4 >= data.size())
        return -1;
    // The coding type is the top two bits of the byte after the start code: 0x50 >> 6 is 1, a P
    // picture.
    return static_cast<uchar>(data[start + 4]) >> 6;
}

// The placeholder picture that follows packed B-frames: a P picture marked not
// coded, for the reference frame whose data came early.
QByteArray notCodedPicture(int framesPerSecond) {
    // Coding type 01, no whole seconds, marker, time increment 0, marker, not
    // coded; then the stuffing bits: a 0 and 1s up to the byte.
    std::string bits = "0101" + std::string(av_log2(framesPerSecond - 1) + 1, '0') + "10" + "0";
    // At 25 frames per second the time increment takes av_log2(24) + 1 = 5 bits, which makes 12
    // bits in all. Four 1s fill them up to two bytes, 0x50 0x4f.
    while (bits.size() % 8 != 0)
        bits += '1';
    QByteArray picture = pictureStart;
    for (size_t at = 0; at < bits.size(); at += 8)
        picture.append(static_cast<char>(std::stoi(bits.substr(at, 8), nullptr, 2)));
    return picture;
}

// Packs each reference frame with the first B-frame after it in decoding
// order, as packed writers do, so that chunk n is the frame shown at n.
std::vector<std::pair<QByteArray, bool>> packBFrames(const std::vector<QByteArray>& coded,
                                                     const std::vector<bool>& keys,
                                                     int framesPerSecond) {
    // Packed writers say so in user data at every key frame; decoders go by it.
    const QByteArray packedMark("\x00\x00\x01\xb2"
                                "DivX503b1393p",
                                17);
    std::vector<std::pair<QByteArray, bool>> chunks;
    for (size_t i = 0; i < coded.size(); ++i) {
        QByteArray data = coded[i];
        const qsizetype picture = data.indexOf(pictureStart);
        // The mark goes directly before the picture's start code, and so behind any headers the
        // encoder put in front of it.
        if (keys[i] && picture >= 0)
            data.insert(picture, packedMark);
        // Kept as a chunk of its own: a B-frame met here, the last frame, or a reference frame
        // with no B-frame following it.
        if (pictureType(data) == 2 || i + 1 == coded.size() || pictureType(coded[i + 1]) != 2) {
            chunks.emplace_back(data, keys[i]);
            continue;
        }
        // Decoding order I0 P3 B1 B2 becomes the chunks I0, P3+B1, B2 and a placeholder. The count
        // stays at four, because the placeholder makes up for the chunk saved by joining two
        // frames.
        chunks.emplace_back(data + coded[i + 1], keys[i]);
        ++i;
        while (i + 1 < coded.size() && pictureType(coded[i + 1]) == 2)
            chunks.emplace_back(coded[++i], false);
        chunks.emplace_back(notCodedPicture(framesPerSecond), false);
    }
    return chunks;
}

} // namespace

// GoogleTest finds this through the argument's namespace when it prints a Format, so it has to
// stay in the same namespace as the enum.
void PrintTo(Format format, std::ostream* out) {
    switch (format) {
    case Format::MjpegAvi:
        *out << "MjpegAvi";
        return;
    case Format::Mpeg4Avi:
        *out << "Mpeg4Avi";
        return;
    case Format::Mpeg4Mp4:
        *out << "Mpeg4Mp4";
        return;
    case Format::Mpeg4AviBFrames:
        *out << "Mpeg4AviBFrames";
        return;
    case Format::Mpeg4AviPacked:
        *out << "Mpeg4AviPacked";
        return;
    }
}

bool write(const QString& path, const Options& options) {
    const bool mjpeg = options.format == Format::MjpegAvi;
    const bool packed = options.format == Format::Mpeg4AviPacked;
    const char* container = options.format == Format::Mpeg4Mp4 ? "mp4" : "avi";
    const QByteArray fileName = QFile::encodeName(path);

    // Stays null when no context can be made, which the check below catches together with a
    // missing encoder.
    AVFormatContext* made = nullptr;
    avformat_alloc_output_context2(&made, nullptr, container, fileName.constData());
    std::unique_ptr<AVFormatContext, OutputCloser> output(made);
    const AVCodec* encoder = avcodec_find_encoder(mjpeg ? AV_CODEC_ID_MJPEG : AV_CODEC_ID_MPEG4);
    if (!output || !encoder) {
        ADD_FAILURE() << "no " << container << " muxer or encoder";
        return false;
    }
    AVStream* stream = avformat_new_stream(output.get(), nullptr);
    std::unique_ptr<AVCodecContext, CodecCloser> codec(avcodec_alloc_context3(encoder));
    codec->width = options.size.width();
    codec->height = options.size.height();
    codec->pix_fmt = mjpeg ? AV_PIX_FMT_YUVJ420P : AV_PIX_FMT_YUV420P;
    // One tick is one frame, so a frame's number serves directly as its timestamp.
    codec->time_base = AVRational{1, options.framesPerSecond};
    codec->framerate = AVRational{options.framesPerSecond, 1};
    codec->gop_size = options.keyFrameInterval;
    codec->max_b_frames = options.bFrames;
    // Asks for a fixed quantiser of 2, given in lambda units, instead of a bit rate. Each frame
    // gets the same value again before it is sent.
    codec->flags |= AV_CODEC_FLAG_QSCALE;
    codec->global_quality = FF_QP2LAMBDA * 2;
    // Such containers, MP4 among them, keep the codec headers in the file's own header. The flag
    // has to be set before the codec is opened.
    if (output->oformat->flags & AVFMT_GLOBALHEADER)
        codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    stream->time_base = codec->time_base;
    // The order matters: the codec parameters are complete only once the codec is open, and
    // writing the header needs both those parameters and an open file.
    if (avcodec_open2(codec.get(), encoder, nullptr) < 0 ||
        avcodec_parameters_from_context(stream->codecpar, codec.get()) < 0 ||
        avio_open(&output->pb, fileName.constData(), AVIO_FLAG_WRITE) < 0 ||
        avformat_write_header(output.get(), nullptr) < 0) {
        ADD_FAILURE() << "cannot start " << path.toStdString();
        return false;
    }

    std::unique_ptr<AVFrame, FrameFreer> frame(av_frame_alloc());
    frame->format = codec->pix_fmt;
    frame->width = codec->width;
    frame->height = codec->height;
    std::unique_ptr<AVPacket, PacketFreer> packet(av_packet_alloc());
    std::unique_ptr<SwsContext, ScalerFreer> scaler(
        sws_getContext(codec->width, codec->height, AV_PIX_FMT_RGB32, codec->width, codec->height,
                       codec->pix_fmt, SWS_BILINEAR, nullptr, nullptr, nullptr));
    if (av_frame_get_buffer(frame.get(), 0) < 0 || !scaler) {
        ADD_FAILURE() << "cannot make frames";
        return false;
    }
    // Plain MJPEG frames are all alike and stand alone: one is coded, the rest copied.
    const bool copyFirst = mjpeg && !options.drawNumbers;
    std::unique_ptr<AVPacket, PacketFreer> first(av_packet_alloc());
    // Packed clips are written once every frame is coded, in decoding order.
    std::vector<QByteArray> coded;
    // Runs parallel to `coded`: keys[i] tells whether coded[i] is a key frame.
    std::vector<bool> keys;
    const Take take = [&](AVPacket* made) {
        // Filled once, from the one frame really encoded. This has to come before writePacket(),
        // which gives the packet's data away.
        if (copyFirst && first->size == 0 && av_packet_ref(first.get(), made) < 0)
            return false;
        if (!packed)
            return writePacket(codec.get(), output.get(), stream, made);
        coded.emplace_back(reinterpret_cast<const char*>(made->data), made->size);
        keys.push_back((made->flags & AV_PKT_FLAG_KEY) != 0);
        return true;
    };
    for (long n = 0; n < options.frames; ++n) {
        // Relies on the first pass of the loop having already received frame 0's packet from the
        // encoder.
        if (copyFirst && n > 0) {
            if (av_packet_ref(packet.get(), first.get()) < 0)
                return false;
            // The new reference carries frame 0's times along, so both are set to n before
            // writePacket() rescales them.
            packet->pts = packet->dts = n;
            if (!writePacket(codec.get(), output.get(), stream, packet.get()))
                return false;
            continue;
        }
        const QImage picture = drawFrame(n, options);
        const uint8_t* const planes[1] = {picture.constBits()};
        const int strides[1] = {static_cast<int>(picture.bytesPerLine())};
        // The encoder may still hold the previous picture, for example while it waits to code
        // B-frames. In that case the frame gets a new buffer here, so that scaling does not
        // overwrite a picture still in use.
        if (av_frame_make_writable(frame.get()) < 0)
            return false;
        sws_scale(scaler.get(), planes, strides, 0, codec->height, frame->data, frame->linesize);
        frame->pts = n;
        frame->quality = codec->global_quality;
        if (avcodec_send_frame(codec.get(), frame.get()) < 0 ||
            !drainEncoder(codec.get(), packet.get(), take)) {
            ADD_FAILURE() << "cannot encode frame " << n;
            return false;
        }
    }
    // A null frame tells the encoder that no more input follows. Without it, the frames held back
    // for reordering would be missing from the end of the clip.
    if (avcodec_send_frame(codec.get(), nullptr) < 0 ||
        !drainEncoder(codec.get(), packet.get(), take)) {
        ADD_FAILURE() << "cannot finish " << path.toStdString();
        return false;
    }
    if (packed) {
        long n = 0;
        for (const auto& [data, key] : packBFrames(coded, keys, options.framesPerSecond)) {
            if (av_new_packet(packet.get(), static_cast<int>(data.size())) < 0)
                return false;
            std::copy(data.begin(), data.end(), packet->data);
            // Chunk n is the one shown at n, so both times are equal even though the chunks hold
            // B-frames.
            packet->pts = packet->dts = n++;
            packet->flags = key ? AV_PKT_FLAG_KEY : 0;
            if (!writePacket(codec.get(), output.get(), stream, packet.get()))
                return false;
        }
    }
    // Writes out packets still queued for interleaving and completes the container's index, so it
    // has to run before the output is closed.
    if (av_write_trailer(output.get()) < 0) {
        ADD_FAILURE() << "cannot finish " << path.toStdString();
        return false;
    }
    return true;
}

long frameNumberIn(const QImage& picture, QPoint origin, int frameWidth) {
    const int blockWidth = frameWidth / bits;
    long n = 0;
    for (int bit = 0; bit < bits; ++bit) {
        // Samples the middle of each block, away from the edges that lossy coding blurs. For a
        // width of 160 and an origin of 0,0 these are x = 5, 15 and so on to 155, at y = 8.
        const QPoint centre = origin + QPoint(bit * blockWidth + blockWidth / 2, blockHeight / 2);
        if (!picture.rect().contains(centre))
            return -1;
        const int level = qGray(picture.pixel(centre));
        // Levels up to 64 count as black and those from 192 as white. The grey background of 128
        // lies between them, so a frame drawn without numbers gives -1.
        if (level > 64 && level < 192)
            return -1;
        n = n << 1 | (level >= 192 ? 1 : 0);
    }
    return n;
}

void falsifyAviFrameCount(const QString& path, quint32 count) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    QByteArray bytes = file.readAll();
    // Stores the count lowest byte first, as AVI does: 300 becomes 2c 01 00 00.
    const auto put = [&bytes, count](qsizetype at) {
        for (int i = 0; i < 4; ++i)
            bytes[at + i] = static_cast<char>((count >> (8 * i)) & 0xff);
    };
    // avih: dwTotalFrames is the fifth word of the chunk; strh: dwLength the ninth.
    const qsizetype mainHeader = bytes.indexOf("avih");
    const qsizetype streamHeader = bytes.indexOf("strh");
    // A failed assertion returns from the function, so a file lacking either header is left as it
    // was.
    ASSERT_GE(mainHeader, 0);
    ASSERT_GE(streamHeader, 0);
    // The chunk's name and size take 8 bytes and four words of 4 bytes come before the count,
    // which puts it 24 bytes after the start of the name.
    put(mainHeader + 8 + 16);
    // Eight words come before this one, so it lies 40 bytes in. Only the first stream header in
    // the file is changed.
    put(streamHeader + 8 + 32);
    // The extended header's count, where there is one, is its first word.
    const qsizetype extendedHeader = bytes.indexOf("dmlh");
    if (extendedHeader >= 0)
        put(extendedHeader + 8);
    ASSERT_TRUE(file.seek(0));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

} // namespace TestClips
