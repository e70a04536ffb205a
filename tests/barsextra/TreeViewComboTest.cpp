// The tree view combo: the node that follows the text, the choice in the drop-down and its
// refusal, the close button of the system panel, the drop-down's sizes, and the dialog.

#include "barsextra/dxBarTreeViewCombo.h"
#include "platform/vcl/Bitmap.h"
#include "platform/vcl/Button.h"
#include "platform/vcl/Canvas.h"
#include "platform/vcl/ImageList.h"
#include "platform/vcl/Form.h"
#include "platform/classes/FormStream.h"
#include "platform/classes/PropInfo.h"
#include "platform/rtl/Utf8.h"
#include "platform/gdi/GdiObject.h"
#include "platform/win/Paint.h"
#include "platform/win/Timers.h"
#include "tests/barsextra/ExtItemsSteps.h"
#include "tests/support/golden/Golden.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace barsextra::testing {
namespace {

// Tests the tree-view combo item: its text, its drop-down tree, the events it publishes, its size
// limits and its modal selection dialog. Soon keeps one pending step in a function-local slot and
// fires it from a zero-delay thread timer, so a test that calls DoClick can act on the dialog from
// inside its modal loop. TreeDiscs builds image lists of circles, which give the size and picture
// tests real heights to measure. The second fixture puts the combo on a bar with a fixed font and
// style, opens the drop-down by scripted clicks and keys, and compares screenshots with stored
// golden images.
std::function<void()>& TreeLater()
{
    // Only one step waits at a time. A second Soon before the first tick replaces the stored step,
    // and whichever timer ticks first runs it.
    static std::function<void()> later;
    return later;
}

// A step that runs inside the next modal loop (a thread timer comes after queued input).
void Soon(std::function<void()> step)
{
    TreeLater() = std::move(step);
    // A null window with id 0 asks for a thread timer, and a delay of 0 lets it fire on the next
    // pass of the modal loop's message pump. The callback kills its own timer on the first tick,
    // so the step runs once.
    win::SetTimer(win::HWND(), 0, 0, [](win::HWND, win::UINT, win::UINT_PTR id, win::DWORD) {
        win::KillTimer(win::HWND(), id);
        // std::exchange empties the slot before the call, so a step that calls Soon again stores
        // its successor, and the exchange does not wipe that successor afterwards.
        if (auto f = std::exchange(TreeLater(), nullptr))
            f();
    });
}

// Discs of one size on a transparent background, one per colour.
vcl::TImageList* TreeDiscs(vcl::TComponent* owner, int size, std::initializer_list<vcl::TColor> colors)
{
    // The list is created with owner, so it is freed along with the form rather than by the
    // caller.
    auto* list = vcl::Create<vcl::TImageList>(owner);
    list->SetWidth(size);
    list->SetHeight(size);
    for (const vcl::TColor c : colors) {
        auto bitmap = vcl::MakeOwned<vcl::TBitmap>();
        bitmap->SetSize(size, size);
        // Fuchsia fills the whole square first and is handed to AddMasked as the mask colour, so
        // only the outlined disc stays opaque.
        bitmap->Canvas()->Brush()->SetColor(vcl::clFuchsia);
        bitmap->Canvas()->FillRect({ 0, 0, size, size });
        bitmap->Canvas()->Pen()->SetColor(vcl::clBlack);
        bitmap->Canvas()->Brush()->SetColor(c);
        // The ellipse is bounded by 1,1 and size-1,size-1. For size 20 that is 1,1 to 19,19, which
        // leaves a transparent fuchsia rim.
        bitmap->Canvas()->Ellipse(1, 1, size - 1, size - 1);
        list->AddMasked(bitmap.get(), vcl::clFuchsia);
    }
    return list;
}

class TreeViewComboTest : public ExtItemsFixture {
protected:
    // Units > (COM0 > Q70, q70), Settings
    TdxBarTreeViewCombo* Tree()
    {
        // Each call builds a fresh combo owned by form_. The tests index the nodes depth first: 0
        // Units, 1 COM0, 2 Q70, 3 q70, 4 Settings.
        auto* combo = vcl::Create<TdxBarTreeViewCombo>(form_);
        vcl::TTreeNodes* nodes = combo->Items();
        vcl::TTreeNode* units = nodes->Add(nullptr, "Units");
        vcl::TTreeNode* com = nodes->AddChild(units, "COM0");
        nodes->AddChild(com, "Q70");
        nodes->AddChild(com, "q70");
        nodes->Add(nullptr, "Settings");
        return combo;
    }
};

TEST_F(TreeViewComboTest, TextFindsTheFirstNodeDepthFirstIgnoringCase)
{
    TdxBarTreeViewCombo* combo = Tree();
    vcl::TTreeNode* first = combo->Items()->Item(2);
    ASSERT_EQ(first->Text(), "Q70");
    // Q70 (index 2) and q70 (index 3) both match when case is ignored, and the depth-first search
    // reaches Q70 first.
    combo->SetText("q70");
    EXPECT_EQ(combo->SelectedNode(), first) << "the first of the two, depth first";
    // FindNode on the tree view does the same case-insensitive match directly and reaches Settings
    // at index 4.
    EXPECT_EQ(combo->TreeView()->FindNode("sEtTiNgS"), combo->Items()->Item(4));
    // A text with no matching node clears the chosen node instead of keeping the previous one.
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
    // The handler records the node it was offered and answers with allow, so the same selection
    // can be tried once refused and once accepted.
    combo->OnCanSelectNode = [&](rtl::TObject*, vcl::TTreeNode* node, bool& canSelect) {
        asked = node;
        canSelect = allow;
    };
    TdxBarTreeView* tree = combo->TreeView();
    // The tree's window is created first, so SetSelected and SaveAndHide act on a live control.
    tree->HandleNeeded();
    tree->SetSelected(combo->Items()->Item(1));
    // SaveAndHide commits the tree's selection to the combo. With the handler refusing, the text
    // stays empty and OnChange does not fire.
    tree->SaveAndHide();
    EXPECT_EQ(asked, combo->Items()->Item(1));
    EXPECT_EQ(combo->Text(), "") << "refused";
    EXPECT_EQ(changes, 0);
    allow = true;
    // The same selection, now allowed: the text becomes COM0 and OnChange fires exactly once.
    tree->SaveAndHide();
    EXPECT_EQ(combo->Text(), "COM0");
    EXPECT_EQ(combo->SelectedNode(), combo->Items()->Item(1));
    EXPECT_EQ(changes, 1);
}

TEST_F(TreeViewComboTest, TheTreesEventsArePublishedOnTheItemAndFiredByTheTree)
{
    for (const char* name : { "OnCanSelectNode", "OnChanging", "OnCollapsed", "OnCollapsing", "OnCompare",
             "OnExpanded", "OnExpanding", "OnGetImageIndex", "OnGetSelectedIndex", "OnTreeViewChange" }) {
        // Each event must be found by name in the combo's published properties; a missing one
        // yields null and fails the check.
        const vcl::TPropInfo* event = TdxBarTreeViewCombo::StaticClass()->FindProperty(name);
        EXPECT_TRUE(event && event->Name() == name) << name;
    }

    TdxBarTreeViewCombo* combo = Tree();
    TdxBarTreeView* tree = combo->TreeView();
    tree->HandleNeeded();
    std::vector<std::string> heard;
    // note builds a handler that also checks that the sender is the tree view, not the combo,
    // which shows that the combo's setters hand the handlers to the tree's own events.
    auto note = [&](const char* what) {
        return [&heard, tree, what](rtl::TObject* sender, vcl::TTreeNode* node) {
            EXPECT_EQ(sender, tree) << what;
            heard.push_back(std::string(what) + " " + (node ? node->Text() : "-"));
        };
    };
    bool allowCollapse = false;
    combo->SetOnExpanding([&](rtl::TObject*, vcl::TTreeNode* node, bool&) { heard.push_back("expanding " + node->Text()); });
    combo->SetOnExpanded(note("expanded"));
    // The answer comes from allowCollapse. The first collapse below is refused, which is why
    // "collapsing Units" appears twice in the expected log but "collapsed Units" only once.
    combo->SetOnCollapsing([&](rtl::TObject*, vcl::TTreeNode* node, bool& allow) {
        heard.push_back("collapsing " + node->Text());
        allow = allowCollapse;
    });
    combo->SetOnCollapsed(note("collapsed"));
    combo->SetOnChanging([&](rtl::TObject*, vcl::TTreeNode* node, bool&) {
        heard.push_back("changing " + (node ? node->Text() : "-"));
    });
    combo->SetOnTreeViewChange(note("change"));
    int compared = 0;
    // The comparison inverts the case-insensitive text order. A plain sort would put Settings
    // before Units; this one keeps Units first.
    combo->SetOnCompare([&](rtl::TObject*, vcl::TTreeNode* a, vcl::TTreeNode* b, int, int& order) {
        ++compared;
        order = -rtl::AnsiCompareText(a->Text(), b->Text()); // backwards
    });
    // Both the combo's getter and the tree's own field hold the handler, so the setter stores it
    // on the tree.
    EXPECT_TRUE(combo->OnExpanded() && tree->OnExpanded) << "the tree holds the handler";

    vcl::TTreeNode* units = combo->Items()->Item(0);
    units->Expand(false);
    units->Collapse(false); // refused
    allowCollapse = true;
    units->Collapse(false);
    // Selecting Settings through the tree fires changing and then change. As checked below, it
    // leaves the combo's text alone.
    tree->SetSelected(combo->Items()->Item(4));
    EXPECT_EQ(heard,
        (std::vector<std::string> { "expanding Units", "expanded Units", "collapsing Units", "collapsing Units",
            "collapsed Units", "changing Settings", "change Settings" }));
    combo->SetSortType(vcl::stText);
    EXPECT_GT(compared, 0);
    EXPECT_EQ(combo->Items()->GetFirstNode()->Text(), "Units") << "the handler's order, backwards";
    EXPECT_EQ(combo->Text(), "") << "the tree's change is not the item's";

    combo->SetOnExpanded(nullptr);
    // Clearing the handler through the combo clears the tree's field too.
    EXPECT_FALSE(tree->OnExpanded);
    // The handlers hear of this test only.
    combo->SetOnExpanding(nullptr);
    combo->SetOnCollapsing(nullptr);
    combo->SetOnCollapsed(nullptr);
    combo->SetOnChanging(nullptr);
    combo->SetOnTreeViewChange(nullptr);
    combo->SetOnCompare(nullptr);
}

TEST_F(TreeViewComboTest, FreeingTheTreeDeletesEachNodeAfterItsChildren)
{
    TdxBarTreeViewCombo* combo = Tree();
    TdxBarTreeView* tree = combo->TreeView();
    tree->HandleNeeded();
    // Choosing COM0 first means the combo holds a chosen node at the moment the tree is destroyed.
    combo->SetText("COM0");
    ASSERT_TRUE(combo->SelectedNode());
    std::vector<std::string> deleted;
    // OnDeletion fires once per node while the tree is freed. Inside the handler the combo must
    // already have dropped its chosen node.
    tree->OnDeletion = [&](rtl::TObject*, vcl::TTreeNode* node) {
        deleted.push_back(node->Text());
        EXPECT_NE(combo->SelectedNode(), node) << "the combo lets its node go first";
    };
    // The tree view is freed directly. The combo then drops its tree, its node and its items,
    // while the text it showed survives.
    vcl::Free(tree);
    // The children of COM0 go first, then COM0, then the root Units, then the second root
    // Settings: each node is deleted after its children.
    EXPECT_EQ(deleted, (std::vector<std::string> { "Q70", "q70", "COM0", "Units", "Settings" }));
    EXPECT_EQ(combo->TreeView(), nullptr);
    EXPECT_EQ(combo->SelectedNode(), nullptr);
    EXPECT_EQ(combo->Text(), "COM0");
    EXPECT_EQ(combo->Items(), nullptr);
}

TEST_F(TreeViewComboTest, DeletingTheChosenNodeKeepsTheText)
{
    TdxBarTreeViewCombo* combo = Tree();
    combo->TreeView()->HandleNeeded();
    combo->SetText("Settings");
    ASSERT_TRUE(combo->SelectedNode());
    // Deleting the chosen node directly clears the combo's pointer to it, and the text it showed
    // stays.
    combo->SelectedNode()->Delete();
    EXPECT_EQ(combo->SelectedNode(), nullptr);
    EXPECT_EQ(combo->Text(), "Settings");
}

TEST_F(TreeViewComboTest, AChangedChosenNodeReachesTheItem)
{
    TdxBarTreeViewCombo* combo = Tree();
    combo->TreeView()->HandleNeeded();
    combo->SetText("COM0");
    vcl::TTreeNode* com = combo->SelectedNode();
    ASSERT_TRUE(com);
    int changes = 0;
    combo->OnChange = [&](rtl::TObject*) { ++changes; };
    // Renaming the chosen node updates the combo's text and counts as one change.
    com->SetText("COM7");
    EXPECT_EQ(combo->Text(), "COM7") << "the item shows the node's new text";
    EXPECT_EQ(combo->SelectedNode(), com);
    EXPECT_EQ(changes, 1);
    // Changing the chosen node's image index fires OnChange, even though the text stays the same.
    com->SetImageIndex(2);
    EXPECT_EQ(changes, 2) << "a new picture is a change of the item too";
    EXPECT_EQ(combo->Text(), "COM7");
    // Editing a node that is not the chosen one changes neither the text nor the change count.
    combo->Items()->Item(4)->SetText("Options"); // not the chosen node
    EXPECT_EQ(combo->Text(), "COM7");
    EXPECT_EQ(changes, 2);
}

TEST_F(TreeViewComboTest, TheControlGrowsForTheTallerImageListOnlyWhenTheFieldShowsImages)
{
    struct Case {
        const char* name;
        int images, states; // heights, 0: no list
        bool show;
        TdxBarPaintType type;
        int grows; // 0: the base height, else the list height + 6 when taller
    };
    // In "state images taller", the 28-pixel state list beats the 16-pixel images, so 28 counts.
    // The vertical case ignores the lists altogether.
    const Case cases[] = {
        { "no lists", 0, 0, true, ptHorz, 0 },
        { "images", 24, 0, true, ptHorz, 24 },
        { "state images taller", 16, 28, true, ptHorz, 28 },
        { "state images only", 0, 26, true, ptHorz, 26 },
        { "not shown in the field", 24, 0, false, ptHorz, 0 },
        { "vertical bar", 24, 0, true, ptVert, 0 },
    };
    // A combo without image lists gives the base heights h0 and v0 that every case below is
    // compared against.
    TdxBarTreeViewCombo* plain = Tree();
    TdxBarItemControl* base = OnBar(plain)->Control();
    ASSERT_FALSE(base) << "no control before the bar window exists";
    TRowBar* bar = ShowBar();
    // The link has a control only once the bar is shown, so the base heights are read from a shown
    // bar, and that bar is freed before the cases run.
    const int h0 = links_->Items(0)->Control()->Height(ptHorz);
    const int v0 = links_->Items(0)->Control()->Height(ptVert);
    vcl::Free(bar);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing the links takes the previous case's combo off the bar, so each shown bar has
        // exactly one item, at index 0.
        links_->Clear();
        TdxBarTreeViewCombo* combo = Tree();
        if (c.images)
            combo->SetImages(TreeDiscs(form_, c.images, { vcl::clRed }));
        if (c.states)
            combo->SetStateImages(TreeDiscs(form_, c.states, { vcl::clBlue }));
        combo->SetShowImageInEdit(c.show);
        // HasImageInEdit is true only when showing is on and at least one list is set. "not shown
        // in the field" has images but expects false.
        EXPECT_EQ(combo->HasImageInEdit(), c.show && (c.images || c.states));
        OnBar(combo);
        TRowBar* row = ShowBar();
        TdxBarItemControl* control = links_->Items(0)->Control();
        ASSERT_TRUE(control);
        // A vertical bar always expects v0. A horizontal bar expects the larger of h0 and the list
        // height + 6; for "images" that is max(h0, 30), and a case with grows 0 gives max(h0, 0) =
        // h0.
        const int expected = c.type == ptVert ? v0 : std::max(h0, c.grows ? c.grows + 6 : 0);
        EXPECT_EQ(control->Height(c.type), expected);
        vcl::Free(row);
    }
}

