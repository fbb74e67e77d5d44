/*
 * Asks for a site name and remembers the last one that passed the checks. DoModal may be run again
 * on the same object, and each showing starts from the remembered name. OK tests the text and
 * either stores it and closes, or shows a message and stays open. GetSiteName therefore gives a
 * name that passed, or an empty one before the first.
 */
#include "shell/SiteNamePicker.h"

#include "platform/DialogButtons.h"

#include "platform/Hosting.h"
#include "platform/Log.h"
#include "platform/Modal.h"
#include "shell/PageNames.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

CQXSiteNamePicker::CQXSiteNamePicker(QWidget* parent)
    : QDialog(parent), nameBox_(new QLineEdit(this)) {
    setWindowTitle("Web Site Name");

    auto* intro = new QLabel("Please enter a short name for your Web site - if you have already "
                             "signed up with Skyvane, you should use your account name.",
                             this);
    intro->setWordWrap(true);
    auto* note = new QLabel("Your site's name determines its Web address: for example, a site "
                            "called camels would be found at " +
                                platform::GetPublishedAddress("camels"),
                            this);
    note->setWordWrap(true);
    // Lets the user select the example address and copy it.
    note->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* label = new QLabel("&Name", this);
    nameBox_->setObjectName("siteName");
    nameBox_->setMaxLength(128);
    // Gives the label's shortcut letter, N, a target: it moves the focus to the box.
    label->setBuddy(nameBox_);

    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(label);
    nameRow->addWidget(nameBox_, 1);
    QHBoxLayout* buttons = MakeButtonRow(*this, [this] { OnOK(); });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addWidget(note);
    layout->addLayout(nameRow);
    layout->addLayout(buttons);
    resize(320, 200);
}

int CQXSiteNamePicker::DoModal() {
    platform::WriteLog("  SiteName dialog initialised");
    // Set on every showing, so text left from an abandoned one is replaced by the last accepted
    // name, or by nothing before the first.
    nameBox_->setText(QString::fromStdString(siteName_));
    nameBox_->setFocus();
    return platform::RunModal(*this);
}

void CQXSiteNamePicker::OnOK() {
    const std::string name = nameBox_->text().toStdString();
    // Tested before the letters, so that an empty box gets a message of its own. Both refusals
    // return without accept(), which keeps the dialog open.
    if (name.empty()) {
        platform::MessageBox("Please enter a name for the site");
        return;
    }
    if (!IsNameText(name)) {
        platform::MessageBox("Please use letters, numbers, hyphen's and underscores only.");
        return;
    }
    // Taken only now, so a refused name never reaches the caller, even when
    // the user gives up with Escape afterwards.
    siteName_ = name;
    accept();
}
