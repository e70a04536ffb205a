/*
 * Tests for the skinned radio and check groups, driven through the shared common-control fixture
 * on a real form. Each test builds groups with the `Make` helper. It then checks one behaviour:
 * how buttons are laid out in columns, how buttons are kept or freed as items change, how index
 * reads and writes behave, and when OnClick fires. Other tests cover arrow keys, a group locked
 * through CanModify, properties passed down to buttons, and focus marks. The parameterised suite
 * at the end compares a whole form against a stored golden image for each UI style.
 */
#include "skin/SUIRadioGroup.h"

#include "platform/rtl/Exceptions.h"
#include "platform/classes/ClassFactory.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/classes/FormStream.h"
#include "platform/base/VirtualKeys.h"
#include "tests/platform/vcl/CommonControlFixture.h"
#include "tests/support/golden/Golden.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace skin;

namespace {

// A form class that streamed form text can name, so that `OnClick = GroupClick` in the resource
// binds to a method; `clicks` counts how often that binding fires.
class TGroupForm : public vcl::TForm {
    VCL_DECLARE_CLASS(TGroupForm, vcl::TForm)
    using vcl::TForm::TForm;
    // Publishing the method under the name "GroupClick" is what lets the streamed `OnClick =
    // GroupClick` resolve.
    static void Publish(vcl::TPublisher<TGroupForm>& p) { p.Method("GroupClick", &TGroupForm::GroupClick); }
    void GroupClick(rtl::TObject*) { ++clicks; }
    int clicks = 0;
};

// A radio group whose choice is locked, as a read-only data-aware group's is.
class TLockedRadioGroup : public TsuiRadioGroup {
public:
    using TsuiRadioGroup::TsuiRadioGroup;
    // Only user actions are refused while locked: the test below shows SetItemIndex from code
    // still changes the choice.
    bool CanModify() override { return !locked; }
    bool locked = true;
};

} // namespace

// Pairs with VCL_DECLARE_CLASS above; `TGroupForm::StaticClass()` in SetUp relies on it.
VCL_IMPLEMENT_CLASS(TGroupForm)

