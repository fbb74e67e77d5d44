#pragma once

#include <QUndoCommand>
#include <string>

class CMainFrame;

// The site's meta keywords changed (Edit Meta Tags), as one step of the
// site's history. The home page's file keeps them.
class CMetaTagsCommand : public QUndoCommand {
public:
    CMetaTagsCommand(CMainFrame& frame, std::string before, std::string after);

    void undo() override { Apply(before_); }
    void redo() override { Apply(after_); }

private:
    void Apply(const std::string& keywords);

    CMainFrame& frame_;
    std::string before_;
    std::string after_;
};
