#pragma once

#include <QPointer>
#include <QString>
#include <memory>
#include <vector>

class CChildFrame;
class CLumoDoc;
class QMdiArea;
class QMdiSubWindow;
class QWidget;

// Makes every page's document, window and view, and owns the documents.
// Opening a path that is already open only brings its window forward.
class CDocManager {
public:
    explicit CDocManager(QMdiArea& area);
    ~CDocManager();
    CDocManager(const CDocManager&) = delete;
    CDocManager& operator=(const CDocManager&) = delete;

    // A new page document with its window; null when it could not be made.
    CLumoDoc* NewDocument();
    CLumoDoc* OpenDocumentFile(const QString& path);
    // Destroys the document with its window and view, withdrawn or not.
    void CloseDocument(CLumoDoc* document);
    // Takes a page's window out of the main window without closing it, so
    // that Undo can bring the page back as it was; the window in front
    // gives way as when a page closes. The manager still owns the page.
    void Withdraw(CLumoDoc& document);
    // Brings a withdrawn page's window back to the front.
    void Restore(CLumoDoc& document);
    // Closes every document without questions (the program ends).
    void CloseAll();

    // While one lives, the windows of opened documents stay hidden and
    // untitled; when it ends they get their titles and the one in front is
    // shown maximised. The others are shown when they are brought forward, or
    // all at once when the one in front stops being maximised. The MDI area
    // visits every window, measuring its title, whenever another window is
    // shown or comes forward: opening a site window by window costs the
    // square of its pages.
    class ManyWindows {
    public:
        explicit ManyWindows(CDocManager& manager);
        ~ManyWindows();
        ManyWindows(const ManyWindows&) = delete;
        ManyWindows& operator=(const ManyWindows&) = delete;

    private:
        CDocManager& manager_;
    };

    // While one lives, closing documents is one teardown: no window comes
    // forward as each closes, and the closed windows are hidden and set aside
    // in the main window until they are deleted together. Bringing a window
    // forward activates, maximises and re-titles it, and taking a window out
    // of the main window walks every widget the window holds: closing a site
    // page by page costs the square of its pages. When the last one ends, the
    // window left in front, if any, comes forward as large as the one that
    // went.
    class Teardown {
    public:
        explicit Teardown(CDocManager& manager);
        ~Teardown();
        Teardown(const Teardown&) = delete;
        Teardown& operator=(const Teardown&) = delete;

    private:
        CDocManager& manager_;
    };

    // Shows the document's window, if still hidden, and makes it active.
    void BringForward(CChildFrame& frame);
    // Shows every window still hidden: the one in front no longer covers them.
    void ShowHiddenFrames();

    bool Holds(const CLumoDoc* document) const;
    CLumoDoc* GetActiveDocument() const;
    CChildFrame* GetFrame(const CLumoDoc* document) const;
    int GetDocumentCount() const { return static_cast<int>(documents_.size()); }

private:
    CLumoDoc& CreateDocumentAndFrame();
    void ShowFrame(CLumoDoc& document);
    void BringForwardAfterClose();
    static bool IsListedPage(QMdiSubWindow* window);
    // A page shown for the first time lays itself out again.
    static void LayOutOnceShown(CChildFrame& frame);
    // The latest page's window waiting out of the area, or else the latest
    // window waiting; null when none waits.
    CChildFrame* LatestWaiting() const;
    // A window that waited out of the area while many were opened joins it.
    void TakeIntoArea(CChildFrame& frame);
    // Takes a window out of the area, hidden; answers whether it was
    // maximised, when the one left in front is to take its place.
    bool TakeFromArea(CChildFrame& frame);
    // Takes a closed document's window out of the area during a teardown.
    void SetAside(CChildFrame& frame);

    QMdiArea& area_;
    int manyWindows_ = 0;         // ManyWindows alive
    QPointer<CChildFrame> front_; // to come forward when the last ManyWindows ends
    bool frontIsHome_ = false;
    bool bringingForward_ = false;
    int teardowns_ = 0; // Teardown alive
    // The windows closed during a teardown; a child of the main window,
    // deleted after the teardown with every window in it.
    QWidget* setAside_ = nullptr;
    // Holds the windows opened among many until they are shown; a child of
    // the main window, never shown.
    QWidget* waiting_ = nullptr;
    bool maximisedClosed_ = false; // during a teardown
    // Holds the windows of withdrawn pages; a child of the main window,
    // never shown.
    QWidget* withdrawnWindows_ = nullptr;
    std::vector<std::unique_ptr<CLumoDoc>> documents_;
    std::vector<std::unique_ptr<CLumoDoc>> withdrawn_;
};
