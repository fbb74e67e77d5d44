// The platform layer: text drawn from a kept layout, the log, where the installed data is found,
// the modal seam, the status text and the stop signals.
#include "platform/CDC.h"
#include "platform/Folders.h"
#include "platform/Log.h"
#include "platform/Modal.h"
#include "platform/QtModalDriver.h"
#include "platform/ScriptedModalDriver.h"
#include "platform/ShapedText.h"
#include "platform/StatusText.h"
#include "platform/StopSignals.h"

#include "tests/support/QtPrinters.h"
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QFontDatabase>
#include <QImage>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <csignal>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Exercises the platform layer piece by piece: log, settings, modal dialogs, status text, drawing
// and stop signals. The fixture gives each test a temporary folder with its own log and settings
// file, and names the settings file in an environment variable that the platform code reads.
// Dialog tests run against either a scripted driver, which answers from queues, or the real Qt
// one, which is operated by timers set before the box opens. The drawing and signal tests need no
// fixture and compare pictures, visibility answers and exit states directly.
QString ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

class Platform : public ::testing::Test {
protected:
    void SetUp() override {
        platform::OpenLog(LogPath());
        qputenv("WEBLOOM_SETTINGS", SettingsPath().toUtf8());
    }
    void TearDown() override {
        qunsetenv("WEBLOOM_SETTINGS");
        // The log is closed here, before the temporary folder holding it is removed with the
        // fixture.
        platform::CloseLog();
    }
    QString LogPath() const { return folder.filePath("pxlog.txt"); }
    QString SettingsPath() const { return folder.filePath("settings.ini"); }
    void StoreSetting(const QString& key, const QString& value) {
        // The settings object lives only for this call, and its destructor writes the value to the
        // file, so platform code reading the file afterwards finds it.
        QSettings settings(SettingsPath(), QSettings::IniFormat);
        settings.setValue(key, value);
    }

    QTemporaryDir folder;
};

TEST_F(Platform, LogIsTruncatedAtOpenAndWrittenAtOnce) {
    platform::WriteLog("first");
    // Opening the same path again empties it, which is why "first" is missing from the text
    // expected below.
    platform::OpenLog(LogPath());
    platform::WriteLog(std::string("second"));
    platform::WriteLog(QString("line two"));
    EXPECT_EQ(ReadFile(LogPath()), "second\nline two\n"); // read before closing
}

TEST_F(Platform, LogThatCannotOpenIsSilent) {
    // The folder does not exist, so the log cannot be created. Writing must then do nothing rather
    // than fail, and reaching SUCCEED is the whole check.
    platform::OpenLog(folder.filePath("missing/\0/pxlog.txt"));
    platform::WriteLog("nowhere");
    SUCCEED();
}

TEST_F(Platform, InstallFolderFromSetting) {
    StoreSetting("AppInstallPath", "/opt/shopdata");
    EXPECT_EQ(platform::GetInstallFolder(), "/opt/shopdata");
    // The layouts folder is the install folder with /layouts added, so one setting moves both.
    EXPECT_EQ(platform::GetLayoutsFolder(), "/opt/shopdata/layouts");
}

TEST_F(Platform, MissingSettingsFallBackToBundledData) {
    EXPECT_EQ(platform::GetInstallFolder(), platform::GetBundledDataFolder());
    // Creates the settings file without the key being looked for. The first lookup found no file
    // and this second one finds no value, and each leaves its own line in the log.
    StoreSetting("Other", "x");
    EXPECT_EQ(platform::GetLayoutsFolder(), platform::GetBundledDataFolder() + "/layouts");
    // One line per lookup, in order, so another call to either folder function in this test would
    // change the expected text.
    EXPECT_EQ(ReadFile(LogPath()), "can't open reg key\ncan't query reg value\n");
}

TEST_F(Platform, BuildTreeDataFolderIsFound) {
    // Tests run from the build tree, whose share/webloom holds the layouts.
    EXPECT_TRUE(QFileInfo(platform::GetBundledDataFolder() + "/layouts").isDir())
        << platform::GetBundledDataFolder().toStdString();
}

TEST_F(Platform, ScriptedDriverRecordsAndAnswers) {
    // Constructing the driver is enough for the platform calls below to reach it.
    platform::ScriptedModalDriver driver;
    driver.QueueAnswer(platform::Answer::Yes);
    // A box with only an OK button leaves the queue alone, so the queued Yes is still there for
    // the next question.
    EXPECT_EQ(platform::MessageBox(QString("Note"), QString("Caption")), platform::Answer::Ok);
    EXPECT_EQ(platform::MessageBox(QString("Sure?"), QString(), platform::Buttons::YesNo),
              platform::Answer::Yes);
    // With the queue empty a question is answered No and listed as unexpected, so a test can tell
    // that it forgot an answer.
    EXPECT_EQ(platform::MessageBox(QString("Again?"), QString(), platform::Buttons::YesNo),
              platform::Answer::No);
    EXPECT_EQ(driver.MessageTexts(), (QStringList{"Note", "Sure?", "Again?"}));
    EXPECT_EQ(driver.Messages()[0].caption, "Caption");
    EXPECT_EQ(driver.Unexpected(), QStringList{"question: Again?"});
}

