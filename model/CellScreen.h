#pragma once

#include "model/ContainerScreen.h"

// One cell of a table: a container that knows its row and column and stacks
// its content. Its table completes it.
class CCellScreen : public CContainerScreen {
public:
    CCellScreen();
    ~CCellScreen() override;

    void Initialise(IPageDocument*) override {}
    // The table's completion of the cell: its place and size, then its content.
    void Init(IPageDocument* document, const platform::Rect& rect);
    // The same for a cell that takes attributes from a data partner.
    void InitWithDataSource(IPageDocument* document, const platform::Rect& rect, int row,
                            int column);

    std::string GetClassName() const override { return "CCellScreen"; }
    void Display(platform::CDC& dc, int x, int y) override;
    void Delete(CScreen* child) override;
    // A cell of the page's columns stacks its content as the published
    // column does: its first part without the margin above.
    platform::Rect Resize() override;

    int GetRow() const { return row_; }
    int GetColumn() const { return column_; }
    void SetRow(int row) { row_ = row; }
    void SetColumn(int column) { column_ = column; }

private:
    void Place(const platform::Rect& rect);

    int column_ = 0;
    int row_ = 0;
};
