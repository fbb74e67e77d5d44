/*
 * Collects the password or key passphrase for an upload in a modal dialog whose wording depends on
 * the hosting settings. DoModal runs it; OnUpload copies what was typed into password_ and
 * accepts, and the caller then fetches it once with TakePassword. Forget empties both the string
 * and the box, and is reached from TakePassword, reject and the destructor. The site name and the
 * renaming come from callbacks, which have to stay callable as long as the dialog lives.
 */
#include "shell/PasswordDialog.h"

#include "platform/DialogButtons.h"
#include "platform/Hosting.h"
#include "platform/Modal.h"
#include "platform/ShellOpen.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

namespace {

// Far beyond what hosts give out; the box itself never cuts a pasted
// password short, which would only fail at the server.
constexpr int kMostPasswordCharacters = 1024;

QPushButton* Button(const char* text, const char* name, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    return button;
}

// Overwrites the characters before letting the string go, so that the
// password does not linger in freed memory.
void Wipe(std::string& text) {
    std::fill(text.begin(), text.end(), '\0');
    text.clear();
}

} // namespace

CPasswordDialog::CPasswordDialog(const platform::HostingSettings& hosting,
                                 std::function<std::string()> siteName,
                                 std::function<void()> renameSite, QWidget* parent)
    : QDialog(parent), siteName_(std::move(siteName)), renameSite_(std::move(renameSite)),
      passwordBox_(new QLineEdit(this)) {
    // An SFTP key file is unlocked by its passphrase, which may be empty.
    const bool passphrase =
        hosting.protocol == platform::HostingProtocol::Sftp && !hosting.keyFile.isEmpty();
    // Only the file name goes into the texts below, without its folder.
    const QString keyName = QFileInfo(hosting.KeyFilePath()).fileName();
    auto* layout = new QVBoxLayout(this);
    if (hosting.isServiceHost) {
        setWindowTitle("Upload to Server");
        layout->addLayout(MakeServiceAccountPart());
        layout->addWidget(MakeParagraph(
            "If you have signed up with Skyvane, you will have been given a password - "
            "enter this in the text box below, then click \"Upload\" to upload your site "
            "to the Internet.",
            this));
    } else {
        const QString host = hosting.host;
        // An empty user name falls back to the site name, read once while the dialog is built. The
        // member is called because the parameter has been moved from.
        const QString user =
            hosting.user.isEmpty() ? QString::fromStdString(siteName_()) : hosting.user;
        setWindowTitle("Upload to " + host);
        layout->addWidget(MakeParagraph(
            passphrase
                ? "Enter the passphrase of the key file " + keyName + ", which logs in " + user +
                      " at " + host +
                      ", then click \"Upload\". Leave it empty for a key without one."
                : "Enter the password of " + user + " at " + host + ", then click \"Upload\".",
            this));
    }
    layout->addWidget(MakeParagraph("(Depending on the speed of your connection, and the size and "
                                    "number of the images on your site, this upload may take a few "
                                    "seconds to a few minutes.)",
                                    this));

    passwordBox_->setObjectName("password");
    passwordBox_->setEchoMode(QLineEdit::Password);
    // The file's own '&' is shown, not taken for the mnemonic.
    auto* passwordLabel = new QLabel(
        passphrase ? "&Passphrase of " + QString(keyName).replace('&', "&&") : "&Password", this);
    passwordLabel->setObjectName("passwordLabel");
    passwordLabel->setBuddy(passwordBox_);
    auto* passwordRow = new QHBoxLayout;
    passwordRow->addWidget(passwordLabel);
    passwordRow->addWidget(passwordBox_, 1);

    QPushButton* upload = Button("&Upload", "uploadButton", this);
    // Enter in the password box presses this button.
    upload->setDefault(true);
    connect(upload, &QPushButton::clicked, this, [this] { OnUpload(); });
    QPushButton* cancel = Button("&Cancel", "cancelButton", this);
    // reject is virtual, so this runs the override below, which empties the password before
    // closing, as Escape does.
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(upload);
    buttons->addWidget(cancel);

    layout->addLayout(passwordRow);
    layout->addStretch();
    layout->addLayout(buttons);
    // The service host's dialog is taller to make room for the sign-up part.
    resize(480, hosting.isServiceHost ? 400 : 220);
}