TEST_F(TreeViewComboTest, DropDownSizesStayBetweenTheMinimumAndTheWorkArea)
{
    TdxBarTreeViewCombo* combo = Tree();
    // The defaults are 200 high and 150 wide.
    EXPECT_EQ(combo->DropDownHeight(), 200);
    EXPECT_EQ(combo->DropDownWidth(), 150);
    // Values below the minimum are raised to 100: 50 becomes 100, and so does the negative width
    // -7.
    combo->SetDropDownHeight(50);
    EXPECT_EQ(combo->DropDownHeight(), 100);
    combo->SetDropDownWidth(-7);
    EXPECT_EQ(combo->DropDownWidth(), 100);

    vcl::TForm* holder = nullptr;
    vcl::Application()->CreateForm(holder);
    // Streaming the form from text sets the sizes through the same properties. The oversized
    // height must come out no taller than the work area, and the width of 300 stays as read.
    vcl::ReadComponentResText(holder,
        "object Holder: TForm\n  object Pick: TdxBarTreeViewCombo\n    DropDownHeight = 1073741824\n"
        "    DropDownWidth = 300\n  end\nend\n");
    // The combo is looked up by its streamed name. The cast yields null if the stream created some
    // other class.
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
    // WM_GETMINMAXINFO sent to the tree's window must fill in a minimum tracking size of 100 by
    // 100, the same floor the size setters apply.
    win::SendMessage(combo->TreeView()->WindowHandle(), win::WM_GETMINMAXINFO, 0, reinterpret_cast<win::LPARAM>(&info));
    EXPECT_EQ(info.ptMinTrackSize.x, 100);
    EXPECT_EQ(info.ptMinTrackSize.y, 100);
}

