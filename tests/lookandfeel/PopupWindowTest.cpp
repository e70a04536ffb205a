// The pop-up window: where it opens beside its owner on one and on two monitors, its frames and
// borders, fitting its controls again and again, and closing when the activation goes elsewhere.

#include "lookandfeel/cxPopupWindow.h"
#include "platform/classes/ClassFactory.h"
#include "platform/classes/Create.h"
#include "platform/vcl/Panel.h"
#include "platform/win/Input.h"
#include "platform/win/MessageQueue.h"
#include "platform/base/Monitors.h"
#include "tests/lookandfeel/LfWindowFixture.h"

#include <vector>

using namespace lookandfeel;
using namespace lftest;

namespace {

// A form that notes the caption activations it is sent.
class TNcProbe : public vcl::TForm {
    // Records the wParam of every WM_NCACTIVATE before the form handles it normally, so a test can
    // see whether the caption was last drawn active (1) or inactive (0).
    VCL_DECLARE_CLASS(TNcProbe, vcl::TForm)
    using vcl::TForm::TForm;
    std::vector<win::WPARAM> ncActivations;
    void Dispatch(vcl::TMessage& m) override
    {
        if (m.Msg == win::WM_NCACTIVATE)
            ncActivations.push_back(m.WParam);
        vcl::TForm::Dispatch(m);
    }
};

VCL_IMPLEMENT_CLASS(TNcProbe)

using PopupWindowTest = LfWindowTest;

// One placement to check: the popup's direction and alignment, the owner's screen rect, and the
// top-left point expected.
struct PositionCase {
    const char* name;
    TcxPopupDirection direction;
    TcxPopupAlignHorz horz;
    TcxPopupAlignVert vert;
    win::RECT owner; // screen coordinates
    win::POINT expected;
};

// For each case it sets direction, alignments and owner, then asks for the position. Alignment
// must read back unchanged even when the position flipped to the other side.
void CheckPositions(TcxPopupWindow* p, const std::vector<PositionCase>& cases)
{
    for (const PositionCase& c : cases) {
        SCOPED_TRACE(c.name);
        p->SetDirection(c.direction);
        p->SetAlignHorz(c.horz);
        p->SetAlignVert(c.vert);
        p->SetOwnerBounds(c.owner);
        const win::POINT at = p->CalculatePosition();
        EXPECT_EQ(at.x, c.expected.x);
        EXPECT_EQ(at.y, c.expected.y);
        EXPECT_EQ(p->AlignHorz(), c.horz) << "the stored alignment does not flip";
        EXPECT_EQ(p->AlignVert(), c.vert);
    }
}

// A 100 x 80 pop-up (400 high where it says so) on a 1024 x 768 screen, work area 0..738 high.
TEST_F(PopupWindowTest, OpensBesideItsOwnerAndFlipsOnceToTheSideWithMoreRoom)
{
    // Worked cases: owner bottom 720 plus 80 would pass 738, so the popup goes above at 700 - 80 =
    // 620. Owner left 980 plus 100 would pass 1024, so x is clamped to 924. Right edges aligned at
    // 1000 give 900. Beside on the right, 1000 + 100 passes 1024, so it flips left to 950 - 100 =
    // 850.
    vcl::TOwned<TcxPopupWindow> p(vcl::Create<TcxPopupWindow>());
    p->SetBounds(0, 0, 100, 80);
    CheckPositions(p.get(),
        {
            { "below, left edges aligned", pdVertical, pahLeft, pavBottom, { 100, 100, 200, 120 }, { 100, 120 } },
            { "near the bottom: above, more room there", pdVertical, pahLeft, pavBottom,
                { 100, 700, 200, 720 }, { 100, 620 } },
            { "above near the top: below, less room above", pdVertical, pahLeft, pavTop, { 100, 10, 200, 30 },
                { 100, 30 } },
            { "right edges aligned", pdVertical, pahRight, pavBottom, { 950, 100, 1000, 120 }, { 900, 120 } },
            { "clamped at the right edge", pdVertical, pahLeft, pavBottom, { 980, 100, 1020, 120 },
                { 924, 120 } },
            { "beside, right: flips left, more room there", pdHorizontal, pahRight, pavTop,
                { 950, 100, 1000, 120 }, { 850, 100 } },
            { "beside, left near the left edge: flips right", pdHorizontal, pahLeft, pavTop,
                { 10, 100, 60, 120 }, { 60, 100 } },
            { "beside, bottom edges aligned, clamped up", pdHorizontal, pahRight, pavBottom,
                { 100, 10, 200, 30 }, { 200, 0 } },
            { "centred horizontally and clamped, beside", pdHorizontal, pahCenter, pavTop, { 0, 100, 40, 120 },
                { 0, 100 } },
            { "centred vertically and clamped, below", pdVertical, pahLeft, pavCenter, { 100, 0, 200, 20 },
                { 100, 0 } },
            { "centred on the owner", pdVertical, pahCenter, pavCenter, { 400, 300, 501, 341 }, { 400, 280 } },
        });
    // Too tall for either side: it stays below, not clamped.
    p->SetBounds(0, 0, 100, 400);
    // The owner bottom is 360. Below, 738 - 360 = 378 pixels are free; above, 340. It stays below
    // at 360 although 400 pixels overrun the work area.
    CheckPositions(p.get(),
        { { "more room below: stays below, unclamped", pdVertical, pahLeft, pavBottom, { 100, 340, 200, 360 },
            { 100, 360 } } });
}

TEST_F(PopupWindowTest, OnTwoMonitorsTheWorkAreaIsTheOneUnderThePosition)
{
    // The second monitor's work area is 1024..1824 across and 40..600 down. Above at 560 - 80 =
    // 480; clamped right at 1824 - 100 = 1724; pushed down to its top at 40. An owner that starts
    // on the primary is judged by the primary's area: flipped to 800, or clamped to 924.
    win::SetMonitors({ { { 0, 0, 1024, 768 }, { 0, 0, 1024, 738 } },
        { { 1024, 0, 1824, 600 }, { 1024, 40, 1824, 600 } } });
    vcl::TOwned<TcxPopupWindow> p(vcl::Create<TcxPopupWindow>());
    p->SetBounds(0, 0, 100, 80);
    CheckPositions(p.get(),
        {
            { "second monitor, near its bottom: above", pdVertical, pahLeft, pavBottom,
                { 1100, 560, 1200, 580 }, { 1100, 480 } },
            { "second monitor, clamped at its right edge", pdVertical, pahLeft, pavBottom,
                { 1790, 100, 1820, 120 }, { 1724, 120 } },
            { "second monitor, under its task bar", pdHorizontal, pahRight, pavTop, { 1100, 10, 1200, 30 },
                { 1200, 40 } },
            { "primary's right edge: flips left though the second monitor has room", pdHorizontal, pahRight,
                pavTop, { 900, 100, 1000, 120 }, { 800, 100 } },
            { "starting on the primary: clamped to its right edge", pdVertical, pahLeft, pavBottom,
                { 1000, 100, 1100, 120 }, { 924, 120 } },
        });
}

// The owner form's client origin is (200, 150) as it has no border. The owner rect (10, 20, 60,
// 40) then puts the popup at 200 + 10 = 210 across and 150 + 40 = 190 down, below the owner.
TEST_F(PopupWindowTest, TheOwnerBoundsAreInTheOwnerParentsClientCoordinates)
{
    vcl::TOwned<vcl::TForm> owner(vcl::Create<vcl::TForm>(nullptr, vcl::TCreateNew {}));
    owner->SetBorderStyle(vcl::bsNone);
    owner->SetBounds(200, 150, 300, 200);
    owner->Font()->SetName("Liberation Serif");
    vcl::TOwned<TcxPopupWindow> p(vcl::Create<TcxPopupWindow>());
    p->SetBounds(0, 0, 100, 80);
    p->SetOwnerParent(owner.get());
    p->SetOwnerBounds({ 10, 20, 60, 40 });
    p->Popup();
    EXPECT_EQ(p->Left(), 210);
    EXPECT_EQ(p->Top(), 190);
    EXPECT_EQ(p->Font()->Name(), "Liberation Serif") << "it takes the owner's font";
    EXPECT_TRUE(win::IsWindowVisible(p->Handle()));
    owner.reset();
    EXPECT_EQ(p->OwnerParent(), nullptr) << "a freed owner parent is forgotten";
}

// Size adjustment is off, so the 60 x 40 bounds stay as set. A 3-D frame of 2 plus border space 2
// gives 4 on each side, 8 across and down, and a client rect of {4, 4, 56, 36}.
TEST_F(PopupWindowTest, BordersFramesAndTheClientBounds)
{
    vcl::TOwned<TcxPopupWindow> p(vcl::Create<TcxPopupWindow>());
    p->SetAdjustSize(false);
    p->SetBounds(100, 100, 60, 40);
    p->SetBorderStyle(pbs3D);
    p->SetBorderSpace(2);
    for (TcxBorder b : { bLeft, bTop, bRight, bBottom })
        EXPECT_EQ(p->GetBorderWidth(b), 4);
    EXPECT_EQ(p->GetNCWidth(), 8);
    EXPECT_EQ(p->GetNCHeight(), 8);
    EXPECT_EQ(p->GetClientBounds(), (win::RECT { 4, 4, 56, 36 }));

    // The frame's corner pixels on the screen, style by style.
    using vcl::TColor;
    struct Case {
        TcxPopupBorderStyle style;
        int width;
        TColor outerTopLeft, outerBottomRight, innerTopLeft, innerBottomRight;
    };
    const TColor face = vcl::clBtnFace;
    const Case cases[] = {
        { pbsNone, 0, face, face, face, face },
        { pbsUltraFlat, 1, vcl::clWindowFrame, vcl::clWindowFrame, face, face },
        { pbsFlat, 1, vcl::clBtnHighlight, vcl::clBtnShadow, face, face },
        { pbs3D, 2, vcl::cl3DLight, vcl::cl3DDkShadow, vcl::clBtnHighlight, vcl::clBtnShadow },
    };
    // With no border space the frame lies on the window's edge. (100, 100) and (159, 139) are then
    // the outer corners of the 60 x 40 window, and the points one pixel in are the inner ones.
    p->SetBorderSpace(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "style " << c.style);
        p->SetBorderStyle(c.style);
        EXPECT_EQ(p->GetFrameWidth(bLeft), c.width);
        p->Show();
        p->Invalidate();
        // Processes the pending paint messages, so the screen shows the new frame before it is
        // read.
        Pump();
        EXPECT_EQ(ScreenAt(100, 100), vcl::ColorToRGB(c.outerTopLeft));
        EXPECT_EQ(ScreenAt(159, 139), vcl::ColorToRGB(c.outerBottomRight));
        EXPECT_EQ(ScreenAt(101, 101), vcl::ColorToRGB(c.innerTopLeft));
        EXPECT_EQ(ScreenAt(158, 138), vcl::ColorToRGB(c.innerBottomRight));
        EXPECT_EQ(ScreenAt(130, 120), vcl::ColorToRGB(face));
    }
}

