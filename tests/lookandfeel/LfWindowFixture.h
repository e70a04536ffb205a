#pragma once

// A clean window system with a headless screen, the virtual clock, the application and the
// library's control services, for tests of the library's top-level windows. The screen keeps a
// picture of itself at each change of a watched window, stamped with the clock.

#include "lookandfeel/cxControlsInit.h"
#include "platform/display/headless/HeadlessDisplay.h"
#include "platform/gdi/Surface.h"
#include "platform/vcl/Application.h"
#include "platform/base/Clock.h"
#include "platform/base/Environment.h"
#include "platform/base/Modules.h"
#include "platform/base/SysColors.h"
#include "platform/win/Window.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace lftest {

inline constexpr uint64_t kClockStart = 1000;

class RecordingScreen : public win::headless::HeadlessDisplay {
public:
    using HeadlessDisplay::HeadlessDisplay;
    struct Frame {
        uint64_t at; // milliseconds since the clock's start
        std::unique_ptr<gdi::Surface> screen;
    };
    void UpdateTopLevel(win::HWND hwnd, const win::TopLevelState& state) override
    {
        HeadlessDisplay::UpdateTopLevel(hwnd, state);
        if (watched && hwnd == watched)
            frames.push_back({ win::GetTickCount64() - kClockStart, Snapshot() });
    }
    // The last picture taken at that time.
    const gdi::Surface* At(uint64_t at) const
    {
        const gdi::Surface* found = nullptr;
        for (const Frame& f : frames)
            if (f.at == at)
                found = f.screen.get();
        return found;
    }
    win::HWND watched;
    std::vector<Frame> frames;
};

inline win::COLORREF ColourAt(const gdi::Surface& s, int x, int y)
{
    return gdi::ColorFromPixel(s.At(x, y)) & 0xFFFFFF;
}

class LfWindowTest : public ::testing::Test {
protected:
    explicit LfWindowTest(win::SIZE screen = { 1024, 768 })
        : screen_(screen)
    {
    }
    void SetUp() override
    {
        win::ResetEnvironment();
        win::ResetWindowSystem();
        display_ = std::make_unique<RecordingScreen>(screen_);
        win::SetDisplayBackend(display_.get());
        win::UseVirtualClock(kClockStart);
        vcl::Application()->Initialize();
        lookandfeel::cxControlsInitialize();
    }
    void TearDown() override
    {
        lookandfeel::cxControlsFinalize();
        vcl::DoneApplication();
        win::ResetWindowSystem();
        win::SetDisplayBackend(nullptr);
        display_.reset();
        win::SetExportAvailable("user32", "SetLayeredWindowAttributes", true);
        win::SetExportAvailable("user32", "AnimateWindow", true);
        win::ResetEnvironment();
    }
    void Pump() { vcl::Application()->ProcessMessages(); }
    win::COLORREF ScreenAt(int x, int y) { return ColourAt(*display_->Snapshot(), x, y); }

    win::SIZE screen_;
    std::unique_ptr<RecordingScreen> display_;
};

} // namespace lftest
