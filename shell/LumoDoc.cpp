/*
 * Keeps one page of the open site as a document: it loads the page, hands painting, hit tests and
 * lookups on to the page's element tree, and carries out the menu commands for the page and its
 * site. A document first exists without a page; opening a file fills it in at once, while a new
 * one gets its page later in PageInit. The list of pages, closing and saving belong to the main
 * window, and the user's edits reach it as undoable commands through RecordChange. Dialogs and
 * closing the site can end the document in the middle of a command, so IsOpen has to be asked
 * before its members are used again.
 */
#include "shell/LumoDoc.h"

#include "elements/NavBarScreen.h"
#include "model/AppServices.h"
#include "model/DataLoader.h"
#include "model/FileNames.h"
#include "model/IndexFileReader.h"
#include "model/LifeLog.h"
#include "model/LoadError.h"
#include "model/PageScreen.h"
#include "model/PageWidths.h"
#include "model/SiteHistory.h"
#include "platform/CDC.h"
#include "platform/Folders.h"
#include "platform/Hosting.h"
#include "platform/Log.h"
#include "platform/Modal.h"
#include "platform/StatusText.h"
#include "platform/WaitCursor.h"
#include "platform/WholeFile.h"
#include "shell/BannerPicker.h"
#include "shell/ChildFrame.h"
#include "shell/ColourCommand.h"
#include "shell/ColourDialog.h"
#include "shell/CommandIds.h"
#include "shell/DocManager.h"
#include "shell/IndexFile.h"
#include "shell/LumoApp.h"
#include "shell/LumoView.h"
#include "shell/MainFrame.h"
#include "shell/MetaEditor.h"
#include "shell/MetaTagsCommand.h"
#include "shell/PageListCommand.h"
#include "shell/PageMoveCommand.h"
#include "shell/PageNames.h"
#include "shell/PageRenameCommand.h"
#include "shell/RenamePageDialog.h"
#include "shell/SiteFileWriter.h"
#include "shell/SiteFolder.h"
#include "shell/StylePicker.h"
#include "shop/BasketScreen.h"
#include "shop/CatalogueScreen.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <sstream>
#include <vector>

namespace {

const char kSiteFilter[] = "Webloom Files (*.qor)";

// Valid only between InitInstance creating the main window and the application's end. The
// application closes its documents before it drops the window, so the destructor below may still
// call this.
CMainFrame& MainFrame() {
    return CLumoApp::Instance().GetMainFrame();
}

// The loaded tree when its root is a page; anything else is freed.
std::unique_ptr<CPageScreen> AsPage(std::unique_ptr<CScreen> root) {
    // A null root fails the cast too, so callers test one result, null, both for nothing loaded
    // and for a root of another kind. The root is released first because a shared element must not
    // be deleted by the unique_ptr.
    if (!dynamic_cast<CPageScreen*>(root.get())) {
        // The shared navigation bar's file read as a page: the bar stays the site's.
        DestroyUnlessStatic(root.release());
        return nullptr;
    }
    return std::unique_ptr<CPageScreen>(static_cast<CPageScreen*>(root.release()));
}

// Save As: the copy goes where the original goes, with the original's
// site.ini (never its record of what was published, which describes the
// original's upload). A copy that would log in to the same account is asked
// whether it may also take the same folder there, over the original.
void CarryHostingSettings(const QString& from, const QString& to, const QString& oldName,
                          const QString& newName) {
    // Canonical paths have links and ".." resolved, so two spellings of one folder count as the
    // same and a site saved onto itself keeps its settings untouched. An empty from means there is
    // no folder to carry anything from.
    if (from.isEmpty() || QFileInfo(from).canonicalFilePath() == QFileInfo(to).canonicalFilePath())
        return;
    const QString target = platform::SiteSettingsFile(to);
    QFile source(platform::SiteSettingsFile(from));
    if (!source.exists()) {
        QFile::remove(target); // a site saved over keeps no settings of its own
    } else {
        // WriteWholeFile answers with an error text that is empty on success; a source that cannot
        // be opened supplies QFile's text instead, so the one test below covers reading and
        // writing.
        const QString error = source.open(QIODevice::ReadOnly)
                                  ? platform::WriteWholeFile(target, source.readAll())
                                  : source.errorString();
        if (!error.isEmpty()) {
            platform::MessageBox("The hosting settings could not be copied to " + target + ":\n" +
                                 error);
            return;
        }
    }
    if (platform::ReadHostingSettings(from).user.isEmpty())
        return; // the user name is the site name: the copy has an account of its own
    // Yes writes nothing more, as the copy keeps the settings it was just given. Every other
    // answer, a cancelled question included, goes on to give the copy its own folder, so the
    // original's upload is replaced only by an explicit choice.
    if (platform::MessageBox("Should the copy \"" + newName +
                                 "\" be published to the same place on the server as \"" + oldName +
                                 "\"?\n\nChoose No to publish it to its own folder \"" + newName +
                                 "\" on the server.",
                             "", platform::Buttons::YesNoDefaultNo) == platform::Answer::Yes)
        return;
    const QString error = platform::WriteSiteHosting(to, {{"FtpFolder", newName}});
    if (!error.isEmpty())
        platform::MessageBox("The hosting settings could not be saved to " + target + ":\n" +
                             error);
}

} // namespace

