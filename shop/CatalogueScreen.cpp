/*
 * Turns a page's catalogue reference into a grid of product cards and keeps the product list
 * behind it. Initialise takes over the data partner it finds, LoadProducts swaps the children for
 * those of the data file, and InitialiseProducts readies them one by one. Resize sets the card
 * offsets and addPlace_, which Display and HitTest rely on, so layout must come before drawing or
 * clicking. New products go in through a recorded command; TakeProduct and PutProduct pass
 * ownership out of and into the list.
 */
#include "shop/CatalogueScreen.h"

#include "elements/TextEditor.h"
#include "model/AppServices.h"
#include "model/DataLoader.h"
#include "model/FileNames.h"
#include "model/FileText.h"
#include "model/LifeLog.h"
#include "model/LoadError.h"
#include "model/PageDocument.h"
#include "model/PageView.h"
#include "model/SiteHistory.h"
#include "platform/CDC.h"
#include "platform/Log.h"
#include "platform/Modal.h"
#include "platform/ProgressText.h"
#include "platform/ResourcePicture.h"
#include "publish/look/ShopLook.h"
#include "shop/ProductListCommand.h"
#include "shop/ProductScreen.h"

#include <QDir>
#include <QFileInfo>
#include <QPixmap>
#include <QPointer>
#include <QWidget>
#include <algorithm>

namespace {

const char kCatalogueFile[] = "CatalogueData.xml";
// At a ratio above 1 its sharper copy, carrying that ratio.
QPixmap AddPicture(qreal ratio = 1) {
    return platform::ResourcePicture(QStringLiteral(":/bitmaps/catalogue-add-product.png"), ratio);
}

} // namespace

CCatalogueScreen::CCatalogueScreen() {
    LogConstructed("CCatalogueScreen", this);
}

CCatalogueScreen::~CCatalogueScreen() {
    LogDestructed("CCatalogueScreen", this);
}

void CCatalogueScreen::Initialise(IPageDocument* document) {
    platform::WriteLog("CATALOGUE initialising");
    LogAttributes("PRODUCT - Initialising - ");
    x_ = 0;
    y_ = 0;
    selected_ = false;
    minWidth_ = 10;
    minHeight_ = 10;
    width_ = GridWidth();
    height_ = 100;
    if (GetAttribute("DATASOURCE").empty())
        return;

    platform::WriteLog("CATALOGUE initialising has datasource");
    auto* partner = dynamic_cast<CLayoutScreen*>(FindDataPartner(document));
    // Without the second test a catalogue that found itself would take its own children and then
    // delete itself.
    if (!partner || partner == this) {
        platform::WriteLog(" CATALOGUE No partner so must be created not loaded");
        // These two attributes are what GenerateXML writes, so the page gets its reference to the
        // data file although there are no products to read yet.
        SetAttribute("NAME", GetAttribute("DATASOURCE"));
        SetAttribute("VALUE", kCatalogueFile);
        return;
    }
    MergeAttributes(partner->GetAttributes());
    LogAttributes("CATALOGUE - Merging Attributes - new values - addr: ");
    // The products move over first and the partner's list is emptied, so that deleting the partner
    // cannot take them with it.
    children_.AddHeadList(partner->GetChildren());
    partner->RemoveAllChildren();
    partner->Delete(nullptr);
    platform::WriteLog("CATALOGUE found, merged with and deleted partner.");
    if (!GetAttribute("VALUE").empty()) {
        platform::WriteLog("CATALOGUE - Has value - must be from data sheet");
        if (!LoadProducts())
            return;
    }
    // The products came from another element that no longer exists. Each gets this one as its
    // parent before the first is initialised.
    for (CScreen* child : children_.DocumentOrder())
        child->SetParent(this);
    InitialiseProducts(document);
}

void CCatalogueScreen::InitialiseProducts(IPageDocument* document) {
    // Thousands of products take a while: the status bar counts them. The
    // page itself is drawn once made, so its view is left out meanwhile.
    IPageView* view = document ? document->GetFirstView() : nullptr;
    // Guarded: a message shown while a product is made runs posted work.
    const QPointer<QWidget> page = view ? view->GetWindow() : nullptr;
    platform::CProgressText progress(page ? page->window() : nullptr); // the main window
    const bool pageUpdates = page && page->updatesEnabled();
    if (page)
        page->setUpdatesEnabled(false);
    // A copy of the list, since initialising one product may take others out of it. Contains is
    // asked before a pointer is used, because its product may be gone. The count goes on
    // regardless: if the second of three was consumed, the bar shows 1 of 3, then 3 of 3.
    const std::vector<CScreen*> products = children_.DocumentOrder();
    int made = 0;
    for (CScreen* child : products) {
        ++made;
        if (!children_.Contains(child))
            continue; // a data partner that an earlier one consumed
        progress.Show(QString("Reading products: %1 of %2").arg(made).arg(products.size()));
        child->Initialise(document);
    }
    if (page)
        page->setUpdatesEnabled(pageUpdates);
}

