/*
 * Tests the skinned check box and radio button on a form shown by the common control fixture. The
 * tests cover changes made in code and by the user, keyboard and accelerator input, radio
 * exclusion by parent and group index, right-to-left painting, auto sizing, falling back when a
 * file theme is freed, and a golden image of every style and state. Every control comes from the
 * fixture's Make helper, which sets the WinXP style and a 93 by 17 size before the test changes
 * anything else. TBoxForm lets a form read from text bind a check box's OnClick to a handler by
 * name and count its calls.
 */
#include "skin/SUICheckBox.h"

#include "platform/rtl/Locale.h"
#include "platform/classes/ClassFactory.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/classes/FormStream.h"
#include "platform/vcl/Panel.h"
#include "platform/base/VirtualKeys.h"
#include "skin/SUIMgr.h"
#include "skin/SUIRadioGroup.h"
#include "skin/SUIThemeFile.h"
#include "tests/platform/rtl/TempDir.h"
#include "tests/platform/vcl/CommonControlFixture.h"
#include "tests/support/golden/Golden.h"

#include <gtest/gtest.h>

using namespace skin;
using vcltest::ColorAt;

namespace {

// Form read from text in the first test; its published BoxClick is the handler the text names, and
// clicks counts how often the loaded box calls it.
class TBoxForm : public vcl::TForm {
    VCL_DECLARE_CLASS(TBoxForm, vcl::TForm)
    using vcl::TForm::TForm;
    // Publishing BoxClick under this name is what lets "OnClick = BoxClick" in the form text
    // resolve while the text is read.
    static void Publish(vcl::TPublisher<TBoxForm>& p) { p.Method("BoxClick", &TBoxForm::BoxClick); }
    void BoxClick(rtl::TObject*) { ++clicks; }
    int clicks = 0;
};

} // namespace

VCL_IMPLEMENT_CLASS(TBoxForm)

namespace {

class CheckBoxTest : public vcltest::CommonControlTest {
protected:
    void SetUp() override
    {
        CommonControlTest::SetUp();
        RegisterSUICheckBoxClasses();
        RegisterSUIMgrClasses();
        // ReadComponentResText creates TBoxForm and TsuiCheckBox by class name, so both must be
        // registered before the first test reads its form text; TPanel is registered for the same
        // reason.
        vcl::RegisterClasses({ TBoxForm::StaticClass(), vcl::TPanel::StaticClass() });
    }
    // The control is owned by the fixture's form even when parented to a panel. Caption and style
    // are set after the bounds, so auto sizing may still change the 93 by 17 size on the first
    // paint.
    template<class T> T* Make(vcl::TWinControl* parent, int left, int top, const char* caption = "Box")
    {
        T* box = vcl::Create<T>(form);
        box->SetParent(parent);
        box->SetBounds(left, top, 93, 17);
        box->SetCaption(caption);
        box->SetUIStyle(WinXP);
        return box;
    }
};

} // namespace

// Traced: the first SetChecked(true) fires OnClick (1), the repeat changes nothing, and grayed is
// a change of state (2) that reads as unchecked. The user's click toggles from there to checked
// (3), and only that click reaches the base class handler. A box loaded with Checked = True fires
// no handler while loading, and its first later change fires once.
TEST_F(CheckBoxTest, OnClickFiresOncePerChangeNeverWhileLoading)
{
    auto* box = Make<TsuiCheckBox>(form, 10, 10);
    int clicks = 0, inherited = 0;
    box->OnClick = [&](rtl::TObject* sender) {
        EXPECT_EQ(sender, box);
        ++clicks;
    };
    // The base class OnClick is a separate handler from the skin's own OnClick; the count of one
    // below shows that only the user's click reaches it.
    box->vcl::TControl::OnClick = [&](rtl::TObject*) { ++inherited; };
    box->SetChecked(true);
    box->SetChecked(true); // no change
    box->SetState(vcl::cbGrayed); // reads as unchecked
    EXPECT_FALSE(box->Checked());
    EXPECT_EQ(clicks, 2);
    ShowForm();
    // (5, 8) lies inside the 93 by 17 box, over its picture at the left.
    Click(box, 5, 8); // by the user: toggles
    EXPECT_TRUE(box->Checked());
    EXPECT_EQ(clicks, 3);
    EXPECT_EQ(inherited, 1); // the framework's click handling runs too

    auto root = vcl::MakeOwned<TBoxForm>(nullptr);
    vcl::ReadComponentResText(root.get(), R"(object BoxForm: TBoxForm
  object Box: TsuiCheckBox
    OnClick = BoxClick
    UIStyle = WinXP
    Checked = True
  end
end
)");
    // FindComponent looks the box up by the name given in the form text.
    auto* loaded = dynamic_cast<TsuiCheckBox*>(root->FindComponent("Box"));
    ASSERT_NE(loaded, nullptr);
    EXPECT_TRUE(loaded->Checked());
    // Zero: setting Checked while the form was read called no BoxClick.
    EXPECT_EQ(root->clicks, 0);
    loaded->SetChecked(false);
    EXPECT_EQ(root->clicks, 1);
}

