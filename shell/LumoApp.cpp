#include "shell/LumoApp.h"
#include "shell/LumoViewAccessible.h"

#include "elements/ImageScreen.h"
#include "elements/NavBarScreen.h"
#include "model/AppServices.h"
#include "model/CreatorTable.h"
#include "model/FileNames.h"
#include "platform/Log.h"
#include "platform/Modal.h"
#include "platform/SessionLog.h"
#include "platform/StopSignals.h"
#include "shell/AboutDlg.h"
#include "shell/AppStart.h"
#include "shell/ChildFrame.h"
#include "shell/CommandIds.h"
#include "shell/DocManager.h"
#include "shell/LumoDoc.h"
#include "shell/LumoView.h"
#include "shell/MainFrame.h"
#include "shell/SiteFileWriter.h"
#include "shell/SiteFolder.h"
#include "shop/StandardCreators.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QIcon>
#include <QLocale>
#include <QMdiArea>
#include <QWindow>
#include <sstream>

namespace {

// Cleared late in the destructor, because documents that close there still reach the main window
// and the document manager through Instance.
CLumoApp* theApp = nullptr;

const char kOhDear[] = "Oh Dear!\nThere seems to be a serious problem!\nThe Glimmer has run out "
                       "of magic\nSend him off to Merlin's Diner for a refill!";

} // namespace

CLumoApp::CLumoApp() {
    theApp = this;
    QCoreApplication::setOrganizationName("Korvane");
    QCoreApplication::setApplicationName("Webloom1");
    QApplication::setWindowIcon(QIcon(":/bitmaps/webloom-icon.png"));
    SetHandler(ID_APP_ABOUT, [this] { ShowAbout(); });
    SetHandler(ID_NEW_SITE, [this] { OnNewSite(); });
    SetHandler(ID_FILE_NEW, [this] { docManager_->NewDocument(); });
}

CLumoApp::~CLumoApp() {
    // The history holds deleted pages, which the document manager closes.
    if (mainFrame_)
        mainFrame_->GetHistory().clear();
    // A step of its own before the reset: unique_ptr::reset() empties the pointer before it
    // deletes, so code such as CLumoDoc::IsOpen could no longer reach the manager while the
    // documents close.
    if (docManager_)
        docManager_->CloseAll();
    docManager_.reset();
    App().SetMainFrame(nullptr);
    // After the documents, since a closing page still takes its entries out of the shared
    // navigation bar; the main window goes later still, because ~CLumoDoc removes the page from
    // its list.
    App().DestroyStaticObjects();
    mainFrame_.reset();
    theApp = nullptr;
    platform::CloseSessionLog();
}

CLumoApp& CLumoApp::Instance() {
    return *theApp;
}

bool CLumoApp::HasInstance() {
    return theApp != nullptr;
}

namespace {

// Shows the window and waits, a second at most, until the display shows it:
// a window that is painted before that shows nothing. Nothing else is
// waiting yet, and the user's input is left for later.
void ShowOnScreen(QWidget& window) {
    window.show();
    QElapsedTimer waited;
    waited.start();
    // Exposure is reported by an event, so the loop has to process events to see it change; the 50
    // ms limit brings it back to check the time.
    while (window.windowHandle() && !window.windowHandle()->isExposed() && waited.elapsed() < 1000)
        QCoreApplication::processEvents(
            QEventLoop::ExcludeUserInputEvents | QEventLoop::WaitForMoreEvents, 50);
}

} // namespace

bool CLumoApp::InitInstance(const QStringList& arguments) {
    platform::OpenSessionLog(platform::DefaultLogPath());
    stopSignals_ = std::make_unique<platform::StopSignals>([this] { EndUnasked(); });
    CImageScreen::ResetLastImageFolder();
    CLumoViewAccessible::Install();
    platform::WriteLog("NEW CMainFrame");
    mainFrame_ = std::make_unique<CMainFrame>();
    App().SetMainFrame(mainFrame_.get());
    if (CreatorTable().IsEmpty())
        RegisterStandardCreators(CreatorTable());
    platform::WriteLog("NEW CMultiDocTemplate");
    docManager_ = std::make_unique<CDocManager>(mainFrame_->GetMdiArea());

    const QString file = arguments.isEmpty() ? QString() : arguments.first();
    if (file.isEmpty()) {
        docManager_->NewDocument();
    } else {
        // A large site takes a while to open: the window is on screen first,
        // so that it can show how far the open has come.
        ShowOnScreen(*mainFrame_);
        docManager_->OpenDocumentFile(QFileInfo(file).absoluteFilePath());
    }
    mainFrame_->show();
    mainFrame_->UpdateCommandStates();

    CLumoDoc* document = docManager_->GetActiveDocument();
    if (!document) {
        platform::MessageBox(kOhDear);
        return false;
    }
    docManager_->GetFrame(document)->showMaximized();
    if (!file.isEmpty())
        return true;
    if (OfferRecovery())
        return true;

    platform::WriteLog("NEW CAppStart");
    CAppStart start(mainFrame_.get());
    if (start.DoModal() == 0) {
        CSiteFolder::NewSite(mainFrame_.get());
        if (docManager_->Holds(document) && document->GetView())
            document->GetView()->PostPageInit();
    } else {
        document->OpenSite();
    }
    return true;
}

