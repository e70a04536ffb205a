/*
 * Checks the window manager's tree behaviour through the recording class: the order of creation,
 * activation and destruction messages, z-order bands and owners, rectangles and point mapping,
 * placement changes, window longs and text, hit testing of children, error codes on dead handles,
 * minimise and maximise, environment broadcasts, scroll bars, menus and monitors. Most tests call
 * rec.Clear before the action they check, so only the messages that action caused are compared.
 * Per-window handlers set with SetHandler change how the window answers while everything is still
 * recorded.
 */
#include "tests/platform/win/WinTestSupport.h"

#include "platform/win/Input.h"
#include "platform/base/Kernel.h"
#include "platform/win/Menus.h"
#include "platform/base/Monitors.h"
#include "platform/win/ScrollBars.h"
#include "platform/base/SysColors.h"
#include "platform/base/SystemMetrics.h"
#include "platform/base/SystemParameters.h"
#include "platform/base/WindowStyles.h"

#include <algorithm>
#include <cstring>

using namespace win;
using namespace wintest;

TEST_F(WindowTest, CreateChildSendsCreationMessagesInOrder)
{
    HWND top = Top(10, 10, 200, 100);
    rec.Clear();
    HWND child = Child(top, 5, 6, 50, 40);
    ASSERT_TRUE(child);
    EXPECT_EQ(rec.Messages(child),
        (std::vector<UINT> { WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE, WM_SHOWWINDOW,
            WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED }));
    // The parent hears only one message about the new child.
    EXPECT_EQ(rec.Messages(top), (std::vector<UINT> { WM_PARENTNOTIFY }));
}

TEST_F(WindowTest, ShowingATopLevelWindowActivatesItBeforeWindowPosChanged)
{
    HWND top = Top(10, 10, 200, 100, WS_OVERLAPPEDWINDOW);
    ASSERT_TRUE(top);
    // A hidden top-level window gets WM_GETMINMAXINFO before WM_NCCREATE and no show or activation
    // messages at creation.
    EXPECT_EQ(rec.Messages(top),
        (std::vector<UINT> { WM_GETMINMAXINFO, WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE }));
    rec.Clear();
    // The result is the previous visibility, so showing a hidden window returns false.
    EXPECT_FALSE(ShowWindow(top, SW_SHOW));
    EXPECT_EQ(rec.Messages(top),
        (std::vector<UINT> { WM_SHOWWINDOW, WM_WINDOWPOSCHANGING, WM_ACTIVATEAPP, WM_NCACTIVATE, WM_ACTIVATE,
            WM_SETFOCUS, WM_WINDOWPOSCHANGED }));
    EXPECT_EQ(GetActiveWindow(), top);
    EXPECT_EQ(GetFocus(), top);
    EXPECT_TRUE(IsWindowVisible(top));

    EXPECT_TRUE(ShowWindow(top, SW_SHOWNA)) << "answers the previous visibility";
    EXPECT_TRUE(ShowWindow(top, SW_HIDE));
    EXPECT_FALSE(IsWindowVisible(top));
    // Hiding the only window leaves nothing active.
    EXPECT_EQ(GetActiveWindow(), HWND()) << "nothing else to activate";
}

TEST_F(WindowTest, ActivationMovesBetweenTopLevelWindowsInOrder)
{
    // a is visible and holds focus in its child edit; b is hidden until shown below.
    HWND a = Top(0, 0, 100, 100, WS_POPUP | WS_VISIBLE);
    HWND b = Top(50, 50, 100, 100, WS_POPUP);
    HWND edit = Child(a, 0, 0, 10, 10);
    SetFocus(edit);
    ASSERT_EQ(GetFocus(), edit);
    rec.Clear();
    ShowWindow(b, SW_SHOW);
    std::vector<std::pair<HWND, UINT>> seen;
    for (const Entry& e : rec.Entries())
        if (e.message == WM_NCACTIVATE || e.message == WM_ACTIVATE || e.message == WM_KILLFOCUS
            || e.message == WM_SETFOCUS || e.message == WM_ACTIVATEAPP)
            seen.push_back({ e.hwnd, e.message });
    // a is deactivated before b is activated, and focus leaves edit only after both activation
    // messages.
    EXPECT_EQ(seen,
        (std::vector<std::pair<HWND, UINT>> { { a, WM_NCACTIVATE }, { a, WM_ACTIVATE }, { b, WM_NCACTIVATE },
            { b, WM_ACTIVATE }, { edit, WM_KILLFOCUS }, { b, WM_SETFOCUS } }));
    // a's WM_ACTIVATE carries WA_INACTIVE and b's raw handle as the other window.
    for (const Entry& e : rec.Entries()) {
        if (e.hwnd == a && e.message == WM_ACTIVATE) {
            EXPECT_EQ(LOWORD(e.wParam), WA_INACTIVE);
            EXPECT_EQ(static_cast<uintptr_t>(e.lParam), b.raw()) << "the window being activated";
        }
    }
    EXPECT_EQ(GetWindow(GetDesktopWindow(), GW_CHILD), b) << "the active window comes to the front";

    rec.Clear();
    DestroyWindow(b);
    EXPECT_EQ(GetActiveWindow(), a) << "the next window takes over";
}

