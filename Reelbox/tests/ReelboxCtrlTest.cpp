/*
 * Tests the control as a host sees it: methods are called, the events are caught with signal
 * spies, and the picture is read back from a grab of the whole control. Most tests use a fixture
 * with a clip of 250 numbered frames already open; those that need a control without a clip, or
 * one with real message boxes, make their own. Position events from moves arrive during the call,
 * while the end of a play is reported through the event queue, so tests must wait for finished or
 * StateChange after a play.
 */
#include "Reelbox/ReelboxCtrl.h"

#include "ClipWindow.h"
#include "support/ClipFolder.h"
#include "support/ModalWatch.h"
#include "support/TestClips.h"

#include <QContextMenuEvent>
#include <QFile>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <utility>
#include <vector>

namespace {

// Plays fast so that a test waits for a few hundred milliseconds at most.
constexpr short fast = 20000;

// Keeps the boxes it would show.
class CRecordingCtrl : public CReelboxCtrl {
public:
    struct Box {
        QString text;
        QString caption;
        bool operator==(const Box& other) const {
            return text == other.text && caption == other.caption;
        }
        // gtest finds this function by the argument's type and uses it to print a box when a
        // comparison fails.
        friend void PrintTo(const Box& box, std::ostream* out) {
            *out << box.caption.toStdString() << ": " << box.text.toStdString();
        }
    };
    std::vector<Box> boxes;
    int aboutBoxes = 0;

protected:
    // Takes the place of the modal box, whose exec() would hold up the test until somebody closed
    // it.
    void showMessageBox(const QString& text, const QString& caption) override {
        boxes.push_back({text, caption});
    }
    void showAboutBox() override { ++aboutBoxes; }
};

// The first argument of each recorded signal. Positions were cut to 16 bits before they were sent,
// so high ones come out negative.
std::vector<int> positions(const QSignalSpy& spy) {
    std::vector<int> values;
    for (const QList<QVariant>& arguments : spy)
        values.push_back(arguments.at(0).toInt());
    return values;
}

std::vector<int> range(int from, int to) {
    std::vector<int> numbers;
    for (int n = from; n <= to; ++n)
        numbers.push_back(n);
    return numbers;
}

class ReelboxCtrlTest : public ::testing::Test {
protected:
    void SetUp() override {
        control.resize(400, 300);
        control.show();
        open(CClipFolder::numbered());
    }

    // Each opening creates a new device, and a speed set on the one before is lost with it. The
    // speed is therefore set again after every opening.
    void open(const QString& clip) {
        control.initialiseVid(clip);
        control.JogWheel(fast);
    }

    // Looked up afresh on each call because initialiseVid replaces the window; a reference kept
    // across an opening would dangle. There is no window before the first opening.
    CClipWindow& clipWindow() const { return *control.findChild<CClipWindow*>(); }
    // The grab includes child windows, so this reads the clip as it appears in the control,
    // enlarged or not.
    long shownFrame() { return TestClips::frameNumberIn(control.grab().toImage()); }

    CRecordingCtrl control;
};

TEST_F(ReelboxCtrlTest, OpensAClipAndCountsItsFrames) {
    // Created after the fixture's own opening, so it counts only the one below.
    QSignalSpy states(&control, &CReelboxCtrl::StateChange);
    control.initialiseVid(CClipFolder::numbered(TestClips::Format::Mpeg4Mp4));
    EXPECT_EQ(states.size(), 1);
    EXPECT_EQ(control.frameCount(), 250);
    EXPECT_EQ(control.clipName(), CClipFolder::numbered(TestClips::Format::Mpeg4Mp4));
    EXPECT_EQ(shownFrame(), 0);
    EXPECT_TRUE(control.boxes.empty());
}

TEST_F(ReelboxCtrlTest, GoesToAFrameOrStepsFromTheCurrentOne) {
    QSignalSpy frames(&control, &CReelboxCtrl::framePosEvent);
    control.newPos(true, 100);
    EXPECT_EQ(positions(frames), std::vector<int>{100});
    EXPECT_EQ(shownFrame(), 100);

    control.newPos(false, 10);
    EXPECT_EQ(positions(frames), (std::vector<int>{100, 110}));
    EXPECT_EQ(shownFrame(), 110);

    control.newPos(false, -30);
    EXPECT_EQ(positions(frames), (std::vector<int>{100, 110, 80}));
    EXPECT_EQ(shownFrame(), 80);
}

// At frame 240 of 250: a move outside the clip is refused, and the control
// reports the frame it stays at; the end itself is inside and shows the last frame.
TEST_F(ReelboxCtrlTest, ReportsThePositionItIsAtWhenAMoveIsRefused) {
    struct Case {
        bool absolute;
        short frames;
        int reported;
        long shown;
    };
    // From 240, steps of 100 and 11 would lead to 340 and 251, past the end at 250. A step of 10
    // just reaches the end, and one of -240 just reaches the start.
    const std::vector<Case> cases = {
        {false, 100, 240, 240}, {false, -1000, 240, 240}, {true, -3, 240, 240},
        {true, 251, 240, 240},  {false, 11, 240, 240},    {false, 10, 250, 249},
        {true, 250, 250, 249},  {false, -240, 0, 0},      {true, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.absolute ? "to " : "by ") << c.frames);
        // Goes back to 240 before the spy exists, so that this move's event is not counted.
        control.newPos(true, 240);
        QSignalSpy frames(&control, &CReelboxCtrl::framePosEvent);
        control.newPos(c.absolute, c.frames);
        EXPECT_EQ(positions(frames), std::vector<int>{c.reported});
        EXPECT_EQ(shownFrame(), c.shown);
    }
}

