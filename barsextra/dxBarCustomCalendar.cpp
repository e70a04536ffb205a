/*
 * Implements the calendar's selection and its mouse handling. Setting the start makes both ends
 * one date by going through SetSelFinish. SetSelFinish calls the descendant's CheckFirstDate
 * around the store and then repaints. A left press saves the current selection start as an anchor
 * and then selects the day pressed. A drag moves the finish while the window holds the capture;
 * leaving the client area onto no date moves the finish back to the anchor. Dispatch leaves the
 * background unerased and routes a lost capture or a cancel mode into CancelAll's release message.
 */
#include "barsextra/dxBarCustomCalendar.h"

#include "platform/classes/ClassFactory.h"
#include "platform/stdwin/ControlMessages.h"
#include "platform/classes/WeakLink.h"
#include "platform/win/Input.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/Paint.h"
#include "platform/base/Rects.h"
#include "platform/win/Window.h"
#include "platform/base/WindowStyles.h"

namespace barsextra {

VCL_IMPLEMENT_CLASS(TdxBarCustomCalendar)

TdxBarCustomCalendar::TdxBarCustomCalendar(vcl::TComponent* owner)
    : vcl::TCustomControl(owner)
    , firstDate_(rtl::Date())
    , selStart_(firstDate_)
    , selFinish_(firstDate_)
{
    // Double clicks are enabled so that the second press arrives flagged ssDouble, which MouseDown
    // then ignores.
    auto style = ControlStyle();
    style.Include(vcl::csDoubleClicks);
    SetControlStyle(style);
}

void TdxBarCustomCalendar::SetStyle(TdxBarCalendarStyle style)
{
    if (style_ == style)
        return;
    style_ = style;
    // The window is rebuilt, presumably because the style affects how it is created.
    RecreateWnd();
}

TDateTime TdxBarCustomCalendar::GetSelStart() const
{
    if (selStart_ < selFinish_)
        return selStart_;
    // When the finish is NullDate the start is returned, so a state with no finish never reports
    // NullDate as its smaller end.
    return selFinish_ == NullDate ? selStart_ : selFinish_;
}

TDateTime TdxBarCustomCalendar::GetSelFinish() const
{
    return selStart_ < selFinish_ ? selFinish_ : selStart_;
}

void TdxBarCustomCalendar::SetFirstDate(TDateTime date)
{
    firstDate_ = date;
}

void TdxBarCustomCalendar::SetSelStart(TDateTime date)
{
    selStart_ = date;
    // The finish is cleared first so SetSelFinish's equality test cannot skip. For example, with
    // start 5 and finish 9, SetSelStart(5) takes the finish from 9 to NullDate and then to 5, then
    // repaints.
    selFinish_ = NullDate;
    SetSelFinish(date);
    // Cleared: the finish was already none, and the old selection must still go from the screen.
    if (date == NullDate)
        Repaint();
}

void TdxBarCustomCalendar::SetSelFinish(TDateTime date)
{
    if (selFinish_ == date)
        return;
    // CheckFirstDate runs once with the old finish and once with the new one.
    CheckFirstDate();
    selFinish_ = date;
    CheckFirstDate();
    Repaint();
}

void TdxBarCustomCalendar::CancelAll()
{
    // The release message is sent, not posted, so the mouse operation has ended by the time
    // CancelAll returns.
    if (HandleAllocated())
        win::SendMessage(WindowHandle(), win::WM_LBUTTONUP, 0, win::MAKELPARAM(-1, -1));
}

void TdxBarCustomCalendar::DoDateTimeChanged()
{
    if (OnDateTimeChanged)
        OnDateTimeChanged(this);
}

void TdxBarCustomCalendar::DoInternalSelectPeriod(TDateTime date)
{
    if (date == GetSelFinish() || date == NullDate)
        return;
    // GetSelFinish returns the larger end, which can be the stored start. For example, with stored
    // start 9 and finish 5, a date of 5 passes the check above, but SetSelFinish returns early
    // because the stored finish is already 5. The Repaint below covers that case.
    const TDateTime before = selFinish_;
    SetSelFinish(date);
    if (selFinish_ == before)
        Repaint();
}

void TdxBarCustomCalendar::CreateParams(vcl::TCreateParams& params)
{
    vcl::TCustomControl::CreateParams(params);
    params.Style |= win::WS_CLIPCHILDREN;
}

void TdxBarCustomCalendar::CreateWnd()
{
    vcl::TCustomControl::CreateWnd();
    // The sizes that depend on the font are known at once.
    win::SendMessage(WindowHandle(), vcl::CM_FONTCHANGED, 0, 0);
}

void TdxBarCustomCalendar::MouseDown(vcl::TMouseButton button, vcl::TShiftState shift, int x, int y)
{
    if (shift.Contains(vcl::ssDouble))
        return;
    // The inherited handler may fire events that free the calendar, so the weak link is checked
    // before any member is touched.
    const vcl::TWeakLink<TdxBarCustomCalendar> self(this);
    vcl::TCustomControl::MouseDown(button, shift, x, y);
    if (!self || button != vcl::mbLeft)
        return;
    const TDateTime date = PosToDateTime({ x, y });
    // The anchor is taken before SetSelStart replaces the selection, so a drag out of the window
    // can return the finish to it.
    anchorDate_ = GetSelStart();
    if (date != NullDate)
        SetSelStart(date);
}

void TdxBarCustomCalendar::MouseMove(vcl::TShiftState shift, int x, int y)
{
    // A move counts as dragging only with the left button down and the capture on this window;
    // otherwise no date is computed.
    const bool dragging = shift.Contains(vcl::ssLeft) && HandleAllocated() && win::GetCapture() == WindowHandle();
    const TDateTime date = dragging ? PosToDateTime({ x, y }) : NullDate;
    const vcl::TWeakLink<TdxBarCustomCalendar> self(this);
    vcl::TCustomControl::MouseMove(shift, x, y);
    if (!self)
        return;
    if (dragging) {
        const win::RECT client = ClientRect();
        const win::POINT p { x, y };
        if (date != NullDate)
            SetSelFinish(date);
        else if (!win::PtInRect(&client, p))
            DoInternalSelectPeriod(anchorDate_);
    }
    // Pending painting is flushed at once, so the selection follows the pointer.
    if (HandleAllocated())
        win::UpdateWindow(WindowHandle());
}

void TdxBarCustomCalendar::Dispatch(vcl::TMessage& m)
{
    switch (m.Msg) {
    case win::WM_ERASEBKGND:
        // Reports the background as erased without drawing anything.
        m.Result = 1;
        return;
    case win::WM_CANCELMODE: {
        const vcl::TWeakLink<TdxBarCustomCalendar> self(this);
        vcl::TCustomControl::Dispatch(m);
        if (self)
            CancelAll();
        return;
    }
    case win::WM_CAPTURECHANGED: {
        const vcl::TWeakLink<TdxBarCustomCalendar> self(this);
        vcl::TCustomControl::Dispatch(m);
        // For this message LParam names the window gaining the capture. Only another window taking
        // it cancels; a null window or this window does not.
        const win::HWND to { static_cast<uintptr_t>(m.LParam) };
        if (self && to && to != WindowHandle())
            CancelAll();
        return;
    }
    default:
        vcl::TCustomControl::Dispatch(m);
    }
}

} // namespace barsextra
