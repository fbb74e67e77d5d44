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

    // The page style chosen for a new page, -1 until chosen.
    virtual int GetStyle() const = 0;
    virtual void SetStyle(int style) = 0;
    virtual void SetTitle(const std::string& pageText) = 0;

    virtual IPageView* GetFirstView() = 0;

    // Asks the user for the style and name of a new page; false if cancelled.
    virtual bool PickStyleAndName(int& style, std::string& name) = 0;
};
