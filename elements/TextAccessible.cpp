/*
 * Lets a screen reader read, select and change a page text, whether or not it is being edited.
 * Queries look for the editor first: while one is on the text, characters, caret, selection and
 * geometry come from it, otherwise from the text's own state and a layout made on demand. Offsets
 * count the characters of the string that Characters returns. Caret and selection requests start
 * editing when needed, while replaceText, which insertion and deletion go through, works with or
 * without an editor.
 */
#include "elements/TextAccessible.h"

#include "elements/TextEditor.h"
#include "elements/TextLayout.h"
#include "elements/TextScreen.h"
#include "model/PageView.h"

#include <QTextCursor>
#include <algorithm>

CTextAccessible::CTextAccessible(CTextScreen& text, IPageView& view)
    : CElementAccessible(text, view), text_(text) {}

int CTextAccessible::HeadingLevel(const CTextScreen& text) {
    if (CTextScreen::IsHeadingName(text.ReadAttribute("NAME")))
        return 1;
    return text.ReadAttribute("SWAPNAME") == "shortname" ? 2 : 0;
}

QAccessible::Role CTextAccessible::role() const {
    // Tested before editability, so an editable heading is announced as a heading; that it can be
    // edited shows in state and interface_cast instead.
    if (HeadingLevel(text_) > 0)
        return QAccessible::Heading;
    return text_.IsEditable() ? QAccessible::EditableText : QAccessible::StaticText;
}

QAccessible::State CTextAccessible::state() const {
    QAccessible::State state = CElementAccessible::state();
    state.editable = text_.IsEditable();
    state.readOnly = !text_.IsEditable();
    state.multiLine = true;
    state.selectableText = true;
    if (text_.GetEditor())
        state.focused = text_.GetEditor()->hasFocus();
    return state;
}

void* CTextAccessible::interface_cast(QAccessible::InterfaceType type) {
    // The cast matters: each interface base sits at its own address within the object, and the
    // caller receives a bare void pointer.
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface*>(this);
    if (type == QAccessible::EditableTextInterface && text_.IsEditable())
        return static_cast<QAccessibleEditableTextInterface*>(this);
    return nullptr;
}

QString CTextAccessible::Name() const {
    // What a visitor reads, on one line.
    return Characters().simplified();
}

QString CTextAccessible::Description() const {
    const int level = HeadingLevel(text_);
    return level > 0 ? QStringLiteral("Heading level %1").arg(level) : QString();
}

QString CTextAccessible::Characters() const {
    if (const CTextEditor* editor = text_.GetEditor())
        return CTextScreen::EditorCharacters(editor->toPlainText());
    // Line ends become one character before offsets are counted: "a\r\nb" has three characters,
    // with b at offset 2.
    return CTextScreen::EditorCharacters(
        QString::fromStdString(text_.GetShownText()).replace(QStringLiteral("\r\n"), "\n"));
}

void CTextAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const {
    *startOffset = *endOffset = 0;
    const CTextEditor* editor = text_.GetEditor();
    if (selectionIndex != 0 || !editor || !editor->textCursor().hasSelection())
        return;
    *startOffset = editor->textCursor().selectionStart();
    *endOffset = editor->textCursor().selectionEnd();
}

int CTextAccessible::selectionCount() const {
    // Only the text being edited shows a selection.
    const CTextEditor* editor = text_.GetEditor();
    return editor && editor->textCursor().hasSelection() ? 1 : 0;
}

void CTextAccessible::addSelection(int startOffset, int endOffset) {
    // There is one selection at most, so adding one replaces whatever was selected.
    EditWithSelection(startOffset, endOffset);
}

void CTextAccessible::removeSelection(int selectionIndex) {
    if (CTextEditor* editor = text_.GetEditor(); editor && selectionIndex == 0) {
        QTextCursor cursor = editor->textCursor();
        cursor.clearSelection();
        editor->setTextCursor(cursor);
    }
}

void CTextAccessible::setSelection(int selectionIndex, int startOffset, int endOffset) {
    if (selectionIndex == 0)
        EditWithSelection(startOffset, endOffset);
}

int CTextAccessible::cursorPosition() const {
    if (const CTextEditor* editor = text_.GetEditor())
        return editor->textCursor().position();
    // Without an editor the caret is the text's remembered one, held within the characters there
    // are now.
    return std::clamp(text_.GetCursorPosition(), 0, characterCount());
}

void CTextAccessible::setCursorPosition(int position) {
    EditWithSelection(position, position);
}

