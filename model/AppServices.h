#pragma once

#include <map>
#include <string>

class CMainFrameServices;
class CScreen;

// The state the whole program shares: the open site's folder and name, the
// elements shared by all pages ("static" objects), the page styles' layout
// sheets and whether the last style picker was cancelled.
class CAppServices {
public:
    CAppServices();

    const std::string& GetSiteFolder() const { return siteFolder_; }
    void SetSiteFolder(const std::string& folder) { siteFolder_ = folder; }
    const std::string& GetSiteName() const { return siteName_; }
    void SetSiteName(const std::string& name) { siteName_ = name; }
    // Makes the site folder the current directory.
    bool EnterSiteFolder() const;

    // Asking for a name not registered yet registers it with null.
    CScreen* GetStaticObject(const std::string& name);
    void SetStaticObject(const std::string& name, CScreen* element);
    bool IsStaticObject(const CScreen* element) const;
    void ForgetStaticObjects() { staticObjects_.clear(); }

    // The layout sheet of a page style; "" for a style that does not exist.
    std::string GetTemplateFile(int style);

    bool IsStylePickerCancelled() const { return stylePickerCancelled_; }
    void SetStylePickerCancelled(bool cancelled) { stylePickerCancelled_ = cancelled; }

    CMainFrameServices* GetMainFrame() const { return mainFrame_; }
    void SetMainFrame(CMainFrameServices* mainFrame) { mainFrame_ = mainFrame; }

private:
    bool stylePickerCancelled_ = false;
    std::map<std::string, CScreen*> staticObjects_; // shared, not owned
    std::map<int, std::string> styleTemplates_;
    std::string siteFolder_;
    std::string siteName_;
    CMainFrameServices* mainFrame_ = nullptr; // not owned
};

// The program's one set of shared state.
CAppServices& App();

// Destroys an element that is owned by whoever calls this, unless it is one of
// the shared static objects, which outlive any one page.
void DestroyUnlessStatic(CScreen* element);
