#pragma once

#include "platform/ColourRef.h"

#include <QUndoCommand>

class CMainFrame;

// One of the site's colours changed (Edit Colours), as one step of the
// site's history. Every page's file keeps the colours.
class CColourCommand : public QUndoCommand {
public:
    enum class Which { Background, Text, Link, VisitedLink };

    // With a parent, one of the colours that one step changes together.
    CColourCommand(CMainFrame& frame, Which which, platform::ColourRef before,
                   platform::ColourRef after, QUndoCommand* parent = nullptr);

    // Its children, if any, are colours that go with this one.
    void undo() override {
        QUndoCommand::undo();
        Apply(before_);
    }
    void redo() override {
        Apply(after_);
        QUndoCommand::redo();
    }

    static platform::ColourRef Current(const CMainFrame& frame, Which which);

private:
    void Apply(platform::ColourRef colour);

    CMainFrame& frame_;
    Which which_;
    platform::ColourRef before_;
    platform::ColourRef after_;
};
