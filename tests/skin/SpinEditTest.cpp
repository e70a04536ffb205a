/*
 * Tests the skinned spin edit: how values are kept within its limits, changes through its buttons,
 * arrow keys and typing, repeating while a button is held, the read-only and editor-disabled
 * cases, where its button pair sits, and its look per style. SetUp drains the sound events, and
 * Beeps takes them again, so each Beeps call counts only the beeps since the previous one.
 */
#include "skin/SUISpinEdit.h"

#include "platform/classes/ClassFactory.h"
#include "platform/win/Clipboard.h"
#include "platform/base/Clock.h"
#include "platform/win/EditControl.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/Sound.h"
#include "platform/base/VirtualKeys.h"
#include "platform/win/Window.h"
#include "skin/SUISmallButtons.h"
#include "tests/platform/vcl/CommonControlFixture.h"
#include "tests/support/golden/Golden.h"

#include <gtest/gtest.h>

#include <vector>

using namespace skin;

namespace {

class SpinEditTest : public vcltest::CommonControlTest {
protected:
    void SetUp() override
    {
        CommonControlTest::SetUp();
        win::TakeSoundEvents();
    }
    // Every spin edit is 80 wide and 21 high at (10, 10); the later size checks are derived from
    // these numbers.
    TsuiSpinEdit* Make(int minValue, int maxValue)
    {
        auto* spin = vcl::Create<TsuiSpinEdit>(form);
        spin->SetParent(form);
        spin->SetBounds(10, 10, 80, 21);
        spin->SetUIStyle(WinXP);
        spin->SetMinValue(minValue);
        spin->SetMaxValue(maxValue);
        return spin;
    }
    size_t Beeps() { return win::TakeSoundEvents().size(); }
};

} // namespace

// Limits apply only when the minimum differs from the maximum. 25 in 0..10 shows 10, 0 in -10..-2
// shows -2, while 25 with both limits 0 stays 25.
TEST_F(SpinEditTest, ValuesAreLimitedUnlessTheLimitsAreEqual)
{
    struct Case {
        int minValue, maxValue, set, shown;
    } cases[] = {
        { 0, 10, 5, 5 },
        { 0, 10, 25, 10 },
        { 0, 10, -5, 0 },
        { -10, -2, 0, -2 },
        { 0, 0, 25, 25 },
        { 3, 3, -7, -7 },
    };
    for (const auto& c : cases) {
        auto* spin = Make(c.minValue, c.maxValue);
        spin->SetValue(c.set);
        EXPECT_EQ(spin->Text(), std::to_string(c.shown)) << c.minValue << ".." << c.maxValue << " " << c.set;
        // Each case gets a fresh control in the same place, so the previous one is freed first.
        vcl::Free(spin);
    }
    auto* spin = Make(4, 10);
    spin->SetText("twelve");
    // Text that is not a number reads as the minimum.
    EXPECT_EQ(spin->Value(), 4);
}

TEST_F(SpinEditTest, ButtonsKeysAndLeavingKeepTheLimits)
{
    auto* spin = Make(0, 10);
    auto* other = vcl::Create<vcl::TEdit>(form);
    other->SetParent(form);
    other->SetBounds(10, 50, 80, 21);
    spin->SetValue(9);
    ShowForm();
    spin->Buttons()->UpButton()->Click();
    spin->Buttons()->UpButton()->Click();
    // From 9, two clicks on up stop at the maximum of 10.
    EXPECT_EQ(spin->Value(), 10);
    spin->Buttons()->DownButton()->Click();
    EXPECT_EQ(spin->Value(), 9);
    spin->SetFocus();
    display->PressKey(win::VK_DOWN);
    Pump();
    EXPECT_EQ(spin->Value(), 8);

    // Typed beyond the limit: limited when the edit is left.
    spin->SelectAll();
    display->TypeText("25x");
    Pump();
    // The "x" is refused with one beep, while 25 stays in the text even though it is above the
    // maximum.
    EXPECT_EQ(spin->Text(), "25");
    EXPECT_EQ(Beeps(), 1u);
    other->SetFocus();
    Pump();
    // Moving the focus away limits the typed 25 to the maximum, 10.
    EXPECT_EQ(spin->Text(), "10");
}

