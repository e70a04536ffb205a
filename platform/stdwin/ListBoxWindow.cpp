/*
 * Gives the list box its geometry, scrolling, painting and input, and registers the LISTBOX and
 * ComboLBox classes, which share one procedure. ListBoxProc tells the owner about each row's data
 * on WM_DESTROY and then hands every message to UserDataStateProc<ListBox>. Proc handles paint,
 * focus, keyboard, mouse, scroll and combo-list messages and passes anything else to ListMessage,
 * then to the default procedure. Rows are laid out from top_ downward by their heights, so
 * ItemRect, ItemAt, PageCount and RowsAbove all walk HeightOf rather than multiply. Changes go
 * through SetTop, SetXPos, SetCur and SetCaret, which clamp, refresh the scroll bars and
 * invalidate what changed.
 */
#include "platform/stdwin/ListBoxWindow.h"

#include "platform/gdi/Brush.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/Draw.h"
#include "platform/gdi/DrawText.h"
#include "platform/gdi/GdiObject.h"
#include "platform/gdi/Text.h"
#include "platform/stdwin/ControlMessages.h"
#include "platform/stdwin/ListBoxModel.h"
#include "platform/stdwin/WindowStates.h"
#include "platform/base/Clock.h"
#include "platform/win/Cursor.h"
#include "platform/win/DefWindowProc.h"
#include "platform/win/Input.h"
#include "platform/base/InputState.h"
#include "platform/win/ListBoxControl.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/OwnerDraw.h"
#include "platform/win/Paint.h"
#include "platform/win/ScrollBars.h"
#include "platform/base/SysColors.h"
#include "platform/win/Timers.h"
#include "platform/base/VirtualKeys.h"
#include "platform/win/Window.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace vcl {

