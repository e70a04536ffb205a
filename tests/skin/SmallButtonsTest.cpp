/*
 * Tests the small skinned buttons (arrow buttons, control buttons that show one picture of a theme
 * bitmap strip, and tool bar speed buttons) by placing them on the fixture's form, showing it and
 * sampling pixels from each control's window. Tests that depend on the mouse move the display's
 * pointer and pump messages before sampling again. One test reads a form resource text that names
 * every registered class and checks what each object was given. The last lays out every kind in
 * every style and compares the cropped form with a golden picture.
 */
#include "skin/SUIButton.h"
#include "skin/SUIGroupBox.h"
#include "skin/SUIImagePanel.h"
#include "skin/SUISmallButtons.h"

#include "platform/vcl/Bitmap.h"
#include "platform/stdwin/ControlMessages.h"
#include "platform/classes/FormStream.h"
#include "skin/SUIThemes.h"
#include "tests/platform/vcl/CommonControlFixture.h"
#include "tests/support/golden/Golden.h"

namespace {

using namespace skin;
using vcltest::ColorAt;

class SkinSmallButtonTest : public vcltest::CommonControlTest {
protected:
    // Creates a T owned by and parented to the form, turning the rectangle's right and bottom
    // edges into a size: { 10, 10, 26, 20 } gives a 16 by 10 control at (10, 10). The control may
    // still size itself afterwards, as the control button does.
    template<class T> T* Make(const win::RECT& r)
    {
        auto* c = vcl::Create<T>(form);
        c->SetParent(form);
        c->SetBounds(r.left, r.top, r.right - r.left, r.bottom - r.top);
        return c;
    }
};

TEST_F(SkinSmallButtonTest, ArrowButtonDrawsItsTriangleInTheMiddle)
{
    // The down button gets its arrow set; the up button keeps the default arrow, which the pixel
    // checks below show points up.
    auto* down = Make<TsuiArrowButton>({ 10, 10, 26, 20 });
    down->SetUIStyle(WinXP);
    down->SetArrow(suiDown);
    auto* up = Make<TsuiArrowButton>({ 40, 10, 56, 20 });
    up->SetUIStyle(WinXP);
    ShowForm();
    auto pixels = Pixels(down->Handle());
    // Through (5, 3), (8, 6), (11, 3).
    for (auto [x, y] : { std::pair { 5, 3 }, { 8, 3 }, { 10, 3 }, { 8, 5 }, { 7, 4 } })
        EXPECT_EQ(ColorAt(*pixels, x, y), 0u) << x << "," << y;
    // Points just outside the down triangle's slanted sides, below its tip and left of its base
    // must not be black.
    for (auto [x, y] : { std::pair { 5, 5 }, { 11, 5 }, { 8, 8 }, { 3, 3 } })
        EXPECT_NE(ColorAt(*pixels, x, y), 0u) << x << "," << y;
    // The up triangle is the down one flipped: its tip at (8, 3) and its base along row 6.
    pixels = Pixels(up->Handle());
    EXPECT_EQ(ColorAt(*pixels, 8, 3), 0u);
    EXPECT_NE(ColorAt(*pixels, 5, 3), 0u);
    EXPECT_EQ(ColorAt(*pixels, 5, 6), 0u);
}

TEST_F(SkinSmallButtonTest, ControlButtonShowsItsFrameAndTheNextUnderTheMouse)
{
    auto* button = Make<TsuiControlButton>({ 10, 10, 60, 60 });
    // A new control button uses the DeepBlue style and takes no tab stop.
    EXPECT_EQ(button->UIStyle(), DeepBlue);
    EXPECT_FALSE(button->TabStop());
    // A strip of 6 pictures from the scroll bar button image, of which picture 3 is shown.
    button->SetThemeID(SUI_THEME_SCROLLBAR_BUTTON_IMAGE);
    button->SetPicCount(6);
    button->SetPicIndex(3);
    ShowForm();
    auto shown = Pixels(button->Handle());
    // Once shown, the button takes the size of one picture, 16 by 17, instead of the 50 by 50
    // asked for.
    EXPECT_EQ(button->Width(), 16);
    EXPECT_EQ(button->Height(), 17);

    vcl::TBitmap frame3, frame4;
    // Pictures 3 and 4 of the same strip, cut out the way the button is expected to cut them, to
    // compare with the screen.
    GetInsideThemeBitmap(DeepBlue, SUI_THEME_SCROLLBAR_BUTTON_IMAGE, &frame3, 6, 3);
    GetInsideThemeBitmap(DeepBlue, SUI_THEME_SCROLLBAR_BUTTON_IMAGE, &frame4, 6, 4);
    shown = Pixels(button->Handle());
    // Compares only the red, green and blue bytes, over the bitmap's area, so the alpha byte of
    // the surface plays no part.
    auto same = [](const gdi::Surface& s, vcl::TBitmap& b) {
        for (int y = 0; y < b.Height(); ++y)
            for (int x = 0; x < b.Width(); ++x)
                if ((s.At(x, y) & 0xFFFFFF) != (b.ScanLine(y)[x] & 0xFFFFFF))
                    return false;
        return true;
    };
    EXPECT_TRUE(same(*shown, frame3));
    // With the pointer over the button, the picture after PicIndex (4, not 3) is drawn; Pump
    // delivers the move before sampling.
    display->MoveMouse(At(button, 5, 5));
    Pump();
    EXPECT_TRUE(same(*Pixels(button->Handle()), frame4));
}

TEST_F(SkinSmallButtonTest, ToolBarSpeedButtonFramesItsGlyphUnderTheMouseOnly)
{
    // Both buttons are 18 by 18 and filled with the same colour; only the second gets a glyph, a
    // magenta 16 by 16 square with a blue 8 by 8 square in its middle.
    auto* bare = Make<TsuiToolBarSpeedButton>({ 10, 10, 28, 28 });
    bare->SetColor(0x00FFFF);
    auto* withGlyph = Make<TsuiToolBarSpeedButton>({ 40, 10, 58, 28 });
    withGlyph->SetColor(0x00FFFF);
    vcl::TBitmap glyph;
    glyph.SetSize(16, 16);
    glyph.Canvas()->Brush()->SetColor(0xFF00FF); // bottom-left: the see-through colour
    glyph.Canvas()->FillRect({ 0, 0, 16, 16 });
    glyph.Canvas()->Brush()->SetColor(0x0000FF);
    glyph.Canvas()->FillRect({ 4, 4, 12, 12 });
    withGlyph->SetGlyph(&glyph);
    ShowForm();
    // The pointer over the button without a glyph draws no frame: its corner stays the plain
    // colour.
    display->MoveMouse(At(bare, 5, 5));
    Pump();
    EXPECT_EQ(ColorAt(*Pixels(bare->Handle()), 0, 0), 0x00FFFFu); // only its colour
    // Without the mouse the glyph's see-through magenta shows the button colour at (2, 2), and its
    // blue square shows at (8, 8).
    EXPECT_EQ(ColorAt(*Pixels(withGlyph->Handle()), 0, 0), 0x00FFFFu);
    EXPECT_EQ(ColorAt(*Pixels(withGlyph->Handle()), 2, 2), 0x00FFFFu);
    EXPECT_EQ(ColorAt(*Pixels(withGlyph->Handle()), 8, 8), 0x0000FFu);
    display->MoveMouse(At(withGlyph, 5, 5));
    Pump();
    EXPECT_TRUE(withGlyph->MouseOver());
    // With the pointer over it, the corner pixel turns black, the frame round the glyph.
    EXPECT_EQ(ColorAt(*Pixels(withGlyph->Handle()), 0, 0), 0u);
}

TEST_F(SkinSmallButtonTest, FormResourcesNameEveryClass)
{
    // Each class must be registered before the reader can create an object from its class name in
    // the text.
    RegisterSUIButtonClasses();
    RegisterSUISmallButtonClasses();
    RegisterSUIImagePanelClasses();
    RegisterSUIGroupBoxClasses();
    const char* text
        = "object Form: TForm\n"
          "  object GroupBox1: TsuiGroupBox\n"
          "    Left = 8\n    Top = 8\n    Width = 200\n    Height = 90\n"
          "    UIStyle = WinXP\n    Caption = 'Unit 1'\n    BorderColor = 6842472\n"
          "    ParentColor = True\n"
          "    object btOk: TsuiButton\n"
          "      Left = 8\n      Top = 30\n      Caption = 'OK'\n      UIStyle = WinXP\n      Default = "
          "True\n"
          "      ModalResult = 1\n      Layout = blGlyphTop\n      Spacing = 2\n      ResHandle = 7\n"
          "    end\n"
          "  end\n"
          "  object btGroup: TsuiImageButton\n"
          "    Left = 8\n    Top = 110\n    UIStyle = FromThemeFile\n    Stretch = True\n"
          "    DrawFocused = True\n    MouseContinuouslyDownInterval = 50\n"
          "  end\n"
          "  object Arrow1: TsuiArrowButton\n    Arrow = suiDown\n  end\n"
          "  object Ctl1: TsuiControlButton\n    ThemeID = 32\n    PicCount = 6\n    PicIndex = 3\n  end\n"
          "  object Speed1: TsuiToolBarSpeedButton\n  end\n"
          "  object Panel1: TsuiPanel\n    Top = 150\n    Height = 120\n    Caption = 'More'\n"
          "    UIStyle = WinXP\n    ShowButton = False\n  end\n"
          "  object Image1: TsuiImagePanel\n    DrawStyle = suiTile\n    Transparent = True\n  end\n"
          "end\n";
    vcl::ReadComponentResText(form, text);
    auto* box = dynamic_cast<TsuiGroupBox*>(form->FindComponent("GroupBox1"));
    ASSERT_NE(box, nullptr);
    // The group box keeps the stored caption as GroupCaption, while its own Caption reads as a
    // single space.
    EXPECT_EQ(box->GroupCaption(), "Unit 1");
    EXPECT_EQ(box->Caption(), " ");
    // The decimal 6842472 in the text is 0x686868.
    EXPECT_EQ(box->BorderColor(), 0x686868);
    auto* ok = dynamic_cast<TsuiButton*>(form->FindComponent("btOk"));
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->Parent(), box);
    EXPECT_EQ(ok->UIStyle(), WinXP);
    EXPECT_TRUE(ok->Default());
    EXPECT_EQ(ok->ModalResult(), 1);
    EXPECT_EQ(ok->Layout(), vcl::blGlyphTop);
    // The text stores ResHandle = 7, yet the button reports 0 after reading.
    EXPECT_EQ(ok->ResHandle(), 0u);
    auto* group = dynamic_cast<TsuiImageButton*>(form->FindComponent("btGroup"));
    ASSERT_NE(group, nullptr);
    EXPECT_TRUE(group->Stretch() && group->DrawFocused());
    EXPECT_EQ(group->MouseContinuouslyDownInterval(), 50);
    EXPECT_EQ(dynamic_cast<TsuiArrowButton*>(form->FindComponent("Arrow1"))->Arrow(), suiDown);
    EXPECT_EQ(dynamic_cast<TsuiControlButton*>(form->FindComponent("Ctl1"))->PicIndex(), 3);
    EXPECT_NE(dynamic_cast<TsuiToolBarSpeedButton*>(form->FindComponent("Speed1")), nullptr);
    auto* panel = dynamic_cast<TsuiPanel*>(form->FindComponent("Panel1"));
    ASSERT_NE(panel, nullptr);
    // The panel's stored Height of 120 is read as its expanded height.
    EXPECT_EQ(panel->ExpandedHeight(), 120);
    EXPECT_FALSE(panel->ShowButton());
    auto* image = dynamic_cast<TsuiImagePanel*>(form->FindComponent("Image1"));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->DrawStyle(), suiTile);
    EXPECT_TRUE(image->Transparent());
}

} // namespace

