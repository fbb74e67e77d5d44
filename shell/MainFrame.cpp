/*
 * Runs the main window: it keeps the list of open pages, offers the commands, and takes a site
 * from opening through saving to closing. An action calls RunCommand, which walks a chain from the
 * front page's view out to the application until one target handles the command. Changes come in
 * through OnSiteChanged, which marks the caption and starts the countdown to a recovery copy. The
 * folder's lock is settled by TakeSite before a site's pages are opened, because the read-only
 * flag it sets decides whether saves and recovery copies may be written. CloseSite gives the lock,
 * folder and name up again.
 */
#include "shell/MainFrame.h"

#include "elements/ImageScreen.h"
#include "model/AppServices.h"
#include "model/FileNames.h"
#include "model/FileText.h"
#include "model/IndexFileReader.h"
#include "model/PageScreen.h"
#include "platform/Folders.h"
#include "platform/Log.h"
#include "platform/Modal.h"
#include "platform/ProgressText.h"
#include "platform/ShellOpen.h"
#include "platform/StatusText.h"
#include "platform/WaitCursor.h"
#include "shell/ChildFrame.h"
#include "shell/CommandIds.h"
#include "shell/DocManager.h"
#include "shell/HostingSettingsDialog.h"
#include "shell/LumoApp.h"
#include "shell/LumoDoc.h"
#include "shell/LumoView.h"
#include "shell/SiteFileWriter.h"
#include "shell/SiteFolder.h"
#include "shell/SitePreview.h"
#include "shell/SiteUpload.h"
#include "shop/CatalogueScreen.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLockFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QScreen>
#include <QSettings>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTimer>
#include <QToolBar>
#include <algorithm>
#include <sstream>

namespace {

// How long after the last change a recovery copy is written, by default.
constexpr int kRecoverySeconds = 10;
// How many intervals changes made without a pause may put a copy off.
constexpr int kMostRecoveryDelays = 6;
// How many steps Undo can take back, by default; 0 is no limit.
constexpr int kUndoSteps = 1000;

// Names read from an index file open files of the site folder only, and
// never another index file (a list naming itself would never end). An empty
// line goes on to be refused as an unsupported file.
bool IsPageFileLine(const std::string& line) {
    return (line.empty() || IsPlainFileName(line)) &&
           !CIndexFile::IsIndexFileName(QString::fromStdString(line));
}

const char kLockFile[] = "webloom.lock";

// A lock whose program no longer runs is taken over; no other is.
std::unique_ptr<QLockFile> TryLockFolder(const QString& folder) {
    auto lock = std::make_unique<QLockFile>(QDir(folder).filePath(kLockFile));
    // Zero turns off expiry by age. With Qt's default of 30 seconds, a site that stays open longer
    // would look abandoned although its program is still running.
    lock->setStaleLockTime(0);
    // The try does not wait and its result is not looked at here. Callers ask isLocked(), or
    // error() to tell a lock held by another program from a folder in which no lock file can be
    // made.
    lock->tryLock(0);
    return lock;
}

} // namespace

CMainFrame::CMainFrame()
    : mdiArea_(new QMdiArea(this)), preview_(std::make_unique<CSitePreview>(*this)),
      recovery_(std::make_unique<CRecoveryStore>()), recoveryTimer_(new QTimer(this)) {
    // Read once: every key typed reaches OnSiteChanged.
    recoverySeconds_ =
        platform::OpenSettings()->value("Editor/RecoverySeconds", kRecoverySeconds).toInt();
    // Beyond it the oldest steps go. A history takes its limit only while it
    // is empty, as it is now.
    GetHistory().setUndoLimit(
        std::max(0, platform::OpenSettings()->value("Editor/UndoSteps", kUndoSteps).toInt()));
    // One copy follows a burst of changes; the next change starts the timer again.
    recoveryTimer_->setSingleShot(true);
    connect(recoveryTimer_, &QTimer::timeout, this, [this] { WriteRecoveryCopy(); });
    setWindowTitle("Webloom1");
    setWindowIcon(QIcon(":/bitmaps/webloom-icon.png"));
    setCentralWidget(mdiArea_);
    mdiArea_->setViewMode(QMdiArea::SubWindowView);
    // Room for a whole page, as wide as visitors see it, where the screen has it.
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QSize room = screen ? screen->availableSize() : QSize(1024, 800);
    // On a screen with 1280 by 720 available the window becomes 1024 by 720; on a larger one it
    // stays at 1024 by 800. Without a screen the fallback size gives 1024 by 800 as well.
    resize(std::min(1024, room.width()), std::min(800, room.height()));
    // The actions come first, because the menus and the toolbar look them up with at(), which
    // throws for an id that has not been added.
    CreateActions();
    CreateMenus();
    SetHandlers();
    CreateToolBar();
    // "Ready" shows whenever no message does.
    ready_ = new QLabel("Ready", statusBar());
    ready_->setObjectName("ready");
    statusBar()->addWidget(ready_, 1);
    platform::SetStatusSink([this](const QString& text) { ShowStatus(text); });

    connect(mdiArea_, &QMdiArea::subWindowActivated, this, [this] {
        UpdateMenuBar();
        UpdateCaption();
        UpdateCommandStates();
    });
    // Whether Cut, Copy and Paste can be used depends on the widget being typed in and on what the
    // clipboard holds, so a change of either refreshes the commands.
    connect(qApp, &QApplication::focusChanged, this, &CMainFrame::UpdateCommandStates);
    connect(QApplication::clipboard(), &QClipboard::dataChanged, this,
            &CMainFrame::UpdateCommandStates);
    UpdateMenuBar();
    UpdateCommandStates();
}

CMainFrame::~CMainFrame() {
    // The sink holds a pointer to this window. Left in place, the next status text would be sent
    // to a destroyed object.
    platform::SetStatusSink(nullptr);
}

QAction* CMainFrame::AddAction(int id, const QString& text, const QString& prompt,
                               const QList<QKeySequence>& keys) {
    auto* action = new QAction(text, this);
    // The prompt holds two texts split by a line break: "Print the active page\nPrint" gives the
    // status bar the first part and the tooltip the second. Without a break, as for Add New
    // Product, the whole prompt goes to the status bar and Qt makes the tooltip from the action's
    // text.
    const int split = prompt.indexOf('\n');
    action->setStatusTip(split < 0 ? prompt : prompt.left(split));
    if (split >= 0)
        action->setToolTip(prompt.mid(split + 1));
    action->setShortcuts(keys);
    action->setData(id);
    // Menus, toolbar and shortcuts share this one action, so each of them passes through
    // RunCommand and its check that the command is enabled.
    connect(action, &QAction::triggered, this, [this, id] { RunCommand(id); });
    addAction(action); // shortcuts work whichever menu bar is shown
    actions_[id] = action;
    return action;
}

