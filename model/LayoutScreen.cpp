/*
 * Fills a layout element with elements taken from elsewhere: a sheet file named by VALUE, or
 * another layout matched through DATASOURCE. Create handles the VALUE case at once, while the
 * DATASOURCE case waits for Initialise, when the rest of the page can be searched. Both ways move
 * the child pointers into children_, empty the giver before it goes, then set the parent again.
 * GenerateXML writes the result back as a VALUE tag.
 */
#include "model/LayoutScreen.h"

#include "model/AppServices.h"
#include "model/DataLoader.h"
#include "model/FileNames.h"
#include "model/FileText.h"
#include "model/LifeLog.h"
#include "model/LoadError.h"
#include "model/PageDocument.h"
#include "platform/Folders.h"
#include "platform/Log.h"
#include "platform/Modal.h"

#include <QDir>
#include <algorithm>

namespace {

const char kLayoutsPrefix[] = "/layouts/";
const char kNavigationBar[] = "stdmain1_nav";

} // namespace

CLayoutScreen::CLayoutScreen() {
    LogConstructed("Layout", this);
}

CLayoutScreen::~CLayoutScreen() {
    LogDestructed("Layout", this);
}

void CLayoutScreen::LogAttributes(const std::string& heading) {
    platform::WriteLog(heading + AddressText(this) + "\ndatasource: " + GetAttribute("DATASOURCE") +
                       "\nname: " + GetAttribute("NAME") + "\nvalue: " + GetAttribute("VALUE"));
}

// With neither VALUE nor DATASOURCE the new layout is returned without the tag's attributes. The
// caller receives a bare pointer to the new element.
CScreen* CLayoutScreen::Create(const AttributeMap& tagAttributes) {
    AttributeMap attributes = tagAttributes;
    const std::string value = attributes["VALUE"];
    const std::string source = attributes["DATASOURCE"];
    const std::string name = attributes["NAME"];

    auto* layout = new CLayoutScreen;
    platform::WriteLog("LAYOUT - Creating - addr: " + AddressText(layout) +
                       "\ndatasource: " + source + "\nname: " + name + "\nvalue: " + value);
    if (!value.empty()) {
        platform::WriteLog("LAYOUT - Create - got value - must be from data sheet");
        std::string file = value;
        if (file.find(kLayoutsPrefix) != std::string::npos) {
            platform::WriteLog("LAYOUT - Create - stripped path from layout VALUE");
            // sizeof counts the closing null, so nine characters go: "/layouts/blue.xml" becomes
            // "blue.xml".
            file.erase(0, std::min(file.size(), sizeof kLayoutsPrefix - 1));
        }
        // The bare name is stored because GenerateXML puts "/layouts/" in front again; a stored
        // path would gain a second one.
        attributes["VALUE"] = file;
        layout->SetAttributes(attributes);
        layout->FillLayout(file);
    }
    if (!source.empty()) {
        platform::WriteLog("LAYOUT - Create - got datasource - must be from layout sheet - ");
        layout->SetAttributes(attributes);
    }
    return layout;
}

// Loads the sheet as a temporary tree, takes its children and discards the empty root. On any
// failure the layout's own children stay as they were.
void CLayoutScreen::FillLayout(const std::string& file) {
    LogAttributes("LAYOUT - FIllLayout - addr: ");
    const char* failure = "LAYOUT FillLayout - serious error - didn't get a layout from the loader";
    // Page files can be edited by anyone: only a file of the layouts folder is opened.
    if (!IsPlainFileName(file)) {
        platform::MessageBox("The page style \"" + file +
                             "\" is not a file of the layouts folder, so it was not opened.");
        platform::WriteLog(failure);
        return;
    }
    const QString path = QDir(platform::GetLayoutsFolder()).filePath(QString::fromStdString(file));

    platform::WriteLog("NEW CDataLoader");
    std::unique_ptr<CScreen> loaded;
    try {
        CDataLoader loader;
        loaded = loader.Load(path.toStdString());
    } catch (const CLoadError&) {
        // The loader has told the user; the page keeps what it has.
    }
    auto* sheet = dynamic_cast<CLayoutScreen*>(loaded.get());
    // The cast gives null both when nothing was loaded and when the file's root is another kind of
    // element.
    if (!sheet) {
        // A shared element read as the sheet stays the site's.
        DestroyUnlessStatic(loaded.release());
        platform::WriteLog(failure);
        return;
    }
    children_.AddHeadList(sheet->GetChildren());
    platform::WriteLog("LAYOUT getting contents of loaded layout");
    // Both lists hold the same elements at this point, so the sheet must let go of them before it
    // is destroyed.
    sheet->RemoveAllChildren();
    loaded.reset();
    platform::WriteLog("LAYOUT throwing away new layout");
    for (CScreen* child : children_.DocumentOrder())
        child->SetParent(this);
    platform::WriteLog("Layout telling adopted children about new parenthood");
}