TEST_F(TreeViewComboTest, ResizedDialogCancelledStillResizesTheDropDown)
{
    TdxBarTreeViewCombo* combo = Tree();
    // Here the text is set before the tree's window exists, and the dialog below still opens with
    // COM0 selected.
    combo->SetText("COM0");
    combo->TreeView()->HandleNeeded();
    const int width = combo->TreeView()->ClientWidth();
    struct Seen {
        std::string caption, selected;
        int treeWidth = 0, treeHeight = 0;
        win::RECT ok {}, cancel {};
        int clientWidth = 0;
    } seen;
    // This runs inside the dialog's modal loop started by DoClick. It records what the dialog
    // shows, enlarges the client area by 40 by 30, picks Settings and then cancels.
    Soon([&] {
        vcl::TForm* form = combo->DialogForm();
        ASSERT_TRUE(form && combo->DialogTree());
        seen.caption = form->Caption();
        seen.selected = combo->DialogTree()->Selected() ? combo->DialogTree()->Selected()->Text() : "";
        // The dialog tree should widen by the same 40 pixels. The sizes read here are expected
        // back on the drop-down tree after the cancel.
        form->SetClientSize(form->ClientWidth() + 40, form->ClientHeight() + 30);
        seen.treeWidth = combo->DialogTree()->ClientWidth();
        seen.treeHeight = combo->DialogTree()->ClientHeight();
        seen.ok = combo->DialogOk()->BoundsRect();
        seen.cancel = combo->DialogCancel()->BoundsRect();
        seen.clientWidth = form->ClientWidth();
        // Settings is picked before cancelling so the test can show that cancel discards the
        // choice: the text stays COM0.
        combo->DialogTree()->SetSelected(combo->DialogTree()->Items()->Item(4));
        form->SetModalResult(vcl::mrCancel);
    });
    combo->DoClick();
    EXPECT_EQ(seen.caption, "Select item");
    EXPECT_EQ(seen.selected, "COM0");
    EXPECT_EQ(seen.treeWidth, width + 40) << "the tree takes the new room";
    // OK's right edge sits as far from the client edge as the vertical gap between OK and Cancel,
    // so the buttons keep their margin after the resize.
    EXPECT_EQ(seen.ok.right, seen.clientWidth - (seen.cancel.top - seen.ok.bottom));
    EXPECT_EQ(combo->Text(), "COM0") << "cancelled";
    // The drop-down tree takes the dialog tree's size even though the dialog was cancelled.
    EXPECT_EQ(combo->TreeView()->ClientWidth(), seen.treeWidth);
    EXPECT_EQ(combo->TreeView()->ClientHeight(), seen.treeHeight);
    // Once DoClick returns, the dialog form no longer exists.
    EXPECT_FALSE(combo->DialogForm());
}