namespace listbox {

// Measures the font that was set, or the DC's default font when none was; the result is at least
// 1, so dividing by the row height cannot divide by zero.
int ListBox::FontHeight() const
{
    HDC dc = GetDC(hwnd_);
    // The previous object is put back only when a font was selected, which leaves the window DC as
    // it was found.
    HGDIOBJ old = font_ ? SelectObject(dc, font_) : HGDIOBJ();
    TEXTMETRIC tm {};
    GetTextMetrics(dc, &tm);
    if (font_)
        SelectObject(dc, old);
    ReleaseDC(hwnd_, dc);
    return std::max<int>(1, tm.tmHeight);
}

// Works like FontHeight, but for the average width; horizontal scrolling steps by this amount.
int ListBox::AveCharWidth() const
{
    HDC dc = GetDC(hwnd_);
    HGDIOBJ old = font_ ? SelectObject(dc, font_) : HGDIOBJ();
    TEXTMETRIC tm {};
    GetTextMetrics(dc, &tm);
    if (font_)
        SelectObject(dc, old);
    ReleaseDC(hwnd_, dc);
    return std::max<int>(1, tm.tmAveCharWidth);
}

// The height of fixed owner-drawn rows is asked once, when first needed, so that the owner can
// recognise the list (its identifier is set after creation).
void ListBox::EnsureMeasured()
{
    // Variable lists measure each row as it is inserted, and plain lists use the font height, so
    // only LBS_OWNERDRAWFIXED comes through here.
    if (measured_ || !(style_ & LBS_OWNERDRAWFIXED))
        return;
    measured_ = true;
    // The owner gets index 0 and data 0, with the font height as the starting itemHeight.
    itemHeight_ = MeasureItem(0, 0);
}

// Offers the client width and the current row height; the owner's answer is clamped to 1 to
// kMaxItemHeight, so 0 becomes 1 and 300 becomes 255.
int ListBox::MeasureItem(int index, uintptr_t data)
{
    MEASUREITEMSTRUCT mis;
    mis.CtlType = ODT_LISTBOX;
    mis.CtlID = static_cast<UINT>(Id());
    mis.itemID = static_cast<UINT>(index);
    mis.itemWidth = static_cast<UINT>(Client().right);
    mis.itemHeight = static_cast<UINT>(itemHeight_);
    mis.itemData = data;
    SendMessage(owner_, WM_MEASUREITEM, static_cast<WPARAM>(mis.CtlID), reinterpret_cast<LPARAM>(&mis));
    return std::clamp(static_cast<int>(mis.itemHeight), 1, kMaxItemHeight);
}

RECT ListBox::ItemRect(int index) const
{
    const RECT c = Client();
    int y = 0;
    // Rows above top_ get a negative y: with fixed rows 16 high, top_ 10 and index 8, y is -32.
    if (index >= top_)
        for (int i = top_; i < index; ++i)
            y += HeightOf(i);
    else
        for (int i = index; i < top_; ++i)
            y -= HeightOf(i);
    // The row is as wide as the client or the horizontal extent, whichever is larger, and is
    // shifted left by xPos_.
    const int width = std::max<int>(c.right, extent_);
    return { -xPos_, y, width - xPos_, y + HeightOf(index) };
}

int ListBox::ItemAt(int y, bool& outside) const
{
    // Returns the row under y, counting from top_. outside is set for an empty list, for a y above
    // the client (giving the row just above top_) and for a y below the last row (giving the last
    // row).
    outside = false;
    if (items_.empty()) {
        outside = true;
        return -1;
    }
    if (y < 0) {
        outside = true;
        return std::max(0, top_ - 1);
    }
    int bottom = 0;
    for (int i = top_; i < Count(); ++i) {
        bottom += HeightOf(i);
        if (y < bottom)
            return i;
    }
    outside = true;
    return Count() - 1;
}

// Rows that fit whole from `from` down (at least one).
int ListBox::PageCount(int from) const
{
    // Stops at the first row that would be cut off by the client bottom.
    const int height = Client().bottom;
    int used = 0, n = 0;
    for (int i = std::max(0, from); i < Count(); ++i) {
        used += HeightOf(i);
        if (used > height)
            break;
        ++n;
    }
    // Near the end of a fixed-height list, the count is raised to what the client height holds, so
    // the page keeps its size as the last rows come into view: height 100, rows 20 high and 3 rows
    // left gives 5.
    if (!Variable() && from + n >= Count())
        n = std::max(n, height / std::max(1, itemHeight_));
    return std::max(1, n);
}

// Rows that fit whole above and including bottomIndex.
int ListBox::RowsAbove(int bottomIndex) const
{
    const int height = Client().bottom;
    int used = 0, n = 0;
    // Walks up from bottomIndex and counts the rows that fit when that row sits at the bottom.
    for (int i = bottomIndex; i >= 0; --i) {
        used += HeightOf(i);
        if (used > height)
            break;
        ++n;
    }
    return std::max(1, n);
}

int ListBox::MaxTop() const
{
    if (items_.empty())
        return 0;
    // The highest useful top puts the last row at the bottom: 10 rows of which 4 fit gives 6.
    return std::max(0, Count() - RowsAbove(Count() - 1));
}

void ListBox::SetTop(int top)
{
    // Clamped to 0 to MaxTop; an unchanged value skips the scroll-bar update and the repaint.
    top = std::clamp(top, 0, MaxTop());
    if (top == top_)
        return;
    top_ = top;
    UpdateScrollBars();
    Redraw();
}

void ListBox::SetXPos(int x)
{
    // The right limit puts the end of the extent at the client's right edge.
    const int maxX = std::max(0, extent_ - static_cast<int>(Client().right));
    x = std::clamp(x, 0, maxX);
    if (x == xPos_)
        return;
    xPos_ = x;
    UpdateScrollBars();
    Redraw();
}

void ListBox::EnsureVisible(int index)
{
    if (!Valid(index))
        return;
    // A row above the view becomes the top row; a row below it becomes the bottom row. With fixed
    // rows and 5 fitting, index 12 gives top 8.
    if (index < top_)
        SetTop(index);
    else if (index >= top_ + PageCount(top_))
        SetTop(index - RowsAbove(index) + 1);
}

void ListBox::UpdateScrollBars()
{
    // updatingBars_ blocks re-entry while SetScrollInfo shows or hides a bar, because the window
    // then resizes and WM_SIZE calls back here.
    if (!redraw_ || updatingBars_)
        return;
    updatingBars_ = true;
    const LONG_PTR style = GetWindowLongPtr(hwnd_, GWL_STYLE);
    const bool keep = style_ & LBS_DISABLENOSCROLL;
    // A bar is handled when either the current window style or the creation style asks for it.
    if ((style & WS_VSCROLL) || (style_ & WS_VSCROLL)) {
        SCROLLINFO si;
        si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | (keep ? SIF_DISABLENOSCROLL : 0);
        si.nMin = 0;
        si.nMax = std::max(0, Count() - 1);
        // The vertical range counts rows from 0 to Count-1, and the page is the number of rows
        // that fit from top_.
        si.nPage = static_cast<UINT>(items_.empty() ? 1 : PageCount(top_));
        // A page larger than the row count is capped at Count+1, which is still more than the
        // range, so the bar shows nothing to scroll.
        if (si.nPage > static_cast<UINT>(Count()))
            si.nPage = static_cast<UINT>(Count()) + 1;
        si.nPos = top_;
        SetScrollInfo(hwnd_, SB_VERT, &si, TRUE);
    }
    if ((style & WS_HSCROLL) || (style_ & WS_HSCROLL)) {
        SCROLLINFO si;
        si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | (keep ? SIF_DISABLENOSCROLL : 0);
        si.nMin = 0;
        // The horizontal range is the extent in pixels, with the client width as the page.
        si.nMax = std::max(0, extent_ - 1);
        si.nPage = static_cast<UINT>(std::max<LONG>(1, Client().right));
        si.nPos = xPos_;
        SetScrollInfo(hwnd_, SB_HORZ, &si, TRUE);
    }
    updatingBars_ = false;
    // Showing or hiding a bar changes the client area; the top row may have to move.
    const int clamped = std::clamp(top_, 0, MaxTop());
    if (clamped != top_) {
        top_ = clamped;
        Redraw();
        // Called again so that the bars show the corrected top.
        UpdateScrollBars();
    }
}

void ListBox::Redraw(int index)
{
    // While WM_SETREDRAW is off nothing is invalidated; turning it back on repaints everything.
    if (!redraw_)
        return;
    // -1 invalidates the whole client; any other invalid index invalidates nothing.
    if (index < 0) {
        InvalidateRect(hwnd_, nullptr, TRUE);
        return;
    }
    if (!Valid(index))
        return;
    const RECT r = ItemRect(index);
    InvalidateRect(hwnd_, &r, TRUE);
}

// ---- contents

void ListBox::Notify(WORD code)
{
    // A combo list always reports to its owner, a plain list only with LBS_NOTIFY; the control ID
    // goes in the low word of wParam and the code in the high word.
    if (!(style_ & LBS_NOTIFY) && !comboList_)
        return;
    SendMessage(
        owner_, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(Id()), code), static_cast<LPARAM>(hwnd_.raw()));
}

