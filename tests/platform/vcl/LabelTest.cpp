/*
 * Tests TLabel on a ContainerTest form: AutoSize against caption, font, accelerator and wrap
 * width; right alignment; accelerator keys that focus FocusControl; clearing a freed FocusControl;
 * repainting the parent on hide; and a golden image of label states. NewLabel makes a 65 x 17
 * label owned by and parented on the form. NewProbe adds a TFocusProbe, a tab-stop custom control
 * that can hold the focus, so a test can see which control an accelerator moved the focus to.
 */
#include "platform/vcl/Label.h"
#include "platform/vcl/Panel.h"
#include "platform/base/VirtualKeys.h"
#include "tests/platform/vcl/PanelTestSupport.h"
#include "tests/support/golden/Golden.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace vcl;
using paneltest::ContainerTest;

// A windowed control that takes the focus and leaves typed characters to the form.
class TFocusProbe : public TCustomControl {
    VCL_DECLARE_CLASS(TFocusProbe, TCustomControl)
    explicit TFocusProbe(TComponent* owner)
        : TCustomControl(owner)
    {
        // A tab stop lets SetFocus and the label's accelerator put the focus here.
        SetTabStop(true);
        SetBounds(0, 0, 60, 20);
    }
};
VCL_IMPLEMENT_CLASS(TFocusProbe)

class LabelTest : public ContainerTest {
protected:
    TLabel* NewLabel(const std::string& caption, int left = 10, int top = 10)
    {
        TLabel* l = Create<TLabel>(form);
        l->SetBounds(left, top, 65, 17);
        l->SetParent(form);
        l->SetCaption(caption);
        return l;
    }
    TFocusProbe* NewProbe(int top)
    {
        TFocusProbe* p = Create<TFocusProbe>(form);
        p->SetTop(top);
        p->SetParent(form);
        return p;
    }
};

TEST_F(LabelTest, AutoSizeFollowsTheTextTheFontAndTheWrapWidth)
{
    TLabel* l = NewLabel("Inlet Temp");
    // w and h are the sizes AutoSize gives one line of "Inlet Temp". Later checks compare against
    // this line height.
    const int w = l->Width(), h = l->Height();
    EXPECT_GT(w, 30);
    EXPECT_GT(h, 8);
    l->SetCaption("Inlet Temp and more");
    EXPECT_GT(l->Width(), w);
    EXPECT_EQ(l->Height(), h);
    l->Font()->SetStyle(TFontStyles { fsBold });
    const int bold = l->Width();
    EXPECT_GT(bold, 0);
    // "&" marks the accelerator and takes no room; without ShowAccelChar it is text.
    l->SetCaption("&Name");
    // With ShowAccelChar on, "&Name" measures as "Name". Turning it off makes the "&" visible
    // text, so the label widens.
    const int accel = l->Width();
    l->SetShowAccelChar(false);
    EXPECT_GT(l->Width(), accel);
    // An empty label keeps the height of a line.
    l->SetCaption("");
    EXPECT_EQ(l->Height(), h);

    // Wrapped, the width stays and the lines stack up.
    l->SetCaption("one two three four five six seven eight");
    // The wrap width is fixed at 60 after WordWrap is on. The caption is then set again, so
    // AutoSize wraps it within 60 and adds lines, at least three of height h.
    l->SetWordWrap(true);
    l->SetWidth(60);
    l->SetCaption("one two three four five six seven eight");
    l->SetCaption(l->Caption() + " nine");
    EXPECT_LE(l->Width(), 60);
    EXPECT_GE(l->Height(), 3 * h);

    // Without AutoSize nothing moves.
    l->SetAutoSize(false);
    // With AutoSize off, bounds 10,10,40,40 stay 10..50 whatever the caption.
    l->SetBounds(10, 10, 40, 40);
    l->SetCaption("a much longer caption than before");
    EXPECT_EQ(l->BoundsRect(), (win::RECT { 10, 10, 50, 50 }));
}

TEST_F(LabelTest, ARightJustifiedLabelGrowsToTheLeft)
{
    TLabel* l = NewLabel("abc", 100);
    l->SetAlignment(taRightJustify);
    // The right edge is kept, so longer text moves Left below its starting 100.
    const int right = l->Left() + l->Width();
    l->SetCaption("abcdefghijk");
    EXPECT_EQ(l->Left() + l->Width(), right);
    EXPECT_LT(l->Left(), 100);
}

TEST_F(LabelTest, TheAcceleratorFocusesTheFocusControl)
{
    struct Case {
        const char* caption;
        int key;
        bool enabled, showAccel, focuses;
    };
    // "&&" is a literal ampersand with no accelerator. 'M' does not match the 'N' of "&Name". A
    // disabled label, or one with ShowAccelChar off, must not react.
    const Case cases[] = {
        { "&Name", 'N', true, true, true },
        { "Na&me", 'M', true, true, true },
        { "&Name", 'M', true, true, false },
        { "&&Name", 'N', true, true, false },
        { "&Name", 'N', false, true, false },
        { "&Name", 'N', true, false, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption + std::string(" key ") + static_cast<char>(c.key));
        TFocusProbe* first = NewProbe(40);
        TFocusProbe* second = NewProbe(70);
        TLabel* l = NewLabel(c.caption);
        l->SetFocusControl(second);
        l->SetEnabled(c.enabled);
        l->SetShowAccelChar(c.showAccel);
        // The probe holds the focus but leaves characters to the form, so a plain key press
        // reaches the label's accelerator check.
        ShowAndPaint();
        first->SetFocus();
        ASSERT_TRUE(first->Focused());
        display->PressKey(c.key);
        Application()->ProcessMessages();
        EXPECT_EQ(second->Focused(), c.focuses);
        // With Alt held, the same.
        first->SetFocus();
        display->KeyDown(win::VK_MENU);
        display->PressKey(c.key);
        display->KeyUp(win::VK_MENU);
        Application()->ProcessMessages();
        EXPECT_EQ(second->Focused(), c.focuses) << "with Alt";
        // Every control made in this iteration is freed, so the next case starts with fresh
        // probes.
        Free(l);
        Free(first);
        Free(second);
    }
}

