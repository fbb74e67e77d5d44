#include "elements/TextEditor.h"

#include "elements/ElementAccessible.h"
#include "elements/FocusChain.h"
#include "elements/TextLayout.h"
#include "elements/TextScreen.h"
#include "model/FileText.h"
#include "model/MainFrameServices.h"
#include "model/PageDocument.h"
#include "model/PageView.h"
#include "platform/Log.h"
#include "platform/MenuKey.h"
#include "platform/StatusText.h"

#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QTextBlock>
#include <QTextLayout>
#include <QUndoStack>
#include <cmath>
#include <memory>
#include <utility>

CTextEditor::CTextEditor(QWidget* parent) : QTextEdit(parent) {
    platform::WriteLog("TextEditor constructing");
    setObjectName("textEditor");
    setAcceptRichText(false);
    setTabChangesFocus(true);
    setLineWrapMode(QTextEdit::WidgetWidth);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameStyle(QFrame::NoFrame);
    CTextLayout::SetUpDocument(*document());
    // Typing is undone in the site's history, which outlives the editor.
    document()->setUndoRedoEnabled(false);
    hide();
    connect(document(), &QTextDocument::contentsChange, this,
            [this](int position, int removed, int added) {
                KeepGlyphs(position, added);
                if (owner_ && !settingText_)
                    RecordEdit(position, removed, added);
            });
    connect(document(), &QTextDocument::contentsChanged, this, [this] {
        if (owner_)
            RequestResizeIfNeeded();
    });
    // The editor is no object of its own to a screen reader: the text it
    // edits is, and hears of the caret and the selection.
    connect(this, &QTextEdit::cursorPositionChanged, this, [this] {
        if (CElementAccessible* text = OwnerAccessible()) {
            QAccessibleTextCursorEvent moved(text, textCursor().position());
            CElementAccessible::Announce(moved);
        }
    });
    connect(this, &QTextEdit::selectionChanged, this, [this] {
        if (CElementAccessible* text = OwnerAccessible()) {
            QAccessibleTextSelectionEvent selected(text, textCursor().selectionStart(),
                                                   textCursor().selectionEnd());
            CElementAccessible::Announce(selected);
        }
    });
}

void CTextEditor::AnnounceOwnerFocus() {
    if (IPageView* view = owner_ ? owner_->GetView() : nullptr)
        CElementAccessible::AnnounceFocus(*owner_, *view);
}

CElementAccessible* CTextEditor::OwnerAccessible() const {
    return owner_ && !settingText_ ? CElementAccessible::Of(*owner_) : nullptr;
}

CTextEditor::~CTextEditor() {
    platform::WriteLog("TextEditor destructing");
    // The view goes first when its page closes: what was typed stays with
    // the text, which hears nothing more of a view that is going.
    if (CTextScreen* owner = std::exchange(owner_, nullptr))
        owner->KeepText(GetPlainText(), textCursor().anchor(), textCursor().position());
}

CTextEditor* CTextEditor::Find(QWidget& host) {
    return host.findChild<CTextEditor*>(QString(), Qt::FindDirectChildrenOnly);
}

CTextEditor& CTextEditor::Of(QWidget& host) {
    if (CTextEditor* editor = Find(host))
        return *editor;
    return *new CTextEditor(&host); // owned by the host
}

void CTextEditor::HandBackFrom(IPageView* view, const CScreen& leaving) {
    QWidget* host = view ? view->GetEditorParent() : nullptr;
    CTextEditor* editor = host ? Find(*host) : nullptr;
    if (!editor || !editor->owner_)
        return;
    for (const CScreen* each = editor->owner_; each; each = each->GetParent()) {
        if (each == &leaving) {
            editor->Detach();
            return;
        }
    }
}

void CTextEditor::Attach(CTextScreen& owner) {
    if (owner_ != &owner) {
        if (CTextScreen* before = std::exchange(owner_, nullptr))
            before->TakeBack(GetPlainText(), textCursor().anchor(), textCursor().position());
        style_ = owner.GetStyle();
        setFont(CTextLayout::Font(style_));
        SetPlainText(owner.GetText());
        PlaceCursor(owner.GetAnchor(), owner.GetCursorPosition());
        owner_ = &owner;
        // Going on from one text to the next, the editor keeps the focus and
        // hears nothing of it: the next text is focused all the same.
        if (hasFocus())
            AnnounceOwnerFocus();
    }
    // Placed after the text before has been handed back: its new size may
    // have moved this one.
    setGeometry(owner.EditorPlace());
    show();
    raise();
}

