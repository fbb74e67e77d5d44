/*
 * Lets the user edit four colours in a working copy, colours_, that the caller fills with
 * SetColour and reads back with GetColour. The constructor builds a row of widgets for each
 * colour, and the row's buttons lead to Choose or Offer. Both pass their result to Change, which
 * updates the array and has ShowColours redraw every swatch, contrast text and the sample. Cancel
 * does not restore the array, so the caller should take the colours only when DoModal gives 1.
 */
#include "shell/ColourDialog.h"

#include "platform/Contrast.h"
#include "platform/DialogButtons.h"
#include "platform/Modal.h"

#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {

constexpr QSize kSwatchSize(48, 20);

QPixmap Swatch(platform::ColourRef colour, QSize size, qreal ratio) {
    // The pixmap is sized in device pixels but painted in logical ones: at a ratio of 2, a 48 by
    // 20 swatch holds 96 by 40 pixels and the drawing code still works with 48 by 20.
    QPixmap swatch(size * ratio);
    swatch.setDevicePixelRatio(ratio);
    swatch.fill(platform::ToQColor(colour));
    QPainter painter(&swatch);
    painter.setPen(Qt::gray); // a white swatch on a white dialog still shows
    // An outline drawn with a thin pen reaches one pixel past its rectangle to the right and
    // below, so 48 by 20 is cut to 47 by 19 to keep all four edges inside.
    painter.drawRect(QRect(QPoint(0, 0), size).adjusted(0, 0, -1, -1));
    return swatch;
}

QString Css(platform::ColourRef colour) {
    return platform::ToQColor(colour).name();
}

} // namespace

CColourDialog::CColourDialog(QWidget* parent) : QDialog(parent), sample_(new QLabel(this)) {
    setWindowTitle("Edit Colours");
    auto* grid = new QGridLayout;
    // The rows must exist before the loop below, which places their widgets in the grid. The order
    // of these calls also sets the order in which Tab visits the buttons.
    AddRow(Which::Background, "&Background:", "background");
    AddRow(Which::Text, "&Text:", "text");
    AddRow(Which::Link, "&Links:", "link");
    AddRow(Which::VisitedLink, "&Visited links:", "visited link");
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        const Row& row = rows_[i];
        const int line = static_cast<int>(i);
        grid->addWidget(row.caption, line, 0);
        grid->addWidget(row.swatch, line, 1);
        grid->addWidget(row.change, line, 2);
        if (row.contrast) {
            grid->addWidget(row.warning, line, 3);
            grid->addWidget(row.contrast, line, 4);
            grid->addWidget(row.offer, line, 5);
        }
    }
    grid->setColumnStretch(4, 1);

    sample_->setObjectName("sample");
    sample_->setAutoFillBackground(true);
    sample_->setTextFormat(Qt::RichText);
    sample_->setWordWrap(true);
    sample_->setMargin(12);
    sample_->setMinimumHeight(64);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(MakeParagraph("The colours of every page of your site. Text and links need "
                                    "a contrast of at least 4.5:1 with the background to be easy "
                                    "to read.",
                                    this));
    layout->addLayout(grid);
    layout->addWidget(sample_);
    layout->addLayout(MakeButtonRow(
        *this, [this] { accept(); }, true));
    // Comes last because it writes to the rows and to the sample, which must all be there.
    ShowColours();
}

void CColourDialog::AddRow(Which which, const QString& label, const QString& name) {
    Row& row = rows_[Index(which)];
    // Object names hold no spaces: "visited link" gives "visitedlinkSwatch", "visitedlinkChange"
    // and so on.
    const QString key = QString(name).remove(' ');
    row.swatch = new QLabel(this);
    row.swatch->setObjectName(key + "Swatch");
    row.change = new QPushButton("Change...", this);
    row.change->setObjectName(key + "Change");
    row.change->setAccessibleName("Change " + name + " colour");
    row.caption = new QLabel(label, this);
    row.caption->setBuddy(row.change);
    connect(row.change, &QPushButton::clicked, this, [this, which] { Choose(which); });
    // The background is not measured against itself. Its contrast, warning and offer pointers stay
    // null, and other code tests contrast before it uses any of the three.
    if (which == Which::Background)
        return;
    row.warning = new QLabel(this);
    const int icon = style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, this);
    row.warning->setPixmap(
        style()->standardIcon(QStyle::SP_MessageBoxWarning, nullptr, this).pixmap(icon, icon));
    row.contrast = new QLabel(this);
    row.contrast->setObjectName(key + "Contrast");
    row.offer = new QPushButton("Use a Readable Colour", this);
    row.offer->setObjectName(key + "Readable");
    row.offer->setAccessibleName("Use a readable " + name + " colour");
    connect(row.offer, &QPushButton::clicked, this, [this, which] { Offer(which); });
}

