#pragma once

#include "elements/ElementAccessible.h"

#include <QStringList>

class CBasketScreen;

// The basket: a group named "Basket" holding what its picture shows, each
// line a static text and each button a button that says it works on the
// published page only.
class CBasketAccessible : public CElementAccessible {
public:
    CBasketAccessible(CBasketScreen& basket, IPageView& view);

    QAccessible::Role role() const override { return QAccessible::Grouping; }

protected:
    QString Name() const override { return QStringLiteral("Basket"); }
    std::vector<QAccessibleInterface*> Parts() const override;

private:
    CBasketScreen& basket_;
    // The parts' objects, made again when the texts shown change (the
    // delivery line and the PayPal button come and go with the details).
    mutable QStringList shown_;
    mutable std::vector<QAccessible::Id> parts_;
};
