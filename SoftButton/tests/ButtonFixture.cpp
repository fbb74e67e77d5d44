/*
 * Puts one button with known solid pictures in a shown window, passes simulated mouse input to it
 * and reads back the colour at its centre.
 */
#include "ButtonFixture.h"

#include <QTest>

const QColor ButtonFixture::kOff(0x20, 0x20, 0x20);
const QColor ButtonFixture::kOn(0x00, 0xc0, 0x00);
const QColor ButtonFixture::kDown(0xc0, 0x00, 0x00);

QColor ButtonFixture::highlightColour(int number) {
    // Blue rises by 40 per picture, from 40 for number 1 to 200 for number 5, so a grabbed colour
    // identifies one frame.
    return QColor(0x30, 0x30, 40 * number);
}

QPixmap ButtonFixture::solid(const QColor& colour, QSize size) {
    QPixmap picture(size);
    picture.fill(colour);
    return picture;
}

void ButtonFixture::SetUp() {
    host = std::make_unique<QWidget>();
    host->resize(200, 150);
    button = new SoftButton(host.get());
    button->move(60, 50);
    // Also fixes the button's size at 40 by 20, which puts inside() within it and outside() beyond
    // it.
    button->setMouseOffPicture(solid(kOff));
    button->setMouseOnPicture(solid(kOn));
    button->setMouseDownPicture(solid(kDown));
    for (int number = 1; number <= 5; ++number)
        button->setHighlight(number, solid(highlightColour(number)));
    host->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(host.get()));
    // Created last, so both counts start at zero for the test body.
    hovers = std::make_unique<QSignalSpy>(button, &SoftButton::Hover);
    clicks = std::make_unique<QSignalSpy>(button, &SoftButton::Click);
}

QColor ButtonFixture::shown() const {
    const QImage image = button->grab().toImage();
    return image.pixelColor(image.rect().center());
}

void ButtonFixture::moveTo(QPoint at) {
    QTest::mouseMove(button, at);
}

void ButtonFixture::press(QPoint at) {
    QTest::mousePress(button, Qt::LeftButton, Qt::NoModifier, at);
}

void ButtonFixture::release(QPoint at) {
    QTest::mouseRelease(button, Qt::LeftButton, Qt::NoModifier, at);
}
