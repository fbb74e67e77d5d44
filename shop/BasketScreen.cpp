#include "shop/BasketScreen.h"

#include "model/AppServices.h"
#include "model/DetailsCommand.h"
#include "model/FileText.h"
#include "model/LifeLog.h"
#include "model/PageDocument.h"
#include "model/SiteHistory.h"
#include "platform/Hosting.h"
#include "platform/Log.h"
#include "shop/ECommerceDialog.h"

CBasketScreen::CBasketScreen() {
    LogConstructed("CBasketScreen", this);
    SetPlaceholder(kEmptyBasket);
    width_ = 10;
    height_ = 10;
    x_ = 10;
    y_ = 0;
}

CBasketScreen::~CBasketScreen() {
    LogDestructed("CBasketScreen", this);
}

CScreen* CBasketScreen::Create(const AttributeMap& tagAttributes) {
    AttributeMap attributes = tagAttributes;
    platform::WriteLog("NEW CBasketScreen");
    platform::WriteLog("BASKET - Creating \ndatasource: " + attributes["DATASOURCE"] +
                       "\nname: " + attributes["NAME"] + "\nvalue: " + attributes["VALUE"]);
    auto* basket = new CBasketScreen;
    basket->SetAttributes(tagAttributes);
    return basket;
}

void CBasketScreen::Initialise(IPageDocument* document) {
    platform::WriteLog("BASKET initialise");
    platform::WriteLog("BASKET - Initialising \ndatasource: " + GetAttribute("DATASOURCE") +
                       "\nname: " + GetAttribute("NAME") + "\nvalue: " + GetAttribute("VALUE"));
    x_ = 0;
    y_ = 0;
    minWidth_ = 300;
    minHeight_ = 150;
    width_ = 300;
    height_ = 150;
    selected_ = false;
    if (GetAttribute("DATASOURCE").empty())
        return;

    platform::WriteLog("BASKET must be loaded from layout sheet");
    auto* partner = dynamic_cast<CBasketScreen*>(FindDataPartner(document));
    if (partner && partner != this) {
        MergeAttributes(partner->GetAttributes());
        partner->Delete(nullptr);
        platform::WriteLog("BASKET found data partner, merged and deleted it");
        dialog_ = std::make_unique<CECommerceDialog>();
        dialog_->SetCompanyName(GetAttribute("COMPANYNAME"));
        dialog_->SetAddress(GetAttribute("RECIPIENT"));
        return;
    }
    platform::WriteLog(
        "BASKET - Initialise - couldn't find data partner - must be created not loaded");
    SetAttribute("NAME", GetAttribute("DATASOURCE"));
    SetAttribute("VALUE", "CatalogueData.xml");
    SetAttribute("MODE", "LIST");
    dialog_ = std::make_unique<CECommerceDialog>();
    // Part of making the page, not a step of its own.
    if (const std::optional<Details> entered = AskDetails())
        ApplyDetails(*entered);
}

std::optional<CBasketScreen::Details> CBasketScreen::AskDetails() {
    if (!dialog_)
        return std::nullopt; // a basket without DATASOURCE has no details to edit
    if (GetAttribute("RECIPIENT").empty()) {
        // Orders go to the site's own host at the hosting service.
        dialog_->SetAddress("orders@" + App().GetSiteName() + "." +
                            platform::GetHostingDomain().toStdString());
    }
    if (dialog_->DoModal() != 1)
        return std::nullopt;
    return Details{dialog_->GetCompanyName(), dialog_->GetAddress()};
}

void CBasketScreen::EditECommerceDetails() {
    const Details before = GetDetails();
    const std::optional<Details> entered = AskDetails();
    if (entered && *entered != before)
        RecordChange(GetMainFrame(), std::make_unique<CDetailsCommand<CBasketScreen>>(
                                         "Edit E-Commerce Details", *this, before, *entered));
}

CBasketScreen::Details CBasketScreen::GetDetails() const {
    return {ReadAttribute("COMPANYNAME"), ReadAttribute("RECIPIENT")};
}

void CBasketScreen::ApplyDetails(const Details& details) {
    SetAttribute("COMPANYNAME", details.companyName);
    SetAttribute("RECIPIENT", details.orderAddress);
    if (dialog_) {
        dialog_->SetCompanyName(details.companyName);
        dialog_->SetAddress(details.orderAddress);
    }
    if (IPageDocument* document = GetDocument())
        document->MarkModified();
}

void CBasketScreen::GenerateXML(std::ostream& out) {
    platform::WriteLog("BASKET - GenerateXML");
    out << "<BASKET NAME=\"" << AttributeText(GetAttribute("NAME")) << "\" MODE=\""
        << AttributeText(GetAttribute("MODE")) << "\" VALUE=\""
        << AttributeText(GetAttribute("VALUE")) << "\" COMPANYNAME=\""
        << AttributeText(GetAttribute("COMPANYNAME")) << "\" RECIPIENT=\""
        << AttributeText(GetAttribute("RECIPIENT")) << "\"/>\n";
}
