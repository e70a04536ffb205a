/*
 * Checks the emulated platform environment: a virtual clock with listeners, system metrics derived
 * from the monitor layout with overrides, the classic system colours, system parameters, monitor
 * lookup, version records, late-bound module exports and the asynchronous key state. The fixture
 * resets every setting before and after each test and clears the environment listener, so a
 * callback from one test never fires in another. Changes are announced to a single listener as a
 * change kind plus, for settings, the action code, and only when a call succeeds.
 */
#include "platform/base/Environment.h"
#include "platform/base/Clock.h"
#include "platform/base/EnvironmentEvents.h"
#include "platform/base/InputState.h"
#include "platform/base/Kernel.h"
#include "platform/base/Modules.h"
#include "platform/base/Monitors.h"
#include "platform/base/SysColors.h"
#include "platform/base/SystemMetrics.h"
#include "platform/base/SystemParameters.h"
#include "platform/base/Version.h"
#include "platform/base/VirtualKeys.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace win;

namespace {

class Environment : public ::testing::Test {
protected:
    void SetUp() override { ResetEnvironment(); }
    void TearDown() override
    {
        SetEnvironmentListener({});
        ResetEnvironment();
    }
};

} // namespace

TEST_F(Environment, VirtualClockMovesOnlyWhenAdvancedAndWakesListeners)
{
    // Starts just below the 32-bit wrap: 0xFFFFFFF0 + 0x20 = 0x100000010, whose low 32 bits are
    // 0x10.
    UseVirtualClock(0xFFFFFFF0ull);
    EXPECT_EQ(GetTickCount(), 0xFFFFFFF0u);
    int woken = 0;
    const int id = AddClockListener([&] { ++woken; });
    AdvanceClock(0x20);
    EXPECT_EQ(GetTickCount64(), 0x100000010ull);
    EXPECT_EQ(GetTickCount(), 0x10u) << "the 32-bit count wraps";
    EXPECT_EQ(woken, 1);
    // A removed listener is not woken by later advances.
    RemoveClockListener(id);
    AdvanceClock(1);
    EXPECT_EQ(woken, 1);
    UseRealClock();
    AdvanceClock(1000000); // ignored on the real clock
    EXPECT_FALSE(IsClockVirtual());
}

TEST_F(Environment, MetricsFollowTheMonitorsAndCanBeOverridden)
{
    // The default layout is a single 1024 x 768 monitor; an unknown metric index answers 0.
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1024);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 768);
    EXPECT_EQ(GetSystemMetrics(SM_CXVSCROLL), 16);
    EXPECT_EQ(GetSystemMetrics(SM_CYHSCROLL), 16);
    EXPECT_EQ(GetSystemMetrics(SM_CXDRAG), 4);
    EXPECT_EQ(GetSystemMetrics(SM_SWAPBUTTON), 0);
    EXPECT_EQ(GetSystemMetrics(9999), 0);

    // SM_CXSCREEN follows the primary monitor's width (800), while the virtual screen spans both
    // monitors from 0 to 1440.
    ASSERT_TRUE(SetMonitors(
        { { { 0, 0, 800, 600 }, { 0, 0, 800, 570 } }, { { 800, 0, 1440, 480 }, { 800, 0, 1440, 480 } } }));
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 800);
    EXPECT_EQ(GetSystemMetrics(SM_CXVIRTUALSCREEN), 1440);
    EXPECT_EQ(GetSystemMetrics(SM_CMONITORS), 2);

    // Overrides win over derived values until ResetSystemMetrics.
    SetSystemMetric(SM_SWAPBUTTON, 1);
    SetSystemMetric(SM_CXSCREEN, 640);
    EXPECT_EQ(GetSystemMetrics(SM_SWAPBUTTON), 1);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 640);
    ResetSystemMetrics();
    EXPECT_EQ(GetSystemMetrics(SM_SWAPBUTTON), 0);
}

