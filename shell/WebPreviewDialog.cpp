#include "shell/WebPreviewDialog.h"

#include "platform/DialogButtons.h"
#include "platform/Modal.h"
#include "platform/ShellOpen.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

CWebPreviewDialog::CWebPreviewDialog(const QString& address, std::function<void()> previewHere,
                                     QWidget* parent)
    : QDialog(parent), address_(address), previewHere_(std::move(previewHere)) {
    setWindowTitle("Web Site Preview");

    // Read-only but selectable, so that the address can be copied.
    auto* addressLine = new QLineEdit(address_, this);
    addressLine->setObjectName("address");
    addressLine->setReadOnly(true);

    auto* preview = new QPushButton("&Preview", this);
    preview->setObjectName("previewButton");
    preview->setDefault(true);
    connect(preview, &QPushButton::clicked, this, [this] { OnPreview(); });
    auto* cancel = new QPushButton("&Cancel", this);
    cancel->setObjectName("cancelButton");
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(preview);
    if (previewHere_) {
        auto* here = new QPushButton("Preview on this c&omputer", this);
        here->setObjectName("previewHereButton");
        here->setToolTip("Shows the web pages just sent, from this computer");
        connect(here, &QPushButton::clicked, this, [this] { OnPreviewHere(); });
        buttons->addWidget(here);
    }
    buttons->addWidget(cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(MakeParagraph("Your Web site has been successfully uploaded to the Internet, "
                                    "and is ready to view - click \"Preview\" to visit your new "
                                    "site.",
                                    this));
    layout->addWidget(MakeParagraph("The URL (or Web address) of your site is:", this));
    layout->addWidget(addressLine);
    layout->addWidget(
        MakeParagraph("(If our server is busy, there may be a brief set-up delay - if "
                      "your page isn't available immediately, try reloading after a "
                      "few seconds.)",
                      this));
    layout->addStretch();
    layout->addLayout(buttons);
    resize(420, 220);
}

int CWebPreviewDialog::DoModal() {
    return platform::RunModal(*this) == QDialog::Accepted ? 1 : 0;
}

void CWebPreviewDialog::OnPreviewHere() {
    accept();
    previewHere_();
}

void CWebPreviewDialog::OnPreview() {
    platform::ShellOpen(QUrl(address_));
    accept();
}
