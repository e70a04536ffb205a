/*
 * Wraps the standard scroll bar control. Range, page and position live in fields, and Apply copies
 * them to the window whenever a handle exists; CreateWnd applies them once the window is made.
 * SetMin, SetMax and SetPosition all go through SetParams, which checks the range, clamps the
 * position, updates the window and fires OnChange. The control's scroll notifications reach
 * DoScroll through Dispatch: it computes the new position, lets OnScroll alter it, then stores it
 * through SetPosition. While the component is loading, range checks and clamping are skipped so
 * properties can arrive in any order.
 */
#include "platform/vcl/ScrollBar.h"

#include "platform/rtl/Exceptions.h"
#include "platform/classes/ClassFactory.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/ScrollBars.h"
#include "platform/base/SystemMetrics.h"
#include "platform/base/WindowStyles.h"

#include <algorithm>

namespace vcl {

VCL_IMPLEMENT_CLASS(TScrollBar)

TScrollBar::TScrollBar(TComponent* owner)
    : TWinControl(owner)
{
    SetControlStyle(TControlStyle { csFramed, csDoubleClicks, csOpaque });
    SetBounds(Left(), Top(), 121, win::GetSystemMetrics(win::SM_CYHSCROLL));
    SetTabStop(true);
}

void TScrollBar::Publish(TPublisher<TScrollBar>& p)
{
    // Its constructor makes it a tab stop: only a stored False must be written and read back.
    p.Property("TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop).Default(true);
    p.Property("Kind", &TScrollBar::Kind, &TScrollBar::SetKind).Default(sbHorizontal);
    p.Property("LargeChange", &TScrollBar::LargeChange, &TScrollBar::SetLargeChange).Default(1);
    p.Property("Max", &TScrollBar::Max, &TScrollBar::SetMax).Default(100);
    p.Property("Min", &TScrollBar::Min, &TScrollBar::SetMin).Default(0);
    p.Property("PageSize", &TScrollBar::PageSize, &TScrollBar::SetPageSize).Default(0);
    p.Property("Position", &TScrollBar::Position, &TScrollBar::SetPosition).Default(0);
    p.Property("SmallChange", &TScrollBar::SmallChange, &TScrollBar::SetSmallChange).Default(1);
    p.Event(
        "OnChange", [](const TScrollBar& c) { return c.OnChange; },
        [](TScrollBar& c, TNotifyEvent e) { c.OnChange = e; });
    p.Event(
        "OnScroll", [](const TScrollBar& c) { return c.OnScroll; },
        [](TScrollBar& c, TScrollEvent e) { c.OnScroll = e; });
}

void TScrollBar::CreateParams(TCreateParams& params)
{
    TWinControl::CreateParams(params);
    CreateSubClass(params, "SCROLLBAR");
    // SetKind recreates the window, so this style always matches the current kind.
    params.Style |= kind_ == sbVertical ? win::SBS_VERT : win::SBS_HORZ;
}

void TScrollBar::CreateWnd()
{
    TWinControl::CreateWnd();
    // Apply does nothing without a handle, so values set before the window existed reach it here.
    Apply();
}

// The window shows the object's range, page and position.
void TScrollBar::Apply()
{
    if (!HandleAllocated())
        return;
    win::SCROLLINFO si;
    si.fMask = win::SIF_RANGE | win::SIF_PAGE | win::SIF_POS;
    si.nMin = min_;
    si.nMax = max_;
    si.nPage = static_cast<win::UINT>(pageSize_);
    si.nPos = position_;
    win::SetScrollInfo(handle_, win::SB_CTL, &si, win::TRUE);
}

int TScrollBar::MaxPosition() const
{
    // The last position at which a full page still fits: min 0, max 100, page 10 gives 100 - 9 =
    // 91; page 0 gives 100; a page wider than the range falls back to min.
    return std::max(min_, max_ - std::max(pageSize_ - 1, 0));
}

void TScrollBar::SetKind(TScrollBarKind kind)
{
    if (kind == kind_)
        return;
    kind_ = kind;
    // Turned on its side it keeps its place but swaps its extent.
    if (!ComponentState().Contains(csLoading))
        SetBounds(Left(), Top(), Height(), Width());
    // Recreates the window so CreateParams picks SBS_VERT or SBS_HORZ.
    RecreateWnd();
}

void TScrollBar::SetParams(int position, int min, int max)
{
    const bool loading = ComponentState().Contains(csLoading);
    // While loading, Max may be read while Min still holds an older value, e.g. Max -10 against
    // the default Min 0 before Min -20 arrives, so the check waits until loading ends.
    if (max < min && !loading)
        throw rtl::EInvalidOperation("Scroll bar property out of range");
    min_ = min;
    max_ = max;
    if (!loading)
        position = std::clamp(position, min_, MaxPosition());
    const bool changed = position != position_;
    position_ = position;
    // Applied even when the position is unchanged, since the range or page may have changed.
    Apply();
    if (changed && !loading)
        Change();
}

void TScrollBar::SetPageSize(int value)
{
    const bool loading = ComponentState().Contains(csLoading);
    // Computed in long long so max - min + 1 cannot overflow for extreme ranges; a page may cover
    // at most the range's count of values.
    if (value < 0 || (!loading && static_cast<long long>(value) > static_cast<long long>(max_) - min_ + 1))
        throw rtl::EInvalidOperation("Scroll bar property out of range");
    pageSize_ = value;
    // Re-clamps the position against the new page.
    SetParams(position_, min_, max_);
}

void TScrollBar::SetSmallChange(TScrollBarInc value)
{
    // At least 1, so an arrow click always moves.
    smallChange_ = std::max<TScrollBarInc>(value, 1);
}

void TScrollBar::SetLargeChange(TScrollBarInc value)
{
    largeChange_ = std::max<TScrollBarInc>(value, 1);
}

void TScrollBar::Change()
{
    if (OnChange)
        OnChange(this);
}

void TScrollBar::Scroll(TScrollCode code, int& scrollPos)
{
    if (OnScroll)
        OnScroll(this, code, scrollPos);
}

void TScrollBar::DoScroll(TMessage& m)
{
    const int code = win::LOWORD(m.WParam);
    // Codes above SB_ENDSCROLL are ignored, which keeps codes[code] in bounds; the table follows
    // the SB_ values from SB_LINEUP 0 to SB_ENDSCROLL 8.
    if (code > win::SB_ENDSCROLL)
        return;
    static constexpr TScrollCode codes[]
        = { scLineUp, scLineDown, scPageUp, scPageDown, scPosition, scTrack, scTop, scBottom, scEndScroll };
    int pos = position_;
    switch (code) {
    case win::SB_LINEUP:
        pos -= smallChange_;
        break;
    case win::SB_LINEDOWN:
        pos += smallChange_;
        break;
    case win::SB_PAGEUP:
        pos -= largeChange_;
        break;
    case win::SB_PAGEDOWN:
        pos += largeChange_;
        break;
    case win::SB_THUMBPOSITION:
    case win::SB_THUMBTRACK: {
        // The full 32-bit position, not the message's 16 bits.
        win::SCROLLINFO si;
        si.fMask = win::SIF_TRACKPOS;
        // HIWORD is only the fallback when the bar cannot report its track position.
        pos = win::GetScrollInfo(handle_, win::SB_CTL, &si) ? si.nTrackPos : win::HIWORD(m.WParam);
        break;
    }
    case win::SB_TOP:
        pos = min_;
        break;
    case win::SB_BOTTOM:
        pos = MaxPosition();
        break;
    default:
        break;
    }
    // Position 5 with SmallChange 8 and Min 0 gives -3, clamped to 0.
    pos = std::clamp(pos, min_, MaxPosition());
    // OnScroll may destroy this control; the weak link tells whether it still exists before it is
    // touched.
    TWeakLink<TControl> self(this);
    Scroll(codes[code], pos);
    if (self)
        SetPosition(pos);
}

void TScrollBar::Dispatch(TMessage& m)
{
    if (DispatchToStandardClassFirst(m))
        return;
    switch (m.Msg) {
    case CN_HSCROLL:
    case CN_VSCROLL:
        DoScroll(m);
        // A result of 0 reports the notification as handled.
        m.Result = 0;
        return;
    default:
        TWinControl::Dispatch(m);
    }
}

} // namespace vcl
