#pragma once

// Decides the end of a message loop from one of the places a program decides it: a mouse or
// keyboard hook that swallows the input it runs for, a call synchronised or queued from a worker
// thread, a timer, or PostQuitMessage. Armed from inside the loop (a one-shot thread timer, which
// the loop dispatches once it is idle), or right before a loop that takes nothing but the mouse
// and keys. Nothing is posted after the step that decides the end; the watchdog it holds tells
// whether the loop then waited for input that would never come.

#include "platform/base/Kernel.h"
#include "platform/base/VirtualKeys.h"
#include "platform/classes/Thread.h"
#include "platform/win/DisplayInput.h"
#include "platform/win/Hooks.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/Timers.h"
#include "tests/platform/vcl/LoopWatchdog.h"

#include <atomic>
#include <functional>
#include <ostream>
#include <thread>
#include <utility>

namespace vcltest {

enum class Ender { MouseHook, KeyboardHook, Synchronize, Queue, Timer, Quit };

inline const char* Name(Ender ender)
{
    switch (ender) {
    case Ender::MouseHook:
        return "MouseHook";
    case Ender::KeyboardHook:
        return "KeyboardHook";
    case Ender::Synchronize:
        return "Synchronize";
    case Ender::Queue:
        return "Queue";
    case Ender::Timer:
        return "Timer";
    case Ender::Quit:
        return "PostQuitMessage";
    }
    return "";
}

inline void PrintTo(Ender ender, std::ostream* out)
{
    *out << Name(ender);
}

class LoopEnder {
public:
    // Made on the loop's thread before the loop runs. `end` decides the loop's end (not used by
    // Quit); the hooks' input goes to `inputAt`, in screen coordinates.
    LoopEnder(Ender how, std::function<void()> end, win::POINT inputAt)
        : how_(how)
        , end_(std::move(end))
        , inputAt_(inputAt)
    {
        // The worker's calls come to this thread, through its own hidden window.
        vcl::SetMainThread();
        current_ = this;
    }
    ~LoopEnder()
    {
        watchdog_.LoopEnded();
        // A synchronised call the loop never served is served here, so that the worker ends (the
        // filter matches no message: only what is sent to the thread runs).
        while (worker_.joinable() && !workerDone_) {
            win::MSG msg;
            win::PeekMessage(&msg, win::HWND(), kNoMessage, kNoMessage, win::PM_NOREMOVE);
            std::this_thread::yield();
        }
        if (worker_.joinable())
            worker_.join();
        for (win::HHOOK hook : { mouseHook_, keyboardHook_ })
            if (hook)
                win::UnhookWindowsHookEx(hook);
        if (kick_)
            win::KillTimer(win::HWND(), kick_);
        current_ = nullptr;
    }
    LoopEnder(const LoopEnder&) = delete;
    LoopEnder& operator=(const LoopEnder&) = delete;

    // Arms the ender once the loop is idle.
    void ArmWhenIdle() { kick_ = win::SetTimer(win::HWND(), 0, 1, &Kick); }

    // Starts the ender now.
    void Arm()
    {
        watchdog_.Expect();
        switch (how_) {
        case Ender::MouseHook:
            mouseHook_
                = win::SetWindowsHookEx(win::WH_MOUSE, &OnMouse, win::HINSTANCE(), win::GetCurrentThreadId());
            win::InputMouseButton(win::MouseButton::Left, true, inputAt_);
            win::InputMouseButton(win::MouseButton::Left, false, inputAt_);
            break;
        case Ender::KeyboardHook:
            keyboardHook_ = win::SetWindowsHookEx(
                win::WH_KEYBOARD, &OnKey, win::HINSTANCE(), win::GetCurrentThreadId());
            win::InputKey(win::VK_F9, true);
            win::InputKey(win::VK_F9, false);
            break;
        case Ender::Synchronize:
            worker_ = std::thread([this] {
                vcl::TThread::Synchronize(nullptr, [] { current_->End(); });
                workerDone_ = true;
            });
            break;
        case Ender::Queue:
            worker_ = std::thread([this] {
                vcl::TThread::Queue(nullptr, [] { current_->End(); });
                workerDone_ = true;
            });
            break;
        case Ender::Timer:
            End();
            break;
        case Ender::Quit:
            win::PostQuitMessage(0);
            break;
        }
    }

    // The loop has returned: whether it had to be woken after its end was decided.
    bool LoopWaited()
    {
        watchdog_.LoopEnded();
        return watchdog_.HadToWake();
    }
    // Whether the end was decided (by all but Quit).
    bool Ended() const { return ended_; }

private:
    void End()
    {
        if (std::exchange(ended_, true))
            return;
        end_();
    }
    static void Kick(win::HWND, win::UINT, win::UINT_PTR id, win::DWORD)
    {
        win::KillTimer(win::HWND(), id);
        current_->kick_ = 0;
        current_->Arm();
    }
    // The hooks take every input while they run, and decide the end on the release.
    static win::LRESULT OnMouse(int, win::WPARAM message, win::LPARAM)
    {
        if (message == win::WM_LBUTTONUP || message == win::WM_NCLBUTTONUP)
            current_->End();
        return 1;
    }
    static win::LRESULT OnKey(int, win::WPARAM, win::LPARAM lParam)
    {
        if (lParam & (win::LPARAM(1) << 31))
            current_->End();
        return 1;
    }

    static constexpr win::UINT kNoMessage = win::WM_APP + 0x3FFF;
    static inline LoopEnder* current_ = nullptr;
    const Ender how_;
    const std::function<void()> end_;
    const win::POINT inputAt_;
    LoopWatchdog watchdog_;
    std::thread worker_;
    std::atomic<bool> workerDone_ { false };
    win::HHOOK mouseHook_, keyboardHook_;
    win::UINT_PTR kick_ = 0;
    bool ended_ = false;
};

} // namespace vcltest