TEST_F(WindowTest, DestroySendsDestroyDownAndNcDestroyUpTheTree)
{
    HWND top = Top(0, 0, 100, 100, WS_POPUP);
    HWND child = Child(top, 0, 0, 50, 50);
    HWND grandchild = Child(child, 0, 0, 10, 10);
    rec.Clear();
    ASSERT_TRUE(DestroyWindow(top));
    std::vector<std::pair<HWND, UINT>> seen;
    for (const Entry& e : rec.Entries())
        if (e.message == WM_DESTROY || e.message == WM_NCDESTROY)
            seen.push_back({ e.hwnd, e.message });
    // WM_DESTROY goes parent first down the tree; WM_NCDESTROY comes back up, deepest window
    // first.
    EXPECT_EQ(seen,
        (std::vector<std::pair<HWND, UINT>> { { top, WM_DESTROY }, { child, WM_DESTROY },
            { grandchild, WM_DESTROY }, { grandchild, WM_NCDESTROY }, { child, WM_NCDESTROY },
            { top, WM_NCDESTROY } }));
    for (HWND h : { top, child, grandchild })
        EXPECT_FALSE(IsWindow(h));
    // A new window never reuses a dead handle.
    HWND again = Top(0, 0, 10, 10);
    EXPECT_NE(again, top);
    EXPECT_NE(again, child);
    EXPECT_FALSE(IsWindow(top));
}

TEST_F(WindowTest, WindowDestroyedInsideItsOwnHandlerIsSafe)
{
    HWND top = Top(0, 0, 100, 100, WS_POPUP | WS_VISIBLE);
    HWND child = Child(top, 0, 0, 50, 50);
    // The handler destroys its own window while handling WM_USER; the extra calls, including one
    // from its own WM_DESTROY, must change nothing.
    rec.SetHandler(child, [&](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (m == WM_USER) {
            DestroyWindow(h);
            DestroyWindow(h); // again, from inside: harmless
            return 7;
        }
        if (m == WM_DESTROY)
            DestroyWindow(h); // re-entrant destroy is ignored
        return std::nullopt;
    });
    // SendMessage still returns the handler's value although the window is gone when it returns.
    EXPECT_EQ(SendMessage(child, WM_USER, 0, 0), 7);
    EXPECT_FALSE(IsWindow(child));
    EXPECT_TRUE(IsWindow(top));
    EXPECT_EQ(GetWindow(top, GW_CHILD), HWND());

    // The parent destroyed from a child's handler, while a posted message still waits.
    HWND child2 = Child(top, 0, 0, 50, 50);
    // Destroying top from child2's handler also destroys child2, while WM_USER + 2 is still queued
    // behind the message being handled.
    rec.SetHandler(child2, [&](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (m == WM_USER + 1) {
            DestroyWindow(top);
            return 0;
        }
        return std::nullopt;
    });
    PostMessage(child2, WM_USER + 1, 0, 0);
    PostMessage(child2, WM_USER + 2, 0, 0);
    Pump();
    EXPECT_FALSE(IsWindow(top));
    EXPECT_FALSE(IsWindow(child2));
    for (const Entry& e : rec.Entries())
        EXPECT_NE(e.message, WM_USER + 2u) << "messages for a dead window are dropped";
}

TEST_F(WindowTest, CreationRefusedByTheWindowLeavesNothing)
{
    // A class handler sees WM_CREATE for a window whose handle the test doesn't know yet;
    // returning -1 makes creation fail.
    rec.SetClassHandler([](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (m == WM_CREATE)
            return -1;
        return std::nullopt;
    });
    HWND w = Top(0, 0, 10, 10);
    EXPECT_FALSE(w);
    std::vector<UINT> ms = rec.Messages();
    // The refused window still gets WM_NCDESTROY, and EnumWindows then finds no top-level window
    // at all.
    EXPECT_NE(std::find(ms.begin(), ms.end(), WM_NCDESTROY), ms.end());
    int count = 0;
    EnumWindows(
        [](HWND, LPARAM p) -> BOOL {
            // The callback counts through the int whose address was passed as the LPARAM.
            ++*reinterpret_cast<int*>(p);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&count));
    EXPECT_EQ(count, 0);
}

