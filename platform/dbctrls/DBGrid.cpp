/*
 * Implements the data grid, which mirrors the active data set through a nested TDataLink.
 * Activation, layout, editing and data set changes rebuild the columns and rows in SyncLayout,
 * scrolls move the grid row in SyncRow, and update requests go to the cell editor. With a data
 * set, a row change is never taken by the grid itself: SelectCell asks the data set to move, and
 * the scroll notification that follows repositions the row. Only the current row reads the live
 * fields; other rows read stored record values. syncing_ stops nested relayout, and weak links
 * guard calls that may destroy the grid.
 */
#include "platform/dbctrls/DBGrid.h"

#include "platform/vcl/Bitmap.h"
#include "platform/classes/ClassFactory.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/dbctrls/InplaceEdit.h"
#include "platform/classes/WeakLink.h"
#include "platform/win/ScrollBars.h"
#include "platform/base/VirtualKeys.h"

#include <algorithm>
#include <array>

namespace vcl {

VCL_IMPLEMENT_CLASS(TCustomDBGrid)
VCL_IMPLEMENT_CLASS(TDBGrid)

class TCustomDBGrid::TGridDataLink : public TDataLink {
public:
    explicit TGridDataLink(TCustomDBGrid& grid)
        : grid_(grid)
    {
        SetVisualControl(true);
    }

protected:
    void ActiveChanged() override { grid_.SyncLayout(); }
    void DataSetChanged() override { grid_.SyncLayout(); }
    // An open editor closes before the row follows the new record.
    void DataSetScrolled(int) override
    {
        grid_.HideEditor();
        grid_.SyncRow();
    }
    void UpdateData() override { grid_.UpdateData(); }
    void EditingChanged() override { grid_.SyncLayout(); }
    void LayoutChanged() override { grid_.SyncLayout(); }
    // Only the current row is repainted when a record changes.
    void RecordChanged(TField*) override { grid_.InvalidateRow(grid_.Row()); }

private:
    TCustomDBGrid& grid_;
};

TCustomDBGrid::TCustomDBGrid(TComponent* owner)
    : TCustomGrid(owner)
    , link_(std::make_unique<TGridDataLink>(*this))
    , titleFont_(MakeOwned<TFont>())
{
    // The title font starts as a copy of the grid font; its later changes relayout, because the
    // title row height is measured from it.
    titleFont_->Assign(Font());
    titleFont_->OnChange = [this](rtl::TObject*) { SyncLayout(); };
    // With no data set this gives a minimal grid with one body column and one body row.
    SyncLayout();
}

TCustomDBGrid::~TCustomDBGrid()
{
    // Nothing is laid out or edited any more while the link lets go.
    syncing_ = true;
    editorMode_ = false;
    editor_ = nullptr;
    titleFont_->OnChange = nullptr;
    link_->SetDataSource(nullptr);
}

void TDBGrid::Publish(TPublisher<TDBGrid>& p)
{
    // Its constructor makes it a tab stop: only a stored False must be written and read back.
    p.Property("TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop).Default(true);
    p.Property("DataSource", &TDBGrid::DataSource, &TDBGrid::SetDataSource);
    // This default matches the initial dbOptions_ value, so a grid with untouched options stores
    // nothing.
    p.Property("Options", &TDBGrid::Options, &TDBGrid::SetOptions)
        .Default(TDBGridOptions { dgEditing, dgTitles, dgIndicator, dgColumnResize, dgColLines, dgRowLines,
            dgTabs, dgConfirmDelete, dgCancelOnExit });
    p.Property("ReadOnly", &TDBGrid::ReadOnly, &TDBGrid::SetReadOnly).Default(false);
    p.Property("TitleFont", &TDBGrid::TitleFont, &TDBGrid::SetTitleFont);
    p.Property("FixedColor", &TDBGrid::FixedColor, &TDBGrid::SetFixedColor).Default(clBtnFace);
}

void RegisterDBGridClasses()
{
    RegisterClasses({ TDBGrid::StaticClass() });
}

TDataSource* TCustomDBGrid::DataSource() const noexcept
{
    return link_->DataSource();
}

void TCustomDBGrid::SetDataSource(TDataSource* source)
{
    link_->SetDataSource(source);
    // FreeNotification is requested for each non-null source; the layout is rebuilt either way.
    if (source)
        source->FreeNotification(this);
    SyncLayout();
}

TDataLink* TCustomDBGrid::DataLink() const noexcept
{
    return link_.get();
}

void TCustomDBGrid::SetOptions(TDBGridOptions options)
{
    dbOptions_ = options;
    // goRangeSelect is always on, and each handled dg option maps to its grid flags; for example,
    // dgColLines adds both goVertLine and goFixedVertLine. Options without a branch here act only
    // through dbOptions_.
    TGridOptions grid { goRangeSelect };
    if (options.Contains(dgColLines)) {
        grid.Include(goVertLine);
        grid.Include(goFixedVertLine);
    }
    if (options.Contains(dgRowLines)) {
        grid.Include(goHorzLine);
        grid.Include(goFixedHorzLine);
    }
    if (options.Contains(dgRowSelect))
        grid.Include(goRowSelect);
    if (options.Contains(dgTabs))
        grid.Include(goTabs);
    if (options.Contains(dgAlwaysShowSelection))
        grid.Include(goDrawFocusSelected);
    TCustomGrid::SetOptions(grid);
    // A relayout is needed because dgTitles and dgIndicator change the fixed row and column
    // counts.
    SyncLayout();
}

void TCustomDBGrid::SetReadOnly(bool value)
{
    readOnly_ = value;
    // Turning read-only on closes an open editor; turning it off does not reopen one.
    if (value)
        HideEditor();
}

TField* TCustomDBGrid::Fields(int index) const
{
    // Out-of-range indexes give null, including -1 for the indicator column when SelectedField is
    // called on it.
    return index >= 0 && index < FieldCount() ? fields_[static_cast<size_t>(index)] : nullptr;
}

TField* TCustomDBGrid::SelectedField() const
{
    return Fields(Col() - IndicatorOffset());
}

TDataSet* TCustomDBGrid::ActiveDataSet() const
{
    return link_->Active() ? link_->DataSet() : nullptr;
}

bool TCustomDBGrid::Inserting() const
{
    const TDataSet* ds = ActiveDataSet();
    return ds && ds->State() == dsInsert;
}

void TCustomDBGrid::SyncLayout()
{
    // A nested call made while a layout runs, or made after the destructor set the flag, returns
    // at once.
    if (syncing_)
        return;
    syncing_ = true;
    fields_.clear();
    TDataSet* ds = ActiveDataSet();
    if (ds)
        for (int i = 0; i < ds->FieldCount(); ++i)
            fields_.push_back(ds->Fields(i));
    // Inserting adds one row for the new record; for example, 5 records while inserting give 6
    // body rows.
    const int records = ds ? ds->RecordCount() + (Inserting() ? 1 : 0) : 0;
    // At least one body column and one body row always exist, so with no data set and both titles
    // and indicator on, the grid is 2 by 2.
    const int cols = IndicatorOffset() + std::max(1, FieldCount());
    const int rows = TitleOffset() + std::max(1, records);

    // Measured on a bitmap: the grid may have no window yet.
    TOwned<TBitmap> measure = MakeOwned<TBitmap>();
    measure->SetSize(1, 1);
    TCanvas* canvas = measure->Canvas();
    canvas->Font()->Assign(Font());
    // Column widths are counted in digit widths of the grid font; row heights are text height plus
    // 3, and the title row's height is text height plus 4.
    const int digit = canvas->TextWidth("0");
    const int rowHeight = canvas->TextHeight("Wg") + 3;
    canvas->Font()->Assign(titleFont_.get());
    const int titleHeight = canvas->TextHeight("Wg") + 4;

    // The fixed counts drop to zero before resizing, so the new row and column counts cannot
    // conflict with the old fixed ones; they are restored below.
    SetFixedRows(0);
    SetFixedCols(0);
    SetRowCount(rows);
    SetColCount(cols);
    SetDefaultRowHeight(rowHeight);
    if (TitleOffset())
        SetRowHeights(0, titleHeight);
    if (IndicatorOffset())
        SetColWidths(0, 11);
    for (int i = 0; i < FieldCount(); ++i) {
        const TField* field = fields_[static_cast<size_t>(i)];
        // Width in characters: a string field's size, or 20 when it has none; 5 for booleans; 10
        // for the rest. A longer title widens the column. For example, a string of size 8 with a
        // digit width of 7 and a 40-pixel title gives max(56, 40) + 4 = 60.
        int chars = 10;
        if (field->DataType() == ftString)
            chars = field->Size() > 0 ? field->Size() : 20;
        else if (field->DataType() == ftBoolean)
            chars = 5;
        const int title = canvas->TextWidth(field->DisplayName());
        SetColWidths(FieldColumn(i), std::max(chars * digit, title) + 4);
    }
    // With no data set, the lone body column takes the default width.
    if (!ds && IndicatorOffset() + 1 == cols)
        SetColWidths(cols - 1, DefaultColWidth());
    SetFixedRows(TitleOffset());
    SetFixedCols(IndicatorOffset());
    // The flag is cleared before SyncRow, so the row sync sees a finished layout.
    syncing_ = false;
    SyncRow();
    // An open editor survives a relayout only on an editable cell. Outside edit or insert state
    // its typing is dropped, and an editor holding no typing is refilled from the field.
    if (editorMode_) {
        if (!CanEditCell()) {
            HideEditor();
        } else {
            const TDataSetState state = ds ? ds->State() : dsInactive;
            if (state != dsEdit && state != dsInsert)
                editorModified_ = false;
            if (!editorModified_) {
                // loadingEditor_ keeps EditorChanged from counting the refill as typing.
                loadingEditor_ = true;
                editor_->SetText(SelectedField()->Text());
                loadingEditor_ = false;
            }
            PlaceEditor();
        }
    }
    Invalidate();
}

void TCustomDBGrid::SyncRow()
{
    TDataSet* ds = ActiveDataSet();
    int row = TitleOffset();
    if (ds && !ds->IsEmpty()) {
        // While inserting, the row stays where it is, clamped to the body rows. Otherwise RecNo
        // maps to the row, and a RecNo below 1 counts as 1; for example, RecNo 3 with titles gives
        // row 1 + 3 - 1 = 3.
        if (Inserting())
            row = std::clamp(Row(), TitleOffset(), RowCount() - 1);
        else
            row = RecordRow(std::max(ds->RecNo(), 1));
    }
    FocusCell(Col(), row, true);
    UpdateScrollBars();
}

std::string TCustomDBGrid::CellText(int col, int row) const
{
    TDataSet* ds = ActiveDataSet();
    TField* field = Fields(col - IndicatorOffset());
    const int index = row - TitleOffset();
    // The text is empty for columns without a field and for the title row. It is also empty when
    // the data set has no records and nothing is being inserted.
    if (!ds || !field || index < 0 || (ds->IsEmpty() && !Inserting()))
        return {};
    // The current row reads the live field, so edited or inserted values show as they are typed.
    const int current = Row() - TitleOffset();
    if (index == current)
        return field->DisplayText();
    // Below an inserted record the stored records are one row further down.
    const int recNo = Inserting() && index > current ? index : index + 1;
    // For example, with the new record at index 2, index 1 shows record 2 and index 3 shows record
    // 3; when not inserting, index n shows record n + 1.
    const std::vector<TFieldValue> values = ds->RecordValues(recNo);
    // No values means no such record, and the cell stays blank.
    if (values.empty())
        return {};
    // The field's Index picks its slot in the record's values.
    return field->DisplayTextOf(values[static_cast<size_t>(field->Index())]);
}

void TCustomDBGrid::DrawIndicator(win::RECT r)
{
    TDataSet* ds = ActiveDataSet();
    if (!ds)
        return;
    TCanvas* canvas = Canvas();
    // Each mark is drawn around the cell's centre; for example, the edit I-beam spans cy - 4 to cy
    // + 5, which is 9 pixels tall.
    const int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
    canvas->Brush()->SetColor(clBlack);
    canvas->Pen()->SetColor(clBlack);
    if (ds->State() == dsEdit) {
        // An I-beam: the record is being edited.
        canvas->FillRect({ cx, cy - 4, cx + 1, cy + 5 });
        canvas->FillRect({ cx - 2, cy - 4, cx + 3, cy - 3 });
        canvas->FillRect({ cx - 2, cy + 4, cx + 3, cy + 5 });
    } else if (ds->State() == dsInsert) {
        canvas->FillRect({ cx, cy - 3, cx + 1, cy + 4 });
        canvas->FillRect({ cx - 3, cy, cx + 4, cy + 1 });
        canvas->FillRect({ cx - 2, cy - 2, cx + 3, cy + 3 });
    } else {
        // The browse arrow points right and spans 4 pixels across and 8 pixels down.
        const std::array<win::POINT, 3> arrow { win::POINT { cx - 2, cy - 4 }, win::POINT { cx + 2, cy },
            win::POINT { cx - 2, cy + 4 } };
        canvas->Polygon(arrow);
    }
}

void TCustomDBGrid::DrawCell(int col, int row, win::RECT rect, TGridDrawState state)
{
    TCanvas* canvas = Canvas();
    // Among fixed cells, the titles take the first row in the title font. The indicator is drawn
    // only in the current row, and only when there is a record or an insert.
    if (state.Contains(gdFixed)) {
        if (row < TitleOffset()) {
            if (const TField* field = Fields(col - IndicatorOffset())) {
                canvas->Font()->Assign(titleFont_.get());
                canvas->TextRect(rect, rect.left + 2, rect.top + 2, field->DisplayName());
            }
        } else if (col < IndicatorOffset() && row == Row() && ActiveDataSet()
            && !ActiveDataSet()->IsEmpty()) {
            DrawIndicator(rect);
        } else if (col < IndicatorOffset() && row == Row() && Inserting()) {
            DrawIndicator(rect);
        }
        return;
    }
    // The cell takes the brush it was given: a descendant may colour it first.
    canvas->TextRect(rect, rect.left + 2, rect.top + 2, CellText(col, row));
}

bool TCustomDBGrid::SelectCell(int col, int row)
{
    // What was typed goes into the field before the cell is left.
    if (editorMode_) {
        // If the field refuses the value, UpdateRecord throws before HideEditor, so the editor
        // stays open and the cell does not change.
        link_->UpdateRecord();
        HideEditor();
    }
    TDataSet* ds = ActiveDataSet();
    // A move within the row, and any move without a data set, is left to the base grid.
    if (row == Row() || !ds)
        return TCustomGrid::SelectCell(col, row);
    // The record moves; the data set's scroll brings the grid's row along.
    const int current = Col();
    TWeakLink<TCustomDBGrid> self(this);
    // The grid may be destroyed during MoveBy, so the weak link is checked before the requested
    // column is focused on the row the scroll produced.
    ds->MoveBy(row - Row());
    if (self && col != current)
        FocusCell(col, Row(), true);
    // Returning false refuses the base grid's own move, because the row has already followed the
    // record.
    return false;
}

void TCustomDBGrid::UpdateScrollBars()
{
    TCustomGrid::UpdateScrollBars();
    // Nothing is set without a window or a vertical scroll bar.
    if (!HandleAllocated() || !(ScrollBars() == ssVertical || ScrollBars() == ssBoth))
        return;
    TDataSet* ds = ActiveDataSet();
    win::SCROLLINFO info {};
    info.cbSize = sizeof(info);
    info.fMask = win::SIF_ALL;
    // For example, with 50 records and 10 visible rows, the range runs from 1 to 59 with a page of
    // 10, so RecNo 50 puts the thumb at the bottom. With no records, info stays zeroed, which
    // gives an empty range.
    if (ds && !ds->IsEmpty()) {
        // The thumb stands for the record number: the range runs from the first record to the
        // last, and a page is what the grid shows.
        info.nPage = static_cast<win::UINT>(VisibleRowCount());
        info.nMin = 1;
        info.nMax = ds->RecordCount() + static_cast<int>(info.nPage) - 1;
        info.nPos = std::max(ds->RecNo(), 1);
    }
    win::SetScrollInfo(Handle(), win::SB_VERT, &info, 1);
}

void TCustomDBGrid::VScroll(int code, int pos)
{
    // VScroll never moves the row itself; the row follows through the data set's scroll
    // notification.
    TDataSet* ds = ActiveDataSet();
    if (!ds)
        return;
    switch (code) {
    case win::SB_LINEUP:
        ds->Prior();
        break;
    case win::SB_LINEDOWN:
        ds->Next();
        break;
    case win::SB_PAGEUP:
        // A page move covers as many records as there are visible rows.
        ds->MoveBy(-VisibleRowCount());
        break;
    case win::SB_PAGEDOWN:
        ds->MoveBy(VisibleRowCount());
        break;
    case win::SB_THUMBPOSITION:
    case win::SB_THUMBTRACK:
        // Thumb positions are record numbers. Positions at or beyond the ends go through First or
        // Last; for example, 0 or 1 gives First. All others go through SetRecNo.
        if (pos <= 1)
            ds->First();
        else if (pos >= ds->RecordCount())
            ds->Last();
        else
            ds->SetRecNo(pos);
        break;
    case win::SB_TOP:
        ds->First();
        break;
    case win::SB_BOTTOM:
        ds->Last();
        break;
    default:
        break;
    }
}

void TCustomDBGrid::KeyDown(uint16_t& key, TShiftState shift)
{
    TDataSet* ds = ActiveDataSet();
    if (ds) {
        switch (key) {
        case win::VK_ESCAPE:
            // Escape cancels a pending edit or insert and consumes the key; while browsing, the
            // key falls through to the base grid.
            if (ds->State() == dsEdit || ds->State() == dsInsert) {
                ds->Cancel();
                key = 0;
                return;
            }
            break;
        case win::VK_F2:
        case win::VK_RETURN:
            if (!editorMode_ && CanEditCell()) {
                ShowEditor();
                key = 0;
                return;
            }
            break;
        case win::VK_INSERT:
            // Insert without modifiers starts a new record only when the options, the grid's
            // read-only state and the data set all allow changes.
            if (dbOptions_.Contains(dgEditing) && !readOnly_ && ds->CanModify() && shift.Empty()) {
                ds->Insert();
                key = 0;
                return;
            }
            break;
        default:
            break;
        }
    }
    TCustomGrid::KeyDown(key, shift);
}

void TCustomDBGrid::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    TWeakLink<TCustomDBGrid> self(this);
    // The base handler may destroy the grid, so the weak link is checked before anything else.
    TCustomGrid::MouseDown(button, shift, x, y);
    if (!self || button != mbLeft)
        return;
    const TGridCoord cell = MouseCoord(x, y);
    // A left click on the indicator cell of a body row moves to that row, keeping the current
    // column.
    if (cell.X >= 0 && cell.X < IndicatorOffset() && cell.Y >= TitleOffset())
        MoveColRow(Col(), cell.Y, true);
}

bool TCustomDBGrid::ExecuteAction(TBasicAction* action)
{
    return link_->ExecuteAction(action);
}

bool TCustomDBGrid::UpdateAction(TBasicAction* action)
{
    return link_->UpdateAction(action);
}

void TCustomDBGrid::Dispatch(TMessage& m)
{
    switch (m.Msg) {
    case CM_GETDATALINK:
        // The link's address is returned in the message result.
        m.Result = static_cast<win::LRESULT>(reinterpret_cast<intptr_t>(link_.get()));
        return;
    case CM_EXIT: {
        // Leaving the grid keeps what was typed in the field; a refused value keeps the focus.
        // A new record left untouched is dropped.
        TWeakLink<TCustomDBGrid> self(this);
        try {
            TDataSet* ds = ActiveDataSet();
            if (ds && dbOptions_.Contains(dgCancelOnExit) && ds->State() == dsInsert && !ds->Modified()
                && !editorModified_)
                ds->Cancel();
            else if (ds)
                link_->UpdateRecord();
        } catch (...) {
            // The focus goes back to an open editor so the refused value can be corrected, and the
            // exception still propagates.
            if (self && editorMode_ && editor_->CanFocus())
                editor_->SetFocus();
            throw;
        }
        // The base grid sees the exit only when no exception occurred and the grid still exists.
        if (self)
            TCustomGrid::Dispatch(m);
        return;
    }
    case win::WM_GETDLGCODE:
        // The grid asks for arrow keys always and for Tab only with dgTabs. It asks for every key
        // while the data set is outside browse state, so Enter and Escape reach it then.
        m.Result = DLGC_WANTARROWS | (dbOptions_.Contains(dgTabs) ? DLGC_WANTTAB : 0)
            | (ActiveDataSet() && ActiveDataSet()->State() != dsBrowse ? DLGC_WANTALLKEYS : 0);
        return;
    default:
        TCustomGrid::Dispatch(m);
    }
}

} // namespace vcl
