/*
 * Behaviour tests of TPanel and its neighbours on the shared container fixture: child alignment
 * inside bevels and borders, auto-sizing, the single border style, painting into a caller's device
 * context, parent backgrounds, reading from form text, and ScrollBy. NewPanel and Child build the
 * panels. Several tests only read bounds and never show the form, while those that check window
 * styles or pixels show and paint it first. The streaming tests register the needed classes before
 * ReadComponentResText, so that the reader can create objects by class name.
 */
#include "platform/vcl/Panel.h"
#include "platform/vcl/Bevel.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/vcl/Bitmap.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/classes/FormStream.h"
#include "platform/vcl/GroupBox.h"
#include "platform/vcl/Image.h"
#include "platform/vcl/Label.h"
#include "platform/vcl/PaintBox.h"
#include "platform/vcl/ScrollBox.h"
#include "platform/vcl/Shape.h"
#include "platform/base/SysColors.h"
#include "platform/base/WindowStyles.h"
#include "tests/platform/vcl/PanelTestSupport.h"
#include "tests/support/golden/Golden.h"

#include <gtest/gtest.h>

namespace {

using namespace vcl;
using paneltest::ContainerTest;

class PanelTest : public ContainerTest {
protected:
    // Turns the rectangle into left, top, width and height: { 0, 0, 200, 100 } gives a 200 x 100
    // panel at the origin.
    TPanel* NewPanel(TWinControl* parent, const win::RECT& r)
    {
        TPanel* p = Create<TPanel>(form);
        p->SetBounds(r.left, r.top, r.right - r.left, r.bottom - r.top);
        p->SetParent(parent);
        return p;
    }
    // Only the free dimension of w and h survives alignment: alTop keeps height h, alLeft keeps
    // width w, and alClient keeps neither.
    TPanel* Child(TWinControl* parent, TAlign align, int w, int h)
    {
        TPanel* c = Create<TPanel>(form);
        c->SetBounds(0, 0, w, h);
        c->SetAlign(align);
        c->SetParent(parent);
        return c;
    }
};

TEST_F(PanelTest, ChildrenAreAlignedInsideTheBevelsAndTheBorder)
{
    // inset is the expected gap from every panel edge: bevelWidth for each bevel that is not
    // bvNone, plus borderWidth. For example, lowered plus space at width 3 with border 2 gives 3 +
    // 3 + 2 = 8.
    struct Case {
        TBevelCut outer, inner;
        int bevelWidth, borderWidth, inset;
    };
    const Case cases[] = {
        { bvNone, bvNone, 1, 0, 0 },
        { bvRaised, bvNone, 1, 0, 1 },
        { bvRaised, bvLowered, 2, 0, 4 },
        { bvLowered, bvSpace, 3, 2, 8 },
        { bvNone, bvRaised, 2, 5, 7 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "outer " << c.outer << " inner " << c.inner << " width "
                                        << c.bevelWidth << " border " << c.borderWidth);
        TPanel* panel = NewPanel(form, { 0, 0, 200, 100 });
        panel->SetBevelOuter(c.outer);
        panel->SetBevelInner(c.inner);
        panel->SetBevelWidth(c.bevelWidth);
        panel->SetBorderWidth(c.borderWidth);
        // The children are added in the order top, left, client, so the top bar spans the full
        // inner width, the left bar sits below it, and the client takes the rest.
        TPanel* top = Child(panel, alTop, 10, 20);
        TPanel* left = Child(panel, alLeft, 30, 10);
        TPanel* client = Child(panel, alClient, 10, 10);
        const int i = c.inset;
        // With inset 4, this expects top { 4, 4, 196, 24 }, left { 4, 24, 34, 96 } and client {
        // 34, 24, 196, 96 }.
        EXPECT_EQ(top->BoundsRect(), (win::RECT { i, i, 200 - i, i + 20 }));
        EXPECT_EQ(left->BoundsRect(), (win::RECT { i, i + 20, i + 30, 100 - i }));
        EXPECT_EQ(client->BoundsRect(), (win::RECT { i + 30, i + 20, 200 - i, 100 - i }));
        // Changing a bevel later moves the children too.
        panel->SetBevelWidth(c.bevelWidth + 1);
        // A bevel that is one pixel wider adds one pixel per active bevel. For raised plus lowered
        // at width 2, this gives 4 + 1 + 1 = 6; with no bevels, grown stays at i.
        const int grown = i + (c.outer != bvNone) + (c.inner != bvNone);
        EXPECT_EQ(client->BoundsRect(), (win::RECT { grown + 30, grown + 20, 200 - grown, 100 - grown }));
        // The panel is freed at the end of every case, so each case starts from a fresh panel with
        // no children.
        Free(panel);
    }
}

// With border 2 and no bevel, a 50 x 30 child at (10, 5) gives width 10 + 50 + 2 = 62 and height 5
// + 30 + 2 = 37. So the child's offset is kept and the border is added only on the far sides.
TEST_F(PanelTest, AutoSizeFitsTheChildrenOnTheFreeSidesOnly)
{
    TPanel* panel = NewPanel(form, { 0, 0, 200, 100 });
    panel->SetBevelOuter(bvNone);
    panel->SetBorderWidth(2);
    TPanel* a = Create<TPanel>(form);
    a->SetBounds(10, 5, 50, 30);
    a->SetParent(panel);
    panel->SetAutoSize(true);
    EXPECT_EQ(panel->Width(), 62);
    EXPECT_EQ(panel->Height(), 37);
    // A taller child regrows the panel at once: 5 + 60 + 2 = 67.
    a->SetBounds(10, 5, 50, 60);
    EXPECT_EQ(panel->Height(), 67);
    // Aligned to the top, the parent decides the width.
    panel->SetAlign(alTop);
    // Under alTop, the width follows the form's client width while the height is still fitted to
    // the child.
    EXPECT_EQ(panel->Width(), form->ClientWidth());
    EXPECT_EQ(panel->Height(), 67);
}

TEST_F(PanelTest, SingleBorderIsAClientEdgeAndNarrowsTheClientArea)
{
    TPanel* panel = NewPanel(form, { 0, 0, 100, 50 });
    panel->SetBevelOuter(bvNone);
    // The client width is read from the shown window both before and after the style change.
    ShowAndPaint();
    EXPECT_EQ(panel->ClientWidth(), 100);
    panel->SetBorderStyle(bsSingle);
    ShowAndPaint();
    EXPECT_TRUE(win::GetWindowLong(panel->Handle(), win::GWL_EXSTYLE) & win::WS_EX_CLIENTEDGE);
    // The client edge takes 2 pixels on each side: 100 - 4 = 96 wide and 50 - 4 = 46 high, and the
    // alClient child fills exactly that.
    EXPECT_EQ(panel->ClientWidth(), 96);
    TPanel* client = Child(panel, alClient, 1, 1);
    EXPECT_EQ(client->BoundsRect(), (win::RECT { 0, 0, 96, 46 }));
}

TEST_F(PanelTest, WindowlessControlsFollowAnOriginMovedByTheCaller)
{
    // Painting a container into someone else's context (a child copying what lies behind it)
    // moves the origin first; the windowless controls must land where the container itself does.
    TPanel* panel = NewPanel(form, { 0, 0, 100, 60 });
    panel->SetBevelOuter(bvNone);
    panel->SetColor(clWhite);
    // The red shape covers panel pixels 30 to 39 across and 20 to 29 down, on a white panel.
    auto* shape = Create<TShape>(form);
    shape->SetBounds(30, 20, 10, 10);
    shape->Brush()->SetColor(clRed);
    shape->Pen()->SetColor(clRed);
    shape->SetParent(panel);
    // Showing and painting the form first gives the panel its window before messages are sent to
    // it.
    Pixels();
    TBitmap target;
    target.SetSize(40, 30);
    const win::HDC dc = target.Canvas()->Handle();
    // SaveDC and RestoreDC undo the viewport shift, so the bitmap's context is left as it was
    // found.
    const int saved = win::SaveDC(dc);
    // With the origin at (-10, -5), panel point (x, y) lands at bitmap (x - 10, y - 5), so the
    // shape covers bitmap columns 20 to 29 and rows 15 to 24.
    win::OffsetViewportOrgEx(dc, -10, -5, nullptr);
    // The device context is passed in wParam, so the panel erases and paints into the bitmap
    // rather than into its own window.
    panel->Perform(win::WM_ERASEBKGND, static_cast<win::WPARAM>(dc.raw()), 0);
    panel->Perform(win::WM_PAINT, static_cast<win::WPARAM>(dc.raw()), 0);
    win::RestoreDC(dc, saved);
    target.Canvas()->Refresh();
    // Bitmap (25, 20) is panel (35, 25), which is inside the shape; COLORREF stores red as
    // 0x0000FF.
    EXPECT_EQ(ColorToRGB(target.Canvas()->Pixels(25, 20)), 0x0000FFu);
    // Bitmap (19, 20) is panel (29, 25), one column left of the shape. Bitmap (35, 29) below is
    // panel (45, 34), right of and below it.
    EXPECT_EQ(ColorToRGB(target.Canvas()->Pixels(19, 20)), 0xFFFFFFu);
    EXPECT_EQ(ColorToRGB(target.Canvas()->Pixels(35, 29)), 0xFFFFFFu);
}

TEST_F(PanelTest, ParentBackgroundShowsWhatTheParentPaints)
{
    form->SetColor(clYellow);
    // NewPanel treats the rectangle as corners, so this panel is 90 x 50 at (10, 10), and form
    // point (50, 30) falls inside it.
    TPanel* panel = NewPanel(form, { 10, 10, 100, 60 });
    panel->SetBevelOuter(bvNone);
    panel->SetColor(clRed);
    auto pixels = Pixels();
    EXPECT_EQ(Rgb(*pixels, 50, 30), 0x0000FFu);
    panel->SetParentBackground(true);
    pixels = Pixels();
    // Once the parent background is used, the form's yellow (0x00FFFF) shows where the panel's own
    // red did.
    EXPECT_EQ(Rgb(*pixels, 50, 30), 0x00FFFFu);
}

TEST_F(PanelTest, PanelsAreReadFromFormText)
{
    // Only TPanel is registered, because the form object itself is read into the existing form.
    RegisterClasses({ TPanel::StaticClass() });
    const char* text = "object Form1: TForm\n"
                       "  object Panel1: TPanel\n"
                       "    Left = 4\n    Top = 6\n    Width = 90\n    Height = 30\n"
                       "    BevelInner = bvLowered\n    BevelOuter = bvNone\n    BevelWidth = 2\n"
                       "    Alignment = taLeftJustify\n    Caption = 'Hello'\n    FullRepaint = False\n"
                       "  end\n"
                       "end\n";
    ReadComponentResText(form, text);
    auto* panel = dynamic_cast<TPanel*>(form->FindComponent("Panel1"));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->BevelInner(), bvLowered);
    EXPECT_EQ(panel->BevelOuter(), bvNone);
    EXPECT_EQ(panel->BevelWidth(), 2);
    EXPECT_EQ(panel->Alignment(), taLeftJustify);
    EXPECT_EQ(panel->Caption(), "Hello");
    // FullRepaint = False in the text must clear the property.
    EXPECT_FALSE(panel->FullRepaint());
}