// The handlers capture this, so they are good only as long as the document lives. The title has no
// site name in front until SetTitle or RetitlePage builds it.
CLumoDoc::CLumoDoc() : title_("Untitled") {
    SetHandler(ID_FILE_OPEN, [this] { OnFileOpen(); });
    SetHandler(ID_FILE_SAVE, [this] { Save(); });
    SetHandler(ID_FILE_SAVE_AS, [this] { SaveAs(); });
    SetHandler(ID_FILE_CLOSE, [this] { OnFileClose(); });
    for (const int id : {ID_EDIT_BACKGROUND_COLOUR, ID_EDIT_TEXT_COLOUR, ID_EDIT_LINK_COLOUR})
        SetHandler(id, [this, id] { EditColour(id); });
    SetHandler(ID_EDIT_META_TAGS, [this] { EditMetaTags(); });
    SetHandler(ID_PAGE_RENAME, [this] { RenamePage(); });
    SetHandler(ID_ADD_PRODUCT, [this] { AddNewProduct(); });
    SetHandler(ID_EDIT_ECOMMERCE, [this] { EditECommerceDetails(); });
    // The step is -1 for earlier and 1 for later, the same values GetCommandState hands to
    // CanMove, so a move is tested and carried out alike.
    for (const int id : {ID_PAGE_MOVE_EARLIER, ID_PAGE_MOVE_LATER}) {
        // Only while enabled (GetCommandState), as every command.
        SetHandler(id, [this, id] {
            RecordChange(&MainFrame(),
                         std::make_unique<CPageMoveCommand>(MainFrame(), *this,
                                                            id == ID_PAGE_MOVE_EARLIER ? -1 : 1));
        });
    }
}

// Members are destroyed only after this body, so the page's tree is still whole and FindNavBar can
// search it.
CLumoDoc::~CLumoDoc() {
    // The shared bar and the main window's list outlive this page: neither
    // may keep pointing at it (the program's end closes pages unasked).
    if (CNavBarScreen* bar = FindNavBar())
        bar->RemoveEntries(this);
    // A page closed through OnCloseDocument has already left the list in RemovePage; the test
    // keeps it from being removed twice.
    if (IsListed())
        MainFrame().RemoveDoc(this);
}

// Builds "site/page": with the site "shop", "Untitled" gives "shop/Untitled". GetShownTitle and
// RemovePage rely on that slash.
void CLumoDoc::SetTitle(const std::string& text) {
    title_ = QString::fromStdString(App().GetSiteName() + "/" + text);
    if (view_)
        view_->OnTitleChanged();
}

