/*
 * Implements a component timer driven by a window timer on a hidden message-only window that each
 * TTimer creates for itself. The window's user data points back to the object, so the static
 * window procedure can route WM_TIMER to Timer, which calls OnTimer. Every setter goes through
 * UpdateTimer, which stops the window timer and restarts it only when interval, enabled state and
 * handler all allow it.
 */
#include "platform/vcl/Timer.h"

#include "platform/rtl/Exceptions.h"
#include "platform/classes/ClassFactory.h"
#include "platform/win/DefWindowProc.h"
#include "platform/base/Kernel.h"
#include "platform/win/Timers.h"
#include "platform/win/Window.h"
#include "platform/base/WindowStyles.h"

namespace vcl {

VCL_IMPLEMENT_CLASS(TTimer)

namespace {

constexpr const char* kTimerWindowClass = "TTimerWindow";
// One id is enough because every timer has its own window.
constexpr win::UINT_PTR kTimerId = 1;

} // namespace

TTimer::TTimer(TComponent* owner)
    : TComponent(owner)
{
    win::WNDCLASS wc;
    wc.lpfnWndProc = &TTimer::WndProc;
    wc.lpszClassName = kTimerWindowClass;
    win::RegisterClass(&wc); // fails harmlessly once the class exists
    window_ = win::CreateWindowEx(
        0, kTimerWindowClass, "", 0, 0, 0, 0, 0, win::HWND_MESSAGE, win::HMENU(), win::HINSTANCE(), nullptr);
    if (window_ == win::HWND())
        throw rtl::EOutOfResources("Not enough timers available");
    // Lets the shared static procedure find this object.
    win::SetWindowLongPtr(window_, win::GWLP_USERDATA, reinterpret_cast<win::LONG_PTR>(this));
}

TTimer::~TTimer()
{
    if (window_ != win::HWND()) {
        win::KillTimer(window_, kTimerId);
        // Cleared before destroying, so a message handled during teardown finds no object.
        win::SetWindowLongPtr(window_, win::GWLP_USERDATA, 0);
        win::DestroyWindow(window_);
    }
}

void TTimer::Publish(TPublisher<TTimer>& p)
{
    p.Property("Enabled", &TTimer::Enabled, &TTimer::SetEnabled).Default(true);
    p.Property("Interval", &TTimer::Interval, &TTimer::SetInterval).Default(1000);
    p.Event("OnTimer", &TTimer::OnTimer, &TTimer::SetOnTimer);
}

win::LRESULT TTimer::WndProc(win::HWND hwnd, win::UINT message, win::WPARAM wParam, win::LPARAM lParam)
{
    if (message == win::WM_TIMER && wParam == kTimerId) {
        // Null once the destructor has detached the object.
        if (auto* timer = reinterpret_cast<TTimer*>(win::GetWindowLongPtr(hwnd, win::GWLP_USERDATA)))
            timer->Timer();
        return 0;
    }
    return win::DefWindowProc(hwnd, message, wParam, lParam);
}

void TTimer::UpdateTimer()
{
    // Always stopped first, so a new interval starts counting from now.
    win::KillTimer(window_, kTimerId);
    // The constructor never calls this, so a new timer stays idle until a handler is set or the
    // interval or enabled state changes; an interval of 0 keeps it stopped.
    if (interval_ != 0 && enabled_ && onTimer_)
        if (!win::SetTimer(window_, kTimerId, interval_, nullptr))
            throw rtl::EOutOfResources("Not enough timers available");
}

void TTimer::SetEnabled(bool enabled)
{
    if (enabled == enabled_)
        return;
    enabled_ = enabled;
    UpdateTimer();
}

void TTimer::SetInterval(unsigned interval)
{
    if (interval == interval_)
        return;
    interval_ = interval;
    UpdateTimer();
}

void TTimer::SetOnTimer(TNotifyEvent handler)
{
    onTimer_ = std::move(handler);
    UpdateTimer();
}

void TTimer::Timer()
{
    // Copied: the handler may replace itself or free the timer.
    if (TNotifyEvent handler = onTimer_)
        handler(this);
}

} // namespace vcl
