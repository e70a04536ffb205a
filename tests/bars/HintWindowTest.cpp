// The hint window: where it stands near the work area's edges, how it sizes itself to its text,
// and that it neither takes the activation nor the mouse.

#include "bars/BarGlobals.h"
#include "bars/dxBarHintWindow.h"
#include "bars/dxBarManager.h"
#include "lookandfeel/cxTextRoutines.h"
#include "platform/display/headless/HeadlessDisplay.h"
#include "platform/gdi/DrawText.h"
#include "platform/vcl/Application.h"
#include "platform/classes/Create.h"
#include "platform/vcl/Form.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/Screen.h"
#include "platform/base/Environment.h"
#include "platform/win/Input.h"
#include "platform/win/MessageQueue.h"
#include "platform/base/Monitors.h"
#include "platform/base/SysColors.h"
#include "platform/base/SystemParameters.h"
#include "platform/win/Window.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <cstdlib>
#include <memory>

namespace {

using namespace bars;

TEST(HintWindowBoundsTest, KeepsTheHintOnTheWorkArea)
{
    const win::RECT screen { 0, 0, 1024, 738 };
    const win::RECT right { 1024, 30, 1824, 630 }; // a second monitor, its task bar on top
    struct Case {
        const char* name;
        win::POINT p;
        win::SIZE size;
        win::RECT workArea;
        win::RECT expected;
    };
    const Case cases[] = {
        { "room at the point", { 100, 100 }, { 80, 20 }, screen, { 100, 100, 180, 120 } },
        { "ends exactly at the right edge", { 944, 100 }, { 80, 20 }, screen, { 944, 100, 1024, 120 } },
        { "past the right edge: moved left", { 1000, 100 }, { 80, 20 }, screen, { 944, 100, 1024, 120 } },
        { "ends exactly at the bottom", { 100, 718 }, { 80, 20 }, screen, { 100, 718, 180, 738 } },
        { "past the bottom: above the pointer", { 100, 730 }, { 80, 20 }, screen, { 100, 690, 180, 710 } },
        { "in the corner: both", { 1000, 730 }, { 80, 20 }, screen, { 944, 690, 1024, 710 } },
        { "left of the work area", { 1000, 300 }, { 80, 20 }, right, { 1024, 300, 1104, 320 } },
        { "flipped above the work area's top", { 1100, 620 }, { 80, 600 }, right, { 1100, 30, 1180, 630 } },
        { "wider than the work area: its left edge", { 10, 10 }, { 1100, 20 }, screen, { 0, 10, 1100, 30 } },
        { "taller than the work area: its top edge", { 10, 10 }, { 80, 800 }, screen, { 10, 0, 90, 800 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(HintWindowBounds(c.p, c.size, c.workArea), c.expected);
    }
}

// A form with a manager on a 320 x 240 screen whose work area ends 30 pixels above the bottom.
class HintWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        win::ResetEnvironment();
        win::ResetWindowSystem();
        display_ = std::make_unique<win::headless::HeadlessDisplay>(win::SIZE { 320, 240 });
        win::SetDisplayBackend(display_.get());
        win::SetMonitors({ { { 0, 0, 320, 240 }, { 0, 0, 320, 210 } } });
        vcl::Application()->Initialize();
        dxBarStartup();
        vcl::Application()->CreateForm(form_);
        form_->SetBounds(0, 0, 320, 210);
        form_->Show();
        manager_ = vcl::Create<TdxBarManager>(form_);
        manager_->SetUseSystemFont(false);
        hint_ = vcl::Create<TdxBarHintWindow>(nullptr);
    }
    void TearDown() override
    {
        vcl::Free(hint_);
        vcl::DoneApplication();
        dxBarShutdown();
        win::SetDisplayBackend(nullptr);
        display_.reset();
        win::ResetWindowSystem();
        win::ResetEnvironment();
    }
    void Pump()
    {
        win::MSG msg;
        while (win::PeekMessage(&msg, win::HWND(), 0, 0, win::PM_REMOVE)) {
            win::TranslateMessage(&msg);
            win::DispatchMessage(&msg);
        }
    }
    win::RECT HintRect()
    {
        win::RECT r {};
        win::GetWindowRect(hint_->Handle(), &r);
        return r;
    }
    // The text's size in the manager's font, measured as the hint measures it.
    win::SIZE TextSize(const std::string& text, int width)
    {
        vcl::TCanvas* canvas = hint_->Canvas();
        canvas->Font()->Assign(manager_->Font());
        win::RECT r { 0, 0, width, 0 };
        lookandfeel::cxDrawText(
            canvas->Handle(), text, r, win::DT_CALCRECT | win::DT_WORDBREAK | win::DT_NOPREFIX);
        return { r.right, r.bottom };
    }
    std::unique_ptr<win::headless::HeadlessDisplay> display_;
    vcl::TForm* form_ = nullptr;
    TdxBarManager* manager_ = nullptr;
    TdxBarHintWindow* hint_ = nullptr;
};

TEST_F(HintWindowTest, SizesItselfToItsTextAndShowsAtThePoint)
{
    const win::SIZE text = TextSize("Open & read", 320);
    hint_->ActivateHint({ 40, 50 }, "Open & read", manager_);
    EXPECT_TRUE(win::IsWindowVisible(hint_->Handle()));
    EXPECT_EQ(HintRect(), (win::RECT { 40, 50, 40 + text.cx + 6, 50 + text.cy + 6 }));
    EXPECT_GT(text.cx, TextSize("Open  read", 320).cx) << "the ampersand is measured as itself";

    // A long text wraps at the work area's width into lines; the window stays on the work area
    // and, with no room below the point, stands above the pointer.
    const std::string longText = "Reads every coil and holding register of the unit again, in blocks, "
                                 "and shows the values as they arrive";
    const win::SIZE wrapped = TextSize(longText, 320);
    ASSERT_GE(wrapped.cy, 2 * text.cy) << "more than one line";
    hint_->ActivateHint({ 200, 190 }, longText, manager_);
    const win::RECT r = HintRect();
    EXPECT_EQ(r.right - r.left, wrapped.cx + 6);
    EXPECT_EQ(r.bottom - r.top, wrapped.cy + 6);
    // The text wraps at the work area's width and the margin comes on top: a hint that is wider
    // than the work area keeps its left edge on it.
    EXPECT_EQ(r.left, std::max(0, 320 - (wrapped.cx + 6)));
    EXPECT_EQ(r.bottom, 190 - 20);
}

TEST_F(HintWindowTest, WithTheSystemFontTheHintTakesTheStatusBarFont)
{
    // A status-bar font twice the usual height makes the hint's one line about twice as tall.
    win::NONCLIENTMETRICS metrics;
    ASSERT_TRUE(win::SystemParametersInfo(win::SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0));
    metrics.lfStatusFont.lfHeight = -26;
    ASSERT_TRUE(win::SystemParametersInfo(win::SPI_SETNONCLIENTMETRICS, sizeof metrics, &metrics, 0));
    const int managerHeight = TextSize("Settings file", 320).cy;
    manager_->SetUseSystemFont(true);
    hint_->ActivateHint({ 10, 10 }, "Settings file", manager_);
    vcl::TCanvas* canvas = hint_->Canvas();
    EXPECT_EQ(canvas->Font()->Height(), -26);
    const win::RECT r = HintRect();
    win::RECT text { 0, 0, 320, 0 };
    lookandfeel::cxDrawText(
        canvas->Handle(), "Settings file", text, win::DT_CALCRECT | win::DT_WORDBREAK | win::DT_NOPREFIX);
    EXPECT_EQ(r.bottom - r.top, text.bottom + 6);
    EXPECT_GT(text.bottom, managerHeight * 3 / 2);
}

TEST_F(HintWindowTest, NeitherActivatesNorTakesTheMouse)
{
    win::HWND active = win::GetActiveWindow();
    ASSERT_EQ(active, form_->Handle());
    hint_->ActivateHint({ 60, 60 }, "Settings file", manager_);
    Pump();
    EXPECT_EQ(win::GetActiveWindow(), active);
    const win::HWND hwnd = hint_->Handle();
    // (Every top-level window clips its siblings.)
    EXPECT_EQ(static_cast<win::DWORD>(win::GetWindowLong(hwnd, win::GWL_STYLE)) & ~win::WS_VISIBLE,
        win::WS_POPUP | win::WS_DISABLED | win::WS_CLIPSIBLINGS);
    EXPECT_EQ(static_cast<win::DWORD>(win::GetWindowLong(hwnd, win::GWL_EXSTYLE)),
        win::WS_EX_TOOLWINDOW | win::WS_EX_TOPMOST);
    const win::RECT r = HintRect();
    const win::POINT inside { (r.left + r.right) / 2, (r.top + r.bottom) / 2 };
    const win::HWND under = win::WindowFromPoint(inside);
    EXPECT_NE(under, hwnd);
    EXPECT_EQ(win::GetAncestor(under, win::GA_ROOT), form_->Handle()) << "the mouse reaches the form";
    win::ShowWindow(hwnd, win::SW_HIDE);
    EXPECT_FALSE(win::IsWindowVisible(hwnd));
}

TEST_F(HintWindowTest, PaintsAFrameAndTheTextInTheHintColours)
{
    vcl::Application()->SetHintColor(vcl::TColor(0x80FFFF));
    vcl::Screen()->HintFont()->SetColor(vcl::TColor(0x800000));
    hint_->ActivateHint({ 10, 10 }, "Save", manager_);
    Pump();
    auto pixels = display_->WindowPixels(hint_->Handle());
    ASSERT_TRUE(pixels);
    if (const char* dir = std::getenv("TAV_TEST_PNG_DIR"))
        display_->SaveWindowPng(hint_->Handle(), std::string(dir) + "/hint.png");
    auto at = [&](int x, int y) { return gdi::ColorFromPixel(pixels->At(x, y)) & 0xFFFFFF; };
    const int w = pixels->Width(), h = pixels->Height();
    EXPECT_EQ(at(0, 0), win::GetSysColor(win::COLOR_3DLIGHT)) << "light top-left edge";
    EXPECT_EQ(at(w - 1, h - 1), win::GetSysColor(win::COLOR_3DDKSHADOW)) << "dark bottom-right edge";
    EXPECT_EQ(at(1, 1), 0x80FFFFu) << "the application's hint colour";
    // The text, in the hint font's navy (smoothed over the yellow: red and green fall, blue
    // stays near 0x80; black text would take the blue down too), starts 3 pixels in.
    int textLeft = w, inked = 0;
    for (int y = 1; y < h - 1; ++y)
        for (int x = 1; x < w - 1; ++x)
            if (const win::COLORREF c = at(x, y); win::GetRValue(c) < 0x80 && win::GetGValue(c) < 0x80
                && win::GetBValue(c) >= 0x78 && win::GetBValue(c) <= 0x88) {
                textLeft = std::min(textLeft, x);
                ++inked;
            }
    EXPECT_GT(inked, 10);
    EXPECT_GE(textLeft, 3);
    EXPECT_LE(textLeft, 5);
}

} // namespace
