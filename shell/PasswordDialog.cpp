/*
 * Builds a login dialog whose words and parts are settled once, in the constructor, from the
 * hosting settings, the purpose and the state of any key file. DoModal runs it; the go button ends
 * in OnUpload, which moves what was typed from the box into password_, and the caller then
 * collects it with TakePassword. Forget empties both places, and runs on taking, on cancelling and
 * on destruction. A null passwordBox_ means that nothing is asked, and the methods that use the
 * box test for it.
 */
#include "shell/PasswordDialog.h"

#include "platform/DialogButtons.h"
#include "platform/Hosting.h"
#include "platform/Modal.h"
#include "platform/ShellOpen.h"
#include "shop/KeyFileEncryption.h"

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

// The object name is not shown to the user; it is what findChild and style sheets can pick the
// button out by.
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
                                 std::function<void()> renameSite, Purpose purpose, QWidget* parent)
    : QDialog(parent), siteName_(std::move(siteName)), renameSite_(std::move(renameSite)) {
    const bool upload = purpose == Purpose::Upload;
    // An SFTP key file is unlocked by its passphrase; one without is asked
    // nothing. A key of a kind not known here may have one, or not.
    const bool keyFile =
        hosting.protocol == platform::HostingProtocol::Sftp && !hosting.keyFile.isEmpty();
    // Without a key file, Unknown is only a filler: asks is already true then, and the explanation
    // looks at the encryption only for a key file.
    const KeyEncryption encryption =
        keyFile ? KeyFileEncryption(hosting.KeyFilePath().toStdString()) : KeyEncryption::Unknown;
    // Only a key file known to have no passphrase leaves this false. A key of Unknown encryption
    // still gets the box, and OnUpload accepts it empty.
    const bool asks = !keyFile || encryption != KeyEncryption::None;
    const QString keyName = QFileInfo(hosting.KeyFilePath()).fileName();
    const QString host = hosting.host;
    // Calls the member, not the parameter of nearly the same name: that one was moved from in the
    // initializer list and may no longer hold a function.
    const QString user =
        hosting.user.isEmpty() ? QString::fromStdString(siteName_()) : hosting.user;
    const QString andThen =
        upload ? QString("click \"Upload\"")
               : QString("click \"Check\": Webloom lists the files on the server and sends "
                         "again what is missing there or differs from what was sent");

    auto* layout = new QVBoxLayout(this);
    if (hosting.isServiceHost) {
        setWindowTitle(upload ? "Upload to Server" : "Check the Server");
        // Checking the server is for an account that has published already.
        if (upload)
            layout->addLayout(MakeServiceAccountPart());
    } else {
        setWindowTitle((upload ? "Upload to " : "Check ") + host);
    }
    // The key file cases come before those of the service host, so a service account that logs in
    // with a key reads about its key, not about the password it was given.
    QString explanation;
    if (!asks)
        explanation = "Webloom logs in " + user + " at " + host + " with the key file " + keyName +
                      ", which has no passphrase: " + andThen + ".";
    else if (keyFile)
        explanation =
            "Enter the passphrase of the key file " + keyName + ", which logs in " + user + " at " +
            host + ", then " + andThen + "." +
            (encryption == KeyEncryption::Unknown ? " Leave it empty for a key without one." : "");
    else if (hosting.isServiceHost && upload)
        explanation = "If you have signed up with Skyvane, you will have been given a password - "
                      "enter this in the text box below, then click \"Upload\" to upload your "
                      "site to the Internet.";
    else if (hosting.isServiceHost)
        explanation =
            "Enter the password Skyvane gave you in the text box below, then " + andThen + ".";
    else
        explanation = "Enter the password of " + user + " at " + host + ", then " + andThen + ".";
    layout->addWidget(MakeParagraph(explanation, this));
    layout->addWidget(MakeParagraph(
        upload ? "(Depending on the speed of your connection, and the size and number of the "
                 "images on your site, this upload may take a few seconds to a few minutes.)"
               : "(Depending on the speed of your connection and the number of files on your "
                 "site, this check may take a few seconds to a few minutes.)",
        this));

    // When nothing is asked, no box is made and passwordBox_ keeps its null.
    if (asks) {
        passwordBox_ = new QLineEdit(this);
        passwordBox_->setObjectName("password");
        passwordBox_->setEchoMode(QLineEdit::Password);
        // The file's own '&' is shown, not taken for the mnemonic.
        auto* passwordLabel =
            new QLabel(keyFile ? "&Passphrase of " + QString(keyName).replace('&', "&&")
                               : QString("&Password"),
                       this);
        passwordLabel->setObjectName("passwordLabel");
        // The label's mnemonic works only through a buddy: Alt+P then moves the focus to the box.
        passwordLabel->setBuddy(passwordBox_);
        auto* passwordRow = new QHBoxLayout;
        passwordRow->addWidget(passwordLabel);
        passwordRow->addWidget(passwordBox_, 1);
        layout->addLayout(passwordRow);
    }

    // The object name stays uploadButton when the button reads "Check", so a lookup by name works
    // for both purposes.
    QPushButton* go = Button(upload ? "&Upload" : "C&heck", "uploadButton", this);
    // Enter in the password box then presses this button.
    go->setDefault(true);
    connect(go, &QPushButton::clicked, this, [this] { OnUpload(); });
    QPushButton* cancel = Button("&Cancel", "cancelButton", this);
    // reject is virtual, so this connection reaches the override below, which forgets the password
    // first.
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(go);
    buttons->addWidget(cancel);

    layout->addStretch();
    layout->addLayout(buttons);
    // The taller size makes room for the sign-up part, which is present under exactly this
    // condition.
    resize(480, hosting.isServiceHost && upload ? 400 : 220);
}

