/*
 * Lets the user edit the order details in a modal dialog and keeps them in plain members between
 * showings. The caller sets the members, DoModal copies them into the boxes, and StoreFields
 * copies the boxes back whether the dialog ends by OK or by cancelling. OnOK puts its checks
 * before that copy, while reject has none. ReadPostage serves both the check and the copy, so the
 * charge is read by the same rules in each.
 */
#include "shop/ECommerceDialog.h"

#include "model/FileText.h"
#include "platform/DialogButtons.h"
#include "platform/Hosting.h"
#include "platform/Modal.h"
#include "shop/AmountText.h"
#include "shop/Price.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// PayPal pays the account that has this address, so it must be one, and
// one that the published basket can name without changing it into more.
bool LooksLikeMailAddress(const QString& address) {
    // Exactly one @ with something on both sides: "a@b" passes, while "@b", "a@" and "a@b@c" fail.
    // Text without an @ gives -1 and fails the first test.
    const int at = address.indexOf('@');
    return at > 0 && at == address.lastIndexOf('@') && at < address.size() - 1 &&
           std::none_of(address.begin(), address.end(),
                        [](QChar c) { return c.isSpace() || QString("?&#/:").contains(c); });
}

} // namespace

// The boxes are created in the order they are shown, which is also the order in which Qt lets Tab
// move through them.
CECommerceDialog::CECommerceDialog(QWidget* parent)
    : QDialog(parent), companyNameBox_(new QLineEdit(this)), addressBox_(new QLineEdit(this)),
      payPalBox_(new QCheckBox("Take &payment by PayPal", this)), postageBox_(new QLineEdit(this)) {
    setWindowTitle("E-Commerce Details");

    // Object names let the boxes be found from outside with findChild, so changing one breaks such
    // a lookup.
    companyNameBox_->setObjectName("companyName");
    addressBox_->setObjectName("address");
    payPalBox_->setObjectName("payPal");
    postageBox_->setObjectName("postage");
    auto* companyLabel = new QLabel("Company &name", this);
    // A label cannot take the focus, so its shortcut letter works only through the buddy: Alt+N
    // moves to the company name.
    companyLabel->setBuddy(companyNameBox_);
    auto* addressLabel = new QLabel("&Email address", this);
    addressLabel->setBuddy(addressBox_);
    auto* postageLabel = new QLabel("&Delivery charge", this);
    postageLabel->setBuddy(postageBox_);
    auto* companyRow = new QHBoxLayout;
    companyRow->addWidget(companyLabel);
    companyRow->addWidget(companyNameBox_, 1);
    auto* addressRow = new QHBoxLayout;
    addressRow->addWidget(addressLabel);
    addressRow->addWidget(addressBox_, 1);
    auto* postageRow = new QHBoxLayout;
    postageRow->addWidget(postageLabel);
    postageRow->addWidget(new QLabel("\u00a3 ", this));
    postageRow->addWidget(postageBox_, 1);

    auto* separator = new QFrame(this);
    separator->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    // The OK button runs OnOK instead of accept(), so the dialog can stay open when a check fails.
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
    layout->addWidget(payPalBox_);
    layout->addWidget(MakeParagraph("(Customers then pay on PayPal's own pages, by card or with "
                                    "their PayPal account. The money goes to the PayPal account "
                                    "of the email address above.)",
                                    this));
    layout->addLayout(postageRow);
    layout->addWidget(MakeParagraph("(Added once to every order, in pounds-and-pence form - eg. "
                                    "3.50. Enter 0 for free delivery.)",
                                    this));
    layout->addLayout(buttons);
    layout->addWidget(separator);
    layout->addWidget(
        MakeParagraph("(Note that you can change these details at any time by viewing "
                      "the Shopping Basket page and clicking \"Edit E-Commerce Details\" "
                      "on the edit menu.)",
                      this));
    resize(420, 400);
}

