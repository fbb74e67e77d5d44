#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;

// Where and how sites are uploaded, for users whose web host is not the
// hosting service the program knows: kept in the program's settings.
class CHostingSettingsDialog : public QDialog {
    Q_OBJECT

public:
    explicit CHostingSettingsDialog(QWidget* parent = nullptr);

    // 1 after OK (the settings were stored), 0 after Cancel (nothing changed).
    int DoModal();

private:
    void Load();
    void OnOK();

    // All owned by the dialog.
    QLineEdit* hostBox_;
    QLineEdit* portBox_;
    QLineEdit* userBox_;
    QLineEdit* folderBox_;
    QComboBox* tlsBox_;
    QCheckBox* passiveBox_;
    QLineEdit* timeoutBox_;
    QLineEdit* siteAddressBox_;
};
