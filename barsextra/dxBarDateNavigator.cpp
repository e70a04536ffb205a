/*
 * Implements the month calendar used both as the date combo's drop-down and inside its date
 * dialog, on top of TdxBarCustomCalendar. CalcMetrics derives column, row, header and button sizes
 * from the font; every rectangle getter and GetWidth/GetHeight build on them, and WM_SIZE drives
 * SetSize so the window follows. The grid always shows 42 days and always starts with at least one
 * day of the previous month, so date-to-cell arithmetic in PosToDateTime, Paint and
 * GetRealFirstDate shares one offset. In popup mode the window becomes a top-level popup that
 * never takes activation, adds Today and Clear buttons and reports a picked date through
 * DoDateTimeChanged. Transient states (arrow auto-repeat timer, month list, pressed buttons) are
 * cleared together by DeactivateAll.
 */
#include "barsextra/dxBarDateNavigator.h"

#include "barsextra/dxBarDateCombo.h"
#include "barsextra/dxBarExtItems.h"
#include "barsextra/dxBarMonthListBox.h"
#include "bars/BarPainterAccess.h"
#include "bars/dxBarControl.h"
#include "bars/dxBarItemControl.h"
#include "bars/dxBarItemLink.h"
#include "bars/dxBarManager.h"
#include "bars/dxBarPainter.h"
#include "lookandfeel/cxTextRoutines.h"
#include "platform/gdi/Brush.h"
#include "platform/gdi/Clip.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/Draw.h"
#include "platform/gdi/Edge.h"
#include "platform/gdi/Font.h"
#include "platform/gdi/GdiObject.h"
#include "platform/gdi/Pen.h"
#include "platform/gdi/Regions.h"
#include "platform/gdi/Text.h"
#include "platform/rtl/Arith.h"
#include "platform/rtl/Locale.h"
#include "platform/rtl/Utf8.h"
#include "platform/classes/ClassFactory.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/stdwin/ControlMessages.h"
#include "platform/vcl/Font.h"
#include "platform/vcl/Form.h"
#include "platform/vcl/Graphics.h"
#include "platform/classes/WeakLink.h"
#include "platform/win/Input.h"
#include "platform/win/MessageQueue.h"
#include "platform/base/InputState.h"
#include "platform/win/Paint.h"
#include "platform/base/Rects.h"
#include "platform/base/SysColors.h"
#include "platform/win/Timers.h"
#include "platform/base/VirtualKeys.h"
#include "platform/win/Window.h"
#include "platform/base/WindowStyles.h"

#include <algorithm>
#include <string>

