/*
 * Tests the example host from inside and outside. The first test clicks the host's buttons, found
 * by their method names, and reads the last line of its event list. The second starts the example
 * as a process with a clip as its argument and compares the events it prints.
 */
#include "ReelboxHost.h"

#include "Reelbox/ReelboxCtrl.h"
#include "support/ClipFolder.h"
#include "support/ModalWatch.h"

#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <gtest/gtest.h>

namespace {

QString lastEvent(const CReelboxHost& host) {
    return host.findChild<QPlainTextEdit*>()->toPlainText().split(QLatin1Char('\n')).last();
}

void click(const CReelboxHost& host, const char* method) {
    auto* button = host.findChild<QPushButton*>(QLatin1String(method));
    // A failed ASSERT leaves only this function; the calling test goes on.
    ASSERT_TRUE(button) << method;
    button->click();
}

TEST(ReelboxExampleHost, HasAButtonForEveryMethodAndListsTheEvents) {
    CReelboxHost host;
    for (const char* method : {"initialiseVid", "PlayVid", "PauseVid", "RewindVid", "stretchEffect",
                               "frameCount", "newPos", "JogWheel", "playClip", "AboutBox"})
        EXPECT_TRUE(host.findChild<QPushButton*>(QLatin1String(method))) << method;

    host.findChild<QLineEdit*>()->setText(CClipFolder::numbered());
    click(host, "initialiseVid");
    EXPECT_EQ(lastEvent(host), "StateChange");
    click(host, "frameCount");
    EXPECT_EQ(lastEvent(host), "frameCount() = 250");
    // The clip is still at frame 0, so moving to 100 and moving by 100 would report the same
    // position.
    host.findChildren<QSpinBox*>().first()->setValue(100);
    click(host, "newPos");
    EXPECT_EQ(lastEvent(host), "framePosEvent(100)");

    QString about;
    // The expectation has to be set before the click, which does not return until the modal box is
    // closed.
    CModalWatch::current().expect([&about](QMessageBox& box) { about = box.text(); });
    click(host, "AboutBox");
    EXPECT_EQ(about, "Reelbox Control, Version 1.0");
}

TEST(ReelboxExampleHost, PlaysAClipGivenOnItsCommandLine) {
    TestClips::Options options;
    options.frames = 10;
    const QString clip = CClipFolder::made(QStringLiteral("ten-frames.avi"), options);

    QProcess example;
    example.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    example.start(QStringLiteral(REELBOX_EXAMPLE), {clip});
    ASSERT_TRUE(example.waitForStarted());
    QByteArray events;
    // Output may come in pieces, so it is gathered until the last event shows up or a read times
    // out.
    while (!events.contains("finished") && example.waitForReadyRead(10000))
        events += example.readAllStandardOutput();
    example.kill();
    example.waitForFinished();

    // Ten frames are 0 to 9, and frame 0 is shown without an event. That leaves nine positions
    // between the opening and the end, eleven lines in all.
    EXPECT_EQ(
        events.split('\n').mid(0, 11),
        QByteArrayList({"StateChange", "framePosEvent(1)", "framePosEvent(2)", "framePosEvent(3)",
                        "framePosEvent(4)", "framePosEvent(5)", "framePosEvent(6)",
                        "framePosEvent(7)", "framePosEvent(8)", "framePosEvent(9)", "finished"}));
}

} // namespace
