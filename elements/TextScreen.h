#pragma once

#include "model/Screen.h"

#include <QPointer>

class CTextEditor;

// A run of plain text on a page. It is not painted: it owns a live editor
// placed over its spot on the page, and its size follows the editor's. In the
// page file "<", ">" and line breaks are encoded.
class CTextScreen : public CScreen {
public:
    CTextScreen();
    ~CTextScreen() override;

    void setColours() override;
    void Initialise(IPageDocument* document) override;
    void GenerateXML(std::ostream& out) override;
    std::string GetClassName() const override { return "Text"; }
    // Toggles the selection and the editor's border (on focus changes).
    void OnClick() override;
    void Display(platform::CDC& dc, int x, int y) override;
    void Notify(std::unique_ptr<CNotification> notification) override;
    void TakeCharacters(const std::string& text) override { AppendText(text); }
    bool TakeLineBreak() override;
    std::optional<std::string> GetTextContent() const override { return text_; }
    void ResizeTree() override { Resize(); }

    void SetText(const std::string& text) { text_ = text; }
    void AppendText(const std::string& text) { text_ += text; }
    const std::string& GetText() const { return text_; }
    // Decodes the buffer and puts it into the editor, replacing its content.
    void ReloadEditor();
    // The user changed the editor's text.
    void OnEdited();
    // The page file's form of a text as the editor shows it: "&lt;" and
    // "&gt;" decoded, nothing else.
    static std::string Decoded(std::string text);
    // Takes effect on the editor that a later Initialise makes.
    void SetReadOnly() { readOnly_ = true; }
    bool IsReadOnly() const { return readOnly_; }
    // Takes the editor's size; answers its rect in view coordinates.
    platform::Rect Resize();

    CTextEditor* GetEditor() const;

private:
    // Pairs a layout text with its data partner; false for a data-sheet text,
    // which gets no editor.
    bool MergeWithPartner(IPageDocument* document);
    void CreateEditor();
    QPoint ViewPosition();

    QPointer<CTextEditor> editor_; // owned; the view's widget tree may end it first
    std::string text_;
    bool readOnly_ = false;
};