TEST_F(TreeViewComboTest, DialogOkChoosesTheNode)
{
    TdxBarTreeViewCombo* combo = Tree();
    combo->TreeView()->HandleNeeded();
    Soon([&] {
        ASSERT_TRUE(combo->DialogTree());
        combo->DialogTree()->SetSelected(combo->DialogTree()->Items()->Item(3));
        // SaveAndHide on the dialog tree acts as OK and commits q70, index 3 of the dialog's copy.
        combo->DialogTree()->SaveAndHide();
    });
    combo->DoClick();
    EXPECT_EQ(combo->Text(), "q70");
    // The combo resolves the new text against its own tree. It lands on Q70 at index 2, the first
    // case-insensitive match, rather than the node that was picked.
    EXPECT_EQ(combo->SelectedNode(), combo->Items()->Item(2)) << "the text's first node in the drop-down";
}

// The drop-down opened from a toolbar-like bar, with its system panel.
class TreeViewDropDownTest : public ExtItemsStepsFixture {
protected:
    void SetUp() override
    {
        ExtItemsStepsFixture::SetUp();
        // Golden images compare pixels, so the font, its size and the style are fixed before any
        // bar is drawn.
        manager_->Font()->SetName("DejaVu Sans");
        manager_->Font()->SetSize(8);
        manager_->SetStyle(bmsFlat);
        NewCombo();
    }
    void NewCombo()
    {
        // Clearing the links takes any earlier combo off the bar, so the new combo is item 0.
        links_->Clear();
        combo_ = vcl::Create<TdxBarTreeViewCombo>(form_);
        vcl::TTreeNodes* nodes = combo_->Items();
        vcl::TTreeNode* units = nodes->Add(nullptr, "Units");
        vcl::TTreeNode* com = nodes->AddChild(units, "COM0");
        nodes->AddChild(com, "Q70 1");
        nodes->AddChild(units, "COM1");
        nodes->Add(nullptr, "Settings");
        // Full expand shows every node when the tree drops down. COM0, set as the text, is the
        // node the tests expect to be selected.
        combo_->SetFullExpand(true);
        combo_->SetText("COM0");
        combo_->SetWidth(120);
        OnBar(combo_);
    }
    static win::POINT OnScreen(TCustomdxBarControl* bar, win::POINT p)
    {
        win::ClientToScreen(bar->Handle(), &p);
        return p;
    }
    static win::POINT Centre(const win::RECT& r) { return { (r.left + r.right) / 2, (r.top + r.bottom) / 2 }; }
    // Opens the drop-down from the bar, then runs the steps.
    void Open(TRowBar* bar, std::vector<std::function<void()>> more)
    {
        // The first step is empty, to let the bar settle for a tick. The second clicks the middle
        // of the item, the third presses F4 only if the click did not already drop the tree down,
        // and the caller's steps follow.
        std::vector<std::function<void()>> steps {
            [] {},
            [this, bar] { Click(OnScreen(bar, Centre(links_->Items(0)->Control()->ItemRect()))); },
            [this] {
                if (!combo_->DroppedDown())
                    Key(win::VK_F4);
            },
        };
        steps.insert(steps.end(), more.begin(), more.end());
        BarSteps(std::move(steps));
    }
    bool TreeShown() const
    {
        TdxBarTreeView* tree = combo_->TreeView();
        // A tree whose window was never created counts as not shown, and HandleAllocated is
        // checked before the handle is touched.
        return tree->HandleAllocated() && win::IsWindowVisible(tree->WindowHandle());
    }

