#pragma once

#include "model/Attributes.h"
#include "model/Notification.h"
#include "platform/Rect.h"

#include <QPoint>
#include <QRect>
#include <QSize>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

class CMainFrameServices;
class IPageDocument;
class IPageView;

namespace platform {
class CDC;
}

// Every visible thing on a page is an element: it mirrors its XML attributes,
// knows its place in its parent, and draws, hit-tests, writes and lays itself
// out through the virtual operations below.
class CScreen {
public:
    CScreen() = default;
    virtual ~CScreen();
    CScreen(const CScreen&) = delete;
    CScreen& operator=(const CScreen&) = delete;

    virtual void setColours() {}
    virtual IPageDocument* GetDocument();
    // Completes the element after loading: pairs it with its data partner,
    // then does what its class needs.
    virtual void Initialise(IPageDocument* document) = 0;
    virtual CMainFrameServices* GetMainFrame();
    virtual IPageView* GetView();
    // Lines end in "\n"; whoever writes the file decides the line end.
    virtual void GenerateXML(std::ostream& out) = 0;
    virtual void ResizeBy(int dx, int dy);
    // With null: removes this element from its parent. Containers get the
    // child to remove.
    virtual void Delete(CScreen* child);
    virtual QSize GetSize() const { return QSize(width_, height_); }
    // The width the published page gives a picture inside this element.
    virtual int SlotWidth() const;
    virtual std::string GetClassName() const = 0;
    virtual void OnClick();
    virtual CScreen* FindObject(const std::string& name);
    // x, y in the parent's coordinates.
    virtual CScreen* HitTest(int x, int y);
    // The part of an element that acts as a button of its own (a box that
    // adds something), in the element's own coordinates, which the keys reach
    // as they reach a click box; empty for most elements.
    virtual QRect GetButtonArea() const { return QRect(); }
    // x, y: the parent's absolute origin in view coordinates.
    virtual void Display(platform::CDC& dc, int x, int y);
    virtual void Notify(std::unique_ptr<CNotification> notification);

    // Content between the element's tags, as the loader reads it: text runs
    // (leading spaces and line feeds already stripped) and line breaks.
    // Elements without content ignore both; TakeLineBreak answers whether
    // the element took it.
    virtual void TakeCharacters(const std::string& text);
    virtual bool TakeLineBreak() { return false; }
    // The text an element carries, for a dump of the tree; none by default.
    virtual std::optional<std::string> GetTextContent() const { return std::nullopt; }
    // The room the published page keeps above and below the element. Where
    // a page's parts follow each other the larger of two neighbouring
    // margins stands between them, as a browser collapses them.
    struct Margins {
        int above = 0;
        int below = 0;
    };
    virtual Margins GetMargins() const { return {}; }
    // Lays out the element's subtree after its content changed size; leaves
    // that size themselves (texts follow their editors) override it.
    virtual void ResizeTree() {}
    // Whether test holds for this element or one below it; stops at the
    // first for which it holds.
    virtual bool AnyInTree(const std::function<bool(const CScreen&)>& test) const {
        return test(*this);
    }

    // A missing key reads as empty and is added, so missing and empty are one.
    std::string GetAttribute(const std::string& key);
    // The same value, for a reader that may not add the key.
    std::string ReadAttribute(const std::string& key) const;
    void SetAttribute(const std::string& key, const std::string& value);
    void SetAttributes(const AttributeMap& attributes) { attributes_ = attributes; }
    AttributeMap& GetAttributes() { return attributes_; }
    const AttributeMap& GetAttributes() const { return attributes_; }
    // Takes the given values only where this element's own are empty.
    void MergeAttributes(const AttributeMap& attributes);
    // A layout sheet's placeholder that was never initialised: it has a
    // DATASOURCE but has not taken a NAME, and so holds nothing to save.
    bool IsUnfilledPlaceholder();

    // Whoever keeps something per element (screen readers' objects) hears
    // of each element's end, by its address only.
    using EndListener = void (*)(const CScreen* ending);
    static void SetEndListener(EndListener listener);

    CScreen* GetParent() const { return parent_; }
    void SetParent(CScreen* parent) { parent_ = parent; }

    QPoint GetOffset() const { return QPoint(x_, y_); }
    void SetOffset(int x, int y);
    void MoveBy(int dx, int dy);
    void SetSize(int width, int height);
    void SetMinimumSize(int width, int height);
    platform::Rect GetRect() const { return {x_, y_, x_ + width_, y_ + height_}; }
    QPoint GetAbsoluteOffset() const;
    bool IsSelected() const { return selected_; }

protected:
    // Takes the parent's whole area at the parent's origin, at least 10 by 10
    // (the minimum too), unselected.
    void FillParent();
    // Hands the notification up to the parent, in the parent's coordinates.
    void PassToParent(std::unique_ptr<CNotification> notification);
    // The page's element named by this one's DATASOURCE, or null; this one
    // when it already has that name. Never one of this element's ancestors:
    // merging with one would make the element its own parent.
    CScreen* FindDataPartner(IPageDocument* document);

    AttributeMap attributes_;
    int x_ = 0;
    int y_ = 0;
    int width_ = 10;
    int height_ = 10;
    bool selected_ = false;
    CScreen* parent_ = nullptr; // not owned
    int minWidth_ = 10;
    int minHeight_ = 10;
};