// The page's own TITLE wins. Without one, the part after the last slash is shown, so
// "shop/contact" gives "contact"; a title without a slash is shown whole, because lastIndexOf
// gives -1 and mid then starts at 0.
QString CLumoDoc::GetShownTitle() const {
    const std::string title = page_ ? page_->ReadAttribute("TITLE") : std::string();
    if (!title.empty())
        return QString::fromStdString(title);
    return title_.mid(title_.lastIndexOf('/') + 1);
}

bool CLumoDoc::OnNewDocument() {
    platform::WriteLog("DOC OnNew document");
    SetTitle("Untitled");
    MainFrame().AddDoc(this);
    // The program's first document is made while the main window is still hidden, before the start
    // dialog has asked what to do. No page is set up yet; CLumoApp::InitInstance posts that itself
    // once the user has chosen a new site.
    if (MainFrame().GetDocCount() == 1 && !MainFrame().isVisible()) {
        platform::WriteLog("DOC On New Document - Window not visible");
        return true;
    }
    if (view_)
        view_->PostPageInit();
    return true;
}

// Stands in for a page that could not be opened. As page_ is then set, PageInit does not go on to
// load the standard layout into the window.
void CLumoDoc::GiveEmptyPage() {
    platform::WriteLog("NEW CPageScreen");
    page_ = std::make_unique<CPageScreen>();
}

// True comes back even when nothing could be opened: the window then stays, with an empty page, so
// a caller cannot tell a failure from the result.
bool CLumoDoc::OnOpenDocument(const QString& path) {
    platform::WriteLog("DOC open document");
    if (CIndexFile::IsIndexFileName(path)) {
        // OpenFileList gets this document only to give it an empty page if the site does not open;
        // the site's pages are opened by the main window.
        if (MainFrame().CloseSite())
            OpenFileList(path, this);
        else
            GiveEmptyPage(); // the open site stays as it is
        return true;
    }
    if (!CIndexFile::IsPageFileName(path)) {
        platform::MessageBox("Unsupported File Type");
        GiveEmptyPage();
        return true;
    }
    // The page stays in a local variable until every check has passed, so a failed load or a
    // refused name leaves no half-accepted page in page_.
    try {
        platform::WriteLog("NEW CDataLoader");
        std::unique_ptr<CPageScreen> page = AsPage(CDataLoader().Load(path.toStdString()));
        if (!page) {
            platform::MessageBox("This is not a page file.");
            GiveEmptyPage();
            return true;
        }
        const std::string name = page->GetAttribute("NAME");
        // Saving makes the file name from NAME, so a name that cannot be one is refused before the
        // page is in use, not at the first save. An empty NAME is let through.
        if (!name.empty() && !IsPlainFileName(name + ".xml")) {
            platform::MessageBox("The page in " + path.toStdString() + " is called \"" + name +
                                 "\", which cannot be the name of a page file, so it was not "
                                 "opened.");
            GiveEmptyPage();
            return true;
        }
        page_ = std::move(page);
        // Taken from the file, not from NAME, as the two may differ. Only the last extension is
        // dropped: "shop.old.xml" gives "shop.old".
        savedName_ = QFileInfo(path).completeBaseName().toStdString();
    } catch (const std::exception&) {
        platform::MessageBox("Oops-a-daisy!");
        GiveEmptyPage();
        return true;
    }
    const QFileInfo file(path);
    // A page opened on its own takes its folder's name as the site name: "/sites/shop/home.xml"
    // makes the site "shop". Every failure has returned before this, so it leaves the site name
    // alone.
    App().SetSiteName(file.absoluteDir().dirName().toStdString());
    MainFrame().AddDoc(this);
    if (view_)
        view_->PostPageInit();
    return true;
}

// Pages are saved together with their site, through Save and saveXML, not through this call; false
// reports that nothing was written.
bool CLumoDoc::OnSaveDocument() {
    platform::MessageBox("Aaargh!! Not supposed to happen!");
    return false;
}

// The page leaves the list and the navigation bar while the document is still whole. After
// CloseDocument the document must be taken as gone, so nothing may follow that call.
void CLumoDoc::OnCloseDocument() {
    platform::WriteLog("DOC - OnCloseDocument");
    RemovePage();
    CLumoApp::Instance().GetDocManager().CloseDocument(this);
}

