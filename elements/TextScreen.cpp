#include "elements/TextScreen.h"

#include "elements/TextEditor.h"
#include "model/FileText.h"
#include "model/LifeLog.h"
#include "model/MainFrameServices.h"
#include "model/PageDocument.h"
#include "model/PageView.h"
#include "platform/Log.h"
#include "platform/Modal.h"

#include <QPalette>
#include <algorithm>

namespace {

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

} // namespace

std::string CTextScreen::Decoded(std::string text) {
    ReplaceAll(text, "&lt;", "<");
    ReplaceAll(text, "&gt;", ">");
    return text;
}

CTextScreen::CTextScreen() {
    LogConstructed("Text", this);
}

CTextEditor* CTextScreen::GetEditor() const {
    return editor_.data();
}

CTextScreen::~CTextScreen() {
    delete editor_.data();
    LogDestructed("Text", this);
}

bool CTextScreen::TakeLineBreak() {
    AppendText("\n");
    return true;
}

void CTextScreen::Initialise(IPageDocument* document) {
    platform::WriteLog("TEXTSCREEN initialising");
    platform::WriteLog("TEXTSCREEN - Initialising - \ndatasource: " + GetAttribute("DATASOURCE") +
                       "\nname: " + GetAttribute("NAME") + "\nvalue: " + GetAttribute("VALUE"));
    if (!MergeWithPartner(document))
        return;

    platform::WriteLog("Initialising - stage 2");
    x_ = 0;
    y_ = 0;
    minWidth_ = 10;
    minHeight_ = 10;
    width_ = std::max(parent_ ? parent_->GetSize().width() : 10, 10);
    height_ = 30;
    selected_ = false;

    CreateEditor();
    platform::WriteLog("setting event mask on Edit window");
    text_ = Decoded(text_);
    if (editor_)
        editor_->SetPlainText(text_);
    platform::WriteLog("Streaming data to Editor");
    Resize();
    setColours();
    platform::WriteLog("Resizing editor");
    if (editor_)
        editor_->RequestResize();
}

bool CTextScreen::MergeWithPartner(IPageDocument* document) {
    const std::string source = GetAttribute("DATASOURCE");
    if (source.empty()) {
        if (!GetAttribute("NAME").empty()) {
            platform::WriteLog(
                "TEXT - // if its a data sheet object, it's going to get thrown away");
            return false;
        }
        platform::WriteLog("TEXT - Initialise - no name, no datasource !!!");
        return true;
    }
    auto* partner = dynamic_cast<CTextScreen*>(FindDataPartner(document));
    if (partner == this) {
        platform::WriteLog("Text - Datasource and name in this one");
    } else if (partner) {
        platform::WriteLog("TEXT found, merged with and deleted a partner");
        MergeAttributes(partner->GetAttributes());
        AppendText(partner->GetText());
        partner->Delete(nullptr);
    } else if (GetAttribute("NAME") != source) {
        platform::WriteLog(
            "TEXT - Initialise - couldn't find data partner - must be created not loaded.");
        SetAttribute("NAME", source);
        SetText(GetAttribute("DEFAULTTEXT"));
        platform::WriteLog("Set attrs");
    } else {
        platform::WriteLog("Couldn't find partner but has same datasource and name");
    }
    return true;
}

QPoint CTextScreen::ViewPosition() {
    const IPageView* view = GetView();
    return GetAbsoluteOffset() - (view ? view->GetScrollPosition() : QPoint());
}

