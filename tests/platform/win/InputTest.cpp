/*
 * Drives the win layer's input path with synthetic events: InputMouseMove, InputMouseButton and
 * InputKey queue input, Pump dispatches it, and the fixture's recorder rec logs each message with
 * its window so tests compare sequences. Covered are hit testing, mouse activation, double clicks,
 * capture, focus, WH_MOUSE and WH_KEYBOARD hooks (including hooks that run message loops of their
 * own), mouse-leave tracking, DragDetect, caret state, recorded sounds and F1 help. Hook
 * procedures are plain function pointers, so their settings live in file-scope globals or statics.
 * Each test sets these before hooking and clears them or unhooks afterwards.
 */
#include "tests/platform/win/WinTestSupport.h"

#include "platform/base/Clock.h"
#include "platform/base/InputState.h"
#include "platform/base/Kernel.h"
#include "platform/base/VirtualKeys.h"
#include "platform/win/Caret.h"
#include "platform/win/DisplayInput.h"
#include "platform/win/Hooks.h"
#include "platform/win/Input.h"
#include "platform/win/Sound.h"

#include <algorithm>
#include <thread>

using namespace win;
using namespace wintest;

namespace {

// Adds click and mouse-log helpers to WindowTest, whose Top, Child and rec the tests use.
class InputTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        // Drains sound events left from earlier tests, so each test counts only its own.
        TakeSoundEvents();
    }
    // Moves first so the pointer is over p when the button is hit-tested, then presses and
    // releases. Pump then delivers all of it before the caller inspects rec.
    void Click(POINT p, MouseButton b = MouseButton::Left)
    {
        InputMouseMove(p);
        InputMouseButton(b, true, p);
        InputMouseButton(b, false, p);
        Pump();
    }
    // The mouse messages each window got, in order.
    std::vector<std::pair<HWND, UINT>> Mouse()
    {
        std::vector<std::pair<HWND, UINT>> out;
        // Keeps client and non-client button messages in arrival order and drops both kinds of
        // mouse move. Tests can then compare clicks without counting how many moves a move
        // produced.
        for (const Entry& e : rec.Entries())
            if ((e.message >= WM_MOUSEFIRST && e.message <= WM_MOUSELAST)
                || (e.message >= WM_NCMOUSEMOVE && e.message <= WM_NCMBUTTONDBLCLK))
                if (e.message != WM_MOUSEMOVE && e.message != WM_NCMOUSEMOVE)
                    out.push_back({ e.hwnd, e.message });
        return out;
    }
};

} // namespace

TEST_F(InputTest, ClicksReachTheWindowUnderThePointerWithClientCoordinates)
{
    // Top is at screen 100,100 and the child at 10,10 inside it, so the child spans screen
    // 110..160.
    HWND top = Top(100, 100, 200, 200, WS_POPUP | WS_VISIBLE);
    HWND child = Child(top, 10, 10, 50, 50);
    rec.Clear();
    // Screen 115,120 minus the child's origin 110,110 gives client 5,10, which the lParam checks
    // expect.
    Click({ 115, 120 });
    EXPECT_EQ(
        Mouse(), (std::vector<std::pair<HWND, UINT>> { { child, WM_LBUTTONDOWN }, { child, WM_LBUTTONUP } }));
    for (const Entry& e : rec.Entries())
        if (e.message == WM_LBUTTONDOWN) {
            EXPECT_EQ(GET_X_LPARAM(e.lParam), 5);
            EXPECT_EQ(GET_Y_LPARAM(e.lParam), 10);
            EXPECT_EQ(e.wParam & MK_LBUTTON, MK_LBUTTON);
        }
    // Order around the click: hit test, cursor, then the button.
    std::vector<UINT> seq = rec.Messages(child, true);
    auto down = std::find(seq.begin(), seq.end(), WM_LBUTTONDOWN);
    // The down must have a predecessor, or the dereference of down - 1 below would read before the
    // start.
    ASSERT_NE(down, seq.begin());
    EXPECT_EQ(*(down - 1), WM_SETCURSOR);
}

TEST_F(InputTest, TransparentAndDisabledChildrenPassTheMouseOn)
{
    HWND top = Top(0, 0, 200, 200, WS_POPUP | WS_VISIBLE);
    HWND below = Child(top, 0, 0, 100, 100);
    HWND glass = Child(top, 0, 0, 100, 100); // above `below`
    HWND off = Child(top, 120, 0, 50, 50, WS_CHILD | WS_VISIBLE | WS_DISABLED);
    // Answering HTTRANSPARENT makes hit testing look past glass to the sibling beneath, so the
    // click at 10,10 reaches below.
    rec.SetHandler(glass, [](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (m == WM_NCHITTEST)
            return HTTRANSPARENT;
        return std::nullopt;
    });
    rec.Clear();
    Click({ 10, 10 });
    // 130,10 lies on the disabled child off; the click passes to its parent top instead.
    Click({ 130, 10 });
    EXPECT_EQ(Mouse(),
        (std::vector<std::pair<HWND, UINT>> { { below, WM_LBUTTONDOWN }, { below, WM_LBUTTONUP },
            { top, WM_LBUTTONDOWN }, { top, WM_LBUTTONUP } }));
    EXPECT_EQ(WindowFromPoint({ 10, 10 }), below);
    EXPECT_EQ(WindowFromPoint({ 130, 10 }), top);
    (void)off;
}

