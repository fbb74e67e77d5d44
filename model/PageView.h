#pragma once

#include <QPoint>

class QWidget;

// What the elements of a page need from the view that shows it.
class IPageView {
public:
    virtual ~IPageView() = default;

    virtual QPoint GetScrollPosition() const = 0;
    // Closes the page's window once the current event has been handled.
    virtual void PostCloseFrame() = 0;
};
