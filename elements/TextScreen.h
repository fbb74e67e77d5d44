#pragma once

#include "elements/TextLayout.h"
#include "elements/TypingCommand.h"
#include "model/Screen.h"

#include <QPalette>
#include <QPointer>
#include <QString>

class CTextEditor;

// A run of plain text on a page. It is drawn as the editor would show it;
// while the user edits it the page view's one editor lies over its spot, and
// its size follows the editor's. In the page file "<", ">" and line breaks
// are encoded.
class CTextScreen : public CScreen {
public:
    CTextScreen();
    ~CTextScreen() override;

    void setColours() override;
    void Initialise(IPageDocument* document) override;
    void GenerateXML(std::ostream& out) override;
    std::string GetClassName() const override { return "Text"; }
    void Display(platform::CDC& dc, int x, int y) override;
    void Notify(std::unique_ptr<CNotification> notification) override;
    void TakeCharacters(const std::string& text) override { AppendText(text); }
    bool TakeLineBreak() override;
    std::optional<std::string> GetTextContent() const override { return text_; }
    // A text of the page's flow takes the width its place gives it (a phone
    // shows the page narrower); then it takes the editor's size.
    void ResizeTree() override;
    // Wraps the text at that width; the height follows.
    void FitWidth(int width);
    // A heading's or a paragraph's, as published.
    Margins GetMargins() const override;

    void SetText(const std::string& text) { text_ = text; }
    void AppendText(const std::string& text) { text_ += text; }
    // The text as it was last given or handed back by the editor.
    const std::string& GetText() const { return text_; }
    // The text as the page shows it now, the editor's while it is edited,
    // with CR LF line ends.
    std::string GetShownText() const;
    // Decodes the buffer and shows it, replacing what was shown.
    void ReloadEditor();
    // The user changed the editor's text; the change is a step of the
    // site's history. session tells one taking of the editor, or one text
    // set into it, from the next.
    void OnEdited(CTypingCommand::Change change, int session);
    // As Undo or Redo of typing leaves it: length characters from position
    // (a line end counts one) replaced by text, the cursor after it.
    void ReplaceTyped(int position, int length, const QString& text);
    // The page file's form of a text as the editor shows it: "&lt;" and
    // "&gt;" decoded, nothing else.
    static std::string Decoded(std::string text);
    // What an editor given the text hands back: CR LF line ends, and the
    // characters it keeps as paragraph ends turned into line ends.
    static std::string EditorForm(const QString& text);
    // The characters a document keeps as paragraph and line ends, each made
    // one "\n": the editor's positions stay where they were.
    static QString EditorCharacters(QString text);
    // The publisher makes the text named "heading" the page's heading.
    static bool IsHeadingName(const std::string& name) { return name == "heading"; }
    CTextLayout::Style GetStyle() const;
    // How a text that another element lays out is drawn: its style, and the
    // per cent of the page's text colour mixed into the page's background
    // under it (a card's soft background) and into its own colour (100 for
    // the text colour itself; less for a muted text).
    struct Look {
        CTextLayout::Style style = CTextLayout::Style::Body;
        int backgroundMix = 0;
        int textMix = 100;
    };
    void SetLook(const Look& look) { look_ = look; }
    void SetReadOnly() { readOnly_ = true; }
    bool IsReadOnly() const { return readOnly_; }
    // Whether the user can type into it: an initialised text of the page.
    bool IsEditable() const { return initialised_ && !readOnly_; }
    // Takes the editor's size while edited; answers its rect in view
    // coordinates.
    platform::Rect Resize();

    // Whether the text is still its layout's default text ("Click here and
    // type ..."), which the user types over rather than into.
    bool ShowsDefaultText() const;
    // Puts the page view's editor over the text and gives it the focus;
    // null when the text cannot be edited. A default text arrives selected
    // whole, so that typing replaces it.
    CTextEditor* BeginEditing();
    // The editor while the text is edited, else null.
    CTextEditor* GetEditor() const;
    // Where the editor lies while the text is edited, in the view's
    // coordinates.
    QRect EditorPlace();
    int GetAnchor() const { return anchor_; }
    int GetCursorPosition() const { return position_; }
    // The editor steps aside and hands back what it shows.
    void TakeBack(const std::string& text, int anchor, int position);
    // As TakeBack, without a word to the page (its view is going).
    void KeepText(const std::string& text, int anchor, int position);
    void OnFocusChanged(bool focused);

private:
    // In the page's own flow or columns, not a part of a product or basket.
    bool InPageFlow() const;
    // Pairs a layout text with its data partner; false for a data-sheet text,
    // which is never shown.
    bool MergeWithPartner(IPageDocument* document);
    QPoint ViewPosition();
    QString LayoutText() const;
    // The height the text needs at its width, without the editor.
    int DrawnHeight() const;
    // Takes the drawn height, and moves the page if it differs.
    void Remeasure();
    // The site's colours, as the editor shows them.
    QPalette ShownPalette();

    QPointer<CTextEditor> editor_; // not owned; set while the text is edited
    std::string text_;
    Look look_;
    bool readOnly_ = false;
    bool initialised_ = false;
    int anchor_ = 0;
    int position_ = 0;
};
