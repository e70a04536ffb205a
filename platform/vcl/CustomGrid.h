#pragma once

#include "platform/vcl/CustomControl.h"
#include "platform/vcl/Edit.h" // TBorderStyle
#include "platform/vcl/Memo.h" // TScrollStyle

#include <vector>

// The base of the framework's grids: rows and columns of cells, the first ones fixed (titles),
// the others scrolled; one current cell, moved by clicks, arrows and page keys. The grid paints
// every visible cell through DrawCell with the canvas brush and font already set for the cell's
// state (fixed, selected, plain), so that a descendant may change them before drawing.
namespace vcl {

enum TGridDrawStateItem { gdSelected, gdFocused, gdFixed };
using TGridDrawState = TSet<TGridDrawStateItem>;

enum TGridOption {
    goFixedVertLine,
    goFixedHorzLine,
    goVertLine,
    goHorzLine,
    goRangeSelect,
    goDrawFocusSelected,
    goRowSizing,
    goColSizing,
    goRowMoving,
    goColMoving,
    goEditing,
    goTabs,
    goRowSelect,
    goAlwaysShowEditor,
    goThumbTracking,
};
using TGridOptions = TSet<TGridOption>;

struct TGridCoord {
    int X = -1;
    int Y = -1;
};

class TCustomGrid : public TCustomControl {
    VCL_DECLARE_CLASS(TCustomGrid, TCustomControl)

    explicit TCustomGrid(TComponent* owner);
    ~TCustomGrid() override;

    int ColCount() const noexcept { return static_cast<int>(colWidths_.size()); }
    void SetColCount(int count);
    int RowCount() const noexcept { return static_cast<int>(rowHeights_.size()); }
    void SetRowCount(int count);
    int FixedCols() const noexcept { return fixedCols_; }
    void SetFixedCols(int count);
    int FixedRows() const noexcept { return fixedRows_; }
    void SetFixedRows(int count);
    int DefaultColWidth() const noexcept { return defaultColWidth_; }
    void SetDefaultColWidth(int width);
    int DefaultRowHeight() const noexcept { return defaultRowHeight_; }
    void SetDefaultRowHeight(int height);
    int ColWidths(int col) const;
    void SetColWidths(int col, int width);
    int RowHeights(int row) const;
    void SetRowHeights(int row, int height);
    int GridLineWidth() const noexcept { return gridLineWidth_; }
    void SetGridLineWidth(int width);
    TGridOptions Options() const noexcept { return options_; }
    void SetOptions(TGridOptions options);
    TColor FixedColor() const noexcept { return fixedColor_; }
    void SetFixedColor(TColor color);
    TBorderStyle BorderStyle() const noexcept { return borderStyle_; }
    void SetBorderStyle(TBorderStyle style);
    TScrollStyle ScrollBars() const noexcept { return scrollBars_; }
    void SetScrollBars(TScrollStyle style);

    // The current cell.
    int Col() const noexcept { return col_; }
    void SetCol(int col) { MoveColRow(col, row_, true); }
    int Row() const noexcept { return row_; }
    void SetRow(int row) { MoveColRow(col_, row, true); }
    // The first scrolled row and column shown.
    int TopRow() const noexcept { return topRow_; }
    void SetTopRow(int row);
    int LeftCol() const noexcept { return leftCol_; }
    void SetLeftCol(int col);
    // Scrolled rows and columns shown whole (at least one).
    int VisibleRowCount() const;
    int VisibleColCount() const;

    // A cell's rectangle in client coordinates; empty when it is not shown.
    win::RECT CellRect(int col, int row) const;
    // The cell under a client point ({-1, -1} outside the cells).
    TGridCoord MouseCoord(int x, int y) const;

    void Dispatch(TMessage& message) override;

protected:
    void CreateParams(TCreateParams& params) override;
    void CreateWnd() override;
    void Paint() override;
    void Resize() override;
    void KeyDown(uint16_t& key, TShiftState shift) override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;

    virtual void DrawCell(int col, int row, win::RECT rect, TGridDrawState state);
    // Whether a cell is drawn in the highlight colours (a focused one otherwise gets a focus
    // rectangle).
    virtual bool HighlightCell(int col, int row, TGridDrawState state) const;
    // Whether the current cell may move there.
    virtual bool SelectCell(int col, int row);
    virtual void TopLeftChanged() { }
    // Sets the window's scroll bars from the grid's position.
    virtual void UpdateScrollBars();
    virtual void VScroll(int code, int pos);
    virtual void HScroll(int code, int pos);

    // Moves the current cell (when SelectCell agrees) and, with `show`, scrolls it into view.
    void MoveColRow(int col, int row, bool show);
    // Sets the current cell without asking SelectCell.
    void FocusCell(int col, int row, bool show);
    void MakeVisible(int col, int row);
    void InvalidateRow(int row);

private:
    int RowTop(int row) const;
    int ColLeft(int col) const;
    void ClampTopLeft();

    std::vector<int> colWidths_;
    std::vector<int> rowHeights_;
    int fixedCols_ = 1;
    int fixedRows_ = 1;
    int defaultColWidth_ = 64;
    int defaultRowHeight_ = 24;
    int gridLineWidth_ = 1;
    TGridOptions options_ { goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRangeSelect };
    TColor fixedColor_;
    TBorderStyle borderStyle_ = bsSingle;
    TScrollStyle scrollBars_ = ssBoth;
    int col_ = 1;
    int row_ = 1;
    int topRow_ = 1;
    int leftCol_ = 1;
};

} // namespace vcl
