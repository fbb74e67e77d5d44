#pragma once

#include <QString>

namespace platform {

// The diagnostic log of one run of the program. It starts afresh at every
// start, but the log of a run that did not end cleanly (a crash, a kill, a
// power cut) is first kept beside it as pxlog-previous.txt, so that what led
// there can still be read. A marker beside the log says a run is under way.
void OpenSessionLog(const QString& path);
// The clean end: the marker goes with the log.
void CloseSessionLog();

} // namespace platform
