/*
 * Answers Qt Designer's queries with constants and builds a control on request. The name, the
 * header path and the class attribute in the XML have to agree, because Designer and uic match
 * forms to the control by them.
 */
#include "ReelboxPlugin.h"

#include "Reelbox/ReelboxCtrl.h"

#include <QIcon>

CReelboxPlugin::CReelboxPlugin(QObject* parent) : QObject(parent) {}

QString CReelboxPlugin::name() const {
    return QStringLiteral("Reelbox");
}

QString CReelboxPlugin::group() const {
    return QStringLiteral("Webloom Components");
}

QString CReelboxPlugin::toolTip() const {
    return QStringLiteral("Reelbox Control");
}

QString CReelboxPlugin::whatsThis() const {
    return QStringLiteral("Plays a video clip frame by frame and reports the frame position.");
}

QString CReelboxPlugin::includeFile() const {
    return QStringLiteral("Reelbox/ReelboxCtrl.h");
}

QIcon CReelboxPlugin::icon() const {
    return QIcon(QStringLiteral(":/reelbox/reelbox.png"));
}

bool CReelboxPlugin::isContainer() const {
    return false;
}

// The parent owns the new control through Qt's object tree; the plugin keeps no pointer to it.
QWidget* CReelboxPlugin::createWidget(QWidget* parent) {
    return new CReelboxCtrl(parent);
}

QString CReelboxPlugin::domXml() const {
    return QStringLiteral(R"(<ui language="c++">
 <widget class="Reelbox" name="reelbox">
  <property name="geometry">
   <rect><x>0</x><y>0</y><width>200</width><height>160</height></rect>
  </property>
 </widget>
</ui>
)");
}
