/*
 * Tests the layer that sends UxTheme entry points, whether bound by name or called directly, to
 * whichever theme service is installed. ServiceTest registers the exports in SetUp, and its
 * TearDown clears the service and resets module availability, so each test can install a
 * ThemeFake, an absent service or the default one. The fake's log of calls records class, part,
 * state, property and rectangle, which lets tests see what reached the service. The tests cover
 * binding by name, loading the library, zeroed failure outputs from the absent service, the
 * environment switch, the fake's scripted answers and theme-change broadcasts.
 */
#include "platform/win/ThemeService.h"
#include "platform/base/Kernel.h"
#include "platform/base/Modules.h"
#include "platform/win/ThemeFake.h"
#include "platform/win/ThemeParts.h"
#include "platform/win/UxTheme.h"
#include "platform/win/WindowSystemInit.h"

#include "WinTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

using namespace win;

namespace {

// The names the look-and-feel binds, in its order.
const char* const kEntryPoints[] = { "CloseThemeData", "DrawThemeBackground", "DrawThemeEdge",
    "DrawThemeIcon", "DrawThemeParentBackground", "DrawThemeText", "DrawThemeTextEx",
    "EnableThemeDialogTexture", "GetCurrentThemeName", "GetThemeAppProperties",
    "GetThemeBackgroundContentRect", "GetThemeBackgroundRegion", "GetThemeBackgroundExtent", "GetThemeBool",
    "GetThemeColor", "GetThemeDocumentationProperty", "GetThemeEnumValue", "GetThemeFilename", "GetThemeFont",
    "GetThemeInt", "GetThemeIntList", "GetThemeMargins", "GetThemeMetric", "GetThemePartSize",
    "GetThemePosition", "GetThemePropertyOrigin", "GetThemeRect", "GetThemeString", "GetThemeSysBool",
    "GetThemeSysColor", "GetThemeSysColorBrush", "GetThemeSysFont", "GetThemeSysInt", "GetThemeSysSize",
    "GetThemeSysString", "GetThemeTextExtent", "GetThemeTextMetrics", "GetWindowTheme",
    "HitTestThemeBackground", "IsAppThemed", "IsThemeActive", "IsThemePartDefined",
    "IsThemeBackgroundPartiallyTransparent", "IsThemeDialogTextureEnabled", "OpenThemeData",
    "SetThemeAppProperties", "SetWindowTheme", "BufferedPaintInit", "BufferedPaintUnInit",
    "BeginBufferedPaint", "EndBufferedPaint", "BufferedPaintSetAlpha" };

// Installs a service for one test and puts the default one back afterwards.
class ServiceTest : public ::testing::Test {
protected:
    // Registers the exported names, so LoadLibrary and GetProcAddress can find them.
    void SetUp() override { RegisterUxThemeExports(); }
    void TearDown() override
    {
        SetThemeService(nullptr);
        ResetModuleAvailability();
    }
    // Moves the fake into the service and returns a reference to that same object, which the test
    // uses to script it and read its call log.
    ThemeFake& InstallFake()
    {
        auto fake = std::make_unique<ThemeFake>();
        ThemeFake& ref = *fake;
        SetThemeService(std::move(fake));
        return ref;
    }
};

// Every name must resolve. Then two of them, called through plain function pointers, must reach
// the installed fake with their arguments intact.
TEST_F(ServiceTest, EveryEntryPointIsBoundByNameAndReachesTheCurrentService)
{
    ThemeFake& fake = InstallFake();
    fake.SetOpens("Button");
    const HMODULE lib = LoadLibrary("UxTheme.dll");
    ASSERT_TRUE(lib);
    for (const char* name : kEntryPoints)
        EXPECT_NE(GetProcAddress(lib, name), nullptr) << name;

    const auto open = GetProcAs<HTHEME (*)(HWND, const char*)>(lib, "OpenThemeData");
    const auto draw
        = GetProcAs<HRESULT (*)(HTHEME, HDC, int, int, const RECT*, const RECT*)>(lib, "DrawThemeBackground");
    const HTHEME theme = open(HWND(), "Button");
    ASSERT_TRUE(theme);
    const RECT r { 1, 2, 30, 40 };
    EXPECT_EQ(draw(theme, HDC(), BP_PUSHBUTTON, PBS_HOT, &r, nullptr), S_OK);
    // Exactly one draw is logged. It carries the class name in upper case ("BUTTON") along with
    // the part, state and rectangle that were passed.
    const auto calls = fake.CallsOf("DrawThemeBackground");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].className, "BUTTON");
    EXPECT_EQ(calls[0].part, BP_PUSHBUTTON);
    EXPECT_EQ(calls[0].state, PBS_HOT);
    EXPECT_EQ(calls[0].rect, r);
    FreeLibrary(lib);
}

