/*
 * Runs a rendering program as a child process and turns its exit status and error output into a
 * result. Run clears what the last run left, starts the child, waits in an event loop of its own
 * and then reads the output: for the reason when the child failed, for two lists of warnings when
 * it succeeded. FirstPage needs no run; it looks only at a folder of made pages.
 */
#include "shell/RenderProcess.h"

#include "platform/Log.h"
#include "publish/ReadableColours.h"
#include "shell/SiteRender.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>

namespace {

// The program that renders: WEBLOOM_RENDERER when set (tests, which run
// inside another program), else this program.
QString Program() {
    const QString renderer = qEnvironmentVariable("WEBLOOM_RENDERER");
    return renderer.isEmpty() ? QCoreApplication::applicationFilePath() : renderer;
}

// The lines that follow a warning's heading, each after two spaces.
QStringList LinesAfter(const QString& errors, const QString& heading) {
    QStringList found;
    const QStringList lines = errors.split('\n');
    // The heading must match a whole line, and the list ends at the first line not indented: after
    // "warning: H", the lines "  a", "  b" and "done" give a and b.
    const qsizetype start = lines.indexOf("warning: " + heading);
    if (start < 0)
        return found;
    for (qsizetype i = start + 1; i < lines.size() && lines[i].startsWith("  "); ++i)
        found << lines[i].mid(2);
    return found;
}

} // namespace

QString CRenderProcess::FirstPage(const QString& outDir) {
    if (QFileInfo::exists(QDir(outDir).filePath("index.html")))
        return "index.html";
    // Sorted by name, so the same pages give the same first page.
    const QStringList pages = QDir(outDir).entryList({"*.html"}, QDir::Files, QDir::Name);
    return pages.isEmpty() ? QString() : pages.first();
}

bool CRenderProcess::Run(const QString& indexFile, const QString& outDir) {
    error_.clear();
    links_.clear();
    hardToRead_.clear();
    QProcess process;
    process.setProgram(Program());
    process.setArguments({"--render", indexFile, outDir});
    process.setStandardInputFile(QProcess::nullDevice());
    QEventLoop loop;
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    // A program that fails to start never emits finished, so this ends the wait instead. Other
    // errors, such as a crash, are left to finished.
    QObject::connect(&process, &QProcess::errorOccurred, &loop, [&loop](QProcess::ProcessError e) {
        if (e == QProcess::FailedToStart)
            loop.quit();
    });
    platform::WriteLog("MAINFRAME - rendering the site's web pages");
    process.start();
    // A start can fail inside start() itself. Its quit() then comes before the loop runs and is
    // lost, so entering the loop would wait for ever.
    if (process.state() != QProcess::NotRunning || process.error() != QProcess::FailedToStart)
        loop.exec();
    if (process.error() == QProcess::FailedToStart) {
        error_ = "The program that makes the web pages could not be started: " + Program();
        return false;
    }
    const QString errors = QString::fromUtf8(process.readAllStandardError());
    // The exit code means something only after a normal exit, so a crash is tested for first.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        const QString output = errors.trimmed();
        // The last "error: " counts, and 7 is its length: "warning: x" followed by "error: no
        // file" gives "no file". Output without that mark is shown whole.
        const qsizetype at = output.lastIndexOf("error: ");
        error_ = at >= 0 ? output.mid(at + 7) : output;
        if (error_.isEmpty())
            error_ = "The program that makes the web pages stopped unexpectedly.";
        platform::WriteLog("MAINFRAME - rendering failed: " + error_.toStdString());
        return false;
    }
    links_ = LinesAfter(errors, kLinksLeftOut);
    hardToRead_ = LinesAfter(errors, publish::kHardToReadColours);
    if (!links_.isEmpty())
        platform::WriteLog("MAINFRAME - rendering left out links to other files: " +
                           links_.join(", ").toStdString());
    return true;
}
