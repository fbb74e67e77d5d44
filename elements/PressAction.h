#pragma once

#include <QAccessibleActionInterface>

class CScreen;

// The one action of an element that a click acts on: press, which does
// what a click on the element does.
class CPressAction : public QAccessibleActionInterface {
public:
    explicit CPressAction(CScreen& element) : element_(element) {}

    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;
    QStringList keyBindingsForAction(const QString& actionName) const override;

private:
    CScreen& element_;
};