void CTextEditor::Detach() {
    CTextScreen* owner = std::exchange(owner_, nullptr);
    if (!owner)
        return;
    const std::string text = GetPlainText();
    const QTextCursor cursor = textCursor();
    hide();
    owner->TakeBack(text, cursor.anchor(), cursor.position());
}

void CTextEditor::Forget(const CTextScreen& owner) {
    if (owner_ != &owner)
        return;
    owner_ = nullptr;
    hide();
}

void CTextEditor::NotifyOwner() {
    platform::WriteLog("TEXTEDITOR Notify");
    if (!owner_)
        return;
    platform::WriteLog("NEW CNotification");
    owner_->Notify(std::make_unique<CNotification>(platform::Rect::FromQRect(geometry()), true));
}

int CTextEditor::NeededHeight() {
    const int frame = 2 * frameWidth();
    // Setting the width lays the whole text out again, even when it is the
    // width the text already has.
    const qreal width = std::max(1, this->width() - frame);
    if (document()->textWidth() != width)
        document()->setTextWidth(width);
    return static_cast<int>(std::ceil(document()->size().height())) + frame;
}

void CTextEditor::RequestResize() {
    if (requesting_ || !owner_)
        return;
    IPageView* view = owner_->GetView();
    if (!view)
        return;
    requesting_ = true;
    view->OnRequestResize(*this, QRect(geometry().topLeft(), QSize(width(), NeededHeight())));
    requesting_ = false;
}

void CTextEditor::RequestResizeIfNeeded() {
    if (owner_ && NeededHeight() != height())
        RequestResize();
}

int CTextEditor::GetLineCount() const {
    int lines = 0;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next())
        lines += block.layout() ? std::max(1, block.layout()->lineCount()) : 1;
    return lines;
}

void CTextEditor::SetSelectedBorder(bool shown) {
    setFrameStyle(shown ? QFrame::Box | QFrame::Plain : QFrame::NoFrame);
    setLineWidth(1);
}

std::string CTextEditor::GetPlainText() const {
    return CTextScreen::EditorForm(document()->toRawText());
}

void CTextEditor::SetPlainText(const std::string& text) {
    settingText_ = true;
    setPlainText(QString::fromStdString(WithLfLineEnds(text)));
    CTextLayout::SpaceLines(*document(), style_);
    settingText_ = false;
    TakeShownText();
}

void CTextEditor::ReplaceShown(int position, int length, const QString& text) {
    const int end = document()->characterCount() - 1;
    QTextCursor range(document());
    range.setPosition(std::clamp(position, 0, end));
    range.setPosition(std::clamp(position + length, 0, end), QTextCursor::KeepAnchor);
    settingText_ = true;
    range.insertText(text); // one edit of the document, laid out again where it changed
    settingText_ = false;
    shown_.replace(position, length, text);
    ++session_; // typing after an undo is a step of its own
    setTextCursor(range);
}

void CTextEditor::KeepGlyphs(int position, int count) {
    // A paragraph laid out again would otherwise be shaped anew to place the
    // cursor and again to paint it, each time the whole paragraph.
    const QTextBlock last = document()->findBlock(position + count);
    for (QTextBlock block = document()->findBlock(position); block.isValid();
         block = block.next()) {
        block.layout()->setCacheEnabled(true);
        if (block == last)
            break;
    }
}

void CTextEditor::TakeShownText() {
    shown_ = CTextScreen::EditorCharacters(document()->toRawText());
    ++session_;
}

QString CTextEditor::ShownRange(int position, int count) const {
    QTextCursor range(document());
    range.setPosition(position);
    range.setPosition(position + count, QTextCursor::KeepAnchor);
    return CTextScreen::EditorCharacters(range.selectedText());
}

void CTextEditor::PlaceCursor(int anchor, int position) {
    QTextCursor cursor(document());
    const int end = document()->characterCount() - 1;
    cursor.setPosition(std::clamp(anchor, 0, end));
    cursor.setPosition(std::clamp(position, 0, end), QTextCursor::KeepAnchor);
    setTextCursor(cursor);
}

void CTextEditor::RecordEdit(int position, int removed, int added) {
    using Change = CTypingCommand::Change;
    // The document's word may take in the paragraph end after its last
    // character, which is no character of the text.
    const int length = document()->characterCount() - 1;
    const int shown = static_cast<int>(shown_.size());
    position = std::clamp(position, 0, shown);
    removed = std::clamp(removed, 0, shown - position);
    added = std::clamp(added, 0, length - position);
    Change change;
    if (shown - removed + added == length) {
        const QString inserted = ShownRange(position, added);
        change = Change::Between(shown_.mid(position, removed), inserted);
        change.position += position;
        shown_.replace(position, removed, inserted);
    } else {
        // A range that does not add up: the whole text tells what changed.
        const QString before = std::exchange(shown_, QString());
        TakeShownText();
        change = Change::Between(before, shown_);
    }
    if (change.IsEmpty())
        return;
    if (CElementAccessible* text = OwnerAccessible()) {
        if (!change.removed.isEmpty()) {
            QAccessibleTextRemoveEvent gone(text, change.position, change.removed);
            CElementAccessible::Announce(gone);
        }
        if (!change.inserted.isEmpty()) {
            QAccessibleTextInsertEvent put(text, change.position, change.inserted);
            CElementAccessible::Announce(put);
        }
    }
    owner_->OnEdited(std::move(change), session_);
}

