/*
 * Tests playing, seeking and stepping on a clip device, without any window. The fixture opens a
 * clip of 250 numbered frames for each test, and the tests compare three things: the positions
 * signalled, the notice that ends a play, and the number read from the picture. Positions run from
 * 0 to 250, where 250 is the end and still shows frame 249. Plays advance on the event loop, so a
 * test has to wait on a signal spy to see them move.
 */
#include "ClipDevice.h"

#include "support/ClipFolder.h"
#include "support/TestClips.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

#include <vector>

namespace {

using Notify = CClipDevice::Notify;

// Plays fast so that a test waits for a few hundred milliseconds at most.
constexpr int fast = 20000;

class ClipDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        device = CClipDevice::open(CClipFolder::numbered());
        ASSERT_TRUE(device);
        ASSERT_TRUE(device->setSpeed(fast));
        device->setSignalEveryFrame(true);
    }

    // The positions signalled until the play ends, and how it ended.
    Notify playToTheEnd(std::vector<long>& signalled) {
        // The callers start the play first and listen only here. That works because a play with
        // frames left signals nothing before wait() runs the event loop; a play that ends at once
        // would be missed.
        QSignalSpy ends(device.get(), &CClipDevice::notify);
        // The connection goes when this object does, so the lambda's reference to the caller's
        // vector is not used after the return.
        const QObject listening;
        QObject::connect(device.get(), &CClipDevice::frameSignal, &listening,
                         [&signalled](long position) { signalled.push_back(position); });
        // A play that does not end in five seconds counts as aborted, which fails the callers'
        // check for success.
        if (!ends.wait(5000))
            return Notify::Aborted;
        return ends.first().first().value<Notify>();
    }

    long shownFrame() const { return TestClips::frameNumberIn(device->picture()); }

    std::unique_ptr<CClipDevice> device;
};

std::vector<long> range(long from, long to) {
    std::vector<long> numbers;
    for (long n = from; n <= to; ++n)
        numbers.push_back(n);
    return numbers;
}

TEST_F(ClipDeviceTest, PlaysEveryFrameToTheEnd) {
    ASSERT_TRUE(device->seek(200));
    ASSERT_TRUE(device->play());
    EXPECT_TRUE(device->isPlaying());
    std::vector<long> signalled;
    EXPECT_EQ(playToTheEnd(signalled), Notify::Successful);
    // Frame 200 was already showing and is not signalled, and neither is the end position 250.
    EXPECT_EQ(signalled, range(201, 249));
    EXPECT_FALSE(device->isPlaying());
    EXPECT_EQ(device->position(), 250);
    EXPECT_EQ(shownFrame(), 249);
}

TEST_F(ClipDeviceTest, PlaysToAFrameAndStopsThere) {
    ASSERT_TRUE(device->seek(40));
    ASSERT_TRUE(device->play(65));
    std::vector<long> signalled;
    EXPECT_EQ(playToTheEnd(signalled), Notify::Successful);
    // The target frame belongs to the play: from 40 to 65 there are 25 signals, the last one for
    // 65 itself.
    EXPECT_EQ(signalled, range(41, 65));
    EXPECT_EQ(device->position(), 65);
    EXPECT_EQ(shownFrame(), 65);
}

TEST_F(ClipDeviceTest, RepeatingStartsAgainAtTheStartUntilPaused) {
    ASSERT_TRUE(device->seek(246));
    // With -1 the play runs to the end of the clip. When it repeats, 0 follows 249 and the end
    // position is not signalled.
    ASSERT_TRUE(device->play(-1, true));
    std::vector<long> signalled;
    QObject::connect(device.get(), &CClipDevice::frameSignal, [&](long position) {
        signalled.push_back(position);
        // A pause from inside the signal's own handler must take hold at once, so that no 3
        // follows.
        if (position == 2)
            device->pause();
    });
    QSignalSpy ends(device.get(), &CClipDevice::notify);
    ASSERT_TRUE(ends.wait(5000));
    EXPECT_EQ(ends.first().first().value<Notify>(), Notify::Aborted);
    EXPECT_EQ(signalled, (std::vector<long>{247, 248, 249, 0, 1, 2}));
    EXPECT_EQ(device->position(), 2);
}

