#include "skin/SUIToolBar.h"

#include "skin/SUIButton.h"
#include "skin/SUIMgr.h"

#include "platform/base/VirtualKeys.h"
#include "platform/vcl/Bitmap.h"
#include "platform/vcl/ImageList.h"
#include "platform/vcl/Shape.h"
#include "platform/win/Input.h"
#include "tests/platform/vcl/CommonControlFixture.h"
#include "tests/platform/vcl/FormKeyWitnesses.h"
#include "tests/platform/vcl/TypedAheadDialog.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using namespace skin;
using vcltest::ColorAt;

constexpr win::COLORREF kBlack = win::RGB(0, 0, 0);

// ---- captions

TEST(SkinToolBarText, ReplaceAllSubStrReplacesEachOccurrenceOnce)
{
    struct Case {
        const char* source;
        const char* pattern;
        const char* replacement;
        const char* expected;
    };
    const Case cases[] = {
        { "&File", "&", "", "File" },
        { "a&b&&c&", "&", "", "abc" },
        // The replacement holds the pattern: each source occurrence is replaced once, and the
        // text that went in is not searched again.
        { "a&b", "&", "&&", "a&&b" },
        { "xx", "x", "xyx", "xyxxyx" },
        // Occurrences do not overlap: the search goes on after the replaced part.
        { "aaa", "aa", "b", "ba" },
        { "abcabc", "bc", "", "aa" },
        { "no marks", "&", "", "no marks" },
        { "", "&", "x", "" },
        // An empty pattern occurs nowhere.
        { "abc", "", "x", "abc" },
        { "", "", "x", "" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReplaceAllSubStr(c.source, c.pattern, c.replacement), c.expected)
            << "'" << c.source << "' '" << c.pattern << "' -> '" << c.replacement << "'";
    EXPECT_EQ(RemoveAmpersands("&Open && &Save"), "Open  Save");
}

TEST(SkinToolBarText, AHundredThousandAmpersandsGoInOnePass)
{
    // Searching again from the start after each removal would read five billion characters.
    const std::string marks(100000, '&');
    EXPECT_EQ(RemoveAmpersands(marks), "");
    const std::string doubled = ReplaceAllSubStr(marks, "&", "&&");
    EXPECT_EQ(doubled.size(), 200000u);
    EXPECT_EQ(doubled.find_first_not_of('&'), std::string::npos);
}

// ---- the bar

class SkinToolBarTest : public vcltest::CommonControlTest {
protected:
    void SetUp() override
    {
        CommonControlTest::SetUp();
        form->SetColor(vcl::clWhite);
    }
    template<class Bar> Bar* MakeBar(int top)
    {
        auto* b = vcl::Create<Bar>(form);
        b->SetParent(form);
        b->SetAlign(vcl::alNone);
        b->SetBounds(0, top, 360, 40);
        b->SetShowCaptions(true);
        return b;
    }
    TsuiToolBar* MakeSkinBar(int top, TsuiUIStyle style = WinXP)
    {
        auto* b = MakeBar<TsuiToolBar>(top);
        b->SetUIStyle(style);
        return b;
    }
    static vcl::TToolButton* Add(vcl::TToolBar* bar, const std::string& caption,
        vcl::TToolButtonStyle style = vcl::tbsButton, int image = -1)
    {
        auto* b = vcl::Create<vcl::TToolButton>(bar->Owner());
        b->SetCaption(caption);
        b->SetStyle(style);
        b->SetImageIndex(image);
        b->SetLeft(10000);
        b->SetParent(bar);
        return b;
    }
    // A list of 16 x 16 images, each filled with one colour.
    vcl::TImageList* Images(std::initializer_list<vcl::TColor> colours)
    {
        auto* list = vcl::Create<vcl::TImageList>(form);
        for (vcl::TColor colour : colours) {
            auto bmp = vcl::MakeOwned<vcl::TBitmap>();
            bmp->SetSize(16, 16);
            bmp->Canvas()->Brush()->SetColor(colour);
            bmp->Canvas()->FillRect({ 0, 0, 16, 16 });
            list->Add(bmp.get(), nullptr);
        }
        return list;
    }
    win::POINT Middle(vcl::TToolButton* b) const
    {
        return b->Parent()->ClientToScreen({ b->Left() + b->Width() / 2, b->Top() + b->Height() / 2 });
    }
    void Hover(vcl::TToolButton* b)
    {
        display->MoveMouse(Middle(b));
        Pump();
    }
    void HoldDown(vcl::TToolButton* b)
    {
        Hover(b);
        display->Press(win::MouseButton::Left, Middle(b));
        Pump();
    }
    void LetGo(vcl::TToolButton* b)
    {
        display->Release(win::MouseButton::Left, Middle(b));
        display->MoveMouse({ 630, 470 });
        Pump();
    }
    // The bar's pixels (its client area is its window).
    std::unique_ptr<gdi::Surface> BarPixels(vcl::TToolBar* bar) { return Pixels(bar->Handle()); }
    // The first row of the button whose pixels are dark (the caption's ink), if any.
    static std::optional<int> FirstInkRow(const gdi::Surface& s, const win::RECT& r)
    {
        for (int y = r.top + 1; y < r.bottom - 1; ++y)
            for (int x = r.left + 1; x < r.right - 15; ++x) {
                const win::COLORREF c = ColorAt(s, x, y);
                if (win::GetRValue(c) < 0x60 && win::GetGValue(c) < 0x60 && win::GetBValue(c) < 0x60)
                    return y;
            }
        return std::nullopt;
    }
};

TEST_F(SkinToolBarTest, TheStyleGivesTheButtonColoursAndSeeThroughForMacOSAndProtein)
{
    auto* bar = MakeSkinBar(0);
    EXPECT_TRUE(bar->Flat());
    EXPECT_EQ(bar->EdgeInner(), vcl::esNone);
    EXPECT_EQ(bar->EdgeOuter(), vcl::esNone);
    for (TsuiUIStyle style : { MacOS, WinXP, DeepBlue, Protein, BlueGlass }) {
        bar->SetUIStyle(style);
        EXPECT_EQ(
            bar->ButtonBorderColor(), GetInsideThemeColor(style, SUI_THEME_TOOLBAR_BUTTON_BORDER_COLOR));
        EXPECT_EQ(bar->ButtonColor(), GetInsideThemeColor(style, SUI_THEME_TOOLBAR_BUTTON_BACKGROUND_COLOR));
        EXPECT_EQ(bar->ButtonDownColor(),
            GetInsideThemeColor(style, SUI_THEME_TOOLBAR_BUTTON_DOWN_BACKGROUND_COLOR));
        EXPECT_EQ(bar->Transparent(), style == MacOS || style == Protein) << int(style);
    }
    // A file theme that cannot be used yet: the colours of DeepBlue, and the stored style decides
    // the see-through.
    auto* theme = vcl::Create<TsuiFileTheme>(form);
    bar->SetUIStyle(FromThemeFile);
    bar->SetFileTheme(theme);
    EXPECT_EQ(bar->ButtonColor(), GetInsideThemeColor(DeepBlue, SUI_THEME_TOOLBAR_BUTTON_BACKGROUND_COLOR));
    EXPECT_FALSE(bar->Transparent());
    vcl::Free(theme);
    EXPECT_EQ(bar->FileTheme(), nullptr);
    EXPECT_EQ(bar->UIStyle(), DeepBlue);

    bar->SetButtonColor(vcl::clRed);
    EXPECT_EQ(bar->ButtonColor(), vcl::clRed);
}

TEST_F(SkinToolBarTest, ButtonStatesOnACaptionBar)
{
    auto* plain = MakeBar<vcl::TToolBar>(0);
    plain->SetFlat(true);
    plain->SetEdgeInner(vcl::esNone);
    plain->SetEdgeOuter(vcl::esNone);
    auto* bar = MakeSkinBar(50);
    plain->SetColor(bar->Color());
    for (vcl::TToolBar* b : { plain, static_cast<vcl::TToolBar*>(bar) }) {
        Add(b, "Normal");
        Add(b, "&Hot");
        Add(b, "Drop", vcl::tbsDropDown);
        Add(b, "Check", vcl::tbsCheck)->SetDown(true);
    }
    ShowForm();
    vcl::TToolButton* normal = bar->Buttons(0);
    vcl::TToolButton* hot = bar->Buttons(1);
    vcl::TToolButton* drop = bar->Buttons(2);
    vcl::TToolButton* checked = bar->Buttons(3);
    const win::COLORREF fill = vcl::ColorToRGB(bar->ButtonColor());
    const win::COLORREF down = vcl::ColorToRGB(bar->ButtonDownColor());
    const win::COLORREF border = vcl::ColorToRGB(bar->ButtonBorderColor());

    // At rest a button looks exactly as on a plain bar; a checked one has the hot face.
    {
        const auto skinned = BarPixels(bar), framework = BarPixels(plain);
        const win::RECT r = normal->BoundsRect();
        ASSERT_EQ(r.left, plain->Buttons(0)->BoundsRect().left);
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                ASSERT_EQ(ColorAt(*skinned, x, y), ColorAt(*framework, x, y)) << x << "," << y;
        const win::RECT c = checked->BoundsRect();
        EXPECT_EQ(ColorAt(*skinned, c.left, c.top), border);
        EXPECT_EQ(ColorAt(*skinned, c.left + 2, c.top + 2), fill);
    }

    // Hot, then pressed: the frame stays, the fill changes, the caption drops by one pixel.
    Hover(hot);
    const win::RECT r = hot->BoundsRect();
    const auto hotPixels = BarPixels(bar);
    EXPECT_EQ(ColorAt(*hotPixels, r.left, r.top), border);
    EXPECT_EQ(ColorAt(*hotPixels, r.right - 1, r.bottom - 1), border);
    EXPECT_EQ(ColorAt(*hotPixels, r.left + 2, r.top + 2), fill);
    const std::optional<int> hotInk = FirstInkRow(*hotPixels, r);
    HoldDown(hot);
    const auto pressedPixels = BarPixels(bar);
    EXPECT_EQ(ColorAt(*pressedPixels, r.left, r.top), border);
    EXPECT_EQ(ColorAt(*pressedPixels, r.left + 2, r.top + 2), down);
    const std::optional<int> pressedInk = FirstInkRow(*pressedPixels, r);
    ASSERT_TRUE(hotInk && pressedInk);
    EXPECT_EQ(*pressedInk, *hotInk + 1);
    LetGo(hot);

    // A hot drop-down button: the split line and the black arrow at the middle of its height.
    Hover(drop);
    const win::RECT d = drop->BoundsRect();
    const auto dropPixels = BarPixels(bar);
    const int m = d.top + (d.bottom - d.top) / 2;
    for (int y = d.top + 1; y < d.bottom - 1; ++y)
        EXPECT_EQ(ColorAt(*dropPixels, d.right - 14, y), kBlack) << "split line at row " << y;
    for (int x = d.right - 9; x <= d.right - 5; ++x)
        EXPECT_EQ(ColorAt(*dropPixels, x, m), kBlack) << "arrow's top edge at " << x;
    EXPECT_EQ(ColorAt(*dropPixels, d.right - 7, m + 2), kBlack) << "arrow's tip";
    EXPECT_EQ(ColorAt(*dropPixels, d.right - 10, m), fill);
    EXPECT_EQ(ColorAt(*dropPixels, d.right - 7, m + 3), fill);
    // The default look's own arrow is not drawn over it.
    EXPECT_EQ(ColorAt(*dropPixels, d.right - 3, m), fill);
}

TEST_F(SkinToolBarTest, ImagesCaptionsAndTheHotList)
{
    vcl::TImageList* images = Images({ vcl::clRed, vcl::clLime });
    vcl::TImageList* hotImages = Images({ vcl::clBlue });
    auto* bar = MakeSkinBar(0);
    bar->SetButtonWidth(60);
    bar->SetButtonHeight(40);
    bar->SetImages(images);
    vcl::TToolButton* first = Add(bar, "", vcl::tbsButton, 1);
    vcl::TToolButton* drop = Add(bar, "", vcl::tbsDropDown, 0);
    vcl::TToolButton* outside = Add(bar, "", vcl::tbsButton, 7);
    ShowForm();
    const win::COLORREF fill = vcl::ColorToRGB(bar->ButtonColor());

    // Without List the image is centred in the width at 3 pixels from the top ...
    Hover(first);
    win::RECT r = first->BoundsRect();
    int x = r.left + (r.right - r.left - 16) / 2;
    auto pixels = BarPixels(bar);
    EXPECT_EQ(ColorAt(*pixels, x, r.top + 3), win::RGB(0, 255, 0));
    EXPECT_EQ(ColorAt(*pixels, x + 15, r.top + 18), win::RGB(0, 255, 0));
    EXPECT_EQ(ColorAt(*pixels, x - 1, r.top + 3), fill);
    EXPECT_EQ(ColorAt(*pixels, x, r.top + 2), fill);

    // ... leaving a drop-down button's arrow part out.
    Hover(drop);
    r = drop->BoundsRect();
    x = r.left + (r.right - 14 - r.left - 16) / 2;
    pixels = BarPixels(bar);
    EXPECT_EQ(ColorAt(*pixels, x, r.top + 3), win::RGB(255, 0, 0));
    EXPECT_EQ(ColorAt(*pixels, x - 1, r.top + 3), fill);

    // An index the list does not have draws no image.
    Hover(outside);
    r = outside->BoundsRect();
    pixels = BarPixels(bar);
    for (int y = r.top + 1; y < r.bottom - 1; ++y)
        for (int xx = r.left + 1; xx < r.right - 1; ++xx)
            ASSERT_EQ(ColorAt(*pixels, xx, y), fill) << xx << "," << y;

    // The hot list comes first, also for a button that is only checked; with List the image
    // sits at (5, 3).
    bar->SetHotImages(hotImages);
    bar->SetList(true);
    first->SetImageIndex(0);
    first->SetStyle(vcl::tbsCheck);
    first->SetDown(true);
    display->MoveMouse({ 630, 470 });
    Pump();
    r = first->BoundsRect();
    pixels = BarPixels(bar);
    EXPECT_EQ(ColorAt(*pixels, r.left + 5, r.top + 3), win::RGB(0, 0, 255));
    EXPECT_EQ(ColorAt(*pixels, r.left + 4, r.top + 3), fill);
}

TEST_F(SkinToolBarTest, MacOSAndProteinBarsShowTheirParentsBackground)
{
    // A red block on the form that the bar covers from x = 100 on.
    auto* block = vcl::Create<vcl::TShape>(form);
    block->SetParent(form);
    block->SetBounds(100, 0, 60, 100);
    block->Brush()->SetColor(vcl::clRed);
    block->Pen()->SetColor(vcl::clRed);
    auto* bar = MakeSkinBar(10, MacOS);
    ShowForm();
    const win::COLORREF red = win::RGB(255, 0, 0), white = win::RGB(255, 255, 255);
    auto pixels = BarPixels(bar);
    EXPECT_EQ(ColorAt(*pixels, 120, 20), red);
    EXPECT_EQ(ColorAt(*pixels, 20, 20), white);

    bar->SetUIStyle(Protein);
    pixels = BarPixels(bar);
    EXPECT_EQ(ColorAt(*pixels, 120, 20), red);

    bar->SetUIStyle(WinXP);
    pixels = BarPixels(bar);
    EXPECT_EQ(ColorAt(*pixels, 120, 20), vcl::ColorToRGB(bar->Color()));
}

TEST_F(SkinToolBarTest, ASeeThroughButtonOnTheBarShowsTheBarsParentAtItsOwnPlace)
{
    // Red on the form behind the button's place, white behind the bar's origin.
    auto* block = vcl::Create<vcl::TShape>(form);
    block->SetParent(form);
    block->SetBounds(150, 0, 100, 100);
    block->Brush()->SetColor(vcl::clRed);
    block->Pen()->SetColor(vcl::clRed);
    auto* bar = MakeSkinBar(10, MacOS);
    // A picture button without pictures: all it shows is its background.
    auto* button = vcl::Create<TsuiImageButton>(form);
    button->SetParent(bar);
    button->SetBounds(160, 5, 40, 20);
    button->SetTransparent(true);
    ShowForm();
    const auto pixels = Pixels(button->Handle());
    EXPECT_EQ(ColorAt(*pixels, 2, 2), win::RGB(255, 0, 0));
    EXPECT_EQ(ColorAt(*pixels, 37, 17), win::RGB(255, 0, 0));
}

// A button whose command runs a modal loop (a dialog or a message box), clicked or chosen by Alt
// and its letter, the dialog answered by Enter, Space or Esc: when the loop has ended and the keys
// still held are let go, the button has run once, is neither held nor drawn pressed, and no
// control of the form got a key.
TEST_F(SkinToolBarTest, AButtonWhoseCommandRunsAModalLoopRunsOnceAndComesUpAndItsKeysReachNoControl)
{
    auto* bar = MakeSkinBar(0);
    Add(bar, "Print");
    vcl::TToolButton* button = Add(bar, "&Export");
    // The form's own controls, which a key escaping the bar would reach.
    vcltest::FormKeyWitnesses<> witnesses(form, 100, 150);
    ShowForm();
    form->SetActiveControl(witnesses.edit);
    ASSERT_EQ(win::GetFocus(), witnesses.edit->Handle());
    const win::RECT r = button->BoundsRect();
    auto buttonPixels = [&] {
        const auto pixels = BarPixels(bar);
        std::vector<win::COLORREF> colours;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                colours.push_back(ColorAt(*pixels, x, y));
        return colours;
    };
    const win::COLORREF down = vcl::ColorToRGB(bar->ButtonDownColor());

    const vcltest::TypedAheadPress presses[] = {
        { "the mouse", true, [&] { Hover(button); },
            [&] {
                display->Press(win::MouseButton::Left, Middle(button));
                Pump();
                display->Release(win::MouseButton::Left, Middle(button));
            },
            {} },
        { "Alt and its letter", false,
            [&] {
                display->KeyDown(win::VK_MENU);
                Pump();
            },
            [&] { display->KeyDown('E'); }, { 'E', win::VK_MENU } },
    };
    for (const vcltest::TypedAheadModal modal :
        { vcltest::TypedAheadModal::Dialog, vcltest::TypedAheadModal::MessageBox }) {
        for (const vcltest::TypedAheadPress& press : presses) {
            for (const vcltest::TypedAheadAnswer& answer : vcltest::kTypedAheadAnswers) {
                SCOPED_TRACE(std::string(vcltest::NameOf(modal)) + ", pressed by " + press.name
                    + ", answered by " + answer.name);
                int clicks = 0;
                int result = vcl::mrNone;
                button->OnClick = [&](rtl::TObject*) {
                    ++clicks;
                    // The focus sees Alt and the letter go down before the letter chooses the
                    // button: what counts is what comes from here on.
                    witnesses.Reset();
                    for (int key : press.releases)
                        display->KeyUp(key);
                    vcltest::TypeAnswerAhead(answer);
                    result = vcltest::RunTypedAheadModal(modal, form);
                };
                display->MoveMouse({ 630, 470 });
                Pump();
                const auto atRest = buttonPixels();
                press.lead();
                // Hot under the pointer: the look the button may keep after a click.
                const auto hot = buttonPixels();
                if (press.mouse) {
                    ASSERT_NE(hot, atRest);
                }
                press.command();
                Pump();
                if (!answer.releasedInTheLoop) {
                    display->KeyUp(answer.key);
                    Pump();
                }

                EXPECT_EQ(clicks, 1);
                EXPECT_EQ(result, answer.result) << "the answer's key closed the dialog";
                EXPECT_FALSE(button->Pressed());
                EXPECT_FALSE(bar->ButtonState(button).Contains(vcl::cdsSelected));
                EXPECT_EQ(bar->HotButton() == button, press.mouse) << "hot only under the pointer";
                EXPECT_EQ(buttonPixels(), press.mouse ? hot : atRest)
                    << "the button looks as it did before the press";
                EXPECT_NE(ColorAt(*BarPixels(bar), r.left + 2, r.top + 2), down) << "drawn pressed";
                EXPECT_EQ(win::GetFocus(), witnesses.edit->Handle());
                EXPECT_TRUE(witnesses.NothingReached());
            }
        }
    }
}

} // namespace
