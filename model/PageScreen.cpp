/*
 * Sets up, paints and saves the root of a page's element tree. Init comes first: it stores the
 * document, names a new page, hands the page's colours to the main frame, initialises the elements
 * and only then marks the page INITIALISED, which Relayout waits for. After that a change in an
 * element climbs the tree to Notify, which passes it to the document for repainting. The main
 * frame holds the colours for the whole site, so Display and GenerateXML read them there and not
 * from the page's attributes.
 */
#include "model/PageScreen.h"

#include "model/AppServices.h"
#include "model/ColourText.h"
#include "model/FileText.h"
#include "model/LifeLog.h"
#include "model/MainFrameServices.h"
#include "model/PageDocument.h"
#include "model/PageView.h"
#include "model/PageWidths.h"
#include "platform/CDC.h"
#include "platform/Log.h"
#include "platform/Modal.h"

#include <algorithm>

namespace {

// Stand in when there is no main frame, and equal the colours a new frame starts with; blue serves
// links and visited links alike.
const platform::ColourRef kWhite = platform::MakeRGB(255, 255, 255);
const platform::ColourRef kBlack = platform::MakeRGB(0, 0, 0);
const platform::ColourRef kBlue = platform::MakeRGB(0, 0, 255);

} // namespace

CPageScreen::CPageScreen() {
    x_ = 5;
    y_ = 5;
    // As wide as the published page's content, so that texts wrap and
    // pictures fit as visitors will see them.
    width_ = App().GetPageWidth();
    height_ = 480;
    // With the minimum at the starting size, Init can only enlarge the page: a 600 wide rectangle
    // leaves a 700 wide page at 700.
    minWidth_ = width_;
    minHeight_ = 480;
    LogConstructed("Page", this);
}

CPageScreen::~CPageScreen() {
    LogDestructed("Page", this);
}

IPageView* CPageScreen::GetView() {
    return document_ ? document_->GetFirstView() : nullptr;
}

CMainFrameServices* CPageScreen::GetMainFrame() {
    return App().GetMainFrame();
}

void CPageScreen::Init(IPageDocument* document, const platform::Rect& rect) {
    platform::WriteLog("PAGE initialising");
    document_ = document;
    x_ = 5;
    y_ = 5;
    width_ = std::max(rect.Width(), minWidth_);
    height_ = std::max(rect.Height(), minHeight_);
    selected_ = false;
    parent_ = nullptr;

    // After a cancel the page stays without INITIALISED, so Relayout keeps ignoring it while its
    // window waits to close.
    if (GetAttribute("NAME").empty() && !NameNewPage())
        return;
    ApplySiteSettings();
    Initialise(document);
    // Must come last, since Relayout calls that arrive during Initialise have to find the page
    // unfinished. GenerateXML does not write this attribute into the PAGE tag.
    SetAttribute("INITIALISED", "TRUE");
}

bool CPageScreen::NameNewPage() {
    int style = -1;
    std::string name;
    if (!document_ || !document_->PickStyleAndName(style, name)) {
        App().SetStylePickerCancelled(true);
        if (IPageView* view = GetView())
            view->PostCloseFrame();
        return false;
    }
    App().SetStylePickerCancelled(false);
    document_->SetStyle(style);
    document_->SetTitle(name);
    SetAttribute("TITLE", name);
    // The title keeps its spaces and only the name loses them: "About us" gives TITLE "About us"
    // and NAME "About_us".
    std::replace(name.begin(), name.end(), ' ', '_');
    SetAttribute("NAME", name);
    return true;
}

void CPageScreen::ApplySiteSettings() {
    CMainFrameServices* frame = GetMainFrame();
    if (!frame)
        return;
    // A colour the page does not state leaves the site's colour as it is.
    if (const std::string bg = GetAttribute("BGCOLOR"); !bg.empty())
        frame->SetBackgroundColour(ParseColourText(bg));
    if (const std::string text = GetAttribute("TEXT"); !text.empty())
        frame->SetTextColour(ParseColourText(text));
    const std::string link = GetAttribute("LINK");
    if (!link.empty())
        frame->SetLinkColour(ParseColourText(link));
    // Files that know no colour of their own for visited links give them the
    // link colour, as they always showed them.
    if (const std::string visited = GetAttribute("VLINK"); !visited.empty())
        frame->SetVisitedLinkColour(ParseColourText(visited));
    else if (!link.empty())
        frame->SetVisitedLinkColour(ParseColourText(link));
    // Only the home page carries the keywords. Unlike a colour, an empty value is passed on too
    // and clears the frame's keywords.
    if (GetAttribute("NAME") == "home")
        frame->SetMetaKeys(GetAttribute("METAKEYS"));
}

