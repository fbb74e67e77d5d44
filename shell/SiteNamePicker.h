#pragma once

#include <QDialog>
#include <string>

class QLineEdit;

// Asks for the name of a new site. The object is kept for the whole of a
// New Site, which may show it several times; the last accepted name stays.
class CQXSiteNamePicker : public QDialog {
    Q_OBJECT

public:
    explicit CQXSiteNamePicker(QWidget* parent);

    // QDialog::Accepted after OK, QDialog::Rejected after Escape.
    int DoModal();
    // The last name accepted with OK (UTF-8); empty before the first.
    std::string GetSiteName() const { return siteName_; }

private:
    void OnOK();

    std::string siteName_;
    QLineEdit* nameBox_; // owned by the dialog
};
