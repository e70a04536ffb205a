/*
 * Implements a scrolling grid with a width per column and a height per row, a block of fixed rows
 * and columns always drawn at the top-left, and one current cell. Scrolling is kept as topRow_ and
 * leftCol_, the first non-fixed row and column shown. RowTop, ColLeft, CellRect, MouseCoord and
 * Paint all lay cells out from these two values, so they agree on positions. Setters that change
 * counts or sizes clamp the current cell and the top-left, resync the scroll bars and invalidate.
 * Keys, clicks, the wheel and arrow scrolling move the current cell through MoveColRow, which lets
 * SelectCell refuse a new cell.
 */
#include "platform/vcl/CustomGrid.h"

#include "platform/gdi/Edge.h"
#include "platform/rtl/Exceptions.h"
#include "platform/classes/ClassFactory.h"
#include "platform/win/Paint.h"
#include "platform/win/ScrollBars.h"
#include "platform/base/VirtualKeys.h"
#include "platform/base/WindowStyles.h"

#include <algorithm>

namespace vcl {

VCL_IMPLEMENT_CLASS(TCustomGrid)

TCustomGrid::TCustomGrid(TComponent* owner)
    : TCustomControl(owner)
    , colWidths_(5, 64)
    , rowHeights_(5, 24)
    , fixedColor_(clBtnFace)
{
    // The initializers give five columns 64 wide and five rows 24 high; Paint fills the whole
    // client area, which is why the grid is marked opaque.
    SetControlStyle(ControlStyle() + TControlStyle { csOpaque, csDoubleClicks });
    SetBounds(Left(), Top(), 320, 120);
    SetColor(clWindow);
    SetParentColor(false);
    SetTabStop(true);
}

TCustomGrid::~TCustomGrid() = default;

void TCustomGrid::SetColCount(int count)
{
    // At least one column always remains, and at most count - 1 may be fixed, so one scrollable
    // column exists; e.g. shrinking from 5 to 2 with 2 fixed leaves 1 fixed and clamps col_ to 1.
    // New columns get defaultColWidth_.
    count = std::max(count, 1);
    colWidths_.resize(static_cast<size_t>(count), defaultColWidth_);
    fixedCols_ = std::min(fixedCols_, count - 1);
    col_ = std::clamp(col_, fixedCols_, count - 1);
    ClampTopLeft();
    UpdateScrollBars();
    Invalidate();
}

void TCustomGrid::SetRowCount(int count)
{
    count = std::max(count, 1);
    rowHeights_.resize(static_cast<size_t>(count), defaultRowHeight_);
    fixedRows_ = std::min(fixedRows_, count - 1);
    row_ = std::clamp(row_, fixedRows_, count - 1);
    ClampTopLeft();
    UpdateScrollBars();
    Invalidate();
}

void TCustomGrid::SetFixedCols(int count)
{
    // Unlike SetColCount, an out-of-range count throws instead of clamping; the current column is
    // pushed out of the new fixed block.
    if (count < 0 || count >= ColCount())
        throw rtl::EInvalidOperation("Fixed column count must be less than column count");
    fixedCols_ = count;
    col_ = std::max(col_, count);
    ClampTopLeft();
    Invalidate();
}

void TCustomGrid::SetFixedRows(int count)
{
    if (count < 0 || count >= RowCount())
        throw rtl::EInvalidOperation("Fixed row count must be less than row count");
    fixedRows_ = count;
    row_ = std::max(row_, count);
    ClampTopLeft();
    Invalidate();
}

void TCustomGrid::SetDefaultColWidth(int width)
{
    defaultColWidth_ = width;
    // Overwrites every existing width, including ones set one by one with SetColWidths.
    std::fill(colWidths_.begin(), colWidths_.end(), width);
    UpdateScrollBars();
    Invalidate();
}

void TCustomGrid::SetDefaultRowHeight(int height)
{
    defaultRowHeight_ = height;
    std::fill(rowHeights_.begin(), rowHeights_.end(), height);
    UpdateScrollBars();
    Invalidate();
}

int TCustomGrid::ColWidths(int col) const
{
    // An out-of-range index answers the default width rather than failing.
    return col >= 0 && col < ColCount() ? colWidths_[static_cast<size_t>(col)] : defaultColWidth_;
}

void TCustomGrid::SetColWidths(int col, int width)
{
    if (col < 0 || col >= ColCount())
        return;
    // An unknown column is ignored silently, and a negative width becomes 0.
    colWidths_[static_cast<size_t>(col)] = std::max(width, 0);
    UpdateScrollBars();
    Invalidate();
}

int TCustomGrid::RowHeights(int row) const
{
    return row >= 0 && row < RowCount() ? rowHeights_[static_cast<size_t>(row)] : defaultRowHeight_;
}

void TCustomGrid::SetRowHeights(int row, int height)
{
    if (row < 0 || row >= RowCount())
        return;
    rowHeights_[static_cast<size_t>(row)] = std::max(height, 0);
    UpdateScrollBars();
    Invalidate();
}

void TCustomGrid::SetGridLineWidth(int width)
{
    // A width of 0 turns off the line drawing in Paint.
    gridLineWidth_ = std::max(width, 0);
    Invalidate();
}

void TCustomGrid::SetOptions(TGridOptions options)
{
    options_ = options;
    Invalidate();
}

void TCustomGrid::SetFixedColor(TColor color)
{
    fixedColor_ = color;
    Invalidate();
}

void TCustomGrid::SetBorderStyle(TBorderStyle style)
{
    // Border and scroll bars are window styles, so a change recreates the window, and CreateParams
    // applies them.
    if (borderStyle_ == style)
        return;
    borderStyle_ = style;
    RecreateWnd();
}

void TCustomGrid::SetScrollBars(TScrollStyle style)
{
    if (scrollBars_ == style)
        return;
    scrollBars_ = style;
    RecreateWnd();
}

void TCustomGrid::CreateParams(TCreateParams& params)
{
    TCustomControl::CreateParams(params);
    if (scrollBars_ == ssVertical || scrollBars_ == ssBoth)
        params.Style |= win::WS_VSCROLL;
    if (scrollBars_ == ssHorizontal || scrollBars_ == ssBoth)
        params.Style |= win::WS_HSCROLL;
    if (borderStyle_ == bsSingle)
        params.ExStyle |= win::WS_EX_CLIENTEDGE;
}

void TCustomGrid::CreateWnd()
{
    // Scroll ranges can be set only once a handle exists, so they are set right after creation.
    TCustomControl::CreateWnd();
    UpdateScrollBars();
}

void TCustomGrid::Resize()
{
    TCustomControl::Resize();
    // A new size changes how many rows and columns fit, and so the scroll page sizes.
    ClampTopLeft();
    UpdateScrollBars();
}

int TCustomGrid::VisibleRowCount() const
{
    int y = 0;
    for (int r = 0; r < fixedRows_; ++r)
        y += RowHeights(r) + gridLineWidth_;
    int count = 0;
    for (int r = topRow_; r < RowCount(); ++r) {
        y += RowHeights(r) + gridLineWidth_;
        if (y > ClientHeight())
            break;
        ++count;
    }
    return std::max(count, 1);
}

int TCustomGrid::VisibleColCount() const
{
    // Same count as VisibleRowCount, across columns and the client width.
    int x = 0;
    for (int c = 0; c < fixedCols_; ++c)
        x += ColWidths(c) + gridLineWidth_;
    int count = 0;
    for (int c = leftCol_; c < ColCount(); ++c) {
        x += ColWidths(c) + gridLineWidth_;
        if (x > ClientWidth())
            break;
        ++count;
    }
    return std::max(count, 1);
}

void TCustomGrid::ClampTopLeft()
{
    // Keeps the top-left within [fixed, count - 1]; std::max keeps the upper bound from falling
    // below the lower one, which std::clamp requires.
    topRow_ = std::clamp(topRow_, fixedRows_, std::max(fixedRows_, RowCount() - 1));
    leftCol_ = std::clamp(leftCol_, fixedCols_, std::max(fixedCols_, ColCount() - 1));
}

int TCustomGrid::RowTop(int row) const
{
    int y = 0;
    if (row < fixedRows_) {
        for (int r = 0; r < row; ++r)
            y += RowHeights(r) + gridLineWidth_;
        return y;
    }
    if (row < topRow_)
        return -1;
    for (int r = 0; r < fixedRows_; ++r)
        y += RowHeights(r) + gridLineWidth_;
    for (int r = topRow_; r < row; ++r)
        y += RowHeights(r) + gridLineWidth_;
    return y;
}

int TCustomGrid::ColLeft(int col) const
{
    int x = 0;
    if (col < fixedCols_) {
        for (int c = 0; c < col; ++c)
            x += ColWidths(c) + gridLineWidth_;
        return x;
    }
    if (col < leftCol_)
        return -1;
    for (int c = 0; c < fixedCols_; ++c)
        x += ColWidths(c) + gridLineWidth_;
    for (int c = leftCol_; c < col; ++c)
        x += ColWidths(c) + gridLineWidth_;
    return x;
}

win::RECT TCustomGrid::CellRect(int col, int row) const
{
    // An empty rect means the cell is off the grid, scrolled off above or to the left, or starts
    // past the client area; the rect leaves out the grid lines.
    if (col < 0 || row < 0 || col >= ColCount() || row >= RowCount())
        return {};
    const int x = ColLeft(col), y = RowTop(row);
    if (x < 0 || y < 0 || x >= ClientWidth() || y >= ClientHeight())
        return {};
    return { x, y, x + ColWidths(col), y + RowHeights(row) };
}

TGridCoord TCustomGrid::MouseCoord(int x, int y) const
{
    // A cell's hit area includes its grid line to the right and below; a point over no column or
    // no row answers a default coordinate.
    TGridCoord result;
    for (int c = 0; c < ColCount(); ++c) {
        const int left = ColLeft(c);
        if (left >= 0 && x >= left && x < left + ColWidths(c) + gridLineWidth_) {
            result.X = c;
            break;
        }
    }
    for (int row = 0; row < RowCount(); ++row) {
        const int top = RowTop(row);
        if (top >= 0 && y >= top && y < top + RowHeights(row) + gridLineWidth_) {
            result.Y = row;
            break;
        }
    }
    if (result.X < 0 || result.Y < 0)
        return {};
    return result;
}

void TCustomGrid::SetTopRow(int row)
{
    // Clamps first and compares after, so a request past either end that changes nothing causes no
    // repaint and no TopLeftChanged.
    const int old = topRow_;
    topRow_ = row;
    ClampTopLeft();
    if (topRow_ == old)
        return;
    UpdateScrollBars();
    Invalidate();
    TopLeftChanged();
}

void TCustomGrid::SetLeftCol(int col)
{
    const int old = leftCol_;
    leftCol_ = col;
    ClampTopLeft();
    if (leftCol_ == old)
        return;
    UpdateScrollBars();
    Invalidate();
    TopLeftChanged();
}

// Fixed rows and columns are always shown, so only scrolled ones move the view; a row below the
// view becomes the last whole row. E.g. topRow_ 1, 3 visible, row 6: the top row becomes 6 - 3 + 1
// = 4.
void TCustomGrid::MakeVisible(int col, int row)
{
    if (row >= fixedRows_) {
        if (row < topRow_)
            SetTopRow(row);
        else if (row >= topRow_ + VisibleRowCount())
            SetTopRow(row - VisibleRowCount() + 1);
    }
    if (col >= fixedCols_) {
        if (col < leftCol_)
            SetLeftCol(col);
        else if (col >= leftCol_ + VisibleColCount())
            SetLeftCol(col - VisibleColCount() + 1);
    }
}

void TCustomGrid::InvalidateRow(int row)
{
    // The band spans the full client width and the line below the row; a row scrolled off above is
    // skipped, and the final 0 leaves the background unerased.
    if (!HandleAllocated())
        return;
    const int top = RowTop(row);
    if (top < 0)
        return;
    win::RECT r { 0, top, ClientWidth(), top + RowHeights(row) + gridLineWidth_ };
    win::InvalidateRect(Handle(), &r, 0);
}

void TCustomGrid::FocusCell(int col, int row, bool show)
{
    // Sets the current cell without asking SelectCell; the whole grid repaints, because the old
    // cell must lose its marks too.
    col_ = std::clamp(col, fixedCols_, ColCount() - 1);
    row_ = std::clamp(row, fixedRows_, RowCount() - 1);
    if (show)
        MakeVisible(col_, row_);
    Invalidate();
}

void TCustomGrid::MoveColRow(int col, int row, bool show)
{
    // Clamps into the non-fixed range first; SelectCell is asked only when the cell really
    // changes, and a false answer leaves the current cell and the view unchanged.
    col = std::clamp(col, fixedCols_, ColCount() - 1);
    row = std::clamp(row, fixedRows_, RowCount() - 1);
    if ((col != col_ || row != row_) && !SelectCell(col, row))
        return;
    FocusCell(col, row, show);
}

bool TCustomGrid::HighlightCell(int, int, TGridDrawState state) const
{
    // A selected cell is highlighted unless it also has the focus; goDrawFocusSelected or
    // goRowSelect highlight it then as well, and otherwise Paint gives it a focus rectangle
    // instead.
    return state.Contains(gdSelected)
        && (!state.Contains(gdFocused) || options_.Contains(goDrawFocusSelected)
            || options_.Contains(goRowSelect));
}

// Accepts every cell; an override returns false to refuse a move.
bool TCustomGrid::SelectCell(int, int)
{
    return true;
}

// Draws nothing over the background that Paint has already filled.
void TCustomGrid::DrawCell(int, int, win::RECT, TGridDrawState) { }

void TCustomGrid::Paint()
{
    TCanvas* canvas = Canvas();
    const int cw = ClientWidth(), ch = ClientHeight();
    const bool focused = Focused();
    const TGridOptions o = options_;
    int y = 0;
    // Walks cells in layout order, skipping rows and columns scrolled off and stopping past the
    // client edge; each cell gets its background, DrawCell, the fixed edge, the focus rectangle,
    // then its right and bottom lines.
    for (int r = 0; r < RowCount() && y < ch; ++r) {
        if (r >= fixedRows_ && r < topRow_)
            continue;
        const int h = RowHeights(r);
        int x = 0;
        for (int c = 0; c < ColCount() && x < cw; ++c) {
            if (c >= fixedCols_ && c < leftCol_)
                continue;
            const int w = ColWidths(c);
            const bool fixed = r < fixedRows_ || c < fixedCols_;
            win::RECT cell { x, y, x + w, y + h };
            TGridDrawState state;
            if (fixed)
                state.Include(gdFixed);
            else {
                // Without the focus the selection shows only when asked to.
                if (r == row_ && (c == col_ || o.Contains(goRowSelect))
                    && (focused || o.Contains(goDrawFocusSelected)))
                    state.Include(gdSelected);
                if (r == row_ && c == col_ && focused)
                    state.Include(gdFocused);
            }
            const bool highlight = HighlightCell(c, r, state);
            // The font is reassigned for each cell, because the highlight branch changes its
            // colour.
            canvas->Font()->Assign(Font());
            if (fixed)
                canvas->Brush()->SetColor(fixedColor_);
            else if (highlight) {
                canvas->Brush()->SetColor(clHighlight);
                canvas->Font()->SetColor(clHighlightText);
            } else
                canvas->Brush()->SetColor(Color());
            canvas->FillRect(cell);
            DrawCell(c, r, cell, state);
            if (fixed) {
                // Raised, as buttons are.
                win::RECT edge = cell;
                win::DrawEdge(canvas->Handle(), &edge, win::BDR_RAISEDINNER, win::BF_RECT);
            }
            // The focus rectangle marks only a focused cell that is not already highlighted.
            if (state.Contains(gdFocused) && !highlight)
                canvas->DrawFocusRect(cell);
            // The lines right of and below the cell.
            if (gridLineWidth_ > 0) {
                // Fixed cells get black lines and other cells silver; a line whose option is off
                // is painted in the grid colour, so the gap is still covered.
                const bool vert = fixed ? o.Contains(goFixedVertLine) : o.Contains(goVertLine);
                const bool horz = fixed ? o.Contains(goFixedHorzLine) : o.Contains(goHorzLine);
                const TColor line = fixed ? clBlack : clSilver;
                canvas->Brush()->SetColor(vert ? line : Color());
                canvas->FillRect({ x + w, y, x + w + gridLineWidth_, y + h + gridLineWidth_ });
                canvas->Brush()->SetColor(horz ? line : Color());
                canvas->FillRect({ x, y + h, x + w + gridLineWidth_, y + h + gridLineWidth_ });
            }
            x += w + gridLineWidth_;
        }
        // Clears the strip to the right of the last column, including the row's line.
        if (x < cw) {
            canvas->Brush()->SetColor(Color());
            canvas->FillRect({ x, y, cw, y + h + gridLineWidth_ });
        }
        y += h + gridLineWidth_;
    }
    // Clears the space below the last row.
    if (y < ch) {
        canvas->Brush()->SetColor(Color());
        canvas->FillRect({ 0, y, cw, ch });
    }
}

void TCustomGrid::UpdateScrollBars()
{
    if (!HandleAllocated())
        return;
    // Scroll units count only scrolled rows: range 0 to RowCount - fixed - 1, page the whole rows
    // that fit, position topRow_ - fixedRows_. E.g. 20 rows, 1 fixed, 3 visible, topRow_ 5: range
    // 0 to 18, page 3, position 4. The final 1 redraws the bar.
    win::SCROLLINFO info {};
    info.cbSize = sizeof(info);
    info.fMask = win::SIF_ALL;
    if (scrollBars_ == ssVertical || scrollBars_ == ssBoth) {
        info.nMin = 0;
        info.nMax = std::max(0, RowCount() - fixedRows_ - 1);
        info.nPage = static_cast<win::UINT>(VisibleRowCount());
        info.nPos = topRow_ - fixedRows_;
        win::SetScrollInfo(Handle(), win::SB_VERT, &info, 1);
    }
    if (scrollBars_ == ssHorizontal || scrollBars_ == ssBoth) {
        info.nMin = 0;
        info.nMax = std::max(0, ColCount() - fixedCols_ - 1);
        info.nPage = static_cast<win::UINT>(VisibleColCount());
        info.nPos = leftCol_ - fixedCols_;
        win::SetScrollInfo(Handle(), win::SB_HORZ, &info, 1);
    }
}

void TCustomGrid::VScroll(int code, int pos)
{
    // Every code goes through SetTopRow, which clamps, so paging past the end stops at the last
    // row; thumb positions are offsets past the fixed rows, matching UpdateScrollBars.
    switch (code) {
    case win::SB_LINEUP:
        SetTopRow(topRow_ - 1);
        break;
    case win::SB_LINEDOWN:
        SetTopRow(topRow_ + 1);
        break;
    case win::SB_PAGEUP:
        SetTopRow(topRow_ - VisibleRowCount());
        break;
    case win::SB_PAGEDOWN:
        SetTopRow(topRow_ + VisibleRowCount());
        break;
    case win::SB_THUMBPOSITION:
    case win::SB_THUMBTRACK:
        SetTopRow(fixedRows_ + pos);
        break;
    default:
        break;
    }
}

void TCustomGrid::HScroll(int code, int pos)
{
    switch (code) {
    case win::SB_LINELEFT:
        SetLeftCol(leftCol_ - 1);
        break;
    case win::SB_LINERIGHT:
        SetLeftCol(leftCol_ + 1);
        break;
    // SB_PAGELEFT and SB_PAGERIGHT share the values of SB_PAGEUP and SB_PAGEDOWN, so these cases
    // also catch them.
    case win::SB_PAGEUP:
        SetLeftCol(leftCol_ - VisibleColCount());
        break;
    case win::SB_PAGEDOWN:
        SetLeftCol(leftCol_ + VisibleColCount());
        break;
    case win::SB_THUMBPOSITION:
    case win::SB_THUMBTRACK:
        SetLeftCol(fixedCols_ + pos);
        break;
    default:
        break;
    }
}

void TCustomGrid::KeyDown(uint16_t& key, TShiftState shift)
{
    // The base runs first; if it clears key, the switch reaches default and nothing moves.
    TCustomControl::KeyDown(key, shift);
    // A page is the number of whole rows visible from the current top row.
    const int page = VisibleRowCount();
    int col = col_, row = row_;
    switch (key) {
    case win::VK_UP:
        --row;
        break;
    case win::VK_DOWN:
        ++row;
        break;
    case win::VK_LEFT:
        --col;
        break;
    case win::VK_RIGHT:
        ++col;
        break;
    case win::VK_PRIOR:
        row -= page;
        break;
    case win::VK_NEXT:
        row += page;
        break;
    case win::VK_TAB:
        // Without goTabs the key is not cleared, so Tab keeps its usual meaning, matching
        // WM_GETDLGCODE.
        if (!options_.Contains(goTabs))
            return;
        // Shift+Tab moves left; MoveColRow clamps at the ends, so Tab does not wrap to the next
        // row.
        col += shift.Contains(ssShift) ? -1 : 1;
        break;
    case win::VK_HOME:
        if (shift.Contains(ssCtrl))
            row = fixedRows_;
        else
            col = fixedCols_;
        break;
    case win::VK_END:
        if (shift.Contains(ssCtrl))
            row = RowCount() - 1;
        else
            col = ColCount() - 1;
        break;
    default:
        return;
    }
    // Clearing key marks it handled; clamping in MoveColRow keeps an arrow at an edge in place.
    key = 0;
    MoveColRow(col, row, true);
}

void TCustomGrid::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    // Focus is taken before the move, and presses on fixed cells take focus without moving the
    // current cell.
    if (button == mbLeft) {
        if (CanFocus() && !Focused())
            SetFocus();
        const TGridCoord cell = MouseCoord(x, y);
        if (cell.X >= fixedCols_ && cell.Y >= fixedRows_)
            MoveColRow(cell.X, cell.Y, true);
    }
    TCustomControl::MouseDown(button, shift, x, y);
}

