/*
 * A lookup list box drawn by hand. Paint fills rows from top_ at ItemHeight each and highlights
 * the KeyIndex row, while UpdateScrollBar makes the window's vertical scroll bar mirror top_, the
 * row count and RowCount. Keys and clicks compute a row index and pass it to Choose, which clamps
 * it, sends its key through SelectKeyValue and scrolls the row into view. When the key value
 * changes, KeyValueChanged scrolls to the chosen row. SetTopIndex keeps top_ between 0 and the row
 * count minus RowCount; ListChanged only clamps it to the last row before scrolling.
 */
#include "platform/dbctrls/DBLookupListBox.h"

#include "platform/gdi/Draw.h"
#include "platform/vcl/Bitmap.h"
#include "platform/classes/ClassFactory.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/win/ScrollBars.h"
#include "platform/base/VirtualKeys.h"
#include "platform/base/WindowStyles.h"

#include <algorithm>

namespace vcl {

VCL_IMPLEMENT_CLASS(TDBLookupListBox)

TDBLookupListBox::TDBLookupListBox(TComponent* owner)
    : TDBLookupControl(owner)
{
    SetControlStyle(ControlStyle() + TControlStyle { csOpaque, csDoubleClicks });
    // Default size is 121 by 97 pixels.
    SetBounds(Left(), Top(), 121, 97);
    SetColor(clWindow);
    SetParentColor(false);
}

void TDBLookupListBox::Publish(TPublisher<TDBLookupListBox>& p)
{
    p.Property("BorderStyle", &TDBLookupListBox::BorderStyle, &TDBLookupListBox::SetBorderStyle)
        .Default(bsSingle);
}

void RegisterDBLookupListBoxClasses()
{
    RegisterClasses({ TDBLookupListBox::StaticClass() });
}

void TDBLookupListBox::SetBorderStyle(TBorderStyle value)
{
    if (borderStyle_ == value)
        return;
    borderStyle_ = value;
    // The border is a window style, so the window must be rebuilt.
    RecreateWnd();
}

void TDBLookupListBox::CreateParams(TCreateParams& params)
{
    TDBLookupControl::CreateParams(params);
    params.Style |= win::WS_VSCROLL;
    if (borderStyle_ == bsSingle)
        params.ExStyle |= win::WS_EX_CLIENTEDGE;
}

void TDBLookupListBox::CreateWnd()
{
    TDBLookupControl::CreateWnd();
    // A new window starts with a fresh scroll bar; before a handle exists, UpdateScrollBar does
    // nothing.
    UpdateScrollBar();
}

int TDBLookupListBox::ItemHeight()
{
    // Without a window yet (no parent), measured on a bitmap.
    TOwned<TBitmap> measure;
    TCanvas* canvas = Canvas();
    if (!HandleAllocated()) {
        measure = MakeOwned<TBitmap>();
        measure->SetSize(1, 1);
        canvas = measure->Canvas();
    }
    canvas->Font()->Assign(Font());
    // "Wg" spans ascender and descender; 2 pixels are added for padding, and the result is at
    // least 1 so the callers' divisions never divide by zero. For example, a text height of 13
    // gives 15.
    return std::max(1, canvas->TextHeight("Wg") + 2);
}

int TDBLookupListBox::RowCount()
{
    // Only whole rows count, with at least 1. For example, a client height of 93 with 15-pixel
    // rows gives 6.
    return std::max(1, ClientHeight() / ItemHeight());
}

int TDBLookupListBox::ItemAtPos(int y)
{
    const int index = top_ + y / ItemHeight();
    // For example, with top 3, y 40 and 15-pixel rows, the result is 3 + 2 = 5, or -1 if there are
    // only 5 rows.
    return y >= 0 && index < static_cast<int>(Rows().size()) ? index : -1;
}

void TDBLookupListBox::SetTopIndex(int index)
{
    // For example, with 20 rows and 6 visible the top can go to 14; with fewer rows than a page it
    // stays 0.
    const int last = std::max(0, static_cast<int>(Rows().size()) - RowCount());
    index = std::clamp(index, 0, last);
    if (index == top_)
        return;
    top_ = index;
    UpdateScrollBar();
    Invalidate();
}

void TDBLookupListBox::MakeVisible(int index)
{
    if (index < 0)
        return;
    // Scrolls as little as possible. For example, with top 0 and 6 visible rows, index 8 moves the
    // top to 3, leaving row 8 at the bottom.
    if (index < top_)
        SetTopIndex(index);
    else if (index >= top_ + RowCount())
        SetTopIndex(index - RowCount() + 1);
}

void TDBLookupListBox::UpdateScrollBar()
{
    if (!HandleAllocated())
        return;
    win::SCROLLINFO info {};
    info.cbSize = sizeof(info);
    info.fMask = win::SIF_ALL;
    info.nMin = 0;
    info.nMax = std::max(0, static_cast<int>(Rows().size()) - 1);
    // A page of RowCount sizes the thumb against the rows from 0 to count - 1.
    info.nPage = static_cast<win::UINT>(RowCount());
    info.nPos = top_;
    win::SetScrollInfo(Handle(), win::SB_VERT, &info, 1);
}

void TDBLookupListBox::KeyValueChanged()
{
    MakeVisible(KeyIndex());
    Invalidate();
}

void TDBLookupListBox::ListChanged()
{
    // After a reload, top_ is pulled back inside the new rows before KeyValueChanged scrolls to
    // the choice.
    top_ = std::clamp(top_, 0, std::max(0, static_cast<int>(Rows().size()) - 1));
    UpdateScrollBar();
    KeyValueChanged();
}

void TDBLookupListBox::Resize()
{
    TDBLookupControl::Resize();
    // The page size depends on the height, so the scroll bar must follow.
    UpdateScrollBar();
}

void TDBLookupListBox::Choose(int index)
{
    const int count = static_cast<int>(Rows().size());
    // With no rows, or a field that cannot be modified, keys and clicks choose nothing.
    if (count == 0 || !CanModify())
        return;
    // Out-of-range targets from the key handlers land on the first or last row.
    index = std::clamp(index, 0, count - 1);
    SelectKeyValue(Rows()[static_cast<size_t>(index)].key);
    MakeVisible(index);
}

void TDBLookupListBox::Paint()
{
    TCanvas* canvas = Canvas();
    canvas->Font()->Assign(Font());
    const int h = ItemHeight();
    const int width = ClientWidth();
    const int chosen = KeyIndex();
    const auto& rows = Rows();
    int y = 0;
    // Paints until the client area is full, including a partly shown last row; rows past the end
    // are painted blank.
    for (int i = top_; y < ClientHeight(); ++i, y += h) {
        const win::RECT r { 0, y, width, y + h };
        const bool exists = i < static_cast<int>(rows.size());
        const bool selected = exists && i == chosen;
        canvas->Brush()->SetColor(selected ? clHighlight : Color());
        canvas->Font()->SetColor(selected ? clHighlightText : Font()->Color());
        canvas->FillRect(r);
        if (exists)
            canvas->TextRect(r, 2, y + 1, rows[static_cast<size_t>(i)].text);
        if (selected && Focused())
            canvas->DrawFocusRect(r);
    }
}

void TDBLookupListBox::KeyDown(uint16_t& key, TShiftState shift)
{
    TDBLookupControl::KeyDown(key, shift);
    const int current = KeyIndex();
    const int page = RowCount();
    int target = -2;
    switch (key) {
    case win::VK_UP:
        // From no choice (-1), both Up and Down go to row 0, and Page Down goes to the last row of
        // the first page. From row 10 with 6 visible rows, Page Up goes to row 5.
        target = current < 0 ? 0 : current - 1;
        break;
    case win::VK_DOWN:
        target = current + 1;
        break;
    case win::VK_PRIOR:
        target = current - page + 1;
        break;
    case win::VK_NEXT:
        target = current < 0 ? page - 1 : current + page - 1;
        break;
    case win::VK_HOME:
        target = 0;
        break;
    case win::VK_END:
        target = static_cast<int>(Rows().size()) - 1;
        break;
    default:
        return;
    }
    // Only handled keys are cleared.
    key = 0;
    Choose(target);
}

void TDBLookupListBox::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    if (button == mbLeft) {
        // Takes the focus first, so the chosen row is drawn with its focus rectangle.
        if (CanFocus() && !Focused())
            SetFocus();
        const int index = ItemAtPos(y);
        if (index >= 0)
            Choose(index);
    }
    TDBLookupControl::MouseDown(button, shift, x, y);
}

