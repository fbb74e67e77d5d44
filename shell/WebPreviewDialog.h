#pragma once

#include <QDialog>
#include <QString>

// Says that the site is online and offers to open it in the browser.
class CWebPreviewDialog : public QDialog {
    Q_OBJECT

public:
    explicit CWebPreviewDialog(const QString& address, QWidget* parent = nullptr);

    // 1 after "Preview" (the address was handed to the browser), 0 after Cancel.
    int DoModal();

private:
    void OnPreview();

    QString address_;
};
