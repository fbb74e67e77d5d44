#pragma once

#include "model/PageWidths.h"

#include <map>
#include <set>
#include <string>

class CMainFrameServices;
class CScreen;

// The state the whole program shares: the open site's folder and name, the
// elements shared by all pages ("static" objects), the page styles' layout
// sheets, whether the last style picker was cancelled, and the width pages
// are shown at.
class CAppServices {
public:
    CAppServices();

    const std::string& GetSiteFolder() const { return siteFolder_; }
    void SetSiteFolder(const std::string& folder) { siteFolder_ = folder; }
    const std::string& GetSiteName() const { return siteName_; }
    void SetSiteName(const std::string& name) { siteName_ = name; }
    // Makes the site folder the current directory.
    bool EnterSiteFolder() const;
    // Where the site's files are read and written: the site folder, or the
    // application folder while there is none.
    std::string GetSiteFilesFolder() const;
    // While a recovered site is open, its data files (the catalogue's) are
    // read from the recovery copy's folder rather than the site folder;
    // "" otherwise.
    const std::string& GetRecoveredFilesFolder() const { return recoveredFilesFolder_; }
    void SetRecoveredFilesFolder(const std::string& folder) { recoveredFilesFolder_ = folder; }

    // Asking for a name not registered yet registers it with null.
    CScreen* GetStaticObject(const std::string& name);
    void SetStaticObject(const std::string& name, CScreen* element);
    bool IsStaticObject(const CScreen* element) const;
    const std::map<std::string, CScreen*>& GetStaticObjects() const { return staticObjects_; }
    // A page that goes hands its static elements here instead of destroying
    // them: other pages may still show them. An element once registered
    // stays static, even when another takes its name.
    void ReleaseStaticObject(CScreen* element);
    // While DestroyStaticObjects runs: one static element may hold another,
    // which must then be neither touched nor destroyed twice.
    bool IsBeingDestroyed(const CScreen* element) const;
    // Forgets the table and destroys the static elements that the pages let
    // go. Only once no page is open any more.
    void DestroyStaticObjects();

    // The layout sheet of a page style; "" for a style that does not exist.
    std::string GetTemplateFile(int style);

    bool IsStylePickerCancelled() const { return stylePickerCancelled_; }
    void SetStylePickerCancelled(bool cancelled) { stylePickerCancelled_ = cancelled; }

    // The content width pages are laid out at: the published page's at a
    // desktop, or at a phone while the user looks at them so. A view
    // setting, never saved.
    int GetPageWidth() const { return pageWidth_; }
    void SetPageWidth(int width) { pageWidth_ = width; }
    bool ShowsPhoneWidth() const { return pageWidth_ == page_look::kPhoneContentWidth; }

    CMainFrameServices* GetMainFrame() const { return mainFrame_; }
    void SetMainFrame(CMainFrameServices* mainFrame) { mainFrame_ = mainFrame; }

private:
    bool stylePickerCancelled_ = false;
    int pageWidth_ = page_widths::kPage;
    std::map<std::string, CScreen*> staticObjects_; // shared, not owned
    std::set<CScreen*> released_;                   // owned
    std::set<CScreen*> destroying_;                 // being destroyed
    std::map<int, std::string> styleTemplates_;
    std::string siteFolder_;
    std::string siteName_;
    std::string recoveredFilesFolder_;
    CMainFrameServices* mainFrame_ = nullptr; // not owned
};

// The program's one set of shared state.
CAppServices& App();

// Destroys an element that is owned by whoever calls this, unless it is one of
// the shared static objects, which outlive any one page: those are released
// to the application.
void DestroyUnlessStatic(CScreen* element);
