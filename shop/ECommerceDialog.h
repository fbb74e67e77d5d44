#pragma once

#include <QDialog>
#include <string>

class QLineEdit;

// Takes the shop's company name and the address that orders are sent to.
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

    // Cancel, Escape and the window's close button keep what was typed.
    void reject() override;

private:
    void OnOK();
    void StoreFields();

    std::string companyName_;
    std::string address_;
    QLineEdit* companyNameBox_; // owned by the dialog
    QLineEdit* addressBox_;     // owned by the dialog
};
