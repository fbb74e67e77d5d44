#pragma once

#include <QString>
#include <QUndoCommand>
#include <utility>

// What an element's dialog edits changed (a product's code, name and price;
// the shop's e-commerce details), as one step of the site's history. The
// element shows the details it is given through ApplyDetails.
template <typename Element> class CDetailsCommand : public QUndoCommand {
public:
    using Details = typename Element::Details;

    CDetailsCommand(const QString& name, Element& element, Details before, Details after)
        : QUndoCommand(name), element_(element), before_(std::move(before)),
          after_(std::move(after)) {}

    void undo() override { element_.ApplyDetails(before_); }
    void redo() override { element_.ApplyDetails(after_); }

private:
    Element& element_;
    Details before_;
    Details after_;
};
