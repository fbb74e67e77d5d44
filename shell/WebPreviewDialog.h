#pragma once

#include "platform/Hosting.h"

#include <QDialog>
#include <QString>
#include <functional>

class QLabel;
class QLineEdit;

// Says that the site is online and offers to open it in the browser, or the
// pages just sent, served from this computer, when the web host shows them
// only after a while. On the hosting service the site's address is known;
// another host's is the site address of the site's settings, asked for once
// when there is none and then kept in them.
class CWebPreviewDialog : public QDialog {
    Q_OBJECT

public:
    // siteFolder and hosting: the site's folder and its settings. previewHere:
    // shows the pages from this computer; none, no such button.
    CWebPreviewDialog(const QString& siteFolder, const platform::HostingSettings& hosting,
                      const QString& siteName, std::function<void()> previewHere = {},
                      QWidget* parent = nullptr);

    // 1 after "Preview" (the address was handed to the browser), 0 after Cancel.
    int DoModal();

private:
    void OnPreview();
    void OnPreviewHere();
    // Keeps the address typed in the site's settings; false when it is no web address.
    bool KeepTypedAddress();

    const QString siteFolder_;
    QString address_; // empty until the user gives another host's address
    std::function<void()> previewHere_;
    QLabel* addressIntro_;   // owned by the dialog
    QLineEdit* addressLine_; // owned by the dialog
};
