#include "shop/AccessibleMaker.h"

#include "elements/ClickBoxAccessible.h"
#include "elements/ClickBoxScreen.h"
#include "elements/ImageAccessible.h"
#include "elements/ImageScreen.h"
#include "elements/NavBarElementScreen.h"
#include "elements/NavLinkAccessible.h"
#include "elements/TextAccessible.h"
#include "elements/TextScreen.h"
#include "shop/BasketAccessible.h"
#include "shop/BasketScreen.h"
#include "shop/CatalogueAccessible.h"
#include "shop/CatalogueScreen.h"
#include "shop/ProductAccessible.h"
#include "shop/ProductScreen.h"

CElementAccessible* MakeElementAccessible(CScreen& element, IPageView& view) {
    // A basket is drawn as a picture of the published one: before pictures.
    if (auto* basket = dynamic_cast<CBasketScreen*>(&element))
        return new CBasketAccessible(*basket, view);
    if (auto* catalogue = dynamic_cast<CCatalogueScreen*>(&element))
        return new CCatalogueAccessible(*catalogue, view);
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
    return nullptr;
}