TEST_F(Platform, ScriptedDriverRunsRealDialog) {
    platform::ScriptedModalDriver driver;
    QDialog dialog;
    dialog.setWindowTitle("Pick");
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);

    // The step runs while the dialog is shown and clicks its real OK button, so the result comes
    // through the dialog's own connections.
    driver.QueueDialog([](QDialog& shown) {
        auto* box = shown.findChild<QDialogButtonBox*>();
        QTest::mouseClick(box->button(QDialogButtonBox::Ok), Qt::LeftButton);
    });
    EXPECT_EQ(platform::RunModal(dialog), QDialog::Accepted);

    // The driver rejects a dialog that its step leaves open, so a test cannot hang, and it records
    // this differently from a dialog for which nothing was queued.
    driver.QueueDialog([](QDialog&) {}); // leaves it open
    EXPECT_EQ(platform::RunModal(dialog), QDialog::Rejected);
    EXPECT_EQ(platform::RunModal(dialog), QDialog::Rejected); // nothing queued
    EXPECT_EQ(driver.Unexpected(), (QStringList{"dialog left open: Pick", "dialog: Pick"}));
}

TEST_F(Platform, ScriptedDriverAnswersChoosers) {
    platform::ScriptedModalDriver driver;
    driver.QueueFile("/tmp/site.qor");
    driver.QueueColour(QColor(Qt::red));
    EXPECT_EQ(platform::GetOpenFileName({nullptr, "Open Web Site", {}, {}}), "/tmp/site.qor");
    EXPECT_EQ(platform::GetColour(Qt::black), QColor(Qt::red));
    // Checked before the next chooser, while exactly the two queued answers have been asked for.
    EXPECT_TRUE(driver.AllAnswersUsed());
    // Without a queued file the chooser acts as if cancelled and returns an empty name.
    EXPECT_EQ(platform::GetSaveFileName({nullptr, "Save Web Site As", {}, {}}), "");
    EXPECT_EQ(driver.Unexpected(), QStringList{"file chooser: Save Web Site As"});
}

// One key on the real box must never throw a site's changes away: Escape and
// the box's close button answer Cancel where there is one.
TEST_F(Platform, QtBoxDismissedAnswersCancel) {
    platform::QtModalDriver driver;
    for (const bool escape : {true, false}) {
        // ShowMessage does not return until the box closes, so the action is scheduled first and
        // runs from the box's own event loop.
        QTimer::singleShot(0, [escape] {
            QWidget* box = QApplication::activeModalWidget();
            ASSERT_NE(box, nullptr);
            if (escape)
                QTest::keyClick(box, Qt::Key_Escape);
            else
                box->close();
        });
        EXPECT_EQ(driver.ShowMessage("Save first?", QString(), platform::Buttons::YesNoCancel),
                  platform::Answer::Cancel)
            << (escape ? "Escape" : "close button");
    }
}

TEST_F(Platform, QtBoxEnterTakesTheDefaultAndErrorsShowTheErrorIcon) {
    platform::QtModalDriver driver;
    // Must be called before the box is shown, as it only schedules the key press. The icon is read
    // before the key goes out, because the box is gone once Enter has closed it.
    const auto pressEnter = [](QMessageBox::Icon* icon) {
        QTimer::singleShot(0, [icon] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            if (icon)
                *icon = box->icon();
            QTest::keyClick(box, Qt::Key_Return);
        });
    };
    pressEnter(nullptr);
    // The two calls differ only in their default: with YesNoDefaultNo Enter answers No, with plain
    // YesNo it answers Yes.
    EXPECT_EQ(driver.ShowMessage("Trust it?", QString(), platform::Buttons::YesNoDefaultNo),
              platform::Answer::No);
    pressEnter(nullptr);
    EXPECT_EQ(driver.ShowMessage("Go on?", QString(), platform::Buttons::YesNo),
              platform::Answer::Yes);
    QStringList labels;
    // Collects the button texts while the box is open, then presses Enter, which has to pick No
    // and not the button that trusts the key.
    QTimer::singleShot(0, [&labels] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        for (QAbstractButton* button : box->buttons())
            labels << button->text();
        QTest::keyClick(box, Qt::Key_Return);
    });
    EXPECT_EQ(driver.ShowMessage("Changed key", QString(), platform::Buttons::TrustNewKeyOrNo),
              platform::Answer::No);
    EXPECT_TRUE(labels.contains("&Trust the new key")) << labels.join('|').toStdString();
    // Starts from a value other than the expected one, so Critical can only have come from the
    // box.
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    pressEnter(&icon);
    driver.ShowError("Could not connect", QString());
    EXPECT_EQ(icon, QMessageBox::Critical);
}

