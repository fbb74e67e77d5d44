#pragma once

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QString>

class QPainter;
class QRect;
class QTextDocument;

// A text laid out and drawn exactly as the text editor shows it, without a
// widget of its own: one document, set up as the editor's own, serves every
// text in turn. Pages keep thousands of texts, and an editor widget for
// each would make every repaint and every open crawl.
class CTextLayout {
public:
    // The room the editor leaves round its text.
    static constexpr int kMargin = 2;
    // The published page's text styles: the body text and the bold h1, at
    // a desktop's width or a phone's, each of the stylesheet's size.
    enum class Style { Body, Heading, PhoneHeading };

    // The editor's font for text of that style.
    static QFont Font(Style style);

    // Sets up an editor's document as the shared one is: its margin and the
    // body text's font.
    static void SetUpDocument(QTextDocument& document);
    // The palette of an editor that shows text of these colours.
    static QPalette Palette(const QColor& background, const QColor& text);

    // The height an unframed editor of this width needs for the text.
    static int Height(const QString& text, int width, Style style = Style::Body);
    // Draws the text as an unfocused, unframed editor over rect shows it;
    // a selection (anchor other than position) shows as such an editor
    // shows its own.
    static void Draw(QPainter& painter, const QRect& rect, const QString& text,
                     const QPalette& palette, int anchor, int position, Style style = Style::Body);
};
