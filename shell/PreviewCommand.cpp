/*
 * Renders the site into a temporary folder, serves that folder, prints the address and then sits
 * in the event loop until StopWatch quits it. Each failure on the way returns 2 before anything is
 * written to out.
 */
#include "shell/PreviewCommand.h"

#include "platform/StopSignals.h"
#include "shell/PreviewServer.h"
#include "shell/RenderProcess.h"
#include "shell/SiteRender.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QTemporaryDir>
#include <unistd.h>

namespace {

// Quits the event loop when standard input ends or a stop signal comes.
class StopWatch {
public:
    StopWatch() : signals_([] { QCoreApplication::quit(); }) {
        input_ = std::make_unique<QSocketNotifier>(STDIN_FILENO, QSocketNotifier::Read);
        QObject::connect(input_.get(), &QSocketNotifier::activated, [this] {
            char bytes[256];
            // What is typed is read and dropped; 0 means the end of input and a negative result an
            // error. The notifier is switched off because an ended input stays readable and would
            // fire again.
            if (::read(STDIN_FILENO, bytes, sizeof bytes) <= 0) {
                input_->setEnabled(false);
                QCoreApplication::quit();
            }
        });
    }

private:
    const platform::StopSignals signals_;
    std::unique_ptr<QSocketNotifier> input_;
};

} // namespace

int RunPreviewCommand(const QString& indexFile, std::ostream& out, std::ostream& err) {
    // Declared before the server, so destroyed after it: the folder goes only once serving has
    // ended.
    QTemporaryDir pages(QDir::temp().filePath("webloom-preview-XXXXXX"));
    if (!pages.isValid()) {
        err << "error: no temporary folder: " << pages.errorString().toStdString() << std::endl;
        return 2;
    }
    CRenderProcess render;
    if (!render.Run(QFileInfo(indexFile).absoluteFilePath(), pages.path())) {
        err << "error: " << render.Error().toStdString() << std::endl;
        return 2;
    }
    std::vector<std::string> links;
    for (const QString& link : render.LinksLeftOut())
        links.push_back(link.toStdString());
    PrintLinksLeftOut(links, err);
    const QString first = CRenderProcess::FirstPage(pages.path());
    CPreviewServer server;
    if (!server.Serve(pages.path().toStdString())) {
        err << "error: no free port on 127.0.0.1" << std::endl;
        return 2;
    }
    const StopWatch stop;
    // endl flushes, so a program reading through a pipe gets the address before the loop blocks.
    out << server.Address() << first.toStdString() << std::endl;
    QCoreApplication::exec();
    return 0;
}
