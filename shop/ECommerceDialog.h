#pragma once

#include <QDialog>
#include <QtGlobal>
#include <string>

class QCheckBox;
class QLineEdit;

// Takes the shop's company name, the address that orders are sent to,
// whether customers may pay by PayPal and the delivery charge of an order.
// The basket keeps one for its whole life; even a cancelled showing leaves
// its text for the next one.
class CECommerceDialog : public QDialog {
    Q_OBJECT

public:
    explicit CECommerceDialog(QWidget* parent = nullptr);

    // 1 for OK, 0 otherwise; either way the fields are kept (UTF-8), but only
    // OK means they are to be used.
    int DoModal();

    const std::string& GetCompanyName() const { return companyName_; }
    void SetCompanyName(const std::string& companyName) { companyName_ = companyName; }
    const std::string& GetAddress() const { return address_; }
    void SetAddress(const std::string& address) { address_ = address; }
    bool GetPayPal() const { return payPal_; }
    void SetPayPal(bool payPal) { payPal_ = payPal; }
    // Whole pence; 0 is free delivery.
    qint64 GetPostage() const { return postagePence_; }
    void SetPostage(qint64 pence) { postagePence_ = pence; }

    // Cancel, Escape and the window's close button keep what was typed.
    void reject() override;

private:
    void OnOK();
    void StoreFields();
    // The delivery charge as typed, in whole pence, or the message why not.
    bool ReadPostage(qint64& pence, QString& message) const;

    std::string companyName_;
    std::string address_;
    bool payPal_ = false;
    qint64 postagePence_ = 0;
    QLineEdit* companyNameBox_; // owned by the dialog
    QLineEdit* addressBox_;     // owned by the dialog
    QCheckBox* payPalBox_;      // owned by the dialog
    QLineEdit* postageBox_;     // owned by the dialog
};
