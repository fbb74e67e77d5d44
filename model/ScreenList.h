#pragma once

#include <cstddef>
#include <vector>

class CScreen;

// The children of a container. New elements go in at the head; document order
// runs from the tail (first added) to the head (last added). The list does not
// own what it holds: its container does.
class CScreenList {
public:
    void AddHead(CScreen* element) { elements_.push_back(element); }
    // Adds the other list's elements after this list's own, keeping their order.
    void AddHeadList(const CScreenList& other);
    // Puts element at the given position in document order (0 = first).
    void InsertAt(std::size_t documentIndex, CScreen* element);
    // Removes the newest entry of element (an element can be listed twice).
    bool Remove(const CScreen* element);
    void RemoveAll() { elements_.clear(); }

    bool Contains(const CScreen* element) const;
    int GetCount() const { return static_cast<int>(elements_.size()); }
    bool IsEmpty() const { return elements_.empty(); }

    // The newest element for which found(element) holds, or null; for walks
    // that change no list, so no snapshot is made.
    template <typename Test> CScreen* FindNewest(Test found) const {
        for (auto each = elements_.rbegin(); each != elements_.rend(); ++each) {
            if (found(*each))
                return *each;
        }
        return nullptr;
    }

    // Snapshots, so that a walk survives elements leaving the list meanwhile.
    std::vector<CScreen*> DocumentOrder() const { return elements_; }
    std::vector<CScreen*> NewestFirst() const;

private:
    std::vector<CScreen*> elements_; // document order; the back is the head
};
