/*
 * Implements the up-down control's window procedure and the registration of its class. Each
 * up-down keeps an UpDown record in the WindowStates table from WM_NCCREATE to WM_NCDESTROY. A
 * second table maps each subclassed buddy to its former procedure, so the buddy's Up and Down keys
 * are forwarded to the up-down. Mouse presses, timer repeats and keys all go through Step, which
 * reads the buddy's text, asks the parent, clamps or wraps the position, writes the text back and
 * sends a scroll message. The parent can destroy the window while handling those messages, so
 * handlers fetch the state again after each Step.
 */
#include "platform/stdwin/UpDownWindow.h"

#include "platform/gdi/Edge.h"
#include "platform/stdwin/WindowStates.h"
#include "platform/base/Clock.h"
#include "platform/win/Cursor.h"
#include "platform/win/DefWindowProc.h"
#include "platform/win/Input.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/Paint.h"
#include "platform/win/ScrollBars.h"
#include "platform/win/Timers.h"
#include "platform/win/UpDownControl.h"
#include "platform/base/VirtualKeys.h"
#include "platform/win/Window.h"
#include "platform/base/WindowStyles.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace vcl {

namespace {


// Which arrow a point falls on or the mouse holds; None outside the client area or when nothing is
// held.
enum class Arrow { None, Up, Down };

struct UpDown {
    int min = 100; // the class's own default range runs from 100 down to 0
    int max = 0;
    int pos = 0;
    // Either 10 or 16, since UDM_SETBASE refuses any other value; it picks the buddy text's format
    // and parsing.
    int base = 10;
    win::HWND buddy;
    // Pairs of (seconds held, step size), scanned by CurrentIncrement.
    std::vector<win::UDACCEL> accel { { 0, 1 }, { 2, 5 }, { 5, 20 } };
    Arrow pressed = Arrow::None; // the arrow held by the mouse
    bool over = false; // the mouse is on it
    // A GetTickCount64 value in milliseconds, set on a mouse press or on a key's first WM_KEYDOWN.
    uint64_t since = 0; // when the press began
    // Tells a key's first WM_KEYDOWN from its auto-repeats, so holding a key keeps `since` and the
    // acceleration builds.
    bool keyDown = false;
};

// Buddies whose Up and Down keys step an up-down: their own procedure and their up-down.
struct Buddy {
    // The buddy's procedure before hooking; it gets every message that isn't forwarded, and Unhook
    // puts it back.
    win::WNDPROC proc = nullptr;
    win::HWND upDown;
};

// One table, keyed by raw buddy handle, shared by every up-down in the process.
std::unordered_map<uintptr_t, Buddy>& Buddies()
{
    static std::unordered_map<uintptr_t, Buddy> buddies;
    return buddies;
}

int Low(const UpDown& u)
{
    return std::min(u.min, u.max);
}

int High(const UpDown& u)
{
    return std::max(u.min, u.max);
}

// Hex is "0x" and at least four uppercase digits. In decimal the magnitude is grouped, e.g.
// 1234567 gives "1,234,567".
std::string Format(const UpDown& u, win::DWORD style)
{
    if (u.base == 16) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "0x%04X", static_cast<unsigned>(u.pos));
        return buf;
    }
    // The magnitude is taken in long long so that INT32_MIN does not overflow when negated.
    std::string digits = std::to_string(u.pos < 0 ? -static_cast<long long>(u.pos) : u.pos);
    if (!(style & win::UDS_NOTHOUSANDS))
        for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3)
            digits.insert(static_cast<size_t>(i), ",");
    return (u.pos < 0 ? "-" : "") + digits;
}

