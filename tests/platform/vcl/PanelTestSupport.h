/*
 * A gtest fixture that gives each test a fresh window system with an 800 x 600 headless display,
 * an initialized application, and a borderless 320 x 200 form. SetUp installs these in order and
 * TearDown takes them down in reverse. ShowAndPaint flushes painting; Pixels builds on it to read
 * the form's screen pixels, which Crop and Rgb then cut or inspect.
 */
#pragma once

#include "platform/display/headless/HeadlessDisplay.h"
#include "platform/gdi/Surface.h"
#include "platform/vcl/Application.h"
#include "platform/classes/ClassFactory.h"
#include "platform/vcl/Form.h"
#include "platform/base/Clock.h"
#include "platform/win/DisplayBackend.h"
#include "platform/base/Environment.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/Paint.h"
#include "platform/win/Window.h"

#include <gtest/gtest.h>

#include <memory>

// A headless screen and a borderless form to put containers, labels and images on; the form's
// pixels are what the screen shows of it.
namespace paneltest {

class ContainerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The environment and window system are reset first, so that state left by an earlier test
        // cannot leak in.
        win::ResetEnvironment();
        win::ResetWindowSystem();
        display = std::make_unique<win::headless::HeadlessDisplay>(win::SIZE { 800, 600 });
        // The display backend is installed before the application is initialized and the form is
        // created.
        win::SetDisplayBackend(display.get());
        vcl::Application()->Initialize();
        form = vcl::Create<vcl::TForm>(vcl::Application());
        form->SetBorderStyle(vcl::bsNone);
        form->SetBounds(0, 0, 320, 200);
    }
    void TearDown() override
    {
        // The application is shut down before the window system is reset. The backend is unhooked
        // before the display object is destroyed.
        vcl::DoneApplication();
        // Puts back the real clock in case a test replaced it.
        win::UseRealClock();
        win::ResetWindowSystem();
        win::SetDisplayBackend(nullptr);
        display.reset();
        win::ResetEnvironment();
    }

    void ShowAndPaint()
    {
        // The form is shown only when it is hidden; messages are processed before and after
        // UpdateWindow, so both queued work and the forced paint are handled.
        if (!form->Visible())
            form->Show();
        vcl::Application()->ProcessMessages();
        win::UpdateWindow(form->Handle());
        vcl::Application()->ProcessMessages();
    }
    // The form's pixels as the screen shows them now.
    std::unique_ptr<gdi::Surface> Pixels()
    {
        ShowAndPaint();
        return display->WindowPixels(form->Handle());
    }
    // A part of the form's pixels.
    std::unique_ptr<gdi::Surface> Crop(const gdi::Surface& all, const win::RECT& r)
    {
        // r has to lie inside all; the output is r's size, and pixel (x, y) is copied to (x -
        // left, y - top).
        auto out = std::make_unique<gdi::Surface>(r.right - r.left, r.bottom - r.top);
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                out->At(x - r.left, y - r.top) = all.At(x, y);
        return out;
    }
    static win::COLORREF Rgb(const gdi::Surface& s, int x, int y)
    {
        // Masks to the low 24 bits, so results compare directly with 0x00BBGGRR values such as
        // 0x0000FF for red.
        return gdi::ColorFromPixel(s.At(x, y)) & 0xFFFFFF;
    }

    std::unique_ptr<win::headless::HeadlessDisplay> display;
    vcl::TForm* form = nullptr;
};

} // namespace paneltest