void CTextScreen::CreateEditor() {
    platform::WriteLog("Getting view");
    IPageView* view = GetView();
    platform::WriteLog("Getting scroll position");
    const QPoint at = ViewPosition();
    platform::WriteLog("Creating Rich Edit window");
    if (editor_) {
        editor_->setGeometry(at.x(), at.y(), width_, height_);
        return; // initialised again: the editor stays
    }
    QWidget* host = view ? view->GetEditorParent() : nullptr;
    if (!host) {
        platform::MessageBox("Could not create text editor");
        return;
    }
    editor_ = new CTextEditor(*this, host);
    editor_->setGeometry(at.x(), at.y(), width_, height_);
    if (readOnly_) {
        editor_->setReadOnly(true);
        editor_->setFocusPolicy(Qt::NoFocus);
        editor_->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    editor_->show();
}

void CTextScreen::ReloadEditor() {
    text_ = Decoded(text_);
    if (editor_)
        editor_->SetPlainText(text_);
}

void CTextScreen::OnEdited() {
    if (IPageDocument* document = GetDocument())
        document->MarkModified();
}

void CTextScreen::GenerateXML(std::ostream& out) {
    platform::WriteLog("TEXT - GenerateXML");
    const std::string name = GetAttribute("NAME");
    if (name == "code" || name == "price")
        return; // the product writes these itself
    if (editor_)
        text_ = editor_->GetPlainText();
    std::string encoded = text_;
    ReplaceAll(encoded, "<", "&lt;");
    ReplaceAll(encoded, ">", "&gt;");
    platform::WriteLog("TEXT - GenerateXML - streaming out done");
    if (name == "shortname") {
        // The product shows its name behind this label; only the name is kept.
        static const std::string label = "Product Name: ";
        if (encoded.compare(0, label.size(), label) == 0)
            encoded.erase(0, label.size());
        else if (QString::fromStdString(encoded).size() < static_cast<int>(label.size()))
            platform::WriteLog("TEXT - shortname is too short !!ERROR!!");
    }
    if (name == "descriptionTag")
        return;
    ReplaceAll(encoded, "\n", "<BR/>");
    const bool paragraph = name != "shortname";
    out << "<TEXT NAME=\"" << AttributeText(name) << "\">";
    if (paragraph)
        out << "<P>\n";
    out << encoded;
    if (paragraph)
        out << "</P>\n";
    out << "</TEXT>\n";
}

platform::Rect CTextScreen::Resize() {
    platform::WriteLog("TEXTSCREEN Resize");
    if (!editor_) {
        const QPoint at = ViewPosition();
        return {at.x(), at.y(), at.x() + width_, at.y() + height_};
    }
    const QRect geometry = editor_->geometry();
    width_ = geometry.width();
    height_ = geometry.height();
    return platform::Rect::FromQRect(geometry);
}

void CTextScreen::Notify(std::unique_ptr<CNotification> notification) {
    platform::WriteLog("TEXTSCREEN Notify");
    notification->rect = Resize().United(notification->rect);
    PassToParent(std::move(notification));
}

void CTextScreen::OnClick() {
    selected_ = !selected_;
    if (editor_)
        editor_->SetSelectedBorder(selected_);
    platform::WriteLog("NEW CNotification");
    Notify(std::make_unique<CNotification>(
        platform::Rect{x_, y_, x_ + width_ + 2, y_ + height_ + 2}, false));
}

void CTextScreen::Display(platform::CDC&, int, int) {
    platform::WriteLog("TEXTSCREEN displaying");
    if (!editor_)
        return;
    // The editor paints itself. Asking it to repaint from here would paint
    // the page again under its border, which asks again: without end while
    // a bordered (focused) editor is on the page.
    const QRect place(ViewPosition(), QSize(width_, height_));
    if (editor_->geometry() != place)
        editor_->setGeometry(place);
}

void CTextScreen::setColours() {
    platform::WriteLog("TEXTSCREEN setColours");
    const CMainFrameServices* frame = GetMainFrame();
    if (!editor_ || !frame)
        return;
    QPalette palette = editor_->palette();
    palette.setColor(QPalette::Base, platform::ToQColor(frame->GetBackgroundColour()));
    palette.setColor(QPalette::Text, platform::ToQColor(frame->GetTextColour()));
    editor_->setPalette(palette);
}
