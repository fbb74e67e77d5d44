#pragma once

#include "platform/ColourRef.h"
#include "platform/Rect.h"

#include <QRectF>
#include <QSize>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

class QFont;
class QImage;
class QPainter;
class QPixmap;

namespace platform {

class CShapedText;

// A device context: the drawing calls the page elements use, over a QPainter
// that the caller owns. Text is drawn from its top-left corner, on the
// background colour unless the background mode is transparent.
class CDC {
public:
    enum class BackgroundMode { Opaque, Transparent };
    enum class RasterOp { Copy, Xor };

    explicit CDC(QPainter& painter);
    // Draws what was put on top.
    ~CDC();
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    void SetTextColor(ColourRef colour) { textColour_ = colour; }
    ColourRef GetTextColor() const { return textColour_; }
    void SetBkColor(ColourRef colour) { backgroundColour_ = colour; }
    ColourRef GetBkColor() const { return backgroundColour_; }
    void SetBkMode(BackgroundMode mode) { backgroundMode_ = mode; }

    void SetFont(const QFont& font);
    QSize GetTextExtent(const QString& text) const;

    void TextOut(int x, int y, const QString& text);
    // flags are Qt::AlignmentFlag and Qt::TextFlag values.
    void DrawText(const Rect& rect, const QString& text, int flags);
    // Draws as DrawText with left and top alignment does, from the layout the
    // text keeps.
    void DrawShapedText(const Rect& rect, const CShapedText& text);
    void FillRect(const Rect& rect, ColourRef colour);
    // A one-pixel frame just inside the rectangle.
    void FrameRect(const Rect& rect, ColourRef colour);
    void BitBlt(int x, int y, const QPixmap& pixmap, RasterOp op = RasterOp::Copy);
    void BitBlt(int x, int y, const QImage& image, RasterOp op = RasterOp::Copy);

    // Whether any of the rectangle can reach the picture: drawing what lies
    // outside the device or the clip is work nobody sees.
    bool MayShow(const Rect& rect) const;
    // The part of the picture that drawing can reach, in the painter's
    // coordinates; none when it cannot be told (then anything may show).
    // Worked out once, it spares asking MayShow of every one of many parts.
    std::optional<QRectF> VisibleArea() const;
    // Device pixels to a logical pixel on what is drawn on.
    qreal DevicePixelRatio() const;
    QPainter& Painter() { return painter_; }
    // Drawn after everything else, when the device context ends, in the
    // order given: page texts lie over whatever else reaches their spot.
    void DrawOnTop(std::function<void(QPainter&)> draw);

private:
    template <typename Draw> void WithRasterOp(RasterOp op, Draw draw);

    QPainter& painter_;
    ColourRef textColour_ = MakeRGB(0, 0, 0);
    ColourRef backgroundColour_ = MakeRGB(255, 255, 255);
    BackgroundMode backgroundMode_ = BackgroundMode::Opaque;
    std::vector<std::function<void(QPainter&)>> onTop_;
};

} // namespace platform
