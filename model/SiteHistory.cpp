#include "model/SiteHistory.h"

#include "model/MainFrameServices.h"

void RecordChange(CMainFrameServices* frame, std::unique_ptr<QUndoCommand> command) {
    if (frame)
        frame->GetHistory().push(command.release()); // the stack owns it and makes the change
    else
        command->redo();
}