void ListBox::SetCaret(int index)
{
    if (index == caret_)
        return;
    const int old = caret_;
    caret_ = index;
    // Both the old and the new caret row repaint so that the focus rectangle moves; an old caret
    // of -1 repaints the whole list.
    Redraw(old);
    Redraw(caret_);
}

void ListBox::SetCur(int index, bool notify)
{
    // Any invalid index clears the selection to -1.
    if (!Valid(index))
        index = -1;
    if (index != cur_) {
        const int old = cur_;
        cur_ = index;
        Redraw(old);
        Redraw(cur_);
    }
    // The caret follows the selected row; EnsureVisible then scrolls to it and does nothing for
    // -1.
    if (index >= 0)
        SetCaret(index);
    EnsureVisible(index);
    if (notify)
        Notify(LBN_SELCHANGE);
}

void ListBox::SelectRange(int from, int to, bool select)
{
    // The ends are ordered and clamped to the rows, so (8, -3) on 5 rows covers rows 0 to 4; only
    // rows whose state changes repaint.
    if (from > to)
        std::swap(from, to);
    from = std::max(from, 0);
    to = std::min(to, Count() - 1);
    for (int i = from; i <= to; ++i)
        if (items_[i].selected != select) {
            items_[i].selected = select;
            Redraw(i);
        }
}

void ListBox::ClearSelection()
{
    for (int i = 0; i < Count(); ++i)
        if (items_[i].selected) {
            items_[i].selected = false;
            Redraw(i);
        }
}

// ---- keyboard

int ListBox::KeyTarget(int vk) const
{
    // Without a caret, both Up and Down give row 0.
    const int from = caret_ < 0 ? -1 : caret_;
    switch (vk) {
    case VK_UP:
    case VK_LEFT:
        return std::max(0, from - 1);
    case VK_DOWN:
    case VK_RIGHT:
        return std::min(Count() - 1, from + 1);
    case VK_PRIOR:
        // Page Up moves one row less than a page, so the caret's old row stays visible: caret 12
        // with 5 rows per page gives 8.
        return std::max(0, std::max(from, 0) - PageCount(top_) + 1);
    case VK_NEXT:
        return std::min(Count() - 1, std::max(from, 0) + PageCount(top_) - 1);
    case VK_HOME:
        return 0;
    case VK_END:
        return Count() - 1;
    default:
        // Other keys give -1, which Proc ignores.
        return -1;
    }
}

void ListBox::KeyMove(int target, bool shift, bool ctrl)
{
    if (!Valid(target))
        return;
    // A single-selection list selects the row and reports a change only when the row differs from
    // the old one.
    if (!AnyMulti()) {
        const bool changed = target != cur_;
        SetCur(target, false);
        if (changed)
            Notify(LBN_SELCHANGE);
        return;
    }
    // In LBS_MULTIPLESEL, and with Ctrl alone in an extended list, only the caret moves; Space
    // then toggles rows.
    if (MultiSel() || (ExtendedSel() && ctrl && !shift)) {
        SetCaret(target);
        EnsureVisible(target);
        return;
    }
    // Extended: Shift stretches from the anchor, a plain key selects only the new row.
    if (!shift || anchor_ < 0)
        anchor_ = target;
    // The old selection goes, then anchor through target is selected: anchor 3 and target 6 with
    // Shift selects rows 3 to 6.
    ClearSelection();
    SelectRange(anchor_, target, true);
    SetCaret(target);
    EnsureVisible(target);
    Notify(LBN_SELCHANGE);
}