// Asked with this after a dialog or a site close, when the object may no longer exist. The pointer
// is therefore only looked up, and must not be dereferenced here.
bool CLumoDoc::IsOpen(const CLumoDoc* document) {
    return document && CLumoApp::Instance().GetDocManager().Holds(document);
}

// A document can be open without being listed: OnOpenDocument returns before AddDoc when the file
// is not a page.
bool CLumoDoc::IsListed() const {
    const std::vector<CLumoDoc*>& listed = MainFrame().GetDocs();
    return std::find(listed.begin(), listed.end(), this) != listed.end();
}

void CLumoDoc::RemovePage() {
    platform::WriteLog("DOC - RemovePage");
    if (IsListed())
        MainFrame().RemoveDoc(this);
    CNavBarScreen* bar = FindNavBar();
    // A page that never got a name still has the title "site/Untitled" from OnNewDocument, and is
    // passed over here.
    if (bar && !title_.contains("/Untitled"))
        bar->RemoveEntries(this);
    else
        platform::WriteLog("DOC - RemovePage - couldn't find NavBar or cancelled style picker");
}

// Gives the page its place and layout, loading the standard layout first if the document has no
// page. created remembers that case, as only such a page is a change to the site; one read from a
// file is part of it already.
void CLumoDoc::PageInit() {
    platform::WriteLog("DOC PageInit");
    bool created = false;
    if (!page_) {
        const QString stdpage = QDir(platform::GetLayoutsFolder()).filePath("stdpage.xml");
        try {
            page_ = AsPage(CDataLoader().Load(stdpage.toStdString()));
        } catch (const CLoadError&) {
            // told to the user by the loader; the page starts empty
        }
        // Covers a failed load as well as a file whose root is not a page, so page_ is set from
        // here on.
        if (!page_)
            page_ = std::make_unique<CPageScreen>();
        created = true;
    }
    // The page begins 5 in from the left and the top, is kPage wide and 480 high (485 - 5). Init
    // has to come before layout and painting: Display draws nothing until the page is initialised.
    page_->Init(this, {5, 5, 5 + page_widths::kPage, 485});
    // A page that joined the navigation bar has its re-layout waiting already,
    // to run before anything is painted; laying it out here as well would lay
    // the whole bar out once for every page of a site being opened.
    if (!view_ || !view_->IsRelayoutPosted())
        page_->Relayout();
    // A page made from its style and named is new to the site; one whose
    // style picker was cancelled goes again. The site's first page is part
    // of making the site, not a step that Undo takes back.
    if (created && !page_->GetAttribute("NAME").empty() && IsListed()) {
        MarkModified();
        // The page is in the list already, so a count of 1 means it is the site's first. That one
        // is marked as changed too, but makes no step in the history.
        if (MainFrame().GetDocCount() > 1) {
            RecordChange(&MainFrame(), std::make_unique<CPageListCommand>(
                                           MainFrame(), *this, CPageListCommand::Change::New));
            platform::SetStatusText("Page " + GetShownTitle() + " added.");
        }
    }
    UpdateAllViews();
}

// A paint can arrive before PageInit has run, with no page or one not yet initialised; nothing is
// drawn then.
void CLumoDoc::Display(platform::CDC& dc, int x, int y) {
    platform::WriteLog("DOC " + AddressText(this) + " Display");
    if (page_ && page_->IsInitialised())
        page_->Display(dc, x, y);
}

// Adds 15 to the right and below: a page of 600 by 480 gives 615 by 495. Without a page the size
// is zero.
QSize CLumoDoc::GetPageSize() const {
    if (!page_)
        return QSize(0, 0);
    return page_->GetSize() + QSize(15, 15);
}

CScreen* CLumoDoc::HitTest(int x, int y) {
    return page_ ? page_->HitTest(x, y) : nullptr;
}

// What the notification says is not looked at: each one updates the view, and the notification is
// freed on return.
void CLumoDoc::Notify(std::unique_ptr<CNotification>) {
    platform::WriteLog("DOC Notify");
    if (!view_)
        platform::MessageBox("Can't!!");
    UpdateAllViews();
}

