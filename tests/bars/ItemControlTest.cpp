/*
 * Tests the controls of a popup menu's entries through the shared popup-menu fixture. Show opens
 * the command menu at (10, 10) in drop-down mode and keeps its window. Each test then sends
 * simulated clicks and keys, drains the queue, and checks how clicks, the pressed, checked and
 * selected states, image lists and a nested drop-down menu behave. Control(i) looks up the entry's
 * control again on every call instead of keeping one.
 */
#include "tests/bars/PopupMenuFixture.h"

#include "bars/dxBarButtonControl.h"
#include "bars/dxBarItemControl.h"
#include "platform/vcl/Bitmap.h"
#include "platform/vcl/ImageList.h"

#include <gtest/gtest.h>

namespace {

using namespace bars;

// The controls of the command menu's entries, with the menu shown in drop-down mode so that the
// test pumps the queue itself.
class ItemControlTest : public bars::testing::PopupMenuFixture {
protected:
    // In drop-down mode Popup returns without a modal loop, so the test pumps the queue itself.
    // window_ is taken again on each call, so it always names the window of the latest popup.
    void Show()
    {
        menu_->SetDropDownMode(true);
        menu_->Popup(10, 10);
        window_ = menu_->SubMenuControl();
        ASSERT_TRUE(window_);
    }
    TdxBarItemControl* Control(int i) const { return menu_->ItemLinks()->Items(i)->Control(); }
    // The queue is drained after the key, so the menu has handled it before the next check.
    static void Press(int vk)
    {
        Key(vk);
        Drain();
    }

