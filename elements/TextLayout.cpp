#include "elements/TextLayout.h"

#include "publish/look/PageLook.h"
#include "publish/look/ShopLook.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <QPointer>
#include <QStyle>
#include <QStyleOption>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>
#include <array>
#include <cmath>
#include <map>

namespace {

// A CSS pixel is a 96th of an inch, a point a 72nd.
constexpr qreal kPointsPerPixel = 0.75;

// The h1 of a page whose content is that wide.
QFont HeadingFont(QFont font, int contentWidth) {
    font.setPointSizeF(page_look::HeadingSize(page_look::WindowFor(contentWidth)) *
                       kPointsPerPixel);
    font.setBold(true);
    return font;
}

// The one document every text is laid out in, set up from a plain editor
// that is never shown: its font, wrapping and palette. Owned by the
// application, so that it goes while fonts still exist.
class SharedLayout : public QObject {
public:
    SharedLayout() : QObject(QCoreApplication::instance()) {
        QTextEdit probe;
        QStyleOption style;
        style.initFrom(&probe);
        palette = probe.palette();
        fullWidthSelection =
            probe.style()->styleHint(QStyle::SH_RichText_FullWidthSelection, &style, &probe) != 0;
        document.setUndoRedoEnabled(false);
        // The published page's sizes, in the editor's font.
        bodyFont = probe.document()->defaultFont();
        bodyFont.setPointSizeF(page_look::kFontSize * kPointsPerPixel);
        headingFont = HeadingFont(bodyFont, page_look::kContentWidth);
        phoneHeadingFont = HeadingFont(bodyFont, page_look::kPhoneContentWidth);
        productNameFont = Scaled(shop_look::kNameSize, QFont::Bold);
        productCodeFont = Scaled(shop_look::kCodeSize, QFont::Normal);
        productPriceFont = Scaled(shop_look::kPriceSize, QFont::Weight(shop_look::kPriceWeight));
        document.setDefaultFont(bodyFont);
        document.setDefaultTextOption(probe.document()->defaultTextOption());
        document.setDocumentMargin(CTextLayout::kMargin);
    }

    // That many times the body text's size (the stylesheet's rem).
    QFont Scaled(qreal scale, QFont::Weight weight) const {
        QFont font = bodyFont;
        font.setPointSizeF(bodyFont.pointSizeF() * scale);
        font.setWeight(weight);
        return font;
    }

    // The stylesheet's line height for the style: a number times the
    // font's size, as a browser spaces the lines.
    static qreal LineHeightOf(CTextLayout::Style style) {
        switch (style) {
        case CTextLayout::Style::Heading:
        case CTextLayout::Style::PhoneHeading:
            return page_look::kHeadingLineHeight;
        case CTextLayout::Style::ProductName:
            return page_look::kSubheadingLineHeight;
        case CTextLayout::Style::ProductCode:
        case CTextLayout::Style::ProductPrice:
        case CTextLayout::Style::Body:
            break;
        }
        return page_look::kLineHeight;
    }

    QTextBlockFormat LinesOf(CTextLayout::Style style) const {
        QTextBlockFormat lines;
        lines.setLineHeight(FontOf(style).pointSizeF() / kPointsPerPixel * LineHeightOf(style),
                            QTextBlockFormat::FixedHeight);
        return lines;
    }

    const QFont& FontOf(CTextLayout::Style style) const {
        switch (style) {
        case CTextLayout::Style::Heading:
            return headingFont;
        case CTextLayout::Style::PhoneHeading:
            return phoneHeadingFont;
        case CTextLayout::Style::ProductName:
            return productNameFont;
        case CTextLayout::Style::ProductCode:
            return productCodeFont;
        case CTextLayout::Style::ProductPrice:
            return productPriceFont;
        case CTextLayout::Style::Body:
            break;
        }
        return bodyFont;
    }

    // A new width or font lays out the text held: it is dropped first, so
    // that each text is laid out once.
    void UseWidthAndFont(int width, CTextLayout::Style style) {
        const QFont& font = FontOf(style);
        if (document.textWidth() != std::max(1, width) || document.defaultFont() != font) {
            document.clear();
            document.setDefaultFont(font);
            document.setTextWidth(std::max(1, width));
        }
    }

