/*
 * Presents a page view to assistive technology as a document whose children are the page's shown
 * elements. Install registers a factory with Qt, which calls it by class name when an interface is
 * wanted. The child queries share one cached list, rebuilt by Elements when the view's change
 * stamp differs from the stamp the list was built for.
 */
#include "shell/LumoViewAccessible.h"

#include "elements/EditorAccessible.h"
#include "elements/ElementAccessible.h"
#include "elements/TextEditor.h"
#include "model/PageScreen.h"
#include "shell/LumoDoc.h"
#include "shell/LumoView.h"
#include "shop/AccessibleMaker.h"

namespace {

QAccessibleInterface* MakeObjectAccessible(const QString& className, QObject* object) {
    if (className == QLatin1String("CLumoView"))
        return new CLumoViewAccessible(*static_cast<CLumoView*>(object));
    if (className == QLatin1String("CTextEditor"))
        return new CEditorAccessible(object);
    // Null leaves the object to Qt's other ways of finding an interface.
    return nullptr;
}

} // namespace

CLumoViewAccessible::CLumoViewAccessible(CLumoView& view)
    : QAccessibleWidget(&view, QAccessible::Document), view_(view) {}

void CLumoViewAccessible::Install() {
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    CElementAccessible::SetMaker(&MakeElementAccessible);
    QAccessible::installFactory(&MakeObjectAccessible);
}

QString CLumoViewAccessible::text(QAccessible::Text kind) const {
    if (kind == QAccessible::Name && view_.GetDocument())
        return view_.GetDocument()->GetTitle();
    return QAccessibleWidget::text(kind);
}

const std::vector<CScreen*>& CLumoViewAccessible::Elements() const {
    const quint64 stamp = view_.GetChangeStamp();
    // The cached pointers are not owned, so the stamp has to be compared before each use: an
    // element that has gone changes it.
    if (stamp != elementsStamp_) {
        const CPageScreen* page = view_.GetDocument() ? view_.GetDocument()->GetPage() : nullptr;
        elements_ = page ? CElementAccessible::ShownBelow(*page, view_) : std::vector<CScreen*>();
        elementsStamp_ = stamp;
    }
    return elements_;
}

QAccessibleInterface* CLumoViewAccessible::child(int index) const {
    const std::vector<CScreen*>& elements = Elements();
    if (index < 0 || index >= static_cast<int>(elements.size()))
        return nullptr;
    return CElementAccessible::Of(*elements[static_cast<std::size_t>(index)], view_);
}

int CLumoViewAccessible::childCount() const {
    return static_cast<int>(Elements().size());
}

int CLumoViewAccessible::indexOfChild(const QAccessibleInterface* child) const {
    const std::vector<CScreen*>& elements = Elements();
    for (std::size_t i = 0; i < elements.size(); ++i) {
        // Objects are matched by address, which relies on Of giving the same object for the same
        // element each time.
        if (CElementAccessible::Of(*elements[i], view_) == child)
            return static_cast<int>(i);
    }
    return -1;
}

QAccessibleInterface* CLumoViewAccessible::childAt(int x, int y) const {
    // Qt passes screen coordinates. Where elements overlap, the first in the list is the answer.
    for (CScreen* each : Elements()) {
        CElementAccessible* object = CElementAccessible::Of(*each, view_);
        if (object && object->rect().contains(x, y))
            return object;
    }
    return nullptr;
}