TEST_F(InputTest, ADisabledTopLevelWindowAnswersHtErrorAndBeeps)
{
    HWND top = Top(0, 0, 100, 100, WS_POPUP | WS_VISIBLE);
    // Clicking a disabled top-level window must deliver no mouse message at all and give exactly
    // one MessageBeep.
    EnableWindow(top, FALSE);
    rec.Clear();
    Click({ 10, 10 });
    EXPECT_TRUE(Mouse().empty());
    const auto sounds = TakeSoundEvents();
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(sounds[0].kind, SoundEvent::Kind::MessageBeep);
}

TEST_F(InputTest, MouseActivationHonoursMaNoActivate)
{
    HWND a = Top(0, 0, 100, 100, WS_POPUP | WS_VISIBLE);
    HWND popup = Top(200, 0, 100, 100, WS_POPUP | WS_VISIBLE | WS_CLIPSIBLINGS, WS_EX_TOOLWINDOW);
    SetActiveWindow(a);
    // MA_NOACTIVATE lets the popup get the whole click while a stays active.
    rec.SetHandler(popup, [](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (m == WM_MOUSEACTIVATE)
            return MA_NOACTIVATE;
        return std::nullopt;
    });
    rec.Clear();
    Click({ 210, 10 });
    EXPECT_EQ(GetActiveWindow(), a);
    EXPECT_EQ(
        Mouse(), (std::vector<std::pair<HWND, UINT>> { { popup, WM_LBUTTONDOWN }, { popup, WM_LBUTTONUP } }));

    // MA_ACTIVATEANDEAT activates the popup but discards the down, so only the up arrives.
    rec.SetHandler(popup, [](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (m == WM_MOUSEACTIVATE)
            return MA_ACTIVATEANDEAT;
        return std::nullopt;
    });
    rec.Clear();
    Click({ 210, 10 });
    EXPECT_EQ(GetActiveWindow(), popup);
    EXPECT_EQ(Mouse(), (std::vector<std::pair<HWND, UINT>> { { popup, WM_LBUTTONUP } }))
        << "the down was eaten";
    for (const Entry& e : rec.Entries()) {
        if (e.hwnd == popup && e.message == WM_ACTIVATE) {
            // Activation caused by a click reports WA_CLICKACTIVE in the low word.
            EXPECT_EQ(LOWORD(e.wParam), WA_CLICKACTIVE);
        }
    }
}

TEST_F(InputTest, DoubleClicksOnlyForClassesThatAskAndOnlyInTime)
{
    HWND top = Top(0, 0, 200, 100, WS_POPUP | WS_VISIBLE);
    HWND plain = Child(top, 0, 0, 50, 50);
    // Only dbl's class asks for double clicks, so plain gets four single messages for its two
    // clicks.
    HWND dbl = Child(top, 100, 0, 50, 50, WS_CHILD | WS_VISIBLE, kDblClass);
    rec.Clear();
    Click({ 10, 10 });
    Click({ 10, 10 });
    // On dbl the second click in time and place becomes WM_LBUTTONDBLCLK. The third, at 111,11,
    // counts as a fresh single click instead of a triple.
    Click({ 110, 10 });
    Click({ 110, 10 });
    Click({ 111, 11 });
    EXPECT_EQ(Mouse(),
        (std::vector<std::pair<HWND, UINT>> { { plain, WM_LBUTTONDOWN }, { plain, WM_LBUTTONUP },
            { plain, WM_LBUTTONDOWN }, { plain, WM_LBUTTONUP }, { dbl, WM_LBUTTONDOWN },
            { dbl, WM_LBUTTONUP }, { dbl, WM_LBUTTONDBLCLK }, { dbl, WM_LBUTTONUP }, { dbl, WM_LBUTTONDOWN },
            { dbl, WM_LBUTTONUP } }))
        << "a third click starts over";
}

TEST_F(InputTest, CaptureRoutesTheMouseAndAnnouncesItsLoss)
{
    HWND top = Top(0, 0, 200, 200, WS_POPUP | WS_VISIBLE);
    HWND a = Child(top, 0, 0, 50, 50);
    HWND b = Child(top, 100, 100, 50, 50);
    // SetCapture returns the previous capture window, which is none yet.
    EXPECT_EQ(SetCapture(a), HWND());
    EXPECT_EQ(GetCapture(), a);
    rec.Clear();
    // With a holding the capture, a click over b goes to a. Both windows sit at top's origin 0,0
    // at screen 0,0, so x stays 120 even though that is outside a's 50-pixel width.
    Click({ 120, 120 });
    ASSERT_EQ(Mouse().size(), 2u);
    EXPECT_EQ(Mouse()[0], (std::pair<HWND, UINT> { a, WM_LBUTTONDOWN })) << "the capture gets it";
    for (const Entry& e : rec.Entries()) {
        if (e.message == WM_LBUTTONDOWN) {
            EXPECT_EQ(GET_X_LPARAM(e.lParam), 120);
        }
    }

    rec.Clear();
    // Moving the capture tells the old holder with WM_CAPTURECHANGED; ReleaseCapture then tells b
    // the same way.
    EXPECT_EQ(SetCapture(b), a);
    EXPECT_EQ(rec.Messages(a), (std::vector<UINT> { WM_CAPTURECHANGED }));
    EXPECT_TRUE(ReleaseCapture());
    EXPECT_EQ(GetCapture(), HWND());
    EXPECT_EQ(rec.Messages(b), (std::vector<UINT> { WM_CAPTURECHANGED }));

    SetCapture(a);
    // Destroying the holder clears the capture.
    DestroyWindow(a);
    EXPECT_EQ(GetCapture(), HWND()) << "a destroyed window loses the capture";
    SetCapture(b);
    rec.Clear();
    // Disabling the capture window sends it WM_CANCELMODE first and leaves no capture.
    EnableWindow(b, FALSE);
    EXPECT_EQ(GetCapture(), HWND()) << "disabling cancels the mode (WM_CANCELMODE)";
    EXPECT_EQ(rec.Messages(b).front(), WM_CANCELMODE);
}

