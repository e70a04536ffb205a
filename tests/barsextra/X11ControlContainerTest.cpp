// A real edit on a floating toolbar through a control container, on a private X server: it takes
// typed text, and it goes with the toolbar when the toolbar is docked.

#include "bars/dxBar.h"
#include "bars/dxBarControl.h"
#include "bars/dxBarItemLinks.h"
#include "bars/dxBarToolbarControl.h"
#include "bars/dxBarItemLink.h"
#include "bars/dxBarManager.h"
#include "bars/dxBars.h"
#include "barsextra/dxBarControlContainerItem.h"
#include "barsextra/dxBarExtItems.h"
#include "platform/base/Rects.h"
#include "platform/classes/Create.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Edit.h"
#include "platform/vcl/Form.h"
#include "platform/win/Window.h"
#include "tests/support/x11/X11AppTest.h"

#include <gtest/gtest.h>

namespace {

using namespace bars;
using barsextra::TdxBarControlContainerItem;

// Hosts a real edit on a floating toolbar through a control container, on a private X server, then
// types into it and docks the toolbar. SetUp stops right after StartX when no server starts, and
// TearDown and the test each check server_ first, so all three guards must stay. EditOnBar is the
// shared check that the bar's window and the edit both exist and are visible, and that the edit's
// screen rectangle lies wholly inside the bar's. The test waits on it with PumpUntil before and
// after docking.
class X11ControlContainerTest : public testsupport::X11AppTest {
protected:
    void SetUp() override
    {
        StartX({ 800, 600 }, "the toolbar with the edit is shown on a private Xvfb server.");
        if (!server_)
            return;
        dxBarStartup();
        barsextra::dxBarExtItemsStartup();
        vcl::Application()->CreateForm(form_);
        form_->SetCaption("Container on X");
        form_->SetBounds(40, 40, 480, 320);
        manager_ = vcl::Create<TdxBarManager>(form_);
        manager_->SetStyle(bmsFlat);
        edit_ = vcl::Create<vcl::TEdit>(form_);
        edit_->SetName("PortEdit");
        edit_->SetParent(form_);
        edit_->SetBounds(10, 200, 100, 21);
        container_ = vcl::Create<TdxBarControlContainerItem>(form_);
        container_->SetControl(edit_);
        bar_ = manager_->Bars()->Add();
        bar_->SetCaption("Port");
        bar_->ItemLinks()->Add()->SetItem(container_);
        // With dsNone and a float position of 560,120, the bar gets its own floating window beside
        // the form at 40,40.
        bar_->SetDockingStyle(dsNone);
        bar_->SetFloatLeft(560);
        bar_->SetFloatTop(120);
        form_->Show();
        bar_->SetVisible(true);
        Pump();
    }
    void TearDown() override
    {
        // Shutdown runs only when SetUp got past the server check, so it undoes only what SetUp
        // created.
        if (server_) {
            vcl::DoneApplication();
            barsextra::dxBarExtItemsShutdown();
            dxBarShutdown();
            StopX();
        }
    }
    // The edit lies on the bar's window, inside its row.
    bool EditOnBar() const
    {
        TdxBarControl* window = bar_->Control();
        if (!window || !window->HandleAllocated() || !edit_->HandleAllocated())
            return false;
        if (!win::IsWindowVisible(window->Handle()) || !win::IsWindowVisible(edit_->Handle()))
            return false;
        win::RECT barRect {}, editRect {};
        win::GetWindowRect(window->Handle(), &barRect);
        win::GetWindowRect(edit_->Handle(), &editRect);
        win::RECT both {};
        // The intersection equals the edit's rectangle only when the edit lies wholly within the
        // bar.
        return win::IntersectRect(&both, &barRect, &editRect) && win::EqualRect(&both, &editRect);
    }

    vcl::TForm* form_ = nullptr;
    TdxBarManager* manager_ = nullptr;
    vcl::TEdit* edit_ = nullptr;
    TdxBarControlContainerItem* container_ = nullptr;
    TdxBar* bar_ = nullptr;
};

TEST_F(X11ControlContainerTest, TheHostedEditTakesTypedTextAndFollowsTheToolbar)
{
    if (!server_)
        return;
    ASSERT_TRUE(PumpUntil([&] { return EditOnBar(); })) << "the edit shows on the floating toolbar";
    // The container reparents the edit onto its own place instead of leaving it on the form.
    EXPECT_EQ(edit_->Parent(), container_->Place());
    server_->Click(Centre(edit_));
    ASSERT_TRUE(PumpUntil([&] { return edit_->Focused(); })) << "a click gives the edit the focus";
    for (const char* key : { "c", "o", "m", "7" })
        server_->PressKey(key);
    ASSERT_TRUE(PumpUntil([&] { return edit_->Text() == "com7"; })) << "typed: " << edit_->Text();

    // Docking at the top moves the bar onto the form. The edit must move with it and keep its
    // text.
    bar_->SetDockingStyle(dsTop);
    ASSERT_TRUE(PumpUntil([&] { return bar_->DockingStyle() == dsTop && EditOnBar(); }))
        << "the edit goes with the toolbar onto the form";
    win::RECT formRect {}, editRect {};
    win::GetWindowRect(form_->Handle(), &formRect);
    win::GetWindowRect(edit_->Handle(), &editRect);
    win::RECT both {};
    EXPECT_TRUE(win::IntersectRect(&both, &formRect, &editRect) && win::EqualRect(&both, &editRect))
        << "inside the form now";
    EXPECT_EQ(edit_->Text(), "com7") << "the text stays through the move";
    server_->Click(Centre(edit_));
    // End puts the caret after "com7", so the typed 1 is appended to give "com71".
    server_->PressKey("End");
    server_->PressKey("1");
    EXPECT_TRUE(PumpUntil([&] { return edit_->Text() == "com71"; })) << "still typing: " << edit_->Text();
}

} // namespace
