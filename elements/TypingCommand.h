#pragma once

#include <QString>
#include <QUndoCommand>
#include <QtGlobal>

class CTextScreen;

// Typing into one text, as one step of the site's history. Keys typed one
// after another into the same word, or deleted one by one, without a pause,
// make one step, as in other editors; a paste or a replaced selection is a
// step of its own. A step keeps only what it changed, so that a long text
// typed word by word costs the history no more than the words.
class CTypingCommand : public QUndoCommand {
public:
    // Longer between two keys is a pause, which ends a step.
    static constexpr qint64 kPauseMs = 1000;

    // What an edit changed, in the editor's characters (a line end is one
    // "\n"): at position, removed gave way to inserted.
    struct Change {
        int position = 0;
        QString removed;
        QString inserted;

        bool IsEmpty() const { return removed.isEmpty() && inserted.isEmpty(); }
        // The least change that makes after of before.
        static Change Between(const QString& before, const QString& after);
    };

    // One edit, as merging looks at it.
    struct Edit {
        enum class Kind { Insert, Delete, Other };
        Kind kind = Kind::Other;
        int start = 0;    // where the text first differs
        int removed = 0;  // characters gone from there
        int inserted = 0; // characters put there
        QChar first;      // the first and last characters put there
        QChar last;
        int session = 0;
        qint64 at = 0; // milliseconds, on a clock that only goes on

        static Edit Of(const Change& change, int session, qint64 at);
    };

    // The edit is made already, in the editor: the first redo does nothing.
    CTypingCommand(CTextScreen& text, Change change, int session);

    int id() const override;
    bool mergeWith(const QUndoCommand* other) override;
    void undo() override;
    void redo() override;

    // Whether next, made just after last, is part of the same step: a key
    // typed after the one before, within the word, or the character beside
    // the last one deleted, with no pause between.
    static bool Continues(const Edit& last, const Edit& next);

private:
    CTextScreen& text_;
    Change change_; // the whole step's
    Edit last_;     // the step's last edit
    bool made_ = true;
};
