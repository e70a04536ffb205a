#include "platform/vcl/BitBtn.h"
#include "platform/vcl/Brush.h"
#include "platform/vcl/Canvas.h"
#include "platform/vcl/Pen.h"
#include "platform/vcl/SpeedButton.h"
#include "platform/stdwin/StdClasses.h"
#include "platform/win/ButtonControl.h"
#include "platform/win/MessageQueue.h"
#include "platform/base/VirtualKeys.h"
#include "tests/platform/vcl/CommonControlFixture.h"
#include "tests/support/golden/Golden.h"

#include <string>
#include <vector>

namespace {

using namespace vcl;

// A 16 x 16 picture: a green tick on a fuchsia (transparent) ground, repeated `count` times with
// the tick's colour changing, so that each picture of the strip can be told apart.
std::unique_ptr<TBitmap> Tick(int count = 1)
{
    auto bmp = std::make_unique<TBitmap>();
    bmp->SetSize(16 * count, 16);
    TCanvas* c = bmp->Canvas();
    c->Brush()->SetColor(clFuchsia);
    c->FillRect({ 0, 0, 16 * count, 16 });
    const TColor colours[] = { clGreen, clGray, clNavy, clMaroon };
    for (int i = 0; i < count; ++i) {
        c->Pen()->SetColor(colours[i]);
        for (int d = 0; d < 2; ++d) {
            c->MoveTo(16 * i + 3, 8 + d);
            c->LineTo(16 * i + 6, 11 + d);
            c->LineTo(16 * i + 13, 4 + d);
        }
    }
    return bmp;
}

class ButtonGlyphTest : public vcltest::CommonControlTest {
protected:
    void SetUp() override
    {
        CommonControlTest::SetUp();
        form->SetColor(clBtnFace);
    }
    TSpeedButton* Speed(int x, int y, int group)
    {
        auto* b = Create<TSpeedButton>(form);
        b->SetParent(form);
        b->SetBounds(x, y, 25, 25);
        b->SetGroupIndex(group);
        b->OnClick = [this, b](rtl::TObject*) { clicked.push_back(b); };
        return b;
    }
    std::vector<TSpeedButton*> clicked;
};

TEST_F(ButtonGlyphTest, SpeedButtonsOfAGroupStayDownOneAtATime)
{
    auto* a = Speed(10, 10, 1);
    auto* b = Speed(40, 10, 1);
    auto* other = Speed(70, 10, 2);
    auto* plain = Speed(100, 10, 0);
    other->SetDown(true);
    ShowForm();
    Click(a, 5, 5);
    EXPECT_TRUE(a->Down());
    Click(b, 5, 5);
    EXPECT_FALSE(a->Down());
    EXPECT_TRUE(b->Down());
    EXPECT_TRUE(other->Down()); // another group
    // The down one stays down unless the group allows all up.
    Click(b, 5, 5);
    EXPECT_TRUE(b->Down());
    a->SetAllowAllUp(true);
    Click(b, 5, 5);
    EXPECT_FALSE(b->Down());
    // Released away from it: no click, nothing changes.
    display->Press(win::MouseButton::Left, At(a, 5, 5));
    Pump();
    EXPECT_EQ(a->State(), bsDown);
    display->MoveMouse(At(a, 100, 100));
    Pump();
    EXPECT_EQ(a->State(), bsUp);
    display->Release(win::MouseButton::Left, At(a, 100, 100));
    Pump();
    EXPECT_FALSE(a->Down());
    // Without a group it clicks and comes back up.
    Click(plain, 5, 5);
    EXPECT_FALSE(plain->Down());
    EXPECT_EQ(clicked, (std::vector<TSpeedButton*> { a, b, b, b, plain }));
}

TEST_F(ButtonGlyphTest, BitBtnKindsAreStandardButtons)
{
    auto* ok = Create<TBitBtn>(form);
    ok->SetParent(form);
    ok->SetBounds(10, 10, 75, 25);
    ok->SetKind(bkOK);
    auto* no = Create<TBitBtn>(form);
    no->SetParent(form);
    no->SetBounds(100, 10, 75, 25);
    no->SetKind(bkNo);
    EXPECT_EQ(ok->Caption(), "OK");
    EXPECT_EQ(ok->ModalResult(), mrOk);
    EXPECT_TRUE(ok->Default());
    EXPECT_TRUE(no->Cancel());
    int clicks = 0;
    ok->OnClick = [&](rtl::TObject*) { ++clicks; };
    ShowForm();
    Click(ok, 5, 5);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(form->ModalResult(), mrOk);
    // A double click on the owner-drawn button is two presses, as on any push button.
    display->DoubleClick(At(ok, 5, 5));
    Pump();
    EXPECT_EQ(clicks, 3);
    display->PressKey(win::VK_ESCAPE);
    Pump();
    EXPECT_EQ(form->ModalResult(), mrNo);
}

// Bit buttons (normal, focused, pressed, disabled, glyph above) and speed buttons (up, down,
// flat, flat under the mouse, disabled) with the same tick.
TEST_F(ButtonGlyphTest, GlyphsLookClassic)
{
    const auto tick = Tick();
    const char* captions[] = { "Normal", "Focus", "Pressed", "Disabled", "Top" };
    std::vector<TBitBtn*> bits;
    for (int i = 0; i < 5; ++i) {
        auto* b = Create<TBitBtn>(form);
        b->SetParent(form);
        b->SetBounds(8, 8 + i * 30, 90, i == 4 ? 40 : 26);
        b->SetCaption(captions[i]);
        b->SetGlyph(tick.get());
        bits.push_back(b);
    }
    bits[3]->SetEnabled(false);
    bits[4]->SetLayout(blGlyphTop);
    bits[4]->SetBounds(104, 8, 60, 48);
    const auto strip = Tick(3);
    std::vector<TSpeedButton*> speeds;
    for (int i = 0; i < 5; ++i) {
        auto* s = Speed(104 + (i % 3) * 30, 64 + (i / 3) * 30, 1);
        s->SetGlyph(i == 1 ? strip.get() : tick.get());
        speeds.push_back(s);
    }
    speeds[1]->SetDown(true);
    speeds[2]->SetFlat(true);
    speeds[3]->SetFlat(true);
    speeds[4]->SetEnabled(false);
    ShowForm();
    bits[1]->SetFocus();
    display->MoveMouse(At(speeds[3], 5, 5));
    Pump();
    win::SendMessage(bits[2]->Handle(), win::BM_SETSTATE, 1, 0);
    Pump();
    EXPECT_EQ(speeds[1]->NumGlyphs(), 3);
    EXPECT_GOLDEN(*Crop({ 0, 0, 200, 160 }), "vcl/button-glyphs");
}

} // namespace
