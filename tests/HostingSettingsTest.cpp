// Hosting settings belong to the site: its site.ini over the program's
// defaults, the Hosting Settings dialog for a site or for the defaults, and
// Save Site As deciding where the copy is published.
#include "platform/Hosting.h"
#include "shell/CommandIds.h"
#include "shell/HostingSettingsDialog.h"
#include "shop/UploadSettings.h"
#include "tests/support/DialogDriving.h"
#include "tests/support/FullDisk.h"
#include "tests/support/ModelFixture.h"
#include "tests/support/ShellFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTest>
#include <functional>

namespace {

using platform::HostingSettings;

// A file that is missing or cannot be opened reads as no bytes, so comparing two missing files
// passes. The tests take these bytes before a step and again after it to prove that the step left
// a settings file alone.
QByteArray Bytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The click lands 6 px from the left at half height, on the box itself, since the widget may be
// wider than its mark and text. It toggles the box as a user would, so the result depends on the
// state before. A failed ASSERT leaves this helper only, not the calling test.
void Tick(QDialog& dialog, const char* name) {
    auto* box = dialog.findChild<QCheckBox*>(name);
    ASSERT_NE(box, nullptr) << name;
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
}

// The index is the place in the dialog's list: 0 FTP with TLS, 1 SFTP, 2 FTP with TLS when
// offered, 3 FTP without encryption. Setting the index already shown signals no change.
void ChooseProtocol(QDialog& dialog, int index) {
    dialog.findChild<QComboBox*>("protocol")->setCurrentIndex(index);
}

// A site folder beside the program's settings, and a home folder of its own
// for "~/" key files.
class HostingSettingsTest : public ModelFixture {
protected:
    // HOME is read before it is replaced, so that TearDown can put it back. Both variables point
    // into the test's own folder, which keeps the settings and keys of whoever runs the tests out
    // of the results. No site.ini is made here, because several tests start from its absence.
    void SetUp() override {
        ModelFixture::SetUp();
        oldHome_ = qgetenv("HOME");
        qputenv("HOME", folder.filePath("home").toUtf8());
        QDir().mkpath(folder.filePath("home/.ssh"));
        qputenv("WEBLOOM_SETTINGS", ProgramFile().toUtf8());
        QDir().mkpath(site);
    }
    // The environment belongs to the whole process, so what SetUp changed would otherwise reach
    // the tests that run after this one.
    void TearDown() override {
        qunsetenv("WEBLOOM_SETTINGS");
        qputenv("HOME", oldHome_);
        ModelFixture::TearDown();
    }
    QString ProgramFile() const { return folder.filePath("settings.ini"); }
    QString SiteFile() const { return site + "/site.ini"; }
    // The QSettings object lives for this one statement and writes the file as it is destroyed, so
    // the next read already finds the value. The key is given without its group: "FtpPort" is
    // stored as "Hosting/FtpPort".
    void Program(const char* key, const QVariant& value) {
        QSettings(ProgramFile(), QSettings::IniFormat).setValue(QString("Hosting/") + key, value);
    }
    // The first call creates site.ini, so a test that expects no such file must not call this
    // before its check.
    void Site(const char* key, const QVariant& value) {
        QSettings(SiteFile(), QSettings::IniFormat).setValue(QString("Hosting/") + key, value);
    }
    // These keys carry their group, as in "Hosting/FtpUser", while Site and SiteValue take the
    // bare key.
    QStringList SiteKeys() const { return QSettings(SiteFile(), QSettings::IniFormat).allKeys(); }
    QVariant SiteValue(const char* key) const {
        return QSettings(SiteFile(), QSettings::IniFormat).value(QString("Hosting/") + key);
    }
    // The merged result: the site's value where it is usable, else the program's, else the
    // built-in one. SiteValue shows what is really stored in the site.
    HostingSettings Read() const { return platform::ReadHostingSettings(site); }

