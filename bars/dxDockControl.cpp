/*
 * Lays out toolbar windows along one edge of a form as rows of columns, one window per column.
 * AddBarControl inserts a window at a screen point, finding the row through the three dock zones
 * of each row (join it, open a new row, join the next one) and the column through the bars' docked
 * starts. During loading and internal moves it uses the bar's stored row instead. DeleteBarControl
 * removes the column and any row it empties. UpdateDock then runs PaintBarControls, which gives
 * each bar a start and length along its row and sets the row's thickness to its thickest bar, and
 * SetSize, which resizes the site to the sum of the row thicknesses. Sites register with their
 * manager through SetBarManager; the background comes from the site's own bitmap, the manager's
 * shared bitmap or the manager's painter, in that order.
 */
#include "bars/dxDockControl.h"

#include "bars/BarDrawRoutines.h"
#include "bars/dxBar.h"
#include "bars/dxBarBackgrounds.h"
#include "bars/dxBarItemLinks.h"
#include "bars/dxBarPainter.h"
#include "bars/dxBarQuickControl.h"
#include "bars/dxBarToolbarControl.h"
#include "bars/dxBarToolbarsPopup.h"
#include "bars/dxBars.h"
#include "platform/base/Rects.h"
#include "platform/base/WindowStyles.h"
#include "platform/classes/ClassFactory.h"
#include "platform/gdi/Brush.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/Draw.h"
#include "platform/gdi/Edge.h"
#include "platform/gdi/GdiObject.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/vcl/Form.h"
#include "platform/win/Input.h"
#include "platform/win/Messages.h"
#include "platform/win/Paint.h"
#include "platform/win/Window.h"

#include <algorithm>

