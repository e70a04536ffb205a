/*
 * Tests the X11 display backend against a private Xvfb server. Windows made through the window
 * system calls must appear on the server as the headless display would compose them. Events the
 * server injects, such as clicks, keys, focus changes, moves, window manager requests and
 * clipboard requests, must come back as window messages and state. Most tests share one server per
 * suite, attach a new X11Display in SetUp, and park the pointer in the bottom-right corner in
 * TearDown. X requests and events are asynchronous, so tests pump and sync (Settle, PumpUntil)
 * before reading pixels or messages. The last tests check the key translation on its own, without
 * a server.
 */
#include "platform/display/x11/X11Display.h"
#include "platform/display/x11/X11Keys.h"

#include "platform/display/headless/HeadlessDisplay.h"
#include "platform/gdi/Bitmap.h"
#include "platform/gdi/Brush.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/Draw.h"
#include "platform/gdi/Icon.h"
#include "platform/gdi/Regions.h"
#include "platform/win/Clipboard.h"
#include "platform/win/Hooks.h"
#include "platform/base/Kernel.h"
#include "platform/win/Input.h"
#include "platform/win/Layered.h"
#include "platform/base/Monitors.h"
#include "platform/win/Paint.h"
#include "platform/base/SysColors.h"
#include "platform/base/VirtualKeys.h"
#include "platform/win/WindowSystemInit.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/Utf8.h"
#include "tests/platform/win/WinTestSupport.h"
#include "tests/support/x11/TinyWindowManager.h"
#include "tests/support/x11/XvfbServer.h"

#include <X11/Xlib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <clocale>
#include <functional>
#include <thread>
#include <unistd.h>

using namespace win;
using namespace wintest;
using testsupport::TinyWindowManager;
using testsupport::XvfbServer;
using win::x11::X11Display;

namespace {

// The size of the shared server's screen. TearDown and several tests derive positions from it.
constexpr SIZE kScreen { 640, 480 };

class X11Test : public WindowTest {
protected:
    static void SetUpTestSuite()
    {
        // The server starts once for the whole suite. If Xvfb is missing, `server` stays null and
        // every test skips in SetUp.
        if (XvfbServer::Available())
            server = XvfbServer::Start(kScreen).release();
    }
    static void TearDownTestSuite()
    {
        delete server;
        server = nullptr;
    }

    void SetUp() override
    {
        if (!server)
            GTEST_SKIP() << "Xvfb is not installed: the X11 display is tested on a private Xvfb server.";
        WindowTest::SetUp();
        // SharedMemory() chooses the transport for pixels, and the parameterised pixel tests
        // override it.
        display = std::make_unique<X11Display>(server->Name().c_str(), SharedMemory());
        display->Attach();
    }
    void TearDown() override
    {
        // A skipped test set nothing up.
        if (!server)
            return;
        // The backend is cleared before the display is freed, so the window system never points at
        // a destroyed display.
        WindowTest::TearDown();
        SetDisplayBackend(nullptr);
        display.reset();
        ResetEnvironment();
        // Leave the pointer where no later window will be.
        server->MoveTo({ kScreen.cx - 1, kScreen.cy - 1 });
    }
    // Overridden by X11PixelTest so that its tests run once with shared memory and once with plain
    // requests.
    virtual bool SharedMemory() const { return true; }

    // A top-level window that fills its client area with one colour and a smaller square of another.
    HWND Painted(int x, int y, int w, int h, COLORREF back, COLORREF square, DWORD style = WS_POPUP,
        DWORD ex = 0, HWND owner = HWND())
    {
        // The inner square covers client (10,10) to (30,25), and the rest of the client area gets
        // `back`.
        HWND hwnd = Top(x, y, w, h, style, ex, owner);
        rec.SetHandler(hwnd, [back, square](HWND hh, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
            if (m != WM_PAINT)
                return std::nullopt;
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(hh, &ps);
            RECT client;
            GetClientRect(hh, &client);
            HBRUSH b = CreateSolidBrush(back);
            FillRect(dc, &client, b);
            DeleteObject(b);
            const RECT inner { 10, 10, 30, 25 };
            HBRUSH s = CreateSolidBrush(square);
            FillRect(dc, &inner, s);
            DeleteObject(s);
            EndPaint(hh, &ps);
            return 0;
        });
        // Showing, updating and settling before returning means the painted pixels are already on
        // the server.
        ShowWindow(hwnd, SW_SHOWNA);
        UpdateWindow(hwnd);
        Settle();
        return hwnd;
    }

    // Runs the message loop until the server has handled everything and the events came back.
    void Settle()
    {
        for (int i = 0; i < 5; ++i) {
            Pump();
            display->Sync();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        Pump();
    }

    // Pumps until `done` holds. It returns false once `ms` milliseconds pass, 3000 by default,
    // without `done` becoming true.
    template<class F> bool PumpUntil(F done, int ms = 3000)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            Pump();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }

    bool Received(HWND hwnd, UINT message)
    {
        // Checks whether `hwnd` has received `message` at any point since the recorder was last
        // cleared.
        const auto m = rec.Messages(hwnd);
        return std::find(m.begin(), m.end(), message) != m.end();
    }

    static XvfbServer* server;
    std::unique_ptr<X11Display> display;
};

// The suite's shared server is null until SetUpTestSuite starts one.
XvfbServer* X11Test::server = nullptr;

// The parameter is true for shared memory and false for plain requests. UsesSharedMemory is
// checked against it in the first pixel test.
class X11PixelTest : public X11Test, public ::testing::WithParamInterface<bool> {
protected:
    bool SharedMemory() const override { return GetParam(); }
};

} // namespace

TEST_P(X11PixelTest, TheScreenShowsWhatTheHeadlessDisplayComposesForTheSameWindows)
{
    // The framed window gets the WS_OVERLAPPEDWINDOW frame, so its frame pixels fall inside the
    // rectangle compared below too.
    HWND framed = Painted(40, 30, 220, 160, RGB(200, 30, 40), RGB(10, 200, 90), WS_OVERLAPPEDWINDOW);
    HWND popup = Painted(180, 120, 150, 90, RGB(20, 60, 220), RGB(250, 240, 10));
    ASSERT_TRUE(framed && popup);
    EXPECT_EQ(display->UsesSharedMemory(), GetParam());
    auto onX = server->Screenshot();

    // The same windows, presented again to a display in memory.
    headless::HeadlessDisplay memory(kScreen);
    // Setting the in-memory display as the backend presents the same windows to it. The X11
    // display is set back before `memory` goes out of scope.
    SetDisplayBackend(&memory);
    auto composed = memory.Snapshot();
    SetDisplayBackend(display.get());

    int compared = 0, differing = 0;
    for (HWND h : { framed, popup }) {
        RECT r;
        GetWindowRect(h, &r);
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) {
                ++compared;
                // Only RGB is compared, since the top byte may differ between the two displays.
                if ((onX->At(x, y) & 0xFFFFFF) != (composed->At(x, y) & 0xFFFFFF))
                    ++differing;
            }
    }
    EXPECT_EQ(differing, 0) << "of " << compared << " pixels";
    // Row 180 at x = 150 and x = 155 lies inside the framed window, clear of its square, so both
    // points must show the same colour.
    EXPECT_EQ(server->PixelAt({ 40 + 220 / 2, 30 + 150 }), server->PixelAt({ 45 + 220 / 2, 30 + 150 }));
    // (200,135) is inside the pop-up's square, which covers 190..210 by 130..145 on screen, over
    // the framed window.
    EXPECT_EQ(server->PixelAt({ 180 + 20, 120 + 15 }), RGB(250, 240, 10)) << "the pop-up is in front";
}

TEST_P(X11PixelTest, OnlyTheDamagedRectangleIsPushed)
{
    HWND hwnd = Painted(50, 50, 100, 80, RGB(0, 0, 255), RGB(0, 255, 0));
    // (130,110) is client (80,60), in the blue area and outside the square.
    ASSERT_EQ(server->PixelAt({ 50 + 80, 50 + 60 }), RGB(0, 0, 255));
    // Pixels changed behind the window system's back show only where a present covers them.
    auto pixels = GetTopLevelPixels(hwnd);
    ASSERT_TRUE(pixels);
    // The window's pixels are made white without going through the window system, so only explicit
    // presents can carry them to the server.
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 100; ++x)
            pixels->At(x, y) = 0xFFFFFFFFu;
    // Only the 0..20 by 0..20 damage is pushed: (55,55) turns white and (130,110) stays blue.
    display->Present(hwnd, pixels, RECT { 0, 0, 20, 20 });
    display->Sync();
    EXPECT_EQ(server->PixelAt({ 50 + 5, 50 + 5 }), RGB(255, 255, 255));
    EXPECT_EQ(server->PixelAt({ 50 + 80, 50 + 60 }), RGB(0, 0, 255)) << "outside the damage";
    // A rectangle beyond the window is clipped to 0..100 by 0..80, so the whole window turns
    // white.
    display->Present(hwnd, pixels, RECT { -10, -10, 500, 500 }); // clipped to the window
    display->Sync();
    EXPECT_EQ(server->PixelAt({ 50 + 80, 50 + 60 }), RGB(255, 255, 255));
}