// The sign-up and the renaming for a new account, with the service's logo.
QHBoxLayout* CPasswordDialog::MakeServiceAccountPart() {
    QPushButton* signUp = Button("&Sign Up", "signUpButton", this);
    connect(signUp, &QPushButton::clicked, this, [this] { OnSignUp(); });
    QPushButton* rename = Button("&Rename Site", "renameButton", this);
    // The dialog stays open after a renaming. Nothing here stores the new name, as OnSignUp asks
    // siteName_ afresh at each click.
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
    auto* top = new QHBoxLayout;
    top->addLayout(account, 1);
    top->addWidget(logo, 0, Qt::AlignTop);
    return top;
}

// The box can still be cleared here: child widgets are deleted later, by the base class's
// destructor.
CPasswordDialog::~CPasswordDialog() {
    Forget();
}

int CPasswordDialog::DoModal() {
    if (passwordBox_)
        passwordBox_->setFocus();
    return platform::RunModal(*this) == QDialog::Accepted ? 1 : 0;
}

// Copies the string instead of moving it, so that Forget still has the dialog's own characters to
// overwrite. The copy is the caller's to look after.
std::string CPasswordDialog::TakePassword() {
    std::string taken = password_;
    Forget();
    return taken;
}

// Qt also calls this for Escape and for closing the window, so those ways out forget the password
// just as Cancel does.
void CPasswordDialog::reject() {
    Forget();
    QDialog::reject();
}

void CPasswordDialog::OnSignUp() {
    // Fetched at the click, so the sign-up page gets the name as it is after any renaming.
    const QString name = QString::fromStdString(siteName_());
    platform::ShellOpen(QUrl(platform::GetSignUpAddress(name), QUrl::StrictMode));
}

void CPasswordDialog::OnUpload() {
    // With no box there is nothing to check or store: password_ stays empty, and TakePassword
    // gives "".
    if (!passwordBox_) {
        accept();
        return;
    }
    // A text of 1024 UTF-16 units passes and one of 1025 is refused. After a refusal the dialog
    // stays open with an empty box, and password_ has not been touched.
    if (passwordBox_->text().size() > kMostPasswordCharacters) {
        platform::MessageBox("The password is longer than " +
                             QString::number(kMostPasswordCharacters) +
                             " characters, which no web host gives out. Please check it and "
                             "enter it again.");
        passwordBox_->clear();
        return;
    }
    // Stored as UTF-8 before accept, since accepting ends DoModal and its caller may take the
    // password right away.
    password_ = passwordBox_->text().toStdString();
    accept();
}

// May run more than once, as after a cancel and again in the destructor: emptying what is already
// empty does nothing.
void CPasswordDialog::Forget() {
    Wipe(password_);
    if (passwordBox_)
        passwordBox_->clear();
}
