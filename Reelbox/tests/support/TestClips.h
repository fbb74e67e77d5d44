#pragma once

#include <QImage>
#include <QSize>
#include <QString>

#include <ostream>

// Clips made for the tests with the FFmpeg libraries. Frame n carries n in a
// row of 16 black-or-white blocks across its top (most significant bit first),
// which survive lossy coding, and as digits for a person looking at it.
namespace TestClips {

// The MPEG-4 AVI kinds with B-frames store each in a chunk of its own, or, as
// many cameras and encoders write them, packed behind the reference frame
// decoded before them, in its chunk, with a placeholder chunk where that
// reference frame shows.
enum class Format { MjpegAvi, Mpeg4Avi, Mpeg4Mp4, Mpeg4AviBFrames, Mpeg4AviPacked };
// For test names.
void PrintTo(Format format, std::ostream* out);

struct Options {
    Format format = Format::MjpegAvi;
    long frames = 250;
    QSize size{160, 120};
    int framesPerSecond = 25;
    int keyFrameInterval = 1;
    int bFrames = 0;
    bool drawNumbers = true; // false: plain grey frames, quick to make in bulk as MJPEG
};

// False, with a test failure, when the clip cannot be written.
bool write(const QString& path, const Options& options);

// The number in the blocks of a frame `frameWidth` wide drawn at `origin` in
// `picture`, or -1 when the top row does not hold such blocks.
long frameNumberIn(const QImage& picture, QPoint origin = {}, int frameWidth = 160);

// Overwrites the frame counts in an AVI file's headers, as a careless writer would.
void falsifyAviFrameCount(const QString& path, quint32 count);

} // namespace TestClips
