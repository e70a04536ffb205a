/*
 * Tests the headless display backend, which composes the screen in memory from the top-level
 * windows. Each test makes windows through the window system calls, lets them paint, and then
 * reads back the composed pixels, the stacking order and the window rectangles from the display.
 * The fixture installs a new 320 by 240 display as the backend before each test and removes it
 * afterwards, so the screen metrics follow that display. Input is injected through the display's
 * own click, typing, wheel and drag methods and checked as recorded messages. Snapshots can also
 * be saved as PNG files and read back.
 */
#include "platform/display/headless/HeadlessDisplay.h"

#include "platform/gdi/Bitmap.h"
#include "platform/gdi/Brush.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/Draw.h"
#include "platform/gdi/Regions.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Utf8.h"
#include "platform/win/Clipboard.h"
#include "platform/base/Clock.h"
#include "platform/win/Cursor.h"
#include "platform/win/Input.h"
#include "platform/base/InputState.h"
#include "platform/win/Layered.h"
#include "platform/base/Modules.h"
#include "platform/base/Monitors.h"
#include "platform/win/Paint.h"
#include "platform/base/SysColors.h"
#include "platform/base/SystemMetrics.h"
#include "platform/base/VirtualKeys.h"
#include "platform/win/WindowSystemInit.h"
#include "tests/platform/win/WinTestSupport.h"

#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace win;
using namespace wintest;
using win::headless::HeadlessDisplay;

namespace {

class HeadlessTest : public WindowTest {
protected:
    // The base fixture is set up first, and only then is the display made the backend, so every
    // window a test makes is presented to it.
    void SetUp() override
    {
        WindowTest::SetUp();
        display = std::make_unique<HeadlessDisplay>(SIZE { 320, 240 });
        SetDisplayBackend(display.get());
    }
    void TearDown() override
    {
        // The base tear-down runs while the display is still the backend. The backend is cleared
        // before the display object is freed, so the window system never points at a destroyed
        // display.
        WindowTest::TearDown();
        SetDisplayBackend(nullptr);
        display.reset();
        ResetEnvironment();
    }
    // Makes a pop-up whose WM_PAINT fills the update rectangle with one colour. It is shown
    // without activation and pumped, so the window has painted before it is returned.
    HWND Filled(int x, int y, int w, int h, COLORREF colour, DWORD ex = 0)
    {
        HWND hwnd = Top(x, y, w, h, WS_POPUP, ex);
        rec.SetHandler(hwnd, [colour](HWND hh, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
            if (m == WM_PAINT) {
                PAINTSTRUCT ps;
                HDC dc = BeginPaint(hh, &ps);
                // A brush is made and deleted on each paint, so the handler leaves no GDI object
                // behind.
                HBRUSH b = CreateSolidBrush(colour);
                FillRect(dc, &ps.rcPaint, b);
                DeleteObject(b);
                EndPaint(hh, &ps);
                return 0;
            }
            return std::nullopt;
        });
        ShowWindow(hwnd, SW_SHOWNA);
        Pump();
        return hwnd;
    }
    COLORREF At(int x, int y)
    {
        // Takes a fresh snapshot on every call, so each read sees the state after the last window
        // call. The mask drops the top byte and keeps only the RGB part.
        auto s = display->Snapshot();
        return gdi::ColorFromPixel(s->At(x, y)) & 0xFFFFFF;
    }
    std::unique_ptr<HeadlessDisplay> display;
};

} // namespace

TEST_F(HeadlessTest, TheScreenIsComposedFromTheWindowsInZOrder)
{
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 320) << "the monitors follow the display";
    HWND a = Filled(10, 10, 100, 100, RGB(255, 0, 0));
    HWND b = Filled(50, 50, 100, 100, RGB(0, 0, 255));
    // (5,5) is outside both windows: a covers 10..110 and b covers 50..150.
    EXPECT_EQ(At(5, 5), GetSysColor(COLOR_DESKTOP));
    EXPECT_EQ(At(20, 20), RGB(255, 0, 0));
    // (60,60) lies where a and b overlap, so its colour shows which one is in front.
    EXPECT_EQ(At(60, 60), RGB(0, 0, 255)) << "the newer window is in front";
    // With SWP_NOMOVE and SWP_NOSIZE only the z order changes, raising a above b.
    SetWindowPos(a, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_EQ(At(60, 60), RGB(255, 0, 0));
    EXPECT_EQ(display->StackingOrder().front(), a);
    // The new rectangle is 200..300 by 100..200. No pump follows, so the check below relies on the
    // display keeping b's pixels across the move.
    MoveWindow(b, 200, 100, 100, 100, TRUE);
    EXPECT_EQ(display->WindowRect(b), (RECT { 200, 100, 300, 200 }));
    EXPECT_EQ(At(210, 110), RGB(0, 0, 255)) << "moving keeps the pixels";
    ShowWindow(b, SW_HIDE);
    EXPECT_FALSE(display->IsShown(b));
    // A hidden window leaves the composition, so the desktop colour shows again.
    EXPECT_EQ(At(210, 110), GetSysColor(COLOR_DESKTOP));
    DestroyWindow(a);
    EXPECT_EQ(At(20, 20), GetSysColor(COLOR_DESKTOP));
}

