/*
 * Tracks, for each caller, whether the mouse is still over it, with one TMouseTrackingTimer per
 * caller polling the cursor. BeginMouseTracking stores the bounds in screen coordinates and
 * creates the timer, which starts ticking at once. On each tick, Check decides inside or outside.
 * When the cursor is outside, the tick may post CM_MOUSELEAVE to the control, ends the tracking,
 * and calls the caller's MouseLeave. A timer that has ended is moved to `retired` instead of being
 * freed, because the end can come from inside that timer's own handler. cxMouseTrackingFinalize
 * drops every timer at shut-down.
 */
#include "lookandfeel/cxMouseTracking.h"

#include "lookandfeel/cxControlUtils.h"
#include "lookandfeel/cxMessageWindow.h"
#include "platform/stdwin/ControlMessages.h"
#include "platform/classes/Create.h"
#include "platform/classes/WeakLink.h"
#include "platform/win/MessageQueue.h"
#include "platform/base/Rects.h"
#include "platform/win/Window.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace lookandfeel {

namespace {

class TMouseTrackingTimer final : public TcxTimer {
public:
    TMouseTrackingTimer(IcxMouseTrackingCaller* caller, vcl::TWinControl* control, const win::RECT& bounds)
        : TcxTimer(nullptr)
        , caller_(caller)
        , control_(control)
        , bounds_(bounds)
    {
        // SetInterval comes first: its Restart does not start anything while no handler is set.
        // SetOnTimer then restarts, and because the timer is enabled by default it starts ticking
        // here.
        SetInterval(cxMouseTrackingInterval);
        SetOnTimer([this](rtl::TObject*) { Check(); });
    }
    IcxMouseTrackingCaller* Caller() const { return caller_; }

private:
    void Check();

    IcxMouseTrackingCaller* caller_;
    vcl::TWeakLink<vcl::TWinControl> control_;
    win::RECT bounds_;
};

struct TrackingState {
    bool shuttingDown = false;
    std::vector<vcl::TOwned<TMouseTrackingTimer>> timers;
    // Timers whose tracking ended inside their own tick: freed at the next tick or shut-down, never
    // while their handler runs.
    std::vector<vcl::TOwned<TMouseTrackingTimer>> retired;
};

TrackingState& TheTracking()
{
    static TrackingState state;
    return state;
}

// A linear search by caller pointer. Begin keeps at most one timer per caller, so the first match
// is the only one.
auto Find(IcxMouseTrackingCaller* caller)
{
    auto& timers = TheTracking().timers;
    return std::find_if(
        timers.begin(), timers.end(), [caller](const auto& t) { return t->Caller() == caller; });
}

void TMouseTrackingTimer::Check()
{
    TheTracking().retired.clear(); // no retired timer is running its handler now: this one is alive
    const win::POINT cursor = GetMouseCursorPos();
    vcl::TWinControl* control = control_.Get();
    // The weak link reads null once the control is freed. Without a handle, neither hit-testing
    // nor client mapping is possible, so the stored screen bounds decide instead.
    const bool hasWindow = control && control->HandleAllocated();
    bool inside;
    auto* hitTester = dynamic_cast<IcxMouseTrackingCaller2*>(caller_);
    if (hitTester && hasWindow) {
        win::POINT client = cursor;
        win::ScreenToClient(control->Handle(), &client);
        inside = hitTester->PtInCaller(client);
    } else {
        inside = win::PtInRect(&bounds_, cursor) != 0;
    }
    if (inside)
        return;
    // CM_MOUSELEAVE is posted only when the cursor has also left the control's whole client area.
    // A caller covering part of the control therefore does not make the control itself see a
    // leave.
    if (hasWindow) {
        win::POINT client = cursor;
        win::ScreenToClient(control->Handle(), &client);
        const win::RECT clientRect = control->ClientRect();
        if (!win::PtInRect(&clientRect, client))
            win::PostMessage(
                control->Handle(), vcl::CM_MOUSELEAVE, 0, reinterpret_cast<win::LPARAM>(control));
    }
    // The caller is read before the timer is retired, so MouseLeave is reached without going
    // through the retired timer.
    IcxMouseTrackingCaller* caller = caller_;
    // The tracking ends before the caller hears of it, so a caller may start tracking again.
    EndMouseTracking(caller);
    caller->MouseLeave();
}

} // namespace

void BeginMouseTracking(vcl::TWinControl* control, const win::RECT& bounds, IcxMouseTrackingCaller* caller)
{
    TrackingState& s = TheTracking();
    // Ignored while finalizing, for a null caller, or for a caller already tracked; a second Begin
    // keeps the first bounds.
    if (s.shuttingDown || !caller || Find(caller) != s.timers.end())
        return;
    win::RECT screenBounds = bounds;
    // A null target window maps to screen coordinates. Without a control handle, the bounds are
    // taken as already in screen coordinates.
    if (control && control->HandleAllocated())
        MapWindowRect(control->Handle(), win::HWND {}, screenBounds);
    s.timers.push_back(
        vcl::TOwned<TMouseTrackingTimer>(vcl::Create<TMouseTrackingTimer>(caller, control, screenBounds)));
}

void EndMouseTracking(IcxMouseTrackingCaller* caller)
{
    TrackingState& s = TheTracking();
    const auto it = Find(caller);
    if (it == s.timers.end())
        return;
    (*it)->SetEnabled(false);
    s.retired.push_back(std::move(*it));
    s.timers.erase(it);
}

bool IsMouseTracking(IcxMouseTrackingCaller* caller)
{
    return Find(caller) != TheTracking().timers.end();
}

int MouseTrackingCount()
{
    return static_cast<int>(TheTracking().timers.size());
}

int cxMouseTrackingFinalize()
{
    TrackingState& s = TheTracking();
    // The flag is raised while the timers are freed, so any BeginMouseTracking reached from that
    // freeing is ignored. It is lowered afterwards, so tracking can begin again after a restart.
    s.shuttingDown = true;
    // Counted before clearing; retired timers are not included.
    const int left = static_cast<int>(s.timers.size());
    s.timers.clear();
    s.retired.clear();
    s.shuttingDown = false;
    return left;
}

} // namespace lookandfeel