namespace bars {

VCL_IMPLEMENT_CLASS(TdxDockControl)

// Columns and rows.

void TdxDockCol::AssignPosition()
{
    // Copies the window's current position into Pos, so the next layout starts from where the
    // window stands.
    if (barControl_)
        Pos = win::POINT { barControl_->Left(), barControl_->Top() };
}

// Out-of-range indexes give null instead of failing.
TdxDockCol* TdxDockRow::Cols(int index) const
{
    if (index < 0 || index >= ColCount())
        return nullptr;
    return cols_[static_cast<size_t>(index)].get();
}

TdxDockCol* TdxDockRow::InsertCol(int index, TdxBarControl* barControl)
{
    // An index past the end appends; for example 7 in a row of 3 columns inserts at 3. The row
    // owns its columns.
    index = std::clamp(index, 0, ColCount());
    auto col = std::make_unique<TdxDockCol>(this, barControl);
    TdxDockCol* result = col.get();
    cols_.insert(cols_.begin() + index, std::move(col));
    return result;
}

void TdxDockRow::DeleteCol(TdxDockCol* col)
{
    // The column is destroyed; pointers to it are invalid afterwards.
    std::erase_if(cols_, [col](const std::unique_ptr<TdxDockCol>& c) { return c.get() == col; });
}

int TdxDockRow::IndexOf(const TdxDockCol* col) const
{
    for (int i = 0; i < ColCount(); ++i)
        if (Cols(i) == col)
            return i;
    return -1;
}

bool TdxDockRow::HasWholeRowBar(const TdxBarControl* except) const
{
    // A row holding a whole-row bar other than except takes no other bar; AddBarControl then opens
    // a new row.
    for (const auto& col : cols_)
        if (col->BarControl() && col->BarControl() != except && col->BarControl()->Bar()->WholeRow())
            return true;
    return false;
}

// The site.

TdxDockControl::TdxDockControl(vcl::TComponent* owner)
    : vcl::TCustomControl(owner)
{
    Init();
}

TdxDockControl::TdxDockControl(vcl::TComponent* owner, TdxBarManager* manager, TdxBarDockingStyle style)
    : vcl::TCustomControl(owner)
{
    Init();
    // Indexed by the style's value, so each side site aligns to its edge.
    const vcl::TAlign aligns[] = { vcl::alNone, vcl::alLeft, vcl::alTop, vcl::alRight, vcl::alBottom };
    SetAlign(aligns[style]);
    vcl::TControlStyle cs = ControlStyle();
    cs.Include(vcl::csNoDesignVisible);
    if (style == dsTop)
        cs.Include(vcl::csActionClient);
    SetControlStyle(cs);
    main_ = style;
    // An empty side site takes no room.
    if (style == dsTop || style == dsBottom)
        SetBounds(0, 0, 100, 0);
    else
        SetBounds(0, 0, 0, 100);
    // Registers the site in the manager's list of dock controls.
    SetBarManager(manager);
}

void TdxDockControl::Init()
{
    backgroundBitmap_ = vcl::MakeOwned<vcl::TBitmap>();
    // Changes to the site's own bitmap repaint the site and its bars.
    backgroundBitmap_->OnChange = [this](rtl::TObject*) { BitmapChanged(); };
    backgroundCache_ = vcl::MakeOwned<vcl::TBitmap>();
    SetParentColor(true);
}

TdxDockControl::~TdxDockControl()
{
    // The toolbars standing here are hidden while the site is whole; their windows leave it as
    // they go.
    std::vector<TdxBar*> standing;
    // The bars are gathered first because hiding a bar takes its window out of rows_ while that
    // list would be walked.
    for (const auto& row : rows_)
        for (int i = 0; i < row->ColCount(); ++i)
            if (TdxBarControl* b = row->Cols(i)->BarControl(); b && b->Bar())
                standing.push_back(b->Bar());
    for (TdxBar* bar : standing)
        bar->SetVisible(false);
    // Unregisters from the manager; BarManagerChanged is skipped because the site is being
    // destroyed.
    SetBarManager(nullptr);
    // Toolbar windows still standing here are children of the site's window; they leave first.
    rows_.clear();
}

TdxDockRow* TdxDockControl::Rows(int index) const
{
    if (index < 0 || index >= RowCount())
        return nullptr;
    return rows_[static_cast<size_t>(index)].get();
}

int TdxDockControl::IndexOfRow(const TdxDockRow* row) const
{
    for (int i = 0; i < RowCount(); ++i)
        if (Rows(i) == row)
            return i;
    return -1;
}

void TdxDockControl::SetBarManager(TdxBarManager* manager)
{
    // Setting the same manager again does nothing; otherwise the site leaves the old manager's
    // list before joining the new one.
    if (manager == barManager_)
        return;
    if (barManager_)
        barManager_->RemoveDockControl(this);
    barManager_ = manager;
    if (barManager_)
        barManager_->AddDockControl(this);
    if (!ComponentState().Contains(vcl::csDestroying))
        BarManagerChanged();
}

void TdxDockControl::Notification(vcl::TComponent* component, vcl::TOperation operation)
{
    vcl::TCustomControl::Notification(component, operation);
    // The going manager is forgotten without RemoveDockControl, and its rows are dropped with it.
    if (operation == vcl::opRemove && component && component == barManager_) {
        rows_.clear();
        barManager_ = nullptr;
    }
}

TdxBarDockingStyle TdxDockControl::GetDockingStyle() const
{
    // Every align other than bottom, left and right, including alNone, reads as a top site.
    switch (Align()) {
    case vcl::alBottom:
        return dsBottom;
    case vcl::alLeft:
        return dsLeft;
    case vcl::alRight:
        return dsRight;
    default:
        return dsTop;
    }
}

bool TdxDockControl::GetHorizontal() const
{
    const TdxBarDockingStyle s = GetDockingStyle();
    return s == dsTop || s == dsBottom;
}

bool TdxDockControl::GetVertical() const
{
    return !GetHorizontal();
}

bool TdxDockControl::GetTopLeft() const
{
    const TdxBarDockingStyle s = GetDockingStyle();
    return s == dsLeft || s == dsTop;
}

TdxBars* TdxDockControl::GetBars() const
{
    return barManager_ ? barManager_->Bars() : nullptr;
}

bool TdxDockControl::GetIsDesigning() const
{
    return ComponentState().Contains(vcl::csDesigning);
}

bool TdxDockControl::GetIsLoading() const
{
    return ComponentState().Contains(vcl::csLoading);
}

TdxDockCol* TdxDockControl::FindCol(const TdxBarControl* barControl) const
{
    for (const auto& row : rows_)
        for (int i = 0; i < row->ColCount(); ++i)
            if (row->Cols(i)->BarControl() == barControl)
                return row->Cols(i);
    return nullptr;
}

TdxBarControl* TdxDockControl::MovingBarOnSite() const
{
    TdxBars* bars = GetBars();
    // Non-null only while a drag runs and the dragged window is in its moving state, whichever
    // site it stands on.
    TdxBarControl* moving = bars && bars->IsMoving() ? bars->MovingBarControl() : nullptr;
    return moving && moving->Moving() ? moving : nullptr;
}

// Rows and zones.

int TdxDockControl::RowThickness(const TdxDockRow* row) const
{
    // The row's thickness is its tallest window on a horizontal site, its widest on a vertical
    // one; a null or empty row gives 0.
    int thickness = 0;
    if (!row)
        return 0;
    for (int i = 0; i < row->ColCount(); ++i)
        if (TdxBarControl* b = row->Cols(i)->BarControl())
            thickness = std::max(thickness, GetHorizontal() ? b->Height() : b->Width());
    return thickness;
}

int TdxDockControl::GetClientSize() const
{
    int size = 0;
    for (const auto& row : rows_)
        size += RowThickness(row.get());
    return size;
}

int TdxDockControl::GetSize() const
{
    // A sunken border adds one pixel on each side, matching the WM_NCCALCSIZE shrink. An empty
    // site stays 0 so it takes no room; for example rows of 26 and 28 give 56.
    const int client = GetClientSize();
    return client >= 1 && GetSunkenBorder() ? client + 2 : client;
}

win::RECT TdxDockControl::GetRectForRow(int row) const
{
    if (row < 0 || row >= RowCount())
        return {};
    const bool horizontal = GetHorizontal();
    const win::RECT client = ClientRect();
    int from = 0;
    int to = 0;
    // On a bottom or right site during a drag, rows are counted back from the far edge. Example:
    // client bottom 60, rows of 26 and 30; row 0 spans 4 to 30.
    if (MovingBarOnSite() && !GetTopLeft()) {
        // During a drag the rows keep their place against the far edge.
        to = horizontal ? client.bottom : client.right;
        for (int i = RowCount() - 1; i > row; --i)
            to -= RowThickness(Rows(i));
        from = to - RowThickness(Rows(row));
    } else {
        for (int i = 0; i < row; ++i)
            from += RowThickness(Rows(i));
        to = from + RowThickness(Rows(row));
    }
    return horizontal ? win::RECT { 0, from, client.right, to } : win::RECT { from, 0, to, client.bottom };
}

void TdxDockControl::GetDockZoneMargins(int row, int zone, int& from, int& to) const
{
    // 23 is the same zone size TdxBars gives, used when the site has no manager.
    const int dz = GetBars() ? GetBars()->DockZoneSize() : 23;
    const int size = GetClientSize();
    const win::RECT client = ClientRect();
    const int far = GetHorizontal() ? client.bottom : client.right;
    if (row < 0) {
        from = GetTopLeft() ? -dz : far - size - dz;
        to = GetTopLeft() ? 0 : far - size;
    } else if (row >= RowCount()) {
        from = GetTopLeft() ? size : far;
        to = GetTopLeft() ? size + dz : far + dz;
    } else {
        const win::RECT r = GetRectForRow(row);
        from = GetHorizontal() ? r.top : r.left;
        to = GetHorizontal() ? r.bottom : r.right;
    }
    // The band is split into zone 0 (join this row), a 5-pixel zone 1 (new row after it) and zone
    // 2 (join the next row). With dz 23 on a top site, a row from 0 to 26 gives [0,9), [9,14) and
    // [14,26); row -1 is the band of dz before the first row.
    const int split = GetTopLeft() ? from + (dz - 5) / 2 : to - (dz - 5) / 2 - 5;
    if (zone == 0)
        to = split;
    else if (zone == 1) {
        from = split;
        to = split + 5;
    } else
        from = split + 5;
}

int TdxDockControl::GetRowAtPos(win::POINT screen, bool& newRow) const
{
    // An empty site always opens row 0 as a new row.
    newRow = true;
    if (rows_.empty())
        return 0;
    const win::POINT p = ScreenToClient(screen);
    const int c = GetHorizontal() ? p.y : p.x;
    // Rows -1 and RowCount() stand for the bands before the first row and after the last. Zone 0
    // of row -1 would give -1, so the search moves on to row 0's zones.
    for (int r = -1; r <= RowCount(); ++r)
        for (int zone = 0; zone < 3; ++zone) {
            int from = 0;
            int to = 0;
            GetDockZoneMargins(r, zone, from, to);
            if (c < from || c >= to)
                continue;
            const int result = zone == 0 ? r : r + 1;
            if (result < 0)
                break;
            // Example on a top site with one row of 26: c = 5 joins row 0; c = 11 gives 1 with a
            // new row; c = -12 gives 0 with a new row inserted before the old one.
            newRow = zone == 1 || result >= RowCount();
            return result;
        }
    newRow = true;
    // Outside every zone: a point within the rows' extent opens row 0, one beyond it appends a new
    // row.
    return c < GetClientSize() ? 0 : RowCount();
}

int TdxDockControl::GetColAtPos(int row, win::POINT screen) const
{
    TdxDockRow* r = Rows(row);
    if (!r || r->ColCount() == 0)
        return 0;
    win::POINT p = ScreenToClient(screen);
    // The dragged window's drag point offset is removed, so its leading edge is compared with the
    // bars' starts.
    if (TdxBarControl* moving = MovingBarOnSite()) {
        win::POINT offset {};
        moving->GetDragPointOffset(GetDockingStyle(), offset);
        p.x -= offset.x;
        p.y -= offset.y;
    }
    const bool horizontal = GetHorizontal();
    for (int i = 0; i < r->ColCount(); ++i) {
        TdxBar* bar = r->Cols(i)->BarControl()->Bar();
        // The first column whose bar starts at or past the point takes the new bar before it; none
        // means append.
        if ((horizontal ? bar->DockedLeft() : bar->DockedTop()) >= (horizontal ? p.x : p.y))
            return i;
    }
    return r->ColCount();
}

void TdxDockControl::GetPosForRow(int row, bool newRow, win::POINT& screen) const
{
    win::POINT p = ScreenToClient(screen);
    // A new row after the last one is treated like joining, so the zone arithmetic stays within
    // the existing rows.
    if (newRow && row == RowCount())
        newRow = false;
    int result = 0;
    int from = 0;
    int to = 0;
    if (newRow) {
        // A new row is centered on the 5-pixel zone 1 after the row before; on a top site with row
        // 0 of 26, row 1 gets 11.
        GetDockZoneMargins(row - 1, 1, from, to);
        result = (from + to) / 2;
    } else {
        int a = 0;
        int c = 0;
        GetDockZoneMargins(row, 0, a, c);
        int b = 0;
        GetDockZoneMargins(row - 1, 2, from, b);
        // Joining a row: with a, c = zone 0 of the row and b = end of the previous row's zone 2.
        // On a top site, row 0 of 26 gives a = 0, c = 9, b = 0; b becomes 18, so the result is 9.
        if (a - c < c - b)
            b = 2 * c - a;
        result = (a + b) / 2;
    }
    if (GetHorizontal())
        p.y = result;
    else
        p.x = result;
    screen = ClientToScreen(p);
}

win::RECT TdxDockControl::GetDockZoneBounds() const
{
    const int dz = GetBars() ? GetBars()->DockZoneSize() : 23;
    // The site's bounds in screen coordinates, widened by dz along the left and right ends and,
    // for a top or bottom site, across too, so even an empty zero-width site has a catching zone.
    win::RECT r = BoundsRect();
    if (Parent()) {
        const win::POINT topLeft = Parent()->ClientToScreen(win::POINT { r.left, r.top });
        win::OffsetRect(&r, topLeft.x - r.left, topLeft.y - r.top);
    }
    r.left -= dz;
    r.right += dz;
    if (GetHorizontal()) {
        r.top -= dz;
        r.bottom += dz;
    }
    return r;
}

// The model.

void TdxDockControl::AddBarControl(TdxBarControl* barControl, win::POINT screen, bool update)
{
    if (!barManager_ || !barControl)
        return;
    TdxBar* bar = barControl->Bar();
    TdxBars* bars = GetBars();
    // Under the internal lock the row comes from the bar's stored Row and OneOnRow, not from the
    // point.
    const bool internal = barControl->GetInternallyLocked();
    // Loading also covers the manager restoring bars.
    const bool loading = bars && (bars->Loading() || barManager_->RestoringBars());
    bool newRow = false;
    int index = 0;
    if (internal) {
        index = bar->Row();
        newRow = bar->OneOnRow();
    } else {
        index = GetRowAtPos(screen, newRow);
    }
    // A whole-row bar always gets a row of its own.
    if (bar->WholeRow())
        newRow = true;
    const bool reuseRows = internal && loading;
    if (reuseRows) {
        // A stored row may be any number: no more rows are made than there are bars, the wanted
        // one included, and rows still empty when loading ends are dropped (DropEmptyRows).
        const int limit = std::max(1, bars->Count());
        // Example: 3 bars and a stored row of 7 clamp to row 2, and rows are added until three
        // exist.
        index = std::clamp(index, 0, limit - 1);
        while (RowCount() <= index)
            rows_.push_back(std::make_unique<TdxDockRow>(this));
    } else {
        // Past the last row the bar opens a new row at the end when asked for one, otherwise it
        // joins the last row.
        if (index >= RowCount())
            index = newRow ? RowCount() : std::max(0, RowCount() - 1);
        if (index < 0)
            index = 0;
    }
    if (index >= RowCount() || (Rows(index) && Rows(index)->HasWholeRowBar(barControl)))
        newRow = true;
    TdxDockCol* col = nullptr;
    if (newRow) {
        // With reused rows the padded row at index is used as it stands; otherwise a fresh row is
        // inserted there.
        if (!reuseRows)
            rows_.insert(rows_.begin() + std::min(index, RowCount()), std::make_unique<TdxDockRow>(this));
        TdxDockRow* row = Rows(std::min(index, RowCount() - 1));
        col = row->InsertCol(row->ColCount(), barControl);
    } else {
        TdxDockRow* row = Rows(index);
        col = row->InsertCol(GetColAtPos(index, screen), barControl);
    }
    win::POINT p = screen;
    // A point from the pointer is turned into the window's top-left corner by removing the drag
    // point offset and, during a drag, the grab offset. An internal point is already a window
    // position.
    if (!internal) {
        win::POINT offset {};
        barControl->GetDragPointOffset(GetDockingStyle(), offset);
        p.x -= offset.x;
        p.y -= offset.y;
        if (bars && bars->IsMoving()) {
            p.x -= bars->GrabOffset().x;
            p.y -= bars->GrabOffset().y;
        }
    }
    p = ScreenToClient(p);
    // Only the coordinate along the row is clamped; the layout never reads Pos across the row.
    if (GetHorizontal())
        p.x = std::max(p.x, 0);
    else
        p.y = std::max(p.y, 0);
    col->Pos = p;
    // Without update only the model changes: no window moves and no relayout runs. Moving relies
    // on this.
    if (!update)
        return;
    // A window being dragged is not repositioned here.
    if (!barControl->Moving())
        barControl->SetBounds(p.x, p.y, barControl->Width(), barControl->Height());
    UpdateDock();
    // After layout Pos is taken from where the window ended up; skipped while loading, so stored
    // positions survive until loading ends.
    if (!loading)
        col->AssignPosition();
}

void TdxDockControl::DeleteRow(TdxDockRow* row)
{
    std::erase_if(rows_, [row](const std::unique_ptr<TdxDockRow>& r) { return r.get() == row; });
}

void TdxDockControl::DeleteBarControl(TdxBarControl* barControl, TdxDockCol* col, bool update)
{
    // A window not on this site is ignored. The column is destroyed, and a row it leaves empty
    // goes too.
    if (!col)
        col = FindCol(barControl);
    if (!col)
        return;
    TdxDockRow* row = col->Row();
    row->DeleteCol(col);
    if (row->ColCount() == 0)
        DeleteRow(row);
    if (update)
        UpdateDock();
}

void TdxDockControl::DropEmptyRows()
{
    std::erase_if(rows_, [](const std::unique_ptr<TdxDockRow>& r) { return r->ColCount() == 0; });
}

void TdxDockControl::MoveBarControl(TdxBarControl* barControl, win::POINT screen)
{
    // The window is reinserted by the point, so it may change row or column.
    DeleteBarControl(barControl, nullptr, false);
    AddBarControl(barControl, screen, true);
    // Backgrounds that show through (bitmaps or native painting) change under a moved bar, so the
    // bars repaint.
    if (IsTransparent()) {
        ResetBackground();
        RepaintBarControls();
    }
}

void TdxDockControl::AssignPositions()
{
    for (const auto& row : rows_)
        for (int i = 0; i < row->ColCount(); ++i)
            row->Cols(i)->AssignPosition();
}

// Layout.

namespace {

// One bar's place in a row during layout: lengths along the row include the bar's frame, thick is
// its size across, start its offset along the row, and truncated marks a bar shorter than its full
// length.
struct TBarPlace {
    TdxBarControl* bar = nullptr;
    TdxDockCol* col = nullptr;
    int minLen = 0;
    int maxLen = 0;
    int len = 0;
    int thick = 0;
    int start = 0;
    bool truncated = false;
};

} // namespace

void TdxDockControl::PaintBarControls()
{
    TdxBars* bars = GetBars();
    // painting_ blocks re-entry, because setting a bar's bounds realigns the site and
    // AlignControls would call UpdateDock again.
    if (rows_.empty() || !barManager_ || !bars || bars->Loading() || painting_)
        return;
    if (vcl::TCustomForm* form = barManager_->MainForm(); form && form->ComponentState().Contains(vcl::csDestroying))
        return;
    painting_ = true;
    // Outside design the site is raised above its siblings.
    if (!GetIsDesigning() && HandleAllocated())
        win::SetWindowPos(WindowHandle(), win::HWND_TOP, 0, 0, 0, 0,
            win::SWP_NOMOVE | win::SWP_NOSIZE | win::SWP_NOACTIVATE);
    // Aligning is held off while bars get their bounds; the scope guard turns it back on and
    // clears painting_ even if the layout throws.
    DisableAlign();
    const TdxBarDockingStyle style = GetDockingStyle();
    const bool vertical = GetVertical();
    const win::RECT client = ClientRect();
    const int lineLength = vertical ? client.bottom : client.right;
    TdxBarControl* moving = MovingBarOnSite();
    int rowStart = 0;
    {
        rtl::ScopeExit endPainting([&] {
            EnableAlign();
            painting_ = false;
        });
        for (const auto& row : rows_) {
            std::vector<TBarPlace> places;
            int sumMax = 0;
            for (int i = 0; i < row->ColCount(); ++i) {
                TBarPlace place;
                place.col = row->Cols(i);
                place.bar = place.col->BarControl();
                TdxBar* bar = place.bar->Bar();
                place.bar->SetHasHiddenItems(false);
                place.bar->ItemLinks()->SetRecentItemCount(-1);
                const int ncAlong = vertical ? bar->BarNCSizeY(style) : bar->BarNCSizeX(style);
                place.minLen = (vertical ? place.bar->GetMinHeight(style) : place.bar->GetMinWidth(style)) + ncAlong;
                place.maxLen = (vertical ? place.bar->GetMaxHeight(style) : place.bar->GetMaxWidth(style)) + ncAlong;
                // A sizable bar without a mark reserves room for one in its minimum length.
                if (!place.bar->MarkExists() && place.minLen != place.maxLen)
                    place.minLen += kBarMarkSize;
                sumMax += place.maxLen;
                places.push_back(place);
            }
            // The thickness across the row for a length along it, frame included.
            auto thicknessFor = [&](TBarPlace& place, int len) {
                TdxBar* bar = place.bar->Bar();
                const int ncAlong = vertical ? bar->BarNCSizeY(style) : bar->BarNCSizeX(style);
                const int ncAcross = vertical ? bar->BarNCSizeX(style) : bar->BarNCSizeY(style);
                win::POINT size {};
                if (vertical)
                    place.bar->GetSizeForHeight(style, len - ncAlong, size);
                else
                    place.bar->GetSizeForWidth(style, len - ncAlong, size);
                return (vertical ? size.x : size.y) + ncAcross;
            };
            auto along = [vertical](win::POINT p) { return vertical ? p.y : p.x; };
            const int n = static_cast<int>(places.size());
            auto sumBefore = [&](int i, bool maximum) {
                int sum = 0;
                for (int k = 0; k < i; ++k)
                    sum += maximum ? places[k].maxLen : places[k].minLen;
                return sum;
            };
            // A row led by a whole-row bar gives every bar the full line, or its minimum if that
            // is longer.
            if (n > 0 && places[0].bar->Bar()->WholeRow()) {
                for (TBarPlace& place : places) {
                    place.start = 0;
                    place.len = std::max(lineLength, place.minLen);
                    place.truncated = !place.bar->GetMultiLine() && place.len < place.maxLen;
                    place.thick = thicknessFor(place, place.len);
                }
            } else if (lineLength < sumMax) {
                int rest = lineLength;
                for (int i = n - 1; i >= 0; --i) {
                    TBarPlace& place = places[i];
                    const int lo = sumBefore(i, false);
                    const int hi = std::max(lo, sumBefore(i, true));
                    int wish = std::clamp(along(place.col->Pos), lo, hi);
                    // The bar right after the dragged one wishes to start at the dragged bar's
                    // full end, and that start is stored in its Pos.
                    if (i > 0 && places[i - 1].bar == moving) {
                        const int dragged = std::max(along(places[i - 1].col->Pos), sumBefore(i - 1, false));
                        wish = std::clamp(dragged + places[i - 1].maxLen, lo, hi);
                        (vertical ? place.col->Pos.y : place.col->Pos.x) = wish;
                    }
                    const int available = rest - wish;
                    const bool multiLine = place.bar->GetMultiLine();
                    if (place.maxLen > available) {
                        place.truncated = !(multiLine || place.minLen == place.maxLen);
                        place.len = std::max(place.minLen, available);
                    } else {
                        place.len = place.maxLen;
                    }
                    // The first bar stretches over whatever room is left in front of it.
                    if (i == 0 && place.len < rest)
                        place.len = rest;
                    place.thick = thicknessFor(place, place.len);
                    place.start = std::clamp(rest - place.len, lo, hi);
                    rest -= place.len;
                }
            } else {
                int end = lineLength;
                for (int i = n - 1; i >= 0; --i) {
                    TBarPlace& place = places[i];
                    place.len = place.maxLen;
                    place.thick = thicknessFor(place, place.len);
                    place.start = std::max(std::min(along(place.col->Pos), end - place.len), sumBefore(i, true));
                    end = place.start;
                }
            }
            for (int i = 0; i < n; ++i) {
                TBarPlace& place = places[i];
                // A bar that uses the rest space spans the gap between its neighbors, but never
                // less than its minimum.
                if (!place.bar->Bar()->UseRestSpace())
                    continue;
                const int previousEnd = i > 0 ? places[i - 1].start + places[i - 1].len : 0;
                const int nextStart = i < n - 1 ? places[i + 1].start : lineLength;
                place.start = previousEnd;
                place.len = std::max(place.minLen, nextStart - previousEnd);
                place.thick = thicknessFor(place, place.len);
            }
            // A truncated last bar reaches to the line's end.
            if (n > 0 && places[n - 1].truncated) {
                TBarPlace& last = places[n - 1];
                last.len = std::max(last.minLen, lineLength - last.start);
                last.thick = thicknessFor(last, last.len);
            }
            // Every bar in a row takes the row's thickest size across, and the next row starts
            // after it.
            int thickness = 0;
            for (const TBarPlace& place : places)
                thickness = std::max(thickness, place.thick);
            for (TBarPlace& place : places) {
                if (place.truncated)
                    place.bar->SetHasHiddenItems(true);
                win::RECT r = vertical
                    ? win::RECT { rowStart, place.start, rowStart + thickness, place.start + place.len }
                    : win::RECT { place.start, rowStart, place.start + place.len, rowStart + thickness };
                // Unchanged bounds only reposition the bar's contents; otherwise SetBounds moves
                // and sizes the window.
                if (place.bar->BoundsRect() == r)
                    place.bar->CalcControlsPositions();
                else
                    place.bar->SetBounds(r.left, r.top, r.right - r.left, r.bottom - r.top);
            }
            rowStart += thickness;
        }
    }
    Invalidate();
}

void TdxDockControl::SetSize()
{
    const int size = GetSize();
    const int old = GetHorizontal() ? Height() : Width();
    // Bottom and right sites keep their far edge: a bottom site with Top 400 and Height 0 growing
    // to 26 moves to Top 374.
    if (size == old)
        return;
    switch (GetDockingStyle()) {
    case dsTop:
        SetBounds(Left(), Top(), Width(), size);
        break;
    case dsBottom:
        SetBounds(Left(), Top() + Height() - size, Width(), size);
        break;
    case dsLeft:
        SetBounds(Left(), Top(), size, Height());
        break;
    default:
        SetBounds(Left() + Width() - size, Top(), size, Height());
        break;
    }
    // A menu hanging from a toolbar of this site's family loses its place: the chain closes. The
    // family is the manager's toolbars and those on its form; a chain from a placed site only
    // moves with placed sites. The quick customizing window stays open.
    TCustomdxBarControl* active = ActiveBarControl();
    // A bar control holding the mouse capture is left alone.
    if (!active || (active->HandleAllocated() && win::GetCapture() == active->WindowHandle()))
        return;
    auto* root = dynamic_cast<TdxBarControl*>(active->RootBar());
    if (!root || dynamic_cast<TdxBarQuickControl*>(root))
        return;
    TdxBarManager* rootManager = root->BarManager();
    const bool family
        = rootManager && (rootManager == barManager_ || rootManager->MainForm() == GetMainForm());
    // The root's site is placed when it is not one of the main sites.
    const bool rootPlaced = root->DockControl() && !root->DockControl()->GetMain();
    if (family && (!rootPlaced || !GetMain()))
        active->HideAll();
}

void TdxDockControl::UpdateDock()
{
    // Nothing happens while the manager locks updates or is being destroyed, or while its form is
    // being destroyed.
    if (!barManager_ || barManager_->LockUpdate() || barManager_->GetIsDestroying())
        return;
    if (vcl::TCustomForm* form = barManager_->MainForm(); form && form->ComponentState().Contains(vcl::csDestroying))
        return;
    PaintBarControls();
    // Runs after the layout because the size is summed from the window sizes PaintBarControls has
    // just set.
    SetSize();
}

void TdxDockControl::AlignControls(vcl::TControl* control, win::RECT& rect)
{
    vcl::TCustomControl::AlignControls(control, rect);
    // Realigning the site relays out its bars, except while the manager loads or the site's own
    // layout runs.
    if (barManager_ && !barManager_->GetIsLoading() && !painting_)
        UpdateDock();
}

void TdxDockControl::RequestAlign()
{
    // No realign is asked for while the site's window handle is being destroyed.
    if (!ControlState().Contains(vcl::csDestroyingHandle))
        vcl::TCustomControl::RequestAlign();
}

// Look.

void TdxDockControl::BarManagerChanged()
{
    ResetBackground();
}

bool TdxDockControl::CanDocking(TdxBar*) const
{
    return allowDocking_;
}

void TdxDockControl::ColorChanged()
{
    // With no manager, or with automatic dock color, the site takes its parent's color; otherwise
    // the manager's dock color.
    if (!barManager_ || barManager_->AutoDockColor())
        SetParentColor(true);
    else
        SetColor(barManager_->DockColor());
}

bool TdxDockControl::GetSunkenBorder() const
{
    return barManager_ && barManager_->SunkenBorder();
}

vcl::TCustomForm* TdxDockControl::GetMainForm() const
{
    return barManager_ ? barManager_->MainForm() : nullptr;
}

void TdxDockControl::FillBackground(
    win::HDC dc, const win::RECT& r, const win::RECT& origin, win::HBRUSH brush, vcl::TColor color)
{
    vcl::TBitmap* bitmap = backgroundBitmap_.get();
    // With an empty own bitmap and a manager, the manager's shared bar bitmap is used, else its
    // painter, which is skipped for an empty client area; the brush and color are then only passed
    // to the painter.
    if (bitmap->Empty() && barManager_) {
        vcl::TBitmap* shared = barManager_->Backgrounds() ? barManager_->Backgrounds()->Bar() : nullptr;
        if (shared && !shared->Empty()) {
            FillRectByBitmap(dc, r, origin, shared);
            return;
        }
        const win::RECT client = ClientRect();
        if (!win::IsRectEmpty(&client))
            barManager_->PainterClass()->DockControlFillBackground(this, dc, client, r, origin, brush, color);
        return;
    }
    if (!bitmap->Empty()) {
        FillRectByBitmap(dc, r, origin, bitmap);
        return;
    }
    // Reached only without a bitmap or a manager. A passed brush is used as is; otherwise a solid
    // brush of the color is made and deleted for this one fill.
    if (brush) {
        win::FillRect(dc, &r, brush);
        return;
    }
    const win::HBRUSH solid = win::CreateSolidBrush(vcl::ColorToRGB(color));
    win::FillRect(dc, &r, solid);
    win::DeleteObject(solid);
}

bool TdxDockControl::IsBackgroundBitmap() const
{
    return !backgroundBitmap_->Empty();
}

bool TdxDockControl::IsTransparent() const
{
    // True whenever the background is not a plain color: the site's own bitmap, the manager's
    // shared bitmap or the painter's native background. Such sites double buffer and repaint their
    // bars on moves.
    if (!backgroundBitmap_->Empty())
        return true;
    if (!barManager_)
        return false;
    vcl::TBitmap* shared = barManager_->Backgrounds() ? barManager_->Backgrounds()->Bar() : nullptr;
    return barManager_->PainterClass()->IsNativeBackground() || (shared && !shared->Empty());
}

void TdxDockControl::ResetBackground()
{
    // A zero-sized cache marks the cached background as stale.
    backgroundCache_->SetWidth(0);
    backgroundCache_->SetHeight(0);
}

void TdxDockControl::UpdateDoubleBuffered()
{
    SetDoubleBuffered(IsTransparent());
}

void TdxDockControl::BitmapChanged()
{
    Invalidate();
    UpdateDoubleBuffered();
    RepaintBarControls();
}

void TdxDockControl::SetBackgroundBitmap(vcl::TBitmap* v)
{
    const bool wasEmpty = backgroundBitmap_->Empty();
    // The handler is detached during Assign, so BitmapChanged runs at most once here, and not at
    // all when the bitmap was empty and stays empty.
    backgroundBitmap_->OnChange = nullptr;
    backgroundBitmap_->Assign(v);
    backgroundBitmap_->OnChange = [this](rtl::TObject*) { BitmapChanged(); };
    if ((v && !v->Empty()) || !wasEmpty)
        BitmapChanged();
}

void TdxDockControl::RepaintBarControls()
{
    for (const auto& row : rows_)
        for (int i = 0; i < row->ColCount(); ++i)
            if (TdxBarControl* b = row->Cols(i)->BarControl()) {
                b->RepaintBar();
                b->Invalidate();
            }
}

void TdxDockControl::NCChanged()
{
    // The frame is recalculated first so the sunken border is reapplied, then each bar's frame,
    // then the layout.
    if (HandleAllocated())
        win::SetWindowPos(WindowHandle(), win::HWND(), 0, 0, 0, 0,
            win::SWP_FRAMECHANGED | win::SWP_NOMOVE | win::SWP_NOSIZE | win::SWP_NOZORDER | win::SWP_NOACTIVATE);
    for (const auto& row : rows_)
        for (int i = 0; i < row->ColCount(); ++i)
            if (TdxBarControl* b = row->Cols(i)->BarControl())
                b->FrameChanged();
    UpdateDock();
}

void TdxDockControl::InitiateAction()
{
    vcl::TCustomControl::InitiateAction();
    TdxBars* bars = GetBars();
    if (!bars)
        return;
    // Actions of every visible bar of the manager are initiated, not only those on this site.
    for (int i = 0; i < bars->Count(); ++i)
        if (bars->Items(i)->Visible())
            bars->Items(i)->ItemLinks()->InitiateActions();
}

void TdxDockControl::CreateParams(vcl::TCreateParams& params)
{
    vcl::TCustomControl::CreateParams(params);
    // The style is replaced outright: no border styles, because the sunken border is drawn in the
    // non-client paint.
    params.Style = win::WS_CHILD | win::WS_CLIPSIBLINGS | win::WS_CLIPCHILDREN;
    params.ExStyle = 0;
    params.WindowClassStyle = win::CS_DBLCLKS;
}

void TdxDockControl::Dispatch(vcl::TMessage& m)
{
    switch (m.Msg) {
    case win::WM_NCCALCSIZE:
        vcl::TCustomControl::Dispatch(m);
        // The client area shrinks by one pixel on each side for the sunken border, matching the +2
        // in GetSize.
        if (GetSunkenBorder() && m.LParam) {
            auto* params = reinterpret_cast<win::NCCALCSIZE_PARAMS*>(m.LParam);
            win::InflateRect(&params->rgrc[0], -1, -1);
        }
        return;
    case win::WM_NCPAINT: {
        vcl::TCustomControl::Dispatch(m);
        if (!GetSunkenBorder() || !HandleAllocated())
            return;
        const win::HDC dc = win::GetWindowDC(WindowHandle());
        win::RECT r {};
        win::GetWindowRect(WindowHandle(), &r);
        // The edge is drawn in window coordinates, so the rectangle is moved to start at 0,0.
        win::OffsetRect(&r, -r.left, -r.top);
        win::DrawEdge(dc, &r, win::BDR_SUNKENOUTER, win::BF_RECT);
        win::ReleaseDC(WindowHandle(), dc);
        return;
    }
    case win::WM_ERASEBKGND: {
        win::RECT r = ClientRect();
        // The whole client area is filled through FillBackground; Result 1 marks the background as
        // erased.
        FillBackground(win::HDC(static_cast<uintptr_t>(m.WParam)), r, r, win::HBRUSH(), Color());
        m.Result = 1;
        return;
    }
    case win::WM_SIZE:
        // A resized site drops its cached background before the normal handling.
        ResetBackground();
        vcl::TCustomControl::Dispatch(m);
        return;
    case win::WM_MOUSEACTIVATE:
        // Clicking the site does not activate it; outside design the manager's main form is raised
        // instead.
        if (!GetIsDesigning() && barManager_) {
            m.Result = win::MA_NOACTIVATE;
            if (vcl::TCustomForm* form = barManager_->MainForm(); form && form->HandleAllocated())
                win::SetWindowPos(form->WindowHandle(), win::HWND_TOP, 0, 0, 0, 0,
                    win::SWP_NOMOVE | win::SWP_NOSIZE);
            return;
        }
        break;
    case win::WM_WINDOWPOSCHANGED: {
        vcl::TCustomControl::Dispatch(m);
        const auto* pos = reinterpret_cast<const win::WINDOWPOS*>(m.LParam);
        // Only real moves or resizes of a site with a manager go on.
        if (!pos || ((pos->flags & win::SWP_NOSIZE) && (pos->flags & win::SWP_NOMOVE)) || !barManager_)
            return;
        if (GetDockingStyle() == dsBottom) {
            // Status bars on a bottom site are rebuilt under the manager's update lock, so the
            // rebuild does not run UpdateDock again; the earlier lock state is restored
            // afterwards.
            const bool saved = barManager_->LockUpdate();
            barManager_->SetLockUpdate(true);
            for (const auto& row : rows_)
                for (int i = 0; i < row->ColCount(); ++i)
                    if (TdxBarControl* b = row->Cols(i)->BarControl(); b && b->Bar()->IsStatusBar())
                        b->RebuildBar();
            barManager_->SetLockUpdate(saved);
        }
        if (IsTransparent()) {
            ResetBackground();
            RepaintBarControls();
        }
        return;
    }
    case win::WM_LBUTTONDBLCLK:
        // A double click opens customizing when the manager allows it.
        if (barManager_ && barManager_->CanCustomize()) {
            barManager_->Customizing(true);
            return;
        }
        break;
    case win::WM_RBUTTONDOWN:
        vcl::TCustomControl::Dispatch(m);
        // A right click shows the toolbars popup at the screen point, unless customizing is
        // running.
        if (barManager_ && !barManager_->GetIsCustomizing() && HandleAllocated()) {
            win::POINT p { win::GET_X_LPARAM(m.LParam), win::GET_Y_LPARAM(m.LParam) };
            win::ClientToScreen(WindowHandle(), &p);
            ShowToolbarsPopup(barManager_, p);
        }
        return;
    case win::WM_DESTROY:
        // The manager builds its bar restoring list before the site's window is destroyed; the
        // message is then handled normally.
        if (barManager_)
            barManager_->CreateBarRestoringList();
        break;
    default:
        break;
    }
    vcl::TCustomControl::Dispatch(m);
}

} // namespace bars
