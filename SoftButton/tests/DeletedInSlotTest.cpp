/*
 * Checks that the button survives having a receiver delete it during one of its own signals. Each
 * case names the signal to delete on and a function that brings the button to raise it. The
 * fixture connects the button's signals to one slot, which deletes the button when the case's
 * signal arrives. Control then returns through the button's own code, where any further use of its
 * members would touch freed memory, and the test confirms that the deletion took place.
 */
#include "ButtonFixture.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QTest>

namespace {

// A host may delete the button in any of its slots; the button must then leave
// itself alone on the way back out of whatever raised the signal.
enum class Signal {
    HoverStart,
    HoverEnd,
    Click,
    OnPictureChanged,
    OffPictureChanged,
    DownPictureChanged
};

struct DeleteCase {
    const char* name;
    Signal deleteOn;
    // Brings the button to raise that signal, and touches it no more afterwards.
    void (*drive)(SoftButton& button);
};

void PrintTo(const DeleteCase& deletion, std::ostream* out) {
    *out << deletion.name;
}

const QPoint kInside(10, 8);

void enter(SoftButton& button) {
    QTest::mouseMove(&button, kInside);
}

void readBackItsPictures(SoftButton& button) {
    QVariantMap bag;
    // Filling the bag first means the read restores the same pictures; its setters raise the
    // change signals in the order on, off, down.
    button.writeProperties(bag);
    button.readProperties(bag);
}

class SoftButtonDeletedInSlot : public ButtonFixture,
                                public ::testing::WithParamInterface<DeleteCase> {
protected:
    void SetUp() override {
        // The base fixture sets the pictures before these connections exist, so its change signals
        // cannot delete the button early.
        ButtonFixture::SetUp();
        // Hover carries a flag, so one signal stands for two cases: true is HoverStart, false is
        // HoverEnd.
        QObject::connect(button, &SoftButton::Hover, host.get(), [this](bool start) {
            raised(start ? Signal::HoverStart : Signal::HoverEnd);
        });
        QObject::connect(button, &SoftButton::Click, host.get(), [this] { raised(Signal::Click); });
        QObject::connect(button, &SoftButton::MouseOnPictureChanged, host.get(),
                         [this] { raised(Signal::OnPictureChanged); });
        QObject::connect(button, &SoftButton::MouseOffPictureChanged, host.get(),
                         [this] { raised(Signal::OffPictureChanged); });
        QObject::connect(button, &SoftButton::MouseDownPictureChanged, host.get(),
                         [this] { raised(Signal::DownPictureChanged); });
    }

    // The host's slot, with a plain delete as a host may write it.
    void raised(Signal signal) {
        // A drive may raise other signals first: ReadOffPicture gets the on picture's change
        // before the off picture's, and must let it pass.
        if (signal != GetParam().deleteOn)
            return;
        delete button;
        // The fixture's pointer would otherwise dangle, since the host no longer has this child.
        button = nullptr;
    }
};

TEST_P(SoftButtonDeletedInSlot, ButtonDoesNotTouchItselfAfterwards) {
    // Taken before the drive, because raised() clears the fixture's own pointer; QPointer becomes
    // null when the button is destroyed.
    const QPointer<SoftButton> watched(button);
    GetParam().drive(*button);
    // The slot ran; the sanitizers tell whether the button then used freed memory.
    EXPECT_TRUE(watched.isNull());
}

// The last argument names each test after its case, so case names must be unique and made of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(
    , SoftButtonDeletedInSlot,
    ::testing::Values(DeleteCase{"PointerMovesOff", Signal::HoverEnd,
                                 [](SoftButton& b) {
                                     // Hover(false) is raised only by a button that is hovering,
                                     // so the HoverEnd cases all enter first.
                                     enter(b);
                                     QTest::mouseMove(&b, QPoint(-30, -30));
                                 }},
                      DeleteCase{"LeaveEvent", Signal::HoverEnd,
                                 [](SoftButton& b) {
                                     enter(b);
                                     QEvent leave(QEvent::Leave);
                                     // sendEvent delivers at once, so the button is deleted inside
                                     // its own leaveEvent, while the event stays on this stack.
                                     QCoreApplication::sendEvent(&b, &leave);
                                 }},
                      DeleteCase{"Disabled", Signal::HoverEnd,
                                 [](SoftButton& b) {
                                     enter(b);
                                     b.setProperty("Enabled", false);
                                 }},
                      DeleteCase{"HostDisabled", Signal::HoverEnd,
                                 [](SoftButton& b) {
                                     enter(b);
                                     // Disabling the parent disables the child too, which reaches
                                     // the button's changeEvent without a call on the button
                                     // itself.
                                     b.parentWidget()->setEnabled(false);
                                 }},
                      DeleteCase{"PropertiesWritten", Signal::HoverEnd,
                                 [](SoftButton& b) {
                                     enter(b);
                                     QVariantMap bag;
                                     // The bag is filled before the button stops following the
                                     // mouse, which ends the hover and raises the signal.
                                     b.writeProperties(bag);
                                 }},
                      DeleteCase{"DesignMode", Signal::HoverEnd,
                                 [](SoftButton& b) {
                                     enter(b);
                                     // Ending the hover deletes the button, so setDesignMode must
                                     // return before it shows the off picture.
                                     b.setDesignMode(true);
                                 }},
                      DeleteCase{"HoverTimer", Signal::HoverStart,
                                 [](SoftButton& b) {
                                     QSignalSpy gone(&b, &QObject::destroyed);
                                     enter(b);
                                     // Hover(true) comes from the one-second hover timer, so the
                                     // event loop must run; the wait ends once the button is
                                     // destroyed, or fails after three seconds.
                                     ASSERT_TRUE(gone.wait(3000));
                                 }},
                      DeleteCase{"Released", Signal::Click,
                                 [](SoftButton& b) {
                                     // A release raises Click only while hovering, so press and
                                     // release alone would not reach the slot.
                                     enter(b);
                                     QTest::mousePress(&b, Qt::LeftButton, Qt::NoModifier, kInside);
                                     QTest::mouseRelease(&b, Qt::LeftButton, Qt::NoModifier,
                                                         kInside);
                                 }},
                      DeleteCase{"ReadOnPicture", Signal::OnPictureChanged, readBackItsPictures},
                      DeleteCase{"ReadOffPicture", Signal::OffPictureChanged, readBackItsPictures},
                      DeleteCase{"ReadDownPicture", Signal::DownPictureChanged,
                                 readBackItsPictures}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
