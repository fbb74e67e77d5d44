/*
 * Holds what the whole program shares through App(): the site folder, the template file for each
 * style number, and elements that several pages use under a name. DestroyUnlessStatic deletes an
 * ordinary element at once but only parks a shared one in released_, and DestroyStaticObjects
 * later deletes the parked ones together.
 */
#include "model/AppServices.h"

#include "model/Screen.h"
#include "platform/Folders.h"

#include <QDir>
#include <QString>

CAppServices::CAppServices()
    : styleTemplates_{{0, "simpletext.xml"}, {1, "vsplittext1.xml"}, {2, "pic1.xml"},
                      {3, "vsplitpic1.xml"}, {4, "stdproducts.xml"}, {5, "stdbasket.xml"}} {}

bool CAppServices::EnterSiteFolder() const {
    return !siteFolder_.empty() && QDir::setCurrent(QString::fromStdString(siteFolder_));
}

std::string CAppServices::GetSiteFilesFolder() const {
    if (!siteFolder_.empty() && QDir(QString::fromStdString(siteFolder_)).exists())
        return siteFolder_;
    return platform::GetApplicationFolder().toStdString();
}

CScreen* CAppServices::GetStaticObject(const std::string& name) {
    // An unknown name gives null and leaves a null entry in the table.
    return staticObjects_[name];
}

void CAppServices::SetStaticObject(const std::string& name, CScreen* element) {
    CScreen*& entry = staticObjects_[name];
    // An element that was shared may still sit in several pages: replaced in
    // the table, it stays shared until the site closes.
    if (entry && entry != element)
        released_.insert(entry);
    entry = element;
}

bool CAppServices::IsStaticObject(const CScreen* element) const {
    // Without this, null would match such an entry and count as shared.
    if (!element)
        return false;
    if (released_.count(const_cast<CScreen*>(element)) || IsBeingDestroyed(element))
        return true;
    for (const auto& entry : staticObjects_) {
        if (entry.second == element)
            return true;
    }
    return false;
}

std::string CAppServices::GetTemplateFile(int style) {
    return styleTemplates_[style];
}

CAppServices& App() {
    static CAppServices services;
    return services;
}

void CAppServices::ReleaseStaticObject(CScreen* element) {
    // An element already being deleted must not be parked again, or the next round would delete it
    // twice.
    if (!IsBeingDestroyed(element))
        released_.insert(element);
}

bool CAppServices::IsBeingDestroyed(const CScreen* element) const {
    return destroying_.count(const_cast<CScreen*>(element)) > 0;
}

void CAppServices::DestroyStaticObjects() {
    staticObjects_.clear();
    // While the loop runs, destroying_ still names every element in it. If a destructor passes
    // another of them to DestroyUnlessStatic, it counts as shared and is left for the loop, so
    // each is deleted once.
    destroying_.swap(released_);
    for (CScreen* element : destroying_)
        delete element;
    destroying_.clear();
}

void DestroyUnlessStatic(CScreen* element) {
    if (App().IsStaticObject(element))
        App().ReleaseStaticObject(element);
    else
        delete element;
}