    TdxBarTreeViewCombo* combo_ = nullptr;
};

TEST_F(TreeViewDropDownTest, PanelAwayFromTheItem)
{
    struct Case {
        int formTop;
        bool panelAtTop;
        const char* golden;
    };
    // A form at the top opens the drop-down with its panel at the bottom. With the form moved down
    // to 330, the panel is expected at the top, on the side away from the item.
    for (const Case c : { Case { 0, false, "barsextra/tree-drop-down-panel-bottom" },
             Case { 330, true, "barsextra/tree-drop-down-panel-top" } }) {
        SCOPED_TRACE(c.golden);
        if (c.panelAtTop)
            NewCombo(); // a tree that never dropped down before
        form_->SetTop(c.formTop);
        TRowBar* bar = ShowBar();
        bool shown = false;
        lookandfeel::TdxCorner corner = lookandfeel::coBottomRight;
        Open(bar, { [&] {
            shown = TreeShown();
            ASSERT_TRUE(shown);
            TdxBarTreeView* tree = combo_->TreeView();
            win::UpdateWindow(tree->WindowHandle());
            // A grip corner at top-left or top-right means the panel is at the top. The check
            // after the steps compares this with the case.
            corner = tree->GripCorner();
            EXPECT_FALSE(win::IsRectEmpty(&tree->CloseButtonRect()));
            EXPECT_EQ(tree->Selected() ? tree->Selected()->Text() : "", "COM0");
            EXPECT_GOLDEN(*Shot(bar->Handle(), 4, tree->WindowHandle()), c.golden);
        } });
        EXPECT_TRUE(shown);
        EXPECT_EQ(corner == lookandfeel::coTopLeft || corner == lookandfeel::coTopRight, c.panelAtTop);
        vcl::Free(bar);
    }
}

