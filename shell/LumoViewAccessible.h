#pragma once

#include <QAccessibleWidget>
#include <vector>

class CLumoView;
class CScreen;

// The page view to a screen reader: a document whose children are the
// objects of the page's elements, in the order a visitor reads them.
class CLumoViewAccessible : public QAccessibleWidget {
public:
    explicit CLumoViewAccessible(CLumoView& view);

    // The one factory of the program's own objects (the page views, their
    // editors) and the maker of the elements' objects; installed once.
    static void Install();

    QString text(QAccessible::Text kind) const override;
    QAccessibleInterface* child(int index) const override;
    int childCount() const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;

private:
    // The page's elements with objects, worked out again only after the
    // page changed.
    const std::vector<CScreen*>& Elements() const;

    CLumoView& view_;
    mutable std::vector<CScreen*> elements_; // not owned
    mutable quint64 elementsStamp_ = 0;
};
