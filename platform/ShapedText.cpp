/*
 * Measures and prepares a text once, keeping the results until Set gets a different text or font.
 */
#include "platform/ShapedText.h"

#include <QFontMetrics>
#include <QRect>

namespace platform {

void CShapedText::Set(const QString& text, const QFont& font) {
    // set_ makes the first call do the work even for an empty text in the default font, which
    // would equal the initial members.
    if (set_ && text == text_ && font == font_)
        return;
    set_ = true;
    text_ = text;
    font_ = font;
    const QFontMetrics metrics(font);
    advance_ = metrics.horizontalAdvance(text);
    // Over a million pixels each way, so the bounds come from the text.
    constexpr int kRoomy = 1 << 20;
    drawnSize_ =
        metrics.boundingRect(QRect(0, 0, kRoomy, kRoomy), Qt::AlignLeft | Qt::AlignTop, text)
            .size();
    oneLine_ = !text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r')) &&
               !text.contains(QChar::LineSeparator);
    laid_ = QStaticText(text);
    laid_.setTextFormat(Qt::PlainText);
    laid_.prepare(QTransform(), font);
}

} // namespace platform
