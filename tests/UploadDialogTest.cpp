// The dialogs of an upload, driven as a user would: the password dialog with
// its sign-up and rename buttons, the preview of the published site, and the
// settings of another web host; and both upload dialogs for another host.
#include "platform/Hosting.h"
#include "platform/ShellOpen.h"
#include "shell/HostingSettingsDialog.h"
#include "shell/PasswordDialog.h"
#include "shell/WebPreviewDialog.h"
#include "shop/KeyFileEncryption.h"
#include "tests/support/DialogDriving.h"
#include "tests/support/FullDisk.h"
#include "tests/support/ModelFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QTest>

namespace {

// Near the left edge, where a check box's indicator is.
void Tick(QDialog& dialog, const char* name) {
    auto* box = dialog.findChild<QCheckBox*>(name);
    ASSERT_NE(box, nullptr) << name;
    // A click turns the box over, so this ticks it only if it was clear before, as it is in both
    // tests that call this.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
}

// Keeps the dialogs off the user's own machine: settings go to a file in the test's folder, and
// addresses that would open in a browser are collected in a list.
class UploadDialogs : public ModelFixture {
protected:
    void SetUp() override {
        ModelFixture::SetUp();
        qputenv("WEBLOOM_SETTINGS", SettingsPath().toUtf8());
        // The address is kept fully encoded, so that a space or an ampersand in a site name can be
        // compared by its percent escape. Returning true tells the dialog that the page was
        // opened.
        platform::SetOpener([this](const QUrl& url) {
            opened << url.toString(QUrl::FullyEncoded);
            return true;
        });
    }
    void TearDown() override {
        // The opener holds a pointer to this fixture, so it has to go before the fixture does.
        platform::SetOpener(nullptr);
        qunsetenv("WEBLOOM_SETTINGS");
        ModelFixture::TearDown();
    }
    QString SettingsPath() const { return folder.filePath("settings.ini"); }
    // Reads the raw value from the shared settings file, past ReadHostingSettings and its
    // defaults. A key that was not written gives an invalid QVariant.
    QVariant Stored(const char* key) const {
        return QSettings(SettingsPath(), QSettings::IniFormat).value(QString("Hosting/") + key);
    }
    void Store(const char* key, const QVariant& value) {
        // The temporary QSettings writes its change out when it is destroyed at the end of the
        // statement, so the next dialog finds it in the file.
        QSettings(SettingsPath(), QSettings::IniFormat).setValue(QString("Hosting/") + key, value);
    }
    // A password dialog for a site whose name the test may change.
    std::unique_ptr<CPasswordDialog> MakePasswordDialog() {
        // The settings are read here and handed over, so a test has to call Store before it makes
        // the dialog. The site name is asked for through the callback instead and may still change
        // afterwards.
        return std::make_unique<CPasswordDialog>(
            platform::ReadHostingSettings({}), [this] { return siteName; }, [this] { ++renames; });
    }

