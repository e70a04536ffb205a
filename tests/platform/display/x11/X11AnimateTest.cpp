// A window fading in on a private X server, frame by frame on the virtual clock: the compositor
// gets the window's opacity of every frame.

#include "platform/display/x11/X11Display.h"
#include "platform/gdi/Brush.h"
#include "platform/gdi/Draw.h"
#include "platform/base/Clock.h"
#include "platform/win/Layered.h"
#include "platform/win/Paint.h"
#include "platform/base/Rects.h"
#include "tests/platform/win/WinTestSupport.h"
#include "tests/support/x11/XvfbServer.h"

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

using namespace win;
using namespace wintest;
using testsupport::XvfbServer;

namespace {

// kBack fills the whole screen beneath; kFading is the colour of the window that fades in.
constexpr COLORREF kBack = RGB(0, 0, 200), kFading = RGB(240, 240, 0);

class X11AnimateTest : public WindowTest {
protected:
    void SetUp() override
    {
        server_ = XvfbServer::Start({ 200, 150 });
        // Without Xvfb there is no server to test against, so the test is skipped before anything
        // is set up.
        if (!server_)
            GTEST_SKIP() << "Xvfb is not installed: the fades are shown on a private Xvfb server.";
        WindowTest::SetUp();
        // The display connects to the private server by its name and becomes the backend through
        // Attach.
        display_ = std::make_unique<x11::X11Display>(server_->Name().c_str());
        display_->Attach();
        // What the fading window shows over: a window of one colour beneath it.
        back_ = Filled(0, 0, 200, 150, kBack);
        ShowWindow(back_, SW_SHOWNA);
        Settle();
        UseVirtualClock(1000);
    }
    void TearDown() override
    {
        // A skipped test set nothing up, so there is nothing to undo.
        if (!server_)
            return;
        WindowTest::TearDown();
        // The backend is cleared before the display is freed, and the server is stopped last,
        // after everything that used it.
        SetDisplayBackend(nullptr);
        display_.reset();
        ResetEnvironment();
        server_.reset();
    }
    // Unlike the other fixtures' helpers, it does not show the window, so the test decides how the
    // window appears.
    HWND Filled(int x, int y, int w, int h, COLORREF colour)
    {
        HWND hwnd = Top(x, y, w, h, WS_POPUP);
        rec.SetHandler(hwnd, [colour](HWND hh, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
            if (m != WM_PAINT)
                return std::nullopt;
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(hh, &ps);
            HBRUSH b = CreateSolidBrush(colour);
            FillRect(dc, &ps.rcPaint, b);
            DeleteObject(b);
            EndPaint(hh, &ps);
            return 0;
        });
        return hwnd;
    }
    // Five rounds of pumping, syncing and a short sleep, so requests reach the server and its
    // events come back before the last pump.
    void Settle()
    {
        for (int i = 0; i < 5; ++i) {
            Pump();
            display_->Sync();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        Pump();
    }
    // Calls `look` at every frame of an animation, once the server has what the frame before
    // it sent.
    int Watch(std::function<void()> look)
    {
        // The returned id is what RemoveClockListener needs to stop the calls.
        return AddClockListener([this, look] {
            // Syncing first means the previous frame's requests have reached the server before
            // `look` reads from it.
            display_->Sync();
            look();
        });
    }
    std::unique_ptr<XvfbServer> server_;
    std::unique_ptr<x11::X11Display> display_;
    HWND back_;
};

TEST_F(X11AnimateTest, ACompositorGetsTheOpacityOfEveryFrame)
{
    // With a compositor claimed, the display passes the window's alpha to it as an opacity
    // property.
    server_->ClaimCompositor(true);
    HWND hwnd = Filled(40, 30, 60, 40, kFading);
    std::vector<long> opacity;
    const int id = Watch([&] {
        const auto value = server_->Property32(display_->XWindowOf(hwnd), "_NET_WM_WINDOW_OPACITY");
        // -1 stands for a frame whose property was absent. Only the low 32 bits of the first value
        // are kept.
        opacity.push_back(value.empty() ? -1 : static_cast<long>(static_cast<uint32_t>(value[0])));
    });
    ASSERT_TRUE(AnimateWindow(hwnd, 100, AW_BLEND));
    RemoveClockListener(id);
    // A 100 ms fade must give at least 9 frames, each strictly more opaque than the one before.
    ASSERT_GE(opacity.size(), 9u);
    for (size_t i = 1; i < opacity.size(); ++i)
        EXPECT_GT(opacity[i], opacity[i - 1]) << "frame " << i;
    // Frame 5 is about halfway, so its opacity must lie within 2% of half of 0xFFFFFFFF.
    EXPECT_NEAR(static_cast<double>(opacity[5]), 0.5 * 0xFFFFFFFFu, 0.02 * 0xFFFFFFFFu) << "half way";
    // Syncing makes the last frame's requests count before the end state is read: a fully opaque
    // window has no opacity property.
    display_->Sync();
    EXPECT_TRUE(server_->Property32(display_->XWindowOf(hwnd), "_NET_WM_WINDOW_OPACITY").empty())
        << "opaque at the end";
}

} // namespace
