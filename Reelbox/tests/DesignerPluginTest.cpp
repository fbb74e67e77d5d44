/*
 * Tests the Designer plugin in two ways: loaded directly, where its description and the widget it
 * creates are checked, and through QUiLoader, which builds a form that names the control. The
 * second test also opens a clip, so the control from the form is shown to work.
 */
#include "Reelbox/ReelboxCtrl.h"

#include "support/ClipFolder.h"

#include <QFile>
#include <QPluginLoader>
#include <QUiLoader>
#include <QtUiPlugin/QDesignerCustomWidgetInterface>
#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(ReelboxDesignerPlugin, OffersTheControlUnderItsHostName) {
    QPluginLoader loader(QStringLiteral(REELBOX_PLUGIN));
    QObject* instance = loader.instance();
    ASSERT_TRUE(instance) << loader.errorString().toStdString();
    auto* plugin = qobject_cast<QDesignerCustomWidgetInterface*>(instance);
    ASSERT_TRUE(plugin);
    EXPECT_EQ(plugin->name(), "Reelbox");
    EXPECT_EQ(plugin->includeFile(), "Reelbox/ReelboxCtrl.h");
    EXPECT_FALSE(plugin->isContainer());
    EXPECT_FALSE(plugin->icon().isNull());
    EXPECT_TRUE(plugin->domXml().contains(QStringLiteral("class=\"Reelbox\"")));
    // Created without a parent, the widget belongs to this pointer alone.
    const std::unique_ptr<QWidget> widget(plugin->createWidget(nullptr));
    EXPECT_TRUE(qobject_cast<CReelboxCtrl*>(widget.get()));
}

TEST(ReelboxDesignerPlugin, AFormNamingTheControlLoadsAtRunTime) {
    QUiLoader loader;
    // With the default paths cleared, a copy of the plugin installed elsewhere cannot make the
    // test pass.
    loader.clearPluginPaths();
    loader.addPluginPath(QStringLiteral(REELBOX_PLUGIN_DIR));
    EXPECT_TRUE(loader.availableWidgets().contains(QStringLiteral("Reelbox")));

    QFile form(QStringLiteral(REELBOX_TEST_DATA "/player.ui"));
    ASSERT_TRUE(form.open(QIODevice::ReadOnly));
    const std::unique_ptr<QWidget> window(loader.load(&form));
    ASSERT_TRUE(window) << loader.errorString().toStdString();
    auto* player = window->findChild<CReelboxCtrl*>(QStringLiteral("player"));
    ASSERT_TRUE(player);
    player->initialiseVid(CClipFolder::numbered());
    EXPECT_EQ(player->frameCount(), 250);
}

} // namespace
