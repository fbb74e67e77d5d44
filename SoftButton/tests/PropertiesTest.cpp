/*
 * Checks how the button's pictures set its size and appearance, and how they are saved to and read
 * from a QVariantMap as PNG bytes. Values are set through setters or by property name, then
 * checked through getters, the painted colour or a second button. The last test covers the
 * properties that stay with the host and are left out of forms and bags.
 */
#include "ButtonFixture.h"

#include <QImage>
#include <QMetaProperty>

namespace {

using SoftButtonPictures = ButtonFixture;

TEST_F(SoftButtonPictures, OffPictureDecidesTheSize) {
    button->setMouseOffPicture(solid(kOff, QSize(100, 50)));
    EXPECT_EQ(button->size(), QSize(100, 50));
    EXPECT_EQ(button->sizeHint(), QSize(100, 50));

    // While an off picture is set, the host's 30 x 30 does not take effect and the button stays
    // 100 x 50.
    button->resize(30, 30);
    EXPECT_EQ(button->size(), QSize(100, 50));

    // An empty off picture leaves the size as it was, and then the host decides it.
    button->setMouseOffPicture(QPixmap());
    EXPECT_EQ(button->size(), QSize(100, 50));
    button->resize(30, 30);
    EXPECT_EQ(button->size(), QSize(30, 30));
}

TEST_F(SoftButtonPictures, SettersShowTheirPictureOnlyInItsState) {
    const QColor other(0x80, 0x80, 0x00);
    QSignalSpy onChanged(button, &SoftButton::MouseOnPictureChanged);
    QSignalSpy offChanged(button, &SoftButton::MouseOffPictureChanged);

    // The pointer is not on the button, so a new on picture changes nothing visible yet.
    button->setMouseOnPicture(solid(other));
    EXPECT_EQ(shown(), kOff);
    button->setMouseOffPicture(solid(other));
    EXPECT_EQ(shown(), other);

    button->setMouseOffPicture(solid(kOff));
    moveTo(inside());
    EXPECT_EQ(shown(), other);
    button->setMouseOnPicture(solid(kOn));
    EXPECT_EQ(shown(), kOn);
    button->setMouseOffPicture(solid(other));
    EXPECT_EQ(shown(), kOn);

    // Each call of a setter counts, shown or not: two for the on picture and three for the off
    // picture.
    EXPECT_EQ(onChanged.count(), 2);
    EXPECT_EQ(offChanged.count(), 3);
}

using SoftButtonProperties = ButtonFixture;

// Both sides are brought to one format, so that the comparison is about pixels and keeps the alpha
// channel.
QImage imageOf(const QVariant& picture) {
    return picture.value<QPixmap>().toImage().convertToFormat(QImage::Format_ARGB32);
}

// These names serve both as property names and as the keys in the bag.
const char* const kPictureNames[] = {
    "MouseOnPicture", "MouseOffPicture", "MouseDownPicture", "Highlight1",
    "Highlight2",     "Highlight3",      "Highlight4",       "Highlight5",
};

TEST_F(SoftButtonProperties, BagRoundTripKeepsAllEightPictures) {
    // Each picture differs in size and colour, and has a transparent corner.
    for (int index = 0; index < 8; ++index) {
        // Sizes run from 20 x 10 to 27 x 24, so pictures swapped between two names would not
        // compare equal.
        QImage image(20 + index, 10 + 2 * index, QImage::Format_ARGB32);
        image.fill(QColor(30 * index, 255 - 30 * index, 100));
        image.setPixelColor(0, 0, Qt::transparent);
        button->setProperty(kPictureNames[index], QPixmap::fromImage(image));
    }
    QVariantMap bag;
    // An entry of the host's own: writing must add eight entries beside it and leave it alone,
    // which makes nine.
    bag.insert(QStringLiteral("HostsOwn"), 7);
    button->writeProperties(bag);

    EXPECT_EQ(bag.size(), 9);
    EXPECT_EQ(bag.value(QStringLiteral("HostsOwn")), 7);
    SoftButton copy;
    EXPECT_TRUE(copy.readProperties(bag));
    for (const char* name : kPictureNames) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(bag.value(QLatin1String(name)).toByteArray().startsWith("\x89PNG"));
        EXPECT_EQ(imageOf(copy.property(name)), imageOf(button->property(name)));
    }
    // MouseOffPicture has index 1, hence 20 + 1 by 10 + 2, and it sets the size of the copy.
    EXPECT_EQ(copy.size(), QSize(21, 12));
}

TEST_F(SoftButtonProperties, MissingEntriesReadAsEmptyPictures) {
    QVariantMap bag;
    // One entry is present but empty and seven are missing; both kinds clear the picture the
    // button had.
    bag.insert(QStringLiteral("MouseOffPicture"), QByteArray());
    EXPECT_TRUE(button->readProperties(bag));
    for (const char* name : kPictureNames) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(button->property(name).value<QPixmap>().isNull());
    }
    EXPECT_EQ(shown(), nothing());
}

TEST_F(SoftButtonProperties, EntryThatIsNoPngFailsTheRead) {
    QVariantMap saved;
    button->writeProperties(saved);
    // Bytes that are no picture, a file name, and a pixmap itself: even a real picture is refused
    // unless it comes as PNG bytes.
    const QVariant notPng[] = {QByteArray("not a picture"), QStringLiteral("off.png"),
                               QVariant::fromValue(solid(kOn))};
    for (const QVariant& entry : notPng) {
        SCOPED_TRACE(entry.typeName());
        QVariantMap bag = saved;
        bag.insert(QStringLiteral("Highlight3"), entry);
        EXPECT_FALSE(button->readProperties(bag));
        // The bad entry empties its own picture, while the others still hold theirs.
        EXPECT_TRUE(button->Highlight3().isNull());
        EXPECT_FALSE(button->Highlight4().isNull());
        EXPECT_EQ(shown(), kOff);
    }
}

TEST_F(SoftButtonProperties, HostValuesAreKeptButNotSaved) {
    SoftButtonFileNames* names = button->property("MainFileNames").value<SoftButtonFileNames*>();
    ASSERT_EQ(names, button->MainFileNames());
    EXPECT_EQ(names->count(), 0);
    // The property hands out the button's own list, not a copy, so a name added here shows through
    // the getter too.
    names->append(QStringLiteral("intro.avi"));
    EXPECT_EQ(button->MainFileNames()->names(), QStringList{QStringLiteral("intro.avi")});

    button->setProperty("BeforeProc", QStringLiteral("Prepare"));
    button->setProperty("DuringProcEndsVideo", true);
    EXPECT_EQ(button->BeforeProc(), QStringLiteral("Prepare"));
    EXPECT_TRUE(button->DuringProcEndsVideo());

    // Forms and bags keep only the pictures.
    const QMetaObject* meta = button->metaObject();
    for (const char* name : {"MainFileNames", "BeforeProc", "DuringProc", "DuringProcEndsVideo",
                             "AfterProc", "Enabled", "designMode"}) {
        SCOPED_TRACE(name);
        const QMetaProperty property = meta->property(meta->indexOfProperty(name));
        // An unknown name gives an invalid property, so this catches a misspelt one before
        // isStored is asked.
        ASSERT_TRUE(property.isValid());
        EXPECT_FALSE(property.isStored());
    }
    QVariantMap bag;
    button->writeProperties(bag);
    EXPECT_EQ(bag.size(), 8);
}

} // namespace
