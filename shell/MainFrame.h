#pragma once

#include "model/IndexFileReader.h"
#include "model/MainFrameServices.h"
#include "shell/CommandTarget.h"
#include "shell/IndexFile.h"
#include "shell/RecoveryStore.h"
#include "shell/SiteQueries.h"

#include <QElapsedTimer>
#include <QMainWindow>
#include <map>
#include <memory>
#include <vector>

class CLumoDoc;
class CSitePreview;
class QAction;
class QLabel;
class QMdiArea;
class QLockFile;
class QMenu;
class QTimer;

// The program's main window, which is also the site: the list of open pages,
// the site-wide colours and keywords, and saving, opening and closing the
// site as a whole.
class CMainFrame : public QMainWindow,
                   public CMainFrameServices,
                   public ISiteQueries,
                   public CCommandTarget {
    Q_OBJECT

public:
    CMainFrame();
    ~CMainFrame() override;

    QMdiArea& GetMdiArea() const { return *mdiArea_; }

    void AddDoc(CLumoDoc* document);
    // Puts a page back at its place in the site's order.
    void InsertDoc(int index, CLumoDoc* document);
    void RemoveDoc(CLumoDoc* document);
    int IndexOfDoc(const CLumoDoc* document) const;
    int GetDocCount() const override { return static_cast<int>(documents_.size()); }
    CLumoDoc* GetNewestDoc() const { return documents_.empty() ? nullptr : documents_.back(); }
    // Oldest first, the order the pages were added in.
    const std::vector<CLumoDoc*>& GetDocs() const { return documents_; }

    bool PageExists(const std::string& name) const override;
    CScreen* FindInSite(const std::string& name) const override;
    std::vector<CScreen*> FindEveryInSite(const std::string& name) const override;
    void ActivatePage(const std::string& title);
    void ResizeAllViews();
    // Lays every page out as wide as a phone shows it, or as a desktop does.
    void ShowPhoneWidth(bool phone);
    void RetitleAllPages();
    void SetStaticImages(const std::string& name, const std::string& file) override;

    // False when some file could not be written.
    bool SaveSite();
    // Whether any page, or the site as a whole (a page deleted, the
    // keywords), holds changes that are not saved.
    bool IsSiteModified() const;
    void MarkSiteModified();
    void MarkAllPagesModified();
    // Something of the site changed: the marks are shown again, and a
    // recovery copy follows a few seconds after the last change.
    void OnSiteChanged();
    // As OnSiteChanged, for a change to one page.
    void OnPageChanged(CLumoDoc& page);
    // Takes the site folder for this program, so that two programs never
    // save over each other. Another program's site may be opened read-only;
    // false when the user chose not to open it.
    bool TakeSite(const QString& folder);
    // Takes folder, made here when missing, for a site about to be written
    // into it (a new site, a copy saved elsewhere), before anything is. When
    // another Webloom has it, or a site folder it lies in, open, nothing is
    // made or written: the user is told, this program keeps the site and the
    // hold it had, and the answer is false.
    bool TakeFolderToWrite(const QString& folder);
    bool IsReadOnly() const override { return readOnly_; }
    // Opens a site as a recovery copy kept it, every page unsaved.
    void OpenRecoveredSite(const CRecoveryStore::LeftCopy& copy);
    CRecoveryStore& GetRecoveryStore();
    // Takes the site's state on this thread and has the copy written on the
    // store's own.
    void WriteRecoveryCopy();
    // The program ends without anyone to ask: the unsaved changes go into a
    // recovery copy at once, complete on disk when this returns.
    void KeepUnsavedChanges();
    void OnFileOpen();
    // False when the site stays open: the user cancelled, or saving failed.
    bool CloseSite();
    void ShowHelp();
    // Opens the pages an index file lists, from the site folder.
    void OpenListedPages(const CIndexFileReader::Contents& index, const QString& folder);

    // While one lives (an upload runs, or the web pages are being made),
    // every other command waits.
    class Busy {
    public:
        explicit Busy(CMainFrame& frame) : frame_(frame) { frame_.SetBusy(true); }
        ~Busy() { frame_.SetBusy(false); }
        Busy(const Busy&) = delete;
        Busy& operator=(const Busy&) = delete;

    private:
        CMainFrame& frame_;
    };
    bool IsBusy() const { return busy_; }
    CSitePreview& GetPreview() { return *preview_; }

    // Sends a command along the chain, as the menus and toolbar do.
    void RunCommand(int id);
    bool IsCommandEnabled(int id) const;
    void UpdateCommandStates();
    void UpdateCaption();
    bool ShowsPageMenus() const;

    std::optional<bool> GetCommandState(int id) const override;

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void ApplyColoursToPages() override;

private:
    void SetBusy(bool busy);
    // Whether this program holds the lock of folder, however it is spelt.
    bool HoldsFolder(const QString& folder) const;
    // folder itself, or a folder it lies in, when that is a site another
    // Webloom has open; empty when there is none.
    QString SiteFolderHeldElsewhere(const QString& folder) const;
    // The status bar's message; "Ready" when the text is empty.
    void ShowStatus(const QString& text);
    // After a save: the files renamed pages were saved in before.
    void RemoveRenamedPagesFiles(const QString& folder, const std::vector<std::string>& oldNames);
    // After a save: nothing is unsaved any more.
    void ForgetChanges();
    // The site was saved or closed as the user chose.
    void ForgetRecoveryCopy();
    QAction* AddAction(int id, const QString& text, const QString& prompt = {},
                       const QList<QKeySequence>& keys = {});
    void CreateActions();
    void CreateMenus();
    // The Page menu ends in the list of open pages, made anew each time it opens.
    void ListOpenPages();
    void SetHandlers();
    void CreateToolBar();
    void NameHistoryActions();
    // Undo, or Redo; the page the step changed comes forward.
    void StepThroughHistory(bool back);
    void UpdateMenuBar();
    std::vector<CCommandTarget*> CommandChain() const;
    // The first target that decides a command's state decides it; otherwise
    // it is enabled when some target handles it.
    bool IsEnabledAlong(const std::vector<CCommandTarget*>& chain, int id) const;
    void OnAppExit();

    QMdiArea* mdiArea_;
    std::map<int, QAction*> actions_;
    std::vector<QMenu*> noPageMenus_;
    std::vector<QMenu*> pageMenus_;
    QMenu* pageMenu_ = nullptr;             // owned by this window
    std::vector<QAction*> pageListActions_; // owned by pageMenu_
    QToolBar* toolBar_ = nullptr;
    QLabel* ready_ = nullptr;          // owned by the status bar
    std::vector<CLumoDoc*> documents_; // not owned; oldest first
    bool busy_ = false;
    bool siteModified_ = false; // beyond what the pages' own marks say
    std::unique_ptr<CSitePreview> preview_;
    std::unique_ptr<CRecoveryStore> recovery_;
    QTimer* recoveryTimer_;         // a child
    int recoverySeconds_ = 0;       // 0: no recovery copies
    QElapsedTimer recoveryWaiting_; // since the first change the waiting copy holds
    std::unique_ptr<QLockFile> siteLock_;
    bool readOnly_ = false;
    bool steppingThroughHistory_ = false;
    std::vector<CLumoDoc*> pagesChangedByStep_; // not owned; while stepping
};
