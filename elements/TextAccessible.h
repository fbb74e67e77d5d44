#pragma once

#include "elements/ElementAccessible.h"

class CTextScreen;

// A text of the page to a screen reader: the page's heading (level 1) or a
// product's name (level 2) as a heading, any other text as editable or
// read-only text. While the text is edited its characters, caret and
// selection are the editor's; changes made through this object are steps
// of the site's history, as typing is.
class CTextAccessible : public CElementAccessible,
                        public QAccessibleTextInterface,
                        public QAccessibleEditableTextInterface {
public:
    CTextAccessible(CTextScreen& text, IPageView& view);

    // 1 for the page's heading, 2 for a product's name, else 0.
    static int HeadingLevel(const CTextScreen& text);

    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    // QAccessibleTextInterface
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int startOffset, int endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int* startOffset, int* endOffset) const override;

    // QAccessibleEditableTextInterface
    void deleteText(int startOffset, int endOffset) override;
    void insertText(int offset, const QString& text) override;
    void replaceText(int startOffset, int endOffset, const QString& text) override;

    using CElementAccessible::text;

protected:
    QString Name() const override;
    QString Description() const override;

private:
    // The characters shown, line ends as "\n".
    QString Characters() const;
    // Puts the editor over the text, caret and selection as given.
    void EditWithSelection(int anchor, int position);

    CTextScreen& text_;
};