TEST_P(X11PixelTest, WhatTheServerLostIsSentAgainThoughTheWindowRepaintsItUnchanged)
{
    HWND hwnd = Painted(50, 50, 100, 80, RGB(0, 0, 255), RGB(0, 255, 0));
    ASSERT_EQ(server->PixelAt({ 50 + 80, 50 + 60 }), RGB(0, 0, 255));
    // Another client's window covers ours and goes: the server keeps its red where ours lay
    // until we push those pixels again.
    Display* other = XOpenDisplay(server->Name().c_str());
    ASSERT_TRUE(other);
    XSetWindowAttributes a {};
    // Override-redirect and a red background make the cover appear at once over our window and
    // leave red behind when it unmaps.
    a.override_redirect = True;
    a.background_pixel = 0xFF0000;
    const Window cover = XCreateWindow(other, DefaultRootWindow(other), 40, 40, 200, 200, 0, CopyFromParent,
        InputOutput, CopyFromParent, CWOverrideRedirect | CWBackPixel, &a);
    XMapRaised(other, cover);
    XSync(other, False);
    XUnmapWindow(other, cover);
    XSync(other, False);
    XCloseDisplay(other);
    // A repaint that draws the same pixels, pushed before the exposure is read.
    auto pixels = GetTopLevelPixels(hwnd);
    ASSERT_TRUE(pixels);
    // The present carries the same pixels the window already had. The display must still send the
    // area the server lost, even though nothing changed on our side.
    display->Present(hwnd, pixels, pixels->Bounds());
    display->Sync();
    // Settle lets the exposure events from the unmapping be handled.
    Settle();
    EXPECT_EQ(server->PixelAt({ 50 + 80, 50 + 60 }), RGB(0, 0, 255));
    // (65,65) is client (15,15), inside the green square.
    EXPECT_EQ(server->PixelAt({ 50 + 15, 50 + 15 }), RGB(0, 255, 0));
}

INSTANTIATE_TEST_SUITE_P(Transport, X11PixelTest, ::testing::Values(true, false),
    [](const auto& info) { return info.param ? std::string("SharedMemory") : std::string("PlainRequests"); });