    void SetText(const QString& text, int width, CTextLayout::Style style) {
        UseWidthAndFont(width, style);
        // One edit, so that the text is laid out once, in its own spacing.
        QTextCursor cursor(&document);
        cursor.beginEditBlock();
        cursor.select(QTextCursor::Document);
        cursor.removeSelectedText();
        cursor.setBlockFormat(LinesOf(style));
        cursor.insertText(text);
        cursor.endEditBlock();
    }

    // Lays the text out without its line spacing, which moves no line
    // break: cheaper than an edit of the document, for measuring.
    void SetPlainText(const QString& text, int width, CTextLayout::Style style) {
        UseWidthAndFont(width, style);
        document.setPlainText(text);
    }

    // As tall as its lines at the style's spacing, as SetText lays it out.
    int MeasuredHeight(const QString& text, int width, CTextLayout::Style style) {
        SetPlainText(text, width, style);
        document.size(); // lays the text out, which may wait until asked
        int lines = 0;
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
            lines += std::max(1, block.layout()->lineCount());
        // The document's layout keeps a line's height in 64ths of a pixel.
        const qreal line = std::round(LinesOf(style).lineHeight() * 64) / 64;
        const qreal height = lines * line + 2 * document.documentMargin();
        return static_cast<int>(std::ceil(height));
    }

    // Whether the text is one line at this width for certain: no line
    // breaks or tabs, every character from the document's own font and
    // none that shaping could join to another, and room to spare.
    // The characters' own advances, a few per cent over, bound what kerning
    // and ligatures make of them; shaping the text would cost as much as
    // laying it out.
    bool SurelyOneLine(const QString& text, int width, CTextLayout::Style style) {
        OneLine& measures = OneLineOf(style);
        qreal advance = 0;
        for (const QChar c : text) {
            const char16_t code = c.unicode();
            if (code < 0x20 || code >= measures.advances.size())
                return false;
            qreal& known = measures.advances[code];
            if (known < 0)
                known =
                    measures.metrics.inFont(c) ? measures.metrics.horizontalAdvance(c) : kNotInFont;
            if (known == kNotInFont)
                return false;
            advance += known;
        }
        return advance * 1.05 + 2 * CTextLayout::kMargin + 4 < width;
    }

    int OneLineHeight(CTextLayout::Style style) {
        OneLine& measures = OneLineOf(style);
        if (measures.height < 0)
            measures.height = MeasuredHeight(QStringLiteral("X"), 1000, style);
        return measures.height;
    }

    // What tells a short text of a style is one line, and that line's height.
    struct OneLine {
        QFontMetricsF metrics{QFont()};
        std::array<qreal, 0x300> advances; // -1 until asked
        int height = -1;
    };

    OneLine& OneLineOf(CTextLayout::Style style) {
        auto found = oneLines.find(style);
        if (found == oneLines.end()) {
            found = oneLines.emplace(style, OneLine{QFontMetricsF(FontOf(style)), {}, -1}).first;
            found->second.advances.fill(-1);
        }
        return found->second;
    }

    QTextDocument document;
    QFont bodyFont;
    QFont headingFont;
    QFont phoneHeadingFont;
    QFont productNameFont;
    QFont productCodeFont;
    QFont productPriceFont;
    static constexpr qreal kNotInFont = -2;
    std::map<CTextLayout::Style, OneLine> oneLines;
    QPalette palette;
    bool fullWidthSelection = false;
    // A catalogue repeats its labels and prices thousands of times.
    QHash<QPair<QString, QPair<int, int>>, int> heights; // by text, width and style
};

SharedLayout& Shared() {
    static QPointer<SharedLayout> shared;
    if (!shared)
        shared = new SharedLayout;
    return *shared;
}

} // namespace

void CTextLayout::SetUpDocument(QTextDocument& document) {
    document.setDocumentMargin(kMargin);
    document.setDefaultFont(Shared().bodyFont);
}