TEST_F(Environment, SysColorsAreClassicAndAChangeIsAnnounced)
{
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), RGB(212, 208, 200));
    EXPECT_EQ(GetSysColor(COLOR_BTNSHADOW), RGB(128, 128, 128));
    EXPECT_EQ(GetSysColor(COLOR_HIGHLIGHT), RGB(10, 36, 106));
    EXPECT_EQ(GetSysColor(COLOR_WINDOW), RGB(255, 255, 255));
    // Indices below 0 or at COLOR_COUNT and above answer 0.
    EXPECT_EQ(GetSysColor(-1), 0u);
    EXPECT_EQ(GetSysColor(COLOR_COUNT), 0u);

    std::vector<EnvironmentChange> seen;
    SetEnvironmentListener([&](EnvironmentChange c, UINT) { seen.push_back(c); });
    const uint32_t before = SysColorsVersion();
    const int bad[] = { COLOR_BTNFACE, 99 };
    const COLORREF colours[] = { RGB(1, 2, 3), RGB(4, 5, 6) };
    // One invalid index (99) rejects the whole call: no colour changes and nothing is announced.
    EXPECT_FALSE(SetSysColors(2, bad, colours));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), RGB(212, 208, 200)) << "a refused call changes nothing";
    EXPECT_TRUE(seen.empty());

    const int good[] = { COLOR_BTNFACE };
    // A successful set changes the version counter and announces exactly one SysColors change.
    EXPECT_TRUE(SetSysColors(1, good, colours));
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), RGB(1, 2, 3));
    EXPECT_NE(SysColorsVersion(), before);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], EnvironmentChange::SysColors);
}

TEST_F(Environment, NonClientMetricsCheckTheRecordSizeAndCarryTheFonts)
{
    NONCLIENTMETRICS m;
    EXPECT_EQ(m.cbSize, 340u);
    // The size argument must match the record's cbSize; 500 is refused, as are a null record and
    // an unknown action.
    ASSERT_TRUE(SystemParametersInfo(SPI_GETNONCLIENTMETRICS, sizeof m, &m, 0));
    EXPECT_STREQ(m.lfMenuFont.lfFaceName, "Tahoma");
    EXPECT_EQ(m.lfMenuFont.lfHeight, -11);
    EXPECT_EQ(m.lfCaptionFont.lfWeight, 700);
    EXPECT_EQ(m.iSmCaptionHeight, 15);

    NONCLIENTMETRICS wrong;
    wrong.cbSize = 500;
    EXPECT_FALSE(SystemParametersInfo(SPI_GETNONCLIENTMETRICS, 500, &wrong, 0));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    EXPECT_FALSE(SystemParametersInfo(SPI_GETNONCLIENTMETRICS, 0, nullptr, 0));
    EXPECT_FALSE(SystemParametersInfo(0xFFFF, 0, &m, 0));

    std::vector<UINT> actions;
    SetEnvironmentListener([&](EnvironmentChange c, UINT a) {
        if (c == EnvironmentChange::Setting)
            actions.push_back(a);
    });
    m.lfMenuFont.lfHeight = -15;
    // SPIF_SENDCHANGE makes the set announce a Setting change carrying its action code.
    ASSERT_TRUE(SystemParametersInfo(SPI_SETNONCLIENTMETRICS, sizeof m, &m, SPIF_SENDCHANGE));
    NONCLIENTMETRICS again;
    SystemParametersInfo(SPI_GETNONCLIENTMETRICS, sizeof again, &again, 0);
    EXPECT_EQ(again.lfMenuFont.lfHeight, -15);
    ASSERT_TRUE(SystemParametersInfo(SPI_SETTOOLTIPFADE, 0, nullptr, 0)); // no SENDCHANGE: silent
    EXPECT_EQ(actions, std::vector<UINT>({ SPI_SETNONCLIENTMETRICS }));
}

