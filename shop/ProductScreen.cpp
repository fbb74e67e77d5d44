#include "shop/ProductScreen.h"

#include "elements/ClickBoxScreen.h"
#include "elements/ImageScreen.h"
#include "elements/TextScreen.h"
#include "model/CellScreen.h"
#include "model/DetailsCommand.h"
#include "model/FileText.h"
#include "model/LifeLog.h"
#include "model/PageDocument.h"
#include "model/PageWidths.h"
#include "model/SiteHistory.h"
#include "platform/CDC.h"
#include "platform/Log.h"
#include "platform/Modal.h"
#include "publish/look/ShopLook.h"
#include "shop/CatalogueScreen.h"
#include "shop/ProductDialog.h"
#include "shop/ProductListCommand.h"
#include "shop/ShopDrawing.h"

#include <QFontInfo>
#include <QLocale>
#include <QString>
#include <algorithm>

namespace {

const char kPound[] = "\xc2\xa3";
const char kOrderCode[] = "Order code: ";

// The parts' rows, in the order the catalogue file keeps them.
enum Row { kCodeRow, kNameRow, kImageRow, kDescriptionRow, kClickBoxRow, kPriceRow, kRows };

// From the card's edge to its inside: the padding and the line round it.
constexpr int kCardInset = shop_look::kCardPadding + shop_look::kCardBorder;
// Under the description, a paragraph's margin (the browser's 1em).
constexpr int kParagraphGap = 16;
// Above the click box, which the editor shows under the published card.
constexpr int kClickBoxGap = 8;
const char kDuplicateCode[] = "This code has already been assigned to another product in your "
                              "catalogue.\nPlease enter a replacement code.";

// Codes made for products entered without one, counted from 0 in every run.
int& CodeCounter() {
    // Not saved anywhere, so a later run can make a code that a read product already has;
    // RunDialog() checks made-up codes like typed ones.
    static int counter = 0;
    return counter;
}

QString DecimalPoint() {
    return QLocale().decimalPoint();
}

// Whole pence with at least three digits, as PRICE keeps them: 999, 050, 1000.
std::string PenceText(qint64 pence) {
    // 5 becomes "005", so that a digit for the pounds is left once the last two are split off as
    // pence.
    return QString::number(pence).rightJustified(3, '0').toStdString();
}

// The pence of a PRICE read from a file; what is not a count of pence is none.
qint64 ReadPence(const std::string& price) {
    const QString text = QString::fromStdString(price);
    bool ok = false;
    const qint64 pence = text.toLongLong(&ok);
    // toLongLong() accepts a sign, so "-5" would parse; the digit test turns it into 0. Empty or
    // overflowing text already fails through ok.
    const bool digitsOnly =
        std::all_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); });
    return ok && digitsOnly ? pence : 0;
}

// Gives a part both its names: SWAPNAME holds the one for the file, NAME the one used while the
// site is open.
void Name(CScreen& part, const std::string& genericName, const std::string& ownName) {
    part.SetAttribute("SWAPNAME", genericName);
    part.SetAttribute("NAME", ownName);
    part.SetAttribute("DATASOURCE", ownName);
}

// Leaves SWAPNAME as it is, since the name in the file does not change with the code. A null part
// is passed over, which lets EditCells() pass on a failed search.
void Rename(CScreen* part, const std::string& ownName) {
    if (!part)
        return;
    part->SetAttribute("NAME", ownName);
    part->SetAttribute("DATASOURCE", ownName);
}

} // namespace

const char* const CProductScreen::kAddToBasket = "Add to basket";

CProductScreen::CProductScreen() {
    LogConstructed("CProductScreen", this);
}

CProductScreen::~CProductScreen() {
    LogDestructed("CProductScreen", this);
}

// "999" splits into "9" and "99" and shows as 9.99 with a point for decimals; "5" is padded to
// "005" and shows as 0.05. Text that is no count of pence shows as 0.00.
std::string CProductScreen::ShownPrice(const std::string& price) {
    const QString digits = QString::number(ReadPence(price)).rightJustified(3, '0');
    return kPound +
           (digits.left(digits.size() - 2) + DecimalPoint() + digits.right(2)).toStdString();
}

int CProductScreen::SlotWidth() const {
    return std::min(page_widths::kProductCard, std::max(1, width_ - 2 * kCardInset));
}

