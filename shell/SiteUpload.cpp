/*
 * Takes a site through one upload: save, page check, login details, making the web pages, login,
 * comparing with the server, sending, removing, storing the manifest and reporting. Publish drives
 * these steps on the GUI thread and gives the waits for the server to OffTheGuiThread, whose event
 * loop keeps painting and the Cancel button alive. Cancel reaches the logins from there, and later
 * steps ask the first login whether it happened. Results gather in an Outcome, and ReportEnd's
 * answer decides whether the published site is offered. The manifest is finished after the sends
 * and removals, and the logins are closed before the report.
 */
#include "shell/SiteUpload.h"

#include "model/AppServices.h"
#include "model/IndexFileReader.h"
#include "platform/Hosting.h"
#include "platform/Log.h"
#include "platform/Modal.h"
#include "platform/StatusText.h"
#include "platform/WaitCursor.h"
#include "shell/CommandIds.h"
#include "shell/MainFrame.h"
#include "shell/PasswordDialog.h"
#include "shell/SiteFolder.h"
#include "shell/SitePreview.h"
#include "shell/WebPreviewDialog.h"
#include "shop/ParallelSender.h"
#include "shop/Publisher.h"
#include "shop/UploadList.h"
#include "shop/UploadMessages.h"
#include "shop/Uploader.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QStringList>
#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <functional>
#include <future>
#include <optional>
#include <set>
#include <thread>

