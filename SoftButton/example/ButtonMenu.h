#pragma once

#include <QWidget>

#include <QTextStream>

class SoftButton;

// A menu of three soft buttons, as a host program would build it: pictures come
// from a saved property bag, the procedure names are the host's own, and every
// event is printed.
class ButtonMenu : public QWidget {
    Q_OBJECT

public:
    explicit ButtonMenu(QWidget* parent = nullptr);

private:
    SoftButton* addButton(const QString& key, const QString& label); // owned by this widget
    void highlightInTurn();

    QList<SoftButton*> m_buttons; // children of this widget
    QTextStream m_out;
};
