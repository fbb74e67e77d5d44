#pragma once

#include <QDialog>
#include <QString>

class QLineEdit;

// Says where the preview of the site is served when no browser could be
// opened, with the address ready to copy into a browser by hand.
class CPreviewAddressDialog : public QDialog {
    Q_OBJECT

public:
    explicit CPreviewAddressDialog(const QString& address, QWidget* parent = nullptr);

    int DoModal();

private:
    void OnCopy();

    const QString address_;
    QLineEdit* addressLine_; // owned by the dialog
};
