#include "shell/HostingSettingsDialog.h"

#include "platform/DialogButtons.h"

#include "platform/Folders.h"
#include "platform/Hosting.h"
#include "platform/Modal.h"
#include "platform/SettingsWriter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QSettings>
#include <QUrl>
#include <QVBoxLayout>
#include <optional>

namespace {

constexpr int kHighestPort = 65535;
constexpr int kLongestTimeout = 24 * 60 * 60; // seconds

// The stored words of the TLS modes, in the order of platform::TlsMode, which
// is also the order the combo box lists them in.
const char* const kTlsWords[] = {"required", "try", "off"};
static_assert(static_cast<int>(platform::TlsMode::Required) == 0 &&
              static_cast<int>(platform::TlsMode::Try) == 1 &&
              static_cast<int>(platform::TlsMode::Off) == 2);

QLineEdit* Field(const char* name, QWidget* parent) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    return box;
}

// The whole number typed, if it lies in [1, highest].
std::optional<int> WholeNumber(const QString& text, int highest) {
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (!ok || value < 1 || value > highest)
        return std::nullopt;
    return value;
}

// An address the published pages can name: http or https, with a host.
bool IsWebAddress(const QString& text) {
    const QUrl url(text, QUrl::StrictMode);
    return url.isValid() && (url.scheme() == "http" || url.scheme() == "https") &&
           !url.host().isEmpty() && !text.contains(' ');
}

} // namespace

CHostingSettingsDialog::CHostingSettingsDialog(QWidget* parent)
    : QDialog(parent), hostBox_(Field("ftpHost", this)), portBox_(Field("ftpPort", this)),
      userBox_(Field("ftpUser", this)), folderBox_(Field("ftpFolder", this)),
      tlsBox_(new QComboBox(this)), passiveBox_(new QCheckBox("Use passive mode", this)),
      timeoutBox_(Field("ftpTimeout", this)), siteAddressBox_(Field("siteAddress", this)) {
    setWindowTitle("Hosting Settings");

    userBox_->setPlaceholderText("the site name");
    folderBox_->setPlaceholderText("the folder you log in to");
    tlsBox_->setObjectName("tls");
    // Listed in the order of kTlsWords.
    tlsBox_->addItems({"Required: upload only to a server that offers encryption",
                       "Encrypt when the server offers it",
                       "Never encrypt (the password is sent readable)"});
    siteAddressBox_->setPlaceholderText("the hosting service's address for the site");
    siteAddressBox_->setToolTip("Where visitors find your site, such as "
                                "https://www.yourshop.co.uk/: search engines are told so.");
    passiveBox_->setObjectName("ftpPassive");
    passiveBox_->setToolTip("Needed by some networks behind a router or firewall.");

    auto* form = new QFormLayout;
    form->addRow("FTP &server", hostBox_);
    form->addRow("&Port", portBox_);
    form->addRow("User &name", userBox_);
    form->addRow("Remote &folder", folderBox_);
    form->addRow("&Encryption", tlsBox_);
    form->addRow("", passiveBox_);
    form->addRow("&Time-out (seconds)", timeoutBox_);
    form->addRow("Site &address", siteAddressBox_);
    QHBoxLayout* buttons = MakeButtonRow(
        *this, [this] { OnOK(); }, true);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addStretch();
    layout->addLayout(buttons);
    resize(460, 290);
}

int CHostingSettingsDialog::DoModal() {
    Load();
    hostBox_->setFocus();
    return platform::RunModal(*this) == QDialog::Accepted ? 1 : 0;
}

void CHostingSettingsDialog::Load() {
    hostBox_->setText(platform::GetFtpHost());
    portBox_->setText(QString::number(platform::GetFtpPort()));
    userBox_->setText(platform::GetFtpUser());
    folderBox_->setText(platform::GetFtpFolder());
    tlsBox_->setCurrentIndex(static_cast<int>(platform::GetTlsMode()));
    passiveBox_->setChecked(platform::GetFtpPassive());
    timeoutBox_->setText(QString::number(platform::GetFtpTimeout()));
    siteAddressBox_->setText(platform::GetSiteAddress());
}

void CHostingSettingsDialog::OnOK() {
    const QString host = hostBox_->text().trimmed();
    if (host.isEmpty()) {
        platform::MessageBox("Please enter the name of the FTP server.");
        hostBox_->setFocus();
        return;
    }
    const std::optional<int> port = WholeNumber(portBox_->text(), kHighestPort);
    if (!port) {
        platform::MessageBox("The port must be a whole number from 1 to 65535.");
        portBox_->setFocus();
        return;
    }
    const std::optional<int> timeout = WholeNumber(timeoutBox_->text(), kLongestTimeout);
    if (!timeout) {
        platform::MessageBox("The time-out must be a whole number of seconds from 1 to 86400.");
        timeoutBox_->setFocus();
        return;
    }

    const QString siteAddress = siteAddressBox_->text().trimmed();
    if (!siteAddress.isEmpty() && !IsWebAddress(siteAddress)) {
        platform::MessageBox("The site address must be a web address that starts with http:// or "
                             "https://, such as https://www.yourshop.co.uk/.");
        siteAddressBox_->setFocus();
        return;
    }

    const QString error = platform::WriteSettings({
        {"Hosting/FtpHost", host},
        {"Hosting/FtpPort", *port},
        {"Hosting/FtpUser", userBox_->text().trimmed()},
        {"Hosting/FtpFolder", folderBox_->text().trimmed()},
        {"Hosting/Tls", kTlsWords[tlsBox_->currentIndex()]},
        {"Hosting/FtpPassive", passiveBox_->isChecked()},
        {"Hosting/FtpTimeout", *timeout},
        {"Hosting/SiteAddress", siteAddress},
    });
    if (!error.isEmpty()) {
        platform::MessageBox("The settings could not be saved to " +
                             platform::OpenSettings()->fileName() + ":\n" + error);
        return;
    }
    accept();
}
