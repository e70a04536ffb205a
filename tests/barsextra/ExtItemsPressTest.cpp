// The extra item kinds under the mouse: the static text's alignment as painted and its click,
// which only AllowClick lets through; the colour combo's custom-colour button pressed in a menu
// and on a toolbar; and the press on the large button's wider drop-down arrow.

#include "bars/dxBarPopupMenu.h"
#include "barsextra/dxBarColorCombo.h"
#include "barsextra/dxBarLargeButton.h"
#include "barsextra/dxBarStatic.h"
#include "platform/vcl/ColorDialog.h"
#include "platform/vcl/ImageList.h"
#include "platform/vcl/CommonDialog.h"
#include "platform/win/Paint.h"
#include "tests/barsextra/ExtItemsSteps.h"

#include <functional>
#include <string>
#include <vector>

namespace barsextra::testing {
namespace {

// Adds two helpers for aiming synthetic mouse input at a painted item. One turns a point in a bar
// window's client area into a screen point, and the other finds a rectangle's centre.
class ExtItemsPressTest : public ExtItemsStepsFixture {
protected:
    // Screen point of a point in the bar window's client area.
    static win::POINT OnScreen(TCustomdxBarControl* bar, win::POINT p)
    {
        // ClientToScreen rewrites p in place, but p is the by-value parameter, so the caller's
        // point is left as it was.
        win::ClientToScreen(bar->WindowHandle(), &p);
        return p;
    }
    static win::POINT Centre(const win::RECT& r)
    {
        // Integer halving rounds toward zero: a rectangle from 10 to 25 gives a centre column of
        // 17.
        return { (r.left + r.right) / 2, (r.top + r.bottom) / 2 };
    }
};

// The columns of a row of the screen between `left` and `right` that the caption's ink covers.
struct Ink {
    // A value of -1 means no ink was found, and InkOnRow returns both fields at -1 for a band that
    // is all background.
    int first = -1;
    int last = -1;
};
// Columns from left up to right and rows from y0 up to y1 are half-open ranges. The scan walks
// each column top to bottom, and the first pixel that differs from the background marks the column
// as ink and moves on to the next column. first is set once and last is overwritten each time, so
// ink in columns 12 to 30 gives first 12 and last 30.
Ink InkOnRow(const gdi::Surface& screen, int y0, int y1, int left, int right, gdi::Pixel background)
{
    Ink ink;
    for (int x = left; x < right; ++x)
        for (int y = y0; y < y1; ++y)
            if (screen.At(x, y) != background) {
                if (ink.first < 0)
                    ink.first = x;
                ink.last = x;
                break;
            }
    return ink;
}

TEST_F(ExtItemsPressTest, StaticCaptionFollowsTheAlignment)
{
    const vcl::TAlignment alignments[] = { vcl::taLeftJustify, vcl::taCenter, vcl::taRightJustify };
    for (const vcl::TAlignment alignment : alignments) {
        // Each label is created and put on the bar in the order of the array, so link i carries
        // alignments[i] in the checks below.
        auto* label = vcl::Create<TdxBarStatic>(form_);
        label->SetCaption("Port");
        label->SetSize(TdxBarStatic::siWidth, 120);
        label->SetAlignment(alignment);
        OnBar(label);
    }
    for (const TdxBarManagerStyle style : { bmsStandard, bmsFlat }) {
        manager_->SetStyle(style);
        TRowBar* bar = ShowBar();
        const auto screen = display_->Snapshot();
        win::RECT barRect {};
        win::GetWindowRect(bar->WindowHandle(), &barRect);
        // The background is sampled one pixel inside the bar window's top-left corner, a spot no
        // item covers.
        const gdi::Pixel background = screen->At(barRect.left + 1, barRect.top + 1);
        // The expected left or right indent is a quarter of the bar's TextSize, so a TextSize of
        // 16 gives 4 pixels.
        const int indent = bar->TextSize() / 4;
        const int text = bar->Canvas()->TextWidth("Port");
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(std::to_string(style) + " alignment " + std::to_string(alignments[i]));
            // ItemRect is relative to the bar, so it is offset by the bar window's top-left corner
            // to address the screen snapshot.
            const win::RECT r = links_->Items(i)->Control()->ItemRect();
            const Ink ink = InkOnRow(*screen, barRect.top + r.top, barRect.top + r.bottom,
                barRect.left + r.left, barRect.left + r.right, background);
            ASSERT_GE(ink.first, 0) << "the caption is drawn";
            // before counts the blank columns from the item's left edge to the first ink. after
            // counts those from the last ink to the item's last column, which is right minus 1.
            // For an item spanning screen columns 100 to 220 with ink from 104 to 133, before is 4
            // and after is 219 - 133 = 86.
            const int before = ink.first - (barRect.left + r.left);
            const int after = barRect.left + r.right - 1 - ink.last;
            // The painted span may differ from the canvas's TextWidth by up to 2 pixels.
            EXPECT_NEAR(ink.last - ink.first + 1, text, 2);
            switch (alignments[i]) {
            case vcl::taLeftJustify:
                EXPECT_NEAR(before, indent, 1);
                break;
            case vcl::taRightJustify:
                EXPECT_NEAR(after, indent, 1);
                break;
            default:
                // A centred caption leaves equal blank margins, within 2 pixels, because an odd
                // leftover cannot split evenly.
                EXPECT_NEAR(before, after, 2);
            }
        }
        // The bar is freed for each style so that the next ShowBar builds a fresh one painted in
        // the new style.
        vcl::Free(bar);
    }
}

TEST_F(ExtItemsPressTest, StaticClickRunsOnClickAndClosesTheMenusOnlyWhenAllowed)
{
    auto* label = vcl::Create<TdxBarStatic>(form_);
    label->SetCaption("Status");
    int clicks = 0;
    label->OnClick = [&](rtl::TObject*) { ++clicks; };
    InMenu(label);
    struct Case {
        bool allowClick;
        int clicks;
        bool menuOpen;
    };
    // There are two runs. Without AllowClick the click runs no OnClick and leaves the menu open.
    // With it, OnClick runs once and the menus close.
    for (const Case c : { Case { false, 0, true }, Case { true, 1, false } }) {
        SCOPED_TRACE(c.allowClick);
        label->SetAllowClick(c.allowClick);
        clicks = 0;
        // Steps ends only after the menus are closed, closing one left open with Escape, so each
        // run adds exactly one close-up whichever way the menu ended.
        const int closeUps = closeUps_;
        bool open = false;
        // The empty first step lets the menu show before the click. Entry 3 is the label, after
        // the fixture's three entries. The last step runs after the click has been handled and
        // records whether the menu survived it.
        Steps({ [] {}, [&] { Click(Entry(3)); }, [&] { open = menu_->SubMenuControl() != nullptr; } });
        EXPECT_EQ(clicks, c.clicks);
        EXPECT_EQ(open, c.menuOpen);
        EXPECT_EQ(closeUps_, closeUps + 1);
        // clicks_ is the fixture's record of its own entries' clicks, which must stay empty here.
        EXPECT_TRUE(clicks_.empty()) << "no other entry was clicked";
    }
}

TEST_F(ExtItemsPressTest, CustomColorButtonUnderTheMouse)
{
    auto* combo = vcl::Create<TdxBarColorCombo>(form_);
    combo->SetShowCustomColorButton(true);
    combo->SetColor(vcl::clRed);
    std::vector<vcl::TColor> presets;
    bool pressedWhileOpen = false;
    TdxBarColorComboControl* control = nullptr;
    // The control the link has now: the menu's goes with the menu.
    std::function<TdxBarItemControl*()> current;
    // The responder stands in for the modal colour dialog. It records the colour the dialog was
    // preset with and whether the control showed pressed, then picks 0x3080C0 and returns true as
    // if confirmed.
    vcl::SetDialogResponder([&](vcl::TCommonDialog& d) {
        auto& dialog = dynamic_cast<vcl::TColorDialog&>(d);
        presets.push_back(dialog.Color());
        TdxBarItemControl* now = current();
        // now is null when the menu's control has already gone, and the short-circuit then reports
        // the control as not pressed.
        pressedWhileOpen = now && now->Pressed();
        dialog.SetColor(0x3080C0);
        return true;
    });
    // edit sets the link's local index to 12 while the item stays Red. The preset colour therefore
    // shows whether the dialog took the edited value or the item's.
    auto edit = [&] {
        control->ControlActivate(true);
        control->SetFocused(true);
        control->SetLocalItemIndex(12); // the user steps to Blue in the field
    };

    // In a menu: the button is found where it was painted; the press hides the menus and opens the
    // dialog preset with the colour being edited.
    InMenu(combo);
    current = [&] { return menu_->ItemLinks()->Items(3)->Control(); };
    Steps({
        [] {},
        [&] {
            // The menu's controls exist only while it is shown, so the control is fetched inside a
            // step and not before Steps.
            control = dynamic_cast<TdxBarColorComboControl*>(menu_->ItemLinks()->Items(3)->Control());
            ASSERT_TRUE(control);
            EXPECT_FALSE(win::IsRectEmpty(&control->ButtonRect())) << "painted";
            edit();
        },
        [&] { Click(OnScreen(menu_->SubMenuControl(), Centre(control->ButtonRect()))); },
    });
    ASSERT_EQ(presets.size(), 1u);
    EXPECT_EQ(presets[0], vcl::clBlue) << "preset with the edited link's colour, not the item's";
    EXPECT_FALSE(pressedWhileOpen) << "a menu is hidden, not shown pressed";
    EXPECT_EQ(combo->Color(), 0x3080C0);
    EXPECT_FALSE(menu_->SubMenuControl());

    // On a toolbar the control shows pressed while the dialog runs, and is released after it; a
    // press on the field beside the button opens no dialog.
    combo->SetColor(vcl::clRed);
    OnBar(combo);
    TRowBar* bar = ShowBar();
    control = dynamic_cast<TdxBarColorComboControl*>(links_->Items(0)->Control());
    ASSERT_TRUE(control);
    // On the bar the link's control outlives the steps, so current can read it at dialog time.
    current = [&] { return links_->Items(0)->Control(); };
    BarSteps({
        [&] { edit(); },
        [&] {
            const win::RECT r = control->ItemRect();
            // The x coordinate lies midway between the item's left edge and the button's left
            // edge, inside the field and clear of the button.
            Click(OnScreen(bar, { (r.left + control->ButtonRect().left) / 2, (r.top + r.bottom) / 2 }));
        },
        [&] {
            // The responder has not run again, so the field press opened no dialog.
            EXPECT_EQ(presets.size(), 1u) << "the field is no button";
            win::SendMessage(
                combo->GetDropDownWindow() ? combo->GetDropDownWindow() : win::HWND(), win::WM_NULL, 0, 0);
            // Escape closes whatever the field press opened before the button is tried.
            Key(win::VK_ESCAPE);
        },
        [&] {
            // edit runs again so that the link holds Blue at the moment the button is pressed.
            edit();
            Click(OnScreen(bar, Centre(control->ButtonRect())));
        },
    });
    // The responder is cleared before the checks so that no later dialog is answered by this
    // test's lambda.
    vcl::SetDialogResponder(nullptr);
    ASSERT_EQ(presets.size(), 2u);
    EXPECT_EQ(presets[1], vcl::clBlue);
    EXPECT_TRUE(pressedWhileOpen);
    EXPECT_FALSE(control->Pressed()) << "released after the dialog";
    EXPECT_EQ(combo->Color(), 0x3080C0);
    vcl::Free(bar);
}

TEST_F(ExtItemsPressTest, LargeDropDownArrowIsPressedOverItsWholeWidth)
{
    // The drop-down menu holds a single entry, which is enough for the arrow press to have a menu
    // to open.
    auto* dropDown = vcl::Create<TdxBarPopupMenu>(form_);
    auto* inner = vcl::Create<TdxBarButton>(form_);
    inner->SetCaption("&Holding registers");
    dropDown->ItemLinks()->Add()->SetItem(inner);
    auto* read = vcl::Create<TdxBarLargeButton>(form_);
    read->SetCaption("Read");
    // bsDropDown splits the large button into a button part and an arrow part, each with its own
    // press behaviour.
    read->SetButtonStyle(bsDropDown);
    read->SetDropDownMenu(dropDown);
    int clicks = 0;
    read->OnClick = [&](rtl::TObject*) { ++clicks; };
    OnBar(read);
    for (const TdxBarManagerStyle style : { bmsStandard, bmsFlat }) {
        SCOPED_TRACE(style);
        manager_->SetStyle(style);
        TRowBar* bar = ShowBar();
        auto* control = dynamic_cast<TdxBarLargeButtonControl*>(links_->Items(0)->Control());
        ASSERT_TRUE(control);
        const int arrow = control->ArrowWidth();
        EXPECT_EQ(arrow, manager_->GetRealLargeButtonArrowWidth());
        // A wider arrow lets the press on onArrow land where a small button's arrow would not
        // reach.
        ASSERT_GT(arrow, manager_->RealButtonArrowWidth()) << "wider than a small button's arrow";
        const win::RECT r = control->ItemRect();
        // The arrow's first column, where a small button's arrow would not reach.
        const win::POINT onArrow { r.right - arrow, (r.top + r.bottom) / 2 };
        // This point lies 4 pixels in from the item's left edge, in the button part.
        const win::POINT onButton { r.left + 4, (r.top + r.bottom) / 2 };
        bool opened = false;
        clicks = 0;
        BarSteps({
            [&] {
                // The mouse is moved before the left button goes down, and the button stays held
                // until the next step.
                win::InputMouseMove(OnScreen(bar, onArrow));
                win::InputMouseButton(win::MouseButton::Left, true, OnScreen(bar, onArrow));
            },
            [&] {
                // The menu is checked while the button is still held, which shows that it opens on
                // the press and not on the release.
                opened = dropDown->SubMenuControl() != nullptr;
                win::InputMouseButton(win::MouseButton::Left, false, OnScreen(bar, onArrow));
                Key(win::VK_ESCAPE);
            },
            [&] { Click(OnScreen(bar, onButton)); },
        });
        EXPECT_TRUE(opened) << "the press on the arrow opens the drop-down menu";
        EXPECT_EQ(clicks, 1) << "only the press on the button clicks it";
        EXPECT_FALSE(dropDown->SubMenuControl());
        vcl::Free(bar);
    }
}

// A large button shows its caption on a toolbar whatever image it has, so its accelerator works
// there unless ShowCaption is off; a small button with an image keeps its caption hidden. In a menu
// both large buttons answer their letters as ordinary entries.
TEST_F(ExtItemsPressTest, LargeButtonAcceleratorWhereItsCaptionShows)
{
    // A single blank 16×16 image at index 0 serves as both the small and the large image.
    auto* images = vcl::Create<vcl::TImageList>(form_);
    images->SetWidth(16);
    images->SetHeight(16);
    auto picture = vcl::MakeOwned<vcl::TBitmap>();
    picture->SetSize(16, 16);
    images->Add(picture.get(), nullptr);
    manager_->SetImages(images);
    manager_->SetLargeImages(images);
    std::vector<std::string> clicked;
    // Each button's OnClick records its caption. The caption is captured by value as a pointer to
    // a string literal, so it stays valid.
    const auto large = [&](const char* caption, bool showCaption) {
        auto* b = vcl::Create<TdxBarLargeButton>(form_);
        b->SetCaption(caption);
        b->SetLargeImageIndex(0);
        b->SetShowCaption(showCaption);
        b->OnClick = [&clicked, caption](rtl::TObject*) { clicked.emplace_back(caption); };
        return b;
    };
    auto* read = large("&Upload", true);
    auto* write = large("&Write", false);
    auto* clear = vcl::Create<TdxBarButton>(form_);
    clear->SetCaption("&Clear");
    clear->SetImageIndex(0);
    ASSERT_EQ(read->ImageIndex(), 0) << "the small image follows the large one";
    OnBar(read);
    OnBar(write);
    OnBar(clear);
    // The same two large buttons also go into the menu, after the fixture's three entries.
    InMenu(read);
    InMenu(write);
    TRowBar* bar = ShowBar();
    EXPECT_TRUE(read->HasAccel(links_->Items(0)));
    EXPECT_FALSE(write->HasAccel(links_->Items(1))) << "its caption is hidden";
    EXPECT_FALSE(clear->HasAccel(links_->Items(2))) << "a small button with an image shows no caption";
    // The bar is freed before the menu is used, so the letters go to the menu's entries only.
    vcl::Free(bar);
    EXPECT_TRUE(write->HasAccel(menu_->ItemLinks()->Items(4))) << "after the fixture's three entries";
    // Each Steps call pops the menu up and presses one letter. Pressing W before U fixes the order
    // the expected vector checks.
    Steps({ [] {}, [] { Key('W'); } });
    Steps({ [] {}, [] { Key('U'); } });
    EXPECT_EQ(clicked, (std::vector<std::string> { "&Write", "&Upload" }));
}

} // namespace
} // namespace barsextra::testing
