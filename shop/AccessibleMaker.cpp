/*
 * Matches an element to its screen reader object by trying its run-time type against one class
 * after another. The first match makes a new object tied to the element and the view; with no
 * match the answer is null, which callers must expect.
 */
#include "shop/AccessibleMaker.h"

#include "elements/ClickBoxAccessible.h"
#include "elements/ClickBoxScreen.h"
#include "elements/ImageAccessible.h"
#include "elements/ImageScreen.h"
#include "elements/NavBarElementScreen.h"
#include "elements/NavLinkAccessible.h"
#include "elements/TextAccessible.h"
#include "elements/TextScreen.h"
#include "shop/AddProductAccessible.h"
#include "shop/CatalogueScreen.h"
#include "shop/ProductAccessible.h"
#include "shop/ProductScreen.h"

// A derived class also passes its base's test, so the order of the tests decides which kind such
// an element gets.
CElementAccessible* MakeElementAccessible(CScreen& element, IPageView& view) {
    if (auto* text = dynamic_cast<CTextScreen*>(&element))
        return new CTextAccessible(*text, view);
    if (auto* picture = dynamic_cast<CImageScreen*>(&element))
        return new CImageAccessible(*picture, view);
    if (auto* entry = dynamic_cast<CNavBarElementScreen*>(&element))
        return new CNavLinkAccessible(*entry, view);
    if (auto* box = dynamic_cast<CClickBoxScreen*>(&element))
        return new CClickBoxAccessible(*box, view);
    if (auto* product = dynamic_cast<CProductScreen*>(&element))
        return new CProductAccessible(*product, view);
    if (auto* catalogue = dynamic_cast<CCatalogueScreen*>(&element))
        return new CAddProductAccessible(*catalogue, view);
    return nullptr;
}
