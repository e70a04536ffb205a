#include "skin/SUIEdit.h"

#include "platform/rtl/Locale.h"
#include "platform/classes/ClassFactory.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/classes/FormStream.h"
#include "platform/win/Sound.h"
#include "platform/base/VirtualKeys.h"
#include "platform/win/Window.h"
#include "skin/SUIMgr.h"
#include "skin/SUIThemeFile.h"
#include "tests/platform/rtl/TempDir.h"
#include "tests/platform/vcl/CommonControlFixture.h"
#include "tests/support/golden/Golden.h"

#include <gtest/gtest.h>

using namespace skin;
using vcltest::ColorAt;

namespace {

class TEditForm : public vcl::TForm {
    VCL_DECLARE_CLASS(TEditForm, vcl::TForm)
    using vcl::TForm::TForm;
};

} // namespace

VCL_IMPLEMENT_CLASS(TEditForm)

namespace {

class SkinEditTest : public vcltest::CommonControlTest {
protected:
    // Texts here are written with a decimal point, whatever the machine's locale says.
    rtl::ScopedLocale locale_ { rtl::LocaleInfo {} };
    void SetUp() override
    {
        CommonControlTest::SetUp();
        RegisterSUIEditClasses();
        vcl::RegisterClasses({ TEditForm::StaticClass() });
        win::TakeSoundEvents();
    }
    template<class T> T* Make(int left, int top)
    {
        T* edit = vcl::Create<T>(form);
        edit->SetParent(form);
        edit->SetBounds(left, top, 100, 21);
        edit->SetUIStyle(WinXP);
        return edit;
    }
    void Type(const std::string& text)
    {
        display->TypeText(text);
        Pump();
    }
    size_t Beeps() { return win::TakeSoundEvents().size(); }
};

} // namespace

// The band around the text: a line in the theme's border colour and, inside it, a line in the
// edit's own colour.
TEST_F(SkinEditTest, FrameFollowsTheStyle)
{
    auto* edit = Make<TsuiEdit>(10, 10);
    auto* masked = Make<TsuiMaskEdit>(10, 40);
    for (vcl::TWinControl* e :
        { static_cast<vcl::TWinControl*>(edit), static_cast<vcl::TWinControl*>(masked) })
        e->SetColor(0x00FFFF);
    edit->SetText("12");
    ShowForm();
    EXPECT_EQ(edit->BorderColor(), 0x686868);
    for (vcl::TWinControl* e :
        { static_cast<vcl::TWinControl*>(edit), static_cast<vcl::TWinControl*>(masked) }) {
        auto px = Pixels(e->Handle());
        ASSERT_EQ(px->Width(), 100);
        EXPECT_EQ(ColorAt(*px, 0, 10), 0x686868u);
        EXPECT_EQ(ColorAt(*px, 99, 10), 0x686868u);
        EXPECT_EQ(ColorAt(*px, 50, 20), 0x686868u);
        EXPECT_EQ(ColorAt(*px, 1, 10), 0x00FFFFu);
        EXPECT_EQ(ColorAt(*px, 50, 1), 0x00FFFFu);
        // The text area starts inside the band.
        win::RECT client;
        win::GetClientRect(e->Handle(), &client);
        EXPECT_EQ(client.right, 96);
        EXPECT_EQ(client.bottom, 17);
    }
    edit->SetUIStyle(MacOS);
    masked->SetUIStyle(MacOS);
    EXPECT_EQ(ColorAt(*Pixels(edit->Handle()), 0, 10), 0x7F7F7Fu);
    EXPECT_EQ(ColorAt(*Pixels(masked->Handle()), 0, 10), 0x7F7F7Fu);
}

// FromThemeFile with a loaded theme: the file's colour; a colour the file lacks paints black; the
// theme freed, the edit is DeepBlue again.
TEST_F(SkinEditTest, FileThemeGivesTheBorderColour)
{
    TempDir dir;
    {
        TsuiThemeFileWriter writer(dir / "t.sui");
        writer.AddInteger("ControlBorderColor", 0x0000FF);
    }
    auto* theme = vcl::Create<TsuiFileTheme>(form);
    theme->SetThemeFile(dir / "t.sui");
    auto* edit = Make<TsuiEdit>(10, 10);
    edit->SetFileTheme(theme);
    edit->SetUIStyle(FromThemeFile);
    EXPECT_EQ(edit->BorderColor(), 0x0000FF);
    ShowForm();
    EXPECT_EQ(ColorAt(*Pixels(edit->Handle()), 0, 10), 0x0000FFu);

    {
        TsuiThemeFileWriter writer(dir / "empty.sui");
    }
    theme->SetThemeFile(dir / "empty.sui"); // the edit takes the theme again
    EXPECT_EQ(edit->BorderColor(), -1);
    EXPECT_EQ(ColorAt(*Pixels(edit->Handle()), 0, 10), 0x000000u);

    vcl::Free(theme);
    EXPECT_EQ(edit->UIStyle(), DeepBlue);
    EXPECT_EQ(edit->BorderColor(), 0x000000);
}

