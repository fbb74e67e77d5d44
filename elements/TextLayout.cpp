#include "elements/TextLayout.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QHash>
#include <QPainter>
#include <QPointer>
#include <QStyle>
#include <QStyleOption>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <cmath>

namespace {

// What a plain editor starts from: its font, wrapping and palette, read once
// from one that is never shown.
struct EditorDefaults {
    QFont font;
    QTextOption option;
    QPalette palette;
    bool fullWidthSelection = false;
};

const EditorDefaults& Defaults() {
    static const EditorDefaults defaults = [] {
        QTextEdit probe;
        QStyleOption style;
        style.initFrom(&probe);
        return EditorDefaults{
            probe.document()->defaultFont(), probe.document()->defaultTextOption(), probe.palette(),
            probe.style()->styleHint(QStyle::SH_RichText_FullWidthSelection, &style, &probe) != 0};
    }();
    return defaults;
}

// A new width lays out the text held: it is dropped first, so that each
// text is laid out once.
void SetWidth(QTextDocument& document, int width) {
    if (document.textWidth() == std::max(1, width))
        return;
    document.clear();
    document.setTextWidth(std::max(1, width));
}

} // namespace

void CTextLayout::SetUpDocument(QTextDocument& document) {
    document.setDocumentMargin(kMargin);
}

QPalette CTextLayout::Palette(const QColor& background, const QColor& text) {
    QPalette palette = Defaults().palette;
    palette.setColor(QPalette::Base, background);
    palette.setColor(QPalette::Text, text);
    return palette;
}

QTextDocument& CTextLayout::Shared() {
    // Owned by the application, so that it goes before the fonts do.
    static QPointer<QTextDocument> shared;
    if (!shared) {
        shared = new QTextDocument(QCoreApplication::instance());
        shared->setUndoRedoEnabled(false);
        shared->setDefaultFont(Defaults().font);
        shared->setDefaultTextOption(Defaults().option);
        SetUpDocument(*shared);
    }
    return *shared;
}

int CTextLayout::Height(const QString& text, int width) {
    // A catalogue repeats its labels and prices thousands of times.
    static QHash<QPair<QString, int>, int> known;
    const QPair<QString, int> key(text, width);
    if (const auto found = known.constFind(key); found != known.constEnd())
        return *found;
    if (known.size() > 4096)
        known.clear();
    QTextDocument& document = Shared();
    SetWidth(document, width);
    document.setPlainText(text);
    const int height = static_cast<int>(std::ceil(document.size().height()));
    known.insert(key, height);
    return height;
}

void CTextLayout::Draw(QPainter& painter, const QRect& rect, const QString& text,
                       const QPalette& palette, int anchor, int position) {
    QTextDocument& document = Shared();
    SetWidth(document, rect.width());
    document.setPlainText(text);

    QAbstractTextDocumentLayout::PaintContext context;
    context.palette = palette;
    context.clip = QRectF(0, 0, rect.width(), rect.height());
    if (anchor != position) {
        QAbstractTextDocumentLayout::Selection selection;
        selection.cursor = QTextCursor(&document);
        const int end = static_cast<int>(text.size());
        selection.cursor.setPosition(std::clamp(anchor, 0, end));
        selection.cursor.setPosition(std::clamp(position, 0, end), QTextCursor::KeepAnchor);
        selection.format.setBackground(palette.brush(QPalette::Inactive, QPalette::Highlight));
        selection.format.setForeground(
            palette.brush(QPalette::Inactive, QPalette::HighlightedText));
        if (Defaults().fullWidthSelection)
            selection.format.setProperty(QTextFormat::FullWidthSelection, true);
        context.selections.append(selection);
    }

    painter.save();
    painter.fillRect(rect, palette.brush(QPalette::Base));
    painter.setClipRect(rect, Qt::IntersectClip);
    painter.translate(rect.topLeft());
    document.documentLayout()->draw(&painter, context);
    painter.restore();
}
