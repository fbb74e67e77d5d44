#pragma once

#include <QAccessibleInterface>
#include <QString>

// An accessible object of the page whose texts are its name and its
// description; nothing of it is renamed from outside.
class CNamedAccessible : public QAccessibleInterface {
public:
    QString text(QAccessible::Text kind) const override {
        switch (kind) {
        case QAccessible::Name:
            return Name();
        case QAccessible::Description:
            return Description();
        default:
            return {};
        }
    }
    void setText(QAccessible::Text, const QString&) override {}

protected:
    virtual QString Name() const = 0;
    virtual QString Description() const { return {}; }
};
