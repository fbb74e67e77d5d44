// Tables: cells placed by their row and column, the area shared evenly at
// first, then rows and columns sized to their largest cells; the published
// page's gap between columns.
#include "model/CellScreen.h"
#include "model/DataLoader.h"
#include "model/PageWidths.h"
#include "model/TableScreen.h"
#include "tests/support/ModelFixture.h"
#include "tests/support/TestLeaf.h"
#include "tests/support/TreeText.h"

#include <sstream>

namespace {

// Expected positions and sizes are written in terms of this gap, so they hold for whatever value
// the published page uses.
constexpr int kGap = page_widths::kColumnGap;

class Tables : public ModelFixture {
protected:
    // Loads a TABLE tag into a parent of the given size and initialises it.
    CTableScreen& LoadTable(const std::string& xml, int width, int height) {
        std::istringstream in(xml);
        CDataLoader loader;
        // The raw pointer is handed on to the parent below, so the table outlives the loader and
        // the stream.
        CScreen* root = loader.Read(in).release();
        auto* table = dynamic_cast<CTableScreen*>(root);
        // The cast also gives null when the XML's root is some other element, so a mistyped test
        // stops here with its XML in the message.
        if (!table)
            throw std::runtime_error("not a table: " + xml);
        parent.SetSize(width, height);
        parent.AddChild(table, false);
        table->Initialise(nullptr);
        return *table;
    }
    // Every row gets the same number of empty cells: Rows(1, 2) gives
    // <TABLE><TR><TD/><TD/></TR></TABLE>.
    static std::string Rows(int rows, int columns) {
        std::string xml = "<TABLE>";
        for (int r = 0; r < rows; ++r) {
            xml += "<TR>";
            for (int c = 0; c < columns; ++c)
                xml += "<TD/>";
            xml += "</TR>";
        }
        return xml + "</TABLE>";
    }

