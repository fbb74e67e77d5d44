#pragma once

#include "model/ContainerScreen.h"

#include <memory>
#include <vector>

class CCellScreen;

// A grid of cells from a layout sheet. Initialise moves the loaded cells into
// the grid and shares the table's area among them; later every column takes
// the width of its widest cell and every row the height of its tallest.
class CTableScreen : public CContainerScreen {
public:
    static constexpr int kMaxCells = 256; // rows and columns are 0 to 255

    CTableScreen();
    ~CTableScreen() override;

    void Initialise(IPageDocument* document) override;
    void Display(platform::CDC& dc, int x, int y) override;
    CScreen* HitTest(int x, int y) override;
    CScreen* FindObject(const std::string& name) override;
    bool AnyInTree(const std::function<bool(const CScreen&)>& test) const override;
    // With a cell: destroys it. With null: the whole table.
    void Delete(CScreen* child) override;
    void GenerateXML(std::ostream& out) override;
    void setColours() override;
    void Notify(std::unique_ptr<CNotification> notification) override;
    // Sizes the rows and columns to their cells; the rect is at (0, 0).
    platform::Rect Resize() override;
    // The page's columns lay their content out first; a table of parts of
    // its own (a product) only sizes its rows and columns.
    void ResizeTree() override;
    std::string GetClassName() const override { return "Table"; }
    // One column's width, as the published grid divides its slot.
    int SlotWidth() const override;
    // A layout sheet's table is the published page's columns: a gap between
    // them, their texts spaced as the page's, and room above and below.
    // Tables that arrange parts of their own say no.
    virtual bool IsPageColumns() const { return true; }
    Margins GetMargins() const override;

    int GetRows() const { return rows_; }
    int GetColumns() const { return columns_; }
    CCellScreen* GetCell(int column, int row) const;

protected:
    // For tables that build their cells themselves: the cell goes into the
    // grid at (column, row), owned by the table.
    void PlaceCell(std::unique_ptr<CCellScreen> cell, int column, int row);
    // rows by columns, every column and every row of the same size.
    void SetEvenGrid(int rows, int columns, int columnWidth, int rowHeight);
    std::vector<CCellScreen*> CellsByRow() const;

private:
    int ColumnGap() const;
    // The page's columns on a page narrower than a tablet's stand one under
    // the other, as the published page's do on a phone.
    bool StacksColumns() const;
    // The columns shown side by side.
    int ShownColumns() const { return StacksColumns() ? 1 : columns_; }
    platform::Rect StackCells();
    // Moves the cells of the child list into the grid.
    void CollectCells();
    void LayOutEvenly(IPageDocument* document);
    // Where the grid holds cell, or null.
    std::unique_ptr<CCellScreen>* FindSlot(const CScreen* cell);
    // Snapshots of the cells, so that a walk survives cells being destroyed.
    std::vector<CCellScreen*> CellsByColumn() const;
    // The first cell, column by column, for which found(cell) holds, or null;
    // for walks that change no cell, so no snapshot is made.
    template <typename Test> CCellScreen* FindCell(Test found) const {
        for (const auto& column : grid_) {
            for (const auto& cell : column) {
                if (cell && found(cell.get()))
                    return cell.get();
            }
        }
        return nullptr;
    }

    int rows_ = 0;
    int columns_ = 0;
    std::vector<std::vector<std::unique_ptr<CCellScreen>>> grid_; // [column][row]
    std::vector<int> columnWidths_;
    std::vector<int> rowHeights_;
};
