// The page drawn at every screen scale: whatever shows at one device pixel to
// a logical pixel shows in the same place at 1.5 and 2, and the program's own
// pictures are drawn from sources made for the finer screen.
#include "elements/ClickBoxScreen.h"
#include "elements/ImageScreen.h"
#include "elements/NavBarElementScreen.h"
#include "elements/TextScreen.h"
#include "model/PageScreen.h"
#include "shell/CommandIds.h"
#include "shell/LumoDoc.h"
#include "shell/LumoView.h"
#include "shell/MainFrame.h"
#include "tests/support/ShellFixture.h"
#include "tests/support/TeaShop.h"

#include <QImage>
#include <QPainter>
#include <QWindow>
#include <string>
#include <vector>

namespace {

// The viewport as a picture of the given ratio at the viewport's own size.
QImage Rendered(CLumoView& view, qreal ratio) {
    QImage picture(view.viewport()->size() * ratio, QImage::Format_RGB32);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::magenta); // shows where nothing was drawn, background included
    view.viewport()->render(&picture);
    return picture;
}

// Device pixels in a logical area that differ from the page's white.
int Ink(const QImage& picture, const QRect& logical) {
    const qreal ratio = picture.devicePixelRatio();
    const QRect device =
        QRect(QPoint(qRound(logical.left() * ratio), qRound(logical.top() * ratio)),
              QPoint(qRound((logical.right() + 1) * ratio) - 1,
                     qRound((logical.bottom() + 1) * ratio) - 1))
            .intersected(picture.rect());
    int ink = 0;
    for (int y = device.top(); y <= device.bottom(); ++y) {
        for (int x = device.left(); x <= device.right(); ++x)
            ink += picture.pixel(x, y) != qRgb(255, 255, 255) ? 1 : 0;
    }
    return ink;
}

// How many 2 by 2 blocks of device pixels (one logical pixel at ratio 2) hold
// more than one colour: none when a picture was made for one device pixel a
// logical pixel and then blown up.
int FinerThanALogicalPixel(const QImage& picture, const QRect& logical) {
    int detailed = 0;
    const QRect device(logical.topLeft() * 2, logical.size() * 2);
    for (int y = device.top(); y + 1 <= device.bottom(); y += 2) {
        for (int x = device.left(); x + 1 <= device.right(); x += 2) {
            const QRgb first = picture.pixel(x, y);
            detailed += picture.pixel(x + 1, y) != first || picture.pixel(x, y + 1) != first ||
                                picture.pixel(x + 1, y + 1) != first
                            ? 1
                            : 0;
        }
    }
    return detailed;
}

struct Drawn {
    std::string what;
    QRect area; // in the viewport
};

// The page's drawn parts that lie wholly in the viewport: texts, pictures,
// navigation titles and click boxes.
std::vector<Drawn> PartsInSight(CLumoView& view, const CPageScreen& page) {
    const QRect shown(QPoint(), view.viewport()->size());
    std::vector<Drawn> parts;
    page.AnyInTree([&](const CScreen& each) {
        const bool drawn = dynamic_cast<const CTextScreen*>(&each) ||
                           dynamic_cast<const CImageScreen*>(&each) ||
                           dynamic_cast<const CNavBarElementScreen*>(&each) ||
                           dynamic_cast<const CClickBoxScreen*>(&each);
        const QRect area =
            QRect(each.GetAbsoluteOffset(), each.GetSize()).translated(-view.GetScrollPosition());
        if (drawn && shown.contains(area))
            parts.push_back({each.GetClassName() + " " + each.ReadAttribute("NAME") + " at " +
                                 std::to_string(area.x()) + "," + std::to_string(area.y()),
                             area});
        return false;
    });
    return parts;
}

