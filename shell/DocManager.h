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

    bool Holds(const CLumoDoc* document) const;
    CLumoDoc* GetActiveDocument() const;
    CChildFrame* GetFrame(const CLumoDoc* document) const;
    int GetDocumentCount() const { return static_cast<int>(documents_.size()); }

private:
    CLumoDoc& CreateDocumentAndFrame();
    void ShowFrame(CLumoDoc& document);
    void BringForwardAfterClose();

    QMdiArea& area_;
    std::vector<std::unique_ptr<CLumoDoc>> documents_;
};