void ListBox::TypeAhead(char ch)
{
    if (!HasStrings() || items_.empty())
        return;
    const DWORD now = GetTickCount();
    // A pause longer than kTypeAheadMs starts a new prefix; unsigned subtraction keeps the gap
    // right when the tick count wraps.
    if (now - lastKey_ > kTypeAheadMs)
        search_.clear();
    lastKey_ = now;
    search_ += ch;
    // The same letter again steps to the next row that starts with it.
    const bool repeat = search_.size() > 1
        && std::all_of(search_.begin(), search_.end(), [&](char c) { return Lower(c) == Lower(search_[0]); });
    const std::string prefix = repeat ? search_.substr(0, 1) : search_;
    // A first letter or a repeated letter searches after the caret and so moves on; a longer
    // prefix searches from the caret row itself, so the current row still matches if it fits.
    const int start = (search_.size() == 1 || repeat) ? caret_ : caret_ - 1;
    const int found = Find(start, reinterpret_cast<LPARAM>(prefix.c_str()), false);
    // With no Shift or Ctrl, KeyMove selects the found row as a plain arrow key would.
    if (found >= 0)
        KeyMove(found, false, false);
}

// ---- mouse

void ListBox::MouseDown(POINT p, WPARAM keys, bool dbl)
{
    // A combo box's own list leaves the focus with its combo box.
    if (style_ & LBS_COMBOBOX) {
        if (GetFocus() != owner_ && !IsChild(owner_, GetFocus()))
            SetFocus(owner_);
    } else if (GetFocus() != hwnd_ && (GetWindowLongPtr(hwnd_, GWL_STYLE) & WS_CHILD) && GetParent(hwnd_)) {
        // Only a child list takes the focus; a list that is a pop-up of its own (a drop-down
        // of other code) leaves it where it is.
        SetFocus(hwnd_);
    }
    // Moving the focus sends messages that could destroy the list, so the window is checked before
    // any state is touched.
    if (!IsWindow(hwnd_))
        return;
    bool outside = false;
    const int i = ItemAt(p.y, outside);
    const RECT c = Client();
    if (p.x < 0 || p.x >= c.right || p.y >= c.bottom || p.y < 0)
        return;
    // A press below the last row only reports a double click.
    if (outside || i < 0) {
        if (dbl)
            Notify(LBN_DBLCLK);
        return;
    }
    // The capture makes moves and the button-up arrive here even when the pointer leaves the list.
    tracking_ = true;
    SetCapture(hwnd_);
    if (!AnyMulti()) {
        // A single selection is reported when the button goes up, changed or not.
        SetCur(i, false);
    } else if (MultiSel()) {
        // LBS_MULTIPLESEL toggles the row under the press.
        items_[i].selected = !items_[i].selected;
        Redraw(i);
        SetCaret(i);
        Notify(LBN_SELCHANGE);
    } else {
        const bool shift = keys & MK_SHIFT;
        const bool ctrl = keys & MK_CONTROL;
        // Ctrl toggles one row and moves the anchor there; Shift selects from the anchor, and Ctrl
        // with Shift adds that range to the existing selection.
        if (ctrl && !shift) {
            items_[i].selected = !items_[i].selected;
            Redraw(i);
            anchor_ = i;
        } else {
            if (!shift || anchor_ < 0)
                anchor_ = i;
            if (!ctrl)
                ClearSelection();
            SelectRange(anchor_, i, true);
        }
        // Remembered so that dragging adds to the selection instead of replacing it.
        extendDrag_ = ctrl;
        SetCaret(i);
        Notify(LBN_SELCHANGE);
    }
    if (dbl)
        Notify(LBN_DBLCLK);
}

// The pressed mouse drags the selection along; above or below the list it scrolls.
void ListBox::MouseTrack(POINT p)
{
    const RECT c = Client();
    int target;
    // Above the client, the target is the row before top_, and the timer repeats the step while
    // the pointer stays there; bringing the target into view scrolls one row per tick.
    if (p.y < 0) {
        target = std::max(0, top_ - 1);
        SetTimer(hwnd_, kScrollTimer, kScrollInterval, nullptr);
    } else if (p.y >= c.bottom) {
        // Below the client, the target is the first row past the page.
        target = std::min(Count() - 1, top_ + PageCount(top_));
        SetTimer(hwnd_, kScrollTimer, kScrollInterval, nullptr);
    } else {
        KillTimer(hwnd_, kScrollTimer);
        bool outside = false;
        target = ItemAt(p.y, outside);
        // A combo list ignores points below its last row.
        if (outside && comboList_)
            return;
    }
    if (!Valid(target))
        return;
    if (!AnyMulti()) {
        SetCur(target, false);
    } else if (ExtendedSel() && anchor_ >= 0) {
        if (!extendDrag_)
            ClearSelection();
        SelectRange(anchor_, target, true);
        SetCaret(target);
        EnsureVisible(target);
        Notify(LBN_SELCHANGE);
    } else {
        SetCaret(target);
        EnsureVisible(target);
    }
}

