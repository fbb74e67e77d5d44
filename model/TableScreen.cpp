/*
 * Arranges cells in a grid whose columns are as wide as their widest cell and whose rows are as
 * high as their tallest. Cells start in the child list; Initialise moves them into grid_, which
 * owns them from then on, and gives them equal shares of the parent's area. Later a cell that
 * changes size notifies the table, which measures all cells again in Resize and tells its parent.
 * A table of page columns also keeps gaps between its columns and, where the page is narrow,
 * stacks its cells into one. Stacking leaves columnWidths_ and rowHeights_ untouched, so code that
 * reads them must ask StacksColumns first.
 */
#include "model/TableScreen.h"

#include "model/AppServices.h"
#include "model/CellScreen.h"
#include "model/LifeLog.h"
#include "model/PageDocument.h"
#include "model/PageWidths.h"
#include "platform/CDC.h"
#include "platform/Log.h"
#include "publish/look/PageLook.h"

#include <algorithm>
#include <numeric>

CTableScreen::CTableScreen() {
    LogConstructed("Table", this);
}

CTableScreen::~CTableScreen() {
    LogDestructed("Table", this);
}

// Any place outside the grid gives null, including the -1 that HitTest passes for a point beyond
// the last column or row.
CCellScreen* CTableScreen::GetCell(int column, int row) const {
    if (column < 0 || row < 0 || column >= static_cast<int>(grid_.size()))
        return nullptr;
    // Columns are only as long as their lowest cell requires, so the row is checked against this
    // column's own length.
    const auto& cells = grid_[static_cast<std::size_t>(column)];
    return row < static_cast<int>(cells.size()) ? cells[static_cast<std::size_t>(row)].get()
                                                : nullptr;
}

// Returns the slot and not the cell, so that Delete can empty it; null if the grid does not hold
// the cell.
std::unique_ptr<CCellScreen>* CTableScreen::FindSlot(const CScreen* cell) {
    // Compares addresses only: a cell destroyed meanwhile is never touched.
    for (auto& column : grid_) {
        for (auto& slot : column) {
            if (slot && slot.get() == cell)
                return &slot;
        }
    }
    return nullptr;
}

// Needs a column and row of at least 0, as a negative one would turn into a huge size in the
// casts. A cell already in the place is destroyed. rows_ and columns_ are not updated here.
void CTableScreen::PlaceCell(std::unique_ptr<CCellScreen> cell, int column, int row) {
    cell->SetParent(this);
    cell->SetColumn(column);
    cell->SetRow(row);
    if (grid_.size() <= static_cast<std::size_t>(column))
        grid_.resize(static_cast<std::size_t>(column) + 1);
    auto& cells = grid_[static_cast<std::size_t>(column)];
    if (cells.size() <= static_cast<std::size_t>(row))
        cells.resize(static_cast<std::size_t>(row) + 1);
    cells[static_cast<std::size_t>(row)] = std::move(cell);
}

// Records counts and sizes only; it neither creates nor moves cells.
void CTableScreen::SetEvenGrid(int rows, int columns, int columnWidth, int rowHeight) {
    rows_ = rows;
    columns_ = columns;
    columnWidths_.assign(static_cast<std::size_t>(columns), columnWidth);
    rowHeights_.assign(static_cast<std::size_t>(rows), rowHeight);
}

// Goes by what grid_ really holds and not by rows_ and columns_, so CollectCells can use it before
// those counts are set.
std::vector<CCellScreen*> CTableScreen::CellsByColumn() const {
    std::vector<CCellScreen*> cells;
    for (const auto& column : grid_) {
        for (const auto& cell : column) {
            if (cell)
                cells.push_back(cell.get());
        }
    }
    return cells;
}

// Leaves out cells beyond rows_ and columns_, so both must be up to date before this is called.
std::vector<CCellScreen*> CTableScreen::CellsByRow() const {
    std::vector<CCellScreen*> cells;
    for (int r = 0; r < rows_; ++r) {
        for (int c = 0; c < columns_; ++c) {
            if (CCellScreen* cell = GetCell(c, r))
                cells.push_back(cell);
        }
    }
    return cells;
}

