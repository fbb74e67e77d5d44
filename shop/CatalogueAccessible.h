#pragma once

#include "elements/ElementAccessible.h"

class CCatalogueScreen;

// The catalogue: a group named "Products" holding the products' groups and,
// last, as it is drawn, the button that adds a product. The keyboard on the
// catalogue is on that button.
class CCatalogueAccessible : public CElementAccessible {
public:
    CCatalogueAccessible(CCatalogueScreen& catalogue, IPageView& view);

    QAccessible::Role role() const override { return QAccessible::Grouping; }
    QAccessible::State state() const override;
    // The whole grid, not only the box the keyboard reaches.
    QRect rect() const override;
    QAccessibleInterface* FocusObject() override;

protected:
    QString Name() const override { return QStringLiteral("Products"); }
    std::vector<QAccessibleInterface*> Parts() const override;

private:
    QAccessibleInterface* AddButton() const;

    CCatalogueScreen& catalogue_;
    mutable QAccessible::Id addButton_ = 0;
};