    // Initialised from the base class's folder, which is constructed before this member. Its last
    // part, "shop1", is also the site name that the tests pass along.
    const QString site = folder.filePath("shop1");

private:
    QByteArray oldHome_;
};

// Each field of the settings, by the key that stores it.
struct Field {
    const char* key;
    // Returning QVariant lets one loop compare text, numbers, flags and enums alike. The enums are
    // cast to int here, so expected values must be cast the same way.
    std::function<QVariant(const HostingSettings&)> get;
};
// Values worked out from others, such as isServiceHost and sendSiteFilesStored, are not listed. A
// new stored setting needs an entry here, or the key-by-key test will not notice when another key
// disturbs it.
const Field kFields[] = {
    {"Protocol",
     [](const HostingSettings& s) {
         return int(s.protocol);
     }},
    {"FtpHost",
     [](const HostingSettings& s) {
         return s.host;
     }},
    {"FtpPort",
     [](const HostingSettings& s) {
         return s.port;
     }},
    {"FtpUser",
     [](const HostingSettings& s) {
         return s.user;
     }},
    {"FtpFolder",
     [](const HostingSettings& s) {
         return s.folder;
     }},
    {"FtpPassive",
     [](const HostingSettings& s) {
         return s.passive;
     }},
    {"Tls",
     [](const HostingSettings& s) {
         return int(s.tls);
     }},
    {"FtpTimeout",
     [](const HostingSettings& s) {
         return s.timeoutSeconds;
     }},
    {"KeyFile",
     [](const HostingSettings& s) {
         return s.keyFile;
     }},
    {"SiteAddress",
     [](const HostingSettings& s) {
         return s.siteAddress;
     }},
    {"SendSiteFiles",
     [](const HostingSettings& s) {
         return s.sendSiteFiles;
     }},
};

TEST_F(HostingSettingsTest, NothingStoredIsTheBuiltInService) {
    const HostingSettings read = Read();
    EXPECT_EQ(read.protocol, platform::HostingProtocol::Ftp);
    EXPECT_EQ(read.host, "ftp.skyvane.example");
    EXPECT_EQ(read.port, 21);
    // An empty user means that none is set; ReadUploadSettings puts the site name in its place.
    EXPECT_EQ(read.user, "");
    EXPECT_EQ(read.tls, platform::TlsMode::Required);
    EXPECT_TRUE(read.passive); // home routers let passive transfers through
    EXPECT_EQ(read.timeoutSeconds, 30);
    EXPECT_TRUE(read.isServiceHost);
    EXPECT_TRUE(read.sendSiteFiles);
    EXPECT_FALSE(read.sendSiteFilesStored);
    // Reading alone must not create the file, since a site without site.ini is one that follows
    // the program in everything.
    EXPECT_FALSE(QFile::exists(SiteFile()));
}

// One key in site.ini changes that setting alone; a value that cannot be
// used passes to the program's.
TEST_F(HostingSettingsTest, SiteOverridesTheProgramKeyByKey) {
    // Most of these values differ from the built-in ones, so that falling back too far shows: a
    // lost port would read 21, not 2121. SendSiteFiles has to be stored as true, because
    // ftp.program.example is not the service host and the rule for an unset value would give
    // false.
    Program("Protocol", "sftp");
    Program("FtpHost", "ftp.program.example");
    Program("FtpPort", 2121);
    Program("FtpUser", "bob");
    Program("FtpFolder", "www");
    Program("FtpPassive", true);
    Program("Tls", "try");
    Program("FtpTimeout", 45);
    Program("KeyFile", "~/.ssh/program");
    Program("SiteAddress", "https://program.example/");
    Program("SendSiteFiles", true);
    // An empty site folder asks for the program's settings alone, which are the yardstick for
    // every case below. The two ASSERTs prove that they came from the program's file; otherwise
    // two sets of built-in values could agree and the test would show nothing.
    const HostingSettings program = platform::ReadHostingSettings({});
    ASSERT_EQ(program.host, "ftp.program.example");
    ASSERT_EQ(program.port, 2121);

    // A blank host, a port of 0 or "", and a timeout of 86401 are unusable and fall through to the
    // program. An unknown TLS word does not: "of" becomes Required, the strictest mode, and not
    // the program's "try". The site address loses the blanks around it.
    const struct {
        const char* key;
        QVariant stored;
        QVariant read; // null: the program's value
    } cases[] = {
        {"Protocol", "ftp", int(platform::HostingProtocol::Ftp)},
        {"FtpHost", "ftp.site.example", "ftp.site.example"},
        {"FtpHost", "  ", {}},
        {"FtpPort", 2200, 2200},
        {"FtpPort", 0, {}},
        {"FtpPort", "", {}},
        {"FtpUser", "", ""}, // the site name, whatever the program says
        {"FtpFolder", "shop1", "shop1"},
        {"FtpPassive", false, false},
        {"Tls", "off", int(platform::TlsMode::Off)},
        {"Tls", "of", int(platform::TlsMode::Required)},
        {"FtpTimeout", 10, 10},
        {"FtpTimeout", 86401, {}},
        {"KeyFile", "~/.ssh/site", "~/.ssh/site"},
        {"SiteAddress", " https://site.example/ ", "https://site.example/"},
        {"SendSiteFiles", false, false},
    };
    for (const auto& c : cases) {
        // Starting without the file leaves exactly one key stored in each round.
        QFile::remove(SiteFile());
        Site(c.key, c.stored);
        const HostingSettings read = Read();
        for (const Field& field : kFields) {
            // All eleven fields are checked for each key. With FtpPort=2200, the port must read
            // 2200 and the other ten must equal the program's. An expected "" is a real value and
            // not null, so the empty FtpUser counts as overridden, whereas {} expects the
            // program's value.
            const bool overridden = std::string(field.key) == c.key && !c.read.isNull();
            EXPECT_EQ(field.get(read), overridden ? c.read : field.get(program))
                << c.key << "=" << c.stored.toString().toStdString() << ": " << field.key;
        }
    }
}

// A port stored in the site wins. A program port counts too, unless it is merely the usual port of
// the program's protocol and the site switches protocol: program ftp/21 with site sftp gives 22,
// but program port 2222 with site sftp stays 2222. With no port stored anywhere, the protocol in
// force decides.
TEST_F(HostingSettingsTest, PortFollowsTheProtocolWhenNoneIsSet) {
    const struct {
        const char* programProtocol; // "" for none
        const char* programPort;
        const char* siteProtocol;
        const char* sitePort;
        int port;
    } cases[] = {
        {"", "", "", "", 21},
        {"", "", "sftp", "", 22},
        {"sftp", "", "", "", 22},
        {"sftp", "", "ftp", "", 21},
        // The defaults' FTP port is no port for a site made SFTP, and back.
        {"ftp", "21", "sftp", "", 22},
        {"sftp", "22", "ftp", "", 21},
        // A port chosen, or set beside the protocol, stays.
        {"", "2222", "sftp", "", 2222},
        {"", "", "sftp", "21", 21},
        {"sftp", "21", "", "", 21},
    };
    for (const auto& c : cases) {
        // Both files go, because a key left from the case before would count as stored.
        QFile::remove(SiteFile());
        QFile::remove(ProgramFile());
        const std::pair<const char*, const char*> program[] = {{"Protocol", c.programProtocol},
                                                               {"FtpPort", c.programPort}};
        const std::pair<const char*, const char*> own[] = {{"Protocol", c.siteProtocol},
                                                           {"FtpPort", c.sitePort}};
        for (const auto& [key, value] : program) {
            // "" in the table means that the key is absent. Writing it as an empty value would
            // test something else.
            if (*value)
                Program(key, value);
        }
        for (const auto& [key, value] : own) {
            if (*value)
                Site(key, value);
        }
        EXPECT_EQ(Read().port, c.port) << c.programProtocol << "/" << c.programPort << " "
                                       << c.siteProtocol << "/" << c.sitePort;
    }
}

// A stored SendSiteFiles wins in both directions and does not change isServiceHost. Host names
// compare without regard to case. A ServiceHost in the program's settings replaces the built-in
// name and is not added to it, so in the last case ftp.skyvane.example is an ordinary host.
TEST_F(HostingSettingsTest, SendSiteFilesFollowsTheHostUnlessSet) {
    const struct {
        const char* serviceHost; // "" for the built-in one
        const char* host;
        const char* sendSiteFiles; // "" for not stored
        bool isService;
        bool send;
    } cases[] = {
        {"", "ftp.skyvane.example", "", true, true},
        {"", "FTP.Skyvane.Example", "", true, true},
        {"", "ftp.other.example", "", false, false},
        {"", "ftp.other.example", "true", false, true},
        {"", "ftp.skyvane.example", "false", true, false},
        {"ftp.other.example", "ftp.other.example", "", true, true},
        {"ftp.other.example", "ftp.skyvane.example", "", false, false},
    };
    for (const auto& c : cases) {
        QFile::remove(SiteFile());
        QFile::remove(ProgramFile());
        if (*c.serviceHost)
            Program("ServiceHost", c.serviceHost);
        Site("FtpHost", c.host);
        if (*c.sendSiteFiles)
            Site("SendSiteFiles", c.sendSiteFiles);
        const HostingSettings read = Read();
        EXPECT_EQ(read.isServiceHost, c.isService) << c.serviceHost << " " << c.host;
        EXPECT_EQ(read.sendSiteFiles, c.send) << c.serviceHost << " " << c.host;
        // The flag tells a user's choice from a value the host's rule gave, even where both are
        // the same.
        EXPECT_EQ(read.sendSiteFilesStored, *c.sendSiteFiles != '\0');
        // The function is given only the host, yet must honour the program's ServiceHost and agree
        // with the settings read above.
        EXPECT_EQ(platform::IsServiceHost(c.host), c.isService);
    }
}

TEST_F(HostingSettingsTest, UploadSettingsComeFromTheSite) {
    Program("FtpHost", "ftp.program.example");
    Site("Protocol", "sftp");
    Site("KeyFile", "~/.ssh/id_ed25519");
    const QString home = folder.filePath("home");
    // The protocol and key come from site.ini, the host from the program. Port 22 follows from
    // SFTP as no port is stored, the user falls back to the site name, and "~/" opens out to the
    // HOME that SetUp made.
    const UploadSettings upload = ReadUploadSettings("shop1", site.toStdString());
    EXPECT_EQ(upload.protocol, UploadProtocol::Sftp);
    EXPECT_EQ(upload.host, "ftp.program.example");
    EXPECT_EQ(upload.port, 22);
    EXPECT_EQ(upload.user, "shop1");
    EXPECT_EQ(upload.keyFile, (home + "/.ssh/id_ed25519").toStdString());
    EXPECT_EQ(upload.knownHostsFile, (home + "/.ssh/known_hosts").toStdString());

    Site("FtpUser", "bob");
    EXPECT_EQ(ReadUploadSettings("shop1", site.toStdString()).user, "bob");
    // The program's settings alone: no key, FTP.
    const UploadSettings defaults = ReadUploadSettings("shop1");
    EXPECT_EQ(defaults.protocol, UploadProtocol::Ftp);
    EXPECT_EQ(defaults.port, 21);
    EXPECT_EQ(defaults.keyFile, "");
}

// WriteSiteHosting returns "" when it succeeds and some text when it fails. Keys it was not given
// survive, including those of other groups such as Notes/Owner.
TEST_F(HostingSettingsTest, SiteWriterKeepsTheRestOrNothingAtAll) {
    FullDisk disk(site);
    Site("FtpHost", "ftp.site.example");
    QSettings(SiteFile(), QSettings::IniFormat).setValue("Notes/Owner", "Rosie");
    EXPECT_EQ(platform::WriteSiteHosting(site, {{"FtpFolder", "www"}, {"FtpPassive", true}}), "");
    EXPECT_EQ(SiteValue("FtpHost"), "ftp.site.example");
    EXPECT_EQ(SiteValue("FtpFolder"), "www");
    EXPECT_EQ(QSettings(SiteFile(), QSettings::IniFormat).value("Notes/Owner"), "Rosie");
    EXPECT_TRUE(Read().passive);

    const QByteArray before = Bytes(SiteFile());
    disk.Fill();
    // The long value makes the new file need more room than the old one. After the failure the
    // file must be the same byte for byte, so the old contents may not be given up before the new
    // ones are completely written.
    EXPECT_NE(platform::WriteSiteHosting(site, {{"FtpFolder", QString(4096, 'x')}}), "");
    EXPECT_EQ(Bytes(SiteFile()), before);
    EXPECT_EQ(Read().folder, "www");
}

// Only a field the user changed is stored, so the others go on following the program's defaults.
// DoModal returns 1 for OK and 0 for Cancel; what the user does must be queued before it, since it
// does not return until the dialog has closed.
TEST_F(HostingSettingsTest, SiteDialogStoresWhatChangedInTheSiteOnly) {
    Program("FtpHost", "ftp.program.example");
    const QByteArray program = Bytes(ProgramFile());
    CHostingSettingsDialog dialog(site, "shop1", {});
    EXPECT_EQ(dialog.windowTitle(), "Hosting Settings for shop1");
    // OK without a change leaves the site as it was: without site.ini.
    modal.QueueDialog([](QDialog& shown) {
        EXPECT_EQ(Box(shown, "ftpHost")->text(), "ftp.program.example");
        ClickNamed(shown, "okButton");
    });
    EXPECT_EQ(dialog.DoModal(), 1);
    EXPECT_FALSE(QFile::exists(SiteFile()));

    modal.QueueDialog([](QDialog& shown) {
        Retype(shown, "ftpUser", "bob");
        Retype(shown, "ftpFolder", "www/shop1");
        ClickNamed(shown, "okButton");
    });
    EXPECT_EQ(dialog.DoModal(), 1);
    // The dialog also shows the host, port and protocol, but storing them would freeze the
    // defaults of that day into the site.
    EXPECT_EQ(SiteKeys(), (QStringList{"Hosting/FtpFolder", "Hosting/FtpUser"}));
    EXPECT_EQ(Bytes(ProgramFile()), program);
    EXPECT_TRUE(modal.MessageTexts().isEmpty());
    // What the site did not change follows the defaults.
    Program("FtpHost", "ftp.moved.example");
    EXPECT_EQ(Read().host, "ftp.moved.example");
    EXPECT_EQ(Read().user, "bob");
}

TEST_F(HostingSettingsTest, ProgramDialogLeavesTheSitesAlone) {
    Site("FtpHost", "ftp.site.example");
    const QByteArray own = Bytes(SiteFile());
    // With no site folder or name, the dialog edits the program's defaults. A check is passed in
    // all the same, to show that the button stays disabled without a site; running it fails the
    // test.
    CHostingSettingsDialog dialog({}, {}, [] { ADD_FAILURE() << "no site to check"; });
    EXPECT_EQ(dialog.windowTitle(), "Hosting Settings");
    modal.QueueDialog([](QDialog& shown) {
        // The built-in host appears here, not the ftp.site.example that the site stores for
        // itself.
        EXPECT_EQ(Box(shown, "ftpHost")->text(), "ftp.skyvane.example");
        EXPECT_FALSE(shown.findChild<QPushButton*>("checkServerButton")->isEnabled());
        Retype(shown, "ftpTimeout", "40");
        ClickNamed(shown, "okButton");
    });
    EXPECT_EQ(dialog.DoModal(), 1);
    EXPECT_EQ(QSettings(ProgramFile(), QSettings::IniFormat).allKeys(),
              QStringList{"Hosting/FtpTimeout"});
    EXPECT_EQ(Bytes(SiteFile()), own);
    // The site has no timeout of its own and takes the new 40, while its stored host still wins.
    EXPECT_EQ(Read().timeoutSeconds, 40);
    EXPECT_EQ(Read().host, "ftp.site.example");
}

// The port moves only while it is the usual one for the protocol being left: 21 becomes 22 for
// SFTP and goes back to 21 for FTP, but 2121 stays through the switch. Passive mode can be set for
// FTP only, and the key file for SFTP only.
TEST_F(HostingSettingsTest, ProtocolSwitchMovesTheUsualPort) {
    CHostingSettingsDialog dialog(site, "shop1", {});
    modal.QueueDialog([](QDialog& shown) {
        const auto enabled = [&shown](const char* name) {
            return shown.findChild<QWidget*>(name)->isEnabled();
        };
        EXPECT_TRUE(enabled("ftpPassive"));
        EXPECT_FALSE(enabled("keyFile"));
        EXPECT_FALSE(enabled("browseKeyFile"));
        ChooseProtocol(shown, 1);
        EXPECT_EQ(Box(shown, "ftpPort")->text(), "22");
        EXPECT_FALSE(enabled("ftpPassive"));
        EXPECT_TRUE(enabled("keyFile"));
        EXPECT_TRUE(enabled("browseKeyFile"));
        // Every kind of FTP has FTP's port.
        ChooseProtocol(shown, 3);
        EXPECT_EQ(Box(shown, "ftpPort")->text(), "21");
        EXPECT_TRUE(enabled("ftpPassive"));
        ChooseProtocol(shown, 2);
        EXPECT_EQ(Box(shown, "ftpPort")->text(), "21");
        ChooseProtocol(shown, 0);
        EXPECT_EQ(Box(shown, "ftpPort")->text(), "21");
        // A port of the user's own stays.
        Retype(shown, "ftpPort", "2121");
        ChooseProtocol(shown, 1);
        EXPECT_EQ(Box(shown, "ftpPort")->text(), "2121");
        Retype(shown, "ftpPort", "22");
        ClickNamed(shown, "okButton");
    });
    EXPECT_EQ(dialog.DoModal(), 1);
    EXPECT_EQ(SiteValue("Protocol"), "sftp");
    EXPECT_EQ(SiteValue("FtpPort"), 22);
    const UploadSettings upload = ReadUploadSettings("shop1", site.toStdString());
    EXPECT_EQ(upload.protocol, UploadProtocol::Sftp);
    EXPECT_EQ(upload.port, 22);

    // Shown again as stored.
    modal.QueueDialog([](QDialog& shown) {
        EXPECT_EQ(shown.findChild<QComboBox*>("protocol")->currentIndex(), 1);
        EXPECT_EQ(Box(shown, "ftpPort")->text(), "22");
        EXPECT_FALSE(shown.findChild<QWidget*>("ftpPassive")->isEnabled());
        ClickNamed(shown, "cancelButton");
    });
    EXPECT_EQ(dialog.DoModal(), 0);
}

// The protocol and its encryption are one choice, so that none contradicts
// another; the stored keys keep their words, and a pair stored by hand is
// shown as the choice it means (TLS has no meaning for SFTP).
TEST_F(HostingSettingsTest, ProtocolAndEncryptionAreOneChoice) {
    // The order matters as much as the words, because ChooseProtocol and the tables below name a
    // choice by its index.
    const QStringList choices = {"FTP with TLS", "SFTP", "FTP with TLS when the server offers it",
                                 "FTP without encryption (the password is sent readable)"};
    // Stored words are read without regard to case. An unknown TLS word shows as choice 0, SFTP
    // shows as 1 whatever Tls says, and a missing Protocol counts as FTP, so "off" alone gives 3.
    const struct {
        const char* protocol;
        const char* tls;
        int shown;
    } stored[] = {
        {"ftp", "required", 0}, {"ftp", "try", 2},  {"ftp", "off", 3},  {"FTP", "Off", 3},
        {"ftp", "of", 0},       {"sftp", "off", 1}, {"sftp", "try", 1}, {"", "off", 3},
    };
    for (const auto& c : stored) {
        SCOPED_TRACE(std::string(c.protocol) + "/" + c.tls);
        QFile::remove(SiteFile());
        if (*c.protocol)
            Site("Protocol", c.protocol);
        Site("Tls", c.tls);
        CHostingSettingsDialog dialog(site, "shop1", {});
        modal.QueueDialog([&](QDialog& shown) {
            auto* box = shown.findChild<QComboBox*>("protocol");
            QStringList items;
            for (int i = 0; i < box->count(); ++i)
                items << box->itemText(i);
            EXPECT_EQ(items, choices);
            EXPECT_EQ(box->currentIndex(), c.shown);
            // A second box for TLS would let the user contradict the protocol chosen in the first.
            EXPECT_EQ(shown.findChild<QComboBox*>("tls"), nullptr);
            ClickNamed(shown, "cancelButton");
        });
        EXPECT_EQ(dialog.DoModal(), 0);
    }

    // These rows depend on their order, as site.ini is removed once before the loop and not in it.
    // Choice 1 expects Try only because choice 2 stored it just before and SFTP leaves the Tls key
    // alone; placed first, it would read Required.
    const struct {
        int chosen;
        platform::HostingProtocol protocol;
        platform::TlsMode tls;
    } chosen[] = {
        {3, platform::HostingProtocol::Ftp, platform::TlsMode::Off},
        {2, platform::HostingProtocol::Ftp, platform::TlsMode::Try},
        {1, platform::HostingProtocol::Sftp, platform::TlsMode::Try}, // TLS as it was
        {0, platform::HostingProtocol::Ftp, platform::TlsMode::Required},
    };
    QFile::remove(SiteFile());
    CHostingSettingsDialog dialog(site, "shop1", {});
    for (const auto& c : chosen) {
        modal.QueueDialog([&](QDialog& shown) {
            ChooseProtocol(shown, c.chosen);
            ClickNamed(shown, "okButton");
        });
        EXPECT_EQ(dialog.DoModal(), 1);
        EXPECT_EQ(Read().protocol, c.protocol) << c.chosen;
        EXPECT_EQ(Read().tls, c.tls) << c.chosen;
    }
    // Coming back to the defaults after other choices stores them in words. The file held sftp and
    // try, and choice 0 overwrites both keys instead of removing them.
    EXPECT_EQ(SiteValue("Protocol"), "ftp");
    EXPECT_EQ(SiteValue("Tls"), "required");
}

TEST_F(HostingSettingsTest, KeyFileIsChosenOrRefused) {
    const QString home = folder.filePath("home");
    // An empty file is enough, since the dialog asks here only whether the key file exists.
    QFile key(home + "/.ssh/id_test");
    ASSERT_TRUE(key.open(QIODevice::WriteOnly));
    key.close();
    CHostingSettingsDialog dialog(site, "shop1", {});
    // Queued for the file picker that the Browse button opens while the dialog is still up.
    modal.QueueFile(home + "/.ssh/id_test");
    modal.QueueDialog([](QDialog& shown) {
        ChooseProtocol(shown, 1);
        ClickNamed(shown, "browseKeyFile");
        // A path inside HOME is shown and stored in its "~/" form.
        EXPECT_EQ(Box(shown, "keyFile")->text(), "~/.ssh/id_test");
        Retype(shown, "keyFile", "~/.ssh/missing");
        ClickNamed(shown, "okButton");
        // A refused OK keeps the dialog open with the focus in the box at fault, so the same
        // queued steps can correct the path and press OK again.
        EXPECT_TRUE(shown.isVisible());
        EXPECT_EQ(shown.focusWidget(), Box(shown, "keyFile"));
        Retype(shown, "keyFile", "~/.ssh/id_test");
        ClickNamed(shown, "okButton");
    });
    EXPECT_EQ(dialog.DoModal(), 1);
    ASSERT_EQ(modal.FileRequests().size(), 1u);
    // The picker starts in the .ssh folder of HOME, as the box was still empty when Browse was
    // clicked.
    EXPECT_EQ(modal.FileRequests()[0].folder, home + "/.ssh");
    EXPECT_EQ(modal.MessageTexts(),
              QStringList{"There is no key file ~/.ssh/missing. Please choose the file of your "
                          "private key, or leave the box empty to log in with the password."});
    EXPECT_EQ(SiteValue("KeyFile"), "~/.ssh/id_test");
}

// The box shows the host's rule until the user decides, and nothing is
// stored for it until then, so that a later change of host still counts.
TEST_F(HostingSettingsTest, SendSiteFilesFollowsTheHostUntilChosen) {
    CHostingSettingsDialog dialog(site, "shop1", {});
    const auto box = [](QDialog& shown) {
        return shown.findChild<QCheckBox*>("sendSiteFiles");
    };
    modal.QueueDialog([&](QDialog& shown) {
        EXPECT_TRUE(box(shown)->isChecked());
        Retype(shown, "ftpHost", "ftp.other.example");
        // The box follows the host as it is typed, before anything is stored.
        EXPECT_FALSE(box(shown)->isChecked());
        ClickNamed(shown, "okButton");
    });
    EXPECT_EQ(dialog.DoModal(), 1);
    // The box did change, but by the host's rule and not by the user, so the key must stay out of
    // site.ini.
    EXPECT_FALSE(SiteKeys().contains("Hosting/SendSiteFiles"));
    EXPECT_FALSE(Read().sendSiteFiles);

    modal.QueueDialog([&](QDialog& shown) {
        EXPECT_FALSE(box(shown)->isChecked());
        Retype(shown, "ftpHost", "ftp.skyvane.example");
        EXPECT_TRUE(box(shown)->isChecked());
        ClickNamed(shown, "okButton");
    });
    EXPECT_EQ(dialog.DoModal(), 1);
    EXPECT_TRUE(Read().sendSiteFiles);

    // Chosen once, it stays whatever the host.
    modal.QueueDialog([&](QDialog& shown) {
        Retype(shown, "ftpHost", "ftp.other.example");
        // The new host has just cleared the box, so this one click sets it and counts as the
        // user's decision.
        Tick(shown, "sendSiteFiles");
        EXPECT_TRUE(box(shown)->isChecked());
        ClickNamed(shown, "okButton");
    });
    EXPECT_EQ(dialog.DoModal(), 1);
    EXPECT_EQ(SiteValue("SendSiteFiles"), true);
    modal.QueueDialog([&](QDialog& shown) {
        EXPECT_TRUE(box(shown)->isChecked());
        Retype(shown, "ftpHost", "ftp.third.example");
        EXPECT_TRUE(box(shown)->isChecked());
        ClickNamed(shown, "okButton");
    });
    EXPECT_EQ(dialog.DoModal(), 1);
    EXPECT_TRUE(Read().sendSiteFiles);
}

TEST_F(HostingSettingsTest, CheckTheServerStoresFirstThenRuns) {
    // Without a check to run, the button does nothing and is not offered.
    CHostingSettingsDialog unwired(site, "shop1", {});
    EXPECT_FALSE(unwired.findChild<QPushButton*>("checkServerButton")->isEnabled());

    int checks = 0;
    // The check runs once the dialog is hidden and its fields are in site.ini, so it works with
    // the settings just typed. The callback looks at the dialog by reference, which therefore has
    // to outlive DoModal.
    CHostingSettingsDialog dialog(site, "shop1", [&] {
        ++checks;
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(Read().folder, "www");
    });
    modal.QueueDialog([&](QDialog& shown) {
        ASSERT_TRUE(shown.findChild<QPushButton*>("checkServerButton")->isEnabled());
        Retype(shown, "ftpFolder", "www");
        // Port 0 is refused as it would be on OK: the dialog stays open and no check runs. With 21
        // the same button stores, closes and checks, and DoModal returns 1.
        Retype(shown, "ftpPort", "0");
        ClickNamed(shown, "checkServerButton");
        EXPECT_TRUE(shown.isVisible());
        EXPECT_EQ(checks, 0);
        Retype(shown, "ftpPort", "21");
        ClickNamed(shown, "checkServerButton");
    });
    EXPECT_EQ(dialog.DoModal(), 1);
    EXPECT_EQ(checks, 1);
    EXPECT_EQ(modal.MessageTexts(),
              QStringList{"The port must be a whole number from 1 to 65535."});

    // OK and Cancel do not check.
    modal.QueueDialog([](QDialog& shown) { ClickNamed(shown, "okButton"); });
    EXPECT_EQ(dialog.DoModal(), 1);
    modal.QueueDialog([](QDialog& shown) { ClickNamed(shown, "cancelButton"); });
    EXPECT_EQ(dialog.DoModal(), 0);
    EXPECT_EQ(checks, 1);
}

class HostingSettingsCommand : public ShellFixture {};

// One command serves both cases: with a site open it edits that site's site.ini, and with none
// open the program's defaults. The folder "www" typed for the site must therefore show up neither
// in the defaults nor in the dialog opened after the site is closed.
TEST_F(HostingSettingsCommand, EditsTheOpenSitesOwnSettingsElseTheDefaults) {
    StartNewSite("shop");
    modal.QueueDialog([](QDialog& shown) {
        EXPECT_EQ(shown.windowTitle(), "Hosting Settings for shop");
        Retype(shown, "ftpFolder", "www");
        ClickNamed(shown, "okButton");
    });
    Run(ID_HOSTING_SETTINGS);
    EXPECT_EQ(platform::ReadHostingSettings(SiteFolder("shop")).folder, "www");
    EXPECT_EQ(platform::ReadHostingSettings({}).folder, "");

    CloseSite();
    modal.QueueDialog([](QDialog& shown) {
        EXPECT_EQ(shown.windowTitle(), "Hosting Settings");
        EXPECT_EQ(Box(shown, "ftpFolder")->text(), "");
        ClickNamed(shown, "cancelButton");
    });
    Run(ID_HOSTING_SETTINGS);
}

// Save Site As: the copy keeps the original's settings but never its record
// of what was published; when it would log in to the same account, the user
// decides whether it also goes to the same folder there.
struct SaveAsCase {
    // This becomes part of the test's name, so it must be unique and made of letters, digits and
    // underscores.
    const char* name;
    std::vector<std::pair<const char*, const char*>> site;    // the original's site.ini
    std::vector<std::pair<const char*, const char*>> program; // the program's settings
    std::optional<platform::Answer> answer;                   // none: no question
    const char* copyFolder;                                   // FtpFolder the copy reads
};

// GoogleTest finds this function through the namespace of SaveAsCase, so it must stay beside the
// struct. Without it a failure would print the parameter as raw bytes.
void PrintTo(const SaveAsCase& c, std::ostream* out) {
    *out << c.name;
}

class SaveAsHosting : public ShellFixture, public ::testing::WithParamInterface<SaveAsCase> {};

TEST_P(SaveAsHosting, CopyGoesWhereTheUserSays) {
    const SaveAsCase& c = GetParam();
    for (const auto& [key, value] : c.program)
        QSettings(home.filePath("settings.ini"), QSettings::IniFormat)
            .setValue(QString("Hosting/") + key, value);
    StartNewSite("shop");
    Run(ID_FILE_SAVE);
    const QString original = SiteFolder("shop");
    for (const auto& [key, value] : c.site)
        QSettings(original + "/site.ini", QSettings::IniFormat)
            .setValue(QString("Hosting/") + key, value);
    // Stands for the record that publishing leaves behind. If the copy inherited it, files never
    // sent to the copy's own folder would pass for published.
    QFile manifest(original + "/published-files.txt");
    ASSERT_TRUE(manifest.open(QIODevice::WriteOnly));
    manifest.write("ftp://bob@ftp.other.example:21/shop\n");
    manifest.close();
    const QByteArray originalSettings = Bytes(original + "/site.ini");
    // Messages from creating and saving the site must not be mistaken for those of Save Site As.
    modal.ClearMessages();

    const QString copy = home.filePath("elsewhere/shop2");
    modal.QueueFile(copy);
    if (c.answer)
        modal.QueueAnswer(*c.answer);
    Run(ID_FILE_SAVE_AS);

    const QString question =
        "Should the copy \"shop2\" be published to the same place on the server as \"shop\"?\n\n"
        "Choose No to publish it to its own folder \"shop2\" on the server.";
    // Checked both ways: the question must appear when an answer is queued, and must not when the
    // case has none.
    EXPECT_EQ(Messages().contains(question), c.answer.has_value())
        << Messages().join('|').toStdString();
    if (c.answer) {
        // With No as the default button, pressing Enter out of habit does not aim the copy at the
        // original's place on the server.
        EXPECT_EQ(modal.Messages().back().buttons, platform::Buttons::YesNoDefaultNo);
    }
    EXPECT_EQ(App().GetSiteName(), "shop2");
    EXPECT_FALSE(QFile::exists(copy + "/published-files.txt"));
    EXPECT_TRUE(QFile::exists(original + "/published-files.txt"));
    EXPECT_EQ(Bytes(original + "/site.ini"), originalSettings);
    const HostingSettings copied = platform::ReadHostingSettings(copy);
    const HostingSettings before = platform::ReadHostingSettings(original);
    EXPECT_EQ(copied.folder, c.copyFolder);
    // Whatever the answer, the copy keeps the same account; only the folder may differ.
    EXPECT_EQ(copied.host, before.host);
    EXPECT_EQ(copied.user, before.user);
    // Only No alters the copied site.ini, by giving it a folder of its own. After Yes, or without
    // a question, it is the original's byte for byte.
    if (!c.answer || *c.answer == platform::Answer::Yes) {
        EXPECT_EQ(Bytes(copy + "/site.ini"), originalSettings);
    }
}

// The question depends on the user name after merging. With "bob" from either file, both sites log
// in to one account, and No turns the folder into "shop2" even where the original had none stored.
// Without a user name, "shop" and "shop2" each log in under their own name, so there is nothing to
// ask and the folder stays empty.
const SaveAsCase kSaveAsCases[] = {
    {"OwnFolderOnNo",
     {{"FtpHost", "ftp.other.example"}, {"FtpUser", "bob"}, {"FtpFolder", "shop"}},
     {},
     platform::Answer::No,
     "shop2"},
    {"SamePlaceOnYes",
     {{"FtpHost", "ftp.other.example"}, {"FtpUser", "bob"}, {"FtpFolder", "shop"}},
     {},
     platform::Answer::Yes,
     "shop"},
    // The program's user name is the copy's too.
    {"ProgramUserAsked", {}, {{"FtpUser", "bob"}}, platform::Answer::No, "shop2"},
    // The user name is the site name: the copy logs in to an account of its own.
    {"NoQuestionForOwnAccount", {{"FtpHost", "ftp.other.example"}}, {}, std::nullopt, ""},
    {"NoQuestionWithoutSettings", {}, {}, std::nullopt, ""},
};

// Each case runs as a test of its own, named like
// HostingSettings/SaveAsHosting.CopyGoesWhereTheUserSays/OwnFolderOnNo, and can be picked by that
// name.
INSTANTIATE_TEST_SUITE_P(HostingSettings, SaveAsHosting, ::testing::ValuesIn(kSaveAsCases),
                         [](const ::testing::TestParamInfo<SaveAsCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
