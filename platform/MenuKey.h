#pragma once

class QKeyEvent;
class QWidget;

namespace platform {

// The Menu key and Shift+F10 open the menu of what has the focus, as the
// right button opens the menu of what is under the pointer. Sends widget a
// context menu event from the keyboard when the key is one of them, and
// answers whether it was.
bool OpenMenuByKey(QWidget& widget, const QKeyEvent& key);

} // namespace platform