void ListBox::ScrollBarPress(POINT screen)
{
    SCROLLBARINFO sbi;
    if (!GetScrollBarInfo(hwnd_, OBJID_VSCROLL, &sbi))
        return;
    // Turns the screen point into an offset along the bar and picks an arrow or a page area; a
    // press on the thumb does nothing. The list then scrolls itself by sending WM_VSCROLL.
    const int y = screen.y - sbi.rcScrollBar.top;
    const int height = sbi.rcScrollBar.bottom - sbi.rcScrollBar.top;
    WORD code;
    if (y < sbi.dxyLineButton)
        code = SB_LINEUP;
    else if (y >= height - sbi.dxyLineButton)
        code = SB_LINEDOWN;
    else if (y < sbi.xyThumbTop)
        code = SB_PAGEUP;
    else if (y >= sbi.xyThumbBottom)
        code = SB_PAGEDOWN;
    else
        return;
    SendMessage(hwnd_, WM_VSCROLL, MAKEWPARAM(code, 0), 0);
}

void ListBox::EndTracking()
{
    // Clears both tracking flags and stops the scroll timer; callers release the capture
    // themselves.
    tracking_ = false;
    trackPress_ = false;
    KillTimer(hwnd_, kScrollTimer);
}

// ---- painting

void ListBox::DrawItem(HDC dc, int index, UINT action, HBRUSH background)
{
    const RECT r = ItemRect(index);
    const bool selected = Selected(index);
    // The focus rectangle shows only while the list has the focus, and never in a combo list.
    const bool focus = index == caret_ && focused_ && !comboList_;
    const bool enabled = IsWindowEnabled(hwnd_);
    if (OwnerDraw()) {
        DRAWITEMSTRUCT dis;
        dis.CtlType = ODT_LISTBOX;
        dis.CtlID = static_cast<UINT>(Id());
        dis.itemID = static_cast<UINT>(index);
        dis.itemAction = action;
        dis.itemState
            = (selected ? ODS_SELECTED : 0) | (focus ? ODS_FOCUS : 0) | (enabled ? 0 : ODS_DISABLED);
        dis.hwndItem = hwnd_;
        dis.hDC = dc;
        dis.rcItem = r;
        dis.itemData = items_[index].data;
        // The owner may change the DC while drawing; SaveDC and RestoreDC give it back unchanged.
        const int saved = SaveDC(dc);
        SendMessage(owner_, WM_DRAWITEM, static_cast<WPARAM>(dis.CtlID), reinterpret_cast<LPARAM>(&dis));
        RestoreDC(dc, saved);
        return;
    }
    const COLORREF oldText = GetTextColor(dc);
    const COLORREF oldBk = GetBkColor(dc);
    // A disabled list draws selected rows without the highlight, in grey text.
    if (selected && enabled) {
        FillRect(dc, &r, GetSysColorBrush(COLOR_HIGHLIGHT));
        SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
    } else {
        FillRect(dc, &r, background);
        if (!enabled)
            SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    }
    SetBkMode(dc, TRANSPARENT);
    RECT t = r;
    t.left += kTextIndent;
    // DT_NOPREFIX keeps & as a literal character, and LBS_USETABSTOPS expands tabs.
    UINT format = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;
    if (style_ & LBS_USETABSTOPS)
        format |= DT_EXPANDTABS;
    DrawText(dc, items_[index].text, -1, &t, format);
    SetTextColor(dc, oldText);
    SetBkColor(dc, oldBk);
    if (focus)
        DrawFocusRect(dc, &r);
}

