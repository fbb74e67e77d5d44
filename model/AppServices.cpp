#include "model/AppServices.h"

#include "model/Screen.h"

#include <QDir>
#include <QString>

CAppServices::CAppServices()
    : styleTemplates_{{0, "simpletext.xml"}, {1, "vsplittext1.xml"}, {2, "pic1.xml"},
                      {3, "vsplitpic1.xml"}, {4, "stdproducts.xml"}, {5, "stdbasket.xml"}} {}

bool CAppServices::EnterSiteFolder() const {
    return !siteFolder_.empty() && QDir::setCurrent(QString::fromStdString(siteFolder_));
}

CScreen* CAppServices::GetStaticObject(const std::string& name) {
    return staticObjects_[name];
}

void CAppServices::SetStaticObject(const std::string& name, CScreen* element) {
    staticObjects_[name] = element;
}

bool CAppServices::IsStaticObject(const CScreen* element) const {
    if (!element)
        return false;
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

void DestroyUnlessStatic(CScreen* element) {
    if (!App().IsStaticObject(element))
        delete element;
}
