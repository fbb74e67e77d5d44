/*
 * Draws a shop's basket as a still picture and keeps the shop's details in the element's
 * attributes. GetDetails parses them and ApplyDetails writes them, while the picture, its height
 * and its list of parts all come from one function, DrawBasket, so they agree. Initialise has to
 * run first: it sets the size and, for a basket with a DATASOURCE, makes the dialog that
 * AskDetails shows. An edit goes to the site's history as a command holding the details before and
 * after.
 */
#include "shop/BasketScreen.h"

#include "elements/TextLayout.h"
#include "model/AppServices.h"
#include "model/DetailsCommand.h"
#include "model/FileText.h"
#include "model/LifeLog.h"
#include "model/Notification.h"
#include "model/PageDocument.h"
#include "model/SiteHistory.h"
#include "platform/CDC.h"
#include "platform/Hosting.h"
#include "platform/Log.h"
#include "publish/look/ShopLook.h"
#include "shop/ECommerceDialog.h"
#include "shop/Price.h"
#include "shop/ProductScreen.h"
#include "shop/ShopDrawing.h"

#include <QFontInfo>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {

// POSTAGE as whole pence; anything else (a hand-edited file) is no charge.
long long PostagePence(const std::string& stored) {
    // Eighteen digits at most keep std::stoll from throwing, as eighteen nines still fit a long
    // long (about 9.22e18). "450" is 450 pence; "4.50" or "-5" fails the digit test and counts as
    // no charge.
    if (stored.empty() || stored.size() > 18 ||
        !std::all_of(stored.begin(), stored.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return 0;
    // A charge above the highest price is cut down to it, not dropped.
    return std::min<long long>(std::stoll(stored), shop::kMostPence);
}

const char kEmpty[] = "Your basket is empty.";
const char* const kColumns[] = {"Code", "Product", "Quantity", "Price", "Total"};
// Each column's share of the table's width, in per cent; the last column,
// the line's remove button, takes the rest.
const int kColumnShares[] = {14, 36, 16, 14, 14};

QFont BodyFont() {
    return CTextLayout::Font(CTextLayout::Style::Body);
}

// The font must be sized in points: pointSizeF() is -1 for one sized in pixels, and scaling that
// gives no usable size.
QFont Bold(QFont font, int weight, qreal scale = 1) {
    font.setPointSizeF(font.pointSizeF() * scale);
    font.setWeight(QFont::Weight(weight));
    return font;
}

// A line of text as the stylesheet spaces it: 1.55 times its size.
int LineHeight(const QFont& font) {
    // A 16-pixel font gives 24.8, rounded to 25. QFontInfo is asked because QFont::pixelSize() is
    // -1 for a font sized in points.
    return static_cast<int>(std::lround(1.55 * QFontInfo(font).pixelSize()));
}

// The published basket as a visitor sees it, its lines to come shown empty:
// drawn with the painter at origin, or only measured without one; parts, when
// given, take its texts. Answers its height.
int DrawBasket(QPainter* painter, QPoint origin, int width, const CBasketScreen::Details& details,
               const shop_drawing::Colours& colours,
               std::vector<CBasketScreen::ShownPart>* parts = nullptr) {
    // y runs down the picture in the basket's own coordinates. The origin is added only when
    // painting, so places and height come out the same with or without a painter.
    int y = 0;
    const auto text = [&](const QRect& place, const QFont& font, const QColor& colour, int flags,
                          const QString& words) {
        // Noted before the painter is looked at, so that GetShownParts gets the texts without
        // drawing.
        if (parts)
            parts->push_back({words, place});
        if (!painter)
            return;
        painter->setFont(font);
        painter->setPen(colour);
        painter->drawText(place.translated(origin), flags | Qt::AlignVCenter, words);
    };
    const int line = LineHeight(BodyFont());

    // The empty state, in a dashed box.
    const int padding = shop_look::kBasketPadding;
    // The 2 extra pixels are the border's, one above and one below.
    const QRect box(0, y, width, 2 * padding + line + 2);
    if (painter) {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(QPen(colours.Line(), 1, Qt::DashLine));
        painter->setBrush(Qt::NoBrush);
        // Moved in by half a pixel, the one-pixel pen runs along pixel centres; otherwise
        // antialiasing would spread it over two rows.
        painter->drawRoundedRect(QRectF(box.translated(origin)).adjusted(0.5, 0.5, -0.5, -0.5),
                                 shop_look::kBasketRadius, shop_look::kBasketRadius);
        painter->restore();
    }
    text(box.adjusted(padding + 1, 0, -padding, 0), BodyFont(), colours.Muted(), Qt::AlignLeft,
         kEmpty);
    // QRect::bottom() is the last row inside the box, so the next free row is one further.
    y = box.bottom() + 1;

    // The table's head, with a line under it.
    y += shop_look::kBasketTableMargin;
    const int cell = shop_look::kBasketCellPadding;
    // The last pixel is the line under the head, which is why the texts get a height one less.
    const int rowHeight = 2 * cell + line + 1;
    int left = 0;
    for (int column = 0; column < 5; ++column) {
        // At a width of 300 the columns take 42, 108, 48, 42 and 42 pixels, 282 in all, which
        // leaves 18 for the unnamed last one.
        const int columnWidth = width * kColumnShares[column] / 100;
        // Prices and totals stand at the right of their columns.
        const int flags = column >= 3 ? Qt::AlignRight : Qt::AlignLeft;
        text(QRect(left + cell, y, columnWidth - 2 * cell, rowHeight - 1),
             Bold(BodyFont(), QFont::Bold), colours.text, flags, kColumns[column]);
        left += columnWidth;
    }
    if (painter)
        painter->fillRect(QRect(0, y + rowHeight - 1, width, 1).translated(origin), colours.Line());
    y += rowHeight + shop_look::kBasketTableMargin;

    // The delivery line and the total, at the right.
    const QString postage =
        QString::fromStdString(CProductScreen::ShownPrice(std::to_string(details.postagePence)));
    if (details.postagePence > 0) {
        y += shop_look::kDeliveryMarginTop;
        text(QRect(0, y, width, line), BodyFont(), colours.text, Qt::AlignRight,
             "Delivery: " + postage);
        y += line;
    }
    const QFont totalFont = Bold(BodyFont(), shop_look::kTotalWeight, shop_look::kTotalSize);
    y += shop_look::kTotalMarginTop;
    // No products are pictured, so the total is the delivery charge alone, or zero without one.
    text(QRect(0, y, width, LineHeight(totalFont)), totalFont, colours.text, Qt::AlignRight,
         "Total: " + postage);
    y += LineHeight(totalFont) + shop_look::kTotalMarginBottom;

    // The order's buttons, the main ones filled, in rows as they wrap.
    struct Button {
        const char* label;
        bool filled;
        bool shown;
    };
    const Button buttons[] = {{"Send order by e-mail", true, true},
                              {"Pay with PayPal", true, details.payPal},
                              {"Copy order", false, true},
                              {"Print order", false, true}};
    y += shop_look::kActionsMargin;
    int x = 0;
    int rowBottom = y;
    for (const Button& button : buttons) {
        if (!button.shown)
            continue;
        const QSize size = shop_drawing::ButtonSize(button.label);
        // Wraps only when something already stands in the row, so a button wider than the basket
        // still gets a row instead of leaving an empty one. With a gap of 8 and a width of 300,
        // buttons of 150 and 130 share a row (158 + 130 = 288) and the next wraps.
        if (x > 0 && x + size.width() > width) {
            x = 0;
            y = rowBottom + shop_look::kActionsGap;
        }
        if (parts)
            parts->push_back({button.label, QRect(QPoint(x, y), size)});
        if (painter)
            shop_drawing::DrawButton(*painter, QRect(QPoint(x, y), size).translated(origin),
                                     button.label, colours, button.filled);
        x += size.width() + shop_look::kActionsGap;
        // The tallest button ends the row, and the next row and the final height are both counted
        // from there.
        rowBottom = std::max(rowBottom, y + size.height());
    }
    return rowBottom + shop_look::kActionsMargin;
}

} // namespace

CBasketScreen::CBasketScreen() {
    LogConstructed("CBasketScreen", this);
    SetPlaceholder(kEmptyBasket);
    // Holds only until Initialise sets the real place and size.
    width_ = 10;
    height_ = 10;
    x_ = 10;
    y_ = 0;
}

CBasketScreen::~CBasketScreen() {
    LogDestructed("CBasketScreen", this);
}

CScreen* CBasketScreen::Create(const AttributeMap& tagAttributes) {
    // A copy, because operator[] adds names it does not find and the given map is const. The
    // basket itself gets the map as it came.
    AttributeMap attributes = tagAttributes;
    platform::WriteLog("NEW CBasketScreen");
    platform::WriteLog("BASKET - Creating \ndatasource: " + attributes["DATASOURCE"] +
                       "\nname: " + attributes["NAME"] + "\nvalue: " + attributes["VALUE"]);
    auto* basket = new CBasketScreen;
    basket->SetAttributes(tagAttributes);
    return basket;
}

// Ends in one of three ways: without a DATASOURCE the basket stays 300 by 150 and has no dialog;
// with a data partner it takes over the stored attributes; with none it is new, gets default
// attributes and asks the user for the details.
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
    // The search may answer this very basket, which must not be deleted. The partner's attributes
    // are merged first, as they are out of reach once it is gone.
    if (partner && partner != this) {
        MergeAttributes(partner->GetAttributes());
        partner->Delete(nullptr);
        platform::WriteLog("BASKET found data partner, merged and deleted it");
        // Made before FillDialog, which uses dialog_ without a check.
        dialog_ = std::make_unique<CECommerceDialog>();
        FillDialog(GetDetails());
        Measure();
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
    // Cancel leaves the new basket on the page without details, so it is measured either way.
    Measure();
}

void CBasketScreen::Measure() {
    // The width comes first: it decides how the buttons wrap, and so the height.
    width_ = SlotWidth();
    height_ = DrawBasket(nullptr, {}, width_, GetDetails(), {});
}

std::vector<CBasketScreen::ShownPart> CBasketScreen::GetShownParts() const {
    std::vector<ShownPart> parts;
    // Walks the same layout as Display at the width last measured, so places match what is drawn.
    DrawBasket(nullptr, {}, width_, GetDetails(), {}, &parts);
    return parts;
}

void CBasketScreen::Display(platform::CDC& dc, int x, int y) {
    if (!dc.MayShow({x + x_, y + y_, x + x_ + width_, y + y_ + height_}))
        return;
    DrawBasket(&dc.Painter(), QPoint(x + x_, y + y_), width_, GetDetails(),
               shop_drawing::ColoursOf(GetMainFrame()));
}

std::optional<CBasketScreen::Details> CBasketScreen::AskDetails() {
    if (!dialog_)
        return std::nullopt; // a basket without DATASOURCE has no details to edit
    // Only proposed in the dialog: RECIPIENT stays empty unless the user accepts.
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

void CBasketScreen::EditECommerceDetails() {
    // Read before the dialog opens, as the state to go back to. Cancel, or OK with nothing
    // changed, adds no step to the history.
    const Details before = GetDetails();
    const std::optional<Details> entered = AskDetails();
    if (entered && *entered != before)
        RecordChange(GetMainFrame(), std::make_unique<CDetailsCommand<CBasketScreen>>(
                                         "Edit E-Commerce Details", *this, before, *entered));
}

CBasketScreen::Details CBasketScreen::GetDetails() const {
    // PAYPAL must be exactly "TRUE"; other text counts as off.
    return {ReadAttribute("COMPANYNAME"), ReadAttribute("RECIPIENT"),
            ReadAttribute("PAYPAL") == "TRUE", PostagePence(ReadAttribute("POSTAGE"))};
}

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
    SetAttribute("POSTAGE", details.postagePence > 0 ? std::to_string(details.postagePence) : "");
    // Brings the dialog up to date when the details did not come from it, so that it opens next
    // time with what the basket holds.
    if (dialog_)
        FillDialog(details);
    if (IPageDocument* document = GetDocument())
        document->MarkModified();
    // The delivery line and the PayPal button come and go with them.
    const QSize before = GetSize();
    // Has to follow the attributes, since Measure reads them back through GetDetails. The parent
    // is told only when the size has changed.
    Measure();
    if (GetSize() != before && parent_)
        parent_->Notify(std::make_unique<CNotification>(GetRect(), true));
}

void CBasketScreen::GenerateXML(std::ostream& out) {
    platform::WriteLog("BASKET - GenerateXML");
    out << "<BASKET NAME=\"" << AttributeText(GetAttribute("NAME")) << "\" MODE=\""
        << AttributeText(GetAttribute("MODE")) << "\" VALUE=\""
        << AttributeText(GetAttribute("VALUE")) << "\" COMPANYNAME=\""
        << AttributeText(GetAttribute("COMPANYNAME")) << "\" RECIPIENT=\""
        << AttributeText(GetAttribute("RECIPIENT")) << "\"";
    if (GetAttribute("PAYPAL") == "TRUE")
        out << " PAYPAL=\"TRUE\"";
    const std::string postage = GetAttribute("POSTAGE");
    // Written as stored, not as PostagePence reads it, so a hand-edited text that counts as no
    // charge is still kept in the file.
    if (!postage.empty() && postage != "0")
        out << " POSTAGE=\"" << AttributeText(postage) << "\"";
    out << "/>\n";
}
