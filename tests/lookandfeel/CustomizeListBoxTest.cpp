/*
 * Tests how TcxCustomizeListBox arms and starts dragging a row. A left press on a row that carries
 * an object stores that row in DragAndDropItemIndex. Leaving the drag-detect area, or reaching
 * another row, then starts a control drag whose source is the list, and the row's object reaches a
 * panel target through GetItemObject. The fixture places the list and the panel on one form,
 * counts OnClick calls and records what was dropped. Each test feeds mouse input through the base
 * fixture's Press, MoveTo, Release and Button, then checks the arming index, Dragging, the
 * selection or the class style.
 */
#include "lookandfeel/cxCustomizeListBox.h"
#include "platform/classes/Create.h"
#include "platform/vcl/DragObject.h"
#include "platform/vcl/Panel.h"
#include "platform/win/Messages.h"
#include "platform/win/Window.h"
#include "platform/base/WindowStyles.h"
#include "tests/lookandfeel/LfControlFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace lookandfeel;

namespace {

// Rows 0..5; rows 1, 2, 4 and 5 carry an object (a command the user may drag out).
class CustomizeListBoxTest : public lftest::LfControlTest {
protected:
    void SetUp() override
    {
        LfControlTest::SetUp();
        form_ = NewForm(100, 100, 400, 300);
        list_ = vcl::Create<TcxCustomizeListBox>(form_);
        list_->SetBounds(10, 10, 150, 200);
        list_->SetParent(form_);
        for (int i = 0; i < 6; ++i) {
            objects_.push_back(std::make_unique<rtl::TObject>());
            // objects_ gets an entry for every row, including rows 0 and 3, which store nullptr
            // instead, so objects_[i] always lines up with row i.
            list_->Items()->AddObject("Command " + std::to_string(i), i == 0 || i == 3 ? nullptr : objects_.back().get());
        }
        list_->OnClick = [this](rtl::TObject*) { ++clicks_; };
        target_ = vcl::Create<vcl::TPanel>(form_);
        target_->SetBounds(200, 10, 150, 200);
        target_->SetParent(form_);
        // Accepting every drag over the panel means any release over it reaches OnDragDrop.
        target_->OnDragOver = [](rtl::TObject*, rtl::TObject*, int, int, vcl::TDragState, bool& accept) { accept = true; };
        target_->OnDragDrop = [this](rtl::TObject*, rtl::TObject* source, int, int) {
            // A plain control drag shows the control itself as the source.
            auto* from = dynamic_cast<TcxCustomizeListBox*>(source);
            // noObject_ marks a drop whose source is not the list, so it can't be confused with a
            // null item object; dropped_ stays nullptr if nothing was dropped.
            dropped_ = from ? from->GetItemObject() : &noObject_;
        };
        Pump();
    }
    void TearDown() override
    {
        // Cancels a drag that a failed expectation left running before the base teardown runs.
        if (list_->Dragging())
            list_->EndDrag(false);
        LfControlTest::TearDown();
    }
    // The screen point `dy` pixels below the top of `row`, 20 pixels into the list.
    win::POINT RowPoint(int row, int dy = 0) const
    {
        // ItemRect is in client coordinates; 20 pixels in stays within the list's width of 150.
        const win::RECT r = list_->ItemRect(row);
        return list_->ClientToScreen(win::POINT { r.left + 20, r.top + dy });
    }
    void PressAt(win::POINT p) { Press(p.x, p.y); }
    void MoveBy(win::POINT p, int dx, int dy) { MoveTo(p.x + dx, p.y + dy); }

