#pragma once

#include <QByteArray>

namespace publish {

// The published stylesheet: the look's measures as custom properties on
// :root, then the hand-written rules that use them.
QByteArray StyleSheet();

} // namespace publish
