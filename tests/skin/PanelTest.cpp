/*
 * Tests the skin group box, image panel, collapsible panel and image button on the fixture's form.
 * The tests check layout, style hand-down, sampled pixels and golden images. Every control comes
 * from Make, which creates it against the form, gives it a parent and sets its bounds from a
 * rectangle. ShowForm must run before Pixels or a golden image reads the handles. Collapsing is
 * checked through a subclass that logs each resize and tries to reverse the motion while it runs,
 * so one test sees both the steps and that mid-motion clicks are ignored.
 */
#include "skin/SUIButton.h"
#include "skin/SUIGroupBox.h"
#include "skin/SUIImagePanel.h"

#include "platform/base/Clock.h"
#include "platform/rtl/Exceptions.h"
#include "platform/vcl/Bitmap.h"
#include "platform/vcl/Label.h"
#include "platform/vcl/Picture.h"
#include "platform/win/Input.h"
#include "tests/platform/vcl/CommonControlFixture.h"
#include "tests/support/golden/Golden.h"

#include <string>
#include <vector>

namespace {

using namespace skin;
using vcltest::ColorAt;

class SkinPanelTest : public vcltest::CommonControlTest {
protected:
    // Turns a left, top, right, bottom rectangle into the left, top, width and height that
    // SetBounds takes, so { 10, 10, 210, 130 } gives a 200 by 120 control at 10,10. The control is
    // always created against the form, whatever parent it is then given.
    template<class T> T* Make(vcl::TWinControl* parent, const win::RECT& r)
    {
        auto* c = vcl::Create<T>(form);
        c->SetParent(parent);
        c->SetBounds(r.left, r.top, r.right - r.left, r.bottom - r.top);
        return c;
    }
};

TEST_F(SkinPanelTest, GroupBoxInsetsItsChildrenByTheFontHeight)
{
    auto* box = Make<TsuiGroupBox>(form, { 10, 10, 210, 130 });
    box->Font()->SetHeight(-11);
    auto* inside = Make<vcl::TPanel>(box, { 0, 0, 10, 10 });
    inside->SetAlign(vcl::alClient);
    // In the 200 by 120 box, a client-aligned child spans 3 to 197 across and 16 to 117 down,
    // inside the rectangle GetClient reports, which starts higher at 11.
    EXPECT_EQ(inside->BoundsRect(), (win::RECT { 3, 16, 197, 117 }));
    EXPECT_EQ(box->GetClient(), (win::RECT { 3, 11, 198, 118 }));
    // With no group caption set, Caption is expected to read a single space.
    EXPECT_EQ(box->Caption(), " ");
}

TEST_F(SkinPanelTest, GroupBoxHandsItsStyleToSkinnedChildrenOnly)
{
    auto* box = Make<TsuiGroupBox>(form, { 10, 10, 210, 130 });
    auto* button = Make<TsuiButton>(box, { 10, 30, 90, 57 });
    auto* plain = Make<vcl::TPanel>(box, { 100, 30, 150, 57 });
    // The style reaches the skinned button inside the box, while the plain panel keeps clBtnFace
    // under either style; under MacOS the button also turns transparent.
    box->SetUIStyle(WinXP);
    EXPECT_EQ(button->UIStyle(), WinXP);
    EXPECT_EQ(box->BorderColor(), 0x686868);
    EXPECT_EQ(box->Font()->Color(), 0xCF4602);
    box->SetUIStyle(MacOS);
    EXPECT_EQ(button->UIStyle(), MacOS);
    EXPECT_TRUE(button->Transparent());
    EXPECT_EQ(plain->Color(), vcl::clBtnFace);
}

TEST_F(SkinPanelTest, GroupBoxFrameWithAndWithoutCaption)
{
    // A white form makes the frame colour stand apart from the background in the sampled pixels.
    form->SetColor(vcl::clWhite);
    auto* empty = Make<TsuiGroupBox>(form, { 10, 10, 110, 60 });
    empty->Font()->SetHeight(-11);
    empty->SetUIStyle(WinXP);
    auto* titled = Make<TsuiGroupBox>(form, { 120, 10, 260, 60 });
    titled->Font()->SetHeight(-11);
    titled->SetUIStyle(WinXP);
    titled->SetGroupCaption("Unit");
    ShowForm();
    auto pixels = Pixels(empty->Handle());
    // The top line at half the font height plus one, closed.
    for (int x = 0; x < 100; ++x)
        EXPECT_EQ(ColorAt(*pixels, x, 6), 0x686868u) << x;
    // The left edge on the last row and the right edge halfway down have the frame colour too, so
    // the 100 by 50 frame is drawn on every side.
    EXPECT_EQ(ColorAt(*pixels, 0, 49), 0x686868u);
    EXPECT_EQ(ColorAt(*pixels, 99, 30), 0x686868u);
    pixels = Pixels(titled->Handle());
    // On the 140-wide titled box, the line is present at x 1 and again at x 139, the last column,
    // on either side of the caption gap.
    EXPECT_EQ(ColorAt(*pixels, 1, 6), 0x686868u);
    EXPECT_NE(ColorAt(*pixels, 3, 6), 0x686868u); // the gap for the caption
    EXPECT_EQ(ColorAt(*pixels, 139, 6), 0x686868u);
}

TEST_F(SkinPanelTest, ImagePanelAutoSizeFollowsOnlyTheFreeSides)
{
    vcl::TBitmap b;
    b.SetSize(40, 25);
    vcl::TPicture picture;
    picture.SetBitmap(&b);
    auto* top = Make<TsuiImagePanel>(form, { 0, 0, 100, 100 });
    top->SetAlign(vcl::alTop);
    top->SetAutoSize(true);
    top->SetPicture(&picture);
    // Aligned to the top, only the height follows the 40 by 25 picture; the width stays tied to
    // the form's client width.
    EXPECT_EQ(top->Height(), 25);
    EXPECT_EQ(top->Width(), form->ClientWidth());
    auto* free = Make<TsuiImagePanel>(form, { 0, 100, 100, 200 });
    free->SetAutoSize(true);
    free->SetPicture(&picture);
    // With no alignment, both sides are free, so the panel takes the picture's full 40 by 25.
    EXPECT_EQ(free->Width(), 40);
    EXPECT_EQ(free->Height(), 25);
}

// A picture drawn unscaled and smaller than the panel: the panel's colour shows around it.
TEST_F(SkinPanelTest, ImagePanelShowsItsColourBesideASmallPicture)
{
    vcl::TBitmap b;
    b.SetSize(10, 8);
    b.Canvas()->Brush()->SetColor(0x0000FF);
    b.Canvas()->FillRect({ 0, 0, 10, 8 });
    vcl::TPicture picture;
    picture.SetBitmap(&b);
    auto* panel = Make<TsuiImagePanel>(form, { 10, 10, 70, 50 });
    panel->SetColor(0x00C000);
    panel->SetPicture(&picture);
    ShowForm();
    const auto pixels = Pixels(panel->Handle());
    // The 10 by 8 picture sits at the top-left: (5,4) is inside it, while (30,4) to its right,
    // (5,30) below it and (59,39), the panel's last pixel of 60 by 40, show the panel colour.
    EXPECT_EQ(ColorAt(*pixels, 5, 4), 0x0000FFu);
    EXPECT_EQ(ColorAt(*pixels, 30, 4), 0x00C000u);
    EXPECT_EQ(ColorAt(*pixels, 5, 30), 0x00C000u);
    EXPECT_EQ(ColorAt(*pixels, 59, 39), 0x00C000u);
}

// Image panels drawing a small picture plainly, stretched and tiled, with their captions; and a
// collapsible panel in WinXP, expanded and collapsed.
TEST_F(SkinPanelTest, PanelsGolden)
{
    form->SetColor(0xEFEBDE);
    vcl::TBitmap b;
    b.SetSize(12, 10);
    b.Canvas()->Brush()->SetColor(0xD08040);
    b.Canvas()->FillRect({ 0, 0, 12, 10 });
    b.Canvas()->Brush()->SetColor(0x40C0F0);
    b.Canvas()->FillRect({ 3, 2, 9, 8 });
    vcl::TPicture picture;
    picture.SetBitmap(&b);
    const TsuiDrawStyle styles[] = { suiNormal, suiStretch, suiTile };
    const char* captions[] = { "Normal", "Stretch", "Tile" };
    for (int i = 0; i < 3; ++i) {
        // Three 64 by 44 panels 70 pixels apart, one per draw style; only the first has its
        // caption right-justified, the others centred.
        auto* panel = Make<TsuiImagePanel>(form, { 4 + i * 70, 4, 68 + i * 70, 48 });
        panel->SetColor(0xFFFFFF);
        panel->SetPicture(&picture);
        panel->SetDrawStyle(styles[i]);
        panel->SetCaption(captions[i]);
        panel->SetAlignment(i == 0 ? vcl::taRightJustify : vcl::taCenter);
    }
    for (int i = 0; i < 2; ++i) {
        // Two 100 by 80 WinXP panels 110 apart, each with a top-aligned label; the second is
        // pushed before the form is shown, so it is pictured collapsed.
        auto* panel = Make<TsuiPanel>(form, { 4 + i * 110, 56, 104 + i * 110, 136 });
        panel->SetUIStyle(WinXP);
        panel->SetCaption(i == 0 ? "Expanded" : "Collapsed");
        auto* label = Make<vcl::TLabel>(panel, { 0, 0, 60, 14 });
        label->SetCaption("Inside");
        label->SetAlign(vcl::alTop);
        if (i == 1)
            panel->Push();
    }
    ShowForm();
    // The crop of 218 by 140 covers the last image panel ending at 208 and the second collapsible
    // panel ending at 214 across and 136 down.
    EXPECT_GOLDEN(*Crop({ 0, 0, 218, 140 }), "skin/panels");
}

// A panel that tries to collapse or expand again while it moves, as a second click would.
class TRestlessPanel : public TsuiPanel {
public:
    using TsuiPanel::TsuiPanel;
    // Resizes that came while Animating was true, each of which tried to reverse the motion.
    int interruptions = 0;
    // The height after every resize, in order, for the test to compare with the expected steps.
    std::vector<int> heights;

protected:
    // Logs the height, and while the panel is still moving toggles its state and pushes again, as
    // quick extra clicks would; the test expects neither call to change the outcome.
    void Resize() override
    {
        TsuiPanel::Resize();
        heights.push_back(Height());
        if (Animating()) {
            ++interruptions;
            Pushed() ? Pop() : Push();
            Push();
        }
    }
};

TEST_F(SkinPanelTest, CollapsiblePanelMovesInStepsAndIgnoresClicksMeanwhile)
{
    auto* panel = Make<TRestlessPanel>(form, { 10, 10, 210, 110 });
    panel->SetUIStyle(WinXP);
    int pushes = 0, pops = 0;
    panel->OnPush = [&](rtl::TObject*) { ++pushes; };
    panel->OnPop = [&](rtl::TObject*) { ++pops; };
    ShowForm();
    const int bar = panel->BarHeight();
    // The bar height is the collapsed height, and the step list below ends at it.
    ASSERT_EQ(bar, 21);

    panel->heights.clear();
    panel->Push();
    EXPECT_EQ(panel->Height(), bar);
    EXPECT_TRUE(panel->Pushed());
    EXPECT_EQ(pushes, 1);
    EXPECT_GT(panel->interruptions, 0);
    // From 100 the height drops by 15 per step, giving 85, 70, 55, 40 and 25; the last step stops
    // at the 21-pixel bar instead of going to 10.
    EXPECT_EQ(panel->heights, (std::vector<int> { 85, 70, 55, 40, 25, 21 }));
    // The height from before the collapse is remembered as the expanded height.
    EXPECT_EQ(panel->ExpandedHeight(), 100);

    // A new height while collapsed is kept for the next expand.
    panel->SetExpandedHeight(130);
    EXPECT_EQ(panel->Height(), bar);
    panel->interruptions = 0;
    // Expanding goes to the 130 set while collapsed, and each event fires once, despite the
    // reversals the subclass tries.
    panel->Pop();
    EXPECT_EQ(panel->Height(), 130);
    EXPECT_FALSE(panel->Pushed());
    EXPECT_EQ(pops, 1);
    EXPECT_EQ(pushes, 1);

    panel->SetAlign(vcl::alLeft);
    // Once aligned left, pushing throws EInvalidOperation and leaves the panel expanded.
    EXPECT_THROW(panel->Push(), rtl::EInvalidOperation);
    EXPECT_FALSE(panel->Pushed());
}

TEST_F(SkinPanelTest, CollapseButtonInTheBarCollapsesAndExpands)
{
    auto* panel = Make<TsuiPanel>(form, { 10, 10, 210, 110 });
    panel->SetUIStyle(WinXP);
    panel->SetCaption("Settings");
    ShowForm();
    // The button: one 16-pixel frame ending 4 pixels inside the bar's right end.
    Click(panel, 200 - 1 - 4 - 8, 10);
    EXPECT_TRUE(panel->Pushed());
    // A second click on the same spot expands the panel again.
    Click(panel, 200 - 1 - 4 - 8, 10);
    EXPECT_FALSE(panel->Pushed());
    Click(panel, 100, 10); // elsewhere in the bar
    EXPECT_FALSE(panel->Pushed());
}

// The program's own look: WinXP buttons, the group selector buttons with their pictures and
// the connect dialog's group boxes.
TEST_F(SkinPanelTest, ProgramLookInWinXP)
{
    // The pressed button's repeat timer would take the press back (the pointer is elsewhere)
    // whenever a busy machine lets it run before the picture is taken.
    win::UseVirtualClock(1000);
    // The WinXP theme's form background is shared by the form and both buttons, so they blend in
    // the golden image.
    const vcl::TColor background = GetInsideThemeColor(WinXP, SUI_THEME_FORM_BACKGROUND_COLOR);
    form->SetColor(background);
    form->SetBounds(0, 0, 450, 200);
    vcl::TPicture normal, down;
    normal.LoadFromFile(std::string(TAV_SOURCE_DIR) + "/resources/images/group_normal.bmp");
    down.LoadFromFile(std::string(TAV_SOURCE_DIR) + "/resources/images/group_down.bmp");
    const char* groups[] = { "General", "Alarms", "Outputs" };
    TsuiImageButton* chosen = nullptr;
    for (int i = 0; i < 3; ++i) {
        // Each selector is sized to the normal picture and placed 40 pixels below the previous
        // one.
        auto* g = Make<TsuiImageButton>(
            form, { 10, 10 + i * 40, 10 + normal.Width(), 10 + i * 40 + normal.Height() });
        g->SetPicNormal(&normal);
        g->SetPicMouseDown(&down);
        g->SetCaption(groups[i]);
        // The middle selector, Alarms, is the one pressed before the picture is taken.
        if (i == 1)
            chosen = g;
    }
    for (int i = 0; i < 2; ++i) {
        auto* box = Make<TsuiGroupBox>(form, { 225, 10 + i * 80, 440, 80 + i * 80 });
        box->SetUIStyle(WinXP);
        box->SetGroupCaption(i == 0 ? "Unit 1" : "Unit 2");
        // Only the first box is enabled, so the picture covers the disabled look as well.
        box->SetEnabled(i == 0);
        auto* label = Make<vcl::TLabel>(box, { 12, 24, 190, 40 });
        label->SetCaption(i == 0 ? "Port index" : "Not connected");
        // Transparent labels let each box's own background show behind the text.
        label->SetTransparent(true);
    }
    auto* ok = Make<TsuiButton>(form, { 225, 165, 305, 192 });
    ok->SetUIStyle(WinXP);
    ok->SetCaption("OK");
    ok->SetColor(background);
    auto* exitButton = Make<TsuiButton>(form, { 315, 165, 395, 192 });
    exitButton->SetUIStyle(WinXP);
    exitButton->SetCaption("Exit");
    exitButton->SetColor(background);
    ShowForm();
    // The selector is held down while OK keeps the focus: a press that took the focus would end
    // when OK took it back.
    chosen->SetTabStop(false);
    ok->SetFocus();
    // The press at (3,3) goes straight to the selector; releasing capture then leaves it down with
    // no matching release, and Pump lets the paints run before the form is captured.
    chosen->Perform(win::WM_LBUTTONDOWN, 0, win::PointToLParam(3, 3));
    win::ReleaseCapture();
    Pump();
    EXPECT_GOLDEN(*Pixels(form->Handle()), "skin/program-winxp");
}

} // namespace