int CTableScreen::SlotWidth() const {
    // The base class gives the slot of the whole table, which is then divided: with a gap of 20,
    // two columns in a slot of 620 get 300 each.
    return page_widths::Cell(CScreen::SlotWidth(), ShownColumns());
}

bool CTableScreen::StacksColumns() const {
    // Judged by the slot and not by width_, which Resize itself changes. The qualified call
    // matters, since the table's own SlotWidth gives the width of one column.
    return IsPageColumns() && columns_ > 1 &&
           page_look::WindowFor(CScreen::SlotWidth()) < page_look::kOneColumnBelow;
}

void CTableScreen::ResizeTree() {
    if (IsPageColumns()) {
        // Cells live in grid_, outside the child list, so they are laid out here, before the table
        // measures them.
        for (CCellScreen* cell : CellsByRow())
            cell->ResizeTree();
    }
    CContainerScreen::ResizeTree();
}

platform::Rect CTableScreen::StackCells() {
    // Row by row, as the published grid flows its cells into one column,
    // the gap between columns now between them.
    int y = 0;
    int widest = 0;
    for (CCellScreen* cell : CellsByRow()) {
        cell->Resize();
        // No gap goes above the first cell: with a gap of 20, heights 100 and 50 give offsets 0
        // and 120 and a table 170 high.
        if (y > 0)
            y += ColumnGap();
        cell->SetOffset(0, y);
        y += cell->GetSize().height();
        // Cells keep their own widths when stacked, whereas Resize stretches them to their column.
        widest = std::max(widest, cell->GetSize().width());
    }
    width_ = widest;
    height_ = y;
    return {0, 0, width_, height_};
}

// Layout and hit testing must both count this gap, or clicks would land in the wrong column.
int CTableScreen::ColumnGap() const {
    return IsPageColumns() ? page_widths::kColumnGap : 0;
}

CScreen::Margins CTableScreen::GetMargins() const {
    if (!IsPageColumns())
        return {};
    return {page_look::kColumnsSpacing, page_look::kColumnsSpacing};
}

void CTableScreen::Initialise(IPageDocument* document) {
    platform::WriteLog("TABLE initialise");
    if (const std::string source = GetAttribute("DATASOURCE"); !source.empty()) {
        // A partner of another class counts as none. A table that already bears its source's name
        // is its own partner, and the merge then changes nothing.
        auto* partner = dynamic_cast<CTableScreen*>(FindDataPartner(document));
        if (!partner) {
            platform::WriteLog(
                "TABLE - Initialise - had datasource, couldn't find data partner - BAAAD SHIIT!");
            // The cells stay in the child list, where the base class part of GenerateXML still
            // deals with them.
            return;
        }
        MergeAttributes(partner->GetAttributes());
    } else if (!GetAttribute("NAME").empty()) {
        return; // a table from a data sheet
    } else {
        platform::WriteLog("TABLE Iinitialise - this is a table with no name or datasource. It "
                           "should be from a layout. if its from a data sheet it's going to be "
                           "lost.");
    }

    // The order matters: FillParent sets the area, CollectCells counts the rows and columns, and
    // LayOutEvenly divides the one by the other.
    FillParent();
    CollectCells();
    LayOutEvenly(document);
}

void CTableScreen::CollectCells() {
    // Newest first means that of two cells claiming the same place the one added last is kept. The
    // walk uses a snapshot, so destroying a child does not disturb it.
    for (CScreen* child : children_.NewestFirst()) {
        auto* cell = dynamic_cast<CCellScreen*>(child);
        if (!cell) {
            platform::WriteLog("Why isn't this a cell then, eh??");
            DestroyChild(child);
            continue;
        }
        const int column = cell->GetColumn();
        const int row = cell->GetRow();
        // The upper limit bounds the grid, which PlaceCell enlarges to whatever column and row a
        // cell names.
        if (column < 0 || row < 0 || column >= kMaxCells || row >= kMaxCells ||
            GetCell(column, row)) {
            platform::WriteLog("TABLE - cell outside the grid or on a taken place dropped");
            delete cell;
            continue;
        }
        PlaceCell(std::unique_ptr<CCellScreen>(cell), column, row);
    }
    // The list owns nothing, so this destroys no cell. It also drops the pointers to cells deleted
    // above, and without it GenerateXML would meet the placed cells twice.
    children_.RemoveAll();

    int largestColumn = 0;
    int largestRow = 0;
    for (const CCellScreen* cell : CellsByColumn()) {
        largestColumn = std::max(largestColumn, cell->GetColumn());
        largestRow = std::max(largestRow, cell->GetRow());
    }
    // A highest column of 2 makes 3 columns. A table without cells counts as 1 by 1, so
    // LayOutEvenly never divides by zero.
    rows_ = largestRow + 1;
    columns_ = largestColumn + 1;
}