void CLumoDoc::UpdateAllViews() {
    if (view_)
        view_->OnUpdate();
}

CScreen* CLumoDoc::FindObject(const std::string& name) {
    return page_ ? page_->FindObject(name) : nullptr;
}

// The document keeps ownership, and the result is null until a page has been loaded or made.
CScreen* CLumoDoc::GetPageRoot() {
    return page_.get();
}

int CLumoDoc::PickBanner() {
    CQXBannerPicker picker(view_);
    return picker.DoModal();
}

// Searches this page's own tree. Null means no page, no element of that name, or one that is not a
// navigation bar, so the result has to be tested before use.
CNavBarScreen* CLumoDoc::FindNavBar() {
    return dynamic_cast<CNavBarScreen*>(FindObject("stdmain1_nav"));
}

IPageView* CLumoDoc::GetFirstView() {
    return view_;
}

// A negative result is a cancelled picker; style and name are then left as the caller set them.
bool CLumoDoc::PickStyleAndName(int& style, std::string& name) {
    CStylePicker picker(view_, MainFrame());
    const int chosen = picker.DoModal();
    if (chosen < 0)
        return false;
    style = chosen;
    name = picker.GetPageName();
    return true;
}

// SetModified does nothing for a page that is already marked, but the main window is told of every
// change all the same.
void CLumoDoc::MarkModified() {
    SetModified(true);
    MainFrame().OnPageChanged(*this);
}

void CLumoDoc::BringToFront() {
    CDocManager& manager = CLumoApp::Instance().GetDocManager();
    // A deleted page that lives on in the history is off the list, so no frame is sought for it.
    CChildFrame* frame = IsListed() ? manager.GetFrame(this) : nullptr;
    if (frame && manager.GetActiveDocument() != this)
        manager.BringForward(*frame);
}

// The early return limits title updates to the moments when the state flips, instead of one for
// each edit.
void CLumoDoc::SetModified(bool modified) {
    if (modified_ == modified)
        return;
    modified_ = modified;
    if (view_)
        view_->OnTitleChanged();
}

void CLumoDoc::GenerateXML(std::ostream& out) {
    platform::WriteLog("DOC - GenerateXML");
    if (page_)
        page_->GenerateXML(out);
}

bool CLumoDoc::saveXML(const QString& folder) {
    const std::string name = page_ ? page_->GetAttribute("NAME") : std::string();
    platform::WriteLog("DOC saveXML on page: " + name);
    if (!IsPlainFileName(name + ".xml")) {
        platform::MessageBox("The page \"" + name + "\" has no name that can be a file name.");
        return false;
    }
    // The whole page is generated in memory first, so an exception on the way leaves the file on
    // disk untouched.
    std::ostringstream out;
    GenerateXML(out);
    if (!CSiteFileWriter::Write(QDir(folder).filePath(QString::fromStdString(name) + ".xml"),
                                out.str()))
        return false;
    // Set only after the write succeeded, so it names a file that was really written; a failed
    // save keeps the earlier name.
    savedName_ = name;
    return true;
}

// The title is a copy of the site name and NAME, so this has to run again whenever either of them
// changes.
void CLumoDoc::RetitlePage() {
    const std::string name = page_ ? page_->GetAttribute("NAME") : std::string();
    title_ = QString::fromStdString(App().GetSiteName() + "/" + name);
    if (view_)
        view_->OnTitleChanged();
}

void CLumoDoc::OpenSite() {
    platform::WriteLog("DOC Open Site");
    OnFileOpen();
}

