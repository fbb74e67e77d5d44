// Draws the program's bitmaps into resources/. Not part of the build: the
// PNG files it writes are kept in the repository. Run it again after a change:
//
//   g++ -std=c++17 -fPIC scripts/draw-bitmaps.cpp -o /tmp/draw-bitmaps
//       $(pkg-config --cflags --libs Qt6Gui)
//   QT_QPA_PLATFORM=offscreen /tmp/draw-bitmaps resources
#include <QConicalGradient>
#include <QDir>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cstdio>
#include <functional>

namespace {

// Shared by the drawings below. kHeading is also the base for lighter and darker shades in the
// page bar and the book cover, so changing it moves those too. The same blue is written out as
// numbers in other drawings, such as the shop sign and the turning arrows, and those do not follow
// the constant.
const QColor kInk(0x33, 0x33, 0x33);
const QColor kTextLine(0x9a, 0xa3, 0xad);
const QColor kHeading(0x2b, 0x57, 0x97);
const QColor kPaper(Qt::white);

using Drawing = std::function<void(QPainter&)>;

// Gives a drawing a fresh antialiased painter on a transparent image of the given size, then
// writes the result as name inside folder. Since the painter serves a single drawing, a drawing
// may leave its pen, font or transform changed when it ends. The folder has to exist already: the
// path is merely joined, and a file that cannot be written gives a message on stderr and false.
bool Save(const QString& folder, const QString& name, QSize size, const Drawing& draw) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage starts with uninitialised pixels. Without this fill, places a drawing leaves
    // untouched, such as the corners outside a rounded button, would hold garbage instead of
    // transparency.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    draw(painter);
    // Ends the painting before the image is read; the painter object itself lives on until the
    // function returns.
    painter.end();
    const QString path = QDir(folder).filePath(name);
    // No format is passed, so Qt takes it from the file name's suffix, here .png.
    if (!image.save(path)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    return true;
}

// Text lines of a miniature page: grey bars of varying length, the last of a
// paragraph shorter.
void TextLines(QPainter& p, QRectF area, int lines, qreal pitch = 4.0) {
    // Fractions of the area's width, repeated after eight lines. They are fixed rather than
    // random, so that a new run draws the same picture.
    static const qreal lengths[] = {1.0, 0.92, 0.97, 0.88, 1.0, 0.95, 0.9, 0.98};
    p.setPen(Qt::NoPen);
    p.setBrush(kTextLine);
    for (int i = 0; i < lines; ++i) {
        const qreal y = area.top() + i * pitch;
        // Stops before a bar that would leave the area. Five lines at pitch 4 just fit a height of
        // 18: the fifth starts at 16, and 16 + 2 is not beyond 18.
        if (y + 2 > area.bottom())
            break;
        // Judged by the requested count, not by what fits: if the loop stops early, the short
        // closing line is not drawn.
        const bool last = i == lines - 1;
        const qreal length = area.width() * (last ? 0.55 : lengths[i % 8]);
        p.drawRect(QRectF(area.left(), y, length, 1.6));
    }
}

// A small landscape: sky, sun and a green hill, inside a thin frame.
void PictureBox(QPainter& p, QRectF box) {
    // The clip set next holds for the landscape alone. Restoring lifts it and brings back the
    // caller's pen and brush before the frame is drawn.
    p.save();
    p.setClipRect(box);
    QLinearGradient sky(box.topLeft(), box.bottomLeft());
    sky.setColorAt(0, QColor(0x8e, 0xc8, 0xf2));
    sky.setColorAt(1, QColor(0xdd, 0xef, 0xfb));
    p.fillRect(box, sky);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xf6, 0xc4, 0x3c));
    // The sun is sized by the box's height, so it stays round in boxes of other proportions: a box
    // 24 high gives a radius of 3.84.
    const qreal r = box.height() * 0.16;
    p.drawEllipse(QPointF(box.right() - box.width() * 0.25, box.top() + box.height() * 0.3), r, r);
    QPainterPath hill;
    hill.moveTo(box.left(), box.bottom());
    // The ridge runs from the bottom left corner to the right edge at 55% of the height. The line
    // to the bottom right corner and the closing edge then turn the curve into a filled area.
    hill.cubicTo(box.left() + box.width() * 0.3, box.top() + box.height() * 0.35,
                 box.left() + box.width() * 0.6, box.top() + box.height() * 0.9, box.right(),
                 box.top() + box.height() * 0.55);
    hill.lineTo(box.bottomRight());
    hill.closeSubpath();
    p.setBrush(QColor(0x5c, 0xa8, 0x4b));
    p.drawPath(hill);
    p.restore();
    p.setPen(QPen(QColor(0x6b, 0x7b, 0x8c), 0.8));
    p.setBrush(Qt::NoBrush);
    // Inset by half the 0.8 pen, so the outer edge of the stroke falls exactly on the box's edge.
    p.drawRect(box.adjusted(0.4, 0.4, -0.4, -0.4));
}

// The paper, a frame and the heading bar every style shares; gives the area
// left for the style's own arrangement.
QRectF Page(QPainter& p) {
    // A stroke one pixel wide centred on half coordinates covers whole pixels and stays crisp. The
    // frame runs from 0.5 to 95.5 and from 0.5 to 56.5, which fills the 96 by 57 image that main
    // asks for; the two sizes have to change together.
    p.setPen(QPen(QColor(0x7d, 0x8a, 0x99), 1));
    p.setBrush(kPaper);
    p.drawRect(QRectF(0.5, 0.5, 95, 56));
    // The gradient spans y 3 to 10, the same stretch as the bar drawn with it.
    QLinearGradient bar(0, 3, 0, 10);
    bar.setColorAt(0, kHeading.lighter(125));
    bar.setColorAt(1, kHeading);
    p.setPen(Qt::NoPen);
    p.setBrush(bar);
    p.drawRect(QRectF(4, 3, 88, 7));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(7, 5.7, 30, 1.8));
    // Spans x 6 to 90 and y 14 to 54. Nothing clips to it, so a style has to keep its own
    // arrangement inside.
    return QRectF(6, 14, 84, 40);
}

// Two paragraphs. The last bar of the first starts 16 below the area's top and the second
// paragraph starts at 22, so the step between them is 6 instead of the usual 4.
void SimpleText(QPainter& p) {
    const QRectF area = Page(p);
    TextLines(p, QRectF(area.left(), area.top(), area.width(), 18), 5);
    TextLines(p, QRectF(area.left(), area.top() + 22, area.width(), 18), 4);
}

void TwoColumns(QPainter& p) {
    const QRectF area = Page(p);
    // Half of what remains after a gap of 6: (84 - 6) / 2 = 39, so the right column starts 45 from
    // the left edge and ends at the area's right edge.
    const qreal w = (area.width() - 6) / 2;
    TextLines(p, QRectF(area.left(), area.top(), w, 40), 9);
    TextLines(p, QRectF(area.left() + w + 6, area.top(), w, 40), 7);
}

// The widths add up to the area: 50 of text, a gap of 5 and 29 of picture make 84. The caption
// lines start 28 down, 4 below the picture's 24.
void TextAndPicture(QPainter& p) {
    const QRectF area = Page(p);
    TextLines(p, QRectF(area.left(), area.top(), 50, 40), 9);
    PictureBox(p, QRectF(area.left() + 55, area.top(), 29, 24));
    TextLines(p, QRectF(area.left() + 55, area.top() + 28, 29, 12), 3);
}

