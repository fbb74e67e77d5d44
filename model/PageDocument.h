#pragma once

#include "model/Notification.h"

#include <memory>
#include <string>

class CScreen;
class IPageView;

// What the elements of a page need from the document that owns the page.
class IPageDocument {
public:
    virtual ~IPageDocument() = default;

    // Repaints the page's view; the notification ends here.
    virtual void Notify(std::unique_ptr<CNotification> notification) = 0;
    virtual CScreen* FindObject(const std::string& name) = 0;
    // The page's root element, or null before the page exists.
    virtual CScreen* GetPageRoot() = 0;

    // The page style chosen for a new page, -1 until chosen.
    virtual int GetStyle() const = 0;
    virtual void SetStyle(int style) = 0;
    virtual void SetTitle(const std::string& pageText) = 0;

    virtual IPageView* GetFirstView() = 0;

    // Asks the user for the style and name of a new page; false if cancelled.
    virtual bool PickStyleAndName(int& style, std::string& name) = 0;
    // The user changed the page (typing, a picture, a product, the shop's
    // details): it now holds changes that are not saved.
    virtual void MarkModified() = 0;

    // Asks, on the site's first page, whether to choose the banner now:
    // 1 yes, 0 not now, -1 when the page is being abandoned.
    virtual int PickBanner() = 0;
};
