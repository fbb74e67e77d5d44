#include "shell/DocManager.h"

#include "shell/ChildFrame.h"
#include "shell/LumoDoc.h"
#include "shell/LumoView.h"

#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <algorithm>

CDocManager::CDocManager(QMdiArea& area) : area_(area) {}

CDocManager::~CDocManager() {
    CloseAll();
}

CLumoDoc& CDocManager::CreateDocumentAndFrame() {
    documents_.push_back(std::make_unique<CLumoDoc>());
    CLumoDoc& document = *documents_.back();
    auto* frame = new CChildFrame(document); // the MDI area owns the window
    area_.addSubWindow(frame);
    return document;
}

void CDocManager::ShowFrame(CLumoDoc& document) {
    CChildFrame* frame = GetFrame(&document);
    QMdiSubWindow* before = area_.currentSubWindow();
    frame->GetView()->OnInitialUpdate();
    if (manyWindows_ > 0) {
        frame->show(); // titled when the last ManyWindows ends
    } else {
        frame->HoldTitle(false);
        frame->showMaximized();
    }
    area_.setActiveSubWindow(frame);
    // A window holding no page of the site (an index file's own, or one left
    // empty by a file that failed) stays behind the pages.
    if (!document.IsListed() && before && before != frame) {
        area_.setActiveSubWindow(before);
        if (manyWindows_ == 0)
            before->showMaximized();
    }
}

CDocManager::ManyWindows::ManyWindows(CDocManager& manager) : manager_(manager) {
    if (manager_.manyWindows_++ > 0)
        return;
    // A maximised window in front would make the area maximise each new one.
    if (QMdiSubWindow* front = manager_.area_.currentSubWindow(); front && front->isMaximized())
        front->showNormal();
}

CDocManager::ManyWindows::~ManyWindows() {
    if (--manager_.manyWindows_ > 0)
        return;
    for (QMdiSubWindow* window : manager_.area_.subWindowList()) {
        if (auto* frame = dynamic_cast<CChildFrame*>(window))
            frame->HoldTitle(false);
    }
    if (QMdiSubWindow* front = manager_.area_.currentSubWindow())
        front->showMaximized();
}

CLumoDoc* CDocManager::NewDocument() {
    CLumoDoc& document = CreateDocumentAndFrame();
    if (!document.OnNewDocument()) {
        CloseDocument(&document);
        return nullptr;
    }
    ShowFrame(document);
    return &document;
}

CLumoDoc* CDocManager::OpenDocumentFile(const QString& path) {
    const QString absolute = QFileInfo(path).absoluteFilePath();
    for (const auto& open : documents_) {
        if (!open->GetPathName().isEmpty() && open->GetPathName() == absolute) {
            area_.setActiveSubWindow(GetFrame(open.get()));
            return open.get();
        }
    }
    CLumoDoc& document = CreateDocumentAndFrame();
    document.OnOpenDocument(path);
    if (!Holds(&document))
        return nullptr;
    document.SetPathName(absolute);
    document.SetTitle(QFileInfo(absolute).completeBaseName().toStdString());
    ShowFrame(document);
    return &document;
}

void CDocManager::CloseDocument(CLumoDoc* document) {
    const auto found = std::find_if(documents_.begin(), documents_.end(),
                                    [&](const auto& each) { return each.get() == document; });
    if (found == documents_.end())
        return;
    std::unique_ptr<CLumoDoc> closing = std::move(*found);
    documents_.erase(found);
    if (CChildFrame* frame = GetFrame(closing.get())) {
        const bool maximised = frame->isMaximized();
        frame->GetView()->DetachDocument();
        frame->DetachDocument();
        area_.removeSubWindow(frame);
        frame->hide();
        frame->deleteLater();
        if (maximised)
            BringForwardAfterClose();
    }
    closing.reset(); // the page goes, and with it the editors on the view
}

void CDocManager::BringForwardAfterClose() {
    // The most recent page of the site comes forward, as large as the one that went.
    const QList<QMdiSubWindow*> left = area_.subWindowList(QMdiArea::ActivationHistoryOrder);
    QMdiSubWindow* next = left.isEmpty() ? nullptr : left.last();
    for (auto each = left.rbegin(); each != left.rend(); ++each) {
        auto* frame = dynamic_cast<CChildFrame*>(*each);
        if (frame && frame->GetDocument() && frame->GetDocument()->IsListed()) {
            next = frame;
            break;
        }
    }
    if (!next)
        return;
    area_.setActiveSubWindow(next);
    next->showMaximized();
}

void CDocManager::CloseAll() {
    while (!documents_.empty())
        CloseDocument(documents_.back().get());
}

bool CDocManager::Holds(const CLumoDoc* document) const {
    return std::any_of(documents_.begin(), documents_.end(),
                       [&](const auto& each) { return each.get() == document; });
}

CLumoDoc* CDocManager::GetActiveDocument() const {
    auto* frame = dynamic_cast<CChildFrame*>(area_.currentSubWindow());
    return frame ? frame->GetDocument() : nullptr;
}

CChildFrame* CDocManager::GetFrame(const CLumoDoc* document) const {
    for (QMdiSubWindow* window : area_.subWindowList()) {
        auto* frame = dynamic_cast<CChildFrame*>(window);
        if (frame && frame->GetDocument() == document)
            return frame;
    }
    return nullptr;
}
