#include "platform/MenuKey.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QWidget>

namespace platform {

bool OpenMenuByKey(QWidget& widget, const QKeyEvent& key) {
    const bool menuKey = key.key() == Qt::Key_Menu && key.modifiers() == Qt::NoModifier;
    const bool shiftF10 = key.key() == Qt::Key_F10 && key.modifiers() == Qt::ShiftModifier;
    if (!menuKey && !shiftF10)
        return false;
    // The receiver places the menu at what has the focus; the middle of the
    // widget serves one that knows no better place.
    const QPoint middle = widget.rect().center();
    QContextMenuEvent event(QContextMenuEvent::Keyboard, middle, widget.mapToGlobal(middle),
                            key.modifiers());
    QApplication::sendEvent(&widget, &event);
    return true;
}

} // namespace platform
