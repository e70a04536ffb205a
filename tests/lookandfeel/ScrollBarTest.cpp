#include "lookandfeel/cxBitmap.h"
#include "lookandfeel/cxLookAndFeelPainterRegistry.h"
#include "lookandfeel/cxScrollBar.h"
#include "platform/classes/ClassFactory.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/classes/Create.h"
#include "platform/classes/FormStream.h"
#include "platform/classes/PropInfo.h"
#include "platform/gdi/Bitmap.h"
#include "platform/gdi/Blit.h"
#include "platform/gdi/GdiObject.h"
#include "platform/gdi/GdiTypes.h"
#include "platform/rtl/Arith.h"
#include "platform/rtl/Exceptions.h"
#include "platform/win/Messages.h"
#include "platform/win/Paint.h"
#include "platform/win/ThemeFake.h"
#include "tests/lookandfeel/LfControlFixture.h"
#include "tests/support/golden/Golden.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

using namespace lookandfeel;

namespace {

class TBarForm : public vcl::TForm {
    VCL_DECLARE_CLASS(TBarForm, vcl::TForm)
    using vcl::TForm::TForm;
};

} // namespace

VCL_IMPLEMENT_CLASS(TBarForm)

namespace {

// A bar that can draw itself onto a sheet in whatever state it is in.
class SheetBar : public TcxScrollBar {
public:
    using TcxScrollBar::TcxScrollBar;
    void DrawOn(TcxCanvas* sheet, int x, int y)
    {
        auto own = vcl::MakeOwned<TcxBitmap>(Width(), Height());
        DoPaint(own->cxCanvas());
        win::BitBlt(sheet->Handle(), x, y, Width(), Height(), own->cxCanvas()->Handle(), 0, 0, win::SRCCOPY);
    }
};

class ScrollBarTest : public lftest::LfControlTest {
protected:
    // A bar on a form at (100, 100): vertical 17 x 200 at (10, 10), else horizontal 200 x 17.
    TcxScrollBar* NewBar(vcl::TScrollBarKind kind, int length = 200)
    {
        vcl::TForm* form = NewForm(100, 100, 300, 300);
        auto* bar = vcl::Create<TcxScrollBar>(form);
        bar->SetKind(kind);
        if (kind == vcl::sbVertical)
            bar->SetBounds(10, 10, GetScrollBarSize().cx, length);
        else
            bar->SetBounds(10, 10, length, GetScrollBarSize().cy);
        bar->SetParent(form);
        bar->OnScroll = [this](rtl::TObject*, vcl::TScrollCode code, int& pos) {
            codes_.push_back(code);
            positions_.push_back(pos);
        };
        Pump();
        return bar;
    }
    // Screen point of a client point of the bar.
    static win::POINT At(TcxScrollBar* bar, int x, int y) { return bar->ClientToScreen(win::POINT { x, y }); }
    static int Mid(const TRect& r, bool vertical) { return vertical ? (r.top + r.bottom) / 2 : (r.left + r.right) / 2; }
    int Count(vcl::TScrollCode code) const
    {
        int n = 0;
        for (vcl::TScrollCode c : codes_)
            n += c == code;
        return n;
    }
    std::vector<vcl::TScrollCode> codes_;
    std::vector<int> positions_;
};

TEST_F(ScrollBarTest, ParametersThatCannotHoldThePageAreRefusedAndChangeNothing)
{
    TcxScrollBar* bar = NewBar(vcl::sbVertical);
    bar->SetScrollParams(0, 100, 30, 10);
    struct Case {
        int min, max, page;
    } const refused[] = { { 0, -1, 0 }, { 50, 40, 0 }, { 0, 9, 10 }, { 20, 30, 31 } };
    for (const Case& c : refused) {
        EXPECT_THROW(bar->SetScrollParams(c.min, c.max, 5, c.page), rtl::EInvalidOperation) << c.min << ".." << c.max;
        EXPECT_EQ(bar->Min(), 0);
        EXPECT_EQ(bar->Max(), 100);
        EXPECT_EQ(bar->PageSize(), 10);
        EXPECT_EQ(bar->Position(), 30);
    }
    try {
        bar->SetMax(5);
        FAIL();
    } catch (const rtl::EInvalidOperation& e) {
        EXPECT_STREQ(e.what(), "Scrollbar property out of range");
    }
    int changes = 0;
    bar->OnChange = [&](rtl::TObject*) { ++changes; };
    bar->SetPosition(500); // clamped to Max
    EXPECT_EQ(bar->Position(), 100);
    bar->SetScrollParams(0, 100, 100, 10); // nothing new
    EXPECT_EQ(changes, 1);
}

TEST_F(ScrollBarTest, ThumbDraggedToTheEndExpressesMaxLessThePage)
{
    TcxScrollBar* bar = NewBar(vcl::sbVertical);
    bar->SetScrollParams(0, 100, 0, 10);
    const TRect thumb = bar->ViewInfo()->ThumbnailRect();
    const int x = 8, y = Mid(thumb, true);
    const win::POINT down = At(bar, x, y);
    Press(down.x, down.y);
    EXPECT_EQ(bar->PressedPart(), sbpThumbnail);
    const win::POINT end = At(bar, x, bar->Height() + 20); // past the end, inside the zone along
    MoveTo(end.x, end.y);
    EXPECT_EQ(bar->Position(), 91);
    EXPECT_EQ(bar->ViewInfo()->ThumbnailRect().bottom, bar->ViewInfo()->TrackEnd());
    Release(end.x, end.y);
    EXPECT_EQ(bar->Position(), 91);
    EXPECT_EQ(codes_.back(), vcl::scEndScroll);
    bar->SetPosition(100); // the position itself may go further
    EXPECT_EQ(bar->Position(), 100);
}

// The bar's look-and-feel is kept by a form resource.
TEST_F(ScrollBarTest, LookAndFeelSurvivesAFormResource)
{
    vcl::RegisterClasses({ TBarForm::StaticClass(), TcxScrollBar::StaticClass() });
    std::string text;
    {
        auto form = vcl::MakeOwned<TBarForm>(nullptr);
        form->SetName("BarForm");
        auto* bar = vcl::Create<TcxScrollBar>(form.get());
        bar->SetName("Bar");
        bar->SetParent(form.get());
        bar->LookAndFeel()->SetKind(lfOffice11);
        bar->LookAndFeel()->SetNativeStyle(true);
        text = vcl::WriteComponentResText(form.get());
    }
    auto copy = vcl::MakeOwned<TBarForm>(nullptr);
    vcl::ReadComponentResText(copy.get(), text);
    auto* bar = dynamic_cast<TcxScrollBar*>(copy->FindComponent("Bar"));
    ASSERT_NE(bar, nullptr) << text;
    EXPECT_EQ(bar->LookAndFeel()->Kind(), lfOffice11) << text;
    EXPECT_TRUE(bar->LookAndFeel()->NativeStyle()) << text;
}

// A position the dragged thumb brings is reported like one an arrow brings, and whoever follows
// OnChange ends with the position the bar ends with, also after the drag snapped back.
TEST_F(ScrollBarTest, ThumbDragReportsEveryChangedPosition)
{
    TcxScrollBar* bar = NewBar(vcl::sbVertical);
    bar->SetScrollParams(0, 100, 0, 10);
    std::vector<int> changes;
    bar->OnChange = [&](rtl::TObject*) { changes.push_back(bar->Position()); };
    const int y = Mid(bar->ViewInfo()->ThumbnailRect(), true);
    const win::POINT down = At(bar, 8, y);
    Press(down.x, down.y);
    MoveTo(down.x, down.y + 60);
    Release(down.x, down.y + 60);
    ASSERT_GT(bar->Position(), 30);
    ASSERT_FALSE(changes.empty());
    EXPECT_EQ(changes.back(), bar->Position());

    changes.clear();
    const int start = bar->Position();
    Press(down.x, down.y + 60);
    MoveTo(down.x, down.y + 90);
    const win::POINT beside = At(bar, bar->Width() + 140, y + 90);
    MoveTo(beside.x, beside.y); // out of the zone: back to where the drag started
    Release(beside.x, beside.y);
    ASSERT_EQ(bar->Position(), start);
    ASSERT_FALSE(changes.empty());
    EXPECT_EQ(changes.back(), start);
}

// The painters' arrows and thumbs have rounded, transparent corners; on the screen those show the
// track, not the black of a new bitmap.
TEST_F(ScrollBarTest, RoundedCornersOfThePartsShowTheTrack)
{
    struct Case {
        const char* name;
        TcxLookAndFeelKind kind;
        bool native;
    };
    for (const Case c : { Case { "themed", lfStandard, true }, Case { "office11", lfOffice11, false } }) {
        TcxScrollBar* bar = NewBar(vcl::sbHorizontal);
        bar->LookAndFeel()->SetKind(c.kind);
        bar->LookAndFeel()->SetNativeStyle(c.native);
        bar->SetScrollParams(0, 100, 30, 25);
        win::InvalidateRect(bar->Handle(), nullptr, true);
        win::UpdateWindow(bar->Handle());
        const auto screen = display_->Snapshot();
        win::RECT window {};
        win::GetWindowRect(bar->Handle(), &window);
        const TcxScrollBarViewInfo* v = bar->ViewInfo();
        for (const TRect& r : { v->TopLeftArrowRect(), v->BottomRightArrowRect(), v->ThumbnailRect() }) {
            ASSERT_FALSE(cxRectIsEmpty(r)) << c.name;
            for (const win::POINT p : { win::POINT { r.left, r.top }, win::POINT { r.right - 1, r.top },
                     win::POINT { r.left, r.bottom - 1 }, win::POINT { r.right - 1, r.bottom - 1 } })
                EXPECT_NE(gdi::ColorFromPixel(screen->At(window.left + p.x, window.top + p.y)) & 0xFFFFFF, 0u)
                    << c.name << " at " << p.x << "," << p.y;
        }
    }
}

// With Min above 0 a page may cover the whole range and still be accepted (the check is against
// Max): the thumb then fills the track and stands for Min wherever it is.
TEST_F(ScrollBarTest, PageCoveringTheRangeKeepsTheThumbAtTheStart)
{
    TcxScrollBar* bar = NewBar(vcl::sbVertical);
    TcxScrollBarViewInfo* v = bar->ViewInfo();
    struct Case {
        int page, position, thumbOffset, thumbLength;
    };
    const int track = v->TrackEnd() - v->TrackStart();
    // page 10 over 50..100: length MulDiv(10, track, 51), offset over a span of 41.
    const int len10 = rtl::MulDiv(10, track, 51);
    const Case cases[] = {
        { 60, 50, 0, track },
        { 60, 75, 0, track },
        { 60, 100, 0, track },
        { 51, 100, 0, track },
        { 10, 50, 0, len10 },
        { 10, 91, track - len10, len10 },
        { 10, 100, track - len10, len10 },
    };
    for (const Case& c : cases) {
        bar->SetScrollParams(50, 100, c.position, c.page);
        const TRect t = v->ThumbnailRect();
        EXPECT_EQ(t.top - v->TrackStart(), c.thumbOffset) << c.page << " at " << c.position;
        EXPECT_EQ(t.bottom - t.top, c.thumbLength) << c.page << " at " << c.position;
        if (c.thumbLength == track) {
            EXPECT_EQ(v->PositionFromThumb(), 50);
        }
    }
    // Dragging a thumb as long as the track reports Min, never Min - 1.
    bar->SetScrollParams(50, 100, 75, 60);
    const win::POINT p = At(bar, 8, 100);
    Press(p.x, p.y);
    MoveTo(p.x, p.y + 10);
    Release(p.x, p.y + 10);
    for (int pos : positions_)
        EXPECT_GE(pos, 50);
    EXPECT_EQ(bar->Position(), 50);
}

// A range wider than 2^31 - 1 still places the thumb in proportion to the position, and the thumb
// still stands for the position in proportion to where it is.
TEST_F(ScrollBarTest, RangesWiderThanAnIntPlaceAndReadTheThumbInProportion)
{
    constexpr int lowest = std::numeric_limits<int>::min(), highest = std::numeric_limits<int>::max();
    struct Case {
        int min, max, page, position;
    } const cases[] = {
        { -2000000000, 2000000000, 0, 1000000000 },
        { lowest, highest, 0, 0 },
        { lowest, highest, 0, highest },
        { lowest, highest, 1000000000, -1000000000 },
        { -2000000000, 2000000000, 500000000, 2000000000 },
        { 0, highest, 0, highest / 4 },
    };
    for (const bool vertical : { true, false }) {
        TcxScrollBar* bar = NewBar(vertical ? vcl::sbVertical : vcl::sbHorizontal);
        TcxScrollBarViewInfo* v = bar->ViewInfo();
        for (const Case& c : cases) {
            bar->SetScrollParams(c.min, c.max, c.position, c.page);
            const TRect t = v->ThumbnailRect();
            ASSERT_FALSE(cxRectIsEmpty(t));
            const int start = vertical ? t.top : t.left, length = vertical ? t.bottom - t.top : t.right - t.left;
            const int free = v->TrackEnd() - v->TrackStart() - length;
            const long double span = (long double)c.max - c.min - (c.page > 0 ? c.page - 1 : 0);
            const long double share = std::min<long double>(1, ((long double)c.position - c.min) / span);
            const std::string name = std::to_string(c.min) + ".." + std::to_string(c.max) + " page "
                + std::to_string(c.page) + " at " + std::to_string(c.position);
            EXPECT_NEAR(start - v->TrackStart(), share * free, 1) << name;
            // Back from the thumb: every pixel of the free track stands for span / free positions.
            for (const int at : { 0, free / 4, free / 2, free }) {
                v->SetThumbnailPos(v->TrackStart() + at);
                EXPECT_NEAR((long double)v->PositionFromThumb(), c.min + span * at / free, span / free) << name << " thumb at " << at;
            }
        }
    }
    // Dragged by the mouse over INT_MIN..INT_MAX, the thumb reports positions on both sides of 0.
    TcxScrollBar* bar = NewBar(vcl::sbVertical);
    bar->SetScrollParams(lowest, highest, lowest, 0);
    const win::POINT down = At(bar, 8, Mid(bar->ViewInfo()->ThumbnailRect(), true));
    Press(down.x, down.y);
    MoveTo(down.x, down.y + 60);
    const int part = bar->Position();
    MoveTo(down.x, down.y + 170); // past the track end, inside the bar
    Release(down.x, down.y + 170);
    EXPECT_LT(part, 0);
    EXPECT_GT(part, lowest / 2);
    EXPECT_EQ(bar->Position(), highest);
}

TEST_F(ScrollBarTest, HeldArrowRepeatsAfter400ThenEvery60AndPausesOffThePart)
{
    TcxScrollBar* bar = NewBar(vcl::sbHorizontal);
    bar->SetScrollParams(0, 1000, 0, 0);
    const TRect arrow = bar->ViewInfo()->BottomRightArrowRect();
    const win::POINT on = At(bar, Mid(arrow, false), 8);
    Press(on.x, on.y);
    EXPECT_EQ(Count(vcl::scLineDown), 1);
    EXPECT_EQ(bar->Position(), 1);
    Run(395);
    EXPECT_EQ(Count(vcl::scLineDown), 1);
    Run(10);
    EXPECT_EQ(Count(vcl::scLineDown), 2);
    Run(120);
    EXPECT_EQ(Count(vcl::scLineDown), 4);
    const win::POINT off = At(bar, 60, 8); // over the track: the repeat pauses
    MoveTo(off.x, off.y);
    Run(300);
    EXPECT_EQ(Count(vcl::scLineDown), 4);
    EXPECT_EQ(bar->PressedPart(), sbpLineDown);
    MoveTo(on.x, on.y);
    Run(125);
    EXPECT_EQ(Count(vcl::scLineDown), 6);
    Release(on.x, on.y);
    EXPECT_EQ(codes_.back(), vcl::scEndScroll);
    EXPECT_EQ(bar->PressedPart(), sbpNone);
    Run(200);
    EXPECT_EQ(Count(vcl::scLineDown), 6);
}

TEST_F(ScrollBarTest, ThumbDragSnapsBackOutsideTheZoneUnlessTrackingIsUnlimited)
{
    for (bool unlimited : { false, true }) {
        TcxScrollBar* bar = NewBar(vcl::sbVertical);
        bar->SetUnlimitedTracking(unlimited);
        bar->SetScrollParams(0, 100, 20, 10);
        const int y = Mid(bar->ViewInfo()->ThumbnailRect(), true);
        const win::POINT down = At(bar, 8, y);
        Press(down.x, down.y);
        MoveTo(down.x, down.y + 60);
        const int dragged = bar->Position();
        EXPECT_GT(dragged, 20);
        const win::POINT beside = At(bar, bar->Width() + 140, y + 60); // 140 pixels beside the bar
        MoveTo(beside.x, beside.y);
        EXPECT_EQ(bar->Position(), unlimited ? dragged : 20) << unlimited;
        MoveTo(beside.x - 40, beside.y); // back inside the zone: the thumb follows again
        EXPECT_EQ(bar->Position(), dragged);
        Release(beside.x - 40, beside.y);
    }
}

TEST_F(ScrollBarTest, TrackShorterThanTheMinimalThumbShowsNone)
{
    const int arrow = GetScrollBarSize().cx;
    TcxScrollBar* bar = NewBar(vcl::sbVertical, 2 * arrow + 5);
    bar->SetScrollParams(0, 100, 50, 10);
    EXPECT_TRUE(cxRectIsEmpty(bar->ViewInfo()->ThumbnailRect()));
    EXPECT_TRUE(cxRectIsEmpty(bar->ViewInfo()->PageUpRect()));
    EXPECT_EQ(bar->GetScrollBarPart(cxPoint(5, arrow + 2)), sbpNone);
    EXPECT_EQ(bar->GetScrollBarPart(cxPoint(5, 2)), sbpLineUp);
    EXPECT_EQ(bar->GetScrollBarPart(cxPoint(5, 300)), sbpNone);
}

TEST_F(ScrollBarTest, BarFreedByItsOwnScrollHandlerStopsRepeating)
{
    TcxScrollBar* bar = NewBar(vcl::sbHorizontal);
    bar->SetScrollParams(0, 100, 0, 0);
    int calls = 0;
    bar->OnScroll = [&](rtl::TObject* sender, vcl::TScrollCode, int&) {
        if (++calls == 2)
            vcl::Free(static_cast<TcxScrollBar*>(sender));
    };
    const TRect arrow = bar->ViewInfo()->BottomRightArrowRect();
    const win::POINT on = At(bar, Mid(arrow, false), 8);
    Press(on.x, on.y);
    Run(1000);
    Release(on.x, on.y);
    EXPECT_EQ(calls, 2);
}

// A skin's painter: none of the kinds stands for it. Its thumbs are at least 60 pixels long.
class LongThumbSkinPainter : public TcxCustomLookAndFeelPainter {
public:
    static TcxCustomLookAndFeelPainterClass Instance()
    {
        static const LongThumbSkinPainter p;
        return &p;
    }
    int ScrollBarMinimalThumbSize(bool) const override { return 60; }
};

// A skin turns the bar's own 3-D border off and measures its thumb anew; leaving the skin gives
// the border back as it was and the thumb its former size.
TEST_F(ScrollBarTest, SkinTakesTheBorderAndThumbSizeAndGivesThemBack)
{
    struct Case {
        bool ctl3D;
    };
    TcxExtendedStylePainters* skins = GetExtendedStylePainters();
    ASSERT_TRUE(skins->Register("Long Thumbs", LongThumbSkinPainter::Instance()));
    for (const Case c : { Case { true }, Case { false } }) {
        SCOPED_TRACE(c.ctl3D);
        TcxScrollBar* bar = NewBar(vcl::sbVertical);
        bar->SetCtl3D(c.ctl3D);
        bar->SetScrollParams(0, 100, 0, 1);
        const int plain = bar->ViewInfo()->ThumbnailRect().bottom - bar->ViewInfo()->ThumbnailRect().top;
        ASSERT_LT(plain, 60);
        bar->LookAndFeel()->SetSkinName("Long Thumbs");
        EXPECT_FALSE(bar->Ctl3D());
        EXPECT_EQ(bar->ViewInfo()->ThumbnailRect().bottom - bar->ViewInfo()->ThumbnailRect().top, 60);
        bar->LookAndFeel()->SetKind(lfFlat); // still the skin: nothing to give back yet
        EXPECT_FALSE(bar->Ctl3D());
        bar->LookAndFeel()->SetSkinName("");
        EXPECT_EQ(bar->Ctl3D(), c.ctl3D);
        EXPECT_EQ(bar->ViewInfo()->ThumbnailRect().bottom - bar->ViewInfo()->ThumbnailRect().top, plain);
        // A value set while the skin is on, through the published property as a form resource
        // sets it, is the one kept when the skin goes.
        bar->LookAndFeel()->SetSkinName("Long Thumbs");
        vcl::SetPropValue(bar, "Ctl3D", int64_t(!c.ctl3D));
        bar->LookAndFeel()->SetSkinName("");
        EXPECT_EQ(bar->Ctl3D(), !c.ctl3D);
    }
    skins->Unregister("Long Thumbs");
}

// A theme change measures the themed thumb anew: with the theme gone the bar falls back to the
// classic minimum, and the theme's own minimum returns with it.
TEST_F(ScrollBarTest, ThemeChangeMeasuresTheThumbAnew)
{
    TearDown();
    auto fake = std::make_unique<win::ThemeFake>();
    win::ThemeFake* themes = fake.get();
    themes->SetOpens("ScrollBar");
    // The horizontal thumb's gripper (8) and the vertical one's (9) differ, so that each bar is
    // seen to measure by its own.
    themes->SetPartSize("ScrollBar", 8, -1, win::SIZE { 40, 40 });
    themes->SetPartSize("ScrollBar", 9, -1, win::SIZE { 26, 26 });
    StartLibrary(std::move(fake));
    TcxScrollBar* across = NewBar(vcl::sbHorizontal);
    across->LookAndFeel()->SetNativeStyle(true);
    across->SetScrollParams(0, 100, 0, 1);
    EXPECT_EQ(across->ViewInfo()->ThumbnailRect().right - across->ViewInfo()->ThumbnailRect().left, 44);
    TcxScrollBar* bar = NewBar(vcl::sbVertical);
    bar->LookAndFeel()->SetNativeStyle(true);
    bar->SetScrollParams(0, 100, 0, 1);
    auto length = [&] { return bar->ViewInfo()->ThumbnailRect().bottom - bar->ViewInfo()->ThumbnailRect().top; };
    const int themed = length();
    EXPECT_EQ(themed, 30) << "the true size plus 4";
    themes->ChangeTheme(false);
    Pump();
    EXPECT_LT(length(), themed);
    themes->ChangeTheme(true);
    Pump();
    EXPECT_EQ(length(), themed);
}

// ---- what each painter draws --------------------------------------------------------------------

struct PainterCase {
    const char* name;
    TcxLookAndFeelKind kind;
    bool native;
};

class ScrollBarLookTest : public ScrollBarTest, public ::testing::WithParamInterface<PainterCase> { };

// Rows of horizontal bars, one state each, and three vertical bars at the right.
TEST_P(ScrollBarLookTest, EveryPartInEveryState)
{
    const PainterCase pc = GetParam();
    vcl::TForm* form = NewForm(100, 100, 300, 300);
    auto sheet = vcl::MakeOwned<TcxBitmap>(232, 236);
    TcxCanvas* c = sheet->cxCanvas();
    c->FillRect(TRect { 0, 0, 232, 236 }, static_cast<TColor>(0xF4F4F4));
    auto make = [&](vcl::TScrollBarKind kind, int length) {
        auto* bar = vcl::Create<SheetBar>(form);
        bar->LookAndFeel()->SetKind(pc.kind);
        bar->LookAndFeel()->SetNativeStyle(pc.native);
        bar->SetKind(kind);
        if (kind == vcl::sbVertical)
            bar->SetBounds(0, 0, GetScrollBarSize().cx, length);
        else
            bar->SetBounds(0, 0, length, GetScrollBarSize().cy);
        bar->SetParent(form);
        bar->SetScrollParams(0, 100, 30, 25);
        Pump();
        return bar;
    };
    auto mouse = [](SheetBar* bar, win::UINT msg, win::POINT p) {
        bar->Perform(msg, msg == win::WM_LBUTTONDOWN ? win::MK_LBUTTON : 0, win::PointToLParam(p.x, p.y));
    };
    auto centre = [](const TRect& r) { return win::POINT { (r.left + r.right) / 2, (r.top + r.bottom) / 2 }; };
    enum Action { None, Hot, Pressed };
    struct State {
        Action action;
        TcxScrollBarPart part;
    } const states[] = { { None, sbpNone }, { Hot, sbpLineUp }, { Pressed, sbpLineUp }, { Hot, sbpThumbnail },
        { Pressed, sbpThumbnail }, { Hot, sbpPageDown }, { Pressed, sbpPageDown }, { Pressed, sbpLineDown } };
    int y = 6;
    for (const State& s : states) {
        SheetBar* bar = make(vcl::sbHorizontal, 150);
        const TcxScrollBarViewInfo* v = bar->ViewInfo();
        const TRect r = s.part == sbpLineUp ? v->TopLeftArrowRect()
            : s.part == sbpLineDown         ? v->BottomRightArrowRect()
            : s.part == sbpThumbnail        ? v->ThumbnailRect()
                                            : v->PageDownRect();
        if (s.action != None)
            mouse(bar, win::WM_MOUSEMOVE, centre(r));
        if (s.action == Pressed)
            mouse(bar, win::WM_LBUTTONDOWN, centre(r));
        bar->DrawOn(c, 6, y);
        if (s.action == Pressed)
            mouse(bar, win::WM_LBUTTONUP, centre(r));
        vcl::Free(bar);
        y += 22;
    }
    SheetBar* disabled = make(vcl::sbHorizontal, 150);
    disabled->SetEnabled(false);
    disabled->DrawOn(c, 6, y);
    y += 22;
    SheetBar* noThumb = make(vcl::sbHorizontal, 2 * GetScrollBarSize().cy + 4);
    noThumb->DrawOn(c, 6, y);
    int x = 168;
    SheetBar* vertical = make(vcl::sbVertical, 224);
    vertical->DrawOn(c, x, 6);
    x += 20;
    SheetBar* pressed = make(vcl::sbVertical, 224);
    mouse(pressed, win::WM_MOUSEMOVE, centre(pressed->ViewInfo()->ThumbnailRect()));
    mouse(pressed, win::WM_LBUTTONDOWN, centre(pressed->ViewInfo()->ThumbnailRect()));
    pressed->DrawOn(c, x, 6);
    mouse(pressed, win::WM_LBUTTONUP, centre(pressed->ViewInfo()->ThumbnailRect()));
    x += 20;
    SheetBar* off = make(vcl::sbVertical, 224);
    off->SetEnabled(false);
    off->DrawOn(c, x, 6);
    EXPECT_GOLDEN(gdi::ObjectTable::FindAs<gdi::Bitmap>(sheet->Handle())->Pixels(), std::string("lookandfeel/scrollbar-") + pc.name);
}

INSTANTIATE_TEST_SUITE_P(Painters, ScrollBarLookTest,
    ::testing::Values(PainterCase { "standard", lfStandard, false }, PainterCase { "flat", lfFlat, false },
        PainterCase { "ultraflat", lfUltraFlat, false }, PainterCase { "office11", lfOffice11, false },
        PainterCase { "themed", lfStandard, true }),
    [](const ::testing::TestParamInfo<PainterCase>& i) { return std::string(i.param.name); });

} // namespace
