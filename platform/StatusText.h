#pragma once

#include <QString>
#include <functional>

namespace platform {

// Progress messages for the user go to the main window's status bar. The
// main window installs itself as the sink; without one the text goes nowhere.
using StatusSink = std::function<void(const QString&)>;

// A new sink starts with nothing said.
void SetStatusSink(StatusSink sink);
void SetStatusText(const QString& text);
// The text set last: what the status bar says again once a passing text (a
// button's prompt, a count of work under way) has gone.
QString GetStatusText();

} // namespace platform