TEST_F(SpinEditTest, HeldButtonRepeatsEvery400ms)
{
    // A virtual clock, so the repeat timing depends only on AdvanceClock.
    win::UseVirtualClock(1000);
    auto* spin = Make(0, 100);
    ShowForm();
    vcl::TControl* up = spin->Buttons()->UpButton();
    display->Press(win::MouseButton::Left, At(up, 3, 3));
    Pump();
    // Taken after the press has been pumped, so any change made by the press itself is not
    // counted.
    const int start = spin->Value();
    // The value after each 50 ms held, from 50 ms to 1200 ms: raised at 400, 800 and 1200 ms.
    std::vector<int> seen;
    // seen[i] holds the change after (i + 1) * 50 ms: index 7 is 400 ms, index 15 is 800 ms and
    // the last of the 24 is 1200 ms.
    for (int elapsed = 50; elapsed <= 1200; elapsed += 50) {
        win::AdvanceClock(50);
        Pump();
        seen.push_back(spin->Value() - start);
    }
    EXPECT_EQ(seen[6], 0); // 350 ms
    EXPECT_EQ(seen[7], 1); // 400 ms
    EXPECT_EQ(seen[14], 1); // 750 ms
    EXPECT_EQ(seen[15], 2); // 800 ms
    EXPECT_EQ(seen.back(), 3);
    // Releasing the button ends the repeat before the test finishes.
    display->Release(win::MouseButton::Left, At(up, 3, 3));
    Pump();
}

TEST_F(SpinEditTest, ReadOnlyBeepsAndNothingIsPastedWithoutTheEditor)
{
    auto* spin = Make(0, 100);
    spin->SetValue(5);
    spin->SetReadOnly(true);
    // Clicking up on a read-only spin edit leaves the value alone and beeps once.
    spin->Buttons()->UpButton()->Click();
    EXPECT_EQ(spin->Value(), 5);
    EXPECT_EQ(Beeps(), 1u);

    ShowForm();
    win::SetClipboardText("77");
    spin->SelectAll();
    win::SendMessage(spin->Handle(), win::WM_PASTE, 0, 0);
    EXPECT_EQ(spin->Text(), "5");
    spin->SetReadOnly(false);
    spin->SetEditorEnabled(false);
    // With the editor disabled, pasting and typing both leave the text alone, though the control
    // is no longer read-only.
    win::SendMessage(spin->Handle(), win::WM_PASTE, 0, 0);
    EXPECT_EQ(spin->Text(), "5");
    spin->SetFocus();
    display->TypeText("3");
    Pump();
    EXPECT_EQ(spin->Text(), "5");
    spin->SetEditorEnabled(true);
    win::SendMessage(spin->Handle(), win::WM_PASTE, 0, 0);
    // Once the editor is enabled again, the paste puts "77" in place of "5".
    EXPECT_EQ(spin->Text(), "77");
}

TEST_F(SpinEditTest, ButtonsSitInsideTheRightEdge)
{
    auto* buttons = vcl::Create<TsuiSpinButtons>(form);
    buttons->SetParent(form);
    buttons->SetBounds(0, 0, 10, 20);
    // Asked for 10 pixels, the button pair is 15 wide. The up button covers rows 0 to 11 and the
    // down button starts at 10, so they overlap by one row.
    EXPECT_EQ(buttons->Width(), 15);
    EXPECT_EQ(buttons->UpButton()->Height(), 11);
    EXPECT_EQ(buttons->DownButton()->Top(), 10);
    EXPECT_EQ(buttons->DownButton()->Height(), 10);

    auto* spin = Make(0, 0);
    ShowForm();
    // In the 80 by 21 spin edit the buttons sit 4 pixels in from the right edge (80 - 15 - 4 = 61)
    // and are 17 high (21 - 4).
    EXPECT_EQ(spin->Buttons()->Left(), 80 - 15 - 4);
    EXPECT_EQ(spin->Buttons()->Height(), 17);
    win::RECT r {};
    win::SendMessage(spin->Handle(), win::EM_GETRECT, 0, reinterpret_cast<win::LPARAM>(&r));
    // The edit's text rectangle ends at 59, two pixels before the buttons at 61.
    EXPECT_EQ(r.right, 76 - 15 - 2);
}

TEST_F(SpinEditTest, LooksPerStyleGolden)
{
    form->SetColor(0xEFEBDE);
    int x = 4;
    for (TsuiUIStyle style : { MacOS, WinXP, DeepBlue, Protein, BlueGlass }) {
        auto* spin = Make(0, 100);
        // Five 70 by 21 spin edits, 76 apart, so x ends at 4 + 5 * 76 = 384; 29 rows are 21 plus 4
        // above and below.
        spin->SetBounds(x, 4, 70, 21);
        spin->SetUIStyle(style);
        spin->SetValue(42);
        x += 76;
    }
    ShowForm();
    auto pixels = Crop({ 0, 0, x, 29 });
    EXPECT_GOLDEN(*pixels, "skin/spin-edit-styles");
}