TEST_F(InputTest, FocusMovesWithKillAndSetAndFollowsActivation)
{
    HWND top = Top(0, 0, 200, 200, WS_POPUP | WS_VISIBLE);
    HWND a = Child(top, 0, 0, 50, 50);
    HWND b = Child(top, 100, 100, 50, 50);
    // SetFocus returns the window that had the focus before, which is top here.
    EXPECT_EQ(SetFocus(a), top);
    rec.Clear();
    EXPECT_EQ(SetFocus(b), a);
    std::vector<std::pair<HWND, UINT>> seen;
    for (const Entry& e : rec.Entries())
        seen.push_back({ e.hwnd, e.message });
    EXPECT_EQ(seen, (std::vector<std::pair<HWND, UINT>> { { a, WM_KILLFOCUS }, { b, WM_SETFOCUS } }));
    // WM_KILLFOCUS carries the window gaining the focus; WM_SETFOCUS carries the one losing it.
    for (const Entry& e : rec.Entries()) {
        if (e.message == WM_KILLFOCUS) {
            EXPECT_EQ(e.wParam, b.raw());
        }
        if (e.message == WM_SETFOCUS) {
            EXPECT_EQ(e.wParam, a.raw());
        }
    }
    // Keys go to the focus.
    rec.Clear();
    // The press yields WM_KEYDOWN and, through translation, WM_CHAR; the release yields WM_KEYUP.
    // All three go to b, which holds the focus.
    InputKey('Q', true);
    InputKey('Q', false);
    Pump();
    EXPECT_EQ(rec.Messages(b), (std::vector<UINT> { WM_KEYDOWN, WM_CHAR, WM_KEYUP }));

    // A focus handler that moves the focus elsewhere wins.
    rec.SetHandler(b, [&](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (m == WM_KILLFOCUS)
            SetFocus(top);
        return std::nullopt;
    });
    // This SetFocus(a) first sends b WM_KILLFOCUS, and its handler's nested SetFocus(top) must be
    // what sticks.
    SetFocus(a);
    EXPECT_EQ(GetFocus(), top);
    // An empty handler removes the custom one, so b answers by default again.
    rec.SetHandler(b, {});

    // Focus into another top-level window activates it.
    HWND other = Top(300, 0, 100, 100, WS_POPUP | WS_VISIBLE);
    SetActiveWindow(top);
    HWND inOther = Child(other, 0, 0, 10, 10);
    // Focusing a child of a window that is not active activates that window first.
    SetFocus(inOther);
    EXPECT_EQ(GetActiveWindow(), other);
    EXPECT_EQ(GetFocus(), inOther);
    // Hiding the focused window leaves no focus anywhere, not even in its parent.
    ShowWindow(inOther, SW_HIDE);
    EXPECT_EQ(GetFocus(), HWND()) << "hiding the focus takes it away";
}

namespace {
// Hook procedures get no user pointer, so their handles and switches are globals shared with the
// tests that install them.
HHOOK mouseHook, keyHook, secondHook;
HWND redirectTo;
std::vector<int> hookCodes;
bool swallowKeys = false;

// Logs every hook code, including HC_NOREMOVE from peeks. With redirectTo set, it retargets a left
// down there as a caption hit, which turns the message non-client. It swallows right downs by
// returning nonzero instead of calling on.
LRESULT MouseProc(int code, WPARAM wp, LPARAM lp)
{
    hookCodes.push_back(code);
    auto* info = reinterpret_cast<MOUSEHOOKSTRUCT*>(lp);
    if (code == HC_ACTION && redirectTo && wp == WM_LBUTTONDOWN) {
        info->hwnd = redirectTo;
        info->wHitTestCode = static_cast<UINT>(HTCAPTION);
    }
    if (code == HC_ACTION && wp == WM_RBUTTONDOWN)
        return 1; // swallowed
    return CallNextHookEx(mouseHook, code, wp, lp);
}

// Swallows 'S' key events while swallowKeys is set; every other key goes on down the chain.
LRESULT KeyProc(int code, WPARAM wp, LPARAM lp)
{
    if (code == HC_ACTION && swallowKeys && wp == 'S')
        return 1;
    return CallNextHookEx(keyHook, code, wp, lp);
}

int secondCalls = 0;
// Only counts calls, to show it ran and passed the event on.
LRESULT SecondProc(int code, WPARAM wp, LPARAM lp)
{
    ++secondCalls;
    return CallNextHookEx(secondHook, code, wp, lp);
}
} // namespace

namespace {
// What WatchProc saw for one mouse event: message, target and hit code, before any rewrite it
// makes.
struct HookSaw {
    UINT message;
    HWND hwnd;
    UINT hit;
};
std::vector<HookSaw> seenByHook;
HHOOK watchHook;
HWND sendEnabledTo;

// Records each HC_ACTION event, then optionally retargets a non-client left down to sendEnabledTo
// as a client hit.
LRESULT WatchProc(int code, WPARAM wp, LPARAM lp)
{
    auto* info = reinterpret_cast<MOUSEHOOKSTRUCT*>(lp);
    if (code == HC_ACTION) {
        seenByHook.push_back({ static_cast<UINT>(wp), info->hwnd, info->wHitTestCode });
        if (sendEnabledTo && wp == WM_NCLBUTTONDOWN) {
            info->hwnd = sendEnabledTo;
            info->wHitTestCode = static_cast<UINT>(HTCLIENT);
        }
    }
    return CallNextHookEx(watchHook, code, wp, lp);
}
} // namespace