TEST_F(Platform, StatusTextGoesToSink) {
    QStringList shown;
    platform::SetStatusSink([&](const QString& text) { shown << text; });
    platform::SetStatusText("Loading...");
    // Removes the sink, which refers to the local list above. Text set without a sink is dropped.
    platform::SetStatusSink(nullptr);
    platform::SetStatusText("lost");
    EXPECT_EQ(shown, QStringList{"Loading..."});
}

// A text drawn from the layout it keeps must look exactly as drawing it afresh
// does, on either background mode, when it overflows its rectangle, after it
// changes, and at whole and fractional device pixel ratios.
TEST(ShapedText, DrawsAsDrawTextDoes) {
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setUnderline(true);
    font.setPixelSize(10);
    struct Case {
        QString text;
        // At 40 the rectangle is meant to be narrower than its title, which covers text running
        // over the edge.
        int width; // of the rectangle; 0 for the text's own advance
        platform::CDC::BackgroundMode mode;
    };
    const std::vector<Case> cases = {
        {"home", 0, platform::CDC::BackgroundMode::Opaque},
        {"Tea & cakes <b>", 0, platform::CDC::BackgroundMode::Transparent},
        {"a title wider than its place", 40, platform::CDC::BackgroundMode::Opaque},
        {"two\nlines", 0, platform::CDC::BackgroundMode::Opaque},
    };
    auto draw = [&font](const Case& each, bool shaped, platform::CShapedText& kept, qreal ratio) {
        // The picture stays 120 by 40 in logical pixels at any ratio: 240 by 80 device pixels at
        // 2, and 180 by 60 at 1.5. The drawing code below therefore uses the same coordinates
        // throughout.
        QImage picture(QSize(120, 40) * ratio, QImage::Format_RGB32);
        picture.setDevicePixelRatio(ratio);
        picture.fill(Qt::white);
        QPainter painter(&picture);
        platform::CDC dc(painter);
        dc.SetFont(font);
        dc.SetBkMode(each.mode);
        dc.SetBkColor(platform::MakeRGB(200, 220, 255));
        dc.SetTextColor(platform::MakeRGB(0, 0, 255));
        // Set on both paths, because the plain drawing also needs the advance to get the same
        // rectangle.
        kept.Set(each.text, font);
        const int width = each.width ? each.width : kept.Advance();
        const platform::Rect rect{3, 4, 3 + width, 4 + QFontMetrics(font).height()};
        if (shaped)
            dc.DrawShapedText(rect, kept);
        else
            dc.DrawText(rect, each.text, Qt::AlignLeft | Qt::AlignTop);
        return picture;
    };
    // One for all cases and scales, so each draws after a change.
    platform::CShapedText kept;
    // 1.0 comes again at the end, so the kept layout is also tested going back to a ratio it has
    // already drawn at.
    for (const qreal ratio : {1.0, 2.0, 1.5, 1.0}) {
        for (const Case& each : cases) {
            // A new object for each expected picture, so nothing kept from an earlier case can
            // influence it.
            platform::CShapedText fresh;
            const QImage expected = draw(each, false, fresh, ratio);
            // The pictures are compared pixel by pixel, so a shift by a fraction of a pixel at 1.5
            // would count as a difference.
            EXPECT_EQ(draw(each, true, kept, ratio), expected)
                << each.text.toStdString() << " at " << ratio;
        }
    }
}

// A widget that hands its painter to the test.
class PaintedWidget : public QWidget {
public:
    explicit PaintedWidget(std::function<void(QPainter&)> paint, QWidget* parent = nullptr)
        : QWidget(parent), paint_(std::move(paint)) {}
    // Lets a test confirm that the callback ran; otherwise expectations inside it could be skipped
    // unnoticed.
    int paints = 0;

protected:
    void paintEvent(QPaintEvent*) override {
        ++paints;
        QPainter painter(this);
        paint_(painter);
    }

private:
    std::function<void(QPainter&)> paint_;
};