TEST_F(WindowTest, ZOrderKeepsTopmostBandAndOwnedWindowsAboveOwners)
{
    HWND a = Top(0, 0, 10, 10, WS_POPUP | WS_VISIBLE);
    HWND b = Top(0, 0, 10, 10, WS_POPUP | WS_VISIBLE);
    HWND t = Top(0, 0, 10, 10, WS_POPUP | WS_VISIBLE, WS_EX_TOPMOST);
    // Walks the top-level windows front to back from GetTopWindow along GW_HWNDNEXT.
    auto order = [] {
        std::vector<HWND> v;
        for (HWND h = GetTopWindow(HWND()); h; h = GetWindow(h, GW_HWNDNEXT))
            v.push_back(h);
        return v;
    };
    // The topmost window t stays in front; among the others the newer b is above a.
    EXPECT_EQ(order(), (std::vector<HWND> { t, b, a }));
    SetWindowPos(a, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_EQ(order(), (std::vector<HWND> { t, a, b })) << "HWND_TOP stays below topmost windows";
    // HWND_TOPMOST moves b into the topmost band, ahead of t, and sets WS_EX_TOPMOST;
    // HWND_NOTOPMOST puts it back at the front of the normal band and clears the bit.
    SetWindowPos(b, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_EQ(order(), (std::vector<HWND> { b, t, a }));
    EXPECT_TRUE(GetWindowLong(b, GWL_EXSTYLE) & WS_EX_TOPMOST);
    SetWindowPos(b, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_EQ(order(), (std::vector<HWND> { t, b, a }));
    EXPECT_FALSE(GetWindowLong(b, GWL_EXSTYLE) & WS_EX_TOPMOST);
    SetWindowPos(b, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_EQ(order(), (std::vector<HWND> { t, a, b }));

    // The seventh argument of Top is the owner.
    HWND owned = Top(0, 0, 10, 10, WS_POPUP | WS_VISIBLE, 0, b);
    EXPECT_EQ(GetWindow(owned, GW_OWNER), b);
    EXPECT_EQ(GetParent(owned), b) << "a pop-up's parent is its owner";
    // Raising b brings its owned window with it, just above b.
    SetWindowPos(b, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_EQ(order(), (std::vector<HWND> { t, owned, b, a }));
    DestroyWindow(b);
    EXPECT_FALSE(IsWindow(owned)) << "owned windows die with their owner";
}

TEST_F(WindowTest, RectanglesAndCoordinatesFollowTheTree)
{
    // Top's window rect is 100,50 to 400,250; a one-pixel border puts its client origin at screen
    // 101,51, so the child at 10,20 lands at 111,71 and ends at 211,151.
    HWND top = Top(100, 50, 300, 200, WS_POPUP | WS_BORDER | WS_VISIBLE);
    HWND child = Child(top, 10, 20, 100, 80, WS_CHILD | WS_VISIBLE, kClass);
    SetWindowLong(child, GWL_EXSTYLE, WS_EX_CLIENTEDGE);
    // The extended style is changed first, and SWP_FRAMECHANGED then recalculates the child's
    // frame, so the client edge shows in the rects below.
    SetWindowPos(child, HWND(), 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
    RECT r;
    ASSERT_TRUE(GetWindowRect(top, &r));
    EXPECT_EQ(r, (RECT { 100, 50, 400, 250 }));
    ASSERT_TRUE(GetClientRect(top, &r));
    EXPECT_EQ(r, (RECT { 0, 0, 298, 198 })) << "a one-pixel border";
    ASSERT_TRUE(GetWindowRect(child, &r));
    EXPECT_EQ(r, (RECT { 111, 71, 211, 151 }));
    ASSERT_TRUE(GetClientRect(child, &r));
    EXPECT_EQ(r, (RECT { 0, 0, 96, 76 })) << "a two-pixel client edge";

    // Child client origin: 111 + 2 and 71 + 2 give 113,73; in top's client area that is 113 - 101
    // and 73 - 51, so 12,22.
    POINT p { 0, 0 };
    ClientToScreen(child, &p);
    EXPECT_EQ(p, (POINT { 113, 73 }));
    ScreenToClient(top, &p);
    EXPECT_EQ(p, (POINT { 12, 22 }));
    POINT pts[2] = { { 0, 0 }, { 5, 5 } };
    // Each point moves by 12,22, so 5,5 becomes 17,27; the return packs those offsets in its low
    // and high words.
    const int packed = MapWindowPoints(child, top, pts, 2);
    EXPECT_EQ(pts[1], (POINT { 17, 27 }));
    EXPECT_EQ(static_cast<SHORT>(LOWORD(packed)), 12);
    EXPECT_EQ(static_cast<SHORT>(HIWORD(packed)), 22);
    POINT back { 17, 27 };
    // Mapping to the null window adds top's client origin 101,51, giving 118,78.
    MapWindowPoints(top, HWND(), &back, 1);
    EXPECT_EQ(back, (POINT { 118, 78 })) << "a null window is the screen";

    rec.Clear();
    // The new 120 by 90 size less the two-pixel client edge on each side gives WM_SIZE 116 by 86.
    MoveWindow(child, 30, 40, 120, 90, TRUE);
    std::vector<UINT> ms = rec.Messages(child);
    EXPECT_EQ(ms,
        (std::vector<UINT> { WM_WINDOWPOSCHANGING, WM_NCCALCSIZE, WM_WINDOWPOSCHANGED, WM_MOVE, WM_SIZE }));
    for (const Entry& e : rec.Entries()) {
        if (e.hwnd == child && e.message == WM_SIZE) {
            EXPECT_EQ(e.lParam, MAKELPARAM(116, 86));
        }
    }
}

TEST_F(WindowTest, WindowPosChangingCanRewriteThePlacement)
{
    HWND top = Top(0, 0, 100, 100, WS_POPUP | WS_VISIBLE);
    // The handler narrows the requested width to at most 150 before the move is applied, so 400
    // becomes 150 while the height 80 stays.
    rec.SetHandler(top, [](HWND, UINT m, WPARAM, LPARAM lp) -> std::optional<LRESULT> {
        if (m == WM_WINDOWPOSCHANGING) {
            auto* wp = reinterpret_cast<WINDOWPOS*>(lp);
            wp->cx = std::min(wp->cx, 150);
        }
        return std::nullopt;
    });
    SetWindowPos(top, HWND(), 0, 0, 400, 80, SWP_NOMOVE | SWP_NOZORDER);
    RECT r;
    GetWindowRect(top, &r);
    EXPECT_EQ(r, (RECT { 0, 0, 150, 80 }));
}

TEST_F(WindowTest, ParentsOwnersAndWindowLinks)
{
    HWND top = Top(0, 0, 100, 100);
    HWND other = Top(0, 0, 100, 100);
    HWND c1 = Child(top, 0, 0, 10, 10);
    HWND c2 = Child(top, 0, 0, 10, 10);
    HWND gc = Child(c1, 0, 0, 5, 5);
    EXPECT_EQ(GetParent(c1), top);
    // A top-level window made without an owner reports no parent.
    EXPECT_EQ(GetParent(top), HWND()) << "a window without WS_POPUP or WS_CHILD has no parent";
    EXPECT_EQ(GetAncestor(gc, GA_ROOT), top);
    EXPECT_EQ(GetAncestor(top, GA_PARENT), GetDesktopWindow());
    EXPECT_TRUE(IsChild(top, gc));
    EXPECT_FALSE(IsChild(c2, gc));
    // The newest child, c2, is first among top's children, with c1 after it.
    EXPECT_EQ(GetWindow(top, GW_CHILD), c2) << "newest on top";
    EXPECT_EQ(GetWindow(c2, GW_HWNDNEXT), c1);
    EXPECT_EQ(GetWindow(c1, GW_HWNDPREV), c2);

    // SetParent returns the old parent, and the grandchild moves with c1 to the new parent.
    EXPECT_EQ(SetParent(c1, other), top);
    EXPECT_EQ(GetParent(c1), other);
    EXPECT_TRUE(IsChild(other, gc));
    EXPECT_FALSE(IsChild(top, gc));
    // Making a window the child of its own descendant fails with ERROR_INVALID_PARAMETER.
    EXPECT_FALSE(SetParent(other, gc)) << "not into its own descendant";
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);

    char name[64];
    EXPECT_EQ(GetClassName(c1, name, sizeof name), static_cast<int>(std::strlen(kClass)));
    EXPECT_STREQ(name, kClass);
    // A buffer of 4 holds three characters and the terminator; the count excludes the terminator.
    EXPECT_EQ(GetClassName(c1, name, 4), 3) << "truncated to the buffer";
    EXPECT_STREQ(name, "Rec");
}

namespace {
// Holds the replaced procedure so Subclass can pass each message on to it.
WNDPROC previous = nullptr;
int subclassCalls = 0;
LRESULT Subclass(HWND h, UINT m, WPARAM w, LPARAM l)
{
    if (m == WM_USER) {
        ++subclassCalls;
        // The handler answers WM_USER with 1, so through the subclass SendMessage returns 101.
        return CallWindowProc(previous, h, m, w, l) + 100;
    }
    return CallWindowProc(previous, h, m, w, l);
}
} // namespace

TEST_F(WindowTest, WindowLongsStylesTextAndProcedureReplacement)
{
    HWND w = Top(0, 0, 10, 10);
    rec.SetHandler(w, [](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (m == WM_USER)
            return 1;
        return std::nullopt;
    });
    previous
        = reinterpret_cast<WNDPROC>(SetWindowLongPtr(w, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&Subclass)));
    EXPECT_EQ(previous, &Recorder::Proc);
    EXPECT_EQ(SendMessage(w, WM_USER, 0, 0), 101);
    EXPECT_EQ(subclassCalls, 1);
    // Puts the recording procedure back so the rest of the test is recorded as usual.
    SetWindowLongPtr(w, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(previous));

    rec.Clear();
    const LONG old = SetWindowLong(w, GWL_STYLE, static_cast<LONG>(WS_POPUP | WS_CLIPCHILDREN));
    // The style set at creation, WS_POPUP, is read back with WS_CLIPSIBLINGS added; the change
    // sends WM_STYLECHANGING then WM_STYLECHANGED.
    EXPECT_EQ(static_cast<DWORD>(old), WS_POPUP | WS_CLIPSIBLINGS);
    EXPECT_EQ(rec.Messages(w), (std::vector<UINT> { WM_STYLECHANGING, WM_STYLECHANGED }));
    EXPECT_EQ(static_cast<DWORD>(GetWindowLong(w, GWL_STYLE)), WS_POPUP | WS_CLIPCHILDREN);

    SetWindowLongPtr(w, GWL_USERDATA, 1234);
    EXPECT_EQ(GetWindowLongPtr(w, GWL_USERDATA), 1234);
    // Index 64 is outside the window's longs, so the result is 0 with ERROR_INVALID_INDEX.
    EXPECT_EQ(GetWindowLongPtr(w, 64), 0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_INDEX);

    EXPECT_TRUE(SetWindowText(w, "Hello"));
    EXPECT_EQ(GetWindowTextLength(w), 5);
    EXPECT_EQ(GetWindowTextOf(w), "Hello");
    char small[3];
    // A three-character buffer takes two characters and the terminator.
    EXPECT_EQ(GetWindowText(w, small, 3), 2);
    EXPECT_STREQ(small, "He");
    EXPECT_EQ(GetWindowTextOf(Top(0, 0, 1, 1)), "top") << "the creation name";
}

TEST_F(WindowTest, ChildWindowFromPointHonoursTheSkipFlags)
{
    HWND top = Top(0, 0, 200, 200, WS_POPUP | WS_VISIBLE);
    // In top's client coordinates the hidden child covers 0 to 50 and the disabled one 60 to 110;
    // 150,150 hits no child and 250,10 lies outside top.
    HWND hidden = Child(top, 0, 0, 50, 50, WS_CHILD);
    HWND disabled = Child(top, 60, 0, 50, 50, WS_CHILD | WS_VISIBLE | WS_DISABLED);
    struct Case {
        POINT p;
        UINT flags;
        HWND expected;
    };
    // A skip flag that rules out the child under the point returns top itself, and a point outside
    // top returns null.
    const Case cases[] = {
        { { 10, 10 }, CWP_ALL, hidden },
        { { 10, 10 }, CWP_SKIPINVISIBLE, top },
        { { 70, 10 }, CWP_ALL, disabled },
        { { 70, 10 }, CWP_SKIPDISABLED, top },
        { { 150, 150 }, CWP_ALL, top },
        { { 250, 10 }, CWP_ALL, HWND() },
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChildWindowFromPointEx(top, c.p, c.flags), c.expected)
            << c.p.x << "," << c.p.y << " " << c.flags;
}

TEST_F(WindowTest, BadCallsFailWithLastErrorAndNeverCrash)
{
    HWND dead = Top(0, 0, 10, 10);
    DestroyWindow(dead);
    RECT r;
    POINT p;
    struct Case {
        const char* name;
        std::function<bool()> fails;
    };
    const Case cases[] = {
        { "DestroyWindow", [&] { return !DestroyWindow(dead); } },
        { "ShowWindow", [&] { return !ShowWindow(dead, SW_SHOW); } },
        { "SetWindowPos", [&] { return !SetWindowPos(dead, HWND(), 0, 0, 1, 1, 0); } },
        { "GetWindowRect", [&] { return !GetWindowRect(dead, &r); } },
        { "GetClientRect", [&] { return !GetClientRect(dead, &r); } },
        { "ClientToScreen", [&] { return !ClientToScreen(dead, &p); } },
        { "SendMessage", [&] { return SendMessage(dead, WM_USER, 0, 0) == 0; } },
        { "PostMessage", [&] { return !PostMessage(dead, WM_USER, 0, 0); } },
        { "SetWindowLongPtr", [&] { return SetWindowLongPtr(dead, GWL_USERDATA, 1) == 0; } },
        { "GetWindowLongPtr", [&] { return GetWindowLongPtr(dead, GWL_STYLE) == 0; } },
        { "SetParent", [&] { return !SetParent(dead, HWND()); } },
        { "EnableWindow", [&] { return !EnableWindow(dead, FALSE); } },
        { "SetFocus", [&] { return !SetFocus(dead); } },
        { "SetCapture", [&] { return !SetCapture(dead); } },
        { "SetActiveWindow", [&] { return !SetActiveWindow(dead); } },
        { "GetParent", [&] { return !GetParent(dead); } },
        { "GetWindowThreadProcessId", [&] { return GetWindowThreadProcessId(dead, nullptr) == 0; } },
    };
    for (const Case& c : cases) {
        // The error is zeroed first so a code left from an earlier call cannot pass the check.
        SetLastError(0);
        EXPECT_TRUE(c.fails()) << c.name;
        EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE) << c.name;
    }
    EXPECT_FALSE(IsWindow(dead));
    EXPECT_FALSE(IsWindowVisible(dead));
    EXPECT_FALSE(
        CreateWindowEx(0, "NoSuchClass", "", WS_POPUP, 0, 0, 1, 1, HWND(), HMENU(), HINSTANCE(), nullptr));
    EXPECT_EQ(GetLastError(), ERROR_CANNOT_FIND_WND_CLASS);
    // A WS_CHILD window with no parent fails with ERROR_TLW_WITH_WSCHILD.
    EXPECT_FALSE(Child(HWND(), 0, 0, 1, 1));
    EXPECT_EQ(GetLastError(), ERROR_TLW_WITH_WSCHILD);
    // kClass was already registered by SetUp, so registering it again fails.
    WNDCLASS wc;
    wc.lpfnWndProc = &Recorder::Proc;
    wc.lpszClassName = kClass;
    EXPECT_FALSE(RegisterClass(&wc));
    EXPECT_EQ(GetLastError(), ERROR_CLASS_ALREADY_EXISTS);
}

TEST_F(WindowTest, MinimizeMaximizeAndRestoreKeepTheNormalPlacement)
{
    HWND top = Top(10, 20, 200, 100, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    rec.Clear();
    ShowWindow(top, SW_SHOWMAXIMIZED);
    EXPECT_TRUE(IsZoomed(top));
    RECT r;
    GetWindowRect(top, &r);
    EXPECT_EQ(r, (RECT { -4, -4, 1028, 742 })) << "the work area, frame outside";
    std::vector<WPARAM> sizes;
    for (const Entry& e : rec.Entries())
        if (e.message == WM_SIZE)
            sizes.push_back(e.wParam);
    // Maximising sends exactly one WM_SIZE, marked SIZE_MAXIMIZED.
    EXPECT_EQ(sizes, (std::vector<WPARAM> { SIZE_MAXIMIZED }));
    ShowWindow(top, SW_MINIMIZE);
    EXPECT_TRUE(IsIconic(top));
    EXPECT_FALSE(IsZoomed(top));
    // Restore from minimised returns to the rect given at creation, not the maximised one.
    ShowWindow(top, SW_RESTORE);
    EXPECT_FALSE(IsIconic(top));
    GetWindowRect(top, &r);
    EXPECT_EQ(r, (RECT { 10, 20, 210, 120 }));
}

TEST_F(WindowTest, EnvironmentChangesReachEveryTopLevelWindow)
{
    HWND a = Top(0, 0, 10, 10);
    HWND b = Top(0, 0, 10, 10);
    rec.Clear();
    const int index[] = { COLOR_BTNFACE };
    const COLORREF colour[] = { RGB(1, 2, 3) };
    SetSysColors(1, index, colour);
    NONCLIENTMETRICS m;
    // The current metrics are read first so the set call writes back the same values; only
    // SPIF_SENDCHANGE matters here.
    SystemParametersInfo(SPI_GETNONCLIENTMETRICS, sizeof m, &m, 0);
    SystemParametersInfo(SPI_SETNONCLIENTMETRICS, sizeof m, &m, SPIF_SENDCHANGE);
    for (HWND h : { a, b })
        EXPECT_EQ(rec.Messages(h), (std::vector<UINT> { WM_SYSCOLORCHANGE, WM_SETTINGCHANGE }));
    for (const Entry& e : rec.Entries()) {
        if (e.message == WM_SETTINGCHANGE) {
            EXPECT_EQ(e.wParam, SPI_SETNONCLIENTMETRICS);
        }
    }
}

TEST_F(WindowTest, ScrollInfoClampsShowsTheBarAndGivesItsGeometry)
{
    HWND w = Top(0, 0, 100, 100, WS_POPUP | WS_VISIBLE);
    SCROLLINFO si;
    si.fMask = SIF_POS;
    EXPECT_FALSE(GetScrollInfo(w, SB_VERT, &si)) << "no bar yet";
    // Range 0 to 99 with a 20-item page gives 99 - 20 + 1 = 80 as the highest position, so 95 is
    // clamped to 80.
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    si.nMin = 0;
    si.nMax = 99;
    si.nPage = 20;
    si.nPos = 95;
    EXPECT_EQ(SetScrollInfo(w, SB_VERT, &si, TRUE), 80) << "the position stops where the last page starts";
    EXPECT_TRUE(GetWindowLong(w, GWL_STYLE) & WS_VSCROLL);
    RECT r;
    GetClientRect(w, &r);
    EXPECT_EQ(r.right, 100 - GetSystemMetrics(SM_CXVSCROLL)) << "the bar takes room from the client area";
    // SetScrollPos returns the old position, 80.
    EXPECT_EQ(SetScrollPos(w, SB_VERT, 10, FALSE), 80);
    EXPECT_EQ(GetScrollPos(w, SB_VERT), 10);

    SCROLLBARINFO sbi;
    ASSERT_TRUE(GetScrollBarInfo(w, OBJID_VSCROLL, &sbi));
    // The bar is 16 pixels wide at the right edge; two 16-pixel buttons leave a 68-pixel track,
    // and a 20-of-100 page gives 68 * 20 / 100 = 13.6, cut to 13.
    EXPECT_EQ(sbi.rcScrollBar, (RECT { 84, 0, 100, 100 }));
    EXPECT_EQ(sbi.dxyLineButton, 16);
    EXPECT_EQ(sbi.xyThumbBottom - sbi.xyThumbTop, 13) << "a fifth of the 68-pixel track";
    EXPECT_EQ(sbi.rgstate[0], 0u);
    ASSERT_TRUE(GetScrollBarInfo(w, OBJID_HSCROLL, &sbi));
    EXPECT_EQ(sbi.rgstate[0] & STATE_SYSTEM_INVISIBLE, STATE_SYSTEM_INVISIBLE);

    // A page larger than the range leaves nothing to scroll, so the bar is hidden unless
    // SIF_DISABLENOSCROLL keeps it disabled.
    si.fMask = SIF_PAGE;
    si.nPage = 200;
    SetScrollInfo(w, SB_VERT, &si, FALSE);
    EXPECT_FALSE(GetWindowLong(w, GWL_STYLE) & WS_VSCROLL) << "nothing to scroll: the bar goes";
    si.fMask = SIF_PAGE | SIF_DISABLENOSCROLL;
    SetScrollInfo(w, SB_VERT, &si, FALSE);
    EXPECT_TRUE(GetWindowLong(w, GWL_STYLE) & WS_VSCROLL) << "kept, disabled";
    ASSERT_TRUE(GetScrollBarInfo(w, OBJID_VSCROLL, &sbi));
    EXPECT_EQ(sbi.rgstate[0] & STATE_SYSTEM_UNAVAILABLE, STATE_SYSTEM_UNAVAILABLE);
}

TEST_F(WindowTest, MenusHoldEntriesAndTheSystemMenuFollowsTheWindow)
{
    HMENU bar = CreateMenu();
    HMENU file = CreatePopupMenu();
    ASSERT_TRUE(AppendMenu(file, MF_STRING, 101, "&Open\tCtrl+O"));
    ASSERT_TRUE(AppendMenu(file, MF_SEPARATOR, 0, nullptr));
    ASSERT_TRUE(AppendMenu(file, MF_STRING | MF_GRAYED, 102, "&Save"));
    ASSERT_TRUE(AppendMenu(bar, MF_POPUP, file.raw(), "&File"));
    // Inserted at position 0, New shifts Open to index 1 and the separator to 2, making four
    // items.
    ASSERT_TRUE(InsertMenu(file, 0, MF_BYPOSITION | MF_CHECKED, 100, "&New"));
    EXPECT_EQ(GetMenuItemCount(file), 4);
    EXPECT_EQ(GetMenuItemID(file, 0), 100u);
    EXPECT_EQ(GetSubMenu(bar, 0), file);
    // For a pop-up item the state also carries its item count in the high byte, here 4 << 8.
    EXPECT_EQ(GetMenuState(bar, 0, MF_BYPOSITION), MF_POPUP | (4u << 8));
    EXPECT_EQ(GetMenuState(bar, 102, MF_BYCOMMAND), MF_GRAYED) << "by command reaches into sub-menus";
    // CheckMenuItem returns the item's previous check state.
    EXPECT_EQ(CheckMenuItem(file, 100, MF_UNCHECKED), MF_CHECKED);

    char text[1024];
    MENUITEMINFO mii;
    mii.cbSize = 48; // the size callers give on this system version
    mii.fMask = MIIM_STATE | MIIM_ID | MIIM_SUBMENU | MIIM_CHECKMARKS | MIIM_TYPE;
    mii.dwTypeData = text;
    mii.cch = sizeof text;
    ASSERT_TRUE(GetMenuItemInfo(file, 1, TRUE, &mii));
    EXPECT_EQ(mii.wID, 101u);
    EXPECT_STREQ(text, "&Open\tCtrl+O");
    mii.cch = sizeof text;
    ASSERT_TRUE(GetMenuItemInfo(file, 2, TRUE, &mii));
    EXPECT_EQ(mii.fType & MFT_SEPARATOR, MFT_SEPARATOR);
    // A size of 12 is refused.
    mii.cbSize = 12;
    EXPECT_FALSE(GetMenuItemInfo(file, 0, TRUE, &mii));

    HWND w = Top(0, 0, 100, 100, WS_OVERLAPPEDWINDOW);
    // Asked for with FALSE, the system menu is made once and the same handle comes back each time.
    HMENU sys = GetSystemMenu(w, FALSE);
    ASSERT_TRUE(sys);
    EXPECT_EQ(GetSystemMenu(w, FALSE), sys) << "one copy per window";
    EXPECT_EQ(GetMenuItemCount(sys), 7);
    // For a window in its normal state Restore is grayed while Maximize stays enabled; Close is
    // the default item.
    EXPECT_EQ(GetMenuState(sys, SC_RESTORE, MF_BYCOMMAND) & MF_GRAYED, MF_GRAYED) << "nothing to restore";
    EXPECT_EQ(GetMenuState(sys, SC_MAXIMIZE, MF_BYCOMMAND) & MF_GRAYED, 0u);
    EXPECT_EQ(GetMenuDefaultItem(sys, FALSE, 0), static_cast<UINT>(SC_CLOSE));
    EXPECT_EQ(GetMenuString(sys, SC_CLOSE, text, sizeof text, MF_BYCOMMAND), 13);
    // Destroying the bar also destroys the File menu attached to it.
    EXPECT_TRUE(DestroyMenu(bar));
    EXPECT_FALSE(IsMenu(file)) << "sub-menus go with their menu";
    DestroyWindow(w);
    EXPECT_FALSE(IsMenu(sys)) << "the system menu goes with its window";
}

// The system menu is made once per window; each time it is asked for, its entries follow the
// window's state at that moment, while what the program set itself (a grayed Close) stays.
TEST_F(WindowTest, SystemMenuEntriesFollowTheWindowsStateWhenAskedFor)
{
    HWND w = Top(0, 0, 200, 150, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    const HMENU sys = GetSystemMenu(w, FALSE);
    ASSERT_TRUE(sys);
    // The program's own grayed Close must survive every state change below.
    EnableMenuItem(sys, SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
    struct Case {
        const char* state;
        int show;
        bool restore, move, size, minimize, maximize; // enabled?
    };
    for (const Case& c : {
             Case { "maximised", SW_MAXIMIZE, true, false, false, true, false },
             Case { "minimised", SW_MINIMIZE, true, true, false, false, true },
             Case { "normal", SW_RESTORE, false, true, true, true, true },
         }) {
        // Labels any failure with the state being tested.
        SCOPED_TRACE(c.state);
        ShowWindow(w, c.show);
        ASSERT_EQ(GetSystemMenu(w, FALSE), sys);
        auto enabled = [&](UINT id) { return (GetMenuState(sys, id, MF_BYCOMMAND) & MF_GRAYED) == 0; };
        EXPECT_EQ(enabled(SC_RESTORE), c.restore);
        EXPECT_EQ(enabled(SC_MOVE), c.move);
        EXPECT_EQ(enabled(SC_SIZE), c.size);
        EXPECT_EQ(enabled(SC_MINIMIZE), c.minimize);
        EXPECT_EQ(enabled(SC_MAXIMIZE), c.maximize);
        EXPECT_FALSE(enabled(SC_CLOSE));
    }
    DestroyWindow(w);
}

// A window's monitor is the one it shares most with; one of no size, the one under its corner; a
// window that is gone has none unless a default is asked for.
TEST_F(WindowTest, MonitorFromWindowWithTheDefaultFlags)
{
    // Two monitors, each given as a pair of rects; the first starts at 0, the second at 800, so a
    // monitor's left edge identifies it.
    ASSERT_TRUE(SetMonitors(
        { { { 0, 0, 800, 600 }, { 0, 0, 800, 570 } }, { { 800, 0, 1440, 480 }, { 830, 0, 1440, 480 } } }));
    // Returns -1 when GetMonitorInfo fails, which covers a null monitor.
    auto left = [](HMONITOR m) {
        MONITORINFO info;
        return GetMonitorInfo(m, &info) ? static_cast<int>(info.rcMonitor.left) : -1;
    };
    // wide spans 700 to 1100: 100 pixels on the first monitor, 300 on the second, so the second
    // wins.
    const HWND wide = Top(700, 10, 400, 100);
    // A window of no size takes the monitor under its corner, 900,20 on the second.
    const HWND empty = Top(900, 20, 0, 0);
    // off lies below both monitors, so only a default flag gives it a monitor.
    const HWND off = Top(1000, 700, 50, 50);
    HWND gone = Top(10, 10, 50, 50);
    DestroyWindow(gone);
    struct Case {
        HWND hwnd;
        DWORD flags;
        int expected; // the monitor's left edge, -1: none
    };
    const Case cases[] = {
        { wide, MONITOR_DEFAULTTONULL, 800 },
        { empty, MONITOR_DEFAULTTONULL, 800 },
        { off, MONITOR_DEFAULTTONULL, -1 },
        { off, MONITOR_DEFAULTTONEAREST, 800 },
        { off, MONITOR_DEFAULTTOPRIMARY, 0 },
        { gone, MONITOR_DEFAULTTONULL, -1 },
        { gone, MONITOR_DEFAULTTONEAREST, 0 },
        { gone, MONITOR_DEFAULTTOPRIMARY, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.flags));
        const HMONITOR m = MonitorFromWindow(c.hwnd, c.flags);
        EXPECT_EQ(left(m), c.expected);
        // The handle is null exactly when no monitor is expected.
        EXPECT_EQ(!m, c.expected < 0);
    }
    ResetMonitors();
}
