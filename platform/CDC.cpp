/*
 * Turns device-context style drawing calls into QPainter calls. Colours and background mode are
 * kept here and applied at each text call, while the font lives in the painter, so measuring and
 * drawing read the same one. Shaped text is drawn from its kept layout, or through DrawText where
 * that would not match. Visibility is worked out by mapping device pixels back to logical
 * coordinates. Draws queued for the top wait until the object is destroyed.
 */
#include "platform/CDC.h"

#include "platform/ShapedText.h"

#include <QFontMetrics>
#include <QPaintEngine>
#include <QPainter>
#include <QPixmap>

namespace platform {

CDC::CDC(QPainter& painter) : painter_(painter) {}

CDC::~CDC() {
    // The painter must still be active here, so the context has to end before the painting does. A
    // queued draw must not queue another, since growing the list would invalidate this loop.
    for (const auto& draw : onTop_)
        draw(painter_);
}

void CDC::DrawOnTop(std::function<void(QPainter&)> draw) {
    onTop_.push_back(std::move(draw));
}

void CDC::SetFont(const QFont& font) {
    painter_.setFont(font);
}

QSize CDC::GetTextExtent(const QString& text) const {
    const QFontMetrics metrics(painter_.font());
    return QSize(metrics.horizontalAdvance(text), metrics.height());
}

void CDC::TextOut(int x, int y, const QString& text) {
    const QFontMetrics metrics(painter_.font());
    if (backgroundMode_ == BackgroundMode::Opaque)
        painter_.fillRect(QRect(QPoint(x, y), GetTextExtent(text)), ToQColor(backgroundColour_));
    painter_.setPen(ToQColor(textColour_));
    // QPainter places text by its baseline, so the ascent is added: with y at 10 and an ascent of
    // 12, the baseline is at 22.
    painter_.drawText(x, y + metrics.ascent(), text);
}

void CDC::DrawText(const Rect& rect, const QString& text, int flags) {
    if (backgroundMode_ == BackgroundMode::Opaque) {
        const QRect used = painter_.boundingRect(rect.ToQRect(), flags, text);
        painter_.fillRect(used.intersected(rect.ToQRect()), ToQColor(backgroundColour_));
    }
    painter_.setPen(ToQColor(textColour_));
    painter_.drawText(rect.ToQRect(), flags, text);
}

void CDC::DrawShapedText(const Rect& rect, const CShapedText& text) {
    constexpr int kAligned = Qt::AlignLeft | Qt::AlignTop;
    // A kept layout draws a font's lines (an underline, a strike-out) out of
    // place when the painter scales, as on a screen of more than one device
    // pixel to a logical pixel.
    const QFont& font = text.Font();
    const bool lined = font.underline() || font.overline() || font.strikeOut();
    const bool scaled = painter_.deviceTransform().type() > QTransform::TxTranslate;
    // The kept layout is used only while the painter has the text's own font; otherwise DrawText
    // lays the text out afresh.
    if (!text.IsOneLine() || painter_.font() != font || (lined && scaled)) {
        DrawText(rect, text.Text(), kAligned);
        return;
    }
    const QRect box = rect.ToQRect();
    const QRect drawn(box.topLeft(), text.DrawnSize());
    if (backgroundMode_ == BackgroundMode::Opaque)
        painter_.fillRect(drawn.intersected(box), ToQColor(backgroundColour_));
    painter_.setPen(ToQColor(textColour_));
    // DrawText keeps text that overflows its rectangle inside it.
    const bool clip = !box.contains(drawn);
    if (clip) {
        painter_.save();
        painter_.setClipRect(box, Qt::IntersectClip);
    }
    painter_.drawStaticText(box.topLeft(), text.Laid());
    if (clip)
        painter_.restore();
}

std::optional<QRectF> CDC::VisibleArea() const {
    // What is drawn on is the engine's device, in device pixels: a widget
    // paints into its window's picture, whose size and pixel ratio the
    // widget's own logical size does not tell.
    const QPaintEngine* engine = painter_.paintEngine();
    const QPaintDevice* device = engine ? engine->paintDevice() : nullptr;
    if (!device)
        return std::nullopt;
    bool invertible = false;
    const QTransform toLogical = painter_.deviceTransform().inverted(&invertible);
    if (!invertible)
        return std::nullopt;
    // Device size and system clip are in device pixels, so they are combined before the mapping,
    // and the painter's clip, which is logical, after it. At a plain scale of 2, an 800 by 600
    // device gives a visible area of 400 by 300.
    QRectF reached(0, 0, device->width(), device->height());
    // The widget's own part of its window, or the part being repainted.
    if (const QRegion system = engine->systemClip(); !system.isEmpty())
        reached &= QRectF(system.boundingRect());
    QRectF visible = toLogical.mapRect(reached);
    if (painter_.hasClipping())
        visible &= painter_.clipBoundingRect();
    return visible;
}

bool CDC::MayShow(const Rect& rect) const {
    const std::optional<QRectF> visible = VisibleArea();
    // An unknown area counts as visible, so that nothing is skipped by mistake.
    return !visible || visible->intersects(QRectF(rect.ToQRect()));
}

qreal CDC::DevicePixelRatio() const {
    const QPaintEngine* engine = painter_.paintEngine();
    const QPaintDevice* device = engine ? engine->paintDevice() : nullptr;
    return device ? device->devicePixelRatio() : 1;
}

void CDC::FillRect(const Rect& rect, ColourRef colour) {
    painter_.fillRect(rect.ToQRect(), ToQColor(colour));
}

void CDC::FrameRect(const Rect& rect, ColourRef colour) {
    if (rect.IsEmpty())
        return;
    const QColor qcolour = ToQColor(colour);
    // right and bottom lie just outside the rectangle, hence the minus one: from left 0 to right
    // 10, the last column is drawn at 9.
    painter_.fillRect(QRect(rect.left, rect.top, rect.Width(), 1), qcolour);
    painter_.fillRect(QRect(rect.left, rect.bottom - 1, rect.Width(), 1), qcolour);
    painter_.fillRect(QRect(rect.left, rect.top, 1, rect.Height()), qcolour);
    painter_.fillRect(QRect(rect.right - 1, rect.top, 1, rect.Height()), qcolour);
}

template <typename Draw> void CDC::WithRasterOp(RasterOp op, Draw draw) {
    // Copy leaves whatever mode the painter has; the old mode is put back so that an Xor does not
    // spill into later drawing.
    const QPainter::CompositionMode old = painter_.compositionMode();
    if (op == RasterOp::Xor)
        painter_.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    draw();
    painter_.setCompositionMode(old);
}

void CDC::BitBlt(int x, int y, const QPixmap& pixmap, RasterOp op) {
    WithRasterOp(op, [&] { painter_.drawPixmap(x, y, pixmap); });
}

void CDC::BitBlt(int x, int y, const QImage& image, RasterOp op) {
    WithRasterOp(op, [&] { painter_.drawImage(x, y, image); });
}

} // namespace platform
