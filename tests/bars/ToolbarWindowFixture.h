#pragma once

// A form with a bar manager on the headless display and the virtual clock, for the tests of
// toolbar windows: bars of captioned buttons docked or floating, the message pump, and the mouse
// driven as a user drives it.

#include "bars/BarGlobals.h"
#include "bars/BarInput.h"
#include "bars/dxBar.h"
#include "bars/dxBarButton.h"
#include "bars/dxBarDockControl.h"
#include "bars/dxBarItemLink.h"
#include "bars/dxBarItemLinks.h"
#include "bars/dxBarManager.h"
#include "bars/dxBarToolbarControl.h"
#include "bars/dxBars.h"
#include "bars/dxDockControl.h"
#include "platform/display/headless/HeadlessDisplay.h"
#include "platform/gdi/Surface.h"
#include "platform/vcl/Application.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/classes/Create.h"
#include "platform/vcl/Form.h"
#include "platform/base/Clock.h"
#include "platform/win/DisplayBackend.h"
#include "platform/win/DisplayInput.h"
#include "platform/base/Environment.h"
#include "platform/base/InputState.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/Paint.h"
#include "platform/base/Rects.h"
#include "platform/win/Timers.h"
#include "platform/win/Window.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class ToolbarWindowFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        win::ResetEnvironment();
        win::ResetWindowSystem();
        win::UseVirtualClock(1000);
        display_ = std::make_unique<win::headless::HeadlessDisplay>(win::SIZE { 800, 600 });
        win::SetDisplayBackend(display_.get());
        vcl::Application()->Initialize();
        bars::dxBarStartup();
        vcl::RegisterClasses({ bars::TdxBarDockControl::StaticClass(), bars::TdxBarManager::StaticClass() });
        vcl::Application()->CreateForm(form_);
        form_->SetBounds(0, 0, 560, 330);
        form_->Show();
        manager_ = vcl::Create<bars::TdxBarManager>(form_);
    }
    void TearDown() override
    {
        scripted_ = nullptr;
        vcl::DoneApplication();
        bars::dxBarShutdown();
        win::SetDisplayBackend(nullptr);
        display_.reset();
        win::ResetWindowSystem();
        win::ResetEnvironment();
        win::UseRealClock();
    }
    // A toolbar of captioned buttons; `groups` lists the buttons that start a group.
    bars::TdxBar* NewBar(const std::string& caption, bars::TdxBarDockingStyle style,
        std::vector<std::string> buttons, std::vector<int> groups = {}, int row = 0)
    {
        bars::TdxBar* bar = manager_->Bars()->Add();
        bar->SetCaption(caption);
        bar->SetUseRecentItems(false);
        bar->SetRow(row);
        for (size_t i = 0; i < buttons.size(); ++i) {
            auto* button = vcl::Create<bars::TdxBarButton>(form_);
            button->SetCaption(buttons[i]);
            button->SetPaintStyle(bars::psCaption);
            bars::TdxBarItemLink* link = bar->ItemLinks()->Add();
            link->SetItem(button);
            for (int g : groups)
                if (g == static_cast<int>(i))
                    link->SetBeginGroup(true);
        }
        bar->SetDockingStyle(style);
        bar->SetVisible(true);
        return bar;
    }
    bars::TdxBar* NewFloatingBar(int left, int top, const std::string& caption = "Units")
    {
        bars::TdxBar* bar = NewBar(caption, bars::dsNone, { "Poll all units", "Stop polling", "Reset counters" }, { 2 });
        bar->SetVisible(false);
        bar->SetFloatLeft(left);
        bar->SetFloatTop(top);
        bar->SetVisible(true);
        Pump();
        return bar;
    }
    bars::TdxDockControl* Dock(bars::TdxBarDockingStyle style) const
    {
        return manager_->Bars()->GetDockControl(style);
    }
    static void Pump()
    {
        win::MSG msg;
        for (int i = 0; i < 1000 && win::PeekMessage(&msg, win::HWND(), 0, 0, win::PM_REMOVE); ++i)
            win::DispatchMessage(&msg);
        bars::ProcessPaintMessages();
    }
    static win::RECT WindowRect(bars::TdxBar* bar)
    {
        win::RECT r {};
        win::GetWindowRect(bar->Control()->Handle(), &r);
        return r;
    }
    static void MoveTo(win::POINT p)
    {
        win::InputMouseMove(p);
        Pump();
    }
    // Each key taken before the next is typed: the hooks read the keyboard as it is then.
    static void Type(int vk, bool down)
    {
        win::InputKey(vk, down);
        Pump();
    }
    static void Key(int vk)
    {
        Type(vk, true);
        Type(vk, false);
    }
    // A left click at `p`: pointer moved there, pressed and released, the queue drained.
    static void Click(win::POINT p)
    {
        win::InputMouseMove(p);
        win::InputMouseButton(win::MouseButton::Left, true, p);
        win::InputMouseButton(win::MouseButton::Left, false, p);
        Pump();
    }

    // Runs `steps` from inside a drag loop, 10 ms of the virtual clock apart: each is a thread
    // timer, which comes after the input queued before it, and moves the clock on to the next.
    void Script(std::vector<std::function<void()>> steps)
    {
        steps_ = std::move(steps);
        next_ = 0;
        scripted_ = this;
        ScheduleStep();
    }
    static void ScheduleStep()
    {
        win::SetTimer(win::HWND(), 0, 10, [](win::HWND, win::UINT, win::UINT_PTR id, win::DWORD) {
            win::KillTimer(win::HWND(), id);
            ToolbarWindowFixture* self = scripted_;
            if (self && self->next_ < self->steps_.size()) {
                auto step = self->steps_[self->next_++];
                step();
                ScheduleStep();
                win::AdvanceClock(10);
            }
        });
    }
    std::vector<std::function<void()>> steps_;
    size_t next_ = 0;
    static inline ToolbarWindowFixture* scripted_ = nullptr;

    // The pixels of a child window, cut from its top-level window's picture.
    std::optional<gdi::Surface> ChildPixels(win::HWND child) const
    {
        const win::HWND top = win::GetAncestor(child, win::GA_ROOT);
        auto whole = display_->WindowPixels(top);
        if (!whole)
            return std::nullopt;
        win::RECT outer {}, inner {};
        win::GetWindowRect(top, &outer);
        win::GetWindowRect(child, &inner);
        gdi::Surface cut(inner.right - inner.left, inner.bottom - inner.top);
        for (int y = 0; y < cut.Height(); ++y)
            for (int x = 0; x < cut.Width(); ++x)
                cut.At(x, y) = whole->At(inner.left - outer.left + x, inner.top - outer.top + y);
        return cut;
    }

    std::unique_ptr<win::headless::HeadlessDisplay> display_;
    vcl::TForm* form_ = nullptr;
    bars::TdxBarManager* manager_ = nullptr;
};