    vcl::TForm* form_ = nullptr;
    TcxCustomizeListBox* list_ = nullptr;
    vcl::TPanel* target_ = nullptr;
    std::vector<std::unique_ptr<rtl::TObject>> objects_;
    int clicks_ = 0;
    rtl::TObject noObject_;
    rtl::TObject* dropped_ = nullptr;
};

TEST_F(CustomizeListBoxTest, PressOnRowWithObjectArmsDragThatStartsOutsideTheDetectArea)
{
    const win::POINT p = RowPoint(2, 3);
    PressAt(p);
    EXPECT_EQ(list_->DragAndDropItemIndex(), 2);
    MoveBy(p, 2, 2); // inside the drag-detect area, same row
    EXPECT_FALSE(list_->Dragging());
    EXPECT_EQ(list_->DragAndDropItemIndex(), 2);
    MoveBy(p, 30, 0); // left the area sideways, still over row 2
    EXPECT_TRUE(list_->Dragging());
    // Starting the drag clears the armed index back to -1, and the pressed row is the selected
    // one.
    EXPECT_EQ(list_->DragAndDropItemIndex(), -1);
    EXPECT_EQ(list_->ItemIndex(), 2);

    // The drag carries the row's object to whatever takes it.
    const win::POINT t = target_->ClientToScreen(win::POINT { 40, 40 });
    MoveTo(t.x, t.y);
    Release(t.x, t.y);
    EXPECT_FALSE(list_->Dragging());
    EXPECT_EQ(dropped_, objects_[2].get());
}

TEST_F(CustomizeListBoxTest, ReachingAnotherRowStartsTheDragWithTheRememberedRow)
{
    // Rows lower than the drag-detect area: the next row is reached before the area is left.
    list_->SetStyle(vcl::lbOwnerDrawFixed);
    // With rows 3 pixels high, a press at row 1's top plus 1, moved 3 down, lands at row 2's top
    // plus 1 while still only 3 pixels from the press.
    list_->SetItemHeight(3);
    Pump();
    const win::POINT p = RowPoint(1, 1);
    PressAt(p);
    ASSERT_EQ(list_->DragAndDropItemIndex(), 1);
    MoveBy(p, 0, 3); // over row 2, 3 pixels from the press
    EXPECT_TRUE(list_->Dragging());
    // The row the press was on, not the one under the mouse: the list did not track the move.
    EXPECT_EQ(list_->ItemIndex(), 1);
}

TEST_F(CustomizeListBoxTest, RowWithoutObjectOrNonLeftPressArmsNothing)
{
    struct Case {
        const char* what;
        int row;
        win::MouseButton button;
    };
    const Case cases[] = {
        { "row without object", 3, win::MouseButton::Left },
        { "right button", 2, win::MouseButton::Right },
        { "below the last row", 8, win::MouseButton::Left },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Row 8 is past the six rows, so that case presses at y 190 in the client area, inside the
        // list's height of 200.
        const win::POINT p = c.row < list_->Count() ? RowPoint(c.row, 3) : list_->ClientToScreen(win::POINT { 20, 190 });
        Button(c.button, true, p.x, p.y);
        EXPECT_EQ(list_->DragAndDropItemIndex(), -1);
        MoveBy(p, 30, 0);
        EXPECT_FALSE(list_->Dragging());
        // Releases the button so the next case starts with no button held.
        Button(c.button, false, p.x + 30, p.y);
    }
}

TEST_F(CustomizeListBoxTest, ButtonUpAndCancelModeDisarm)
{
    const win::POINT p = RowPoint(4, 3);
    PressAt(p);
    Release(p.x, p.y);
    EXPECT_EQ(list_->DragAndDropItemIndex(), -1);
    MoveBy(p, 30, 0);
    EXPECT_FALSE(list_->Dragging());

    PressAt(p);
    ASSERT_EQ(list_->DragAndDropItemIndex(), 4);
    // Perform delivers WM_CANCELMODE straight to the list without moving the mouse.
    list_->Perform(win::WM_CANCELMODE);
    EXPECT_EQ(list_->DragAndDropItemIndex(), -1);
    MoveBy(p, 30, 0);
    EXPECT_FALSE(list_->Dragging());
    // Lets go of the button pressed at 139 so it is not held after the test.
    Release(p.x + 30, p.y);
}

TEST_F(CustomizeListBoxTest, DragInMultiSelectListLeavesOnlyTheDraggedRowSelected)
{
    list_->SetMultiSelect(true);
    list_->SetExtendedSelect(false); // a press toggles its row, the others stay selected
    Pump();
    list_->SetSelected(1, true);
    list_->SetSelected(5, true);
    const win::POINT p = RowPoint(4, 3);
    PressAt(p);
    MoveBy(p, 30, 0);
    ASSERT_TRUE(list_->Dragging());
    // Rows 1 and 5 were selected before the press; starting the drag leaves only row 4.
    EXPECT_EQ(list_->SelCount(), 1);
    EXPECT_TRUE(list_->Selected(4));
}

TEST_F(CustomizeListBoxTest, ItemObjectSelectsTheRowCarryingItAndClicks)
{
    rtl::TObject stranger;
    struct Case {
        rtl::TObject* value;
        int index;
    };
    // The stranger and nullptr both give -1; nullptr does not match rows 0 and 3, even though they
    // store null.
    const Case cases[] = { { objects_[4].get(), 4 }, { &stranger, -1 }, { objects_[1].get(), 1 }, { nullptr, -1 } };
    int clicks = 0;
    for (const Case& c : cases) {
        list_->SetItemObject(c.value);
        EXPECT_EQ(list_->ItemIndex(), c.index);
        // With no row selected, GetItemObject returns nullptr rather than the value that was
        // passed in.
        EXPECT_EQ(list_->GetItemObject(), c.index >= 0 ? c.value : nullptr);
        // Every SetItemObject fires OnClick once, even when no row matches.
        EXPECT_EQ(clicks_, ++clicks);
    }
}

TEST_F(CustomizeListBoxTest, WindowRepaintsOnHorizontalResize)
{
    // CS_HREDRAW in the window class makes the whole list repaint when its width changes.
    EXPECT_NE(win::GetClassLongPtr(list_->Handle(), win::GCL_STYLE) & win::CS_HREDRAW, 0u);
}

} // namespace