TEST_F(ClipDeviceTest, AnInterruptedPlaySaysHow) {
    struct Case {
        const char* what;
        std::function<void(CClipDevice&)> interrupt;
        Notify result;
        long position;
    };
    // Each play starts at 10 and has reached 13 after three signals. The step counts from there,
    // 13 - 3 = 10, and the new play has not moved yet, so it is still at 13.
    const std::vector<Case> cases = {
        {"pause", [](CClipDevice& d) { d.pause(); }, Notify::Aborted, 13},
        {"seek", [](CClipDevice& d) { d.seek(100); }, Notify::Aborted, 100},
        {"step", [](CClipDevice& d) { d.step(-3); }, Notify::Aborted, 10},
        {"another play", [](CClipDevice& d) { d.play(20); }, Notify::Superseded, 13},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(device->seek(10));
        ASSERT_TRUE(device->play());
        QSignalSpy frames(device.get(), &CClipDevice::frameSignal);
        QSignalSpy ends(device.get(), &CClipDevice::notify);
        while (frames.size() < 3)
            ASSERT_TRUE(frames.wait(5000));
        c.interrupt(*device);
        // The notice has to arrive within the interrupting call, as no event loop runs in between.
        ASSERT_EQ(ends.size(), 1);
        EXPECT_EQ(ends.first().first().value<Notify>(), c.result);
        EXPECT_EQ(device->position(), c.position);
        EXPECT_EQ(shownFrame(), c.position);
        // Ends the second play that the last case has started, before the fixture closes the
        // device.
        device->pause();
    }
}

TEST_F(ClipDeviceTest, SeeksAndStepsShowTheirFrameWithoutFrameSignals) {
    QSignalSpy frames(device.get(), &CClipDevice::frameSignal);
    ASSERT_TRUE(device->seek(120));
    EXPECT_EQ(shownFrame(), 120);
    ASSERT_TRUE(device->step(-15));
    EXPECT_EQ(shownFrame(), 105);
    ASSERT_TRUE(device->seekToStart());
    EXPECT_EQ(device->position(), 0);
    EXPECT_EQ(shownFrame(), 0);
    // The end is a valid target although it has no frame of its own.
    ASSERT_TRUE(device->seek(250));
    EXPECT_EQ(shownFrame(), 249);
    EXPECT_TRUE(frames.isEmpty());
}

TEST_F(ClipDeviceTest, RefusesWhatLiesOutsideTheClip) {
    ASSERT_TRUE(device->seek(30));
    EXPECT_FALSE(device->seek(-1));
    EXPECT_FALSE(device->seek(251));
    // From 30 these steps lead to -1 and 251, each just one beyond the limits.
    EXPECT_FALSE(device->step(-31));
    EXPECT_FALSE(device->step(221));
    EXPECT_FALSE(device->play(251));
    // A play cannot run backwards, so a target before the current position is refused.
    EXPECT_FALSE(device->play(29));
    EXPECT_FALSE(device->setSpeed(0));
    EXPECT_FALSE(device->setSpeed(-1000));
    EXPECT_EQ(device->speed(), fast);
    EXPECT_EQ(device->position(), 30);
    EXPECT_FALSE(device->isPlaying());
}

TEST_F(ClipDeviceTest, APlayThatHasNothingToPlayEndsAtOnce) {
    ASSERT_TRUE(device->seek(250));
    // The spy must be there before play(), because the notice comes during that call.
    QSignalSpy ends(device.get(), &CClipDevice::notify);
    ASSERT_TRUE(device->play());
    ASSERT_EQ(ends.size(), 1);
    EXPECT_EQ(ends.first().first().value<Notify>(), Notify::Successful);
    EXPECT_FALSE(device->isPlaying());
}

TEST_F(ClipDeviceTest, FrameSignalsOnlyWhenAskedFor) {
    device->setSignalEveryFrame(false);
    QSignalSpy frames(device.get(), &CClipDevice::frameSignal);
    ASSERT_TRUE(device->seek(240));
    ASSERT_TRUE(device->play());
    QSignalSpy ends(device.get(), &CClipDevice::notify);
    ASSERT_TRUE(ends.wait(5000));
    EXPECT_TRUE(frames.isEmpty());
}

} // namespace