namespace {

// Runs work on a thread of its own while the GUI thread goes on handling
// events (painting, the Cancel button), and answers its result.
template <typename Result, typename Work> Result OffTheGuiThread(Work work) {
    // The worker fills this in by assignment, so Result needs a default constructor and cannot be
    // void.
    Result result{};
    QEventLoop loop;
    std::thread worker([&] {
        result = work();
        // Queued to the loop's own thread: when the work ends before exec() has begun, the quit
        // waits in the event queue. A direct quit() at that moment would be lost, and the loop
        // would never end.
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    loop.exec();
    // The thread still refers to loop and result, and destroying a std::thread that was not joined
    // ends the program. The join also makes the stored result visible to this thread.
    worker.join();
    return result;
}

std::string FileName(const std::string& path) {
    return QFileInfo(QString::fromStdString(path)).fileName().toStdString();
}

// While the upload runs, the other commands wait and the status bar shows the
// progress with a Cancel button.
class UploadingState {
public:
    // The button's connection keeps cancel until the button is deleted, so whatever cancel refers
    // to must outlive this state.
    UploadingState(CMainFrame& frame, std::function<void()> cancel) : busy_(frame), frame_(frame) {
        progress_ = new QProgressBar;
        // The totals are unknown until the plan is made. The range becomes 0 to 1 meanwhile, as a
        // QProgressBar with the range 0 to 0 shows a busy animation.
        SetTotals(0, 0);
        cancel_ = new QPushButton(QStringLiteral("Cancel"));
        cancel_->setObjectName(QStringLiteral("cancelUpload"));
        QObject::connect(cancel_, &QPushButton::clicked, std::move(cancel));
        frame_.statusBar()->addPermanentWidget(progress_);
        frame_.statusBar()->addPermanentWidget(cancel_);
    }
    // Deleting the widgets also takes them out of the status bar. busy_ is a member, so it is
    // released after this body, when the bar and button are gone.
    ~UploadingState() {
        delete progress_;
        delete cancel_;
    }
    UploadingState(const UploadingState&) = delete;
    UploadingState& operator=(const UploadingState&) = delete;

    // The totals are stored before Show puts them in the text. files counts removals as well as
    // transfers; bytes counts transfers alone.
    void SetTotals(int files, qint64 bytes) {
        files_ = files;
        bytes_ = bytes;
        // Counted in KB because the range is an int: 5,000,000 bytes give 0 to 4882, and less than
        // 1 KB still gives 0 to 1.
        progress_->setRange(0, static_cast<int>(std::max<qint64>(1, bytes / 1024)));
        Show(0, 0);
    }
    // Keeps the byte count from the transfers for the removals, which move the file count on but
    // send no bytes.
    qint64 BytesDone() const { return bytesDone_; }
    void SetBytesDone(qint64 bytes) { bytesDone_ = bytes; }
    // For the GUI thread, as it touches a widget. With totals of 7 files and 4096 bytes, Show(2,
    // 1536) sets the bar to 1 and reads "2 of 7 files, 1 of 4 KB".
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
        // The bar is the context object: Qt runs the call in the bar's thread and discards it once
        // the destructor has deleted the bar, so the captured this is not used after the state is
        // gone.
        QMetaObject::invokeMethod(
            progress_, [this, files, bytes] { Show(files, bytes); }, Qt::QueuedConnection);
    }

private:
    const CMainFrame::Busy busy_; // the first made, the last to go
    CMainFrame& frame_;
    int files_ = 0;
    qint64 bytes_ = 0;
    qint64 bytesDone_ = 0;
    QProgressBar* progress_; // owned: deleted with the state
    QPushButton* cancel_;    // owned: deleted with the state
};

// Files stopped by the user's own cancel are in neither sent nor notSent. connectionLost makes
// Publish skip the removals and leave the manifest unfinished.
struct SendReport {
    int sent = 0;
    std::vector<std::string> notSent; // in the order of sending
    bool connectionLost = false;
};

// Sends the files over every login at once; the GUI thread meanwhile logs
// each file and shows the progress. The messages of the files that failed
// come after the transfers, in the order of sending.
SendReport SendFiles(CPublisher& publisher, const std::vector<CUploader*>& logins,
                     const std::vector<PublishFile>& files, UploadingState& state,
                     const UploadPeer& peer) {
    // For each login, the bytes sent so far of the file it is busy with. Atomic, because the
    // callbacks write them while the transfers run off the GUI thread.
    const std::unique_ptr<std::atomic<std::int64_t>[]> inFlight(
        new std::atomic<std::int64_t>[logins.size()]);
    // Before C++20 a default-made atomic holds no defined value, so the counters are set to 0 by
    // hand.
    for (std::size_t i = 0; i < logins.size(); ++i)
        inFlight[i] = 0;
    std::atomic<int> finished{0};
    std::atomic<std::int64_t> bytesDone{state.BytesDone()};
    // Finished files plus the parts under way: 3000 bytes done and two logins at 500 and 200 give
    // 3700.
    const auto bytesShown = [&] {
        std::int64_t bytes = bytesDone;
        for (std::size_t i = 0; i < logins.size(); ++i)
            bytes += inFlight[i];
        return bytes;
    };
    CParallelSender::Callbacks callbacks;
    callbacks.progress = [&](std::size_t login, std::int64_t sent) {
        inFlight[login] = sent;
        state.ShowLater(finished, bytesShown());
    };
    // Only the log names the files: the status bar keeps saying how many go,
    // and the progress bar counts them.
    callbacks.finished = [&](std::size_t login, const PublishFile& file, const PutResult&) {
        // Cleared before the size goes into bytesDone, so that a reading taken between the two
        // cannot count the file twice. The PutResult is ignored: a file reported here counts in
        // full even if it failed, and the bar shows files dealt with.
        inFlight[login] = 0;
        // A negative size counts as 0 here and in Publish's total, so the two sums agree.
        bytesDone += std::max<std::int64_t>(0, file.content.size);
        ++finished;
        state.ShowLater(finished, bytesShown());
        // The names are copied into the queued call, which runs later on the GUI thread and must
        // not depend on this callback's arguments.
        const std::string name = FileName(file.localPath);
        QMetaObject::invokeMethod(
            qApp,
            [name, remote = file.remoteName] {
                platform::WriteLog("uploading: " + name);
                platform::WriteLog(TransferLine(name, remote));
            },
            Qt::QueuedConnection);
    };
    CParallelSender sender(publisher, logins);
    // The callbacks refer to locals of this function; OffTheGuiThread returns after Send has, so
    // they outlive the transfers. results[i] belongs to files[i].
    const std::vector<PutResult> results =
        OffTheGuiThread<std::vector<PutResult>>([&] { return sender.Send(files, callbacks); });
    state.SetBytesDone(bytesDone);

    SendReport report;
    // The Cancel button cancels the logins together, so the first can answer for them.
    const bool cancelled = logins.front()->IsCancelled();
    for (std::size_t i = 0; i < files.size(); ++i) {
        const PutResult& result = results[i];
        if (result.status == PutResult::Status::Sent) {
            ++report.sent;
            continue;
        }
        // Stopped by the user, so it is no failure: ReportEnd gives the numbers of a cancelled
        // upload instead. The same status without a user's cancel is taken as a lost connection
        // below.
        if (result.status == PutResult::Status::Cancelled && cancelled)
            continue;
        report.notSent.push_back(files[i].remoteName);
        // One broken line can stop many files. Each is logged here, but a single box after the
        // loop tells the user; other failures get a box per file.
        if (result.status == PutResult::Status::Cancelled ||
            CParallelSender::LostConnection(result)) {
            platform::WriteLog(files[i].remoteName + " not sent: " + result.errorText);
            report.connectionLost = true;
            continue;
        }
        const std::string message = FileTransferErrorMessage(result, files[i].remoteName, peer);
        platform::MessageBox(message);
        platform::WriteLog(message);
    }
    if (report.connectionLost) {
        const std::string message = LostConnectionMessage(peer);
        platform::WriteLog(message);
        platform::ErrorBox(QString::fromStdString(message));
    }
    return report;
}

// Logins at once: several active-mode transfers of one program at once
// were seen to stall until they timed out, so those go one at a time.
int LoginsFor(const platform::HostingSettings& hosting) {
    // The passive setting matters for FTP alone: any other protocol uses the configured number of
    // logins whatever it says.
    const bool active = hosting.protocol == platform::HostingProtocol::Ftp && !hosting.passive;
    return active ? 1 : hosting.connections;
}

// Logs the other uploaders in, once the first is; a login the server
// refuses (many hosts allow only a few at once) just sends nothing.
std::vector<CUploader*> ConnectMore(const std::vector<std::unique_ptr<CUploader>>& logins,
                                    const std::string& secret) {
    std::vector<CUploader*> connected;
    // Starts at 1, as Connect has already logged in the first. The pointers in the answer lead
    // into logins, which must outlive them.
    for (std::size_t i = 1; i < logins.size(); ++i) {
        CUploader& login = *logins[i];
        const ConnectResult result =
            OffTheGuiThread<ConnectResult>([&] { return login.Connect(secret); });
        // The first refusal ends the attempts. Logins connected before it are still used; with
        // none, the answer is empty and the first login sends alone.
        if (result.status != ConnectResult::Status::Connected) {
            platform::WriteLog("Upload - a further login was refused: " + result.errorText);
            break;
        }
        connected.push_back(&login);
    }
    return connected;
}

} // namespace

// A site with neither catalogue nor basket is no shop and needs just a home page; one of the two
// without the other is refused. The first thing lacking is the one reported.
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

// Tries to log in at most twice: the second time after the user has accepted an unknown or changed
// host key and it has been stored. False means the user has been told or has declined, so the
// caller adds no message.
bool CSiteUpload::Connect(CUploader& uploader, const std::string& secret, const UploadPeer& peer) {
    ConnectResult connected =
        OffTheGuiThread<ConnectResult>([&] { return uploader.Connect(secret); });
    const bool unknown = connected.status == ConnectResult::Status::HostKeyUnknown;
    if (unknown || connected.status == ConnectResult::Status::HostKeyChanged) {
        // Logged before the question, so the fingerprint is on record whatever the answer.
        platform::WriteLog("Upload - " + std::string(unknown ? "unknown" : "changed") +
                           " host key " + connected.hostKeyFingerprint);
        const platform::Answer answer =
            unknown
                ? platform::MessageBox(UnknownHostKeyQuestion(connected, peer), "Unknown Server",
                                       platform::Buttons::YesNoDefaultNo)
                : platform::MessageBox(ChangedHostKeyQuestion(connected, peer),
                                       "Server Key Changed", platform::Buttons::TrustNewKeyOrNo);
        if (answer != platform::Answer::Yes) {
            platform::SetStatusText("Nothing was sent: the server was not trusted.");
            return false;
        }
        std::string error;
        // The key is stored before the second login, which has to find it known. If it cannot be
        // stored, no second login is made.
        if (!uploader.TrustOfferedHostKey(error)) {
            platform::ErrorBox(QString::fromStdString("The key of " + peer.settings.host +
                                                      " could not be remembered: " + error));
            return false;
        }
        // The last try: a further host key status is not asked about again but falls through to
        // the failure message.
        connected = OffTheGuiThread<ConnectResult>([&] { return uploader.Connect(secret); });
    }
    if (connected.status == ConnectResult::Status::Connected)
        return true;
    const std::string message = ConnectFailureMessage(connected, peer);
    platform::WriteLog(message);
    // Clears the "Making connection to server..." text, which would otherwise stay after the
    // failure.
    platform::SetStatusText(QString());
    platform::ErrorBox(QString::fromStdString(message));
    return false;
}

// Runs on the GUI thread. check changes the dialog's purpose and what LearnServer looks at; the
// steps are otherwise the same. Returns before the dialog is accepted need no clean-up. Once
// TakePassword has filled secret, each early return wipes it first, and a new one must do so too.
void CSiteUpload::Publish(bool check) {
    platform::WriteLog("MAINFRAME - starting upload");
    if (frame_.RefusedWhileReadOnly("it cannot be uploaded from this window, as uploading saves "
                                    "it and keeps in its folder the list of what was sent."))
        return;
    if (!frame_.SaveSite())
        return; // the save has said what went wrong; the old pages must not go out
    if (!PagesAreComplete())
        return;

    CPasswordDialog dialog(
        platform::ReadHostingSettings(QString::fromStdString(App().GetSiteFilesFolder())),
        [] { return App().GetSiteName(); }, [this] { frame_.RunCommand(ID_FILE_SAVE_AS); },
        check ? CPasswordDialog::Purpose::CheckServer : CPasswordDialog::Purpose::Upload);
    platform::SetStatusText("Making connection to server...");
    if (dialog.DoModal() != 1)
        return;
    std::string secret = dialog.TakePassword();

    // Rename Site may have changed the name while the dialog was open.
    const std::string siteName = App().GetSiteName();
    // The folder and settings are read afresh as well: those given to the dialog date from before
    // it opened, and its Save As command may have moved the site.
    const std::string siteFolder = App().GetSiteFilesFolder();
    const platform::HostingSettings hosting =
        platform::ReadHostingSettings(QString::fromStdString(siteFolder));
    UploadPeer peer;
    peer.settings = UploadSettingsFrom(hosting, siteName);
    peer.isService = hosting.isServiceHost;
    peer.supportAddress = platform::GetSupportAddress().toStdString();

    // The web pages go beside the site's own files, so that any web host
    // that takes files by FTP publishes a working shop.
    CSitePreview::Pages webPages = CSitePreview::MakePages(frame_);
    // MakePages has already told the user why, so nothing is added here.
    if (!webPages.folder) {
        WipeSecret(secret);
        return;
    }
    // The first login is the publisher's; the others only send files.
    std::vector<std::unique_ptr<CUploader>> logins;
    // Made now but not connected, so that Cancel can reach them from the start. An active-mode FTP
    // upload gets one; otherwise the setting decides.
    for (int i = 0; i < LoginsFor(hosting); ++i)
        logins.push_back(std::make_unique<CUploader>(peer.settings));
    CUploader& uploader = *logins.front();
    platform::WaitCursor busy;
    // The progress goes as soon as the transfers end, before any message.
    std::optional<UploadingState> state;
    // The callback refers to logins, which is declared before state and so outlives it, on early
    // returns too.
    state.emplace(frame_, [&logins] {
        for (const std::unique_ptr<CUploader>& login : logins)
            login->Cancel();
    });

    UploadList list;
    // Elsewhere than at the hosting service they are of no use to visitors,
    // and original photographs may carry where they were taken.
    if (hosting.sendSiteFiles) {
        // Pages that the index file does not list are dropped, so a page file merely lying in the
        // folder is not sent as part of the site.
        list = ListUploadFiles(siteFolder);
        // The index file the save has just written.
        DropUnlistedPages(CIndexFileReader::Read(CSiteFolder::IndexFile()).lines, list);
    }
    // Added whatever sendSiteFiles says: without the site's own files, the web pages are the whole
    // upload.
    AddWebPages(webPages.folder->path().toStdString(), list);
    QStringList links = webPages.linksLeftOut;
    for (const std::string& link : list.links)
        links << QString::fromStdString(link);
    // The same link can be reported by the page maker and by the file listing; it is named once.
    links.removeDuplicates();
    links.sort();
    if (!links.isEmpty())
        platform::MessageBox(
            "These files of the site are links to other files, and are not sent:\n" +
            links.join('\n'));
    Outcome outcome;
    // A file absent from a listing that broke off may still belong to the site. Plan is told of
    // this, and ReportEnd does not call such an upload complete.
    outcome.listedAll = !list.pagesBrokenOff && !list.imagesBrokenOff && !list.webPagesBrokenOff;
    // The files are read while the server is being reached: over a real
    // line the login is mostly waiting.
    std::future<std::vector<PublishFile>> described =
        std::async(std::launch::async, [&list] { return DescribeFiles(list); });
    const bool connected = Connect(uploader, secret, peer);
    // Waited for even when the login failed, because the other thread is still reading list. The
    // wait itself is off the GUI thread, as large sites take a while to read.
    std::vector<PublishFile> files =
        OffTheGuiThread<std::vector<PublishFile>>([&] { return described.get(); });
    if (!connected) {
        WipeSecret(secret);
        return;
    }

    // Works through the first login and keeps its record of sent files in the site folder, for the
    // destination these settings name.
    CPublisher publisher(uploader,
                         QDir(QString::fromStdString(siteFolder))
                             .filePath(CPublishManifest::kLocalName)
                             .toStdString(),
                         CPublisher::DestinationOf(peer.settings));
    // Comes before Plan, which takes files over by move.
    const CPublisher::Learned learned =
        OffTheGuiThread<CPublisher::Learned>([&] { return publisher.LearnServer(files, check); });
    for (const std::string& name : learned.changedOnServer)
        platform::WriteLog("Upload - not on the server as sent: " + name);
    PublishPlan plan = publisher.Plan(std::move(files), outcome.listedAll);
    // A set, so that a name both the plan and the server's answer give is reported once, and in
    // sorted order.
    std::set<std::string> leftAlone(plan.leftAlone.begin(), plan.leftAlone.end());
    leftAlone.insert(learned.refusedOnServer.begin(), learned.refusedOnServer.end());
    outcome.leftAlone.assign(leftAlone.begin(), leftAlone.end());
    const std::string planLine = PlanLine(plan.toSend.size(), plan.toRemove.size());
    platform::WriteLog("Upload - " + planLine);
    platform::SetStatusText(QString::fromStdString(planLine));
    qint64 totalBytes = 0;
    for (const PublishFile& file : plan.toSend)
        totalBytes += std::max<qint64>(0, file.content.size);
    // Removals count as files too: 3 to send and 2 to remove show as "0 of 5 files".
    outcome.total = static_cast<int>(plan.toSend.size() + plan.toRemove.size());
    state->SetTotals(outcome.total, totalBytes);

    // The further logins only when they have files to share.
    std::vector<CUploader*> senders{&uploader};
    // Below this number the first login sends alone, sparing the wait for further logins, which
    // ConnectMore makes one after another.
    if (plan.toSend.size() >= CParallelSender::kFilesWorthMoreLogins) {
        const std::vector<CUploader*> more = ConnectMore(logins, secret);
        senders.insert(senders.end(), more.begin(), more.end());
    }
    // ConnectMore was the last to need the password, so it is wiped before the transfers begin.
    WipeSecret(secret);

    // Decides on Begin and Finish together: a record that was not begun is not finished.
    const bool work = publisher.NeedsUpload(plan);
    if (work) {
        const std::string begun = publisher.Begin();
        // Not fatal: the files are still sent, and the log alone tells of it.
        if (!begun.empty())
            platform::WriteLog("Upload - the record of the files sent cannot be kept: " + begun);
    }

    platform::WriteLog("MainFrame - upload xml files");
    const SendReport sent = SendFiles(publisher, senders, plan.toSend, *state, peer);
    outcome.done += sent.sent;
    outcome.notSent = sent.notSent;
    // A broken-off listing does not stop the upload. What was listed has gone out by now, and the
    // user is warned here.
    if (list.imagesBrokenOff)
        platform::MessageBox("File System Error\nSome Image files may be lost");
    if (list.pagesBrokenOff)
        platform::MessageBox("File System Error\nSome Page files may be lost");

    // Removals follow the sends and use the first login, one at a time. After a cancel or a lost
    // connection they are not begun; a removal that fails is noted, and the next is tried.
    for (const std::string& name : plan.toRemove) {
        if (uploader.IsCancelled() || sent.connectionLost)
            break;
        const RemoteResult result =
            OffTheGuiThread<RemoteResult>([&] { return publisher.Remove(name); });
        if (result.status == RemoteResult::Status::Cancelled)
            break;
        if (result.status == RemoteResult::Status::Failed) {
            const std::string message = RemoveErrorMessage(result, name, peer);
            platform::MessageBox(message);
            platform::WriteLog(message);
            outcome.notRemoved.push_back(name);
        } else {
            // A file already missing counts as done, since the aim was that it be gone.
            platform::WriteLog((result.status == RemoteResult::Status::Missing
                                    ? "already gone from the server: "
                                    : "removed from the server: ") +
                               name);
            ++outcome.done;
        }
        // Failures move the count on too: 4 sent, 1 not sent, 1 removed and 1 not removed show 7.
        state->Show(outcome.done +
                        static_cast<int>(outcome.notSent.size() + outcome.notRemoved.size()),
                    state->BytesDone());
    }
    outcome.cancelled = uploader.IsCancelled();
    // A cancelled upload leaves the server's manifest as it was: the site
    // folder's copy says where the next upload takes up.
    if (work && !outcome.cancelled && !sent.connectionLost) {
        // Single files that failed do not prevent this; a cancel or a lost connection does.
        outcome.finishError = OffTheGuiThread<std::string>([&] { return publisher.Finish(); });
        if (!outcome.finishError.empty())
            platform::WriteLog(outcome.finishError);
    }

    platform::SetStatusText("Closing connection...");
    // senders holds just the logins that connected. The true is there because OffTheGuiThread must
    // have a result to carry.
    OffTheGuiThread<bool>([&] {
        for (CUploader* login : senders)
            login->Close();
        return true;
    });
    // Removes the bar and button and lets the other commands run again before ReportEnd opens its
    // boxes.
    state.reset();
    if (ReportEnd(outcome)) {
        const QString folder = QString::fromStdString(siteFolder);
        // Show takes over the temporary folder if the user asks for the preview. Otherwise the
        // folder is deleted with webPages when this function ends.
        CWebPreviewDialog preview(
            folder, hosting, QString::fromStdString(siteName),
            [this, &webPages] { frame_.GetPreview().Show(std::move(webPages.folder)); });
        preview.DoModal();
    }
}

// The cases are tried in order and the first that fits is the whole report: after a cancel, files
// that failed are not listed. The status bar gets a short line and the box the details.
bool CSiteUpload::ReportEnd(const Outcome& outcome) {
    // Every report names what was left alone, once.
    QString leftAlone;
    if (!outcome.leftAlone.empty()) {
        platform::WriteLog("Upload - " + LeftAloneLine(outcome.leftAlone));
        leftAlone = QString::fromStdString(LeftAloneMessage(outcome.leftAlone));
    }
    const auto withLeftAlone = [&leftAlone](const QString& text) {
        return leftAlone.isEmpty() ? text : text + '\n' + leftAlone;
    };
    if (outcome.cancelled) {
        const QString text = QString("Upload cancelled: %1 of %2 files were sent or removed.")
                                 .arg(outcome.done)
                                 .arg(outcome.total);
        platform::SetStatusText(text);
        platform::MessageBox(withLeftAlone(text));
        return false;
    }
    // Covers a lost connection as well, because SendFiles puts the files it stopped in notSent.
    if (!outcome.notSent.empty() || !outcome.notRemoved.empty()) {
        QStringList lines;
        if (!outcome.notSent.empty())
            lines << QString("%1 of %2 files were not sent:")
                         .arg(outcome.notSent.size())
                         .arg(outcome.total);
        for (const std::string& name : outcome.notSent)
            lines << QString::fromStdString(name);
        if (!outcome.notRemoved.empty())
            lines << QString("%1 files were not removed from the server:")
                         .arg(outcome.notRemoved.size());
        for (const std::string& name : outcome.notRemoved)
            lines << QString::fromStdString(name);
        platform::SetStatusText(
            QString("Site not fully uploaded: %1 files were not sent, %2 not removed.")
                .arg(outcome.notSent.size())
                .arg(outcome.notRemoved.size()));
        platform::MessageBox(withLeftAlone("Site not fully uploaded: " + lines.join('\n')));
        return false;
    }
    // Reached when nothing that was listed failed, yet the listing itself was incomplete.
    if (!outcome.listedAll) {
        const QString text("Site not fully uploaded: some files of the site could not be listed.");
        platform::SetStatusText(text);
        platform::MessageBox(withLeftAlone(text));
        return false;
    }
    if (!outcome.finishError.empty()) {
        const QString text = QString::fromStdString(
            "Site not fully uploaded: every file was sent, but " + outcome.finishError +
            "\nThe next upload checks the files again.");
        platform::SetStatusText("Site not fully uploaded.");
        platform::MessageBox(withLeftAlone(text));
        return false;
    }
    platform::SetStatusText("Site Uploaded");
    // Files left alone do not make the upload a failure; without them success shows no box, just
    // the status text.
    if (!leftAlone.isEmpty())
        platform::MessageBox("Site Uploaded. " + leftAlone);
    return true;
}
