#include "elements/ClickBoxScreen.h"

#include "model/LifeLog.h"
#include "platform/CDC.h"
#include "platform/Log.h"
#include "platform/ResourcePicture.h"

#include <QPixmap>

CClickBoxScreen::CClickBoxScreen() {
    LogConstructed("CClickBox", this);
    width_ = 320;
    height_ = 20;
    minWidth_ = 320;
    minHeight_ = 20;
}

CClickBoxScreen::~CClickBoxScreen() {
    LogDestructed("CClickBox", this);
}

void CClickBoxScreen::Initialise(IPageDocument*) {
    x_ = 0;
    y_ = 0;
    minWidth_ = 5;
    minHeight_ = 5;
    // Its picture's size, so that its product leaves room for it.
    const QPixmap picture(QStringLiteral(":/bitmaps/click-box.png"));
    if (!picture.isNull()) {
        width_ = picture.width();
        height_ = picture.height();
    }
}

void CClickBoxScreen::GenerateXML(std::ostream&) {
    platform::WriteLog("CLICKBOX - GenerateXML");
}

void CClickBoxScreen::Display(platform::CDC& dc, int x, int y) {
    const QPixmap picture =
        platform::ResourcePicture(QStringLiteral(":/bitmaps/click-box.png"), dc.DevicePixelRatio());
    if (picture.isNull()) {
        platform::WriteLog("Couldn't load bitmap resource");
        return;
    }
    const QSize size = picture.deviceIndependentSize().toSize();
    width_ = size.width();
    height_ = size.height();
    dc.BitBlt(x + x_ + 1, y + y_ + 1, picture);
}

void CClickBoxScreen::OnClick() {
    // The box sits in a cell of its product, which edits itself or, when
    // the user deletes it, takes itself out of its catalogue.
    CScreen* product = parent_ ? parent_->GetParent() : nullptr;
    // A box whose grandparent is missing or of another class ignores the click.
    if (!product || product->GetClassName() != "CProductScreen")
        return;
    product->SetAttribute("EDIT", "TRUE");
    // EDIT is already set when this runs. Nothing here touches the product afterwards, as the call
    // may have taken it out of its catalogue.
    product->Initialise(GetDocument());
}
