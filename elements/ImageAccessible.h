#pragma once

#include "elements/ElementAccessible.h"
#include "elements/PressAction.h"

class CImageScreen;

// A picture, named as the published page describes it: by its caption (the
// first text beside it), else by the heading nearest above it (a product's
// name, the page's heading). Press chooses another picture, as a click does.
class CImageAccessible : public CElementAccessible, public CPressAction {
public:
    CImageAccessible(CImageScreen& picture, IPageView& view);

    QAccessible::Role role() const override { return QAccessible::Graphic; }
    void* interface_cast(QAccessible::InterfaceType type) override;

protected:
    QString Name() const override;
};