void CMainFrame::CreateActions() {
    const auto key = [](const char* text) {
        return QKeySequence(text);
    };
    AddAction(ID_FILE_OPEN, "&Open Site",
              "Open an existing Skyvane site from your hard drive\nOpen", {key("Ctrl+O")});
    AddAction(ID_NEW_SITE, "New &Site", "Create a new Skyvane site\nNew");
    AddAction(ID_APP_EXIT, "E&xit", "Quit the application; prompts to save documents\nExit");
    AddAction(ID_VIEW_TOOLBAR, "&Toolbar", "Show or hide the toolbar\nToggle ToolBar")
        ->setCheckable(true);
    AddAction(ID_VIEW_STATUS_BAR, "&Status Bar", "Show or hide the status bar\nToggle StatusBar")
        ->setCheckable(true);
    AddAction(ID_VIEW_PHONE_WIDTH, "&Phone Width",
              "Show the pages as a phone shows them, 375 pixels wide\nPhone Width")
        ->setCheckable(true);
    AddAction(ID_HELP, "&Help", "Help on using the Webloom\nHelp", {key("F1")});
    AddAction(ID_APP_ABOUT, "&About", "Information about the Webloom\nAbout");
    AddAction(ID_FILE_NEW, "&New Page", "Add a new page to this Web site\nAdd", {key("Ctrl+N")});
    AddAction(ID_FILE_CLOSE, "&Delete Page", "Delete the active page\nDelete");
    AddAction(ID_CLOSE_SITE, "&Close Site", "Close this site\nClose");
    AddAction(ID_FILE_SAVE, "&Save Site", "Save this site\nSave", {key("Ctrl+S")});
    AddAction(ID_FILE_SAVE_AS, "Save Site &As...", "Save this site with a new name\nSave As");
    AddAction(ID_FILE_PRINT, "&Print...", "Print the active page\nPrint", {key("Ctrl+P")});
    AddAction(ID_FILE_PRINT_PREVIEW, "Print Pre&view",
              "Show the page as it will be printed\nPreview");
    AddAction(ID_PREVIEW_SITE, "Previe&w Site",
              "Show the site's web pages in your browser before you upload them\nPreview Site");
    AddAction(ID_UPLOAD_SITE, "&Upload Site", "Upload this site to Skyvane\nUpload");
    AddAction(ID_EDIT_UNDO, "&Undo", "Undo the last action\nUndo",
              {key("Ctrl+Z"), key("Alt+Backspace")});
    AddAction(ID_EDIT_REDO, "&Redo", "Do again the action undone last\nRedo",
              {key("Ctrl+Shift+Z"), key("Ctrl+Y")});
    AddAction(ID_EDIT_CUT, "Cu&t", "Cut the selection and put it on the Clipboard\nCut",
              {key("Ctrl+X"), key("Shift+Del")});
    AddAction(ID_EDIT_COPY, "&Copy", "Copy the selection and put it on the Clipboard\nCopy",
              {key("Ctrl+C"), key("Ctrl+Ins")});
    AddAction(ID_EDIT_PASTE, "&Paste", "Insert Clipboard contents\nPaste",
              {key("Ctrl+V"), key("Shift+Ins")});
    AddAction(ID_ADD_PRODUCT, "&Add New Product", "Add a product to the catalogue");
    AddAction(ID_EDIT_PRODUCT, "Ed&it Product...",
              "Change the code, name or price of the product you are on\nEdit Product");
    AddAction(ID_DELETE_PRODUCT, "&Delete Product",
              "Take the product you are on out of the catalogue\nDelete Product");
    AddAction(ID_PRODUCT_MOVE_EARLIER, "Move Product Ear&lier",
              "Move the product you are on one place earlier in the catalogue\nMove Earlier");
    AddAction(ID_PRODUCT_MOVE_LATER, "Mo&ve Product Later",
              "Move the product you are on one place later in the catalogue\nMove Later");
    AddAction(ID_CHOOSE_PICTURE, "Choo&se Picture...",
              "Choose the picture shown where you are on the page\nChoose Picture");
    AddAction(ID_EDIT_ECOMMERCE, "Edit &E-Commerce Details",
              "Edit e-commerce details for this site\nEdit E-Commerce");
    AddAction(ID_EDIT_BACKGROUND_COLOUR, "Edit &Background Colour",
              "Change the site's background colour\nEdit Background");
    AddAction(ID_EDIT_TEXT_COLOUR, "Edit &Text Colour", "Change the site's text colour\nEdit Text");
    AddAction(ID_EDIT_LINK_COLOUR, "Edit &Link Colour",
              "Change the site's link-text colour\nEdit Link");
    AddAction(ID_EDIT_META_TAGS, "Edit &Meta Tags", "Edit the meta tags for this site\nEdit Tags");
    AddAction(ID_HOSTING_SETTINGS, "&Hosting Settings...",
              "Choose the server that Upload Site sends the site to\nHosting Settings");
    AddAction(ID_PAGE_RENAME, "Re&name Page...",
              "Give this page a new name, in the navigation bar and on the web\nRename Page");
    AddAction(ID_PAGE_MOVE_EARLIER, "Move &Earlier",
              "Move this page one place earlier in the site and its navigation bar\nMove Earlier");
    AddAction(ID_PAGE_MOVE_LATER, "Move &Later",
              "Move this page one place later in the site and its navigation bar\nMove Later");
    AddAction(ID_WINDOW_CASCADE, "&Cascade", "Arrange windows so they overlap\nCascade Windows");
    AddAction(ID_WINDOW_TILE_HORZ, "&Tile",
              "Arrange windows as non-overlapping tiles\nTile Windows");
    AddAction(ID_WINDOW_MAXIMISE, "&Maximise", "Let the page in front fill the window\nMaximise");
    AddAction(ID_NEXT_PANE, "Next Pane", "Switch to the next window pane\nNext Pane", {key("F6")});
    AddAction(ID_PREV_PANE, "Previous Pane",
              "Switch back to the previous window pane\nPrevious Pane", {key("Shift+F6")});
    actions_[ID_FILE_OPEN]->setIcon(QIcon(":/bitmaps/toolbar-open-folder.png"));
    actions_[ID_FILE_SAVE]->setIcon(QIcon(":/bitmaps/toolbar-save-disk.png"));
    actions_[ID_EDIT_CUT]->setIcon(QIcon(":/bitmaps/toolbar-cut-scissors.png"));
    actions_[ID_EDIT_COPY]->setIcon(QIcon(":/bitmaps/toolbar-copy-sheets.png"));
    actions_[ID_EDIT_PASTE]->setIcon(QIcon(":/bitmaps/toolbar-paste-clipboard.png"));
    actions_[ID_EDIT_UNDO]->setIcon(QIcon(":/bitmaps/toolbar-undo-arrow.png"));
    actions_[ID_EDIT_REDO]->setIcon(QIcon(":/bitmaps/toolbar-redo-arrow.png"));
    // Undo and Redo get their final texts here, replacing the tooltips set above; the same call is
    // repeated whenever the history moves.
    NameHistoryActions();
}

void CMainFrame::NameHistoryActions() {
    // The menu and the toolbar's tips say what Undo and Redo would do.
    const auto name = [this](int id, const QString& verb, const QString& action) {
        QAction* shown = actions_.at(id);
        // With an undo text of "Typing" the menu shows "Undo Typing" with U as its letter; with an
        // empty history it shows plain "Undo". The tooltip gets the same words without the
        // ampersand, which a menu takes as a mark.
        shown->setText(action.isEmpty() ? "&" + verb : "&" + verb + " " + action);
        shown->setToolTip(action.isEmpty() ? verb : verb + " " + action);
    };
    name(ID_EDIT_UNDO, "Undo", GetHistory().undoText());
    name(ID_EDIT_REDO, "Redo", GetHistory().redoText());
}