// document may be null or closed by now, which IsOpen covers; it is needed only for the empty page
// after a failure. The callers here close the previous site first.
void CLumoDoc::OpenFileList(const QString& path, CLumoDoc* document) {
    platform::WriteLog("DOC - OpenFileList");
    const CIndexFileReader::Contents index = CIndexFileReader::Read(path);
    if (!index.validStart) {
        platform::MessageBox("index file corrupt");
        if (IsOpen(document))
            document->GiveEmptyPage();
        return;
    }
    const QFileInfo file(path);
    // The site's folder and name are set only after the index has been read and the site taken, so
    // either failure leaves both as they were.
    if (!MainFrame().TakeSite(file.absolutePath())) {
        if (IsOpen(document))
            document->GiveEmptyPage();
        return;
    }
    App().SetSiteFolder(file.absolutePath().toStdString() + "/");
    // Blanks become underscores in the site's name only: the folder "my shop" holds the site
    // "my_shop", while the folder path stays as it is on disk.
    std::string siteName = file.absoluteDir().dirName().toStdString();
    std::replace(siteName.begin(), siteName.end(), ' ', '_');
    App().SetSiteName(siteName);
    platform::WaitCursor busy;
    MainFrame().OpenListedPages(index, file.absolutePath());
}

// The open site closes before the file is chosen, so cancelling the file dialog does not bring it
// back. From CloseSite on, the method works with app and local variables, not with members,
// because this document may be gone.
void CLumoDoc::OnFileOpen() {
    platform::SetStatusText("Browse and select a set of Web pages to load into the Webloom.");
    platform::WriteLog("DOC OnFileOpen");
    CLumoApp& app = CLumoApp::Instance();
    if (!app.GetMainFrame().CloseSite()) {
        platform::SetStatusText(QString());
        return;
    }
    CSiteFolder::SetAppDirectory();
    const QString path = platform::GetOpenFileName(
        {&app.GetMainFrame(), "Open Web Site", platform::GetApplicationFolder(), kSiteFilter});
    // Closing the site may have closed this very document, as late as in the
    // dialog's own event loop.
    CLumoDoc* self = IsOpen(this) ? this : nullptr;
    if (path.isEmpty()) {
        platform::MessageBox("No valid file selected");
        platform::SetStatusText(QString());
        return;
    }
    platform::SetStatusText("Loading...");
    if (!CIndexFile::IsIndexFileName(path)) {
        platform::WriteLog(
            "DOC OnFileOpen  -  should never get here because the filter is set on the "
            "OpenFileDialog");
        app.GetDocManager().OpenDocumentFile(path);
        return;
    }
    OpenFileList(path, self);
    platform::SetStatusText("Loaded.");
}

void CLumoDoc::Save() {
    platform::WriteLog("DOC save");
    MainFrame().SaveSite();
}

void CLumoDoc::SaveAs() {
    const QString siteFolder = CSiteFolder::GetSiteFolder();
    const QString siteName = QString::fromStdString(App().GetSiteName());
    // Starts the dialog in the folder that holds the site's folder: for "shop" in
    // "/home/sites/shop/" the name is found at 12, which leaves "/home/sites/". A name that is
    // empty or not in the path, as "my_shop" in "/sites/my shop/", starts it in the site folder
    // itself.
    const int at = siteName.isEmpty() ? -1 : siteFolder.indexOf(siteName);
    const QString start = at < 0 ? siteFolder : siteFolder.left(at);
    const QString chosen =
        platform::GetSaveFileName({&MainFrame(), "Save Web Site As", start, kSiteFilter});
    if (chosen.isEmpty()) {
        platform::SetStatusText(QString()); // cancelled: nothing to say
        return;
    }
    // The refusal is asked for only when the target lies within the site's own folder, so a
    // read-only window can still save a copy elsewhere.
    if (CSiteFolder::IsWithinSiteFolder(chosen) &&
        MainFrame().RefusedWhileReadOnly("it cannot be saved into its own folder from this "
                                         "window. Choose another folder for a copy of it."))
        return;
    // The file chosen gives the site name: "/sites/My Shop.qor" becomes "My_Shop", and a name
    // typed without the extension is kept whole.
    QString name = QFileInfo(chosen).fileName();
    const int extension = name.lastIndexOf(".qor");
    if (extension >= 0)
        name.truncate(extension);
    name.replace(' ', '_');
    // The new name only once the new folder is there: taken before, a failed
    // copy would leave later saves writing the new index file into the old
    // folder, beside an old index file that misses the new pages.
    if (!CSiteFolder::CopySiteFolder(chosen))
        return;
    // siteFolder and siteName were read at the start, so they still name the original here,
    // whatever the copying has set.
    CarryHostingSettings(siteFolder, chosen, siteName, name);
    // Page titles begin with the site name, so RetitleAllPages must follow SetSiteName. The save
    // comes last, when folder, settings and names are settled.
    App().SetSiteName(name.toStdString());
    MainFrame().RetitleAllPages();
    MainFrame().SaveSite();
}

