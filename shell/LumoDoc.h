#pragma once

#include "model/PageDocument.h"
#include "shell/CommandTarget.h"

#include <QSize>
#include <QString>
#include <memory>
#include <ostream>

class CLumoView;
class CNavBarScreen;
class CPageScreen;

namespace platform {
class CDC;
}

// One page of the site: owns the page's element tree, opens and writes its
// page file, and handles the page's commands.
class CLumoDoc : public IPageDocument, public CCommandTarget {
public:
    CLumoDoc();
    ~CLumoDoc() override;
    CLumoDoc(const CLumoDoc&) = delete;
    CLumoDoc& operator=(const CLumoDoc&) = delete;

    bool OnNewDocument();
    // Always keeps the document, with an empty page when the file was no use.
    bool OnOpenDocument(const QString& path);
    bool OnSaveDocument();
    // Takes the page out of the site and destroys the document with its
    // window. Nothing may touch the document afterwards.
    void OnCloseDocument();

    // The title is the site name, "/" and the given text.
    void SetTitle(const std::string& text) override;
    const QString& GetTitle() const { return title_; }
    // What the page is called where the user sees it: its TITLE ("our
    // teas"), else the name of its file.
    QString GetShownTitle() const;
    const QString& GetPathName() const { return pathName_; }
    void SetPathName(const QString& path) { pathName_ = path; }

    // Whether the page is one of the site's (in the main window's list); a
    // document left with an empty page after a failed open is not.
    bool IsListed() const;
    // Whether the document still exists. Every modal runs an event loop, in
    // which posted work may close documents: check after each one.
    static bool IsOpen(const CLumoDoc* document);
    void AttachView(CLumoView* view) { view_ = view; }
    CLumoView* GetView() const { return view_; }
    CPageScreen* GetPage() const { return page_.get(); }

    void PageInit();
    void Display(platform::CDC& dc, int x, int y);
    QSize GetPageSize() const;
    CScreen* HitTest(int x, int y);

    void Notify(std::unique_ptr<CNotification> notification) override;
    CScreen* FindObject(const std::string& name) override;
    CScreen* GetPageRoot() override;
    int PickBanner() override;
    int GetStyle() const override { return style_; }
    void SetStyle(int style) override { style_ = style; }
    IPageView* GetFirstView() override;
    bool PickStyleAndName(int& style, std::string& name) override;
    void MarkModified() override;
    // Brings the page's window forward, if the page is in the site.
    void BringToFront();
    // Whether the page holds changes that are not saved; its window's title
    // shows it.
    bool IsModified() const { return modified_; }
    void SetModified(bool modified);

    void GenerateXML(std::ostream& out);
    // Writes the page file into folder; false when it could not be written.
    bool saveXML(const QString& folder);
    // The name of the page file the site folder holds this page in since it
    // was opened or last saved, without ".xml"; empty for a page never saved.
    // It differs from the page's NAME after Rename Page, until the next save.
    const std::string& GetSavedName() const { return savedName_; }
    void RetitlePage();
    void RemovePage();
    void OpenSite();
    // Opens every page the index file lists; a corrupt index gives document,
    // when it is still open, an empty page. document may already be closed.
    static void OpenFileList(const QString& path, CLumoDoc* document);

    std::optional<bool> GetCommandState(int id) const override;
    CNavBarScreen* FindNavBar();
    // Delete Page, or the page's window closed: asks, and takes the page
    // out of the site, which Undo brings back. A window holding no page of
    // the site just closes.
    void OnFileClose();

private:
    void GiveEmptyPage();
    // Whether the page is a named page of the site, which the user is asked
    // about before it goes.
    bool IsSitePage() const;
    void UpdateAllViews();
    void OnFileOpen();
    void Save();
    void SaveAs();
    void RenamePage();
    void EditColour(int id);
    void EditMetaTags();
    void AddNewProduct();
    void EditECommerceDetails();

    int style_ = -1;
    bool modified_ = false;
    std::unique_ptr<CPageScreen> page_;
    QString title_;
    QString pathName_;
    std::string savedName_;
    CLumoView* view_ = nullptr; // not owned: the view belongs to the page's window
};