void CMainFrame::SetHandlers() {
    SetHandler(ID_APP_EXIT, [this] { OnAppExit(); });
    SetHandler(ID_HELP, [this] { ShowHelp(); });
    SetHandler(ID_FILE_OPEN, [this] { OnFileOpen(); });
    SetHandler(ID_UPLOAD_SITE, [this] { CSiteUpload(*this).Run(); });
    SetHandler(ID_PREVIEW_SITE, [this] { preview_->Run(); });
    SetHandler(ID_HOSTING_SETTINGS, [this] {
        // The open site's own settings; with no site, the defaults of every site.
        const bool siteOpen = !documents_.empty() && FindInSite("mainlayout") != nullptr;
        if (siteOpen &&
            RefusedWhileReadOnly("its hosting settings cannot be changed from this window."))
            return;
        CHostingSettingsDialog dialog(
            siteOpen ? CSiteFolder::GetSiteFolder() : QString(),
            QString::fromStdString(App().GetSiteName()),
            [this] { CSiteUpload(*this).CheckServer(); }, this);
        dialog.DoModal();
    });
    SetHandler(ID_EDIT_UNDO, [this] { StepThroughHistory(true); });
    SetHandler(ID_EDIT_REDO, [this] { StepThroughHistory(false); });
    // Undo, redo and each newly recorded step move the index, and so does clearing a history that
    // has steps, so this one connection keeps both the names and the enabled states current.
    connect(&GetHistory(), &QUndoStack::indexChanged, this, [this] {
        NameHistoryActions();
        UpdateCommandStates();
    });
    SetHandler(ID_WINDOW_CASCADE, [this] { mdiArea_->cascadeSubWindows(); });
    SetHandler(ID_WINDOW_TILE_HORZ, [this] { mdiArea_->tileSubWindows(); });
    SetHandler(ID_WINDOW_MAXIMISE, [this] {
        if (QMdiSubWindow* window = mdiArea_->currentSubWindow())
            window->showMaximized();
    });
    // The handlers read toolBar_ when they run, which is why they can be set before CreateToolBar
    // has made it.
    SetHandler(ID_VIEW_TOOLBAR, [this] { toolBar_->setVisible(!toolBar_->isVisible()); });
    SetHandler(ID_VIEW_STATUS_BAR, [this] { statusBar()->setVisible(!statusBar()->isVisible()); });
    SetHandler(ID_VIEW_PHONE_WIDTH, [this] { ShowPhoneWidth(!App().ShowsPhoneWidth()); });
}

void CMainFrame::CreateMenus() {
    // An id of 0 stands for a separator, so no command may have that id. Each menu refreshes the
    // command states as it opens, so that what it shows matches the page in front at that moment.
    const auto menu = [this](const QString& title, std::initializer_list<int> ids) {
        auto* created = new QMenu(title, this);
        for (const int id : ids) {
            if (id == 0)
                created->addSeparator();
            else
                created->addAction(actions_.at(id));
        }
        connect(created, &QMenu::aboutToShow, this, &CMainFrame::UpdateCommandStates);
        return created;
    };
    QMenu* view = menu("&View", {ID_VIEW_TOOLBAR, ID_VIEW_STATUS_BAR, 0, ID_VIEW_PHONE_WIDTH});
    QMenu* help = menu("&Help", {ID_HELP, ID_APP_ABOUT});
    // The View and Help menus are the same objects in both menu bars, while File is made twice
    // because its entries differ.
    noPageMenus_ = {menu("&File", {ID_FILE_OPEN, ID_NEW_SITE, 0, ID_APP_EXIT}), view, help};
    QMenu* edit =
        menu("&Edit", {ID_EDIT_UNDO, ID_EDIT_REDO, 0, ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_PASTE, 0,
                       ID_ADD_PRODUCT, ID_EDIT_PRODUCT, ID_DELETE_PRODUCT, ID_PRODUCT_MOVE_EARLIER,
                       ID_PRODUCT_MOVE_LATER, ID_CHOOSE_PICTURE, 0, ID_EDIT_ECOMMERCE});
    QMenu* colours = edit->addMenu("Edit C&olours");
    for (const int id : {ID_EDIT_BACKGROUND_COLOUR, ID_EDIT_TEXT_COLOUR, ID_EDIT_LINK_COLOUR})
        colours->addAction(actions_.at(id));
    // This submenu is not made by the helper above, so it needs its own connection to refresh the
    // states.
    connect(colours, &QMenu::aboutToShow, this, &CMainFrame::UpdateCommandStates);
    edit->addAction(actions_.at(ID_EDIT_META_TAGS));
    edit->addSeparator();
    edit->addAction(actions_.at(ID_HOSTING_SETTINGS));
    pageMenu_ = menu("&Page", {ID_PAGE_RENAME, 0, ID_PAGE_MOVE_EARLIER, ID_PAGE_MOVE_LATER, 0,
                               ID_WINDOW_CASCADE, ID_WINDOW_TILE_HORZ, ID_WINDOW_MAXIMISE});
    // The page list is built anew each time the menu opens, so opening, closing, moving or
    // renaming a page need not touch the menu.
    connect(pageMenu_, &QMenu::aboutToShow, this, &CMainFrame::ListOpenPages);
    pageMenus_ = {
        menu("&File", {ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_CLOSE, ID_CLOSE_SITE, ID_FILE_SAVE,
                       ID_FILE_SAVE_AS, 0, ID_FILE_PRINT, ID_FILE_PRINT_PREVIEW, 0, ID_PREVIEW_SITE,
                       ID_UPLOAD_SITE, 0, ID_APP_EXIT}),
        edit, view, pageMenu_, help};
}

void CMainFrame::ListOpenPages() {
    for (QAction* listed : pageListActions_) {
        // The actions of the last listing go before new ones are made. They hold pointers to
        // windows that may have been closed since, and leaving them in the menu would list pages
        // twice.
        pageMenu_->removeAction(listed);
        delete listed;
    }
    pageListActions_.clear();
    // In the site's order, as the navigation bar shows them; the one in
    // front is marked.
    CDocManager& manager = CLumoApp::Instance().GetDocManager();
    QMdiSubWindow* front = mdiArea_->currentSubWindow();
    int number = 0;
    for (CLumoDoc* document : documents_) {
        QMdiSubWindow* window = manager.GetFrame(document);
        // Pages without a window in this area have nothing to bring to the front. They are passed
        // over before the count goes up, so the numbers shown have no gaps.
        if (!window || window->mdiArea() != mdiArea_)
            continue;
        ++number;
        // "&1 home" to "&9 ...", then without a key of their own.
        const QString text = (number <= 9 ? "&" + QString::number(number) + " " : QString()) +
                             QString(document->GetShownTitle()).replace('&', "&&");
        // An ampersand in a title was doubled above, as Qt would otherwise take it for the mark of
        // a shortcut letter: "Bed & Bath" goes in as "Bed && Bath" and is shown with one.
        auto* listed = new QAction(text, pageMenu_);
        listed->setCheckable(true);
        listed->setChecked(window == front);
        connect(listed, &QAction::triggered, this,
                [this, window] { mdiArea_->setActiveSubWindow(window); });
        pageListActions_.push_back(listed);
    }
    if (!pageListActions_.empty()) {
        // The separator is kept in the same list as the pages, so it is removed with them at the
        // next listing. With no page listed there is none, and the menu does not end in a bare
        // line.
        auto* separator = new QAction(pageMenu_);
        separator->setSeparator(true);
        pageListActions_.insert(pageListActions_.begin(), separator);
    }
    for (QAction* listed : pageListActions_)
        pageMenu_->addAction(listed);
}

