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

#include <QFontDatabase>
#include <QFontMetrics>
#include <QPainter>
#include <QWidget>
#include <algorithm>
#include <unordered_map>

namespace {

// A bar that was never on a page.
constexpr int kBarWidth = 640;
constexpr int kRowHeight = 30;
constexpr int kGap = 5;

// The name a file name gives: everything from its last ".xml" on removed.
std::string WithoutXmlExtension(const std::string& file) {
    const std::size_t at = file.rfind(".xml");
    return at == std::string::npos ? file : file.substr(0, at);
}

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

CScreen* CNavBarScreen::Create(const AttributeMap& tagAttributes) {
    AttributeMap attributes = tagAttributes;
    const std::string value = attributes["VALUE"];
    const std::string source = attributes["DATASOURCE"];
    std::string name = attributes["NAME"];
    platform::WriteLog("NAVBAR - Create - \ndatasource: " + source + "\nname: " + name +
                       "\nvalue: " + value);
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
    App().SetStaticObject(name, bar);
    return bar;
}

QFont CNavBarScreen::BarFont() {
    static const QFont font = [] {
        QFont chosen = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
        chosen.setUnderline(true);
        for (int pixels = 10; pixels > 1; --pixels) {
            chosen.setPixelSize(pixels);
            if (QFontMetrics(chosen).height() <= 10)
                break;
        }
        return chosen;
    }();
    return font;
}

std::vector<CNavBarElementScreen*> CNavBarScreen::Entries() const {
    std::vector<CNavBarElementScreen*> entries;
    for (CScreen* child : children_.DocumentOrder()) {
        if (auto* entry = dynamic_cast<CNavBarElementScreen*>(child))
            entries.push_back(entry);
    }
    return entries;
}

void CNavBarScreen::Initialise(IPageDocument* document) {
    platform::WriteLog("NAVBAR initialising");
    // The width the page gives its content, as its texts take it.
    minWidth_ = parent_ ? parent_->GetSize().width() : kBarWidth;
    minHeight_ = kRowHeight;
    x_ = 0;
    y_ = 0;
    platform::WriteLog("NAVBAR - Initialise - addr: " + AddressText(this) +
                       "\ndatasource: " + GetAttribute("DATASOURCE") +
                       "\nname: " + GetAttribute("NAME") + "\nvalue: " + GetAttribute("VALUE"));
    if (GetAttribute("NAME").empty()) {
        std::string site = App().GetSiteName();
        std::replace(site.begin(), site.end(), ' ', '_');
        SetAttribute("VALUE", site + "_nav.xml");
    }
    AddEntry(document);
}

void CNavBarScreen::AddEntry(IPageDocument* document) {
    platform::WriteLog("NEW CnavBarElementScreen");
    auto* entry = new CNavBarElementScreen;
    CScreen* page = document ? document->GetPageRoot() : nullptr;
    const std::string link = page ? page->GetAttribute("NAME") + ".xml" : std::string(".xml");
    const std::string title = page ? page->GetAttribute("TITLE") : std::string();
    entry->Setup(this, title, link, document);
    children_.AddHead(entry);
    laidOut_.reset();
    RelayoutPages(nullptr);
}

void CNavBarScreen::RemoveEntries(const IPageDocument* document) {
    // A walk that copies nothing: a site that closes asks once a page (twice,
    // with the page's own end), and the page's entry is seldom far from the
    // newest end.
    std::vector<CNavBarElementScreen*> leaving;
    children_.FindNewest([&](CScreen* child) {
        auto* entry = dynamic_cast<CNavBarElementScreen*>(child);
        if (entry && entry->GetLinkedDocument() == document)
            leaving.push_back(entry);
        return false;
    });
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

void CNavBarScreen::PutEntries(std::vector<TakenEntry> entries) {
    // In the order taken, each index counts the entries put back before it.
    for (TakenEntry& each : entries) {
        each.entry->SetParent(this);
        children_.InsertAt(static_cast<std::size_t>(each.index), each.entry.release());
    }
    laidOut_.reset();
}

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
    children_.RemoveAll();
    for (CScreen* child : children)
        children_.AddHead(child);
    laidOut_.reset();
}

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

platform::Rect CNavBarScreen::Resize() {
    IPageView* view = GetView();
    const QWidget* window = view ? view->GetWindow() : nullptr;
    if (!window || !window->isVisible())
        return GetRect();
    const std::vector<CNavBarElementScreen*> entries = Entries();
    std::vector<std::string> titles = Titles(entries);
    x_ = 0;
    y_ = 65;
    const int wrap = WrapWidth();
    if (laidOut_ && laidOut_->titles == titles && laidOut_->wrapWidth == wrap &&
        laidOut_->minHeight == minHeight_) {
        width_ = laidOut_->width;
        height_ = laidOut_->height;
        return GetRect();
    }
    platform::WriteLog("NAVBARSCREEN Resize !!!!!!!!!!!!!!!!!!!!!!!!!!!!");
    // Rows filled greedily, each centred, as the published bar wraps its
    // entries within the page: a row's width counts the gaps between its
    // entries, and a title too wide for any row is shortened to fit one.
    struct Row {
        std::size_t end = 0; // one past its last entry
        int width = 0;
    };
    std::vector<Row> rows;
    const QFont font = BarFont();
    const int entryHeight = QFontMetrics(font).height();
    for (std::size_t index = 0; index < entries.size(); ++index) {
        const int entryWidth = entries[index]->ShapedTitle(font, wrap).Advance();
        entries[index]->SetSize(entryWidth, entryHeight);
        if (!rows.empty() && rows.back().width + kGap + entryWidth <= wrap)
            rows.back() = {index + 1, rows.back().width + kGap + entryWidth};
        else
            rows.push_back({index + 1, entryWidth});
    }
    std::size_t index = 0;
    for (std::size_t row = 0; row < rows.size(); ++row) {
        const int y = static_cast<int>(row) * kRowHeight;
        int x = (wrap - rows[row].width) / 2;
        for (; index < rows[row].end; ++index) {
            CNavBarElementScreen* entry = entries[index];
            entry->SetRow(static_cast<int>(row) + 1);
            entry->SetOffset(x, y);
            x += entry->GetSize().width() + kGap;
            platform::WriteLog("NAVBAR RESIZE ELEMENT: " + entry->GetAttribute("NAME") + " at " +
                               std::to_string(entry->GetOffset().x()) + ", " +
                               std::to_string(entry->GetOffset().y()));
        }
    }
    width_ = wrap;
    height_ = std::max(minHeight_, kRowHeight * static_cast<int>(rows.size()));
    laidOut_ = Layout{std::move(titles), wrap, minHeight_, width_, height_};
    return GetRect();
}

void CNavBarScreen::Display(platform::CDC& dc, int x, int y) {
    platform::WriteLog("NAVBAR displaying");
    const platform::ColourRef oldText = dc.GetTextColor();
    const QFont oldFont = dc.Painter().font();
    if (const CMainFrameServices* frame = App().GetMainFrame()) {
        dc.SetBkColor(frame->GetBackgroundColour());
        dc.SetTextColor(frame->GetLinkColour());
    }
    const QFont font = BarFont();
    dc.SetFont(font);
    for (CNavBarElementScreen* entry : Entries()) {
        const QPoint at = entry->GetOffset();
        const QSize size = entry->GetSize();
        const int left = x + x_ + at.x();
        const int top = y + y_ + at.y();
        const platform::Rect rect{left, top, left + size.width(), top + size.height()};
        if (!dc.MayShow(rect))
            continue; // a long bar runs beyond the page's visible part
        const std::string title = entry->GetAttribute("NAME");
        dc.DrawShapedText(rect, entry->ShapedTitle(font, width_));
        platform::WriteLog("DRAWN: " + title + " at " + std::to_string(rect.left) + "," +
                           std::to_string(rect.top) + "," + std::to_string(rect.right) + "," +
                           std::to_string(rect.bottom));
    }
    dc.SetFont(oldFont);
    dc.SetTextColor(oldText);
}

void CNavBarScreen::GenerateXML(std::ostream& out) {
    platform::WriteLog("NAVBAR - GenerateXML");
    out << "<NAVBAR NAME=\"" << AttributeText(GetAttribute("NAME")) << "\" VALUE=\""
        << AttributeText(GetAttribute("VALUE")) << "\" STATIC=\""
        << AttributeText(GetAttribute("STATIC")) << "\"/>\n";
}

void CNavBarScreen::WriteNavFile(std::ostream& out) {
    out << "<NAVBAR NAME=\"" << AttributeText(WithoutXmlExtension(GetAttribute("VALUE")))
        << "\">\n";
    for (CNavBarElementScreen* entry : Entries())
        entry->GenerateXML(out);
    out << "</NAVBAR>\n";
}