TEST_F(TreeViewDropDownTest, ASecondDropDownFromANewBarDrawsTheNodesAsTheFirst)
{
    // The bar whose edit font the tree took first is gone before the second drop-down.
    auto treePixels = [this] {
        TdxBarTreeView* tree = combo_->TreeView();
        win::UpdateWindow(tree->WindowHandle());
        win::RECT client {};
        win::GetClientRect(tree->WindowHandle(), &client);
        win::POINT origin {};
        win::ClientToScreen(tree->WindowHandle(), &origin);
        // The whole display is captured, and only the tree's client area is read out, starting
        // from its screen origin.
        const auto screen = display_->Snapshot();
        std::vector<gdi::Pixel> out;
        for (int y = 0; y < client.bottom; ++y)
            for (int x = 0; x < client.right; ++x)
                out.push_back(screen->At(origin.x + x, origin.y + y));
        return out;
    };
    std::vector<std::vector<gdi::Pixel>> shown;
    // Each round builds a new bar, opens the drop-down, captures the tree and frees the bar before
    // the next round.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        TRowBar* bar = ShowBar();
        Open(bar, { [&] {
            ASSERT_TRUE(TreeShown());
            shown.push_back(treePixels());
        } });
        vcl::Free(bar);
    }
    ASSERT_EQ(shown.size(), 2u);
    // Pixel-identical rounds show that the second drop-down draws its nodes in the same font as
    // the first.
    EXPECT_TRUE(shown[0] == shown[1]) << "the same nodes in the same font";
    win::LOGFONT lf;
    // GetObject still succeeds on the manager's font handle, so freeing a bar did not delete it.
    EXPECT_EQ(win::GetObject(manager_->Font()->Handle(), sizeof lf, &lf), static_cast<int>(sizeof lf))
        << "the bars' own font is not the tree's to delete";
}