void CMainFrame::CreateToolBar() {
    toolBar_ = addToolBar("Toolbar");
    toolBar_->setObjectName("toolbar");
    toolBar_->setAllowedAreas(Qt::AllToolBarAreas);
    toolBar_->addAction(actions_.at(ID_FILE_OPEN));
    toolBar_->addAction(actions_.at(ID_FILE_SAVE));
    toolBar_->addSeparator();
    toolBar_->addAction(actions_.at(ID_EDIT_CUT));
    toolBar_->addAction(actions_.at(ID_EDIT_COPY));
    toolBar_->addAction(actions_.at(ID_EDIT_PASTE));
    toolBar_->addSeparator();
    toolBar_->addAction(actions_.at(ID_EDIT_UNDO));
    toolBar_->addAction(actions_.at(ID_EDIT_REDO));
}

bool CMainFrame::ShowsPageMenus() const {
    // The windows are counted, not documents_, so a page whose window is in the area brings the
    // page menus even while it is not in the list.
    return !mdiArea_->subWindowList().isEmpty();
}

void CMainFrame::UpdateMenuBar() {
    // This runs at each window activation and after each command, so the bar is first compared
    // menu by menu, in order, and left alone when it already shows the wanted ones.
    const std::vector<QMenu*>& wanted = ShowsPageMenus() ? pageMenus_ : noPageMenus_;
    QList<QAction*> shown = menuBar()->actions();
    if (shown.size() == static_cast<int>(wanted.size()) &&
        std::equal(wanted.begin(), wanted.end(), shown.begin(),
                   [](QMenu* menu, QAction* action) { return menu->menuAction() == action; }))
        return;
    // The menus belong to this window and not to the bar, so clearing the bar does not destroy
    // them and they can be put back later.
    menuBar()->clear();
    for (QMenu* menu : wanted)
        menuBar()->addMenu(menu);
}

void CMainFrame::UpdateCaption() {
    // A maximised page window adds " - [its title]" to the caption itself.
    CLumoDoc* active = CLumoApp::Instance().GetDocManager().GetActiveDocument();
    QMdiSubWindow* window = mdiArea_->currentSubWindow();
    // Qt shows the "[*]" in both captions as the mark of unsaved changes, and only while the
    // window is set as modified. The title is left out when no page is active, and for a maximised
    // page, whose title would otherwise appear twice.
    const bool shownInCaption = !active || (window && window->isMaximized());
    setWindowTitle(shownInCaption ? QString("Webloom1[*]")
                                  : "Webloom1[*] - " + active->GetShownTitle());
    setWindowModified(IsSiteModified());
}

void CMainFrame::ForgetChanges() {
    // The site's own flag and those of its pages must all go before OnSiteChanged, which reads
    // them again. With none set it clears the caption's mark and returns without starting the
    // timer; it does not stop one already running, which is left to ForgetRecoveryCopy.
    siteModified_ = false;
    for (CLumoDoc* document : documents_)
        document->SetModified(false);
    OnSiteChanged();
}

bool CMainFrame::IsSiteModified() const {
    // The site counts as unsaved through its own flag as well, so a change that belongs to no
    // single page is not lost sight of when every page is unmodified.
    return siteModified_ || std::any_of(documents_.begin(), documents_.end(),
                                        [](const CLumoDoc* page) { return page->IsModified(); });
}

void CMainFrame::MarkSiteModified() {
    siteModified_ = true;
    OnSiteChanged();
}

void CMainFrame::MarkAllPagesModified() {
    for (CLumoDoc* document : documents_)
        document->SetModified(true);
    OnSiteChanged();
}

void CMainFrame::StepThroughHistory(bool back) {
    // While the flag is set, OnPageChanged notes which pages the step touches. This works only if
    // the step reports its changes before undo() or redo() returns; a later report would not be
    // noted.
    pagesChangedByStep_.clear();
    steppingThroughHistory_ = true;
    if (back)
        GetHistory().undo();
    else
        GetHistory().redo();
    steppingThroughHistory_ = false;
    // The user sees what came back; a step that changed several pages (the
    // banner) leaves the one in front.
    if (pagesChangedByStep_.size() == 1)
        pagesChangedByStep_.front()->BringToFront();
    // The noted pages are not owned and may be closed before the next step, so no pointer to them
    // is kept.
    pagesChangedByStep_.clear();
}

void CMainFrame::OnPageChanged(CLumoDoc& page) {
    // A page is noted once however often the step changes it. Noted twice, it would look like two
    // pages to StepThroughHistory and would not be brought to the front.
    if (steppingThroughHistory_ && std::find(pagesChangedByStep_.begin(), pagesChangedByStep_.end(),
                                             &page) == pagesChangedByStep_.end())
        pagesChangedByStep_.push_back(&page);
    OnSiteChanged();
}

void CMainFrame::OnSiteChanged() {
    setWindowModified(IsSiteModified());
    // A copy follows a few seconds after the last change.
    const int seconds = recoverySeconds_;
    // A setting of zero or less turns recovery copies off, and without a site folder there is no
    // site to which a copy could belong.
    if (!IsSiteModified() || seconds <= 0 || App().GetSiteFolder().empty() || readOnly_)
        return;
    // Typing that never pauses for that long still gets its copy: a waiting
    // copy is put off for at most a few of its intervals.
    if (!recoveryTimer_->isActive())
        recoveryWaiting_.start();
    else if (recoveryWaiting_.elapsed() > kMostRecoveryDelays * seconds * 1000LL)
        return;
    // Starting a running timer begins its interval again, so each change puts the copy off. With
    // the default of 10 seconds that goes on until more than 6 times 10, or 60, seconds have
    // passed since the first waiting change. After that the timer is left to run out, so
    // continuous typing gets its copy after about 70 seconds at the latest.
    recoveryTimer_->start(seconds * 1000);
}