TEST_F(LabelTest, AFreedFocusControlIsForgotten)
{
    TFocusProbe* target = NewProbe(40);
    TLabel* l = NewLabel("&Go");
    l->SetFocusControl(target);
    // Freeing the focus control must clear the label's pointer to it. The dialog char 'G' then
    // goes unanswered (0) instead of focusing a freed control.
    Free(target);
    EXPECT_EQ(l->FocusControl(), nullptr);
    EXPECT_EQ(form->Perform(CM_DIALOGCHAR, 'G', 0), 0);
}

// Labels in their states: plain, bold, disabled (engraved), transparent and opaque over a
// coloured panel, centred and bottom-aligned in a taller box, word-wrapped, and with an
// underlined accelerator.
// A label has no window of its own: hiding it must have its parent paint the place it leaves,
// or its text stays on the screen.
TEST_F(LabelTest, HidingALabelRepaintsThePlaceItLeaves)
{
    TLabel* l = NewLabel("Reading", 30, 40);
    form->Show();
    // UpdateWindow paints everything first, so any update region after SetVisible(false) comes
    // from hiding the label.
    win::UpdateWindow(form->Handle());
    win::RECT dirty {};
    ASSERT_FALSE(win::GetUpdateRect(form->Handle(), &dirty, win::FALSE));
    l->SetVisible(false);
    ASSERT_TRUE(win::GetUpdateRect(form->Handle(), &dirty, win::FALSE));
    const win::RECT bounds = l->BoundsRect();
    // The invalid area must cover the label's whole bounds, or part of the old text would stay on
    // screen.
    EXPECT_LE(dirty.left, bounds.left);
    EXPECT_LE(dirty.top, bounds.top);
    EXPECT_GE(dirty.right, bounds.right);
    EXPECT_GE(dirty.bottom, bounds.bottom);
}

TEST_F(LabelTest, LabelsLookAsTheyShould)
{
    form->SetBounds(0, 0, 240, 150);
    form->SetColor(clBtnFace);
    TLabel* plain = NewLabel("Inlet Temp", 8, 6);
    TLabel* bold = NewLabel("Setpoint", 8, 24);
    bold->Font()->SetStyle(TFontStyles { fsBold });
    TLabel* disabled = NewLabel("Comms Status", 8, 42);
    disabled->SetEnabled(false);
    TLabel* accel = NewLabel("Cate&gories:", 8, 60);
    TPanel* panel = Create<TPanel>(form);
    panel->SetBounds(120, 6, 110, 60);
    panel->SetBevelOuter(bvNone);
    panel->SetColor(clNavy);
    panel->SetParent(form);
    // Owned by the form but parented on the navy panel; its bounds are relative to the panel.
    TLabel* onPanel = Create<TLabel>(form);
    onPanel->SetParent(panel);
    onPanel->SetBounds(4, 4, 60, 17);
    onPanel->SetCaption("opaque");
    onPanel->SetColor(clYellow);
    TLabel* seeThrough = Create<TLabel>(form);
    seeThrough->SetParent(panel);
    seeThrough->SetBounds(4, 30, 60, 17);
    seeThrough->SetTransparent(true);
    seeThrough->Font()->SetColor(clWhite);
    seeThrough->SetCaption("transparent");
    TLabel* centred = NewLabel("centred", 8, 80);
    centred->SetAutoSize(false);
    centred->SetBounds(8, 80, 100, 30);
    centred->SetColor(clWhite);
    centred->SetAlignment(taCenter);
    centred->SetLayout(tlCenter);
    TLabel* bottom = NewLabel("bottom right", 8, 114);
    bottom->SetAutoSize(false);
    bottom->SetBounds(8, 114, 100, 30);
    bottom->SetColor(clWhite);
    bottom->SetAlignment(taRightJustify);
    bottom->SetLayout(tlBottom);
    TLabel* wrapped = NewLabel("", 120, 76);
    wrapped->SetWordWrap(true);
    wrapped->SetAutoSize(false);
    wrapped->SetBounds(120, 76, 110, 68);
    wrapped->SetColor(clWhite);
    // The caption is set last, after WordWrap and the fixed 110 x 68 bounds, so it wraps at that
    // width.
    wrapped->SetCaption("A label that wraps its words onto the next lines");
    (void)plain;
    (void)accel;
    auto pixels = Pixels();
    ASSERT_NE(pixels, nullptr);
    EXPECT_GOLDEN(*pixels, "vcl/labels");
}

} // namespace
