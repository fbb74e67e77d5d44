/*
 * Builds a dialog with two radio buttons and turns the user's answer into one number. A click
 * stores the answer in choice_; DoModal sets the starting answer, runs the dialog and reads
 * choice_ back if it was accepted.
 */
#include "shell/AppStart.h"

#include "platform/DialogButtons.h"

#include "platform/Log.h"
#include "platform/Modal.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

CAppStart::CAppStart(QWidget* parent) : QDialog(parent) {
    setWindowTitle("Welcome to the Webloom");

    auto* picture = new QLabel(this);
    picture->setPixmap(QPixmap(":/bitmaps/welcome-shop-window.png"));
    picture->setFixedSize(182, 296);

    auto* welcome = new QLabel("Welcome to the Webloom, part of The Harbex. This program will "
                               "allow you to create your own Web page and upload it to the "
                               "Internet.",
                               this);
    welcome->setWordWrap(true);
    auto* question = new QLabel("What would you like to do?", this);

    createButton_ = new QRadioButton("Create a new Website", this);
    createButton_->setObjectName("createSite");
    auto* edit = new QRadioButton("Edit an existing Website", this);
    edit->setObjectName("editSite");
    connect(createButton_, &QRadioButton::clicked, this, [this] { choice_ = CreateSite; });
    connect(edit, &QRadioButton::clicked, this, [this] { choice_ = EditSite; });

    auto* right = new QVBoxLayout;
    right->addWidget(welcome);
    right->addSpacing(12);
    right->addWidget(question);
    right->addWidget(createButton_);
    right->addWidget(edit);
    right->addStretch();
    QHBoxLayout* buttons = MakeButtonRow(*this, [this] { accept(); });
    right->addLayout(buttons);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(picture, 0, Qt::AlignTop);
    layout->addLayout(right, 1);
    resize(430, 330);
}

int CAppStart::DoModal() {
    platform::WriteLog("  AppStart dialog initialised");
    // setChecked does not emit clicked, so choice_ has to be set by hand to match the marked
    // button. Setting both here also clears an answer left from an earlier run of the same dialog.
    choice_ = CreateSite;
    createButton_->setChecked(true);
    // After OK this gives 0 or 1. Any other way out gives 2, even if the user had clicked a button
    // first.
    return platform::RunModal(*this) == QDialog::Accepted ? choice_ : kCancelled;
}
