/*
 * Answers where and how a site is uploaded, and which addresses it is published under. Questions
 * about the service go through ReadHosting, which looks at the program's settings alone. Questions
 * about one site go through ReadHostingSettings, which stacks site.ini over the program's settings
 * in a Layers object and turns each stored value into a usable one with a small converter. A
 * converter that gives nothing sends the search to the next layer, and value_or supplies the
 * built-in value last. WriteSiteHosting stores values under the same key names.
 */
#include "platform/Hosting.h"

#include "platform/Folders.h"
#include "platform/SettingsWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QUrl>
#include <memory>
#include <optional>

namespace platform {
namespace {

const char kServiceHost[] = "ftp.skyvane.example";

// The fallback serves only a key that is absent: one stored empty comes back empty, which is why
// SiteAddressOf checks for a blank domain.
QVariant ReadHosting(const char* key, const QVariant& fallback) {
    return OpenSettings()->value(QStringLiteral("Hosting/") + key, fallback);
}

// A whole number within [1, highest], else nothing.
std::optional<int> Positive(const QVariant& value, int highest) {
    bool ok = false;
    const int number = value.toInt(&ok);
    if (!ok || number < 1 || number > highest)
        return std::nullopt;
    return number;
}

std::optional<HostingProtocol> Protocol(const QVariant& value) {
    const QString word = value.toString().trimmed().toLower();
    if (word == "ftp")
        return HostingProtocol::Ftp;
    if (word == "sftp")
        return HostingProtocol::Sftp;
    return std::nullopt;
}

// Unlike Protocol, this never gives nothing. A mistyped mode in site.ini therefore ends the search
// as Required, instead of letting an "off" in the program's settings through.
std::optional<TlsMode> Tls(const QVariant& value) {
    const QString mode = value.toString().trimmed().toLower();
    if (mode == "try")
        return TlsMode::Try;
    if (mode == "off")
        return TlsMode::Off;
    return TlsMode::Required;
}

std::optional<int> Port(const QVariant& value) {
    return Positive(value, 65535);
}

std::optional<int> Timeout(const QVariant& value) {
    return Positive(value, 24 * 60 * 60);
}

// More logins than a web host allows get refused; eight is far beyond what
// any line gains from.
std::optional<int> Connections(const QVariant& value) {
    // A stored 9 is not cut down to 8: it counts as unusable, so the next layer is asked, and the
    // default of 2 applies in the end.
    return Positive(value, 8);
}

// Every stored value converts, so a key that is present always ends the search. QVariant reads the
// texts "", "0" and "false" as false and other text as true.
std::optional<bool> Flag(const QVariant& value) {
    return value.toBool();
}

std::optional<QString> NonBlank(const QVariant& value) {
    const QString text = value.toString().trimmed();
    if (text.isEmpty())
        return std::nullopt;
    return text;
}

// The site's file over the program's settings. A key that is there counts
// (an empty user name in site.ini means the site name, whatever the program
// says); a value that cannot be used passes to the next layer.
class Layers {
public:
    // Without a site.ini there is one layer, and the program's settings are layer 0. Layer numbers
    // are thus good for comparing with each other, not for telling which file answered.
    explicit Layers(const QString& siteFolder) {
        if (!siteFolder.isEmpty() && QFile::exists(SiteSettingsFile(siteFolder)))
            layers_.push_back(
                std::make_unique<QSettings>(SiteSettingsFile(siteFolder), QSettings::IniFormat));
        layers_.push_back(OpenSettings());
    }

    // The first usable value and the layer it came from (0 is the site's);
    // nothing when no layer has one.
    template <typename Convert>
    auto Find(const char* key, Convert convert, std::size_t* layer = nullptr) const
        -> decltype(convert(QVariant())) {
        const QString name = QStringLiteral("Hosting/") + key;
        for (std::size_t each = 0; each < layers_.size(); ++each) {
            if (!layers_[each]->contains(name))
                continue;
            // This tests whether the optional holds something, not what it holds, so a stored
            // false is found like any other value.
            if (auto value = convert(layers_[each]->value(name))) {
                if (layer)
                    *layer = each;
                return value;
            }
        }
        // One past the last layer stands for the built-in default, which so ranks below every file
        // when layers are compared.
        if (layer)
            *layer = layers_.size();
        return {};
    }