void CPageScreen::SetContentWidth(int width) {
    // The minimum moves along, because one left at 900 would make ResizeBy push a page set to 400
    // back to 900.
    width_ = width;
    minWidth_ = width;
}

void CPageScreen::Relayout() {
    // A dialog shown while the page is set up (the banner question) hands
    // out waiting re-layouts: laying out the elements set up so far would
    // narrow the layout to them, and the texts that follow take its width.
    if (!IsInitialised())
        return;
    ResizeTree();
    // The tree is laid out by now, so this goes straight to the document and skips the absorbing
    // step in Notify.
    if (document_)
        document_->Notify(std::make_unique<CNotification>());
}

CScreen* CPageScreen::HitTest(int x, int y) {
    if (!GetRect().Contains(x, y))
        return nullptr;
    return CContainerScreen::HitTest(x, y);
}

void CPageScreen::Delete(CScreen* child) {
    if (child) {
        if (!children_.Remove(child))
            return;
        platform::WriteLog("NEW CNotification");
        // The child's area has to be read before the child is destroyed, and Notify has to wait
        // until it is gone.
        auto notification = std::make_unique<CNotification>(child->GetRect(), true);
        DestroyChild(child);
        Notify(std::move(notification));
        return;
    }
    if (children_.IsEmpty()) {
        platform::MessageBox("You can't delete the page - fool");
    } else {
        DeleteChildren();
    }
    selected_ = false;
}

void CPageScreen::Notify(std::unique_ptr<CNotification> notification) {
    platform::WriteLog("PAGE Notify");
    if (!document_)
        return;
    // Must precede the hand-over, which gives the notification away to the document.
    AbsorbNotification(*notification);
    document_->Notify(std::move(notification));
}

void CPageScreen::Display(platform::CDC& dc, int x, int y) {
    platform::WriteLog("PAGE displaying");
    const CMainFrameServices* frame = GetMainFrame();
    const platform::ColourRef background = frame ? frame->GetBackgroundColour() : kWhite;
    const platform::ColourRef text = frame ? frame->GetTextColour() : kBlack;

    platform::Rect paper{x + x_, y + y_, x + x_ + width_, y + y_ + height_};
    dc.FillRect(paper, background);
    // The frame lies one pixel outside the fill: a 700 by 480 page drawn at origin 0 fills 5 to
    // 705 across and is framed from 4 to 706.
    paper = {paper.left - 1, paper.top - 1, paper.right + 1, paper.bottom + 1};
    dc.FrameRect(paper, platform::GetSystemColour(platform::SystemColour::WindowText));
    const platform::ColourRef shadow = platform::GetSystemColour(platform::SystemColour::GrayText);
    // The two shadow strips start 6 pixels in and meet at the lower right corner without
    // overlapping, as the second ends at paper.bottom, where the first begins.
    dc.FillRect({paper.left + 6, paper.bottom, paper.right + 6, paper.bottom + 6}, shadow);
    dc.FillRect({paper.right, paper.top + 6, paper.right + 6, paper.bottom}, shadow);

    dc.SetTextColor(text);
    dc.SetBkColor(background);
    if (children_.IsEmpty()) {
        dc.TextOut(x + x_ + 100, y + y_ + height_ / 2, "Empty Page");
        return;
    }
    // The oldest element is painted last and so lies on top where elements overlap.
    for (CScreen* child : children_.NewestFirst())
        child->Display(dc, x + x_, y + y_);
}

void CPageScreen::GenerateXML(std::ostream& out) {
    platform::WriteLog("PAGE - GenerateXML");
    const CMainFrameServices* frame = GetMainFrame();
    const std::string background = FormatColourText(frame ? frame->GetBackgroundColour() : kWhite);
    const std::string text = FormatColourText(frame ? frame->GetTextColour() : kBlack);
    const std::string link = FormatColourText(frame ? frame->GetLinkColour() : kBlue);
    const std::string visited = FormatColourText(frame ? frame->GetVisitedLinkColour() : kBlue);
    const std::string name = GetAttribute("NAME");

    out << "<PAGE NAME=\"" << AttributeText(name) << "\" "
        << "BGCOLOR=\"" << background << "\" "
        << "TEXT=\"" << text << "\" "
        << "LINK=\"" << link << "\" "
        << "VLINK=\"" << visited << "\" ";
    // Leaving out empty keywords loses nothing, since ApplySiteSettings reads a missing METAKEYS
    // as empty.
    if (name == "home" && frame && !frame->GetMetaKeys().empty())
        out << "METAKEYS=\"" << AttributeText(frame->GetMetaKeys()) << "\" ";
    out << "TITLE=\"" << AttributeText(GetAttribute("TITLE")) << "\" >\n";
    CContainerScreen::GenerateXML(out);
    out << "</PAGE>\n";
}
