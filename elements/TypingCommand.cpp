#include "elements/TypingCommand.h"

#include "elements/TextScreen.h"
#include "model/FileText.h"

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

// The text as the editor counts its characters: one line end is one.
QString Characters(const std::string& text) {
    return QString::fromStdString(WithLfLineEnds(text));
}

} // namespace

CTypingCommand::Edit CTypingCommand::Edit::Between(const QString& before, const QString& after,
                                                   int session, qint64 at) {
    const int shorter = static_cast<int>(std::min(before.size(), after.size()));
    int start = 0;
    while (start < shorter && before[start] == after[start])
        ++start;
    int same = 0; // at the end, not overlapping the start
    while (same < shorter - start &&
           before[before.size() - 1 - same] == after[after.size() - 1 - same])
        ++same;
    Edit edit;
    edit.start = start;
    edit.removed = static_cast<int>(before.size()) - start - same;
    edit.inserted = static_cast<int>(after.size()) - start - same;
    if (edit.inserted > 0) {
        edit.first = after[start];
        edit.last = after[start + edit.inserted - 1];
    }
    edit.kind = edit.removed == 0 && edit.inserted > 0   ? Kind::Insert
                : edit.inserted == 0 && edit.removed > 0 ? Kind::Delete
                                                         : Kind::Other;
    edit.session = session;
    edit.at = at;
    return edit;
}

CTypingCommand::CTypingCommand(CTextScreen& text, std::string before, std::string after, int cursor,
                               int session)
    : QUndoCommand("Typing"), text_(text), before_(std::move(before)), after_(std::move(after)),
      cursorAfter_(cursor),
      last_(Edit::Between(Characters(before_), Characters(after_), session, Now())) {
    cursorBefore_ = last_.start + last_.removed;
}

int CTypingCommand::id() const {
    return 1; // steps of typing may merge with each other
}

bool CTypingCommand::Continues(const Edit& last, const Edit& next) {
    if (next.session != last.session || next.at - last.at > kPauseMs)
        return false;
    switch (next.kind) {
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
    if (&next->text_ != &text_ || next->before_ != after_ || !Continues(last_, next->last_))
        return false;
    after_ = next->after_;
    cursorAfter_ = next->cursorAfter_;
    last_ = next->last_;
    return true;
}

void CTypingCommand::undo() {
    text_.ShowTyped(before_, cursorBefore_);
}

void CTypingCommand::redo() {
    if (std::exchange(made_, false))
        return;
    text_.ShowTyped(after_, cursorAfter_);
}