// A click on a disabled window reaches no window, but the thread's mouse hook sees it first and
// may send it to another window; the loop's filter does not keep it queued.
TEST_F(InputTest, MouseHookSeesClicksOnADisabledWindowThatGoNoFurther)
{
    HWND disabled = Top(0, 0, 100, 100, WS_POPUP | WS_VISIBLE);
    HWND other = Top(200, 0, 100, 100, WS_POPUP | WS_VISIBLE);
    EnableWindow(disabled, FALSE);
    seenByHook.clear();
    // The hook is local to this thread, so only this thread's mouse input passes through
    // WatchProc.
    watchHook = SetWindowsHookEx(WH_MOUSE, &WatchProc, HINSTANCE(), GetCurrentThreadId());
    ASSERT_TRUE(watchHook);
    rec.Clear();
    InputMouseButton(MouseButton::Left, true, { 10, 10 });
    InputMouseButton(MouseButton::Left, false, { 10, 10 });
    MSG m;
    // A loop that takes only client clicks still lets the hook see these and drops them.
    EXPECT_FALSE(PeekMessage(&m, HWND(), WM_LBUTTONDOWN, WM_LBUTTONUP, PM_REMOVE));
    ASSERT_EQ(seenByHook.size(), 2u);
    EXPECT_EQ(seenByHook[0].message, static_cast<UINT>(WM_NCLBUTTONDOWN));
    EXPECT_EQ(seenByHook[0].hwnd, disabled);
    // Hit-testing a disabled window gives HTERROR, and the hook sees that code.
    EXPECT_EQ(seenByHook[0].hit, static_cast<UINT>(HTERROR));
    EXPECT_EQ(seenByHook[1].message, static_cast<UINT>(WM_NCLBUTTONUP));
    Pump();
    for (UINT msg : rec.Messages(disabled))
        EXPECT_FALSE(msg >= WM_NCMOUSEMOVE && msg <= WM_NCMBUTTONDBLCLK) << msg;
    for (UINT msg : rec.Messages(disabled))
        EXPECT_FALSE(msg >= WM_MOUSEFIRST && msg <= WM_MOUSELAST) << msg;
    EXPECT_FALSE(PeekMessage(&m, HWND(), 0, 0, PM_NOREMOVE)) << "nothing left queued";

    // Sent elsewhere by the hook, it arrives there.
    sendEnabledTo = other;
    rec.Clear();
    InputMouseButton(MouseButton::Left, true, { 10, 10 });
    Pump();
    sendEnabledTo = HWND();
    InputMouseButton(MouseButton::Left, false, { 10, 10 });
    Pump();
    const auto got = rec.Messages(other);
    EXPECT_NE(std::find(got.begin(), got.end(), static_cast<UINT>(WM_LBUTTONDOWN)), got.end());
    UnhookWindowsHookEx(watchHook);

    // Without a hook nothing changes: the click is simply lost.
    rec.Clear();
    InputMouseButton(MouseButton::Left, true, { 10, 10 });
    InputMouseButton(MouseButton::Left, false, { 10, 10 });
    Pump();
    for (UINT msg : rec.Messages(disabled))
        EXPECT_FALSE(msg >= WM_MOUSEFIRST && msg <= WM_MOUSELAST) << msg;
}

TEST_F(InputTest, MouseHookRewritesTheTargetAndSwallowsAndSeesPeeks)
{
    HWND top = Top(0, 0, 200, 200, WS_POPUP | WS_VISIBLE);
    HWND a = Child(top, 0, 0, 50, 50);
    HWND b = Child(top, 100, 100, 50, 50);
    hookCodes.clear();
    // secondHook is installed after mouseHook, so SecondProc runs first and reaches MouseProc
    // through CallNextHookEx.
    redirectTo = b;
    mouseHook = SetWindowsHookEx(WH_MOUSE, &MouseProc, HINSTANCE(), GetCurrentThreadId());
    secondHook = SetWindowsHookEx(WH_MOUSE, &SecondProc, HINSTANCE(), GetCurrentThreadId());
    ASSERT_TRUE(mouseHook && secondHook);
    rec.Clear();
    InputMouseButton(MouseButton::Left, true, { 10, 10 });
    MSG m;
    // A peek that leaves the message queued calls the hooks with HC_NOREMOVE; the peek that
    // removes it calls them with HC_ACTION.
    ASSERT_TRUE(PeekMessage(&m, HWND(), WM_LBUTTONDOWN, WM_LBUTTONDOWN, PM_NOREMOVE));
    ASSERT_FALSE(hookCodes.empty());
    EXPECT_EQ(hookCodes.back(), HC_NOREMOVE);
    ASSERT_TRUE(PeekMessage(&m, HWND(), WM_LBUTTONDOWN, WM_LBUTTONDOWN, PM_REMOVE));
    EXPECT_EQ(hookCodes.back(), HC_ACTION);
    // The click at 10,10 lay over a, but MouseProc moved it to b as a caption hit, so it arrives
    // as WM_NCLBUTTONDOWN with HTCAPTION.
    EXPECT_EQ(m.hwnd, b) << "the hook moved the click";
    EXPECT_EQ(m.message, WM_NCLBUTTONDOWN) << "to the caption: a non-client message";
    EXPECT_EQ(m.wParam, static_cast<WPARAM>(HTCAPTION));
    EXPECT_GT(secondCalls, 0) << "the newest hook runs first and passes on";
    // With redirectTo cleared, later clicks keep their real target.
    redirectTo = HWND();

    InputMouseButton(MouseButton::Left, false, { 10, 10 });
    InputMouseButton(MouseButton::Right, true, { 10, 10 });
    InputMouseButton(MouseButton::Right, false, { 10, 10 });
    rec.Clear();
    Pump();
    // The left up reaches a unchanged; the right down was swallowed, so only the right up arrives.
    EXPECT_EQ(Mouse(), (std::vector<std::pair<HWND, UINT>> { { a, WM_LBUTTONUP }, { a, WM_RBUTTONUP } }));
    UnhookWindowsHookEx(mouseHook);
    UnhookWindowsHookEx(secondHook);
}

