// "webloom --dump FILE", run as the real program.
#include "tests/support/NestedPage.h"
#include "tests/support/QtPrinters.h"
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Runs the built program with --dump on a file in a temporary folder and checks its exit status,
// standard output and error output. The fixture writes the file, starts the process, waits for its
// end and returns the three together. Status 0 goes with a printed tree, 1 with a file that cannot
// be read or has no element, and 2 with a load given up midway.
struct DumpResult {
    int status;
    QString out;
    QString err;
};

class DumpCommand : public ::testing::Test {
protected:
    DumpResult Dump(const QByteArray& content) {
        const QString path = folder.filePath("page.xml");
        QFile file(path);
        // Opened without the Text flag, so the \r\n and lone \r in the tests reach the program
        // unchanged on any platform.
        file.open(QIODevice::WriteOnly);
        file.write(content);
        // Closing flushes the content to disk, which must happen before another process reads it.
        file.close();
        return DumpPath(path);
    }
    // Separate from Dump so that a test can name a file that was not written.
    DumpResult DumpPath(const QString& path) {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Log and settings are pointed into the test's folder, so a run neither reads nor changes
        // the user's own. Nothing here creates none.ini.
        environment.insert("WEBLOOM_LOG", folder.filePath("pxlog.txt"));
        environment.insert("WEBLOOM_SETTINGS", folder.filePath("none.ini"));
        environment.remove("QT_QPA_PLATFORM"); // must not need a display
        process.setProcessEnvironment(environment);
        process.start(WEBLOOM_BINARY, {"--dump", path});
        // -1 waits without a time limit. The exit code and the full output are available once the
        // process has ended.
        process.waitForFinished(-1);
        return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
                QString::fromUtf8(process.readAllStandardError())};
    }

    // Removed with its contents when the fixture is destroyed, so tests share no files.
    QTemporaryDir folder;
};

TEST_F(DumpCommand, PrintsTreeOfPageFile) {
    const DumpResult result = Dump("<PAGE NAME=\"home\" TITLE=\"Home\" BGCOLOR=\"\">\r\n"
                                   "<FOO/>\r\n</PAGE>\r\n");
    EXPECT_EQ(result.status, 0);
    // The unknown FOO is reported on the error output and left out of the tree, but the status
    // stays 0. The empty BGCOLOR is not printed either.
    EXPECT_EQ(result.out, "Page NAME=\"home\" TITLE=\"Home\"\n");
    EXPECT_EQ(result.err, "message: ****ERROR do not know how to create FOO\n");
}

TEST_F(DumpCommand, NoElementGivesStatusOne) {
    const DumpResult result = Dump("no tags at all");
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "");
}

TEST_F(DumpCommand, UnreadableFileIsReported) {
    const DumpResult result = DumpPath(folder.filePath("absent.xml"));
    EXPECT_EQ(result.status, 1);
    // Compares just the start, leaving open what follows the path.
    EXPECT_TRUE(result.err.startsWith("message: Problem opening " + folder.filePath("absent.xml")))
        << result.err.toStdString();
}

TEST_F(DumpCommand, AbandonedLoadGivesStatusTwo) {
    // A closing tag with nothing open leaves the loader's stack empty, which ends the load.
    const DumpResult result = Dump("</PAGE>");
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "message: Stack is empty.  It shouldn't be!\n"
                          "error: Empty stack.  Waaah!\n");
}

// The dump and every other walk over a tree recurse once a level: a file
// nested far deeper than any page is damaged, and one at the limit is whole.
TEST_F(DumpCommand, NestingBeyondTheLimitGivesStatusTwo) {
    const DumpResult deep = Dump(NestedTablesPage(50000));
    EXPECT_EQ(deep.status, 2);
    EXPECT_EQ(deep.out, "");
    EXPECT_EQ(deep.err, "message: This file is damaged: the elements nest more than 256 deep.\n"
                        "error: the elements nest more than 256 deep\n");

    const DumpResult atLimit = Dump(NestedTablesPage(127)); // 256 elements
    EXPECT_EQ(atLimit.status, 0) << atLimit.err.toStdString();
    EXPECT_EQ(atLimit.err, "");
    // Skips the empty piece after the last line break, which would otherwise count as a 257th
    // line.
    const QStringList lines = atLimit.out.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 256);
    // Two spaces a level: the 256th element sits 255 levels below the root, so its line starts
    // with 510 spaces.
    EXPECT_EQ(lines.last(),
              QString(255 * 2, ' ') +
                  "Text DATASOURCE=\"bottom\" DEFAULTTEXT=\"At the bottom\" text=\"\"");
}

TEST_F(DumpCommand, LayoutSheetElementsComeFirst) {
    const DumpResult result =
        Dump("<PAGE NAME=\"home\" TITLE=\"home\" >\r\n"
             "<LAYOUT NAME=\"mainlayout\" VALUE=\"/layouts/pic1.xml\">\r\n"
             "<TEXT NAME=\"heading\"><P>\r\nOur \"shop\"\r<BR/>\tsince 1990\\</P>\r\n"
             "</TEXT>\r\n</LAYOUT>\r\n</PAGE>\r\n");
    EXPECT_EQ(result.status, 0) << result.err.toStdString();
    const QStringList lines = result.out.split('\n', Qt::SkipEmptyParts);
    // A lower bound, as the sheet may add more elements between its first ones and the page's own
    // text, which comes last.
    ASSERT_GE(lines.size(), 6);
    EXPECT_EQ(lines[0], "Page NAME=\"home\" TITLE=\"home\"");
    EXPECT_EQ(lines[1], "  Layout NAME=\"mainlayout\" VALUE=\"pic1.xml\"");
    EXPECT_EQ(lines[2], "    Image DATASOURCE=\"stdmain1_logo\" STATIC=\"TRUE\"");
    EXPECT_EQ(lines[3], "    NavBar DATASOURCE=\"stdmain1_nav.xml\" NAME=\"stdmain1_nav\" "
                        "STATIC=\"TRUE\" VALUE=\"stdmain1_nav.xml\"");
    EXPECT_TRUE(lines[4].startsWith("    Text DATASOURCE=\"heading\" DEFAULTTEXT="))
        << lines[4].toStdString();
    // The line break after <P> is dropped and \r<BR/> becomes \r\n. The dump then writes quotes,
    // backslashes, tabs and line breaks as escapes, which keeps each element on one line.
    EXPECT_EQ(lines.last(),
              "    Text NAME=\"heading\" text=\"Our \\\"shop\\\"\\r\\n\\tsince 1990\\\\\"");
}

TEST_F(DumpCommand, TableCellsShowTheirPlace) {
    const DumpResult result = Dump("<TABLE><TR><TD/><TD/></TR><TR><TD/></TR></TABLE>");
    // Rows and columns count from 0, and the column starts again in the second row. TR has no line
    // of its own: its cells stand directly under the table.
    EXPECT_EQ(result.out, "Table\n  CCellScreen row=0 column=0\n  CCellScreen row=0 column=1\n"
                          "  CCellScreen row=1 column=0\n");
}

} // namespace