// Space toggles a check box; a radio button ignores it, and a click chooses it but never clears it.
TEST_F(CheckBoxTest, SpaceTogglesABoxAndClicksChooseARadioButtonButNeverClearIt)
{
    auto* box = Make<TsuiCheckBox>(form, 10, 10);
    // The radio button sits 30 pixels below the box, so a click at (5, 8) on it cannot reach the
    // box.
    auto* radio = Make<TsuiRadioButton>(form, 10, 40);
    ShowForm();
    box->SetFocus();
    display->PressKey(win::VK_SPACE);
    Pump();
    EXPECT_TRUE(box->Checked());
    display->PressKey(win::VK_SPACE);
    Pump();
    EXPECT_FALSE(box->Checked());

    int clicks = 0;
    radio->OnClick = [&](rtl::TObject*) { ++clicks; };
    radio->SetFocus();
    // Space on a focused radio button leaves it unchecked, unlike the check box above.
    display->PressKey(win::VK_SPACE);
    Pump();
    EXPECT_FALSE(radio->Checked());
    Click(radio, 5, 8);
    EXPECT_TRUE(radio->Checked());
    // A click on a radio button that is already chosen keeps it chosen and fires no OnClick, so
    // clicks stays at one.
    Click(radio, 5, 8);
    EXPECT_TRUE(radio->Checked());
    EXPECT_EQ(clicks, 1);
}

// The "&Alarm" caption makes Alt+A focus the box and toggle it. A plain radio button is chosen on
// focus only when the focus comes from a radio group's button, not from an ordinary control.
TEST_F(CheckBoxTest, AcceleratorClicksAndGroupFocusChooses)
{
    auto* box = Make<TsuiCheckBox>(form, 10, 10, "&Alarm");
    auto* radio = Make<TsuiRadioButton>(form, 10, 40, "Radio");
    auto* group = vcl::Create<TsuiRadioGroup>(form);
    group->SetParent(form);
    group->SetBounds(120, 10, 100, 60);
    group->Items()->Add("In a group");
    // The group made one button from its single item; that button is the control the focus comes
    // from later.
    vcl::TWinControl* groupButton = group->Buttons(0);
    auto* plain = Make<TsuiCheckBox>(form, 10, 100, "Plain");
    ShowForm();
    // VK_MENU is the Alt key; holding it while pressing 'A' sends the accelerator.
    display->KeyDown(win::VK_MENU);
    display->PressKey('A');
    display->KeyUp(win::VK_MENU);
    Pump();
    EXPECT_TRUE(box->Checked());
    EXPECT_TRUE(box->Focused());

    // Focus coming from another control does not choose the radio button ...
    plain->SetFocus();
    radio->SetFocus();
    Pump();
    EXPECT_FALSE(radio->Checked());
    // ... focus coming from a button of a radio group does.
    groupButton->SetFocus();
    radio->SetFocus();
    Pump();
    EXPECT_TRUE(radio->Checked());
}

// Right to left only where the locale writes that way: the picture moves to the right edge.
TEST_F(CheckBoxTest, RightToLeftLayoutNeedsARightToLeftLocale)
{
    auto* box = Make<TsuiCheckBox>(form, 10, 10, "Box");
    // Auto sizing is turned off so the box stays 93 pixels wide and column 91 still lies inside
    // it.
    box->SetAutoSize(false);
    // A known background colour tells the picture's pixels apart from the plain background at
    // columns 1 and 91.
    box->SetColor(0xEFEBDE);
    box->SetBiDiMode(vcl::bdRightToLeft);
    ShowForm();
    // With only BiDiMode set the picture stays at the left: column 1 is not background and column
    // 91 is.
    auto ltr = Pixels(box->Handle());
    EXPECT_NE(ColorAt(*ltr, 1, 8), 0xEFEBDEu);
    EXPECT_EQ(ColorAt(*ltr, 91, 8), 0xEFEBDEu);
    rtl::LocaleInfo info;
    info.rightToLeft = true;
    rtl::ScopedLocale locale(info);
    // The box is repainted under the right-to-left locale before its pixels are read again.
    box->Invalidate();
    auto rtlPixels = Pixels(box->Handle());
    EXPECT_EQ(ColorAt(*rtlPixels, 1, 8), 0xEFEBDEu);
    EXPECT_NE(ColorAt(*rtlPixels, 91, 8), 0xEFEBDEu);
}

