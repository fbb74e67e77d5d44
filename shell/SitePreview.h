#pragma once

#include "shell/PreviewServer.h"

#include <QString>
#include <QStringList>
#include <memory>

class CMainFrame;
class QTemporaryDir;

// The Preview Site command: the site's web pages, made from the saved site
// exactly as Upload sends them, served from this computer and opened in the
// browser, or, when none opens, their address shown to copy. The pages live
// in a private temporary folder; the server stops when the site closes or
// the program ends.
class CSitePreview {
public:
    explicit CSitePreview(CMainFrame& frame);
    ~CSitePreview();
    CSitePreview(const CSitePreview&) = delete;
    CSitePreview& operator=(const CSitePreview&) = delete;

    // Saves the site, makes its pages and shows them.
    void Run();
    // Shows pages made already, such as the ones an upload has just sent.
    void Show(std::unique_ptr<QTemporaryDir> pages);
    void Stop();
    // The address being served, or "" when there is no preview.
    QString Address() const { return QString::fromStdString(server_.Address()); }

    struct Pages {
        std::unique_ptr<QTemporaryDir> folder;
        // The site's files they leave out for being symbolic links.
        QStringList linksLeftOut;
    };
    // Makes the saved site's web pages in a new temporary folder; no folder
    // after telling the user why they could not be made.
    static Pages MakePages(CMainFrame& frame);

private:
    CMainFrame& frame_;
    CPreviewServer server_;
    std::unique_ptr<QTemporaryDir> pages_; // what the server serves
};
