#pragma once

// A borderless form on a headless screen, for tests of the common controls: synthetic mouse and
// keys in the form's client coordinates and the pixels a control shows.

#include "platform/display/headless/HeadlessDisplay.h"
#include "platform/gdi/Surface.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Form.h"
#include "platform/win/DisplayBackend.h"
#include "platform/base/Environment.h"
#include "platform/win/Paint.h"
#include "platform/win/Window.h"

#include <gtest/gtest.h>

#include <memory>

namespace vcltest {

class CommonControlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        win::ResetEnvironment();
        win::ResetWindowSystem();
        display = std::make_unique<win::headless::HeadlessDisplay>(win::SIZE { 640, 480 });
        win::SetDisplayBackend(display.get());
        vcl::Application()->Initialize();
        form = vcl::Create<vcl::TForm>(vcl::Application());
        form->SetBorderStyle(vcl::bsNone);
        form->SetBounds(0, 0, 400, 300);
    }
    void TearDown() override
    {
        vcl::DoneApplication();
        win::ResetWindowSystem();
        win::SetDisplayBackend(nullptr);
        display.reset();
        win::ResetEnvironment();
    }

    void ShowForm()
    {
        form->Show();
        Pump();
    }
    void Pump()
    {
        vcl::Application()->ProcessMessages();
        win::UpdateWindow(form->Handle());
        vcl::Application()->ProcessMessages();
    }
    // Screen point of a point in a control's client area.
    win::POINT At(vcl::TControl* control, int x, int y) const { return control->ClientToScreen({ x, y }); }
    void Click(vcl::TControl* control, int x, int y)
    {
        display->Click(At(control, x, y));
        Pump();
    }

    // What the screen shows of a windowed control (its window rectangle).
    std::unique_ptr<gdi::Surface> Pixels(win::HWND hwnd)
    {
        Pump();
        win::RECT r;
        win::GetWindowRect(hwnd, &r);
        return Crop(r);
    }
    std::unique_ptr<gdi::Surface> Crop(const win::RECT& r)
    {
        const auto screen = display->Snapshot();
        auto out = std::make_unique<gdi::Surface>(r.right - r.left, r.bottom - r.top);
        for (int y = 0; y < out->Height(); ++y)
            for (int x = 0; x < out->Width(); ++x)
                out->At(x, y) = screen->At(r.left + x, r.top + y);
        return out;
    }

    std::unique_ptr<win::headless::HeadlessDisplay> display;
    vcl::TForm* form = nullptr;
};

// The colour of a pixel without its alpha byte.
inline win::COLORREF ColorAt(const gdi::Surface& s, int x, int y)
{
    return gdi::ColorFromPixel(s.At(x, y)) & 0xFFFFFF;
}

} // namespace vcltest
