/*
 * Turns typing into undo steps. Between reduces two states of a text to the smallest change,
 * Edit::Of classifies it, and mergeWith lets a newer command flow into this one while Continues
 * accepts it. change_ covers the whole step and drives undo and redo through
 * CTextScreen::ReplaceTyped; last_ remembers just the latest edit, against which the next is
 * judged. Steps must be undone in order, since a position holds only for the text as its step left
 * it.
 */
#include "elements/TypingCommand.h"

#include "elements/TextScreen.h"

#include <QElapsedTimer>
#include <algorithm>
#include <utility>

namespace {

qint64 Now() {
    static const QElapsedTimer clock = [] {
        QElapsedTimer started;
        started.start();
        return started;
    }();
    return clock.elapsed();
}

} // namespace

CTypingCommand::Change CTypingCommand::Change::Between(const QString& before,
                                                       const QString& after) {
    const int shorter = static_cast<int>(std::min(before.size(), after.size()));
    int start = 0;
    while (start < shorter && before[start] == after[start])
        ++start;
    // Stopping short of the common start keeps the lengths from going negative: "aa" to "aaa"
    // matches 2 at the start, leaves 0 to compare at the end and yields "a" inserted at 2.
    int same = 0; // at the end, not overlapping the start
    while (same < shorter - start &&
           before[before.size() - 1 - same] == after[after.size() - 1 - same])
        ++same;
    return {start, before.mid(start, before.size() - start - same),
            after.mid(start, after.size() - start - same)};
}

CTypingCommand::Edit CTypingCommand::Edit::Of(const Change& change, int session, qint64 at) {
    Edit edit;
    edit.start = change.position;
    edit.removed = static_cast<int>(change.removed.size());
    edit.inserted = static_cast<int>(change.inserted.size());
    if (edit.inserted > 0) {
        edit.first = change.inserted.front();
        edit.last = change.inserted.back();
    }
    edit.kind = edit.removed == 0 && edit.inserted > 0   ? Kind::Insert
                : edit.inserted == 0 && edit.removed > 0 ? Kind::Delete
                                                         : Kind::Other;
    edit.session = session;
    edit.at = at;
    return edit;
}

// last_ reads change_, since the parameter has been moved from by then; change_ must stay declared
// before it.
CTypingCommand::CTypingCommand(CTextScreen& text, Change change, int session)
    : QUndoCommand("Typing"), text_(text), change_(std::move(change)),
      last_(Edit::Of(change_, session, Now())) {}

// Qt offers a command to mergeWith only when both ids agree, and the cast there relies on it: no
// other kind of command may use 1.
int CTypingCommand::id() const {
    return 1; // steps of typing may merge with each other
}

bool CTypingCommand::Continues(const Edit& last, const Edit& next) {
    if (next.session != last.session || next.at - last.at > kPauseMs)
        return false;
    switch (next.kind) {
    // In "the cat" the space still joins "the", and the c after it starts the next step.
    case Edit::Kind::Insert:
        // One key at a time, straight after the last (which may have typed
        // over a selection); a new word begins a new step.
        return last.kind != Edit::Kind::Delete && next.inserted == 1 && last.inserted == 1 &&
               next.start == last.start + 1 && !(last.last.isSpace() && !next.first.isSpace());
    case Edit::Kind::Delete:
        // Backspace walks back from the last deleted character, Delete
        // stays where it is.
        return last.kind == Edit::Kind::Delete && next.removed == 1 && last.removed == 1 &&
               (next.start + 1 == last.start || next.start == last.start);
    case Edit::Kind::Other:
        return false;
    }
    return false;
}

bool CTypingCommand::mergeWith(const QUndoCommand* other) {
    const auto* next = static_cast<const CTypingCommand*>(other);
    if (&next->text_ != &text_ || !Continues(last_, next->last_))
        return false;
    const Change& more = next->change_;
    const bool deleting = change_.inserted.isEmpty() && more.inserted.isEmpty();
    if (more.removed.isEmpty() && more.position == change_.position + change_.inserted.size()) {
        change_.inserted += more.inserted;
    } else if (deleting && more.position + more.removed.size() == change_.position) {
        // Removing "o" at 5 and then "l" at 4 becomes "lo" removed at 4.
        change_.position = more.position; // Backspace
        change_.removed.prepend(more.removed);
    } else if (deleting && more.position == change_.position) {
        change_.removed += more.removed; // Delete
    } else {
        return false;
    }
    // The pause is measured from the latest key, so a whole step may last longer than kPauseMs.
    last_ = next->last_;
    return true;
}

void CTypingCommand::undo() {
    text_.ReplaceTyped(change_.position, static_cast<int>(change_.inserted.size()),
                       change_.removed);
}

void CTypingCommand::redo() {
    // The undo stack runs redo when a command is pushed; replacing then would put the typed text
    // in twice.
    if (std::exchange(made_, false))
        return;
    text_.ReplaceTyped(change_.position, static_cast<int>(change_.removed.size()),
                       change_.inserted);
}
