/*
 * Offers two answers as radio buttons that write to choice_, which DoModal returns after OK.
 * DoModal first looks at the application's style picker state, so that has to be settled before
 * the call.
 */
#include "shell/BannerPicker.h"

#include "platform/DialogButtons.h"

#include "model/AppServices.h"
#include "platform/Log.h"
#include "platform/Modal.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

CQXBannerPicker::CQXBannerPicker(QWidget* parent) : QDialog(parent) {
    setWindowTitle("Banner Selection");

    auto* about = new QLabel("A single banner image will be displayed at the top of each of your "
                             "pages, and should typically be your company logo, or an image "
                             "showing the name of your Web page.",
                             this);
    about->setWordWrap(true);
    auto* later = new QLabel("If you don't have a banner image ready, or are unsure about which "
                             "to use; don't worry - you can add or change your banner at any "
                             "time.",
                             this);
    later->setWordWrap(true);

    selectButton_ = new QRadioButton("Select a banner or logo", this);
    selectButton_->setObjectName("selectBanner");
    auto* edit = new QRadioButton("Edit the rest of the page", this);
    edit->setObjectName("editPage");
    // The numbers run against the order on screen: the upper button stores 1, the lower one 0.
    connect(selectButton_, &QRadioButton::clicked, this, [this] { choice_ = SelectBanner; });
    connect(edit, &QRadioButton::clicked, this, [this] { choice_ = EditPage; });

    QHBoxLayout* buttons = MakeButtonRow(*this, [this] { accept(); });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(about);
    layout->addWidget(later);
    layout->addWidget(selectButton_);
    layout->addWidget(edit);
    layout->addLayout(buttons);
    resize(320, 210);
}

int CQXBannerPicker::DoModal() {
    platform::WriteLog("  Banner dialog initialised");
    // The page being made was abandoned; asking about its banner makes no sense.
    if (App().IsStylePickerCancelled())
        return -1;
    // OK without a click returns choice_ as it stands, so it must agree with the button marked on
    // the next line.
    choice_ = SelectBanner;
    selectButton_->setChecked(true);
    // A click on the upper button is dropped if the dialog is then closed without OK. The caller
    // gets 0 in that case, just as when the lower button was chosen and accepted.
    return platform::RunModal(*this) == QDialog::Accepted ? choice_ : EditPage;
}
