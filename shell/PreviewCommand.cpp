#include "shell/PreviewCommand.h"

#include "shell/PreviewServer.h"
#include "shell/RenderProcess.h"
#include "shell/SiteRender.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QTemporaryDir>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int stopWriter = -1; // the signal handler's end of the stop pipe

void OnStopSignal(int) {
    const char stop = 1;
    [[maybe_unused]] const ssize_t written = ::write(stopWriter, &stop, 1);
}

// Quits the event loop when standard input ends or a stop signal comes.
class StopWatch {
public:
    StopWatch() {
        if (::socketpair(AF_UNIX, SOCK_STREAM, 0, pipe_) == 0) {
            stopWriter = pipe_[0];
            struct sigaction action = {};
            action.sa_handler = OnStopSignal;
            sigemptyset(&action.sa_mask);
            sigaction(SIGTERM, &action, nullptr);
            sigaction(SIGINT, &action, nullptr);
            signals_ = std::make_unique<QSocketNotifier>(pipe_[1], QSocketNotifier::Read);
            QObject::connect(signals_.get(), &QSocketNotifier::activated,
                             [] { QCoreApplication::quit(); });
        }
        input_ = std::make_unique<QSocketNotifier>(STDIN_FILENO, QSocketNotifier::Read);
        QObject::connect(input_.get(), &QSocketNotifier::activated, [this] {
            char bytes[256];
            if (::read(STDIN_FILENO, bytes, sizeof bytes) <= 0) {
                input_->setEnabled(false);
                QCoreApplication::quit();
            }
        });
    }
    ~StopWatch() {
        signal(SIGTERM, SIG_DFL);
        signal(SIGINT, SIG_DFL);
        stopWriter = -1;
        signals_.reset();
        input_.reset();
        if (pipe_[0] >= 0) {
            ::close(pipe_[0]);
            ::close(pipe_[1]);
        }
    }
    StopWatch(const StopWatch&) = delete;
    StopWatch& operator=(const StopWatch&) = delete;

private:
    int pipe_[2] = {-1, -1};
    std::unique_ptr<QSocketNotifier> signals_;
    std::unique_ptr<QSocketNotifier> input_;
};

} // namespace

int RunPreviewCommand(const QString& indexFile, std::ostream& out, std::ostream& err) {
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
    out << server.Address() << first.toStdString() << std::endl;
    QCoreApplication::exec();
    return 0;
}
