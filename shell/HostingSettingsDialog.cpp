/*
 * Lets the user view and edit the hosting settings of one site, or the defaults of every site when
 * the site folder is empty. DoModal runs the dialog: Load reads the stored settings into loaded_
 * and fills the boxes from it, and the user then edits the boxes. OK and the server check both go
 * through Store, which checks the boxes and writes just the values that differ from loaded_, so
 * loaded_ must stay as read while the dialog is open. The server check itself waits until the
 * dialog has closed.
 */
#include "shell/HostingSettingsDialog.h"

#include "platform/DialogButtons.h"

#include "platform/Folders.h"
#include "platform/Modal.h"
#include "platform/SettingsWriter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <iterator>
#include <optional>

namespace {

using platform::HostingProtocol;
using platform::TlsMode;

// Store's messages spell out both limits as text, 65535 and 86400 (24 * 60 * 60), so a change here
// has to be made there too.
constexpr int kHighestPort = 65535;
constexpr int kLongestTimeout = 24 * 60 * 60; // seconds

// The protocol and its encryption are one choice, the safe ones first: TLS
// means nothing to SFTP, and "FTP with TLS" must not go with "never encrypt".
struct Transport {
    const char* text;
    HostingProtocol protocol;
    TlsMode tls; // FTP's only
};
// A row's position is also its index in the protocol box: the constructor adds the rows in this
// order, and Protocol and Store index back with the box's current index. The first row doubles as
// TransportOf's fallback. SFTP's TLS value is a filler that is neither compared nor stored.
const Transport kTransports[] = {
    {"FTP with TLS", HostingProtocol::Ftp, TlsMode::Required},
    {"SFTP", HostingProtocol::Sftp, TlsMode::Required},
    {"FTP with TLS when the server offers it", HostingProtocol::Ftp, TlsMode::Try},
    {"FTP without encryption (the password is sent readable)", HostingProtocol::Ftp, TlsMode::Off},
};

// SFTP matches on the protocol alone, whatever encryption is stored beside it: SFTP with
// TlsMode::Off still gives row 1, while FTP with TlsMode::Try gives row 2.
int TransportOf(HostingProtocol protocol, TlsMode tls) {
    for (int i = 0; i < int(std::size(kTransports)); ++i) {
        if (kTransports[i].protocol == protocol &&
            (protocol == HostingProtocol::Sftp || kTransports[i].tls == tls))
            return i;
    }
    // A pair without a row of its own is shown as FTP with TLS, so the box has a valid selection
    // in every case.
    return 0;
}

QLineEdit* Field(const char* name, QWidget* parent) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    return box;
}

// The whole number typed, if it lies in [1, highest].
std::optional<int> WholeNumber(const QString& text, int highest) {
    // toInt clears ok for empty text, for anything but a whole number and for one too large for an
    // int. With highest 65535, " 21 " gives 21, while "0", "2.5" and "65536" give nothing.
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (!ok || value < 1 || value > highest)
        return std::nullopt;
    return value;
}

HostingProtocol Other(HostingProtocol protocol) {
    return protocol == HostingProtocol::Ftp ? HostingProtocol::Sftp : HostingProtocol::Ftp;
}

// A file in the home folder shown as "~/...", which stays right when the
// site moves to another account.
QString HomeRelative(const QString& path) {
    // The slash at the end keeps a neighbouring folder from matching: with the home folder
    // /home/user, /home/user/.ssh/key becomes ~/.ssh/key, but /home/user2/key stays as it is.
    const QString home = QDir::homePath() + "/";
    return path.startsWith(home) ? "~/" + path.mid(home.size()) : path;
}

} // namespace

