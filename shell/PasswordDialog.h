#pragma once

#include <QDialog>
#include <functional>
#include <string>

class QLineEdit;

// Asks for the password of the site's hosting account before an upload, and
// offers the sign-up page and a new site name to users without an account.
class CPasswordDialog : public QDialog {
    Q_OBJECT

public:
    // siteName is asked whenever the name is needed, since renameSite may
    // change it while the dialog is open.
    explicit CPasswordDialog(std::function<std::string()> siteName,
                             std::function<void()> renameSite, QWidget* parent = nullptr);
    ~CPasswordDialog() override;

    // 1 after "Upload", 0 after Cancel.
    int DoModal();
    // The password typed; the dialog forgets it, so a second call gives "".
    std::string TakePassword();

    void reject() override;

private:
    void OnSignUp();
    void OnUpload();
    void Forget();

    std::function<std::string()> siteName_;
    std::function<void()> renameSite_;
    std::string password_;
    QLineEdit* passwordBox_; // owned by the dialog
};