TEST_F(Environment, SwitchesAndValuesOfSystemParameters)
{
    BOOL on = FALSE;
    ASSERT_TRUE(SystemParametersInfo(SPI_GETTOOLTIPANIMATION, 0, &on, 0));
    EXPECT_TRUE(on);
    // The new state comes from pvParam as a BOOL, so a null pointer switches tooltip animation
    // off.
    ASSERT_TRUE(SystemParametersInfo(SPI_SETTOOLTIPANIMATION, 0, nullptr, 0));
    ASSERT_TRUE(SystemParametersInfo(SPI_GETTOOLTIPANIMATION, 0, &on, 0));
    EXPECT_FALSE(on);

    UINT lines = 0;
    ASSERT_TRUE(SystemParametersInfo(SPI_GETWHEELSCROLLLINES, 0, &lines, 0));
    EXPECT_EQ(lines, 3u);

    LOGFONT icon;
    ASSERT_TRUE(SystemParametersInfo(SPI_GETICONTITLELOGFONT, sizeof icon, &icon, 0));
    EXPECT_EQ(icon.lfHeight, -11);

    RECT work;
    ASSERT_TRUE(SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0));
    // The default work area leaves the bottom 30 pixels of the 1024 x 768 screen out; an empty
    // rectangle is refused as a new work area.
    EXPECT_EQ(work, (RECT { 0, 0, 1024, 738 }));
    RECT newWork { 0, 20, 1024, 768 };
    ASSERT_TRUE(SystemParametersInfo(SPI_SETWORKAREA, 0, &newWork, 0));
    SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
    EXPECT_EQ(work, newWork);
    RECT empty { 10, 10, 10, 10 };
    EXPECT_FALSE(SystemParametersInfo(SPI_SETWORKAREA, 0, &empty, 0));

    HIGHCONTRAST hc;
    ASSERT_TRUE(SystemParametersInfo(SPI_GETHIGHCONTRAST, sizeof hc, &hc, 0));
    EXPECT_EQ(hc.dwFlags & HCF_HIGHCONTRASTON, 0u);
    // Choosing a scheme turns high contrast on and reports the scheme's name.
    SetHighContrastScheme("High Contrast White");
    ASSERT_TRUE(SystemParametersInfo(SPI_GETHIGHCONTRAST, sizeof hc, &hc, 0));
    EXPECT_EQ(hc.dwFlags & HCF_HIGHCONTRASTON, HCF_HIGHCONTRASTON);
    EXPECT_STREQ(hc.lpszDefaultScheme, "High Contrast White");

    EXPECT_EQ(GetDoubleClickTime(), 500u);
    SetDoubleClickTime(300);
    EXPECT_EQ(GetDoubleClickTime(), 300u);
}

TEST_F(Environment, MonitorLookupByPointAndRect)
{
    ASSERT_TRUE(SetMonitors(
        { { { 0, 0, 800, 600 }, { 0, 0, 800, 570 } }, { { 800, 0, 1440, 480 }, { 830, 0, 1440, 480 } } }));
    struct Case {
        POINT p;
        DWORD flags;
        int expected; // monitor index, -1 = none
    };
    // (900, 500) lies right of the primary and below the second monitor's bottom of 480, so it
    // hits no monitor unless a fallback is asked for.
    const Case cases[] = {
        { { 10, 10 }, MONITOR_DEFAULTTONULL, 0 },
        { { 900, 10 }, MONITOR_DEFAULTTONULL, 1 },
        { { 800, 0 }, MONITOR_DEFAULTTONULL, 1 }, // right edge exclusive
        { { 900, 500 }, MONITOR_DEFAULTTONULL, -1 },
        { { 900, 500 }, MONITOR_DEFAULTTONEAREST, 1 },
        { { 900, 500 }, MONITOR_DEFAULTTOPRIMARY, 0 },
        { { -50, 300 }, MONITOR_DEFAULTTONEAREST, 0 },
    };
    for (const Case& c : cases) {
        HMONITOR m = MonitorFromPoint(c.p, c.flags);
        if (c.expected < 0) {
            EXPECT_FALSE(m) << c.p.x << "," << c.p.y;
            continue;
        }
        MONITORINFO info;
        ASSERT_TRUE(GetMonitorInfo(m, &info));
        EXPECT_EQ(info.rcMonitor.left, c.expected == 0 ? 0 : 800) << c.p.x << "," << c.p.y;
        EXPECT_EQ(info.dwFlags, c.expected == 0 ? MONITORINFOF_PRIMARY : 0u);
    }
    MONITORINFO info;
    // The rectangle overlaps the primary by 100 pixels and the second monitor by 200, so the
    // second wins.
    ASSERT_TRUE(GetMonitorInfo(MonitorFromRect({ 700, 0, 1000, 100 }, MONITOR_DEFAULTTONULL), &info));
    EXPECT_EQ(info.rcWork.left, 830) << "the monitor with the larger share wins";

    const HMONITOR old = MonitorFromPoint({ 10, 10 }, MONITOR_DEFAULTTONULL);
    ResetMonitors();
    EXPECT_FALSE(GetMonitorInfo(old, &info)) << "a handle dies with its layout";
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    // A cbSize of 12 is too small for the record and is refused; an empty layout is refused too.
    info.cbSize = 12;
    EXPECT_FALSE(GetMonitorInfo(MonitorFromPoint({ 0, 0 }, MONITOR_DEFAULTTOPRIMARY), &info));
    EXPECT_FALSE(SetMonitors({}));
}