namespace {

// Arrow buttons in every style, pressed too; a control button (the check-box strip) and a tool
// bar speed button with and without the mouse over it.
TEST_F(SkinSmallButtonTest, SmallButtonsGolden)
{
    // Five columns, one per style, each 50 pixels wide: a 16 by 10 up arrow over a down arrow of
    // the same size, with a 24 by 20 down arrow beside them. x ends at 4 + 5 * 50 = 254, the width
    // of the crop.
    form->SetColor(0xEFEBDE);
    int x = 4;
    for (TsuiUIStyle style : { MacOS, WinXP, DeepBlue, Protein, BlueGlass }) {
        auto* up = Make<TsuiArrowButton>({ x, 4, x + 16, 14 });
        up->SetUIStyle(style);
        auto* down = Make<TsuiArrowButton>({ x, 14, x + 16, 24 });
        down->SetUIStyle(style);
        down->SetArrow(suiDown);
        auto* big = Make<TsuiArrowButton>({ x + 20, 4, x + 44, 24 });
        big->SetUIStyle(style);
        big->SetArrow(suiDown);
        x += 50;
    }
    // Picture 1 of the four-picture check box strip.
    auto* control = Make<TsuiControlButton>({ 4, 30, 20, 46 });
    control->SetUIStyle(WinXP);
    control->SetThemeID(SUI_THEME_CHECKBOX_IMAGE);
    control->SetPicCount(4);
    control->SetPicIndex(1);
    vcl::TBitmap glyph;
    glyph.SetSize(16, 16);
    glyph.Canvas()->Brush()->SetColor(0xFF00FF);
    glyph.Canvas()->FillRect({ 0, 0, 16, 16 });
    glyph.Canvas()->Brush()->SetColor(0x8B4513);
    glyph.Canvas()->FillRect({ 3, 3, 13, 13 });
    // Two 18 by 18 speed buttons 24 pixels apart, sharing one glyph; the second is sent
    // CM_MOUSEENTER directly, so it draws as if under the mouse without the pointer being moved.
    for (int i = 0; i < 2; ++i) {
        auto* speed = Make<TsuiToolBarSpeedButton>({ 40 + i * 24, 30, 58 + i * 24, 48 });
        speed->SetColor(0xEFEBDE);
        speed->SetGlyph(&glyph);
        if (i == 1)
            speed->Perform(vcl::CM_MOUSEENTER, 0, 0);
    }
    ShowForm();
    // 52 rows cover the speed buttons, whose bottom edge is at 48.
    EXPECT_GOLDEN(*Crop({ 0, 0, x, 52 }), "skin/small-buttons");
}

} // namespace
