#pragma once

#include "model/AppServices.h"
#include "model/CreatorTable.h"
#include "model/MainFrameServices.h"
#include "platform/ScriptedModalDriver.h"
#include "shop/StandardCreators.h"
#include "tests/support/FakeDocument.h"

#include "tests/support/QtPrinters.h"
#include <QTemporaryDir>

#include <gtest/gtest.h>

// Fresh shared state for each test: the standard tags, a plain main frame,
// a scripted modal driver, and a log in a private folder. A modal that the
// test did not expect fails the test.
class ModelFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    std::string ReadLog() const;

    platform::ScriptedModalDriver modal;
    FakeMainFrame mainFrame;
    QTemporaryDir folder;
};
