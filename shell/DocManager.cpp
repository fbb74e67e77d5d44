#include "shell/DocManager.h"

#include "model/PageScreen.h"
#include "shell/ChildFrame.h"
#include "shell/IndexFile.h"
#include "shell/LumoDoc.h"
#include "shell/LumoView.h"

#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScopedValueRollback>
#include <QWidget>
#include <algorithm>

CDocManager::CDocManager(QMdiArea& area) : area_(area) {}

CDocManager::~CDocManager() {
    CloseAll();
}

CLumoDoc& CDocManager::CreateDocumentAndFrame() {
    documents_.push_back(std::make_unique<CLumoDoc>());
    CLumoDoc& document = *documents_.back();
    // The MDI area owns a window it holds; one opened among many waits out of
    // the area until it is shown, as taking each in visits every other.
    auto* frame = new CChildFrame(document);
    if (manyWindows_ > 0) {
        if (!waiting_)
            waiting_ = new QWidget(area_.window()); // never shown
        frame->setParent(waiting_, frame->windowFlags());
    } else {
        area_.addSubWindow(frame);
    }
    return document;
}

void CDocManager::TakeIntoArea(CChildFrame& frame) {
    if (!frame.mdiArea())
        area_.addSubWindow(&frame);
}

void CDocManager::ShowFrame(CLumoDoc& document) {
    CChildFrame* frame = GetFrame(&document);
    QMdiSubWindow* before = area_.currentSubWindow();
    frame->GetView()->OnInitialUpdate();
    if (manyWindows_ > 0) {
        // Shown and titled when the last ManyWindows ends: the home page,
        // where visitors arrive, or else the latest page. A window holding
        // no page of the site stays behind the pages.
        CPageScreen* page = document.GetPage();
        const bool home = document.IsListed() && page && page->GetAttribute("NAME") == "home";
        if (!front_ || home || (document.IsListed() && !frontIsHome_)) {
            front_ = frame;
            frontIsHome_ = home;
        }
        return;
    }
    // The window in front gives way to this one: the others stay covered.
    const QScopedValueRollback<bool> bringing(bringingForward_, true);
    TakeIntoArea(*frame);
    frame->HoldTitle(false);
    frame->showMaximized();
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
    for (const auto& document : manager_.documents_) {
        if (CChildFrame* frame = manager_.GetFrame(document.get()))
            frame->HoldTitle(false);
    }
    CChildFrame* front = manager_.front_;
    manager_.front_ = nullptr;
    manager_.frontIsHome_ = false;
    if (front && !front->isVisible())
        manager_.BringForward(*front);
    else if (QMdiSubWindow* current = manager_.area_.currentSubWindow())
        current->showMaximized();
}

void CDocManager::BringForward(CChildFrame& frame) {
    // The window in front gives up being maximised to this one: the others
    // stay covered.
    const QScopedValueRollback<bool> bringing(bringingForward_, true);
    const bool waiting = !frame.mdiArea();
    TakeIntoArea(frame);
    if (waiting || frame.isHidden()) {
        QMdiSubWindow* current = area_.currentSubWindow();
        // As large as the window in front; the first one shown fills the area.
        if (!current || current->isMaximized() || current->isHidden())
            frame.showMaximized();
        else
            frame.show();
        LayOutOnceShown(frame);
    }
    area_.setActiveSubWindow(&frame);
}

void CDocManager::ShowHiddenFrames() {
    // Opening and closing many windows un-maximise the one in front on
    // purpose, and show or tear down the others themselves.
    if (manyWindows_ > 0 || teardowns_ > 0 || bringingForward_)
        return;
    for (const auto& document : documents_) {
        CChildFrame* frame = GetFrame(document.get());
        // One waiting out of the area is not to be seen either.
        if (!frame || (frame->mdiArea() && !frame->isHidden()))
            continue;
        TakeIntoArea(*frame);
        frame->show();
        LayOutOnceShown(*frame);
    }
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
            if (CChildFrame* frame = GetFrame(open.get()))
                BringForward(*frame);
            return open.get();
        }
    }
    CLumoDoc& document = CreateDocumentAndFrame();
    document.OnOpenDocument(path);
    if (!Holds(&document))
        return nullptr;
    // An index file opens its site's pages; a window of its own would be an
    // empty page among them. It stays only when no page opened.
    if (CIndexFile::IsIndexFileName(path) && !document.IsListed()) {
        CLumoDoc* page = GetActiveDocument();
        if (page && page != &document && page->IsListed()) {
            CloseDocument(&document);
            return page;
        }
    }
    document.SetPathName(absolute);
    document.SetTitle(QFileInfo(absolute).completeBaseName().toStdString());
    ShowFrame(document);
    return &document;
}

CDocManager::Teardown::Teardown(CDocManager& manager) : manager_(manager) {
    ++manager_.teardowns_;
}

CDocManager::Teardown::~Teardown() {
    if (--manager_.teardowns_ > 0)
        return;
    if (manager_.setAside_) {
        manager_.setAside_->deleteLater();
        manager_.setAside_ = nullptr;
    }
    if (manager_.maximisedClosed_) {
        manager_.maximisedClosed_ = false;
        manager_.BringForwardAfterClose();
    }
}

namespace {

// Takes the document out of the list; null when it is not there. Newest
// first is the order a site closes in.
std::unique_ptr<CLumoDoc> TakeOut(std::vector<std::unique_ptr<CLumoDoc>>& documents,
                                  const CLumoDoc* document) {
    const auto found = std::find_if(documents.rbegin(), documents.rend(),
                                    [&](const auto& each) { return each.get() == document; });
    if (found == documents.rend())
        return nullptr;
    std::unique_ptr<CLumoDoc> taken = std::move(*found);
    documents.erase(std::next(found).base());
    return taken;
}

} // namespace