TEST_F(InputTest, KeyboardHookSwallowsKeys)
{
    HWND top = Top(0, 0, 100, 100, WS_POPUP | WS_VISIBLE);
    keyHook = SetWindowsHookEx(WH_KEYBOARD, &KeyProc, HINSTANCE(), GetCurrentThreadId());
    // KeyProc swallows both the press and the release of S, while T passes and is never released.
    swallowKeys = true;
    rec.Clear();
    InputKey('S', true);
    InputKey('S', false);
    InputKey('T', true);
    Pump();
    std::vector<WPARAM> keys;
    for (const Entry& e : rec.Entries())
        if (e.hwnd == top && e.message == WM_KEYDOWN)
            keys.push_back(e.wParam);
    EXPECT_EQ(keys, (std::vector<WPARAM> { 'T' }));
    // A negative async state means T is down, since its press went through and no release
    // followed.
    EXPECT_LT(GetAsyncKeyState('T'), 0);
    swallowKeys = false;
    UnhookWindowsHookEx(keyHook);
}

// A hook that runs a message loop of its own (a menu's) takes the next keys itself, never the one
// its hooks are running for. Keys typed in one burst share their time, message and window: each
// is still delivered at most once, in order.
TEST_F(InputTest, KeysOfOneBurstStayInOrderWhenAHookTakesInputItself)
{
    HWND top = Top(0, 0, 100, 100, WS_POPUP | WS_VISIBLE);
    // Static because the hook lambda captures nothing, which it needs to convert to a function
    // pointer.
    static bool inHook = false;
    static std::vector<WPARAM> takenByHook;
    takenByHook.clear();
    keyHook = SetWindowsHookEx(
        WH_KEYBOARD,
        [](int code, WPARAM wp, LPARAM lp) -> LRESULT {
            // Bit 31 of lParam is set on release, so only A's press counts; inHook stops the
            // nested peek from re-entering this branch.
            if (code == HC_ACTION && wp == 'A' && !(lp & (1 << 31)) && !inHook) {
                inHook = true;
                MSG m;
                // The nested peek takes the next queued key-down; the test expects R, never the A
                // the hooks are running for.
                if (PeekMessage(&m, HWND(), WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE))
                    takenByHook.push_back(m.wParam);
                inHook = false;
            }
            return CallNextHookEx(keyHook, code, wp, lp);
        },
        HINSTANCE(), GetCurrentThreadId());
    // A virtual clock gives every key of the burst the same time, so time cannot tell them apart.
    UseVirtualClock(5000);
    rec.Clear();
    for (int vk : { 'A', 'R', 'T', 'S' }) {
        InputKey(vk, true);
        InputKey(vk, false);
    }
    Pump();
    UseRealClock();
    UnhookWindowsHookEx(keyHook);
    std::vector<WPARAM> keys;
    for (const Entry& e : rec.Entries())
        if (e.hwnd == top && e.message == WM_KEYDOWN)
            keys.push_back(e.wParam);
    // The hook's own loop went past the A, which is spent, and took the R; the outer loop
    // delivers neither again and loses neither T nor S.
    EXPECT_EQ(takenByHook, (std::vector<WPARAM> { 'R' }));
    EXPECT_EQ(keys, (std::vector<WPARAM> { 'T', 'S' }));
    // A's release still reached the key state, so A reads as up.
    EXPECT_GE(GetKeyState('A'), 0);
}

