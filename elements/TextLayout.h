#pragma once

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QString>

class QPainter;
class QPointF;
class QRect;
class QRectF;
class QTextDocument;

// A text laid out and drawn exactly as the text editor shows it, without a
// widget of its own: one document, set up as the editor's own, serves every
// text in turn. Pages keep thousands of texts, and an editor widget for
// each would make every repaint and every open crawl.
class CTextLayout {
public:
    // The room the editor leaves round its text.
    static constexpr int kMargin = 2;
    // The published page's text styles, each of the stylesheet's size: the
    // body text, the bold h1 at a desktop's width or a phone's, and a
    // product card's name, order code and price.
    enum class Style { Body, Heading, PhoneHeading, ProductName, ProductCode, ProductPrice };

    // The editor's font for text of that style.
    static QFont Font(Style style);

    // The published line height of text of that style, in pixels.
    static qreal LineHeight(Style style);

    // Sets up an editor's document as the shared one is: its margin and the
    // body text's font.
    static void SetUpDocument(QTextDocument& document);
    // Spaces every line of the document as text of that style is spaced;
    // lines typed later take the spacing of the line they were typed in.
    static void SpaceLines(QTextDocument& document, Style style);
    // The palette of an editor that shows text of these colours.
    static QPalette Palette(const QColor& background, const QColor& text);

    // The height an unframed editor of this width needs for the text.
    static int Height(const QString& text, int width, Style style = Style::Body);
    // Draws the text as an unfocused, unframed editor over rect shows it;
    // a selection (anchor other than position) shows as such an editor
    // shows its own.
    static void Draw(QPainter& painter, const QRect& rect, const QString& text,
                     const QPalette& palette, int anchor, int position, Style style = Style::Body);

    // Where a character lies in a laid-out document, and the character
    // nearest a point (document coordinates), for screen readers.
    static QRectF CharacterRect(const QTextDocument& document, int offset);
    static int OffsetAt(const QTextDocument& document, const QPointF& point);
    // The same for a text as Draw lays it out at that width.
    static QRectF CharacterRect(const QString& text, int width, Style style, int offset);
    static int OffsetAt(const QString& text, int width, Style style, const QPointF& point);
};
