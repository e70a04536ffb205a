// Drag windows: the translucent drag image that lets the mouse through, the size frame's band
// along a rectangle and along an L-shaped region, the drop arrow keyed or cut out in its four
// places, and a sheet of them all as the screen shows them.

#include "lookandfeel/cxDragAndDropArrow.h"
#include "lookandfeel/cxDragImage.h"
#include "lookandfeel/cxHintWindow.h"
#include "lookandfeel/cxSizeFrame.h"
#include "platform/gdi/GdiObject.h"
#include "platform/gdi/Regions.h"
#include "platform/classes/ClassFactory.h"
#include "platform/classes/Create.h"
#include "platform/vcl/Label.h"
#include "platform/vcl/Panel.h"
#include "platform/win/DisplayInput.h"
#include "platform/win/Input.h"
#include "platform/win/Layered.h"
#include "platform/win/Messages.h"
#include "platform/base/SystemParameters.h"
#include "platform/base/WindowStyles.h"
#include "tests/lookandfeel/LfWindowFixture.h"
#include "tests/support/golden/Golden.h"

#include <string>
#include <utility>
#include <vector>

using namespace lookandfeel;
using namespace lftest;

namespace {

// A plain form that notes the mouse presses it gets.
class TPressProbe : public vcl::TForm {
    VCL_DECLARE_CLASS(TPressProbe, vcl::TForm)
    explicit TPressProbe(vcl::TComponent* owner)
        : vcl::TForm(owner, vcl::TCreateNew {})
    {
        SetBorderStyle(vcl::bsNone);
    }
    // Counts only button-down messages, so one full click adds exactly 1.
    int presses = 0;
    void Dispatch(vcl::TMessage& m) override
    {
        if (m.Msg == win::WM_LBUTTONDOWN)
            ++presses;
        // The message still goes through the form's own handling after it is counted.
        vcl::TForm::Dispatch(m);
    }
};

VCL_IMPLEMENT_CLASS(TPressProbe)

// The window's region, or null when it has none.
std::unique_ptr<TcxRegion> WindowRegion(win::HWND hwnd)
{
    // GetWindowRgn copies the window's region into this new region's handle and returns ERROR when
    // the window has none. The null result that follows is what the keyed arrow check compares
    // against.
    auto r = std::make_unique<TcxRegion>();
    if (win::GetWindowRgn(hwnd, r->Handle()) == win::ERROR)
        return nullptr;
    return r;
}

// The union of the rectangles.
std::unique_ptr<TcxRegion> Rects(std::initializer_list<win::RECT> rects)
{
    auto r = std::make_unique<TcxRegion>();
    // Starting from an empty region, each rectangle is added, so overlapping rectangles such as
    // the two arms of an L merge into one outline.
    for (const win::RECT& x : rects)
        r->Combine(std::make_unique<TcxRegion>(x), roAdd);
    return r;
}

std::unique_ptr<TcxRegion> Minus(std::unique_ptr<TcxRegion> a, std::unique_ptr<TcxRegion> b)
{
    // b is consumed and a is changed in place. A 60 x 40 box minus its 4-pixel inset leaves a band
    // 4 wide.
    a->Combine(std::move(b), roSubtract);
    return a;
}

void ExpectSameRegion(const TcxRegion* actual, const TcxRegion* expected)
{
    // A null region stops this helper only, and the test goes on to its next check.
    ASSERT_TRUE(actual);
    EXPECT_TRUE(actual->IsEqual(expected)) << "bounds " << actual->GetBoundsRect().left << ","
                                           << actual->GetBoundsRect().top << ","
                                           << actual->GetBoundsRect().right << ","
                                           << actual->GetBoundsRect().bottom;
}

class DragWindowsTest : public LfWindowTest {
protected:
    DragWindowsTest()
        : LfWindowTest({ 360, 220 })
    {
    }
    void SetUp() override
    {
        LfWindowTest::SetUp();
        // Creates a TPressProbe owned by the application and stores it in main_.
        vcl::Application()->CreateForm(main_);
        main_->SetBounds(0, 0, 360, 220);
        main_->SetColor(vcl::clBlue);
        main_->Show();
        // Lets the blue form reach the screen before any test reads pixels or sends input.
        Pump();
    }
    TPressProbe* main_ = nullptr;
};

TEST_F(DragWindowsTest, ADragImageIsTranslucentAndLetsTheMouseThrough)
{
    vcl::TOwned<TcxDragImage> image(vcl::Create<TcxDragImage>());
    EXPECT_TRUE(image->GetAlphaBlended());
    // The hot spot is the mouse point relative to the image rectangle: (15 - 10, 20 - 10) = (5,
    // 10).
    image->Init({ 10, 10, 50, 30 }, { 15, 20 });
    EXPECT_EQ(image->HotSpot().x, 5);
    EXPECT_EQ(image->HotSpot().y, 10);
    image->ImageCanvas()->FillRect(cxRect(0, 0, 40, 20), vcl::clRed);
    // MoveTo puts the hot spot under the point, so the 40 x 20 window starts at (105 - 5, 60 - 10)
    // = (100, 50).
    image->MoveTo({ 105, 60 });
    EXPECT_EQ(image->BoundsRect(), (win::RECT { 100, 50, 140, 70 }));
    EXPECT_EQ(image->Image()->Width(), 40) << "the image follows the window's size";
    EXPECT_FALSE(image->GetVisible());
    image->Show();
    Pump();
    EXPECT_TRUE(image->GetVisible());

    win::COLORREF key = 0;
    win::BYTE alpha = 0;
    win::DWORD flags = 0;
    ASSERT_TRUE(win::GetLayeredWindowAttributes(image->Handle(), &key, &alpha, &flags));
    EXPECT_EQ(alpha, 180);
    EXPECT_EQ(flags, win::LWA_ALPHA);
    EXPECT_EQ(win::GetWindow(image->Handle(), win::GW_OWNER), main_->Handle());
    EXPECT_TRUE(win::GetClassLongPtr(image->Handle(), win::GCL_STYLE) & win::CS_SAVEBITS);
    EXPECT_EQ(win::GetActiveWindow(), main_->Handle()) << "shown without taking the activation";
    // Red at 180 over blue.
    EXPECT_EQ(ScreenAt(120, 60), win::RGB(180, 0, 75));

    // A real press and release at the image's middle. Because the layered image passes the mouse
    // through, main_ must count one press.
    win::InputMouseButton(win::MouseButton::Left, true, { 120, 60 });
    win::InputMouseButton(win::MouseButton::Left, false, { 120, 60 });
    Pump();
    EXPECT_EQ(main_->presses, 1) << "the press went to the window below";

    image->SetVisible(false);
    EXPECT_FALSE(win::IsWindowVisible(image->Handle()));
    EXPECT_EQ(ScreenAt(120, 60), win::RGB(0, 0, 255));
}

TEST_F(DragWindowsTest, WithoutLayeredWindowsTheDragImageIsOpaque)
{
    // The controls are finalized and initialized again so they detect the missing export afresh
    // when they start.
    cxControlsFinalize();
    win::SetExportAvailable("user32", "SetLayeredWindowAttributes", false);
    cxControlsInitialize();
    vcl::TOwned<TcxDragImage> image(vcl::Create<TcxDragImage>());
    image->Init({ 0, 0, 40, 20 }, { 0, 0 });
    image->MoveTo({ 100, 50 });
    image->Show();
    EXPECT_FALSE(image->GetAlphaBlended());
    EXPECT_FALSE(win::GetWindowLong(image->Handle(), win::GWL_EXSTYLE) & win::WS_EX_LAYERED);
    // Created asking for transparency, but without layered windows it must still report false.
    vcl::TOwned<TcxDragAndDropArrow> arrow(vcl::Create<TcxDragAndDropArrow>(true));
    EXPECT_FALSE(arrow->GetTransparent()) << "no colour keys either: the arrow is cut out";
}

TEST_F(DragWindowsTest, TheSizeFrameIsABandAlongTheOutline)
{
    vcl::TOwned<TcxSizeFrame> frame(vcl::Create<TcxSizeFrame>(4));
    frame->HandleNeeded();
    // The window takes the rectangle as its bounds and a 4-pixel band as its region: the 60 x 40
    // box minus (4, 4, 56, 36).
    frame->DrawSizeFrame({ 100, 100, 160, 140 });
    EXPECT_EQ(frame->BoundsRect(), (win::RECT { 100, 100, 160, 140 }));
    const auto box = Minus(Rects({ { 0, 0, 60, 40 } }), Rects({ { 4, 4, 56, 36 } }));
    ExpectSameRegion(WindowRegion(frame->Handle()).get(), box.get());

    // Too small for the band: the window keeps the region it had.
    frame->DrawSizeFrame({ 100, 100, 108, 120 });
    // An 8-wide rectangle leaves no inside once a 4-pixel band is taken from each side, so the old
    // region stays.
    ExpectSameRegion(WindowRegion(frame->Handle()).get(), box.get());

    // An L-shaped region: the band follows the inner corner too; the caller keeps its region.
    const auto ell = Rects({ { 0, 0, 60, 20 }, { 0, 0, 20, 50 } });
    // The region is in window coordinates, and each arm is shrunk by 4 to form the band's inner
    // edge.
    frame->DrawSizeFrame({ 200, 100, 260, 150 }, ell.get());
    const auto band = Minus(Rects({ { 0, 0, 60, 20 }, { 0, 0, 20, 50 } }),
        Rects({ { 4, 4, 56, 16 }, { 4, 4, 16, 46 } }));
    ExpectSameRegion(WindowRegion(frame->Handle()).get(), band.get());
    ExpectSameRegion(frame->FrameRegion(), band.get());
    // The frame must work from a copy: the caller's L is still whole after the call.
    EXPECT_FALSE(ell->GetIsEmpty());

    // Moved and drawn again and again, the frame neither leaks nor wears its band away.
    frame->MoveTo({ 0, 0 });
    // Counts live GDI objects before ten thousand moves. An unchanged count afterwards shows no
    // region or brush was left behind.
    const size_t objects = gdi::ObjectTable::Count();
    for (int i = 0; i < 10000; ++i)
        frame->MoveTo({ i % 100, i % 50 });
    EXPECT_EQ(gdi::ObjectTable::Count(), objects);
    ExpectSameRegion(WindowRegion(frame->Handle()).get(), band.get());

    // The checker brush paints it.
    frame->Show();
    Pump();
    const win::POINT at { frame->Left(), frame->Top() };
    // A checker shows as horizontal neighbours that differ and diagonal neighbours that match. The
    // hollow at (10, 10) shows main_'s blue.
    EXPECT_NE(ScreenAt(at.x, at.y), ScreenAt(at.x + 1, at.y));
    EXPECT_EQ(ScreenAt(at.x, at.y), ScreenAt(at.x + 1, at.y + 1));
    EXPECT_EQ(ScreenAt(at.x + 10, at.y + 10), win::RGB(0, 0, 255)) << "the inside is not the frame's";
}

TEST_F(DragWindowsTest, TheArrowIsKeyedOrCutOutInEachPlace)
{
    const win::RECT area { 100, 80, 200, 140 };
    const win::RECT client { 0, 0, 360, 220 };
    for (bool transparent : { true, false }) {
        for (TcxArrowPlace place : { apLeft, apTop, apRight, apBottom }) {
            SCOPED_TRACE(testing::Message() << (transparent ? "keyed" : "cut out") << ", place " << place);
            vcl::TOwned<TcxDragAndDropArrow> arrow(vcl::Create<TcxDragAndDropArrow>(transparent));
            EXPECT_EQ(arrow->GetTransparent(), transparent);
            arrow->Init(main_, area, client, place);
            // The expected place comes from the same helper the arrow uses, so this checks that
            // the window follows it.
            const win::RECT bounds = GetDragAndDropArrowBounds(area, client, place);
            EXPECT_EQ(arrow->BoundsRect(), bounds);
            arrow->Show();
            Pump();
            const win::RECT local { 0, 0, bounds.right - bounds.left, bounds.bottom - bounds.top };
            // The outline is built in window coordinates with the helper's own 7 points, and the
            // same region serves for both the cut-out check and the pixel check.
            const auto points = GetDragAndDropArrowPoints(local, place, true);
            TcxRegion shape(win::CreatePolygonRgn(points.data(), 7, win::WINDING));
            if (transparent) {
                // A keyed arrow has no region. Fuchsia as the colour key is what hides its
                // background instead.
                EXPECT_EQ(WindowRegion(arrow->Handle()), nullptr);
                win::COLORREF key = 0;
                win::DWORD flags = 0;
                ASSERT_TRUE(win::GetLayeredWindowAttributes(arrow->Handle(), &key, nullptr, &flags));
                EXPECT_EQ(key, win::RGB(255, 0, 255));
                EXPECT_EQ(flags, win::LWA_COLORKEY);
            } else {
                ExpectSameRegion(WindowRegion(arrow->Handle()).get(), &shape);
            }
            // The screen: green inside the outline, what lies beneath outside it, no fuchsia.
            const auto screen = display_->Snapshot();
            int green = 0;
            for (int y = bounds.top; y < bounds.bottom; ++y)
                for (int x = bounds.left; x < bounds.right; ++x) {
                    // Every pixel in the arrow's bounds is checked: fuchsia must never show,
                    // pixels outside the outline must show main_'s blue, and more than 10 green
                    // pixels prove the body was painted.
                    const win::COLORREF c = ColourAt(*screen, x, y);
                    EXPECT_NE(c, win::RGB(255, 0, 255)) << x << "," << y;
                    if (!shape.PtInRegion(x - bounds.left, y - bounds.top)) {
                        EXPECT_EQ(c, win::RGB(0, 0, 255)) << x << "," << y;
                    }
                    green += c == win::RGB(0, 255, 0);
                }
            EXPECT_GT(green, 10);
        }
    }
}

// A hint, a pop-up in each frame style, a size frame over an L-shaped region and the four drop
// arrows, over a window of the program, as the screen shows them.
TEST_F(DragWindowsTest, GoldenSheetOfTheHintPopupAndDragWindows)
{
    main_->SetColor(vcl::clWindow);
    const win::RECT targets[] = { { 200, 130, 240, 160 }, { 280, 130, 320, 160 }, { 200, 180, 240, 210 },
        { 280, 180, 320, 210 } };
    for (const win::RECT& t : targets) {
        auto* panel = vcl::Create<vcl::TPanel>(main_);
        panel->SetParent(main_);
        panel->SetBoundsRect(t);
    }
    Pump();

    // Tooltip animation is switched off so the hint is fully drawn by the time the sheet is taken.
    win::SystemParametersInfo(win::SPI_SETTOOLTIPANIMATION, 0, nullptr, 0);
    vcl::TOwned<TcxBaseHintWindow> hint(vcl::MakeOwned<TcxBaseHintWindow>(nullptr));
    // The hint's size is measured with a width limit of 200, then moved to (10, 10) before it is
    // shown with the same text.
    win::RECT hr = hint->CalcHintRect(200, "Saves the settings to a file");
    win::OffsetRect(&hr, 10, 10);
    hint->ActivateHint(hr, "Saves the settings to a file");

    vcl::TOwned<TcxSizeFrame> frame(vcl::Create<TcxSizeFrame>(4));
    frame->HandleNeeded();
    const auto ell = Rects({ { 0, 0, 120, 30 }, { 0, 0, 40, 80 } });
    frame->DrawSizeFrame({ 20, 120, 140, 200 }, ell.get());
    frame->Show();

    std::vector<vcl::TOwned<TcxDragAndDropArrow>> arrows;
    const TcxArrowPlace places[] = { apLeft, apTop, apRight, apBottom };
    for (int i = 0; i < 4; ++i) {
        // Even indexes make keyed arrows, so left and right are keyed while top and bottom are cut
        // out.
        arrows.emplace_back(vcl::Create<TcxDragAndDropArrow>(i % 2 == 0));
        arrows.back()->Init(main_, targets[i], main_->ClientRect(), places[i]);
        arrows.back()->Show();
    }
    Pump();
    auto sheet = display_->Snapshot();

    // A pop-up takes the activation and closes when another does: each is shown alone and its
    // place copied onto the sheet.
    const char* names[] = { "pbsNone", "pbsUltraFlat", "pbsFlat", "pbs3D" };
    for (int i = 0; i < 4; ++i) {
        vcl::TOwned<TcxPopupWindow> p(vcl::Create<TcxPopupWindow>());
        p->SetColor(vcl::clBtnFace);
        // The style values 0 to 3 are used in the same order as the names.
        p->SetBorderStyle(static_cast<TcxPopupBorderStyle>(i));
        p->SetBorderSpace(2);
        auto* label = vcl::Create<vcl::TLabel>(p.get());
        label->SetParent(p.get());
        label->SetAutoSize(false);
        label->SetBounds(0, 0, 72, 20);
        label->SetCaption(names[i]);
        label->SetAlignment(vcl::taCenter);
        label->SetLayout(vcl::tlCenter);
        // The owner rectangles are 86 pixels apart, so the four pop-ups sit side by side on the
        // sheet.
        p->SetOwnerBounds({ 10 + i * 86, 50, 60 + i * 86, 60 });
        p->Popup();
        Pump();
        const auto shown = display_->Snapshot();
        const win::RECT r = p->BoundsRect();
        // Only the pop-up's own rectangle is copied from its snapshot, which leaves the rest of
        // the sheet as first taken.
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                sheet->At(x, y) = shown->At(x, y);
    }
    // The finished sheet is compared with the stored golden image of that name.
    EXPECT_GOLDEN(*sheet, "lookandfeel/hint-popup-drag-windows");
}

} // namespace
