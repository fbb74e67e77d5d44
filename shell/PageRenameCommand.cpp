/*
 * Carries out undo and redo alike through Apply, which sets a whole pair of NAME and TITLE on the
 * page, then passes it on to the navigation bar, the document and the site.
 */
#include "shell/PageRenameCommand.h"

#include "elements/NavBarScreen.h"
#include "model/PageScreen.h"
#include "shell/LumoDoc.h"
#include "shell/MainFrame.h"

#include <utility>

CPageRenameCommand::CPageRenameCommand(CMainFrame& frame, CLumoDoc& page, Name before, Name after)
    : QUndoCommand("Rename Page"), frame_(frame), page_(page), before_(std::move(before)),
      after_(std::move(after)) {}

void CPageRenameCommand::Apply(const Name& name) {
    CPageScreen* page = page_.GetPage();
    if (!page)
        return;
    page->SetAttribute("NAME", name.name);
    page->SetAttribute("TITLE", name.title);
    if (CNavBarScreen* bar = page_.FindNavBar()) {
        // With the NAME about_us, the entries get the file about_us.xml.
        bar->RetitleEntries(&page_, name.title, name.name + ".xml");
        bar->RelayoutPages(nullptr);
    }
    page_.RetitlePage();
    page_.MarkModified();
    frame_.MarkSiteModified(); // the index file lists the page by its file
}
