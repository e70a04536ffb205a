/*
 * Checks the built-in style tables. For a built-in style and a key index, each getter answers only
 * for keys of its own value type. For a mismatch, a file theme or an index outside 1 to 48, it
 * gives -1, 0 or false. Images are loaded or cut into frames from the built-in pictures, and
 * GetSUIFormStyle looks for the first skinned form among a form's child controls.
 */
#include "skin/SUIThemes.h"

#include "platform/rtl/Exceptions.h"
#include "platform/vcl/Bitmap.h"
#include "platform/classes/ClassFactory.h"
#include "platform/vcl/Panel.h"
#include "tests/platform/vcl/CommonControlFixture.h"
#include "tests/skin/SkinFixture.h"

namespace {

using namespace skin;

TEST(SkinThemes, LookupsAnswerTheStyleValueOrTheMismatchResult)
{
    struct Case {
        TsuiUIStyle style;
        int index;
        int asInt;
        vcl::TColor asColor;
        bool asBool;
    };
    // Style 6 is outside the known styles, so it behaves like a file theme.
    const Case cases[] = {
        // A file theme, or a style the table does not know, gives the mismatch results.
        { FromThemeFile, 13, -1, 0, false },
        { FromThemeFile, 25, -1, 0, false },
        { FromThemeFile, 2, -1, 0, false },
        { static_cast<TsuiUIStyle>(6), 14, -1, 0, false },
        // Values of the built-in styles, each through its own getter only.
        { WinXP, 25, -1, 0x686868, false },
        { WinXP, 14, 13, 0, false },
        { WinXP, 16, -1, 0xC82C00, false },
        { WinXP, 27, -1, 0xCF4602, false },
        { MacOS, 2, -1, 0, true },
        { MacOS, 8, -2, 0, false },
        { BlueGlass, 13, 270, 0, false },
        { Protein, 6, -1, 0, true },
        { DeepBlue, 2, -1, 0, false },
        { DeepBlue, 48, -1, 0xE8E8E8, false },
        { BlueGlass, 47, 0, 0, false },
        // Images answer none of the three.
        { WinXP, 1, -1, 0, false },
        // Indices outside the table are refused.
        { WinXP, 0, -1, 0, false },
        { WinXP, 49, -1, 0, false },
        { WinXP, -7, -1, 0, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "style " << int(c.style) << " index " << c.index);
        EXPECT_EQ(GetInsideThemeInt(c.style, c.index), c.asInt);
        EXPECT_EQ(GetInsideThemeColor(c.style, c.index), c.asColor);
        EXPECT_EQ(GetInsideThemeBool(c.style, c.index), c.asBool);
    }
}

TEST(SkinThemes, KeysHaveTheirNamesTypesAndPictureNames)
{
    EXPECT_STREQ(SUIThemeKey(1).name, "ButtonImage");
    EXPECT_STREQ(SUIThemeKey(48).name, "MenuMenuBarColor");
    EXPECT_EQ(SUIThemeKey(30).type, tvImage);
    EXPECT_EQ(SUIThemeKey(0).name, nullptr);
    // Name lookup ignores case and gives 0 for an unknown name.
    EXPECT_EQ(SUIThemeIndexOf("controlbordercolor"), 25);
    EXPECT_EQ(SUIThemeIndexOf("NoSuchKey"), 0);

    EXPECT_EQ(LookupInsideTheme(Protein, 38).image, "MORE_SCROLLBUTTON");
    EXPECT_EQ(LookupInsideTheme(MacOS, 41).image, "MACOS_SIDECHENNEL_HANDLE");
    EXPECT_EQ(LookupInsideTheme(WinXP, 43).type, tvImage);
    // Key 43 is an image key for WinXP, but it has no picture name.
    EXPECT_TRUE(LookupInsideTheme(WinXP, 43).image.empty());
}

TEST(SkinThemes, BitmapGettersLoadCutOrLeaveAlone)
{
    vcl::TBitmap strip, frame, untouched;
    LoadInsideThemeBitmap(WinXP, SUI_THEME_BUTTON_IMAGE, &strip);
    // The full strip is 54 by 21 pixels, which is three 18-pixel frames.
    ASSERT_EQ(strip.Width(), 54);
    ASSERT_EQ(strip.Height(), 21);

    GetInsideThemeBitmap(WinXP, SUI_THEME_BUTTON_IMAGE, &frame, 3, 2);
    ASSERT_EQ(frame.Width(), 18);
    ASSERT_EQ(frame.Height(), 21);
    // Frame 2 of 3 is strip columns 18 to 35. Only the low 24 bits of each pixel are compared.
    for (int y = 0; y < 21; ++y)
        for (int x = 0; x < 18; ++x)
            ASSERT_EQ(frame.ScanLine(y)[x] & 0xFFFFFF, strip.ScanLine(y)[18 + x] & 0xFFFFFF) << x << "," << y;

    // A file theme, a non-image key and the keys without a built-in picture leave it alone.
    untouched.SetSize(5, 4);
    // Key 25 is no image key, and key 45 has no built-in picture.
    for (auto [style, index] : { std::pair { FromThemeFile, 1 }, { WinXP, 25 }, { WinXP, 45 } }) {
        LoadInsideThemeBitmap(style, index, &untouched);
        GetInsideThemeBitmap(style, index, &untouched, 3, 1);
        EXPECT_EQ(untouched.Width(), 5);
    }
    // A null bitmap is accepted and nothing is drawn.
    LoadInsideThemeBitmap(WinXP, 1, nullptr);
    GetInsideThemeBitmap(WinXP, 1, nullptr, 3, 1);
}

// A stand-in for the skinned form: only its class name and published style matter here.
class TsuiForm : public vcl::TCustomPanel {
    // It is registered so that its class is known by name, like any streamed class.
    VCL_DECLARE_CLASS(TsuiForm, vcl::TCustomPanel)
    using TCustomPanel::TCustomPanel;
    static void Publish(vcl::TPublisher<TsuiForm>& p)
    {
        p.Property("UIStyle", &TsuiForm::Style, &TsuiForm::SetStyle);
    }
    TsuiUIStyle Style() const { return style; }
    void SetStyle(TsuiUIStyle s) { style = s; }
    TsuiUIStyle style = DeepBlue;
};
VCL_IMPLEMENT_CLASS(TsuiForm)

class SkinFormStyle : public vcltest::CommonControlTest { };

TEST_F(SkinFormStyle, NewControlsTakeTheFirstSkinnedFormsStyle)
{
    // Without a form the answer is DeepBlue.
    EXPECT_EQ(GetSUIFormStyle(nullptr), DeepBlue);
    auto* panel = vcl::Create<vcl::TPanel>(form);
    panel->SetParent(form);
    EXPECT_EQ(GetSUIFormStyle(form), DeepBlue);
    // The panel's owner is the form, but the panel itself has no skinned child, so the answer is
    // again DeepBlue.
    EXPECT_EQ(GetSUIFormStyle(panel), DeepBlue); // an owner that is no form

    auto* skinned = vcl::Create<TsuiForm>(form);
    skinned->SetStyle(WinXP);
    skinned->SetParent(form);
    auto* second = vcl::Create<TsuiForm>(form);
    second->SetStyle(MacOS);
    second->SetParent(form);
    // Both skinned forms are children of the form. The first one added decides.
    EXPECT_EQ(GetSUIFormStyle(form), WinXP);
}

} // namespace