void PicturesAndText(QPainter& p) {
    const QRectF area = Page(p);
    // Two blocks of 39 with a gap of 6. Within a block the picture takes 16 and the text starts at
    // 19, which leaves it 20.
    const qreal w = (area.width() - 6) / 2;
    for (int column = 0; column < 2; ++column) {
        const qreal x = area.left() + column * (w + 6);
        for (int row = 0; row < 2; ++row) {
            // Rows step by 21. The second row's fourth text bar ends 35.6 below the area's top,
            // inside its height of 40.
            const qreal y = area.top() + row * 21;
            PictureBox(p, QRectF(x, y, 16, 13));
            TextLines(p, QRectF(x + 19, y + 1, w - 19, 18), 4);
        }
    }
}

void Catalogue(QPainter& p) {
    const QRectF area = Page(p);
    const QColor grid(0xc9, 0xd3, 0xde);
    for (int row = 0; row < 3; ++row) {
        // Cells 12 high at steps of 13.5 leave a gap of 1.5 between rows. The third ends 39 below
        // the area's top, one short of its bottom.
        const QRectF cell(area.left(), area.top() + row * 13.5, area.width(), 12);
        p.setPen(QPen(grid, 0.8));
        p.setBrush(row % 2 ? QColor(0xf3, 0xf6, 0xfa) : kPaper);
        p.drawRect(cell);
        PictureBox(p, QRectF(cell.left() + 2, cell.top() + 2, 11, 8));
        p.setPen(Qt::NoPen);
        p.setBrush(kInk);
        // The name bars shrink from 26 to 23 to 20, so that the rows look like different products.
        p.drawRect(QRectF(cell.left() + 16, cell.top() + 3, 26 - row * 3, 1.8));
        p.setBrush(kTextLine);
        p.drawRect(QRectF(cell.left() + 16, cell.top() + 7, 40, 1.4));
        // The price tag.
        p.setBrush(QColor(0x2e, 0x9d, 0x4f));
        p.drawRoundedRect(QRectF(cell.right() - 17, cell.top() + 3, 14, 6), 1.5, 1.5);
        p.setBrush(Qt::white);
        // Centred on the tag: 3 in from either side of its 14 width, and 2.4 from its top and
        // bottom edges.
        p.drawRect(QRectF(cell.right() - 14, cell.top() + 5.4, 8, 1.2));
    }
}

void Basket(QPainter& p) {
    const QRectF area = Page(p);
    // A small basket beside the form's title.
    p.setPen(QPen(QColor(0xa0, 0x62, 0x2d), 1.2));
    p.setBrush(Qt::NoBrush);
    // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock, so 180 *
    // 16 draws the upper half. The circle's centre lies 3 below the area's top, level with the
    // basket's rim, so the handle ends on the rim.
    p.drawArc(QRectF(area.left() + 1, area.top() - 1, 8, 8), 0, 180 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xc9, 0x84, 0x3f));
    QPainterPath basket;
    basket.moveTo(area.left(), area.top() + 3);
    basket.lineTo(area.left() + 10, area.top() + 3);
    basket.lineTo(area.left() + 8.5, area.top() + 8);
    basket.lineTo(area.left() + 1.5, area.top() + 8);
    basket.closeSubpath();
    p.drawPath(basket);
    p.setBrush(kInk);
    p.drawRect(QRectF(area.left() + 14, area.top() + 3, 28, 2));

    // The order table: a coloured header, item rows with quantity boxes.
    const QRectF table(area.left(), area.top() + 11, area.width(), 19);
    p.setBrush(QColor(0xe8, 0x8a, 0x2e));
    p.drawRect(QRectF(table.left(), table.top(), table.width(), 4));
    // Rows start 6 below the table's top, clear of the 4 high header, and step by 5. The product
    // bars get shorter, 34, 29 and 24, while the quantity box and the price keep their columns.
    for (int row = 0; row < 3; ++row) {
        const qreal y = table.top() + 6 + row * 5;
        // Set again in each round, because the quantity box of the round leaves its outline pen
        // behind.
        p.setPen(Qt::NoPen);
        p.setBrush(kTextLine);
        p.drawRect(QRectF(table.left() + 2, y + 1, 34 - row * 5, 1.5));
        p.setPen(QPen(QColor(0x8a, 0x96, 0xa3), 0.7));
        p.setBrush(kPaper);
        p.drawRect(QRectF(table.left() + 52, y, 8, 3.4));
        p.setPen(Qt::NoPen);
        p.setBrush(kInk);
        p.drawRect(QRectF(table.right() - 14, y + 1, 12, 1.5));
    }
    p.setPen(QPen(QColor(0x8a, 0x96, 0xa3), 0.7));
    p.drawLine(QPointF(table.left(), table.bottom() + 2),
               QPointF(table.right(), table.bottom() + 2));
    // The total and the order button.
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    p.drawRect(QRectF(area.left() + 2, area.bottom() - 4, 20, 1.8));
    p.setBrush(QColor(0x2e, 0x9d, 0x4f));
    // Placed from the area's right and bottom edges, so the button ends flush with both. The white
    // bar on it, 10 wide in 20, stands for its caption.
    p.drawRoundedRect(QRectF(area.right() - 20, area.bottom() - 6, 20, 6), 2, 2);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(area.right() - 15, area.bottom() - 3.6, 10, 1.3));
}

// Declared ahead because the sample picture paints this scene into an image of its own before the
// definition is reached.
void Welcome(QPainter& p);

// A tilted rubber stamp reading SAMPLE.
void SampleStamp(QPainter& p, QPointF centre, qreal width) {
    // Moves the origin to the stamp's centre, so that the tilt turns about that point and the box
    // can be laid out evenly around zero. The restore at the end gives the caller its untilted
    // coordinates back.
    p.save();
    p.translate(centre);
    p.rotate(-14);
    // The box is about a third as high as wide: a width of 104 gives 104 by 35.36, reaching 17.68
    // above and below the centre.
    const QRectF box(-width / 2, -width * 0.17, width, width * 0.34);
    // An alpha of 200 lets a little of the picture beneath show through the ink.
    const QColor red(0xc8, 0x2a, 0x2a, 200);
    p.setPen(QPen(red, 2.2));
    p.setBrush(QColor(255, 255, 255, 60));
    p.drawRoundedRect(box, 4, 4);
    p.setPen(QPen(red, 0.8));
    p.drawRoundedRect(box.adjusted(3, 3, -3, -3), 2, 2);
    QFont font("DejaVu Sans");
    font.setBold(true);
    // The pixel size is an integer, so the fraction is dropped: a width of 104 gives 20 and a
    // width of 96 gives 19.
    font.setPixelSize(static_cast<int>(width * 0.2));
    font.setLetterSpacing(QFont::AbsoluteSpacing, width * 0.02);
    p.setFont(font);
    p.setPen(red);
    p.drawText(box, Qt::AlignCenter, "SAMPLE");
    p.restore();
}

// A rounded label with a line of text.
void Label(QPainter& p, QRectF box, const QString& text, QColor back, QColor ink, int pixels,
           bool bold = false) {
    // The border is derived from the ink. Dark ink gets a paler outline of its own hue, while
    // white ink gives a white one, as there is nothing lighter.
    p.setPen(QPen(ink.lighter(150), 1));
    p.setBrush(back);
    p.drawRoundedRect(box, 4, 4);
    QFont font("DejaVu Sans");
    // The size is used as given and not fitted to the box, so the caller chooses one that suits
    // its text. Long text wraps at words, and a line break in the text is kept.
    font.setPixelSize(pixels);
    font.setBold(bold);
    p.setFont(font);
    p.setPen(ink);
    p.drawText(box, Qt::AlignCenter | Qt::TextWordWrap, text);
}

