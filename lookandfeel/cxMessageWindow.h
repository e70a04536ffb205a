#pragma once

// A hidden window for objects that are not controls, and TcxTimer, a timer component that runs on
// one shared hidden window instead of a window of its own. User-interface thread only.

#include "platform/classes/Component.h"
#include "platform/stdwin/ControlMessages.h"
#include "platform/classes/Events.h"
#include "platform/base/Types.h"

namespace lookandfeel {

class TcxMessageWindow {
public:
    TcxMessageWindow();
    virtual ~TcxMessageWindow();
    TcxMessageWindow(const TcxMessageWindow&) = delete;
    TcxMessageWindow& operator=(const TcxMessageWindow&) = delete;

    win::HWND Handle() const { return handle_; }

protected:
    // Default: DefWindowProc, its answer left in the message.
    virtual void WndProc(vcl::TMessage& message);

private:
    win::HWND handle_;
};

// The shared message window; null once the library has begun shutting down.
TcxMessageWindow* cxMessageWindow();

class TcxTimer : public vcl::TComponent {
    VCL_DECLARE_CLASS(TcxTimer, vcl::TComponent)

public:
    explicit TcxTimer(vcl::TComponent* owner);
    ~TcxTimer() override;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool value);
    win::UINT Interval() const { return interval_; }
    // 0 is ignored.
    void SetInterval(win::UINT value);
    const rtl::TNotifyEvent& OnTimer() const { return onTimer_; }
    void SetOnTimer(rtl::TNotifyEvent handler);
    bool Running() const { return running_; }

protected:
    virtual void TimeOut();

private:
    friend void DispatchTimer(win::UINT_PTR id);
    void Start();
    void Stop();
    void Restart();

    bool enabled_ = true;
    win::UINT interval_ = 1000;
    rtl::TNotifyEvent onTimer_;
    bool running_ = false;
};

// Start-up and shut-down of the shared windows (cxControlsInit calls these).
void cxMessageWindowsFinalize();
void cxMessageWindowsSetShuttingDown(bool value);

} // namespace lookandfeel