TEST_F(TreeViewDropDownTest, TheFieldShowsTheNodesStateAndPictureBesideTheText)
{
    // Units: picture red, chosen picture green, state box white; COM0: picture blue only.
    links_->Clear();
    vcl::TImageList* images = TreeDiscs(form_, 20, { vcl::clRed, vcl::clLime, vcl::clBlue });
    vcl::TImageList* states = TreeDiscs(form_, 12, { vcl::clWhite, vcl::clYellow });
    struct Case {
        const char* text;
        bool show;
    };
    std::vector<TdxBarTreeViewCombo*> combos;
    // Four combos share one bar: Units with all its pictures, COM0 with only a picture, a text
    // that matches no node, and Units with showing turned off.
    for (const Case c : { Case { "Units", true }, Case { "COM0", true }, Case { "no such node", true },
             Case { "Units", false } }) {
        auto* combo = vcl::Create<TdxBarTreeViewCombo>(form_);
        vcl::TTreeNodes* nodes = combo->Items();
        vcl::TTreeNode* units = nodes->Add(nullptr, "Units");
        units->SetImageIndex(0);
        units->SetSelectedIndex(1);
        units->SetStateIndex(1);
        vcl::TTreeNode* com = nodes->AddChild(units, "COM0");
        com->SetImageIndex(2);
        com->SetSelectedIndex(7); // none such: the picture instead
        combo->SetImages(images);
        combo->SetStateImages(states);
        combo->SetShowImageInEdit(c.show);
        combo->SetText(c.text);
        combo->SetWidth(130);
        OnBar(combo);
        combos.push_back(combo);
    }
    TRowBar* bar = ShowBar();
    win::UpdateWindow(bar->Handle());
    EXPECT_EQ(links_->Items(0)->Control()->Height(ptHorz), 26) << "the 20-pixel pictures and 3 above and below";
    EXPECT_GOLDEN(*Shot(bar->Handle(), 2), "barsextra/tree-combo-field-images");
    vcl::Free(bar);
}

