/*
 * Gives non-control objects a hidden window, and runs every TcxTimer on one shared hidden timer
 * window. Both windows live in a function-local WindowsState and are created on first request
 * unless shutting down has been set. Each running timer registers an OS timer whose id is its own
 * address on the timer window and lists itself in `running`. The timer window's WM_TIMER handler
 * maps the id back through that list. cxMessageWindowsSetShuttingDown must be set before
 * cxMessageWindowsFinalize so that no window is recreated after it is freed.
 */
#include "lookandfeel/cxMessageWindow.h"

#include "platform/classes/ClassFactory.h"
#include "platform/vcl/UtilWindow.h"
#include "platform/win/DefWindowProc.h"
#include "platform/win/Messages.h"
#include "platform/win/Timers.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace lookandfeel {

VCL_IMPLEMENT_CLASS(TcxTimer)

namespace {

class TcxTimerWindow final : public TcxMessageWindow {
protected:
    void WndProc(vcl::TMessage& message) override;
};

struct WindowsState {
    bool shuttingDown = false;
    std::unique_ptr<TcxMessageWindow> messageWindow;
    std::unique_ptr<TcxTimerWindow> timerWindow;
    std::vector<TcxTimer*> running;
};

WindowsState& TheWindows()
{
    static WindowsState state;
    return state;
}

// Returns null while no window exists and shutting down is set, so Start then leaves the timer
// stopped.
TcxTimerWindow* TimerWindow()
{
    WindowsState& s = TheWindows();
    if (!s.timerWindow && !s.shuttingDown)
        s.timerWindow = std::make_unique<TcxTimerWindow>();
    return s.timerWindow.get();
}

} // namespace

// The id is compared only against timers still in `running`, so a WM_TIMER already queued for a
// timer that has stopped or been freed finds nothing and is dropped.
void DispatchTimer(win::UINT_PTR id)
{
    const auto& running = TheWindows().running;
    const auto it = std::find_if(running.begin(), running.end(),
        [id](TcxTimer* t) { return reinterpret_cast<win::UINT_PTR>(t) == id; });
    if (it != running.end())
        (*it)->TimeOut();
}

void TcxTimerWindow::WndProc(vcl::TMessage& message)
{
    if (message.Msg == win::WM_TIMER) {
        DispatchTimer(static_cast<win::UINT_PTR>(message.WParam));
        message.Result = 0;
        return;
    }
    TcxMessageWindow::WndProc(message);
}

TcxMessageWindow::TcxMessageWindow()
{
    handle_ = vcl::AllocateHWnd([this](vcl::TMessage& message) { WndProc(message); });
}

TcxMessageWindow::~TcxMessageWindow()
{
    vcl::DeallocateHWnd(handle_);
}

void TcxMessageWindow::WndProc(vcl::TMessage& message)
{
    message.Result = win::DefWindowProc(handle_, message.Msg, message.WParam, message.LParam);
}

TcxMessageWindow* cxMessageWindow()
{
    WindowsState& s = TheWindows();
    if (!s.messageWindow && !s.shuttingDown)
        s.messageWindow = std::make_unique<TcxMessageWindow>();
    return s.messageWindow.get();
}

void cxMessageWindowsSetShuttingDown(bool value)
{
    TheWindows().shuttingDown = value;
}

// The timer window goes first and `running` is cleared with it, so no later WM_TIMER can reach a
// listed timer. The message window is freed last.
void cxMessageWindowsFinalize()
{
    WindowsState& s = TheWindows();
    s.timerWindow.reset();
    s.running.clear();
    s.messageWindow.reset();
}

TcxTimer::TcxTimer(vcl::TComponent* owner)
    : vcl::TComponent(owner)
{
}

TcxTimer::~TcxTimer()
{
    Stop();
}

void TcxTimer::SetEnabled(bool value)
{
    if (enabled_ == value)
        return;
    enabled_ = value;
    Restart();
}

// Each change restarts the OS timer so the new interval takes effect at once.
void TcxTimer::SetInterval(win::UINT value)
{
    if (value == 0 || value == interval_)
        return;
    interval_ = value;
    Restart();
}

void TcxTimer::SetOnTimer(vcl::TNotifyEvent handler)
{
    onTimer_ = std::move(handler);
    Restart();
}

void TcxTimer::TimeOut()
{
    if (onTimer_)
        onTimer_(this);
}

// Starts only when enabled, not yet running and a handler is set; otherwise the timer stays idle
// until a setter calls Restart again. It is listed in `running` only if SetTimer succeeded.
void TcxTimer::Start()
{
    if (!enabled_ || running_ || !onTimer_)
        return;
    TcxTimerWindow* window = TimerWindow();
    if (!window)
        return;
    if (win::SetTimer(window->Handle(), reinterpret_cast<win::UINT_PTR>(this), interval_, nullptr)) {
        running_ = true;
        TheWindows().running.push_back(this);
    }
}

void TcxTimer::Stop()
{
    if (!running_)
        return;
    // The flag is cleared before the OS timer is killed. If the timer window is already gone, only
    // the list entry is removed.
    running_ = false;
    if (TcxTimerWindow* window = TheWindows().timerWindow.get())
        win::KillTimer(window->Handle(), reinterpret_cast<win::UINT_PTR>(this));
    std::erase(TheWindows().running, this);
}

void TcxTimer::Restart()
{
    Stop();
    Start();
}

} // namespace lookandfeel