namespace barsextra {

VCL_IMPLEMENT_CLASS(TdxBarDateNavigator)

namespace {

// Auto-repeat period of the month arrows in milliseconds, passed to SetTimer.
constexpr win::UINT kNavigatorArrowInterval = 170;
// Colour of the frame drawn around today's cell.
constexpr win::COLORREF kNavigatorTodayFrame = win::RGB(128, 0, 0);

bars::TdxBarManager* NavigatorManager(const TdxBarDateCombo* combo)
{
    // The combo's bar manager supplies the painter and the flat selection colour; without a combo
    // both are null and Paint falls back to system colours.
    return combo ? combo->BarManager() : nullptr;
}

bars::TdxBarPainterClass NavigatorPainter(const TdxBarDateCombo* combo)
{
    bars::TdxBarManager* manager = NavigatorManager(combo);
    return manager ? manager->PainterClass() : nullptr;
}

// The bar window of the combo's current link, or null.
bars::TCustomdxBarControl* NavigatorBar(const TdxBarDateCombo* combo)
{
    bars::TdxBarItemLink* link = combo ? combo->GetCurItemLink() : nullptr;
    return link && link->Control() ? link->Control()->Parent() : nullptr;
}

// Fills a rectangle with a system colour.
void NavigatorFill(win::HDC dc, const win::RECT& r, int colorIndex)
{
    win::FillRect(dc, &r, win::GetSysColorBrush(colorIndex));
}

void NavigatorLine(win::HDC dc, int colorIndex, int x1, int y1, int x2, int y2)
{
    // Each call creates and deletes its own pen and restores the previously selected one, so the
    // caller's device context is left as it was.
    const win::HPEN pen = win::CreatePen(win::PS_SOLID, 1, win::GetSysColor(colorIndex));
    const win::HGDIOBJ old = win::SelectObject(dc, pen);
    win::MoveToEx(dc, x1, y1, nullptr);
    win::LineTo(dc, x2, y2);
    win::SelectObject(dc, old);
    win::DeleteObject(pen);
}

// Takes a rectangle out of the region that still needs the background.
void NavigatorExclude(win::HRGN rest, const win::RECT& r)
{
    // Paint starts rest as the whole client and carves out each painted part, so the final fill
    // covers only what no part painted.
    const win::HRGN part = win::CreateRectRgnIndirect(&r);
    win::CombineRgn(rest, rest, part, win::RGN_DIFF);
    win::DeleteObject(part);
}

// Text right-aligned 3 pixels from the cell's right edge, centred vertically, on an opaque cell.
void NavigatorCellText(win::HDC dc, const win::RECT& cell, const win::RECT& opaque, const std::string& text)
{
    win::SIZE extent {};
    win::GetTextExtentPoint32A(dc, text, static_cast<int>(text.size()), &extent);
    // Example: a 12-pixel-wide text in a cell whose right edge is 100 starts at x 85.
    win::ExtTextOutA(dc, cell.right - 3 - extent.cx, (cell.top + cell.bottom - extent.cy) / 2, win::ETO_OPAQUE,
        &opaque, text);
}

} // namespace

TdxBarDateNavigator::TdxBarDateNavigator(vcl::TComponent* owner)
    : TdxBarCustomCalendar(owner)
{
    // Starts hidden and on the current month; the 20 by 20 size holds until SetSize can use
    // computed metrics.
    SetVisible(false);
    TdxBarCustomCalendar::SetFirstDate(FirstDayOfMonth(rtl::Date()));
    SetBounds(Left(), Top(), 20, 20);
}

TdxBarDateNavigator::~TdxBarDateNavigator()
{
    // The timer belongs to the window, so it is killed while the handle can still be reached.
    FreeTimer();
}

TdxBarDateCombo* TdxBarDateNavigator::Combo() const
{
    // combo_ is read through Get(), and each helper above accepts a null combo.
    return combo_.Get();
}

void TdxBarDateNavigator::SetCombo(TdxBarDateCombo* combo)
{
    combo_ = combo;
}

void TdxBarDateNavigator::Attach(win::HWND parent)
{
    // A new attachment always starts from a destroyed window, so a reopened drop-down is created
    // afresh under the new parent.
    Detach();
    SetParentWindow(parent);
    HandleNeeded();
}

void TdxBarDateNavigator::Detach()
{
    // Transient states go first, then the window; the parent is cleared so a later HandleNeeded
    // does not create the window under an old bar window.
    DeactivateAll();
    if (HandleAllocated())
        DestroyHandle();
    SetParentWindow(win::HWND());
}

// ---------------------------------------------------------------- geometry

win::RECT TdxBarDateNavigator::GetHeaderRect() const
{
    return { 0, 0, ClientWidth(), headerHeight_ };
}

win::RECT TdxBarDateNavigator::GetInternalRect() const
{
    // The grid starts one pixel lower when not flat, under the line Paint draws below the header;
    // it holds the day-letter row, six week rows and one more pixel.
    const int top = headerHeight_ + (GetFlat() ? 0 : 1);
    return { 0, top, ClientWidth(), top + daysOfWeekHeight_ + 6 * rowHeight_ + 1 };
}

win::RECT TdxBarDateNavigator::GetLeftArrowRect() const
{
    // The left arrow's hit area is the header's first column, inset by a pixel; the right arrow's
    // is the last column, one more pixel in when not flat.
    return { 1, 1, colWidth_ - 1, headerHeight_ - 1 };
}

win::RECT TdxBarDateNavigator::GetRightArrowRect() const
{
    const int w = ClientWidth();
    return { w - colWidth_, 1, w - 1 - (GetFlat() ? 0 : 1), headerHeight_ - 1 };
}

win::RECT TdxBarDateNavigator::GetMonthNameRect() const
{
    const win::RECT internal = GetInternalRect();
    const int notFlat = GetFlat() ? 0 : 1;
    // The month name lies between the two arrow columns and ends just above the grid; a flat
    // navigator with headerHeight_ 17 and grid top 17 gives top 1 and bottom 16.
    win::RECT r { internal.left + colWidth_, 0, internal.right - (colWidth_ + notFlat), 0 };
    r.bottom = internal.top - notFlat - 1;
    r.top = r.bottom - (headerHeight_ - 2);
    return r;
}

win::RECT TdxBarDateNavigator::GetTodayButtonRect() const
{
    const int w = ClientWidth(), h = ClientHeight();
    // With both buttons the free width splits into three equal gaps, else into two so the one
    // button is centred; width 200, Today 60 and Clear 50 give gap 30, Today at 30 to 90 and Clear
    // at 120 to 170.
    const int gap = (w - todayButtonWidth_ - (showClearButton_ ? clearButtonWidth_ : 0)) / (showClearButton_ ? 3 : 2);
    // Both buttons sit buttonsOffset_ below the top of the bottom buttons region.
    const int top = h - buttonsRegionHeight_ + buttonsOffset_;
    return { gap, top, gap + todayButtonWidth_, top + buttonsHeight_ };
}

win::RECT TdxBarDateNavigator::GetClearButtonRect() const
{
    const int w = ClientWidth(), h = ClientHeight();
    const int gap = (w - (showTodayButton_ ? todayButtonWidth_ : 0) - clearButtonWidth_) / (showTodayButton_ ? 3 : 2);
    const int top = h - buttonsRegionHeight_ + buttonsOffset_;
    const int left = w - clearButtonWidth_ - gap;
    return { left, top, left + clearButtonWidth_, top + buttonsHeight_ };
}

int TdxBarDateNavigator::NonClientWidth() const
{
    // Without a window there is no frame, so the sizes below come out as client sizes alone.
    if (!HandleAllocated())
        return 0;
    win::RECT window {}, client {};
    win::GetWindowRect(WindowHandle(), &window);
    win::GetClientRect(WindowHandle(), &client);
    return (window.right - window.left) - client.right;
}

int TdxBarDateNavigator::NonClientHeight() const
{
    if (!HandleAllocated())
        return 0;
    win::RECT window {}, client {};
    win::GetWindowRect(WindowHandle(), &window);
    win::GetClientRect(WindowHandle(), &client);
    return (window.bottom - window.top) - client.bottom;
}

int TdxBarDateNavigator::GetWidth() const
{
    // Seven columns plus a side margin on each side; colWidth_ 21 and sideWidth_ 14 give 175 plus
    // the frame.
    return NonClientWidth() + 7 * colWidth_ + 2 * sideWidth_;
}

int TdxBarDateNavigator::GetHeight() const
{
    // Header, day-letter row, six week rows and a pixel, plus the not-flat separator; only a popup
    // adds the buttons region.
    int h = NonClientHeight() + headerHeight_ + daysOfWeekHeight_ + (GetFlat() ? 0 : 1) + 6 * rowHeight_ + 1;
    if (popup_ && GetShowButtonsArea())
        h += buttonsRegionHeight_;
    return h;
}

void TdxBarDateNavigator::SetSize()
{
    // SetBounds sends WM_SIZE, which calls SetSize again; sizing_ stops that recursion, and a zero
    // colWidth_ means no metrics yet.
    if (sizing_ || colWidth_ == 0)
        return;
    sizing_ = true;
    rtl::ScopeExit clearSizing([&] { sizing_ = false; });
    SetBounds(Left(), Top(), GetWidth(), GetHeight());
}

// ---------------------------------------------------------------- dates

int TdxBarDateNavigator::ColOfDate(TDateTime date)
{
    // Column of a date counted from the week's start; DayOfWeek 1 with StartOfWeek 0 gives column
    // 0, and a negative result wraps by 7.
    int col = rtl::DayOfWeek(date) - static_cast<int>(StartOfWeek()) - 1;
    if (col < 0)
        col += 7;
    return col;
}

TdxBarCalendarStyle TdxBarDateNavigator::GetStyle() const
{
    const TdxBarCalendarStyle style = TdxBarCustomCalendar::GetStyle();
    bars::TdxBarPainterClass painter = NavigatorPainter(Combo());
    // A flat style becomes ultra-flat when the manager's painter asks for flat navigators; without
    // a combo or painter the base style stands.
    if (style == csFlat && painter && painter->IsDateNavigatorFlat())
        return csUltraFlat;
    return style;
}

TDateTime TdxBarDateNavigator::GetRealFirstDate() const
{
    const TDateTime first = FirstDate();
    const int col = ColOfDate(first);
    // First cell of the grid: back to the week start, and a whole week further when the 1st is
    // itself in column 0; the 1st in column 3 starts the grid 3 days earlier, in column 0 7 days
    // earlier.
    return first - col - (col == 0 ? 7 : 0);
}

TDateTime TdxBarDateNavigator::GetLastDate() const
{
    const TDateTime first = FirstDate();
    return first + DaysPerMonth(GetDatePart(1, first), GetDatePart(2, first)) - 1;
}

TDateTime TdxBarDateNavigator::GetRealLastDate() const
{
    const TDateTime last = GetLastDate();
    const TDateTime firstOfMonth = FirstDayOfMonth(last);
    const int c = ColOfDate(firstOfMonth);
    const int n = DaysPerMonth(GetDatePart(1, last), GetDatePart(2, last));
    // Last cell of the grid, so leading days, the month and trailing days make 42; a 31-day month
    // starting in column 3 ends 42 - 31 - 3 = 8 days after its last day.
    return last + 42 - n - c - (c == 0 ? 7 : 0);
}

void TdxBarDateNavigator::SetFirstDate(TDateTime date)
{
    // Whatever date is passed, the calendar keeps the first of its month.
    TdxBarCustomCalendar::SetFirstDate(FirstDayOfMonth(date));
}

void TdxBarDateNavigator::SetSelFinish(TDateTime date)
{
    if (date != SelFinishField())
        StoreSelStart(date);
    TdxBarCustomCalendar::SetSelFinish(date);
}

void TdxBarDateNavigator::CheckFirstDate()
{
    const TDateTime s = SelStartField();
    // Nothing moves without a selection or for one outside the calendar's years.
    if (s == NullDate || !IsDayInRange(DateOf(s)))
        return;
    // A selection before the grid's first cell shows the month before the selection's own, with
    // the day fitted by CheckDay; one after the last cell shows the selection's month.
    if (GetRealFirstDate() > s) {
        int y = GetDatePart(1, s), m = GetDatePart(2, s);
        // January of year 1 has no month before it: it shows itself.
        StepMonthInRange(y, m, -1);
        SetFirstDate(rtl::EncodeDate(y, m, CheckDay(y, m, GetDatePart(3, s))));
    }
    if (GetRealLastDate() < s)
        SetFirstDate(static_cast<TDateTime>(DateOf(s)));
}

TDateTime TdxBarDateNavigator::PosToDateTime(win::POINT p) const
{
    const win::RECT client = ClientRect();
    // NullDate outside the client, before metrics exist (which also keeps the divisions below from
    // dividing by zero), or outside the day cells.
    if (!win::PtInRect(&client, p) || colWidth_ == 0 || rowHeight_ == 0)
        return NullDate;
    win::RECT area = GetInternalRect();
    area.top += daysOfWeekHeight_;
    area.left += sideWidth_;
    area.right -= sideWidth_;
    area.bottom = area.top + 6 * rowHeight_;
    if (!win::PtInRect(&area, p))
        return NullDate;
    // Cell column and row under the point become a date with the same start offset as
    // GetRealFirstDate; with the 1st in column 3, row 0 column 0 is three days before the 1st.
    const int cx = (p.x - area.left) / colWidth_;
    const int cy = (p.y - area.top) / rowHeight_;
    const TDateTime first = FirstDate();
    const int col = ColOfDate(first);
    const int64_t day = DateOf(first) - col + 7 * cy + cx - (col == 0 ? 7 : 0);
    return IsDayInRange(day) ? static_cast<TDateTime>(day) : NullDate;
}

void TdxBarDateNavigator::CheckSelection(TDateTime)
{
    // A selection change only repaints; the visible month stays.
    Repaint();
}

void TdxBarDateNavigator::StepToPast()
{
    int y = GetDatePart(1, FirstDate()), m = GetDatePart(2, FirstDate());
    // Nothing happens where StepMonthInRange finds no month, the same ends at which Paint draws no
    // arrow.
    if (!StepMonthInRange(y, m, -1))
        return;
    SetFirstDate(rtl::EncodeDate(y, m, 1));
    Repaint();
}

void TdxBarDateNavigator::StepToFuture()
{
    int y = GetDatePart(1, FirstDate()), m = GetDatePart(2, FirstDate());
    if (!StepMonthInRange(y, m, 1))
        return;
    SetFirstDate(rtl::EncodeDate(y, m, 1));
    Repaint();
}

// ---------------------------------------------------------------- transient states

void TdxBarDateNavigator::FreeTimer()
{
    if (arrowTimer_ == 0)
        return;
    // KillTimer needs the window; if the handle is already gone the id is just forgotten.
    if (HandleAllocated())
        win::KillTimer(WindowHandle(), static_cast<win::UINT_PTR>(arrowTimer_));
    arrowTimer_ = 0;
}

void TdxBarDateNavigator::DeactivateAll()
{
    // Ends every transient state at once: auto-repeat timer, open month list and pressed buttons.
    FreeTimer();
    monthList_.reset();
    todayPressed_ = false;
    clearPressed_ = false;
}

void TdxBarDateNavigator::CancelAll()
{
    // The base CancelAll may free the navigator, so the states are cleared only if it still
    // exists.
    const vcl::TWeakLink<TdxBarDateNavigator> self(this);
    TdxBarCustomCalendar::CancelAll();
    if (self)
        DeactivateAll();
}

void TdxBarDateNavigator::ArrowTick()
{
    if (!HandleAllocated())
        return;
    win::POINT p {};
    win::GetCursorPos(&p);
    win::ScreenToClient(WindowHandle(), &p);
    // arrowTimer_ holds the timer id, 1 for the left arrow and 2 for the right; each tick steps a
    // month only while the cursor is still over that arrow.
    const win::RECT arrow = arrowTimer_ == 1 ? GetLeftArrowRect() : GetRightArrowRect();
    if (!win::PtInRect(&arrow, p))
        return;
    if (arrowTimer_ == 1)
        StepToPast();
    else
        StepToFuture();
}

void TdxBarDateNavigator::RepaintTodayButton()
{
    if (!HandleAllocated())
        return;
    const win::RECT r = GetTodayButtonRect();
    // Only the button's rectangle is invalidated, without erasing the background.
    win::InvalidateRect(WindowHandle(), &r, false);
}

void TdxBarDateNavigator::RepaintClearButton()
{
    if (!HandleAllocated())
        return;
    const win::RECT r = GetClearButtonRect();
    win::InvalidateRect(WindowHandle(), &r, false);
}

void TdxBarDateNavigator::ShowMonthList()
{
    const int w = ClientWidth(), h = ClientHeight();
    win::POINT cursor {};
    win::GetCursorPos(&cursor);
    win::ScreenToClient(WindowHandle(), &cursor);
    // One month shown: the index is always 0, kept for the layout of several.
    monthIndex_ = (h > 0 ? cursor.y / h : 0) * 1 + (w > 0 ? cursor.x / w : 0);
    monthIndex_ = std::clamp(monthIndex_, 0, 0);
    // The list is recreated on each opening, owned only by monthList_, and parented to the
    // navigator's window but hidden until placed.
    monthList_.reset(vcl::Create<TAMonthListBox>(nullptr));
    monthList_->SetNavigator(this);
    monthList_->SetVisible(false);
    monthList_->SetParentWindow(WindowHandle());
    monthList_->SetFont(Font());
    monthList_->HandleNeeded();
    monthList_->Perform(vcl::CM_FONTCHANGED);
    int y = GetDatePart(1, FirstDate()), m = GetDatePart(2, FirstDate());
    ChangeMonth(y, m, monthIndex_ - 3);
    // Near the calendar's ends the clicked month moves off the middle row.
    const int index = std::clamp(y * 12 + m - 1, 12, 9999 * 12 + 11 - 6);
    // index counts months from year 0: February 2026 is 2026 * 12 + 1 = 24313, encoded back as
    // year 24313 / 12 = 2026 and month 24313 % 12 + 1 = 2; the clamp keeps the top between January
    // of year 1 and June 9999.
    monthList_->SetTopDate(rtl::EncodeDate(index / 12, index % 12 + 1, 1));
    win::RECT name = GetMonthNameRect();
    // The month name's rectangle is mapped to screen coordinates as two points, and the list is
    // centred on it.
    win::MapWindowPoints(WindowHandle(), win::HWND(), reinterpret_cast<win::POINT*>(&name), 2);
    const int lw = monthList_->Width(), lh = monthList_->Height();
    monthList_->SetBounds((name.left + name.right - lw) / 2, (name.top + name.bottom - lh) / 2, lw, lh);
    // Shown without activation, so the edit field keeps the focus.
    win::ShowWindow(monthList_->WindowHandle(), win::SW_SHOWNOACTIVATE);
    win::UpdateWindow(monthList_->WindowHandle());
}

// ---------------------------------------------------------------- mouse and keys

void TdxBarDateNavigator::MouseDown(vcl::TMouseButton button, vcl::TShiftState shift, int x, int y)
{
    const win::POINT p { x, y };
    // In a popup, Today and Clear take the press themselves and are only marked pressed and hot;
    // other presses in the buttons region are dropped.
    if (popup_ && button == vcl::mbLeft && GetShowButtonsArea()) {
        const win::RECT today = GetTodayButtonRect();
        const win::RECT clear = GetClearButtonRect();
        if (showTodayButton_ && win::PtInRect(&today, p)) {
            todayPressed_ = todayHot_ = true;
            RepaintTodayButton();
            return;
        }
        if (showClearButton_ && win::PtInRect(&clear, p)) {
            clearPressed_ = clearHot_ = true;
            RepaintClearButton();
            return;
        }
        if (y >= ClientHeight() - buttonsRegionHeight_)
            return;
    }
    // The base handles selection first and may free the navigator; double clicks go no further.
    const vcl::TWeakLink<TdxBarDateNavigator> self(this);
    TdxBarCustomCalendar::MouseDown(button, shift, x, y);
    if (!self || button != vcl::mbLeft || shift.Contains(vcl::ssDouble))
        return;
    const win::RECT name = GetMonthNameRect();
    const win::RECT left = GetLeftArrowRect();
    const win::RECT right = GetRightArrowRect();
    // A press on the month name opens the month list; one on an arrow steps a month at once and
    // starts the auto-repeat timer, whose id records the arrow.
    if (win::PtInRect(&name, p)) {
        ShowMonthList();
    } else if (win::PtInRect(&left, p)) {
        StepToPast();
        if (arrowTimer_ == 0 && HandleAllocated() && win::SetTimer(WindowHandle(), 1, kNavigatorArrowInterval, nullptr))
            arrowTimer_ = 1;
    } else if (win::PtInRect(&right, p)) {
        StepToFuture();
        if (arrowTimer_ == 0 && HandleAllocated() && win::SetTimer(WindowHandle(), 2, kNavigatorArrowInterval, nullptr))
            arrowTimer_ = 2;
    }
}

void TdxBarDateNavigator::MouseMove(vcl::TShiftState shift, int x, int y)
{
    // While an arrow repeats, moves are ignored; while the month list is open they go to it in its
    // own coordinates.
    if (arrowTimer_ != 0)
        return;
    const win::POINT p { x, y };
    if (monthList_) {
        win::POINT q = p;
        if (HandleAllocated() && monthList_->HandleAllocated())
            win::MapWindowPoints(WindowHandle(), monthList_->WindowHandle(), &q, 1);
        monthList_->MouseMove(shift, q.x, q.y);
        return;
    }
    // A pressed button only tracks whether the cursor is still over it, repainting when that
    // changes.
    if (todayPressed_) {
        const win::RECT r = GetTodayButtonRect();
        const bool hot = win::PtInRect(&r, p) != 0;
        if (hot != todayHot_) {
            todayHot_ = hot;
            RepaintTodayButton();
        }
        return;
    }
    if (clearPressed_) {
        const win::RECT r = GetClearButtonRect();
        const bool hot = win::PtInRect(&r, p) != 0;
        if (hot != clearHot_) {
            clearHot_ = hot;
            RepaintClearButton();
        }
        return;
    }
    TdxBarCustomCalendar::MouseMove(shift, x, y);
}

void TdxBarDateNavigator::MouseUp(vcl::TMouseButton button, vcl::TShiftState shift, int x, int y)
{
    // Releasing ends the arrow repeat and nothing else.
    if (arrowTimer_ != 0) {
        FreeTimer();
        return;
    }
    if (monthList_) {
        const TDateTime chosen = monthList_->ChosenMonth();
        monthList_.reset();
        if (chosen != NullDate) {
            int cy = GetDatePart(1, chosen), cm = GetDatePart(2, chosen);
            // The chosen month is moved back by monthIndex_ to get the month shown first.
            StepMonthInRange(cy, cm, -monthIndex_);
            SetFirstDate(rtl::EncodeDate(cy, cm, 1));
            Repaint();
        }
        // This release only picked a month. Going on would take it for the end of a click on
        // the grid: released over a day (the list covered the grid), the date would be reported
        // as chosen, and a drop-down combo would take it and close.
        return;
    }
    // A button released away from itself does nothing; released on it, Today selects today and
    // Clear selects NullDate, and the release goes on like a click so the choice is reported.
    if (todayPressed_) {
        todayPressed_ = false;
        RepaintTodayButton();
        if (!todayHot_)
            return;
        SetSelStart(rtl::Date());
    } else if (clearPressed_) {
        clearPressed_ = false;
        RepaintClearButton();
        if (!clearHot_)
            return;
        SetSelStart(NullDate);
    }
    const vcl::TWeakLink<TdxBarDateNavigator> self(this);
    TdxBarCustomCalendar::MouseUp(button, shift, x, y);
    if (!self || shift.Contains(vcl::ssDouble))
        return;
    const win::POINT p { x, y };
    const win::RECT client = ClientRect();
    const win::RECT today = GetTodayButtonRect();
    const win::RECT clear = GetClearButtonRect();
    // Releasing on the Today or Clear button counts as a pick even though no day cell lies under
    // the cursor.
    const bool onButton = popup_
        && ((showTodayButton_ && win::PtInRect(&today, p)) || (showClearButton_ && win::PtInRect(&clear, p)));
    // A release on a day or a button reports the date through DoDateTimeChanged; anywhere else the
    // period is selected again from AnchorDate() with nothing reported.
    if (win::PtInRect(&client, p) && (PosToDateTime(p) != NullDate || onButton))
        DoDateTimeChanged();
    else
        DoInternalSelectPeriod(AnchorDate());
}

void TdxBarDateNavigator::DblClick()
{
    const vcl::TWeakLink<TdxBarDateNavigator> self(this);
    TdxBarCustomCalendar::DblClick();
    // Only a non-popup navigator acts here: a double click on a day closes the combo's dialog with
    // OK, and RunDialog then takes the edit's text.
    if (!self || popup_ || !Combo() || !HandleAllocated())
        return;
    win::POINT p {};
    win::GetCursorPos(&p);
    win::ScreenToClient(WindowHandle(), &p);
    if (PosToDateTime(p) == NullDate)
        return;
    if (vcl::TForm* dialog = Combo()->DialogForm())
        dialog->SetModalResult(vcl::mrOk);
}

void TdxBarDateNavigator::SelectKeyDate(int64_t day)
{
    // Keys that would step outside the calendar's years leave the selection where it is.
    if (IsDayInRange(day))
        SetSelStart(static_cast<TDateTime>(day));
}

void TdxBarDateNavigator::KeyDown(uint16_t& key, vcl::TShiftState shift)
{
    const vcl::TWeakLink<TdxBarDateNavigator> self(this);
    TdxBarCustomCalendar::KeyDown(key, shift);
    // Keys beyond the base class's handling are for the popup only, and the base may free the
    // navigator.
    if (!self || !popup_)
        return;
    const TDateTime s = GetSelStart();
    if (key == win::VK_RETURN) {
        // Return reports the selection, except while the month list is open.
        if (!monthList_)
            DoDateTimeChanged();
        return;
    }
    // The other keys move a selection; without one there is nothing to move.
    if (s == NullDate || !IsDayInRange(DateOf(s)))
        return;
    const int64_t day = DateOf(s);
    const int y = GetDatePart(1, s), m = GetDatePart(2, s), d = GetDatePart(3, s);
    // Ctrl must be the only modifier for Home and End to go by month.
    const bool ctrlOnly = shift == vcl::TShiftState { vcl::ssCtrl };
    switch (key) {
    case win::VK_PRIOR:
    case win::VK_NEXT: {
        // Page Up and Page Down move a month and keep the day where it fits; 31 January becomes
        // the last day of February through CheckDay.
        int ny = y, nm = m;
        if (StepMonthInRange(ny, nm, key == win::VK_PRIOR ? -1 : 1))
            SetSelStart(rtl::EncodeDate(ny, nm, CheckDay(ny, nm, d)));
        break;
    }
    case win::VK_END:
        // End goes to the month's last day with Ctrl, else to the week's last column; the 10th of
        // a 30-day month plus 20 is the 30th.
        SelectKeyDate(ctrlOnly ? day + DaysPerMonth(y, m) - d : day + 6 - ColOfDate(s));
        break;
    case win::VK_HOME:
        // Home goes to the 1st with Ctrl, else back to the week's first column.
        SelectKeyDate(ctrlOnly ? day - (d - 1) : day - ColOfDate(s));
        break;
    case win::VK_LEFT:
        SelectKeyDate(day - 1);
        break;
    case win::VK_RIGHT:
        SelectKeyDate(day + 1);
        break;
    case win::VK_UP:
        SelectKeyDate(day - 7);
        break;
    case win::VK_DOWN:
        SelectKeyDate(day + 7);
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------- window

void TdxBarDateNavigator::CreateParams(vcl::TCreateParams& params)
{
    TdxBarCustomCalendar::CreateParams(params);
    // A popup is created as a child that CreateWnd later turns into a popup: framed unless
    // ultra-flat, top-most, a tool window, and with CS_SAVEBITS so the screen under it is saved.
    if (popup_) {
        params.Style = GetUltraFlat() ? win::WS_CHILD : (win::WS_CHILD | win::WS_DLGFRAME);
        params.ExStyle = win::WS_EX_TOPMOST | win::WS_EX_TOOLWINDOW;
        params.WindowClassStyle |= win::CS_SAVEBITS;
    }
    // A 3D style adds a sunken client edge in either mode.
    if (GetStyle() == cs3D)
        params.ExStyle |= win::WS_EX_CLIENTEDGE;
}

void TdxBarDateNavigator::CreateWnd()
{
    TdxBarCustomCalendar::CreateWnd();
    // The bar's edit font is copied into the navigator's own font when a bar exists.
    if (bars::TCustomdxBarControl* bar = NavigatorBar(Combo())) {
        if (const win::HFONT editFont = bars::WindowSiteOf(bar).EditFontHandle()) {
            // A copy: the bar keeps its own font.
            win::LOGFONT logFont {};
            if (win::GetObject(editFont, sizeof logFont, &logFont))
                Font()->SetHandle(win::CreateFontIndirect(&logFont));
        }
    }
    Font()->SetColor(vcl::clWindowText);
    Canvas()->SetFont(Font());
    if (!popup_)
        return;
    // A window of its own that draws as focused while the edit field keeps the focus.
    win::SetParent(WindowHandle(), win::HWND());
    const auto style = static_cast<win::DWORD>(win::GetWindowLongPtr(WindowHandle(), win::GWL_STYLE));
    win::SetWindowLongPtr(
        WindowHandle(), win::GWL_STYLE, static_cast<win::LONG_PTR>((style & ~win::WS_CHILD) | win::WS_POPUP));
    vcl::TMessage focus { win::WM_SETFOCUS, 0, 0, 0 };
    DefaultHandler(focus);
}

void TdxBarDateNavigator::CalcMetrics()
{
    // All sizes derive from the size of '0' and the font's point size; '0' 7 by 13 pixels gives
    // columns 21, sides 14, rows 15, header 17 (18 when flat) and day-letter row 16.
    Canvas()->SetFont(Font());
    const int zeroWidth = Canvas()->TextWidth("0");
    const int zeroHeight = Canvas()->TextHeight("0");
    colWidth_ = 3 * zeroWidth;
    sideWidth_ = 2 * zeroWidth;
    rowHeight_ = zeroHeight + 2;
    headerHeight_ = rowHeight_ + 2 + (GetFlat() ? 1 : 0);
    daysOfWeekHeight_ = rowHeight_ + 1;
    todayButtonWidth_ = Canvas()->TextWidth(sdxBarDatePopupToday()) + colWidth_;
    clearButtonWidth_ = Canvas()->TextWidth(sdxBarDatePopupClear()) + colWidth_;
    const int size = Font()->Size();
    // Point size 8 gives offset 4, button height 20 and a buttons region of 6 + 4 + 20 = 30.
    buttonsOffset_ = size / 2;
    buttonsHeight_ = rtl::MulDiv(size, 5, 2);
    buttonsRegionHeight_ = size * 3 / 4 + buttonsOffset_ + buttonsHeight_;
    // WM_SIZE is sent so Dispatch runs SetSize with the new metrics.
    if (HandleAllocated())
        win::SendMessage(WindowHandle(), win::WM_SIZE, 0, 0);
}

void TdxBarDateNavigator::NcPaint()
{
    // Only flat styles draw their own frame: csFlat a thin sunken edge inset into the frame,
    // ultra-flat a one-pixel rectangle in the shadow colour.
    if (!GetFlat() || !HandleAllocated())
        return;
    win::RECT window {}, client {};
    win::GetWindowRect(WindowHandle(), &window);
    win::GetClientRect(WindowHandle(), &client);
    win::OffsetRect(&window, -window.left, -window.top);
    const win::HDC dc = win::GetWindowDC(WindowHandle());
    if (GetStyle() == csFlat) {
        const int inset = (window.right - client.right) / 2 - 1;
        win::InflateRect(&window, -inset, -inset);
        win::DrawEdge(dc, &window, win::BDR_SUNKENOUTER, win::BF_RECT);
    } else {
        win::FrameRect(dc, &window, win::GetSysColorBrush(win::COLOR_BTNSHADOW));
    }
    win::ReleaseDC(WindowHandle(), dc);
}

void TdxBarDateNavigator::Dispatch(vcl::TMessage& m)
{
    switch (m.Msg) {
    // A font change recomputes the metrics after the base has handled it; the WM_SIZE sent by
    // CalcMetrics then resizes the window.
    case vcl::CM_FONTCHANGED:
        TdxBarCustomCalendar::Dispatch(m);
        CalcMetrics();
        return;
    case win::WM_SIZE:
        TdxBarCustomCalendar::Dispatch(m);
        SetSize();
        return;
    case win::WM_NCCALCSIZE:
        TdxBarCustomCalendar::Dispatch(m);
        // Flat styles take one more pixel on each side from the client for the frame NcPaint
        // draws.
        if (GetFlat())
            if (auto* r = reinterpret_cast<win::RECT*>(m.LParam))
                win::InflateRect(r, -1, -1);
        return;
    case win::WM_NCPAINT:
        TdxBarCustomCalendar::Dispatch(m);
        NcPaint();
        return;
    case win::WM_TIMER:
        // Only the arrow timer is handled here; other timers go to the base.
        if (arrowTimer_ != 0 && m.WParam == static_cast<win::WPARAM>(arrowTimer_)) {
            ArrowTick();
            return;
        }
        break;
    case win::WM_MOUSEACTIVATE:
        // The drop-down leaves the activation (and the focus) with the edit field.
        if (popup_) {
            m.Result = win::MA_NOACTIVATE;
            return;
        }
        break;
    case win::WM_DESTROY:
        // The timer dies with the window, so its id is forgotten before the handle goes.
        FreeTimer();
        break;
    default:
        break;
    }
    TdxBarCustomCalendar::Dispatch(m);
}

// ---------------------------------------------------------------- painting

void TdxBarDateNavigator::Paint()
{
    const win::HDC dc = Canvas()->Handle();
    const int w = ClientWidth(), h = ClientHeight();
    const int64_t today = DateOf(rtl::Date());
    const TDateTime first = FirstDate();
    const TDateTime last = GetLastDate();
    const bool flat = GetFlat(), ultraFlat = GetUltraFlat();
    const TdxBarCalendarStyle style = GetStyle();
    const auto locale = rtl::CurrentLocale();
    // rest collects what no part covers and is filled with the window colour at the end.
    const win::HRGN rest = win::CreateRectRgn(0, 0, w, h);
    win::SelectObject(dc, Font()->Handle());
    win::SetBkMode(dc, win::OPAQUE);

    // The days area.
    win::RECT area = GetInternalRect();
    area.left += sideWidth_;
    area.right -= sideWidth_;
    area.bottom -= 1;
    // The day cells are drawn opaque later, so their area leaves rest first.
    NavigatorExclude(rest, area);

    // The header, its edges and the title on the painter's header colour.
    win::RECT header = GetHeaderRect();
    // Not flat: lines under and to the right of the header, the right one taking the header's last
    // pixel column.
    if (!flat) {
        win::RECT grown = header;
        win::InflateRect(&grown, 0, 1);
        NavigatorExclude(rest, grown);
        NavigatorLine(dc, win::COLOR_BTNTEXT, header.left, header.bottom, header.right, header.bottom);
        NavigatorLine(dc, win::COLOR_BTNTEXT, header.right - 1, header.top, header.right - 1, header.bottom);
        header.right -= 1;
    } else {
        NavigatorExclude(rest, header);
    }
    // Ultra-flat has a shadow line under the header instead of a raised edge.
    if (ultraFlat) {
        NavigatorFill(dc, { header.left, header.bottom - 1, header.right, header.bottom }, win::COLOR_BTNSHADOW);
        header.bottom -= 1;
    } else {
        win::DrawEdge(dc, &header, win::BDR_RAISEDINNER, win::BF_RECT);
        win::InflateRect(&header, -1, -1);
    }
    bars::TdxBarPainterClass painter = NavigatorPainter(Combo());
    // Without a painter the header uses the button face colour.
    const vcl::TColor headerColor = painter ? painter->DateNavigatorHeaderColor() : vcl::clBtnFace;
    // The title is the locale's long month name, indexed by month minus one, followed by the year.
    const std::string title = locale->longMonthNames[static_cast<size_t>(GetDatePart(2, first) - 1)] + " "
        + std::to_string(GetDatePart(1, first));
    win::SIZE extent {};
    win::GetTextExtentPoint32A(dc, title, static_cast<int>(title.size()), &extent);
    win::SetTextColor(dc, win::GetSysColor(win::COLOR_BTNTEXT));
    win::SetBkColor(dc, vcl::ColorToRGB(headerColor));
    win::ExtTextOutA(dc, (header.left + header.right - extent.cx) / 2, (header.top + header.bottom - extent.cy) / 2,
        win::ETO_OPAQUE | win::ETO_CLIPPED, &header, title);

    // The arrows: triangles pointing out of the header.
    int arrow = headerHeight_ / 2;
    // The arrow height is made odd so the tip falls on a middle pixel; headerHeight_ 17 gives 8,
    // made 9, with a tip 4 pixels out.
    if (arrow % 2 == 0)
        ++arrow;
    const int y0 = (header.top + header.bottom - arrow) / 2;
    const win::HBRUSH arrowBrush = win::GetSysColorBrush(win::COLOR_BTNTEXT);
    const win::HPEN arrowPen = win::CreatePen(win::PS_SOLID, 1, win::GetSysColor(win::COLOR_BTNTEXT));
    const win::HGDIOBJ oldBrush = win::SelectObject(dc, arrowBrush);
    const win::HGDIOBJ oldPen = win::SelectObject(dc, arrowPen);
    // No arrow is drawn where no month step exists: back from January of year 1, on from December
    // 9999.
    const bool canStepBack = GetDatePart(1, first) > 1 || GetDatePart(2, first) > 1;
    const bool canStepOn = GetDatePart(1, first) < 9999 || GetDatePart(2, first) < 12;
    if (canStepBack) {
        const int x = header.left - 1 + (sideWidth_ - 1);
        const win::POINT left[3] = { { x, y0 }, { x, y0 + arrow - 1 }, { x - arrow / 2, y0 + arrow / 2 } };
        win::Polygon(dc, left, 3);
    }
    if (canStepOn) {
        const int x = header.right - (sideWidth_ - 1);
        const win::POINT right[3] = { { x, y0 }, { x, y0 + arrow - 1 }, { x + arrow / 2, y0 + arrow / 2 } };
        win::Polygon(dc, right, 3);
    }
    win::SelectObject(dc, oldPen);
    win::SelectObject(dc, oldBrush);
    win::DeleteObject(arrowPen);

    // The day letters.
    const win::RECT internal = GetInternalRect();
    win::RECT names { area.left, internal.top, area.right, internal.top + daysOfWeekHeight_ - 2 };
    // Strips 8 pixels wide at either end of the day-letter row get the window colour, then a
    // shadow line and a window-coloured line close the row below.
    NavigatorFill(dc, { names.left - 8, names.top, names.left, names.bottom }, win::COLOR_WINDOW);
    NavigatorFill(dc, { names.right, names.top, names.right + 8, names.bottom }, win::COLOR_WINDOW);
    NavigatorLine(dc, win::COLOR_BTNSHADOW, names.left, names.bottom, names.right, names.bottom);
    NavigatorLine(dc, win::COLOR_WINDOW, names.left, names.bottom + 1, names.right, names.bottom + 1);
    win::SetTextColor(dc, win::GetSysColor(win::COLOR_WINDOWTEXT));
    win::SetBkColor(dc, win::GetSysColor(win::COLOR_WINDOW));
    for (int i = 0; i < 7; ++i) {
        // Names are taken from StartOfWeek on, wrapping at 7, so the letters line up with
        // ColOfDate's columns.
        const std::string& name = locale->shortDayNames[static_cast<size_t>((StartOfWeek() + i) % 7)];
        std::string letter;
        if (!name.empty()) {
            // A right-to-left name gives its last character instead of its first.
            const bool rightToLeft = lookandfeel::cxGetWritingDirection(Font()->Charset(), name) != 0;
            // A whole character: most languages' day names do not start with one byte of UTF-8.
            const size_t at = rightToLeft ? rtl::CharPrev(name, name.size()) : 0;
            letter = name.substr(at, rtl::CharLength(name, at));
        }
        const win::RECT cell { names.left + i * colWidth_, names.top, names.left + (i + 1) * colWidth_, names.bottom };
        NavigatorCellText(dc, cell, cell, letter);
    }

    // The days.
    const int c0 = ColOfDate(first);
    // True when the 1st falls in column 0, where a whole week of the previous month comes first,
    // as in GetRealFirstDate.
    const bool wholeWeekBefore = 1 - c0 == 1;
    const TDateTime selStart = GetSelStart(), selFinish = GetSelFinish();
    bars::TdxBarManager* manager = NavigatorManager(Combo());
    const win::HBRUSH todayBrush = win::CreateSolidBrush(kNavigatorTodayFrame);
    for (int j = 0; j < 6; ++j) {
        for (int i = 0; i < 7; ++i) {
            // With the 1st in column 3, row 0 column 0 gives n = -2 and a day three days before
            // the 1st.
            const int n = j * 7 + i + 1 - c0 - (wholeWeekBefore ? 7 : 0);
            const int64_t day = DateOf(first) - 1 + n;
            const TDateTime date = static_cast<TDateTime>(day);
            const win::RECT cell { area.left + i * colWidth_, internal.top + daysOfWeekHeight_ + j * rowHeight_,
                area.left + (i + 1) * colWidth_, internal.top + daysOfWeekHeight_ + (j + 1) * rowHeight_ };
            // A cell is selected when its date lies in SelStart..SelFinish.
            const bool selected = selStart <= date && date <= selFinish;
            win::RECT inner = cell;
            // Today's cell gets a one-pixel frame, and its text background shrinks inside it.
            if (day == today) {
                win::FrameRect(dc, &inner, todayBrush);
                win::InflateRect(&inner, -1, -1);
            }
            win::COLORREF back = win::GetSysColor(win::COLOR_WINDOW);
            // Ultra-flat with a manager uses the manager's flat selection colour, 3D the highlight
            // colour, any other style the button face.
            if (selected)
                back = ultraFlat && manager ? vcl::ColorToRGB(manager->GetFlatToolbarsSelColor())
                    : style == cs3D         ? win::GetSysColor(win::COLOR_HIGHLIGHT)
                                            : win::GetSysColor(win::COLOR_BTNFACE);
            int text = win::COLOR_WINDOWTEXT;
            // Days outside the shown month are grey unless selected.
            if (!selected && (date < first || date > last))
                text = win::COLOR_GRAYTEXT;
            else if (selected && style == cs3D)
                text = win::COLOR_HIGHLIGHTTEXT;
            else if (selected && !ultraFlat)
                // The flat selection is button face: its text is the button text, as legible
                // as the face's own captions.
                text = win::COLOR_BTNTEXT;
            win::SetTextColor(dc, win::GetSysColor(text));
            win::SetBkColor(dc, back);
            // Cells beyond years 1 to 9999 stay blank.
            NavigatorCellText(dc, cell, inner, IsDayInRange(day) ? std::to_string(GetDatePart(3, date)) : std::string());
        }
    }
    win::DeleteObject(todayBrush);

    // The Today and Clear buttons below a line.
    if (popup_ && GetShowButtonsArea()) {
        // The buttons region sits under a shadow line spanning the width between the side margins.
        const int lineY = h - buttonsRegionHeight_ - 1;
        NavigatorLine(dc, win::COLOR_BTNSHADOW, sideWidth_, lineY, w - sideWidth_, lineY);
        NavigatorExclude(rest, { sideWidth_, lineY, w - sideWidth_, lineY + 1 });
        // Buttons are drawn by the manager's painter, with the pressed look only while the button
        // is both pressed and under the cursor.
        const auto drawButton = [&](const win::RECT& r, const std::string& caption, bool pressed) {
            NavigatorExclude(rest, r);
            if (painter)
                painter->DateNavigatorDrawButton(Combo(), dc, r, caption, pressed);
        };
        win::SelectObject(dc, Font()->Handle());
        if (showTodayButton_)
            drawButton(GetTodayButtonRect(), sdxBarDatePopupToday(), todayPressed_ && todayHot_);
        if (showClearButton_)
            drawButton(GetClearButtonRect(), sdxBarDatePopupClear(), clearPressed_ && clearHot_);
    }

    // What no part covered is filled in the window colour, and the region is freed.
    win::FillRgn(dc, rest, win::GetSysColorBrush(win::COLOR_WINDOW));
    win::DeleteObject(rest);
}

} // namespace barsextra