// Renaming and moving are enabled only when this holds, which is why RenamePage can use page_
// without testing it.
bool CLumoDoc::IsSitePage() const {
    return page_ && !page_->GetAttribute("NAME").empty() && IsListed();
}

void CLumoDoc::OnFileClose() {
    platform::WriteLog("DOC - OnFileClose");
    // A window left empty by a file that could not be opened, or a page
    // still waiting for its style and name, is no page of the site: it goes
    // without touching the site.
    if (!IsSitePage()) {
        OnCloseDocument();
        return;
    }
    // The site's only page is not deleted: closing it closes the site, and this document may go
    // with it.
    if (MainFrame().GetDocCount() == 1) {
        MainFrame().CloseSite();
        return;
    }
    std::string title = page_->GetAttribute("TITLE");
    if (title.empty())
        title = page_->GetAttribute("NAME");
    std::string question = "This will delete the page \"" + title + "\". OK?";
    if (page_->GetAttribute("NAME") == "home")
        question += "\n\nA site needs a page called \"home\" to be published: make another "
                    "page called home before you upload the site.";
    // The question runs an event loop in which this document can be closed, so IsOpen is asked
    // after the answer and before any member is used.
    if (platform::MessageBox(question, "", platform::Buttons::YesNo) != platform::Answer::Yes ||
        !IsOpen(this))
        return;
    // Deleting is a step of the history, which holds on to the document so that Undo can bring the
    // page back.
    RecordChange(&MainFrame(), std::make_unique<CPageListCommand>(
                                   MainFrame(), *this, CPageListCommand::Change::Delete));
}

void CLumoDoc::RenamePage() {
    if (MainFrame().RefusedWhileReadOnly("no page can be renamed from this window, as a page's "
                                         "name is the name of its file in the site's folder."))
        return;
    const std::string oldName = page_->GetAttribute("NAME");
    if (oldName == "home") {
        platform::MessageBox("The first page of a site is always called home, so it cannot be "
                             "renamed.");
        return;
    }
    if (FindObject("basketObj")) {
        platform::MessageBox("The shopping basket page is always called basket, so it cannot be "
                             "renamed.");
        return;
    }
    CRenamePageDialog dialog(
        view_, MainFrame(), {oldName, GetShownTitle().toStdString(), FindObject("cat") != nullptr});
    if (dialog.DoModal() != QDialog::Accepted || !IsOpen(this))
        return;
    const std::string typed = dialog.GetPageName();
    // Read before RecordChange alters the page, as the status text needs the old title.
    const QString shownBefore = GetShownTitle();
    // Takes the stored TITLE, which may be empty, not the title shown in its place, so that Undo
    // restores exactly what was there.
    CPageRenameCommand::Name before{oldName, page_->GetAttribute("TITLE")};
    CPageRenameCommand::Name after{PageNameOf(typed), typed};
    if (after.name == before.name && after.title == before.title)
        return;
    RecordChange(&MainFrame(), std::make_unique<CPageRenameCommand>(
                                   MainFrame(), *this, std::move(before), std::move(after)));
    platform::SetStatusText("Page " + shownBefore + " renamed " + QString::fromStdString(typed) +
                            ".");
}

