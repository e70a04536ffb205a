/*
 * Starts and stops the look-and-feel library for control tests on an 800 by 600 headless display,
 * with the virtual clock at 1000. StartLibrary resets the environment and window system, then
 * installs the display, clock and theme service. It then initializes the application and the
 * library's units in a fixed order. TearDown frees the forms, drains the message queue and
 * finalizes those units in exactly the reverse order, then takes the platform down. The input
 * helpers drive the mouse through the display's input and pump messages after each step, so
 * handlers have run by the time they return.
 */
#pragma once

// The look-and-feel library started as a program starts it, on the headless display and the
// virtual clock, with a form to put controls on and the mouse driven through the display's input.

#include "lookandfeel/cxControlsInit.h"
#include "lookandfeel/cxGraphicsSystem.h"
#include "lookandfeel/cxLookAndFeelPainterResources.h"
#include "lookandfeel/cxLookAndFeels.h"
#include "lookandfeel/cxStylePainters.h"
#include "lookandfeel/dxOffice11.h"
#include "lookandfeel/dxThemeManager.h"
#include "platform/display/headless/HeadlessDisplay.h"
#include "platform/vcl/Application.h"
#include "platform/classes/Create.h"
#include "platform/vcl/Form.h"
#include "platform/base/Clock.h"
#include "platform/win/DisplayBackend.h"
#include "platform/win/DisplayInput.h"
#include "platform/base/Environment.h"
#include "platform/base/InputState.h"
#include "platform/win/ThemeService.h"
#include "platform/win/Window.h"

#include <gtest/gtest.h>

#include <memory>

namespace lftest {

class LfControlTest : public ::testing::Test {
protected:
    // `themes` null: the platform's own visual-styles renderer.
    void StartLibrary(std::unique_ptr<win::ThemeService> themes = nullptr)
    {
        win::ResetEnvironment();
        win::ResetWindowSystem();
        display_ = std::make_unique<win::headless::HeadlessDisplay>(win::SIZE { 800, 600 });
        win::SetDisplayBackend(display_.get());
        win::UseVirtualClock(1000);
        win::SetThemeService(std::move(themes));
        vcl::Application()->Initialize();
        lookandfeel::cxControlsInitialize();
        lookandfeel::dxThemeManagerInitialize();
        lookandfeel::dxOffice11Initialize();
        lookandfeel::cxGraphicsInitialize();
        lookandfeel::cxLookAndFeelPaintersInitialize();
        lookandfeel::cxLookAndFeelsInitialize();
        lookandfeel::CreateOffice11Colors();
        lookandfeel::cxStylePaintersInitialize();
        // Set last, so TearDown finalizes the units only when every initializer has run.
        started_ = true;
    }
    void SetUp() override { StartLibrary(); }
    void TearDown() override
    {
        if (started_) {
            // Forms are freed before the pump, so the messages they leave behind are handled while
            // the library's units are still up.
            for (vcl::TForm* f : forms_)
                vcl::Free(f);
            forms_.clear();
            vcl::Application()->ProcessMessages();
            lookandfeel::cxStylePaintersFinalize();
            lookandfeel::ReleaseOffice11Colors();
            lookandfeel::cxLookAndFeelsFinalize();
            lookandfeel::cxLookAndFeelPaintersFinalize();
            lookandfeel::cxGraphicsFinalize();
            lookandfeel::dxOffice11Finalize();
            lookandfeel::dxThemeManagerFinalize();
            lookandfeel::cxControlsFinalize();
            vcl::DoneApplication();
            started_ = false;
        }
        // These resets run even when the library never started, leaving the platform clean for the
        // next test.
        win::ResetWindowSystem();
        win::SetDisplayBackend(nullptr);
        display_.reset();
        win::SetThemeService(nullptr);
        win::ResetEnvironment();
    }
    // A borderless form at (x, y), shown; freed by TearDown.
    vcl::TForm* NewForm(int x, int y, int w, int h)
    {
        vcl::TForm* form = vcl::Create<vcl::TForm>(vcl::Application());
        form->SetBorderStyle(vcl::bsNone);
        form->SetBounds(x, y, w, h);
        form->Show();
        forms_.push_back(form);
        vcl::Application()->ProcessMessages();
        return form;
    }
    void Pump() { vcl::Application()->ProcessMessages(); }
    // Moves the virtual clock on in 5 ms steps, running what comes due.
    void Run(uint64_t ms)
    {
        // Advances in 5 ms steps until at least ms has passed: Run(12) steps at t 0, 5 and 10 and
        // moves the clock 15 ms, and Run(0) does nothing.
        for (uint64_t t = 0; t < ms; t += 5) {
            win::AdvanceClock(5);
            Pump();
        }
    }
    void MoveTo(int x, int y)
    {
        win::InputMouseMove(win::POINT { x, y });
        Pump();
    }
    void Button(win::MouseButton b, bool down, int x, int y)
    {
        // The move comes first, so the press or release happens at a point the pointer has already
        // reached.
        win::InputMouseMove(win::POINT { x, y });
        win::InputMouseButton(b, down, win::POINT { x, y });
        Pump();
    }
    void Press(int x, int y) { Button(win::MouseButton::Left, true, x, y); }
    void Release(int x, int y) { Button(win::MouseButton::Left, false, x, y); }

    std::unique_ptr<win::headless::HeadlessDisplay> display_;
    std::vector<vcl::TForm*> forms_;
    bool started_ = false;
};

} // namespace lftest
