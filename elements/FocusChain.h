#pragma once

#include <QRect>

class CScreen;

// The elements of a page that the keyboard reaches with Tab: the texts the
// user can type into, the pictures, the click boxes (the products' own and
// the catalogue's box that adds one) and the navigation bar's titles, in
// the order the page shows them (rows from the top, left to right along a
// row).
class CFocusChain {
public:
    static bool IsFocusable(const CScreen& element);
    // The element after or before from, round to the first or last; the
    // first or last when from is null or not on the page. Null when the
    // page has nothing to focus.
    static CScreen* Neighbour(const CScreen& root, const CScreen* from, bool next);
    // Whether element is still a focusable element of the page.
    static bool Contains(const CScreen& root, const CScreen* element);
    // Where the element lies on its page; for an element that carries a
    // button, where the button lies.
    static QRect Area(const CScreen& element);
};
