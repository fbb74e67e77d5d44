#pragma once

#include <QString>
#include <memory>
#include <vector>

class CChildFrame;
class CLumoDoc;
class QMdiArea;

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
    // Destroys the document with its window and view.
    void CloseDocument(CLumoDoc* document);
    // Closes every document without questions (the program ends).
    void CloseAll();

    // While one lives, the windows of opened documents are shown without being
    // maximised and without titles; when it ends they get their titles and the
    // one in front is maximised. The MDI area visits every window, measuring
    // its title, whenever another window comes forward, and more so when a
    // maximised one gives way: opening a site window by window costs the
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

    bool Holds(const CLumoDoc* document) const;
    CLumoDoc* GetActiveDocument() const;
    CChildFrame* GetFrame(const CLumoDoc* document) const;
    int GetDocumentCount() const { return static_cast<int>(documents_.size()); }

private:
    CLumoDoc& CreateDocumentAndFrame();
    void ShowFrame(CLumoDoc& document);
    void BringForwardAfterClose();

    QMdiArea& area_;
    int manyWindows_ = 0; // ManyWindows alive
    std::vector<std::unique_ptr<CLumoDoc>> documents_;
};
