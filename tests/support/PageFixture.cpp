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
    settings.sync();
    qputenv("WEBLOOM_SETTINGS", folder.filePath("settings.ini").toUtf8());
}

void PageFixture::TearDown() {
    page.reset();
    qunsetenv("WEBLOOM_SETTINGS");
    ModelFixture::TearDown();
}

void PageFixture::WriteLayout(const std::string& name, const std::string& content) {
    QFile file(folder.filePath("install/layouts/" + QString::fromStdString(name)));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content.data(), static_cast<qint64>(content.size()));
}

CPageScreen& PageFixture::OpenPage(const std::string& fileText) {
    page.reset();
    std::istringstream in(fileText);
    CDataLoader loader;
    std::unique_ptr<CScreen> root = loader.Read(in);
    auto* loaded = dynamic_cast<CPageScreen*>(root.get());
    if (!loaded) {
        ADD_FAILURE() << "not a page: " << fileText;
        root = std::make_unique<CPageScreen>();
        loaded = static_cast<CPageScreen*>(root.get());
    }
    root.release();
    page.reset(loaded);
    document = std::make_unique<FakeDocument>();
    document->page = page.get();
    page->Init(document.get(), {5, 5, 645, 485});
    page->Relayout();
    return *page;
}

CPageScreen& PageFixture::NewPage(int style, const std::string& name) {
    page.reset();
    CDataLoader loader;
    std::unique_ptr<CScreen> root =
        loader.Load(QDir(platform::GetLayoutsFolder()).filePath("stdpage.xml").toStdString());
    page.reset(dynamic_cast<CPageScreen*>(root.get()));
    EXPECT_TRUE(page) << "stdpage.xml holds no page";
    if (!page)
        page = std::make_unique<CPageScreen>();
    else
        root.release();
    document = std::make_unique<FakeDocument>();
    document->page = page.get();
    document->pick = {{style, name}};
    page->Init(document.get(), {5, 5, 645, 485});
    page->Relayout();
    return *page;
}

void PageFixture::Paint() {
    QImage image(700, 600, QImage::Format_RGB32);
    QPainter painter(&image);
    platform::CDC dc(painter);
    page->Display(dc, 0, 0);
}

std::string PageFixture::SaveText(CPageScreen& saved) {
    std::ostringstream out;
    saved.GenerateXML(out);
    return WithCrLfLineEnds(out.str());
}
