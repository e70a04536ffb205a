// A tree view combo in a popup menu on a private X server: its drop-down's size grip dragged with
// the mouse makes the tree larger, and the next drop-down opens at that size.

#include "barsextra/dxBarExtItems.h"
#include "barsextra/dxBarTreeViewCombo.h"
#include "bars/BarGlobals.h"
#include "bars/dxBarButton.h"
#include "bars/dxBarItemLink.h"
#include "bars/dxBarManager.h"
#include "bars/dxBarPopupMenu.h"
#include "bars/dxBarSubMenuControl.h"
#include "platform/vcl/Application.h"
#include "platform/classes/Create.h"
#include "platform/vcl/Form.h"
#include "platform/base/Rects.h"
#include "platform/win/Window.h"
#include "tests/support/x11/X11AppTest.h"

#include <gtest/gtest.h>

namespace {

using namespace bars;
using barsextra::TdxBarTreeView;
using barsextra::TdxBarTreeViewCombo;
using barsextra::TdxBarTreeViewComboControl;

void CloseTreeMenus()
{
    // ActiveBarControl() is null when nothing is open. HideAll ends the popup loop, so Popup
    // returns.
    if (ActiveBarControl())
        ActiveBarControl()->HideAll();
}

class X11TreeViewComboTest : public testsupport::X11AppTest {
protected:
    void SetUp() override
    {
        StartX({ 640, 480 }, "the menu is shown on a private Xvfb server.");
        // Without a private server, SetUp stops here and TearDown does nothing.
        if (!server_)
            return;
        dxBarStartup();
        barsextra::dxBarExtItemsStartup();
        vcl::Application()->CreateForm(form_);
        form_->SetCaption("Tree on X");
        form_->SetBounds(60, 40, 320, 240);
        manager_ = vcl::Create<TdxBarManager>(form_);
        manager_->SetStyle(bmsFlat);
        menu_ = vcl::Create<TdxBarPopupMenu>(form_);
        auto* button = vcl::Create<TdxBarButton>(form_);
        button->SetCaption("&Load");
        menu_->ItemLinks()->Add()->SetItem(button);
        combo_ = vcl::Create<TdxBarTreeViewCombo>(form_);
        combo_->SetCaption("&Unit");
        combo_->SetWidth(160);
        // One root node with two children gives the drop-down a tree to show.
        vcl::TTreeNode* units = combo_->Items()->Add(nullptr, "Units");
        combo_->Items()->AddChild(units, "COM0");
        combo_->Items()->AddChild(units, "COM1");
        // The button comes first, so the combo's link is at index 1 for Control().
        menu_->ItemLinks()->Add()->SetItem(combo_);
        form_->Show();
        Pump();
    }
    void TearDown() override
    {
        if (server_) {
            vcl::DoneApplication();
            barsextra::dxBarExtItemsShutdown();
            dxBarShutdown();
            StopX();
        }
    }
    TdxBarTreeViewComboControl* Control() const
    {
        return dynamic_cast<TdxBarTreeViewComboControl*>(menu_->ItemLinks()->Items(1)->Control());
    }
    win::POINT Field() const
    {
        const win::RECT r = Control()->ItemRect();
        // The click lands 40 pixels in from the item's right edge, on its middle row, then is
        // turned into screen coordinates.
        win::POINT p { r.right - 40, (r.top + r.bottom) / 2 };
        win::ClientToScreen(menu_->SubMenuControl()->Handle(), &p);
        return p;
    }
    bool TreeShown() const
    {
        const TdxBarTreeView* tree = combo_->TreeView();
        // The handle is checked first, so a tree that was never dropped down counts as not shown.
        return tree->HandleAllocated() && win::IsWindowVisible(tree->WindowHandle());
    }
    win::SIZE TreeSize() const
    {
        win::RECT r {};
        // The window rectangle includes the frame, and only its width and height are used.
        win::GetWindowRect(combo_->TreeView()->WindowHandle(), &r);
        return { r.right - r.left, r.bottom - r.top };
    }

    vcl::TForm* form_ = nullptr;
    TdxBarManager* manager_ = nullptr;
    TdxBarPopupMenu* menu_ = nullptr;
    TdxBarTreeViewCombo* combo_ = nullptr;
};

TEST_F(X11TreeViewComboTest, GripDraggedGrowsTheDropDownForNextTime)
{
    // Without a server, the test returns without making any checks.
    if (!server_)
        return;
    win::SIZE before {}, dragged {}, again {};
    win::POINT grip {};
    auto always = [] { return true; };
    // One opening action is shared by both runs of the menu.
    auto open = [&] {
        server_->MoveTo(Field());
        server_->Click(Field());
    };
    testsupport::LoopSteps steps({
        { always, open },
        { [&] { return TreeShown() && !win::IsRectEmpty(&combo_->TreeView()->GripRect()); }, [&] {
             before = TreeSize();
             const win::RECT g = combo_->TreeView()->GripRect();
             grip = { (g.left + g.right) / 2, (g.top + g.bottom) / 2 };
             server_->MoveTo(grip);
             server_->ButtonDown(1);
             // The drag moves in two steps that add up to 60 by 40 pixels, so the size change
             // comes from pointer motion while the button is held.
             server_->MoveTo({ grip.x + 30, grip.y + 20 });
             server_->MoveTo({ grip.x + 60, grip.y + 40 });
             server_->ButtonUp(1);
         } },
        { [&] { return TreeSize().cx > before.cx; }, [&] {
             dragged = TreeSize();
             CloseTreeMenus();
         } },
    },
        &CloseTreeMenus);
    menu_->OnPopup = [](rtl::TObject*) { testsupport::LoopSteps::StartPolling(); };
    menu_->Popup(120, 90);
    EXPECT_FALSE(steps.TimedOut()) << "stopped at step " << steps.Next();
    // The tree grows by exactly the drag distance on each axis.
    EXPECT_EQ(dragged.cx, before.cx + 60);
    EXPECT_EQ(dragged.cy, before.cy + 40);

    // A second run of steps on the same menu opens the drop-down again and records its size before
    // closing.
    testsupport::LoopSteps second({
        { always, open },
        { [&] { return TreeShown(); }, [&] {
             again = TreeSize();
             CloseTreeMenus();
         } },
    },
        &CloseTreeMenus);
    // The OnPopup handler set before the first popup is still in place, so polling starts again
    // for this popup.
    menu_->Popup(120, 90);
    EXPECT_FALSE(second.TimedOut()) << "stopped at step " << second.Next();
    // The size left by the drag carries over to the next drop-down.
    EXPECT_EQ(again.cx, dragged.cx) << "the next drop-down keeps the size";
    EXPECT_EQ(again.cy, dragged.cy);
}

} // namespace