// BorderColor is read after UIStyle, so a colour stored in the resource wins over the theme's.
TEST_F(SkinEditTest, StoredBorderColorWinsOverTheTheme)
{
    auto root = vcl::MakeOwned<TEditForm>(nullptr);
    vcl::ReadComponentResText(root.get(), R"(object EditForm: TEditForm
  object Plain: TsuiEdit
    UIStyle = WinXP
  end
  object Coloured: TsuiEdit
    UIStyle = WinXP
    BorderColor = clRed
  end
end
)");
    EXPECT_EQ(dynamic_cast<TsuiEdit*>(root->FindComponent("Plain"))->BorderColor(), 0x686868);
    EXPECT_EQ(dynamic_cast<TsuiEdit*>(root->FindComponent("Coloured"))->BorderColor(), vcl::clRed);
}

TEST_F(SkinEditTest, NumberEditFiltersTypingAndFormatsOnLeaving)
{
    auto* number = Make<TsuiNumberEdit>(10, 10);
    auto* other = Make<TsuiEdit>(10, 40);
    EXPECT_EQ(number->Text(), "0.00");
    ShowForm();
    number->SetFocus();
    Pump();
    number->SelectAll();
    Type("12.5");
    EXPECT_EQ(number->Text(), "12.5"); // left as typed
    EXPECT_DOUBLE_EQ(number->Value(), 12.5);
    EXPECT_EQ(Beeps(), 0u);
    Type(".");
    Type("-");
    Type("x");
    EXPECT_EQ(number->Text(), "12.5");
    EXPECT_EQ(Beeps(), 3u);
    other->SetFocus();
    Pump();
    EXPECT_EQ(number->Text(), "12.50");

    // Entering selects the last AutoSelectSigns characters.
    number->SetFocus();
    Pump();
    EXPECT_EQ(number->SelStart(), 3);
    EXPECT_EQ(number->SelLength(), 2);

    // Emptied and left: 0.
    number->SelectAll();
    display->PressKey(win::VK_BACK);
    Pump();
    EXPECT_EQ(number->Text(), "");
    other->SetFocus();
    Pump();
    EXPECT_EQ(number->Text(), "0.00");
    EXPECT_DOUBLE_EQ(number->Value(), 0);

    // A minus sign only with a mask that has one, and only at the start.
    number->SetMask("-0.00");
    number->SetFocus();
    Pump();
    number->SelectAll();
    Type("-3");
    EXPECT_EQ(number->Text(), "-3");
    Type("-");
    EXPECT_EQ(number->Text(), "-3");
    EXPECT_DOUBLE_EQ(number->Value(), -3);
}

// The text is read with the locale's separators, thousands groups dropped; a value set from code
// is shown formatted and kept exactly.
TEST_F(SkinEditTest, NumberEditReadsTheLocalesSeparators)
{
    struct Case {
        const char* decimal;
        const char* thousands;
        const char* text;
        double value;
    } cases[] = {
        { ".", ",", "1,234.5", 1234.5 },
        { ",", ".", "1.234,5", 1234.5 },
        { ",", " ", "-2 000,25", -2000.25 },
    };
    auto* number = Make<TsuiNumberEdit>(10, 10);
    for (const auto& c : cases) {
        rtl::LocaleInfo info;
        info.decimalSeparator = c.decimal;
        info.thousandSeparator = c.thousands;
        rtl::ScopedLocale locale(info);
        number->SetText(c.text);
        EXPECT_DOUBLE_EQ(number->Value(), c.value) << c.text;
        EXPECT_EQ(number->Text(), c.text) << "not rewritten while typing";
    }
    number->SetMask("#,##0.00");
    number->SetValue(1234.567);
    EXPECT_EQ(number->Text(), "1,234.57");
    EXPECT_DOUBLE_EQ(number->Value(), 1234.567);
    // Text that does not read keeps the value and the text.
    number->SetText("abc");
    EXPECT_DOUBLE_EQ(number->Value(), 1234.567);
    EXPECT_EQ(number->Text(), "abc");
}

// Mask and number edits in each style; the number edit right-aligned, one of each disabled.
TEST_F(SkinEditTest, MaskAndNumberEditsGolden)
{
    form->SetColor(0xEFEBDE);
    int y = 4;
    for (TsuiUIStyle style : { MacOS, WinXP, DeepBlue, Protein, BlueGlass }) {
        auto* masked = Make<TsuiMaskEdit>(4, y);
        masked->SetUIStyle(style);
        masked->SetEditMask("99:99;1;_");
        masked->SetText("12:30");
        auto* number = Make<TsuiNumberEdit>(110, y);
        number->SetUIStyle(style);
        number->SetValue(1234.5);
        if (style == DeepBlue) {
            masked->SetEnabled(false);
            number->SetEnabled(false);
        }
        y += 26;
    }
    auto* other = Make<TsuiEdit>(220, 4); // holds the focus, outside the picture
    ShowForm();
    other->SetFocus();
    Pump();
    EXPECT_GOLDEN(*Crop({ 0, 0, 214, y }), "skin/mask-number-edits");
}