// AVI keeps no presentation times, and B-frames are decoded after the frame
// shown after them, each in a chunk of its own or packed with that frame.
TEST_F(ReelboxCtrlTest, SeeksInAviClipsWithBFramesShowTheFrameAskedFor) {
    for (const TestClips::Format format :
         {TestClips::Format::Mpeg4AviBFrames, TestClips::Format::Mpeg4AviPacked}) {
        SCOPED_TRACE(testing::PrintToString(format));
        open(CClipFolder::numbered(format));
        ASSERT_EQ(control.frameCount(), 250);
        // Every frame, in an order that jumps back and forth across key frames.
        std::vector<std::pair<int, long>> wrong;
        for (int k = 0; k < 250; ++k) {
            // 97 and 250 share no factor, so each frame comes up exactly once: 0, 97, 194, 41, 138
            // and so on.
            const auto n = static_cast<short>(k * 97 % 250);
            control.newPos(true, n);
            if (shownFrame() != n)
                wrong.emplace_back(n, shownFrame());
        }
        // The wrong frames are collected and compared once, so that a failure lists them all as
        // pairs of the frame asked for and the frame shown.
        EXPECT_EQ(wrong, (std::vector<std::pair<int, long>>{}));
    }
}

TEST_F(ReelboxCtrlTest, RewindGoesToTheStart) {
    control.newPos(true, 120);
    QSignalSpy frames(&control, &CReelboxCtrl::framePosEvent);
    control.RewindVid();
    EXPECT_EQ(positions(frames), std::vector<int>{0});
    EXPECT_EQ(shownFrame(), 0);
}

TEST_F(ReelboxCtrlTest, PlaysAShortClipAndComesBack) {
    control.newPos(true, 40);
    QSignalSpy frames(&control, &CReelboxCtrl::framePosEvent);
    QSignalSpy states(&control, &CReelboxCtrl::StateChange);
    QSignalSpy ends(&control, &CReelboxCtrl::finished);

    // The play runs from 40 to 65 inside the call, on an event loop of its own. The seek back adds
    // one more event, for 40.
    control.playClip(25);
    std::vector<int> expected = range(41, 65);
    expected.push_back(40);
    EXPECT_EQ(positions(frames), expected);
    EXPECT_EQ(shownFrame(), 40);

    // The play's end is reported once the call has returned.
    EXPECT_TRUE(states.wait(5000));
    // The queued notice is handled after the control has gone back to 40. As that is not the end
    // of the clip, it is reported as a change of state.
    EXPECT_TRUE(ends.isEmpty());
}

TEST_F(ReelboxCtrlTest, APlayToTheEndFinishesAndAnInterruptedOneChangesState) {
    QSignalSpy frames(&control, &CReelboxCtrl::framePosEvent);
    QSignalSpy states(&control, &CReelboxCtrl::StateChange);
    QSignalSpy ends(&control, &CReelboxCtrl::finished);

    control.newPos(true, 240);
    control.PlayVid();
    ASSERT_TRUE(ends.wait(5000));
    EXPECT_EQ(shownFrame(), 249);
    // Reaching the end raises finished alone, without a change of state beside it.
    EXPECT_TRUE(states.isEmpty());

    const std::vector<std::pair<const char*, std::function<void()>>> interruptions = {
        {"PauseVid",
         [this] {
             control.PauseVid();
         }},
        {"newPos",
         [this] {
             control.newPos(true, 5);
         }},
        {"RewindVid",
         [this] {
             control.RewindVid();
         }},
    };
    for (const auto& [name, interrupt] : interruptions) {
        SCOPED_TRACE(name);
        control.newPos(true, 10);
        frames.clear();
        control.PlayVid();
        while (frames.size() < 3)
            ASSERT_TRUE(frames.wait(5000));
        interrupt();
        // The notice of the interrupted play is still in the queue here, so clearing cannot lose
        // it. The wait below runs the event loop that delivers it.
        states.clear();
        ASSERT_TRUE(states.wait(5000));
        // Still the one from the play to the end above; the interrupted plays add none.
        EXPECT_EQ(ends.size(), 1);
    }
}

