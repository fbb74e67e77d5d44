#include "elements/TextEditor.h"

#include "elements/TextScreen.h"
#include "model/FileText.h"
#include "model/PageView.h"
#include "platform/Log.h"
#include "platform/StatusText.h"

#include <QAbstractTextDocumentLayout>
#include <QMimeData>
#include <QTextBlock>
#include <QTextLayout>
#include <cmath>

CTextEditor::CTextEditor(CTextScreen& owner, QWidget* parent) : QTextEdit(parent), owner_(owner) {
    platform::WriteLog("TextEditor constructing");
    setAcceptRichText(false);
    setTabChangesFocus(true);
    setLineWrapMode(QTextEdit::WidgetWidth);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameStyle(QFrame::NoFrame);
    document()->setDocumentMargin(2);
    connect(document(), &QTextDocument::contentsChanged, this, [this] {
        if (!settingText_)
            owner_.OnEdited();
        RequestResizeIfNeeded();
    });
}

CTextEditor::~CTextEditor() {
    platform::WriteLog("TextEditor destructing");
}

void CTextEditor::NotifyOwner() {
    platform::WriteLog("TEXTEDITOR Notify");
    platform::WriteLog("NEW CNotification");
    owner_.Notify(std::make_unique<CNotification>(platform::Rect::FromQRect(geometry()), true));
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
    if (requesting_)
        return;
    IPageView* view = owner_.GetView();
    if (!view)
        return;
    requesting_ = true;
    view->OnRequestResize(*this, QRect(geometry().topLeft(), QSize(width(), NeededHeight())));
    requesting_ = false;
}

void CTextEditor::RequestResizeIfNeeded() {
    if (NeededHeight() != height())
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
    // The raw text keeps every character typed; plain text would turn
    // non-breaking spaces into spaces.
    QString text = document()->toRawText();
    text.replace(QChar::ParagraphSeparator, '\n');
    text.replace(QChar::LineSeparator, '\n');
    text.replace('\n', QStringLiteral("\r\n"));
    return text.toStdString();
}

void CTextEditor::SetPlainText(const std::string& text) {
    settingText_ = true;
    setPlainText(QString::fromStdString(WithLfLineEnds(text)));
    settingText_ = false;
}

void CTextEditor::focusInEvent(QFocusEvent* event) {
    QTextEdit::focusInEvent(event);
    platform::SetStatusText("Editing text. Click anywhere outside the text window when finished.");
    owner_.OnClick();
}

void CTextEditor::focusOutEvent(QFocusEvent* event) {
    QTextEdit::focusOutEvent(event);
    platform::SetStatusText(QString());
    owner_.OnClick();
}

void CTextEditor::resizeEvent(QResizeEvent* event) {
    QTextEdit::resizeEvent(event);
    RequestResizeIfNeeded(); // a new width may wrap the text differently
}

bool CTextEditor::canInsertFromMimeData(const QMimeData* source) const {
    return source->hasText();
}

void CTextEditor::insertFromMimeData(const QMimeData* source) {
    if (source->hasText())
        insertPlainText(source->text());
}