// Collects the whole site in memory as it now stands and hands it to the recovery store, leaving
// the site's own files alone. The conditions of OnSiteChanged are asked again because the site may
// have been saved or closed since the timer was started, and because KeepUnsavedChanges calls this
// without the timer.
void CMainFrame::WriteRecoveryCopy() {
    // A site open read-only belongs to the Webloom that holds it, and so do
    // its recovery copies.
    if (!IsSiteModified() || App().GetSiteFolder().empty() || readOnly_ || recoverySeconds_ <= 0)
        return;
    const platform::QuietLog quiet;
    CRecoveryStore::Snapshot snapshot;
    snapshot.siteFolder = CSiteFolder::SaveFolder();
    snapshot.siteName = App().GetSiteName();
    CScreen* catalogue = nullptr;
    for (CLumoDoc* document : documents_) {
        CPageScreen* page = document->GetPage();
        const std::string name = page ? page->GetAttribute("NAME") : std::string();
        // The page's name becomes a file name, so a page without a name, or with one that is not a
        // plain file name, is left out of the copy.
        if (name.empty() || !IsPlainFileName(name + ".xml"))
            continue;
        std::ostringstream out;
        document->GenerateXML(out);
        snapshot.files.emplace_back(QString::fromStdString(name + ".xml"),
                                    QByteArray::fromStdString(WithCrLfLineEnds(out.str())));
        snapshot.pageFiles.push_back(name + ".xml");
        // The first page that has an element named "cat" supplies the catalogue, which is written
        // once for the site and not with each page.
        if (!catalogue)
            catalogue = document->FindObject("cat");
    }
    if (auto* products = dynamic_cast<CCatalogueScreen*>(catalogue)) {
        std::ostringstream out;
        products->SaveXML(out);
        snapshot.files.emplace_back("CatalogueData.xml",
                                    QByteArray::fromStdString(WithCrLfLineEnds(out.str())));
    }
    // With no page to list, nothing is handed over, so a snapshot without pages never reaches the
    // store.
    if (!snapshot.pageFiles.empty())
        recovery_->Write(std::move(snapshot));
}

void CMainFrame::KeepUnsavedChanges() {
    // The copy is written now instead of when the timer runs out, and the timer is stopped so that
    // it does not start a second one.
    recoveryTimer_->stop();
    WriteRecoveryCopy();
    recovery_->Finish();
}

void CMainFrame::ForgetRecoveryCopy() {
    // A timer still waiting could write a new copy after the old one was removed. The site folder
    // must still be set when this is called, since it decides whether there is a copy to remove;
    // CloseSite therefore calls it before clearing the folder.
    recoveryTimer_->stop();
    App().SetRecoveredFilesFolder("");
    if (!App().GetSiteFolder().empty())
        recovery_->Remove(CSiteFolder::SaveFolder());
}

// Answers whether the site may be opened, not whether it may be written: after a Yes to the
// question the result is true while no lock is held and readOnly_ is set. On false neither a lock
// nor the flag remains.
bool CMainFrame::TakeSite(const QString& folder) {
    // The old lock goes first. Were it for this same folder, the new try would fail against this
    // program's own lock.
    siteLock_.reset();
    readOnly_ = false;
    siteLock_ = TryLockFolder(folder);
    if (siteLock_->isLocked())
        return true;
    qint64 pid = 0;
    QString host;
    QString program;
    // The holder's details are read through the lock object, so this has to come before the reset.
    siteLock_->getLockInfo(&pid, &host, &program);
    siteLock_.reset();
    if (platform::MessageBox("This site is already open in Webloom (process " +
                                 QString::number(pid) + " on " + host +
                                 ").\n\nOpen it read-only? You can look at it here, but not "
                                 "save it.",
                             "", platform::Buttons::YesNo) != platform::Answer::Yes)
        return false;
    readOnly_ = true;
    return true;
}

// Gets the lock of a folder the site is about to be saved into. The present lock is given up only
// once the new one is held, so a refusal leaves the site as it was, still protected in its old
// folder.
bool CMainFrame::TakeFolderToWrite(const QString& folder) {
    if (HoldsFolder(folder))
        return true; // saved again into its own folder
    // Making the folder writes into the one it lies in: that one is asked first.
    QString held = SiteFolderHeldElsewhere(folder);
    std::unique_ptr<QLockFile> lock;
    if (held.isEmpty()) {
        QDir().mkpath(folder);
        lock = TryLockFolder(folder);
        // This error alone means that someone else holds the lock. Others, such as having no
        // permission to write, are let through to the end of the method.
        if (lock->error() == QLockFile::LockFailedError)
            held = folder; // taken in the meantime
    }
    if (!held.isEmpty()) {
        platform::MessageBox("Another Webloom has the site in this folder open, so nothing was "
                             "written into it:\n\n" +
                             held);
        return false;
    }
    // A folder that cannot hold the lock cannot hold the site's files either:
    // the caller or the save says so, and this site keeps what it had.
    if (lock->isLocked()) {
        // Assigning the new lock destroys the old one and so frees the folder left behind. A site
        // that was open read-only can be changed from here on, as it now has a folder of its own.
        siteLock_ = std::move(lock);
        readOnly_ = false;
    }
    return true;
}

bool CMainFrame::HoldsFolder(const QString& folder) const {
    if (!siteLock_ || !siteLock_->isLocked())
        return false;
    // Both paths are made canonical, so a folder reached through a symbolic link is still
    // recognised as the one held. Qt gives an empty path for a folder that does not exist, and the
    // test for empty keeps two such paths from counting as equal.
    const QString held =
        QFileInfo(QFileInfo(siteLock_->fileName()).absolutePath()).canonicalFilePath();
    return !held.isEmpty() && held == QFileInfo(folder).canonicalFilePath();
}

QString CMainFrame::SiteFolderHeldElsewhere(const QString& folder) const {
    // Looks at the folder and then at each one above it: for "/sites/shop/new" it asks "new",
    // "shop", "sites" and the root. The folder itself need not exist yet. This program's own lock
    // is passed over, since trying it again would fail and look like another's. A lock gained by
    // the try is released as soon as the condition has been evaluated.
    for (QString at = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());;) {
        // Only an existing lock is tried: trying makes one.
        if (QFileInfo::exists(QDir(at).filePath(kLockFile)) && !HoldsFolder(at) &&
            TryLockFolder(at)->error() == QLockFile::LockFailedError)
            return at;
        const QString parent = QFileInfo(at).absolutePath();
        // The root is its own parent, which is what ends the loop when no folder on the way up is
        // held.
        if (parent == at)
            return QString();
        at = parent;
    }
}

CRecoveryStore& CMainFrame::GetRecoveryStore() {
    return *recovery_;
}

void CMainFrame::OpenRecoveredSite(const CRecoveryStore::LeftCopy& copy) {
    // The open site has to be closed before the new folder is taken, because TakeSite drops the
    // lock at once. If the user cancels the closing, the open site keeps its lock.
    if (!CloseSite() || !TakeSite(copy.siteFolder))
        return;
    App().SetSiteFolder(copy.siteFolder.toStdString() + "/");
    App().SetSiteName(copy.siteName);
    App().SetRecoveredFilesFolder(copy.folder.toStdString());
    recovery_->Adopt(CSiteFolder::SaveFolder());
    CIndexFileReader::Contents index;
    // No index file is read here: the copy's own list of pages stands in for one, marked as
    // complete, so that the pages can be opened the same way as those of a saved site.
    index.validStart = true;
    index.ended = true;
    index.lines = copy.pageFiles;
    OpenListedPages(index, copy.folder);
    // The pages came from the copy's folder, whose name is no site's.
    App().SetSiteFolder(copy.siteFolder.toStdString() + "/");
    App().SetSiteName(copy.siteName);
    for (CLumoDoc* document : documents_) {
        if (document->GetPage() && !document->GetPage()->GetAttribute("NAME").empty())
            document->RetitlePage();
    }
    // Nothing of it is in the site folder until the user saves.
    siteModified_ = true;
    MarkAllPagesModified();
}

