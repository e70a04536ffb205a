// A popup menu with a combo entry on a private X server: the combo's list opens over a real
// window while the menu holds the pointer, and typed keys still reach the combo's field.

#include "bars/BarGlobals.h"
#include "bars/dxBarButton.h"
#include "bars/dxBarCombo.h"
#include "bars/dxBarComboControl.h"
#include "bars/dxBarItemLink.h"
#include "bars/dxBarManager.h"
#include "bars/dxBarPopupMenu.h"
#include "bars/dxBarSubMenuControl.h"
#include "platform/display/x11/X11Display.h"
#include "platform/vcl/Application.h"
#include "platform/classes/Create.h"
#include "platform/vcl/Form.h"
#include "platform/win/DisplayBackend.h"
#include "platform/base/Environment.h"
#include "platform/win/Input.h"
#include "platform/win/Timers.h"
#include "platform/win/Window.h"
#include "tests/support/x11/XvfbServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace bars;
using testsupport::XvfbServer;

// Steps that each wait for their condition, polled by a window-less timer inside the menu's loop;
// a step that waits too long ends the menu.
struct X11Steps {
    struct Step {
        std::function<bool()> ready;
        std::function<void()> act;
    };
    std::vector<Step> steps;
    size_t next = 0;
    std::chrono::steady_clock::time_point since;
    bool timedOut = false;
};
X11Steps* g_x11Steps = nullptr;

void PollX11Steps(win::HWND, win::UINT, win::UINT_PTR id, win::DWORD)
{
    X11Steps* s = g_x11Steps;
    if (!s || s->next >= s->steps.size()) {
        win::KillTimer(win::HWND(), id);
        return;
    }
    X11Steps::Step& step = s->steps[s->next];
    if (!step.ready()) {
        if (std::chrono::steady_clock::now() - s->since > std::chrono::seconds(5)) {
            s->timedOut = true;
            win::KillTimer(win::HWND(), id);
            if (ActiveBarControl())
                ActiveBarControl()->HideAll();
        }
        return;
    }
    ++s->next;
    s->since = std::chrono::steady_clock::now();
    step.act();
}

class X11EditComboMenuTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        server_ = XvfbServer::Start({ 640, 480 });
        if (!server_)
            GTEST_SKIP() << "Xvfb is not installed: the menu is shown on a private Xvfb server.";
        win::ResetEnvironment();
        win::ResetWindowSystem();
        display_ = std::make_unique<win::x11::X11Display>(server_->Name().c_str());
        display_->Attach();
        vcl::Application()->Initialize();
        dxBarStartup();
        vcl::Application()->CreateForm(form_);
        form_->SetCaption("Combo on X");
        form_->SetBounds(60, 40, 320, 240);
        manager_ = vcl::Create<TdxBarManager>(form_);
        manager_->SetStyle(bmsFlat);
        menu_ = vcl::Create<TdxBarPopupMenu>(form_);
        auto* button = vcl::Create<TdxBarButton>(form_);
        button->SetCaption("&Load");
        menu_->ItemLinks()->Add()->SetItem(button);
        combo_ = vcl::Create<TdxBarCombo>(form_);
        combo_->SetCaption("&Port");
        for (const char* s : { "COM1", "COM2", "USB" })
            combo_->Items()->Add(s);
        combo_->SetItemIndex(0);
        menu_->ItemLinks()->Add()->SetItem(combo_);
        form_->Show();
        for (int i = 0; i < 20; ++i) {
            vcl::Application()->ProcessMessages();
            display_->Sync();
        }
    }
    void TearDown() override
    {
        g_x11Steps = nullptr;
        if (!server_)
            return;
        vcl::DoneApplication();
        dxBarShutdown();
        win::ResetWindowSystem();
        win::SetDisplayBackend(nullptr);
        display_.reset();
        win::ResetEnvironment();
        server_.reset();
    }
    TdxBarComboControl* Control() const
    {
        return dynamic_cast<TdxBarComboControl*>(menu_->ItemLinks()->Items(1)->Control());
    }
    win::POINT Field() const
    {
        TdxBarSubMenuControl* window = menu_->SubMenuControl();
        const win::RECT r = Control()->ItemRect();
        win::POINT p { r.right - 40, (r.top + r.bottom) / 2 };
        win::ClientToScreen(window->Handle(), &p);
        return p;
    }
    bool ListShown() const
    {
        const win::HWND list = combo_->GetDropDownWindow();
        return list && win::IsWindowVisible(list);
    }

    std::unique_ptr<XvfbServer> server_;
    std::unique_ptr<win::x11::X11Display> display_;
    vcl::TForm* form_ = nullptr;
    TdxBarManager* manager_ = nullptr;
    TdxBarPopupMenu* menu_ = nullptr;
    TdxBarCombo* combo_ = nullptr;
};

TEST_F(X11EditComboMenuTest, TypingIntoTheComboWhileItsListIsOpen)
{
    std::string typed;
    bool focusKept = false;
    X11Steps steps;
    auto always = [] { return true; };
    steps.steps = {
        { always, [&] {
             server_->MoveTo(Field());
             server_->Click(Field());
         } },
        { [&] { return Control() && Control()->Focused(); }, [&] { server_->PressKey("F4"); } },
        { [&] { return ListShown(); }, [&] {
             server_->PressKey("u");
             server_->PressKey("s");
         } },
        { [&] { return Control()->GetText() == "us"; }, [&] {
             typed = Control()->GetText();
             focusKept = win::GetFocus() == Control()->Handle();
             server_->PressKey("Escape");
         } },
        { [&] { return !Control()->Focused(); }, [&] { server_->PressKey("Escape"); } },
    };
    steps.since = std::chrono::steady_clock::now();
    g_x11Steps = &steps;
    menu_->OnPopup = [](rtl::TObject*) { win::SetTimer(win::HWND(), 0, 20, &PollX11Steps); };
    menu_->Popup(120, 90);
    EXPECT_FALSE(steps.timedOut) << "stopped at step " << steps.next;
    EXPECT_EQ(typed, "us") << "typed keys reach the field while the list is open";
    EXPECT_TRUE(focusKept) << "the open list takes no focus from the field";
    EXPECT_FALSE(menu_->SubMenuControl());
}

} // namespace
