/*
 * Saves the site, makes its web pages in a temporary folder, serves them from this computer and
 * opens a browser on the first one. The pages are made from the saved index file, so Run must save
 * before MakePages. The folder deletes itself with its owner: MakePages hands it to Run, Run to
 * Show, and Show keeps it in pages_ while the server needs it. Stop ends the serving and then
 * drops the folder.
 */
#include "shell/SitePreview.h"

#include "platform/Log.h"
#include "platform/Modal.h"
#include "platform/ShellOpen.h"
#include "platform/StatusText.h"
#include "platform/WaitCursor.h"
#include "shell/MainFrame.h"
#include "shell/PreviewAddressDialog.h"
#include "shell/RenderProcess.h"
#include "shell/SiteFolder.h"

#include <QDir>
#include <QTemporaryDir>
#include <QUrl>

CSitePreview::CSitePreview(CMainFrame& frame) : frame_(frame) {}

CSitePreview::~CSitePreview() = default;

// Answers with no folder when the pages could not be made. The user has been told by then, so a
// caller only has to stop.
CSitePreview::Pages CSitePreview::MakePages(CMainFrame& frame) {
    const QString indexFile = CSiteFolder::IndexFile();
    // The X's are replaced to give a name not yet in use. Each early return below deletes the
    // folder along with pages.
    auto pages = std::make_unique<QTemporaryDir>(QDir::temp().filePath("webloom-site-XXXXXX"));
    if (!pages->isValid()) {
        platform::MessageBox("The web pages could not be made: no temporary folder could be "
                             "created.\n" +
                             pages->errorString());
        return {};
    }
    platform::SetStatusText("Making the web pages...");
    CRenderProcess render;
    bool made = false;
    {
        // The block ends the busy state and the wait cursor before any message box opens.
        const CMainFrame::Busy busy(frame);
        const platform::WaitCursor wait;
        made = render.Run(indexFile, pages->path());
    }
    platform::SetStatusText(QString());
    if (!made) {
        platform::MessageBox("The web pages could not be made from your site:\n" + render.Error());
        return {};
    }
    // Said once for the whole site, and the pages go out as they are: the
    // owner's colours are the owner's choice.
    if (!render.HardToRead().isEmpty())
        platform::MessageBox("Some colours of your site are hard to read on their background, as "
                             "their contrast is under 4.5:1:\n" +
                             render.HardToRead().join('\n') +
                             "\n\nEdit Colours shows the contrast of each and offers the "
                             "nearest colour that reads well.");
    return {std::move(pages), render.LinksLeftOut()};
}

void CSitePreview::Run() {
    platform::WriteLog("MAINFRAME - preview site");
    if (!frame_.SaveSite())
        return; // the save has said what went wrong
    Pages made = MakePages(frame_);
    if (!made.folder)
        return;
    if (!made.linksLeftOut.isEmpty())
        platform::MessageBox("These files of the site are links to other files, and are left out "
                             "of the web pages:\n" +
                             made.linksLeftOut.join('\n'));
    Show(std::move(made.folder));
}

void CSitePreview::Show(std::unique_ptr<QTemporaryDir> pages) {
    // Read before pages is moved away below. With no page it is empty, and the address is then the
    // server's own.
    const QString first = CRenderProcess::FirstPage(pages->path());
    // The server turns to the new folder while pages_ still holds the old one. On failure the new
    // folder is deleted on return and pages_ is left unchanged.
    if (!server_.Serve(pages->path().toStdString())) {
        platform::MessageBox("The preview could not be started: no port of this computer was "
                             "free for it.");
        return;
    }
    // The old pages go only now, once nothing serves them any more.
    pages_ = std::move(pages);
    const QString address = Address() + first;
    platform::WriteLog("MAINFRAME - preview at " + address.toStdString());
    platform::SetStatusText("Preview of your site: " + address);
    if (platform::ShellOpen(QUrl(address)))
        return;
    // No browser, or none the desktop knows of: the user opens one by hand.
    platform::WriteLog("MAINFRAME - no browser opened the preview");
    // The server keeps running after this dialog closes, so the address still works in a browser
    // opened later.
    CPreviewAddressDialog noBrowser(address, &frame_);
    noBrowser.DoModal();
}

void CSitePreview::Stop() {
    // The server stops first, so that it never serves from a folder being deleted.
    server_.Stop();
    pages_.reset();
}