TEST_F(ReelboxCtrlTest, OpeningAClipSwitchesLoopingOff) {
    control.setLoop(true);
    open(CClipFolder::numbered());
    EXPECT_FALSE(control.loop());

    QSignalSpy ends(&control, &CReelboxCtrl::finished);
    control.newPos(true, 245);
    control.PlayVid();
    // With looping still on, the play would go on from frame 0 and this wait would time out.
    EXPECT_TRUE(ends.wait(5000));
}

TEST_F(ReelboxCtrlTest, LoopingPlaysOnFromTheStart) {
    control.setLoop(true);
    control.newPos(true, 247);
    QSignalSpy frames(&control, &CReelboxCtrl::framePosEvent);
    QSignalSpy states(&control, &CReelboxCtrl::StateChange);
    control.PlayVid();
    while (frames.size() < 5)
        ASSERT_TRUE(frames.wait(5000));
    control.PauseVid();
    ASSERT_TRUE(states.wait(5000));
    const std::vector<int> played = positions(frames);
    // More than five frames may have arrived before the pause, so only the first five are
    // compared.
    EXPECT_EQ(std::vector<int>(played.begin(), played.begin() + 5),
              (std::vector<int>{248, 249, 0, 1, 2}));
}

TEST_F(ReelboxCtrlTest, TheZoomLastsFiveFrameSignals) {
    const QRect normal = clipWindow().destination();
    ASSERT_EQ(normal, QRect(0, 0, 160, 120));
    control.newPos(true, 100);
    control.stretchEffect();
    // Ten pixels on each side turn 160 by 120 into 180 by 140, with the top left corner at -10,
    // -10.
    EXPECT_EQ(clipWindow().destination(), normal.adjusted(-10, -10, 10, 10));

    // What a host sees at each frame signal: the picture enlarged, its
    // number blocks out of place, for five signals.
    std::vector<bool> enlarged;
    std::vector<bool> readable;
    // Declared after the vectors, this is destroyed before them and takes the connection with it.
    const QObject listening;
    QObject::connect(&control, &CReelboxCtrl::framePosEvent, &listening, [&](short frameNum) {
        enlarged.push_back(clipWindow().destination() != normal);
        readable.push_back(shownFrame() == frameNum);
        if (enlarged.size() == 7)
            control.PauseVid();
    });
    QSignalSpy states(&control, &CReelboxCtrl::StateChange);
    control.PlayVid();
    ASSERT_TRUE(states.wait(5000));
    // The zoom count starts at 1, and the first four signals raise it to 5. The fifth signal finds
    // 5 and shrinks the picture, but only after its event was sent, so its handler still sees the
    // enlarged picture. The sixth is the first to see the normal size.
    EXPECT_EQ(enlarged, (std::vector<bool>{true, true, true, true, true, false, false}));
    EXPECT_EQ(readable, (std::vector<bool>{false, false, false, false, false, true, true}));
    EXPECT_EQ(clipWindow().destination(), normal);
}

TEST_F(ReelboxCtrlTest, PositionsAbove32767ArriveTruncated) {
    TestClips::Options options;
    options.frames = 32770;
    options.size = QSize(16, 16);
    // Without numbers in the pictures shownFrame() has nothing to read, so this test compares
    // reported positions only.
    options.drawNumbers = false;
    open(CClipFolder::made(QStringLiteral("long.avi"), options));
    ASSERT_EQ(control.frameCount(), 32770);

    QSignalSpy frames(&control, &CReelboxCtrl::framePosEvent);
    QSignalSpy ends(&control, &CReelboxCtrl::finished);
    control.newPos(true, 32765);
    control.PlayVid();
    ASSERT_TRUE(ends.wait(5000));
    // The first value is the event of the move itself. Then 32768 wraps round to -32768, and
    // 32769, the last frame, to -32767.
    EXPECT_EQ(positions(frames), (std::vector<int>{32765, 32766, 32767, -32768, -32767}));

    // The way back from a short clip is not cut to 16 bits.
    control.newPos(true, 32767);
    // newPos takes a short, which ends at 32767, so 32768 can only be reached by a step.
    control.newPos(false, 1);
    frames.clear();
    control.playClip(1);
    // A step of 0 makes the control report where it really is. Had the way back used -32768, the
    // device would have refused it and stayed at 32769, reported as -32767.
    control.newPos(false, 0);
    EXPECT_EQ(positions(frames), (std::vector<int>{-32767, -32768, -32768}));
}