bool CCatalogueScreen::LoadProducts() {
    const std::string file = GetAttribute("VALUE");
    // The name comes from a page file: only a file of the site folder is read.
    if (!IsPlainFileName(file)) {
        platform::MessageBox("Problem parsing catalogue file.");
        return false;
    }
    QString path = QDir(QString::fromStdString(App().GetSiteFilesFolder()))
                       .filePath(QString::fromStdString(file));
    const QString recovered = QDir(QString::fromStdString(App().GetRecoveredFilesFolder()))
                                  .filePath(QString::fromStdString(file));
    // A recovered copy wins over the site's own file. The folder is tested for empty because QDir
    // takes an empty path as the working directory, and a file of the same name there would be
    // read.
    if (!App().GetRecoveredFilesFolder().empty() && QFileInfo(recovered).isFile())
        path = recovered;
    platform::WriteLog("NEW CDataLoader");
    std::unique_ptr<CScreen> loaded;
    try {
        loaded = CDataLoader().Load(path.toStdString());
    } catch (const CLoadError&) {
        // The loader has told the user.
    }
    // Null both when loading failed and when the file held another kind of element. Returning here
    // leaves the present children untouched.
    auto* read = dynamic_cast<CCatalogueScreen*>(loaded.get());
    if (!read) {
        DestroyUnlessStatic(loaded.release()); // a shared element read instead stays the site's
        platform::MessageBox("Problem parsing catalogue file.");
        return false;
    }
    // What the page file held is replaced by the file's products.
    for (CScreen* child : children_.NewestFirst())
        DestroyChild(child);
    children_.RemoveAll();
    children_.AddHeadList(read->GetChildren());
    // loaded still owns the catalogue just read and destroys it on return, so the products must
    // have left its list by then.
    read->RemoveAllChildren();
    MergeAttributes(read->GetAttributes());
    return true;
}

void CCatalogueScreen::GenerateXML(std::ostream& out) {
    platform::WriteLog("CATALOGUE - GenerateXML");
    out << "<CATALOGUE NAME=\"" << AttributeText(GetAttribute("NAME")) << "\" VALUE=\""
        << AttributeText(GetAttribute("VALUE")) << "\"/>\n";
}

void CCatalogueScreen::SaveXML(std::ostream& out) {
    platform::WriteLog("CATALOGUE - SaveXML");
    out << "<CATALOGUE>\n";
    // Named with its class to get past the override above, which would write only the reference.
    CContainerScreen::GenerateXML(out);
    out << "</CATALOGUE>\n";
}

int CCatalogueScreen::GridWidth() const {
    return SlotWidth();
}

int CCatalogueScreen::GetCardWidth() const {
    return shop_look::CardWidthIn(GridWidth());
}

void CCatalogueScreen::Display(platform::CDC& dc, int x, int y) {
    // Thousands of cards, few of them in sight: the visible area is worked
    // out once for all of them.
    const std::optional<QRectF> visible = dc.VisibleArea();
    const QPoint origin(x + x_, y + y_);
    for (CScreen* child : children_.NewestFirst()) {
        // Card rectangles are relative to the catalogue, hence the shift by origin. With no
        // visible area known, every card is drawn.
        if (!visible || visible->intersects(QRectF(child->GetRect().ToQRect().translated(origin))))
            child->Display(dc, origin.x(), origin.y());
    }
    const QPixmap picture = AddPicture(dc.DevicePixelRatio());
    if (picture.isNull()) {
        platform::WriteLog("Couldn't load bitmap resource");
        return;
    }
    dc.BitBlt(x + x_ + addPlace_.x(), y + y_ + addPlace_.y(), picture);
}