// A menu's keyboard hook runs the chosen command, which opens a modal dialog: the key that chose
// it must not reach the window that had the focus (a button, which would open the menu again)
// from the dialog's loop, nor once the hook returns, whether the hook swallows it or not. The
// keys typed into the dialog reach the dialog alone, and the key state stays in step.
TEST_F(InputTest, AKeyWhoseHookOpensADialogReachesNoOtherWindow)
{
    // Runs once with a hook that swallows the Return and once with one that passes it on; windows
    // are made and destroyed in each pass.
    for (const bool swallow : { true, false }) {
        SCOPED_TRACE(swallow ? "the hook swallows the key" : "the hook passes the key on");
        HWND main = Top(0, 0, 200, 200, WS_POPUP | WS_VISIBLE);
        HWND button = Child(main, 10, 10, 80, 20);
        SetActiveWindow(main);
        SetFocus(button);
        // Statics, because the captureless lambda cannot hold references to locals.
        static HWND dialog;
        static bool hookSwallows;
        static bool inDialog;
        static std::vector<WPARAM> hookedWhileInDialog;
        dialog = HWND();
        hookSwallows = swallow;
        inDialog = false;
        hookedWhileInDialog.clear();
        keyHook = SetWindowsHookEx(
            WH_KEYBOARD,
            [](int code, WPARAM wp, LPARAM lp) -> LRESULT {
                const bool down = !(lp & (1u << 31));
                // Records every key the hooks see while the dialog loop runs, to count the
                // Return's release below.
                if (inDialog && code == HC_ACTION)
                    hookedWhileInDialog.push_back(wp);
                // Only a Return press outside the dialog opens it; releases, other keys and nested
                // calls pass straight on.
                if (code != HC_ACTION || wp != VK_RETURN || !down || inDialog)
                    return CallNextHookEx(keyHook, code, wp, lp);
                // The dialog's modal loop, as ShowModal runs it: the owner disabled until Esc.
                inDialog = true;
                // The focus is the button, so its parent main becomes the disabled owner.
                HWND owner = GetParent(GetFocus());
                EnableWindow(owner, FALSE);
                SetActiveWindow(dialog);
                SetFocus(dialog);
                MSG m;
                // Runs until Escape's key-down reaches the dialog and hides it.
                while (IsWindowVisible(dialog) && GetMessage(&m, HWND(), 0, 0)) {
                    TranslateMessage(&m);
                    DispatchMessage(&m);
                    if (m.hwnd == dialog && m.message == WM_KEYDOWN && m.wParam == VK_ESCAPE)
                        ShowWindow(dialog, SW_HIDE);
                }
                EnableWindow(owner, TRUE);
                SetActiveWindow(owner);
                inDialog = false;
                return hookSwallows ? 1 : CallNextHookEx(keyHook, code, wp, lp);
            },
            HINSTANCE(), GetCurrentThreadId());
        // The dialog is made after the hook, so main and button have to be activated and focused
        // again.
        dialog = Top(50, 50, 100, 100, WS_POPUP | WS_VISIBLE);
        SetActiveWindow(main);
        SetFocus(button);
        rec.Clear();
        std::vector<WPARAM> keysElsewhere;
        // Return opens the dialog, R is typed into it, and Escape closes it.
        for (const int vk : { int(VK_RETURN), int('R'), int(VK_ESCAPE) }) {
            InputKey(vk, true);
            InputKey(vk, false);
        }
        Pump();
        UnhookWindowsHookEx(keyHook);
        // Escape's release comes after the dialog has gone: it reaches the button, as it should.
        std::vector<WPARAM> toButton, toDialog;
        for (const Entry& e : rec.Entries())
            if (e.message == WM_KEYDOWN || e.message == WM_CHAR)
                (e.hwnd == dialog ? toDialog : e.hwnd == button ? toButton : keysElsewhere).push_back(e.wParam);
        EXPECT_EQ(toButton, (std::vector<WPARAM> {}));
        // R gives its key-down and the char 'r'; Escape gives its key-down and its char.
        EXPECT_EQ(toDialog, (std::vector<WPARAM> { 'R', 'r', VK_ESCAPE, 0x1B }));
        EXPECT_EQ(keysElsewhere, (std::vector<WPARAM> {}));
        // The dialog's own keys still pass its hooks; the Return's release too, once.
        EXPECT_EQ(std::count(hookedWhileInDialog.begin(), hookedWhileInDialog.end(), WPARAM(VK_RETURN)), 1);
        EXPECT_GE(GetKeyState(VK_RETURN), 0) << "Return is up";
        MSG left;
        // No key may be left queued once the loop has run.
        EXPECT_FALSE(PeekMessage(&left, HWND(), 0, 0, PM_NOREMOVE)) << "nothing left queued";
        DestroyWindow(dialog);
        DestroyWindow(main);
    }
}

// A key is looked at by a peek while a button has the focus, then a modal box disables the
// button's window and takes the focus: the key goes where the focus is when it is taken, the box,
// and runs nothing in the disabled window. A focus left inside a disabled window gets no key.
TEST_F(InputTest, AKeyGoesToTheFocusOfWhenItIsTakenAndNeverIntoADisabledWindow)
{
    HWND main = Top(0, 0, 200, 200, WS_POPUP | WS_VISIBLE);
    HWND button = Child(main, 10, 10, 80, 20);
    SetActiveWindow(main);
    SetFocus(button);
    // Return is pressed and peeked while the button has the focus, so the peek reports the button
    // as its target.
    InputKey(VK_RETURN, true);
    MSG m;
    ASSERT_TRUE(PeekMessage(&m, HWND(), 0, 0, PM_NOREMOVE));
    ASSERT_EQ(m.hwnd, button);
    // main is disabled before the box exists; the box is made owned by main and takes the focus.
    EnableWindow(main, FALSE);
    HWND box = Top(50, 50, 100, 100, WS_POPUP | WS_VISIBLE, 0, main);
    SetActiveWindow(box);
    SetFocus(box);
    rec.Clear();
    InputKey(VK_RETURN, false);
    Pump();
    // The peeked Return reaches neither the button nor main. The box gets both its down and up.
    EXPECT_EQ(rec.Messages(button), (std::vector<UINT> {}));
    EXPECT_EQ(rec.Messages(main), (std::vector<UINT> {}));
    std::vector<std::pair<UINT, WPARAM>> toBox;
    for (const Entry& e : rec.Entries())
        if (e.hwnd == box && (e.message == WM_KEYDOWN || e.message == WM_KEYUP))
            toBox.push_back({ e.message, e.wParam });
    EXPECT_EQ(toBox, (std::vector<std::pair<UINT, WPARAM>> { { WM_KEYDOWN, VK_RETURN }, { WM_KEYUP, VK_RETURN } }));

    // The box goes and leaves the focus in the window it disabled, which stays disabled.
    DestroyWindow(box);
    // The focus is set while main is still enabled and only then is main disabled, leaving it on
    // the button.
    SetFocus(button);
    EnableWindow(main, FALSE);
    ASSERT_EQ(GetFocus(), button);
    rec.Clear();
    // A key typed into a disabled window delivers nothing, yet the key state below still records
    // its release.
    InputKey('N', true);
    InputKey('N', false);
    Pump();
    EXPECT_EQ(rec.Messages(button), (std::vector<UINT> {}));
    EXPECT_GE(GetKeyState('N'), 0) << "the key state still follows the key";
}

