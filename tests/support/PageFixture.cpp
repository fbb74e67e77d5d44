/*
 * Gives each test a private install folder with copies of the bundled layouts, and settings that
 * point to it. OpenPage and NewPage both close the previous page, load a new one through
 * CDataLoader and pass it to InitialiseNewDocument, which attaches a fresh FakeDocument and lays
 * the page out. Paint and SaveText then work on the result, so Paint needs a page to have been
 * opened.
 */
#include "tests/support/PageFixture.h"

#include "model/DataLoader.h"
#include "model/FileText.h"
#include "platform/CDC.h"
#include "platform/Folders.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QSettings>
#include <sstream>

void PageFixture::SetUp() {
    ModelFixture::SetUp();
    QDir(folder.path()).mkpath("install/layouts");
    for (const QString& file :
         QDir(platform::GetBundledDataFolder() + "/layouts").entryList(QDir::Files))
        QFile::copy(platform::GetBundledDataFolder() + "/layouts/" + file,
                    folder.filePath("install/layouts/" + file));
    QSettings settings(folder.filePath("settings.ini"), QSettings::IniFormat);
    settings.setValue("AppInstallPath", folder.filePath("install"));
    // Written out now, so that the file is complete before the environment variable names it.
    settings.sync();
    qputenv("WEBLOOM_SETTINGS", folder.filePath("settings.ini").toUtf8());
}

void PageFixture::TearDown() {
    ClosePage();
    qunsetenv("WEBLOOM_SETTINGS");
    ModelFixture::TearDown();
}

void PageFixture::WriteLayout(const std::string& name, const std::string& content) {
    QFile file(folder.filePath("install/layouts/" + QString::fromStdString(name)));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content.data(), static_cast<qint64>(content.size()));
}

namespace {

// The loaded page; a test whose file gave something else fails and goes on
// with an empty page.
std::unique_ptr<CPageScreen> TakePage(std::unique_ptr<CScreen> root, const std::string& source) {
    // Ownership is released only after the type check; a root of another type stays with its
    // pointer and is deleted on return.
    if (dynamic_cast<CPageScreen*>(root.get()))
        return std::unique_ptr<CPageScreen>(static_cast<CPageScreen*>(root.release()));
    ADD_FAILURE() << "not a page: " << source;
    return std::make_unique<CPageScreen>();
}

} // namespace

CPageScreen& PageFixture::InitialiseNewDocument(std::optional<std::pair<int, std::string>> pick) {
    document = std::make_unique<FakeDocument>();
    document->page = page.get();
    // The picker's answer must be in place before Init hands the document to the page.
    document->pick = std::move(pick);
    page->Init(document.get(), {5, 5, 965, 485});
    page->Relayout();
    return *page;
}

void PageFixture::ClosePage() {
    // The page goes before the shared objects and pictures.
    page.reset();
    App().DestroyStaticObjects();
    mainFrame.DeleteMappedImages();
}

CPageScreen& PageFixture::OpenPage(const std::string& fileText) {
    ClosePage();
    std::istringstream in(fileText);
    page = TakePage(CDataLoader().Read(in), fileText);
    return InitialiseNewDocument(std::nullopt);
}

CPageScreen& PageFixture::NewPage(int style, const std::string& name) {
    ClosePage();
    const QString stdpage = QDir(platform::GetLayoutsFolder()).filePath("stdpage.xml");
    page = TakePage(CDataLoader().Load(stdpage.toStdString()), "stdpage.xml");
    return InitialiseNewDocument(std::make_pair(style, name));
}

QImage PageFixture::Paint(QSize size, qreal ratio) {
    // The picture is sized in device pixels: 1000 by 600 at ratio 2 makes 2000 by 1200, while
    // drawing still uses 1000 by 600 coordinates.
    QImage image(size * ratio, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    {
        // The inner block ends the painter before the image is returned.
        QPainter painter(&image);
        platform::CDC dc(painter);
        page->Display(dc, 0, 0);
    }
    return image;
}

std::string PageFixture::SaveText(CPageScreen& saved) {
    std::ostringstream out;
    saved.GenerateXML(out);
    return WithCrLfLineEnds(out.str());
}
