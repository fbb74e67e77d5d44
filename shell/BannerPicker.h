#pragma once

#include <QDialog>

class QRadioButton;

// Asks, while the first page of a new site is made, whether to choose the
// banner picture now.
class CQXBannerPicker : public QDialog {
    Q_OBJECT

public:
    enum Choice { EditPage = 0, SelectBanner = 1 };

    explicit CQXBannerPicker(QWidget* parent);

    // The choice after OK; EditPage when closed without OK; -1, without
    // showing anything, when the page's style picker was cancelled.
    int DoModal();

private:
    int choice_ = SelectBanner;
    QRadioButton* selectButton_; // owned by the dialog
};
