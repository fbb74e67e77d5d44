/*
 * Resets the application object, which outlives a single test, before each test and detaches it
 * from the fixture's members afterwards.
 */
#include "tests/support/ModelFixture.h"

#include "platform/Log.h"

#include <QFile>

void ModelFixture::SetUp() {
    App() = CAppServices();
    App().SetMainFrame(&mainFrame);
    // The creator table is filled only when empty, so later tests in the process reuse it.
    if (CreatorTable().IsEmpty())
        RegisterStandardCreators(CreatorTable());
    platform::OpenLog(folder.filePath("pxlog.txt"));
}

void ModelFixture::TearDown() {
    App().DestroyStaticObjects();
    platform::CloseLog();
    App().SetMainFrame(nullptr);
    EXPECT_TRUE(modal.Unexpected().isEmpty()) << modal.Unexpected().join('\n').toStdString();
}

std::string ModelFixture::ReadLog() const {
    QFile file(folder.filePath("pxlog.txt"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll().toStdString();
}
