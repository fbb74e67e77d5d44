#pragma once

#include "elements/TextScreen.h"
#include "model/FileText.h"

#include <QString>

// What a text shows, with "\n" line ends, whether or not it is being edited.
inline QString ShownText(const CTextScreen& text) {
    return QString::fromStdString(WithLfLineEnds(text.GetShownText()));
}
