#pragma once

#include <QDialog>

class QRadioButton;

// Asks on a plain start whether to create a new site or edit an existing one.
class CAppStart : public QDialog {
    Q_OBJECT

public:
    enum Choice { CreateSite = 0, EditSite = 1 };
    // What DoModal gives when the user closes the dialog without OK.
    static constexpr int kCancelled = 2;

    explicit CAppStart(QWidget* parent);

    // The choice after OK, kCancelled after Escape.
    int DoModal();

private:
    int choice_ = CreateSite;
    QRadioButton* createButton_; // owned by the dialog
};
