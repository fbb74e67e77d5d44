#pragma once

#include "platform/Hosting.h"

#include <QDialog>
#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

// Where and how a site is uploaded, for users whose web host is not the
// hosting service the program knows. With a site open it edits that site's
// own settings (its site.ini); with none, the program's, which are the
// defaults of every site. Only what the user changes is stored, so that the
// rest keeps following the defaults.
class CHostingSettingsDialog : public QDialog {
    Q_OBJECT

public:
    // siteFolder: the open site's folder, empty for the program's settings.
    // checkServer runs once "Check the server" has stored the settings; the
    // button is there only for an open site and a given checkServer.
    CHostingSettingsDialog(const QString& siteFolder, const QString& siteName,
                           std::function<void()> checkServer, QWidget* parent = nullptr);

    // 1 after OK or "Check the server" (the settings were stored), 0 after
    // Cancel (nothing changed).
    int DoModal();

private:
    void Load();
    // Checks what was typed and stores what changed; false keeps the dialog open.
    bool Store();
    void OnOK();
    void OnCheckServer();
    void OnProtocolChanged();
    void OnBrowseKeyFile();
    void ShowProtocol();
    platform::HostingProtocol Protocol() const;

    const QString siteFolder_;
    const std::function<void()> checkServer_;
    platform::HostingSettings loaded_;
    // The user ticked or cleared "Also send the site's own files"; until
    // then an unstored choice follows the host typed.
    bool sendSiteFilesClicked_ = false;
    bool checkServerChosen_ = false;

    // All owned by the dialog.
    QComboBox* protocolBox_;
    QLineEdit* hostBox_;
    QLineEdit* portBox_;
    QLineEdit* userBox_;
    QLineEdit* keyFileBox_;
    QPushButton* browseKeyFile_;
    QLineEdit* folderBox_;
    QCheckBox* passiveBox_;
    QLineEdit* timeoutBox_;
    QLineEdit* siteAddressBox_;
    QCheckBox* sendSiteFilesBox_;
    QPushButton* checkServerButton_;
};