// The sign-up and the renaming for a new account, with the service's logo.
QHBoxLayout* CPasswordDialog::MakeServiceAccountPart() {
    QPushButton* signUp = Button("&Sign Up", "signUpButton", this);
    connect(signUp, &QPushButton::clicked, this, [this] { OnSignUp(); });
    QPushButton* rename = Button("&Rename Site", "renameButton", this);
    // The dialog stays open meanwhile; a later Sign Up asks siteName_ again and so gets the new
    // name.
    connect(rename, &QPushButton::clicked, this, [this] { renameSite_(); });
    // Users whose browser does not start copy the address from here.
    QLabel* direct =
        MakeParagraph("(If your browser does not respond to this button being pressed, "
                      "you may access the Web page directly at " +
                          platform::GetSignUpPage() + ")",
                      this);
    direct->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* account = new QVBoxLayout;
    account->addWidget(MakeParagraph(
        "If you have not signed up with Skyvane, you must do so before uploading, to obtain your "
        "password. Click the \"Sign Up\" button to access Skyvane's Web-based sign-up page. Be "
        "sure to enter your site name in the \"Account Name\" field.",
        this));
    account->addWidget(signUp, 0, Qt::AlignLeft);
    account->addWidget(direct);
    account->addWidget(
        MakeParagraph("Should the sign-up indicate that a site with your chosen name "
                      "already exists, click this button to rename your site.",
                      this));
    account->addWidget(rename, 0, Qt::AlignLeft);
    auto* logo = new QLabel(this);
    logo->setObjectName("logo");
    logo->setPixmap(QPixmap(":/bitmaps/hosting-logo.png"));
    logo->setFixedSize(96, 96);
    // These layouts get no parent widget here; the constructor's addLayout hands them to the
    // dialog.
    auto* top = new QHBoxLayout;
    top->addLayout(account, 1);
    top->addWidget(logo, 0, Qt::AlignTop);
    return top;
}

// Covers an accepted dialog whose password was never taken.
CPasswordDialog::~CPasswordDialog() {
    Forget();
}

int CPasswordDialog::DoModal() {
    passwordBox_->setFocus();
    return platform::RunModal(*this) == QDialog::Accepted ? 1 : 0;
}

std::string CPasswordDialog::TakePassword() {
    // Copied first, since Forget empties password_.
    std::string taken = password_;
    Forget();
    return taken;
}

// Forgets before closing, so a cancelled dialog that is run again starts with an empty box.
void CPasswordDialog::reject() {
    Forget();
    QDialog::reject();
}

void CPasswordDialog::OnSignUp() {
    const QString name = QString::fromStdString(siteName_());
    // StrictMode makes a malformed address an invalid QUrl instead of having Qt correct it.
    platform::ShellOpen(QUrl(platform::GetSignUpAddress(name), QUrl::StrictMode));
}

void CPasswordDialog::OnUpload() {
    // Exactly 1024 passes and 1025 is refused; size() counts UTF-16 units, so a character outside
    // the basic plane counts as two. An empty text passes too, since a key may have no passphrase.
    if (passwordBox_->text().size() > kMostPasswordCharacters) {
        platform::MessageBox("The password is longer than " +
                             QString::number(kMostPasswordCharacters) +
                             " characters, which no web host gives out. Please check it and "
                             "enter it again.");
        passwordBox_->clear();
        // The dialog stays open for another try, and password_ is not touched.
        return;
    }
    // Kept as UTF-8, and stored before accept() because the caller reads it once DoModal has
    // returned.
    password_ = passwordBox_->text().toStdString();
    accept();
}

// Can run repeatedly: with nothing stored it changes nothing, so the destructor may follow reject
// or TakePassword.
void CPasswordDialog::Forget() {
    Wipe(password_);
    passwordBox_->clear();
}
