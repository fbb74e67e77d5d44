#pragma once

#include <QTextEdit>
#include <string>

class CTextScreen;

// The editor a text element places over its spot on the page, so that the
// user types where the text will appear. Plain text only. When its content
// needs another height it asks the page view for it, and the view gives the
// new size to the element through NotifyOwner.
class CTextEditor : public QTextEdit {
    Q_OBJECT

public:
    CTextEditor(CTextScreen& owner, QWidget* parent);
    ~CTextEditor() override;

    CTextScreen& GetOwner() const { return owner_; }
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

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    int NeededHeight();
    void RequestResizeIfNeeded();

    CTextScreen& owner_;
    int lastLineCount_ = 0;
    bool requesting_ = false;
    bool settingText_ = false;
};