// An empty siteFolder means the defaults are edited; siteName then goes unused. The boxes stay
// empty until Load fills them, so the dialog is to be run through DoModal.
CHostingSettingsDialog::CHostingSettingsDialog(const QString& siteFolder, const QString& siteName,
                                               std::function<void()> checkServer, QWidget* parent)
    : QDialog(parent), siteFolder_(siteFolder), checkServer_(std::move(checkServer)),
      protocolBox_(new QComboBox(this)), hostBox_(Field("ftpHost", this)),
      portBox_(Field("ftpPort", this)), userBox_(Field("ftpUser", this)),
      keyFileBox_(Field("keyFile", this)), browseKeyFile_(new QPushButton("&Browse...", this)),
      folderBox_(Field("ftpFolder", this)), passiveBox_(new QCheckBox("&Use passive mode", this)),
      timeoutBox_(Field("ftpTimeout", this)), siteAddressBox_(Field("siteAddress", this)),
      sendSiteFilesBox_(new QCheckBox("Also send the site's &own files", this)),
      checkServerButton_(new QPushButton("C&heck the server", this)) {
    const bool forSite = !siteFolder_.isEmpty();
    setWindowTitle(forSite ? "Hosting Settings for " + siteName : QString("Hosting Settings"));

    protocolBox_->setObjectName("protocol");
    for (const Transport& transport : kTransports)
        protocolBox_->addItem(transport.text);
    protocolBox_->setToolTip("FTP with TLS and SFTP never send your password readable.");
    // Connected after the items are in: adding the first one moves the index from -1 to 0, which
    // would otherwise already run OnProtocolChanged.
    connect(protocolBox_, &QComboBox::currentIndexChanged, this, [this] { OnProtocolChanged(); });
    userBox_->setPlaceholderText("the site name");
    keyFileBox_->setPlaceholderText("none: log in with the password");
    keyFileBox_->setToolTip("The private key to log in with, such as ~/.ssh/id_ed25519.");
    browseKeyFile_->setObjectName("browseKeyFile");
    connect(browseKeyFile_, &QPushButton::clicked, this, [this] { OnBrowseKeyFile(); });
    folderBox_->setPlaceholderText("the folder you log in to");
    siteAddressBox_->setPlaceholderText("the hosting service's address for the site");
    siteAddressBox_->setToolTip("Where visitors find your site, such as "
                                "https://www.yourshop.co.uk/: search engines are told so.");
    passiveBox_->setObjectName("ftpPassive");
    passiveBox_->setToolTip("Transfers that routers and firewalls let through. Clear it for "
                            "active mode, which only some old servers need.");
    sendSiteFilesBox_->setObjectName("sendSiteFiles");
    sendSiteFilesBox_->setToolTip("The pages and pictures as Webloom keeps them, beside the web "
                                  "pages: the hosting service needs them, other web hosts do not.");
    // clicked comes from the user's own click and not from setChecked, so Load and the host box's
    // handler can set the box without it counting as a choice.
    connect(sendSiteFilesBox_, &QCheckBox::clicked, this, [this] { sendSiteFilesClicked_ = true; });
    // Until the user decides, the box shows what the host typed would get.
    connect(hostBox_, &QLineEdit::textChanged, this, [this](const QString& host) {
        // Also runs when Load fills the host box, so it relies on loaded_ and
        // sendSiteFilesClicked_ being set by then.
        if (!sendSiteFilesClicked_ && !loaded_.sendSiteFilesStored)
            sendSiteFilesBox_->setChecked(platform::IsServiceHost(host));
    });
    checkServerButton_->setObjectName("checkServerButton");
    checkServerButton_->setToolTip("Stores these settings, lists the files on the server and sends "
                                   "again what is missing there or differs from what was sent.");
    // A check needs both a site and something to call. With the button disabled otherwise, DoModal
    // does not come to call an empty function, which would throw.
    checkServerButton_->setEnabled(forSite && checkServer_);
    connect(checkServerButton_, &QPushButton::clicked, this, [this] { OnCheckServer(); });

    auto* keyFileRow = new QHBoxLayout;
    keyFileRow->addWidget(keyFileBox_, 1);
    keyFileRow->addWidget(browseKeyFile_);
    // A row of a layout gets no buddy from the form: the label is made here.
    auto* keyFileLabel = new QLabel("&Key file", this);
    keyFileLabel->setBuddy(keyFileBox_);
    auto* form = new QFormLayout;
    form->addRow("P&rotocol", protocolBox_);
    form->addRow("&Server", hostBox_);
    form->addRow("&Port", portBox_);
    form->addRow("User &name", userBox_);
    form->addRow(keyFileLabel, keyFileRow);
    form->addRow("Remote &folder", folderBox_);
    form->addRow("", passiveBox_);
    form->addRow("&Time-out (seconds)", timeoutBox_);
    form->addRow("Site &address", siteAddressBox_);
    form->addRow("", sendSiteFilesBox_);
    QHBoxLayout* buttons = MakeButtonRow(
        *this, [this] { OnOK(); }, true);
    buttons->insertWidget(0, checkServerButton_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(MakeParagraph(
        forSite ? "What you change here is kept with the site \"" + siteName +
                      "\". The rest follows the defaults, which Hosting Settings shows while no "
                      "site is open."
                : QString("The defaults of every site. While a site is open, Hosting Settings "
                          "changes that site's own."),
        this));
    layout->addLayout(form);
    layout->addStretch();
    layout->addLayout(buttons);
    resize(480, 380);
}

// Answers 1 when the settings were accepted and 0 when the dialog was cancelled. Loading on each
// run drops whatever a cancelled run left in the boxes.
int CHostingSettingsDialog::DoModal() {
    Load();
    hostBox_->setFocus();
    // An earlier run of the same dialog may have left this set, and a plain OK would then start a
    // check.
    checkServerChosen_ = false;
    if (platform::RunModal(*this) != QDialog::Accepted)
        return 0;
    // Run once the dialog is gone, so that the check shows its findings
    // over the main window and the settings it tries are the stored ones.
    if (checkServerChosen_)
        checkServer_();
    return 1;
}

// The order matters: loaded_ and sendSiteFilesClicked_ come before the host box, whose handler
// reads them, and the site files box comes after it.
void CHostingSettingsDialog::Load() {
    loaded_ = platform::ReadHostingSettings(siteFolder_);
    sendSiteFilesClicked_ = false;
    {
        // Keeps OnProtocolChanged from working on a port box that is still empty or holds the text
        // of an earlier run; ShowProtocol at the end does the enabling instead.
        const QSignalBlocker quiet(protocolBox_);
        protocolBox_->setCurrentIndex(TransportOf(loaded_.protocol, loaded_.tls));
    }
    hostBox_->setText(loaded_.host);
    portBox_->setText(QString::number(loaded_.port));
    userBox_->setText(loaded_.user);
    keyFileBox_->setText(loaded_.keyFile);
    folderBox_->setText(loaded_.folder);
    passiveBox_->setChecked(loaded_.passive);
    timeoutBox_->setText(QString::number(loaded_.timeoutSeconds));
    siteAddressBox_->setText(loaded_.siteAddress);
    // Set after the host, whose handler may just have ticked or cleared this box by the host's
    // name; the loaded value has the last word.
    sendSiteFilesBox_->setChecked(loaded_.sendSiteFiles);
    ShowProtocol();
}

HostingProtocol CHostingSettingsDialog::Protocol() const {
    return kTransports[protocolBox_->currentIndex()].protocol;
}

// Passive mode is FTP's; a key file is SFTP's.
void CHostingSettingsDialog::ShowProtocol() {
    // A disabled box keeps its text and Store still reads it, so changing the protocol loses
    // neither the key file nor the passive setting.
    const bool ftp = Protocol() == HostingProtocol::Ftp;
    passiveBox_->setEnabled(ftp);
    keyFileBox_->setEnabled(!ftp);
    browseKeyFile_->setEnabled(!ftp);
}

// A port the user chose stays; the other protocol's usual port moves along.
void CHostingSettingsDialog::OnProtocolChanged() {
    const HostingProtocol protocol = Protocol();
    // An empty or invalid port gives no number, which equals no port, so such text is left for
    // Store to complain about.
    if (WholeNumber(portBox_->text(), kHighestPort) == platform::DefaultPort(Other(protocol)))
        portBox_->setText(QString::number(platform::DefaultPort(protocol)));
    ShowProtocol();
}

void CHostingSettingsDialog::OnBrowseKeyFile() {
    const QString chosen =
        platform::GetOpenFileName({this, "Key File", QDir::homePath() + "/.ssh", "All files (*)"});
    // A cancelled chooser answers with an empty path, and the box keeps what it had.
    if (!chosen.isEmpty())
        keyFileBox_->setText(HomeRelative(chosen));
}

void CHostingSettingsDialog::OnOK() {
    if (Store())
        accept();
}

void CHostingSettingsDialog::OnCheckServer() {
    if (!Store())
        return;
    // Only notes the wish; DoModal starts the check after the dialog has closed.
    checkServerChosen_ = true;
    accept();
}

// Answers true when the settings are stored or nothing changed, and false after a message, which
// leaves the dialog open. All checks come before the writing, so a value that fails one leaves the
// stored settings untouched. The first failing box gets the focus, and later ones are not looked
// at until the next try.
bool CHostingSettingsDialog::Store() {
    const QString host = hostBox_->text().trimmed();
    if (host.isEmpty()) {
        platform::MessageBox("Please enter the name of the FTP server.");
        hostBox_->setFocus();
        return false;
    }
    const std::optional<int> port = WholeNumber(portBox_->text(), kHighestPort);
    if (!port) {
        platform::MessageBox("The port must be a whole number from 1 to 65535.");
        portBox_->setFocus();
        return false;
    }
    const std::optional<int> timeout = WholeNumber(timeoutBox_->text(), kLongestTimeout);
    if (!timeout) {
        platform::MessageBox("The time-out must be a whole number of seconds from 1 to 86400.");
        timeoutBox_->setFocus();
        return false;
    }
    const QString siteAddress = siteAddressBox_->text().trimmed();
    // An empty address is allowed and is stored as empty if there was one before.
    if (!siteAddress.isEmpty() && !platform::IsWebAddress(siteAddress)) {
        platform::MessageBox("The site address must be a web address that starts with http:// or "
                             "https://, such as https://www.yourshop.co.uk/.");
        siteAddressBox_->setFocus();
        return false;
    }
    // A full copy, because KeyFilePath is asked of a whole settings object. Only the protocol and
    // key file are replaced; the other fields still hold the loaded values, so the notes below
    // take those from the boxes.
    platform::HostingSettings typed = loaded_;
    typed.protocol = Protocol();
    typed.keyFile = keyFileBox_->text().trimmed();
    // The key file must exist only when SFTP is chosen; under FTP its name is kept unchecked.
    if (typed.protocol == HostingProtocol::Sftp && !typed.keyFile.isEmpty() &&
        !QFileInfo(typed.KeyFilePath()).isFile()) {
        platform::MessageBox("There is no key file " + typed.keyFile +
                             ". Please choose the file of your private key, or leave the box "
                             "empty to log in with the password.");
        keyFileBox_->setFocus();
        return false;
    }

    // Only what changed, so that the rest keeps following the defaults.
    platform::HostingValues changed;
    // Compares with what Load read, which may itself be a default: with port 21 loaded, 21 stores
    // nothing and 2121 stores FtpPort.
    const auto note = [&changed](const char* key, const QVariant& value, const QVariant& was) {
        if (value != was)
            changed.emplace_back(key, value);
    };
    note("Protocol", platform::ProtocolWord(typed.protocol),
         platform::ProtocolWord(loaded_.protocol));
    note("FtpHost", host, loaded_.host);
    note("FtpPort", *port, loaded_.port);
    note("FtpUser", userBox_->text().trimmed(), loaded_.user);
    note("FtpFolder", folderBox_->text().trimmed(), loaded_.folder);
    // SFTP keeps the encryption FTP had, for a switch back.
    const TlsMode tls = typed.protocol == HostingProtocol::Sftp
                            ? loaded_.tls
                            : kTransports[protocolBox_->currentIndex()].tls;
    // Going from FTP with TlsMode::Try to SFTP therefore notes no change here, and a later return
    // to FTP can find Try again.
    note("Tls", platform::TlsWord(tls), platform::TlsWord(loaded_.tls));
    note("FtpPassive", passiveBox_->isChecked(), loaded_.passive);
    note("FtpTimeout", *timeout, loaded_.timeoutSeconds);
    note("KeyFile", typed.keyFile, loaded_.keyFile);
    note("SiteAddress", siteAddress, loaded_.siteAddress);
    // Never stored unless chosen: a site that did not choose keeps
    // following its host when the host changes.
    if (sendSiteFilesClicked_)
        changed.emplace_back("SendSiteFiles", sendSiteFilesBox_->isChecked());
    // Nothing to write counts as success, so OK still closes the dialog and a server check still
    // goes ahead.
    if (changed.empty())
        return true;

    QString error;
    QString file;
    if (siteFolder_.isEmpty()) {
        std::vector<std::pair<QString, QVariant>> keyed;
        // The defaults lie in the program's own settings under a Hosting group, so FtpPort becomes
        // Hosting/FtpPort; a site's settings take the bare key.
        for (const auto& [key, value] : changed)
            keyed.emplace_back("Hosting/" + key, value);
        error = platform::WriteSettings(keyed);
        file = platform::OpenSettings()->fileName();
    } else {
        error = platform::WriteSiteHosting(siteFolder_, changed);
        file = platform::SiteSettingsFile(siteFolder_);
    }
    if (!error.isEmpty()) {
        // loaded_ is unchanged after a failed write, so the next try finds the same differences
        // and writes them all again.
        platform::MessageBox("The settings could not be saved to " + file + ":\n" + error);
        return false;
    }
    return true;
}
