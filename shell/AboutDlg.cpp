/*
 * Lays out the program's icon beside its name, version and description, above a row of buttons.
 * The constructor does all the building; DoModal only runs the finished dialog and passes its
 * result code on.
 */
#include "shell/AboutDlg.h"

#include "platform/DialogButtons.h"

#include "platform/Modal.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle("About Webloom");

    auto* icon = new QLabel(this);
    icon->setPixmap(QPixmap(":/bitmaps/webloom-icon.png"));
    icon->setFixedSize(64, 64);
    auto* name = new QLabel("Webloom", this);
    // This is a copy of the label's font, so the changes show only once setFont hands it back. The
    // size grows by half: 10 points become 15.
    QFont bigger = name->font();
    bigger.setBold(true);
    bigger.setPointSizeF(bigger.pointSizeF() * 1.5);
    name->setFont(bigger);
    auto* version = new QLabel("Version 1.0", this);
    auto* description =
        new QLabel("Builds and publishes a small shop web site, no HTML needed.", this);

    auto* texts = new QVBoxLayout;
    texts->addWidget(name);
    texts->addWidget(version);
    texts->addWidget(description);
    texts->addStretch();
    auto* top = new QHBoxLayout;
    top->addWidget(icon, 0, Qt::AlignTop);
    top->addSpacing(8);
    top->addLayout(texts, 1);
    QHBoxLayout* buttons = MakeButtonRow(*this, [this] { accept(); });
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons);
}

int CAboutDlg::DoModal() {
    return platform::RunModal(*this);
}
