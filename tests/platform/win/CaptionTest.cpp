#include "tests/platform/win/WinTestSupport.h"

#include "platform/gdi/Bitmap.h"
#include "platform/gdi/Brush.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/Draw.h"
#include "platform/gdi/GdiObject.h"
#include "platform/gdi/Icon.h"
#include "platform/win/Caption.h"
#include "platform/win/CaptionTracking.h"
#include "platform/win/Clock.h"
#include "platform/win/DisplayInput.h"
#include "platform/win/Input.h"
#include "platform/win/Menus.h"
#include "platform/win/SysColors.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WindowStyles.h"
#include "tests/support/golden/Golden.h"

#include <string>
#include <vector>

using namespace win;
using namespace wintest;

namespace {

class CaptionTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        UseVirtualClock(1000);
    }
    void TearDown() override
    {
        UseRealClock();
        WindowTest::TearDown();
    }
    HWND Framed(int x, int y, int w, int h, DWORD style, DWORD ex = 0, const char* text = "Tavrinox Live Status")
    {
        HWND hwnd = Top(x, y, w, h, style | WS_VISIBLE, ex);
        SetWindowText(hwnd, text);
        return hwnd;
    }
    // The screen point of a window point.
    static POINT At(HWND hwnd, int x, int y)
    {
        RECT r;
        GetWindowRect(hwnd, &r);
        return { r.left + x, r.top + y };
    }
    static RECT WindowRect(HWND hwnd)
    {
        RECT r;
        GetWindowRect(hwnd, &r);
        return r;
    }
    void Press(POINT p)
    {
        InputMouseMove(p);
        InputMouseButton(MouseButton::Left, true, p);
        Pump();
    }
    void MoveTo(POINT p)
    {
        InputMouseMove(p);
        Pump();
    }
    void Release(POINT p)
    {
        InputMouseButton(MouseButton::Left, false, p);
        Pump();
    }
    void Key(int vk)
    {
        InputKey(vk, true);
        InputKey(vk, false);
        Pump();
    }
    // The WM_SYSCOMMAND commands a window received, in order.
    std::vector<WPARAM> Commands(HWND hwnd)
    {
        std::vector<WPARAM> out;
        for (const Entry& e : rec.Entries())
            if (e.hwnd == hwnd && e.message == WM_SYSCOMMAND)
                out.push_back(e.wParam & 0xFFF0);
        return out;
    }
};

// Each window is printed (frame only) one under the other into one picture.
class Sheet {
public:
    Sheet(int width, int height)
        : width_(width)
    {
        dc_ = CreateCompatibleDC({});
        bitmap_ = CreateBitmap(width, height, 1, 32, nullptr);
        SelectObject(dc_, bitmap_);
        const RECT all { 0, 0, width, height };
        FillRect(dc_, &all, SysColorPseudoBrush(COLOR_APPWORKSPACE));
    }
    ~Sheet()
    {
        DeleteDC(dc_);
        DeleteObject(bitmap_);
    }
    void Add(HWND hwnd)
    {
        RECT r;
        GetWindowRect(hwnd, &r);
        SetViewportOrgEx(dc_, 4, y_, nullptr);
        SendMessage(hwnd, WM_PRINT, static_cast<WPARAM>(dc_.raw()), PRF_NONCLIENT | PRF_ERASEBKGND);
        y_ += r.bottom - r.top + 4;
    }
    const gdi::Surface& Pixels() const { return gdi::ObjectTable::FindAs<gdi::Bitmap>(bitmap_)->Pixels(); }

private:
    int width_;
    int y_ = 4;
    HDC dc_;
    HBITMAP bitmap_;
};

TEST_F(CaptionTest, CaptionsLookClassic)
{
    HICON icon = LoadIcon(HINSTANCE(), IDI_APPLICATION);
    const DWORD overlapped = WS_OVERLAPPEDWINDOW;
    HWND inactive = Framed(0, 0, 300, 32, overlapped);
    HWND active = Framed(0, 0, 300, 32, overlapped);
    SendMessage(active, WM_SETICON, ICON_SMALL, static_cast<LPARAM>(icon.raw()));
    SendMessage(inactive, WM_SETICON, ICON_SMALL, static_cast<LPARAM>(icon.raw()));
    HWND dialog = Framed(0, 0, 300, 30, WS_CAPTION | WS_SYSMENU, WS_EX_DLGMODALFRAME, "Connect");
    HWND help = Framed(0, 0, 300, 30, WS_CAPTION | WS_SYSMENU, WS_EX_DLGMODALFRAME | WS_EX_CONTEXTHELP, "About");
    HWND minOnly = Framed(0, 0, 300, 30, WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, 0, "Minimise only");
    HWND noClose = Framed(0, 0, 300, 30, WS_CAPTION | WS_SYSMENU | WS_MAXIMIZEBOX | WS_THICKFRAME, 0,
        "Close disabled by the system menu");
    EnableMenuItem(GetSystemMenu(noClose, FALSE), SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
    HWND tool = Framed(0, 0, 160, 30, WS_CAPTION | WS_SYSMENU | WS_THICKFRAME, WS_EX_TOOLWINDOW, "Toolbar");
    HWND longer = Framed(0, 0, 220, 32, overlapped, 0,
        "A caption far too long for its window to show in full");
    SendMessage(longer, WM_SETICON, ICON_SMALL, static_cast<LPARAM>(icon.raw()));
    HWND bare = Framed(0, 0, 300, 28, WS_CAPTION, 0, "No system menu");

    HWND maximised = Framed(0, 0, 300, 30, overlapped, 0, "Maximised");
    SetWindowLong(maximised, GWL_STYLE, GetWindowLong(maximised, GWL_STYLE) | WS_MAXIMIZE);
    SetActiveWindow(active);

    Sheet sheet(308, 366);
    for (HWND h : { active, inactive, dialog, help, minOnly, noClose, tool, longer, bare, maximised })
        sheet.Add(h);
    EXPECT_GOLDEN(sheet.Pixels(), "win/captions");
}

} // namespace
