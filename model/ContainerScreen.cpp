/*
 * Stacks child elements from top to bottom and draws, searches, saves and destroys them, in
 * coordinates relative to the container's own corner. A change of size travels upwards: Notify
 * re-stacks the children through the virtual Resize, makes the rect cover the old and the new
 * place and hands it to the parent. Layout, drawing and hit tests travel downwards, child by
 * child. Removal needs care, as a call to one child may change the list or even end the container
 * itself.
 */
#include "model/ContainerScreen.h"

#include "model/AppServices.h"
#include "model/LifeLog.h"
#include "platform/CDC.h"
#include "platform/Log.h"

#include <algorithm>
#include <optional>

CContainerScreen::~CContainerScreen() {
    LogDestructed("CContainerScreen", this);
    for (CScreen* child : children_.NewestFirst())
        DestroyChild(child);
}

// The application is asked first, because a child already being destroyed must not be touched even
// to read its parent. A static child that has since moved to another container keeps that parent.
void CContainerScreen::DestroyChild(CScreen* child) {
    // A shared static child lives on in other pages: it must not point back
    // at a container that is gone.
    if (!App().IsBeingDestroyed(child) && child->GetParent() == this)
        child->SetParent(nullptr);
    DestroyUnlessStatic(child);
}

void CContainerScreen::setColours() {
    for (CScreen* child : children_.NewestFirst())
        child->setColours();
}

void CContainerScreen::Initialise(IPageDocument* document) {
    platform::WriteLog("CONTAINER initialise");
    InitialiseChildren(document);
}

void CContainerScreen::InitialiseChildren(IPageDocument* document) {
    for (CScreen* child : children_.DocumentOrder()) {
        if (children_.Contains(child))
            child->Initialise(document);
    }
}

void CContainerScreen::GenerateXML(std::ostream& out) {
    platform::WriteLog("CONTAINER - GenerateXML");
    for (CScreen* child : children_.DocumentOrder()) {
        if (!child->IsUnfilledPlaceholder())
            child->GenerateXML(out);
    }
}

// Both distances are ignored, as the size comes from the children and the minimums. The empty rect
// is only a start: AbsorbNotification replaces it with the container's own.
void CContainerScreen::ResizeBy(int, int) {
    platform::WriteLog("NEW CNotification");
    Notify(std::make_unique<CNotification>(platform::Rect{}, true));
}

void CContainerScreen::Delete(CScreen* child) {
    if (child) {
        // An element that was not in the list is left alone, since this container has no claim on
        // it.
        if (children_.Remove(child))
            DestroyChild(child);
        return;
    }
    DeleteChildren();
    // May destroy this container: nothing may follow.
    CScreen::Delete(nullptr);
}

void CContainerScreen::DeleteChildren() {
    for (CScreen* each : children_.NewestFirst()) {
        // Each child asks for its own removal, which comes back here through Delete with that
        // child, so the list shrinks during the loop. One that went along with an earlier child
        // must not be called.
        if (children_.Contains(each))
            each->Delete(nullptr);
    }
}

CScreen* CContainerScreen::FindObject(const std::string& name) {
    if (GetAttribute("NAME") == name)
        return this;
    CScreen* found = nullptr;
    // Each child searches its own subtree and the first hit ends the walk, so of two elements with
    // the same name the one below the newer child is found. Null when there is none.
    children_.FindNewest([&](CScreen* child) {
        found = child->FindObject(name);
        return found != nullptr;
    });
    return found;
}

// The point comes in the parent's terms: for a container at (10, 20), (15, 50) becomes (5, 30) for
// the children. The newest child hit answers alone. A miss gives the container itself, even for a
// point outside its rect, so the caller checks that first.
CScreen* CContainerScreen::HitTest(int x, int y) {
    const int ownX = x - x_;
    const int ownY = y - y_;
    for (CScreen* child : children_.NewestFirst()) {
        if (child->GetRect().Contains(ownX, ownY))
            return child->HitTest(ownX, ownY);
    }
    return this;
}

