#pragma once

#include <QColor>
#include <QFont>
#include <QSize>
#include <QString>

class CMainFrameServices;
class QPainter;
class QRect;

// The shop's parts as the published stylesheet draws them, for the editor's
// picture of a page: product cards and buttons. Pictures only: nothing here
// is a working control.
namespace shop_drawing {

// The page's colours, and those the stylesheet mixes from them.
struct Colours {
    QColor background = Qt::white;
    QColor text = Qt::black;
    QColor link = Qt::blue;

    QColor Soft() const;
    QColor Line() const;
    QColor Muted() const;
};

// The site's colours as the owner chose them; black on white without a frame.
Colours ColoursOf(const CMainFrameServices* frame);

// The label colour of a filled button on its fill. Every button label the
// editor draws takes its colour from here.
QColor ButtonLabel(const Colours& colours);

QFont ButtonFont();
// A button's size round its label: touch-sized, padded as published.
QSize ButtonSize(const QString& label);
// A button at rect: filled in the link colour, or outlined in it.
void DrawButton(QPainter& painter, const QRect& rect, const QString& label, const Colours& colours,
                bool filled);

// A product card's box: soft background, a line round it, round corners.
void DrawCard(QPainter& painter, const QRect& rect, const Colours& colours);

} // namespace shop_drawing
