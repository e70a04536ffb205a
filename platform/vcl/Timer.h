#pragma once

#include "platform/classes/Component.h"
#include "platform/classes/Events.h"
#include "platform/base/Types.h"

namespace vcl {

// Calls OnTimer every Interval milliseconds of the window system's clock while Enabled, through a
// window timer of a hidden window that belongs to the creating thread. Nothing runs while
// Interval is 0 or no handler is assigned.
class TTimer : public TComponent {
    VCL_DECLARE_CLASS(TTimer, TComponent)

    explicit TTimer(TComponent* owner);
    ~TTimer() override;
    static void Publish(TPublisher<TTimer>& p);

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    unsigned Interval() const { return interval_; }
    void SetInterval(unsigned interval);
    const TNotifyEvent& OnTimer() const { return onTimer_; }
    void SetOnTimer(TNotifyEvent handler);

    // The hidden window that receives the timer's messages.
    win::HWND Handle() const { return window_; }

protected:
    // Fires OnTimer; the handler may free the timer.
    virtual void Timer();

private:
    static win::LRESULT WndProc(win::HWND hwnd, win::UINT message, win::WPARAM wParam, win::LPARAM lParam);
    void UpdateTimer();

    bool enabled_ = true;
    unsigned interval_ = 1000;
    TNotifyEvent onTimer_;
    win::HWND window_ {};
};

} // namespace vcl
