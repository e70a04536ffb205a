/*
 * Builds a headless windowing environment for tests of the bars' Customize dialog, then tears it
 * down again. It uses a virtual clock, a 1024x768 headless display, the bar and customizing-form
 * startups, and one shown 600x400 form that owns a bar manager with three categories. Helpers add
 * commands and bars and open the dialog through customizing mode. They also drain the message
 * queue, copy a window's pixels from the display, drive modal loops from the idle handler and find
 * shown forms. Message boxes never show: each one is recorded in messages_ and answered with
 * answer_.
 */
#pragma once

// A form with a bar manager, a few toolbars and commands in categories, and the Customize dialog
// read from its real form resource, under the headless display.

#include "bars/BarCustomizing.h"
#include "bars/BarGlobals.h"
#include "bars/dxBar.h"
#include "bars/dxBarButton.h"
#include "bars/dxBarItem.h"
#include "bars/dxBarManager.h"
#include "bars/dxBars.h"
#include "barsextra/dxBarCustomizingForm.h"
#include "barsextra/dxBarCustomizingLists.h"
#include "platform/display/headless/HeadlessDisplay.h"
#include "platform/gdi/Surface.h"
#include "platform/vcl/Application.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/classes/Create.h"
#include "platform/vcl/Form.h"
#include "platform/classes/FormStream.h"
#include "platform/vcl/Screen.h"
#include "platform/base/Clock.h"
#include "platform/win/DisplayBackend.h"
#include "platform/base/Environment.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/Window.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace barsextra::testing {

using namespace bars;

class CustomizingFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Resetting first keeps windows, settings and environment from an earlier test out of this
        // one.
        win::ResetEnvironment();
        win::ResetWindowSystem();
        win::UseVirtualClock(1000);
        display_ = std::make_unique<win::headless::HeadlessDisplay>(win::SIZE { 1024, 768 });
        // The backend is installed before the application initializes, so windows created
        // afterwards draw onto display_.
        win::SetDisplayBackend(display_.get());
        vcl::Application()->Initialize();
        vcl::SetFormResourceDir(TAV_SOURCE_DIR "/resources/forms");
        dxBarStartup();
        dxBarCustomizingFormStartup();
        vcl::Application()->CreateForm(form_);
        form_->SetBounds(0, 0, 600, 400);
        form_->Show();
        manager_ = vcl::Create<TdxBarManager>(form_);
        manager_->Categories()->Add("File");
        manager_->Categories()->Add("Edit");
        manager_->Categories()->Add("View");
        // answer_ is read on each call, so a test can change it between two actions that ask.
        vcl::Application()->SetMessageBoxHandler([this](const std::string& text, const std::string& caption, unsigned flags) {
            messages_.push_back({ text, caption, flags });
            return answer_;
        });
    }
    void TearDown() override
    {
        // The handler captures this, so it is cleared before anything else goes away.
        vcl::Application()->SetMessageBoxHandler(nullptr);
        // Shutdown runs in the reverse order of SetUp's startup calls.
        dxBarCustomizingFormShutdown();
        vcl::DoneApplication();
        dxBarShutdown();
        win::SetDisplayBackend(nullptr);
        display_.reset();
        win::ResetWindowSystem();
        win::ResetEnvironment();
        win::UseRealClock();
    }
    TdxBarButton* Command(const std::string& name, int category)
    {
        auto* button = vcl::Create<TdxBarButton>(form_);
        button->SetName(name);
        button->SetCaption(name);
        button->SetCategory(category);
        return button;
    }
    TdxBar* NewBar(const std::string& caption, bool visible = true)
    {
        TdxBar* bar = manager_->Bars()->Add();
        bar->SetCaption(caption);
        bar->SetDockingStyle(dsTop);
        bar->SetVisible(visible);
        return bar;
    }
    TdxBarCustomizingForm* Open()
    {
        // Customizing(true) may post messages, so the queue is drained before the global dialog
        // pointer is read.
        manager_->Customizing(true);
        Pump();
        return dxBarCustomizingForm();
    }
    static void Pump()
    {
        win::MSG msg;
        // A null window with a 0..0 filter takes every message, and messages posted during
        // dispatch are handled in the same call; it returns once the queue is empty.
        while (win::PeekMessage(&msg, win::HWND(), 0, 0, win::PM_REMOVE)) {
            win::TranslateMessage(&msg);
            win::DispatchMessage(&msg);
        }
    }
    // The screen under a window.
    std::unique_ptr<gdi::Surface> Picture(win::HWND window) const
    {
        win::RECT r {};
        win::GetWindowRect(window, &r);
        const auto screen = display_->Snapshot();
        // A window at left 20 and right 386 gives a 366-pixel-wide copy whose column 0 is screen
        // column 20; the rectangle must lie inside the screen.
        auto out = std::make_unique<gdi::Surface>(r.right - r.left, r.bottom - r.top);
        for (int y = 0; y < out->Height(); ++y)
            for (int x = 0; x < out->Width(); ++x)
                out->At(x, y) = screen->At(r.left + x, r.top + y);
        return out;
    }
    // Lets a modal dialog run: `step` is called on every idle turn of its loop until it answers
    // false.
    static void WhileModal(std::function<bool()> step)
    {
        // Setting OnIdle replaces any earlier handler; once step answers false the handler removes
        // itself, so later idle turns run nothing.
        vcl::Application()->OnIdle = [step = std::move(step)](rtl::TObject*) {
            if (!step())
                vcl::Application()->OnIdle = nullptr;
        };
    }
    // The shown form of the class, if any.
    template<class T> static T* ShownForm()
    {
        // Returns the first visible match in the screen's form order, so a hidden form of the same
        // class is skipped.
        for (int i = 0; i < vcl::Screen()->FormCount(); ++i)
            if (auto* form = dynamic_cast<T*>(vcl::Screen()->Forms(i)); form && form->Visible())
                return form;
        return nullptr;
    }
    struct Message {
        std::string text, caption;
        unsigned flags;
    };

    std::unique_ptr<win::headless::HeadlessDisplay> display_;
    vcl::TForm* form_ = nullptr;
    TdxBarManager* manager_ = nullptr;
    std::vector<Message> messages_;
    // Unless a test changes it, every message box is answered IDOK.
    int answer_ = vcl::IDOK;
};

} // namespace barsextra::testing