TEST_F(Environment, VersionIsNt51AndChecksTheRecordSize)
{
    OSVERSIONINFO v;
    ASSERT_TRUE(GetVersionEx(&v));
    EXPECT_EQ(v.dwPlatformId, VER_PLATFORM_WIN32_NT);
    EXPECT_EQ(v.dwMajorVersion, 5u);
    EXPECT_EQ(v.dwMinorVersion, 1u);
    // GetVersion packs the major version into the low byte and the minor into the next: 5 and 1
    // give 0x0105.
    EXPECT_EQ(GetVersion() & 0xFFFF, 0x0105u);
    // A record size the call does not recognize is refused.
    v.dwOSVersionInfoSize = 100;
    EXPECT_FALSE(GetVersionEx(&v));
}

namespace {
int Twice(int x)
{
    return 2 * x;
}
} // namespace

TEST_F(Environment, LateBoundFunctionsCanBeWithdrawn)
{
    // Module names match without case and with or without ".DLL"; the handle is above 32, as valid
    // module handles are.
    RegisterExportFn("test_module", "Twice", &Twice);
    HMODULE h = LoadLibrary("Test_Module.DLL");
    ASSERT_TRUE(h);
    EXPECT_GT(h.raw(), 32u);
    auto twice = GetProcAs<int (*)(int)>(h, "Twice");
    ASSERT_NE(twice, nullptr);
    EXPECT_EQ(twice(21), 42);
    EXPECT_EQ(GetProcAddress(h, "Thrice"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_PROC_NOT_FOUND);

    // Withdrawing an export or the module hides it, and the reset makes the earlier handle resolve
    // again.
    SetExportAvailable("TEST_MODULE", "Twice", false);
    EXPECT_EQ(GetProcAddress(h, "Twice"), nullptr);
    SetModuleAvailable("test_module", false);
    EXPECT_FALSE(LoadLibrary("test_module"));
    EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);
    ResetModuleAvailability();
    EXPECT_NE(GetProcAddress(h, "Twice"), nullptr);

    // Each successful load counts once, so the two loads need two FreeLibrary calls; the third
    // fails and the handle no longer resolves.
    EXPECT_EQ(LoadLibrary("test_module"), h) << "a second load counts on the same handle";
    EXPECT_TRUE(FreeLibrary(h));
    EXPECT_TRUE(FreeLibrary(h));
    EXPECT_FALSE(FreeLibrary(h));
    EXPECT_EQ(GetProcAddress(h, "Twice"), nullptr);
    EXPECT_FALSE(LoadLibrary("no_such_module"));
}

TEST_F(Environment, AsyncKeyStateReportsDownAndPressedSince)
{
    EXPECT_EQ(GetAsyncKeyState(VK_CONTROL), 0);
    // Pressing the left key also reports the generic key as down; the low bit, meaning pressed
    // since the last query, clears after one read.
    SetAsyncKeyDown(VK_LCONTROL, true);
    EXPECT_EQ(GetAsyncKeyState(VK_CONTROL) & 0x8000, 0x8000) << "the side key moves the generic one";
    EXPECT_EQ(GetAsyncKeyState(VK_LCONTROL) & 1, 1);
    EXPECT_EQ(GetAsyncKeyState(VK_LCONTROL) & 1, 0) << "the pressed-since bit is read once";
    SetAsyncKeyDown(VK_LCONTROL, false);
    EXPECT_EQ(GetAsyncKeyState(VK_CONTROL), 0);
    EXPECT_EQ(GetAsyncKeyState(1000), 0);
    // The cursor position set here is the one reported back.
    SetCursorPos(5, 7);
    POINT p;
    ASSERT_TRUE(GetCursorPos(&p));
    EXPECT_EQ(p, (POINT { 5, 7 }));
}
