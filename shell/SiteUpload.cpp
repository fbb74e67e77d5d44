#include "shell/SiteUpload.h"

#include "model/AppServices.h"
#include "platform/Hosting.h"
#include "platform/Log.h"
#include "platform/Modal.h"
#include "platform/StatusText.h"
#include "platform/WaitCursor.h"
#include "shell/CommandIds.h"
#include "shell/MainFrame.h"
#include "shell/PasswordDialog.h"
#include "shell/SitePreview.h"
#include "shell/WebPreviewDialog.h"
#include "shop/UploadList.h"
#include "shop/UploadMessages.h"
#include "shop/Uploader.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <algorithm>
#include <optional>
#include <thread>

namespace {

// Runs work on a thread of its own while the GUI thread goes on handling
// events (painting, the Cancel button), and answers its result.
template <typename Result, typename Work> Result OffTheGuiThread(Work work) {
    Result result{};
    QEventLoop loop;
    std::thread worker([&] {
        result = work();
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    loop.exec();
    worker.join();
    return result;
}

std::string FileName(const std::string& path) {
    return QFileInfo(QString::fromStdString(path)).fileName().toStdString();
}

bool IsPicture(const UploadItem& item) {
    return item.remoteName.rfind("images/", 0) == 0;
}

// While the upload runs, the other commands wait and the status bar shows the
// progress with a Cancel button.
class UploadingState {
public:
    UploadingState(CMainFrame& frame, CUploader& uploader, int files, qint64 bytes)
        : busy_(frame), frame_(frame), files_(files), bytes_(bytes) {
        progress_ = new QProgressBar;
        progress_->setRange(0, static_cast<int>(std::max<qint64>(1, bytes / 1024)));
        Show(0, 0);
        cancel_ = new QPushButton(QStringLiteral("Cancel"));
        cancel_->setObjectName(QStringLiteral("cancelUpload"));
        QObject::connect(cancel_, &QPushButton::clicked, [&uploader] { uploader.Cancel(); });
        frame_.statusBar()->addPermanentWidget(progress_);
        frame_.statusBar()->addPermanentWidget(cancel_);
    }
    ~UploadingState() {
        delete progress_;
        delete cancel_;
    }
    UploadingState(const UploadingState&) = delete;
    UploadingState& operator=(const UploadingState&) = delete;

    void Show(int files, qint64 bytes) {
        progress_->setValue(static_cast<int>(bytes / 1024));
        progress_->setFormat(QString("%1 of %2 files, %3 of %4 KB")
                                 .arg(files)
                                 .arg(files_)
                                 .arg(bytes / 1024)
                                 .arg(bytes_ / 1024));
    }
    // From the uploading thread: shown once the GUI thread handles events;
    // dropped when the upload has ended meanwhile.
    void ShowLater(int files, qint64 bytes) {
        QMetaObject::invokeMethod(
            progress_, [this, files, bytes] { Show(files, bytes); }, Qt::QueuedConnection);
    }

private:
    const CMainFrame::Busy busy_; // the first made, the last to go
    CMainFrame& frame_;
    const int files_;
    const qint64 bytes_;
    QProgressBar* progress_; // owned: deleted with the state
    QPushButton* cancel_;    // owned: deleted with the state
};

} // namespace

bool CSiteUpload::PagesAreComplete() {
    const bool catalogue = frame_.FindInSite("cat") != nullptr;
    const bool basket = frame_.FindInSite("basket") != nullptr;
    if (catalogue && !basket) {
        platform::MessageBox("You need to create a shopping basket page.\nClick File->New Page and "
                             "select shopping basket.");
        return false;
    }
    if (basket && !catalogue) {
        platform::MessageBox(
            "You need to create a catalogue page.\nClick File->New Page and select catalogue.");
        return false;
    }
    if (!frame_.FindInSite("home")) {
        platform::MessageBox("Your site doesn't have a home page.\nWithout a page called \"home\" "
                             "no-one can view your site.\nClick File->New Page and call it home "
                             "before uploading.");
        return false;
    }
    return true;
}

void CSiteUpload::Run() {
    platform::WriteLog("MAINFRAME - starting upload");
    if (!frame_.SaveSite())
        return; // the save has said what went wrong; the old pages must not go out
    if (!PagesAreComplete())
        return;

    CPasswordDialog dialog([] { return App().GetSiteName(); },
                           [this] { frame_.RunCommand(ID_FILE_SAVE_AS); });
    platform::SetStatusText("Making connection to server...");
    if (dialog.DoModal() != 1)
        return;
    std::string password = dialog.TakePassword();

    // Rename Site may have changed the name while the dialog was open.
    const std::string siteName = App().GetSiteName();
    // The web pages go beside the site's own files, so that any web host
    // that takes files by FTP publishes a working shop.
    std::unique_ptr<QTemporaryDir> webPages = CSitePreview::MakePages(frame_);
    if (!webPages) {
        WipeSecret(password);
        return;
    }
    CUploader uploader(ReadUploadSettings(siteName));
    UploadList list = ListUploadFiles(App().GetSiteFilesFolder());
    AddWebPages(webPages->path().toStdString(), list);
    platform::WaitCursor busy;
    // The progress goes as soon as the transfers end, before any message.
    std::vector<qint64> sizes;
    sizes.reserve(list.items.size());
    qint64 totalBytes = 0;
    for (const UploadItem& item : list.items) {
        sizes.push_back(QFileInfo(QString::fromStdString(item.localPath)).size());
        totalBytes += sizes.back();
    }
    std::optional<UploadingState> state;
    state.emplace(frame_, uploader, static_cast<int>(list.items.size()), totalBytes);

    const ConnectResult connected =
        OffTheGuiThread<ConnectResult>([&] { return uploader.Connect(password); });
    WipeSecret(password);
    if (connected.status != ConnectResult::Status::Connected) {
        state.reset();
        for (const std::string& message :
             ConnectFailureMessages(connected, platform::GetSupportAddress().toStdString()))
            platform::MessageBox(message);
        platform::SetStatusText(QString());
        return;
    }

    std::vector<std::string> notSent;
    bool imagesStarted = false;
    int sent = 0;
    qint64 bytesDone = 0;
    platform::WriteLog("MainFrame - upload xml files");
    for (const UploadItem& item : list.items) {
        if (uploader.IsCancelled())
            break;
        if (IsPicture(item) && !imagesStarted) {
            imagesStarted = true;
            if (list.pagesBrokenOff)
                platform::MessageBox("File System Error\nSome Page files may be lost");
            platform::WriteLog("Upload Image Files");
        }
        const std::string name = FileName(item.localPath);
        platform::WriteLog("uploading: " + name);
        platform::SetStatusText(QString::fromStdString("uploading: " + name));
        UploadingState* shown = &*state;
        const int filesDone = sent + static_cast<int>(notSent.size());
        const qint64 before = bytesDone;
        const PutResult result = OffTheGuiThread<PutResult>([&] {
            return uploader.PutFile(item.localPath, item.remoteName,
                                    [shown, filesDone, before](std::int64_t bytesSent) {
                                        shown->ShowLater(filesDone, before + bytesSent);
                                    });
        });
        bytesDone += sizes[static_cast<std::size_t>(filesDone)];
        if (result.status == PutResult::Status::Cancelled)
            break;
        const std::string line = TransferLine(name, item.remoteName);
        platform::WriteLog(line);
        if (result.status == PutResult::Status::Sent) {
            platform::SetStatusText(QString::fromStdString(line));
            ++sent;
        } else {
            const std::string message = FileTransferErrorMessage(result);
            platform::MessageBox(message);
            platform::WriteLog(message);
            notSent.push_back(item.remoteName);
        }
        state->Show(sent + static_cast<int>(notSent.size()), bytesDone);
    }
    if (list.imagesBrokenOff)
        platform::MessageBox("File System Error\nSome Image files may be lost");
    if (list.pagesBrokenOff && !imagesStarted)
        platform::MessageBox("File System Error\nSome Page files may be lost");

    platform::SetStatusText("Closing connection...");
    OffTheGuiThread<bool>([&] {
        uploader.Close();
        return true;
    });
    state.reset();
    const bool listedAll = !list.pagesBrokenOff && !list.imagesBrokenOff && !list.webPagesBrokenOff;
    if (ReportEnd(notSent, uploader.IsCancelled(), listedAll, sent,
                  static_cast<int>(list.items.size()))) {
        CWebPreviewDialog preview(
            platform::GetPublishedAddress(QString::fromStdString(siteName)),
            [this, &webPages] { frame_.GetPreview().Show(std::move(webPages)); });
        preview.DoModal();
    }
}

bool CSiteUpload::ReportEnd(const std::vector<std::string>& notSent, bool cancelled, bool listedAll,
                            int sent, int total) {
    if (cancelled) {
        const QString text =
            QString("Upload cancelled: %1 of %2 files were sent.").arg(sent).arg(total);
        platform::SetStatusText(text);
        platform::MessageBox(text);
        return false;
    }
    if (!listedAll && notSent.empty()) {
        const QString text("Site not fully uploaded: some files of the site could not be listed.");
        platform::SetStatusText(text);
        platform::MessageBox(text);
        return false;
    }
    if (!notSent.empty()) {
        QString text = QString("Site not fully uploaded: %1 of %2 files were not sent:")
                           .arg(notSent.size())
                           .arg(total);
        for (const std::string& name : notSent)
            text += "\n" + QString::fromStdString(name);
        platform::SetStatusText(
            QString("Site not fully uploaded: %1 files were not sent.").arg(notSent.size()));
        platform::MessageBox(text);
        return false;
    }
    platform::SetStatusText("Site Uploaded");
    return true;
}
