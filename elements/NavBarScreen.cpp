/*
 * Builds, lays out, draws and saves the navigation bar of a site, whose tabs are child entries
 * that each link to a page document. Create can hand the same bar to several pages, so which tab
 * counts as current depends on the document the bar belongs to at the moment. The methods that
 * change entries drop the cached layout in laidOut_, and LayOut measures the titles again when the
 * cache no longer fits, then has PlaceTabs spread them over rows. Display draws from the offsets
 * and sizes stored in the entries, and first calls LayOut if the cache was made for another page.
 */
#include "elements/NavBarScreen.h"

#include "elements/NavBarElementScreen.h"
#include "model/AppServices.h"
#include "model/FileText.h"
#include "model/LifeLog.h"
#include "model/MainFrameServices.h"
#include "model/PageDocument.h"
#include "model/PageView.h"
#include "platform/CDC.h"
#include "platform/Log.h"

#include "publish/look/PageLook.h"
#include "publish/look/ShopLook.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace {

// A bar that was never on a page.
constexpr int kBarWidth = 640;
// A desktop's usual text size, at which the tabs are as a visitor sees them.
constexpr qreal kUsualPointSize = 10;

// Rounds to the nearest whole pixel, halves away from zero: 8.5 gives 9.
int Rounded(double pixels) {
    return static_cast<int>(std::lround(pixels));
}

// Rounded once, so that the widths worked out in PlaceTabs and the text places in Display use the
// same whole number.
const int kTabPaddingX = Rounded(page_look::kTabPaddingX);

// The name a file name gives: everything from its last ".xml" on removed.
std::string WithoutXmlExtension(const std::string& file) {
    // The search is from the end, and whatever follows the match goes too: "shop_nav.xml" gives
    // "shop_nav", and so would "shop_nav.xml.bak". A name without ".xml" comes back unchanged.
    const std::size_t at = file.rfind(".xml");
    return at == std::string::npos ? file : file.substr(0, at);
}

// The page shown: a soft background, and a line in the link colour along
// the tab's foot that follows its rounded corners.
void DrawCurrentTab(QPainter& painter, const QRect& tab, const QColor& soft, const QColor& link) {
    QPainterPath shape;
    shape.addRoundedRect(QRectF(tab), page_look::kTabRadius, page_look::kTabRadius);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Intersecting narrows the clip already set on the painter instead of replacing it, so nothing
    // is painted outside the area being drawn. The restore below brings the former clip back.
    painter.setClipPath(shape, Qt::IntersectClip);
    painter.fillRect(tab, soft);
    // QRect's bottom() is the last row inside the rectangle, hence the + 1. With a tab from 0, 30
    // high, and an underline of 3, bottom() is 29 and the line starts at 27, covering rows 27 to
    // 29.
    painter.fillRect(QRect(tab.left(), tab.bottom() + 1 - page_look::kCurrentTabUnderline,
                           tab.width(), page_look::kCurrentTabUnderline),
                     link);
    painter.restore();
}

// The titles keep the order of the entries; PlaceTabs relies on this when it looks up the measured
// widths by index.
std::vector<std::string> Titles(const std::vector<CNavBarElementScreen*>& entries) {
    std::vector<std::string> titles;
    titles.reserve(entries.size());
    for (CNavBarElementScreen* entry : entries)
        titles.push_back(entry->GetAttribute("NAME"));
    return titles;
}

} // namespace

CNavBarScreen::CNavBarScreen() {
    LogConstructed("NavBar", this);
}

CNavBarScreen::~CNavBarScreen() {
    LogDestructed("NavBar", this);
}

// May return a bar that exists already, in which case the attributes of this tag are not applied
// to it. A caller must therefore not assume that the result is new or its own.
CScreen* CNavBarScreen::Create(const AttributeMap& tagAttributes) {
    AttributeMap attributes = tagAttributes;
    const std::string value = attributes["VALUE"];
    const std::string source = attributes["DATASOURCE"];
    std::string name = attributes["NAME"];
    platform::WriteLog("NAVBAR - Create - \ndatasource: " + source + "\nname: " + name +
                       "\nvalue: " + value);
    // This has to come before the lookup below, because bars are registered under the name worked
    // out here. A tag with only DATASOURCE "shop_nav.xml" gets that as its VALUE and "shop_nav" as
    // its NAME.
    if (name.empty()) {
        attributes["VALUE"] = source;
        name = WithoutXmlExtension(source);
        attributes["NAME"] = name;
    }
    if (attributes["STATIC"] == "TRUE") {
        if (auto* shared = dynamic_cast<CNavBarScreen*>(App().GetStaticObject(name))) {
            platform::WriteLog("NAVBAR create found static obj, returning that");
            return shared;
        }
    }
    platform::WriteLog("NEW CNavBarScreen");
    auto* bar = new CNavBarScreen;
    bar->SetAttributes(attributes);
    // Every new bar is registered, whatever its STATIC says; STATIC only decides whether an
    // earlier one is looked for.
    App().SetStaticObject(name, bar);
    return bar;
}