bool CDocManager::TakeFromArea(CChildFrame& frame) {
    const bool maximised = frame.isMaximized();
    if (frame.mdiArea())
        area_.removeSubWindow(&frame);
    frame.hide();
    return maximised;
}

void CDocManager::Withdraw(CLumoDoc& document) {
    std::unique_ptr<CLumoDoc> taken = TakeOut(documents_, &document);
    if (!taken)
        return;
    withdrawn_.push_back(std::move(taken));
    CChildFrame* frame = GetFrame(&document);
    if (!frame)
        return;
    const bool maximised = TakeFromArea(*frame);
    if (!withdrawnWindows_)
        withdrawnWindows_ = new QWidget(area_.window()); // never shown
    frame->setParent(withdrawnWindows_, frame->windowFlags());
    if (maximised)
        BringForwardAfterClose();
}

void CDocManager::Restore(CLumoDoc& document) {
    std::unique_ptr<CLumoDoc> taken = TakeOut(withdrawn_, &document);
    if (!taken)
        return;
    documents_.push_back(std::move(taken));
    if (CChildFrame* frame = GetFrame(&document))
        BringForward(*frame);
}

void CDocManager::CloseDocument(CLumoDoc* document) {
    std::unique_ptr<CLumoDoc> closing = TakeOut(documents_, document);
    if (!closing)
        closing = TakeOut(withdrawn_, document);
    if (!closing)
        return;
    if (CChildFrame* frame = GetFrame(closing.get())) {
        const bool maximised = frame->isMaximized();
        frame->GetView()->DetachDocument();
        frame->DetachDocument();
        if (teardowns_ > 0) {
            maximisedClosed_ = maximised || maximisedClosed_;
            SetAside(*frame);
        } else {
            TakeFromArea(*frame);
            frame->deleteLater();
            if (maximised)
                BringForwardAfterClose();
        }
    }
    closing.reset(); // the page goes, and with it the editors on the view
}

void CDocManager::SetAside(CChildFrame& frame) {
    // A maximised window lends its title and buttons to the main window, and
    // every window that leaves would take them back and hand them on again.
    if (QMdiSubWindow* front = area_.currentSubWindow(); front && front->isMaximized()) {
        maximisedClosed_ = true;
        front->showNormal();
    }
    // With no window active, the area brings none forward as windows leave.
    if (area_.activeSubWindow() == &frame)
        area_.setActiveSubWindow(nullptr);
    frame.hide();
    // Leaving the area measures the title and updates the system menu's
    // entries, whose shortcuts are looked for among every window's. A menu
    // whose entry is closing its window stays until the window goes.
    frame.setWindowTitle(QString());
    if (!frame.IsClosing())
        frame.setSystemMenu(nullptr);
    if (!setAside_)
        setAside_ = new QWidget(area_.window()); // never shown
    // Within the same main window, so that its chain of focus is not walked
    // for every window; leaving the area's viewport takes it off the area's
    // list.
    frame.setParent(setAside_);
}

void CDocManager::BringForwardAfterClose() {
    // The most recent page of the site comes forward, as large as the one that went.
    const QList<QMdiSubWindow*> left = area_.subWindowList(QMdiArea::ActivationHistoryOrder);
    QMdiSubWindow* next = left.isEmpty() ? nullptr : left.last();
    for (auto each = left.rbegin(); each != left.rend(); ++each) {
        if (IsListedPage(*each)) {
            next = *each;
            break;
        }
    }
    if (!next || !IsListedPage(next)) {
        // The windows that never came forward wait out of the area: the
        // latest page, or else the latest window.
        if (CChildFrame* waiting = LatestWaiting()) {
            TakeIntoArea(*waiting);
            next = waiting;
        }
    }
    if (!next)
        return;
    const QScopedValueRollback<bool> bringing(bringingForward_, true);
    const bool wasHidden = next->isHidden();
    next->showMaximized();
    area_.setActiveSubWindow(next);
    if (auto* frame = dynamic_cast<CChildFrame*>(next); frame && wasHidden)
        LayOutOnceShown(*frame);
}

void CDocManager::LayOutOnceShown(CChildFrame& frame) {
    // The navigation bar lays itself out only on a page that is shown.
    if (CLumoView* view = frame.GetView())
        view->PostRelayout();
}

bool CDocManager::IsListedPage(QMdiSubWindow* window) {
    auto* frame = dynamic_cast<CChildFrame*>(window);
    return frame && frame->GetDocument() && frame->GetDocument()->IsListed();
}

CChildFrame* CDocManager::LatestWaiting() const {
    CChildFrame* latest = nullptr;
    for (auto each = documents_.rbegin(); each != documents_.rend(); ++each) {
        CChildFrame* frame = GetFrame(each->get());
        if (!frame || frame->mdiArea())
            continue;
        if ((*each)->IsListed())
            return frame;
        if (!latest)
            latest = frame;
    }
    return latest;
}

void CDocManager::CloseAll() {
    const Teardown closing(*this);
    while (!documents_.empty())
        CloseDocument(documents_.back().get());
    while (!withdrawn_.empty())
        CloseDocument(withdrawn_.back().get());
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
    // A page's view lies straight in its window.
    if (CLumoView* view = document ? document->GetView() : nullptr) {
        auto* frame = qobject_cast<CChildFrame*>(view->parentWidget());
        if (frame && frame->GetDocument() == document)
            return frame;
    }
    for (QMdiSubWindow* window : area_.subWindowList()) {
        auto* frame = dynamic_cast<CChildFrame*>(window);
        if (frame && frame->GetDocument() == document)
            return frame;
    }
    return nullptr;
}