void CTextAccessible::EditWithSelection(int anchor, int position) {
    // A screen reader moving the caret takes the user into the text.
    CTextEditor* editor = text_.GetEditor() ? text_.GetEditor() : text_.BeginEditing();
    if (!editor)
        return;
    const int end = characterCount();
    QTextCursor cursor = editor->textCursor();
    // This call moves anchor and caret together, the next only the caret, so position may lie
    // before anchor and equal values leave a bare caret. In a text of 5 characters, 2 and 9 select
    // from 2 to 5.
    cursor.setPosition(std::clamp(anchor, 0, end));
    cursor.setPosition(std::clamp(position, 0, end), QTextCursor::KeepAnchor);
    editor->setTextCursor(cursor);
}

QString CTextAccessible::text(int startOffset, int endOffset) const {
    const QString characters = Characters();
    const int from = std::clamp(startOffset, 0, static_cast<int>(characters.size()));
    // A negative end means the end of the text, and an end before the start gives an empty string:
    // for "hello", (1, -1) gives "ello" and (3, 1) gives nothing.
    const int to = endOffset < 0 ? static_cast<int>(characters.size())
                                 : std::clamp(endOffset, from, static_cast<int>(characters.size()));
    return characters.mid(from, to - from);
}

int CTextAccessible::characterCount() const {
    return static_cast<int>(Characters().size());
}

QRect CTextAccessible::characterRect(int offset) const {
    if (const CTextEditor* editor = text_.GetEditor()) {
        const QRectF place = CTextLayout::CharacterRect(*editor->document(), offset);
        // toAlignedRect rounds outwards, so that a fractional rectangle is covered whole: 10.4 to
        // 15.2 becomes 10 to 16.
        return place.toAlignedRect().translated(editor->viewport()->mapToGlobal(QPoint()));
    }
    const QRectF place =
        CTextLayout::CharacterRect(Characters(), text_.GetSize().width(), text_.GetStyle(), offset);
    return place.toAlignedRect().translated(rect().topLeft());
}

int CTextAccessible::offsetAtPoint(const QPoint& point) const {
    if (const CTextEditor* editor = text_.GetEditor())
        return CTextLayout::OffsetAt(*editor->document(), editor->viewport()->mapFromGlobal(point));
    return CTextLayout::OffsetAt(Characters(), text_.GetSize().width(), text_.GetStyle(),
                                 QPointF(point - rect().topLeft()));
}

void CTextAccessible::scrollToSubstring(int, int) {
    if (IPageView* view = View())
        view->FocusElement(text_);
}

QString CTextAccessible::attributes(int offset, int* startOffset, int* endOffset) const {
    // One style for the whole text.
    *startOffset = 0;
    *endOffset = characterCount();
    // An offset equal to the count is accepted, since the caret may stand after the last
    // character.
    if (offset < 0 || offset > *endOffset)
        return {};
    const QFont font = CTextLayout::Font(text_.GetStyle());
    return QStringLiteral("font-family:\"%1\";font-size:%2pt;font-weight:%3;")
        .arg(font.family())
        .arg(font.pointSizeF())
        .arg(font.bold() ? 700 : 400);
}

void CTextAccessible::deleteText(int startOffset, int endOffset) {
    replaceText(startOffset, endOffset, QString());
}

void CTextAccessible::insertText(int offset, const QString& text) {
    replaceText(offset, offset, text);
}

void CTextAccessible::replaceText(int startOffset, int endOffset, const QString& text) {
    if (!text_.IsEditable())
        return;
    const QString characters = Characters();
    const int from = std::clamp(startOffset, 0, static_cast<int>(characters.size()));
    // The lower bound is from, not 0, so a reversed range is empty and the call only inserts.
    const int to = std::clamp(endOffset, from, static_cast<int>(characters.size()));
    if (CTextEditor* editor = text_.GetEditor()) {
        // The editor tells the text of its change, as it does of typing.
        QTextCursor cursor(editor->document());
        cursor.setPosition(from);
        cursor.setPosition(to, QTextCursor::KeepAnchor);
        cursor.insertText(text);
        // The editor's RecordEdit has already recorded and announced the change; going on would do
        // both twice.
        return;
    }
    // Each change from outside the editor is a step of its own.
    static int session = 0;
    // The removed characters come from the copy taken before the change, which the removal event
    // below needs as well.
    CTypingCommand::Change change{from, characters.mid(from, to - from), text};
    text_.ReplaceTyped(from, to - from, text);
    // The numbers run -1, -2, -3, away from the editor's sessions, which count up.
    text_.OnEdited(std::move(change), --session);
    if (to > from) {
        // Removal is announced before insertion, both at from: replacing 2 to 4 of "abcdef" by "X"
        // reports "cd" gone at 2, then "X" put at 2.
        QAccessibleTextRemoveEvent removed(this, from, characters.mid(from, to - from));
        Announce(removed);
    }
    if (!text.isEmpty()) {
        QAccessibleTextInsertEvent inserted(this, from, text);
        Announce(inserted);
    }
}