// With the absent service, loading fails with ERROR_MOD_NOT_FOUND. Once a fake is installed, the
// short name "uxtheme" loads.
TEST_F(ServiceTest, AbsentLibraryCannotBeLoaded)
{
    SetThemeService(std::make_unique<ThemeServiceAbsent>());
    EXPECT_FALSE(LoadLibrary("UxTheme.dll"));
    EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);
    // A fake brings it back.
    InstallFake();
    const HMODULE lib = LoadLibrary("uxtheme");
    EXPECT_TRUE(lib);
    FreeLibrary(lib);
}

// Called directly (the library loaded before the service went away, or a caller that skips the
// check), every entry point of the absent service fails and zeroes what it hands back.
TEST_F(ServiceTest, AbsentEntryPointsFailWithZeroedOutputs)
{
    SetThemeService(std::make_unique<ThemeServiceAbsent>());
    // Any non-null handle will do. The absent service must fail whatever handle it gets.
    const HTHEME t(uintptr_t(0x1234));
    const HDC dc;
    const RECT r { 0, 0, 10, 10 };
    // Outputs start as garbage so that "zeroed" is visible.
    auto dirty = [](auto& v) { std::memset(static_cast<void*>(&v), 0xAB, sizeof v); };
    RECT rect;
    SIZE size;
    COLORREF color;
    BOOL flag;
    int value;
    POINT point;
    MARGINS margins;
    LOGFONT font;
    TEXTMETRIC metrics;
    WORD code;
    HRGN region;
    HDC paintDc;
    PROPERTYORIGIN origin;
    auto list = std::make_unique<INTLIST>();
    char a[16], b[16], c[16];

    struct Case {
        const char* name;
        // Each case pairs a call that dirties its outputs and reports failure with a check that
        // those outputs were zeroed.
        std::function<bool()> fails; // calls and answers whether the result is the failure
        std::function<bool()> zeroed;
    };
    // Checks byte by byte, so padding and every field of a struct must be zero.
    auto isZero = [](const auto& v) {
        const auto* p = reinterpret_cast<const unsigned char*>(&v);
        return std::all_of(p, p + sizeof v, [](unsigned char x) { return x == 0; });
    };
    const Case cases[] = {
        { "DrawThemeEdge",
            [&] {
                dirty(rect);
                return FAILED(DrawThemeEdge(t, dc, 1, 1, &r, 0, 0, &rect));
            },
            [&] { return isZero(rect); } },
        { "GetCurrentThemeName",
            [&] {
                dirty(a), dirty(b), dirty(c);
                return FAILED(GetCurrentThemeName(a, 16, b, 16, c, 16));
            },
            [&] { return isZero(a) && isZero(b) && isZero(c); } },
        { "GetThemeBackgroundContentRect",
            [&] {
                dirty(rect);
                return FAILED(GetThemeBackgroundContentRect(t, dc, 1, 1, &r, &rect));
            },
            [&] { return isZero(rect); } },
        { "GetThemeBackgroundRegion",
            [&] {
                dirty(region);
                return FAILED(GetThemeBackgroundRegion(t, dc, 1, 1, &r, &region));
            },
            [&] { return !region; } },
        { "GetThemeBackgroundExtent",
            [&] {
                dirty(rect);
                return FAILED(GetThemeBackgroundExtent(t, dc, 1, 1, &r, &rect));
            },
            [&] { return isZero(rect); } },
        { "GetThemeBool",
            [&] {
                dirty(flag);
                return FAILED(GetThemeBool(t, 1, 1, 0, &flag));
            },
            [&] { return flag == 0; } },
        { "GetThemeColor",
            [&] {
                dirty(color);
                return FAILED(GetThemeColor(t, 1, 1, TMT_FILLCOLOR, &color));
            },
            [&] { return color == 0; } },
        { "GetThemeDocumentationProperty",
            [&] {
                dirty(a);
                return FAILED(GetThemeDocumentationProperty("x", "y", a, 16));
            },
            [&] { return isZero(a); } },
        { "GetThemeEnumValue",
            [&] {
                dirty(value);
                return FAILED(GetThemeEnumValue(t, 1, 1, 0, &value));
            },
            [&] { return value == 0; } },
        { "GetThemeFilename",
            [&] {
                dirty(a);
                return FAILED(GetThemeFilename(t, 1, 1, 0, a, 16));
            },
            [&] { return isZero(a); } },
        { "GetThemeFont",
            [&] {
                dirty(font);
                return FAILED(GetThemeFont(t, dc, 1, 1, 0, &font));
            },
            [&] { return isZero(font); } },
        { "GetThemeInt",
            [&] {
                dirty(value);
                return FAILED(GetThemeInt(t, 1, 1, 0, &value));
            },
            [&] { return value == 0; } },
        { "GetThemeIntList",
            [&] {
                dirty(*list);
                return FAILED(GetThemeIntList(t, 1, 1, 0, list.get()));
            },
            [&] { return isZero(*list); } },
        { "GetThemeMargins",
            [&] {
                dirty(margins);
                return FAILED(GetThemeMargins(t, dc, 1, 1, TMT_CONTENTMARGINS, &r, &margins));
            },
            [&] { return isZero(margins); } },
        { "GetThemeMetric",
            [&] {
                dirty(value);
                return FAILED(GetThemeMetric(t, dc, 1, 1, 0, &value));
            },
            [&] { return value == 0; } },
        { "GetThemePartSize",
            [&] {
                dirty(size);
                return FAILED(GetThemePartSize(t, dc, 1, 1, nullptr, TS_TRUE, &size));
            },
            [&] { return isZero(size); } },
        { "GetThemePosition",
            [&] {
                dirty(point);
                return FAILED(GetThemePosition(t, 1, 1, 0, &point));
            },
            [&] { return isZero(point); } },
        { "GetThemePropertyOrigin",
            [&] {
                dirty(origin);
                return FAILED(GetThemePropertyOrigin(t, 1, 1, 0, &origin));
            },
            [&] { return isZero(origin); } },
        { "GetThemeRect",
            [&] {
                dirty(rect);
                return FAILED(GetThemeRect(t, 1, 1, 0, &rect));
            },
            [&] { return isZero(rect); } },
        { "GetThemeString",
            [&] {
                dirty(a);
                return FAILED(GetThemeString(t, 1, 1, 0, a, 16));
            },
            [&] { return isZero(a); } },
        { "GetThemeSysFont",
            [&] {
                dirty(font);
                return FAILED(GetThemeSysFont(t, 0, &font));
            },
            [&] { return isZero(font); } },
        { "GetThemeSysInt",
            [&] {
                dirty(value);
                return FAILED(GetThemeSysInt(t, 0, &value));
            },
            [&] { return value == 0; } },
        { "GetThemeSysString",
            [&] {
                dirty(a);
                return FAILED(GetThemeSysString(t, 0, a, 16));
            },
            [&] { return isZero(a); } },
        { "GetThemeTextExtent",
            [&] {
                dirty(rect);
                return FAILED(GetThemeTextExtent(t, dc, 1, 1, "ab", -1, 0, &r, &rect));
            },
            [&] { return isZero(rect); } },
        { "GetThemeTextMetrics",
            [&] {
                dirty(metrics);
                return FAILED(GetThemeTextMetrics(t, dc, 1, 1, &metrics));
            },
            [&] { return isZero(metrics); } },
        { "HitTestThemeBackground",
            [&] {
                dirty(code);
                return FAILED(HitTestThemeBackground(t, dc, 1, 1, 0, &r, HRGN(), POINT { 1, 1 }, &code));
            },
            [&] { return code == 0; } },
        { "BeginBufferedPaint",
            [&] {
                dirty(paintDc);
                // BeginBufferedPaint reports failure with a null buffer handle, not an HRESULT.
                return !BeginBufferedPaint(dc, &r, BPBF_TOPDOWNDIB, nullptr, &paintDc);
            },
            [&] { return !paintDc; } },
    };
    // Both checks run for every case, and a failure names the entry point.
    for (const Case& c : cases) {
        EXPECT_TRUE(c.fails()) << c.name;
        EXPECT_TRUE(c.zeroed()) << c.name;
    }

    // The rest answer their failure value.
    EXPECT_TRUE(FAILED(CloseThemeData(t)));
    EXPECT_TRUE(FAILED(DrawThemeBackground(t, dc, 1, 1, &r, nullptr)));
    EXPECT_TRUE(FAILED(DrawThemeIcon(t, dc, 1, 1, &r, HIMAGELIST(), 0)));
    EXPECT_TRUE(FAILED(DrawThemeParentBackground(HWND(), dc, &r)));
    EXPECT_TRUE(FAILED(DrawThemeText(t, dc, 1, 1, "a", -1, 0, 0, &r)));
    // The rectangle is both input and output. On failure it must keep its input value, not be
    // zeroed.
    RECT io = r;
    EXPECT_TRUE(FAILED(DrawThemeTextEx(t, dc, 1, 1, "a", -1, 0, &io, nullptr)));
    EXPECT_EQ(io, r); // in and out: left as it was
    EXPECT_TRUE(FAILED(EnableThemeDialogTexture(HWND(), ETDT_ENABLE)));
    EXPECT_EQ(GetThemeAppProperties(), 0u);
    EXPECT_FALSE(GetThemeSysBool(t, 0));
    EXPECT_EQ(GetThemeSysColor(t, 5), 0u);
    EXPECT_FALSE(GetThemeSysColorBrush(t, 5));
    EXPECT_EQ(GetThemeSysSize(t, 0), 0);
    EXPECT_FALSE(GetWindowTheme(HWND()));
    EXPECT_FALSE(IsAppThemed());
    EXPECT_FALSE(IsThemeActive());
    EXPECT_FALSE(IsThemePartDefined(t, 1, 1));
    EXPECT_FALSE(IsThemeBackgroundPartiallyTransparent(t, 1, 1));
    EXPECT_FALSE(IsThemeDialogTextureEnabled(HWND()));
    EXPECT_FALSE(OpenThemeData(HWND(), "Button"));
    // Returns nothing; it only has to be callable on the absent service.
    SetThemeAppProperties(STAP_ALLOW_CONTROLS);
    EXPECT_TRUE(FAILED(SetWindowTheme(HWND(), "", "")));
    EXPECT_TRUE(FAILED(BufferedPaintInit()));
    EXPECT_TRUE(FAILED(BufferedPaintUnInit()));
    EXPECT_TRUE(FAILED(EndBufferedPaint(HPAINTBUFFER(), TRUE)));
    EXPECT_TRUE(FAILED(BufferedPaintSetAlpha(HPAINTBUFFER(), &r, 255)));
}

