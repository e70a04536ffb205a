#include "platform/gdi/Region.h"
#include "platform/base/Clock.h"
#include "platform/win/DisplayBackend.h"
#include "platform/win/Layered.h"
#include "platform/win/Paint.h"
#include "platform/win/WindowSystem.h"

#include <chrono>
#include <thread>

namespace win {

using namespace detail;

namespace {

constexpr DWORD kDefaultTime = 200;
// About a hundred frames a second: smooth, and cheap enough for a display that blends by itself.
constexpr DWORD kFrameTime = 10;

constexpr DWORD kHorizontal = AW_HOR_POSITIVE | AW_HOR_NEGATIVE;
constexpr DWORD kVertical = AW_VER_POSITIVE | AW_VER_NEGATIVE;

// One axis of a roll or slide: the part of the window's extent `size` that shows and how far
// its pixels stand from their place, with `shown` pixels out. `positive` is the way the moving
// edge travels.
struct Span {
    int from = 0;
    int to = 0;
    int offset = 0;
};

Span SpanOf(int size, int shown, bool positive, bool slide)
{
    if (positive) // the far edge comes in first: the leading pixels are the window's last
        return slide ? Span { size - shown, size, -(size - shown) } : Span { 0, shown, 0 };
    return slide ? Span { 0, shown, size - shown } : Span { size - shown, size, 0 };
}

// The frame with `elapsed` of `duration` milliseconds gone. Hiding runs the opposite way from
// showing with the part still shown, so that AW_HOR_POSITIVE moves the window rightwards both
// when it comes and when it goes.
AnimationFrame FrameAt(DWORD flags, SIZE size, uint64_t elapsed, DWORD duration)
{
    const bool hide = flags & AW_HIDE;
    const uint64_t passed = std::min<uint64_t>(elapsed, duration);
    const uint64_t part = hide ? duration - passed : passed;
    auto scaled
        = [&](int extent) { return static_cast<int>(static_cast<uint64_t>(extent) * part / duration); };
    AnimationFrame f;
    const RECT whole { 0, 0, size.cx, size.cy };
    if (flags & AW_BLEND) {
        f.alpha = static_cast<BYTE>(scaled(255));
        return f;
    }
    RECT shown = whole;
    if (flags & AW_CENTER) {
        const int w = scaled(size.cx), h = scaled(size.cy);
        shown = { (size.cx - w) / 2, (size.cy - h) / 2, (size.cx - w) / 2 + w, (size.cy - h) / 2 + h };
    } else {
        const bool slide = flags & AW_SLIDE;
        if (flags & kHorizontal) {
            const bool positive = ((flags & AW_HOR_POSITIVE) != 0) != hide;
            const Span s = SpanOf(size.cx, scaled(size.cx), positive, slide);
            shown.left = s.from;
            shown.right = s.to;
            f.offset.x = s.offset;
        }
        if (flags & kVertical) {
            const bool positive = ((flags & AW_VER_POSITIVE) != 0) != hide;
            const Span s = SpanOf(size.cy, scaled(size.cy), positive, slide);
            shown.top = s.from;
            shown.bottom = s.to;
            f.offset.y = s.offset;
        }
    }
    f.shape = std::make_shared<gdi::Region>(shown);
    return f;
}

// Puts a frame on the display; false when the window has gone meanwhile.
bool ShowFrame(HWND hwnd, DWORD flags, uint64_t elapsed, DWORD duration)
{
    {
        Lock lock;
        Window* w = Find(hwnd);
        if (!w)
            return false;
        const SIZE size { w->rect.right - w->rect.left, w->rect.bottom - w->rect.top };
        AnimationFrame f = FrameAt(flags, size, elapsed, duration);
        if (f.shape && w->shape)
            f.shape->Intersect(*w->shape);
        w->animation = std::move(f);
    }
    DisplaySync(hwnd);
    // The thread stays busy until the animation ends, so the display would batch its frames
    // away: each one goes out as it is made.
    if (DisplayBackend* b = GetDisplayBackend())
        b->Flush();
    return true;
}

void EndAnimation(HWND hwnd)
{
    {
        Lock lock;
        Window* w = Find(hwnd);
        if (!w)
            return;
        w->animation.reset();
    }
    DisplaySync(hwnd);
}

// Until the clock reads `at`. A virtual clock is moved on: nothing else would move it while
// this thread is held here.
void WaitUntil(uint64_t at)
{
    const uint64_t now = GetTickCount64();
    if (at <= now)
        return;
    if (IsClockVirtual())
        AdvanceClock(at - now);
    else
        std::this_thread::sleep_for(std::chrono::milliseconds(at - now));
}

// Runs the frames; false when the window went away meanwhile.
bool RunFrames(HWND hwnd, DWORD flags, DWORD duration)
{
    const uint64_t start = GetTickCount64();
    for (uint64_t frame = 1;; ++frame) {
        WaitUntil(start + std::min<uint64_t>(frame * kFrameTime, duration));
        const uint64_t elapsed = GetTickCount64() - start;
        if (!ShowFrame(hwnd, flags, elapsed, duration))
            return false;
        if (elapsed >= duration)
            return true;
    }
}

} // namespace

BOOL AnimateWindow(HWND hwnd, DWORD time, DWORD flags)
{
    switch (Check(hwnd)) {
    case Access::Ok:
        break;
    case Access::Dead:
        return Fail<BOOL>(ERROR_INVALID_WINDOW_HANDLE);
    case Access::OtherThread:
        return Fail<BOOL>(ERROR_INVALID_PARAMETER);
    }
    const bool hide = flags & AW_HIDE;
    const bool visible = IsWindowVisible(hwnd);
    if (hide != visible)
        return Fail<BOOL>(ERROR_INVALID_PARAMETER);
    bool topLevel;
    {
        Lock lock;
        topLevel = IsTopLevel(*Find(hwnd));
    }
    if (!(flags & (AW_BLEND | AW_CENTER | kHorizontal | kVertical)))
        return Fail<BOOL>(ERROR_INVALID_PARAMETER);
    if ((flags & AW_BLEND) && !topLevel)
        return Fail<BOOL>(ERROR_INVALID_PARAMETER);
    const DWORD duration = time ? time : kDefaultTime;

    if (hide) {
        if (topLevel && !RunFrames(hwnd, flags, duration))
            return TRUE;
        ShowWindow(hwnd, SW_HIDE);
        if (topLevel)
            EndAnimation(hwnd);
        return TRUE;
    }
    if (topLevel)
        ShowFrame(hwnd, flags, 0, duration); // the first frame shows nothing yet
    ShowWindow(hwnd, (flags & AW_ACTIVATE) ? SW_SHOW : SW_SHOWNA);
    UpdateWindow(hwnd);
    if (topLevel && RunFrames(hwnd, flags, duration))
        EndAnimation(hwnd);
    return TRUE;
}

} // namespace win