    // Wraps even an empty text in an optional, so that an empty key in site.ini stops the search.
    // NonBlank does the opposite, for the host, which cannot be empty.
    QString Text(const char* key) const {
        return Find(key,
                    [](const QVariant& value) {
                        return std::optional<QString>(value.toString().trimmed());
                    })
            .value_or(QString());
    }

private:
    std::vector<std::unique_ptr<QSettings>> layers_;
};

HostingProtocol Other(HostingProtocol protocol) {
    return protocol == HostingProtocol::Ftp ? HostingProtocol::Sftp : HostingProtocol::Ftp;
}

} // namespace

QString GetHostingDomain() {
    return ReadHosting("Domain", "skyvane.example").toString();
}

QString GetPublishedAddress(const QString& siteName) {
    return "http://www." + siteName + "." + GetHostingDomain() + "/";
}

QString GetSignUpHost() {
    return ReadHosting("SignUpHost", "signup.skyvane.example").toString();
}

// The page gives the user the account's password, so it is fetched over TLS.
QString GetSignUpPage() {
    return "https://" + GetSignUpHost() + "/signup.cgi";
}

QString GetSignUpAddress(const QString& siteName) {
    // A name "a&b" becomes "a%26b", so it cannot start a second query field. The encoded text is
    // pure ASCII, which makes fromLatin1 lossless.
    return GetSignUpPage() + "?name=" + QString::fromLatin1(QUrl::toPercentEncoding(siteName));
}

QString GetSupportAddress() {
    return ReadHosting("SupportAddress", "support@skyvane.example").toString();
}

QString GetServiceHost() {
    // A blank setting falls back too; otherwise IsServiceHost would answer true for an empty host.
    return NonBlank(ReadHosting("ServiceHost", kServiceHost)).value_or(kServiceHost);
}

bool IsServiceHost(const QString& host) {
    return host.trimmed().compare(GetServiceHost(), Qt::CaseInsensitive) == 0;
}

int DefaultPort(HostingProtocol protocol) {
    return protocol == HostingProtocol::Sftp ? 22 : 21;
}

QString HostingSettings::KeyFilePath() const {
    if (keyFile == "~")
        return QDir::homePath();
    // Cutting only the "~" keeps the slash that joins the two parts. A form such as "~name/key" is
    // returned as typed.
    if (keyFile.startsWith("~/"))
        return QDir::homePath() + keyFile.mid(1);
    return keyFile;
}

QString SiteAddressOf(const QString& indexFile) {
    const QFileInfo index(indexFile);
    const QString address = ReadHostingSettings(index.absolutePath()).siteAddress;
    if (!address.isEmpty() || GetHostingDomain().trimmed().isEmpty())
        return address;
    // Only the last suffix is dropped: an index file "my.shop.html" gives the site name "my.shop".
    return GetPublishedAddress(index.completeBaseName());
}

HostingSettings ReadHostingSettings(const QString& siteFolder) {
    const Layers layers(siteFolder);
    HostingSettings settings;
    std::size_t protocolLayer = 0;
    settings.protocol =
        layers.Find("Protocol", Protocol, &protocolLayer).value_or(HostingProtocol::Ftp);
    settings.host = layers.Find("FtpHost", NonBlank).value_or(kServiceHost);
    // With Protocol=sftp in site.ini and FtpPort=21 in the program's settings, protocolLayer is 0
    // and portLayer 1, so the port becomes 22. A program port of 2121 would stay. When both keys
    // come from the same layer they are taken as written.
    std::size_t portLayer = 0;
    settings.port =
        layers.Find("FtpPort", Port, &portLayer).value_or(DefaultPort(settings.protocol));
    // A site made SFTP over the program's FTP defaults must not knock on the
    // FTP port: a port that is merely the other protocol's default moves with it.
    if (portLayer > protocolLayer && settings.port == DefaultPort(Other(settings.protocol)))
        settings.port = DefaultPort(settings.protocol);
    settings.user = layers.Text("FtpUser");
    settings.folder = layers.Text("FtpFolder");
    settings.passive = layers.Find("FtpPassive", Flag).value_or(true);
    settings.tls = layers.Find("Tls", Tls).value_or(TlsMode::Required);
    settings.timeoutSeconds = layers.Find("FtpTimeout", Timeout).value_or(30);
    settings.connections = layers.Find("Connections", Connections).value_or(2);
    settings.keyFile = layers.Text("KeyFile");
    settings.siteAddress = layers.Text("SiteAddress");
    settings.isServiceHost = IsServiceHost(settings.host);
    // Needs isServiceHost, set just above, as its default. The optional is kept so that a stored
    // false can be told from no setting at all.
    const std::optional<bool> send = layers.Find("SendSiteFiles", Flag);
    settings.sendSiteFilesStored = send.has_value();
    settings.sendSiteFiles = send.value_or(settings.isServiceHost);
    return settings;
}

QString SiteSettingsFile(const QString& siteFolder) {
    return QDir(siteFolder).filePath(QStringLiteral("site.ini"));
}

QString WriteSiteHosting(const QString& siteFolder, const HostingValues& values) {
    // An empty folder would make the path a plain "site.ini" in the current directory.
    if (siteFolder.isEmpty())
        return QStringLiteral("no site is open");
    const QString target = SiteSettingsFile(siteFolder);
    // A file that cannot be read would lose its other keys.
    if (QSettings(target, QSettings::IniFormat).status() != QSettings::NoError)
        return QStringLiteral("%1 could not be read").arg(target);
    // The prefix puts each key in the file's [Hosting] group: "FtpUser" is stored as
    // "Hosting/FtpUser", the name Find looks up.
    HostingValues keyed;
    for (const auto& [key, value] : values)
        keyed.emplace_back(QStringLiteral("Hosting/") + key, value);
    return WriteSettingsFile(target, keyed);
}

// These words and those of TlsWord must stay the ones Protocol and Tls recognise, or a stored
// choice would not be read back.
QString ProtocolWord(HostingProtocol protocol) {
    return protocol == HostingProtocol::Sftp ? QStringLiteral("sftp") : QStringLiteral("ftp");
}

QString TlsWord(TlsMode mode) {
    switch (mode) {
    case TlsMode::Try:
        return QStringLiteral("try");
    case TlsMode::Off:
        return QStringLiteral("off");
    case TlsMode::Required:
        break;
    }
    return QStringLiteral("required");
}

bool IsWebAddress(const QString& text) {
    const QUrl url(text, QUrl::StrictMode);
    return url.isValid() && (url.scheme() == "http" || url.scheme() == "https") &&
           !url.host().isEmpty() && !text.contains(' ');
}

} // namespace platform