// Never below 1, so a small system font does not shrink the tabs: 15 points give 1.5, 8 points
// give 1. pointSizeF is -1 for a font whose size was set in pixels, which also gives 1.
qreal CNavBarScreen::FontScale() {
    const qreal points = QGuiApplication::font().pointSizeF();
    return points > 0 ? std::max<qreal>(1, points / kUsualPointSize) : 1;
}

QFont CNavBarScreen::TabFont(bool current) {
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPixelSize(Rounded(page_look::kFontSize * FontScale()));
    font.setBold(current);
    return font;
}

// Taken from the regular font for all tabs, so the bold current tab is as high as the others. The
// sum is rounded up so that a line of text is not cut.
int CNavBarScreen::TabHeight() {
    const double line = TabFont(false).pixelSize() * page_look::kLineHeight;
    return std::max(page_look::kTabLeastHeight,
                    static_cast<int>(std::ceil(line + 2 * page_look::kTabPaddingY)));
}

CScreen::Margins CNavBarScreen::GetMargins() const {
    return {page_look::kTabsAbove, 0};
}

// The first test matters when the bar has no document: an entry without a page would otherwise
// match it, null against null.
bool CNavBarScreen::IsCurrent(const CNavBarElementScreen& entry) {
    return entry.GetLinkedDocument() && entry.GetLinkedDocument() == GetDocument();
}

std::vector<CNavBarElementScreen*> CNavBarScreen::Entries() const {
    std::vector<CNavBarElementScreen*> entries;
    for (CScreen* child : children_.DocumentOrder()) {
        if (auto* entry = dynamic_cast<CNavBarElementScreen*>(child))
            entries.push_back(entry);
    }
    return entries;
}

// Each call adds an entry for the document, so it is to be called once for a page, also when the
// bar is shared.
void CNavBarScreen::Initialise(IPageDocument* document) {
    platform::WriteLog("NAVBAR initialising");
    // The width the page gives its content, as its texts take it.
    minWidth_ = parent_ ? parent_->GetSize().width() : kBarWidth;
    minHeight_ = TabHeight() + page_look::kTabsBelow + page_look::kTabsLine;
    x_ = 0;
    y_ = 0;
    platform::WriteLog("NAVBAR - Initialise - addr: " + AddressText(this) +
                       "\ndatasource: " + GetAttribute("DATASOURCE") +
                       "\nname: " + GetAttribute("NAME") + "\nvalue: " + GetAttribute("VALUE"));
    // For a site called "My Shop" VALUE becomes "My_Shop_nav.xml". NAME itself stays empty;
    // WriteNavFile takes its name from VALUE.
    if (GetAttribute("NAME").empty()) {
        std::string site = App().GetSiteName();
        std::replace(site.begin(), site.end(), ' ', '_');
        SetAttribute("VALUE", site + "_nav.xml");
    }
    AddEntry(document);
}

// Without a document or page root the entry still gets made, with an empty title and the link
// ".xml".
void CNavBarScreen::AddEntry(IPageDocument* document) {
    platform::WriteLog("NEW CnavBarElementScreen");
    auto* entry = new CNavBarElementScreen;
    CScreen* page = document ? document->GetPageRoot() : nullptr;
    const std::string link = page ? page->GetAttribute("NAME") + ".xml" : std::string(".xml");
    const std::string title = page ? page->GetAttribute("TITLE") : std::string();
    entry->Setup(this, title, link, document);
    children_.AddHead(entry);
    laidOut_.reset();
    // One more tab can start a new row and make the bar higher on every page that shows it, so all
    // linked pages are asked, with none left out.
    RelayoutPages(nullptr);
}

