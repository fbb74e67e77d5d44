/*
 * Loads the built Designer plugin and checks the buttons it makes, first through the plugin
 * interface beside a real form editor, then through QUiLoader from a form file. Both tests look at
 * design mode, which must be on for a button inside a form window and off in an ordinary parent or
 * a loaded form. The form test goes on to check size, pictures and mouse response, to show that
 * the loaded button really runs.
 */
#include "SoftButton.h"

#include <QDir>
#include <QFile>
#include <QPluginLoader>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUiLoader>
#include <QtDesigner/QDesignerComponents>
#include <QtDesigner/QDesignerFormEditorInterface>
#include <QtDesigner/QDesignerFormWindowInterface>
#include <QtDesigner/QDesignerFormWindowManagerInterface>
#include <QtDesigner/QDesignerIntegration>
#include <QtUiPlugin/QDesignerCustomWidgetInterface>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Returns null when the library does not load, after recording a failure, and also when its root
// object lacks the interface. A recorded failure does not stop the test, so the caller must assert
// the result.
QDesignerCustomWidgetInterface* loadPlugin(QPluginLoader& loader) {
    loader.setFileName(QStringLiteral(SOFTBUTTON_PLUGIN_FILE));
    if (!loader.load()) {
        ADD_FAILURE() << qPrintable(loader.errorString());
        return nullptr;
    }
    return qobject_cast<QDesignerCustomWidgetInterface*>(loader.instance());
}

TEST(SoftButtonPlugin, MakesDesignModeButtonsOnlyInQtDesignersFormWindows) {
    QPluginLoader loader;
    QDesignerCustomWidgetInterface* plugin = loadPlugin(loader);
    ASSERT_NE(plugin, nullptr);
    EXPECT_EQ(plugin->name(), QStringLiteral("SoftButton"));
    EXPECT_EQ(plugin->includeFile(), QStringLiteral("SoftButton.h"));
    EXPECT_TRUE(plugin->domXml().contains(QStringLiteral("class=\"SoftButton\"")));
    EXPECT_FALSE(plugin->icon().pixmap(16, 16).isNull());

    QWidget host;
    // Made before initialize, while the plugin has no form editor to look for form windows in.
    auto* running = qobject_cast<SoftButton*>(plugin->createWidget(&host));
    ASSERT_NE(running, nullptr);
    EXPECT_FALSE(running->designMode());

    // Qt Designer's own form editor, with one form window.
    std::unique_ptr<QDesignerFormEditorInterface> designer(
        QDesignerComponents::createFormEditor(nullptr));
    // Declared after the form editor it uses, so it is destroyed before it; the same holds for the
    // form window below.
    QDesignerIntegration integration(designer.get());
    plugin->initialize(designer.get());
    EXPECT_TRUE(plugin->isInitialized());
    std::unique_ptr<QDesignerFormWindowInterface> formWindow(
        designer->formWindowManager()->createFormWindow());
    auto* form = new QWidget(formWindow.get()); // owned by the form window

    auto* designed = qobject_cast<SoftButton*>(plugin->createWidget(form));
    ASSERT_NE(designed, nullptr);
    EXPECT_TRUE(designed->designMode());
    // Same initialised plugin, but the parent is outside the form window, so the parent alone
    // decides the mode.
    auto* previewed = qobject_cast<SoftButton*>(plugin->createWidget(&host));
    ASSERT_NE(previewed, nullptr);
    EXPECT_FALSE(previewed->designMode());
    // The plugin object outlives this test's form editor, so it is told to let go before the
    // editor is deleted.
    plugin->initialize(nullptr);
}

// One flat colour, so a single pixel tells which picture is painted.
QPixmap solid(const QColor& colour, QSize size) {
    QPixmap picture(size);
    picture.fill(colour);
    return picture;
}

// The geometry asks for 10 x 10 while the pictures are 64 x 24, so the size check can tell which
// one wins. The picture names are relative and are found through the loader's working directory.
const char kForm[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<ui version="4.0">
 <class>Menu</class>
 <widget class="QWidget" name="Menu">
  <property name="geometry">
   <rect><x>0</x><y>0</y><width>200</width><height>120</height></rect>
  </property>
  <widget class="SoftButton" name="homeButton">
   <property name="geometry">
    <rect><x>20</x><y>30</y><width>10</width><height>10</height></rect>
   </property>
   <property name="MouseOffPicture">
    <pixmap>off.png</pixmap>
   </property>
   <property name="MouseOnPicture">
    <pixmap>on.png</pixmap>
   </property>
  </widget>
 </widget>
 <customwidgets>
  <customwidget>
   <class>SoftButton</class>
   <extends>QWidget</extends>
   <header>SoftButton.h</header>
  </customwidget>
 </customwidgets>
 <resources/>
 <connections/>
</ui>
)";

TEST(SoftButtonForm, LoadsAtRunTimeAsARunningButtonWithItsPictures) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // PNG keeps these colours exactly, so they can be compared for equality after loading.
    const QColor off(0x20, 0x20, 0x80), on(0x20, 0x90, 0x20);
    ASSERT_TRUE(solid(off, QSize(64, 24)).save(folder.filePath(QStringLiteral("off.png"))));
    ASSERT_TRUE(solid(on, QSize(64, 24)).save(folder.filePath(QStringLiteral("on.png"))));
    QFile form(folder.filePath(QStringLiteral("menu.ui")));
    ASSERT_TRUE(form.open(QIODevice::ReadWrite));
    form.write(kForm);
    // Writing left the position at the end of the file, and the loader reads from the current
    // position.
    form.seek(0);

    // Only the build's plugins: the system's own would slow the test and prove nothing.
    QUiLoader loader;
    loader.clearPluginPaths();
    loader.addPluginPath(QStringLiteral(SOFTBUTTON_PLUGIN_DIR));
    loader.setWorkingDirectory(QDir(folder.path()));
    ASSERT_TRUE(loader.availableWidgets().contains(QStringLiteral("SoftButton")));

    // Loaded without a parent, so the pointer owns the form and, through it, the button.
    std::unique_ptr<QWidget> menu(loader.load(&form));
    ASSERT_NE(menu, nullptr) << qPrintable(loader.errorString());
    auto* button = menu->findChild<SoftButton*>(QStringLiteral("homeButton"));
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->designMode());
    EXPECT_EQ(button->size(), QSize(64, 24));
    EXPECT_EQ(button->pos(), QPoint(20, 30));

    menu->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu.get()));
    const auto centreColour = [button] {
        // Grabbing renders the button at once, so no paint event has to be awaited after a move.
        const QImage image = button->grab().toImage();
        return image.pixelColor(image.rect().center());
    };
    EXPECT_EQ(centreColour(), off);
    QSignalSpy hovers(button, &SoftButton::Hover);
    QTest::mouseMove(button, QPoint(30, 12));
    EXPECT_EQ(centreColour(), on);
    QTest::mouseMove(button, QPoint(-10, -10));
    EXPECT_EQ(centreColour(), off);
    // The visit was too short to start a hover, so just its end is counted.
    EXPECT_EQ(hovers.count(), 1);
}

} // namespace
