#include "SoftButtonPlugin.h"

#include "SoftButton.h"

#include <QIcon>
#include <QPainter>
#include <QPixmap>

SoftButtonPlugin::SoftButtonPlugin(QObject* parent) : QObject(parent) {}

QString SoftButtonPlugin::name() const {
    return QStringLiteral("SoftButton");
}

QString SoftButtonPlugin::group() const {
    return QStringLiteral("Webloom Components");
}

QString SoftButtonPlugin::toolTip() const {
    return QStringLiteral("Picture button for menus");
}

QString SoftButtonPlugin::whatsThis() const {
    return QStringLiteral("A button that shows an off, an on and a down picture as the mouse "
                          "moves over it and presses it, and can play a highlight animation.");
}

QString SoftButtonPlugin::includeFile() const {
    return QStringLiteral("SoftButton.h");
}

// The toolbox picture: a raised button with a small picture on it.
QIcon SoftButtonPlugin::icon() const {
    QPixmap picture(16, 16);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setPen(QColor(0x44, 0x44, 0x44));
    painter.setBrush(QColor(0xdd, 0xe6, 0xf0));
    painter.drawRoundedRect(QRectF(0.5, 2.5, 15, 11), 3, 3);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xf0, 0xb0, 0x30));
    painter.drawEllipse(QRectF(3, 5, 5, 5));
    painter.setBrush(QColor(0x3a, 0x80, 0x40));
    painter.drawPolygon(QPolygonF({QPointF(7, 12), QPointF(10.5, 6.5), QPointF(14, 12)}));
    painter.end();
    return QIcon(picture);
}

bool SoftButtonPlugin::isContainer() const {
    return false;
}

QString SoftButtonPlugin::domXml() const {
    return QStringLiteral("<ui language=\"c++\">\n"
                          " <widget class=\"SoftButton\" name=\"softButton\">\n"
                          "  <property name=\"geometry\">\n"
                          "   <rect><x>0</x><y>0</y><width>100</width><height>30</height></rect>\n"
                          "  </property>\n"
                          " </widget>\n"
                          "</ui>\n");
}

namespace {

// Found by class name, so that forms loaded at run time need no Designer library.
bool isInFormWindow(const QObject* object) {
    for (; object; object = object->parent()) {
        if (object->inherits("QDesignerFormWindowInterface"))
            return true;
    }
    return false;
}

} // namespace

// Only Qt Designer initialises its plugins, and only its form windows hold forms
// being designed: its previews, like forms loaded at run time, get running buttons.
QWidget* SoftButtonPlugin::createWidget(QWidget* parent) {
    auto* button = new SoftButton(parent); // owned by parent, or by the caller
    button->setDesignMode(m_formEditor != nullptr && isInFormWindow(parent));
    return button;
}

bool SoftButtonPlugin::isInitialized() const {
    return m_formEditor != nullptr;
}

void SoftButtonPlugin::initialize(QDesignerFormEditorInterface* core) {
    m_formEditor = core;
}
