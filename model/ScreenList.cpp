/*
 * Keeps a container's children in one vector in document order, so adding at the head is a cheap
 * append and newest-first walks run backwards.
 */
#include "model/ScreenList.h"

#include <algorithm>
#include <iterator>

void CScreenList::AddHeadList(const CScreenList& other) {
    elements_.insert(elements_.end(), other.elements_.begin(), other.elements_.end());
}

void CScreenList::InsertAt(std::size_t documentIndex, CScreen* element) {
    // A position past the end appends: 9 in a list of three becomes 3.
    documentIndex = std::min(documentIndex, elements_.size());
    elements_.insert(elements_.begin() + static_cast<std::ptrdiff_t>(documentIndex), element);
}

bool CScreenList::Remove(const CScreen* element) {
    const auto found = std::find(elements_.rbegin(), elements_.rend(), element);
    if (found == elements_.rend())
        return false;
    // A reverse iterator's base lies one past its element, hence the step. Removing A from A, B, A
    // erases index 2 and leaves A, B.
    elements_.erase(std::next(found).base());
    return true;
}

bool CScreenList::Contains(const CScreen* element) const {
    return std::find(elements_.begin(), elements_.end(), element) != elements_.end();
}

std::vector<CScreen*> CScreenList::NewestFirst() const {
    return std::vector<CScreen*>(elements_.rbegin(), elements_.rend());
}