TEST_F(X11Test, APopUpIsAnOverrideRedirectWindowAboveItsOwnerAtItsScreenPosition)
{
    HWND owner = Painted(60, 60, 300, 200, RGB(0, 128, 0), RGB(0, 128, 0), WS_OVERLAPPEDWINDOW);
    HWND popup = Painted(150, 140, 80, 50, RGB(255, 255, 0), RGB(255, 255, 0), WS_POPUP,
        WS_EX_TOOLWINDOW | WS_EX_TOPMOST, owner);
    // The pop-up is placed directly on the server, while the framed owner is left to a window
    // manager.
    EXPECT_TRUE(server->IsOverrideRedirect(display->XWindowOf(popup)));
    EXPECT_FALSE(server->IsOverrideRedirect(display->XWindowOf(owner)));
    // The owner comes to the front of its band; the topmost pop-up stays over it.
    SetWindowPos(owner, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    Settle();
    // The pop-up covers 150..229 by 140..189. These four checks pin its two corners and the pixels
    // just outside them.
    EXPECT_EQ(server->PixelAt({ 150, 140 }), RGB(255, 255, 0)) << "the pop-up's top left corner";
    EXPECT_EQ(server->PixelAt({ 229, 189 }), RGB(255, 255, 0)) << "its bottom right corner";
    EXPECT_NE(server->PixelAt({ 149, 139 }), RGB(255, 255, 0));
    EXPECT_NE(server->PixelAt({ 230, 190 }), RGB(255, 255, 0));
    // Moved and hidden as the window system says.
    SetWindowPos(popup, HWND(), 300, 100, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    Settle();
    EXPECT_EQ(server->PixelAt({ 300, 100 }), RGB(255, 255, 0));
    EXPECT_NE(server->PixelAt({ 150, 140 }), RGB(255, 255, 0));
    ShowWindow(popup, SW_HIDE);
    Settle();
    EXPECT_NE(server->PixelAt({ 300, 100 }), RGB(255, 255, 0));
}

TEST_F(X11Test, AWindowRegionCutsTheXWindow)
{
    HWND hwnd = Painted(100, 100, 100, 100, RGB(255, 0, 0), RGB(255, 0, 0));
    // (10,10) is outside the window, so it shows the desktop as the server draws it.
    const COLORREF desktop = server->PixelAt({ 10, 10 });
    // The region 0..50 in window coordinates is 100..150 on screen: (110,110) is inside and
    // (180,180) is outside.
    SetWindowRgn(hwnd, CreateRectRgn(0, 0, 50, 50), TRUE);
    Settle();
    EXPECT_EQ(server->PixelAt({ 110, 110 }), RGB(255, 0, 0));
    EXPECT_EQ(server->PixelAt({ 180, 180 }), desktop) << "outside the region the screen shows through";
    // A null region removes the shape again, so the whole window shows.
    SetWindowRgn(hwnd, HRGN(), TRUE);
    Settle();
    EXPECT_EQ(server->PixelAt({ 180, 180 }), RGB(255, 0, 0));
}

TEST_F(X11Test, ASyntheticClickReachesTheWindowAsButtonMessages)
{
    HWND hwnd = Painted(100, 80, 200, 150, RGB(128, 128, 128), RGB(0, 0, 0));
    rec.Clear();
    // Screen (137,101) is client (37,21) of the frameless pop-up at (100,80).
    server->Click({ 100 + 37, 80 + 21 });
    ASSERT_TRUE(PumpUntil([&] { return Received(hwnd, WM_LBUTTONUP); }));
    bool down = false;
    for (const Entry& e : rec.Entries())
        if (e.hwnd == hwnd && e.message == WM_LBUTTONDOWN) {
            down = true;
            EXPECT_EQ(LOWORD(e.lParam), 37);
            EXPECT_EQ(HIWORD(e.lParam), 21);
        }
    EXPECT_TRUE(down);
    EXPECT_EQ(GetActiveWindow(), hwnd) << "the click activated the window";

    rec.Clear();
    // X buttons 3 and 5 are the right button and a wheel step. They must arrive as WM_RBUTTONUP
    // and WM_MOUSEWHEEL.
    server->Click({ 100 + 50, 80 + 50 }, 3);
    server->Click({ 100 + 50, 80 + 50 }, 5);
    EXPECT_TRUE(PumpUntil([&] { return Received(hwnd, WM_RBUTTONUP) && Received(hwnd, WM_MOUSEWHEEL); }));
}

TEST_F(X11Test, KeysArriveAsKeyDownAndCharacters)
{
    HWND hwnd = Painted(100, 80, 200, 150, RGB(128, 128, 128), RGB(0, 0, 0));
    SetActiveWindow(hwnd);
    SetFocus(hwnd);
    // With no window manager the keyboard follows the pointer.
    server->MoveTo({ 150, 120 });
    Settle();
    rec.Clear();
    // Three taps and a held Shift: a, Shift with 1, then the Left arrow.
    server->PressKey("a");
    server->KeyDown("Shift_L");
    server->PressKey("1");
    server->KeyUp("Shift_L");
    server->PressKey("Left");
    ASSERT_TRUE(PumpUntil([&] {
        const auto m = rec.Messages(hwnd);
        // Four key-ups: a, 1, Shift and Left.
        return std::count(m.begin(), m.end(), WM_KEYUP) >= 4;
    }));
    std::vector<WPARAM> downs, chars;
    for (const Entry& e : rec.Entries()) {
        if (e.hwnd != hwnd)
            continue;
        if (e.message == WM_KEYDOWN)
            downs.push_back(e.wParam);
        if (e.message == WM_CHAR)
            chars.push_back(e.wParam);
    }
    // Shift goes down once even though it is held across the 1 key.
    EXPECT_EQ(downs, (std::vector<WPARAM> { 'A', VK_SHIFT, '1', VK_LEFT }));
    // Left gives no character, and Shift turns 1 into '!'.
    EXPECT_EQ(chars, (std::vector<WPARAM> { 'a', '!' }));
}

// A thread that takes events may wait inside one of their actions (activation is done on the
// window's own thread), and takes the events that come meanwhile: keys typed after still reach
// the queue after the ones taken before.
TEST_F(X11Test, KeysKeepTheirOrderWhileAnEarlierEventWaitsForAnotherThread)
{
    HWND hwnd = Painted(100, 80, 200, 150, RGB(128, 128, 128), RGB(0, 0, 0));
    SetActiveWindow(hwnd);
    SetFocus(hwnd);
    // A window of another thread that is busy for a while: the X focus moving to it waits for it.
    std::atomic<unsigned long> otherX { 0 };
    std::atomic<bool> serve { false }, stop { false };
    std::thread owner([&] {
        HWND other = Top(320, 80, 100, 100, WS_POPUP);
        ShowWindow(other, SW_SHOWNA);
        EnableWindow(other, FALSE);
        MSG m;
        // The other thread pumps once, so its window is shown, and then stops pumping until
        // `serve`. The X focus moving to its window must wait for it in the meantime.
        while (PeekMessage(&m, HWND(), 0, 0, PM_REMOVE))
            DispatchMessage(&m);
        display->Sync();
        otherX = display->XWindowOf(other);
        while (!serve)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        while (!stop) {
            while (PeekMessage(&m, HWND(), 0, 0, PM_REMOVE))
                DispatchMessage(&m);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        DestroyWindow(other);
    });
    while (!otherX)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    server->MoveTo({ 150, 120 });
    Settle();
    rec.Clear();
    // The focus is sent to the busy thread's window before 'a' is typed. The 'a' event is then
    // taken while that focus change still waits.
    server->FocusWindow(otherX);
    server->PressKey("a");
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // Typed while this thread waits for the other one.
    std::thread typist([&] {
        // 'b' comes 300 ms later, and `serve` is set 300 ms after that, so 'b' arrives while the
        // other thread still pumps nothing.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        server->PressKey("b");
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        serve = true;
    });
    // Two key-ups, for a and for b, mean both keys reached hwnd.
    const bool both = PumpUntil([&] {
        const auto m = rec.Messages(hwnd);
        return std::count(m.begin(), m.end(), WM_KEYUP) >= 2;
    });
    typist.join();
    // The owner thread is stopped only after typist has finished, so `serve` is already set and
    // its loop can end.
    stop = true;
    owner.join();
    // The X focus is moved off the destroyed window, and Settle lets that be handled before the
    // next test.
    server->FocusWindow(0);
    Settle();
    std::vector<WPARAM> downs;
    ASSERT_TRUE(both);
    for (const Entry& e : rec.Entries())
        if (e.hwnd == hwnd && e.message == WM_KEYDOWN)
            downs.push_back(e.wParam);
    // 'a', taken before the wait, must come before 'b'.
    EXPECT_EQ(downs, (std::vector<WPARAM> { 'A', 'B' }));
}

TEST_F(X11Test, CharactersOfAnyLayoutDeadKeysAndComposeArriveAsCharacters)
{
    HWND hwnd = Painted(100, 80, 200, 150, RGB(128, 128, 128), RGB(0, 0, 0));
    SetActiveWindow(hwnd);
    SetFocus(hwnd);
    server->MoveTo({ 150, 120 });
    Settle();
    rec.Clear();
    // Eight presses give six characters, because each dead key joins with the key after it.
    server->PressKey("eacute");
    server->PressKey("EuroSign");
    server->PressKey("Greek_alpha");
    server->PressKey("dead_acute"); // with the next key, one character
    server->PressKey("e");
    server->PressKey("Cyrillic_zhe");
    server->PressKey("dead_caron"); // beyond Latin-1 too, in any locale of the program
    server->PressKey("s");
    ASSERT_TRUE(PumpUntil([&] {
        const auto m = rec.Messages(hwnd);
        return std::count(m.begin(), m.end(), WM_CHAR) >= 6;
    }));
    Settle();
    std::vector<WPARAM> chars;
    bool eDown = false;
    for (const Entry& e : rec.Entries()) {
        if (e.hwnd == hwnd && e.message == WM_CHAR)
            chars.push_back(e.wParam);
        eDown = eDown || (e.hwnd == hwnd && e.message == WM_KEYDOWN && e.wParam == 'E');
    }
    EXPECT_EQ(chars, (std::vector<WPARAM> { 0xE9, 0x20AC, 0x3B1, 0xE9, 0x436, 0x161 }));
    // The characters are made without changing the program's LC_CTYPE locale.
    EXPECT_STREQ(setlocale(LC_CTYPE, nullptr), "C") << "the program's locale is left as it was";
    // eDown records a WM_KEYDOWN for 'E', the key that ended the dead-key sequence.
    EXPECT_TRUE(eDown) << "the key that completed the sequence still comes as a key";

    // With Num Lock on, the keypad gives digits.
    rec.Clear();
    // Num Lock is turned on for KP_1 and off again. Its own messages are filtered out below, so
    // only KP_1's key-down and character remain.
    server->PressKey("Num_Lock");
    server->PressKey("KP_1");
    server->PressKey("Num_Lock");
    ASSERT_TRUE(PumpUntil([&] { return Received(hwnd, WM_CHAR); }));
    Settle();
    std::vector<std::pair<UINT, WPARAM>> keypad;
    for (const Entry& e : rec.Entries())
        if (e.hwnd == hwnd && (e.message == WM_KEYDOWN || e.message == WM_CHAR) && e.wParam != VK_NUMLOCK)
            keypad.push_back({ e.message, e.wParam });
    EXPECT_EQ(
        keypad, (std::vector<std::pair<UINT, WPARAM>> { { WM_KEYDOWN, VK_NUMPAD0 + 1 }, { WM_CHAR, '1' } }));
}

TEST_F(X11Test, AltGrIsControlWithTheRightAltSoThatItsCharactersAreNoMenuKeys)
{
    HWND hwnd = Painted(100, 80, 200, 150, RGB(128, 128, 128), RGB(0, 0, 0));
    SetActiveWindow(hwnd);
    SetFocus(hwnd);
    server->MoveTo({ 150, 120 });
    Settle();
    rec.Clear();
    server->KeyDown("ISO_Level3_Shift");
    // The AltGr key-down makes both VK_MENU and VK_CONTROL read as down (a negative GetKeyState),
    // and its release clears both.
    ASSERT_TRUE(PumpUntil([&] { return GetKeyState(VK_MENU) < 0; }));
    EXPECT_LT(GetKeyState(VK_CONTROL), 0);
    server->KeyUp("ISO_Level3_Shift");
    ASSERT_TRUE(PumpUntil([&] { return GetKeyState(VK_MENU) >= 0 && GetKeyState(VK_CONTROL) >= 0; }));
    // Because Control is down together with Alt, no WM_SYSKEYDOWN may be sent.
    for (const Entry& e : rec.Entries())
        EXPECT_NE(e.message, WM_SYSKEYDOWN) << "AltGr is no menu key";
}

TEST_F(X11Test, TheCloseBoxOfTheWindowManagerSendsClose)
{
    HWND hwnd = Painted(100, 80, 200, 150, RGB(128, 128, 128), RGB(0, 0, 0), WS_OVERLAPPEDWINDOW);
    // Returning 0 for WM_CLOSE keeps the window open, so IsWindow can still be checked after the
    // request.
    rec.SetHandler(hwnd, [](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (m == WM_CLOSE)
            return 0; // kept open: the program decides
        return std::nullopt;
    });
    rec.Clear();
    server->RequestClose(display->XWindowOf(hwnd));
    EXPECT_TRUE(PumpUntil([&] { return Received(hwnd, WM_CLOSE); }));
    EXPECT_TRUE(IsWindow(hwnd));
    // It came as the caption's close button does, as SC_CLOSE first.
    bool command = false;
    for (const Entry& e : rec.Entries()) {
        // The loop stops at the first WM_CLOSE, so `command` reflects the last WM_SYSCOMMAND
        // before it. The low four bits of wParam are masked off as SC_ values require.
        if (e.hwnd == hwnd && e.message == WM_SYSCOMMAND)
            command = (e.wParam & 0xFFF0) == SC_CLOSE;
        if (e.hwnd == hwnd && e.message == WM_CLOSE)
            break;
    }
    EXPECT_TRUE(command);
}

TEST_F(X11Test, AWindowDraggedByItsCaptionEndsWhereThePointerLeftIt)
{
    // The same drag, resize and close run once without a window manager and once with one. Each
    // round ends with the window destroyed.
    for (const bool withManager : { false, true }) {
        SCOPED_TRACE(withManager ? "with a window manager" : "without a window manager");
        std::unique_ptr<TinyWindowManager> wm;
        if (withManager)
            wm = std::make_unique<TinyWindowManager>(server->Name());
        HWND hwnd = Painted(100, 80, 200, 150, RGB(20, 160, 60), RGB(20, 160, 60), WS_OVERLAPPEDWINDOW);
        SetActiveWindow(hwnd);
        Settle();
        if (wm) {
            // With a window manager, the drag begins only after the manager has mapped the window.
            ASSERT_TRUE(PumpUntil([&] { return wm->IsMapped(display->XWindowOf(hwnd)); }));
        }
        // Grab the caption, left of the buttons, and drag in steps as a hand does.
        const POINT grab { 100 + 60, 80 + 12 };
        server->MoveTo(grab);
        Settle();
        server->ButtonDown(1);
        Settle();
        // Five steps of (20,10) end the pointer at (260,142), a move of (100,50), so the window's
        // left and top go from (100,80) to (200,130).
        for (int i = 1; i <= 5; ++i) {
            server->MoveTo({ grab.x + 20 * i, grab.y + 10 * i });
            Settle();
        }
        server->ButtonUp(1);
        EXPECT_TRUE(PumpUntil([&] {
            RECT r;
            GetWindowRect(hwnd, &r);
            return r.left == 200 && r.top == 130;
        }));
        Settle();
        EXPECT_TRUE(Received(hwnd, WM_ENTERSIZEMOVE));
        EXPECT_TRUE(Received(hwnd, WM_EXITSIZEMOVE));
        // Capture is released when the move ends.
        EXPECT_EQ(GetCapture(), HWND());
        // The server shows it there: the client area under the new place, the old place bare.
        EXPECT_EQ(server->PixelAt({ 200 + 100, 130 + 100 }), RGB(20, 160, 60));
        EXPECT_NE(server->PixelAt({ 100 + 10, 80 + 140 }), RGB(20, 160, 60));
        // Sized by its bottom right corner, then closed by the caption's close button.
        const POINT corner { 200 + 200 - 2, 130 + 150 - 2 };
        server->MoveTo(corner);
        Settle();
        server->ButtonDown(1);
        Settle();
        server->MoveTo({ corner.x + 60, corner.y + 40 });
        Settle();
        server->ButtonUp(1);
        EXPECT_TRUE(PumpUntil([&] {
            RECT r;
            GetWindowRect(hwnd, &r);
            return r.right == 460 && r.bottom == 320;
        }));
        Settle();
        // (440,300) lies in the part the resize added.
        EXPECT_EQ(server->PixelAt({ 440, 300 }), RGB(20, 160, 60));
        server->Click({ 460 - 4 - 2 - 8, 130 + 4 + 9 });
        EXPECT_TRUE(PumpUntil([&] { return !IsWindow(hwnd); })) << "closed by its close button";
        Settle();
        // Clearing the records keeps the first round's messages out of the second round's checks.
        rec.Clear();
    }
}

TEST_F(X11Test, CaptureGrabsThePointerSoThatAClickOutsideStillArrives)
{
    HWND hwnd = Painted(100, 80, 200, 150, RGB(128, 128, 128), RGB(0, 0, 0));
    // Capture makes the display grab the X pointer, so the click at (500,400), outside every
    // window, still reaches hwnd.
    SetCapture(hwnd);
    Settle();
    rec.Clear();
    server->Click({ 500, 400 });
    ASSERT_TRUE(PumpUntil([&] { return Received(hwnd, WM_LBUTTONDOWN); }));
    for (const Entry& e : rec.Entries())
        if (e.hwnd == hwnd && e.message == WM_LBUTTONDOWN) {
            // Coordinates are relative to the client origin (100,80), giving (400,320). The SHORT
            // casts keep points left of or above the window negative.
            EXPECT_EQ(static_cast<SHORT>(LOWORD(e.lParam)), 400);
            EXPECT_EQ(static_cast<SHORT>(HIWORD(e.lParam)), 320);
        }
    // Without the capture the grab ends: a click outside reaches no window.
    ReleaseCapture();
    Settle();
    rec.Clear();
    server->Click({ 500, 400 });
    Settle();
    EXPECT_FALSE(Received(hwnd, WM_LBUTTONDOWN));
}

// The presses the calling thread's mouse hooks saw.
struct HookedPress {
    UINT message;
    HWND hwnd;
    POINT pt;
    UINT hit;
};
// Global because RecordPresses is a plain hook function with no object to write to.
// X11MenuGrabTest clears it in SetUp.
std::vector<HookedPress> hookedPresses;

// Records only HC_ACTION button-downs of the three buttons, and always passes the call on to the
// next hook.
LRESULT RecordPresses(int code, WPARAM message, LPARAM lParam)
{
    if (code == HC_ACTION
        && (message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN)) {
        const auto* info = reinterpret_cast<const MOUSEHOOKSTRUCT*>(lParam);
        hookedPresses.push_back({ static_cast<UINT>(message), info->hwnd, info->pt, info->wHitTestCode });
    }
    return CallNextHookEx(HHOOK(), code, message, lParam);
}

// Another program on the same server, to see whether ours holds the pointer.
class OtherClient {
public:
    explicit OtherClient(const std::string& name)
        : dpy_(XOpenDisplay(name.c_str()))
    {
    }
    ~OtherClient()
    {
        if (dpy_)
            XCloseDisplay(dpy_);
    }
    OtherClient(const OtherClient&) = delete;
    OtherClient& operator=(const OtherClient&) = delete;

    // Takes the pointer if nobody holds it; keep: holds it until Release.
    bool Grab(bool keep = false)
    {
        const bool got = XGrabPointer(dpy_, DefaultRootWindow(dpy_), False, ButtonPressMask, GrabModeAsync,
                             GrabModeAsync, None, None, CurrentTime)
            == GrabSuccess;
        if (got && !keep)
            Release();
        return got;
    }
    void Release()
    {
        XUngrabPointer(dpy_, CurrentTime);
        // XSync makes sure the ungrab has reached the server before the next probe or click.
        XSync(dpy_, False);
    }
    bool Connected() const { return dpy_ != nullptr; }

private:
    Display* dpy_;
};

class X11MenuGrabTest : public X11Test {
protected:
    void SetUp() override
    {
        X11Test::SetUp();
        // When the base fixture skipped, there is no display, so no hook or window is made.
        if (IsSkipped())
            return;
        hookedPresses.clear();
        // The hook is installed for this thread only, so it sees the presses this thread's loop
        // dispatches.
        hook = SetWindowsHookEx(WH_MOUSE, &RecordPresses, HINSTANCE(), GetCurrentThreadId());
        form = Painted(40, 40, 240, 180, RGB(200, 200, 200), RGB(0, 0, 0));
    }
    void TearDown() override
    {
        if (hook)
            UnhookWindowsHookEx(hook);
        X11Test::TearDown();
    }
    // A menu as the toolbars make it: a pop-up that takes no activation, marked as a menu.
    HWND Menu()
    {
        const HWND menu = Painted(100, 100, 80, 60, RGB(255, 255, 255), RGB(0, 0, 255), WS_POPUP,
            WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, form);
        // SetMenuWindow tells the display that this pop-up is a menu. The tests check that the
        // display grabs the pointer while the menu is shown.
        display->SetMenuWindow(menu);
        Settle();
        return menu;
    }
    // Looks for a left press with no window and HTNOWHERE at exactly `p`, the form an outside
    // press takes.
    bool HookedOutside(POINT p)
    {
        for (const HookedPress& h : hookedPresses)
            if (h.message == WM_LBUTTONDOWN && !h.hwnd && h.pt.x == p.x && h.pt.y == p.y
                && h.hit == static_cast<UINT>(HTNOWHERE))
                return true;
        return false;
    }

    HHOOK hook;
    HWND form;
};

TEST_F(X11MenuGrabTest, AShownMenuGrabsThePointerSoThatAPressOutsideReachesTheMouseHooksWithNoWindow)
{
    OtherClient other(server->Name());
    ASSERT_TRUE(other.Connected());
    const HWND menu = Menu();
    // The probe fails because our display holds the pointer while the menu is shown.
    EXPECT_FALSE(other.Grab()) << "the pointer is ours while the menu shows";

    server->Click({ 500, 400 });
    EXPECT_TRUE(PumpUntil([&] { return HookedOutside({ 500, 400 }); }));

    // Our own windows get their presses as without the grab.
    hookedPresses.clear();
    rec.Clear();
    // (60,200) is inside the form (40..280 by 40..220). Exactly one hooked press must be seen, and
    // it is the form's.
    server->Click({ 60, 200 });
    ASSERT_TRUE(PumpUntil([&] { return Received(form, WM_LBUTTONDOWN); }));
    ASSERT_EQ(hookedPresses.size(), 1u);
    EXPECT_EQ(hookedPresses[0].hwnd, form);
    // (120,120) is inside the menu (100..180 by 100..160).
    server->Click({ 120, 120 });
    EXPECT_TRUE(PumpUntil([&] { return Received(menu, WM_LBUTTONDOWN); }));

    // A capture holds the pointer for itself meanwhile; the menu takes it back afterwards.
    SetCapture(form);
    Settle();
    hookedPresses.clear();
    rec.Clear();
    server->Click({ 500, 400 });
    ASSERT_TRUE(PumpUntil([&] { return Received(form, WM_LBUTTONDOWN); }));
    EXPECT_FALSE(HookedOutside({ 500, 400 }));
    ReleaseCapture();
    Settle();
    // A new point tells this press apart from the one before the capture, which showed that once
    // the capture is released the menu's grab is back.
    server->Click({ 510, 410 });
    EXPECT_TRUE(PumpUntil([&] { return HookedOutside({ 510, 410 }); }));

    // Hidden, shown again, destroyed: no grab outlives the shown menu.
    ShowWindow(menu, SW_HIDE);
    Settle();
    EXPECT_TRUE(other.Grab());
    ShowWindow(menu, SW_SHOWNA);
    Settle();
    EXPECT_FALSE(other.Grab());
    DestroyWindow(menu);
    Settle();
    EXPECT_TRUE(other.Grab());
    hookedPresses.clear();
    server->Click({ 500, 400 });
    Settle();
    // With no menu and no grab, a press outside every window reaches no hook at all.
    EXPECT_TRUE(hookedPresses.empty()) << "no menu: a press outside is not ours";
}

TEST_F(X11MenuGrabTest, AMenuShownWhileAnotherClientHoldsThePointerWorksWithoutOutsidePresses)
{
    OtherClient other(server->Name());
    ASSERT_TRUE(other.Connected());
    // The other client holds the pointer first, so the menu cannot take it and outside presses
    // never reach us.
    ASSERT_TRUE(other.Grab(true));
    const HWND menu = Menu();
    server->Click({ 500, 400 });
    Settle();
    EXPECT_FALSE(HookedOutside({ 500, 400 }));
    // After the other client releases, the grab still waits for the next showing of the menu.
    other.Release();

    // Closing the menu leaves no grab behind, and the next menu takes the pointer.
    ShowWindow(menu, SW_HIDE);
    Settle();
    EXPECT_TRUE(other.Grab());
    ShowWindow(menu, SW_SHOWNA);
    Settle();
    server->Click({ 500, 400 });
    EXPECT_TRUE(PumpUntil([&] { return HookedOutside({ 500, 400 }); }));
}

TEST_F(X11Test, TheClipboardIsTheServersClipboardSelection)
{
    // Our own text is read back directly, without a round trip to the server.
    ASSERT_TRUE(SetClipboardText("Grüße 42"));
    EXPECT_EQ(GetClipboardText(), std::optional<std::string>("Grüße 42"))
        << "our own text, without the server";
    // Another program asks for it while our loop runs.
    std::optional<std::string> seen;
    // The server's read needs our loop to answer the selection request, so it runs on another
    // thread while this thread pumps, for up to 3 s.
    std::thread other([&] { seen = server->ClipboardText(); });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (!seen && std::chrono::steady_clock::now() < deadline) {
        Pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    other.join();
    EXPECT_EQ(seen, std::optional<std::string>("Grüße 42"));

    // Another program takes the clipboard: we read its text.
    server->OwnClipboard("from elsewhere");
    EXPECT_TRUE(
        PumpUntil([&] { return GetClipboardText() == std::optional<std::string>("from elsewhere"); }));
}

TEST_F(X11Test, TheWorkAreaAndScreenComeFromTheServer)
{
    const auto monitors = GetMonitors();
    ASSERT_EQ(monitors.size(), 1u);
    EXPECT_EQ(monitors[0].monitor.right, kScreen.cx);
    EXPECT_EQ(monitors[0].monitor.bottom, kScreen.cy);
    // The work area becomes 24 pixels lower at the top and 30 pixels shorter at the bottom. The
    // monitor list must follow it once the change arrives.
    server->SetWorkArea({ 0, 24, kScreen.cx, kScreen.cy - 30 });
    EXPECT_TRUE(PumpUntil([&] { return GetMonitors().front().work.top == 24; }));
    EXPECT_EQ(GetMonitors().front().work.bottom, kScreen.cy - 30);
    EXPECT_EQ(display->WorkArea().bottom, kScreen.cy - 30);
    // The default work area is restored, because the next tests share the same server.
    server->SetWorkArea({ 0, 0, kScreen.cx, kScreen.cy });
    Settle();
}

TEST_F(X11Test, WindowManagerHintsFollowTheWindowsStyleAndText)
{
    HWND owner = Painted(40, 40, 300, 200, RGB(1, 2, 3), RGB(1, 2, 3), WS_OVERLAPPEDWINDOW);
    HWND tool
        = Painted(60, 60, 120, 90, RGB(1, 2, 3), RGB(1, 2, 3), WS_POPUP | WS_CAPTION, WS_EX_TOPMOST, owner);
    SetWindowText(owner, "Живой статус");
    Settle();
    const unsigned long xOwner = display->XWindowOf(owner), xTool = display->XWindowOf(tool);
    EXPECT_EQ(server->PropertyText(xOwner, "_NET_WM_NAME"), std::optional<std::string>("Живой статус"));
    const auto wmClass = server->PropertyText(xOwner, "WM_CLASS");
    ASSERT_TRUE(wmClass);
    // WM_CLASS holds two NUL-terminated strings. The explicit length 42 keeps the embedded NULs in
    // the compared string.
    EXPECT_EQ(*wmClass, std::string("tavrinox-live-status\0tavrinox-live-status\0", 42));
    // The window manager's ping names the process it would end by these.
    EXPECT_EQ(server->Property32(xOwner, "_NET_WM_PID"), (std::vector<long> { static_cast<long>(getpid()) }));
    EXPECT_TRUE(server->PropertyText(xOwner, "WM_CLIENT_MACHINE").has_value());
    const auto motif = server->Property32(xOwner, "_MOTIF_WM_HINTS");
    // Five values: bit 2 of the flags says decorations are given, and a decorations value of 0
    // asks for none.
    ASSERT_EQ(motif.size(), 5u);
    EXPECT_EQ(motif[0] & 2, 2) << "decorations are given";
    EXPECT_EQ(motif[2], 0) << "and there are none: the window draws its own frame";
    // The owned tool window is transient for its owner, and the owner itself is transient for
    // nothing.
    EXPECT_EQ(
        server->Property32(xTool, "WM_TRANSIENT_FOR"), (std::vector<long> { static_cast<long>(xOwner) }));
    EXPECT_TRUE(server->Property32(xOwner, "WM_TRANSIENT_FOR").empty());
    const auto state = server->Property32(xTool, "_NET_WM_STATE");
    ASSERT_EQ(state.size(), 1u);
    // WS_EX_TOPMOST becomes _NET_WM_STATE_ABOVE. HWND_NOTOPMOST clears the state again.
    EXPECT_EQ(server->AtomName(state[0]), "_NET_WM_STATE_ABOVE");
    SetWindowPos(tool, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    Settle();
    EXPECT_TRUE(server->Property32(xTool, "_NET_WM_STATE").empty());

    // Layered alpha goes to the compositor; with none running the window shows opaque.
    SetWindowLongPtr(owner, GWL_EXSTYLE, GetWindowLongPtr(owner, GWL_EXSTYLE) | WS_EX_LAYERED);
    SetLayeredWindowAttributes(owner, 0, 128, LWA_ALPHA);
    Settle();
    const auto opacity = server->Property32(xOwner, "_NET_WM_WINDOW_OPACITY");
    ASSERT_EQ(opacity.size(), 1u);
    // Alpha 128 becomes 128 * 0xFFFFFFFF / 255 on the 32-bit opacity scale.
    EXPECT_EQ(static_cast<unsigned long>(opacity[0]) & 0xFFFFFFFFul, 128ul * 0xFFFFFFFFul / 255ul);
    // (200,200) is inside the owner. With no compositor the window shows its own colour unblended.
    EXPECT_EQ(server->PixelAt({ 200, 200 }), RGB(1, 2, 3));
    SetLayeredWindowAttributes(owner, 0, 255, LWA_ALPHA);
    Settle();
    // Alpha 255 removes the property entirely.
    EXPECT_TRUE(server->Property32(xOwner, "_NET_WM_WINDOW_OPACITY").empty());
}

TEST_F(X11Test, TheColourKeyOfALayeredWindowLetsTheScreenShowThrough)
{
    // The background is magenta with a blue square, and the colour key set below is that same
    // magenta.
    HWND hwnd = Painted(100, 100, 100, 80, RGB(255, 0, 255), RGB(0, 0, 255), WS_POPUP, WS_EX_LAYERED);
    const COLORREF desktop = server->PixelAt({ 5, 5 });
    SetLayeredWindowAttributes(hwnd, RGB(255, 0, 255), 255, LWA_COLORKEY);
    // The window is repainted after the key is set, so the key is applied to a fresh present.
    InvalidateRect(hwnd, nullptr, TRUE);
    UpdateWindow(hwnd);
    Settle();
    EXPECT_EQ(server->PixelAt({ 100 + 15, 100 + 15 }), RGB(0, 0, 255)) << "the square stays";
    // (160,150) is in the magenta background, well away from the square.
    EXPECT_EQ(server->PixelAt({ 100 + 60, 100 + 50 }), desktop) << "the keyed colour is cut out";
}

namespace {

// Feeds a layered window through UpdateLayeredWindow with premultiplied pixels, `argb` everywhere.
void FeedPerPixelAlpha(HWND hwnd, uint32_t argb)
{
    RECT r;
    GetWindowRect(hwnd, &r);
    const int w = r.right - r.left, h = r.bottom - r.top;
    HDC mem = CreateCompatibleDC(HDC());
    BITMAPINFO bi;
    bi.bmiHeader.biWidth = w;
    bi.bmiHeader.biHeight = -h;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP dib = CreateDIBSection(mem, &bi, DIB_RGB_COLORS, &bits, HANDLE(), 0);
    std::fill_n(static_cast<uint32_t*>(bits), w * h, argb);
    HGDIOBJ old = SelectObject(mem, dib);
    POINT from { 0, 0 };
    BLENDFUNCTION blend;
    blend.AlphaFormat = AC_SRC_ALPHA;
    EXPECT_TRUE(UpdateLayeredWindow(hwnd, HDC(), nullptr, nullptr, mem, &from, 0, &blend, ULW_ALPHA));
    SelectObject(mem, old);
    DeleteObject(dib);
    DeleteDC(mem);
}

} // namespace

TEST_F(X11Test, WithoutACompositorPerPixelAlphaIsBlendedOverWhatLiesBeneath)
{
    HWND under = Painted(100, 100, 200, 120, RGB(200, 100, 40), RGB(200, 100, 40));
    // A shadow strip, half black, over the window and over the desktop beside it.
    const COLORREF desktop = server->PixelAt({ 320, 145 });
    // Made as a menu's shadow strip is: a bare layered pop-up of the window it shades.
    HWND shadow = Top(280, 140, 50, 10, WS_POPUP, WS_EX_LAYERED, under);
    FeedPerPixelAlpha(shadow, 0x80000000u);
    ShowWindow(shadow, SW_SHOWNA);
    Settle();
    // Without a compositor the shadow uses the screen's 24-bit visual and is blended on our side.
    EXPECT_EQ(server->WindowDepth(display->XWindowOf(shadow)), 24)
        << "no compositor: the screen's own visual";
    EXPECT_TRUE(server->IsOverrideRedirect(display->XWindowOf(shadow)))
        << "placed by us, not by a window manager";
    // What the headless display composes over the window beneath, the X screen shows.
    auto onX = server->Screenshot();
    headless::HeadlessDisplay memory(kScreen);
    SetDisplayBackend(&memory);
    auto composed = memory.Snapshot();
    SetDisplayBackend(display.get());
    // Columns 280..299 lie over `under`, where both displays must give the same blend.
    for (int y = 140; y < 150; ++y)
        for (int x = 280; x < 300; ++x)
            ASSERT_EQ(onX->At(x, y) & 0xFFFFFF, composed->At(x, y) & 0xFFFFFF) << x << "," << y;
    const COLORREF overWindow = server->PixelAt({ 290, 145 });
    // Half of 200 is 100 and half of 100 is 50, the window's red and green under half-black.
    EXPECT_NEAR(GetRValue(overWindow), 100, 1);
    EXPECT_NEAR(GetGValue(overWindow), 50, 1);
    const COLORREF overDesktop = server->PixelAt({ 320, 145 });
    EXPECT_NEAR(GetRValue(overDesktop), GetRValue(desktop) / 2, 1) << "and over the desktop";
    EXPECT_NEAR(GetBValue(overDesktop), GetBValue(desktop) / 2, 1);

    // The window beneath paints anew: the shadow shows it.
    rec.SetHandler(under, [](HWND hh, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (m != WM_PAINT)
            return std::nullopt;
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hh, &ps);
        HBRUSH b = CreateSolidBrush(RGB(40, 200, 100));
        FillRect(dc, &ps.rcPaint, b);
        DeleteObject(b);
        EndPaint(hh, &ps);
        return 0;
    });
    // The new colour is painted without erasing, and the shadow is expected to blend over it
    // afresh.
    InvalidateRect(under, nullptr, FALSE);
    UpdateWindow(under);
    Settle();
    // The new colour halved: 200 / 2 = 100 green and 40 / 2 = 20 red.
    EXPECT_NEAR(GetGValue(server->PixelAt({ 290, 145 })), 100, 1);
    EXPECT_NEAR(GetRValue(server->PixelAt({ 290, 145 })), 20, 1);

    // Moved over the window's middle: blended over what is there now, not what was.
    SetWindowPos(shadow, HWND(), 150, 150, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    Settle();
    EXPECT_NEAR(GetRValue(server->PixelAt({ 160, 155 })), 20, 1);
    // After the move, the shadow's old place shows the window unblended again.
    EXPECT_EQ(server->PixelAt({ 290, 145 }), RGB(40, 200, 100)) << "the old place shows the window again";
    DestroyWindow(shadow);
    DestroyWindow(under);
}

TEST_F(X11Test, WhereACompositorRunsPerPixelAlphaGoesThroughAnArgbWindow)
{
    // With a compositor claimed, the per-pixel alpha window is made with a 32-bit visual.
    server->ClaimCompositor(true);
    HWND shadow = Top(200, 200, 40, 10, WS_POPUP, WS_EX_LAYERED | WS_EX_TOOLWINDOW);
    FeedPerPixelAlpha(shadow, 0x40000000u);
    ShowWindow(shadow, SW_SHOWNA);
    Settle();
    const unsigned long xid = display->XWindowOf(shadow);
    const int depth = server->WindowDepth(xid);
    // The compositor claim is dropped before skipping, because the server is shared with later
    // tests.
    if (depth != 32) {
        server->ClaimCompositor(false);
        GTEST_SKIP() << "this Xvfb offers no 32-bit visual";
    }
    // The server holds the premultiplied pixel as it was fed, with its alpha.
    EXPECT_EQ(server->WindowPixel(xid, { 3, 3 }), 0x40000000u) << "the premultiplied pixel, alpha included";
    // The compositor stops: with its next change the window is made anew in the screen's visual
    // and blended here, still where it was.
    server->ClaimCompositor(false);
    const COLORREF desktop = server->PixelAt({ 260, 205 });
    SetWindowPos(shadow, HWND(), 250, 200, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    Settle();
    EXPECT_EQ(server->WindowDepth(display->XWindowOf(shadow)), 24);
    // Alpha 0x40 leaves (255 - 64) / 255 of the desktop, about three quarters, within 1.
    EXPECT_NEAR(GetRValue(server->PixelAt({ 260, 205 })), GetRValue(desktop) * 3 / 4, 1);
}

TEST_F(X11Test, AClickOutsideThatEndsTheCaptureDeactivatesTheProgram)
{
    HWND hwnd = Painted(100, 80, 200, 150, RGB(128, 128, 128), RGB(0, 0, 0));
    // Like a menu: a press outside its window closes it.
    rec.SetHandler(hwnd, [](HWND h, UINT m, WPARAM, LPARAM lp) -> std::optional<LRESULT> {
        if (m == WM_LBUTTONDOWN) {
            RECT c;
            GetClientRect(h, &c);
            // The SHORT casts keep coordinates left of or above the window negative, so the
            // outside test sees them.
            const POINT p { static_cast<SHORT>(LOWORD(lp)), static_cast<SHORT>(HIWORD(lp)) };
            if (p.x < c.left || p.y < c.top || p.x >= c.right || p.y >= c.bottom)
                ReleaseCapture();
            return 0;
        }
        return std::nullopt;
    });
    SetActiveWindow(hwnd);
    SetCapture(hwnd);
    Settle();
    rec.Clear();
    // (600,450) is outside the window, so the captured press leads to the capture being released
    // and the program losing activation.
    server->Click({ 600, 450 });
    EXPECT_TRUE(PumpUntil([&] { return !GetActiveWindow(); }));
    EXPECT_TRUE(Received(hwnd, WM_LBUTTONDOWN)) << "the capture holder saw the click first";
    EXPECT_EQ(GetCapture(), HWND());

    // A press inside while captured is only a click.
    SetActiveWindow(hwnd);
    SetCapture(hwnd);
    Settle();
    // (150,100) is inside the client area, so the handler keeps both the capture and the
    // activation.
    server->Click({ 150, 100 });
    Settle();
    EXPECT_EQ(GetActiveWindow(), hwnd);
    EXPECT_EQ(GetCapture(), hwnd);
}

TEST_F(X11Test, AWindowMovedByTheServerMovesInTheWindowSystemAndOurOwnMovesDoNotBounce)
{
    HWND hwnd = Painted(100, 80, 200, 150, RGB(9, 9, 9), RGB(9, 9, 9), WS_OVERLAPPEDWINDOW);
    // The window rectangle must follow the move the server made, size included.
    server->MoveWindow(display->XWindowOf(hwnd), { 150, 120, 400, 300 });
    EXPECT_TRUE(PumpUntil([&] {
        RECT r;
        GetWindowRect(hwnd, &r);
        return r.left == 150 && r.top == 120 && r.right == 400 && r.bottom == 300;
    }));
    // Several moves in a row end where the last one put the window.
    for (int i = 0; i < 5; ++i)
        SetWindowPos(hwnd, HWND(), 10 + 20 * i, 10 + 10 * i, 200, 150, SWP_NOZORDER | SWP_NOACTIVATE);
    Settle();
    RECT r;
    GetWindowRect(hwnd, &r);
    EXPECT_EQ(r.left, 90);
    EXPECT_EQ(r.top, 50);
    // (191,151) lies inside the window at its final place.
    EXPECT_EQ(server->PixelAt({ 91 + 100, 51 + 100 }), RGB(9, 9, 9));
}

// Shrunk and enlarged again to its first size from outside (a window manager, a user dragging the
// frame), the window follows and shows on the server exactly what it painted: no grown strip is
// left unpainted.
TEST_F(X11Test, AWindowShrunkAndEnlargedFromOutsideShowsEveryPixelPainted)
{
    HWND hwnd = Painted(100, 80, 240, 180, RGB(30, 140, 60), RGB(200, 20, 20), WS_OVERLAPPEDWINDOW);
    const unsigned long xid = display->XWindowOf(hwnd);
    // Pumps until the window rectangle equals `want` exactly, or until PumpUntil's time runs out.
    auto placedAt = [&](const RECT& want) {
        return PumpUntil([&] {
            RECT r;
            GetWindowRect(hwnd, &r);
            return r.left == want.left && r.top == want.top && r.right == want.right && r.bottom == want.bottom;
        });
    };
    // The window is first shrunk to 160 by 120, then restored to 240 by 180 at the same corner.
    for (const RECT& r : { RECT { 100, 80, 260, 200 }, RECT { 100, 80, 340, 260 } }) {
        server->MoveWindow(xid, r);
        ASSERT_TRUE(placedAt(r)) << "the window system follows the server";
        Settle();
    }
    auto pixels = GetTopLevelPixels(hwnd);
    ASSERT_TRUE(pixels);
    // The server's screen over the window rectangle is compared with the window's own pixels, 240
    // by 180.
    auto shown = server->Screenshot(RECT { 100, 80, 340, 260 });
    int differing = 0;
    for (int y = 0; y < 180; ++y)
        for (int x = 0; x < 240; ++x)
            differing += (shown->At(x, y) & 0xFFFFFF) != (pixels->At(x, y) & 0xFFFFFF);
    EXPECT_EQ(differing, 0);
    // (300,230) is outside the shrunk rectangle, which ended at 260 by 200, so it lies in the
    // strip that had to be painted again.
    EXPECT_EQ(server->PixelAt({ 100 + 200, 80 + 150 }), RGB(30, 140, 60)) << "in the grown part";
}

TEST_F(X11Test, ActivationFollowsTheXFocus)
{
    HWND a = Painted(20, 20, 200, 150, RGB(9, 9, 9), RGB(9, 9, 9), WS_OVERLAPPEDWINDOW);
    HWND b = Painted(300, 20, 200, 150, RGB(9, 9, 9), RGB(9, 9, 9), WS_OVERLAPPEDWINDOW);
    server->FocusWindow(display->XWindowOf(b));
    EXPECT_TRUE(PumpUntil([&] { return GetActiveWindow() == b; }));
    server->FocusWindow(display->XWindowOf(a));
    EXPECT_TRUE(PumpUntil([&] { return GetActiveWindow() == a; }));
    // The focus leaves the program.
    server->FocusWindow(0);
    EXPECT_TRUE(PumpUntil([&] { return !GetActiveWindow(); }));
}

TEST(X11Monitors, EachXineramaScreenIsAMonitorWithItsShareOfTheWorkArea)
{
    if (!XvfbServer::Available())
        GTEST_SKIP() << "Xvfb is not installed: the X11 display is tested on a private Xvfb server.";
    // The server is started with two screens. The test skips only when the display reports a
    // single monitor.
    auto server = XvfbServer::Start({ 320, 240 }, 2);
    X11Display display(server->Name().c_str());
    auto monitors = display.Monitors();
    if (monitors.size() == 1)
        GTEST_SKIP() << "the X11 display was built without Xinerama (libxinerama-dev)";
    ASSERT_EQ(monitors.size(), 2u);
    for (const auto& m : monitors) {
        // Both screens report the same rectangle, 320 by 240 at the origin.
        EXPECT_EQ(m.monitor, (RECT { 0, 0, 320, 240 }));
        EXPECT_EQ(m.work, m.monitor);
    }
    // A panel along the top and one at the right.
    server->SetWorkArea({ 0, 20, 300, 240 });
    monitors = display.Monitors();
    ASSERT_EQ(monitors.size(), 2u);
    for (const auto& m : monitors)
        EXPECT_EQ(m.work, (RECT { 0, 20, 300, 240 }));
    // The window system takes them when the display is attached.
    display.Attach();
    EXPECT_EQ(GetMonitors().size(), 2u);
    SetDisplayBackend(nullptr);
    ResetEnvironment();
}

namespace {

// The kind of the last WM_SIZE the window got (SIZE_RESTORED ...); -1 when none came.
long LastSizeKind(Recorder& rec, HWND hwnd)
{
    long kind = -1;
    for (const Entry& e : rec.Entries())
        if (e.hwnd == hwnd && e.message == WM_SIZE)
            kind = static_cast<long>(e.wParam);
    return kind;
}

} // namespace

TEST_F(X11Test, MinimizedMaximizedAndRestoredGoBothWaysThroughTheWindowManager)
{
    TinyWindowManager wm(server->Name());
    HWND hwnd = Painted(60, 50, 240, 160, RGB(30, 90, 200), RGB(200, 200, 0), WS_OVERLAPPEDWINDOW);
    const unsigned long xid = display->XWindowOf(hwnd);
    ASSERT_TRUE(PumpUntil([&] { return wm.IsMapped(xid); })) << "the window manager mapped it";
    const RECT normal { 60, 50, 300, 210 };

    // The user, through the window manager.
    struct Step {
        const char* what;
        std::function<void()> act;
        bool iconic, zoomed;
        long sizeKind;
    };
    const Step steps[] = {
        { "iconified", [&] { wm.Iconify(xid); }, true, false, SIZE_MINIMIZED },
        { "restored from the icon", [&] { wm.Restore(xid, normal); }, false, false, SIZE_RESTORED },
        { "maximized",
            [&] {
                wm.Maximize(xid, { 0, 0, kScreen.cx, kScreen.cy });
            },
            false, true, SIZE_MAXIMIZED },
        { "restored from maximized", [&] { wm.Restore(xid, normal); }, false, false, SIZE_RESTORED },
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        rec.Clear();
        step.act();
        // Waits until both IsIconic and IsZoomed match the step. IsIconic and IsZoomed are
        // compared as flags, not as values.
        EXPECT_TRUE(PumpUntil([&] {
            return (IsIconic(hwnd) != FALSE) == step.iconic && (IsZoomed(hwnd) != FALSE) == step.zoomed;
        }));
        Settle();
        EXPECT_EQ(LastSizeKind(rec, hwnd), step.sizeKind);
    }
    RECT r {};
    GetWindowRect(hwnd, &r);
    // The window manager's maximize to the whole screen does not overwrite the normal rectangle.
    EXPECT_EQ(r, normal) << "the normal rectangle survives the window manager's maximizing";
    // State changes that came from the window manager are not sent back to it as requests.
    EXPECT_TRUE(wm.Requests().empty()) << "what the window manager did is not asked back of it";

    // The program asks.
    ShowWindow(hwnd, SW_MAXIMIZE);
    EXPECT_TRUE(PumpUntil([&] { return !wm.Requests().empty(); }));
    Settle();
    EXPECT_TRUE(IsZoomed(hwnd));
    ShowWindow(hwnd, SW_MINIMIZE);
    EXPECT_TRUE(PumpUntil([&] { return !wm.IsMapped(xid); })) << "the window manager iconified it";
    Settle();
    EXPECT_TRUE(IsIconic(hwnd));
    ShowWindow(hwnd, SW_RESTORE);
    EXPECT_TRUE(PumpUntil([&] { return wm.IsMapped(xid); })) << "mapped again, out of the icon";
    Settle();
    EXPECT_FALSE(IsIconic(hwnd));
    EXPECT_FALSE(IsZoomed(hwnd));
    // Three requests in order. Restoring the window, which was minimized while maximized, removes
    // the maximized state and maps the window again.
    EXPECT_EQ(wm.Requests(),
        (std::vector<std::string> {
            "_NET_WM_STATE add _NET_WM_STATE_MAXIMIZED_VERT _NET_WM_STATE_MAXIMIZED_HORZ",
            "WM_CHANGE_STATE Iconic",
            "_NET_WM_STATE remove _NET_WM_STATE_MAXIMIZED_VERT _NET_WM_STATE_MAXIMIZED_HORZ",
        }));
    EXPECT_EQ(server->PixelAt({ 60 + 120, 50 + 100 }), RGB(30, 90, 200)) << "back where it was, not parked";
}

namespace {

HICON MakeIcon(int w, int h, const uint32_t* pixels, const uint8_t* maskRows)
{
    // The colour and mask bitmaps are deleted once CreateIconIndirect has made the icon.
    ICONINFO info;
    info.hbmColor = CreateBitmap(w, h, 1, 32, pixels);
    info.hbmMask = CreateBitmap(w, h, 1, 1, maskRows);
    HICON icon = CreateIconIndirect(&info);
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    return icon;
}

std::vector<uint32_t> NetWmIcon(XvfbServer& server, unsigned long xid)
{
    std::vector<uint32_t> out;
    // Each property value is cut to 32 bits, the width of an icon entry.
    for (long v : server.Property32(xid, "_NET_WM_ICON"))
        out.push_back(static_cast<uint32_t>(v));
    return out;
}

} // namespace

TEST_F(X11Test, TheWindowsIconsAndItsClassIconBecomeTheWindowManagersIcon)
{
    // A picture with alpha of its own, and one whose mask clears its top left corner.
    const uint32_t withAlpha[6] = { 0xFF112233, 0x80FF0000, 0x00000000, 0xFF00FF00, 0x40000080, 0xFFFFFFFF };
    const uint8_t noMask[4] = {};
    const HICON big = MakeIcon(3, 2, withAlpha, noMask);
    const uint32_t plain[4] = { 0x00FF0000, 0x0000FF00, 0x000000FF, 0x00FFFFFF };
    const uint8_t cornerMask[4] = { 0x80, 0, 0, 0 }; // rows of 16 bits, the leftmost pixel first
    const HICON small = MakeIcon(2, 2, plain, cornerMask);
    ASSERT_TRUE(big && small);
    // Each _NET_WM_ICON entry is the width, the height, then the ARGB pixels. The big icon has its
    // own alpha and is passed on unchanged.
    const std::vector<uint32_t> bigEntry { 3, 2, 0xFF112233, 0x80FF0000, 0, 0xFF00FF00, 0x40000080,
        0xFFFFFFFF };
    // The small icon has no alpha of its own, so alpha comes from its mask. The masked top-left
    // pixel keeps 0, and the other three get 0xFF.
    const std::vector<uint32_t> smallEntry { 2, 2, 0x00FF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF };

    HWND hwnd = Painted(50, 50, 200, 120, RGB(1, 2, 3), RGB(1, 2, 3), WS_OVERLAPPEDWINDOW);
    const unsigned long xid = display->XWindowOf(hwnd);
    EXPECT_TRUE(NetWmIcon(*server, xid).empty()) << "no icon of its own nor of its class";
    // With both icons set, the property holds the big entry followed by the small one.
    SendMessage(hwnd, WM_SETICON, ICON_BIG, static_cast<LPARAM>(big.raw()));
    SendMessage(hwnd, WM_SETICON, ICON_SMALL, static_cast<LPARAM>(small.raw()));
    Settle();
    std::vector<uint32_t> both = bigEntry;
    both.insert(both.end(), smallEntry.begin(), smallEntry.end());
    EXPECT_EQ(NetWmIcon(*server, xid), both);
    // With the small icon set as both sizes, the property holds one entry, not two.
    SendMessage(hwnd, WM_SETICON, ICON_BIG, static_cast<LPARAM>(small.raw()));
    Settle();
    EXPECT_EQ(NetWmIcon(*server, xid), smallEntry) << "the same icon twice is one entry";
    SendMessage(hwnd, WM_SETICON, ICON_BIG, 0);
    SendMessage(hwnd, WM_SETICON, ICON_SMALL, 0);
    Settle();
    EXPECT_TRUE(NetWmIcon(*server, xid).empty());

    WNDCLASS wc;
    wc.lpfnWndProc = &Recorder::Proc;
    wc.hIcon = big;
    wc.lpszClassName = "IconWindow";
    ASSERT_TRUE(RegisterClass(&wc));
    // The window has no icon of its own, so its class icon goes to the window manager.
    HWND classed = CreateWindowEx(
        0, "IconWindow", "", WS_OVERLAPPEDWINDOW, 300, 60, 150, 100, HWND(), HMENU(), HINSTANCE(), nullptr);
    ASSERT_TRUE(classed);
    Settle();
    EXPECT_EQ(NetWmIcon(*server, display->XWindowOf(classed)), bigEntry);
    DestroyWindow(classed);
    DestroyIcon(big);
    DestroyIcon(small);
}

TEST(X11Keys, TheServersMappingBecomesTheLayoutKeyEventsAgreeWith)
{
    using x11::KeyEventFacts;
    constexpr int kMin = 8, kMax = 255;
    // Two keysyms per key code, base and shifted, at index (code - 8) * 2. Code 38, for example,
    // uses slots 60 and 61.
    std::vector<uint32_t> syms((kMax - kMin + 1) * 2, 0);
    auto map = [&](int code, uint32_t base, uint32_t shifted) {
        syms[(code - kMin) * 2] = base;
        syms[(code - kMin) * 2 + 1] = shifted;
    };
    struct Expected {
        const char* what;
        int code;
        uint32_t base, shifted;
        int vk;
        char32_t plain, shifted2;
        int placeVk;
    };
    const Expected keys[] = {
        { "a letter", 38, 'a', 'A', 'A', U'a', U'A', 0 },
        { "a letter on another US key", 29, 'z', 'Z', 'Z', U'z', U'Z', 0 },
        { "a letter beyond ASCII, by its place", 47, 0xF6, 0xD6, VK_OEM_1, U'\u00F6', U'\u00D6', VK_OEM_1 },
        { "a dead key, by its place", 21, 0xFE51, 0xFE50, VK_OEM_PLUS, 0, 0, VK_OEM_PLUS },
        { "one symbol for both cases", 200, 0x010003B1, 0, 0xDF, U'\u03B1', U'\u0391', 0xDF },
        { "the next key the US keyboard lacks", 201, 0x010003B2, 0, 0xE2, U'\u03B2', U'\u0392', 0xE2 },
        { "Return with its control character", 36, 0xFF0D, 0, VK_RETURN, 13, 13, 0 },
        { "a keypad digit", 87, 0xFF9C, 0xFFB1, VK_NUMPAD0 + 1, U'1', U'1', 0 },
    };
    for (const Expected& k : keys)
        map(k.code, k.base, k.shifted);
    // The mapping is read as kMin..kMax key codes with two keysyms each.
    const x11::ServerLayout layout = x11::LayoutOfMapping(kMin, kMax, 2, syms.data());
    for (const Expected& k : keys) {
        SCOPED_TRACE(k.what);
        // placeVk is non-zero only for keys named by their place.
        EXPECT_EQ(layout.placeVk[static_cast<size_t>(k.code)], k.placeVk);
        const auto at = std::find_if(layout.keys.begin(), layout.keys.end(),
            [&](const KeyboardLayoutKey& key) { return key.scan == (k.code - 8 < 0x80 ? unsigned(k.code - 8) : 0u) && key.vk == k.vk; });
        ASSERT_NE(at, layout.keys.end());
        EXPECT_EQ(at->plain, k.plain);
        EXPECT_EQ(at->shifted, k.shifted2);
    }

    // What a key-down brings is the key the layout names for its character.
    SetKeyboardLayout(layout.keys);
    rtl::ScopeExit usAgain([] { SetKeyboardLayout({}); });
    for (const Expected& k : keys) {
        // Control characters come with no text; the keypad's key is what Num Lock makes of it.
        if (!k.plain || k.plain < 0x20 || (k.vk >= VK_NUMPAD0 && k.vk <= VK_DIVIDE))
            continue;
        SCOPED_TRACE(k.what);
        std::string text;
        rtl::AppendChar(text, k.plain);
        // A base-level press of the key with its plain character. VkKeyScan must name the same
        // key, and Shift (0x100) for the shifted character.
        const auto strokes = x11::KeyStrokesOf(KeyEventFacts { true, static_cast<unsigned>(k.code), k.base, k.base,
            false, false, text, layout.placeVk[static_cast<size_t>(k.code)] });
        ASSERT_FALSE(strokes.empty());
        EXPECT_EQ(VkKeyScan(k.plain), strokes[0].vk);
        EXPECT_EQ(VkKeyScan(k.shifted2), 0x100 | strokes[0].vk);
    }
}

TEST(X11Keys, AKeyEventBecomesTheKeyWithTheLayoutsCharacter)
{
    using x11::KeyEventFacts;
    using x11::KeyStroke;
    // X key codes are Linux key codes plus 8: 38 is the US A key, 24 the US Q key, 11 the 2 key.
    struct Case {
        const char* what;
        KeyEventFacts key;
        std::vector<KeyStroke> strokes;
    };
    // Builds a key-down. The placeVk field is left at its default.
    auto press = [](unsigned code, uint32_t base, uint32_t sym, std::string text, bool control = false,
                     bool filtered = false) {
        return KeyEventFacts { true, code, base, sym, control, filtered, std::move(text) };
    };
    // An empty character, expected wherever a stroke carries none of its own.
    const std::optional<char32_t> derived;
    const Case cases[] = {
        { "a letter", press(38, 'a', 'a', "a"), { { 'A', true, U'a', 30, false } } },
        { "another layout's letter on the US Q key", press(24, 'a', 'a', "a"),
            { { 'A', true, U'a', 16, false } } },
        { "Return keeps the window system's own character", press(36, 0xFF0D, 0xFF0D, "\r"),
            { { VK_RETURN, true, derived, 28, false } } },
        { "Ctrl+A keeps its control code", press(38, 'a', 'a', "\x01", true),
            { { 'A', true, derived, 30, false } } },
        { "Ctrl with a printable character gives none", press(11, 0xE9, 0xE9, "\xC3\xA9", true),
            { { '2', true, U'\0', 3, false } } },
        { "a letter no US key has is named after its place", press(11, 0xE9, 0xE9, "\xC3\xA9"),
            { { '2', true, U'\u00E9', 3, false } } },
        { "a dead key the input method took", press(34, 0xFE51, 0xFE51, "", false, true),
            { { VK_OEM_4, true, U'\0', 26, false } } },
        { "a dead key without an input method", press(34, 0xFE51, 0xFE51, ""),
            { { VK_OEM_4, true, U'\0', 26, false } } },
        { "a compose result has no key of its own", press(0, 0, 0xE9, "\xC3\xA9"),
            { { VK_PACKET, true, U'\u00E9', 0, false }, { VK_PACKET, false, U'\u00E9', 0, false } } },
        { "a key beyond the scan codes", press(200, 0x7E1, 0x7E1, "\xCE\xB1"),
            { { VK_PACKET, true, U'\u03B1', 0, false }, { VK_PACKET, false, U'\u03B1', 0, false } } },
        { "a key beyond the scan codes the layout gave an OEM key",
            KeyEventFacts { true, 200, 0x7E1, 0x7E1, false, false, "\xCE\xB1", 0xDF },
            { { 0xDF, true, U'\u03B1', 0, false } } },
        { "a key that gives two characters", press(38, 'a', 'a', "a\xCC\x81"),
            { { 'A', true, U'a', 30, false }, { VK_PACKET, true, U'\u0301', 0, false },
                { VK_PACKET, false, U'\u0301', 0, false } } },
        { "AltGr", press(108, 0xFE03, 0xFE03, ""),
            { { VK_CONTROL, true, derived, 0x1D, false }, { VK_MENU, true, derived, 100, true } } },
        { "AltGr let go", KeyEventFacts { false, 108, 0xFE03, 0xFE03, false, false, "" },
            { { VK_MENU, false, derived, 100, true }, { VK_CONTROL, false, derived, 0x1D, false } } },
        { "a place-named key let go", KeyEventFacts { false, 11, 0xE9, 0xE9, false, false, "" },
            { { '2', false, derived, 3, false } } },
        { "an arrow key", press(113, 0xFF51, 0xFF51, ""), { { VK_LEFT, true, derived, 105, true } } },
        { "a keypad digit with Num Lock", press(87, 0xFF9C, 0xFFB1, "1"),
            { { VK_NUMPAD0 + 1, true, U'1', 79, false } } },
        { "the same key without Num Lock", press(87, 0xFF9C, 0xFF9C, ""),
            { { VK_END, true, derived, 79, false } } },
        { "its release with Num Lock", KeyEventFacts { false, 87, 0xFF9C, 0xFFB1, false, false, "" },
            { { VK_NUMPAD0 + 1, false, derived, 79, false } } },
    };
    for (const Case& c : cases) {
        const auto got = x11::KeyStrokesOf(c.key);
        ASSERT_EQ(got.size(), c.strokes.size()) << c.what;
        for (size_t i = 0; i < got.size(); ++i) {
            // Every field of every stroke is compared, in order, and the message names the case
            // and the stroke's index.
            EXPECT_EQ(got[i].vk, c.strokes[i].vk) << c.what << " #" << i;
            EXPECT_EQ(got[i].down, c.strokes[i].down) << c.what << " #" << i;
            EXPECT_EQ(got[i].ch, c.strokes[i].ch) << c.what << " #" << i;
            EXPECT_EQ(got[i].scan, c.strokes[i].scan) << c.what << " #" << i;
            EXPECT_EQ(got[i].extended, c.strokes[i].extended) << c.what << " #" << i;
        }
    }
}
