#pragma once

#include <QFont>
#include <QSize>
#include <QStaticText>
#include <QString>

namespace platform {

// A short text laid out once in one font and drawn many times, as CDC::DrawText
// would draw it left- and top-aligned: shaping it again for every drawing is
// what costs, when one title is drawn on every page of a site.
class CShapedText {
public:
    // Lays the text out again only when the text or the font differs.
    void Set(const QString& text, const QFont& font);
    const QString& Text() const { return text_; }
    const QFont& Font() const { return font_; }
    // The width the text advances by (what GetTextExtent measures).
    int Advance() const { return advance_; }
    // What DrawText would cover, from the top-left corner.
    QSize DrawnSize() const { return drawnSize_; }
    // A line break needs DrawText's own line layout.
    bool IsOneLine() const { return oneLine_; }
    const QStaticText& Laid() const { return laid_; }

private:
    QString text_;
    QFont font_;
    bool set_ = false;
    bool oneLine_ = true;
    int advance_ = 0;
    QSize drawnSize_;
    QStaticText laid_;
};

} // namespace platform