// The sample shown until a picture is chosen: the shop front of the start
// picture, greyed, with a caption and the invitation to click.
void SamplePicture(QPainter& p) {
    const QRectF all(0, 0, 300, 150);
    QImage shop(182, 296, QImage::Format_ARGB32_Premultiplied);
    shop.fill(Qt::transparent);
    {
        // The inner painter lives in its own block, so that it has finished with the image before
        // the image is copied from below.
        QPainter inner(&shop);
        inner.setRenderHint(QPainter::Antialiasing);
        Welcome(inner);
    }
    // The shop front alone, without the woven band, greyed and faded.
    QImage front = shop.copy(0, 20, 182, 196).convertToFormat(QImage::Format_Grayscale8);
    // A pale ground under the shop front. It shows through the faded picture and fills the 60
    // pixels left free on either side.
    p.fillRect(all, QColor(0xe9, 0xec, 0xef));
    p.setOpacity(0.55);
    // The source height is chosen to keep the proportions: 182 pixels of width shrink to 180, so a
    // target height of 150 takes 150 * 182 / 180 = 151.67 rows. The lower 44 or so of the 196
    // copied rows stay out of the picture.
    p.drawImage(QRectF(60, 0, 180, 150), front, QRectF(0, 0, 182, 150 * 182 / 180.0));
    // Back to full strength; otherwise the frame, the labels and the stamp would be faded like the
    // shop front.
    p.setOpacity(1);
    p.setPen(QPen(QColor(0x9a, 0xa3, 0xad), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(all.adjusted(0.5, 0.5, -0.5, -0.5));
    Label(p, QRectF(8, 8, 96, 24), "New Image", QColor(255, 255, 255, 230), kInk, 13, true);
    SampleStamp(p, QPointF(226, 42), 104);
    Label(p, QRectF(24, 108, 252, 30), "Click here to select your own picture",
          QColor(0x2b, 0x57, 0x97, 235), Qt::white, 12, true);
}

// The banner's sample: a dark strip across the page.
void SampleBanner(QPainter& p) {
    // The strip covers the whole 640 by 60 picture. This size and the one in main's table have to
    // agree.
    const QRectF all(0, 0, 640, 60);
    QLinearGradient strip(0, 0, 0, 60);
    strip.setColorAt(0, QColor(0x33, 0x3d, 0x4a));
    strip.setColorAt(1, QColor(0x1c, 0x22, 0x2b));
    p.fillRect(all, strip);
    // A thin woven band along the bottom edge, as in the program's icon.
    const QColor weft[] = {QColor(0xf6, 0xc4, 0x3c), QColor(0xe8, 0x8a, 0x2e),
                           QColor(0xd6, 0x3a, 0x3a)};
    // 64 pieces of 10 pixels make up the width of 640. The three colours repeat in turn along the
    // bottom 4 pixels.
    for (int i = 0; i < 64; ++i)
        p.fillRect(QRectF(i * 10, 56, 10, 4), weft[i % 3]);
    QFont font("DejaVu Sans");
    font.setPixelSize(18);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRectF(18, 6, 500, 28), Qt::AlignLeft | Qt::AlignVCenter,
               "Your logo or banner will be displayed here");
    // The painter holds its own copy of the font, so the smaller, lighter version takes effect
    // once it is set again.
    font.setPixelSize(13);
    font.setBold(false);
    p.setFont(font);
    p.setPen(QColor(0xf6, 0xc4, 0x3c));
    p.drawText(QRectF(18, 32, 440, 20), Qt::AlignLeft | Qt::AlignVCenter,
               "Click to select your own logo");
    // At 96 wide and centred on 560, the stamp lies to the right of both lines of text.
    SampleStamp(p, QPointF(560, 29), 96);
}

// The largest font of at most maxPixels in which text fits the width, so
// that no word of a small picture is cut off.
QFont FittingFont(const QString& text, qreal width, int maxPixels, bool bold) {
    QFont font("DejaVu Sans");
    font.setBold(bold);
    // Tries sizes from the largest down and keeps the first that fits. If even 7 pixels is too
    // wide, the font comes back at 7 all the same. maxPixels has to be above 6, or the loop does
    // not run and no pixel size is set.
    for (int pixels = maxPixels; pixels > 6; --pixels) {
        font.setPixelSize(pixels);
        // Measured without regard to the painter's scale, so a picture and its copy at twice the
        // pixels get the same size and the same layout. The width is that of a single line; breaks
        // are not considered.
        if (QFontMetricsF(font).horizontalAdvance(text) <= width)
            break;
    }
    return font;
}

// A green round badge with a white plus.
void PlusBadge(QPainter& p, QPointF centre, qreal radius) {
    p.setPen(QPen(QColor(0x23, 0x7a, 0x3d), 1));
    p.setBrush(QColor(0x2e, 0x9d, 0x4f));
    p.drawEllipse(centre, radius, radius);
    // The plus stays inside the disc, round line ends included: with a radius of 8 the arm is 4.4
    // and half the pen 1.52, which reaches 5.92.
    const qreal arm = radius * 0.55;
    p.setPen(QPen(Qt::white, radius * 0.38, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(centre - QPointF(arm, 0), centre + QPointF(arm, 0));
    p.drawLine(centre - QPointF(0, arm), centre + QPointF(0, arm));
}

// A white button face with a soft shadow, on which the shop's invitations sit.
QRectF ButtonFace(QPainter& p, QSize size) {
    // One row less in height than a plain frame would have, to make room for the shadow moved down
    // by 1. At 233 by 28 the face ends at y 26.5 and the shadow at 27.5. The size passed in has to
    // be that of the image drawn on.
    const QRectF face(0.5, 0.5, size.width() - 1.0, size.height() - 2.0);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 40));
    // The shadow goes first, so that the face covers all but its lower rim.
    p.drawRoundedRect(face.translated(0, 1), 5, 5);
    QLinearGradient shine(face.topLeft(), face.bottomLeft());
    shine.setColorAt(0, kPaper);
    shine.setColorAt(1, QColor(0xee, 0xf1, 0xf4));
    p.setPen(QPen(QColor(0x9a, 0xa3, 0xad), 1));
    p.setBrush(shine);
    p.drawRoundedRect(face, 5, 5);
    // Returned so that the callers can place their badges, pencil and words relative to the face.
    return face;
}

// The catalogue's banner under its last product.
void AddProductBanner(QPainter& p) {
    const QRectF face = ButtonFace(p, QSize(233, 28));
    const qreal radius = 8;
    // Starts 4 inside the face: with its left edge at 0.5 and a radius of 8, the centre is at
    // 12.5. The second badge mirrors it on the right.
    PlusBadge(p, QPointF(face.left() + 4 + radius, face.center().y()), radius);
    PlusBadge(p, QPointF(face.right() - 4 - radius, face.center().y()), radius);
    const QString text = "Click here to add a product";
    // Clears both badges, 4 of margin plus 16 of badge, by another 2. That takes 22 from either
    // side and leaves 188 of the face's 232; the text is then fitted to 184 so it does not touch
    // the edges.
    const QRectF words = face.adjusted(6 + 2 * radius, 0, -6 - 2 * radius, 0);
    p.setFont(FittingFont(text, words.width() - 4, 12, true));
    p.setPen(kHeading);
    p.drawText(words, Qt::AlignCenter, text);
}

// A closed book standing slightly turned, with a bookmark.
void Book(QPainter& p, QRectF cover) {
    // The block of pages is painted before the cover, which hides it except for a strip along the
    // right and the bottom.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xfb, 0xf4, 0xe6));
    p.drawRect(cover.translated(2.5, 1.5)); // the pages' edge
    p.setPen(QPen(QColor(0xc9, 0xbf, 0xad), 0.6));
    // Short slanted strokes on the visible strip suggest single leaves. They end 2.2 beyond the
    // cover, just inside the 2.5 that the pages stick out.
    for (qreal y = cover.top() + 3; y < cover.bottom(); y += 2)
        p.drawLine(QPointF(cover.right() + 0.5, y), QPointF(cover.right() + 2.2, y + 1));
    QLinearGradient leather(cover.topLeft(), cover.topRight());
    // The darker shade fades out over the first 18% of the width and reads as the rounded spine.
    leather.setColorAt(0, kHeading.darker(130));
    leather.setColorAt(0.18, kHeading);
    leather.setColorAt(1, kHeading.lighter(115));
    p.setPen(QPen(kHeading.darker(160), 0.8));
    p.setBrush(leather);
    p.drawRoundedRect(cover, 1.5, 1.5);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xf6, 0xc4, 0x3c));
    p.drawRect(QRectF(cover.left() + 6, cover.top() + 5, cover.width() - 10, 2));
    p.setBrush(QColor(255, 255, 255, 150));
    p.drawRect(QRectF(cover.left() + 6, cover.top() + 9, cover.width() - 14, 1.2));
    p.setBrush(QColor(0xd6, 0x3a, 0x3a));
    QPainterPath ribbon;
    // The ribbon hangs 4 below the cover, with its middle point pulled up by 1 to cut the notch.
    // Layouts need to leave that room under the book.
    ribbon.moveTo(cover.right() - 6, cover.bottom());
    ribbon.lineTo(cover.right() - 3.5, cover.bottom());
    ribbon.lineTo(cover.right() - 3.5, cover.bottom() + 4);
    ribbon.lineTo(cover.right() - 4.75, cover.bottom() + 3);
    ribbon.lineTo(cover.right() - 6, cover.bottom() + 4);
    ribbon.closeSubpath();
    p.drawPath(ribbon);
}

