/*
 * Exercises the skinned push button and image button on a test form: hover, press and click rules,
 * Space and accelerator clicks, Default and Cancel buttons in a modal dialog, presses whose
 * handlers start a modal loop, held-press repeat on a virtual clock, transparency by style, glyph
 * layouts and action images. Buttons come from the fixture's Make, whose OnClick counts into
 * clicks, and input goes through the fixture's display with messages pumped before each check.
 * SkinDialogTest builds a fresh dialog per run and lets a ModalDriver play key steps inside its
 * modal loop, returning the modal result. Looks are compared with stored golden pictures.
 */
#include "skin/SUIButton.h"

#include "platform/vcl/Action.h"
#include "platform/vcl/Bitmap.h"
#include "platform/vcl/Edit.h"
#include "platform/vcl/ImageList.h"
#include "platform/vcl/Panel.h"
#include "platform/vcl/Picture.h"
#include "platform/base/Clock.h"
#include "platform/base/VirtualKeys.h"
#include "tests/platform/vcl/CommonControlFixture.h"
#include "tests/platform/vcl/ModalDriver.h"
#include "tests/support/golden/Golden.h"

#include <string>

namespace {

using namespace skin;
using vcltest::ColorAt;

// Make gives each button an OnClick that adds to clicks, so tests check clicks without installing
// handlers; a test that replaces OnClick must count by itself.
class SkinButtonTest : public vcltest::CommonControlTest {
protected:
    template<class T = TsuiButton>
    T* Make(const std::string& caption, int x, int y, vcl::TWinControl* parent = nullptr)
    {
        auto* b = vcl::Create<T>(form);
        b->SetParent(parent ? parent : form);
        b->SetCaption(caption);
        b->SetLeft(x);
        b->SetTop(y);
        // Captures this, so the count lives in the fixture and survives across buttons.
        b->OnClick = [this](rtl::TObject*) { ++clicks; };
        return b;
    }
    void Move(vcl::TControl* c, int x, int y)
    {
        display->MoveMouse(At(c, x, y));
        Pump();
    }
    void Press(vcl::TControl* c, int x, int y)
    {
        display->Press(win::MouseButton::Left, At(c, x, y));
        Pump();
    }
    void Release(vcl::TControl* c, int x, int y)
    {
        display->Release(win::MouseButton::Left, At(c, x, y));
        Pump();
    }
    int clicks = 0;
};

TEST_F(SkinButtonTest, MouseStatesAndTheClickNeedPressAndReleaseInside)
{
    auto* button = Make("Go", 20, 20);
    ShowForm();
    EXPECT_FALSE(button->MouseOver());

    Move(button, 10, 10);
    EXPECT_TRUE(button->MouseOver());
    Press(button, 10, 10);
    EXPECT_TRUE(button->Pressed());
    EXPECT_TRUE(button->Focused());

    // Out: the pressed look goes; back in and released inside: a click.
    Move(button, 200, 10);
    EXPECT_FALSE(button->Pressed());
    EXPECT_FALSE(button->MouseOver());
    Move(button, 10, 10);
    // The pressed look does not come back on return, though the release inside is still a click.
    EXPECT_FALSE(button->Pressed());
    Release(button, 10, 10);
    EXPECT_EQ(clicks, 1);

    // Out and released outside: nothing.
    Press(button, 10, 10);
    Move(button, 200, 10);
    Release(button, 200, 10);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(button->Pressed());

    // Leaving the button without a press clears the hot look.
    Move(button, 210, 12);
    Move(button, 10, 10);
    EXPECT_TRUE(button->MouseOver());
    Move(button, 300, 250);
    EXPECT_FALSE(button->MouseOver());
}

TEST_F(SkinButtonTest, SpaceAndAcceleratorsClick)
{
    auto* button = Make("&Save", 20, 20);
    auto* other = Make("Other", 20, 60);
    ShowForm();
    button->SetFocus();
    Pump();
    // Space presses the button on key-down but clicks only on key-up.
    display->KeyDown(win::VK_SPACE);
    Pump();
    EXPECT_TRUE(button->Pressed());
    EXPECT_EQ(clicks, 0);
    display->KeyUp(win::VK_SPACE);
    Pump();
    EXPECT_FALSE(button->Pressed());
    EXPECT_EQ(clicks, 1);

    other->SetFocus();
    Pump();
    // Alt+S reaches the & accelerator of Save while another control has the focus.
    display->KeyDown(win::VK_MENU);
    display->PressKey('S');
    display->KeyUp(win::VK_MENU);
    Pump();
    EXPECT_EQ(clicks, 2);

    // Not while disabled.
    button->SetEnabled(false);
    display->KeyDown(win::VK_MENU);
    display->PressKey('S');
    display->KeyUp(win::VK_MENU);
    Pump();
    EXPECT_EQ(clicks, 2);
}

// A dialog with an edit, an OK button (Default, result 1) and a Cancel button (Cancel, result 2).
class SkinDialogTest : public SkinButtonTest {
protected:
    // Builds a dialog owned by the application, focuses Cancel or the edit, and returns the result
    // of ShowModal; the ModalDriver plays its steps inside that modal loop, and the dialog is
    // freed before returning, so each call starts fresh.
    vcl::TModalResult Run(std::deque<vcltest::ModalDriver::Step> steps, bool focusCancel = false)
    {
        auto* dialog = vcl::Create<vcl::TForm>(vcl::Application());
        dialog->SetBounds(50, 50, 300, 150);
        auto* edit = vcl::Create<vcl::TEdit>(dialog);
        edit->SetParent(dialog);
        auto* ok = vcl::Create<TsuiButton>(dialog);
        ok->SetParent(dialog);
        ok->SetBounds(20, 60, 80, 27);
        ok->SetDefault(true);
        ok->SetModalResult(1);
        auto* cancel = vcl::Create<TsuiButton>(dialog);
        cancel->SetParent(dialog);
        cancel->SetBounds(120, 60, 80, 27);
        cancel->SetCancel(true);
        cancel->SetModalResult(2);
        // The cast gives both branches of the conditional one type.
        dialog->SetActiveControl(focusCancel ? static_cast<vcl::TWinControl*>(cancel) : edit);
        vcltest::ModalDriver driver(std::move(steps));
        const vcl::TModalResult result = dialog->ShowModal();
        vcl::Free(dialog);
        return result;
    }
    // The modifier, if any, is held round the key; there is no Pump, as these keys are sent from
    // inside the dialog's modal loop.
    void Key(int vk, int modifier = 0)
    {
        if (modifier)
            display->KeyDown(modifier);
        display->PressKey(vk);
        if (modifier)
            display->KeyUp(modifier);
    }
};

TEST_F(SkinDialogTest, EnterAndEscapeCloseTheModalFormWithTheButtonsResult)
{
    // Enter answers with the default OK button's 1, Escape with the Cancel button's 2.
    EXPECT_EQ(Run({ [this](vcl::TCustomForm*) { Key(win::VK_RETURN); } }), 1);
    EXPECT_EQ(Run({ [this](vcl::TCustomForm*) { Key(win::VK_ESCAPE); } }), 2);
    // Enter clicks the focused TsuiButton rather than the default one.
    EXPECT_EQ(Run({ [this](vcl::TCustomForm*) { Key(win::VK_RETURN); } }, true), 2);
    // With a modifier held neither key clicks.
    EXPECT_EQ(Run({ [this](vcl::TCustomForm*) { Key(win::VK_RETURN, win::VK_SHIFT); },
                  [this](vcl::TCustomForm*) { Key(win::VK_ESCAPE, win::VK_CONTROL); } }),
        vcltest::ModalDriver::kGaveUp);
}

// A button whose handler runs a modal dialog, pressed by Space or the mouse; the dialog is answered
// by Return, Space or Esc, and the answer's release is still queued when the dialog's loop ends.
// The loop ends the press: a handler of the press itself (key-up, mouse-down) gets no click after
// it, a click handler runs once, and the button is not left pressed. The answer's release reaches
// the button without clicking it.
TEST_F(SkinDialogTest, APressWhoseHandlerRunsAModalLoopEndsWithTheLoop)
{
    enum class PressedBy { Space, Mouse };
    enum class LoopIn { PressHandler, Click };
    auto* button = Make("Go", 20, 20);
    ShowForm();
    for (const PressedBy press : { PressedBy::Space, PressedBy::Mouse })
        for (const LoopIn loopIn : { LoopIn::PressHandler, LoopIn::Click })
            for (const int answer : { win::VK_RETURN, win::VK_SPACE, win::VK_ESCAPE }) {
                SCOPED_TRACE(std::string(press == PressedBy::Space ? "Space" : "mouse")
                    + " press, loop in the " + (loopIn == LoopIn::Click ? "click" : "press")
                    + " handler, answered by key " + std::to_string(answer));
                int loops = 0;
                vcl::TModalResult answered = 0;
                // Starts true, so the check below passes only if the loop ran and recorded the
                // released state.
                bool pressedAfterLoop = true;
                auto loop = [&] {
                    ++loops;
                    // Cancel is focused, so Return and Space click it and Escape triggers it as
                    // the Cancel button: every answer gives 2.
                    answered = Run({ [this, answer](vcl::TCustomForm*) { Key(answer); } }, true);
                    pressedAfterLoop = button->Pressed();
                };
                clicks = 0;
                button->OnClick = [&](rtl::TObject*) {
                    ++clicks;
                    if (loopIn == LoopIn::Click)
                        loop();
                };
                // Clears the press handlers of the previous combination before this one installs
                // its own.
                button->OnKeyUp = nullptr;
                button->OnMouseDown = nullptr;
                if (loopIn == LoopIn::PressHandler && press == PressedBy::Space)
                    button->OnKeyUp = [&](rtl::TObject*, uint16_t& key, vcl::TShiftState) {
                        if (key == win::VK_SPACE)
                            loop();
                    };
                if (loopIn == LoopIn::PressHandler && press == PressedBy::Mouse)
                    button->OnMouseDown
                        = [&](rtl::TObject*, vcl::TMouseButton, vcl::TShiftState, int, int) { loop(); };

                button->SetFocus();
                Pump();
                if (press == PressedBy::Space) {
                    display->KeyDown(win::VK_SPACE);
                    Pump();
                    display->KeyUp(win::VK_SPACE);
                    Pump();
                } else {
                    Move(button, 10, 10);
                    Press(button, 10, 10);
                    Release(button, 10, 10);
                    Move(button, 200, 10);
                }
                EXPECT_EQ(loops, 1);
                EXPECT_EQ(answered, 2) << "the answer did not close the dialog";
                EXPECT_EQ(clicks, loopIn == LoopIn::Click ? 1 : 0);
                EXPECT_FALSE(pressedAfterLoop) << "the button was left pressed when the loop ended";
                EXPECT_FALSE(button->Pressed());
                // The button has the focus again once the dialog is gone.
                EXPECT_TRUE(button->Focused());
            }
}

class SkinRepeatTest : public SkinButtonTest {
protected:
    void SetUp() override
    {
        SkinButtonTest::SetUp();
        // The repeat timer runs on this clock from 1000; TearDown restores the real clock before
        // the base teardown.
        win::UseVirtualClock(1000);
    }
    void TearDown() override
    {
        win::UseRealClock();
        SkinButtonTest::TearDown();
    }
    void Advance(int ms)
    {
        for (int i = 0; i < ms / 10; ++i) {
            win::AdvanceClock(10);
            Pump();
        }
    }
};

TEST_F(SkinRepeatTest, AHeldPressRepeatsEveryIntervalUntilReleasedOrLeft)
{
    auto* button = Make("Hold", 20, 20);
    int repeats = 0;
    button->OnMouseContinuouslyDown = [&](rtl::TObject*) { ++repeats; };
    ShowForm();
    Move(button, 10, 10);
    Press(button, 10, 10);
    Advance(350);
    // Three repeats in 350 ms of holding.
    EXPECT_EQ(repeats, 3);
    Release(button, 10, 10);
    Advance(300);
    EXPECT_EQ(repeats, 3); // released: the timer may run on, but nothing is pressed

    // Leaving ends the repeat.
    Press(button, 10, 10);
    Advance(100);
    EXPECT_EQ(repeats, 4);
    Move(button, 200, 10);
    Advance(300);
    EXPECT_EQ(repeats, 4);

    auto* never = Make("Never", 20, 60);
    // An interval of 0 turns the repeat off: no call in 500 ms of holding.
    never->SetMouseContinuouslyDownInterval(0);
    int none = 0;
    never->OnMouseContinuouslyDown = [&](rtl::TObject*) { ++none; };
    Move(never, 10, 10);
    Press(never, 10, 10);
    Advance(500);
    EXPECT_EQ(none, 0);
    Release(never, 10, 10);
}

TEST_F(SkinButtonTest, ImageButtonWithOnlyTheNormalPictureShowsItInEveryState)
{
    vcl::TBitmap picture;
    picture.SetSize(30, 20);
    picture.Canvas()->Brush()->SetColor(0x00AA00);
    picture.Canvas()->FillRect({ 0, 0, 30, 20 });
    auto* button = Make<TsuiImageButton>("", 20, 20);
    vcl::TPicture normal;
    normal.SetBitmap(&picture);
    button->SetAutoSize(true);
    button->SetPicNormal(&normal);
    // AutoSize takes the picture's 30 x 20 size.
    EXPECT_EQ(button->Width(), 30);
    EXPECT_EQ(button->Height(), 20);
    // Image buttons start in the FromThemeFile style, read here through the published UIStyle
    // property.
    EXPECT_EQ(vcl::GetOrdProp(button, "UIStyle"), FromThemeFile);
    ShowForm();
    // The centre pixel keeps the normal picture's colour when normal, hot, pressed and disabled.
    EXPECT_EQ(ColorAt(*Pixels(button->Handle()), 15, 10), 0x00AA00u);
    Move(button, 5, 5);
    EXPECT_EQ(ColorAt(*Pixels(button->Handle()), 15, 10), 0x00AA00u);
    Press(button, 5, 5);
    EXPECT_EQ(ColorAt(*Pixels(button->Handle()), 15, 10), 0x00AA00u);
    Release(button, 5, 5);
    button->SetEnabled(false);
    EXPECT_EQ(ColorAt(*Pixels(button->Handle()), 15, 10), 0x00AA00u);
}

TEST_F(SkinButtonTest, StyleSetsTheButtonsSeeThroughFlag)
{
    auto* button = Make("x", 0, 0);
    // WinXP, DeepBlue and Protein make the button opaque; MacOS and BlueGlass set both Transparent
    // and PicTransparent.
    for (auto [style, transparent] : { std::pair { WinXP, false }, { DeepBlue, false }, { Protein, false },
             { MacOS, true }, { BlueGlass, true } }) {
        button->SetUIStyle(style);
        EXPECT_EQ(button->Transparent(), transparent) << int(style);
        EXPECT_EQ(button->PicTransparent(), transparent) << int(style);
    }
}

// A 32 x 16 glyph: a green disc (normal) and a grey disc (disabled) on the key colour.
void MakeGlyph(vcl::TBitmap& glyph, bool two)
{
    glyph.SetSize(two ? 32 : 16, 16);
    vcl::TCanvas* c = glyph.Canvas();
    // The whole glyph is filled with the key colour first; with two, the right 16-pixel half gets
    // the grey disc.
    c->Brush()->SetColor(0xFF00FF);
    c->FillRect({ 0, 0, glyph.Width(), 16 });
    c->Pen()->SetColor(0x006000);
    c->Brush()->SetColor(0x00B000);
    c->Ellipse(2, 2, 14, 14);
    if (two) {
        c->Pen()->SetColor(0x606060);
        c->Brush()->SetColor(0xB0B0B0);
        c->Ellipse(18, 2, 30, 14);
    }
}

TEST_F(SkinButtonTest, LooksOfWinXPAndDeepBlue)
{
    // The pressed button's repeat timer looks at the cursor, which is far away: on the real clock
    // it would let the button go whenever painting the form takes longer than the interval.
    win::UseVirtualClock(1000);
    form->SetColor(vcl::TColor(GetInsideThemeColor(WinXP, SUI_THEME_FORM_BACKGROUND_COLOR)));
    form->SetBounds(0, 0, 560, 200);
    vcl::TBitmap one, two;
    MakeGlyph(one, false);
    MakeGlyph(two, true);
    TsuiButton* focused = nullptr;
    int row = 0;
    for (TsuiUIStyle style : { WinXP, DeepBlue }) {
        const int y = 10 + row++ * 90;
        auto* panel = vcl::Create<vcl::TPanel>(form);
        panel->SetParent(form);
        panel->SetBevelOuter(vcl::bvNone);
        panel->SetBounds(0, y - 10, 560, 90);
        panel->SetColor(vcl::TColor(GetInsideThemeColor(style, SUI_THEME_FORM_BACKGROUND_COLOR)));
        auto make = [&](const char* caption, int x, int yy, int w = 80, int h = 27) {
            // Positions are given on the form; subtracting y - 10, the panel's top, makes them
            // relative to the panel.
            auto* b = Make(caption, x, yy - (y - 10), panel);
            b->SetUIStyle(style);
            b->SetColor(panel->Color());
            b->SetBounds(x, yy - (y - 10), w, h);
            return b;
        };
        make("Normal", 10, y);
        auto* hot = make("Hot", 100, y);
        // States are forced by messages rather than by the pointer: CM_MOUSEENTER for hot, a
        // left-button-down message for pressed, after which capture is let go so later input is
        // not routed to the pressed button.
        hot->Perform(vcl::CM_MOUSEENTER, 0, 0);
        auto* pressed = make("Pressed", 190, y);
        pressed->Perform(win::WM_LBUTTONDOWN, 0, win::PointToLParam(5, 5));
        win::ReleaseCapture();
        auto* disabled = make("Disabled", 280, y);
        disabled->SetEnabled(false);
        focused = make("&Focused", 370, y);
        auto* left = make("Left", 10, y + 38, 90, 40);
        left->SetGlyph(&one);
        auto* right = make("Right", 110, y + 38, 90, 40);
        right->SetGlyph(&one);
        right->SetLayout(vcl::blGlyphRight);
        auto* top = make("Top", 210, y + 38, 90, 40);
        top->SetGlyph(&one);
        top->SetLayout(vcl::blGlyphTop);
        // Spacing 0 for the top and bottom layouts.
        top->SetSpacing(0);
        auto* bottom = make("Bottom", 310, y + 38, 90, 40);
        bottom->SetGlyph(&one);
        bottom->SetLayout(vcl::blGlyphBottom);
        bottom->SetSpacing(0);
        auto* greyed = make("Off", 410, y + 38, 60, 40);
        greyed->SetGlyph(&one);
        greyed->SetEnabled(false);
        // The second half of the 32-wide glyph is its disabled picture, beside the single-picture
        // glyph of the other disabled button.
        auto* second = make("Off", 480, y + 38, 60, 40);
        second->SetGlyph(&two);
        second->SetEnabled(false);
    }
    ShowForm();
    focused->SetFocus();
    Pump();
    EXPECT_GOLDEN(*Pixels(form->Handle()), "skin/buttons-winxp-deepblue");
}

TEST_F(SkinButtonTest, AnActionWithAnImageGivesAnEmptyGlyphItsPicture)
{
    auto* images = vcl::Create<vcl::TImageList>(form);
    images->SetSize(16, 16);
    vcl::TBitmap picture;
    MakeGlyph(picture, false);
    // The magenta key colour is masked out, leaving the disc.
    images->AddMasked(&picture, 0xFF00FF);
    auto* list = vcl::Create<vcl::TActionList>(form);
    list->SetImages(images);
    auto* action = vcl::Create<vcl::TAction>(form);
    action->SetActionList(list);
    action->SetCaption("Run");
    action->SetImageIndex(0);
    auto* button = Make("", 10, 10);
    // The action gives its caption and, as this button's glyph is empty, the image at its
    // ImageIndex from the action list's images.
    button->SetAction(action);
    EXPECT_EQ(button->Caption(), "Run");
    EXPECT_EQ(button->Glyph()->Width(), 16);

    // A glyph of its own stays.
    auto* own = Make("", 10, 50);
    vcl::TBitmap two;
    MakeGlyph(two, true);
    own->SetGlyph(&two);
    own->SetAction(action);
    // A glyph set before the action keeps its 32-pixel width.
    EXPECT_EQ(own->Glyph()->Width(), 32);
}

} // namespace
