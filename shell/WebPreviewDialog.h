#pragma once

#include <QDialog>
#include <QString>
#include <functional>

// Says that the site is online and offers to open it in the browser, or the
// pages just sent, served from this computer, when the web host shows them
// only after a while.
class CWebPreviewDialog : public QDialog {
    Q_OBJECT

public:
    // previewHere: shows the pages from this computer; none, no such button.
    explicit CWebPreviewDialog(const QString& address, std::function<void()> previewHere = {},
                               QWidget* parent = nullptr);

    // 1 after "Preview" (the address was handed to the browser), 0 after Cancel.
    int DoModal();

private:
    void OnPreview();
    void OnPreviewHere();

    QString address_;
    std::function<void()> previewHere_;
};
