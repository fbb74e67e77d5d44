/*
 * Moves a simulated pointer over a soft button and checks, step by step, the colour it paints,
 * which widget holds the mouse grab, and the hover and click signals. The fixture supplies the
 * button, the hovers and clicks spies, and the helpers that move, press and release. Nothing
 * clears the spies during a test, so each count is the total since the test began. Two
 * parameterised suites run one body over a table: pointer positions round the edges, and ways of
 * stopping the button.
 */
#include "ButtonFixture.h"

#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

namespace {

using SoftButtonMouse = ButtonFixture;

// Gives the signal's argument: true for a hover that starts, false for one that ends. QSignalSpy
// needs a valid index, so callers assert the count first.
bool hoverArgument(const QSignalSpy& spy, qsizetype index) {
    return spy.at(index).at(0).toBool();
}

// A visit too short to start a hover still raises its end, so the single signal here is false with
// no true before it.
TEST_F(SoftButtonMouse, ShortRestGivesOnlyTheHoverEnd) {
    auto* hoverTimer = button->findChild<QTimer*>(QStringLiteral("hoverTimer"));
    ASSERT_NE(hoverTimer, nullptr);
    // Watching the timer itself shows that its timeout has passed before the last count is taken.
    QSignalSpy hoverTimerFired(hoverTimer, &QTimer::timeout);

    moveTo(inside());
    EXPECT_EQ(shown(), kOn);
    // With the grab, moves beyond the button's edge still reach it, which is how it learns that
    // the pointer left.
    EXPECT_EQ(QWidget::mouseGrabber(), button);

    moveTo(outside());
    EXPECT_EQ(shown(), kOff);
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    ASSERT_EQ(hovers->count(), 1);
    EXPECT_FALSE(hoverArgument(*hovers, 0));

    // The timer still runs out, and must not start a hover the pointer has ended.
    ASSERT_TRUE(hoverTimerFired.wait(3000));
    EXPECT_EQ(hovers->count(), 1);
}

TEST_F(SoftButtonMouse, RestOfASecondStartsTheHoverThenLeavingEndsIt) {
    QElapsedTimer rest;
    // Started before the move, so the whole rest is measured; 990 leaves 10 ms of slack below the
    // second.
    rest.start();
    moveTo(inside());
    ASSERT_TRUE(hovers->wait(3000));
    EXPECT_GE(rest.elapsed(), 990);
    ASSERT_EQ(hovers->count(), 1);
    EXPECT_TRUE(hoverArgument(*hovers, 0));

    // Moving about on the button does not raise it again.
    moveTo(inside() + QPoint(5, 2));
    EXPECT_EQ(hovers->count(), 1);

    moveTo(outside());
    ASSERT_EQ(hovers->count(), 2);
    EXPECT_FALSE(hoverArgument(*hovers, 1));
    EXPECT_EQ(shown(), kOff);
}

TEST_F(SoftButtonMouse, PressAndReleaseOnTheButtonClicks) {
    moveTo(inside());
    press(inside());
    EXPECT_EQ(shown(), kDown);
    // The click belongs to the release: the count is 0 after the press and 1 after the release.
    EXPECT_EQ(clicks->count(), 0);

    release(inside());
    EXPECT_EQ(shown(), kOn);
    EXPECT_EQ(clicks->count(), 1);
}

TEST_F(SoftButtonMouse, ReleasingAfterMovingOffDoesNotClick) {
    moveTo(inside());
    press(inside());
    moveTo(outside());
    EXPECT_EQ(shown(), kOff);
    ASSERT_EQ(hovers->count(), 1);
    EXPECT_FALSE(hoverArgument(*hovers, 0));

    release(outside());
    EXPECT_EQ(clicks->count(), 0);
    EXPECT_EQ(shown(), kOff);

    // Coming back and clicking again works as before.
    moveTo(inside());
    press(inside());
    release(inside());
    // The total is 1 because the earlier press, released outside, added nothing.
    EXPECT_EQ(clicks->count(), 1);
}

TEST_F(SoftButtonMouse, OtherButtonsAreNotClicks) {
    moveTo(inside());
    QTest::mousePress(button, Qt::RightButton, Qt::NoModifier, inside());
    EXPECT_EQ(shown(), kOn);
    QTest::mouseRelease(button, Qt::RightButton, Qt::NoModifier, inside());
    EXPECT_EQ(clicks->count(), 0);
}

TEST_F(SoftButtonMouse, HidingTheButtonEndsTheHover) {
    moveTo(inside());
    // A hidden button gets no move to tell it that the pointer left, so hiding has to do the same
    // work as leaving.
    button->hide();
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    ASSERT_EQ(hovers->count(), 1);
    EXPECT_FALSE(hoverArgument(*hovers, 0));
}

struct EdgeCase {
    const char* name;
    QPoint at; // the button is 40 x 20
    bool inside;
};

// GoogleTest finds this by the argument's type, so it must stay in the same namespace; failures
// then show the name rather than raw bytes.
void PrintTo(const EdgeCase& edge, std::ostream* out) {
    *out << edge.name;
}

class SoftButtonEdges : public ButtonFixture, public ::testing::WithParamInterface<EdgeCase> {};

TEST_P(SoftButtonEdges, RightAndBottomEdgesAreInside) {
    // Starts from the on picture; otherwise the off picture would already show and the outside
    // cases would prove nothing.
    moveTo(inside());
    ASSERT_EQ(shown(), kOn);

    moveTo(GetParam().at);
    // With x = 40 the pointer is still inside and no signal comes; with x = 41 it has left and the
    // one hover end comes. A plain QRect of 40 x 20 would stop at x = 39.
    EXPECT_EQ(hovers->count(), GetParam().inside ? 0 : 1);
    EXPECT_EQ(shown(), GetParam().inside ? kOn : kOff);
}

// The lambda's names become part of the test names, so they must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(, SoftButtonEdges,
                         ::testing::Values(EdgeCase{"BottomRightCorner", {40, 20}, true},
                                           EdgeCase{"RightEdge", {40, 10}, true},
                                           EdgeCase{"BottomEdge", {20, 20}, true},
                                           EdgeCase{"LeftEdge", {0, 10}, true},
                                           EdgeCase{"TopEdge", {20, 0}, true},
                                           EdgeCase{"PastTheRightEdge", {41, 20}, false},
                                           EdgeCase{"PastTheBottomEdge", {40, 21}, false},
                                           EdgeCase{"PastTheLeftEdge", {-1, 10}, false},
                                           EdgeCase{"PastTheTopEdge", {20, -1}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Each way of stopping the button following the mouse must end a hover and give the
// grab back, or no other widget would get the mouse again.
struct StopCase {
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture anything and work on
    // the button passed in.
    void (*stop)(SoftButton&);
};

void PrintTo(const StopCase& stop, std::ostream* out) {
    *out << stop.name;
}

class SoftButtonStops : public ButtonFixture, public ::testing::WithParamInterface<StopCase> {};

TEST_P(SoftButtonStops, EndTheHoverAndIgnoreTheMouse) {
    moveTo(inside());
    ASSERT_EQ(QWidget::mouseGrabber(), button);

    GetParam().stop(*button);
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    EXPECT_EQ(shown(), kOff);
    ASSERT_EQ(hovers->count(), 1);
    EXPECT_FALSE(hoverArgument(*hovers, 0));

    // Leaves before coming back, so that a button still following the mouse would see a fresh
    // entry and turn on.
    moveTo(outside());
    moveTo(inside());
    press(inside());
    release(inside());
    EXPECT_EQ(shown(), kOff);
    // The one signal is the end raised by stop itself.
    EXPECT_EQ(hovers->count(), 1);
    EXPECT_EQ(clicks->count(), 0);
}

INSTANTIATE_TEST_SUITE_P(, SoftButtonStops,
                         ::testing::Values(StopCase{"DesignMode",
                                                    [](SoftButton& b) {
                                                        b.setDesignMode(true);
                                                    }},
                                           StopCase{"Disabled",
                                                    [](SoftButton& b) {
                                                        b.setProperty("Enabled", false);
                                                    }},
                                           StopCase{"PropertiesWritten",
                                                    [](SoftButton& b) {
                                                        // The bag is thrown away: what matters is that
                                                        // writing the properties stops the button following
                                                        // the mouse.
                                                        QVariantMap bag;
                                                        b.writeProperties(bag);
                                                    }}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SoftButtonMouse, ReadingPropertiesFollowsTheMouseAgain) {
    QVariantMap bag;
    button->writeProperties(bag);
    moveTo(inside());
    EXPECT_EQ(shown(), kOff);

    // Moves out before following resumes, so the next move is a real entry.
    moveTo(outside());
    EXPECT_TRUE(button->readProperties(bag));
    moveTo(inside());
    EXPECT_EQ(shown(), kOn);
}

TEST_F(SoftButtonMouse, DesignModeReadsPropertiesWithoutFollowingTheMouse) {
    button->setDesignMode(true);
    QVariantMap bag;
    button->writeProperties(bag);
    // Reading would normally make the button follow the mouse again; design mode takes precedence
    // until it is switched off.
    EXPECT_TRUE(button->readProperties(bag));
    moveTo(inside());
    EXPECT_EQ(shown(), kOff);

    button->setDesignMode(false);
    moveTo(outside());
    moveTo(inside());
    EXPECT_EQ(shown(), kOn);
}

} // namespace