void CTextLayout::SpaceLines(QTextDocument& document, Style style) {
    QTextCursor all(&document);
    all.select(QTextCursor::Document);
    all.mergeBlockFormat(Shared().LinesOf(style));
}

qreal CTextLayout::LineHeight(Style style) {
    return Shared().LinesOf(style).lineHeight();
}

QFont CTextLayout::Font(Style style) {
    return Shared().FontOf(style);
}

QPalette CTextLayout::Palette(const QColor& background, const QColor& text) {
    QPalette palette = Shared().palette;
    palette.setColor(QPalette::Base, background);
    palette.setColor(QPalette::Text, text);
    return palette;
}

int CTextLayout::Height(const QString& text, int width, Style style) {
    SharedLayout& shared = Shared();
    const QPair<QString, QPair<int, int>> key(text, {width, static_cast<int>(style)});
    if (const auto found = shared.heights.constFind(key); found != shared.heights.constEnd())
        return *found;
    if (shared.heights.size() > 4096)
        shared.heights.clear();
    // Most texts of a catalogue are one short line (names, codes, prices):
    // their height needs no layout of its own.
    int height = 0;
    if (shared.SurelyOneLine(text, width, style)) {
        height = shared.OneLineHeight(style);
    } else {
        height = shared.MeasuredHeight(text, width, style);
    }
    shared.heights.insert(key, height);
    return height;
}

void CTextLayout::Draw(QPainter& painter, const QRect& rect, const QString& text,
                       const QPalette& palette, int anchor, int position, Style style) {
    SharedLayout& shared = Shared();
    shared.SetText(text, rect.width(), style);

    QAbstractTextDocumentLayout::PaintContext context;
    context.palette = palette;
    context.clip = QRectF(0, 0, rect.width(), rect.height());
    if (anchor != position) {
        QAbstractTextDocumentLayout::Selection selection;
        selection.cursor = QTextCursor(&shared.document);
        const int end = static_cast<int>(text.size());
        selection.cursor.setPosition(std::clamp(anchor, 0, end));
        selection.cursor.setPosition(std::clamp(position, 0, end), QTextCursor::KeepAnchor);
        selection.format.setBackground(palette.brush(QPalette::Inactive, QPalette::Highlight));
        selection.format.setForeground(
            palette.brush(QPalette::Inactive, QPalette::HighlightedText));
        if (shared.fullWidthSelection)
            selection.format.setProperty(QTextFormat::FullWidthSelection, true);
        context.selections.append(selection);
    }

    painter.save();
    painter.fillRect(rect, palette.brush(QPalette::Base));
    painter.setClipRect(rect, Qt::IntersectClip);
    painter.translate(rect.topLeft());
    shared.document.documentLayout()->draw(&painter, context);
    painter.restore();
}

QRectF CTextLayout::CharacterRect(const QTextDocument& document, int offset) {
    const QTextBlock block = document.findBlock(offset);
    const QTextLayout* layout = block.layout();
    if (!block.isValid() || !layout)
        return {};
    const int inBlock = offset - block.position();
    const QTextLine line = layout->lineForTextPosition(inBlock);
    if (!line.isValid())
        return {};
    const qreal from = line.cursorToX(inBlock);
    const qreal to = inBlock < block.length() - 1 ? line.cursorToX(inBlock + 1) : from + 1;
    // Lines lie in their block's layout, which the document places.
    return QRectF(std::min(from, to), line.y(), std::max(1.0, std::abs(to - from)), line.height())
        .translated(layout->position());
}

int CTextLayout::OffsetAt(const QTextDocument& document, const QPointF& point) {
    return document.documentLayout()->hitTest(point, Qt::FuzzyHit);
}

QRectF CTextLayout::CharacterRect(const QString& text, int width, Style style, int offset) {
    SharedLayout& shared = Shared();
    shared.SetText(text, width, style);
    return CharacterRect(shared.document, offset);
}

int CTextLayout::OffsetAt(const QString& text, int width, Style style, const QPointF& point) {
    SharedLayout& shared = Shared();
    shared.SetText(text, width, style);
    return OffsetAt(shared.document, point);
}