bool CTextEditor::event(QEvent* event) {
    // Undo and Redo are the site's: their keys go on to the main window's
    // commands instead of being taken as typing keys.
    if (event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo) ||
            key->keyCombination() == QKeyCombination(Qt::ControlModifier, Qt::Key_Y)) {
            event->ignore();
            return true;
        }
    }
    return QTextEdit::event(event);
}

void CTextEditor::contextMenuEvent(QContextMenuEvent* event) {
    // From the keys, the menu opens at the text cursor, wherever the pointer is.
    const bool byKey = event->reason() == QContextMenuEvent::Keyboard;
    const QPoint at = byKey ? cursorRect().center() : event->pos();
    std::unique_ptr<QMenu> menu(createStandardContextMenu(at));
    CMainFrameServices* frame = owner_ ? owner_->GetMainFrame() : nullptr;
    for (QAction* action : menu->actions()) {
        const bool undo = action->objectName() == QLatin1String("edit-undo");
        const bool redo = action->objectName() == QLatin1String("edit-redo");
        if (!frame || !(undo || redo))
            continue;
        // The menu's own would undo nothing: the history is the site's.
        QUndoStack& history = frame->GetHistory();
        action->disconnect();
        action->setEnabled(undo ? history.canUndo() : history.canRedo());
        connect(action, &QAction::triggered, &history,
                undo ? &QUndoStack::undo : &QUndoStack::redo);
    }
    menu->exec(byKey ? viewport()->mapToGlobal(at) : event->globalPos());
}

void CTextEditor::focusInEvent(QFocusEvent* event) {
    QTextEdit::focusInEvent(event);
    platform::SetStatusText(
        "Editing text. Click anywhere outside the text window or press Esc when finished.");
    if (owner_) {
        owner_->OnFocusChanged(true);
        AnnounceOwnerFocus();
    }
}

void CTextEditor::focusOutEvent(QFocusEvent* event) {
    QTextEdit::focusOutEvent(event);
    platform::SetStatusText(QString());
    if (!owner_)
        return;
    owner_->OnFocusChanged(false);
    // A menu (opened by the mouse or by Alt and a letter), a dialog or
    // another program only borrows the focus: the editor stays for the Edit
    // menu's commands and for the return.
    const Qt::FocusReason reason = event->reason();
    if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason &&
        reason != Qt::MenuBarFocusReason)
        Detach();
}

void CTextEditor::resizeEvent(QResizeEvent* event) {
    QTextEdit::resizeEvent(event);
    RequestResizeIfNeeded(); // a new width may wrap the text differently
}

bool CTextEditor::focusNextPrevChild(bool next) {
    // Tab goes on to the page's next element, as if each had a widget of
    // its own.
    IPageView* view = owner_ && isVisible() ? owner_->GetView() : nullptr;
    IPageDocument* document = owner_ ? owner_->GetDocument() : nullptr;
    const CScreen* root = document ? document->GetPageRoot() : nullptr;
    if (view && root) {
        if (CScreen* neighbour = CFocusChain::Neighbour(*root, owner_, next)) {
            view->FocusElement(*neighbour);
            return true;
        }
    }
    return QTextEdit::focusNextPrevChild(next);
}

void CTextEditor::keyPressEvent(QKeyEvent* event) {
    IPageView* view = owner_ ? owner_->GetView() : nullptr;
    if (view && event->modifiers() == Qt::NoModifier) {
        switch (event->key()) {
        case Qt::Key_Escape:
            view->StopEditing(*owner_);
            return;
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            // The editor is as tall as its text: the page is what scrolls.
            view->ScrollByPage(event->key() == Qt::Key_PageDown);
            return;
        default:
            break;
        }
    }
    if (platform::OpenMenuByKey(*this, *event))
        return;
    QTextEdit::keyPressEvent(event);
}

bool CTextEditor::canInsertFromMimeData(const QMimeData* source) const {
    return source->hasText();
}

void CTextEditor::insertFromMimeData(const QMimeData* source) {
    if (source->hasText())
        insertPlainText(source->text());
}
