#include "ButtonFixture.h"

#include <QTimer>

#include <vector>

namespace {

class SoftButtonHighlight : public ButtonFixture {
protected:
    void SetUp() override {
        ButtonFixture::SetUp();
        timer = button->findChild<QTimer*>(QStringLiteral("highlightTimer"));
        ASSERT_NE(timer, nullptr);
        ticks = std::make_unique<QSignalSpy>(timer, &QTimer::timeout);
    }

    // Lets the timer fire once; the button has taken the tick when this returns.
    bool tick() { return ticks->wait(2000); }

    QTimer* timer = nullptr; // owned by the button
    std::unique_ptr<QSignalSpy> ticks;
};

TEST_F(SoftButtonHighlight, ClimbsToFiveHoldsItAndComesBackToTheOffPicture) {
    button->StartHighlighting();
    EXPECT_EQ(shown(), highlightColour(1));
    EXPECT_EQ(timer->interval(), 100);

    const std::vector<int> frames = {2, 3, 4, 5, 5, 4, 3, 2, 1};
    for (size_t frame = 0; frame < frames.size(); ++frame) {
        SCOPED_TRACE(testing::Message() << "tick " << frame + 1);
        ASSERT_TRUE(tick());
        EXPECT_EQ(shown(), highlightColour(frames[frame]));
        EXPECT_TRUE(timer->isActive());
    }
    ASSERT_TRUE(tick());
    EXPECT_EQ(shown(), kOff);
    EXPECT_FALSE(timer->isActive());
}

TEST_F(SoftButtonHighlight, StartingAgainBeginsFromTheFirstPicture) {
    button->StartHighlighting();
    ASSERT_TRUE(tick());
    ASSERT_TRUE(tick());
    EXPECT_EQ(shown(), highlightColour(3));

    button->StartHighlighting();
    EXPECT_EQ(shown(), highlightColour(1));
    ASSERT_TRUE(tick());
    EXPECT_EQ(shown(), highlightColour(2));
}

TEST_F(SoftButtonHighlight, EmptyHighlightPictureShowsNothing) {
    button->setHighlight(2, QPixmap());
    button->StartHighlighting();
    ASSERT_TRUE(tick());
    EXPECT_EQ(shown(), nothing());
    ASSERT_TRUE(tick());
    EXPECT_EQ(shown(), highlightColour(3));
}

TEST_F(SoftButtonHighlight, PointerArrivingDuringTheAnimationIsNotSeen) {
    button->StartHighlighting();
    moveTo(inside());
    EXPECT_EQ(shown(), highlightColour(1));
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);

    while (timer->isActive())
        ASSERT_TRUE(tick());
    moveTo(inside() + QPoint(1, 0));
    EXPECT_EQ(shown(), kOn);
}

TEST_F(SoftButtonHighlight, WhileHoveringEndsOnTheOffPictureUntilThePointerComesBack) {
    QSignalSpy hoverTimerFired(button->findChild<QTimer*>(QStringLiteral("hoverTimer")),
                               &QTimer::timeout);
    moveTo(inside());
    ASSERT_EQ(shown(), kOn);
    button->StartHighlighting();

    // Leaving and coming back are not seen while the animation runs.
    moveTo(outside());
    EXPECT_EQ(hovers->count(), 0);
    EXPECT_EQ(QWidget::mouseGrabber(), button);
    moveTo(inside());

    // A press still shows the down picture, until the next tick.
    press(inside());
    EXPECT_EQ(shown(), kDown);
    release(inside());
    EXPECT_EQ(clicks->count(), 1);

    // The hover timer, started on entering, runs out during the animation.
    while (timer->isActive())
        ASSERT_TRUE(tick());
    EXPECT_EQ(shown(), kOff);
    ASSERT_EQ(hoverTimerFired.count(), 1);
    ASSERT_EQ(hovers->count(), 1);
    EXPECT_TRUE(hovers->at(0).at(0).toBool());

    // Still hovering: moving on the button does not bring the on picture back.
    moveTo(inside() + QPoint(3, 3));
    EXPECT_EQ(shown(), kOff);

    moveTo(outside());
    ASSERT_EQ(hovers->count(), 2);
    EXPECT_FALSE(hovers->at(1).at(0).toBool());
    moveTo(inside());
    EXPECT_EQ(shown(), kOn);
}

} // namespace
