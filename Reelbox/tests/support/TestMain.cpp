#include <QApplication>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include "ModalWatch.h"

extern "C" {
#include <libavutil/log.h>
}

int main(int argc, char* argv[]) {
    // Listing the tests at build time happens without ctest's environment.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    // Keep the coders' chatter about the test clips out of the test output.
    av_log_set_level(AV_LOG_ERROR);
    CModalWatch unexpectedBoxes;
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
