/*
 * Draws a check box in a column at the left of each owner-drawn row and keeps each row's check
 * state and enabled flag in rows_, a vector indexed like the list's items. rows_ may be shorter
 * than the list: Find returns null past its end, and readers then fall back to unchecked and
 * enabled, while At grows it on the first write. RowInserted, RowDeleted and RowsCleared keep the
 * indices aligned as the list changes. A click in the check column or Space goes through Toggle,
 * which sets the new state, repaints only that check column and fires OnClickCheck.
 */
#include "platform/vcl/CheckListBox.h"

#include "platform/gdi/Brush.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/Draw.h"
#include "platform/gdi/Edge.h"
#include "platform/rtl/Exceptions.h"
#include "platform/classes/ClassFactory.h"
#include "platform/win/ListBoxControl.h"
#include "platform/win/Paint.h"

#include <algorithm>

namespace vcl {

VCL_IMPLEMENT_CLASS(TCheckListBox)

namespace {
// Side of the drawn box in pixels. CheckWidth adds 2, leaving one pixel on each side of the box.
constexpr int kCheckSize = 13;
}

TCheckListBox::TCheckListBox(TComponent* owner)
    : TCustomListBox(owner)
{
    // Owner draw makes Dispatch receive CN_DRAWITEM, where the check column is added.
    SetStyle(lbOwnerDrawFixed);
}

void TCheckListBox::Publish(TPublisher<TCheckListBox>& p)
{
    p.Property("AllowGrayed", &TCheckListBox::AllowGrayed, &TCheckListBox::SetAllowGrayed).Default(false);
    p.Property("Flat", &TCheckListBox::Flat, &TCheckListBox::SetFlat).Default(true);
    p.Event(
        "OnClickCheck", [](const TCheckListBox& c) { return c.OnClickCheck; },
        [](TCheckListBox& c, TNotifyEvent e) { c.OnClickCheck = e; });
}

// Rows added by messages sent straight to the window have no entry yet: they read as
// unchecked and enabled.
const TCheckListBox::Row* TCheckListBox::Find(int index) const
{
    // The check is against Count, not rows_.size(), so an index outside the list throws even when
    // rows_ is short.
    if (index < 0 || index >= Count())
        rtl::ThrowListIndexError(index);
    return index < static_cast<int>(rows_.size()) ? &rows_[static_cast<size_t>(index)] : nullptr;
}

TCheckListBox::Row& TCheckListBox::At(int index)
{
    // Called here only for its range check. For example, with Count 5 and rows_ of size 2, At(3)
    // grows rows_ to 4 default rows and returns the last one.
    Find(index);
    if (index >= static_cast<int>(rows_.size()))
        rows_.resize(static_cast<size_t>(index) + 1);
    return rows_[static_cast<size_t>(index)];
}

TCheckBoxState TCheckListBox::State(int index) const
{
    const Row* row = Find(index);
    return row ? row->state : cbUnchecked;
}

void TCheckListBox::SetState(int index, TCheckBoxState state)
{
    Row& row = At(index);
    if (row.state == state)
        return;
    row.state = state;
    InvalidateCheck(index);
}

bool TCheckListBox::ItemEnabled(int index) const
{
    const Row* row = Find(index);
    return row ? row->enabled : true;
}

void TCheckListBox::SetItemEnabled(int index, bool enabled)
{
    Row& row = At(index);
    if (row.enabled == enabled)
        return;
    row.enabled = enabled;
    InvalidateCheck(index);
}

void TCheckListBox::SetFlat(bool value)
{
    if (flat_ == value)
        return;
    flat_ = value;
    Invalidate();
}

void TCheckListBox::RowInserted(int index)
{
    // An insertion beyond rows_.size() is ignored: the new row and all rows after it already lie
    // past the vector's end and read as defaults.
    if (index >= 0 && index <= static_cast<int>(rows_.size()))
        rows_.insert(rows_.begin() + index, Row {});
}

void TCheckListBox::RowDeleted(int index)
{
    // Rows past the vector's end have no entry to remove.
    if (index >= 0 && index < static_cast<int>(rows_.size()))
        rows_.erase(rows_.begin() + index);
}

void TCheckListBox::RowsCleared()
{
    rows_.clear();
}

int TCheckListBox::CheckWidth() const
{
    return kCheckSize + 2;
}

void TCheckListBox::InvalidateCheck(int index)
{
    if (!HandleAllocated())
        return;
    win::RECT r = ItemRect(index);
    // Only the check column is invalidated, and FALSE keeps its background from being erased
    // first.
    r.right = r.left + CheckWidth();
    win::InvalidateRect(handle_, &r, win::FALSE);
}

void TCheckListBox::Toggle(int index)
{
    // Disabled rows and out-of-range indices, such as a negative ItemIndex, are ignored, and
    // OnClickCheck does not fire for them.
    if (index < 0 || index >= Count() || !ItemEnabled(index))
        return;
    switch (State(index)) {
    case cbUnchecked:
        SetState(index, cbChecked);
        break;
    // The cycle is unchecked, checked, grayed when AllowGrayed, then unchecked. Grayed comes after
    // checked here, unlike in TCustomCheckBox.
    case cbChecked:
        SetState(index, allowGrayed_ ? cbGrayed : cbUnchecked);
        break;
    case cbGrayed:
        SetState(index, cbUnchecked);
        break;
    }
    ClickCheck();
}

void TCheckListBox::ClickCheck()
{
    if (OnClickCheck)
        OnClickCheck(this);
}

void TCheckListBox::KeyPress(char& key)
{
    TCustomListBox::KeyPress(key);
    if (key == ' ') {
        Toggle(ItemIndex());
        // Zeroed after the base handler has seen it, so the Space is not processed further.
        key = 0;
    }
}

void TCheckListBox::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    TCustomListBox::MouseDown(button, shift, x, y);
    if (button != mbLeft)
        return;
    // x is measured from the row's left edge, so only a press inside the check column toggles;
    // with CheckWidth 15, offsets 0 to 14 qualify.
    const int index = ItemAtPos({ x, y }, true);
    if (index >= 0 && x - ItemRect(index).left < CheckWidth())
        Toggle(index);
}