void CNavBarScreen::RemoveEntries(const IPageDocument* document) {
    // A walk that copies nothing: a site that closes asks once a page (twice,
    // with the page's own end), and the page's entry is seldom far from the
    // newest end.
    std::vector<CNavBarElementScreen*> leaving;
    // Answering false for every child keeps the walk going to the end, so all entries of the page
    // are found. They are only collected here, since removing one would change the list under the
    // walk.
    children_.FindNewest([&](CScreen* child) {
        auto* entry = dynamic_cast<CNavBarElementScreen*>(child);
        if (entry && entry->GetLinkedDocument() == document)
            leaving.push_back(entry);
        return false;
    });
    // The entries were collected newest first, so going backwards removes the oldest first. Remove
    // only unlinks an entry; the delete after it ends its life.
    for (auto each = leaving.rbegin(); each != leaving.rend(); ++each) {
        children_.Remove(*each);
        delete *each;
        laidOut_.reset();
    }
}

void CNavBarScreen::RetitleEntries(const IPageDocument* document, const std::string& title,
                                   const std::string& link) {
    for (CNavBarElementScreen* entry : Entries()) {
        if (entry->GetLinkedDocument() != document)
            continue;
        entry->SetAttribute("NAME", title);
        entry->SetAttribute("LINK", link);
    }
    laidOut_.reset();
}

// Hands the page's entries over to the caller, who owns them until PutEntries gives them back.
// Each index is a place among all children before anything is removed, which is why the removal
// waits for a second loop.
std::vector<CNavBarScreen::TakenEntry> CNavBarScreen::TakeEntries(const IPageDocument* document) {
    std::vector<TakenEntry> taken;
    const std::vector<CScreen*> children = children_.DocumentOrder();
    for (int index = 0; index < static_cast<int>(children.size()); ++index) {
        auto* entry = dynamic_cast<CNavBarElementScreen*>(children[index]);
        if (entry && entry->GetLinkedDocument() == document)
            taken.push_back({index, std::unique_ptr<CNavBarElementScreen>(entry)});
    }
    for (const TakenEntry& each : taken)
        children_.Remove(each.entry.get());
    laidOut_.reset();
    return taken;
}

// Expects the other children to stand as TakeEntries left them. If entries 0 and 2 of P, Q, R were
// taken, Q remains; putting P at 0 gives P, Q, and then R fits at 2.
void CNavBarScreen::PutEntries(std::vector<TakenEntry> entries) {
    // In the order taken, each index counts the entries put back before it.
    for (TakenEntry& each : entries) {
        each.entry->SetParent(this);
        children_.InsertAt(static_cast<std::size_t>(each.index), each.entry.release());
    }
    laidOut_.reset();
}

// Entries of pages not in the list, and children that are no entries, get the rank past the last
// page and go to the end. The stable sort keeps their order among themselves: with pages A, B the
// children B, X, A become A, B, X.
void CNavBarScreen::OrderEntries(const std::vector<const IPageDocument*>& pages) {
    std::unordered_map<const IPageDocument*, std::size_t> places;
    for (std::size_t place = 0; place < pages.size(); ++place)
        places.emplace(pages[place], place);
    const auto rank = [&](const CScreen* child) {
        const auto* entry = dynamic_cast<const CNavBarElementScreen*>(child);
        const auto found = entry ? places.find(entry->GetLinkedDocument()) : places.end();
        return found == places.end() ? pages.size() : found->second;
    };
    std::vector<CScreen*> children = children_.DocumentOrder();
    std::stable_sort(children.begin(), children.end(),
                     [&](const CScreen* a, const CScreen* b) { return rank(a) < rank(b); });
    // The same objects are put back, each at the head, the newest end, so the last one added comes
    // last in document order.
    children_.RemoveAll();
    for (CScreen* child : children)
        children_.AddHead(child);
    laidOut_.reset();
}

// Reaches the pages through their entries, so a page without one is not asked. The relayout is
// posted to the page's first view, not done here.
void CNavBarScreen::RelayoutPages(const IPageDocument* except) {
    for (CNavBarElementScreen* entry : Entries()) {
        IPageDocument* document = entry->GetLinkedDocument();
        if (!document || document == except)
            continue;
        if (IPageView* view = document->GetFirstView())
            view->PostRelayout();
    }
}

int CNavBarScreen::WrapWidth() const {
    // Never what the entries need, or the page would widen to a long bar.
    return std::max(1, std::min(minWidth_, SlotWidth()));
}