void TDBLookupListBox::Dispatch(TMessage& m)
{
    switch (m.Msg) {
    case win::WM_GETDLGCODE:
        m.Result = DLGC_WANTARROWS | DLGC_WANTCHARS;
        return;
    case win::WM_VSCROLL: {
        // The low word of WParam is the scroll code; for thumb moves, the high word is the
        // position.
        switch (win::LOWORD(static_cast<uintptr_t>(m.WParam))) {
        case win::SB_LINEUP:
            SetTopIndex(top_ - 1);
            break;
        case win::SB_LINEDOWN:
            SetTopIndex(top_ + 1);
            break;
        case win::SB_PAGEUP:
            SetTopIndex(top_ - RowCount());
            break;
        case win::SB_PAGEDOWN:
            SetTopIndex(top_ + RowCount());
            break;
        case win::SB_THUMBPOSITION:
        case win::SB_THUMBTRACK:
            SetTopIndex(win::HIWORD(static_cast<uintptr_t>(m.WParam)));
            break;
        default:
            break;
        }
        // Every scroll request is taken as handled, even unknown codes.
        m.Result = 0;
        return;
    }
    case win::WM_SETFOCUS:
    case win::WM_KILLFOCUS:
        TDBLookupControl::Dispatch(m);
        // The focus rectangle depends on focus, so it is repainted.
        Invalidate();
        return;
    default:
        TDBLookupControl::Dispatch(m);
    }
}

} // namespace vcl
