// The tree view combo: the node that follows the text, the choice in the drop-down and its
// refusal, the close button of the system panel, the drop-down's sizes, and the dialog.

#include "barsextra/dxBarTreeViewCombo.h"
#include "platform/vcl/Button.h"
#include "platform/vcl/Form.h"
#include "platform/vcl/FormStream.h"
#include "platform/win/Paint.h"
#include "platform/win/Timers.h"
#include "tests/barsextra/ExtItemsFixture.h"

#include <functional>
#include <string>
#include <utility>

namespace barsextra::testing {
namespace {

class TreeViewComboTest : public ExtItemsFixture {
protected:
    // Units > (COM0 > Q70, q70), Settings
    TdxBarTreeViewCombo* Tree()
    {
        auto* combo = vcl::Create<TdxBarTreeViewCombo>(form_);
        vcl::TTreeNodes* nodes = combo->Items();
        vcl::TTreeNode* units = nodes->Add(nullptr, "Units");
        vcl::TTreeNode* com = nodes->AddChild(units, "COM0");
        nodes->AddChild(com, "Q70");
        nodes->AddChild(com, "q70");
        nodes->Add(nullptr, "Settings");
        return combo;
    }
    static void Soon(std::function<void()> step)
    {
        Later() = std::move(step);
        win::SetTimer(win::HWND(), 0, 0, [](win::HWND, win::UINT, win::UINT_PTR id, win::DWORD) {
            win::KillTimer(win::HWND(), id);
            if (auto f = std::exchange(Later(), nullptr))
                f();
        });
    }
    static std::function<void()>& Later()
    {
        static std::function<void()> later;
        return later;
    }
};

TEST_F(TreeViewComboTest, TextFindsTheFirstNodeDepthFirstIgnoringCase)
{
    TdxBarTreeViewCombo* combo = Tree();
    vcl::TTreeNode* first = combo->Items()->Item(2);
    ASSERT_EQ(first->Text(), "Q70");
    combo->SetText("q70");
    EXPECT_EQ(combo->SelectedNode(), first) << "the first of the two, depth first";
    EXPECT_EQ(combo->TreeView()->FindNode("sEtTiNgS"), combo->Items()->Item(4));
    combo->SetText("nothing like it");
    EXPECT_EQ(combo->SelectedNode(), nullptr);
}

TEST_F(TreeViewComboTest, ChoosingANodeSetsTheTextUnlessRefused)
{
    TdxBarTreeViewCombo* combo = Tree();
    int changes = 0;
    combo->OnChange = [&](rtl::TObject*) { ++changes; };
    bool allow = false;
    vcl::TTreeNode* asked = nullptr;
    combo->OnCanSelectNode = [&](rtl::TObject*, vcl::TTreeNode* node, bool& canSelect) {
        asked = node;
        canSelect = allow;
    };
    TdxBarTreeView* tree = combo->TreeView();
    tree->HandleNeeded();
    tree->SetSelected(combo->Items()->Item(1));
    tree->SaveAndHide();
    EXPECT_EQ(asked, combo->Items()->Item(1));
    EXPECT_EQ(combo->Text(), "") << "refused";
    EXPECT_EQ(changes, 0);
    allow = true;
    tree->SaveAndHide();
    EXPECT_EQ(combo->Text(), "COM0");
    EXPECT_EQ(combo->SelectedNode(), combo->Items()->Item(1));
    EXPECT_EQ(changes, 1);
}

TEST_F(TreeViewComboTest, DeletingTheChosenNodeKeepsTheText)
{
    TdxBarTreeViewCombo* combo = Tree();
    combo->TreeView()->HandleNeeded();
    combo->SetText("Settings");
    ASSERT_TRUE(combo->SelectedNode());
    combo->SelectedNode()->Delete();
    EXPECT_EQ(combo->SelectedNode(), nullptr);
    EXPECT_EQ(combo->Text(), "Settings");
}

TEST_F(TreeViewComboTest, DropDownSizesStayBetweenTheMinimumAndTheWorkArea)
{
    TdxBarTreeViewCombo* combo = Tree();
    EXPECT_EQ(combo->DropDownHeight(), 200);
    EXPECT_EQ(combo->DropDownWidth(), 150);
    combo->SetDropDownHeight(50);
    EXPECT_EQ(combo->DropDownHeight(), 100);
    combo->SetDropDownWidth(-7);
    EXPECT_EQ(combo->DropDownWidth(), 100);

    vcl::TForm* holder = nullptr;
    vcl::Application()->CreateForm(holder);
    vcl::ReadComponentResText(holder,
        "object Holder: TForm\n  object Pick: TdxBarTreeViewCombo\n    DropDownHeight = 1073741824\n"
        "    DropDownWidth = 300\n  end\nend\n");
    auto* read = dynamic_cast<TdxBarTreeViewCombo*>(holder->FindComponent("Pick"));
    ASSERT_TRUE(read);
    EXPECT_LE(read->DropDownHeight(), 480) << "no taller than the screen's work area";
    EXPECT_EQ(read->DropDownWidth(), 300);
}

TEST_F(TreeViewComboTest, TheDropDownRefusesToShrinkBelowItsMinimum)
{
    TdxBarTreeViewCombo* combo = Tree();
    combo->TreeView()->HandleNeeded();
    win::MINMAXINFO info {};
    win::SendMessage(combo->TreeView()->WindowHandle(), win::WM_GETMINMAXINFO, 0, reinterpret_cast<win::LPARAM>(&info));
    EXPECT_EQ(info.ptMinTrackSize.x, 100);
    EXPECT_EQ(info.ptMinTrackSize.y, 100);
}

TEST_F(TreeViewComboTest, ResizedDialogCancelledStillResizesTheDropDown)
{
    TdxBarTreeViewCombo* combo = Tree();
    combo->SetText("COM0");
    combo->TreeView()->HandleNeeded();
    const int width = combo->TreeView()->ClientWidth();
    struct Seen {
        std::string caption, selected;
        int treeWidth = 0, treeHeight = 0;
        win::RECT ok {}, cancel {};
        int clientWidth = 0;
    } seen;
    Soon([&] {
        vcl::TForm* form = combo->DialogForm();
        ASSERT_TRUE(form && combo->DialogTree());
        seen.caption = form->Caption();
        seen.selected = combo->DialogTree()->Selected() ? combo->DialogTree()->Selected()->Text() : "";
        form->SetClientSize(form->ClientWidth() + 40, form->ClientHeight() + 30);
        seen.treeWidth = combo->DialogTree()->ClientWidth();
        seen.treeHeight = combo->DialogTree()->ClientHeight();
        seen.ok = combo->DialogOk()->BoundsRect();
        seen.cancel = combo->DialogCancel()->BoundsRect();
        seen.clientWidth = form->ClientWidth();
        combo->DialogTree()->SetSelected(combo->DialogTree()->Items()->Item(4));
        form->SetModalResult(vcl::mrCancel);
    });
    combo->DoClick();
    EXPECT_EQ(seen.caption, "Select item");
    EXPECT_EQ(seen.selected, "COM0");
    EXPECT_EQ(seen.treeWidth, width + 40) << "the tree takes the new room";
    EXPECT_EQ(seen.ok.right, seen.clientWidth - (seen.cancel.top - seen.ok.bottom));
    EXPECT_EQ(combo->Text(), "COM0") << "cancelled";
    EXPECT_EQ(combo->TreeView()->ClientWidth(), seen.treeWidth);
    EXPECT_EQ(combo->TreeView()->ClientHeight(), seen.treeHeight);
    EXPECT_FALSE(combo->DialogForm());
}

TEST_F(TreeViewComboTest, DialogOkChoosesTheNode)
{
    TdxBarTreeViewCombo* combo = Tree();
    combo->TreeView()->HandleNeeded();
    Soon([&] {
        ASSERT_TRUE(combo->DialogTree());
        combo->DialogTree()->SetSelected(combo->DialogTree()->Items()->Item(3));
        combo->DialogTree()->SaveAndHide();
    });
    combo->DoClick();
    EXPECT_EQ(combo->Text(), "q70");
    EXPECT_EQ(combo->SelectedNode(), combo->Items()->Item(2)) << "the text's first node in the drop-down";
}

} // namespace
} // namespace barsextra::testing
