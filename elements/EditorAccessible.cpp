/*
 * Reports the editor as invisible, matching an interface that is never valid.
 */
#include "elements/EditorAccessible.h"

QAccessible::State CEditorAccessible::state() const {
    QAccessible::State state;
    state.invisible = true;
    return state;
}
