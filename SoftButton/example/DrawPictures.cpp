// Draws the example's button pictures. The PNG files it writes are kept beside
// the example; run it again after changing a drawing:
//
//   cmake --build <build> --target softbutton_draw_pictures
//   cd SoftButton/example
//   QT_QPA_PLATFORM=offscreen <build>/SoftButton/example/softbutton_draw_pictures pictures
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QString>

#include <cstdio>

namespace {

const QSize kSize(128, 36);

// The colours and label offset of one button state. drawButton() fills it by position, so the
// order of the fields matters.
struct Look {
    QColor face;
    QColor edge;
    QColor label;
    int labelShift = 0; // pixels down and right, for the pressed look
};

// Moves each channel in a straight line from `from` (amount 0) to `to` (amount 1). Alpha is not
// mixed; the result is opaque.
QColor mix(const QColor& from, const QColor& to, double amount) {
    return QColor::fromRgbF(float(from.redF() + (to.redF() - from.redF()) * amount),
                            float(from.greenF() + (to.greenF() - from.greenF()) * amount),
                            float(from.blueF() + (to.blueF() - from.blueF()) * amount));
}

QImage draw(const QString& label, const Look& look) {
    QImage image(kSize, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels, and the corners outside the rounded rectangle are never
    // painted.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(look.edge, 2));
    painter.setBrush(look.face);
    // The 2-pixel pen is centred on the outline, so an inset of 1 keeps the whole edge inside the
    // image.
    painter.drawRoundedRect(QRectF(1, 1, kSize.width() - 2, kSize.height() - 2), 8, 8);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(15);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(look.label);
    painter.drawText(QRect(QPoint(look.labelShift, look.labelShift), kSize), Qt::AlignCenter,
                     label);
    return image;
}

// The folder must exist already, as saving does not create it.
bool save(const QImage& image, const QDir& folder, const QString& name) {
    const QString path = folder.filePath(name + QStringLiteral(".png"));
    if (!image.save(path)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    return true;
}

bool drawButton(const QDir& folder, const QString& key, const QString& label) {
    const QColor paper(0xec, 0xf0, 0xf4);
    const QColor ink(0x2b, 0x3a, 0x4a);
    const QColor blue(0x2b, 0x6c, 0xb0);
    const QColor gold(0xf2, 0xb7, 0x2f);
    const QColor rim(0x9a, 0xa8, 0xb6);

    bool ok = save(draw(label, {paper, rim, ink}), folder, key + "-off");
    // Unlike &&, this still runs the call after an earlier failure, so one bad file does not keep
    // the others from being written.
    ok &= save(draw(label, {blue, blue.darker(130), Qt::white}), folder, key + "-on");
    ok &= save(draw(label, {blue.darker(140), blue.darker(180), Qt::white, 1}), folder,
               key + "-down");
    // The highlight climbs from the off look towards gold.
    for (int step = 1; step <= 5; ++step) {
        // Gives 0.2, 0.4, 0.6, 0.8 and 1.0: the first step already differs from the off look, and
        // the fifth is full gold.
        const double amount = step / 5.0;
        const Look look{mix(paper, gold, amount), mix(rim, gold.darker(130), amount), ink};
        ok &= save(draw(label, look), folder, key + QStringLiteral("-highlight%1").arg(step));
    }
    return ok;
}

} // namespace

int main(int argc, char** argv) {
    // Drawing text needs the application object for its fonts, even though no window is shown.
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        // Wrong usage exits with 2, which sets it apart from the 1 returned when a picture could
        // not be written.
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    bool ok = drawButton(folder, QStringLiteral("home"), QStringLiteral("Home"));
    ok &= drawButton(folder, QStringLiteral("shop"), QStringLiteral("Shop"));
    ok &= drawButton(folder, QStringLiteral("basket"), QStringLiteral("Basket"));
    return ok ? 0 : 1;
}