// Only what can reach the picture may be left undrawn: the edges of a 100 by
// 80 picture, a scrolled painter and a clip all count, and a rectangle
// touching the visible part by one pixel still shows.
void ExpectShownOnlyWhereItReaches(QPainter& painter, const std::string& device) {
    // Built once, before the painter is moved or clipped, so MayShow has to use the painter's
    // state at the time of the call.
    platform::CDC dc(painter);
    struct Case {
        const char* what;
        QPoint scroll;
        QRect clip; // none when empty
        // Given as edges, with right and bottom just outside: {-20, 10, 0, 20} ends before column
        // 0 and does not show. The clip above is a QRect, whose last two numbers are width and
        // height.
        platform::Rect rect;
        bool shows;
    };
    const std::vector<Case> cases = {
        {"inside", {}, {}, {10, 10, 20, 20}, true},
        {"last pixel row", {}, {}, {10, 79, 20, 90}, true},
        {"last pixel column", {}, {}, {99, 10, 120, 20}, true},
        {"below", {}, {}, {10, 80, 20, 90}, false},
        {"right of it", {}, {}, {100, 10, 120, 20}, false},
        {"left of it", {}, {}, {-20, 10, 0, 20}, false},
        {"scrolled into view", {0, 100}, {}, {10, 120, 20, 130}, true},
        {"scrolled out of view", {0, 100}, {}, {10, 10, 20, 20}, false},
        {"outside the clip", {}, {0, 0, 50, 40}, {60, 50, 70, 60}, false},
        {"inside the clip", {}, {0, 0, 50, 40}, {40, 30, 60, 50}, true},
    };
    for (const Case& each : cases) {
        // Saved and restored around each case, so that no scroll or clip carries over into the
        // next.
        painter.save();
        // Scrolling by 100 moves the contents up: a rectangle at 120 to 130 lands at 20 to 30 and
        // shows, while one at 10 to 20 lands above the picture.
        painter.translate(-each.scroll);
        if (!each.clip.isEmpty())
            painter.setClipRect(each.clip.translated(each.scroll));
        EXPECT_EQ(dc.MayShow(each.rect), each.shows) << each.what << " on " << device;
        painter.restore();
    }
}

// At every device pixel ratio, on a picture and on a widget, which paints
// into its window's picture: that picture's size and ratio, not the widget's
// own size, tell what is seen.
TEST(DeviceContext, MayShowOnlyWhatReachesThePicture) {
    for (const qreal ratio : {1.0, 1.5, 2.0}) {
        const std::string at = " at " + QString::number(ratio).toStdString();
        QImage picture(QSize(100, 80) * ratio, QImage::Format_RGB32);
        picture.setDevicePixelRatio(ratio);
        {
            // The block ends this painter before the widget is rendered into the same picture,
            // which can have only one painter at a time.
            QPainter painter(&picture);
            ExpectShownOnlyWhereItReaches(painter, "a picture" + at);
        }
        PaintedWidget widget(
            [&](QPainter& painter) { ExpectShownOnlyWhereItReaches(painter, "a widget" + at); });
        widget.resize(100, 80);
        widget.render(&picture);
        EXPECT_EQ(widget.paints, 1);

        QWidget window;
        window.resize(200, 150);
        // Declared after its window, so it is destroyed first and takes itself out of the parent,
        // which would otherwise try to delete it.
        PaintedWidget inWindow(
            [&](QPainter& painter) {
                ExpectShownOnlyWhereItReaches(painter, "a widget inside a window" + at);
            },
            &window);
        // The widget sits inside a larger picture, so a rectangle just below it, at 80 in its own
        // coordinates, still falls within the window at 100. It must count as not shown all the
        // same.
        inWindow.setGeometry(30, 20, 100, 80);
        QImage whole(QSize(200, 150) * ratio, QImage::Format_RGB32);
        whole.setDevicePixelRatio(ratio);
        window.render(&whole);
        EXPECT_EQ(inWindow.paints, 1);
    }
}

// The first signal reaches the event loop; a second, while the first waits
// there, ends the program the default way.
TEST(StopSignals, TheFirstReachesTheEventLoopASecondEndsAtOnce) {
    int stops = 0;
    {
        // The inner block ends this watch before the second part sets up its own.
        const platform::StopSignals watching([&stops] { ++stops; });
        ::raise(SIGTERM);
        // The callback runs from the event loop, not inside raise, so the test has to keep the
        // loop turning until it arrives.
        EXPECT_TRUE(QTest::qWaitFor([&stops] { return stops == 1; }));
    }
    // In this style the child process starts the test program anew and runs this test up to the
    // statement below, instead of going on from a bare fork.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // No event loop runs between the two signals, so the first is still waiting when the second
    // comes. Reaching exit(0) would mean that the second did not end the program, and the check
    // for death by SIGTERM would fail.
    EXPECT_EXIT(
        {
            const platform::StopSignals watching([] {});
            ::raise(SIGTERM);
            ::raise(SIGTERM);
            std::exit(0);
        },
        ::testing::KilledBySignal(SIGTERM), "");
}

} // namespace