// A silver disc with a rainbow sheen and its centre hole.
void Disc(QPainter& p, QPointF centre, qreal radius) {
    // The third argument is the focal point, where the gradient begins. Moved up and to the left,
    // it puts the bright spot there; at 0.3 of the radius in both directions it stays well inside
    // the circle.
    QRadialGradient silver(centre, radius, centre - QPointF(radius * 0.3, radius * 0.3));
    silver.setColorAt(0, QColor(0xfb, 0xfc, 0xfd));
    silver.setColorAt(1, QColor(0xb4, 0xbd, 0xc7));
    p.setPen(QPen(QColor(0x6b, 0x7b, 0x8c), 0.8));
    p.setBrush(silver);
    p.drawEllipse(centre, radius, radius);
    // The colours run anticlockwise around the centre, starting at 30 degrees. The first and last
    // stops are the same transparent blue, so no seam shows where the circle closes. The stops
    // with zero alpha let two coloured wedges, 0 to 0.3 and 0.5 to 0.8, fade into bare silver.
    QConicalGradient sheen(centre, 30);
    sheen.setColorAt(0, QColor(0x8e, 0xc8, 0xf2, 0));
    sheen.setColorAt(0.1, QColor(0x8e, 0xc8, 0xf2, 150));
    sheen.setColorAt(0.2, QColor(0xf6, 0xc4, 0x3c, 140));
    sheen.setColorAt(0.3, QColor(0xd6, 0x3a, 0x3a, 0));
    sheen.setColorAt(0.5, QColor(0x7b, 0x4f, 0xa8, 0));
    sheen.setColorAt(0.6, QColor(0x7b, 0x4f, 0xa8, 120));
    sheen.setColorAt(0.7, QColor(0x2e, 0x9d, 0x4f, 120));
    sheen.setColorAt(0.8, QColor(0x2e, 0x9d, 0x4f, 0));
    sheen.setColorAt(1, QColor(0x8e, 0xc8, 0xf2, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(sheen);
    // One pixel smaller than the disc, to keep the sheen off the outline.
    p.drawEllipse(centre, radius - 1, radius - 1);
    p.setPen(QPen(QColor(0x9a, 0xa3, 0xad), 0.6));
    p.setBrush(QColor(0xe9, 0xec, 0xef));
    p.drawEllipse(centre, radius * 0.3, radius * 0.3);
    p.setBrush(Qt::white);
    // The hole is painted white rather than cut out, so the ground behind the disc does not show
    // through it.
    p.drawEllipse(centre, radius * 0.12, radius * 0.12);
}

// The picture of a product until its own is chosen: a book and a disc, the
// goods a small shop most often sells, with the invitation to click.
void SampleProduct(QPainter& p) {
    // The 66 pixels of height are tightly shared: the caption ends at 15, the goods start at 16,
    // the book's ribbon hangs to 42 and the label begins at 43. Moving one of them means moving
    // the others.
    const QRectF all(0, 0, 78, 66);
    p.fillRect(all, QColor(0xe9, 0xec, 0xef));
    p.setPen(QPen(QColor(0x9a, 0xa3, 0xad), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(all.adjusted(0.5, 0.5, -0.5, -0.5));
    const QString caption = "Product Pic";
    p.setFont(FittingFont(caption, 70, 10, true));
    p.setPen(kInk);
    p.drawText(QRectF(2, 2, 74, 13), Qt::AlignCenter, caption);
    Book(p, QRectF(14, 16, 20, 22));
    Disc(p, QPointF(52, 28), 12);
    // Too narrow for one line: the invitation breaks after "here".
    Label(p, QRectF(3, 43, 72, 20), "Click here\nto change", QColor(0x2b, 0x57, 0x97, 235),
          Qt::white, 8, true);
}

// The basket as the designer shows it: the order table of the shop's order
// page, empty.
void EmptyBasket(QPainter& p) {
    const QRectF all(0, 0, 212, 117);
    const QColor frame(0x6b, 0x7b, 0x8c), rule(0xb4, 0xbd, 0xc7);
    p.fillRect(all, QColor(0xe9, 0xec, 0xef));
    // Column edges, chosen so that every heading fits its column.
    const qreal edges[] = {0, 52, 106, 168, 212};
    // One heading for each pair of neighbouring edges: five edges bound four columns, 52, 54, 62
    // and 44 wide.
    const QString headings[] = {"Quantity", "Product", "Unit price", "Total"};
    const QRectF head(0, 0, 212, 20);
    QLinearGradient band(head.topLeft(), head.bottomLeft());
    band.setColorAt(0, QColor(0x8a, 0x96, 0xa3));
    band.setColorAt(1, frame);
    p.fillRect(head, band);
    QFont font("DejaVu Sans");
    font.setPixelSize(9);
    font.setBold(true);
    p.setFont(font);
    for (int c = 0; c < 4; ++c) {
        // Dividers stand between columns, so the first column gets none at its left. The extra 0.5
        // centres the one pixel line on a pixel.
        if (c > 0) {
            p.setPen(QPen(QColor(255, 255, 255, 110), 1));
            p.drawLine(QPointF(edges[c] + 0.5, head.top() + 4),
                       QPointF(edges[c] + 0.5, head.bottom() - 4));
        }
        p.setPen(Qt::white);
        p.drawText(QRectF(edges[c], head.top(), edges[c + 1] - edges[c], head.height()),
                   Qt::AlignCenter, headings[c]);
    }
    // The heights add up to the picture's 117: a head of 20, this body of 75, and the foot, which
    // takes the remaining 22.
    const QRectF body(0, head.bottom(), 212, 75);
    p.fillRect(body, QColor(0xf3, 0xf5, 0xf7));
    // Broken by hand: the automatic break leaves one word on the second line.
    const QString empty = "Your shopping basket\nis currently empty.";
    font.setBold(false);
    font.setItalic(true);
    p.setFont(font);
    p.setPen(kInk);
    // The text area starts 22 below the body's top to leave room for the basket, and the words are
    // centred in what remains.
    p.drawText(body.adjusted(0, 22, 0, -6), Qt::AlignCenter, empty);
    // A faint basket above the words.
    const QColor wicker(0x9a, 0xa3, 0xad);
    p.setPen(QPen(wicker, 1.6));
    p.setBrush(Qt::NoBrush);
    // The upper half of a circle centred at x 106, the middle of the 212 wide picture. Its centre
    // is 13 below the body's top, on the basket's rim, so that the handle meets it.
    p.drawArc(QRectF(99, body.top() + 6, 14, 14), 0, 180 * 16);
    QPainterPath basket;
    basket.moveTo(95, body.top() + 13);
    basket.lineTo(117, body.top() + 13);
    basket.lineTo(114, body.top() + 23);
    basket.lineTo(98, body.top() + 23);
    basket.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(wicker);
    p.drawPath(basket);
    // The strokes have the body's own colour, so they look like gaps between the strands.
    p.setPen(QPen(QColor(0xf3, 0xf5, 0xf7), 1));
    for (qreal x = 101; x < 113; x += 4)
        p.drawLine(QPointF(x, body.top() + 15), QPointF(x, body.top() + 21));
    // The footer row with the order's total.
    const QRectF foot(0, body.bottom(), 212, all.height() - body.bottom());
    p.fillRect(foot, QColor(0xd4, 0xda, 0xe1));
    p.setPen(QPen(rule.darker(115), 1));
    p.drawLine(QPointF(0, foot.top() + 0.5), QPointF(212, foot.top() + 0.5));
    // Of the column dividers, the one before the total carries on into the footer; the label to
    // its left spans the first three columns.
    p.drawLine(QPointF(edges[3] + 0.5, foot.top()), QPointF(edges[3] + 0.5, foot.bottom()));
    font.setItalic(false);
    font.setBold(true);
    p.setFont(font);
    p.setPen(kInk);
    p.drawText(QRectF(0, foot.top(), edges[3] - 6, foot.height()),
               Qt::AlignRight | Qt::AlignVCenter, "Total Order Price:");
    p.drawText(QRectF(edges[3], foot.top(), edges[4] - edges[3], foot.height()), Qt::AlignCenter,
               "-");
    // The outline comes last, as the fills of head, body and foot reach the picture's edges and
    // would cover it.
    p.setPen(QPen(frame, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(all.adjusted(0.5, 0.5, -0.5, -0.5));
}

// A yellow pencil lying at a slant, point down to the left.
void Pencil(QPainter& p, QPointF point, qreal length) {
    p.save();
    // The pencil is drawn lying along the x axis with its point at the origin. Moved to the given
    // point and turned by -40 degrees, its far end rises to the right.
    p.translate(point);
    p.rotate(-40);
    // Parts are fractions of the length. For 22 the cone ends at 5.72, the metal band starts at
    // 17.6 and is 1.76 wide, and the eraser takes the last 2.64.
    const qreal half = length * 0.14, tip = length * 0.26;
    QPainterPath wood;
    wood.moveTo(0, 0);
    wood.lineTo(tip, -half);
    wood.lineTo(tip, half);
    wood.closeSubpath();
    p.setPen(QPen(QColor(0x8c, 0x5a, 0x3c), 0.7));
    p.setBrush(QColor(0xe9, 0xd8, 0xbf));
    p.drawPath(wood);
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    QPainterPath lead;
    lead.moveTo(0, 0);
    // The same 0.35 in both directions gives the lead the slope of the cone, so its sides lie
    // along the wood's.
    lead.lineTo(tip * 0.35, -half * 0.35);
    lead.lineTo(tip * 0.35, half * 0.35);
    lead.closeSubpath();
    p.drawPath(lead);
    const qreal ferrule = length * 0.8, end = length;
    p.setPen(QPen(QColor(0xb0, 0x7e, 0x10), 0.7));
    // Runs across the pencil, not along it. It is turned with the painter, so the light side stays
    // on the pencil's upper edge.
    QLinearGradient paint(0, -half, 0, half);
    paint.setColorAt(0, QColor(0xfb, 0xd7, 0x6a));
    paint.setColorAt(1, QColor(0xe8, 0xa8, 0x1e));
    p.setBrush(paint);
    p.drawRect(QRectF(tip, -half, ferrule - tip, 2 * half));
    p.setPen(QPen(QColor(0x6b, 0x77, 0x85), 0.7));
    p.setBrush(QColor(0xc9, 0xd3, 0xde));
    p.drawRect(QRectF(ferrule, -half, length * 0.08, 2 * half));
    p.setPen(QPen(QColor(0xa8, 0x4a, 0x4a), 0.7));
    p.setBrush(QColor(0xe8, 0x8a, 0x8a));
    p.drawRoundedRect(
        QRectF(ferrule + length * 0.08, -half, end - ferrule - length * 0.08, 2 * half), 1.2, 1.2);
    p.restore();
}

// The click box of a product: the button that reopens its details.
void EditProductBox(QPainter& p) {
    const QRectF face = ButtonFace(p, QSize(233, 28));
    // The point sits at (8.5, 21.5) on the face. At a length of 22 and this slant the far end
    // reaches about x 27, just short of the words, which start at 28.5.
    Pencil(p, QPointF(face.left() + 8, face.bottom() - 5), 22);
    const QString text = "Click here to edit your product";
    const QRectF words = face.adjusted(28, 0, -6, 0);
    p.setFont(FittingFont(text, words.width() - 4, 12, true));
    p.setPen(kHeading);
    p.drawText(words, Qt::AlignCenter, text);
}

// The start picture: a shop front under a striped awning, with a band of
// woven threads below, the site being made.
void Welcome(QPainter& p) {
    // The positions below are fixed for 182 by 296. The sample picture copies rows 20 to 215 of
    // this scene to get the shop without the woven band, so moving the shop or the band means
    // adjusting that crop.
    const QRectF all(0, 0, 182, 296);
    QLinearGradient sky(0, 0, 0, 296);
    sky.setColorAt(0, QColor(0x6f, 0xb3, 0xe6));
    sky.setColorAt(0.6, QColor(0xd6, 0xec, 0xfa));
    sky.setColorAt(1, QColor(0xf4, 0xf8, 0xfb));
    p.fillRect(all, sky);

    // Clouds.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 220));
    // Each cloud is three overlapping ellipses placed around its own centre point.
    for (const QPointF& c : {QPointF(40, 26), QPointF(132, 16)}) {
        p.drawEllipse(c, 16, 7);
        p.drawEllipse(c + QPointF(10, -5), 10, 7);
        p.drawEllipse(c + QPointF(-9, -3), 8, 5);
    }

    // The building.
    const QRectF front(14, 52, 154, 158);
    p.setBrush(QColor(0xe9, 0xd8, 0xbf));
    p.drawRect(front);
    p.setBrush(QColor(0x8c, 0x4a, 0x2f));
    p.drawRect(QRectF(8, 44, 166, 10)); // cornice
    // Sign board with a woven W.
    const QRectF sign(38, 58, 106, 24);
    p.setBrush(QColor(0x2b, 0x57, 0x97));
    p.drawRoundedRect(sign, 4, 4);
    QPainterPath w;
    w.moveTo(72, 63);
    w.lineTo(80, 77);
    w.lineTo(91, 66);
    w.lineTo(102, 77);
    w.lineTo(110, 63);
    p.setPen(QPen(QColor(0xf6, 0xc4, 0x3c), 3.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(w);
    p.setPen(QPen(Qt::white, 1.2));
    p.drawLine(QPointF(66, 70), QPointF(116, 70));

    // Awning with stripes and a scalloped edge.
    const qreal top = 88, bottom = 106;
    for (int i = 0; i < 10; ++i) {
        // Ten stripes of 16.2 span x 10 to 172, which is 4 beyond the building's front on both
        // sides.
        const qreal x0 = 10 + i * 16.2, x1 = x0 + 16.2;
        QPainterPath stripe;
        stripe.moveTo(x0, top);
        stripe.lineTo(x1, top);
        stripe.lineTo(x1, bottom);
        // Starts at the stripe's lower right corner and, with the negative sweep, goes clockwise
        // through the bottom to the lower left one. The scallop so hangs 5 below the awning's
        // edge, to y 111. A positive sweep would cut the curve into the stripe instead.
        stripe.arcTo(QRectF(x0, bottom - 5, 16.2, 10), 0, -180);
        stripe.closeSubpath();
        p.setPen(Qt::NoPen);
        // White is wrapped in a QColor so that both branches have the same type. The first stripe
        // is red and the tenth white.
        p.setBrush(i % 2 ? QColor(Qt::white) : QColor(0xd6, 0x3a, 0x3a));
        p.drawPath(stripe);
    }

    // Shop window with goods on shelves.
    const QRectF window(24, 116, 84, 70);
    p.setBrush(QColor(0x5a, 0x3a, 0x28));
    // The frame is a larger rectangle painted first; the glass then covers its middle and leaves a
    // border of 4.
    p.drawRect(window.adjusted(-4, -4, 4, 4));
    QLinearGradient glass(window.topLeft(), window.bottomRight());
    glass.setColorAt(0, QColor(0xcf, 0xe8, 0xf7));
    glass.setColorAt(1, QColor(0x9c, 0xc9, 0xe6));
    p.setBrush(glass);
    p.drawRect(window);
    p.setBrush(QColor(0x8c, 0x5a, 0x3c));
    // The top shelf's surface is at y 150, where the vase and both boxes end: 132 + 18, 134 + 16
    // and 128 + 22. Moving the shelf means moving the goods.
    p.drawRect(QRectF(window.left(), 150, window.width(), 3));
    p.drawRect(QRectF(window.left(), 182, window.width(), 4));
    // Top shelf: a vase, two boxes.
    p.setBrush(QColor(0x3d, 0x9b, 0x8f));
    p.drawEllipse(QRectF(32, 132, 14, 18));
    p.drawRect(QRectF(36, 126, 6, 8));
    p.setBrush(QColor(0xe8, 0x8a, 0x2e));
    p.drawRect(QRectF(54, 134, 18, 16));
    p.setBrush(QColor(0xf6, 0xc4, 0x3c));
    p.drawRect(QRectF(76, 128, 22, 22));
    p.setBrush(QColor(0xd6, 0x3a, 0x3a));
    p.drawRect(QRectF(85, 128, 4, 22));
    // Lower shelf: rolls of cloth.
    const QColor rolls[] = {QColor(0x7b, 0x4f, 0xa8), QColor(0x2e, 0x9d, 0x4f),
                            QColor(0xd6, 0x3a, 0x3a), QColor(0x2b, 0x57, 0x97)};
    for (int i = 0; i < 4; ++i) {
        p.setBrush(rolls[i]);
        // Rolls 17 wide at steps of 19 leave gaps of 2. The smaller, lighter circle is offset by
        // 5, (17 - 7) / 2, which centres it as the roll's core.
        p.drawEllipse(QRectF(30 + i * 19, 164, 17, 17));
        p.setBrush(rolls[i].lighter(140));
        p.drawEllipse(QRectF(35 + i * 19, 169, 7, 7));
    }
    // Reflection on the glass.
    p.setBrush(QColor(255, 255, 255, 70));
    // Painted after the goods, so that the pale streak lies over them and they seem to stand
    // behind the glass.
    QPainterPath shine;
    shine.moveTo(window.left() + 8, window.top());
    shine.lineTo(window.left() + 26, window.top());
    shine.lineTo(window.left() + 4, window.bottom());
    shine.lineTo(window.left(), window.bottom());
    shine.lineTo(window.left(), window.top() + 20);
    shine.closeSubpath();
    p.drawPath(shine);

    // The door.
    const QRectF door(120, 116, 38, 94);
    p.setBrush(QColor(0x2b, 0x57, 0x97));
    p.drawRect(door);
    p.setBrush(QColor(0xcf, 0xe8, 0xf7));
    p.drawRect(door.adjusted(6, 6, -6, -50));
    p.setBrush(QColor(0xf6, 0xc4, 0x3c));
    p.drawEllipse(QPointF(door.right() - 7, door.top() + 56), 2.5, 2.5);
    // Step and pavement.
    p.setBrush(QColor(0x9a, 0x9a, 0x9a));
    // The step fills y 210 to 218, from the foot of the building and its door to the top of the
    // weaving.
    p.drawRect(QRectF(0, 210, 182, 8));

    // A band of weaving: warp threads with weft passing over and under.
    const QRectF loom(0, 218, 182, 78);
    p.setBrush(QColor(0xfb, 0xf4, 0xe6));
    p.drawRect(loom);
    const QColor weft[] = {QColor(0xd6, 0x3a, 0x3a), QColor(0xf6, 0xc4, 0x3c),
                           QColor(0x2e, 0x9d, 0x4f), QColor(0x2b, 0x57, 0x97),
                           QColor(0x7b, 0x4f, 0xa8), QColor(0xe8, 0x8a, 0x2e)};
    const qreal warpPitch = 10, weftPitch = 12;
    const QColor warp(0x8c, 0x5a, 0x3c);
    // The warp is laid down full length first, at x 5, 15 and so on up to 175. The weft then
    // covers it, and the crossings where the warp lies on top are painted again.
    for (qreal x = 5; x < 182; x += warpPitch) {
        p.setBrush(warp);
        p.drawRect(QRectF(x, loom.top() + 2, 4, loom.height() - 4));
    }
    for (int row = 0; row < 6; ++row) {
        // Six rows, one for each weft colour. The last starts at y 283 and ends at 290, inside the
        // band's end at 296; another row would need another colour and more height.
        const qreal y = loom.top() + 5 + row * weftPitch;
        p.setBrush(weft[row]);
        p.drawRoundedRect(QRectF(0, y, 182, 7), 3, 3);
        // Warp threads come back over the weft at every other crossing.
        int column = 0;
        for (qreal x = 5; x < 182; x += warpPitch, ++column) {
            // Gives a chequered pattern: row 0 brings threads 0, 2, 4 to the front and row 1
            // threads 1, 3, 5, so neighbouring crossings differ both ways.
            if ((column + row) % 2 == 0) {
                p.setBrush(warp);
                // One pixel longer than the weft is high at either end, so no edge of the weft
                // shows across the thread.
                p.drawRect(QRectF(x, y - 1, 4, 9));
            }
        }
        // A faint shadow on the weft's lower edge. Coming after the crossings, it also darkens the
        // warp threads lying on top.
        p.setBrush(QColor(0, 0, 0, 25));
        p.drawRect(QRectF(0, y + 6, 182, 1));
    }
}

// Toolbar icons, 24 by 24.
void OpenFolder(QPainter& p) {
    // Built from back to front: the folder's back, a sheet of paper, then the open flap, which
    // hides the sheet's lower part. The flap shares the back's two bottom corners and its top is
    // shifted 3 to the right, which makes it lean open.
    p.setPen(QPen(QColor(0x9a, 0x6b, 0x12), 1));
    p.setBrush(QColor(0xe8, 0xb3, 0x3a));
    QPainterPath back;
    back.moveTo(2.5, 5.5);
    back.lineTo(9.5, 5.5);
    back.lineTo(11.5, 7.5);
    back.lineTo(19.5, 7.5);
    back.lineTo(19.5, 19.5);
    back.lineTo(2.5, 19.5);
    back.closeSubpath();
    p.drawPath(back);
    p.setBrush(Qt::white);
    p.setPen(QPen(QColor(0x9a, 0xa3, 0xad), 1));
    p.drawRect(QRectF(5.5, 9.5, 12, 8));
    QLinearGradient flap(0, 11, 0, 20);
    flap.setColorAt(0, QColor(0xfb, 0xd7, 0x6a));
    flap.setColorAt(1, QColor(0xf0, 0xb8, 0x3e));
    p.setBrush(flap);
    p.setPen(QPen(QColor(0x9a, 0x6b, 0x12), 1));
    QPainterPath front;
    front.moveTo(5.5, 11.5);
    front.lineTo(22.5, 11.5);
    front.lineTo(19.5, 19.5);
    front.lineTo(2.5, 19.5);
    front.closeSubpath();
    p.drawPath(front);
}

void SaveDisk(QPainter& p) {
    p.setPen(QPen(QColor(0x1d, 0x3a, 0x66), 1));
    QLinearGradient body(0, 3, 0, 21);
    body.setColorAt(0, QColor(0x4a, 0x7f, 0xc8));
    body.setColorAt(1, QColor(0x2b, 0x57, 0x97));
    p.setBrush(body);
    QPainterPath outline;
    outline.moveTo(3.5, 3.5);
    // The path cuts off the upper right corner, the usual shape of a floppy disk.
    outline.lineTo(18.5, 3.5);
    outline.lineTo(20.5, 5.5);
    outline.lineTo(20.5, 20.5);
    outline.lineTo(3.5, 20.5);
    outline.closeSubpath();
    p.drawPath(outline);
    // Metal shutter with its window.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xd4, 0xda, 0xe1));
    p.drawRect(QRectF(7, 4, 10, 6));
    p.setBrush(QColor(0x2b, 0x57, 0x97));
    // A hole in the shutter, painted in the colour at the foot of the body's gradient.
    p.drawRect(QRectF(13, 5, 2.5, 4));
    // Label.
    p.setBrush(Qt::white);
    p.drawRect(QRectF(6, 13, 12, 7));
    p.setBrush(QColor(0x9a, 0xa3, 0xad));
    p.drawRect(QRectF(7.5, 15, 9, 1));
    p.drawRect(QRectF(7.5, 17.5, 7, 1));
}

// A curved arrow turning back (undo) or on (redo, the mirror image).
void TurningArrow(QPainter& p, bool back) {
    // Moving by 24 and then flipping maps x to 24 - x, so the arrow's tip goes from 2 to 22. The
    // 24 is the icon's width. The transform is not undone, so whatever was drawn afterwards on
    // this painter would be mirrored too.
    if (!back) {
        p.translate(24, 0);
        p.scale(-1, 1);
    }
    QPainterPath curve;
    // Starts at x 8, inside the head that is painted later and reaches to 9, so the shaft's round
    // end is hidden under it.
    curve.moveTo(8, 8.5);
    curve.cubicTo(15, 8.5, 20.5, 10, 20.5, 14.5);
    curve.cubicTo(20.5, 18.5, 17, 20.5, 12, 20.5);
    p.setPen(QPen(QColor(0x2b, 0x57, 0x97), 2.6, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(curve);
    QPainterPath head;
    head.moveTo(2, 8.5);
    head.lineTo(9, 3.5);
    head.lineTo(9, 13.5);
    head.closeSubpath();
    p.setPen(QPen(QColor(0x2b, 0x57, 0x97), 1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(QColor(0x2b, 0x57, 0x97));
    p.drawPath(head);
}

void UndoArrow(QPainter& p) {
    TurningArrow(p, true);
}

void RedoArrow(QPainter& p) {
    TurningArrow(p, false);
}

void Scissors(QPainter& p) {
    // Blades crossing at the pivot, handles as rings below.
    p.setPen(QPen(QColor(0x6b, 0x77, 0x85), 2.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(8.5, 15), QPointF(17, 2.5));
    p.setPen(QPen(QColor(0x9a, 0xa6, 0xb4), 2.2, Qt::SolidLine, Qt::RoundCap));
    // The mirror image of the first blade about x 12, painted over it in a lighter grey so that
    // the two can be told apart. They cross just above y 10, where the pivot covers the crossing.
    p.drawLine(QPointF(15.5, 15), QPointF(7, 2.5));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x33, 0x33, 0x33));
    p.drawEllipse(QPointF(12, 10), 1.2, 1.2);
    p.setPen(QPen(QColor(0xd6, 0x3a, 0x3a), 2));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(7, 18), 3.5, 3.5);
    p.drawEllipse(QPointF(17, 18), 3.5, 3.5);
}

// A sheet of paper with its upper right corner cut off by 3, shared by the copy and paste icons.
// The text lines depend on the height: they start 3.5 down, step by 2.5 and stop 1.5 before the
// bottom, so a sheet 14 high gets four and one 12 high gets three.
void Sheet(QPainter& p, QRectF r) {
    p.setPen(QPen(QColor(0x6b, 0x7b, 0x8c), 1));
    p.setBrush(Qt::white);
    QPainterPath sheet;
    sheet.moveTo(r.topLeft());
    sheet.lineTo(r.right() - 3, r.top());
    sheet.lineTo(r.right(), r.top() + 3);
    sheet.lineTo(r.bottomRight());
    sheet.lineTo(r.bottomLeft());
    sheet.closeSubpath();
    p.drawPath(sheet);
    p.setPen(QPen(QColor(0x4a, 0x7f, 0xc8), 1));
    for (qreal y = r.top() + 3.5; y < r.bottom() - 1.5; y += 2.5)
        p.drawLine(QPointF(r.left() + 2, y), QPointF(r.right() - 2.5, y));
}

void CopySheets(QPainter& p) {
    Sheet(p, QRectF(3.5, 2.5, 11, 14));
    // Painted second, so that it overlaps the first sheet and looks like the one in front.
    Sheet(p, QRectF(9.5, 7.5, 11, 14));
}

void PasteClipboard(QPainter& p) {
    p.setPen(QPen(QColor(0x6b, 0x43, 0x1e), 1));
    p.setBrush(QColor(0xb9, 0x7a, 0x3f));
    p.drawRoundedRect(QRectF(3.5, 3.5, 15, 18), 1.5, 1.5);
    p.setBrush(QColor(0xa8, 0xb1, 0xbb));
    p.setPen(QPen(QColor(0x5c, 0x66, 0x70), 1));
    p.drawRoundedRect(QRectF(7.5, 1.5, 7, 4), 1, 1);
    Sheet(p, QRectF(10.5, 9.5, 10, 12));
}

// The program icon: a "W" woven through coloured weft threads.
void ProgramIcon(QPainter& p) {
    // Laid out in a square of 64 units. For other sizes main scales the painter first, so the
    // numbers here need not change.
    QLinearGradient back(0, 0, 64, 64);
    back.setColorAt(0, QColor(0x3a, 0x74, 0xc4));
    back.setColorAt(1, QColor(0x1e, 0x3f, 0x78));
    p.setPen(Qt::NoPen);
    p.setBrush(back);
    p.drawRoundedRect(QRectF(2, 2, 60, 60), 12, 12);

    const QColor weft[] = {QColor(0xf6, 0xc4, 0x3c), QColor(0xe8, 0x8a, 0x2e),
                           QColor(0xd6, 0x3a, 0x3a)};
    // The middle heights of the three threads; each is 5 thick, half above and half below.
    const qreal rows[] = {19, 31, 42};
    // Draws one thread over its full width. It serves twice, first beneath the letter and later
    // through a clip on top of it, and since both passes draw the same shape the pieces line up
    // exactly.
    const auto thread = [&](int i) {
        p.setPen(QPen(weft[i].darker(140), 0.8));
        p.setBrush(weft[i]);
        p.drawRect(QRectF(6, rows[i] - 2.5, 52, 5));
    };
    for (int i = 0; i < 3; ++i)
        thread(i);

    // The four strokes of the letter run between neighbouring points. Both the whole letter and
    // the clip for a single stroke are made from this list.
    const QPointF corners[] = {{13, 12}, {22.5, 51}, {32, 27}, {41.5, 51}, {51, 12}};
    QPainterPath w;
    w.moveTo(corners[0]);
    for (int k = 1; k < 5; ++k)
        w.lineTo(corners[k]);
    const QPen letter(Qt::white, 7.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setBrush(Qt::NoBrush);
    // A wider, half transparent copy, moved slightly down and to the right, sets the letter off
    // from the threads. It has to come before the white letter.
    p.setPen(QPen(QColor(0x0c, 0x1c, 0x3a, 110), 9.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(w.translated(0.8, 1.2));
    p.setPen(letter);
    p.drawPath(w);

    // Each thread passes over every other stroke of the letter, so that the
    // letter looks woven in.
    for (int stroke = 0; stroke < 4; ++stroke) {
        QPainterPath segment;
        segment.moveTo(corners[stroke]);
        segment.lineTo(corners[stroke + 1]);
        QPen flat = letter;
        // With round ends the clip would bulge past the corners and let a thread cover part of the
        // neighbouring stroke.
        flat.setCapStyle(Qt::FlatCap);
        p.save();
        // Turns the stroke's line into the outline of its inked area and clips to it, so a thread
        // drawn next shows on this stroke alone. The save and restore around it lift the clip
        // again.
        p.setClipPath(QPainterPathStroker(flat).createStroke(segment));
        for (int i = 0; i < 3; ++i) {
            // Strokes 0 and 2 get threads 0 and 2 on top, strokes 1 and 3 get thread 1. Along a
            // stroke, over and under therefore alternate.
            if ((stroke + i) % 2 == 0)
                thread(i);
        }
        p.restore();
    }
}

// The hosting service's logo for the upload dialog: a weather vane against
// a round patch of sky, with the service's name beneath.
void HostingLogo(QPainter& p) {
    const QPointF centre(48, 40);
    // The gradient's centre lies up and to the left of the disc's, which puts the light there.
    // Where the disc reaches beyond the gradient's radius of 44, it keeps the last colour.
    QRadialGradient sky(centre + QPointF(-10, -12), 44);
    sky.setColorAt(0, QColor(0xd4, 0xec, 0xfc));
    sky.setColorAt(1, QColor(0x4a, 0x9a, 0xe0));
    p.setPen(QPen(QColor(0x2b, 0x6c, 0xb0), 1.5));
    p.setBrush(sky);
    p.drawEllipse(centre, 36, 36);

    // A cloud low on the left, behind the vane.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 220));
    p.drawEllipse(QPointF(30, 56), 10, 7);
    p.drawEllipse(QPointF(40, 52), 10, 9);
    p.drawEllipse(QPointF(50, 57), 9, 6);

    // Mast, compass arms and the arrow turned into the wind.
    const QColor iron(0x1f, 0x2d, 0x3d);
    p.setPen(QPen(iron, 2.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(48, 26), QPointF(48, 72));
    p.setPen(QPen(iron, 1.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(36, 50), QPointF(60, 50));
    QPainterPath arrow;
    // The outline is symmetrical about y 26, the top of the mast, with the point on the right and
    // a notched tail on the left.
    arrow.moveTo(76, 26);
    arrow.lineTo(64, 19);
    arrow.lineTo(64, 24);
    arrow.lineTo(28, 24);
    arrow.lineTo(22, 18);
    arrow.lineTo(24, 26);
    arrow.lineTo(22, 34);
    arrow.lineTo(28, 28);
    arrow.lineTo(64, 28);
    arrow.lineTo(64, 33);
    arrow.closeSubpath();
    p.setPen(QPen(iron, 1));
    p.setBrush(QColor(0xf6, 0xc4, 0x3c));
    p.drawPath(arrow);
    p.setBrush(iron);
    // The hub covers the spot where the mast meets the arrow, so it is drawn after both.
    p.drawEllipse(QPointF(48, 26), 3, 3);

    const QString name = "Skyvane";
    // Fitted to 90 of the picture's 96 pixels. The text box starts at y 78, just below the disc
    // and its outline.
    p.setFont(FittingFont(name, 90, 18, true));
    p.setPen(QColor(0x1e, 0x4f, 0x8c));
    p.drawText(QRectF(0, 78, 96, 18), Qt::AlignCenter, name);
}

} // namespace

int main(int argc, char** argv) {
    // Qt needs the application object before fonts can be used, and several drawings contain text.
    QGuiApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("resources");
    // The style size is the one the shared page frame is laid out for; the tool size is also the
    // width by which the redo arrow is mirrored.
    const QSize style(96, 57), tool(24, 24);
    bool ok = true;
    // Save stands on the right of &=, which does not short-circuit, so later pictures are still
    // drawn after one has failed.
    ok &= Save(folder, "style-simple-text.png", style, SimpleText);
    ok &= Save(folder, "style-two-columns.png", style, TwoColumns);
    ok &= Save(folder, "style-text-and-picture.png", style, TextAndPicture);
    ok &= Save(folder, "style-pictures-and-text.png", style, PicturesAndText);
    ok &= Save(folder, "style-catalogue.png", style, Catalogue);
    ok &= Save(folder, "style-basket.png", style, Basket);
    ok &= Save(folder, "welcome-shop-window.png", QSize(182, 296), Welcome);
    ok &= Save(folder, "toolbar-open-folder.png", tool, OpenFolder);
    ok &= Save(folder, "toolbar-save-disk.png", tool, SaveDisk);
    ok &= Save(folder, "toolbar-cut-scissors.png", tool, Scissors);
    ok &= Save(folder, "toolbar-copy-sheets.png", tool, CopySheets);
    ok &= Save(folder, "toolbar-paste-clipboard.png", tool, PasteClipboard);
    ok &= Save(folder, "toolbar-undo-arrow.png", tool, UndoArrow);
    ok &= Save(folder, "toolbar-redo-arrow.png", tool, RedoArrow);
    ok &= Save(folder, "webloom-icon.png", QSize(64, 64), ProgramIcon);
    // The desktop's icon sizes, drawn at each size rather than scaled, so that
    // the large ones stay sharp.
    for (const int size : {48, 128, 256}) {
        ok &= Save(folder, QString("webloom-icon-%1.png").arg(size), QSize(size, size),
                   [size](QPainter& p) {
                       // Divides by 64.0 rather than 64: with integers, 48 / 64 would be 0 and the
                       // icon would vanish, instead of being drawn at 0.75.
                       p.scale(size / 64.0, size / 64.0);
                       ProgramIcon(p);
                   });
    }
    // The pictures drawn on the page, and each again at twice the pixels
    // ("name@2x.png") for screens of a higher scale.
    const struct {
        // One row for each picture: the file name without its ending, the size in plain pixels,
        // which has to match the numbers inside the drawing, and the drawing itself.
        const char* name;
        QSize size;
        void (*draw)(QPainter&);
    } onPage[] = {
        {"sample-picture", QSize(300, 150), SamplePicture},
        {"sample-banner", QSize(640, 60), SampleBanner},
        {"catalogue-add-product", QSize(233, 28), AddProductBanner},
        {"sample-product", QSize(78, 66), SampleProduct},
        {"basket-empty", QSize(212, 117), EmptyBasket},
        {"click-box", QSize(233, 28), EditProductBox},
    };
    for (const auto& picture : onPage) {
        ok &= Save(folder, QString("%1.png").arg(picture.name), picture.size, picture.draw);
        // The image has twice the width and height, and the painter is scaled by 2 before the same
        // drawing runs. A 300 by 150 picture becomes 600 by 300 with an unchanged layout, its
        // shapes and text drawn at the finer resolution.
        ok &= Save(folder, QString("%1@2x.png").arg(picture.name), picture.size * 2,
                   [&picture](QPainter& p) {
                       p.scale(2, 2);
                       picture.draw(p);
                   });
    }
    ok &= Save(folder, "hosting-logo.png", QSize(96, 96), HostingLogo);
    // A single failed picture makes the exit status 1, so a calling script can notice it.
    return ok ? 0 : 1;
}