namespace {

class RadioGroupTest : public vcltest::CommonControlTest {
protected:
    // Registration lets ReadComponentResText create TGroupForm and TsuiRadioGroup by class name;
    // the base SetUp runs first because it supplies `form`.
    void SetUp() override
    {
        CommonControlTest::SetUp();
        RegisterSUIRadioGroupClasses();
        vcl::RegisterClasses({ TGroupForm::StaticClass() });
    }
    // WinXP style and a font height of -11 are fixed here because the layout arithmetic in the
    // tests assumes them; `r` is left, top, right, bottom, so the default is a 300x120 group at
    // (10,10).
    template<class T = TsuiRadioGroup>
    T* Make(std::initializer_list<const char*> items, const win::RECT& r = { 10, 10, 310, 130 })
    {
        auto* group = vcl::Create<T>(form);
        group->SetParent(form);
        group->SetUIStyle(WinXP);
        group->Font()->SetHeight(-11);
        group->SetBounds(r.left, r.top, r.right - r.left, r.bottom - r.top);
        // Items are added after the bounds are set, and each Add makes a button.
        for (const char* item : items)
            group->Items()->Add(item);
        return group;
    }
    // Reads each button's state through GetChecked; radio groups are passed in too, as
    // TsuiCheckGroup pointers.
    static std::vector<bool> States(const TsuiCheckGroup* group)
    {
        std::vector<bool> out;
        for (int i = 0; i < group->ButtonCount(); ++i)
            out.push_back(group->GetChecked(i));
        return out;
    }
    void Key(int vk)
    {
        // Pump lets the key message be handled before the caller asserts.
        display->PressKey(vk);
        Pump();
    }
};

TEST_F(RadioGroupTest, SevenItemsFillThreeColumnsColumnByColumn)
{
    auto* group = Make<TsuiCheckGroup>({ "a", "b", "c", "d", "e", "f", "g" });
    group->SetColumns(3);
    // Client area from the font height (11) plus the top margin (8) to the bottom less 2: 99
    // pixels in 3 rows of 33; columns of (300 - 10) / 3 = 96.
    for (int i = 0; i < 7; ++i) {
        // For example, i = 4 falls in column 1, row 1: Left = 96 + 8 = 104, Top = 33 + 19 = 52.
        EXPECT_EQ(group->Buttons(i)->Left(), (i / 3) * 96 + 8) << i;
        EXPECT_EQ(group->Buttons(i)->Top(), (i % 3) * 33 + 19) << i;
        EXPECT_EQ(group->Buttons(i)->Caption(), std::string(1, char('a' + i)));
        EXPECT_EQ(group->Buttons(i)->Parent(), group);
        EXPECT_FALSE(group->Buttons(i)->TabStop());
    }

    // Right to left: the columns run from the right edge.
    group->SetBiDiMode(vcl::bdRightToLeft);
    group->SetColumns(3); // arranges again
    for (int i : { 0, 4, 6 })
        EXPECT_EQ(group->Buttons(i)->Left(), 300 - (i / 3) * 96 - 8 - group->Buttons(i)->Width()) << i;
    group->SetBiDiMode(vcl::bdLeftToRight);

    // Below 1 (Columns) and below 0 (TopMargin) are ignored.
    group->SetColumns(0);
    group->SetColumns(-2);
    group->SetTopMargin(-1);
    EXPECT_EQ(group->Columns(), 3);
    EXPECT_EQ(group->TopMargin(), 8);
    group->SetTopMargin(0);
    group->SetColumns(1);
    // 7 rows in 107 pixels: 15 each, the 2 left over split above and below.
    EXPECT_EQ(group->Buttons(0)->Top(), 11 + 1);
    EXPECT_EQ(group->Buttons(6)->Top(), 11 + 1 + 6 * 15);
    group->SetHeight(200); // a resize arranges too
    // Height 200 gives 200 - 11 - 2 = 187 pixels: rows of 26 with 5 left over, 2 of them above, so
    // button 6 is at 11 + 2 + 156 = 169.
    EXPECT_EQ(group->Buttons(6)->Top(), 11 + (187 % 7) / 2 + 6 * (187 / 7));
}

TEST_F(RadioGroupTest, RemovedItemsFreeButtonsFromTheEndAndTheRestKeepTheirState)
{
    auto* group = Make<TsuiCheckGroup>({ "one", "two", "three", "four" });
    group->SetChecked(1, true);
    group->SetChecked(3, true);
    vcl::TControl* second = group->Buttons(1);
    rtl::TStringList two;
    two.Add("uno");
    two.Add("dos");
    // Shrinking to two items frees buttons 2 and 3 from the end. Buttons 0 and 1 stay the same
    // objects with their checked states and take the new captions.
    group->SetItems(&two);
    ASSERT_EQ(group->ButtonCount(), 2);
    EXPECT_EQ(group->Buttons(1), second);
    EXPECT_EQ(States(group), (std::vector<bool> { false, true }));
    EXPECT_EQ(group->Buttons(0)->Caption(), "uno");
    EXPECT_EQ(group->Buttons(1)->Caption(), "dos");
    // The freed buttons are gone from the group's controls, not just hidden.
    EXPECT_EQ(group->ControlCount(), 2);
    // A button added afterwards starts unchecked.
    group->Items()->Add("tres");
    EXPECT_EQ(States(group), (std::vector<bool> { false, true, false }));
}

TEST_F(RadioGroupTest, IndexErrorsAndTheGuardedReads)
{
    auto* group = Make<TsuiCheckGroup>({ "one", "two" });
    group->SetChecked(0, true);
    group->SetItemEnabled(1, false);
    EXPECT_FALSE(group->Buttons(1)->Enabled());
    // Out-of-range reads return false, while out-of-range writes throw EListError and leave every
    // state as it was.
    for (int bad : { -1, 2, 100 }) {
        EXPECT_FALSE(group->GetChecked(bad));
        EXPECT_FALSE(group->GetItemEnabled(bad));
        EXPECT_THROW(group->SetChecked(bad, true), rtl::EListError) << bad;
        EXPECT_THROW(group->SetItemEnabled(bad, false), rtl::EListError) << bad;
    }
    EXPECT_EQ(States(group), (std::vector<bool> { true, false }));
    EXPECT_TRUE(group->GetItemEnabled(0));
    EXPECT_FALSE(group->GetItemEnabled(1));
}

TEST_F(RadioGroupTest, ItemIndexReadsAndWrites)
{
    auto* group = Make({ "a", "b", "c" });
    EXPECT_EQ(group->ItemIndex(), -1);
    group->SetItemIndex(2);
    EXPECT_EQ(group->ItemIndex(), 2);
    EXPECT_EQ(States(group), (std::vector<bool> { false, false, true }));
    group->SetItemIndex(0);
    EXPECT_EQ(States(group), (std::vector<bool> { true, false, false }));
    // Indexes outside 0..count-1 other than -1 leave the choice alone; -1 below clears every
    // button.
    for (int ignored : { 3, -2, 99 }) {
        group->SetItemIndex(ignored);
        EXPECT_EQ(group->ItemIndex(), 0) << ignored;
    }
    group->SetItemIndex(-1);
    EXPECT_EQ(States(group), (std::vector<bool> { false, false, false }));
}

TEST_F(RadioGroupTest, OnClickComesFromTheGroupButNotWhileLoading)
{
    auto* group = Make({ "a", "b", "c" });
    std::vector<rtl::TObject*> senders;
    group->OnClick = [&](rtl::TObject* sender) { senders.push_back(sender); };
    ShowForm();
    Click(group->Buttons(1), 5, 8);
    EXPECT_EQ(group->ItemIndex(), 1);
    group->SetItemIndex(2);
    // One event per button that became checked (the one unchecked beside it fires none).
    EXPECT_EQ(senders, (std::vector<rtl::TObject*> { group, group }));

    // Loading from text with ItemIndex = 1 must not reach GroupClick; only the later
    // SetItemIndex(0) counts one click.
    auto root = vcl::MakeOwned<TGroupForm>(nullptr);
    vcl::ReadComponentResText(root.get(), R"(object GroupForm: TGroupForm
  object Group: TsuiRadioGroup
    OnClick = GroupClick
    UIStyle = WinXP
    Items.Strings = (
      'first'
      'second')
    ItemIndex = 1
  end
end
)");
    auto* loaded = dynamic_cast<TsuiRadioGroup*>(root->FindComponent("Group"));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->ItemIndex(), 1);
    EXPECT_EQ(root->clicks, 0);
    loaded->SetItemIndex(0);
    EXPECT_EQ(root->clicks, 1);
}

