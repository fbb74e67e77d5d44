#pragma once

#include "elements/TextLayout.h"

#include <QTextEdit>
#include <string>

class CElementAccessible;
class CScreen;
class CTextScreen;
class IPageView;

// The one editor of a page view. Texts are drawn by the page; the editor is
// placed over the text the user clicks or tabs into, takes its text, cursor
// and selection, and hands them back when the focus moves on. Plain text
// only. When its content needs another height it asks the page view for
// it, and the view gives the new size to the text through NotifyOwner.
class CTextEditor : public QTextEdit {
    Q_OBJECT

public:
    explicit CTextEditor(QWidget* parent);
    ~CTextEditor() override;

    // The editor of the view whose client area is host, made on first use.
    static CTextEditor& Of(QWidget& host);
    // Elements leaving their page (a product deleted, a page withdrawn) keep
    // what was typed into them: the view's editor, if it edits a text among
    // them, hands it back and steps aside.
    static void HandBackFrom(IPageView* view, const CScreen& leaving);

    // The text being edited, or null.
    CTextScreen* GetOwner() const { return owner_; }
    // Hands the present text back, then takes owner's text, cursor and
    // selection over its place on the page.
    void Attach(CTextScreen& owner);
    // Hands the text back to its owner and steps aside.
    void Detach();
    // The owner is going away: nothing is handed back.
    void Forget(const CTextScreen& owner);

    // Tells the owner the editor's size has changed.
    void NotifyOwner();
    // Asks the view for the size that fits the content.
    void RequestResize();
    int GetLineCount() const;
    int GetLastLineCount() const { return lastLineCount_; }
    void SetLastLineCount(int count) { lastLineCount_ = count; }
    void SetSelectedBorder(bool shown);

    // The text with CR LF line ends, as page files keep it.
    std::string GetPlainText() const;
    // Takes CR LF, LF or CR as line ends. Not an edit of the user's: the
    // owner hears of no change.
    void SetPlainText(const std::string& text);
    // Undo and Redo show a change: length characters from position replaced
    // by text ("\n" line ends), the cursor after it. Not an edit of the
    // user's either.
    void ReplaceShown(int position, int length, const QString& text);

protected:
    bool event(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    // Escape leaves the text; Page Up and Page Down scroll the page; the
    // Menu key and Shift+F10 open the text's menu.
    void keyPressEvent(QKeyEvent* event) override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    // The editor of the view whose client area is host, or null.
    static CTextEditor* Find(QWidget& host);
    // The screen reader's object of the text edited; null while a text is
    // being set, which is no change of the user's.
    CElementAccessible* OwnerAccessible() const;
    void AnnounceOwnerFocus();
    // Within the text, wherever they were.
    void PlaceCursor(int anchor, int position);
    int NeededHeight();
    void RequestResizeIfNeeded();
    // Tells the owner what the user's edit changed, for the site's history:
    // the document's own word of where it changed, which may be wider.
    void RecordEdit(int position, int removed, int added);
    // The paragraphs from position to position + count keep their shaped
    // glyphs between layouts.
    void KeepGlyphs(int position, int count);
    // Characters of the document, line ends as "\n".
    QString ShownRange(int position, int count) const;
    // The document's text is now the user's no more: shown_ takes it whole.
    void TakeShownText();

    CTextScreen* owner_ = nullptr; // not owned; tells the editor before it goes
    CTextLayout::Style style_ = CTextLayout::Style::Body; // the owner's, for its line spacing
    int lastLineCount_ = 0;
    bool requesting_ = false;
    bool settingText_ = false;
    // The document's text as the last edit left it, line ends as "\n", so
    // that an edit tells what it removed without a copy of the whole text.
    QString shown_;
    int session_ = 0; // counts the texts set, so that no step spans two
};
