#pragma once

#include "model/Screen.h"
#include "model/ScreenList.h"

// An element that owns other elements and stacks them vertically. Children
// are owned, except the shared static objects registered with the
// application, which outlive any one container.
class CContainerScreen : public CScreen {
public:
    CContainerScreen() = default;
    ~CContainerScreen() override;

    void setColours() override;
    void Initialise(IPageDocument* document) override;
    void GenerateXML(std::ostream& out) override;
    void ResizeBy(int dx, int dy) override;
    // With a child: takes it out of the tree and destroys it. With null:
    // removes every child, then asks the parent to remove this container.
    void Delete(CScreen* child) override;
    std::string GetClassName() const override { return "CContainerScreen"; }
    CScreen* FindObject(const std::string& name) override;
    CScreen* HitTest(int x, int y) override;
    void Display(platform::CDC& dc, int x, int y) override;
    void Notify(std::unique_ptr<CNotification> notification) override;
    // Stacks the children and returns the new own rect in the parent's terms.
    virtual platform::Rect Resize();

    // Takes ownership of child and makes it the newest.
    void AddChild(CScreen* child, bool notify);
    // Lays the whole subtree out, deepest first.
    void ResizeTree() override;
    bool AnyInTree(const std::function<bool(const CScreen&)>& test) const override;
    CScreenList& GetChildren() { return children_; }
    const CScreenList& GetChildren() const { return children_; }
    // Forgets the children without destroying them; the caller owns them now.
    void RemoveAllChildren() { children_.RemoveAll(); }

protected:
    // Visits the children in document order, skipping any that left the list
    // while earlier ones were initialised (a consumed data partner).
    void InitialiseChildren(IPageDocument* document);
    // Has every child remove itself, newest first.
    void DeleteChildren();
    // Destroys a child that has left the list (a static one is released).
    void DestroyChild(CScreen* child);
    // Stacks the children as the published page's flow does, each margin
    // collapsed with its neighbour's; the first child's margin above only
    // when keepFirstMargin. Returns the new own rect in the parent's terms.
    platform::Rect StackInFlow(bool keepFirstMargin);
    // The re-layout and rect bookkeeping that every container does with a
    // notification before it travels further up.
    void AbsorbNotification(CNotification& notification);

    CScreenList children_;
};