TEST_F(HeadlessTest, RegionsAndLayeredWindowsShapeWhatIsShown)
{
    HWND a = Filled(0, 0, 100, 100, RGB(200, 200, 200));
    // The region is in window coordinates, 0..50 on each axis. The window is at the origin, so
    // (10,10) falls inside it and (70,70) falls outside.
    SetWindowRgn(a, CreateRectRgn(0, 0, 50, 50), TRUE);
    Pump();
    EXPECT_EQ(At(10, 10), RGB(200, 200, 200));
    EXPECT_EQ(At(70, 70), GetSysColor(COLOR_DESKTOP));

    HWND glass = Filled(100, 0, 50, 50, RGB(255, 255, 255), WS_EX_LAYERED);
    // With alpha 128 the expected channel is (255 * 128 + d * 127) / 255. For a desktop channel of
    // 0 that gives 128. A tolerance of 1 absorbs rounding.
    SetLayeredWindowAttributes(glass, 0, 128, LWA_ALPHA);
    const COLORREF desk = GetSysColor(COLOR_DESKTOP);
    const COLORREF blended = At(110, 10);
    EXPECT_NEAR(GetRValue(blended), (255 * 128 + GetRValue(desk) * 127) / 255, 1);
    EXPECT_NEAR(GetBValue(blended), (255 * 128 + GetBValue(desk) * 127) / 255, 1);
}

TEST_F(HeadlessTest, SyntheticInputTakesTheDisplayPath)
{
    HWND a = Filled(10, 10, 100, 100, RGB(255, 0, 0));
    // Activation is cleared first, so the activation checked below can only have come from the
    // click.
    SetActiveWindow(HWND());
    rec.Clear();
    // The click is at screen (20,30). The pop-up has no frame, so its client origin is (10,10) and
    // the button message carries client (10,20).
    display->Click({ 20, 30 });
    Pump();
    EXPECT_EQ(GetActiveWindow(), a) << "a click activates";
    bool down = false;
    for (const Entry& e : rec.Entries()) {
        if (e.message == WM_LBUTTONDOWN) {
            down = true;
            EXPECT_EQ(e.lParam, MAKELPARAM(10, 20));
        }
    }
    EXPECT_TRUE(down);

    rec.Clear();
    // Each WM_CHAR's wParam is taken as one whole code point and re-encoded to UTF-8. The result
    // must equal the sent text byte for byte.
    display->TypeText("Hi! \xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80");
    Pump();
    std::string typed;
    for (const Entry& e : rec.Entries())
        if (e.message == WM_CHAR)
            rtl::AppendChar(typed, static_cast<char32_t>(e.wParam));
    EXPECT_EQ(typed, "Hi! \xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80") << "characters beyond the US keys too";

    rec.Clear();
    display->Wheel(-WHEEL_DELTA, { 20, 20 });
    display->Drag({ 20, 20 }, { 60, 60 });
    Pump();
    std::vector<UINT> kinds;
    // Only these three kinds are kept, so mouse moves from the drag do not affect the order
    // compared below.
    for (const Entry& e : rec.Entries())
        if (e.message == WM_MOUSEWHEEL || e.message == WM_LBUTTONDOWN || e.message == WM_LBUTTONUP)
            kinds.push_back(e.message);
    EXPECT_EQ(kinds, (std::vector<UINT> { WM_MOUSEWHEEL, WM_LBUTTONDOWN, WM_LBUTTONUP }));
    POINT p;
    GetCursorPos(&p);
    // The drag leaves the cursor where it ended.
    EXPECT_EQ(p, (POINT { 60, 60 }));
}