class PixelRatio : public ShellFixture {
protected:
    // The tea shop, with its pictures, catalogue and basket, opened as the
    // owner opens it.
    void OpenTeaShop() {
        StartNewSite("shop");
        teashop::Copy(SiteFolder("teashop"));
        CloseSite();
        OpenSite("teashop");
        ASSERT_NE(DocNamed("products"), nullptr) << Messages().join('\n').toStdString();
    }

    // The page in a window of the same logical size whatever the screen's
    // scale, large enough for most of the page.
    CLumoView& Showing(const std::string& name) {
        Frame().resize(1100, 900);
        CLumoDoc* document = DocNamed(name);
        Frame().ActivatePage(document->GetPage()->GetAttribute("TITLE"));
        Settle();
        return *document->GetView();
    }
};

// Every page of the shop, on a screen of each scale: each part of the page
// that has ink at 1 has ink at 1.5 and 2 in the same logical place, the
// catalogue's later products and prices, the navigation bar's last title
// and a picture's caption among them. On a screen that is itself scaled (the
// program run with QT_SCALE_FACTOR) the window's own picture counts too.
TEST_F(PixelRatio, EveryPartOfEveryPageIsDrawnAtEveryScale) {
    OpenTeaShop();
    for (const std::string name : {"home", "about_us", "products", "basket"}) {
        CLumoView& view = Showing(name);
        const QImage plain = Rendered(view, 1);
        std::vector<std::pair<std::string, QImage>> scaled = {{"1.5", Rendered(view, 1.5)},
                                                              {"2", Rendered(view, 2)}};
        const qreal screen =
            view.windowHandle() ? view.windowHandle()->devicePixelRatio() : view.devicePixelRatio();
        if (screen != 1)
            scaled.push_back({"the screen's", view.viewport()->grab().toImage()});
        const std::vector<Drawn> parts = PartsInSight(view, *DocNamed(name)->GetPage());
        int inked = 0;
        for (const Drawn& part : parts) {
            if (Ink(plain, part.area) == 0)
                continue;
            ++inked;
            for (const auto& [ratio, picture] : scaled)
                EXPECT_GT(Ink(picture, part.area), 0)
                    << name << ": " << part.what << " at scale " << ratio;
        }
        EXPECT_GE(inked, 5) << name; // the banner, the titles, the texts
    }
}

// The "click here" pictures and the sample pictures come from sources drawn
// for two device pixels a logical pixel, not from the plain ones blown up.
TEST_F(PixelRatio, ClickHerePicturesAreSharpAtScale2) {
    StartNewSite("shop");
    QueueStyle(4, "our teas");
    Run(ID_FILE_NEW);
    QueueProduct("Tea pot", "A100", "9.99");
    Run(ID_ADD_PRODUCT);
    CLumoDoc* catalogue = DocNamed("our_teas");
    ASSERT_NE(catalogue, nullptr) << Messages().join('\n').toStdString();
    CLumoView& view = Showing("our_teas");
    const QImage sharp = Rendered(view, 2);
    int boxes = 0;
    for (const Drawn& part : PartsInSight(view, *catalogue->GetPage())) {
        if (part.what.rfind("CClickBox", 0) != 0 && part.what.rfind("Image", 0) != 0)
            continue;
        ++boxes;
        EXPECT_GT(FinerThanALogicalPixel(sharp, part.area), 20) << part.what;
    }
    EXPECT_GE(boxes, 3); // the banner, the product's picture and its click box
    // "Click here to add a product", below the last product.
    const CScreen* cat = catalogue->GetPage()->FindObject("cat");
    ASSERT_NE(cat, nullptr);
    const QRect area = QRect(cat->GetAbsoluteOffset(), cat->GetSize())
                           .translated(-view.GetScrollPosition())
                           .intersected(QRect(QPoint(), view.viewport()->size()));
    const QRect addProduct(area.left(), area.bottom() - 40, 233, 40);
    EXPECT_GT(FinerThanALogicalPixel(sharp, addProduct), 20);
}

} // namespace