// While the page's window is missing or hidden the bar keeps the rectangle it has, and the cache
// is left as it is.
platform::Rect CNavBarScreen::Resize() {
    IPageView* view = GetView();
    const QWidget* window = view ? view->GetWindow() : nullptr;
    if (!window || !window->isVisible())
        return GetRect();
    return LayOut();
}

platform::Rect CNavBarScreen::LayOut() {
    const std::vector<CNavBarElementScreen*> entries = Entries();
    std::vector<std::string> titles = Titles(entries);
    x_ = 0;
    const int wrap = WrapWidth();
    const QFont font = TabFont(false);
    const IPageDocument* current = GetDocument();
    // Everything that the measured widths and the height depend on is compared, except the current
    // page. Both widths of each title are kept, so a change of page needs new places but no new
    // measuring.
    const bool measured = laidOut_ && laidOut_->titles == titles && laidOut_->font == font &&
                          laidOut_->wrapWidth == wrap && laidOut_->minHeight == minHeight_;
    // The entries still hold the offsets and sizes of the last PlaceTabs, so only the bar's own
    // size has to be set.
    if (measured && laidOut_->current == current) {
        width_ = laidOut_->width;
        height_ = laidOut_->height;
        return GetRect();
    }
    if (!measured) {
        platform::WriteLog("NAVBARSCREEN Resize !!!!!!!!!!!!!!!!!!!!!!!!!!!!");
        const QFontMetrics regular(font);
        const QFontMetrics bold(TabFont(true));
        laidOut_ = Layout{std::move(titles), current, font, wrap, minHeight_, 0, 0, {}, {}};
        // Goes through the cached titles, because the local ones have just been moved into the
        // cache.
        for (const std::string& title : laidOut_->titles) {
            const QString shown = QString::fromStdString(title);
            laidOut_->regular.push_back(regular.horizontalAdvance(shown));
            laidOut_->bold.push_back(bold.horizontalAdvance(shown));
        }
    }
    laidOut_->current = current;
    PlaceTabs(entries, !measured);
    laidOut_->width = width_;
    laidOut_->height = height_;
    return GetRect();
}

// Needs laidOut_ to be filled, with its widths in the same order as the entries.
void CNavBarScreen::PlaceTabs(const std::vector<CNavBarElementScreen*>& entries, bool logged) {
    // Rows filled greedily from the left, as the published bar wraps its
    // tabs within the page: a row's width counts the gaps between its tabs,
    // and a title too wide for any row is shortened to fit one.
    // The page's own tab is as wide as its bold title, as published.
    const int wrap = laidOut_->wrapWidth;
    const int tabHeight = TabHeight();
    int row = 0;
    int x = 0;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        CNavBarElementScreen* entry = entries[i];
        const int advance = IsCurrent(*entry) ? laidOut_->bold[i] : laidOut_->regular[i];
        // In effect the title plus its padding, but at most the wrap width. With a padding of 10
        // and a wrap of 100, a title of 200 gives 80 + 20 = 100.
        const int tabWidth = std::min(advance, wrap - 2 * kTabPaddingX) + 2 * kTabPaddingX;
        // The first tab of a row is never moved on, so no row stays empty. With a wrap of 100, a
        // gap of 5 and three tabs of 40, the second ends at 85; the third would end at 130 and
        // starts the next row.
        if (x > 0 && x + page_look::kTabGap + tabWidth > wrap) {
            ++row;
            x = 0;
        } else if (x > 0) {
            x += page_look::kTabGap;
        }
        entry->SetRow(row + 1);
        entry->SetOffset(x, row * (tabHeight + page_look::kTabRowGap));
        entry->SetSize(tabWidth, tabHeight);
        x += tabWidth;
        // Logged when measured; placing them for another page of the site
        // would log every tab once for every page.
        if (logged)
            platform::WriteLog("NAVBAR RESIZE ELEMENT: " + entry->GetAttribute("NAME") + " at " +
                               std::to_string(entry->GetOffset().x()) + ", " +
                               std::to_string(entry->GetOffset().y()));
    }
    // A bar without entries keeps the height of one row. Two rows of 30 with a row gap of 4 make
    // 64, plus the space and the line below.
    const int rows = entries.empty() ? 1 : row + 1;
    width_ = wrap;
    height_ = std::max(minHeight_, rows * tabHeight + (rows - 1) * page_look::kTabRowGap +
                                       page_look::kTabsBelow + page_look::kTabsLine);
}

