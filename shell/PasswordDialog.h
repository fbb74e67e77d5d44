#pragma once

#include "platform/Hosting.h"

#include <QDialog>
#include <functional>
#include <string>

class QHBoxLayout;
class QLineEdit;

// Asks for the password of the site's hosting account before an upload, or
// before checking the server. For the hosting service it also offers the
// sign-up page and a new site name to users without an account; for another
// host it names the account and the host. An SFTP login with a key file asks
// for the key's passphrase instead, and asks nothing for a key without one.
class CPasswordDialog : public QDialog {
    Q_OBJECT

public:
    // What the login is for, which the dialog's words and button say.
    enum class Purpose { Upload, CheckServer };

    // hosting: the site's settings. siteName is asked whenever the name is
    // needed, since renameSite may change it while the dialog is open.
    CPasswordDialog(const platform::HostingSettings& hosting, std::function<std::string()> siteName,
                    std::function<void()> renameSite, Purpose purpose = Purpose::Upload,
                    QWidget* parent = nullptr);
    ~CPasswordDialog() override;

    // 1 after "Upload" (or "Check"), 0 after Cancel.
    int DoModal();
    // The password (or passphrase) typed, "" when none was asked; the dialog
    // forgets it, so a second call gives "".
    std::string TakePassword();

    void reject() override;

private:
    QHBoxLayout* MakeServiceAccountPart();
    void OnSignUp();
    void OnUpload();
    void Forget();

    std::function<std::string()> siteName_;
    std::function<void()> renameSite_;
    std::string password_;
    QLineEdit* passwordBox_ = nullptr; // owned by the dialog; null when nothing is asked
};