// The published grid: as many cards to a row as fit, each row as tall as
// its tallest card, every card stretched to its row.
platform::Rect CCatalogueScreen::Resize() {
    platform::WriteLog(GetClassName() + "resizing");
    width_ = GridWidth();
    const int columns = shop_look::CardsPerRow(width_);
    const int step = GetCardWidth() + shop_look::kCardGap;
    const std::vector<CScreen*> products = children_.DocumentOrder();
    const QSize addSize = AddPicture().size();
    int top = 0;
    // With 3 columns and 7 products there are 8 places, in rows that begin at 0, 3 and 6; the last
    // row holds product 6 and, one step to the right, the add picture. An empty catalogue still
    // has one place. columns must be at least 1, or first would not advance.
    const std::size_t places = products.size() + 1; // the last is the add picture's
    for (std::size_t first = 0; first < places; first += static_cast<std::size_t>(columns)) {
        const std::size_t end = std::min(places, first + static_cast<std::size_t>(columns));
        int rowHeight = 0;
        for (std::size_t i = first; i < end; ++i) {
            // Null for the add picture's place and for a child that is not a product, which counts
            // with its present size and is not stretched.
            const auto* product =
                i < products.size() ? dynamic_cast<CProductScreen*>(products[i]) : nullptr;
            const int height = i == products.size() ? addSize.height()
                               : product            ? product->GetNaturalHeight()
                                                    : products[i]->GetSize().height();
            rowHeight = std::max(rowHeight, height);
        }
        for (std::size_t i = first; i < end; ++i) {
            const int left = static_cast<int>(i - first) * step;
            if (i == products.size()) {
                addPlace_ = QRect(QPoint(left, top), addSize);
                continue;
            }
            products[i]->SetOffset(left, top);
            if (auto* product = dynamic_cast<CProductScreen*>(products[i]))
                product->StretchTo(rowHeight);
        }
        top += rowHeight + shop_look::kCardGap;
    }
    // Each row added a gap below it, and the last one is taken off again: rows of 100 and 80 with
    // a gap of 10 bring top to 200 and the height to 190.
    height_ = std::max(minHeight_, top - shop_look::kCardGap);
    return GetRect();
}

CScreen* CCatalogueScreen::HitTest(int x, int y) {
    // addPlace_ and the children's rectangles are relative to the catalogue, so the point is
    // shifted once for both tests.
    const int ownX = x - x_;
    const int ownY = y - y_;
    if (addPlace_.contains(ownX, ownY))
        return this; // a click adds a product
    CScreen* found = nullptr;
    children_.FindNewest([&](CScreen* child) {
        if (child->GetRect().Contains(ownX, ownY))
            found = child->HitTest(ownX, ownY);
        return found != nullptr;
    });
    return found;
}

void CCatalogueScreen::AddNewProduct() {
    platform::WriteLog("NEW CDataLoader");
    auto product = std::make_unique<CProductScreen>();
    product->SetParent(this);
    product->Initialise(GetDocument());
    // Initialise leaves the outcome in the attributes. The product is not in the list yet, so
    // returning destroys it and records nothing.
    if (product->GetAttribute("CANCELLED") == "TRUE" || product->GetAttribute("DELETED") == "TRUE")
        return; // the catalogue stays as it was
    RecordChange(GetMainFrame(), std::make_unique<CProductListCommand>(*this, std::move(product)));
}

std::unique_ptr<CProductScreen> CCatalogueScreen::TakeProduct(CProductScreen& product, int& index) {
    const std::vector<CScreen*> products = children_.DocumentOrder();
    const auto found = std::find(products.begin(), products.end(), &product);
    // Counted before the removal, so that it fits PutProduct: taking B out of A, B, C gives 1, and
    // putting it back at 1 restores the order. The product must be in the list.
    index = static_cast<int>(found - products.begin());
    CTextEditor::HandBackFrom(GetView(), product);
    children_.Remove(&product);
    product.SetParent(nullptr);
    if (IPageDocument* document = GetDocument())
        document->MarkModified();
    // Its click box may be what is being clicked: the page is laid out after.
    if (IPageView* view = GetView())
        view->PostRelayout();
    return std::unique_ptr<CProductScreen>(&product);
}

int CCatalogueScreen::IndexOfProduct(const CProductScreen& product) const {
    const std::vector<CScreen*> products = children_.DocumentOrder();
    const auto found = std::find(products.begin(), products.end(), &product);
    return found == products.end() ? -1 : static_cast<int>(found - products.begin());
}

void CCatalogueScreen::PutProduct(std::unique_ptr<CProductScreen> product, int index) {
    CProductScreen& shown = *product;
    shown.SetParent(this);
    shown.Resize();
    children_.InsertAt(static_cast<std::size_t>(index), product.release());
    if (IPageDocument* document = GetDocument())
        document->MarkModified();
    platform::WriteLog("NEW CNotification");
    Notify(std::make_unique<CNotification>(platform::Rect{}, true));
}