TEST_F(HeadlessTest, CursorClipboardAndPngSnapshots)
{
    HWND a = Filled(0, 0, 30, 20, RGB(0, 128, 0));
    SetCursor(LoadCursor(HINSTANCE(), IDC_HAND));
    CursorInfo info;
    // The display reports the cursor that SetCursor chose, and its shape is read back from it.
    ASSERT_TRUE(GetCursorInfoOf(display->CurrentCursor(), &info));
    EXPECT_EQ(info.shape, IDC_HAND);

    EXPECT_TRUE(SetClipboardText("copied"));
    EXPECT_EQ(GetClipboardText(), std::optional<std::string>("copied"));

    // The process id in the directory name keeps concurrent test runs apart.
    const auto dir = std::filesystem::temp_directory_path() / ("tav_headless_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    display->SaveScreenPng((dir / "screen.png").string());
    display->SaveWindowPng(a, (dir / "window.png").string());
    for (const char* name : { "screen.png", "window.png" }) {
        std::ifstream f(dir / name, std::ios::binary);
        char sig[8] = {};
        f.read(sig, 8);
        // Bytes 1 to 3 of a PNG file's signature read "PNG".
        EXPECT_EQ(std::string(sig + 1, 3), "PNG") << name;
    }
    // No window has this handle, so saving its pixels throws.
    EXPECT_THROW(display->SaveWindowPng(HWND(uintptr_t(77)), (dir / "none.png").string()), rtl::Exception);
    std::filesystem::remove_all(dir);
    // The window's pixels come from the display itself and do not depend on the removed files.
    auto pixels = display->WindowPixels(a);
    ASSERT_TRUE(pixels);
    EXPECT_EQ(pixels->Width(), 30);
    // At least one present reached the display for a.
    EXPECT_GT(display->PresentCount(a), 0);
}

TEST_F(HeadlessTest, UpdateLayeredWindowShowsPremultipliedPixelsAndLateBindingFindsIt)
{
    // The window system is initialised before the module is loaded, and the export is then looked
    // up by name as late binding does.
    InitWindowSystem();
    HMODULE user32 = LoadLibrary("USER32");
    ASSERT_TRUE(user32);
    using Ulw = decltype(&UpdateLayeredWindow);
    auto ulw = GetProcAs<Ulw>(user32, "UpdateLayeredWindow");
    ASSERT_TRUE(ulw);
    EXPECT_TRUE(GetProcAddress(user32, "GetMonitorInfoA"));
    // Once the export is marked unavailable, GetProcAddress finds nothing. ResetModuleAvailability
    // restores every export for the lines that follow.
    SetExportAvailable("user32", "AnimateWindow", false);
    EXPECT_FALSE(GetProcAddress(user32, "AnimateWindow")) << "tests can take a function away";
    ResetModuleAvailability();

    HWND shadow = Top(0, 0, 20, 10, WS_POPUP, WS_EX_LAYERED);
    HDC mem = CreateCompatibleDC(HDC());
    BITMAPINFO bi;
    bi.bmiHeader.biWidth = 20;
    // A negative height makes the DIB top-down, so row 0 is the top row.
    bi.bmiHeader.biHeight = -10;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP dib = CreateDIBSection(mem, &bi, DIB_RGB_COLORS, &bits, HANDLE(), 0);
    ASSERT_TRUE(dib && bits);
    auto* px = static_cast<uint32_t*>(bits);
    // 200 is 20 * 10, every pixel of the bitmap.
    for (int i = 0; i < 200; ++i)
        px[i] = 0x80000000u; // half-transparent black, premultiplied
    HGDIOBJ old = SelectObject(mem, dib);
    POINT to { 100, 50 }, from { 0, 0 };
    SIZE size { 20, 10 };
    BLENDFUNCTION blend;
    blend.AlphaFormat = AC_SRC_ALPHA;
    // The window is placed at (100,50) with size 20 by 10, so its rectangle becomes 100,50,120,60.
    ASSERT_TRUE(ulw(shadow, HDC(), &to, &size, mem, &from, 0, &blend, ULW_ALPHA));
    ShowWindow(shadow, SW_SHOWNA);
    const COLORREF desk = GetSysColor(COLOR_DESKTOP);
    const COLORREF seen = At(105, 55);
    // Premultiplied black with alpha 0x80 leaves desk * (255 - 128) / 255 of each channel, about
    // half, within 2.
    EXPECT_NEAR(GetRValue(seen), GetRValue(desk) / 2, 2);
    EXPECT_NEAR(GetBValue(seen), GetBValue(desk) / 2, 2);
    EXPECT_EQ(display->WindowRect(shadow), (RECT { 100, 50, 120, 60 }));
    SelectObject(mem, old);
    DeleteObject(dib);
    DeleteDC(mem);
    FreeLibrary(user32);

    HWND plain = Top(0, 0, 10, 10);
    // The window has no WS_EX_LAYERED, so UpdateLayeredWindow refuses it.
    EXPECT_FALSE(UpdateLayeredWindow(plain, HDC(), nullptr, nullptr, HDC(), nullptr, 0, nullptr, ULW_ALPHA));
    UseVirtualClock(); // the fade takes its 150 ms on the clock
    EXPECT_TRUE(AnimateWindow(plain, 150, AW_BLEND));
    EXPECT_TRUE(IsWindowVisible(plain));
    // AW_BLEND without AW_HIDE on a window that is already visible fails.
    EXPECT_FALSE(AnimateWindow(plain, 150, AW_BLEND)) << "already shown";
    EXPECT_TRUE(AnimateWindow(plain, 150, AW_HIDE | AW_BLEND));
    EXPECT_FALSE(IsWindowVisible(plain));
}