void ListBox::Paint(HDC dc, const RECT& update)
{
    EnsureMeasured();
    const int saved = SaveDC(dc);
    if (font_)
        SelectObject(dc, font_);
    SetTextColor(dc, GetSysColor(IsWindowEnabled(hwnd_) ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
    SetBkColor(dc, GetSysColor(COLOR_WINDOW));
    // The owner may return a brush for WM_CTLCOLORLISTBOX; 0 falls back to the window colour.
    HBRUSH brush(static_cast<uintptr_t>(SendMessage(
        owner_, WM_CTLCOLORLISTBOX, static_cast<WPARAM>(dc.raw()), static_cast<LPARAM>(hwnd_.raw()))));
    if (!brush)
        brush = GetSysColorBrush(COLOR_WINDOW);
    const RECT c = Client();
    int y = 0;
    // Stops once a row reaches the client bottom; rows outside the update rectangle are skipped
    // but still move y, so the fill below starts after the last row.
    for (int i = top_; i < Count() && y < c.bottom; ++i) {
        const RECT r = ItemRect(i);
        y = r.bottom;
        if (r.bottom <= update.top || r.top >= update.bottom)
            continue;
        DrawItem(dc, i, ODA_DRAWENTIRE, brush);
    }
    // Below the entries and the focus of an empty list are the owner's to draw when it draws the
    // entries: it may colour the rest of the list, or show no focus, as it likes.
    if (y < c.bottom && !OwnerDraw()) {
        const RECT rest { 0, y, c.right, c.bottom };
        FillRect(dc, &rest, brush);
    }
    // An empty, focused plain list shows a focus rectangle one row high.
    if (items_.empty() && focused_ && !comboList_ && !OwnerDraw()) {
        const RECT f { 0, 0, c.right, itemHeight_ };
        DrawFocusRect(dc, &f);
    }
    RestoreDC(dc, saved);
}

LRESULT ListBox::Proc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_CREATE:
        UpdateScrollBars();
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        // A nonzero wParam is a DC to paint into without BeginPaint, and the whole client is then
        // drawn.
        HDC dc = wParam ? HDC(static_cast<uintptr_t>(wParam)) : BeginPaint(hwnd_, &ps);
        const RECT update = wParam ? Client() : ps.rcPaint;
        Paint(dc, update);
        if (!wParam)
            EndPaint(hwnd_, &ps);
        return 0;
    }
    case WM_PRINTCLIENT:
        Paint(HDC(static_cast<uintptr_t>(wParam)), Client());
        return 0;
    case WM_ERASEBKGND:
        // An owner-drawn list is erased in the owner's list colour first; a plain list paints
        // every pixel itself.
        if (OwnerDraw()) {
            const HDC dc(static_cast<uintptr_t>(wParam));
            HBRUSH brush(static_cast<uintptr_t>(SendMessage(owner_, WM_CTLCOLORLISTBOX,
                static_cast<WPARAM>(dc.raw()), static_cast<LPARAM>(hwnd_.raw()))));
            const RECT c = Client();
            FillRect(dc, &c, brush ? brush : GetSysColorBrush(COLOR_WINDOW));
        }
        // A nonzero return tells the system that the background is erased.
        return 1;
    case WM_SIZE:
        // Resizing changes how many rows and pixels fit, so top_ and xPos_ are clamped before the
        // bars are updated.
        top_ = std::clamp(top_, 0, MaxTop());
        xPos_ = std::clamp(xPos_, 0, std::max(0, extent_ - static_cast<int>(Client().right)));
        UpdateScrollBars();
        Redraw();
        return 0;
    case WM_SETFONT:
        font_ = HFONT(static_cast<uintptr_t>(wParam));
        // Owner-drawn lists keep the height their owner gave.
        if (!OwnerDraw())
            itemHeight_ = FontHeight();
        UpdateScrollBars();
        // A nonzero low word in lParam asks for a repaint now.
        if (LOWORD(static_cast<uintptr_t>(lParam)))
            Redraw();
        return 0;
    case WM_GETFONT:
        return static_cast<LRESULT>(font_.raw());
    case WM_SETREDRAW:
        // Off suppresses scroll-bar updates and invalidation; on brings both up to date.
        redraw_ = wParam != 0;
        if (redraw_) {
            UpdateScrollBars();
            Redraw();
        }
        return 0;
    case WM_ENABLE:
        Redraw();
        return 0;
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFOCUS:
        focused_ = true;
        // A multi-selection list with no caret gets one on row 0 when it gains the focus, so the
        // keyboard has a place to start.
        if (caret_ < 0 && !items_.empty() && AnyMulti())
            caret_ = 0;
        Redraw(caret_ < 0 ? -1 : caret_);
        Notify(LBN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        focused_ = false;
        Redraw(caret_ < 0 ? -1 : caret_);
        Notify(LBN_KILLFOCUS);
        return 0;
    case WM_KEYDOWN: {
        if (wParam == VK_F1) // help is the window system's
            return DefWindowProc(hwnd_, msg, wParam, lParam);
        const int vk = static_cast<int>(wParam);
        // The sign bit of GetKeyState says whether the key is down at this point in the message
        // stream.
        const bool shift = GetKeyState(VK_SHIFT) < 0;
        const bool ctrl = GetKeyState(VK_CONTROL) < 0;
        if (items_.empty())
            return 0;
        // Space in a multi-selection list toggles the caret row (multiple selection, or Ctrl) or
        // selects from the anchor to it (extended).
        if (vk == VK_SPACE && AnyMulti()) {
            const int i = caret_ < 0 ? 0 : caret_;
            if (MultiSel() || ctrl) {
                items_[i].selected = !items_[i].selected;
                anchor_ = i;
                Redraw(i);
            } else {
                if (!shift || anchor_ < 0)
                    anchor_ = i;
                ClearSelection();
                SelectRange(anchor_, i, true);
            }
            SetCaret(i);
            Notify(LBN_SELCHANGE);
            return 0;
        }
        const int target = KeyTarget(vk);
        if (target >= 0)
            KeyMove(target, shift, ctrl);
        return 0;
    }
    case WM_CHAR: {
        const char ch = static_cast<char>(wParam);
        // Control characters are dropped, and Space in a multi-selection list is left to
        // WM_KEYDOWN.
        if (static_cast<unsigned char>(ch) >= 0x20 && !(ch == ' ' && AnyMulti()))
            TypeAhead(ch);
        return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        const POINT p { GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam) };
        // The drop-down holds the capture, so presses can land anywhere on screen; the window test
        // and the client test tell apart the list, its scroll bar and everything outside.
        if (comboList_) {
            RECT c = Client();
            const bool inside = p.x >= 0 && p.y >= 0 && p.x < c.right && p.y < c.bottom;
            RECT w;
            GetWindowRect(hwnd_, &w);
            POINT s = p;
            ClientToScreen(hwnd_, &s);
            const bool inWindow = s.x >= w.left && s.x < w.right && s.y >= w.top && s.y < w.bottom;
            if (!inWindow) {
                // A press outside the drop-down closes it and goes no further.
                Notify(combolist::kCancelled);
                return 0;
            }
            if (!inside) {
                // The list holds the capture, so its scroll bar is worked from here.
                if (SendMessage(hwnd_, WM_NCHITTEST, 0, PointToLParam(s.x, s.y)) == HTVSCROLL)
                    ScrollBarPress(s);
                return 0;
            }
            // A new press inside the list ends the opening press, and tracking_ lets the button-up
            // choose the row.
            trackPress_ = false;
            bool outside = false;
            const int i = ItemAt(p.y, outside);
            if (!outside)
                SetCur(i, false);
            tracking_ = true;
            return 0;
        }
        MouseDown(p, wParam, msg == WM_LBUTTONDBLCLK);
        return 0;
    }
    case WM_MOUSEMOVE: {
        const POINT p { GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam) };
        if (comboList_) {
            const RECT c = Client();
            if (p.x >= 0 && p.y >= 0 && p.x < c.right && p.y < c.bottom) {
                bool outside = false;
                const int i = ItemAt(p.y, outside);
                if (!outside && i != cur_)
                    SetCur(i, false);
                // While the press that opened the list is still down, entering the list starts
                // tracking, so releasing over a row chooses it.
                if (trackPress_)
                    tracking_ = true;
            } else if (tracking_ && (wParam & MK_LBUTTON)) {
                MouseTrack(p);
            }
            return 0;
        }
        // Moves count only while this list holds the capture for its own press.
        if (tracking_ && GetCapture() == hwnd_)
            MouseTrack(p);
        return 0;
    }
    case WM_LBUTTONUP: {
        const POINT p { GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam) };
        KillTimer(hwnd_, kScrollTimer);
        if (comboList_) {
            const RECT c = Client();
            const bool inside = p.x >= 0 && p.y >= 0 && p.x < c.right && p.y < c.bottom;
            const bool wasTracking = tracking_;
            tracking_ = false;
            trackPress_ = false;
            bool outside = false;
            // A release over a row chooses it only when the press or drag was being tracked.
            if (inside && wasTracking && (ItemAt(p.y, outside), !outside))
                Notify(combolist::kChosen);
            return 0;
        }
        if (tracking_) {
            EndTracking();
            if (GetCapture() == hwnd_)
                ReleaseCapture();
            // A single-selection list reports on release, whether or not the row changed.
            if (!AnyMulti() && !items_.empty())
                Notify(LBN_SELCHANGE);
        }
        return 0;
    }
    case WM_CAPTURECHANGED:
        // A combo list that loses the capture to another window while shown cancels its drop-down.
        if (comboList_ && HWND(static_cast<uintptr_t>(lParam)) != hwnd_ && IsWindowVisible(hwnd_)) {
            EndTracking();
            Notify(combolist::kCancelled);
            return 0;
        }
        EndTracking();
        return 0;
    case WM_TIMER:
        if (wParam == kScrollTimer) {
            // A tick that arrives after tracking has ended just stops the timer.
            if (!tracking_) {
                KillTimer(hwnd_, kScrollTimer);
                return 0;
            }
            POINT p;
            GetCursorPos(&p);
            ScreenToClient(hwnd_, &p);
            MouseTrack(p);
        }
        return 0;
    case WM_MOUSEWHEEL: {
        const int delta = GET_WHEEL_DELTA_WPARAM(wParam);
        // Each WHEEL_DELTA notch scrolls three rows, and a positive delta moves toward the top:
        // 240 moves top_ up 6 rows. Integer division drops anything short of a full notch.
        SetTop(top_ - delta / WHEEL_DELTA * 3);
        return 0;
    }
    case WM_VSCROLL: {
        switch (LOWORD(static_cast<uintptr_t>(wParam))) {
        case SB_LINEUP:
            SetTop(top_ - 1);
            break;
        case SB_LINEDOWN:
            SetTop(top_ + 1);
            break;
        case SB_PAGEUP:
            // Page Up scrolls by the rows that fit above top_, so the old top row ends just below
            // the new page.
            SetTop(top_ - std::max(1, RowsAbove(std::max(0, top_ - 1)) - 0));
            break;
        case SB_PAGEDOWN:
            SetTop(top_ + PageCount(top_));
            break;
        case SB_THUMBPOSITION:
        case SB_THUMBTRACK:
            // Takes the 16-bit thumb position from the high word.
            SetTop(HIWORD(static_cast<uintptr_t>(wParam)));
            break;
        case SB_TOP:
            SetTop(0);
            break;
        case SB_BOTTOM:
            SetTop(MaxTop());
            break;
        default:
            break;
        }
        return 0;
    }
    case WM_HSCROLL: {
        // Lines step by the average character width and pages by the client width.
        const int line = AveCharWidth();
        const int page = std::max<int>(line, Client().right);
        switch (LOWORD(static_cast<uintptr_t>(wParam))) {
        case SB_LINELEFT:
            SetXPos(xPos_ - line);
            break;
        case SB_LINERIGHT:
            SetXPos(xPos_ + line);
            break;
        case SB_PAGEUP:
            SetXPos(xPos_ - page);
            break;
        case SB_PAGEDOWN:
            SetXPos(xPos_ + page);
            break;
        case SB_THUMBPOSITION:
        case SB_THUMBTRACK:
            SetXPos(HIWORD(static_cast<uintptr_t>(wParam)));
            break;
        case SB_TOP:
            SetXPos(0);
            break;
        case SB_BOTTOM:
            // SetXPos clamps extent_ down to the farthest position.
            SetXPos(extent_);
            break;
        default:
            break;
        }
        return 0;
    }
    case combolist::LBCB_STARTTRACK:
        // The combo box starts tracking by giving the list the capture; a nonzero wParam says the
        // press that opened it is still down.
        trackPress_ = wParam != 0;
        tracking_ = false;
        SetCapture(hwnd_);
        return 0;
    case combolist::LBCB_ENDTRACK:
        EndTracking();
        return 0;
    default:
        // LB_ messages are answered by ListMessage; anything else goes to the default procedure.
        if (const auto answer = ListMessage(msg, wParam, lParam))
            return *answer;
        return DefWindowProc(hwnd_, msg, wParam, lParam);
    }
}

} // namespace listbox

