#pragma once

#include <QDialog>
#include <string>

class QLineEdit;

// Takes a product's name, order code and price, or the wish to delete it.
// The product keeps one for its whole life, so each showing starts from what
// was last accepted.
class CProductDialog : public QDialog {
    Q_OBJECT

public:
    // Asks whether the product, called so when the dialog opened (its name,
    // else its code), is to be deleted.
    static bool ConfirmDelete(const std::string& called);
    explicit CProductDialog(QWidget* parent = nullptr);

    // Shows the dialog with the field values; 1 for OK, 0 for cancel.
    int DoModal();

    // Set when the dialog closed through "&Delete Product".
    bool IsDeleteRequested() const { return deleteRequested_; }
    void ClearDeleteRequest() { deleteRequested_ = false; }

    // UTF-8; the code may be empty after OK (the product then makes one up).
    const std::string& GetCode() const { return code_; }
    void SetCode(const std::string& code) { code_ = code; }
    const std::string& GetName() const { return name_; }
    void SetName(const std::string& name) { name_ = name; }
    // Ten-thousandths of a pound, always whole pence after OK.
    qint64 GetPrice() const { return price_; }
    void SetPrice(qint64 price) { price_ = price; }

private:
    void OnOK();
    void OnDeleteProduct();

    bool deleteRequested_ = false;
    std::string code_;
    std::string name_;
    qint64 price_ = 0;
    QLineEdit* nameBox_;  // owned by the dialog
    QLineEdit* codeBox_;  // owned by the dialog
    QLineEdit* priceBox_; // owned by the dialog
};