// Alt+O closes a dialog on the key-down; O and Alt come up while no window is active yet, and
// Shift goes down. The window activated next gets Esc as a plain key and the keys as they are.
TEST_F(InputTest, KeysThatComeWhileNoWindowIsActiveStillReachTheThreadKeyState)
{
    HWND dialog = Top(0, 0, 100, 100, WS_POPUP | WS_VISIBLE);
    SetActiveWindow(dialog);
    // Alt and O go down while the dialog is active.
    InputKey(VK_MENU, true);
    InputKey('O', true);
    Pump();
    ASSERT_LT(GetKeyState(VK_MENU), 0);
    // Destroying the only window leaves neither an active window nor a focus, which the next keys
    // rely on.
    DestroyWindow(dialog);
    ASSERT_FALSE(GetActiveWindow());
    ASSERT_FALSE(GetFocus());
    // These releases and the Shift press reach no window but must still update the thread's key
    // state.
    InputKey('O', false);
    InputKey(VK_MENU, false);
    InputKey(VK_SHIFT, true);
    Pump();
    HWND next = Top(0, 0, 100, 100, WS_POPUP | WS_VISIBLE);
    SetActiveWindow(next);
    SetFocus(next);
    rec.Clear();
    InputKey(VK_ESCAPE, true);
    Pump();
    EXPECT_GE(GetKeyState(VK_MENU), 0);
    EXPECT_GE(GetKeyState('O'), 0);
    EXPECT_LT(GetKeyState(VK_SHIFT), 0);
    std::vector<UINT> escape;
    for (const Entry& e : rec.Entries())
        if (e.hwnd == next && (e.message == WM_KEYDOWN || e.message == WM_SYSKEYDOWN)) {
            escape.push_back(e.message);
            // Bit 29 of lParam is the Alt context flag; Alt is up, so it must be clear.
            EXPECT_FALSE(static_cast<DWORD>(e.lParam) & (1u << 29)) << "no Alt in the key data";
        }
    // With Alt up, Escape arrives as a plain WM_KEYDOWN and not WM_SYSKEYDOWN.
    EXPECT_EQ(escape, (std::vector<UINT> { WM_KEYDOWN }));
    // Releases Escape and Shift so no key stays down for the tests after this one.
    InputKey(VK_ESCAPE, false);
    InputKey(VK_SHIFT, false);
    Pump();
}

TEST_F(InputTest, MouseLeaveIsPostedOnceWhenThePointerLeaves)
{
    HWND top = Top(0, 0, 200, 200, WS_POPUP | WS_VISIBLE);
    HWND a = Child(top, 0, 0, 50, 50);
    // The pointer is put inside a first, so tracking starts without an immediate leave.
    InputMouseMove({ 10, 10 });
    Pump();
    TRACKMOUSEEVENT tme;
    tme.dwFlags = TME_LEAVE;
    tme.hwndTrack = a;
    ASSERT_TRUE(TrackMouseEvent(&tme));
    TRACKMOUSEEVENT q;
    // TME_QUERY fills in the window now being tracked.
    q.dwFlags = TME_QUERY;
    TrackMouseEvent(&q);
    EXPECT_EQ(q.hwndTrack, a);
    rec.Clear();
    // The first move stays in a; the next two leave it. Only one WM_MOUSELEAVE is posted, because
    // tracking ends once it is sent.
    InputMouseMove({ 20, 20 });
    InputMouseMove({ 100, 100 });
    InputMouseMove({ 110, 100 });
    Pump();
    const auto ms = rec.Messages(a);
    EXPECT_EQ(std::count(ms.begin(), ms.end(), WM_MOUSELEAVE), 1);

    // Tracking a window the pointer is not over answers at once.
    rec.Clear();
    // The pointer is at 110,100, outside a, so the fresh request answers at once.
    tme.hwndTrack = a;
    TrackMouseEvent(&tme);
    Pump();
    const auto again = rec.Messages(a);
    EXPECT_EQ(std::count(again.begin(), again.end(), WM_MOUSELEAVE), 1);
}

TEST_F(InputTest, DragDetectWatchesTheQueue)
{
    HWND top = Top(0, 0, 200, 200, WS_POPUP | WS_VISIBLE);
    // Both moves are queued before the call. 60,50 is ten pixels from the start, enough for
    // DragDetect to see a drag and release its capture.
    InputMouseMove({ 52, 51 });
    InputMouseMove({ 60, 50 });
    EXPECT_TRUE(DragDetect(top, { 50, 50 }));
    EXPECT_EQ(GetCapture(), HWND());
    // A move to 51,50 stays near the start, and the button-up then ends detection with false.
    InputMouseMove({ 51, 50 });
    InputMouseButton(MouseButton::Left, false, { 51, 50 });
    EXPECT_FALSE(DragDetect(top, { 50, 50 })) << "released inside the drag rectangle";
}