bool CMainFrame::event(QEvent* event) {
    // A menu item's or button's prompt shows while the pointer is on it;
    // then the status bar says again what it said before.
    if (event->type() == QEvent::StatusTip) {
        const QString prompt = static_cast<QStatusTipEvent*>(event)->tip();
        ShowStatus(prompt.isEmpty() ? platform::GetStatusText() : prompt);
        // The event ends here. Passed on, QMainWindow would show the prompt in the status bar
        // itself, and the "Ready" label would not be hidden for it.
        return true;
    }
    return QMainWindow::event(event);
}

// Setting the mark sends another event of the same kind, which comes back here. By then the mark
// agrees with the site, so the condition fails and the exchange ends.
void CMainFrame::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // A maximised page window hands its own mark to the main window; the
    // main window's says whether any page, or the site, is unsaved.
    if (event->type() == QEvent::ModifiedChange && isWindowModified() != IsSiteModified())
        setWindowModified(IsSiteModified());
}

// Lists who may answer a command, nearest first: the front page's view, its document, its window,
// then the main window and the application. A page window without a document adds only itself, and
// with no page window in front only the last two remain.
std::vector<CCommandTarget*> CMainFrame::CommandChain() const {
    std::vector<CCommandTarget*> chain;
    if (auto* frame = dynamic_cast<CChildFrame*>(mdiArea_->currentSubWindow())) {
        if (frame->GetDocument()) {
            chain.push_back(frame->GetView());
            chain.push_back(frame->GetDocument());
        }
        chain.push_back(frame);
    }
    chain.push_back(const_cast<CMainFrame*>(this));
    chain.push_back(&CLumoApp::Instance());
    return chain;
}

void CMainFrame::RunCommand(int id) {
    // Asked again here, as the action's enabled state may date from before the last change.
    if (!IsCommandEnabled(id))
        return;
    for (CCommandTarget* target : CommandChain()) {
        // The walk stops at once after the command is handled. A command such as Delete Page may
        // have destroyed targets further along, and the chain's pointers to them must not be used
        // any more.
        if (target->OnCommand(id))
            break;
    }
    // The command may have opened the first page or closed the last one, which changes the set of
    // menus to show.
    UpdateMenuBar();
    UpdateCommandStates();
}

bool CMainFrame::IsCommandEnabled(int id) const {
    return IsEnabledAlong(CommandChain(), id);
}

void CMainFrame::SetBusy(bool busy) {
    // While this is set every command is disabled and closeEvent refuses to close the window, so
    // the caller has to clear it however its work ends.
    busy_ = busy;
    UpdateCommandStates();
}

bool CMainFrame::IsEnabledAlong(const std::vector<CCommandTarget*>& chain, int id) const {
    if (busy_)
        return false; // every command waits for the upload or the web pages
    // The first target with an opinion decides, even when it says no, so a page's view can disable
    // a command that the application would handle. When none has an opinion, having a handler is
    // enough: the main window gives no state for Cascade but does handle it, so it is enabled
    // unless a nearer target says otherwise.
    for (CCommandTarget* target : chain) {
        if (const std::optional<bool> state = target->GetCommandState(id))
            return *state;
    }
    return std::any_of(chain.begin(), chain.end(),
                       [id](CCommandTarget* target) { return target->HandlesCommand(id); });
}

void CMainFrame::UpdateCommandStates() {
    // Focus and clipboard signals can arrive while there is no application object, and the chain
    // below needs one.
    if (!CLumoApp::HasInstance())
        return;
    // The chain is built once for the whole round, as it is the same for each action.
    const std::vector<CCommandTarget*> chain = CommandChain();
    for (const auto& [id, action] : actions_)
        action->setEnabled(IsEnabledAlong(chain, id));
    actions_.at(ID_VIEW_TOOLBAR)->setChecked(toolBar_ && toolBar_->isVisible());
    actions_.at(ID_VIEW_STATUS_BAR)->setChecked(statusBar()->isVisible());
    actions_.at(ID_VIEW_PHONE_WIDTH)->setChecked(App().ShowsPhoneWidth());
}

void CMainFrame::AddDoc(CLumoDoc* document) {
    platform::WriteLog("MAINFRAME - AddDoc");
    documents_.push_back(document);
}

void CMainFrame::InsertDoc(int index, CLumoDoc* document) {
    platform::WriteLog("MAINFRAME - InsertDoc");
    // A place outside the list is moved to its nearer end: with 3 pages, -1 becomes 0 and 9
    // becomes 3, which appends. The order matters beyond display, as SaveSite writes the index
    // file in it.
    index = std::clamp(index, 0, static_cast<int>(documents_.size()));
    documents_.insert(documents_.begin() + index, document);
}

int CMainFrame::IndexOfDoc(const CLumoDoc* document) const {
    const auto found = std::find(documents_.begin(), documents_.end(), document);
    return found == documents_.end() ? -1 : static_cast<int>(found - documents_.begin());
}

void CMainFrame::RemoveDoc(CLumoDoc* document) {
    platform::WriteLog("MAINFRAME - RemoveDoc");
    const auto found = std::find(documents_.begin(), documents_.end(), document);
    if (found == documents_.end()) {
        platform::MessageBox("Oops! This document isn't in the list!");
        return;
    }
    // Only the entry goes; the document itself is not deleted here.
    documents_.erase(found);
}

// Letter case is ignored because names become file names: "Home" and "home" would share one file
// on a file system that does not tell them apart. Documents that have no page yet are passed over.
bool CMainFrame::PageExists(const std::string& name) const {
    const QString wanted = QString::fromStdString(name);
    return std::any_of(documents_.rbegin(), documents_.rend(), [&](CLumoDoc* document) {
        return document->GetPage() &&
               QString::fromStdString(document->GetPage()->GetAttribute("NAME"))
                       .compare(wanted, Qt::CaseInsensitive) == 0;
    });
}

CScreen* CMainFrame::FindInSite(const std::string& name) const {
    // The search runs from the last page back, so when several pages have an element of this name,
    // the one on the last such page is returned.
    for (auto each = documents_.rbegin(); each != documents_.rend(); ++each) {
        if (!(*each)->GetPage())
            continue;
        if (CScreen* found = (*each)->FindObject(name))
            return found;
    }
    return nullptr;
}

std::vector<CScreen*> CMainFrame::FindEveryInSite(const std::string& name) const {
    std::vector<CScreen*> found;
    // Takes at most one element from each page, in the site's order, so pages without one leave no
    // gap or null in the result.
    for (CLumoDoc* document : documents_) {
        if (CScreen* element = document->GetPage() ? document->FindObject(name) : nullptr)
            found.push_back(element);
    }
    return found;
}

void CMainFrame::ActivatePage(const std::string& title) {
    platform::WriteLog("MAINFRAME - Activate page");
    CDocManager& manager = CLumoApp::Instance().GetDocManager();
    // The walk does not stop at a match. Of several pages with the same title, the one earliest in
    // the site is brought forward last and so ends up in front.
    for (auto each = documents_.rbegin(); each != documents_.rend(); ++each) {
        CPageScreen* page = (*each)->GetPage();
        CChildFrame* frame = manager.GetFrame(*each);
        if (page && page->GetAttribute("TITLE") == title && frame)
            manager.BringForward(*frame);
    }
}

