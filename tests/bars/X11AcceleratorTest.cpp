// A menu bar caption marking a letter beyond ASCII on a private X server: the user's keyboard
// has "ö" on a key of its own, and Alt with that key runs the entry.

#include "bars/BarGlobals.h"
#include "bars/dxBar.h"
#include "bars/dxBarButton.h"
#include "bars/dxBarItemLink.h"
#include "bars/dxBarItemLinks.h"
#include "bars/dxBarManager.h"
#include "bars/dxBars.h"
#include "platform/classes/Create.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Form.h"
#include "platform/win/Input.h"
#include "platform/win/Window.h"
#include "tests/support/x11/X11AppTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace bars;

class X11AcceleratorTest : public testsupport::X11AppTest {
protected:
    void SetUp() override
    {
        StartX({ 640, 480 }, "keys are typed on a private Xvfb server.");
        if (!server_)
            return;
        dxBarStartup();
        vcl::Application()->CreateForm(form_);
        form_->SetCaption("Accelerators on X");
        form_->SetBounds(60, 40, 420, 240);
        manager_ = vcl::Create<TdxBarManager>(form_);
        manager_->SetStyle(bmsFlat);
        menu_ = manager_->Bars()->Add();
        menu_->SetCaption("Main Menu");
        menu_->SetUseRecentItems(false);
        for (const std::string caption : { "&Datei", "&\xC3\x96" "ffnen", "&Hilfe" }) {
            auto* button = vcl::Create<TdxBarButton>(form_);
            button->SetCaption(caption);
            button->SetPaintStyle(psCaption);
            const int index = menu_->ItemLinks()->Count();
            button->OnClick = [this, index](rtl::TObject*) { clicks_.push_back(index); };
            menu_->ItemLinks()->Add()->SetItem(button);
        }
        menu_->SetDockingStyle(dsTop);
        menu_->SetIsMainMenu(true);
        menu_->SetWholeRow(true);
        menu_->SetVisible(true);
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

    vcl::TForm* form_ = nullptr;
    TdxBarManager* manager_ = nullptr;
    TdxBar* menu_ = nullptr;
    std::vector<int> clicks_;
};

TEST_F(X11AcceleratorTest, AltWithTheUmlautKeyRunsTheEntryItMarks)
{
    if (!server_)
        return;
    server_->FocusWindow(display_->XWindowOf(form_->Handle()));
    ASSERT_TRUE(PumpUntil([&] { return win::GetActiveWindow() == form_->Handle(); }));
    // The key the keyboard gives "ö" (put on a key of its own first), typed with Alt.
    server_->KeyDown("Alt_L");
    Pump();
    server_->PressKey("odiaeresis");
    Pump();
    server_->KeyUp("Alt_L");
    EXPECT_TRUE(PumpUntil([&] { return !clicks_.empty(); }));
    EXPECT_EQ(clicks_, std::vector<int> { 1 });
    EXPECT_GT(win::VkKeyScan(U'\u00F6'), 0) << "the server's layout has a key for it";

    // Alt+H, a US letter, still runs its own entry.
    clicks_.clear();
    server_->KeyDown("Alt_L");
    Pump();
    server_->PressKey("h");
    Pump();
    server_->KeyUp("Alt_L");
    EXPECT_TRUE(PumpUntil([&] { return !clicks_.empty(); }));
    EXPECT_EQ(clicks_, std::vector<int> { 2 });
}

} // namespace