// Two identical popups are built, one shown once and one shown and closed ten times. Both must end
// up the same size, with their controls in the same places.
TEST_F(PopupWindowTest, APopupShownTenTimesIsLaidOutAsOneShownOnce)
{
    auto make = [] {
        vcl::TOwned<TcxPopupWindow> p(vcl::Create<TcxPopupWindow>());
        p->SetBorderStyle(pbs3D);
        auto* panel = vcl::Create<vcl::TPanel>(p.get());
        panel->SetParent(p.get());
        panel->SetBounds(0, 0, 50, 30);
        auto* second = vcl::Create<vcl::TPanel>(p.get());
        second->SetParent(p.get());
        second->SetBounds(10, 30, 20, 10);
        p->SetOwnerBounds({ 100, 100, 200, 120 });
        return p;
    };
    vcl::TOwned<TcxPopupWindow> once = make(), often = make();
    once->Popup();
    for (int i = 0; i < 10; ++i) {
        often->Popup();
        often->CloseUp();
    }
    for (TcxPopupWindow* p : { once.get(), often.get() }) {
        // The 3-D frame is 2 on each side: 50 + 4 = 54 wide, and the lower panel's bottom 40 + 4 =
        // 44 high, with every control moved by (2, 2).
        EXPECT_EQ(p->Width(), 54);
        EXPECT_EQ(p->Height(), 44);
        EXPECT_EQ(p->Controls(0)->BoundsRect(), (win::RECT { 2, 2, 52, 32 }));
        EXPECT_EQ(p->Controls(1)->BoundsRect(), (win::RECT { 12, 32, 32, 42 }));
    }
    // Changing the border moves the controls back first, once however often it is changed.
    often->SetBorderStyle(pbsFlat);
    often->SetBorderSpace(3);
    EXPECT_EQ(often->Controls(0)->BoundsRect(), (win::RECT { 0, 0, 50, 30 }));
    often->Popup();
    EXPECT_EQ(often->Controls(0)->BoundsRect(), (win::RECT { 4, 4, 54, 34 }));
    EXPECT_EQ(often->Width(), 58);
}

