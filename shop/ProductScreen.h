#pragma once

#include "model/TableScreen.h"

#include <QRect>
#include <QtGlobal>
#include <string>

class CTextScreen;

// One product of the catalogue, drawn as the published card: picture, name,
// order code, price, description and a picture of its "Add to basket"
// button, with the click box that edits it under them. Its parts stand in
// a table of one column that the product builds itself, in the order the
// catalogue file keeps them; the card places them in its own order. They
// are named after its code; while it is written they carry generic names,
// so that the catalogue file does not depend on the codes.
class CProductScreen : public CTableScreen {
public:
    // What a new product's description says until its owner types one.
    static constexpr const char* kDescriptionPrompt = "Click here to edit product description";

    // What the product dialog edits.
    struct Details {
        std::string code;
        std::string name;
        qint64 price = 0; // ten-thousandths of a pound
        bool operator==(const Details& other) const {
            return code == other.code && name == other.name && price == other.price;
        }
        bool operator!=(const Details& other) const { return !(*this == other); }
    };

    CProductScreen();
    ~CProductScreen() override;

    // Builds a new or read product, or edits it when EDIT is "TRUE"; the
    // dialog's outcome is left in CANCELLED or DELETED.
    void Initialise(IPageDocument* document) override;
    void GenerateXML(std::ostream& out) override;
    std::string GetClassName() const override { return "CProductScreen"; }
    // Its picture's: the card's inside, never wider than the published copy.
    int SlotWidth() const override;
    void ResizeTree() override;
    // Its cells are the product's own parts, not the page's columns.
    bool IsPageColumns() const override { return false; }
    // The card's parts placed at its width; the rect is at its offset.
    platform::Rect Resize() override;
    CScreen* HitTest(int x, int y) override;
    void Display(platform::CDC& dc, int x, int y) override;
    // The height the card needs; its row of the grid may make it taller.
    int GetNaturalHeight() const { return naturalHeight_; }
    // The picture of its "Add to basket" button, in the card's coordinates.
    QRect GetBasketButton() const { return button_; }
    static const char* const kAddToBasket;
    // Takes a row's height: the description grows, the button stays at the
    // foot, as the published grid stretches a card.
    void StretchTo(int height);

    // Exchanges every part's NAME with its SWAPNAME.
    void SwapNames();

    // The Edit menu's "Edit Product...": the product dialog, its change or
    // deletion a step of the site's history, as from the click box.
    void Edit();
    // The Edit menu's "Delete Product": asked first, then a step of the
    // site's history.
    void DeleteAsked();
    // The box that opens the product's dialog, or null.
    CScreen* GetClickBox();

    Details GetDetails() const;
    // Shows the details in the product's parts, which follow its code.
    void ApplyDetails(const Details& details);

    // The price of PRICE (whole pence) as the product shows it: "£5.00".
    static std::string ShownPrice(const std::string& pence);

private:
    enum class Outcome { Entered, Cancelled, Deleted };
    // Shows the dialog until it ends with a code no other product has;
    // entered holds what the dialog ended with.
    Outcome RunDialog(IPageDocument* document, bool editing, Details& entered);
    // The click box's edit: the change or the deletion goes into the
    // site's history.
    void EditInDialog(IPageDocument* document);
    bool CodeTakenByAnother(const CScreen& root, const std::string& code, bool editing) const;
    // The parts show the product's code, name and PRICE.
    void BuildCells(IPageDocument* document, bool dialogShown);
    void EditCells(const std::string& oldName);
    void SetPrice(qint64 price);
    CTextScreen* NewPart(bool readOnly);
    // The part that came from the catalogue file, taken out of the child
    // list; a new empty one when the file lacked it.
    CScreen* TakeReadPart(const std::string& genericName, bool isText);

    // Places the parts for a card of that height (its natural height when
    // less); answers the natural height.
    int PlaceParts(int height);

    // What the dialog shows when it is next opened: it is made only then, as
    // a catalogue holds thousands of products.
    std::string shownName_;
    qint64 shownPrice_ = 0; // ten-thousandths of a pound
    int naturalHeight_ = 0;
    QRect button_; // where its "Add to basket" is drawn, in the card's coordinates
};