void CMainFrame::ResizeAllViews() {
    platform::WriteLog("ResizeAllViews");
    for (CLumoDoc* document : documents_) {
        if (document->GetPage())
            document->GetPage()->Relayout();
    }
}

void CMainFrame::ShowPhoneWidth(bool phone) {
    // The width is stored with the application before the pages are touched, because each page
    // reads it from there. A page needs its new width before Relayout, or it would be laid out at
    // the old one.
    App().SetPageWidth(phone ? page_look::kPhoneContentWidth : page_widths::kPage);
    actions_.at(ID_VIEW_PHONE_WIDTH)->setChecked(phone);
    for (CLumoDoc* document : documents_) {
        if (CPageScreen* page = document->GetPage()) {
            page->SetContentWidth(App().GetPageWidth());
            page->Relayout();
        }
    }
}

void CMainFrame::SetStaticImages(const std::string& name, const std::string& file) {
    platform::WriteLog("SetStaticImages");
    for (CLumoDoc* document : documents_) {
        // The cast passes over pages that lack the element, and elements of this name that are not
        // pictures, so only pages whose picture really changed are marked for saving.
        if (auto* image = dynamic_cast<CImageScreen*>(document->FindObject(name))) {
            image->SetImage(file);
            document->SetModified(true); // the page's file names the picture
        }
    }
    OnSiteChanged();
}

void CMainFrame::RetitleAllPages() {
    for (CLumoDoc* document : documents_)
        document->RetitlePage();
}

void CMainFrame::ApplyColoursToPages() {
    for (CLumoDoc* document : documents_) {
        if (!document->GetPage())
            continue;
        document->GetPage()->setColours();
        // A scroll area draws its content in its viewport, so it is the viewport that has to be
        // repainted for the new colours to show.
        if (document->GetView())
            document->GetView()->viewport()->update();
    }
}

// Writes the static objects, the pages, the catalogue and the index file, in that order. A failure
// does not stop the rest, so as much as possible reaches the disk, but one is enough to make the
// result false. The site then stays marked as unsaved, keeps its recovery copy and keeps the old
// files of renamed pages.
bool CMainFrame::SaveSite() {
    if (RefusedWhileReadOnly("it cannot be saved from this window."))
        return false;
    platform::SetStatusText("Saving site...");
    platform::WaitCursor busy;
    platform::WriteLog("MainFrame - save site");
    platform::WriteLog("MainFrame - save static objs");
    const QString folder = CSiteFolder::SaveFolder();
    bool saved = CLumoApp::Instance().SaveStaticObjects(folder);
    platform::WriteLog("MainFrame - save other objs");
    std::vector<std::string> pageFiles;
    std::vector<std::string> renamedFrom; // the old files of renamed pages
    CScreen* catalogue = nullptr;
    // The pages are saved from the last to the first and each file name goes in at the front, so
    // the list still comes out in the site's order: contact, shop and home are written, and home,
    // shop, contact are listed.
    for (auto each = documents_.rbegin(); each != documents_.rend(); ++each) {
        CPageScreen* page = (*each)->GetPage();
        const std::string name = page ? page->GetAttribute("NAME") : std::string();
        if (name.empty())
            continue; // a page still waiting for its name has nothing to save
        platform::SetStatusText("Saving page " + (*each)->GetShownTitle() + "...");
        // Taken before the page is written, as it is the name of the old file that is needed
        // afterwards.
        const std::string savedAs = (*each)->GetSavedName();
        const bool written = (*each)->saveXML(folder);
        // The page is written before this line combines the results, so an earlier failure never
        // keeps a later page from being tried.
        saved = written && saved;
        // A renamed page whose new file could not be written is still in its old one.
        pageFiles.insert(pageFiles.begin(), (written || savedAs.empty() ? name : savedAs) + ".xml");
        // A page saved as "shop" and now named "store" is listed as store.xml, and "shop" is noted
        // for removal. If the new file failed, shop.xml is listed and nothing is noted. A page
        // saved for the first time has no old name to remove.
        if (written && !savedAs.empty() && savedAs != name)
            renamedFrom.push_back(savedAs);
        if (!catalogue)
            catalogue = (*each)->FindObject("cat");
    }
    platform::WriteLog("MainFrame - save catalogue");
    if (auto* products = dynamic_cast<CCatalogueScreen*>(catalogue)) {
        platform::SetStatusText("Saving catalogue...");
        std::ostringstream out;
        products->SaveXML(out);
        // The writing stands first in the condition; the other way round, an earlier failure would
        // skip the catalogue altogether.
        saved =
            CSiteFileWriter::Write(QDir(folder).filePath("CatalogueData.xml"), out.str()) && saved;
    }
    platform::WriteLog("MainFrame - save .qor file");
    if (pageFiles.empty()) {
        // An index file listing nothing would lose every page of the site.
        platform::WriteLog("MainFrame - save done");
        platform::SetStatusText("Nothing saved: no page of the site is open.");
        return saved;
    }
    platform::SetStatusText("Saving index file...");
    if (!App().GetSiteName().empty())
        saved = CIndexFile::Write(CSiteFolder::IndexFile(), pageFiles) && saved;
    platform::WriteLog("MainFrame - save done");
    // Old files go only after everything, the index file included, has been written. Removed
    // earlier, they could leave an index on disk that lists files no longer there.
    if (saved)
        RemoveRenamedPagesFiles(folder, renamedFrom);
    if (saved) {
        GetHistory().setClean(); // typing after the save is undone apart
        // The recovery copy is dropped last, when the site's own files are complete and no change
        // is left to protect.
        ForgetChanges();
        ForgetRecoveryCopy();
    }
    if (saved)
        platform::SetStatusText("Site saved...");
    else
        platform::SetStatusText("Site not saved: some files could not be written.");
    return saved;
}

void CMainFrame::RemoveRenamedPagesFiles(const QString& folder,
                                         const std::vector<std::string>& oldNames) {
    // The index file no longer lists them. A name another page has taken
    // since, in any letter case, is that page's file now.
    for (const std::string& name : oldNames) {
        // A page renamed only from "Shop" to "shop" finds itself here, so nothing is removed. On a
        // file system that ignores letter case the old name leads to the file just written.
        if (!PageExists(name))
            QFile::remove(QDir(folder).filePath(QString::fromStdString(name) + ".xml"));
    }
}

