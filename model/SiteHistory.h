#pragma once

#include <QUndoCommand>
#include <memory>

class CMainFrameServices;

// Makes a change and keeps it in the site's history, where Undo finds it.
// Without a site (a page on its own) the change is made and forgotten.
void RecordChange(CMainFrameServices* frame, std::unique_ptr<QUndoCommand> command);