void CNavBarScreen::Display(platform::CDC& dc, int x, int y) {
    // The layout check comes before any position is read, since LayOut may change the bar's size
    // and the places of its tabs.
    platform::WriteLog("NAVBAR displaying");
    // The one bar was last laid out on another page, whose tab it marks.
    if (laidOut_ && laidOut_->current != GetDocument())
        LayOut();
    // The text colour, background colour and font are put back at the end, so that whatever is
    // drawn next on this context is not affected.
    const platform::ColourRef oldText = dc.GetTextColor();
    const platform::ColourRef oldBackground = dc.GetBkColor();
    const QFont oldFont = dc.Painter().font();
    const CMainFrameServices* frame = App().GetMainFrame();
    const QColor background =
        frame ? platform::ToQColor(frame->GetBackgroundColour()) : QColor(Qt::white);
    const QColor text = frame ? platform::ToQColor(frame->GetTextColour()) : QColor(Qt::black);
    const QColor link = frame ? platform::ToQColor(frame->GetLinkColour()) : QColor(Qt::blue);
    const QColor soft = platform::Mixed(text, background, shop_look::kSoftMix);

    const int left = x + x_;
    const int top = y + y_;
    const platform::Rect line{left, top + height_ - page_look::kTabsLine, left + width_,
                              top + height_};
    if (dc.MayShow(line))
        dc.FillRect(line,
                    platform::FromQColor(platform::Mixed(text, background, shop_look::kLineMix)));
    for (CNavBarElementScreen* entry : Entries()) {
        const QPoint at = entry->GetOffset();
        const QSize size = entry->GetSize();
        const QRect tab(left + at.x(), top + at.y(), size.width(), size.height());
        if (!dc.MayShow(platform::Rect::FromQRect(tab)))
            continue; // a long bar runs beyond the page's visible part
        const bool current = IsCurrent(*entry);
        const QFont font = TabFont(current);
        if (current)
            DrawCurrentTab(dc.Painter(), tab, soft, link);
        // The limit is the widest text that PlaceTabs allows in a tab, so a shortened title fits
        // between the paddings.
        const platform::CShapedText& title = entry->ShapedTitle(font, width_ - 2 * kTabPaddingX);
        const QSize drawn = title.DrawnSize();
        // Centres the title by its drawn height: 20 in a tab of 30 starts 5 below the tab's top.
        const int textTop = tab.top() + (tab.height() - drawn.height()) / 2;
        const platform::Rect place{tab.left() + kTabPaddingX, textTop,
                                   tab.right() + 1 - kTabPaddingX, textTop + drawn.height()};
        dc.SetFont(font);
        // The current tab's text lies on the soft fill drawn by DrawCurrentTab, the others' on the
        // page's background, and the colour set here matches.
        dc.SetBkColor(platform::FromQColor(current ? soft : background));
        dc.SetTextColor(platform::FromQColor(current ? text : link));
        dc.DrawShapedText(place, title);
        platform::WriteLog("DRAWN: " + entry->GetAttribute("NAME") + " at " +
                           std::to_string(tab.left()) + "," + std::to_string(tab.top()) + "," +
                           std::to_string(tab.right() + 1) + "," +
                           std::to_string(tab.bottom() + 1));
    }
    dc.SetFont(oldFont);
    dc.SetTextColor(oldText);
    dc.SetBkColor(oldBackground);
}

// Writes only the bar's own tag into the page. The entries are not in it; WriteNavFile writes
// them.
void CNavBarScreen::GenerateXML(std::ostream& out) {
    platform::WriteLog("NAVBAR - GenerateXML");
    out << "<NAVBAR NAME=\"" << AttributeText(GetAttribute("NAME")) << "\" VALUE=\""
        << AttributeText(GetAttribute("VALUE")) << "\" STATIC=\""
        << AttributeText(GetAttribute("STATIC")) << "\"/>\n";
}

// NAME comes from VALUE without its extension, so "My_Shop_nav.xml" is written as "My_Shop_nav".
// The entries follow in document order, which is the order of the tabs.
void CNavBarScreen::WriteNavFile(std::ostream& out) {
    out << "<NAVBAR NAME=\"" << AttributeText(WithoutXmlExtension(GetAttribute("VALUE")))
        << "\">\n";
    for (CNavBarElementScreen* entry : Entries())
        entry->GenerateXML(out);
    out << "</NAVBAR>\n";
}
