/*
 * Keeps one plain text of a page, draws it while idle and lends its spot to a shared editor while
 * the user types. Initialise joins the text with its data partner, decodes and measures it;
 * BeginEditing attaches the editor, and TakeBack or KeepText returns the result to text_. While
 * editor_ is set, the editor holds the current text and size, so text_ may lag behind and
 * GetShownText gives the true state. Size changes travel through Notify to the parent. Nothing is
 * drawn, fitted or editable until Initialise has set initialised_.
 */
#include "elements/TextScreen.h"

#include "elements/TextEditor.h"
#include "elements/TextLayout.h"
#include "elements/TypingCommand.h"
#include "model/AppServices.h"
#include "model/CellScreen.h"
#include "model/FileText.h"
#include "model/LayoutScreen.h"
#include "model/LifeLog.h"
#include "model/MainFrameServices.h"
#include "model/PageDocument.h"
#include "model/PageView.h"
#include "model/SiteHistory.h"
#include "model/TableScreen.h"
#include "platform/CDC.h"
#include "platform/Log.h"
#include "publish/look/PageLook.h"

#include <QPainter>
#include <algorithm>
#include <utility>

namespace {

// The search resumes behind the inserted text, so a replacement that contains the pattern is not
// replaced again. from must not be empty: an empty pattern is found at any position and the loop
// would not end.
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

QString CTextScreen::EditorCharacters(QString text) {
    // The characters a document takes for the end of a paragraph, and the
    // line separator that the raw text keeps, are all line ends to the file.
    for (const QChar end : {QChar(QChar::ParagraphSeparator), QChar(QChar::LineSeparator),
                            QChar(0xfdd0), QChar(0xfdd1)})
        text.replace(end, '\n');
    return text;
}

std::string CTextScreen::EditorForm(const QString& text) {
    QString lines = EditorCharacters(text);
    // Line ends are first brought down to one LF and only then widened, so that an existing CR LF
    // is not doubled: "a\r\nb\rc" becomes "a\nb\nc", then "a\r\nb\r\nc".
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    lines.replace('\r', '\n');
    lines.replace('\n', QStringLiteral("\r\n"));
    return lines.toStdString();
}

CTextScreen::CTextScreen() {
    LogConstructed("Text", this);
}

CTextScreen::~CTextScreen() {
    if (editor_)
        editor_->Forget(*this);
    LogDestructed("Text", this);
}

CTextEditor* CTextScreen::GetEditor() const {
    return editor_.data();
}

bool CTextScreen::TakeLineBreak() {
    AppendText("\n");
    return true;
}

void CTextScreen::Initialise(IPageDocument* document) {
    platform::WriteLog("TEXTSCREEN initialising");
    platform::WriteLog("TEXTSCREEN - Initialising - \ndatasource: " + GetAttribute("DATASOURCE") +
                       "\nname: " + GetAttribute("NAME") + "\nvalue: " + GetAttribute("VALUE"));
    // A refused text stops here with initialised_ still false, which keeps Display and FitWidth
    // from using it. Merging comes before the decoding below, so that text taken over from a
    // partner is decoded too.
    if (!MergeWithPartner(document))
        return;

    platform::WriteLog("Initialising - stage 2");
    x_ = 0;
    y_ = 0;
    minWidth_ = 10;
    minHeight_ = 10;
    // The width is settled before DrawnHeight wraps the text at it. Without a parent, or in one
    // narrower than 10, it is 10.
    width_ = std::max(parent_ ? parent_->GetSize().width() : 10, 10);
    selected_ = false;
    if (!initialised_)
        initialised_ = true;
    text_ = Decoded(text_);
    if (editor_)
        editor_->SetPlainText(text_);
    else
        height_ = DrawnHeight();
    Resize();
    setColours();
}

// A text with a NAME but no DATASOURCE answers false; with neither it stays as it is. With a
// DATASOURCE it absorbs the partner found. When none is found and its NAME differs, it takes the
// source as its NAME and starts from DEFAULTTEXT; NAME then equals the source, so a later call
// does not set the default again.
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
        // Attributes and text are copied out before Delete, after which the partner is not touched
        // again.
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

// Page position less the scroll offset: a text at (40, 500) in a view scrolled by (0, 300) lies at
// (40, 200). Without a view nothing is subtracted.
QPoint CTextScreen::ViewPosition() {
    const IPageView* view = GetView();
    return GetAbsoluteOffset() - (view ? view->GetScrollPosition() : QPoint());
}

QRect CTextScreen::EditorPlace() {
    return QRect(ViewPosition(), QSize(width_, height_));
}

QString CTextScreen::LayoutText() const {
    return QString::fromStdString(WithLfLineEnds(text_));
}

CTextLayout::Style CTextScreen::GetStyle() const {
    if (!IsHeadingName(ReadAttribute("NAME")))
        return look_.style;
    return App().ShowsPhoneWidth() ? CTextLayout::Style::PhoneHeading : CTextLayout::Style::Heading;
}

void CTextScreen::ResizeTree() {
    if (InPageFlow())
        FitWidth(SlotWidth());
    Resize();
}

void CTextScreen::FitWidth(int width) {
    if (!initialised_ || width_ == width)
        return;
    // Set before EditorPlace and DrawnHeight, which both read it.
    width_ = width;
    if (editor_)
        editor_->setGeometry(EditorPlace()); // it asks for the height it needs
    else
        height_ = DrawnHeight();
}

// A cell counts only if its table forms the page's columns, and that answer is final; any other
// parent must be a layout. Without a parent both casts give null and the answer is false.
bool CTextScreen::InPageFlow() const {
    if (const auto* cell = dynamic_cast<const CCellScreen*>(parent_)) {
        const auto* table = dynamic_cast<const CTableScreen*>(cell->GetParent());
        return table && table->IsPageColumns();
    }
    return dynamic_cast<const CLayoutScreen*>(parent_) != nullptr;
}

CScreen::Margins CTextScreen::GetMargins() const {
    if (IsHeadingName(ReadAttribute("NAME")))
        return {page_look::kHeadingAbove, page_look::kHeadingBelow};
    return {page_look::kParagraphSpacing, page_look::kParagraphSpacing};
}

int CTextScreen::DrawnHeight() const {
    return CTextLayout::Height(LayoutText(), width_, GetStyle());
}

std::string CTextScreen::GetShownText() const {
    return editor_ ? editor_->GetPlainText() : EditorForm(QString::fromStdString(text_));
}

// Both sides are decoded, given LF line ends and trimmed, so that a default of "Click
// &lt;here&gt;" matches a shown "Click <here>". An empty default never matches, or an emptied text
// would pass for untouched sample words.
bool CTextScreen::ShowsDefaultText() const {
    const auto shown = [](const std::string& text) {
        return Trimmed(WithLfLineEnds(Decoded(text)));
    };
    const std::string fallback = shown(ReadAttribute("DEFAULTTEXT"));
    return !fallback.empty() && shown(GetShownText()) == fallback;
}

CTextEditor* CTextScreen::BeginEditing() {
    if (!IsEditable())
        return nullptr;
    IPageView* view = GetView();
    QWidget* host = view ? view->GetEditorParent() : nullptr;
    if (!host)
        return nullptr;
    CTextEditor& editor = CTextEditor::Of(*host);
    // Both are taken before Attach and the assignment below can change them. arriving tells a new
    // text from one already being edited, whose selection must be left alone.
    const bool hadFocus = editor.hasFocus();
    const bool arriving = editor_ != &editor;
    editor.Attach(*this);
    editor_ = &editor;
    if (arriving && ShowsDefaultText())
        editor.selectAll();
    setColours();
    if (hadFocus)
        OnFocusChanged(true); // Tab from the text before: the focus stays
    else
        editor.setFocus(Qt::MouseFocusReason);
    return &editor;
}

void CTextScreen::TakeBack(const std::string& text, int anchor, int position) {
    // This must come first: it clears editor_, without which Notify would overwrite the drawn
    // height with the editor's through Resize.
    KeepText(text, anchor, position);
    selected_ = false;
    Remeasure();
}

void CTextScreen::Remeasure() {
    // The old rectangle is taken before the height changes: a text shrinking from 60 to 40 then
    // also has the 20 it gives up drawn again.
    const platform::Rect before = GetRect();
    height_ = DrawnHeight();
    // The page moves when the text needs other room than it had; otherwise
    // only its spot is drawn again.
    Notify(std::make_unique<CNotification>(before.United(GetRect()), GetRect() != before));
}

void CTextScreen::KeepText(const std::string& text, int anchor, int position) {
    editor_ = nullptr;
    text_ = text;
    anchor_ = anchor;
    position_ = position;
}

void CTextScreen::OnFocusChanged(bool focused) {
    selected_ = focused;
    if (editor_)
        editor_->SetSelectedBorder(focused);
    platform::WriteLog("NEW CNotification");
    Notify(std::make_unique<CNotification>(
        platform::Rect{x_, y_, x_ + width_ + 2, y_ + height_ + 2}, false));
}

void CTextScreen::ReloadEditor() {
    text_ = Decoded(text_);
    if (editor_) {
        editor_->SetPlainText(text_);
        return; // the editor asks for its own size
    }
    Remeasure();
}

// The editor already shows the change, and text_ is left as it was until the editor's version is
// fetched. The command therefore skips its first redo.
void CTextScreen::OnEdited(CTypingCommand::Change change, int session) {
    if (IPageDocument* document = GetDocument())
        document->MarkModified();
    RecordChange(GetMainFrame(),
                 std::make_unique<CTypingCommand>(*this, std::move(change), session));
}

void CTextScreen::ReplaceTyped(int position, int length, const QString& text) {
    if (editor_) {
        editor_->ReplaceShown(position, length, text); // the editor asks for its own size
    } else {
        // Positions count a line end as one character, but text_ may hold CR LF. In "ab\r\ncd"
        // position 3 is the LF, in "ab\ncd" it is the c that was meant, so the pair is reduced
        // before the replacement and restored after it.
        QString characters = EditorCharacters(QString::fromStdString(WithLfLineEnds(text_)));
        characters.replace(position, length, text);
        text_ = EditorForm(characters);
        anchor_ = position + static_cast<int>(text.size());
        position_ = anchor_;
        Remeasure();
    }
    if (IPageDocument* document = GetDocument())
        document->MarkModified();
}

void CTextScreen::GenerateXML(std::ostream& out) {
    platform::WriteLog("TEXT - GenerateXML");
    const std::string name = GetAttribute("NAME");
    if (name == "code" || name == "price")
        return; // the product writes these itself
    // Brings text_ up to date with the editor, also for a descriptionTag, which writes nothing
    // below.
    if (initialised_)
        text_ = GetShownText();
    std::string encoded = text_;
    ReplaceAll(encoded, "<", "&lt;");
    ReplaceAll(encoded, ">", "&gt;");
    platform::WriteLog("TEXT - GenerateXML - streaming out done");
    if (name == "descriptionTag")
        return;
    // Line breaks come last: turned into tags earlier, their own brackets would be encoded along
    // with the text's.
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

// With an editor, its geometry is copied into width_ and height_, while x_ and y_ stay as the
// layout set them. Without one no field changes and the rectangle is worked out from the view
// position.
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
    // Resize runs first, so that the parent hears of the size the editor has now, united with the
    // area the sender named.
    notification->rect = Resize().United(notification->rect);
    PassToParent(std::move(notification));
}

void CTextScreen::Display(platform::CDC& dc, int x, int y) {
    platform::WriteLog("TEXTSCREEN displaying");
    if (!initialised_)
        return;
    if (editor_) {
        // The editor paints itself. Asking it to repaint from here would
        // paint the page again under its border, which asks again: without
        // end while a bordered (focused) editor is on the page.
        const QRect place = EditorPlace();
        if (editor_->geometry() != place)
            editor_->setGeometry(place);
        return;
    }
    const platform::Rect rect{x + x_, y + y_, x + x_ + width_, y + y_ + height_};
    if (!dc.MayShow(rect))
        return;
    const QPalette palette = ShownPalette();
    // Over anything else of the page, as the editor would lie. The selection
    // waits unseen for the text's return: a text left with its sample words
    // selected would look chosen still.
    dc.DrawOnTop([place = rect.ToQRect(), text = LayoutText(), palette, position = position_,
                  style = GetStyle()](QPainter& painter) {
        CTextLayout::Draw(painter, place, text, palette, position, position, style);
    });
}

// Without a main frame, black on white stands in for the site's colours.
QPalette CTextScreen::ShownPalette() {
    const CMainFrameServices* frame = GetMainFrame();
    const QColor background =
        frame ? platform::ToQColor(frame->GetBackgroundColour()) : QColor(Qt::white);
    const QColor text = frame ? platform::ToQColor(frame->GetTextColour()) : QColor(Qt::black);
    return CTextLayout::Palette(platform::Mixed(text, background, look_.backgroundMix),
                                platform::Mixed(text, background, look_.textMix));
}

// Only the editor is handed a palette to keep; a drawn text works its colours out anew at each
// Display.
void CTextScreen::setColours() {
    platform::WriteLog("TEXTSCREEN setColours");
    if (editor_ && GetMainFrame())
        editor_->setPalette(ShownPalette());
}
