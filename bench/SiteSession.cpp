/*
 * Drives the whole program through Qt's event queue and measures how long a site takes to open.
 * Opening queues the answers to the start dialog and the file question first, because starting the
 * program asks for them, then pumps events until the pages report themselves initialised, and
 * paints each view once. Bringing a page forward and clicking into it build on that opened
 * program, and each lets the posted work run before it checks the outcome. A failed step throws,
 * but a passed deadline is reported in the result.
 */
#include "bench/SiteSession.h"

#include "model/AppServices.h"
#include "model/PageScreen.h"
#include "platform/CDC.h"
#include "shell/DocManager.h"
#include "shell/LumoApp.h"
#include "shell/LumoDoc.h"
#include "shell/LumoView.h"
#include "shell/MainFrame.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QRadioButton>
#include <QTest>
#include <algorithm>
#include <chrono>
#include <stdexcept>

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

// The count must match exactly: with 3 expected, 2 or 4 open documents both answer false. A
// document without a page yet also counts as not initialised.
bool AllPagesInitialised(const CMainFrame& frame, int pages) {
    if (frame.GetDocCount() != pages)
        return false;
    return std::all_of(frame.GetDocs().begin(), frame.GetDocs().end(), [](CLumoDoc* document) {
        return document->GetPage() && document->GetPage()->GetAttribute("INITIALISED") == "TRUE";
    });
}

// Every page drawn once, as its view's paint event draws it: the page's
// elements through the program's own drawing, into a picture of the view's
// size. Only the page in front is ever drawn by the window itself, and
// grabbing the hidden views would time Qt sending the pending moves of the
// whole main window for each one instead.
void PaintEveryPage(const CMainFrame& frame) {
    for (CLumoDoc* document : frame.GetDocs()) {
        auto* view = dynamic_cast<CLumoView*>(document->GetView());
        if (!view)
            continue;
        // A view of size 0 x 0 still gets a 1 x 1 picture, since QPainter cannot paint on a null
        // image.
        QImage picture(view->viewport()->size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
        picture.fill(Qt::white);
        QPainter painter(&picture);
        platform::CDC dc(painter);
        document->Display(dc, 0, 0);
    }
}

} // namespace

// The shared services are replaced by fresh ones before the program is made, so that a second
// session in the same process does not start with the first one's.
CSiteSession::CSiteSession(QSize windowSize) : windowSize_(windowSize) {
    App() = CAppServices();
    app_ = std::make_unique<CLumoApp>();
}

CSiteSession::~CSiteSession() {
    // The program goes first, so that the deletions it posts are handled while the modal driver
    // still exists.
    app_.reset();
    Settle();
}

CMainFrame& CSiteSession::Frame() {
    return app_->GetMainFrame();
}

void CSiteSession::Settle() {
    // Handling one event may post others, hence several rounds. Deferred deletions are sent by
    // name because processEvents() alone leaves them waiting.
    for (int round = 0; round < 10; ++round) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

CSiteSession::Opening CSiteSession::Open(const QString& indexFile, int pages,
                                         double deadlineSeconds) {
    Clock::time_point openStart;
    modal_.QueueDialog([this, &openStart](QDialog& start) {
        if (auto* edit = start.findChild<QRadioButton*>("editSite"))
            edit->click();
        // The window has its size, and is drawn, before any page is laid out
        // in it. The offscreen platform exposes a window when its size changes.
        if (windowSize_.isValid()) {
            Frame().resize(windowSize_);
            if (!QTest::qWaitForWindowExposed(&Frame()))
                throw std::runtime_error("the main window was never exposed");
            Settle();
        }
        // Taken after the window has been exposed and settled, so that neither counts as opening
        // time.
        openStart = Clock::now();
        start.accept();
    });
    modal_.QueueFile(indexFile);
    if (!app_->InitInstance({}))
        throw std::runtime_error("the program did not start");
    Opening opening;
    CMainFrame& frame = Frame();
    while (!AllPagesInitialised(frame, pages)) {
        // Tested between rounds of events, so one long round can overrun the deadline. The
        // painting time then stays 0.
        if (Seconds(openStart, Clock::now()) > deadlineSeconds) {
            opening.seconds = Seconds(openStart, Clock::now());
            return opening;
        }
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
    Settle();
    // Settling counts towards the whole time but not towards painting: pages settled at 2.0 s and
    // painted by 2.5 s give 2.5 and about 0.5.
    const Clock::time_point initialised = Clock::now();
    PaintEveryPage(frame);
    opening.opened = true;
    opening.seconds = Seconds(openStart, Clock::now());
    opening.painting = Seconds(initialised, Clock::now());
    return opening;
}

CLumoView& CSiteSession::ShowPage(const std::string& title) {
    CMainFrame& frame = Frame();
    frame.ActivatePage(title);
    Settle();
    if (QMdiSubWindow* window = frame.GetMdiArea().currentSubWindow();
        window && !window->isMaximized())
        window->showMaximized();
    frame.activateWindow();
    if (!QTest::qWaitForWindowActive(&frame))
        throw std::runtime_error("the main window did not become active");
    Settle();
    CLumoDoc* document = CLumoApp::Instance().GetDocManager().GetActiveDocument();
    CLumoView* view = document ? document->GetView() : nullptr;
    // The title is compared because another page may still be the active one.
    if (!view || !document->GetPage() || document->GetPage()->GetAttribute("TITLE") != title)
        throw std::runtime_error("the page " + title + " did not come forward");
    return *view;
}

QWidget& CSiteSession::ClickIntoEditor(CLumoView& view, QPoint spot) {
    QWidget& window = *view.window();
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, Qt::NoModifier,
                      view.viewport()->mapTo(&window, spot));
    Settle();
    QWidget* editor = QApplication::focusWidget();
    // Focus on the view itself means that the spot held no editor; focus outside the view belongs
    // to some other part of the window.
    if (!editor || editor == &view || !view.isAncestorOf(editor))
        throw std::runtime_error("the click gave no editor on the page the focus");
    return *editor;
}

void CSiteSession::UseHome(const QString& home, const QByteArray& log) {
    const QDir folder(home);
    qputenv("HOME", home.toUtf8());
    // Set beside HOME because an inherited XDG_CONFIG_HOME would take precedence over the .config
    // folder there.
    qputenv("XDG_CONFIG_HOME", folder.filePath(".config").toUtf8());
    qputenv("WEBLOOM_SETTINGS", folder.filePath("settings.ini").toUtf8());
    qputenv("WEBLOOM_LOG", log.isEmpty() ? folder.filePath("pxlog.txt").toUtf8() : log);
}
