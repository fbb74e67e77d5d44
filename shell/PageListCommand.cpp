#include "shell/PageListCommand.h"

#include "elements/NavBarElementScreen.h"
#include "elements/TextEditor.h"
#include "model/PageScreen.h"
#include "shell/DocManager.h"
#include "shell/LumoApp.h"
#include "shell/LumoDoc.h"
#include "shell/LumoView.h"
#include "shell/MainFrame.h"

CPageListCommand::CPageListCommand(CMainFrame& frame, CLumoDoc& page, Change change)
    : QUndoCommand(change == Change::New ? "New Page" : "Delete Page"), frame_(frame), page_(page),
      change_(change) {}

CPageListCommand::~CPageListCommand() {
    // Out of the history and out of the site: the page goes for good.
    if (withdrawn_) {
        entries_.clear(); // they point at the page
        CLumoApp::Instance().GetDocManager().CloseDocument(&page_);
    }
}

void CPageListCommand::redo() {
    if (change_ == Change::Delete)
        Withdraw();
    else if (withdrawn_)
        Restore(); // a new page is in the site when it is recorded
}

void CPageListCommand::undo() {
    if (change_ == Change::Delete)
        Restore();
    else
        Withdraw();
}

void CPageListCommand::Withdraw() {
    if (withdrawn_)
        return;
    if (CPageScreen* page = page_.GetPage())
        CTextEditor::HandBackFrom(page_.GetView(), *page);
    if (CNavBarScreen* bar = page_.FindNavBar()) {
        entries_ = bar->TakeEntries(&page_);
        bar->RelayoutPages(&page_);
    }
    siteIndex_ = frame_.IndexOfDoc(&page_);
    frame_.RemoveDoc(&page_);
    CLumoApp::Instance().GetDocManager().Withdraw(page_);
    withdrawn_ = true;
    frame_.MarkSiteModified(); // the index file no longer lists it
}

void CPageListCommand::Restore() {
    if (!withdrawn_)
        return;
    withdrawn_ = false;
    frame_.InsertDoc(siteIndex_, &page_);
    if (CNavBarScreen* bar = page_.FindNavBar()) {
        bar->PutEntries(std::move(entries_));
        entries_.clear();
        bar->RelayoutPages(nullptr);
    }
    CLumoApp::Instance().GetDocManager().Restore(page_);
    page_.MarkModified(); // its file may be gone from the folder
}