void CProductScreen::ResizeTree() {
    // The grid decides the card's width, before its parts fit into it: a
    // phone's one column is wider than a desktop's card.
    if (const auto* catalogue = dynamic_cast<const CCatalogueScreen*>(parent_))
        width_ = catalogue->GetCardWidth();
    // The card's picture fits it anew; its texts follow as the parts are placed.
    if (CCellScreen* picture = GetCell(0, kImageRow))
        picture->ResizeTree();
    CTableScreen::ResizeTree();
}

platform::Rect CProductScreen::Resize() {
    naturalHeight_ = PlaceParts(0);
    height_ = naturalHeight_;
    return GetRect();
}

void CProductScreen::StretchTo(int height) {
    height_ = PlaceParts(height);
}

int CProductScreen::PlaceParts(int height) {
    const int inner = std::max(1, width_ - 2 * kCardInset);
    int y = kCardInset;
    const auto put = [&](int row, int above, int below) {
        CCellScreen* cell = GetCell(0, row);
        if (!cell)
            return;
        // The texts wrap at the card's width, which the grid may have changed.
        if (row != kImageRow) {
            for (CScreen* part : cell->GetChildren().DocumentOrder()) {
                if (auto* text = dynamic_cast<CTextScreen*>(part))
                    text->FitWidth(inner);
            }
        }
        cell->Resize();
        // The picture stands in the middle, the texts take the card's width.
        const int width = row == kImageRow ? std::min(inner, cell->GetSize().width()) : inner;
        // A text's lines stand where the published card has them; the room
        // the editor leaves round them lies over the spacing.
        const int room = row == kImageRow ? 0 : CTextLayout::kMargin;
        cell->SetOffset(kCardInset + (inner - width) / 2, y + above - room);
        cell->SetSize(width, cell->GetSize().height());
        y += above + cell->GetSize().height() - 2 * room + below;
    };
    put(kImageRow, 0, 0);
    put(kNameRow, shop_look::kNameMarginTop, shop_look::kNameMarginBottom);
    put(kCodeRow, 0, 0);
    put(kPriceRow, shop_look::kPriceMargin, shop_look::kPriceMargin);
    put(kDescriptionRow, 0, kParagraphGap);

    // The foot: the button, the line that tells a visitor the product went
    // into the basket, then the click box; a taller card moves it down.
    // The same for every card: measured once, as thousands are laid out.
    static const QSize button = shop_drawing::ButtonSize(kAddToBasket);
    static const int added =
        shop_look::kAddedMarginTop +
        static_cast<int>(
            std::lround(shop_look::kAddedLines *
                        QFontInfo(CTextLayout::Font(CTextLayout::Style::Body)).pixelSize()));
    CCellScreen* clickBox = GetCell(0, kClickBoxRow);
    if (clickBox)
        clickBox->Resize();
    const int clickBoxHeight = clickBox ? clickBox->GetSize().height() : 0;
    const int foot = button.height() + added + kClickBoxGap + clickBoxHeight + kCardInset;
    const int natural = y + foot;
    const int top = std::max(height, natural) - foot;
    // A card's button takes its width, as the published column stretches it.
    button_ = QRect(kCardInset, top, inner, button.height());
    if (clickBox)
        clickBox->SetOffset(kCardInset, top + button.height() + added + kClickBoxGap);
    return std::max(height, natural);
}

CScreen* CProductScreen::HitTest(int x, int y) {
    const int ownX = x - x_;
    const int ownY = y - y_;
    if (!platform::Rect{0, 0, width_, height_}.Contains(ownX, ownY))
        return nullptr;
    for (CCellScreen* cell : CellsByRow()) {
        if (cell->GetRect().Contains(ownX, ownY))
            return cell->HitTest(ownX, ownY);
    }
    return this;
}

void CProductScreen::Display(platform::CDC& dc, int x, int y) {
    const QRect card(x + x_, y + y_, width_, height_);
    // A catalogue holds thousands of products, few of them in sight.
    if (!dc.MayShow(platform::Rect::FromQRect(card)))
        return;
    const shop_drawing::Colours colours = shop_drawing::ColoursOf(GetMainFrame());
    shop_drawing::DrawCard(dc.Painter(), card, colours);
    shop_drawing::DrawButton(dc.Painter(), button_.translated(card.topLeft()), kAddToBasket,
                             colours, true);
    CTableScreen::Display(dc, x, y);
}