TEST_F(TreeViewDropDownTest, CloseButtonReleasedOffItKeepsTheDropDown)
{
    TRowBar* bar = ShowBar();
    bool pressed = false, openAfterOff = false, openAfterOn = true;
    auto pressClose = [this, &pressed] {
        TdxBarTreeView* tree = combo_->TreeView();
        const win::POINT on = Centre(tree->CloseButtonRect());
        // CloseButtonRect is in screen coordinates, which is what WM_NCHITTEST takes, so its
        // centre is packed as is. The tree answers HTBORDER over its close button.
        const win::LPARAM at = win::MAKELPARAM(static_cast<win::WORD>(on.x), static_cast<win::WORD>(on.y));
        const win::LRESULT hit = win::SendMessage(tree->WindowHandle(), win::WM_NCHITTEST, 0, at);
        EXPECT_EQ(hit, win::HTBORDER);
        // Pressing in the non-client area with that hit code sets the pressed state, which
        // CloseButtonPressed reports.
        win::SendMessage(tree->WindowHandle(), win::WM_NCLBUTTONDOWN, static_cast<win::WPARAM>(hit), at);
        pressed = tree->CloseButtonPressed();
    };
    Open(bar, {
        [&] {
            ASSERT_TRUE(TreeShown());
            win::UpdateWindow(combo_->TreeView()->WindowHandle());
            pressClose();
            // Released in the tree, off the button.
            win::SendMessage(combo_->TreeView()->WindowHandle(), win::WM_LBUTTONUP, 0, win::MAKELPARAM(5, 5));
            // Releasing off the button must leave the tree open.
            openAfterOff = TreeShown();
        },
        [&] {
            pressClose();
            TdxBarTreeView* tree = combo_->TreeView();
            win::POINT on = Centre(tree->CloseButtonRect());
            // WM_LBUTTONUP takes client coordinates, so the same centre is converted before the
            // release on the button.
            win::ScreenToClient(tree->WindowHandle(), &on);
            win::SendMessage(tree->WindowHandle(), win::WM_LBUTTONUP, 0,
                win::MAKELPARAM(static_cast<win::WORD>(on.x), static_cast<win::WORD>(on.y)));
        },
        [&] { openAfterOn = TreeShown(); },
    });
    EXPECT_TRUE(pressed);
    EXPECT_TRUE(openAfterOff);
    EXPECT_FALSE(openAfterOn) << "released on the button: closed without a choice";
    // Closing by the button keeps the text chosen before the drop-down opened.
    EXPECT_EQ(combo_->Text(), "COM0");
}

TEST_F(TreeViewDropDownTest, ReleaseChoosesOnlyWithoutDoubleClick)
{
    for (const bool byDoubleClick : { true, false }) {
        SCOPED_TRACE(byDoubleClick);
        // With ChooseByDblClick on, a single press and release on Settings leaves COM0. With it
        // off, the release alone chooses Settings.
        combo_->SetChooseByDblClick(byDoubleClick);
        // The text is reset on each round, so the second round also starts from COM0.
        combo_->SetText("COM0");
        TRowBar* bar = ShowBar();
        std::string afterRelease;
        Open(bar, { [&] {
            ASSERT_TRUE(TreeShown());
            TdxBarTreeView* tree = combo_->TreeView();
            vcl::TTreeNode* settings = tree->FindNode("Settings");
            ASSERT_TRUE(settings);
            // DisplayRect(true) gives the node's label rectangle in tree client coordinates, and
            // its centre is sent as is with the mouse messages.
            const win::RECT r = settings->DisplayRect(true);
            const win::LPARAM at = win::MAKELPARAM(static_cast<win::WORD>((r.left + r.right) / 2),
                static_cast<win::WORD>((r.top + r.bottom) / 2));
            win::SendMessage(tree->WindowHandle(), win::WM_LBUTTONDOWN, win::MK_LBUTTON, at);
            win::SendMessage(tree->WindowHandle(), win::WM_LBUTTONUP, 0, at);
            afterRelease = combo_->Text();
        } });
        EXPECT_EQ(afterRelease, byDoubleClick ? "COM0" : "Settings");
        vcl::Free(bar);
    }
}

TEST_F(TreeViewDropDownTest, DialogPicture)
{
    combo_->TreeView()->HandleNeeded();
    // This runs inside the dialog's modal loop. It grabs the picture, then cancels so that DoClick
    // returns.
    Soon([&] {
        vcl::TForm* form = combo_->DialogForm();
        ASSERT_TRUE(form);
        win::UpdateWindow(form->Handle());
        EXPECT_GOLDEN(*Picture(form->Handle(), 0), "barsextra/tree-dialog");
        form->SetModalResult(vcl::mrCancel);
    });
    combo_->DoClick();
}

} // namespace
} // namespace barsextra::testing