// The buddy's text as a number (thousands separators and spaces left out); false when it is none.
bool Parse(const UpDown& u, const std::string& text, int* value)
{
    std::string s;
    for (char c : text)
        if (c != ',' && c != ' ')
            s += c;
    int b = u.base;
    size_t at = 0;
    // The prefix is skipped only when digits follow it. A text of just "0x" stops at the 'x',
    // fails the end check and is rejected.
    if (b == 16 && s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X'))
        at = 2;
    long long v = 0;
    const auto [end, ec] = std::from_chars(s.data() + at, s.data() + s.size(), v, b);
    // Rejects a parse error, trailing characters, or no digits at all, including empty text.
    if (ec != std::errc() || end != s.data() + s.size() || s.size() == at)
        return false;
    *value = static_cast<int>(std::clamp<long long>(v, INT32_MIN, INT32_MAX));
    return true;
}

void WriteBuddy(win::HWND hwnd, const UpDown& u)
{
    // Writes only with UDS_SETBUDDYINT and a live buddy; otherwise the position is kept only here.
    if ((StyleOf(hwnd) & win::UDS_SETBUDDYINT) && u.buddy && win::IsWindow(u.buddy))
        win::SetWindowText(u.buddy, Format(u, StyleOf(hwnd)).c_str());
}

// Takes the position from the buddy's text; answers false when the text is no number.
bool ReadBuddy(win::HWND hwnd, UpDown& u)
{
    // Without UDS_SETBUDDYINT or a live buddy there is nothing to read, which counts as success.
    // On a parse failure u.pos is left as it was.
    if (!(StyleOf(hwnd) & win::UDS_SETBUDDYINT) || !u.buddy || !win::IsWindow(u.buddy))
        return true;
    int v;
    if (!Parse(u, win::GetWindowTextOf(u.buddy), &v))
        return false;
    // A number typed outside the range is clamped, e.g. 150 in 0..100 becomes 100.
    u.pos = std::clamp(v, Low(u), High(u));
    return true;
}

void Scroll(win::HWND hwnd, const UpDown& u, win::WORD code)
{
    // The position travels in wParam's high word, cut to 16 bits; lParam carries the up-down's own
    // handle.
    if (const win::HWND parent = win::GetParent(hwnd))
        win::SendMessage(parent, (StyleOf(hwnd) & win::UDS_HORZ) ? win::WM_HSCROLL : win::WM_VSCROLL,
            win::MAKEWPARAM(code, static_cast<win::WORD>(u.pos)), static_cast<win::LPARAM>(hwnd.raw()));
}

// One step up (+1) or down (-1) by `increment`, if the parent agrees.
void Step(win::HWND hwnd, UpDown& u, int direction, int increment)
{
    // Reads first, so that text typed into the buddy is the start of the step.
    ReadBuddy(hwnd, u);
    int delta = direction * increment;
    // With an inverted range the delta is negated, so Up always moves toward max: with min 100,
    // max 0 and pos 50, Up gives 49.
    if (u.min > u.max)
        delta = -delta;
    const win::HWND parent = win::GetParent(hwnd);
    win::NMUPDOWN nm;
    nm.hdr.hwndFrom = hwnd;
    nm.hdr.idFrom = static_cast<uintptr_t>(win::GetWindowLong(hwnd, win::GWL_ID));
    nm.hdr.code = win::UDN_DELTAPOS;
    nm.iPos = u.pos;
    nm.iDelta = delta;
    // A nonzero answer from the parent cancels the step, and no scroll message is sent.
    if (parent && win::SendMessage(parent, win::WM_NOTIFY, nm.hdr.idFrom, reinterpret_cast<win::LPARAM>(&nm)))
        return;
    // The parent may have destroyed the up-down while handling the notification.
    if (!WindowStateOf<UpDown>(hwnd))
        return;
    // Uses nm.iDelta after the call, so the parent may change the delta; long long keeps the sum
    // from overflowing.
    long long next = static_cast<long long>(u.pos) + nm.iDelta;
    const bool wrap = StyleOf(hwnd) & win::UDS_WRAP;
    // In 0..100, 101 becomes 0 with UDS_WRAP and 100 without; below the range goes to the other
    // end or stays at Low.
    if (next > High(u))
        next = wrap ? Low(u) : High(u);
    else if (next < Low(u))
        next = wrap ? High(u) : Low(u);
    if (next != u.pos) {
        u.pos = static_cast<int>(next);
        WriteBuddy(hwnd, u);
    }
    // Sent even when the position did not change, e.g. when held at an end.
    Scroll(hwnd, u, win::SB_THUMBPOSITION);
}

int CurrentIncrement(const UpDown& u)
{
    const uint64_t held = win::GetTickCount64() - u.since;
    int inc = 1;
    // The last entry in list order whose time has passed wins. With the defaults, 3000 ms held
    // gives 5 and 6000 ms gives 20.
    for (const win::UDACCEL& a : u.accel)
        if (static_cast<uint64_t>(a.nSec) * 1000 <= held)
            inc = static_cast<int>(a.nInc);
    return inc;
}

// Up is the top half (the right half of a horizontal control).
Arrow ArrowAt(win::HWND hwnd, win::POINT pt)
{
    win::RECT r;
    win::GetClientRect(hwnd, &r);
    // Points outside the client area are on neither arrow, which lets WM_MOUSEMOVE clear `over`.
    if (pt.x < r.left || pt.x >= r.right || pt.y < r.top || pt.y >= r.bottom)
        return Arrow::None;
    if (StyleOf(hwnd) & win::UDS_HORZ)
        return pt.x >= (r.left + r.right) / 2 ? Arrow::Up : Arrow::Down;
    // With a client height of 20 the midpoint is 10: y 0..9 is Up and 10..19 is Down.
    return pt.y < (r.top + r.bottom) / 2 ? Arrow::Up : Arrow::Down;
}

void PaintUpDown(win::HWND hwnd, win::HDC dc, const UpDown& u)
{
    win::RECT r;
    win::GetClientRect(hwnd, &r);
    const bool horz = StyleOf(hwnd) & win::UDS_HORZ;
    const win::UINT inactive = win::IsWindowEnabled(hwnd) ? 0 : win::DFCS_INACTIVE;
    win::RECT up = r, down = r;
    if (horz) {
        down.right = up.left = (r.left + r.right) / 2;
    } else {
        up.bottom = down.top = (r.top + r.bottom) / 2;
    }
    // An arrow draws as pushed only while it is held and the mouse is still on it.
    const auto pushed = [&](Arrow a) { return u.pressed == a && u.over ? win::DFCS_PUSHED : 0u; };
    win::DrawFrameControl(dc, &up, win::DFC_SCROLL,
        (horz ? win::DFCS_SCROLLRIGHT : win::DFCS_SCROLLUP) | pushed(Arrow::Up) | inactive);
    win::DrawFrameControl(dc, &down, win::DFC_SCROLL,
        (horz ? win::DFCS_SCROLLLEFT : win::DFCS_SCROLLDOWN) | pushed(Arrow::Down) | inactive);
}

void Align(win::HWND hwnd, const UpDown& u)
{
    const win::DWORD style = StyleOf(hwnd);
    if (!(style & (win::UDS_ALIGNRIGHT | win::UDS_ALIGNLEFT)) || !u.buddy || !win::IsWindow(u.buddy))
        return;
    const win::HWND parent = win::GetParent(hwnd);
    win::RECT b, me;
    win::GetWindowRect(u.buddy, &b);
    win::GetWindowRect(hwnd, &me);
    // Puts the buddy's screen rectangle into the parent's client coordinates, where SetWindowPos
    // works.
    win::MapWindowPoints(win::HWND(), parent, reinterpret_cast<win::POINT*>(&b), 2);
    const int w = me.right - me.left;
    // The buddy gives up the up-down's width, never going below 0. A buddy 100 wide beside an
    // up-down 16 wide becomes 84, and the up-down takes the buddy's height.
    const int bw = std::max<int>(b.right - b.left - w, 0), h = b.bottom - b.top;
    const win::UINT flags = win::SWP_NOZORDER | win::SWP_NOACTIVATE;
    if (style & win::UDS_ALIGNRIGHT) {
        win::SetWindowPos(u.buddy, win::HWND(), b.left, b.top, bw, h, flags);
        win::SetWindowPos(hwnd, win::HWND(), b.left + bw, b.top, w, h, flags);
    } else {
        win::SetWindowPos(u.buddy, win::HWND(), b.left + w, b.top, bw, h, flags);
        win::SetWindowPos(hwnd, win::HWND(), b.left, b.top, w, h, flags);
    }
}

win::LRESULT BuddyProc(win::HWND hwnd, win::UINT msg, win::WPARAM wParam, win::LPARAM lParam)
{
    auto it = Buddies().find(hwnd.raw());
    if (it == Buddies().end())
        return win::DefWindowProc(hwnd, msg, wParam, lParam);
    // A copy, because WM_NCDESTROY erases the entry before the former procedure is called.
    const Buddy b = it->second;
    // Forwards only while the up-down still exists and has UDS_ARROWKEYS; the buddy's own
    // procedure never sees these keys.
    if ((msg == win::WM_KEYDOWN || msg == win::WM_KEYUP) && (wParam == win::VK_UP || wParam == win::VK_DOWN)
        && win::IsWindow(b.upDown) && (StyleOf(b.upDown) & win::UDS_ARROWKEYS)) {
        win::SendMessage(b.upDown, msg, wParam, lParam);
        return 0;
    }
    if (msg == win::WM_NCDESTROY)
        Buddies().erase(hwnd.raw());
    return win::CallWindowProc(b.proc, hwnd, msg, wParam, lParam);
}

void Unhook(win::HWND buddy)
{
    auto it = Buddies().find(buddy.raw());
    if (it == Buddies().end())
        return;
    // Restores the former procedure only while BuddyProc is still installed, so a procedure set on
    // the buddy later stays in place.
    if (win::IsWindow(buddy)
        && reinterpret_cast<win::WNDPROC>(win::GetWindowLongPtr(buddy, win::GWLP_WNDPROC)) == &BuddyProc)
        win::SetWindowLongPtr(buddy, win::GWLP_WNDPROC, reinterpret_cast<win::LONG_PTR>(it->second.proc));
    Buddies().erase(it);
}

void Hook(win::HWND buddy, win::HWND upDown)
{
    // A buddy already in the table is not hooked again, so it keeps forwarding to the first
    // up-down that hooked it.
    if (!buddy || !win::IsWindow(buddy) || Buddies().count(buddy.raw()))
        return;
    auto old = reinterpret_cast<win::WNDPROC>(
        win::SetWindowLongPtr(buddy, win::GWLP_WNDPROC, reinterpret_cast<win::LONG_PTR>(&BuddyProc)));
    Buddies()[buddy.raw()] = { old, upDown };
}

void EndPress(win::HWND hwnd, UpDown& u)
{
    if (u.pressed == Arrow::None)
        return;
    // Cleared before ReleaseCapture, whose WM_CAPTURECHANGED then finds nothing held and returns
    // early.
    u.pressed = Arrow::None;
    win::KillTimer(hwnd, kRepeatTimer);
    if (win::GetCapture() == hwnd)
        win::ReleaseCapture();
    Redraw(hwnd);
    Scroll(hwnd, u, win::SB_ENDSCROLL);
}

win::LRESULT UpDownProc(win::HWND hwnd, win::UINT msg, win::WPARAM wParam, win::LPARAM lParam)
{
    if (msg == win::WM_NCCREATE) {
        // The state exists from here on; earlier messages and those after WM_NCDESTROY go to
        // DefWindowProc.
        WindowStates<UpDown>()[hwnd.raw()] = std::make_unique<UpDown>();
        return win::DefWindowProc(hwnd, msg, wParam, lParam);
    }
    UpDown* u = WindowStateOf<UpDown>(hwnd);
    if (!u)
        return win::DefWindowProc(hwnd, msg, wParam, lParam);
    switch (msg) {
    case win::WM_CREATE:
        if (StyleOf(hwnd) & win::UDS_AUTOBUDDY) {
            // The sibling created just before it.
            const win::HWND previous = win::GetWindow(hwnd, win::GW_HWNDNEXT);
            if (previous)
                win::SendMessage(hwnd, win::UDM_SETBUDDY, static_cast<win::WPARAM>(previous.raw()), 0);
        }
        return 0;
    case win::WM_NCDESTROY:
        if (u->buddy)
            Unhook(u->buddy);
        WindowStates<UpDown>().erase(hwnd.raw());
        return win::DefWindowProc(hwnd, msg, wParam, lParam);
    case win::WM_ERASEBKGND:
        return 1;
    case win::WM_PAINT:
    case win::WM_PRINTCLIENT:
        win::PaintWithMessageDC(hwnd, wParam, [&](win::HDC dc) { PaintUpDown(hwnd, dc, *u); });
        return 0;
    case win::WM_ENABLE:
    case win::WM_STYLECHANGED:
        Redraw(hwnd);
        return 0;
    case win::WM_LBUTTONDOWN:
    case win::WM_LBUTTONDBLCLK: {
        const Arrow a = ArrowAt(hwnd, { win::GET_X_LPARAM(lParam), win::GET_Y_LPARAM(lParam) });
        // Ignores clicks between the arrows' edges and a second press while one is held.
        if (a == Arrow::None || u->pressed != Arrow::None)
            return 0;
        win::SetCapture(hwnd);
        u->pressed = a;
        u->over = true;
        u->since = win::GetTickCount64();
        Redraw(hwnd);
        if (u->buddy && win::IsWindow(u->buddy) && win::GetFocus() != u->buddy)
            win::SetFocus(u->buddy);
        // The first step happens at once; the timer only repeats it.
        Step(hwnd, *u, a == Arrow::Up ? 1 : -1, CurrentIncrement(*u));
        // The state is fetched again because Step may have destroyed the window or ended the
        // press. kUpDownFirstDelay comes before the first repeat.
        if ((u = WindowStateOf<UpDown>(hwnd)) && u->pressed != Arrow::None)
            win::SetTimer(hwnd, kRepeatTimer, kUpDownFirstDelay, nullptr);
        return 0;
    }
    case win::WM_MOUSEMOVE:
        if (u->pressed != Arrow::None) {
            const bool over
                = ArrowAt(hwnd, { win::GET_X_LPARAM(lParam), win::GET_Y_LPARAM(lParam) }) == u->pressed;
            if (over != u->over) {
                u->over = over;
                Redraw(hwnd);
            }
        }
        return 0;
    case win::WM_LBUTTONUP:
        EndPress(hwnd, *u);
        return 0;
    case win::WM_CAPTURECHANGED:
        // lParam names the window gaining capture; losing it to another window ends the press.
        if (win::HWND(static_cast<uintptr_t>(lParam)) != hwnd)
            EndPress(hwnd, *u);
        return 0;
    case win::WM_TIMER:
        if (wParam != kRepeatTimer)
            return win::DefWindowProc(hwnd, msg, wParam, lParam);
        // Capture lost without a WM_CAPTURECHANGED here still ends the press.
        if (u->pressed == Arrow::None || win::GetCapture() != hwnd) {
            EndPress(hwnd, *u);
            return 0;
        }
        // While the mouse is off the held arrow the timer keeps running but does not step.
        if (u->over)
            Step(hwnd, *u, u->pressed == Arrow::Up ? 1 : -1, CurrentIncrement(*u));
        if ((u = WindowStateOf<UpDown>(hwnd)) && u->pressed != Arrow::None)
            win::SetTimer(hwnd, kRepeatTimer, kUpDownRepeatDelay, nullptr);
        return 0;
    case win::WM_KEYDOWN:
        if ((StyleOf(hwnd) & win::UDS_ARROWKEYS) && (wParam == win::VK_UP || wParam == win::VK_DOWN)) {
            if (!u->keyDown)
                u->since = win::GetTickCount64();
            u->keyDown = true;
            Step(hwnd, *u, wParam == win::VK_UP ? 1 : -1, CurrentIncrement(*u));
            return 0;
        }
        return win::DefWindowProc(hwnd, msg, wParam, lParam);
    case win::WM_KEYUP:
        // Only a key that stepped the position ends with SB_ENDSCROLL.
        if (u->keyDown && (wParam == win::VK_UP || wParam == win::VK_DOWN)) {
            u->keyDown = false;
            Scroll(hwnd, *u, win::SB_ENDSCROLL);
            return 0;
        }
        return win::DefWindowProc(hwnd, msg, wParam, lParam);
    case win::UDM_SETRANGE:
        // Signed 16-bit halves: max in the low word, min in the high word. An lParam of 0xFFFF000A
        // gives max 10 and min -1.
        u->max = static_cast<short>(lParam & 0xFFFF);
        u->min = static_cast<short>((lParam >> 16) & 0xFFFF);
        u->pos = std::clamp(u->pos, Low(*u), High(*u));
        return 0;
    case win::UDM_GETRANGE:
        return static_cast<win::LRESULT>(
            (static_cast<uint32_t>(static_cast<uint16_t>(u->min)) << 16) | static_cast<uint16_t>(u->max));
    case win::UDM_SETRANGE32:
        u->min = static_cast<int>(wParam);
        u->max = static_cast<int>(lParam);
        u->pos = std::clamp(u->pos, Low(*u), High(*u));
        return 0;
    case win::UDM_GETRANGE32:
        // Either pointer may be null, and that value is then not returned.
        if (auto* p = reinterpret_cast<int*>(wParam))
            *p = u->min;
        if (auto* p = reinterpret_cast<int*>(lParam))
            *p = u->max;
        return 0;
    case win::UDM_SETPOS:
    case win::UDM_SETPOS32: {
        // Reads first, so the returned old position reflects the buddy's current text.
        ReadBuddy(hwnd, *u);
        const int old = u->pos;
        const int want
            = msg == win::UDM_SETPOS ? static_cast<short>(lParam & 0xFFFF) : static_cast<int>(lParam);
        u->pos = std::clamp(want, Low(*u), High(*u));
        WriteBuddy(hwnd, *u);
        return old;
    }
    case win::UDM_GETPOS: {
        const bool ok = ReadBuddy(hwnd, *u);
        // A high word of 1 reports text that is no number. The low word is pos cut to 16 bits, so
        // -1 reads as 0xFFFF.
        return static_cast<win::LRESULT>((ok ? 0u : 0x10000u) | static_cast<uint16_t>(u->pos));
    }
    case win::UDM_GETPOS32: {
        const bool ok = ReadBuddy(hwnd, *u);
        // The BOOL at lParam is set TRUE on a parse failure; a null pointer is skipped.
        if (auto* error = reinterpret_cast<win::BOOL*>(lParam))
            *error = ok ? win::FALSE : win::TRUE;
        return u->pos;
    }
    case win::UDM_SETBUDDY: {
        const win::HWND old = u->buddy;
        if (old)
            Unhook(old);
        // A null wParam clears the buddy, and the old one stays unhooked.
        u->buddy = win::HWND(static_cast<uintptr_t>(wParam));
        if (u->buddy && win::IsWindow(u->buddy)) {
            Hook(u->buddy, hwnd);
            Align(hwnd, *u);
            WriteBuddy(hwnd, *u);
        }
        return static_cast<win::LRESULT>(old.raw());
    }
    case win::UDM_GETBUDDY:
        return static_cast<win::LRESULT>(u->buddy.raw());
    case win::UDM_SETACCEL: {
        const auto* a = reinterpret_cast<const win::UDACCEL*>(lParam);
        // A null array or a count of zero is refused, and the previous accelerations stay.
        if (!a || wParam == 0)
            return win::FALSE;
        // At most 64 entries are kept; the rest are dropped.
        u->accel.assign(a, a + std::min<win::WPARAM>(wParam, 64));
        return win::TRUE;
    }
    case win::UDM_GETACCEL: {
        auto* a = reinterpret_cast<win::UDACCEL*>(lParam);
        // Copies as many entries as the caller has room for, yet returns the full count, so a
        // caller can ask with 0 first.
        const size_t n = std::min<size_t>(wParam, u->accel.size());
        for (size_t i = 0; a && i < n; ++i)
            a[i] = u->accel[i];
        return static_cast<win::LRESULT>(u->accel.size());
    }
    case win::UDM_SETBASE: {
        // Other bases return 0 and leave the base unchanged.
        if (wParam != 10 && wParam != 16)
            return 0;
        const int old = u->base;
        u->base = static_cast<int>(wParam);
        // Rewrites the buddy's text in the new base.
        WriteBuddy(hwnd, *u);
        return old;
    }
    case win::UDM_GETBASE:
        return u->base;
    default:
        return win::DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

} // namespace

void RegisterUpDownClass()
{
    win::WNDCLASS wc;
    // CS_GLOBALCLASS makes the class usable from any module of the process. The redraw styles
    // repaint on resize, since the arrow halves depend on the size.
    wc.style = win::CS_GLOBALCLASS | win::CS_HREDRAW | win::CS_VREDRAW;
    wc.lpfnWndProc = &UpDownProc;
    wc.hCursor = win::LoadCursor(win::HINSTANCE(), win::IDC_ARROW);
    wc.lpszClassName = win::UPDOWN_CLASS;
    win::RegisterClass(&wc);
}

} // namespace vcl