// Shows an application form, pops up over it, and checks how each way of moving the activation
// away closes the popup.
TEST_F(PopupWindowTest, ClosesWhenTheActivationOrTheProgramGoesElsewhere)
{
    TNcProbe* main = nullptr;
    vcl::Application()->CreateForm(main);
    main->SetBounds(50, 50, 400, 300);
    main->Show();
    Pump();
    ASSERT_EQ(win::GetActiveWindow(), main->Handle());

    vcl::TOwned<TcxPopupWindow> p(vcl::Create<TcxPopupWindow>());
    p->SetBounds(0, 0, 100, 80);
    p->SetOwnerBounds({ 100, 100, 200, 120 });
    main->ncActivations.clear();
    p->Popup();
    Pump();
    ASSERT_EQ(win::GetActiveWindow(), p->Handle());
    // The popup remembers the window that was active before it took the activation.
    EXPECT_EQ(p->PrevActiveWindow(), main->Handle());
    ASSERT_FALSE(main->ncActivations.empty());
    EXPECT_EQ(main->ncActivations.back(), 1u) << "the owner's caption keeps looking active";

    win::SetActiveWindow(main->Handle());
    Pump();
    EXPECT_FALSE(win::IsWindowVisible(p->Handle())) << "closed when another window of ours is activated";

    p->Popup();
    Pump();
    main->ncActivations.clear();
    // Sends the popup a deactivate-app message directly, standing for the program losing
    // activation.
    win::SendMessage(p->Handle(), win::WM_ACTIVATEAPP, win::FALSE, 0);
    EXPECT_FALSE(win::IsWindowVisible(p->Handle())) << "closed when the program is deactivated";
    ASSERT_FALSE(main->ncActivations.empty());
    // (Sent by hand, the message leaves the program active, so the main form takes the
    // activation back once the pop-up has gone.)
    EXPECT_EQ(main->ncActivations.front(), 0u) << "the owner's caption looks inactive again";
}

} // namespace