void CContainerScreen::Display(platform::CDC& dc, int x, int y) {
    platform::WriteLog("CONTAINER " + AddressText(this) + " Display");
    if (children_.IsEmpty()) {
        dc.SetBkColor(platform::GetSystemColour(platform::SystemColour::WindowBackground));
        dc.SetTextColor(platform::GetSystemColour(platform::SystemColour::GrayText));
        // In a container at x 10, drawn from 100, the text starts at 100 + 10 + 140 = 250.
        dc.TextOut(x + x_ + 140, y + y_ + height_ / 2, "Your choice of content will go here");
        return;
    }
    for (CScreen* child : children_.NewestFirst()) {
        // A static child drawn on this page is drawn as this page's (the
        // navigation bar marks the page's own tab).
        child->SetParent(this);
        child->Display(dc, x + x_, y + y_);
    }
}

void CContainerScreen::AbsorbNotification(CNotification& notification) {
    if (notification.sizeChanged) {
        // Taken before Resize changes the size. When the height shrinks from 130 to 100 the union
        // still reports 130, so the strip given up is covered too.
        const platform::Rect before = GetRect();
        const platform::Rect after = Resize();
        notification.rect = before.United(after);
        // With the flag cleared, a parent container does not stack its own children again, but the
        // rect still covers this whole container.
        if (after == before)
            notification.sizeChanged = false;
    } else {
        // Only a change of terms: (5, 5) in a container at (10, 20) is (15, 25) to the parent.
        notification.rect.Offset(x_, y_);
    }
}

void CContainerScreen::Notify(std::unique_ptr<CNotification> notification) {
    platform::WriteLog("CONTAINER Notify");
    AbsorbNotification(*notification);
    if (parent_)
        parent_->Notify(std::move(notification));
}

// Heights of 30 and 50 give offsets 0 and 30 and a height of 80, unless minHeight_ is more;
// without children the minimums decide. The x offsets are kept and do not count towards the width.
platform::Rect CContainerScreen::Resize() {
    platform::WriteLog(GetClassName() + "resizing");
    int y = 0;
    int widest = 0;
    for (CScreen* child : children_.DocumentOrder()) {
        child->SetOffset(child->GetOffset().x(), y);
        y = child->GetOffset().y() + child->GetSize().height();
        widest = std::max(widest, child->GetSize().width());
    }
    height_ = std::max(y, minHeight_);
    width_ = std::max(minWidth_, widest);
    return {x_, y_, x_ + width_, y_ + height_};
}

// With the first margin kept, a child 30 high with margins 10 and 20, then one 40 high with
// margins 5 and 8, land at 10 and 10 + 30 + max(20, 5) = 60. The last margin below counts, so the
// height is 60 + 40 + 8 = 108. An empty pendingBelow marks the first child, which a margin of 0
// could not. Unlike in Resize, x offsets widen the container.
platform::Rect CContainerScreen::StackInFlow(bool keepFirstMargin) {
    int y = 0;
    int widest = 0;
    std::optional<int> pendingBelow; // the margin below the child before
    for (CScreen* child : children_.DocumentOrder()) {
        const Margins margins = child->GetMargins();
        if (pendingBelow)
            y += std::max(*pendingBelow, margins.above);
        else if (keepFirstMargin)
            y += margins.above;
        child->SetOffset(child->GetOffset().x(), y);
        y += child->GetSize().height();
        pendingBelow = margins.below;
        widest = std::max(widest, child->GetOffset().x() + child->GetSize().width());
    }
    height_ = std::max(y + pendingBelow.value_or(0), minHeight_);
    width_ = std::max(minWidth_, widest);
    return {x_, y_, x_ + width_, y_ + height_};
}

void CContainerScreen::AddChild(CScreen* child, bool notify) {
    child->SetParent(this);
    children_.AddHead(child);
    if (notify) {
        platform::WriteLog("NEW CNotification");
        const QSize size = child->GetSize();
        Notify(std::make_unique<CNotification>(platform::Rect{0, 0, size.width(), size.height()},
                                               true));
    }
}

void CContainerScreen::ResizeTree() {
    platform::WriteLog("CONTAINER resizing tree");
    for (CScreen* child : children_.DocumentOrder()) {
        // A static child is shared by several pages: while this page lays it
        // out, it belongs to this page.
        child->SetParent(this);
        child->ResizeTree();
    }
    // Must come last: it adds up the sizes the children have just worked out.
    Resize();
}

// Tests the container before its children and stops at the first match.
bool CContainerScreen::AnyInTree(const std::function<bool(const CScreen&)>& test) const {
    if (test(*this))
        return true;
    return children_.FindNewest([&](const CScreen* child) { return child->AnyInTree(test); });
}
