/*
 * Supplies the recording window procedure and per-test fixture used by the window tests. Recorder
 * is one shared instance: Proc appends each message to its log under a mutex, then looks up a
 * handler for that window or the class-wide one and, if none answers, passes the message to
 * DefWindowProc. WindowTest::SetUp resets the environment and window system, empties the recorder
 * and registers two classes that both use Proc, one of them with CS_DBLCLKS. TearDown resets again
 * and drops handlers.
 */
#include "tests/platform/win/WinTestSupport.h"

#include "platform/base/Clock.h"
#include "platform/base/WindowStyles.h"

namespace wintest {

Recorder& Recorder::Get()
{
    static Recorder r;
    return r;
}

void Recorder::Clear()
{
    std::lock_guard lock(mutex_);
    entries_.clear();
}

// Returns a copy taken under the lock, so callers can loop over it while new messages are being
// recorded.
std::vector<Entry> Recorder::Entries()
{
    std::lock_guard lock(mutex_);
    return entries_;
}

std::vector<UINT> Recorder::Messages(HWND hwnd, bool withNoise)
{
    std::vector<UINT> out;
    // A null hwnd keeps every window's messages; without withNoise, hit tests, cursor, text and
    // paint messages are left out.
    for (const Entry& e : Entries()) {
        if (hwnd && e.hwnd != hwnd)
            continue;
        if (!withNoise
            && (e.message == win::WM_NCHITTEST || e.message == win::WM_SETCURSOR
                || e.message == win::WM_GETTEXT || e.message == win::WM_GETTEXTLENGTH
                || e.message == win::WM_NCPAINT || e.message == win::WM_ERASEBKGND
                || e.message == win::WM_PAINT))
            continue;
        out.push_back(e.message);
    }
    return out;
}

void Recorder::SetHandler(HWND hwnd, Handler handler)
{
    std::lock_guard lock(mutex_);
    // Keyed by the raw handle value; setting a handler again for the same window replaces the old
    // one.
    handlers_[hwnd.raw()] = std::move(handler);
}

void Recorder::SetClassHandler(Handler handler)
{
    std::lock_guard lock(mutex_);
    classHandler_ = std::move(handler);
}

LRESULT Recorder::Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    Recorder& r = Get();
    // The handler is copied out under the lock and called after releasing it, so a handler that
    // sends messages can re-enter Proc without blocking on the mutex.
    Handler h;
    {
        std::lock_guard lock(r.mutex_);
        r.entries_.push_back({ hwnd, message, wParam, lParam });
        auto it = r.handlers_.find(hwnd.raw());
        h = it != r.handlers_.end() ? it->second : r.classHandler_;
    }
    // No handler, or one that returns an empty optional, lets DefWindowProc answer.
    if (h)
        if (auto v = h(hwnd, message, wParam, lParam))
            return *v;
    return win::DefWindowProc(hwnd, message, wParam, lParam);
}

void WindowTest::SetUp()
{
    win::ResetEnvironment();
    win::ResetWindowSystem();
    {
        // WindowTest is a friend, so it clears the log and both kinds of handler directly before
        // any window is made.
        std::lock_guard lock(rec.mutex_);
        rec.entries_.clear();
        rec.handlers_.clear();
        rec.classHandler_ = {};
    }
    win::WNDCLASS wc;
    // The same WNDCLASS is registered twice, so both classes share Proc; only the style and name
    // change for the second.
    wc.lpfnWndProc = &Recorder::Proc;
    wc.lpszClassName = kClass;
    ASSERT_TRUE(win::RegisterClass(&wc));
    wc.style = win::CS_DBLCLKS;
    wc.lpszClassName = kDblClass;
    ASSERT_TRUE(win::RegisterClass(&wc));
}

void WindowTest::TearDown()
{
    win::ResetWindowSystem();
    win::ResetEnvironment();
    // Handlers are dropped so lambdas that capture a finished test's locals are never called
    // again.
    std::lock_guard lock(rec.mutex_);
    rec.handlers_.clear();
    rec.classHandler_ = {};
}

HWND WindowTest::Top(int x, int y, int w, int h, win::DWORD style, win::DWORD ex, HWND owner)
{
    return win::CreateWindowEx(
        ex, kClass, "top", style, x, y, w, h, owner, win::HMENU(), win::HINSTANCE(), nullptr);
}

HWND WindowTest::Child(HWND parent, int x, int y, int w, int h, win::DWORD style, const char* cls)
{
    return win::CreateWindowEx(
        0, cls, "child", style, x, y, w, h, parent, win::HMENU(), win::HINSTANCE(), nullptr);
}

void WindowTest::Pump()
{
    win::MSG m;
    // Keeps going until the queue is empty, so messages posted while dispatching are handled in
    // the same call.
    while (win::PeekMessage(&m, HWND(), 0, 0, win::PM_REMOVE)) {
        win::TranslateMessage(&m);
        win::DispatchMessage(&m);
    }
}

} // namespace wintest
