/*
 * Puts the keywords from before or after an edit into the main window, marking the site modified
 * either way.
 */
#include "shell/MetaTagsCommand.h"

#include "shell/MainFrame.h"

#include <utility>

CMetaTagsCommand::CMetaTagsCommand(CMainFrame& frame, std::string before, std::string after)
    : QUndoCommand("Edit Meta Tags"), frame_(frame), before_(std::move(before)),
      after_(std::move(after)) {}

void CMetaTagsCommand::Apply(const std::string& keywords) {
    frame_.SetMetaKeys(keywords);
    frame_.MarkSiteModified();
}