void CProductScreen::Initialise(IPageDocument* document) {
    platform::WriteLog("Product initialise");
    minWidth_ = 10;
    minHeight_ = 10;
    const auto* catalogue = dynamic_cast<const CCatalogueScreen*>(parent_);
    width_ = catalogue ? catalogue->GetCardWidth() : shop_look::CardWidthIn(page_widths::kPage);
    height_ = 100;
    platform::WriteLog("PRODUCT - Initialising - \ndatasource: " + GetAttribute("DATASOURCE") +
                       "\nname: " + GetAttribute("NAME") + "\nvalue: " + GetAttribute("VALUE"));
    // The outcome of this showing only: an undone deletion brings the mark back.
    SetAttribute("CANCELLED", "");
    SetAttribute("DELETED", "");
    if (GetAttribute("EDIT") == "TRUE") {
        platform::WriteLog("PRODUCT being edited NOT initialised");
        EditInDialog(document);
        return;
    }
    x_ = 0;
    y_ = 0;
    selected_ = false;
    const std::string oldName = GetAttribute("NAME");
    SetAttribute("OLDNAME", oldName);
    const bool showDialog = oldName.empty();
    if (showDialog) {
        Details entered;
        const Outcome outcome = RunDialog(document, false, entered);
        if (outcome != Outcome::Entered) {
            SetAttribute(outcome == Outcome::Cancelled ? "CANCELLED" : "DELETED", "TRUE");
            return;
        }
        SetAttribute("NAME", entered.code);
        SetAttribute("OLDNAME", entered.code);
        shownName_ = entered.name;
        // PRICE comes from the amount, never from the shown text, whose
        // decimal point depends on the user's locale.
        SetPrice(entered.price);
        BuildCells(document, true);
        return;
    }
    shownPrice_ = ReadPence(GetAttribute("PRICE")) * 100;
    BuildCells(document, false);
}

// Changes no details itself: both sets go to a command, so that the edit can be undone. The old
// details are read first, as the command needs them for undo.
void CProductScreen::EditInDialog(IPageDocument* document) {
    const Details before = GetDetails();
    Details entered;
    switch (RunDialog(document, true, entered)) {
    case Outcome::Cancelled:
        SetAttribute("CANCELLED", "TRUE");
        return;
    case Outcome::Deleted:
        SetAttribute("DELETED", "TRUE");
        // Without a catalogue as parent there is no list to take the product from, and only the
        // DELETED mark is left.
        if (auto* catalogue = dynamic_cast<CCatalogueScreen*>(parent_))
            RecordChange(GetMainFrame(), std::make_unique<CProductListCommand>(*catalogue, *this));
        return;
    case Outcome::Entered:
        // An OK that changed nothing adds no step to the history.
        if (entered != before)
            RecordChange(GetMainFrame(), std::make_unique<CDetailsCommand<CProductScreen>>(
                                             "Edit Product", *this, before, entered));
        return;
    }
}

// Goes through Initialise() with EDIT set, so the menu and the click box share one path and leave
// the same marks.
void CProductScreen::Edit() {
    SetAttribute("EDIT", "TRUE");
    Initialise(GetDocument());
}

void CProductScreen::DeleteAsked() {
    auto* catalogue = dynamic_cast<CCatalogueScreen*>(parent_);
    // The question falls back to the code when the product has no name, as the dialog's own delete
    // button does.
    if (!catalogue ||
        !CProductDialog::ConfirmDelete(shownName_.empty() ? ReadAttribute("NAME") : shownName_))
        return;
    RecordChange(GetMainFrame(), std::make_unique<CProductListCommand>(*catalogue, *this));
}

CScreen* CProductScreen::GetClickBox() {
    return FindObject(GetAttribute("NAME") + "clickbox");
}

CProductScreen::Details CProductScreen::GetDetails() const {
    return {ReadAttribute("NAME"), shownName_, shownPrice_};
}

// Used for both directions of an edit. The old code must be read before NAME is overwritten,
// because the parts are still named after it, and the price must be set before EditCells() shows
// PRICE.
void CProductScreen::ApplyDetails(const Details& details) {
    const std::string oldName = GetAttribute("NAME");
    SetAttribute("OLDNAME", oldName);
    SetAttribute("NAME", details.code);
    shownName_ = details.name;
    SetPrice(details.price);
    EditCells(oldName);
    if (IPageDocument* document = GetDocument())
        document->MarkModified();
}

// Keeps the two forms of the price in step: 99900 is stored as it is and written to PRICE as
// "999". The division drops any fraction of a penny.
void CProductScreen::SetPrice(qint64 price) {
    shownPrice_ = price;
    SetAttribute("PRICE", PenceText(price / 100));
}