    TdxBarSubMenuControl* window_ = nullptr;
};

// Two cases are checked. With close-on-click, the menu is already gone and the entry is not
// pressed when the handler runs. Without it, the menu stays open, the entry looks pressed during
// the handler, and that look ends after the handler.
TEST_F(ItemControlTest, MenuClickClosesFirstUnlessTheButtonKeepsTheMenuOpen)
{
    struct Case {
        bool closeSubMenuOnClick;
        bool menuOpenInHandler;
        bool pressedInHandler;
    };
    const Case cases[] = { { true, false, false }, { false, true, true } };
    for (const Case& c : cases) {
        buttons_[1]->SetCloseSubMenuOnClick(c.closeSubMenuOnClick);
        bool open = false, pressed = false;
        // The handler records the state at the moment it runs. The captured locals outlive the
        // Drain that runs it.
        buttons_[1]->OnClick = [&](rtl::TObject*) {
            open = menu_->SubMenuControl() != nullptr;
            TdxBarItemLink* link = menu_->ItemLinks()->Items(1);
            pressed = link->Control() && link->Control()->Pressed();
        };
        Show();
        Click(Entry(1));
        Drain();
        EXPECT_EQ(open, c.menuOpenInHandler) << c.closeSubMenuOnClick;
        EXPECT_EQ(pressed, c.pressedInHandler) << c.closeSubMenuOnClick;
        // Only the keep-open case leaves a window. HideAll closes it, so the next case's Show
        // starts from a closed menu.
        if (TdxBarSubMenuControl* window = menu_->SubMenuControl()) {
            EXPECT_FALSE(Control(1)->Pressed()) << "the pressed look ends with the handler";
            window->HideAll();
        }
        Drain();
    }
}

// The first round clicks the entry with the mouse and the second chooses it with Down and Return.
// Each round toggles Down exactly once before the handler runs, so the handler sees true and then
// false.
TEST_F(ItemControlTest, CheckButtonTogglesOncePerClickBeforeItsHandler)
{
    buttons_[0]->SetButtonStyle(bsChecked);
    std::vector<bool> seen;
    buttons_[0]->OnClick = [&](rtl::TObject*) { seen.push_back(buttons_[0]->Down()); };
    for (int round = 0; round < 2; ++round) {
        Show();
        if (round == 0) {
            Click(Entry(0));
        } else {
            Press(win::VK_DOWN);
            Press(win::VK_RETURN);
        }
        Drain();
    }
    EXPECT_EQ(seen, (std::vector<bool> { true, false }));
    EXPECT_FALSE(buttons_[0]->Down());
}

TEST_F(ItemControlTest, DisabledEntriesAreReachedByKeysButNeitherShownSelectedNorRun)
{
    buttons_[1]->SetEnabled(false);
    Show();
    // The first Down reaches entry 0 and the second reaches the disabled entry 1.
    Press(win::VK_DOWN);
    Press(win::VK_DOWN);
    EXPECT_EQ(window_->SelectedControl(), Control(1)) << "keys stop on a disabled entry";
    EXPECT_FALSE(Control(1)->GetIsSelected()) << "but do not highlight it";
    // Under the mouse a disabled entry is highlighted.
    win::InputMouseMove(Entry(1));
    Drain();
    // The keyboard moves the selection away from the entry under the resting pointer.
    Press(win::VK_DOWN);
    // A pointer that has not moved leaves the keyboard's selection alone; a move takes it back.
    win::InputMouseMove({ Entry(1).x + 1, Entry(1).y });
    Drain();
    EXPECT_TRUE(Control(1)->GetIsSelected());
    // An entry that is disabled while it holds the highlight loses it.
    Press(win::VK_UP);
    ASSERT_EQ(window_->SelectedControl(), Control(0));
    // Entries 0 and 1 are now both disabled. If Down from no selection stopped on the enabled
    // entry 2, Return would record a click, so the empty clicks_ shows that Down stopped on a
    // disabled entry.
    buttons_[0]->SetEnabled(false);
    EXPECT_EQ(window_->SelectedControl(), nullptr);
    // Enter on a disabled entry runs nothing.
    Press(win::VK_DOWN);
    Press(win::VK_RETURN);
    EXPECT_TRUE(clicks_.empty());
    // The menu may still be open after Return on a disabled entry.
    if (TdxBarSubMenuControl* window = menu_->SubMenuControl())
        window->HideAll();
    Drain();
}

// The handler frees its own button while the click is still being handled. Clearing buttons_[2]
// first keeps the rest of the test away from the freed button. The link count falls from 3 to 2
// with the freed item.
TEST_F(ItemControlTest, HandlerThatFreesItsOwnItemEndsTheClickSafely)
{
    buttons_[2]->SetCloseSubMenuOnClick(false);
    // (The handler dies with the item: it touches nothing of its own after the Free.)
    buttons_[2]->OnClick = [this](rtl::TObject* sender) {
        clicks_.push_back(2);
        buttons_[2] = nullptr;
        vcl::Free(sender);
    };
    Show();
    Click(Entry(2));
    Drain();
    EXPECT_EQ(clicks_, std::vector<int> { 2 });
    ASSERT_TRUE(menu_->SubMenuControl()) << "the menu stays: the entry keeps it open";
    EXPECT_EQ(menu_->ItemLinks()->Count(), 2);
    Press(win::VK_ESCAPE);
    // Esc closes the menu, and no bar control windows remain.
    EXPECT_TRUE(BarControlHandles().empty());
}

// Enabled entries take the manager's list. A disabled entry with no disabled list takes the main
// list and is greyed, while one with a disabled list is drawn as is. As a worked case, with a
// disabled list of one image, index 1 is out of range: the disabled list is returned but nothing
// is linked. Index 2 in the two-image main list and index -1 are unlinked as well.
TEST_F(ItemControlTest, ImagesComeFromTheManagersListsAndDisabledOnesFromTheDisabledList)
{
    // Each list holds count copies of one blank 16 x 16 bitmap, and the form owns the list.
    auto makeList = [&](int count) {
        auto* list = vcl::Create<vcl::TImageList>(form_);
        list->SetSize(16, 16);
        auto* image = vcl::Create<vcl::TBitmap>();
        image->SetSize(16, 16);
        for (int i = 0; i < count; ++i)
            list->Add(image, nullptr);
        vcl::Free(image);
        return list;
    };
    vcl::TImageList* images = makeList(2);
    vcl::TImageList* disabled = makeList(1);
    manager_->SetImages(images);
    struct Case {
        bool enabled;
        bool disabledList;
        int imageIndex;
        vcl::TCustomImageList* expected;
        bool linked;
        bool drawnAsIs; // false: the painter greys the image
    };
    const Case cases[] = {
        { true, false, 1, images, true, true },
        { true, true, 1, images, true, true },
        { false, false, 1, images, true, false },
        { false, true, 0, disabled, true, true },
        { false, true, 1, disabled, false, true }, // index past the disabled list
        { true, false, 2, images, false, true },
        { true, false, -1, images, false, true },
    };
    Show();
    for (const Case& c : cases) {
        // A case without a disabled list sets it back to null, so no case inherits the previous
        // one's list.
        manager_->SetDisabledImages(c.disabledList ? disabled : nullptr);
        buttons_[0]->SetEnabled(c.enabled);
        buttons_[0]->SetImageIndex(c.imageIndex);
        TdxBarItemControl* control = Control(0);
        ASSERT_TRUE(control);
        EXPECT_EQ(control->GetImages(false), c.expected) << c.enabled << c.disabledList << c.imageIndex;
        EXPECT_EQ(control->ImageIndexLinked(), c.linked) << c.enabled << c.disabledList << c.imageIndex;
        EXPECT_EQ(control->ImageExists(), c.linked);
        EXPECT_EQ(control->GetImageEnabled(ptMenu), c.drawnAsIs) << c.enabled << c.disabledList;
    }
    // A glyph of the item's own counts as an image, and a disabled one is greyed.
    auto* glyph = vcl::Create<vcl::TBitmap>();
    glyph->SetSize(16, 16);
    buttons_[0]->SetGlyph(glyph);
    vcl::Free(glyph);
    buttons_[0]->SetImageIndex(-1);
    buttons_[0]->SetEnabled(false);
    EXPECT_TRUE(Control(0)->ImageExists());
    EXPECT_FALSE(Control(0)->GetImageEnabled(ptMenu));
    window_->HideAll();
    Drain();
}

// Right opens the drop-down's menu beside the row, and keys move into it. Esc closes only that
// menu and gives the activity back to the command menu. A press on the arrow part opens the menu
// with nothing selected, and the release is not a click. Choosing an inner entry runs it and
// closes every menu. A click on the caption part runs entry 0 itself.
TEST_F(ItemControlTest, ADropDownEntryOpensItsMenuBesideTheRowFromTheArrowOrRight)
{
    auto* dropDown = vcl::Create<TdxBarPopupMenu>(form_);
    auto* inner = vcl::Create<TdxBarButton>(form_);
    inner->SetCaption("&Inner");
    inner->OnClick = [this](rtl::TObject*) { clicks_.push_back(10); };
    dropDown->ItemLinks()->Add()->SetItem(inner);
    buttons_[0]->SetButtonStyle(bsDropDown);
    buttons_[0]->SetDropDownMenu(dropDown);
    // The control is looked up again on each use instead of being kept across Show calls.
    auto control = [this] { return dynamic_cast<TdxBarButtonControl*>(Control(0)); };

    // Right on the entry: the menu opens beside the row, keys move into it, Esc comes back.
    Show();
    Press(win::VK_DOWN);
    ASSERT_TRUE(control());
    Press(win::VK_RIGHT);
    TdxBarSubMenuControl* opened = dropDown->SubMenuControl();
    ASSERT_TRUE(opened);
    EXPECT_TRUE(control()->DroppedDown());
    EXPECT_EQ(control()->GetOwnedBarControl(), opened);
    win::RECT row = control()->ItemRect();
    // The menu's top-left corner sits at the row's right edge, raised by the window's border, so
    // its first entry lines up with the row. With right 120, top 22 and a border of 3, the corner
    // is (120, 19) in client coordinates before the conversion.
    win::POINT corner { row.right, row.top - window_->BorderSize() };
    win::ClientToScreen(window_->Handle(), &corner);
    EXPECT_EQ(opened->Left(), corner.x);
    EXPECT_EQ(opened->Top(), corner.y);
    EXPECT_EQ(ActiveBarControl(), opened);
    EXPECT_EQ(opened->SelectedLink(), dropDown->ItemLinks()->Items(0)) << "keyboard starts on the first entry";
    Press(win::VK_ESCAPE);
    EXPECT_FALSE(dropDown->SubMenuControl());
    EXPECT_FALSE(control()->DroppedDown()) << "the entry heard the menu close";
    EXPECT_EQ(ActiveBarControl(), window_);

    // A press on the arrow part opens it too; its entries run and close every menu.
    const win::POINT onArrow = [&] {
        // Two pixels inside the row's right edge lands on the arrow part instead of the caption.
        win::POINT p { row.right - 2, (row.top + row.bottom) / 2 };
        win::ClientToScreen(window_->Handle(), &p);
        return p;
    }();
    win::InputMouseMove(onArrow);
    win::InputMouseButton(win::MouseButton::Left, true, onArrow);
    Drain();
    ASSERT_TRUE(dropDown->SubMenuControl()) << "the arrow part opens the menu";
    win::InputMouseButton(win::MouseButton::Left, false, onArrow);
    Drain();
    EXPECT_TRUE(clicks_.empty()) << "the release on the arrow is no click of the entry";
    EXPECT_EQ(dropDown->SubMenuControl()->SelectedLink(), nullptr) << "opened by the mouse: nothing chosen";
    Press(win::VK_DOWN);
    Press(win::VK_RETURN);
    EXPECT_EQ(clicks_, std::vector<int> { 10 });
    EXPECT_TRUE(BarControlHandles().empty());

    // A click on the caption part runs the entry itself.
    clicks_.clear();
    Show();
    Click(Entry(0));
    Drain();
    EXPECT_EQ(clicks_, std::vector<int> { 0 });
    EXPECT_FALSE(dropDown->SubMenuControl());
}

} // namespace