// Settles where the content comes from before the children are initialised, so that adopted
// elements are initialised along with the layout's own. A partner is merged in; without one, the
// style's template file is loaded. A found object of another class ends the work with the children
// not initialised.
void CLayoutScreen::Initialise(IPageDocument* document) {
    LogAttributes("LAYOUT - Initialising - addr: ");
    FillParent();
    PlaceNavigationBar();

    const std::string source = GetAttribute("DATASOURCE");
    if (source.empty()) {
        InitialiseChildren(document);
        return;
    }
    platform::WriteLog("LAYOUT initialising has datasource");
    CScreen* found = FindDataPartner(document);
    if (found == this) {
        InitialiseChildren(document); // already merged on an earlier pass
        return;
    }
    if (auto* partner = dynamic_cast<CLayoutScreen*>(found)) {
        MergeWithPartner(*partner);
    } else if (found) {
        platform::WriteLog("LAYOUT findobj found the wrong kind of object. wierd");
        return;
    } else {
        platform::WriteLog(
            "LAYOUT - Initialise - couldn't find partner - Must be created not loaded");
        SetAttribute("NAME", source);
        // Without a document the style passed is -1, the same number a page has before its style
        // is chosen.
        SetAttribute("VALUE", App().GetTemplateFile(document ? document->GetStyle() : -1));
        FillLayout(GetAttribute("VALUE"));
    }
    InitialiseChildren(document);
}

// Takes the bar out first and then searches again, which shows whether it was the only one. A
// single bar goes back in at index 1. If a second bar is found, the one taken out is a duplicate
// and is destroyed, unless the list held that same pointer twice and still contains it.
void CLayoutScreen::PlaceNavigationBar() {
    CScreen* bar = FindObject(kNavigationBar);
    if (!bar || !children_.Contains(bar))
        return;
    children_.Remove(bar);
    if (!FindObject(kNavigationBar))
        children_.InsertAt(1, bar);
    else if (!children_.Contains(bar))
        DestroyChild(bar);
}

// The partner's attributes and children are taken before it is deleted, and it must not be used
// afterwards.
void CLayoutScreen::MergeWithPartner(CLayoutScreen& partner) {
    MergeAttributes(partner.GetAttributes());
    LogAttributes("LAYOUT - Merging Attributes - new values - addr: ");
    children_.AddHeadList(partner.GetChildren());
    // Emptied first, so that Delete does not take the adopted elements with it.
    partner.RemoveAllChildren();
    partner.Delete(nullptr);
    platform::WriteLog("LAYOUT found, merged with and deleted partner.");
    for (CScreen* child : children_.DocumentOrder())
        child->SetParent(this);
    platform::WriteLog("Layout telling adopted children about new parenthood");
}

// DATASOURCE is not written: the saved tag has a VALUE, so when read back it is filled from the
// sheet by Create, and the children written here are added to that.
void CLayoutScreen::GenerateXML(std::ostream& out) {
    platform::WriteLog("LAYOUT - GenerateXML");
    out << "<LAYOUT NAME=\"" << AttributeText(GetAttribute("NAME")) << "\" VALUE=\"/layouts/"
        << AttributeText(GetAttribute("VALUE")) << "\">\n";
    CContainerScreen::GenerateXML(out);
    out << "</LAYOUT>\n";
}
