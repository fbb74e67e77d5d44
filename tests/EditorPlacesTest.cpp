// Where each part of each page stands in the editor, as a screen reader is
// told: tests/browser/layout_agreement.py compares these places with those of
// the same parts on the published page in a browser. The site holds a page of
// every style; with WEBLOOM_EDITOR_PLACES set, the places are written there.
#include "elements/ElementAccessible.h"
#include "model/PageScreen.h"
#include "model/Screen.h"
#include "shell/LumoDoc.h"
#include "shell/LumoView.h"
#include "shell/MainFrame.h"
#include "tests/support/ShellFixture.h"
#include "tests/support/TeaShop.h"

#include <QAccessible>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaEnum>
#include <set>

namespace {

// The browser's window is 1280 px wide; the editor's window the same.
constexpr QSize kDesktop(1280, 900);

// Every object below root, depth first, each with the index of its parent
// in the list (-1 for the page's own children), its element's name in the
// page file and kind, and its place on the page.
void Collect(QAccessibleInterface& root, int parent, QPoint pageOrigin, QJsonArray& into) {
    static const QMetaEnum roles = QMetaEnum::fromType<QAccessible::Role>();
    for (int i = 0; i < root.childCount(); ++i) {
        QAccessibleInterface* child = root.child(i);
        ASSERT_NE(child, nullptr) << root.text(QAccessible::Name).toStdString();
        const QRect place = child->rect().translated(-pageOrigin);
        const int index = static_cast<int>(into.size());
        // The element's name in the page file tells the banner from a picture.
        const auto* element = dynamic_cast<CElementAccessible*>(child);
        const std::string id = element ? element->GetElement().ReadAttribute("NAME") : "";
        const std::string kind = element ? element->GetElement().GetClassName() : "";
        into.append(QJsonObject{{"role", roles.valueToKey(child->role())},
                                {"name", child->text(QAccessible::Name)},
                                {"element", QString::fromStdString(id)},
                                {"class", QString::fromStdString(kind)},
                                {"description", child->text(QAccessible::Description)},
                                {"parent", parent},
                                {"x", place.x()},
                                {"y", place.y()},
                                {"width", place.width()},
                                {"height", place.height()}});
        Collect(*child, index, pageOrigin, into);
    }
}

// With WEBLOOM_EDITOR_SHOTS set, what the window shows of the page, to lay
// beside the browser's screenshot.
void Shoot(CLumoView& view, const std::string& page) {
    const QString folder = qEnvironmentVariable("WEBLOOM_EDITOR_SHOTS");
    if (folder.isEmpty())
        return;
    const QString file = folder + "/" + QString::fromStdString(page) + ".png";
    EXPECT_TRUE(QDir().mkpath(folder) && view.viewport()->grab().save(file)) << file.toStdString();
}

} // namespace

class EditorPlaces : public ShellFixture {};

TEST_F(EditorPlaces, EveryPageOfEveryStyleHasItsPartsPlaced) {
    const QString folder = SiteFolder("allstyles");
    teashop::Copy(folder, "allstyles");
    ASSERT_TRUE(Start({folder + "/allstyles.qor"})) << Messages().join('\n').toStdString();
    Frame().resize(kDesktop);

    QJsonArray pages;
    std::set<std::string> styles;
    for (CLumoDoc* document : Frame().GetDocs()) {
        CPageScreen& page = *document->GetPage();
        Frame().ActivatePage(page.GetAttribute("TITLE"));
        Settle();
        CLumoView& view = *document->GetView();
        // The page's top left on the screen: what a browser's document
        // coordinates count from.
        const QPoint origin = view.viewport()->mapToGlobal(QPoint()) - view.GetScrollPosition();
        QAccessibleInterface* shown = QAccessible::queryAccessibleInterface(&view);
        ASSERT_NE(shown, nullptr);
        QJsonArray objects;
        Collect(*shown, -1, origin, objects);
        EXPECT_GE(objects.size(), 4) << page.GetAttribute("NAME") << ": banner, bar, heading, text";
        for (const QJsonValue& each : objects) {
            const QJsonObject object = each.toObject();
            EXPECT_GT(object["width"].toInt(), 0) << object["name"].toString().toStdString();
            EXPECT_GT(object["height"].toInt(), 0) << object["name"].toString().toStdString();
        }
        Shoot(view, page.GetAttribute("NAME"));
        pages.append(QJsonObject{{"name", QString::fromStdString(page.GetAttribute("NAME"))},
                                 {"title", QString::fromStdString(page.GetAttribute("TITLE"))},
                                 {"viewWidth", view.viewport()->width()},
                                 {"objects", objects}});
    }
    EXPECT_EQ(pages.size(), 6) << "a page of every style";

    const QString out = qEnvironmentVariable("WEBLOOM_EDITOR_PLACES");
    if (!out.isEmpty()) {
        QFile file(out);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << out.toStdString();
        file.write(QJsonDocument(QJsonObject{{"pages", pages}}).toJson());
        ASSERT_TRUE(file.flush()) << out.toStdString();
    }
}
