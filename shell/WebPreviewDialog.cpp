/*
 * Shows the address of a site just uploaded and opens it on request. The constructor settles
 * address_ from the hosting settings; when that is empty, the address line becomes an input, and a
 * click on Preview checks the text, stores it in the site's settings and then opens it. An empty
 * address_ is therefore the sign that the user must still type one. A caller that passes a
 * function also gets a button that runs it instead of opening the address.
 */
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

namespace {

const char kAddressShown[] = "The URL (or Web &address) of your site is:";

} // namespace

// Members are initialised in the order the class declares them, and addressLine_ is filled from
// address_, so address_ must stay declared before it.
CWebPreviewDialog::CWebPreviewDialog(const QString& siteFolder,
                                     const platform::HostingSettings& hosting,
                                     const QString& siteName, std::function<void()> previewHere,
                                     QWidget* parent)
    : QDialog(parent), siteFolder_(siteFolder),
      address_(hosting.isServiceHost ? platform::GetPublishedAddress(siteName)
                                     : hosting.siteAddress),
      previewHere_(std::move(previewHere)), addressIntro_(MakeParagraph(kAddressShown, this)),
      addressLine_(new QLineEdit(address_, this)) {
    setWindowTitle("Web Site Preview");

    // Read-only but selectable, so that the address can be copied; typed
    // only when another host's address is not known yet.
    addressLine_->setObjectName("address");
    addressLine_->setReadOnly(!address_.isEmpty());
    addressIntro_->setBuddy(addressLine_);
    // A host called "R&D" is put in as "R&&D", which the label draws as "R&D". The replacement
    // works on a copy because hosting is const.
    if (address_.isEmpty()) {
        // The host's own '&', if any, is shown, not taken for the mnemonic.
        addressIntro_->setText("Please enter the web &address " +
                               QString(hosting.host).replace('&', "&&") +
                               " shows your site at, such as https://www.yourshop.co.uk/. It is "
                               "kept with the site for the next time.");
        addressLine_->setPlaceholderText("https://");
    }

    auto* preview = new QPushButton("&Preview", this);
    preview->setObjectName("previewButton");
    // Return in the address line presses this button too.
    preview->setDefault(true);
    connect(preview, &QPushButton::clicked, this, [this] { OnPreview(); });
    auto* cancel = new QPushButton("&Cancel", this);
    cancel->setObjectName("cancelButton");
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(preview);
    // The member is tested, not the parameter, which was moved from above and may be empty by now.
    if (previewHere_) {
        auto* here = new QPushButton("Preview on this c&omputer", this);
        here->setObjectName("previewHereButton");
        here->setToolTip("Shows the web pages just sent, from this computer");
        connect(here, &QPushButton::clicked, this, [this] { OnPreviewHere(); });
        buttons->addWidget(here);
    }
    buttons->addWidget(cancel);

    auto* layout = new QVBoxLayout(this);
    if (hosting.isServiceHost) {
        layout->addWidget(
            MakeParagraph("Your Web site has been successfully uploaded to the Internet, "
                          "and is ready to view - click \"Preview\" to visit your new "
                          "site.",
                          this));
    } else {
        layout->addWidget(MakeParagraph("Your Web site has been successfully uploaded to " +
                                            hosting.host +
                                            " - click \"Preview\" to visit your site.",
                                        this));
    }
    layout->addWidget(addressIntro_);
    layout->addWidget(addressLine_);
    layout->addWidget(MakeParagraph(
        hosting.isServiceHost
            ? QString("(If our server is busy, there may be a brief set-up delay - if "
                      "your page isn't available immediately, try reloading after a "
                      "few seconds.)")
            : "(If " + hosting.host +
                  " takes a while to put new pages online, try reloading after a few seconds.)",
        this));
    layout->addStretch();
    layout->addLayout(buttons);
    resize(420, 220);
}

// Both preview buttons accept the dialog, so 1 does not tell which of them was used.
int CWebPreviewDialog::DoModal() {
    return platform::RunModal(*this) == QDialog::Accepted ? 1 : 0;
}

// Reached only from the button that is made when previewHere_ is set; calling an empty
// std::function would throw. The dialog is accepted first, so that it is out of the way when the
// pages are shown.
void CWebPreviewDialog::OnPreviewHere() {
    accept();
    previewHere_();
}

// Text is asked for only while address_ is empty, and refused text keeps the dialog open for
// another try.
void CWebPreviewDialog::OnPreview() {
    if (address_.isEmpty() && !KeepTypedAddress())
        return;
    platform::ShellOpen(QUrl(address_));
    accept();
}

// Refused text changes nothing: address_ stays empty, so the next click on Preview comes here
// again. Blanks around the text are dropped before the check.
bool CWebPreviewDialog::KeepTypedAddress() {
    const QString typed = addressLine_->text().trimmed();
    if (!platform::IsWebAddress(typed)) {
        platform::MessageBox("The site address must be a web address that starts with http:// or "
                             "https://, such as https://www.yourshop.co.uk/.");
        addressLine_->setFocus();
        return false;
    }
    // From here on the dialog looks as if the address had been known from the start: read-only,
    // under the usual introduction.
    address_ = typed;
    addressLine_->setText(address_);
    addressLine_->setReadOnly(true);
    addressIntro_->setText(kAddressShown);
    const QString error = platform::WriteSiteHosting(siteFolder_, {{"SiteAddress", address_}});
    // The site is online all the same: it opens, and the address is asked
    // for again next time.
    if (!error.isEmpty())
        platform::MessageBox("The site address could not be kept in " +
                             platform::SiteSettingsFile(siteFolder_) + ":\n" + error);
    return true;
}