void TCheckListBox::DrawCheck(win::HDC dc, const win::RECT& row, int index)
{
    win::RECT column { row.left, row.top, row.left + CheckWidth(), row.bottom };
    // The column is filled with the control's colour first, because the text drawing covers only
    // the area to its right.
    const win::HBRUSH brush = win::CreateSolidBrush(ColorToRGB(Color()));
    win::FillRect(dc, &column, brush);
    win::DeleteObject(brush);
    // Centres the box vertically: a row from 0 to 17 gives top (17 - 13) / 2 = 2.
    const int top = row.top + (row.bottom - row.top - kCheckSize) / 2;
    win::RECT box { row.left + 1, top, row.left + 1 + kCheckSize, top + kCheckSize };
    win::UINT state = win::DFCS_BUTTONCHECK;
    switch (State(index)) {
    case cbChecked:
        state |= win::DFCS_CHECKED;
        break;
    case cbGrayed:
        // Grayed replaces the plain check style with the three-state one, drawn with DFCS_CHECKED.
        state = win::DFCS_BUTTON3STATE | win::DFCS_CHECKED;
        break;
    case cbUnchecked:
        break;
    }
    // The box is dimmed when either the row or the whole control is disabled.
    if (!ItemEnabled(index) || !Enabled())
        state |= win::DFCS_INACTIVE;
    if (flat_)
        state |= win::DFCS_FLAT;
    win::DrawFrameControl(dc, &box, win::DFC_BUTTON, state);
}

void TCheckListBox::Dispatch(TMessage& m)
{
    if (m.Msg == CN_DRAWITEM && m.LParam) {
        // The text is drawn right of the check column, the box in it.
        auto* dis = reinterpret_cast<win::DRAWITEMSTRUCT*>(m.LParam);
        const win::RECT row = dis->rcItem;
        // The base draws the text in the narrowed rectangle. rcItem is then restored so the check
        // column is measured from the full row.
        dis->rcItem.left += CheckWidth();
        TCustomListBox::Dispatch(m);
        dis->rcItem = row;
        const int index = static_cast<int>(dis->itemID);
        // itemID is unsigned, so an empty list's -1 arrives as a large value; after the cast it
        // fails this range test.
        if (index >= 0 && index < Count())
            DrawCheck(dis->hDC, row, index);
        return;
    }
    TCustomListBox::Dispatch(m);
}

} // namespace vcl
