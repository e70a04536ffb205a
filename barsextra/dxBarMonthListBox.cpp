/*
 * A borderless-child-free popup that shows seven consecutive months from TopDate, one row each,
 * for the date navigator that supplies its row height and column width. When the pointer is over
 * the client area, the row under it is selected. When the pointer is above or below the window, a
 * timer starts; its id encodes direction and speed, and each tick moves the top one month,
 * stopping at the ends of the year range 1 to 9999. ChosenMonth turns the selected row into the
 * first day of that month. A font change resizes the window from the navigator's header height and
 * column width.
 */
#include "barsextra/dxBarMonthListBox.h"

#include "barsextra/dxBarDateNavigator.h"
#include "platform/gdi/Brush.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/Draw.h"
#include "platform/gdi/DrawText.h"
#include "platform/rtl/Locale.h"
#include "platform/classes/ClassFactory.h"
#include "platform/stdwin/ControlMessages.h"
#include "platform/vcl/Font.h"
#include "platform/win/Paint.h"
#include "platform/base/Rects.h"
#include "platform/base/SysColors.h"
#include "platform/base/SystemMetrics.h"
#include "platform/win/Timers.h"
#include "platform/base/WindowStyles.h"

#include <cstdlib>
#include <string>

namespace barsextra {

VCL_IMPLEMENT_CLASS(TAMonthListBox)

namespace {

// Indexed by the speed level |id - 5|, 1 to 4: the further the pointer is, the shorter the
// interval. Entry 0 is never used because the step is never 0.
constexpr win::UINT kMonthListScrollIntervals[5] = { 0, 500, 250, 100, 50 };
constexpr int kMonthListRows = 7;
constexpr win::UINT kMonthListTextFormat = win::DT_CENTER | win::DT_VCENTER | win::DT_SINGLELINE | win::DT_NOPREFIX;

// The list may show the month at its top row: all seven rows lie in years 1 to 9999.
bool MonthListTopAllowed(int year, int month)
{
    // Months are counted from year 0: January of year 1 is 12 and December 9999 is 119999. The top
    // index may therefore be at most 119993, which is June 9999.
    const int index = year * 12 + month - 1;
    return index >= 12 && index + kMonthListRows - 1 <= 9999 * 12 + 11;
}

} // namespace

TAMonthListBox::TAMonthListBox(vcl::TComponent* owner)
    : vcl::TCustomControl(owner)
{
}

TAMonthListBox::~TAMonthListBox()
{
    StopTimer();
}

void TAMonthListBox::SetTopDate(TDateTime date)
{
    if (topDate_ == date)
        return;
    topDate_ = date;
    Repaint();
}

void TAMonthListBox::SetSelectedIndex(int index)
{
    if (selectedIndex_ == index)
        return;
    // Only the old and new rows are repainted; InvalidateRow skips -1.
    InvalidateRow(selectedIndex_);
    selectedIndex_ = index;
    InvalidateRow(selectedIndex_);
}

void TAMonthListBox::InvalidateRow(int row)
{
    if (row == -1 || !HandleAllocated())
        return;
    // With itemHeight_ 16, row 2 covers y 32 to 48. Erasing is off because Paint fills every row
    // itself.
    const win::RECT r { 0, itemHeight_ * row, ClientWidth(), itemHeight_ * (row + 1) };
    win::InvalidateRect(WindowHandle(), &r, false);
}

TDateTime TAMonthListBox::ChosenMonth() const
{
    if (selectedIndex_ == -1 || topDate_ == NullDate)
        return NullDate;
    int y = GetDatePart(1, topDate_), m = GetDatePart(2, topDate_);
    // Gives NullDate when stepping selectedIndex_ months from the top month fails.
    if (!StepMonthInRange(y, m, selectedIndex_))
        return NullDate;
    return rtl::EncodeDate(y, m, 1);
}

void TAMonthListBox::CreateParams(vcl::TCreateParams& params)
{
    vcl::TCustomControl::CreateParams(params);
    // The style is replaced rather than combined, so inherited styles are dropped; the class style
    // only gains CS_SAVEBITS.
    params.Style = win::WS_POPUP | win::WS_BORDER;
    params.ExStyle = win::WS_EX_TOPMOST;
    params.WindowClassStyle |= win::CS_SAVEBITS;
}

void TAMonthListBox::Paint()
{
    // Nothing is drawn while no top date is set.
    if (topDate_ == NullDate)
        return;
    const win::HDC dc = Canvas()->Handle();
    int y = GetDatePart(1, topDate_), m = GetDatePart(2, topDate_);
    win::RECT r { 0, 0, ClientWidth(), itemHeight_ };
    const auto locale = rtl::CurrentLocale();
    for (int row = 0; row < kMonthListRows; ++row) {
        const bool selected = row == selectedIndex_;
        // The selected row swaps the window and text colours.
        const int text = selected ? win::COLOR_WINDOW : win::COLOR_WINDOWTEXT;
        const int back = selected ? win::COLOR_WINDOWTEXT : win::COLOR_WINDOW;
        win::SetTextColor(dc, win::GetSysColor(text));
        win::SetBkColor(dc, win::GetSysColor(back));
        win::FillRect(dc, &r, win::GetSysColorBrush(back));
        // The locale's long month name, indexed from 0, followed by the year.
        const std::string caption = locale->longMonthNames[static_cast<size_t>(m - 1)] + " " + std::to_string(y);
        win::DrawTextA(dc, caption, -1, &r, kMonthListTextFormat);
        // Advances y and m so each row shows the month after the previous one.
        IncMonth(y, m);
        win::OffsetRect(&r, 0, itemHeight_);
    }
}

void TAMonthListBox::MouseMove(vcl::TShiftState shift, int x, int y)
{
    vcl::TCustomControl::MouseMove(shift, x, y);
    const win::RECT client = ClientRect();
    const win::POINT p { x, y };
    if (win::PtInRect(&client, p)) {
        StopTimer();
        // Inside the window, scrolling stops; the guard keeps a zero item height from dividing by
        // zero.
        SetSelectedIndex(itemHeight_ > 0 ? y / itemHeight_ : 0);
        return;
    }
    SetSelectedIndex(-1);
    // Beside the window but level with it, there is no scrolling.
    if (y >= 0 && y < client.bottom)
        return;
    // Negative above the window, positive below, where y == bottom gives 1.
    const int distance = y < 0 ? y : y + 1 - client.bottom;
    const int sign = distance < 0 ? -1 : 1;
    // For 30 px below, 30/12 + 1 = 3; for 60 px, 5 + 1 = 6, clamped to 4; for 30 px above, -2 - 1
    // = -3.
    int step = distance / 12 + sign;
    if (std::abs(step) > 4)
        step = sign * 4;
    // Ids 1 to 4 scroll up and 6 to 9 scroll down. A running timer with the same id is kept so its
    // interval is not restarted.
    const int id = step + 5;
    if (timerHandle_ && timerId_ == id)
        return;
    StopTimer();
    if (!HandleAllocated())
        return;
    timerId_ = id;
    // timerHandle_ records only whether SetTimer succeeded.
    timerHandle_ = win::SetTimer(WindowHandle(), static_cast<win::UINT_PTR>(id),
                       kMonthListScrollIntervals[std::abs(id - 5)], nullptr)
        != 0;
}

void TAMonthListBox::StopTimer()
{
    if (!timerHandle_)
        return;
    // KillTimer needs the window; WM_DESTROY also calls StopTimer while the handle still exists.
    if (HandleAllocated())
        win::KillTimer(WindowHandle(), static_cast<win::UINT_PTR>(timerId_));
    timerHandle_ = false;
}

void TAMonthListBox::ScrollTick()
{
    if (topDate_ == NullDate)
        return;
    int y = GetDatePart(1, topDate_), m = GetDatePart(2, topDate_);
    // Ids up to 5 move the top back one month, the others forward one month.
    ChangeMonth(y, m, timerId_ <= 5 ? -1 : 1);
    // At the ends of the calendar the list stands still while the pointer stays away.
    if (!MonthListTopAllowed(y, m))
        return;
    SetTopDate(rtl::EncodeDate(y, m, 1));
}

void TAMonthListBox::Dispatch(vcl::TMessage& m)
{
    switch (m.Msg) {
    case vcl::CM_FONTCHANGED: {
        vcl::TCustomControl::Dispatch(m);
        Canvas()->SetFont(Font());
        if (!navigator_)
            return;
        // Rows are two pixels shorter than the navigator's header. The window is six navigator
        // columns wide and seven rows high, plus the border on each side.
        itemHeight_ = navigator_->HeaderHeight() - 2;
        SetBounds(Left(), Top(),
            2 * win::GetSystemMetrics(win::SM_CXBORDER) + 6 * navigator_->ColumnWidth(),
            2 * win::GetSystemMetrics(win::SM_CYBORDER) + kMonthListRows * itemHeight_);
        return;
    }
    case win::WM_TIMER:
        // Only this list's own timer id is consumed; other timers go to the inherited handler.
        if (timerHandle_ && m.WParam == static_cast<win::WPARAM>(timerId_)) {
            ScrollTick();
            return;
        }
        break;
    case win::WM_DESTROY:
        StopTimer();
        break;
    case win::WM_ERASEBKGND:
        // Background erasing is reported as done, since Paint fills each row.
        m.Result = 1;
        return;
    default:
        break;
    }
    vcl::TCustomControl::Dispatch(m);
}

} // namespace barsextra