TEST_F(ReelboxCtrlTest, AClipThatCannotBeOpenedLeavesEverythingWithoutEffect) {
    const QString missing = CClipFolder::path(QStringLiteral("missing.avi"));
    QSignalSpy states(&control, &CReelboxCtrl::StateChange);
    control.setLoop(true);
    control.initialiseVid(missing);
    // The box carries the file name as its text and the error as its caption.
    EXPECT_EQ(control.boxes, (std::vector<CRecordingCtrl::Box>{{missing, "Send Error"}}));
    EXPECT_EQ(states.size(), 1);
    EXPECT_FALSE(control.loop());

    QSignalSpy frames(&control, &CReelboxCtrl::framePosEvent);
    QSignalSpy ends(&control, &CReelboxCtrl::finished);
    control.newPos(true, 10);
    control.newPos(false, 10);
    control.RewindVid();
    control.stretchEffect();
    control.JogWheel(1000);
    control.PlayVid();
    control.playClip(10);
    control.PauseVid();
    EXPECT_EQ(control.frameCount(), 0);
    EXPECT_TRUE(frames.isEmpty());
    // Still the one from the failed opening; none of the calls above adds another.
    EXPECT_EQ(states.size(), 1);
    EXPECT_TRUE(ends.isEmpty());
    EXPECT_EQ(control.boxes.size(), 1U);
}

// Text passes for a picture by its name (.jpg), for nothing (.avi), or, when
// long, for text-mode art (.txt); none is a clip.
TEST_F(ReelboxCtrlTest, AFileWithoutVideoGivesTheErrorAndNoClip) {
    QByteArray text;
    for (int line = 1; line <= 30; ++line)
        text += "Line " + QByteArray::number(line) + " of notes that are words and nothing more.\n";
    for (const char* name : {"notes.jpg", "notes.avi", "notes.txt"}) {
        SCOPED_TRACE(name);
        const QString file = CClipFolder::path(QString::fromLatin1(name));
        QFile notes(file);
        ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
        ASSERT_EQ(notes.write(text), text.size());
        notes.close();

        // One control is used for all three files, so the box of the file before has to go.
        control.boxes.clear();
        control.initialiseVid(file);
        EXPECT_EQ(control.boxes, (std::vector<CRecordingCtrl::Box>{{file, "Send Error"}}));
        EXPECT_EQ(control.frameCount(), 0);
        QSignalSpy frames(&control, &CReelboxCtrl::framePosEvent);
        // Position 0 is valid in any open clip, so silence here shows that there is no device.
        control.newPos(true, 0);
        EXPECT_TRUE(frames.isEmpty());
    }
}

// Does not use the fixture, whose SetUp would open a clip.
TEST(ReelboxCtrl, DoesNothingBeforeAClipIsOpened) {
    CRecordingCtrl control;
    QSignalSpy frames(&control, &CReelboxCtrl::framePosEvent);
    QSignalSpy states(&control, &CReelboxCtrl::StateChange);
    control.newPos(true, 10);
    control.RewindVid();
    control.stretchEffect();
    control.PlayVid();
    control.playClip(10);
    EXPECT_EQ(control.frameCount(), 0);
    EXPECT_TRUE(frames.isEmpty());
    EXPECT_TRUE(states.isEmpty());
    EXPECT_TRUE(control.clipName().isEmpty());
}

TEST(ReelboxCtrl, ShowsItsBoxesAsMessageBoxes) {
    // The plain control is needed here, since the recording one replaces both boxes.
    CReelboxCtrl control;
    struct Seen {
        QString title;
        QString text;
        QMessageBox::StandardButtons buttons;
        bool icon = false;
    };
    Seen seen;
    const auto look = [&seen](QMessageBox& box) {
        seen = {box.windowTitle(), box.text(), box.standardButtons(), !box.iconPixmap().isNull()};
    };

    const QString missing = CClipFolder::path(QStringLiteral("missing.avi"));
    // Set before the call, because initialiseVid does not return while its box is open.
    CModalWatch::current().expect(look);
    control.initialiseVid(missing);
    EXPECT_FALSE(CModalWatch::current().stillExpecting());
    EXPECT_EQ(seen.title, "Send Error");
    EXPECT_EQ(seen.text, missing);
    EXPECT_EQ(seen.buttons, QMessageBox::Ok);

    CModalWatch::current().expect(look);
    control.AboutBox();
    EXPECT_FALSE(CModalWatch::current().stillExpecting());
    EXPECT_EQ(seen.title, "About Reelbox Control");
    EXPECT_EQ(seen.text, "Reelbox Control, Version 1.0");
    EXPECT_EQ(seen.buttons, QMessageBox::Ok);
    // A pixmap that is not null shows that the picture was found among the program's resources.
    EXPECT_TRUE(seen.icon);
}