int CLumoApp::Run() {
    // A signal during the start-up's questions ends the program before its
    // event loop has begun.
    return ending_ ? 0 : QApplication::exec();
}

void CLumoApp::EndUnasked() {
    if (ending_)
        return;
    platform::WriteLog("APP - stop signal: ending without saving");
    ending_ = true;
    mainFrame_->KeepUnsavedChanges();
    // Every event loop ends, a dialog's too, as if cancelled; then the pages
    // close unasked as the application goes, the preview's pages and the
    // site's lock with them.
    QCoreApplication::exit(0);
}

// Copies left by a program that did not end cleanly are offered before
// anything else; the first one recovered opens instead of the start dialog.
bool CLumoApp::OfferRecovery() {
    // With three copies answered Discard, Later and Recover, the first is discarded, the second
    // left alone and the third opened; a fourth would not be asked about in this run.
    for (const CRecoveryStore::LeftCopy& copy : CRecoveryStore::FindLeftCopies()) {
        QString question = "Webloom was not closed properly. Recover the changes to the site " +
                           QString::fromStdString(copy.siteName) + " made at " +
                           QLocale().toString(copy.made, QLocale::ShortFormat) + "?";
        if (copy.siteChangedSince)
            question += "\n\nThe site has been saved since then, by another program or another "
                        "copy of Webloom.";
        const platform::Answer answer =
            platform::MessageBox(question, "", platform::Buttons::RecoverDiscardLater);
        if (answer == platform::Answer::No) {
            CRecoveryStore::Discard(copy);
            continue;
        }
        if (answer != platform::Answer::Yes)
            continue; // offered again at the next start
        // Refusing this second question skips the copy without discarding it.
        if (copy.siteChangedSince &&
            platform::MessageBox("Open the recovered pages over the newer files of the site? "
                                 "They replace them only when you save.",
                                 "", platform::Buttons::YesNo) != platform::Answer::Yes)
            continue;
        mainFrame_->OpenRecoveredSite(copy);
        return true;
    }
    return false;
}

// InitInstance does not use this for its New choice: its first page exists already, and this would
// add a second one.
void CLumoApp::OnNewSite() {
    CSiteFolder::NewSite(mainFrame_.get());
    CLumoDoc* document = docManager_->NewDocument();
    if (!document) {
        platform::MessageBox(kOhDear);
        return;
    }
    docManager_->GetFrame(document)->showMaximized();
    App().SetStylePickerCancelled(false);
}

bool CLumoApp::SaveStaticObjects(const QString& folder) {
    bool saved = true;
    for (const auto& [name, element] : App().GetStaticObjects()) {
        auto* bar = dynamic_cast<CNavBarScreen*>(element);
        if (!bar)
            continue;
        const std::string file = bar->GetAttribute("VALUE");
        // The name comes from the element's own attribute and is joined to the folder below, so
        // one that is not a plain file name must not get that far.
        if (!IsPlainFileName(file)) {
            platform::MessageBox("The navigation bar's file \"" + file +
                                 "\" is not a file of the site folder, so it was not saved.");
            saved = false;
            continue;
        }
        std::ostringstream out;
        bar->WriteNavFile(out);
        // Write stands on the left of && so that it runs even after an earlier bar has failed;
        // with the operands swapped, one failure would leave the later files unwritten.
        saved = CSiteFileWriter::Write(QDir(folder).filePath(QString::fromStdString(file)),
                                       out.str()) &&
                saved;
    }
    return saved;
}

void CLumoApp::DeleteStaticObjects() {
    platform::WriteLog("Delete Static objs");
    App().DestroyStaticObjects();
    mainFrame_->DeleteMappedImages();
}

void CLumoApp::ShowAbout() {
    CAboutDlg about(mainFrame_.get());
    about.DoModal();
}