TEST_F(PanelTest, TheOtherContainersAndLabelsAreReadFromFormText)
{
    // Every class named by an object in the text is registered; TForm is not, for the same reason
    // as above.
    RegisterClasses({ TScrollBox::StaticClass(), TLabel::StaticClass(), TPanel::StaticClass(),
        TGroupBox::StaticClass(), TBevel::StaticClass(), TShape::StaticClass(), TPaintBox::StaticClass(),
        TImage::StaticClass() });
    const char* text = "object Form1: TForm\n"
                       "  object sbMainArea: TScrollBox\n"
                       "    Left = 0\n    Top = 0\n    Width = 200\n    Height = 100\n"
                       "    AutoScroll = False\n    BorderStyle = bsNone\n"
                       "    VertScrollBar.Increment = 20\n    VertScrollBar.Range = 400\n"
                       "    VertScrollBar.Tracking = True\n"
                       "    object Label1: TLabel\n"
                       "      Left = 4\n      Top = 6\n      Width = 90\n      Height = 30\n"
                       "      AutoSize = False\n      Caption = '&Name'\n      FocusControl = Panel1\n"
                       "      Layout = tlCenter\n      Transparent = True\n      WordWrap = True\n"
                       "    end\n"
                       "    object Panel1: TPanel\n"
                       "      Left = 4\n      Top = 40\n      Width = 90\n      Height = 30\n"
                       "      TabOrder = 0\n"
                       "    end\n"
                       "  end\n"
                       "  object GroupBox1: TGroupBox\n"
                       "    Left = 210\n    Top = 0\n    Width = 100\n    Height = 80\n"
                       "    Caption = ' Groups '\n"
                       "    object Bevel1: TBevel\n"
                       "      Left = 4\n      Top = 20\n      Width = 80\n      Height = 2\n"
                       "      Shape = bsTopLine\n"
                       "    end\n"
                       "  end\n"
                       "  object Shape1: TShape\n"
                       "    Left = 0\n    Top = 110\n    Width = 40\n    Height = 40\n"
                       "    Brush.Color = clRed\n    Pen.Width = 2\n    Shape = stCircle\n"
                       "  end\n"
                       "  object pb: TPaintBox\n"
                       "    Left = 100\n    Top = 110\n    Width = 40\n    Height = 40\n"
                       "  end\n"
                       "  object Image1: TImage\n"
                       "    Left = 150\n    Top = 110\n    Width = 40\n    Height = 40\n"
                       "    Center = True\n    Proportional = True\n    Stretch = True\n"
                       "  end\n"
                       "end\n";
    ReadComponentResText(form, text);
    auto* box = dynamic_cast<TScrollBox*>(form->FindComponent("sbMainArea"));
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(box->AutoScroll());
    EXPECT_EQ(box->BorderStyle(), bsNone);
    EXPECT_EQ(box->VertScrollBar()->Increment(), 20);
    EXPECT_EQ(box->VertScrollBar()->Range(), 400);
    EXPECT_TRUE(box->VertScrollBar()->Tracking());
    auto* label = dynamic_cast<TLabel*>(form->FindComponent("Label1"));
    ASSERT_NE(label, nullptr);
    // Objects nested in the text get the enclosing object as parent: Label1 lies inside
    // sbMainArea.
    EXPECT_EQ(label->Parent(), box);
    // FocusControl names Panel1, which is read after Label1, so the reference must be resolved
    // once the later object exists.
    EXPECT_EQ(label->FocusControl(), form->FindComponent("Panel1"));
    EXPECT_EQ(label->Layout(), tlCenter);
    EXPECT_TRUE(label->Transparent());
    EXPECT_TRUE(label->WordWrap());
    // With AutoSize = False, the label keeps its stored 90 x 30 at (4, 6) instead of fitting its
    // caption.
    EXPECT_EQ(label->BoundsRect(), (win::RECT { 4, 6, 94, 36 }));
    auto* bevel = dynamic_cast<TBevel*>(form->FindComponent("Bevel1"));
    ASSERT_NE(bevel, nullptr);
    EXPECT_EQ(bevel->Shape(), bsTopLine);
    EXPECT_EQ(bevel->Parent(), form->FindComponent("GroupBox1"));
    auto* shape = dynamic_cast<TShape*>(form->FindComponent("Shape1"));
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(shape->Shape(), stCircle);
    EXPECT_EQ(shape->Brush()->Color(), clRed);
    EXPECT_EQ(shape->Pen()->Width(), 2);
    EXPECT_NE(dynamic_cast<TPaintBox*>(form->FindComponent("pb")), nullptr);
    auto* image = dynamic_cast<TImage*>(form->FindComponent("Image1"));
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(image->Center() && image->Proportional() && image->Stretch());
}

} // namespace