// Sets just the colour named, without taking the visited links along as Change does, so the four
// can be loaded one by one in any order.
void CColourDialog::SetColour(Which which, platform::ColourRef colour) {
    colours_[Index(which)] = colour;
    ShowColours();
}

int CColourDialog::DoModal(Which first) {
    // Set before the dialog is shown; Qt keeps it as the widget to focus once the window becomes
    // active.
    rows_[Index(first)].change->setFocus();
    return platform::RunModal(*this) == QDialog::Accepted ? 1 : 0;
}

void CColourDialog::Choose(Which which) {
    const std::optional<QColor> chosen = platform::GetColour(platform::ToQColor(GetColour(which)));
    if (chosen)
        Change(which, platform::FromQColor(*chosen));
}

void CColourDialog::Offer(Which which) {
    Change(which, platform::NearestReadableColour(GetColour(which), GetColour(Which::Background)));
    // The button goes with the warning; the keys stay on the colour's row.
    rows_[Index(which)].change->setFocus();
}

void CColourDialog::Change(Which which, platform::ColourRef colour) {
    // The comparison has to come before the link colour is overwritten. With both blue, a red link
    // makes visited links red too; with blue and purple, only the link changes. Offer comes
    // through here as well, so a readable link colour carries over in the same way.
    if (which == Which::Link && GetColour(Which::VisitedLink) == GetColour(Which::Link))
        colours_[Index(Which::VisitedLink)] = colour;
    colours_[Index(which)] = colour;
    ShowColours();
}

void CColourDialog::ShowColours() {
    const platform::ColourRef background = GetColour(Which::Background);
    // Every row is redone after any change, because a new background alters the contrast of the
    // other three.
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        const Row& row = rows_[i];
        row.swatch->setPixmap(Swatch(colours_[i], kSwatchSize, devicePixelRatioF()));
        row.swatch->setAccessibleName(platform::ToQColor(colours_[i]).name());
        if (!row.contrast)
            continue;
        const double ratio = platform::ContrastRatio(colours_[i], background);
        const bool readable = ratio >= platform::kReadableContrast;
        QString text = "Contrast " + platform::ContrastText(ratio) + ":1";
        if (!readable)
            text += ", hard to read: 4.5:1 is needed";
        row.contrast->setText(text);
        row.warning->setVisible(!readable);
        row.offer->setVisible(!readable);
        if (!readable) {
            // Worked out from the same two colours as in Offer, so the icon shows the very colour
            // a click will give.
            const platform::ColourRef offered =
                platform::NearestReadableColour(colours_[i], background);
            row.offer->setIcon(QIcon(Swatch(offered, QSize(16, 16), devicePixelRatioF())));
        }
    }
    QPalette palette = sample_->palette();
    // The label fills itself with its palette's Window colour, as autoFillBackground is on.
    palette.setColor(QPalette::Window, platform::ToQColor(background));
    sample_->setPalette(palette);
    // All three colours go into one arg call, which fills each %1 with the text colour, for the
    // plain words and the full stop alike.
    sample_->setText(QString("<span style=\"color:%1\">Your text looks like this,</span> "
                             "<span style=\"color:%2; text-decoration:underline\">a link like "
                             "this</span> <span style=\"color:%1\">and</span> "
                             "<span style=\"color:%3; text-decoration:underline\">a visited "
                             "link like this</span><span style=\"color:%1\">.</span>")
                         .arg(Css(GetColour(Which::Text)), Css(GetColour(Which::Link)),
                              Css(GetColour(Which::VisitedLink))));
}
