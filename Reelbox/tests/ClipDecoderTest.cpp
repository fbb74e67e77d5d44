/*
 * Tests opening clip files and fetching single frames by number. The parameterised tests run in
 * five formats on a clip of 250 numbered frames, and the plain ones cover a false header count,
 * frame numbers outside the clip and names that open nothing. Pictures are checked by reading back
 * the number drawn in them.
 */
#include "ClipDecoder.h"

#include "support/ClipFolder.h"
#include "support/TestClips.h"

#include <QFile>
#include <gtest/gtest.h>

using TestClips::Format;

namespace {

class ClipDecoderTest : public ::testing::TestWithParam<Format> {};

TEST_P(ClipDecoderTest, CountsEveryFrame) {
    const auto decoder = CClipDecoder::open(CClipFolder::numbered(GetParam()));
    ASSERT_TRUE(decoder);
    EXPECT_EQ(decoder->frameCount(), 250);
    EXPECT_DOUBLE_EQ(decoder->framesPerSecond(), 25.0);
    EXPECT_EQ(decoder->frameSize(), QSize(160, 120));
}

// Forwards, backwards, across key frames and to both ends: every picture is
// the frame asked for, not the key frame before it or a neighbour.
TEST_P(ClipDecoderTest, GivesTheFrameAskedFor) {
    const auto decoder = CClipDecoder::open(CClipFolder::numbered(GetParam()));
    ASSERT_TRUE(decoder);
    // One decoder serves the whole list, so each fetch starts from the state the last one left: 37
    // to 40 go forward singly, 200 to 199 goes one back.
    for (long n : {100L, 0L, 249L, 37L, 38L, 39L, 40L, 12L, 200L, 199L, 1L, 248L, 9L, 10L}) {
        const QImage picture = decoder->frame(n);
        ASSERT_FALSE(picture.isNull()) << "frame " << n;
        EXPECT_EQ(TestClips::frameNumberIn(picture), n);
    }
}

// The printed format becomes part of the test name, so it must be unique and fit for a name.
INSTANTIATE_TEST_SUITE_P(Formats, ClipDecoderTest,
                         ::testing::Values(Format::MjpegAvi, Format::Mpeg4Avi, Format::Mpeg4Mp4,
                                           Format::Mpeg4AviBFrames, Format::Mpeg4AviPacked),
                         [](const auto& info) { return ::testing::PrintToString(info.param); });

TEST(ClipDecoder, CountsTheFramesThemselvesWhenTheHeaderIsWrong) {
    const QString clip = CClipFolder::path(QStringLiteral("wrong-count.avi"));
    // QFile::copy does not overwrite, so a copy left by an earlier run has to go first.
    QFile::remove(clip);
    ASSERT_TRUE(QFile::copy(CClipFolder::numbered(), clip));
    TestClips::falsifyAviFrameCount(clip, 999);
    const auto decoder = CClipDecoder::open(clip);
    ASSERT_TRUE(decoder);
    EXPECT_EQ(decoder->frameCount(), 250);
    EXPECT_TRUE(decoder->frame(250).isNull());
    EXPECT_EQ(TestClips::frameNumberIn(decoder->frame(249)), 249);
}

TEST(ClipDecoder, FramesOutsideTheClipAreNull) {
    const auto decoder = CClipDecoder::open(CClipFolder::numbered());
    ASSERT_TRUE(decoder);
    EXPECT_TRUE(decoder->frame(-1).isNull());
    EXPECT_TRUE(decoder->frame(250).isNull());
    // The refused numbers above must leave the decoder able to deliver a frame.
    EXPECT_EQ(TestClips::frameNumberIn(decoder->frame(5)), 5);
}

TEST(ClipDecoder, RefusesWhatIsNoClipFile) {
    const QString text = CClipFolder::path(QStringLiteral("not-a-clip.avi"));
    QFile file(text);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The extension and the first four bytes look like an AVI file, but no valid structure
    // follows.
    file.write("RIFF, but only in name\n");
    file.close();

    EXPECT_FALSE(CClipDecoder::open(QString()));
    EXPECT_FALSE(CClipDecoder::open(CClipFolder::path(QStringLiteral("missing.avi"))));
    EXPECT_FALSE(CClipDecoder::open(text));
    // Only files are read: the name is never taken for another kind of source.
    EXPECT_FALSE(CClipDecoder::open(QStringLiteral("concat:") + CClipFolder::numbered()));
}

} // namespace
