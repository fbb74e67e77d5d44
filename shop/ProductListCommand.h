#pragma once

#include <QUndoCommand>
#include <memory>

class CCatalogueScreen;
class CProductScreen;

// A product added to the catalogue or deleted from it, as one step of the
// site's history. While the product is out of the list it belongs to the
// command, so that it comes back as it was, in its place.
class CProductListCommand : public QUndoCommand {
public:
    // Adds a new product, which goes last.
    CProductListCommand(CCatalogueScreen& catalogue, std::unique_ptr<CProductScreen> product);
    // Deletes a product of the catalogue.
    CProductListCommand(CCatalogueScreen& catalogue, CProductScreen& product);
    ~CProductListCommand() override;

    void undo() override;
    void redo() override;

private:
    void PutIn();
    void TakeOut();

    CCatalogueScreen& catalogue_;
    CProductScreen& product_;
    std::unique_ptr<CProductScreen> out_; // while out of the list
    int index_;
    bool adding_;
};