void CLumoDoc::EditColour(int id) {
    using Which = CColourCommand::Which;
    // The command used only decides which colour the dialog starts with; all four can be changed
    // in it.
    const Which first = id == ID_EDIT_BACKGROUND_COLOUR ? Which::Background
                        : id == ID_EDIT_TEXT_COLOUR     ? Which::Text
                                                        : Which::Link;
    constexpr Which kAll[] = {Which::Background, Which::Text, Which::Link, Which::VisitedLink};
    CMainFrame& frame = MainFrame();
    CColourDialog dialog(view_);
    for (const Which which : kAll)
        dialog.SetColour(which, CColourCommand::Current(frame, which));
    if (dialog.DoModal(first) != 1)
        return;
    // Filled in the order of kAll, which the comparison with {Link, VisitedLink} below depends on.
    std::vector<Which> changed;
    for (const Which which : kAll) {
        if (dialog.GetColour(which) != CColourCommand::Current(frame, which))
            changed.push_back(which);
    }
    // A QUndoCommand given a parent is deleted by that parent. Callers that pass one must release
    // the unique_ptr, or the command would be deleted twice.
    const auto command = [&](Which which, QUndoCommand* parent) {
        return std::make_unique<CColourCommand>(frame, which, CColourCommand::Current(frame, which),
                                                dialog.GetColour(which), parent);
    };
    if (changed.empty())
        return;
    // Visited links that kept the link colour are part of the links' change.
    const bool followed = changed == std::vector<Which>{Which::Link, Which::VisitedLink} &&
                          frame.GetVisitedLinkColour() == frame.GetLinkColour() &&
                          dialog.GetColour(Which::VisitedLink) == dialog.GetColour(Which::Link);
    // With links and visited links both blue and both set to red, followed is true: one link step
    // carries the visited links as its child. Set to red and green instead, they go into the
    // common step below.
    if (changed.size() == 1 || followed) {
        std::unique_ptr<CColourCommand> step = command(changed.front(), nullptr);
        if (followed)
            command(Which::VisitedLink, step.get()).release(); // the step owns it
        RecordChange(&frame, std::move(step));
        return;
    }
    // The colours changed together are one step of the history.
    auto step = std::make_unique<QUndoCommand>("Change Colours");
    for (const Which which : changed)
        command(which, step.get()).release(); // the step owns its parts
    RecordChange(&frame, std::move(step));
}

void CLumoDoc::EditMetaTags() {
    CMetaEditor editor(view_);
    // Kept both for comparing and for the command's undo value. A cancelled editor or unchanged
    // keywords record nothing, so the history gets no step without effect.
    const std::string before = MainFrame().GetMetaKeys();
    editor.SetKeywords(before);
    if (editor.DoModal() != 1 || editor.GetKeywords() == before)
        return;
    RecordChange(&MainFrame(),
                 std::make_unique<CMetaTagsCommand>(MainFrame(), before, editor.GetKeywords()));
}

// Decides only for the commands that depend on this page or its site; an empty optional says that
// this document has no opinion on the id.
std::optional<bool> CLumoDoc::GetCommandState(int id) const {
    if (id == ID_ADD_PRODUCT)
        return page_ && page_->FindObject("cat");
    if (id == ID_PAGE_RENAME)
        return IsSitePage();
    if (id == ID_PAGE_MOVE_EARLIER || id == ID_PAGE_MOVE_LATER)
        return IsSitePage() &&
               CPageMoveCommand::CanMove(MainFrame(), *this, id == ID_PAGE_MOVE_EARLIER ? -1 : 1);
    if (id == ID_EDIT_ECOMMERCE) // the site's basket, from any of its pages
        return page_ && MainFrame().FindInSite("basketObj") != nullptr;
    return std::nullopt;
}

void CLumoDoc::AddNewProduct() {
    // Without an element "cat", or with one of another kind, the cast gives null and nothing
    // happens.
    if (auto* catalogue = dynamic_cast<CCatalogueScreen*>(FindObject("cat")))
        catalogue->AddNewProduct();
}

void CLumoDoc::EditECommerceDetails() {
    // The basket may be on another page, so the whole site is searched; the update afterwards
    // reaches this document's view only.
    if (auto* basket = dynamic_cast<CBasketScreen*>(MainFrame().FindInSite("basketObj")))
        basket->EditECommerceDetails();
    UpdateAllViews();
}
