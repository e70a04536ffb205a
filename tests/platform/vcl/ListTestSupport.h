#pragma once

// A form on a headless screen for the list and combo box tests: real windows, synthetic mouse
// and keys in screen coordinates, pixels of the form.

#include "platform/display/headless/HeadlessDisplay.h"
#include "platform/vcl/Application.h"
#include "platform/classes/ClassFactory.h"
#include "platform/vcl/Form.h"
#include "platform/base/Clock.h"
#include "platform/win/DisplayBackend.h"
#include "platform/base/Environment.h"
#include "platform/win/Input.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/Paint.h"
#include "platform/win/Window.h"

#include <gtest/gtest.h>

#include <memory>

namespace listtest {

class ScreenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        win::ResetEnvironment();
        win::ResetWindowSystem();
        win::UseVirtualClock(1000);
        display = std::make_unique<win::headless::HeadlessDisplay>(win::SIZE { 640, 480 });
        win::SetDisplayBackend(display.get());
        vcl::Application()->Initialize();
        form = vcl::Create<vcl::TForm>(vcl::Application());
        form->SetBounds(20, 20, 300, 240);
        form->Show();
        Pump();
    }
    void TearDown() override
    {
        vcl::DoneApplication();
        win::ResetWindowSystem();
        win::SetDisplayBackend(nullptr);
        display.reset();
        win::ResetEnvironment();
    }
    static void Pump() { vcl::Application()->ProcessMessages(); }
    // A point of a control's client area on the screen.
    static win::POINT At(vcl::TControl* control, int x, int y) { return control->ClientToScreen({ x, y }); }
    void Click(vcl::TControl* control, int x, int y)
    {
        display->Click(At(control, x, y));
        Pump();
    }
    void Key(int vk)
    {
        display->PressKey(vk);
        Pump();
    }
    // Pixels of a window as presented, after painting whatever is pending.
    std::unique_ptr<gdi::Surface> Pixels(win::HWND top)
    {
        win::UpdateWindow(top);
        Pump();
        return display->WindowPixels(top);
    }

    std::unique_ptr<win::headless::HeadlessDisplay> display;
    vcl::TForm* form = nullptr;
};

} // namespace listtest