    CContainerScreen parent;
};

TEST_F(Tables, ShareTheParentsAreaEvenly) {
    // Three columns have two gaps between them, so adding 2 * kGap to the width leaves exactly 100
    // for each column.
    CTableScreen& table = LoadTable(Rows(2, 3), 300 + 2 * kGap, 200);
    ASSERT_EQ(table.GetRows(), 2);
    ASSERT_EQ(table.GetColumns(), 3);
    for (int r = 0; r < 2; ++r) {
        for (int c = 0; c < 3; ++c) {
            // GetCell takes the column first, then the row. Only columns are spaced by the gap;
            // rows touch.
            EXPECT_EQ(table.GetCell(c, r)->GetOffset(), QPoint(c * (100 + kGap), r * 100));
            EXPECT_EQ(table.GetCell(c, r)->GetSize(), QSize(100, 100));
        }
    }
    EXPECT_EQ(table.GetSize(), QSize(300 + 2 * kGap, 200));
}

TEST_F(Tables, ColumnsNeverNarrowerThanFive) {
    // Five columns in a width of 20 would get 4 each at best, so the minimum of 5 applies and the
    // table grows wider than its parent: 5 * 5 plus four gaps. The height still fits, at 10 a row.
    CTableScreen& table = LoadTable(Rows(2, 5), 20, 20);
    EXPECT_EQ(table.GetCell(4, 0)->GetOffset().x(), 4 * (5 + kGap));
    EXPECT_EQ(table.GetSize(), QSize(25 + 4 * kGap, 20));
}

TEST_F(Tables, RowTakesHeightOfTallestCell) {
    CTableScreen& table = LoadTable(Rows(2, 2), 200, 200);
    // Passing true lays the table out again at once; the tests that pass false keep the evenly
    // shared sizes.
    table.GetCell(1, 0)->AddChild(new TestLeaf(50, 60), true);
    for (int c = 0; c < 2; ++c)
        EXPECT_EQ(table.GetCell(c, 0)->GetSize().height(), 60);
    EXPECT_EQ(table.GetCell(0, 1)->GetOffset().y(), 60);
    EXPECT_EQ(table.GetCell(0, 0)->GetSize().width(), 10); // the empty column shrinks
    EXPECT_EQ(table.GetCell(1, 0)->GetOffset().x(), 10 + kGap);
    // Width is 10 for the empty column, the gap and 50 for the leaf; height is 60 for the first
    // row and 10 for the empty one.
    EXPECT_EQ(table.GetSize(), QSize(60 + kGap, 70));
}

TEST_F(Tables, HitTestFindsCellsAndTheirContent) {
    CTableScreen& table = LoadTable(Rows(2, 2), 200, 200);
    EXPECT_EQ(table.HitTest(150, 50), table.GetCell(1, 0));  // an empty cell answers itself
    EXPECT_EQ(table.HitTest(100, 100), table.GetCell(0, 0)); // borders belong to the first
    EXPECT_EQ(table.HitTest(201, 10), nullptr);
    auto* leaf = new TestLeaf(30, 30);
    table.GetCell(0, 1)->AddChild(leaf, false);
    // The second row starts at y 100, so this point is (10, 10) within the cell, inside the 30 by
    // 30 leaf.
    EXPECT_EQ(table.HitTest(10, 110), leaf);
}

TEST_F(Tables, WrittenRowByRowAndSearchedColumnByColumn) {
    CTableScreen& table = LoadTable(Rows(2, 2), 200, 200);
    const char* names[2][2] = {{"r0c0", "r0c1"}, {"r1c0", "r1c1"}};
    for (int r = 0; r < 2; ++r) {
        for (int c = 0; c < 2; ++c) {
            auto* leaf = new TestLeaf;
            leaf->SetAttribute("NAME", r == 1 && c == 0 ? "twin" : names[r][c]);
            table.GetCell(c, r)->AddChild(leaf, false);
        }
    }
    auto* twin = new TestLeaf;
    twin->SetAttribute("NAME", "twin");
    // This twin sits in row 0, column 1, the other in row 1, column 0. A search by rows would meet
    // this one first, a search by columns the other, so the result tells the two orders apart.
    table.GetCell(1, 0)->AddChild(twin, false);
    std::ostringstream out;
    table.GenerateXML(out);
    EXPECT_EQ(out.str(), "<LEAF NAME=\"r0c0\"/>\n<LEAF NAME=\"r0c1\"/>\n<LEAF NAME=\"twin\"/>\n"
                         "<LEAF NAME=\"twin\"/>\n<LEAF NAME=\"r1c1\"/>\n");
    // column 0 is searched before column 1
    EXPECT_EQ(table.FindObject("twin"), table.GetCell(0, 1)->GetChildren().DocumentOrder()[0]);
}

TEST_F(Tables, DataSheetTableDoesNothing) {
    CTableScreen& table = LoadTable("<TABLE NAME=\"t\"><TR><TD/></TR></TABLE>", 200, 200);
    EXPECT_EQ(table.GetRows(), 0);
    // The content read from the XML is kept as a child although no grid is built from it.
    EXPECT_EQ(table.GetChildren().GetCount(), 1);
}

TEST_F(Tables, TableWithoutPartnerStaysUnlaidOut) {
    CTableScreen& table = LoadTable("<TABLE DATASOURCE=\"t\"><TR><TD/></TR></TABLE>", 200, 200);
    EXPECT_EQ(table.GetRows(), 0);
    EXPECT_NE(ReadLog().find("BAAAD SHIIT!"), std::string::npos);
}

TEST_F(Tables, RaggedRowsLeaveEmptyPlaces) {
    CTableScreen& table =
        LoadTable("<TABLE><TR><TD/><TD/><TD/></TR><TR><TD/></TR></TABLE>", 300, 200);
    // The longest row sets the column count, so the second row has places with no cell. Callers of
    // GetCell must expect null there.
    EXPECT_EQ(table.GetCell(2, 1), nullptr);
    EXPECT_EQ(table.HitTest(250, 150), &table);
    // Resizing and writing both have to pass over the null places. Empty cells shrink to 10 each
    // way, giving three columns and two rows of 10.
    table.Resize();
    std::ostringstream out;
    table.GenerateXML(out);
    EXPECT_EQ(table.GetSize(), QSize(30 + 2 * kGap, 20));
}

TEST_F(Tables, CellsOutsideTheGridAreDroppedSafely) {
    // A TD outside any TR has column -1; rows past 255 do not fit.
    std::string xml = "<TABLE><TD/>";
    for (int r = 0; r < 258; ++r)
        xml += "<TR><TD/></TR>";
    xml += "<TEXT NAME=\"stray\"/></TABLE>";
    {
        CTableScreen& table = LoadTable(xml, 300, 300);
        // Rows 0 to 255 fit; the last two of the 258 are dropped.
        EXPECT_EQ(table.GetRows(), 256);
        EXPECT_EQ(table.GetColumns(), 1);
        EXPECT_NE(ReadLog().find("Why isn't this a cell then, eh??"), std::string::npos);
        parent.Delete(&table);
    }
    // Counted after the table is deleted, so a dropped cell or the stray text left behind would
    // show here.
    EXPECT_EQ(LiveElements(ReadLog()), 0);
}

TEST_F(Tables, DeletedCellLeavesAHole) {
    CTableScreen& table = LoadTable(Rows(2, 2), 200, 200);
    CCellScreen* cell = table.GetCell(1, 1);
    cell->AddChild(new TestLeaf, false);
    cell->Delete(nullptr); // the cell asks its table to remove it
    EXPECT_EQ(table.GetCell(1, 1), nullptr);
    EXPECT_EQ(table.HitTest(150, 150), &table);
    table.Resize();
    EXPECT_EQ(table.FindObject("nothing"), nullptr);
    // The leaf must have gone with its cell, or the count would be five.
    EXPECT_EQ(LiveElements(ReadLog()), 4); // the table and three cells
}

TEST_F(Tables, DeletingTheTableRemovesEverything) {
    CTableScreen& table = LoadTable(Rows(2, 2), 200, 200);
    table.GetCell(0, 0)->AddChild(new TestLeaf, false);
    // With no parent element named, the table has itself removed from its parent, so the reference
    // must not be used after this.
    table.Delete(nullptr);
    EXPECT_EQ(parent.GetChildren().GetCount(), 0);
    EXPECT_EQ(LiveElements(ReadLog()), 0);
}

} // namespace
