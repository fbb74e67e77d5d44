/*
 * Supplies the behaviour elements share unless their class overrides it: attributes, position and
 * size, and the way up to the page. Questions about the document, main frame or view climb the
 * parent_ links until an element answers them itself, and give null if none does. Changes climb
 * the same links as notifications, shifted at each step into the next parent's coordinates. An
 * element therefore needs its parent set before it can reach its page.
 */
#include "model/Screen.h"

#include "model/AppServices.h"
#include "model/PageDocument.h"
#include "model/PageWidths.h"
#include "platform/Log.h"
#include "platform/Modal.h"

#include <algorithm>

namespace {
// One listener serves all elements; setting another replaces it, and null turns the calls off.
CScreen::EndListener endListener = nullptr;
} // namespace

CScreen::~CScreen() {
    // The derived parts are already destroyed here, so the listener may use the pointer as a key
    // but not call through it.
    if (endListener)
        endListener(this);
}

void CScreen::SetEndListener(EndListener listener) {
    endListener = listener;
}

IPageDocument* CScreen::GetDocument() {
    return parent_ ? parent_->GetDocument() : nullptr;
}

CMainFrameServices* CScreen::GetMainFrame() {
    return parent_ ? parent_->GetMainFrame() : nullptr;
}

IPageView* CScreen::GetView() {
    return parent_ ? parent_->GetView() : nullptr;
}

int CScreen::SlotWidth() const {
    return parent_ ? parent_->SlotWidth() : App().GetPageWidth();
}

void CScreen::ResizeBy(int dx, int dy) {
    const int oldWidth = width_;
    const int oldHeight = height_;
    width_ = std::max(width_ + dx, minWidth_);
    height_ = std::max(height_ + dy, minHeight_);
    platform::WriteLog("NEW CNotification");
    // The area covers the old and the new size, so that what a shrinking element uncovers is
    // repainted: from 50 wide to 30, it stays 50 wide.
    Notify(std::make_unique<CNotification>(
        platform::Rect{0, 0, std::max(oldWidth, width_), std::max(oldHeight, height_)}, true));
}

void CScreen::Delete(CScreen* child) {
    if (child)
        return; // a leaf has no children to remove
    // The parent may destroy this element during the call, so no member may be used after it.
    if (parent_)
        parent_->Delete(this);
    else
        platform::MessageBox("Can't delete this!");
}

void CScreen::OnClick() {
    selected_ = !selected_;
    platform::WriteLog("NEW CNotification");
    // Selection alters only the look, so false spares the containers a new layout.
    Notify(std::make_unique<CNotification>(platform::Rect{0, 0, width_, height_}, false));
}

CScreen* CScreen::FindObject(const std::string& name) {
    // An empty name matches the first element asked that has no NAME.
    return GetAttribute("NAME") == name ? this : nullptr;
}

CScreen* CScreen::HitTest(int, int) {
    // Accepts any point; the caller must already have found that it lies inside the element.
    return this;
}

void CScreen::Display(platform::CDC&, int, int) {
    platform::WriteLog("CSCREEN Display(BAD!!)");
}

void CScreen::Notify(std::unique_ptr<CNotification> notification) {
    platform::WriteLog("CSCREEN Notify");
    PassToParent(std::move(notification));
}

void CScreen::FillParent() {
    const QSize parentSize = parent_ ? parent_->GetSize() : QSize(10, 10);
    x_ = 0;
    y_ = 0;
    minWidth_ = 10;
    minHeight_ = 10;
    width_ = std::max(parentSize.width(), 10);
    height_ = std::max(parentSize.height(), 10);
    selected_ = false;
}

void CScreen::PassToParent(std::unique_ptr<CNotification> notification) {
    // An element at 20, 30 turns its own area 0, 0, 50, 10 into 20, 30, 70, 40. Without a parent
    // the notification ends here.
    notification->rect.Offset(x_, y_);
    if (parent_)
        parent_->Notify(std::move(notification));
}

std::string CScreen::GetAttribute(const std::string& key) {
    return attributes_[key];
}

std::string CScreen::ReadAttribute(const std::string& key) const {
    const auto found = attributes_.find(key);
    return found == attributes_.end() ? std::string() : found->second;
}

void CScreen::SetAttribute(const std::string& key, const std::string& value) {
    attributes_[key] = value;
}

void CScreen::MergeAttributes(const AttributeMap& attributes) {
    for (const auto& [key, value] : attributes) {
        // The lookup adds a missing key as empty, so missing and empty values are filled alike,
        // while a value already set stays.
        std::string& own = attributes_[key];
        if (own.empty())
            own = value;
    }
}

void CScreen::SetOffset(int x, int y) {
    x_ = x;
    y_ = y;
}

void CScreen::MoveBy(int dx, int dy) {
    x_ += dx;
    y_ += dy;
}

void CScreen::SetSize(int width, int height) {
    // Unlike ResizeBy, this neither applies the minimum nor notifies anyone.
    width_ = width;
    height_ = height;
}

void CScreen::SetMinimumSize(int width, int height) {
    minWidth_ = width;
    minHeight_ = height;
}

QPoint CScreen::GetAbsoluteOffset() const {
    const QPoint own(x_, y_);
    // Sums the offsets up to the root: a cell at 100, 0 in a table at 0, 40 on a page at 5, 5 lies
    // at 105, 45.
    return parent_ ? own + parent_->GetAbsoluteOffset() : own;
}

CScreen* CScreen::FindDataPartner(IPageDocument* document) {
    const std::string source = GetAttribute("DATASOURCE");
    if (!document || source.empty())
        return nullptr;
    // An element that already carries the name it draws from holds its own
    // data; looking for it would walk the whole page once for every such
    // element, which is every part of every product.
    if (GetAttribute("NAME") == source)
        return this;
    CScreen* found = document->FindObject(source);
    // The search covers the whole page and so can return an element that contains this one; the
    // climb to the root rules that out.
    for (const CScreen* up = parent_; found && up; up = up->GetParent()) {
        if (up == found)
            return nullptr;
    }
    return found;
}

bool CScreen::IsUnfilledPlaceholder() {
    return GetAttribute("NAME").empty() && !GetAttribute("DATASOURCE").empty();
}

void CScreen::TakeCharacters(const std::string&) {}