TEST(ReelboxCtrl, DrawsAWhiteBackgroundWithAnEllipse) {
    CReelboxCtrl control;
    control.resize(200, 100);
    const QImage picture = control.grab().toImage();
    // Tells the dark outline from the white around it by a grey value below the middle of the
    // range.
    const auto dark = [&picture](int x, int y) {
        return qGray(picture.pixel(x, y)) < 128;
    };
    // Two corners lie outside the ellipse and the centre is not filled, so all three are light.
    // The outline touches the top, left and right edges; the control draws it one pixel smaller
    // than itself, so that column 199 still holds it.
    EXPECT_FALSE(dark(0, 0));
    EXPECT_FALSE(dark(199, 99));
    EXPECT_FALSE(dark(100, 50));
    EXPECT_TRUE(dark(100, 0));
    EXPECT_TRUE(dark(0, 50));
    EXPECT_TRUE(dark(199, 50));
}

// The host's window under the control.
class CRecordingParent : public QWidget {
public:
    std::vector<QEvent::Type> seen;

protected:
    // These handlers see only what the control has not accepted, since Qt passes an ignored mouse
    // event on to the parent.
    void mousePressEvent(QMouseEvent* event) override { seen.push_back(event->type()); }
    void mouseReleaseEvent(QMouseEvent* event) override { seen.push_back(event->type()); }
    void contextMenuEvent(QContextMenuEvent* event) override { seen.push_back(event->type()); }
};

TEST(ReelboxCtrl, KeepsRightClicksAndContextMenusFromItsHost) {
    CRecordingParent host;
    auto* control = new CReelboxCtrl(&host);
    control->resize(100, 100);
    host.show();
    QTest::mouseClick(control, Qt::RightButton);
    QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(5, 5),
                           control->mapToGlobal(QPoint(5, 5)));
    QCoreApplication::sendEvent(control, &menu);
    EXPECT_TRUE(host.seen.empty());

    // The left click does reach the host, which shows that the empty list above is the control's
    // doing and not that of a host that receives nothing.
    QTest::mouseClick(control, Qt::LeftButton);
    EXPECT_EQ(host.seen,
              (std::vector<QEvent::Type>{QEvent::MouseButtonPress, QEvent::MouseButtonRelease}));
}

TEST_F(ReelboxCtrlTest, AHostMayOpenAnotherClipFromAFrameEvent) {
    const QString other = CClipFolder::numbered(TestClips::Format::Mpeg4Avi);
    const QObject listening;
    QObject::connect(&control, &CReelboxCtrl::framePosEvent, &listening, [&](short frameNum) {
        // This deletes the window and the device while that device is still sending its frame
        // signal. The control's own handler continues afterwards, finds the zoom count at 0 and
        // leaves the new window alone.
        if (frameNum == 5)
            control.initialiseVid(other);
    });
    QSignalSpy states(&control, &CReelboxCtrl::StateChange);
    control.PlayVid();
    // The opening inside the handler raises this event; the new clip is not playing, so frame 0
    // stays in view.
    ASSERT_TRUE(states.wait(5000));
    EXPECT_EQ(control.clipName(), other);
    EXPECT_EQ(shownFrame(), 0);
}

TEST(ReelboxCtrl, AHostMayCloseTheControlWhileAShortClipPlays) {
    // Made with new because it is deleted through deleteLater() and not by the test.
    auto* control = new CRecordingCtrl;
    control->initialiseVid(CClipFolder::numbered());
    control->JogWheel(fast);
    const QPointer<CReelboxCtrl> alive(control);
    QObject::connect(control, &CReelboxCtrl::framePosEvent, control, [control](short frameNum) {
        // The deletion runs on the event loop inside playClip. It destroys the device too, whose
        // destroyed signal ends that loop, and playClip then sees that the control is gone and
        // returns without touching it.
        if (frameNum == 5)
            control->deleteLater();
    });
    control->playClip(20);
    EXPECT_FALSE(alive);
}

} // namespace