TEST_F(InputTest, CaretIsKeptAsStateAndDiesWithItsWindow)
{
    HWND top = Top(0, 0, 100, 100, WS_POPUP | WS_VISIBLE);
    // An empty bitmap, with width 1 and height 13.
    ASSERT_TRUE(CreateCaret(top, HBITMAP(), 1, 13));
    EXPECT_FALSE(GetCaretState().visible) << "a new caret is hidden";
    ShowCaret(top);
    SetCaretPos(5, 6);
    EXPECT_TRUE(GetCaretState().visible);
    // Hides nest: two hides need two shows, so after one show the caret is still hidden.
    HideCaret(top);
    HideCaret(top);
    ShowCaret(top);
    EXPECT_FALSE(GetCaretState().visible) << "hides nest";
    ShowCaret(top);
    EXPECT_EQ(GetCaretState().pos, (POINT { 5, 6 }));
    // Destroying the owner window clears the caret's window.
    DestroyWindow(top);
    EXPECT_FALSE(GetCaretState().hwnd);
}

TEST_F(InputTest, SoundsAreRecorded)
{
    // Three calls, three events, in call order; the PlaySound with no name is recorded too.
    MessageBeep(MB_ICONEXCLAMATION);
    PlaySound("MenuPopup", HMODULE(), SND_ALIAS | SND_ASYNC | SND_NODEFAULT | SND_NOWAIT);
    PlaySound(nullptr, HMODULE(), 0);
    const auto s = TakeSoundEvents();
    ASSERT_EQ(s.size(), 3u);
    EXPECT_EQ(s[0].type, MB_ICONEXCLAMATION);
    EXPECT_EQ(s[1].name, "MenuPopup");
    EXPECT_EQ(s[1].flags & SND_ALIAS, SND_ALIAS);
    EXPECT_EQ(s[2].name, "");
    EXPECT_TRUE(TakeSoundEvents().empty());
}

TEST_F(InputTest, OnlyTheLastSoundsAreKeptWhenNobodyTakesThem)
{
    // The running program never takes its sounds: a day of beeps must not pile up.
    const DWORD count = 10 * kKeptSoundEvents + 3;
    for (DWORD i = 0; i < count; ++i)
        Beep(100 + i, 1);
    const auto s = TakeSoundEvents();
    ASSERT_EQ(s.size(), kKeptSoundEvents);
    EXPECT_EQ(s.front().type, 100 + count - kKeptSoundEvents) << "the oldest kept";
    EXPECT_EQ(s.back().type, 100 + count - 1) << "the newest";
    EXPECT_TRUE(TakeSoundEvents().empty());
}

TEST_F(InputTest, F1AsksForHelpOnTheFocusedWindowAndTheRequestGoesUp)
{
    HWND owner = Top(300, 0, 100, 100, WS_POPUP | WS_VISIBLE);
    // top is owned by owner, so help requests can climb from top to owner.
    HWND top = Top(0, 0, 200, 200, WS_POPUP | WS_VISIBLE, 0, owner);
    HWND edit = Child(top, 10, 10, 50, 20);
    // The control id set here comes back as iCtrlId.
    SetWindowLong(edit, GWL_ID, 42);
    SetFocus(edit);
    HELPINFO seen {};
    std::vector<HWND> asked;
    auto record = [&](HWND h, UINT m, WPARAM, LPARAM l) -> std::optional<LRESULT> {
        if (m == WM_HELP) {
            asked.push_back(h);
            if (h == edit)
                seen = *reinterpret_cast<const HELPINFO*>(l);
        }
        return std::nullopt;
    };
    rec.SetHandler(edit, record);
    rec.SetHandler(top, record);
    rec.SetHandler(owner, record);
    // The pointer position at 20,15 is reported as MousePos.
    InputMouseMove({ 20, 15 });
    InputKey(VK_F1, true);
    InputKey(VK_F1, false);
    Pump();
    // Each handler returns nullopt, so default handling passes WM_HELP from edit to its parent top
    // and then to top's owner.
    EXPECT_EQ(asked, (std::vector<HWND> { edit, top, owner }));
    EXPECT_EQ(seen.cbSize, sizeof(HELPINFO));
    EXPECT_EQ(seen.iContextType, HELPINFO_WINDOW);
    EXPECT_EQ(seen.hItemHandle, edit);
    EXPECT_EQ(seen.iCtrlId, 42);
    EXPECT_EQ(seen.MousePos.x, 20);
    EXPECT_EQ(seen.MousePos.y, 15);

    // A window that answers keeps the request; other keys ask nothing.
    asked.clear();
    // top now answers 1, so the request stops there and owner is not asked; F2 asks no one.
    rec.SetHandler(top, [&](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (m != WM_HELP)
            return std::nullopt;
        asked.push_back(h);
        return 1;
    });
    InputKey(VK_F1, true);
    InputKey(VK_F1, false);
    InputKey(VK_F2, true);
    InputKey(VK_F2, false);
    Pump();
    EXPECT_EQ(asked, (std::vector<HWND> { edit, top }));
    // The handlers capture locals by reference, so they are removed before those locals go out of
    // scope.
    rec.SetHandler(edit, {});
    rec.SetHandler(top, {});
    rec.SetHandler(owner, {});
}
