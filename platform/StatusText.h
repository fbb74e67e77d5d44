#pragma once

#include <QString>
#include <functional>

namespace platform {

// Progress messages for the user go to the main window's status bar. The
// main window installs itself as the sink; without one the text goes nowhere.
using StatusSink = std::function<void(const QString&)>;

void SetStatusSink(StatusSink sink);
void SetStatusText(const QString& text);

} // namespace platform
