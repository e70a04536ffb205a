#pragma once

// The main window's command menu under the headless display, shared by the menu tests: a manager,
// three buttons and a popup menu whose third entry begins a group, with helpers that queue input.

#include "bars/BarGlobals.h"
#include "bars/BarHooks.h"
#include "bars/dxBarButton.h"
#include "bars/dxBarItemLink.h"
#include "bars/dxBarManager.h"
#include "bars/dxBarPopupMenu.h"
#include "bars/dxBarPopupMenuLinks.h"
#include "bars/dxBarSubMenuControl.h"
#include "platform/display/headless/HeadlessDisplay.h"
#include "platform/rtl/Exceptions.h"
#include "platform/vcl/Application.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/classes/Create.h"
#include "platform/vcl/Edit.h"
#include "platform/vcl/Form.h"
#include "platform/classes/FormStream.h"
#include "platform/vcl/Panel.h"
#include "platform/win/DisplayBackend.h"
#include "platform/win/DisplayInput.h"
#include "platform/base/Environment.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/Timers.h"
#include "platform/base/VirtualKeys.h"
#include "platform/win/Window.h"
#include <gtest/gtest.h>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace bars::testing {

using namespace bars;

// The main window's command menu: three buttons, the third beginning a group.
class PopupMenuFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        win::ResetEnvironment();
        win::ResetWindowSystem();
        display_ = std::make_unique<win::headless::HeadlessDisplay>(win::SIZE { 640, 480 });
        win::SetDisplayBackend(display_.get());
        vcl::Application()->Initialize();
        dxBarStartup();
        vcl::Application()->CreateForm(form_);
        form_->SetBounds(0, 0, 300, 200);
        form_->Show();
        manager_ = vcl::Create<TdxBarManager>(form_);
        menu_ = vcl::Create<TdxBarPopupMenu>(form_);
        const char* captions[] = { "&Load", "&Save", "&Refresh" };
        for (int i = 0; i < 3; ++i) {
            buttons_[i] = vcl::Create<TdxBarButton>(form_);
            buttons_[i]->SetCaption(captions[i]);
            buttons_[i]->OnClick = [this, i](rtl::TObject*) { clicks_.push_back(i); };
            TdxBarItemLink* link = menu_->ItemLinks()->Add();
            link->SetItem(buttons_[i]);
            if (i == 2)
                link->SetBeginGroup(true);
        }
        menu_->OnPopup = [this](rtl::TObject*) {
            ++popups_;
            // The steps run once the window is laid out, and queue the input the loop takes.
            if (onShown_)
                onShown_();
        };
        menu_->OnCloseUp = [this](rtl::TObject*) { ++closeUps_; };
    }
    void TearDown() override
    {
        vcl::DoneApplication();
        dxBarShutdown();
        win::SetDisplayBackend(nullptr);
        display_.reset();
        win::ResetWindowSystem();
        win::ResetEnvironment();
    }

    // Screen centre of the i-th entry of the shown menu.
    win::POINT Entry(int i) const
    {
        TdxBarSubMenuControl* window = menu_->SubMenuControl();
        EXPECT_TRUE(window);
        if (!window)
            return {};
        const win::RECT r = menu_->ItemLinks()->Items(i)->Control()->ItemRect();
        win::POINT p { (r.left + r.right) / 2, (r.top + r.bottom) / 2 };
        win::ClientToScreen(window->Handle(), &p);
        return p;
    }
    static void Click(win::POINT p)
    {
        win::InputMouseMove(p);
        win::InputMouseButton(win::MouseButton::Left, true, p);
        win::InputMouseButton(win::MouseButton::Left, false, p);
    }
    static void Key(int vk)
    {
        win::InputKey(vk, true);
        win::InputKey(vk, false);
    }
    // Backstop: a thread timer comes after all queued input; a menu that the input failed to
    // close is ended with a quit request instead of hanging the test. Returns the timer's id.
    static win::UINT_PTR Backstop()
    {
        return win::SetTimer(win::HWND(), 0, 0, [](win::HWND, win::UINT, win::UINT_PTR id, win::DWORD) {
            win::KillTimer(win::HWND(), id);
            if (ActiveBarControl())
                win::PostQuitMessage(0);
        });
    }
    // Takes what is left in the queue, dispatching all but `sought` (a quit request by default);
    // true when that was among it.
    static bool Drain(win::UINT sought = win::WM_QUIT)
    {
        bool found = false;
        win::MSG msg;
        for (int i = 0; i < 1000 && win::PeekMessage(&msg, win::HWND(), 0, 0, win::PM_REMOVE); ++i) {
            if (msg.message == sought)
                found = true;
            else
                win::DispatchMessage(&msg);
        }
        return found;
    }

    std::unique_ptr<win::headless::HeadlessDisplay> display_;
    vcl::TForm* form_ = nullptr;
    TdxBarManager* manager_ = nullptr;
    TdxBarPopupMenu* menu_ = nullptr;
    TdxBarButton* buttons_[3] {};
    std::vector<int> clicks_;
    int popups_ = 0;
    int closeUps_ = 0;
    std::function<void()> onShown_;
};

} // namespace bars::testing
