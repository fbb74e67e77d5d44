/*
 * Paints the shop's buttons and cards from three page colours, with sizes, weights and mixing
 * ratios taken from shop_look. ColoursOf reads the three colours from the frame; the softer shades
 * are mixed from text and background on each call, so they follow a change of either. ButtonSize
 * and DrawButton both take their font from ButtonFont, so a label is measured in the font it is
 * drawn in.
 */
#include "shop/ShopDrawing.h"

#include "elements/TextLayout.h"
#include "model/MainFrameServices.h"
#include "platform/ColourRef.h"
#include "publish/look/ColourLook.h"
#include "publish/look/ShopLook.h"

#include <QFontMetrics>
#include <QPainter>
#include <QRect>
#include <cmath>

namespace shop_drawing {

QColor Colours::Soft() const {
    return platform::Mixed(text, background, shop_look::kSoftMix);
}

QColor Colours::Line() const {
    return platform::Mixed(text, background, shop_look::kLineMix);
}

QColor Colours::Muted() const {
    return platform::Mixed(text, background, shop_look::kMutedMix);
}

Colours ColoursOf(const CMainFrameServices* frame) {
    if (!frame)
        return {};
    // The values fill the fields of Colours in their order: background, text, link. All three are
    // QColor, so a swapped pair would still compile.
    return {platform::ToQColor(frame->GetBackgroundColour()),
            platform::ToQColor(frame->GetTextColour()), platform::ToQColor(frame->GetLinkColour())};
}

QColor ButtonLabel(const Colours& colours) {
    return platform::ToQColor(colour_look::ButtonLabel(platform::FromQColor(colours.background),
                                                       platform::FromQColor(colours.link)));
}

QFont ButtonFont() {
    QFont font = CTextLayout::Font(CTextLayout::Style::Body);
    font.setWeight(QFont::Weight(shop_look::kButtonWeight));
    return font;
}

QSize ButtonSize(const QString& label) {
    const QFontMetrics metrics(ButtonFont());
    const int edge = shop_look::kButtonBorder;
    // The padding of both sides is rounded as one sum: a padding of 10.4 would add 21, where
    // rounding each side would add 20.
    const int width = metrics.horizontalAdvance(label) +
                      static_cast<int>(std::lround(2 * shop_look::kButtonPaddingX)) + 2 * edge;
    const int height = metrics.height() + 2 * shop_look::kButtonPaddingY + 2 * edge;
    // The minimum height is the minimum width too, so a very short label still gets a button at
    // least that wide.
    return {std::max(width, shop_look::kButtonMinHeight),
            std::max(height, shop_look::kButtonMinHeight)};
}

void DrawButton(QPainter& painter, const QRect& rect, const QString& label, const Colours& colours,
                bool filled) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // A pen draws centred on its path, so the path is moved in by half the border: with a border
    // of 2, by 1 on each side. The line's outer edge then meets rect instead of spilling over it.
    const qreal half = shop_look::kButtonBorder / 2.0;
    painter.setPen(QPen(colours.link, shop_look::kButtonBorder));
    painter.setBrush(filled ? QBrush(colours.link) : QBrush(Qt::NoBrush));
    painter.drawRoundedRect(QRectF(rect).adjusted(half, half, -half, -half),
                            shop_look::kButtonRadius, shop_look::kButtonRadius);
    // drawText takes its colour from the pen, so the border's pen has to be replaced before the
    // label is drawn.
    painter.setPen(filled ? ButtonLabel(colours) : colours.link);
    painter.setFont(ButtonFont());
    painter.drawText(rect, Qt::AlignCenter, label);
    painter.restore();
}

void DrawCard(QPainter& painter, const QRect& rect, const Colours& colours) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal half = shop_look::kCardBorder / 2.0;
    painter.setPen(QPen(colours.Line(), shop_look::kCardBorder));
    painter.setBrush(colours.Soft());
    painter.drawRoundedRect(QRectF(rect).adjusted(half, half, -half, -half), shop_look::kCardRadius,
                            shop_look::kCardRadius);
    painter.restore();
}

} // namespace shop_drawing
