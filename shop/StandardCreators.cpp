/*
 * Fills a table that maps tag names to functions, each making a new screen object for its tag.
 * Most tags share PlainCreator, which logs, creates and sets the attributes; LAYOUT, NAVBAR and
 * BASKET use their class's own Create, and TD has a function of its own.
 */
#include "shop/StandardCreators.h"

#include "elements/ImageScreen.h"
#include "elements/NavBarElementScreen.h"
#include "elements/NavBarScreen.h"
#include "elements/TextScreen.h"
#include "model/CellScreen.h"
#include "model/CreatorTable.h"
#include "model/LayoutScreen.h"
#include "model/PageScreen.h"
#include "model/TableScreen.h"
#include "platform/Log.h"
#include "shop/BasketScreen.h"
#include "shop/CatalogueScreen.h"
#include "shop/ProductScreen.h"

namespace {

// A new element of class T with the tag's attributes.
template <typename T> Creator PlainCreator(const char* logLine) {
    // The creator keeps only the pointer to the log text, so the text must live as long as the
    // creator does; string literals do. The element goes to the caller as a raw pointer, and
    // nothing here deletes it.
    return [logLine](const AttributeMap& attributes) -> CScreen* {
        platform::WriteLog(logLine);
        auto* element = new T;
        element->SetAttributes(attributes);
        return element;
    };
}

} // namespace

void RegisterStandardCreators(CCreatorTable& table) {
    table.Register("TEXT", PlainCreator<CTextScreen>("NEW CTextScreen"));
    table.Register("PAGE", PlainCreator<CPageScreen>("NEW CPageScreen"));
    table.Register("LAYOUT", &CLayoutScreen::Create);
    table.Register("TABLE", PlainCreator<CTableScreen>("NEW CTableScreen"));
    table.Register("IMAGE", PlainCreator<CImageScreen>("NEW CImageScreen"));
    table.Register("NAVBAR", &CNavBarScreen::Create);
    table.Register("NAVELEMENT", PlainCreator<CNavBarElementScreen>("NEW CNavbarElementScreen"));
    table.Register("CATALOGUE", PlainCreator<CCatalogueScreen>("NEW CCataloguescreen"));
    table.Register("PRODUCT", PlainCreator<CProductScreen>("NEW CProductScreen"));
    table.Register("BASKET", &CBasketScreen::Create);
    table.Register("TD", [](const AttributeMap&) -> CScreen* {
        // A cell's tag attributes are not kept.
        platform::WriteLog("CreateCellScreen - NEW CCellScreen");
        auto* cell = new CCellScreen;
        platform::WriteLog("got here.....");
        return cell;
    });
}
