/*
 * Shows a modal form for a product's name, order code and price, and keeps what was accepted in
 * plain fields that outlive each showing. DoModal() copies the fields into the boxes; OnOK()
 * checks the boxes and copies them back only when everything passes. OnDeleteProduct() is the
 * other way out: it empties the fields, raises the delete flag and also closes with an accepted
 * result. A caller that gets 1 must therefore look at IsDeleteRequested() before using the values.
 */
#include "shop/ProductDialog.h"

#include "model/FileText.h"
#include "platform/DialogButtons.h"
#include "platform/Modal.h"
#include "shop/AmountText.h"
#include "shop/Price.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

using shop::AmountReading;
using shop::FormatAmount;
using shop::kPerPenny;

const char kFractionOfPenny[] =
    "The smallest unit of currency allowed is \u00a30.01.\nPlease re-enter price.";
const char kCannotBeStored[] =
    "Product names and codes cannot contain double quotes or line breaks.";

// The same limit as the published shop's: a price above it is never taken.
QString TooHighMessage() {
    // kMostPence counts pence while FormatAmount() takes ten-thousandths of a pound, hence the
    // factor: 999,999,999 pence stand for 9,999,999.99 pounds.
    return "The highest price a product can have is \u00a3" +
           FormatAmount(shop::kMostPence * kPerPenny) + ".\nPlease re-enter price.";
}

QString NotAnAmountMessage() {
    // 99900 ten-thousandths of a pound is 9.99, the same example as the hint under the price box.
    return "Please enter the price as an amount of money, such as " + FormatAmount(99900) +
           "; it cannot be negative.";
}

} // namespace

CProductDialog::CProductDialog(QWidget* parent)
    : QDialog(parent), nameBox_(new QLineEdit(this)), codeBox_(new QLineEdit(this)),
      priceBox_(new QLineEdit(this)) {
    setWindowTitle("Product Information");

    nameBox_->setObjectName("productName");
    codeBox_->setObjectName("productCode");
    priceBox_->setObjectName("price");
    auto* nameLabel = new QLabel("Product &Name", this);
    nameLabel->setBuddy(nameBox_);
    auto* codeLabel = new QLabel("Product &Order Code", this);
    codeLabel->setBuddy(codeBox_);
    auto* priceLabel = new QLabel("&Price", this);
    priceLabel->setBuddy(priceBox_);

    // Typing after a delete request takes it back.
    for (QLineEdit* box : {nameBox_, codeBox_, priceBox_})
        connect(box, &QLineEdit::textEdited, this, [this] { deleteRequested_ = false; });

    // Column 0 holds the labels and column 1 the pound sign, so the price box sits in column 2
    // while the other boxes and hints span both. Only column 2 stretches, which keeps the sign
    // next to its box.
    auto* fields = new QGridLayout;
    fields->addWidget(nameLabel, 0, 0);
    fields->addWidget(nameBox_, 0, 1, 1, 2);
    fields->addWidget(codeLabel, 1, 0);
    fields->addWidget(codeBox_, 1, 1, 1, 2);
    fields->addWidget(MakeParagraph("(A product order code will be generated automatically if this "
                                    "field is left blank.)",
                                    this),
                      2, 1, 1, 2);
    fields->addWidget(priceLabel, 3, 0);
    fields->addWidget(new QLabel("\u00a3 ", this), 3, 1);
    fields->addWidget(priceBox_, 3, 2);
    fields->addWidget(
        MakeParagraph("(Enter the price in pounds-and-pence form - eg. 9.99, for nine "
                      "pounds ninety-nine pence.)",
                      this),
        4, 1, 1, 2);
    fields->setColumnStretch(2, 1);

    auto* deleteButton = new QPushButton("&Delete Product", this);
    deleteButton->setObjectName("deleteProduct");
    connect(deleteButton, &QPushButton::clicked, this, [this] { OnDeleteProduct(); });
    // OK runs OnOK(), which calls accept() only after its last check, so a refused entry leaves
    // the dialog open with the typed text in place.
    QHBoxLayout* buttons = MakeButtonRow(
        *this, [this] { OnOK(); }, true);
    // Kept apart from OK, at the other end of the row.
    buttons->insertWidget(0, deleteButton);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(MakeParagraph("This product's description can be edited from the main "
                                    "catalogue-page screen, by clicking on the relevant text box.",
                                    this));
    layout->addStretch();
    layout->addLayout(buttons);
    resize(420, 260);
}

// Refilling the boxes from the fields drops whatever was typed in a cancelled showing. setText()
// does not emit textEdited, so this leaves the delete flag alone.
int CProductDialog::DoModal() {
    nameBox_->setText(QString::fromStdString(name_));
    codeBox_->setText(QString::fromStdString(code_));
    priceBox_->setText(FormatAmount(price_));
    nameBox_->setFocus();
    return platform::RunModal(*this) == QDialog::Accepted ? 1 : 0;
}

void CProductDialog::OnOK() {
    const QString name = nameBox_->text();
    // Spaces around a code are not part of it: the shop would show "A100 "
    // and "A100" as one product.
    const QString code = codeBox_->text().trimmed();
    // The code is tested after trimming. One made only of spaces is empty by now and passes, as an
    // empty code is allowed here.
    if (CannotBeStoredInAttribute(name) || CannotBeStoredInAttribute(code)) {
        platform::MessageBox(kCannotBeStored);
        return;
    }
    qint64 price = 0;
    switch (shop::ReadAmount(priceBox_->text(), price)) {
    case AmountReading::NotAnAmount:
        platform::MessageBox(NotAnAmountMessage());
        return;
    case AmountReading::FractionOfPenny:
        platform::MessageBox(kFractionOfPenny);
        return;
    case AmountReading::TooHigh:
        platform::MessageBox(TooHighMessage());
        return;
    case AmountReading::Amount:
        break;
    }
    // Zero is a valid amount but easily a slip, so any answer other than Yes returns to the form
    // with nothing stored.
    if (price == 0 && platform::MessageBox("Give this product away for nothing?", "",
                                           platform::Buttons::YesNo) != platform::Answer::Yes)
        return;
    // Taken only now, so that Cancel after a refused OK still leaves the
    // values the dialog opened with.
    name_ = name.toStdString();
    code_ = code.toStdString();
    price_ = price;
    // Closes with QDialog::Accepted, which DoModal() turns into 1.
    accept();
}

// Static, so that a deletion can be confirmed without the form being built. An empty name gets a
// question without quotes.
bool CProductDialog::ConfirmDelete(const std::string& called) {
    const std::string question =
        called.empty() ? "Delete this product?" : "Delete the product \"" + called + "\"?";
    return platform::MessageBox(question, "", platform::Buttons::OkCancel) == platform::Answer::Ok;
}

void CProductDialog::OnDeleteProduct() {
    // The product as it was called when the dialog opened, whatever has
    // been typed over it since.
    if (!ConfirmDelete(name_.empty() ? code_ : name_))
        return;
    code_.clear();
    name_.clear();
    price_ = 0;
    // clear() and setText() emit no textEdited, so the handler that takes a delete request back
    // does not run here.
    nameBox_->clear();
    codeBox_->clear();
    priceBox_->setText(FormatAmount(price_));
    deleteRequested_ = true;
    accept();
}
