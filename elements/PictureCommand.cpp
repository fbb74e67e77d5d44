/*
 * Undoes and redoes a change of pictures by showing each one's state from before or after it;
 * TakeChange must run once the change is made, or redo has no later state to show.
 */
#include "elements/PictureCommand.h"

#include <algorithm>
#include <utility>

CPictureCommand::CPictureCommand(const QString& name, const std::vector<CImageScreen*>& pictures)
    : QUndoCommand(name) {
    for (CImageScreen* picture : pictures)
        pictures_.push_back({picture, picture->GetShown(), {}});
}

bool CPictureCommand::TakeChange() {
    for (Picture& picture : pictures_)
        picture.after = picture.element->GetShown();
    return std::any_of(pictures_.begin(), pictures_.end(),
                       [](const Picture& picture) { return !(picture.before == picture.after); });
}

void CPictureCommand::undo() {
    for (Picture& picture : pictures_)
        picture.element->Show(picture.before);
}

void CPictureCommand::redo() {
    // QUndoStack::push calls redo at once; the exchange lets only that first call pass.
    if (std::exchange(made_, false))
        return;
    for (Picture& picture : pictures_)
        picture.element->Show(picture.after);
}