// Codes are compared as the shop shows them, without the spaces around
// them: "A100 " beside "A100" would be one product to a visitor.
bool CProductScreen::CodeTakenByAnother(const CScreen& root, const std::string& code,
                                        bool editing) const {
    const QString wanted = QString::fromStdString(code).trimmed();
    return root.AnyInTree([&](const CScreen& each) {
        const auto* product = dynamic_cast<const CProductScreen*>(&each);
        // During an edit the product itself is skipped, or keeping its own code would count as a
        // clash.
        if (!product || (editing && product == this))
            return false;
        return QString::fromStdString(product->ReadAttribute("NAME")).trimmed() == wanted;
    });
}

// One dialog object serves every round of the loop, so after a clash it opens again with the name,
// code and price just accepted rather than the product's old ones.
CProductScreen::Outcome CProductScreen::RunDialog(IPageDocument* document, bool editing,
                                                  Details& entered) {
    platform::WriteLog("PRODUCT starting editor");
    CProductDialog dialog;
    dialog.SetCode(GetAttribute("NAME"));
    dialog.SetName(shownName_);
    dialog.SetPrice(shownPrice_);
    for (;;) {
        if (dialog.DoModal() != 1) {
            platform::WriteLog("PRODUCT Initialise CANCELLED");
            return Outcome::Cancelled;
        }
        // Must come before the empty-code test: a deletion clears the code, and the product would
        // otherwise be given a new one and count as entered.
        if (dialog.IsDeleteRequested()) {
            platform::WriteLog("PRODUCT Initialise DELETED");
            return Outcome::Deleted;
        }
        std::string code = dialog.GetCode();
        if (code.empty()) {
            // The first is "product0". The number is used up even if the code then clashes, and
            // SetCode() puts it in the box for the next showing.
            code = "product" + std::to_string(CodeCounter()++);
            dialog.SetCode(code);
        }
        // Without a document or page root there is nothing to compare with, and the code is
        // accepted.
        CScreen* root = document ? document->GetPageRoot() : nullptr;
        if (root && CodeTakenByAnother(*root, code, editing)) {
            platform::MessageBox(kDuplicateCode);
            continue;
        }
        entered = {code, dialog.GetName(), dialog.GetPrice()};
        return Outcome::Entered;
    }
}

CTextScreen* CProductScreen::NewPart(bool readOnly) {
    platform::WriteLog("NEW CTextScreen");
    auto* text = new CTextScreen;
    if (readOnly)
        text->SetReadOnly();
    return text;
}

// Parts read from a file still carry their generic names, so "image" is matched as it stands,
// together with the part's type. The type test is what lets BuildCells() use static_cast on the
// result.
CScreen* CProductScreen::TakeReadPart(const std::string& genericName, bool isText) {
    for (CScreen* child : children_.DocumentOrder()) {
        const bool rightKind = isText ? dynamic_cast<CTextScreen*>(child) != nullptr
                                      : dynamic_cast<CImageScreen*>(child) != nullptr;
        if (rightKind && child->GetAttribute("NAME") == genericName) {
            // Once out of children_ the part escapes the clearing at the end of BuildCells() and
            // can go into a cell.
            children_.Remove(child);
            return child;
        }
    }
    // A file that lacks the part gets an empty one.
    if (isText)
        return NewPart(false);
    return new CImageScreen;
}