void TCustomGrid::Dispatch(TMessage& m)
{
    switch (m.Msg) {
    case win::WM_GETDLGCODE:
        // Asks the dialog manager for the arrow keys always, and for Tab only with goTabs.
        m.Result = DLGC_WANTARROWS | (options_.Contains(goTabs) ? DLGC_WANTTAB : 0);
        return;
    case win::WM_VSCROLL:
        // The low word of WParam is the scroll code, and the signed high word is the thumb
        // position.
        VScroll(win::LOWORD(static_cast<uintptr_t>(m.WParam)),
            static_cast<int16_t>(win::HIWORD(static_cast<uintptr_t>(m.WParam))));
        m.Result = 0;
        return;
    case win::WM_HSCROLL:
        HScroll(win::LOWORD(static_cast<uintptr_t>(m.WParam)),
            static_cast<int16_t>(win::HIWORD(static_cast<uintptr_t>(m.WParam))));
        m.Result = 0;
        return;
    case win::WM_SETFOCUS:
    case win::WM_KILLFOCUS:
        // Focus decides which cell is drawn selected and focused, so the whole grid repaints after
        // the base handles the change.
        TCustomControl::Dispatch(m);
        Invalidate();
        return;
    case win::WM_MOUSEWHEEL: {
        // A notch away from the user moves the current row up one.
        const int delta = win::GET_WHEEL_DELTA_WPARAM(m.WParam);
        // Whole notches are delta / 120, and a smaller delta counts as one notch in its direction:
        // 240 moves up two rows, 30 up one, -30 down one.
        const int notches = delta / 120 != 0 ? delta / 120 : (delta > 0) - (delta < 0);
        if (notches)
            MoveColRow(col_, row_ - notches, true);
        m.Result = 1;
        return;
    }
    default:
        TCustomControl::Dispatch(m);
    }
}

} // namespace vcl
