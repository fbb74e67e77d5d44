#include "shop/ECommerceDialog.h"

#include "model/FileText.h"
#include "platform/DialogButtons.h"
#include "platform/Hosting.h"
#include "platform/Modal.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

CECommerceDialog::CECommerceDialog(QWidget* parent)
    : QDialog(parent), companyNameBox_(new QLineEdit(this)), addressBox_(new QLineEdit(this)) {
    setWindowTitle("E-Commerce Details");

    companyNameBox_->setObjectName("companyName");
    addressBox_->setObjectName("address");
    auto* companyLabel = new QLabel("Company &name", this);
    companyLabel->setBuddy(companyNameBox_);
    auto* addressLabel = new QLabel("&Email address", this);
    addressLabel->setBuddy(addressBox_);
    auto* companyRow = new QHBoxLayout;
    companyRow->addWidget(companyLabel);
    companyRow->addWidget(companyNameBox_, 1);
    auto* addressRow = new QHBoxLayout;
    addressRow->addWidget(addressLabel);
    addressRow->addWidget(addressBox_, 1);

    auto* separator = new QFrame(this);
    separator->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    QHBoxLayout* buttons = MakeButtonRow(
        *this, [this] { OnOK(); }, true);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(MakeParagraph("Please enter your company name - this will be used in the "
                                    "confirmation emails sent out when a customer places an order "
                                    "through your site's shopping basket. (If you have no company "
                                    "name, you may leave this blank.)",
                                    this));
    layout->addLayout(companyRow);
    // Every site gets its own host under the hosting domain.
    layout->addWidget(
        MakeParagraph("Please enter an email address for customer orders to be sent to "
                      "(eg. orders@yoursitename." +
                          platform::GetHostingDomain() + ").",
                      this));
    layout->addLayout(addressRow);
    layout->addLayout(buttons);
    layout->addWidget(separator);
    layout->addWidget(
        MakeParagraph("(Note that you can change these details at any time by viewing "
                      "the Shopping Basket page and clicking \"Edit E-Commerce Details\" "
                      "on the edit menu.)",
                      this));
    resize(420, 300);
}

int CECommerceDialog::DoModal() {
    companyNameBox_->setText(QString::fromStdString(companyName_));
    addressBox_->setText(QString::fromStdString(address_));
    companyNameBox_->setFocus();
    return platform::RunModal(*this) == QDialog::Accepted ? 1 : 0;
}

void CECommerceDialog::reject() {
    StoreFields();
    QDialog::reject();
}

void CECommerceDialog::OnOK() {
    if (CannotBeStoredInAttribute(companyNameBox_->text()) ||
        CannotBeStoredInAttribute(addressBox_->text())) {
        platform::MessageBox(
            "The company name and email address cannot contain double quotes or line breaks.");
        return;
    }
    StoreFields();
    accept();
}

void CECommerceDialog::StoreFields() {
    companyName_ = companyNameBox_->text().toStdString();
    address_ = addressBox_->text().toStdString();
}
