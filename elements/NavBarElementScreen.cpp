/*
 * Holds one title of a navigation bar with its link and page, shapes the title for drawing and
 * writes it to the page's file. The title lives in the NAME attribute, and ShapedTitle reads it
 * afresh at each call, so a changed name needs no further step.
 */
#include "elements/NavBarElementScreen.h"

#include "model/FileText.h"
#include "model/LifeLog.h"
#include "platform/Log.h"

#include <QFontMetrics>

CNavBarElementScreen::CNavBarElementScreen() {
    LogConstructed("NavBarElement", this);
}

CNavBarElementScreen::~CNavBarElementScreen() {
    LogDestructed("NavBarElement", this);
}

void CNavBarElementScreen::Initialise(IPageDocument* document) {
    platform::WriteLog("NAVELEMENT initialising");
    linkedDocument_ = document;
}

void CNavBarElementScreen::Setup(CScreen* bar, const std::string& title, const std::string& link,
                                 IPageDocument* document) {
    platform::WriteLog("NAVELEMENT initialising");
    parent_ = bar;
    SetAttribute("NAME", title);
    SetAttribute("LINK", link);
    linkedDocument_ = document;
}

const platform::CShapedText& CNavBarElementScreen::ShapedTitle(const QFont& font, int widest) {
    const QString title = QString::fromStdString(GetAttribute("NAME"));
    shapedTitle_.Set(title, font);
    // The full title is measured first, and only one wider than widest is cut with an ellipsis.
    // Both results are members, so the reference returned can change with the next call.
    if (shapedTitle_.Advance() <= widest)
        return shapedTitle_;
    shortenedTitle_.Set(QFontMetrics(font).elidedText(title, Qt::ElideRight, widest), font);
    return shortenedTitle_;
}

void CNavBarElementScreen::TakeCharacters(const std::string& text) {
    // Drops the last character: "Home" followed by a line break becomes "Home". For an empty text
    // the length wraps to the largest value and substr still gives an empty string.
    SetAttribute("NAME", text.substr(0, text.size() - 1));
}

void CNavBarElementScreen::GenerateXML(std::ostream& out) {
    platform::WriteLog("NAVBARELEMENT - GenerateXML");
    out << "<NAVELEMENT LINK=\"" << AttributeText(GetAttribute("LINK")) << "\">\n"
        << GetAttribute("NAME") << "\n</NAVELEMENT>\n";
}
