/*
 * Implements the basket element of a shop page: its loading, the dialog for its order details and
 * its XML. The attributes are what is saved; GetDetails and ApplyDetails translate between them
 * and the Details that the dialog and the recorded change work with. Initialise must run before
 * details can be edited, since it creates the dialog, and it does so only for a basket with a
 * DATASOURCE.
 */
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
#include "shop/Price.h"

#include <algorithm>

namespace {

// POSTAGE as whole pence; anything else (a hand-edited file) is no charge.
long long PostagePence(const std::string& stored) {
    // Any 18 digits fit a long long, so std::stoll cannot go out of range; longer text counts as
    // no charge. "350" gives 350 pence, while "3.50" and "-5" give 0 because of the point and the
    // sign.
    if (stored.empty() || stored.size() > 18 ||
        !std::all_of(stored.begin(), stored.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return 0;
    return std::min<long long>(std::stoll(stored), shop::kMostPence);
}

} // namespace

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
    // A copy for the log line alone; the basket gets the attributes as they came.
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
    // The test against this keeps the basket from deleting itself. A partner of another type comes
    // out of the dynamic_cast as null and is treated as not found.
    if (partner && partner != this) {
        // Merged while the partner still exists; the dialog is then filled from the merged
        // attributes.
        MergeAttributes(partner->GetAttributes());
        partner->Delete(nullptr);
        platform::WriteLog("BASKET found data partner, merged and deleted it");
        dialog_ = std::make_unique<CECommerceDialog>();
        FillDialog(GetDetails());
        return;
    }
    platform::WriteLog(
        "BASKET - Initialise - couldn't find data partner - must be created not loaded");
    // Set before the dialog is shown, so that they remain when the user cancels it.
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
    // Only the dialog gets this suggestion. RECIPIENT stays empty until details are applied, so
    // after a cancel it is offered anew at the next opening.
    if (GetAttribute("RECIPIENT").empty()) {
        // Orders go to the site's own host at the hosting service.
        dialog_->SetAddress("orders@" + App().GetSiteName() + "." +
                            platform::GetHostingDomain().toStdString());
    }
    if (dialog_->DoModal() != 1)
        return std::nullopt;
    return Details{dialog_->GetCompanyName(), dialog_->GetAddress(), dialog_->GetPayPal(),
                   dialog_->GetPostage()};
}

// Hands over the details before and after as one change, and only when they differ, so OK without
// an edit records nothing.
void CBasketScreen::EditECommerceDetails() {
    const Details before = GetDetails();
    const std::optional<Details> entered = AskDetails();
    if (entered && *entered != before)
        RecordChange(GetMainFrame(), std::make_unique<CDetailsCommand<CBasketScreen>>(
                                         "Edit E-Commerce Details", *this, before, *entered));
}

CBasketScreen::Details CBasketScreen::GetDetails() const {
    return {ReadAttribute("COMPANYNAME"), ReadAttribute("RECIPIENT"),
            ReadAttribute("PAYPAL") == "TRUE", PostagePence(ReadAttribute("POSTAGE"))};
}

// Needs dialog_: Initialise creates it just before calling, and ApplyDetails tests for it.
void CBasketScreen::FillDialog(const Details& details) {
    dialog_->SetCompanyName(details.companyName);
    dialog_->SetAddress(details.orderAddress);
    dialog_->SetPayPal(details.payPal);
    dialog_->SetPostage(details.postagePence);
}

void CBasketScreen::ApplyDetails(const Details& details) {
    SetAttribute("COMPANYNAME", details.companyName);
    SetAttribute("RECIPIENT", details.orderAddress);
    // Written only when set, so a basket without them keeps its old line.
    SetAttribute("PAYPAL", details.payPal ? "TRUE" : "");
    // No charge is stored as empty text, which PostagePence reads back as 0.
    SetAttribute("POSTAGE", details.postagePence > 0 ? std::to_string(details.postagePence) : "");
    // Keeps the dialog in step, so that it next opens with the details now applied.
    if (dialog_)
        FillDialog(details);
    if (IPageDocument* document = GetDocument())
        document->MarkModified();
}

void CBasketScreen::GenerateXML(std::ostream& out) {
    platform::WriteLog("BASKET - GenerateXML");
    out << "<BASKET NAME=\"" << AttributeText(GetAttribute("NAME")) << "\" MODE=\""
        << AttributeText(GetAttribute("MODE")) << "\" VALUE=\""
        << AttributeText(GetAttribute("VALUE")) << "\" COMPANYNAME=\""
        << AttributeText(GetAttribute("COMPANYNAME")) << "\" RECIPIENT=\""
        << AttributeText(GetAttribute("RECIPIENT")) << "\"";
    // Other values are left out, matching GetDetails, which takes only "TRUE" as set.
    if (GetAttribute("PAYPAL") == "TRUE")
        out << " PAYPAL=\"TRUE\"";
    const std::string postage = GetAttribute("POSTAGE");
    // Works on the stored text, not on the number PostagePence makes of it: "0" is left out, while
    // "12x" is written back although it counts as no charge.
    if (!postage.empty() && postage != "0")
        out << " POSTAGE=\"" << AttributeText(postage) << "\"";
    out << "/>\n";
}