TEST_F(ServiceTest, EnvironmentChoosesAbsentOtherwiseTheRenderer)
{
    // A copy is kept, because setenv may invalidate the pointer that getenv returned.
    const char* saved = std::getenv("TAV_VISUAL_STYLES");
    const std::string keep = saved ? saved : "";
    // The value "absent" selects a service that cannot be loaded. With the variable unset, the
    // renderer is chosen, and it reports itself loadable with a theme active.
    setenv("TAV_VISUAL_STYLES", "absent", 1);
    EXPECT_FALSE(CreateDefaultThemeService()->Loadable());
    unsetenv("TAV_VISUAL_STYLES");
    auto renderer = CreateDefaultThemeService();
    EXPECT_TRUE(renderer->Loadable());
    EXPECT_TRUE(renderer->IsThemeActive());
    // If the variable was unset at the start, the unsetenv above has already restored that.
    if (saved)
        setenv("TAV_VISUAL_STYLES", keep.c_str(), 1);
}

// The list names the class with a prefix and then in upper case, and the open must still succeed
// against "Window". OpenCount counts open handles: 1 after the open, and 0 again after the close.
TEST_F(ServiceTest, FakeOpensTheFirstKnownClassOfTheListWithoutCase)
{
    ThemeFake& fake = InstallFake();
    fake.SetOpens("Window");
    const HTHEME theme = OpenThemeData(HWND(), "Explorer::Window;WINDOW");
    ASSERT_TRUE(theme);
    EXPECT_EQ(fake.OpenCount(), 1);
    EXPECT_FALSE(OpenThemeData(HWND(), "Button"));
    EXPECT_EQ(CloseThemeData(theme), S_OK);
    // A second close of the same handle returns E_HANDLE and leaves the count at 0.
    EXPECT_EQ(CloseThemeData(theme), E_HANDLE); // a closed handle is dead
    EXPECT_EQ(fake.OpenCount(), 0);

    // With the theme inactive, the fake opens no class and reports no active theme.
    fake.active = false; // the classic look: nothing opens
    EXPECT_FALSE(OpenThemeData(HWND(), "Window"));
    EXPECT_FALSE(IsThemeActive());
}