namespace {

using namespace win;
using listbox::ListBox;

LRESULT ListBoxProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // Owners hear WM_DELETEITEM for every row with data before the message goes on to
    // UserDataStateProc.
    if (msg == WM_DESTROY) {
        if (ListBox* box = UserDataStateOf<ListBox>(hwnd))
            box->NotifyAllDeleted();
    }
    return UserDataStateProc<ListBox>(hwnd, msg, wParam, lParam);
}

} // namespace

void RegisterListBoxClass()
{
    WNDCLASS wc;
    // Each class is registered only when its name is not yet known, so repeated calls change
    // nothing.
    if (!GetClassInfo(HINSTANCE(), "LISTBOX", &wc)) {
        wc = WNDCLASS {};
        // CS_DBLCLKS lets the list receive WM_LBUTTONDBLCLK.
        wc.style = CS_DBLCLKS | CS_GLOBALCLASS;
        wc.lpfnWndProc = &ListBoxProc;
        wc.hCursor = LoadCursor(HINSTANCE(), IDC_ARROW);
        wc.lpszClassName = "LISTBOX";
        RegisterClass(&wc);
    }
    if (!GetClassInfo(HINSTANCE(), "ComboLBox", &wc)) {
        wc = WNDCLASS {};
        // The drop-down also takes CS_SAVEBITS, so what lies beneath it is kept while it shows.
        wc.style = CS_DBLCLKS | CS_GLOBALCLASS | CS_SAVEBITS;
        wc.lpfnWndProc = &ListBoxProc;
        wc.hCursor = LoadCursor(HINSTANCE(), IDC_ARROW);
        wc.lpszClassName = "ComboLBox";
        RegisterClass(&wc);
    }
}

} // namespace vcl
