/*
 * Shows the preview address in a read-only line, with one button that copies it and one that
 * closes the dialog. The constructor builds everything once, with the dialog as parent, so Qt
 * deletes the widgets with it. DoModal then puts the focus on the address before it runs the
 * dialog.
 */
#include "shell/PreviewAddressDialog.h"

#include "platform/DialogButtons.h"
#include "platform/Modal.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

CPreviewAddressDialog::CPreviewAddressDialog(const QString& address, QWidget* parent)
    : QDialog(parent), address_(address), addressLine_(new QLineEdit(address, this)) {
    setWindowTitle("Preview Site");

    // Read-only but selectable, so that it can be copied by hand as well.
    addressLine_->setObjectName("address");
    addressLine_->setReadOnly(true);
    QLabel* intro = MakeParagraph("Your browser could not be opened. The preview of your site is "
                                  "at this &address: open it in any web browser on this computer.",
                                  this);
    // The & in the paragraph makes Alt+A a shortcut; the buddy is the widget it moves the focus
    // to.
    intro->setBuddy(addressLine_);

    auto* copy = new QPushButton("&Copy address", this);
    copy->setObjectName("copyButton");
    connect(copy, &QPushButton::clicked, this, [this] { OnCopy(); });
    auto* close = new QPushButton("Close", this);
    close->setObjectName("closeButton");
    // Enter in the address line presses this button, not the copying one.
    close->setDefault(true);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(copy);
    buttons->addWidget(close);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addWidget(addressLine_);
    layout->addStretch();
    layout->addLayout(buttons);
    resize(420, 160);
}

int CPreviewAddressDialog::DoModal() {
    // Selected, so that Ctrl+C copies it at once.
    addressLine_->setFocus();
    addressLine_->selectAll();
    return platform::RunModal(*this);
}

void CPreviewAddressDialog::OnCopy() {
    // Takes the stored address, so a partly selected line is still copied whole.
    QGuiApplication::clipboard()->setText(address_);
}