TEST_F(ServiceTest, FakeAnswersFromItsScriptAndFailsWithZeroElsewhere)
{
    ThemeFake& fake = InstallFake();
    fake.SetOpens("ToolBar");
    // State -1 gives the size for any state without its own entry. So TS_NORMAL gets 6×6, while
    // TS_HOT has its own 8×8.
    fake.SetPartSize("ToolBar", TP_SEPARATOR, -1, SIZE { 6, 6 });
    fake.SetPartSize("ToolBar", TP_SEPARATOR, TS_HOT, SIZE { 8, 8 });
    fake.SetContentMargins("ToolBar", TP_BUTTON, -1, MARGINS { 1, 2, 3, 4 });
    fake.SetColor("ToolBar", 0, 0, TMT_FILLCOLOR, RGB(1, 2, 3));
    fake.SetTransparent("ToolBar", TP_BUTTON, TS_HOT);
    const HTHEME t = OpenThemeData(HWND(), "toolbar");
    ASSERT_TRUE(t);

    SIZE s;
    EXPECT_EQ(GetThemePartSize(t, HDC(), TP_SEPARATOR, TS_NORMAL, nullptr, TS_TRUE, &s), S_OK);
    EXPECT_EQ(s, (SIZE { 6, 6 }));
    EXPECT_EQ(GetThemePartSize(t, HDC(), TP_SEPARATOR, TS_HOT, nullptr, TS_TRUE, &s), S_OK);
    EXPECT_EQ(s, (SIZE { 8, 8 }));
    s = { 5, 5 };
    // TP_BUTTON has no scripted size, so the call fails and resets s from 5×5 to zero.
    EXPECT_TRUE(FAILED(GetThemePartSize(t, HDC(), TP_BUTTON, TS_HOT, nullptr, TS_TRUE, &s)));
    EXPECT_EQ(s, (SIZE { 0, 0 }));

    const RECT bounds { 10, 10, 50, 40 };
    RECT content;
    EXPECT_EQ(GetThemeBackgroundContentRect(t, HDC(), TP_BUTTON, TS_PRESSED, &bounds, &content), S_OK);
    // Margins {1,2,3,4} are read as left 1, right 2, top 3, bottom 4. That gives 10+1=11, 10+3=13,
    // 50−2=48 and 40−4=36.
    EXPECT_EQ(content, (RECT { 11, 13, 48, 36 })); // left, right, top, bottom

    COLORREF c = 7;
    EXPECT_EQ(GetThemeColor(t, 0, 0, TMT_FILLCOLOR, &c), S_OK);
    EXPECT_EQ(c, RGB(1, 2, 3));
    // No text colour is scripted, so the call fails and c is zeroed.
    EXPECT_TRUE(FAILED(GetThemeColor(t, 0, 0, TMT_TEXTCOLOR, &c)));
    EXPECT_EQ(c, 0u);

    EXPECT_TRUE(IsThemeBackgroundPartiallyTransparent(t, TP_BUTTON, TS_HOT));
    EXPECT_FALSE(IsThemeBackgroundPartiallyTransparent(t, TP_BUTTON, TS_NORMAL));

    // The three part-size calls above are logged in order. The first carries TS_TRUE and no
    // rectangle. The content-rect call logs bounds, and the second colour call logs TMT_TEXTCOLOR.
    const auto sizes = fake.CallsOf("GetThemePartSize");
    ASSERT_EQ(sizes.size(), 3u);
    EXPECT_EQ(sizes[0].prop, TS_TRUE);
    EXPECT_FALSE(sizes[0].rect.has_value());
    EXPECT_EQ(fake.CallsOf("GetThemeBackgroundContentRect")[0].rect, bounds);
    EXPECT_EQ(fake.CallsOf("GetThemeColor")[1].prop, TMT_TEXTCOLOR);
}