namespace {

// Any windowed control scrolls its contents: placed children move with the pixels, aligned ones
// are placed by their alignment again.
TEST_F(PanelTest, ScrollByMovesThePlacedChildrenAndRealignsTheAlignedOnes)
{
    // With no bevel, the alTop bar sits at { 0, 0, 200, 20 }, and the placed panel starts at { 10,
    // 40, 60, 70 }.
    TPanel* host = Create<TPanel>(form);
    host->SetBevelOuter(bvNone);
    host->SetBounds(0, 0, 200, 150);
    host->SetParent(form);
    TPanel* bar = Create<TPanel>(form);
    bar->SetHeight(20);
    bar->SetAlign(alTop);
    bar->SetParent(host);
    TPanel* placed = Create<TPanel>(form);
    placed->SetBounds(10, 40, 50, 30);
    placed->SetParent(host);
    ShowAndPaint();
    host->ScrollBy(5, -17);
    // Scrolling by (5, -17) moves the placed child to (15, 23) with its size kept.
    EXPECT_EQ(placed->BoundsRect(), (win::RECT { 15, 23, 65, 53 }));
    // The aligned bar does not keep the scroll offset and lands at the top again.
    EXPECT_EQ(bar->BoundsRect(), (win::RECT { 0, 0, 200, 20 }));
    host->ScrollBy(-5, 17);
    // Scrolling back by the opposite amounts restores the original bounds exactly.
    EXPECT_EQ(placed->BoundsRect(), (win::RECT { 10, 40, 60, 70 }));
}

} // namespace