int CECommerceDialog::DoModal() {
    // The boxes are filled anew at each showing, so values set since the last one replace the text
    // left in them.
    companyNameBox_->setText(QString::fromStdString(companyName_));
    addressBox_->setText(QString::fromStdString(address_));
    payPalBox_->setChecked(payPal_);
    // Amounts are counted in a unit of which kPerPenny make one penny, hence the multiplication
    // here and the division in ReadPostage.
    postageBox_->setText(shop::FormatAmount(postagePence_ * shop::kPerPenny));
    companyNameBox_->setFocus();
    return platform::RunModal(*this) == QDialog::Accepted ? 1 : 0;
}

void CECommerceDialog::reject() {
    // Nothing is checked on this way out, so the members may hold an address that OnOK would turn
    // down. Callers must look at DoModal's result before they use them.
    StoreFields();
    QDialog::reject();
}

// Sets pence and returns true, or sets message and returns false; the other output is left as the
// caller had it.
bool CECommerceDialog::ReadPostage(qint64& pence, QString& message) const {
    const QString typed = postageBox_->text();
    if (typed.trimmed().isEmpty()) {
        pence = 0; // nothing typed is no charge
        return true;
    }
    qint64 amount = 0;
    switch (shop::ReadAmount(typed, amount)) {
    case shop::AmountReading::Amount:
        // An amount with part of a penny has its own case below, so this division drops nothing.
        pence = amount / shop::kPerPenny;
        return true;
    case shop::AmountReading::NotAnAmount:
        message = "Please enter the delivery charge as an amount of money, such as " +
                  shop::FormatAmount(35000) + ", or 0 for free delivery; it cannot be negative.";
        break;
    case shop::AmountReading::FractionOfPenny:
        message = "The smallest unit of currency allowed is \u00a30.01.\nPlease re-enter the "
                  "delivery charge.";
        break;
    case shop::AmountReading::TooHigh:
        message = "The highest delivery charge is \u00a3" +
                  shop::FormatAmount(shop::kMostPence * shop::kPerPenny) +
                  ".\nPlease re-enter the delivery charge.";
        break;
    }
    return false;
}

// The checks run one after another and the first that fails shows its message and returns, with
// the dialog still open and the members unchanged.
void CECommerceDialog::OnOK() {
    if (CannotBeStoredInAttribute(companyNameBox_->text()) ||
        CannotBeStoredInAttribute(addressBox_->text())) {
        platform::MessageBox(
            "The company name and email address cannot contain double quotes or line breaks.");
        return;
    }
    // The address is trimmed as StoreFields will trim it, so the text checked is the text kept.
    // With PayPal off this check is skipped and the address may even be blank.
    if (payPalBox_->isChecked() && !LooksLikeMailAddress(addressBox_->text().trimmed())) {
        platform::MessageBox("To take payment by PayPal, enter the email address of your PayPal "
                             "account as the address for orders.");
        addressBox_->setFocus();
        return;
    }
    qint64 pence = 0;
    QString message;
    if (!ReadPostage(pence, message)) {
        platform::MessageBox(message);
        postageBox_->setFocus();
        // With the whole text selected, the next key typed replaces the refused charge.
        postageBox_->selectAll();
        return;
    }
    // Stored before accept() so that the getters already give the new values when DoModal returns.
    StoreFields();
    accept();
}

void CECommerceDialog::StoreFields() {
    companyName_ = companyNameBox_->text().toStdString();
    // Spaces around an address are never part of it.
    address_ = addressBox_->text().trimmed().toStdString();
    payPal_ = payPalBox_->isChecked();
    // Read into a local so that postagePence_ changes only on success: with 350 stored, cancelling
    // over "abc" keeps 350. An emptied box does count as read, so cancelling over it stores 0.
    qint64 pence = 0;
    QString message;
    // A charge that cannot be read keeps the last one.
    if (ReadPostage(pence, message))
        postagePence_ = pence;
}