void CTableScreen::LayOutEvenly(IPageDocument* document) {
    const int gap = ColumnGap();
    // With a width of 620, a gap of 20 and 3 columns, each gets (620 - 40) / 3 = 193, and the
    // third starts at 2 * 213 = 426.
    const int columnWidth = std::max((width_ - gap * (columns_ - 1)) / columns_, 5);
    const int rowHeight = std::max(height_ / rows_, 5);
    columnWidths_.assign(static_cast<std::size_t>(columns_), columnWidth);
    rowHeights_.assign(static_cast<std::size_t>(rows_), rowHeight);
    for (int r = 0; r < rows_; ++r) {
        for (int c = 0; c < columns_; ++c) {
            const int x = c * (columnWidth + gap);
            const int y = r * rowHeight;
            if (CCellScreen* cell = GetCell(c, r))
                cell->Init(document, {x, y, x + columnWidth, y + rowHeight});
        }
    }
    // Rounding and the minimum of 5 can make the columns differ from the area they were cut from,
    // so the size is added up anew: 3 * 193 + 40 = 619 in place of 620.
    width_ = columns_ * columnWidth + gap * (columns_ - 1);
    height_ = rows_ * rowHeight;
}

platform::Rect CTableScreen::Resize() {
    platform::WriteLog(GetClassName() + " Resize");
    if (StacksColumns())
        return StackCells();
    const int gap = ColumnGap();
    columnWidths_.assign(static_cast<std::size_t>(columns_), 0);
    rowHeights_.assign(static_cast<std::size_t>(rows_), 0);
    // Two passes are needed, because a cell's place depends on the largest sizes in the columns
    // and rows before it, known only once every cell is measured.
    for (CCellScreen* cell : CellsByRow()) {
        cell->Resize();
        const auto r = static_cast<std::size_t>(cell->GetRow());
        const auto c = static_cast<std::size_t>(cell->GetColumn());
        rowHeights_[r] = std::max(rowHeights_[r], cell->GetSize().height());
        columnWidths_[c] = std::max(columnWidths_[c], cell->GetSize().width());
    }
    for (CCellScreen* cell : CellsByRow()) {
        const auto r = static_cast<std::size_t>(cell->GetRow());
        const auto c = static_cast<std::size_t>(cell->GetColumn());
        // Adds the widths and gaps of the columns to the left: with a first column of 100 and a
        // gap of 20, the second starts at 120.
        const int x = std::accumulate(columnWidths_.begin(), columnWidths_.begin() + c, 0) +
                      gap * static_cast<int>(c);
        const int y = std::accumulate(rowHeights_.begin(), rowHeights_.begin() + r, 0);
        cell->SetOffset(x, y);
        // Each cell fills its whole grid place, even where its content is smaller.
        cell->SetSize(columnWidths_[c], rowHeights_[r]);
    }
    // Gaps stand only between columns, one fewer than there are columns; the lower bound keeps a
    // table with no columns from getting a negative width.
    width_ = std::accumulate(columnWidths_.begin(), columnWidths_.end(), 0) +
             gap * std::max(columns_ - 1, 0);
    height_ = std::accumulate(rowHeights_.begin(), rowHeights_.end(), 0);
    return {0, 0, width_, height_};
}

void CTableScreen::Notify(std::unique_ptr<CNotification> notification) {
    platform::WriteLog("TABLE Notify");
    // One cell's new size can move all the cells after it, so the whole grid is laid out again; a
    // mere repaint passes through with its area shifted.
    if (notification->sizeChanged) {
        const platform::Rect before = GetRect();
        const platform::Rect after = Resize();
        if (after == before) {
            notification->rect.Offset(x_, y_);
            notification->sizeChanged = false;
        } else {
            notification->rect = after.United(before);
        }
    } else {
        notification->rect.Offset(x_, y_);
    }
    if (parent_)
        parent_->Notify(std::move(notification));
}