    QStringList opened;
    std::string siteName = "shop1";
    // How often the dialog has asked its owner to rename the site.
    int renames = 0;
};

TEST_F(UploadDialogs, PasswordMaskedWholeAndTakenOnce) {
    const std::unique_ptr<CPasswordDialog> dialog = MakePasswordDialog();
    // Holds two marks to look for: "secret" must not be readable in the box, and "Zq7" must not
    // turn up in the log.
    const QString typed = "Zq7-secret-Xw9-0123456789abcdefghijklmnop"; // 40 characters
    // The lambda runs inside DoModal further down, while the locals it captures by reference are
    // still alive.
    modal.QueueDialog([&](QDialog& shown) {
        QLineEdit* box = Box(shown, "password");
        EXPECT_EQ(shown.focusWidget(), box);
        EXPECT_EQ(box->echoMode(), QLineEdit::Password);
        QTest::keyClicks(box, typed);
        EXPECT_EQ(box->text(), typed);
        // displayText is what the box paints, the mask characters, while text is what was typed.
        EXPECT_FALSE(box->displayText().contains("secret"));
        QTest::keyClick(box, Qt::Key_Return); // "Upload" is the default button
    });
    EXPECT_EQ(dialog->DoModal(), 1);
    // The first call hands the password over and forgets it, so the second gets nothing. The box
    // is emptied too, which leaves no copy in the widget.
    EXPECT_EQ(dialog->TakePassword(), typed.toStdString());
    EXPECT_EQ(dialog->TakePassword(), "");
    EXPECT_EQ(Box(*dialog, "password")->text(), "");
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(renames, 0);
    EXPECT_EQ(ReadLog().find("Zq7"), std::string::npos);
}

// A pasted password is never cut short: a long one is taken whole, one
// longer than any host gives out is refused with a word.
TEST_F(UploadDialogs, PastedPasswordIsTakenWholeOrRefused) {
    // The longest password taken. With the "q" added it has 1025 characters, one too many.
    const QString longest = QString("p").repeated(1024);
    const std::unique_ptr<CPasswordDialog> dialog = MakePasswordDialog();
    modal.QueueDialog([&](QDialog& shown) {
        QLineEdit* box = Box(shown, "password");
        // A length limit on the box itself would cut the 1025 characters to 1024 here, and the
        // first click would then upload a shortened password. The refusal shows that the box
        // passes on all of it.
        box->insert(longest + "q"); // as a paste does
        ClickNamed(shown, "uploadButton");
        EXPECT_TRUE(shown.isVisible());
        // A refused password is cleared away, so the next insert starts from an empty box and
        // gives exactly 1024 characters.
        EXPECT_EQ(box->text(), "");
        box->insert(longest);
        ClickNamed(shown, "uploadButton");
    });
    EXPECT_EQ(dialog->DoModal(), 1);
    // One message for two clicks: the second password was taken without a word.
    ASSERT_EQ(modal.MessageTexts().size(), 1);
    EXPECT_TRUE(modal.MessageTexts()[0].startsWith("The password is longer than 1024 characters"));
    EXPECT_EQ(dialog->TakePassword(), longest.toStdString());
}

TEST_F(UploadDialogs, PasswordDialogShowsLogoAndSignUpPage) {
    const std::unique_ptr<CPasswordDialog> dialog = MakePasswordDialog();
    auto* logo = dialog->findChild<QLabel*>("logo");
    ASSERT_NE(logo, nullptr);
    // A picture that failed to load would have the size 0 by 0.
    EXPECT_EQ(logo->pixmap().size(), QSize(96, 96));
    const QList<QLabel*> labels = dialog->findChildren<QLabel*>();
    EXPECT_TRUE(std::any_of(labels.begin(), labels.end(), [](QLabel* label) {
        return label->text().endsWith("directly at https://signup.skyvane.example/signup.cgi)");
    }));
}

TEST_F(UploadDialogs, CancelGivesNoPassword) {
    for (const char* how : {"cancelButton", "escape"}) {
        const std::unique_ptr<CPasswordDialog> dialog = MakePasswordDialog();
        modal.QueueDialog([how](QDialog& shown) {
            QTest::keyClicks(Box(shown, "password"), "secret");
            // Compared as a string, since two char pointers would be compared by address. Escape
            // is sent to the dialog itself, not to a button.
            if (std::string(how) == "escape")
                QTest::keyClick(&shown, Qt::Key_Escape);
            else
                ClickNamed(shown, how);
        });
        EXPECT_EQ(dialog->DoModal(), 0) << how;
        // The password had been typed before the dialog was left, so this shows that cancelling
        // drops it and not merely that none was there.
        EXPECT_EQ(dialog->TakePassword(), "") << how;
        EXPECT_EQ(Box(*dialog, "password")->text(), "") << how;
    }
}

TEST_F(UploadDialogs, SignUpOpensPageForSiteAndStaysOpen) {
    // The second name holds a space, "&" and "=", which would end or split the query if sent as
    // they are: "my shop&co=1" has to arrive as "my%20shop%26co%3D1".
    const struct {
        std::string site;
        const char* host; // "" for the default
        QString address;
    } cases[] = {
        {"shop1", "", "https://signup.skyvane.example/signup.cgi?name=shop1"},
        {"my shop&co=1", "join.host.example",
         "https://join.host.example/signup.cgi?name=my%20shop%26co%3D1"},
    };
    for (const auto& c : cases) {
        opened.clear();
        siteName = c.site;
        // The stored host stays in the settings file for the cases that follow, so the case for
        // the default host has to come first.
        if (*c.host)
            Store("SignUpHost", c.host);
        // Made after Store, because the sign-up host is read when the dialog is made.
        const std::unique_ptr<CPasswordDialog> dialog = MakePasswordDialog();
        modal.QueueDialog([](QDialog& shown) {
            ClickNamed(shown, "signUpButton");
            EXPECT_TRUE(shown.isVisible());
            ClickNamed(shown, "cancelButton");
        });
        EXPECT_EQ(dialog->DoModal(), 0);
        EXPECT_EQ(opened, QStringList{c.address});
    }
}

TEST_F(UploadDialogs, RenameCallsOwnerStaysOpenAndSignUpUsesNewName) {
    // Built by hand, because the rename callback of MakePasswordDialog only counts, and here it
    // has to change the name as well.
    const std::unique_ptr<CPasswordDialog> dialog = std::make_unique<CPasswordDialog>(
        platform::ReadHostingSettings({}), [this] { return siteName; },
        [this] {
            ++renames;
            siteName = "shop2";
        });
    modal.QueueDialog([&](QDialog& shown) {
        ClickNamed(shown, "renameButton");
        EXPECT_TRUE(shown.isVisible());
        EXPECT_EQ(renames, 1);
        // Sign-up comes after the rename in the same dialog, so a name remembered from the start
        // would show up as shop1 in the address.
        ClickNamed(shown, "signUpButton");
        QTest::keyClicks(Box(shown, "password"), "pw");
        ClickNamed(shown, "uploadButton");
    });
    EXPECT_EQ(dialog->DoModal(), 1);
    EXPECT_EQ(opened, QStringList{"https://signup.skyvane.example/signup.cgi?name=shop2"});
    EXPECT_EQ(dialog->TakePassword(), "pw");
}

TEST_F(UploadDialogs, PreviewOpensPublishedAddressAndCloses) {
    // Nothing is stored yet, so this is the address made with the default domain. The domain
    // stored next takes its place, and the site name stays in front of it.
    EXPECT_EQ(platform::GetPublishedAddress("shop1"), "http://www.shop1.skyvane.example/");
    Store("Domain", "host.example");
    const QString address = "http://www.shop1.host.example/";
    // A site address of the service's site changes nothing here.
    Store("SiteAddress", "https://www.rosies.example/");

    CWebPreviewDialog preview(folder.path(), platform::ReadHostingSettings(folder.path()), "shop1");
    modal.QueueDialog([&](QDialog& shown) {
        QLineEdit* line = Box(shown, "address");
        EXPECT_EQ(line->text(), address);
        EXPECT_TRUE(line->isReadOnly());
        ClickNamed(shown, "previewButton"); // the driver notes a dialog left open
    });
    EXPECT_EQ(preview.DoModal(), 1);
    EXPECT_EQ(opened, QStringList{address});

    // The same dialog is run a second time; the list is emptied so that an address opened by
    // cancelling would stand out.
    opened.clear();
    modal.QueueDialog([](QDialog& shown) { ClickNamed(shown, "cancelButton"); });
    EXPECT_EQ(preview.DoModal(), 0);
    EXPECT_TRUE(opened.isEmpty());
}

// Another web host: no sign-up, no service logo; the dialog names the account
// and the host, and an SFTP key file asks for its passphrase instead.
TEST_F(UploadDialogs, PasswordDialogForAnotherHostNamesAccountAndHost) {
    const char kPassword[] =
        "Enter the password of %1 at ftp.other.example, then click \"Upload\".";
    // Who is named and what is asked for: no user means the site's name, shop1; a key file counts
    // only together with SFTP, so the third row still asks for bob's password. In the last row the
    // texts show the file's name, id_ed25519, without its folder.
    const struct {
        const char* user;
        const char* protocol;
        const char* keyFile;
        QString text;
        QString label;
    } cases[] = {
        {"", "ftp", "", QString(kPassword).arg("shop1"), "&Password"},
        {"bob", "sftp", "", QString(kPassword).arg("bob"), "&Password"},
        {"bob", "ftp", "~/.ssh/id_ed25519", QString(kPassword).arg("bob"), "&Password"},
        {"bob", "sftp", "~/.ssh/id_ed25519",
         "Enter the passphrase of the key file id_ed25519, which logs in bob at ftp.other.example, "
         "then click \"Upload\". Leave it empty for a key without one.",
         "&Passphrase of id_ed25519"},
    };
    Store("FtpHost", "ftp.other.example");
    for (const auto& c : cases) {
        // All three are written for each row, so that none is left over from the row before.
        Store("FtpUser", c.user);
        Store("Protocol", c.protocol);
        Store("KeyFile", c.keyFile);
        const std::unique_ptr<CPasswordDialog> dialog = MakePasswordDialog();
        EXPECT_EQ(dialog->windowTitle(), "Upload to ftp.other.example");
        // findChild also finds hidden widgets, so null means that the widget was not made at all.
        for (const char* name : {"signUpButton", "renameButton", "logo"})
            EXPECT_EQ(dialog->findChild<QWidget*>(name), nullptr) << name;
        QStringList texts;
        for (QLabel* label : dialog->findChildren<QLabel*>())
            texts << label->text();
        EXPECT_TRUE(texts.contains(c.text)) << texts.join('|').toStdString();
        // Ignoring case catches "Sign up" and "signup" alike, in whatever label they might stand.
        EXPECT_FALSE(texts.join('|').contains("sign", Qt::CaseInsensitive));
        EXPECT_FALSE(texts.join('|').contains("Skyvane"));
        EXPECT_EQ(dialog->findChild<QLabel*>("passwordLabel")->text(), c.label);
        // A key without a passphrase is sent with an empty one.
        modal.QueueDialog([](QDialog& shown) { ClickNamed(shown, "uploadButton"); });
        EXPECT_EQ(dialog->DoModal(), 1);
        EXPECT_EQ(dialog->TakePassword(), "");
    }
    // The service's own host, however it is written, gets the sign-up.
    Store("FtpHost", "FTP.Skyvane.Example");
    // The host differs from the default in its capitals alone, and host names are compared without
    // regard to case. The user, protocol and key file of the last row are still stored and do not
    // matter here.
    EXPECT_NE(MakePasswordDialog()->findChild<QPushButton*>("signUpButton"), nullptr);
}

// Keys made by ssh-keygen in each of its formats, with and without a
// passphrase; anything else cannot tell.
TEST_F(UploadDialogs, KeyFileSaysWhetherItHasAPassphrase) {
    const struct {
        const char* name;
        QStringList keygen; // "" for a file written here
        KeyEncryption expected;
    } cases[] = {
        {"openssh", {"-t", "ed25519", "-N", ""}, KeyEncryption::None},
        {"openssh-phrase", {"-t", "ed25519", "-N", "Kp4-phrase"}, KeyEncryption::Passphrase},
        {"pem", {"-t", "ecdsa", "-m", "PEM", "-N", ""}, KeyEncryption::None},
        {"pem-phrase", {"-t", "ecdsa", "-m", "PEM", "-N", "Kp4-phrase"}, KeyEncryption::Passphrase},
        {"pkcs8", {"-t", "ecdsa", "-m", "PKCS8", "-N", ""}, KeyEncryption::None},
        {"pkcs8-phrase",
         {"-t", "ecdsa", "-m", "PKCS8", "-N", "Kp4-phrase"},
         KeyEncryption::Passphrase},
        {"openssh.pub", {}, KeyEncryption::Unknown},
        {"missing", {}, KeyEncryption::Unknown},
        {"armour-only", {}, KeyEncryption::Unknown},
    };
    QFile armour(folder.filePath("armour-only"));
    ASSERT_TRUE(armour.open(QIODevice::WriteOnly));
    armour.write("-----BEGIN OPENSSH PRIVATE KEY-----\nAAAA\n-----END OPENSSH PRIVATE KEY-----\n");
    armour.close();
    for (const auto& c : cases) {
        const QString path = folder.filePath(c.name);
        if (!c.keygen.isEmpty()) {
            ASSERT_EQ(QProcess::execute("/usr/bin/ssh-keygen",
                                        QStringList{"-q", "-C", "", "-f", path} + c.keygen),
                      0)
                << c.name;
        }
        EXPECT_EQ(KeyFileEncryption(path.toStdString()), c.expected) << c.name;
    }
}

// A key without a passphrase is asked nothing; one with is asked its
// passphrase alone.
TEST_F(UploadDialogs, PasswordDialogAsksAKeysPassphraseOnlyWhenItHasOne) {
    Store("FtpHost", "ftp.other.example");
    Store("FtpUser", "bob");
    Store("Protocol", "sftp");
    const QString plain = folder.filePath("id_plain");
    const QString locked = folder.filePath("id_locked");
    ASSERT_EQ(QProcess::execute("/usr/bin/ssh-keygen",
                                {"-q", "-t", "ed25519", "-C", "", "-N", "", "-f", plain}),
              0);
    ASSERT_EQ(QProcess::execute("/usr/bin/ssh-keygen", {"-q", "-t", "ed25519", "-C", "", "-N",
                                                        "Kp4-phrase", "-f", locked}),
              0);
    const auto texts = [](QDialog& dialog) {
        QStringList all;
        for (QLabel* label : dialog.findChildren<QLabel*>())
            all << label->text();
        return all.join('|');
    };

    Store("KeyFile", plain);
    std::unique_ptr<CPasswordDialog> dialog = MakePasswordDialog();
    EXPECT_EQ(dialog->findChild<QLineEdit*>(), nullptr);
    EXPECT_TRUE(texts(*dialog).contains("Webloom logs in bob at ftp.other.example with the key "
                                        "file id_plain, which has no passphrase: click "
                                        "\"Upload\"."))
        << texts(*dialog).toStdString();
    modal.QueueDialog([](QDialog& shown) { ClickNamed(shown, "uploadButton"); });
    EXPECT_EQ(dialog->DoModal(), 1);
    EXPECT_EQ(dialog->TakePassword(), "");

    Store("KeyFile", locked);
    dialog = MakePasswordDialog();
    EXPECT_TRUE(texts(*dialog).contains("Enter the passphrase of the key file id_locked, which "
                                        "logs in bob at ftp.other.example, then click "
                                        "\"Upload\".|"))
        << texts(*dialog).toStdString();
    EXPECT_EQ(dialog->findChild<QLabel*>("passwordLabel")->text(), "&Passphrase of id_locked");
    modal.QueueDialog([](QDialog& shown) {
        EXPECT_EQ(shown.focusWidget(), Box(shown, "password"));
        Fill(shown, "password", "Kp4-phrase");
        ClickNamed(shown, "uploadButton");
    });
    EXPECT_EQ(dialog->DoModal(), 1);
    EXPECT_EQ(dialog->TakePassword(), "Kp4-phrase");
}

// Opened by "Check the server", the dialog speaks of checking, not uploading.
TEST_F(UploadDialogs, PasswordDialogForCheckingTheServerSaysSo) {
    for (const char* host : {"ftp.skyvane.example", "ftp.other.example"}) {
        SCOPED_TRACE(host);
        Store("FtpHost", host);
        CPasswordDialog dialog(
            platform::ReadHostingSettings({}), [] { return std::string("shop1"); }, [] {},
            CPasswordDialog::Purpose::CheckServer);
        QStringList texts{dialog.windowTitle()};
        for (QLabel* label : dialog.findChildren<QLabel*>())
            texts << label->text();
        for (QPushButton* button : dialog.findChildren<QPushButton*>())
            texts << button->text();
        EXPECT_FALSE(texts.join('|').contains("upload", Qt::CaseInsensitive))
            << texts.join('|').toStdString();
        EXPECT_TRUE(texts.join('|').contains("click \"Check\": Webloom lists the files on the "
                                             "server and sends again what is missing there"))
            << texts.join('|').toStdString();
        EXPECT_EQ(dialog.findChild<QPushButton*>("uploadButton")->text(), "C&heck");
        EXPECT_EQ(dialog.findChild<QPushButton*>("signUpButton"), nullptr);
    }
    EXPECT_EQ(CPasswordDialog(
                  platform::ReadHostingSettings({}), [] { return std::string(); }, [] {},
                  CPasswordDialog::Purpose::CheckServer)
                  .windowTitle(),
              "Check ftp.other.example");
}

// The preview for a host other than the service. There the published address cannot be made from
// the site's name, so it comes from the settings or from the user.
class AnotherHostPreview : public UploadDialogs {
protected:
    void SetUp() override {
        UploadDialogs::SetUp();
        Store("FtpHost", "ftp.other.example");
        // The dialog writes the address it was told into site.ini in this folder, so the folder
        // has to exist.
        QDir().mkpath(site);
    }
    std::unique_ptr<CWebPreviewDialog> MakePreview() {
        // The settings are read again for each preview, with the site's folder, so that what an
        // earlier one wrote to site.ini is seen by the next.
        return std::make_unique<CWebPreviewDialog>(site, platform::ReadHostingSettings(site),
                                                   "shop1");
    }
    // The address kept with the site itself, where Stored looks in the settings shared by every
    // site.
    QVariant SiteAddress() const {
        return QSettings(site + "/site.ini", QSettings::IniFormat).value("Hosting/SiteAddress");
    }
    // Built from the base's folder, which is ready by then: members of a base class are
    // constructed before those of the derived one.
    const QString site = folder.filePath("shop1");
};

TEST_F(AnotherHostPreview, ShowsTheSiteAddress) {
    // Stored for every site, so the dialog has nothing to ask and shows the address read-only.
    Store("SiteAddress", "https://www.rosies.example/");
    const std::unique_ptr<CWebPreviewDialog> preview = MakePreview();
    QStringList texts;
    for (QLabel* label : preview->findChildren<QLabel*>())
        texts << label->text();
    EXPECT_FALSE(texts.join('|').contains("our server")) << texts.join('|').toStdString();
    EXPECT_TRUE(texts.join('|').contains("ftp.other.example"));
    modal.QueueDialog([](QDialog& shown) {
        EXPECT_EQ(Box(shown, "address")->text(), "https://www.rosies.example/");
        EXPECT_TRUE(Box(shown, "address")->isReadOnly());
        ClickNamed(shown, "previewButton");
    });
    EXPECT_EQ(preview->DoModal(), 1);
    EXPECT_EQ(opened, QStringList{"https://www.rosies.example/"});
    // An address that was already known is not copied into the site's own file.
    EXPECT_FALSE(QFile::exists(site + "/site.ini"));
}

TEST_F(AnotherHostPreview, AsksOnceForTheAddressAndKeepsIt) {
    const char kAddress[] = "The site address must be a web address that starts with http:// or "
                            "https://, such as https://www.yourshop.co.uk/.";
    // Cancelled, nothing is kept.
    modal.QueueDialog([](QDialog& shown) {
        QLineEdit* line = Box(shown, "address");
        EXPECT_FALSE(line->isReadOnly());
        EXPECT_EQ(line->text(), "");
        // A valid address, so that it is the cancelling and not a refusal that keeps it from being
        // stored.
        Type(line, "https://www.rosies.example/");
        ClickNamed(shown, "cancelButton");
    });
    EXPECT_EQ(MakePreview()->DoModal(), 0);
    EXPECT_FALSE(QFile::exists(site + "/site.ini"));

    const std::unique_ptr<CWebPreviewDialog> preview = MakePreview();
    // Three tries in one dialog: the empty box and the address without a scheme are refused, each
    // with a message, and the third is taken with the blanks around it removed.
    modal.QueueDialog([](QDialog& shown) {
        ClickNamed(shown, "previewButton");
        EXPECT_TRUE(shown.isVisible());
        Retype(shown, "address", "www.rosies.example");
        ClickNamed(shown, "previewButton");
        EXPECT_TRUE(shown.isVisible());
        EXPECT_EQ(shown.focusWidget(), Box(shown, "address"));
        Retype(shown, "address", " https://www.rosies.example/ ");
        ClickNamed(shown, "previewButton");
    });
    EXPECT_EQ(preview->DoModal(), 1);
    // Exactly two messages, one for each refused try.
    EXPECT_EQ(modal.MessageTexts(), (QStringList{kAddress, kAddress}));
    EXPECT_EQ(opened, QStringList{"https://www.rosies.example/"});
    EXPECT_EQ(SiteAddress(), "https://www.rosies.example/");
    // The address belongs to this site alone, so it must not reach the shared settings, where
    // another site would pick it up.
    EXPECT_FALSE(Stored("SiteAddress").isValid());

    // Known from now on: shown, not asked.
    opened.clear();
    modal.QueueDialog([](QDialog& shown) {
        EXPECT_TRUE(Box(shown, "address")->isReadOnly());
        EXPECT_EQ(Box(shown, "address")->text(), "https://www.rosies.example/");
        ClickNamed(shown, "previewButton");
    });
    EXPECT_EQ(MakePreview()->DoModal(), 1);
    EXPECT_EQ(opened, QStringList{"https://www.rosies.example/"});
    // Still the two messages from before: the known address was taken without a word.
    EXPECT_EQ(modal.MessageTexts().size(), 2);
}

TEST_F(UploadDialogs, HostingSettingsShowStoredAndWriteTyped) {
    CHostingSettingsDialog settings({}, {}, {});
    modal.QueueDialog([](QDialog& shown) {
        EXPECT_EQ(Box(shown, "ftpHost")->text(), "ftp.skyvane.example");
        EXPECT_EQ(Box(shown, "ftpPort")->text(), "21");
        EXPECT_EQ(Box(shown, "ftpUser")->text(), "");
        EXPECT_EQ(Box(shown, "ftpFolder")->text(), "");
        EXPECT_EQ(Box(shown, "ftpTimeout")->text(), "30");
        EXPECT_EQ(shown.findChild<QComboBox*>("protocol")->currentIndex(), 0);
        EXPECT_TRUE(shown.findChild<QCheckBox*>("ftpPassive")->isChecked());
        EXPECT_EQ(Box(shown, "siteAddress")->text(), "");

        Retype(shown, "ftpHost", " ftp.other.example ");
        Retype(shown, "siteAddress", " https://www.rosies.example/ ");
        Retype(shown, "ftpPort", "2121");
        Retype(shown, "ftpUser", "bob");
        Retype(shown, "ftpFolder", "www/shop");
        Retype(shown, "ftpTimeout", "5");
        shown.findChild<QComboBox*>("protocol")->setCurrentIndex(2); // TLS when offered
        Tick(shown, "ftpPassive");
        ClickNamed(shown, "okButton");
    });
    EXPECT_EQ(settings.DoModal(), 1);
    const platform::HostingSettings stored = platform::ReadHostingSettings({});
    EXPECT_EQ(stored.host, "ftp.other.example");
    EXPECT_EQ(stored.port, 2121);
    EXPECT_EQ(stored.user, "bob");
    EXPECT_EQ(stored.folder, "www/shop");
    EXPECT_EQ(stored.tls, platform::TlsMode::Try);
    EXPECT_FALSE(stored.passive); // active, as chosen
    EXPECT_EQ(Stored("FtpPassive"), false);
    EXPECT_EQ(stored.timeoutSeconds, 5);
    EXPECT_EQ(stored.siteAddress, "https://www.rosies.example/");
    EXPECT_EQ(Stored("Tls"), "try");

    // Shown again as stored; emptied names go back to their meaning.
    Store("Tls", "off");
    modal.QueueDialog([](QDialog& shown) {
        EXPECT_EQ(Box(shown, "ftpHost")->text(), "ftp.other.example");
        EXPECT_EQ(Box(shown, "ftpFolder")->text(), "www/shop");
        EXPECT_EQ(shown.findChild<QComboBox*>("protocol")->currentIndex(), 3);
        EXPECT_FALSE(shown.findChild<QCheckBox*>("ftpPassive")->isChecked());
        Retype(shown, "ftpUser", "");
        Retype(shown, "ftpFolder", "");
        shown.findChild<QComboBox*>("protocol")->setCurrentIndex(0);
        ClickNamed(shown, "okButton");
    });
    EXPECT_EQ(settings.DoModal(), 1);
    EXPECT_EQ(platform::ReadHostingSettings({}).user, "");
    EXPECT_EQ(platform::ReadHostingSettings({}).folder, "");
    EXPECT_EQ(Stored("Tls"), "required");
    EXPECT_TRUE(modal.MessageTexts().isEmpty());
}

TEST_F(UploadDialogs, HostingSettingsCancelWritesNothing) {
    CHostingSettingsDialog settings({}, {}, {});
    modal.QueueDialog([](QDialog& shown) {
        Retype(shown, "ftpHost", "ftp.other.example");
        Retype(shown, "ftpPort", "2121");
        Tick(shown, "ftpPassive");
        ClickNamed(shown, "cancelButton");
    });
    EXPECT_EQ(settings.DoModal(), 0);
    // No file at all: neither opening the dialog nor cancelling it may write the defaults out.
    EXPECT_FALSE(QFile::exists(SettingsPath()));
}

TEST_F(UploadDialogs, HostingSettingsOnAFullDiskKeepTheOldOnes) {
    // A folder of its own, so that only the settings run out of room and the rest of the test's
    // files can still be written.
    const QString path = folder.filePath("config/settings.ini");
    qputenv("WEBLOOM_SETTINGS", path.toUtf8());
    FullDisk disk(folder.filePath("config"));
    // Written while there is still room; the temporary QSettings puts it on disk before Fill is
    // called.
    QSettings(path, QSettings::IniFormat).setValue("Hosting/FtpHost", "ftp.old.example");
    QFile stored(path);
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    // The raw bytes, so that a file cut short or half written by the failed save would be noticed
    // even if it could still be read.
    const QByteArray before = stored.readAll();
    stored.close();
    disk.Fill();

    CHostingSettingsDialog settings({}, {}, {});
    modal.QueueDialog([](QDialog& shown) {
        Retype(shown, "ftpHost", "ftp.other.example");
        ClickNamed(shown, "okButton");
        // Without this DoModal would not return, as the refused save leaves the dialog waiting.
        shown.reject(); // the dialog stays open after a failed save
    });
    EXPECT_EQ(settings.DoModal(), 0);
    ASSERT_EQ(modal.MessageTexts().size(), 1);
    EXPECT_TRUE(modal.MessageTexts()[0].startsWith("The settings could not be saved to " + path))
        << modal.MessageTexts()[0].toStdString();
    // Opened again by its path, so a file put in the old one's place would be the one that is
    // read.
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    EXPECT_EQ(stored.readAll(), before);
    EXPECT_EQ(platform::ReadHostingSettings({}).host, "ftp.old.example");
}

TEST_F(UploadDialogs, HostingSettingsRefuseWhatCannotBeUsed) {
    const char kPort[] = "The port must be a whole number from 1 to 65535.";
    const char kTimeout[] = "The time-out must be a whole number of seconds from 1 to 86400.";
    const char kHost[] = "Please enter the name of the FTP server.";
    const char kAddress[] = "The site address must be a web address that starts with http:// or "
                            "https://, such as https://www.yourshop.co.uk/.";
    // Each row has one bad value: numbers just outside their range such as 65536 and 86401, text
    // that is not a whole number, a host of blanks alone, and addresses with no scheme, another
    // scheme or a blank inside the host name.
    const struct {
        const char* box;
        const char* typed;
        const char* message;
    } cases[] = {
        {"ftpPort", "0", kPort},
        {"ftpPort", "65536", kPort},
        {"ftpPort", "", kPort},
        {"ftpPort", "21a", kPort},
        {"ftpPort", "-21", kPort},
        {"ftpTimeout", "0", kTimeout},
        {"ftpTimeout", "86401", kTimeout},
        {"ftpTimeout", "1.5", kTimeout},
        {"ftpHost", "  ", kHost},
        {"siteAddress", "www.rosies.example", kAddress},
        {"siteAddress", "ftp://rosies.example/", kAddress},
        {"siteAddress", "https://rosies example/", kAddress},
        {"siteAddress", "javascript:alert(1)", kAddress},
    };
    for (const auto& c : cases) {
        modal.ClearMessages();
        // A new dialog for each row, so that no value typed for the row before is left in it.
        CHostingSettingsDialog settings({}, {}, {});
        modal.QueueDialog([&](QDialog& shown) {
            // A good value beside the bad one. The file must still be missing after OK, so all
            // boxes have to be checked before the first is written.
            Retype(shown, "ftpUser", "bob");
            Retype(shown, c.box, c.typed);
            ClickNamed(shown, "okButton");
            EXPECT_TRUE(shown.isVisible()) << c.box << " " << c.typed;
            // The cursor goes to the box that was refused, so the user sees which value is meant.
            EXPECT_EQ(shown.focusWidget(), Box(shown, c.box));
            EXPECT_FALSE(QFile::exists(SettingsPath())) << c.box << " " << c.typed;
            ClickNamed(shown, "cancelButton");
        });
        EXPECT_EQ(settings.DoModal(), 0);
        EXPECT_EQ(modal.MessageTexts(), QStringList{c.message}) << c.box << " " << c.typed;
    }
    // The edges of the ranges are taken.
    CHostingSettingsDialog settings({}, {}, {});
    // The same two boxes at the last values allowed, one below the refused 65536 and 86401.
    modal.QueueDialog([](QDialog& shown) {
        Retype(shown, "ftpPort", "65535");
        Retype(shown, "ftpTimeout", "86400");
        ClickNamed(shown, "okButton");
    });
    EXPECT_EQ(settings.DoModal(), 1);
    EXPECT_EQ(Stored("FtpPort"), 65535);
    EXPECT_EQ(Stored("FtpTimeout"), 86400);
}

} // namespace
