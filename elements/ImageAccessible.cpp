/*
 * Gives a picture its screen reader object and works out its spoken name. Name looks for words in
 * the picture's own cell first, then climbs from container to container looking for headings.
 * FirstText does the search in both cases.
 */
#include "elements/ImageAccessible.h"

#include "elements/ImageScreen.h"
#include "elements/TextAccessible.h"
#include "elements/TextScreen.h"

namespace {

// The first text below root that holds words, the first heading if
// headingOnly; the walk visits the newest first, so the last found wins.
const CTextScreen* FirstText(const CScreen& root, bool headingOnly) {
    const CTextScreen* found = nullptr;
    root.AnyInTree([&](const CScreen& each) {
        const auto* text = dynamic_cast<const CTextScreen*>(&each);
        if (text && !text->GetText().empty() &&
            (!headingOnly || CTextAccessible::HeadingLevel(*text) > 0))
            found = text;
        // Goes on to the end on purpose: each later match replaces the one before.
        return false;
    });
    return found;
}

} // namespace

CImageAccessible::CImageAccessible(CImageScreen& picture, IPageView& view)
    : CElementAccessible(picture, view), CPressAction(picture) {}

void* CImageAccessible::interface_cast(QAccessible::InterfaceType type) {
    return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                : nullptr;
}

QString CImageAccessible::Name() const {
    const CScreen* cell = GetElement().GetParent();
    const CTextScreen* caption = cell ? FirstText(*cell, false) : nullptr;
    // The climb stops at the first container that holds a heading, so a product's name is found
    // before the page's. A picture with no parent skips both searches and is called "Picture".
    for (const CScreen* above = cell; above && !caption; above = above->GetParent())
        caption = FirstText(*above, true);
    if (!caption)
        return QStringLiteral("Picture");
    // Line breaks and runs of spaces become single spaces, so the name reads as one line.
    return CTextScreen::EditorCharacters(QString::fromStdString(caption->GetShownText()))
        .simplified();
}