void CMainFrame::OnFileOpen() {
    platform::WriteLog("OnFileOpen");
    platform::SetStatusText("Loading...");
    // The open site is closed before a file is chosen, so cancelling the file dialog does not
    // bring it back.
    if (!CloseSite()) {
        platform::SetStatusText(QString());
        return;
    }
    CSiteFolder::SetAppDirectory();
    const QString path = platform::GetOpenFileName(
        {nullptr, "Open Web Site", platform::GetApplicationFolder(), "Webloom Files (*.qor)"});
    if (path.isEmpty()) {
        platform::MessageBox("No valid file selected");
        return;
    }
    if (!CIndexFile::IsIndexFileName(path))
        return;
    platform::WaitCursor busy;
    const CIndexFileReader::Contents index = CIndexFileReader::Read(path);
    if (!index.validStart) {
        platform::MessageBox("index file corrupt");
        return;
    }
    const QString folder = QFileInfo(path).absolutePath();
    // The lock comes before the site folder is set. A user who declines to open the site read-only
    // leaves the program with no site folder, and nothing can be saved into the one that was
    // refused.
    if (!TakeSite(folder))
        return;
    App().SetSiteFolder(folder.toStdString() + "/");
    OpenListedPages(index, folder);
    // A list without its end mark is not refused: the pages it did name are open by now, and only
    // the log says more.
    if (index.ended) {
        platform::SetStatusText("Loaded.");
    } else {
        platform::SetStatusText("Loaded");
        platform::WriteLog("File list had no end tag!!");
    }
}

void CMainFrame::OpenListedPages(const CIndexFileReader::Contents& index, const QString& folder) {
    CDocManager& manager = CLumoApp::Instance().GetDocManager();
    // Only lines that will be opened are counted, so the progress text ends on its own total: of 5
    // lines with one refused, the last reads "Opening page 4 of 4".
    const auto pages = std::count_if(index.lines.begin(), index.lines.end(), IsPageFileLine);
    // The windows coming in show nothing until their pages are initialised,
    // and painting the area means visiting every one: it keeps its picture.
    const bool areaUpdates = mdiArea_->updatesEnabled();
    // The earlier setting is put back at the end instead of simply switching updates on, in case
    // the area was already frozen by a caller.
    mdiArea_->setUpdatesEnabled(false);
    {
        // The inner block ends the guard and the progress text before the area is allowed to paint
        // again.
        const CDocManager::ManyWindows opening(manager);
        // A large site takes seconds: the status bar counts the pages.
        platform::CProgressText progress(this);
        int page = 0;
        for (const std::string& line : index.lines) {
            if (!IsPageFileLine(line)) {
                platform::MessageBox("The index file lists \"" + line +
                                     "\", which is not a page file of the site folder, so it "
                                     "was not opened.");
                continue;
            }
            progress.Show(QString("Opening page %1 of %2").arg(++page).arg(pages));
            manager.OpenDocumentFile(QDir(folder).filePath(QString::fromStdString(line)));
        }
    }
    mdiArea_->setUpdatesEnabled(areaUpdates);
    UpdateCaption(); // the page in front has only now been maximised
}

// False means that the user cancelled or that the save failed, and the caller must then give up
// what it was about to do, as the site is still open and locked. When nothing is unsaved no
// question is asked.
bool CMainFrame::CloseSite() {
    platform::WriteLog("MAINFRAME - CloseSite");
    if (!documents_.empty() && FindInSite("mainlayout")) {
        // Escape and the box's close button answer Cancel: one key must
        // never throw the site's changes away.
        const platform::Answer answer =
            IsSiteModified() ? platform::MessageBox("Do you want to save your site before closing?",
                                                    "", platform::Buttons::YesNoCancel)
                             : platform::Answer::No;
        if (answer == platform::Answer::Cancel)
            return false;
        if (answer == platform::Answer::Yes && !SaveSite())
            return false; // the save has said what went wrong; the pages stay
        // Pages deleted or made since the site opened go with their history.
        GetHistory().clear();
        // A copy is walked, because documents_ may change while its pages are being closed.
        const std::vector<CLumoDoc*> closing(documents_.rbegin(), documents_.rend());
        {
            const CDocManager::Teardown teardown(CLumoApp::Instance().GetDocManager());
            for (CLumoDoc* document : closing)
                document->OnCloseDocument();
        }
        CLumoApp::Instance().DeleteStaticObjects();
        preview_->Stop();
        // Closed as the user chose: no copy is kept.
        if (!readOnly_)
            ForgetRecoveryCopy();
        // The folder goes with its lock: a page made now is no page of the
        // closed site, and nothing more is written into its folder.
        siteLock_.reset();
        readOnly_ = false;
        App().SetSiteFolder("");
        App().SetSiteName("");
        siteModified_ = false;
        // With the pages closed and the folder cleared, this only takes the mark off the caption
        // and starts no timer.
        OnSiteChanged();
        return true;
    }
    if (documents_.size() == 1 &&
        (documents_[0]->GetTitle() == "/Untitled" || documents_[0]->GetTitle().isEmpty())) {
        CLumoDoc* startPage = documents_[0];
        // The start page is closed later, from the event loop, so the caller can first go on to
        // open its site.
        QMetaObject::invokeMethod(
            this,
            [startPage] {
                CDocManager& manager = CLumoApp::Instance().GetDocManager();
                // The page may have been closed before the queued call runs, so the pointer is
                // only compared with the pages still held until this has confirmed it.
                if (!manager.Holds(startPage))
                    return;
                startPage->OnCommand(ID_FILE_CLOSE);
                // The site opened meanwhile takes the whole window, as the
                // start page did.
                CLumoDoc* front = manager.GetActiveDocument();
                if (front && front->IsListed())
                    manager.GetFrame(front)->showMaximized();
            },
            Qt::QueuedConnection);
    }
    return true;
}

void CMainFrame::ShowStatus(const QString& text) {
    // "Ready" is hidden and shown here, not left to the status bar: the bar
    // brings back a widget it hid under a message, over the message, each
    // time it is laid out again (the upload's progress bar added or gone).
    if (text.isEmpty()) {
        statusBar()->clearMessage();
        ready_->show();
    } else {
        ready_->hide();
        statusBar()->showMessage(text);
    }
}

void CMainFrame::ShowHelp() {
    const QString path = QDir(platform::GetInstallFolder()).filePath("help/htmlfiles/index.htm");
    // A help page that is not there and one that could not be opened get the same message.
    if (!QFileInfo::exists(path) || !platform::ShellOpen(QUrl::fromLocalFile(path)))
        platform::MessageBox("Help not working Sorry!");
}

void CMainFrame::OnAppExit() {
    platform::WriteLog("MAINFRAME - OnAppExit");
    // Exit goes through closeEvent like the window's own close button, so both ask about unsaved
    // changes.
    close();
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    if (busy_) {
        event->ignore(); // the upload or rendering ends first; Cancel stops an upload
        return;
    }
    platform::WriteLog("MAINFRAME - OnClose");
    // An ignored event keeps the window open after a cancelled question or a failed save.
    if (!CloseSite()) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}

std::optional<bool> CMainFrame::GetCommandState(int id) const {
    // Only commands that depend on what is open are answered here. For others the empty result
    // passes the decision on along the chain, and in the end to whether a handler exists.
    switch (id) {
    case ID_NEW_SITE:
        return documents_.empty();
    case ID_CLOSE_SITE:
        return !documents_.empty();
    case ID_EDIT_UNDO:
        return GetHistory().canUndo();
    case ID_EDIT_REDO:
        return GetHistory().canRedo();
    case ID_UPLOAD_SITE:
    case ID_PREVIEW_SITE:
        // A lone start page has no "mainlayout", so it can be neither uploaded nor previewed,
        // although Close Site above needs only an open page.
        return !documents_.empty() && FindInSite("mainlayout") != nullptr;
    default:
        return std::nullopt;
    }
}