CScreen* CTableScreen::HitTest(int x, int y) {
    const int ownX = x - x_;
    const int ownY = y - y_;
    if (ownX > width_ || ownY > height_)
        return nullptr;
    // Stacked cells do not lie where columnWidths_ and rowHeights_ say, so each cell's own
    // rectangle is tested. A point in a gap hits the table itself.
    if (StacksColumns()) {
        for (CCellScreen* cell : CellsByRow()) {
            if (cell->GetRect().Contains(ownX, ownY))
                return cell->HitTest(ownX, ownY);
        }
        return this;
    }
    // A point on the border between two columns or rows belongs to the
    // first; one in the gap between two columns, to the one before it.
    const auto firstReaching = [](const std::vector<int>& sizes, int limit, int target, int gap) {
        int sum = 0;
        for (int i = 0; i < limit && i < static_cast<int>(sizes.size()); ++i) {
            // For columns of 100 and 80 with a gap of 20 the sums are 120 and 200, so 115 falls in
            // column 0, 130 in column 1, and 201 in none.
            sum += sizes[static_cast<std::size_t>(i)] + gap;
            if (sum >= target)
                return i;
        }
        return -1;
    };
    const int column = firstReaching(columnWidths_, columns_, ownX, ColumnGap());
    const int row = firstReaching(rowHeights_, rows_, ownY, 0);
    CCellScreen* cell = GetCell(column, row);
    // An empty place in the grid is left to the base class.
    if (!cell)
        return CContainerScreen::HitTest(x, y);
    // The cell expects its parent's coordinates, which are the table's own.
    return cell->HitTest(ownX, ownY);
}

void CTableScreen::Display(platform::CDC& dc, int x, int y) {
    // A catalogue holds thousands of products, few of them in sight.
    if (!dc.MayShow({x + x_, y + y_, x + x_ + width_, y + y_ + height_}))
        return;
    platform::WriteLog("DOC Displaying");
    for (CCellScreen* cell : CellsByColumn())
        cell->Display(dc, x + x_, y + y_);
}

void CTableScreen::GenerateXML(std::ostream& out) {
    platform::WriteLog("TABLE - GenerateXML");
    // Written row by row, although grid_ stores the cells by column.
    for (CCellScreen* cell : CellsByRow())
        cell->GenerateXML(out);
    // Cells of a table that was never laid out are still in the child list.
    CContainerScreen::GenerateXML(out);
}

// Both walk the grid in place, without making a cell list for each call.
bool CTableScreen::AnyInTree(const std::function<bool(const CScreen&)>& test) const {
    // Stops at the first cell that passes the test, and the base class is asked only if none does.
    return FindCell([&](const CCellScreen* cell) { return cell->AnyInTree(test); }) ||
           CContainerScreen::AnyInTree(test);
}

CScreen* CTableScreen::FindObject(const std::string& name) {
    CScreen* found = nullptr;
    // Cells are searched before the base class, so a match inside a cell wins over one found
    // there.
    FindCell([&](CCellScreen* cell) {
        found = cell->FindObject(name);
        return found != nullptr;
    });
    return found ? found : CContainerScreen::FindObject(name);
}

void CTableScreen::setColours() {
    for (CCellScreen* cell : CellsByColumn())
        cell->setColours();
    CContainerScreen::setColours();
}

void CTableScreen::Delete(CScreen* child) {
    if (child) {
        // Only the slot is emptied: the grid keeps its shape and the other cells keep their
        // columns and rows.
        if (std::unique_ptr<CCellScreen>* slot = FindSlot(child))
            slot->reset();
        else
            CContainerScreen::Delete(child);
        return;
    }
    for (CCellScreen* cell : CellsByColumn()) {
        // The list was made before the loop, and deleting one cell may have destroyed others in
        // it. FindSlot compares addresses only, so a stale pointer is skipped without being
        // followed.
        if (FindSlot(cell))
            cell->Delete(nullptr);
    }
    // Removes what is still in the child list, such as the cells of a table that was never laid
    // out.
    DeleteChildren();
    // May destroy this table: nothing may follow.
    CScreen::Delete(nullptr);
}
