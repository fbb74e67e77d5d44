#pragma once

#include <QDialog>

// The program's name, version and icon.
class CAboutDlg : public QDialog {
    Q_OBJECT

public:
    explicit CAboutDlg(QWidget* parent = nullptr);

    int DoModal();
};