void CProductScreen::BuildCells(IPageDocument* document, bool dialogShown) {
    const std::string name = GetAttribute("NAME");
    // Drawn on the card's soft background, as the published card shows them.
    const auto look = [](CTextLayout::Style style, int textMix = 100) {
        return CTextScreen::Look{style, shop_look::kSoftMix, textMix};
    };
    const auto cell = [this](int row, CScreen* part) {
        platform::WriteLog("PRODUCT Init - NEW CCellScreen");
        auto made = std::make_unique<CCellScreen>();
        made->AddChild(part, false);
        PlaceCell(std::move(made), 0, row);
    };

    CTextScreen* code = NewPart(true);
    Name(*code, "code", name + "code");
    code->SetText(kOrderCode + name);
    code->SetLook(look(CTextLayout::Style::ProductCode, shop_look::kMutedMix));

    auto* shortname =
        dialogShown ? NewPart(true) : static_cast<CTextScreen*>(TakeReadPart("shortname", true));
    shortname->SetReadOnly();
    Name(*shortname, "shortname", name + "shortname");
    if (!dialogShown)
        shownName_ = shortname->GetText();
    shortname->SetText(shownName_);
    shortname->SetLook(look(CTextLayout::Style::ProductName));

    platform::WriteLog("NEW CImageScreen");
    auto* image =
        dialogShown ? new CImageScreen : static_cast<CImageScreen*>(TakeReadPart("image", false));
    if (dialogShown || image->GetAttribute("SRC").empty())
        image->SetPlaceholder(CImageScreen::kSampleProduct);
    Name(*image, "image", name + "image");

    CTextScreen* description =
        dialogShown ? NewPart(false) : static_cast<CTextScreen*>(TakeReadPart("description", true));
    if (dialogShown)
        description->SetText(kDescriptionPrompt);
    // Typed over at the first click while it still says so; never saved.
    description->SetAttribute("DEFAULTTEXT", kDescriptionPrompt);
    Name(*description, "description", name + "description");
    description->SetLook(look(CTextLayout::Style::Body));

    platform::WriteLog("NEW CClickBoxScreen");
    auto* clickBox = new CClickBoxScreen;
    Rename(clickBox, name + "clickbox");

    CTextScreen* price = NewPart(true);
    Name(*price, "price", name + "price");
    price->SetText(ShownPrice(GetAttribute("PRICE")));
    price->SetLook(look(CTextLayout::Style::ProductPrice));

    cell(kCodeRow, code);
    cell(kNameRow, shortname);
    cell(kImageRow, image);
    cell(kDescriptionRow, description);
    cell(kClickBoxRow, clickBox);
    cell(kPriceRow, price);

    // Each part is made at the card's inside width, then placed in the card.
    const int inner = std::max(5, width_ - 2 * kCardInset);
    constexpr int kRowHeight = 20;
    SetEvenGrid(kRows, 1, inner, kRowHeight);
    for (int r = 0; r < kRows; ++r)
        GetCell(0, r)->InitWithDataSource(document,
                                          {0, r * kRowHeight, inner, (r + 1) * kRowHeight}, r, 0);
    Resize();

    // Whatever else the file held with the product has no place in it.
    for (CScreen* child : children_.NewestFirst())
        DestroyChild(child);
    children_.RemoveAll();
}

void CProductScreen::EditCells(const std::string& oldName) {
    const std::string name = GetAttribute("NAME");
    const auto text = [&](const std::string& part) {
        return dynamic_cast<CTextScreen*>(FindObject(oldName + part));
    };
    CTextScreen* code = text("code");
    CTextScreen* shortname = text("shortname");
    CScreen* image = FindObject(oldName + "image");
    CTextScreen* description = text("description");
    CTextScreen* price = text("price");

    Rename(code, name + "code");
    Rename(shortname, name + "shortname");
    Rename(image, name + "image");
    Rename(description, name + "description");
    Rename(price, name + "price");
    if (code) {
        code->SetText(kOrderCode + name);
        code->ReloadEditor();
    }
    if (shortname) {
        shortname->SetText(shownName_);
        shortname->ReloadEditor();
    }
    if (price) {
        price->SetText(ShownPrice(GetAttribute("PRICE")));
        price->ReloadEditor();
    }
}

// Its own inverse: a second call restores the names. DATASOURCE is not exchanged and keeps the
// name built from the code.
void CProductScreen::SwapNames() {
    for (CCellScreen* cell : CellsByRow()) {
        for (CScreen* part : cell->GetChildren().DocumentOrder()) {
            const std::string name = part->GetAttribute("NAME");
            part->SetAttribute("NAME", part->GetAttribute("SWAPNAME"));
            part->SetAttribute("SWAPNAME", name);
        }
    }
}

// The two SwapNames() calls must stay paired around the writing. In between, the parts answer to
// generic names, and without the second call EditCells() would no longer find them by code.
void CProductScreen::GenerateXML(std::ostream& out) {
    SwapNames();
    platform::WriteLog("PRODUCT - GenerateXML");
    out << "<PRODUCT NAME=\"" << AttributeText(GetAttribute("NAME")) << "\" PRICE=\""
        << AttributeText(GetAttribute("PRICE")) << "\" CURRENCY=\"POUNDS\">\n";
    for (CCellScreen* cell : CellsByRow())
        cell->GenerateXML(out);
    out << "</PRODUCT>\n";
    SwapNames();
}
