#pragma once

#include "elements/TextEditor.h"
#include "elements/TextScreen.h"
#include "model/FileText.h"

#include <QString>

// What a text shows, with "\n" line ends, whether or not it is being edited.
inline QString ShownText(const CTextScreen& text) {
    return QString::fromStdString(WithLfLineEnds(text.GetShownText()));
}

// The page view's editor placed over the text, as a click puts it there;
// null when the text cannot be edited.
inline CTextEditor* EditorOver(CTextScreen& text) {
    return text.BeginEditing();
}
