/*
 * Wraps the standard track bar control so its settings can be changed and read whether or not the
 * window exists. Every setter stores the value in a field and, when a window is present, also
 * sends it to the window; CreateWnd then replays all the fields into each new window. Min, Max and
 * Position depend on each other and are kept consistent; while a form is loading they are stored
 * raw and settled in Loaded. Style-bearing settings are read only in CreateParams, so changing
 * them recreates the window. Reflected scroll notifications keep position_ in step and raise
 * OnChange.
 */
#include "platform/vcl/TrackBar.h"

#include "platform/classes/ClassFactory.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/TrackBarControl.h"
#include "platform/win/Window.h"

#include <algorithm>

namespace vcl {

VCL_IMPLEMENT_CLASS(TTrackBar)

TTrackBar::TTrackBar(TComponent* owner)
    : TWinControl(owner)
{
    // Keeps the current position and gives the 150 by 45 size that suits the default horizontal
    // orientation.
    SetBounds(Left(), Top(), 150, 45);
    SetTabStop(true);
    SetControlStyle(ControlStyle() + TControlStyle { csOpaque });
}

// Each Default equals the field's initializer in the class, so a value left unchanged is not
// stored; if one side changes and the other does not, stored forms read back wrong.
void TTrackBar::Publish(TPublisher<TTrackBar>& p)
{
    // Its constructor makes it a tab stop: only a stored False must be written and read back.
    p.Property("TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop).Default(true);
    p.Property("Frequency", &TTrackBar::Frequency, &TTrackBar::SetFrequency).Default(1);
    p.Property("LineSize", &TTrackBar::LineSize, &TTrackBar::SetLineSize).Default(1);
    p.Property("Max", &TTrackBar::Max, &TTrackBar::SetMax).Default(10);
    p.Property("Min", &TTrackBar::Min, &TTrackBar::SetMin).Default(0);
    p.Property("Orientation", &TTrackBar::Orientation, &TTrackBar::SetOrientation).Default(trHorizontal);
    p.Property("PageSize", &TTrackBar::PageSize, &TTrackBar::SetPageSize).Default(2);
    p.Property("Position", &TTrackBar::Position, &TTrackBar::SetPosition).Default(0);
    p.Property("SelEnd", &TTrackBar::SelEnd, &TTrackBar::SetSelEnd).Default(0);
    p.Property("SelStart", &TTrackBar::SelStart, &TTrackBar::SetSelStart).Default(0);
    p.Property("SliderVisible", &TTrackBar::SliderVisible, &TTrackBar::SetSliderVisible).Default(true);
    p.Property("ThumbLength", &TTrackBar::ThumbLength, &TTrackBar::SetThumbLength).Default(20);
    p.Property("TickMarks", &TTrackBar::TickMarks, &TTrackBar::SetTickMarks).Default(tmBottomRight);
    p.Property("TickStyle", &TTrackBar::TickStyle, &TTrackBar::SetTickStyle).Default(tsAuto);
    // The event is reached through two lambdas because OnChange is a plain public field with no
    // getter or setter.
    p.Event(
        "OnChange", [](const TTrackBar& c) { return c.OnChange; },
        [](TTrackBar& c, TNotifyEvent e) { c.OnChange = e; });
}

// Style bits are read only when the window is created, which is why the orientation, tick and
// slider setters call RecreateWnd instead of sending a message.
void TTrackBar::CreateParams(TCreateParams& params)
{
    TWinControl::CreateParams(params);
    CreateSubClass(params, win::TRACKBAR_CLASS);
    // The fixed-length style is needed for TBM_SETTHUMBLENGTH to have any effect, and the
    // selection style lets SelStart and SelEnd appear on the bar.
    params.Style |= win::TBS_FIXEDLENGTH | win::TBS_ENABLESELRANGE;
    if (orientation_ == trVertical)
        params.Style |= win::TBS_VERT;
    // tmBottomRight is the class's own default placement, so it adds no bit.
    switch (tickMarks_) {
    case tmTopLeft:
        params.Style |= win::TBS_TOP;
        break;
    case tmBoth:
        params.Style |= win::TBS_BOTH;
        break;
    default:
        break;
    }
    // tsManual sets neither bit, so the only marks drawn are the ones sent with TBM_SETTIC through
    // SetTick.
    if (tickStyle_ == tsNone)
        params.Style |= win::TBS_NOTICKS;
    else if (tickStyle_ == tsAuto)
        params.Style |= win::TBS_AUTOTICKS;
    if (!sliderVisible_)
        params.Style |= win::TBS_NOTHUMB;
}

// Runs for the first window and for every window RecreateWnd makes, so each stored value is pushed
// again.
void TTrackBar::CreateWnd()
{
    TWinControl::CreateWnd();
    win::SendMessage(handle_, win::TBM_SETTHUMBLENGTH, static_cast<win::WPARAM>(thumbLength_), 0);
    win::SendMessage(handle_, win::TBM_SETLINESIZE, 0, lineSize_);
    win::SendMessage(handle_, win::TBM_SETPAGESIZE, 0, pageSize_);
    win::SendMessage(handle_, win::TBM_SETTICFREQ, static_cast<win::WPARAM>(frequency_), 0);
    // The range goes before the ticks, the selection and the position so that the window accepts
    // them inside the new range; the position comes last and is the only message here that asks
    // for a redraw.
    SendRange();
    // The window forgets manual ticks when it is destroyed, so ticks_ is the only record of them.
    for (int tick : ticks_)
        win::SendMessage(handle_, win::TBM_SETTIC, 0, tick);
    win::SendMessage(handle_, win::TBM_SETSELSTART, win::FALSE, selStart_);
    win::SendMessage(handle_, win::TBM_SETSELEND, win::FALSE, selEnd_);
    win::SendMessage(handle_, win::TBM_SETPOS, win::TRUE, position_);
}

void TTrackBar::DestroyWnd()
{
    // While the window exists, Position() reads it, so the thumb's place is saved before the
    // window goes; without this, a recreated window would reset the thumb to the last value that
    // was set in code.
    position_ = Position();
    TWinControl::DestroyWnd();
}

// Example: if a form stores Min 5 and Max 3, max_ becomes 5 and a stored Position of 0 is clamped
// to 5.
void TTrackBar::Loaded()
{
    TWinControl::Loaded();
    max_ = std::max(max_, min_);
    position_ = std::clamp(position_, min_, max_);
    SendRange();
    if (HandleAllocated())
        win::SendMessage(handle_, win::TBM_SETPOS, win::TRUE, position_);
}

// Without a window the values simply wait in the fields for CreateWnd; the minimum is sent without
// a redraw and the maximum with one, so a single repaint covers both.
void TTrackBar::SendRange()
{
    if (!HandleAllocated())
        return;
    win::SendMessage(handle_, win::TBM_SETRANGEMIN, win::FALSE, min_);
    win::SendMessage(handle_, win::TBM_SETRANGEMAX, win::TRUE, max_);
}

void TTrackBar::SetMin(int value)
{
    if (value == min_)
        return;
    // The position is read before the change so that RangeChanged can tell whether the thumb
    // moved.
    const int old = Position();
    min_ = value;
    // Outside loading, the maximum follows the minimum: with a range of 0..10, SetMin(20) gives
    // 20..20. While loading, Max may not have been read yet, so Loaded settles the pair instead.
    if (!ComponentState().Contains(csLoading))
        max_ = std::max(max_, min_);
    SendRange();
    RangeChanged(old);
}

void TTrackBar::SetMax(int value)
{
    if (value == max_)
        return;
    const int old = Position();
    max_ = value;
    // The mirror of SetMin: SetMax(-5) on a range of 0..10 gives -5..-5.
    if (!ComponentState().Contains(csLoading))
        min_ = std::min(min_, max_);
    SendRange();
    RangeChanged(old);
}

void TTrackBar::RangeChanged(int oldPosition)
{
    if (ComponentState().Contains(csLoading))
        return;
    // The window has already moved the thumb into the new range; the object follows, and a
    // thumb that moved is a change, with a window or without.
    position_ = std::clamp(Position(), min_, std::max(min_, max_));
    if (HandleAllocated())
        win::SendMessage(handle_, win::TBM_SETPOS, win::TRUE, position_);
    if (Position() != oldPosition)
        Changed();
}

// The window is the source of truth while it exists, since the user moves the thumb there.
int TTrackBar::Position() const
{
    if (HandleAllocated())
        return static_cast<int>(win::SendMessage(handle_, win::TBM_GETPOS, 0, 0));
    return position_;
}

void TTrackBar::SetPosition(int value)
{
    const int old = Position();
    // While loading, the value is kept unclamped because Min and Max may be read after it; Loaded
    // clamps it.
    if (ComponentState().Contains(csLoading)) {
        position_ = value;
        return;
    }
    // Example: with a range of 0..10, SetPosition(15) stores 10; if the thumb was already at 10,
    // no OnChange fires.
    position_ = std::clamp(value, min_, std::max(min_, max_));
    if (HandleAllocated())
        win::SendMessage(handle_, win::TBM_SETPOS, win::TRUE, position_);
    if (Position() != old)
        Changed();
}

void TTrackBar::SetFrequency(int value)
{
    // Unlike the range setters, this and the other plain setters have no equality check, so each
    // call sends the message again.
    frequency_ = value;
    if (HandleAllocated())
        win::SendMessage(handle_, win::TBM_SETTICFREQ, static_cast<win::WPARAM>(value), 0);
}

void TTrackBar::SetPageSize(int value)
{
    pageSize_ = value;
    if (HandleAllocated())
        win::SendMessage(handle_, win::TBM_SETPAGESIZE, 0, value);
}

void TTrackBar::SetLineSize(int value)
{
    lineSize_ = value;
    if (HandleAllocated())
        win::SendMessage(handle_, win::TBM_SETLINESIZE, 0, value);
}

void TTrackBar::SetOrientation(TTrackBarOrientation value)
{
    if (value == orientation_)
        return;
    orientation_ = value;
    // Width and height swap, so a 150 by 45 horizontal bar becomes 45 by 150. While loading, the
    // stored bounds already fit the stored orientation.
    if (!ComponentState().Contains(csLoading))
        SetBounds(Left(), Top(), Height(), Width());
    RecreateWnd();
}

void TTrackBar::SetTickMarks(TTickMark value)
{
    if (value == tickMarks_)
        return;
    tickMarks_ = value;
    RecreateWnd();
}

void TTrackBar::SetTickStyle(TTickStyle value)
{
    if (value == tickStyle_)
        return;
    tickStyle_ = value;
    RecreateWnd();
}

void TTrackBar::SetSelStart(int value)
{
    selStart_ = value;
    if (HandleAllocated())
        win::SendMessage(handle_, win::TBM_SETSELSTART, win::TRUE, value);
}

void TTrackBar::SetSelEnd(int value)
{
    selEnd_ = value;
    if (HandleAllocated())
        win::SendMessage(handle_, win::TBM_SETSELEND, win::TRUE, value);
}

void TTrackBar::SetThumbLength(int value)
{
    thumbLength_ = value;
    if (HandleAllocated())
        win::SendMessage(handle_, win::TBM_SETTHUMBLENGTH, static_cast<win::WPARAM>(value), 0);
}

void TTrackBar::SetSliderVisible(bool value)
{
    if (value == sliderVisible_)
        return;
    sliderVisible_ = value;
    RecreateWnd();
}

void TTrackBar::SetTick(int value)
{
    // Duplicates are appended too, and every entry is replayed into each new window.
    ticks_.push_back(value);
    if (HandleAllocated())
        win::SendMessage(handle_, win::TBM_SETTIC, 0, value);
}

void TTrackBar::Changed()
{
    // With no handler set, the change goes unreported.
    if (OnChange)
        OnChange(this);
}

void TTrackBar::Dispatch(TMessage& m)
{
    switch (m.Msg) {
    case win::WM_LBUTTONDOWN:
    case win::WM_LBUTTONDBLCLK:
    case win::WM_LBUTTONUP:
    case win::WM_MOUSEMOVE:
        // The standard class answers the mouse first; the framework's mouse events follow.
        DefaultHandler(m);
        TWinControl::Dispatch(m);
        return;
    // The inherited dispatch is skipped for painting, so only the standard class draws.
    case win::WM_PAINT:
        DefaultHandler(m); // the standard class draws the bar
        return;
    // These are the scroll notifications reflected back to the control for each thumb move by
    // mouse or keyboard. OnChange fires on every one without comparing against the old position.
    case CN_HSCROLL:
    case CN_VSCROLL:
        position_ = Position();
        Changed();
        m.Result = 0;
        return;
    default:
        TWinControl::Dispatch(m);
    }
}

} // namespace vcl
