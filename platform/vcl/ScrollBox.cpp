/*
 * One direction of a scrolling window is kept by TControlScrollBar. Its range is the content's
 * extent and its position is how far the content is scrolled. It writes both to the window's own
 * horizontal or vertical bar, not to a child control. TScrollingWinControl owns the two bars, and
 * each side uses the other's private fields. The range is either computed from the visible
 * children (AutoScroll) or set directly. Each range change ends in UpdateScrollBars, which updates
 * both bars so that one bar's room is subtracted from the other's extent. Moving a position
 * scrolls the children by the difference. Dispatch translates the window's scroll, wheel, size and
 * focus messages into these calls.
 */
#include "platform/vcl/ScrollBox.h"

#include "platform/classes/ClassFactory.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/win/Paint.h"
#include "platform/win/ScrollBars.h"
#include "platform/base/SystemMetrics.h"
#include "platform/base/SystemParameters.h"
#include "platform/win/Window.h"
#include "platform/base/WindowStyles.h"

#include <algorithm>

namespace vcl {

VCL_IMPLEMENT_CLASS(TControlScrollBar)
VCL_IMPLEMENT_CLASS(TScrollingWinControl)
VCL_IMPLEMENT_CLASS(TScrollBox)

// ---- TControlScrollBar

TControlScrollBar::TControlScrollBar(TScrollingWinControl* control, TScrollBarKind kind)
    : control_(control)
    , kind_(kind)
{
}

void TControlScrollBar::Publish(TPublisher<TControlScrollBar>& p)
{
    p.Property("Increment", &TControlScrollBar::Increment, &TControlScrollBar::SetIncrement).Default(8);
    p.Property("Margin", &TControlScrollBar::Margin, &TControlScrollBar::SetMargin).Default(0);
    p.Property("Position", &TControlScrollBar::Position, &TControlScrollBar::SetPosition).Default(0);
    // The range is stored only when AutoScroll is off, since otherwise it is computed from the
    // children.
    p.Property("Range", &TControlScrollBar::Range, &TControlScrollBar::SetRange)
        .Default(0)
        .Stored([](const TControlScrollBar& b) { return !b.control_->AutoScroll(); });
    p.Property("Tracking", &TControlScrollBar::Tracking, &TControlScrollBar::SetTracking).Default(false);
    p.Property("Visible", &TControlScrollBar::Visible, &TControlScrollBar::SetVisible).Default(true);
}

void TControlScrollBar::Assign(const rtl::TPersistent* source)
{
    if (auto* b = dynamic_cast<const TControlScrollBar*>(source)) {
        visible_ = b->visible_;
        range_ = b->range_;
        position_ = b->position_;
        increment_ = b->increment_;
        margin_ = b->margin_;
        tracking_ = b->tracking_;
        // A single update after copying every field re-clamps the copied position against the new
        // range.
        control_->UpdateScrollBars();
        return;
    }
    TPersistent::Assign(source);
}

int TControlScrollBar::BarCode() const
{
    return kind_ == sbVertical ? win::SB_VERT : win::SB_HORZ;
}

void TControlScrollBar::SetIncrement(int value)
{
    // Kept within 1 .. 32767, so a line step always moves.
    increment_ = std::clamp(value, 1, 32767);
}

void TControlScrollBar::SetMargin(int value)
{
    value = std::max(value, 0);
    if (margin_ == value)
        return;
    margin_ = value;
    // Only takes effect while AutoScroll is on and no range update is pending.
    control_->CalcAutoRange();
}

void TControlScrollBar::SetRange(int value)
{
    // Clears the field directly rather than calling SetAutoScroll(false), which would zero the
    // other bar's range too.
    control_->autoScroll_ = false;
    DoSetRange(value);
}

void TControlScrollBar::DoSetRange(int value)
{
    range_ = std::max(value, 0);
    control_->UpdateScrollBars();
}

void TControlScrollBar::SetVisible(bool value)
{
    if (visible_ == value)
        return;
    visible_ = value;
    control_->UpdateScrollBars();
}

bool TControlScrollBar::IsScrollBarVisible() const
{
    if (!control_->HandleAllocated())
        return false;
    const win::DWORD style = kind_ == sbVertical ? win::WS_VSCROLL : win::WS_HSCROLL;
    // Reads the window's actual style, not visible_.
    return (static_cast<win::DWORD>(win::GetWindowLong(control_->handle_, win::GWL_STYLE)) & style) != 0;
}

void TControlScrollBar::SetPosition(int value)
{
    // While reading, calcRange_ is not computed yet, so clamping would lose the stored position;
    // it is kept and nothing scrolls.
    if (control_->ComponentState().Contains(csReading)) {
        position_ = value;
        return;
    }
    // calcRange_ comes from the last Update.
    value = std::clamp(value, 0, calcRange_);
    if (value != position_) {
        const int old = position_;
        position_ = value;
        // The content moves opposite to the position: raising it by 10 calls ScrollBy(-10, 0),
        // moving the children 10 pixels left.
        if (kind_ == sbHorizontal)
            control_->ScrollBy(old - value, 0);
        else
            control_->ScrollBy(0, old - value);
    }
    // Written to the bar even when unchanged.
    if (control_->HandleAllocated())
        win::SetScrollPos(control_->handle_, BarCode(), position_, true);
}

int TControlScrollBar::ControlSize(bool controlSB, bool assumeSB) const
{
    const TControlScrollBar* other = kind_ == sbVertical ? control_->horz_.get() : control_->vert_.get();
    const int metric = kind_ == sbVertical ? win::GetSystemMetrics(win::SM_CYHSCROLL)
                                           : win::GetSystemMetrics(win::SM_CXVSCROLL);
    int adjustment = 0;
    // With a client height of 300 and a horizontal bar of 17, a vertical bar gives 283 when
    // assuming a hidden bar is shown, 317 when assuming a shown bar is hidden, and 300 when
    // controlSB is true or the assumption matches the window.
    if (!controlSB) {
        const bool otherShown = other && other->IsScrollBarVisible();
        if (assumeSB && !otherShown)
            adjustment = -metric;
        else if (!assumeSB && otherShown)
            adjustment = metric;
    }
    return (kind_ == sbVertical ? control_->ClientHeight() : control_->ClientWidth()) + adjustment;
}

bool TControlScrollBar::NeedsScrollBarVisible() const
{
    // Compared against the extent with the other bar hidden, the largest room the content could
    // have.
    return range_ > ControlSize(false, false);
}

void TControlScrollBar::CalcAutoRange()
{
    if (!control_->autoScroll_)
        return;
    // The far edge of the children that are placed from the near side, plus the room of those
    // aligned to the far side.
    int newRange = 0, alignMargin = 0;
    for (int i = 0; i < control_->ControlCount(); ++i) {
        const TControl* c = control_->Controls(i);
        if (!c->Visible())
            continue;
        const TAnchors a = c->Anchors();
        if (kind_ == sbHorizontal) {
            const bool fromLeft = c->Align() == alLeft
                || (c->Align() == alNone && a.Contains(akLeft) && !a.Contains(akRight));
            if (fromLeft)
                newRange = std::max(newRange, position_ + c->Left() + c->Width());
            else if (c->Align() == alRight)
                alignMargin += c->Width();
        } else {
            const bool fromTop
                = c->Align() == alTop || (c->Align() == alNone && a.Contains(akTop) && !a.Contains(akBottom));
            if (fromTop)
                newRange = std::max(newRange, position_ + c->Top() + c->Height());
            else if (c->Align() == alBottom)
                alignMargin += c->Height();
        }
    }
    // DoSetRange, not SetRange, so AutoScroll stays on.
    DoSetRange(newRange + alignMargin + margin_);
}

void TControlScrollBar::Update(bool controlSB, bool assumeSB)
{
    calcRange_ = 0;
    const int size = ControlSize(controlSB, assumeSB);
    // A hidden bar keeps calcRange_ at 0, so the position is clamped back to 0; range 500 and
    // extent 300 give 200.
    if (visible_)
        calcRange_ = std::max(range_ - size, 0);
    win::SCROLLINFO si;
    si.fMask = win::SIF_ALL;
    si.nMin = 0;
    si.nMax = calcRange_ > 0 ? range_ : 0;
    // nMax 500 with nPage 301 lets the thumb reach 500 - 301 + 1 = 200, which matches calcRange_;
    // with no room to scroll, nMax is 0 and the page covers it.
    si.nPage = static_cast<win::UINT>(std::max(size + 1, 0));
    si.nPos = position_;
    si.nTrackPos = position_;
    win::SetScrollInfo(control_->handle_, BarCode(), &si, true);
    // Re-clamps against the new calcRange_, scrolling the children back if the range shrank.
    SetPosition(position_);
}

void TControlScrollBar::ScrollMessage(win::WORD code, int thumbPos)
{
    auto trackPos = [&] {
        // The message carries 16 bits; a longer range asks the bar itself.
        if (calcRange_ <= 32767 || !control_->HandleAllocated())
            return thumbPos;
        win::SCROLLINFO si;
        si.fMask = win::SIF_TRACKPOS;
        return win::GetScrollInfo(control_->handle_, BarCode(), &si) ? si.nTrackPos : thumbPos;
    };
    switch (code) {
    case win::SB_LINEUP:
        SetPosition(position_ - increment_);
        break;
    case win::SB_LINEDOWN:
        SetPosition(position_ + increment_);
        break;
    case win::SB_PAGEUP:
        // A page is the client extent as the window has it now.
        SetPosition(position_ - ControlSize(true, false));
        break;
    case win::SB_PAGEDOWN:
        SetPosition(position_ + ControlSize(true, false));
        break;
    case win::SB_THUMBPOSITION:
        SetPosition(trackPos());
        break;
    case win::SB_THUMBTRACK:
        // With Tracking off, dragging moves nothing until SB_THUMBPOSITION arrives on release.
        if (tracking_)
            SetPosition(trackPos());
        break;
    case win::SB_TOP:
        SetPosition(0);
        break;
    case win::SB_BOTTOM:
        SetPosition(calcRange_);
        break;
    case win::SB_ENDSCROLL:
    default:
        break;
    }
}

// ---- TScrollingWinControl

TScrollingWinControl::TScrollingWinControl(TComponent* owner)
    : TWinControl(owner)
    , horz_(MakeOwned<TControlScrollBar>(this, sbHorizontal))
    , vert_(MakeOwned<TControlScrollBar>(this, sbVertical))
{
}

TScrollingWinControl::~TScrollingWinControl() = default;

void TScrollingWinControl::Publish(TPublisher<TScrollingWinControl>& p)
{
    p.Property("AutoScroll", &TScrollingWinControl::AutoScroll, &TScrollingWinControl::SetAutoScroll)
        .Default(true);
    p.Property(
        "HorzScrollBar", &TScrollingWinControl::HorzScrollBar, &TScrollingWinControl::SetHorzScrollBar);
    p.Property(
        "VertScrollBar", &TScrollingWinControl::VertScrollBar, &TScrollingWinControl::SetVertScrollBar);
    p.Event(
        "OnMouseWheel", [](const TScrollingWinControl& c) { return c.OnMouseWheel; },
        [](TScrollingWinControl& c, TMouseWheelEvent e) { c.OnMouseWheel = e; });
    p.Event(
        "OnMouseWheelDown", [](const TScrollingWinControl& c) { return c.OnMouseWheelDown; },
        [](TScrollingWinControl& c, TMouseWheelUpDownEvent e) { c.OnMouseWheelDown = e; });
    p.Event(
        "OnMouseWheelUp", [](const TScrollingWinControl& c) { return c.OnMouseWheelUp; },
        [](TScrollingWinControl& c, TMouseWheelUpDownEvent e) { c.OnMouseWheelUp = e; });
}

void TScrollingWinControl::SetAutoScroll(bool value)
{
    if (autoScroll_ == value)
        return;
    autoScroll_ = value;
    // Turning it off zeroes both ranges, which clamps both positions to 0.
    if (value) {
        CalcAutoRange();
    } else {
        horz_->DoSetRange(0);
        vert_->DoSetRange(0);
    }
}

void TScrollingWinControl::EndScrollRangeUpdate()
{
    // An unmatched call leaves the count at 0 and computes nothing; only the call that brings it
    // to 0 recomputes.
    if (autoRangeCount_ > 0 && --autoRangeCount_ == 0)
        CalcAutoRange();
}

void TScrollingWinControl::CalcAutoRange()
{
    // Postponed until the matching EndScrollRangeUpdate.
    if (autoRangeCount_ > 0)
        return;
    horz_->CalcAutoRange();
    vert_->CalcAutoRange();
}

void TScrollingWinControl::UpdateScrollBars()
{
    // Showing or hiding a bar inside Update changes the client size, which can bring WM_SIZE back
    // here; the flag stops that nested pass.
    if (updatingScrollBars_ || !HandleAllocated() || ComponentState().Contains(csDestroying))
        return;
    updatingScrollBars_ = true;
    // Clears the flag on every exit, including an exception.
    rtl::ScopeExit clearUpdatingScrollBars([&] { updatingScrollBars_ = false; });
    // The bar that is needed anyway goes first, assuming the other one is shown.
    if (vert_->NeedsScrollBarVisible()) {
        horz_->Update(false, true);
        vert_->Update(true, false);
    } else if (horz_->NeedsScrollBarVisible()) {
        vert_->Update(false, true);
        horz_->Update(true, false);
    } else {
        vert_->Update(false, false);
        horz_->Update(true, false);
    }
}

void TScrollingWinControl::CreateWnd()
{
    TWinControl::CreateWnd();
    // UpdateScrollBars returns early without a handle, so the bars are first written here.
    UpdateScrollBars();
}

void TScrollingWinControl::AdjustClientRect(win::RECT& rect) const
{
    // The aligned children fill the whole scrolled content, not only the part in view.
    const int left = -horz_->Position(), top = -vert_->Position();
    // Position 30, range 500 and client width 200 give left -30 and right 470.
    rect = { left, top, left + std::max(horz_->Range(), ClientWidth()),
        top + std::max(vert_->Range(), ClientHeight()) };
    TWinControl::AdjustClientRect(rect);
}

void TScrollingWinControl::AlignControls(TControl* control, win::RECT& rect)
{
    TWinControl::AlignControls(control, rect);
    // Children may have moved while aligning, so the ranges are recomputed from their new places.
    CalcAutoRange();
}

void TScrollingWinControl::ScrollInView(TControl* control)
{
    if (!control || !ContainsControl(control) || control == this)
        return;
    win::RECT r = control->ClientRect();
    r.left -= horz_->Margin();
    r.right += horz_->Margin();
    r.top -= vert_->Margin();
    r.bottom += vert_->Margin();
    // Both corners go through screen coordinates into this control's client coordinates.
    const win::POINT tl = ScreenToClient(control->ClientToScreen({ r.left, r.top }));
    const win::POINT br = ScreenToClient(control->ClientToScreen({ r.right, r.bottom }));
    r = { tl.x, tl.y, br.x, br.y };
    const int cw = ClientWidth(), ch = ClientHeight();
    if (r.left < 0) {
        horz_->SetPosition(horz_->Position() + r.left);
    } else if (r.right > cw) {
        if (r.right - r.left > cw)
            r.right = r.left + cw;
        horz_->SetPosition(horz_->Position() + r.right - cw);
    }
    if (r.top < 0) {
        vert_->SetPosition(vert_->Position() + r.top);
    } else if (r.bottom > ch) {
        if (r.bottom - r.top > ch)
            r.bottom = r.top + ch;
        vert_->SetPosition(vert_->Position() + r.bottom - ch);
    }
}

bool TScrollingWinControl::DoMouseWheel(TShiftState shift, int wheelDelta, win::POINT mousePos)
{
    TWeakLink<TScrollingWinControl> self(this);
    bool handled = false;
    if (OnMouseWheel)
        OnMouseWheel(this, shift, wheelDelta, mousePos, handled);
    // If a handler destroyed the control, true is returned so the message is not passed on.
    if (!self)
        return true;
    if (!handled) {
        if (wheelDelta < 0 && OnMouseWheelDown)
            OnMouseWheelDown(this, shift, mousePos, handled);
        else if (wheelDelta > 0 && OnMouseWheelUp)
            OnMouseWheelUp(this, shift, mousePos, handled);
        if (!self)
            return true;
    }
    // Without vertical scrolling room, false goes back and Dispatch hands the wheel on.
    if (handled || vert_->ScrollPos() == 0)
        return handled;
    // Whole notches only; a fine wheel's part notches add up.
    wheelRemainder_ += wheelDelta;
    const int notches = wheelRemainder_ / win::WHEEL_DELTA;
    // Integer division keeps the sign: two deltas of -60 give 0 notches with remainder -60, then
    // -1 notch with remainder 0.
    wheelRemainder_ -= notches * win::WHEEL_DELTA;
    win::UINT lines = 3;
    // Keeps 3 lines if the setting cannot be read.
    win::SystemParametersInfo(win::SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
    // One notch toward the user (notches -1) with 3 lines and Increment 8 raises the position by
    // 24.
    vert_->SetPosition(vert_->Position() - notches * static_cast<int>(lines) * vert_->Increment());
    return true;
}

void TScrollingWinControl::Dispatch(TMessage& m)
{
    switch (m.Msg) {
    case win::WM_HSCROLL:
    case win::WM_VSCROLL:
        // An lParam of 0 means the window's own bar; messages from a scroll bar control go to the
        // base class.
        if (m.LParam == 0) {
            TControlScrollBar* bar = m.Msg == win::WM_VSCROLL ? vert_.get() : horz_.get();
            bar->ScrollMessage(win::LOWORD(m.WParam), static_cast<int16_t>(win::HIWORD(m.WParam)));
            m.Result = 0;
            return;
        }
        TWinControl::Dispatch(m);
        return;
    case win::WM_MOUSEWHEEL: {
        const int delta = win::GET_WHEEL_DELTA_WPARAM(m.WParam);
        // The position is in screen coordinates and may be negative on other monitors, hence the
        // sign extension.
        const win::POINT pos { static_cast<int16_t>(m.LParam & 0xFFFF),
            static_cast<int16_t>((m.LParam >> 16) & 0xFFFF) };
        if (DoMouseWheel(KeysToShiftState(m.WParam & 0xFFFF), delta, pos)) {
            m.Result = 1;
            return;
        }
        TWinControl::Dispatch(m);
        return;
    }
    case win::WM_SIZE:
        TWinControl::Dispatch(m);
        // The base class handles the resize first; then the bars follow the new client size.
        UpdateScrollBars();
        return;
    case CM_FOCUSCHANGED: {
        TWinControl::Dispatch(m);
        auto* focused = reinterpret_cast<TControl*>(m.LParam);
        // The focused child is brought into view, except while the component is loading.
        if (focused && focused != this && ContainsControl(focused) && !ComponentState().Contains(csLoading))
            ScrollInView(focused);
        return;
    }
    default:
        TWinControl::Dispatch(m);
    }
}

// ---- TScrollBox

TScrollBox::TScrollBox(TComponent* owner)
    : TScrollingWinControl(owner)
{
    SetControlStyle(
        TControlStyle { csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks });
    TControl::SetBounds(Left(), Top(), 185, 41);
    SetColor(clBtnFace);
}

void TScrollBox::Publish(TPublisher<TScrollBox>& p)
{
    p.Property("BorderStyle", &TScrollBox::BorderStyle, &TScrollBox::SetBorderStyle).Default(bsSingle);
}

void RegisterScrollBoxClasses()
{
    RegisterClasses({ TScrollBox::StaticClass() });
}

void TScrollBox::SetBorderStyle(TBorderStyle value)
{
    // Any style other than bsNone is stored as bsSingle.
    if (value != bsNone)
        value = bsSingle;
    if (borderStyle_ == value)
        return;
    borderStyle_ = value;
    // The border is set only in CreateParams, so the window must be recreated to show it.
    RecreateWnd();
}

void TScrollBox::CreateParams(TCreateParams& params)
{
    TScrollingWinControl::CreateParams(params);
    if (borderStyle_ == bsSingle)
        params.ExStyle |= win::WS_EX_CLIENTEDGE;
}

} // namespace vcl
