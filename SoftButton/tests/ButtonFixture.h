#pragma once

#include "SoftButton.h"

#include <QSignalSpy>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>

// A shown host window with one soft button in it whose eight pictures are each a
// solid colour, so that a grab of the button tells which picture is on show.
class ButtonFixture : public ::testing::Test {
protected:
    static const QColor kOff, kOn, kDown;
    static QColor highlightColour(int number);
    static QPixmap solid(const QColor& colour, QSize size = QSize(40, 20));

    void SetUp() override;

    // What the button shows at its centre; the host's background when it shows nothing.
    QColor shown() const;
    QColor nothing() const { return host->palette().color(QPalette::Window); }

    // Mouse input through the window, as the platform delivers it; positions are
    // in the button's coordinates.
    void moveTo(QPoint at);
    void press(QPoint at);
    void release(QPoint at);
    QPoint inside() const { return QPoint(10, 8); }
    QPoint outside() const { return QPoint(-30, -30); }

    std::unique_ptr<QWidget> host;
    SoftButton* button = nullptr; // owned by host
    std::unique_ptr<QSignalSpy> hovers;
    std::unique_ptr<QSignalSpy> clicks;
};

// Colours in failure messages as #rrggbbaa rather than raw bytes.
inline void PrintTo(const QColor& colour, std::ostream* out) {
    *out << colour.name(QColor::HexArgb).toStdString();
}