TEST_F(RadioGroupTest, ArrowKeysChooseTheButtonTheyReach)
{
    auto* group = Make({ "a", "b", "c" });
    group->SetItemIndex(0);
    int clicks = 0;
    group->OnClick = [&](rtl::TObject*) { ++clicks; };
    ShowForm();
    group->SetFocus();
    Pump();
    EXPECT_TRUE(group->Buttons(0)->Focused()); // the chosen button takes the group's focus
    Key(win::VK_DOWN);
    EXPECT_TRUE(group->Buttons(1)->Focused());
    EXPECT_EQ(group->ItemIndex(), 1);
    // Right moves on through the list just as Down does.
    Key(win::VK_RIGHT);
    EXPECT_EQ(group->ItemIndex(), 2);
    Key(win::VK_UP);
    EXPECT_EQ(group->ItemIndex(), 1);
    // Each arrow step that changes the choice fires OnClick once.
    EXPECT_EQ(clicks, 3);
}

TEST_F(RadioGroupTest, ALockedGroupIgnoresClicksAndKeys)
{
    auto* group = Make<TLockedRadioGroup>({ "a", "b", "c" });
    group->SetItemIndex(0); // code still chooses
    ShowForm();
    Click(group->Buttons(2), 5, 8);
    EXPECT_EQ(group->ItemIndex(), 0);
    group->Buttons(0)->SetFocus();
    // While locked, the arrow still moves focus to the next button but the choice stays at 0.
    Key(win::VK_DOWN);
    EXPECT_TRUE(group->Buttons(1)->Focused());
    EXPECT_EQ(group->ItemIndex(), 0);
    group->locked = false;
    Click(group->Buttons(2), 5, 8);
    EXPECT_EQ(group->ItemIndex(), 2);
}

TEST_F(RadioGroupTest, CheckGroupFocusFontCursorAndStyleReachTheButtons)
{
    auto* group = Make<TsuiCheckGroup>({ "a", "b" });
    ShowForm();
    group->SetFocus();
    Pump();
    EXPECT_TRUE(group->Buttons(0)->Focused());

    // Each setting made on the group is checked on every button below, including the cursor, which
    // the group keeps as well.
    group->Font()->SetName("Liberation Serif");
    group->SetFontColor(0x00AA00);
    group->SetCursor(vcl::crHandPoint);
    group->SetUIStyle(MacOS);
    group->SetTransparent(true);
    for (int i = 0; i < 2; ++i) {
        TsuiCheckBox* b = group->Buttons(i);
        EXPECT_EQ(b->Font()->Name(), "Liberation Serif");
        EXPECT_EQ(b->Cursor(), vcl::crHandPoint);
        EXPECT_EQ(b->UIStyle(), MacOS);
        EXPECT_TRUE(b->Transparent());
        EXPECT_EQ(b->Color(), group->Color());
    }
    EXPECT_EQ(group->Cursor(), vcl::crHandPoint);
    // A button added later takes the same.
    group->Items()->Add("c");
    EXPECT_EQ(group->Buttons(2)->Cursor(), vcl::crHandPoint);
    EXPECT_EQ(group->Buttons(2)->UIStyle(), MacOS);
    EXPECT_TRUE(group->Buttons(2)->Transparent());
}