// Panel left holds a[0..2] in group 0 and otherGroup in group 1, and panel right holds otherPanel.
// Each of the four is checked first, so a[2] clears a[1]. Checking a[0] then clears a[2] only; the
// button in the other group and the one on the other panel stay checked.
TEST_F(CheckBoxTest, RadioButtonsExcludeOnlySiblingsOfTheirGroup)
{
    auto* left = vcl::Create<vcl::TPanel>(form);
    left->SetParent(form);
    left->SetBounds(0, 0, 150, 150);
    auto* right = vcl::Create<vcl::TPanel>(form);
    right->SetParent(form);
    right->SetBounds(200, 0, 150, 150);
    TsuiRadioButton* a[3];
    for (int i = 0; i < 3; ++i)
        a[i] = Make<TsuiRadioButton>(left, 5, 5 + 20 * i);
    auto* otherGroup = Make<TsuiRadioButton>(left, 5, 70);
    otherGroup->SetGroupIndex(1);
    auto* otherPanel = Make<TsuiRadioButton>(right, 5, 5);
    for (auto* r : { a[1], a[2], otherGroup, otherPanel })
        r->SetChecked(true);
    a[0]->SetChecked(true);
    EXPECT_TRUE(a[0]->Checked());
    EXPECT_FALSE(a[1]->Checked());
    EXPECT_FALSE(a[2]->Checked());
    EXPECT_TRUE(otherGroup->Checked());
    EXPECT_TRUE(otherPanel->Checked());
}

// The first paint sizes the box from the 13-pixel WinXP picture and the caption, once.
TEST_F(CheckBoxTest, AutoSizeFollowsPictureAndCaption)
{
    auto* box = Make<TsuiCheckBox>(form, 10, 10, "Enabled");
    ShowForm();
    vcl::TCanvas* canvas = form->Canvas();
    canvas->SetFont(box->Font());
    const int textWidth = canvas->TextWidth("Enabled");
    const int textHeight = canvas->TextHeight("W");
    // Width is the 13-pixel picture, 8 more pixels, and the caption's width.
    EXPECT_EQ(box->Width(), 13 + 8 + textWidth);
    // Height is the taller of the text height plus 2 and the picture, plus 4; with 13-pixel text
    // that is max(15, 13) + 4 = 19.
    EXPECT_EQ(box->Height(), std::max(textHeight + 2, 13) + 4);
}

TEST_F(CheckBoxTest, FallsBackToDeepBlueWhenItsFileThemeIsFreed)
{
    TempDir dir;
    {
        TsuiThemeFileWriter writer(dir / "t.sui");
        writer.AddInteger("ControlBorderColor", 1);
    }
    auto* theme = vcl::Create<TsuiFileTheme>(form);
    theme->SetThemeFile(dir / "t.sui");
    auto* box = Make<TsuiCheckBox>(form, 10, 10);
    box->SetFileTheme(theme);
    box->SetUIStyle(FromThemeFile);
    // Freeing the theme clears the box's reference to it and sets the DeepBlue style in place of
    // FromThemeFile.
    vcl::Free(theme);
    EXPECT_EQ(box->FileTheme(), nullptr);
    EXPECT_EQ(box->UIStyle(), DeepBlue);
}

// Check boxes and radio buttons of each style in their four states: checked, unchecked, each
// also disabled, and the focused box with its focus rectangle.
TEST_F(CheckBoxTest, StatesPerStyleGolden)
{
    // The layout has five style rows 26 pixels apart; each row holds four check boxes and then
    // four radio buttons, 75 pixels apart.
    form->SetBounds(0, 0, 640, 400);
    form->SetColor(0xEFEBDE);
    std::vector<vcl::TControl*> boxes;
    int y = 4;
    for (TsuiUIStyle style : { MacOS, WinXP, DeepBlue, Protein, BlueGlass }) {
        int x = 4;
        for (int kind = 0; kind < 2; ++kind) {
            for (int state = 0; state < 4; ++state) {
                TsuiCheckBox* box = kind == 0
                    ? Make<TsuiCheckBox>(form, x, y, "Check")
                    : static_cast<TsuiCheckBox*>(Make<TsuiRadioButton>(form, x, y, "Radio"));
                box->SetUIStyle(style);
                box->SetColor(0xEFEBDE);
                if (auto* radio = dynamic_cast<TsuiRadioButton*>(box))
                    radio->SetGroupIndex(static_cast<int>(boxes.size())); // each shows its own state
                // States 0 to 3 are checked and enabled, unchecked and enabled, checked and
                // disabled, and unchecked and disabled.
                box->SetChecked(state % 2 == 0);
                box->SetEnabled(state < 2);
                boxes.push_back(box);
                x += 75;
            }
        }
        y += 26;
    }
    ShowForm();
    // boxes[4] is the first row's first radio button, checked and enabled, so the golden image
    // shows one focus rectangle.
    dynamic_cast<vcl::TWinControl*>(boxes[4])->SetFocus();
    Pump();
    // y has reached 4 + 5 * 26 = 134, the bottom of the last row.
    auto pixels = Crop({ 0, 0, 608, y });
    EXPECT_GOLDEN(*pixels, "skin/checkbox-states");
}