TEST_F(ServiceTest, FakeReportsItsThemeNamesAndTruncatesToTheBuffer)
{
    ThemeFake& fake = InstallFake();
    // The 8-byte file buffer holds 7 characters and the terminator, so the path is cut to
    // "C:\\Them".
    char file[8], color[32], size[32];
    EXPECT_EQ(GetCurrentThemeName(file, 8, color, 32, size, 32), S_OK);
    EXPECT_STREQ(file, "C:\\Them");
    EXPECT_STREQ(color, "NormalColor");
    EXPECT_STREQ(size, "NormalSize");
    fake.active = false;
    // With the theme inactive, the call fails and empties the colour name.
    EXPECT_TRUE(FAILED(GetCurrentThemeName(file, 8, color, 32, size, 32)));
    EXPECT_STREQ(color, "");
}

// Removes the service before the window teardown, so the windows are destroyed with no theme
// service installed.
class ThemeChange : public wintest::WindowTest {
protected:
    void TearDown() override
    {
        SetThemeService(nullptr);
        wintest::WindowTest::TearDown();
    }
};

TEST_F(ThemeChange, FakeAnnouncesAChangeToEveryTopLevelWindow)
{
    auto owned = std::make_unique<ThemeFake>();
    ThemeFake& fake = *owned;
    SetThemeService(std::move(owned));
    const HWND a = Top(0, 0, 50, 50);
    const HWND b = Top(60, 0, 50, 50);
    // Starts true, so false proves that the handler ran and saw the new state.
    bool activeSeen = true;
    rec.SetHandler(a, [&](HWND, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (msg == WM_THEMECHANGED)
            activeSeen = IsThemeActive(); // the new state is in force when the message comes
        return std::nullopt;
    });
    // Clears the log of creation-time messages, so only the change is counted.
    rec.Clear();
    // Each top-level window must get exactly one WM_THEMECHANGED.
    fake.ChangeTheme(false);
    auto count = [&](HWND h) {
        const auto m = rec.Messages(h);
        return std::count(m.begin(), m.end(), WM_THEMECHANGED);
    };
    EXPECT_EQ(count(a), 1);
    EXPECT_EQ(count(b), 1);
    EXPECT_FALSE(activeSeen);
}

} // namespace