// The focus mark: a check-group button shows it while focused; a radio-group button while it or
// its group is focused, and only when it is the chosen one.
TEST_F(RadioGroupTest, FocusMarks)
{
    auto* radios = Make({ "a", "b" });
    auto* checks = Make<TsuiCheckGroup>({ "x", "y" }, { 10, 150, 310, 270 });
    // An empty check group whose only job is to hold focus, so the first captures show every
    // button without a focus mark.
    auto* elsewhere = Make<TsuiCheckGroup>({}, { 320, 10, 390, 60 });
    radios->SetItemIndex(1);
    ShowForm();
    elsewhere->SetFocus();
    const auto plainChosen = Pixels(radios->Buttons(1)->Handle());
    const auto plainOther = Pixels(radios->Buttons(0)->Handle());
    const auto plainCheck = Pixels(checks->Buttons(0)->Handle());
    // Surfaces match only when their sizes are equal and every pixel has the same colour.
    auto same = [](const gdi::Surface& a, const gdi::Surface& b) {
        if (a.Width() != b.Width() || a.Height() != b.Height())
            return false;
        for (int y = 0; y < a.Height(); ++y)
            for (int x = 0; x < a.Width(); ++x)
                if (vcltest::ColorAt(a, x, y) != vcltest::ColorAt(b, x, y))
                    return false;
        return true;
    };
    radios->Buttons(0)->SetFocus(); // not the chosen one: no mark
    EXPECT_TRUE(same(*Pixels(radios->Buttons(0)->Handle()), *plainOther));
    radios->Buttons(1)->SetFocus();
    EXPECT_FALSE(same(*Pixels(radios->Buttons(1)->Handle()), *plainChosen));
    checks->Buttons(0)->SetFocus();
    // Once focus moves to another group, the chosen radio button draws exactly as it did
    // unfocused.
    EXPECT_TRUE(same(*Pixels(radios->Buttons(1)->Handle()), *plainChosen));
    EXPECT_FALSE(same(*Pixels(checks->Buttons(0)->Handle()), *plainCheck));
}

// Runs the look test once per UI style given to INSTANTIATE_TEST_SUITE_P.
class RadioGroupLookTest : public RadioGroupTest, public ::testing::WithParamInterface<TsuiUIStyle> { };

// A check group and a radio group, enabled (left) and disabled with their items (right).
TEST_P(RadioGroupLookTest, GroupsEnabledAndDisabled)
{
    const TsuiUIStyle style = GetParam();
    form->SetBounds(0, 0, 500, 230);
    // The form takes the style's theme background, so the golden image shows the groups on their
    // intended colour.
    form->SetColor(vcl::TColor(GetInsideThemeColor(style, SUI_THEME_FORM_BACKGROUND_COLOR)));
    for (int i = 0; i < 2; ++i) {
        // Two side-by-side copies: i = 0 at x = 10 (enabled), i = 1 at x = 255 (disabled).
        const int x = 10 + i * 245;
        auto* checks
            = Make<TsuiCheckGroup>({ "Alarm", "Relay", "Buzzer", "Lamp", "Fan" }, { x, 10, x + 235, 110 });
        checks->SetUIStyle(style);
        checks->SetGroupCaption("Outputs");
        checks->SetColumns(2);
        checks->SetChecked(0, true);
        checks->SetChecked(3, true);
        auto* radios = Make({ "m/sec", "ft/min", "Pa", "ins Wg" }, { x, 120, x + 235, 220 });
        radios->SetUIStyle(style);
        radios->SetGroupCaption("Units");
        radios->SetColumns(2);
        radios->SetItemIndex(2);
        if (i == 1) {
            // The group and each of its items are disabled, so both kinds of disabled drawing
            // appear in the image.
            for (TsuiCheckGroup* g : { checks, static_cast<TsuiCheckGroup*>(radios) }) {
                g->SetEnabled(false);
                for (int k = 0; k < g->ButtonCount(); ++k)
                    g->SetItemEnabled(k, false);
            }
        }
    }
    ShowForm();
    // The capture of the whole form is compared against "skin/groups-winxp" or
    // "skin/groups-macos".
    EXPECT_GOLDEN(
        *Pixels(form->Handle()), std::string("skin/groups-") + (style == WinXP ? "winxp" : "macos"));
}

// The name generator turns the enum parameter into readable test names.
INSTANTIATE_TEST_SUITE_P(Styles, RadioGroupLookTest, ::testing::Values(WinXP, MacOS),
    [](const auto& info) { return info.param == WinXP ? std::string("WinXP") : std::string("MacOS"); });

} // namespace
