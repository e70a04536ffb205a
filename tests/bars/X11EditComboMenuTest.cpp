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
#include "platform/vcl/Application.h"
#include "platform/classes/Create.h"
#include "platform/vcl/Form.h"
#include "platform/win/Input.h"
#include "platform/win/Window.h"
#include "tests/support/x11/X11AppTest.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using namespace bars;

// What a step that waits too long does: the menus close, which ends the loop of the steps.
void CloseMenus()
{
    // Hides every open menu through the active bar control; the check makes a call with no menu
    // open do nothing, so it is harmless when the steps run out after the menus have already
    // closed.
    if (ActiveBarControl())
        ActiveBarControl()->HideAll();
}

// The menu holds two links: a button at index 0 and the combo at index 1, which Control() reads by
// that index, so the order of the two Add calls matters.
class X11EditComboMenuTest : public testsupport::X11AppTest {
protected:
    void SetUp() override
    {
        StartX({ 640, 480 }, "the menu is shown on a private Xvfb server.");
        // Without a server, SetUp stops before creating anything, and TearDown checks the same
        // pointer so that it undoes nothing.
        if (!server_)
            return;
        // Bar startup comes before any bar object is created; TearDown shuts it down only after
        // the application is done.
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
        // Selecting index 0 gives the field the text COM1 before any key is typed.
        combo_->SetItemIndex(0);
        menu_->ItemLinks()->Add()->SetItem(combo_);
        form_->Show();
        Pump();
    }
    void TearDown() override
    {
        if (!server_)
            return;
        vcl::DoneApplication();
        dxBarShutdown();
        StopX();
    }
    // Returns null if the control of link 1 is not a TdxBarComboControl; the second step's
    // condition checks this before calling Focused.
    TdxBarComboControl* Control() const
    {
        return dynamic_cast<TdxBarComboControl*>(menu_->ItemLinks()->Items(1)->Control());
    }
    // Needs the menu on the screen, because SubMenuControl supplies the window whose client
    // coordinates are turned into screen coordinates for the pointer; for an ItemRect of {10, 30,
    // 200, 52} the client point is (160, 41).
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
        // The drop-down window can be null before the list first opens, and it can exist while
        // hidden, so both are checked.
        const win::HWND list = combo_->GetDropDownWindow();
        return list && win::IsWindowVisible(list);
    }

    vcl::TForm* form_ = nullptr;
    TdxBarManager* manager_ = nullptr;
    TdxBarPopupMenu* menu_ = nullptr;
    TdxBarCombo* combo_ = nullptr;
};

TEST_F(X11EditComboMenuTest, TypingIntoTheComboWhileItsListIsOpen)
{
    std::string typed;
    bool focusKept = false;
    auto always = [] { return true; };
    // Each entry pairs a condition with the input it sends once that condition holds, in order:
    // click the field, press F4 once it has focus, type u and s once the list shows, and record
    // the text and focus once it reads "us"; the first Escape is then expected to take the focus
    // from the control, and the second closes the menu.
    testsupport::LoopSteps steps({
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
             // The text and the focus are read here, while the list is still open, because both
             // Escapes follow.
             typed = Control()->GetText();
             focusKept = win::GetFocus() == Control()->Handle();
             server_->PressKey("Escape");
         } },
        { [&] { return !Control()->Focused(); }, [&] { server_->PressKey("Escape"); } },
    },
        &CloseMenus);
    // Popup runs its own loop and returns only when the menu closes, so the steps can only start
    // polling from OnPopup.
    menu_->OnPopup = [](rtl::TObject*) { testsupport::LoopSteps::StartPolling(); };
    menu_->Popup(120, 90);
    // When a step timed out, Next() names the step that was still waiting for its condition.
    EXPECT_FALSE(steps.TimedOut()) << "stopped at step " << steps.Next();
    EXPECT_EQ(typed, "us") << "typed keys reach the field while the list is open";
    EXPECT_TRUE(focusKept) << "the open list takes no focus from the field";
    EXPECT_FALSE(menu_->SubMenuControl());
}

} // namespace
