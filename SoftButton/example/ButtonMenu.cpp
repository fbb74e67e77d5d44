/*
 * Builds a column of three buttons, gives each its pictures from the program's resources through a
 * property bag, and prints hover and click events to standard output. The constructor makes each
 * button with addButton(), which also connects its events, and sets the procedure names and files
 * afterwards. That order works because the click handler reads these settings at the time of the
 * click. A timer later starts the highlights one after another.
 */
#include "ButtonMenu.h"

#include "SoftButton.h"

#include <QFile>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

#include <cstdio>

namespace {

// The property bag a host would have saved for one button.
QVariantMap savedPictures(const QString& key) {
    // A picture that cannot be opened still gets its key in the bag, with an empty value.
    const auto png = [&](const QString& look) {
        QFile file(QStringLiteral(":/pictures/%1-%2.png").arg(key, look));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    QVariantMap bag;
    bag.insert(QStringLiteral("MouseOffPicture"), png(QStringLiteral("off")));
    bag.insert(QStringLiteral("MouseOnPicture"), png(QStringLiteral("on")));
    bag.insert(QStringLiteral("MouseDownPicture"), png(QStringLiteral("down")));
    for (int step = 1; step <= 5; ++step)
        bag.insert(QStringLiteral("Highlight%1").arg(step),
                   png(QStringLiteral("highlight%1").arg(step)));
    return bag;
}

} // namespace

ButtonMenu::ButtonMenu(QWidget* parent) : QWidget(parent), m_out(stdout) {
    setWindowTitle(QStringLiteral("Soft button example"));
    // Constructing it with this widget also installs it as the widget's layout, which addButton()
    // relies on when it calls layout().
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Move over the buttons and click them.")));

    SoftButton* home = addButton(QStringLiteral("home"), QStringLiteral("Home"));
    home->setAfterProc(QStringLiteral("ShowWelcome"));

    SoftButton* shop = addButton(QStringLiteral("shop"), QStringLiteral("Shop"));
    shop->setBeforeProc(QStringLiteral("LoadCatalogue"));
    shop->setDuringProc(QStringLiteral("PlayShopVideo"));
    shop->setDuringProcEndsVideo(true);
    shop->MainFileNames()->append(QStringLiteral("catalogue.xml"));
    shop->MainFileNames()->append(QStringLiteral("shop.avi"));

    SoftButton* basket = addButton(QStringLiteral("basket"), QStringLiteral("Basket"));
    basket->setBeforeProc(QStringLiteral("CountItems"));
    basket->MainFileNames()->append(QStringLiteral("basket.xml"));

    layout->addStretch();
    // Draw the eye to the menu once it is up.
    QTimer::singleShot(500, this, &ButtonMenu::highlightInTurn);
}

SoftButton* ButtonMenu::addButton(const QString& key, const QString& label) {
    auto* button = new SoftButton(this);
    // A failed read is only reported; the button is still added and connected.
    if (!button->readProperties(savedPictures(key)))
        m_out << label << ": some pictures are missing" << Qt::endl;
    layout()->addWidget(button);
    m_buttons.append(button);

    // The label is captured by value, because the parameter is a reference that may be gone when
    // the event arrives.
    connect(button, &SoftButton::Hover, this, [this, label](bool start) {
        m_out << label << (start ? ": hover starts" : ": hover ends") << Qt::endl;
    });
    connect(button, &SoftButton::Click, this, [this, label, button] {
        m_out << label << ": click";
        if (!button->BeforeProc().isEmpty())
            m_out << ", before " << button->BeforeProc();
        if (!button->DuringProc().isEmpty())
            m_out << ", during " << button->DuringProc()
                  << (button->DuringProcEndsVideo() ? " (ends the video)" : "");
        if (!button->AfterProc().isEmpty())
            m_out << ", after " << button->AfterProc();
        const QStringList files = button->MainFileNames()->names();
        if (!files.isEmpty())
            m_out << ", files " << files.join(QStringLiteral(", "));
        m_out << Qt::endl;
    });
    return button;
}

void ButtonMenu::highlightInTurn() {
    int delay = 0;
    for (SoftButton* button : std::as_const(m_buttons)) {
        // The three buttons start 0, 400 and 800 ms after this call. With the button as the
        // context object, the call is dropped if the button is destroyed first.
        QTimer::singleShot(delay, button, &SoftButton::StartHighlighting);
        delay += 400;
    }
}
