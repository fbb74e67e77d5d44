// Puts a fuzzed page file and a fuzzed catalogue data file into a copy of the
// tea shop and makes its web site as "webloom --render" does. Nothing may
// crash, hang or leak, whatever the files hold, and nothing may be written
// outside the output folder.
//
// The input is a page file, then optionally kSeparator and the catalogue
// data file; without it the shop keeps its own catalogue. The page takes the
// place of the shop's page of its NAME, else of the home page, so that the
// shop's own files are seeds as they are.
#include "platform/ScriptedModalDriver.h"
#include "publish/SiteRenderer.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>

namespace {

constexpr char kSeparator[] = "\n====CatalogueData.xml====\n";

QTemporaryDir* scratch = nullptr;
std::map<QString, QByteArray> shopFiles; // the fuzzed files as the shop has them
QStringList siteEntries;                 // everything in the site folder

QString SitePath(const QString& name) {
    return scratch->filePath("site/" + name);
}

QStringList EntriesBelow(const QString& folder) {
    QStringList entries;
    QDirIterator each(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                      QDirIterator::Subdirectories);
    while (each.hasNext())
        entries << QDir(folder).relativeFilePath(each.next());
    entries.sort();
    return entries;
}

QByteArray ReadFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        std::abort();
    return file.readAll();
}

void WriteSiteFile(const QString& name, const QByteArray& bytes) {
    QFile file(SitePath(name));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        std::abort();
}

// The shop's page whose file the page takes the place of.
QString PageFileFor(const QByteArray& page) {
    static const QRegularExpression named("^<PAGE NAME=\"(about_us|products|basket)\"");
    const QRegularExpressionMatch match = named.match(QString::fromLatin1(page.left(64)));
    return match.hasMatch() ? match.captured(1) + ".xml" : "home.xml";
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    static QCoreApplication application(*argc, *argv);
    static QTemporaryDir folder;
    if (!folder.isValid())
        std::abort();
    scratch = &folder;
    // No settings of the user's: the layouts come from beside the program.
    qputenv("WEBLOOM_SETTINGS", folder.filePath("none.ini").toUtf8());
    const QDir shop(WEBLOOM_TEASHOP_DIR);
    QDir().mkpath(folder.filePath("site"));
    for (const QString& name : EntriesBelow(shop.path())) {
        if (QFileInfo(shop.filePath(name)).isDir())
            QDir().mkpath(SitePath(name));
        else
            WriteSiteFile(name, ReadFile(shop.filePath(name)));
    }
    for (const char* name :
         {"home.xml", "about_us.xml", "products.xml", "basket.xml", "CatalogueData.xml"})
        shopFiles[name] = ReadFile(SitePath(name));
    siteEntries = EntriesBelow(folder.filePath("site"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Answers every question with No or Cancel; a fresh one for each input
    // keeps the messages from adding up across inputs.
    platform::ScriptedModalDriver modal;

    const QByteArray input(reinterpret_cast<const char*>(data), static_cast<int>(size));
    const int split = input.indexOf(kSeparator);
    const QByteArray page = split < 0 ? input : input.left(split);
    // Every input starts from the shop as it is.
    for (const auto& [name, bytes] : shopFiles)
        WriteSiteFile(name, bytes);
    WriteSiteFile(PageFileFor(page), page);
    if (split >= 0)
        WriteSiteFile("CatalogueData.xml", input.mid(split + int(sizeof kSeparator) - 1));

    const QString out = scratch->filePath("out");
    publish::RenderSite(SitePath("teashop.qor"), out, {"https://www.example.co.uk/"});

    // The render reads the site and writes only below its output folder.
    const QStringList beside =
        QDir(scratch->path())
            .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
    if (EntriesBelow(scratch->filePath("site")) != siteEntries ||
        (beside != QStringList{"out", "site"} && beside != QStringList{"site"})) {
        std::fputs("the render wrote outside its output folder\n", stderr);
        std::abort();
    }
    QDir(out).removeRecursively();
    return 0;
}
