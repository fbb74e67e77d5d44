#pragma once

#include <QAccessibleInterface>

class QObject;

// The text editor's answer to a screen reader: no object of its own. The
// text it edits is the object (and hears of focus, caret and typing);
// an object for the editor too would be a second, nameless text.
class CEditorAccessible : public QAccessibleInterface {
public:
    explicit CEditorAccessible(QObject* editor) : editor_(editor) {}

    // Never valid: Qt sends nothing for the editor itself.
    bool isValid() const override { return false; }
    QObject* object() const override { return editor_; }
    QWindow* window() const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override { return nullptr; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text) const override { return {}; }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override { return {}; }
    QAccessible::Role role() const override { return QAccessible::NoRole; }
    QAccessible::State state() const override;

private:
    QObject* editor_; // not owned
};
