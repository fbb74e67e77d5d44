#pragma once

#include <QUndoCommand>
#include <string>

class CLumoDoc;
class CMainFrame;

// A page given a new name (Page > Rename Page), as one step of the site's
// history: its NAME, which names its file and its web page, and its TITLE,
// which the window and the navigation bar show. The next save writes the
// page under the new name.
class CPageRenameCommand : public QUndoCommand {
public:
    struct Name {
        std::string name;  // NAME
        std::string title; // TITLE
    };

    CPageRenameCommand(CMainFrame& frame, CLumoDoc& page, Name before, Name after);

    void undo() override { Apply(before_); }
    void redo() override { Apply(after_); }

private:
    void Apply(const Name& name);

    CMainFrame& frame_;
    CLumoDoc& page_;
    Name before_;
    Name after_;
};
