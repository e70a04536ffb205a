/*
 * Golden-image tests of how panels, group boxes, bevels, shapes and a paint box look on the
 * borderless test form, plus one layout and accelerator check for a group box. Each test places
 * its controls through Add, renders the form with Pixels, and compares the result with a stored
 * image named by its path under the golden directory. The group-box test reads an alClient child's
 * bounds before anything is shown, then shows and paints the form before sending a dialog
 * character to it.
 */
#include "platform/vcl/Bevel.h"
#include "platform/vcl/GroupBox.h"
#include "platform/vcl/PaintBox.h"
#include "platform/vcl/Panel.h"
#include "platform/vcl/Shape.h"
#include "tests/platform/vcl/PanelTestSupport.h"
#include "tests/support/golden/Golden.h"

#include <gtest/gtest.h>

namespace {

using namespace vcl;
using paneltest::ContainerTest;

class PanelLooksTest : public ContainerTest {
protected:
    // Creates a control with the form passed to Create whatever its parent will be, and gives it
    // its bounds before it joins the parent, so it is placed in one go.
    template<class T> T* Add(TWinControl* parent, int l, int t, int w, int h)
    {
        T* c = Create<T>(form);
        c->SetBounds(l, t, w, h);
        c->SetParent(parent);
        return c;
    }
};

// Raised, lowered, both, wide bevels with a border, a single frame, captions left, centred and
// right.
TEST_F(PanelLooksTest, PanelBevels)
{
    form->SetBounds(0, 0, 300, 130);
    // Every panel is 90 x 36; the grid columns start at 6, 104 and 202 (98 apart) and the rows at
    // 6, 48 and 90 (42 apart), all inside the 300 x 130 form.
    auto panel = [&](int l, int t, TBevelCut outer, TBevelCut inner, int width, int border, TAlignment a,
                     const char* caption) {
        TPanel* p = Add<TPanel>(form, l, t, 90, 36);
        p->SetBevelOuter(outer);
        p->SetBevelInner(inner);
        p->SetBevelWidth(width);
        p->SetBorderWidth(border);
        p->SetAlignment(a);
        p->SetCaption(caption);
        return p;
    };
    panel(6, 6, bvRaised, bvNone, 1, 0, taCenter, "Raised");
    panel(104, 6, bvLowered, bvNone, 1, 0, taLeftJustify, "Lowered");
    panel(202, 6, bvRaised, bvLowered, 1, 0, taRightJustify, "Both");
    // No caption here, so only the two 2-pixel bevels and the 3-pixel border show.
    panel(6, 48, bvRaised, bvLowered, 2, 3, taCenter, "");
    panel(104, 48, bvLowered, bvSpace, 2, 0, taCenter, "Space");
    TPanel* single = panel(202, 48, bvNone, bvNone, 1, 0, taCenter, "Single");
    // The lambda never sets a border style, so the single frame is added after it returns.
    single->SetBorderStyle(bsSingle);
    TPanel* coloured = panel(6, 90, bvRaised, bvNone, 1, 0, taCenter, "Coloured");
    coloured->SetColor(clTeal);
    coloured->Font()->SetColor(clWhite);
    TPanel* disabled = panel(104, 90, bvRaised, bvNone, 1, 0, taCenter, "Disabled");
    disabled->SetEnabled(false);
    // Pixels shows and paints the form first; the assertion stops the test before a null surface
    // would be dereferenced.
    auto pixels = Pixels();
    ASSERT_NE(pixels, nullptr);
    EXPECT_GOLDEN(*pixels, "vcl/panel-bevels");
}

// A group box with its caption and a child, one without a caption, a disabled one; bevels of
// every shape in both styles; shapes of every kind with pens and brushes; a paint box.
TEST_F(PanelLooksTest, GroupBoxesBevelsAndShapes)
{
    form->SetBounds(0, 0, 360, 230);
    TGroupBox* group = Add<TGroupBox>(form, 6, 4, 110, 60);
    group->SetCaption(" Groups ");
    TPanel* inside = Create<TPanel>(form);
    inside->SetAlign(alClient);
    inside->SetBevelOuter(bvLowered);
    inside->SetParent(group);
    Add<TGroupBox>(form, 122, 4, 110, 60);
    TGroupBox* off = Add<TGroupBox>(form, 238, 4, 110, 60);
    off->SetCaption("Disabled");
    off->SetEnabled(false);

    // Six shapes in each of two styles give twelve bevels, 58 apart from x = 6, so the last ends
    // at 346 inside the 360 form; the rows start at 72 and 112.
    const TBevelShape shapes[] = { bsBox, bsFrame, bsTopLine, bsBottomLine, bsLeftLine, bsRightLine };
    for (int style = 0; style < 2; ++style)
        for (int i = 0; i < 6; ++i) {
            TBevel* b = Add<TBevel>(form, 6 + i * 58, 72 + style * 40, 50, 32);
            b->SetShape(shapes[i]);
            b->SetStyle(style == 0 ? bsLowered : bsRaised);
        }

    const TShapeType kinds[] = { stRectangle, stSquare, stRoundRect, stRoundSquare, stEllipse, stCircle };
    for (int i = 0; i < 6; ++i) {
        TShape* s = Add<TShape>(form, 6 + i * 58, 154, 50, 32);
        s->SetShape(kinds[i]);
        // Odd indices get aqua brushes, even ones lime; indices 0 to 2 get 1-pixel pens and 3 to 5
        // get 3-pixel pens; only indices 2 and 5 (stRoundRect and stCircle) get red pens.
        s->Brush()->SetColor(i % 2 ? clAqua : clLime);
        s->Pen()->SetWidth(i < 3 ? 1 : 3);
        s->Pen()->SetColor(i % 3 == 2 ? clRed : clBlack);
    }
    // A clear brush with a dotted pen leaves only the outline of the default shape.
    TShape* clear = Add<TShape>(form, 6, 192, 50, 32);
    clear->Brush()->SetStyle(bsClear);
    clear->Pen()->SetStyle(psDot);
    TPaintBox* box = Add<TPaintBox>(form, 64, 192, 100, 32);
    // Counts OnPaint calls so the test can prove the handler ran before the pixels were taken.
    int paints = 0;
    box->OnPaint = [&](TObject*) {
        ++paints;
        box->Canvas()->Brush()->SetColor(clWhite);
        // Paint-box canvas coordinates start at the box's own top-left corner, so this fills
        // exactly the 100 x 32 box.
        box->Canvas()->FillRect({ 0, 0, box->Width(), box->Height() });
        box->Canvas()->TextOut(4, 8, "OnPaint");
    };
    auto pixels = Pixels();
    ASSERT_NE(pixels, nullptr);
    EXPECT_GE(paints, 1);
    EXPECT_GOLDEN(*pixels, "vcl/group-bevels-shapes");
}

// With no bevel change, the alClient child keeps 2 pixels from the left, right and bottom (140 - 2
// = 138, 100 - 2 = 98). Its top is only bounded between 8 and 24, because it lies below the
// caption whose height depends on the font.
TEST_F(PanelLooksTest, AGroupBoxPlacesItsChildrenUnderTheCaption)
{
    TGroupBox* group = Add<TGroupBox>(form, 0, 0, 140, 100);
    group->SetCaption("&Items");
    TPanel* client = Create<TPanel>(form);
    client->SetAlign(alClient);
    client->SetParent(group);
    const win::RECT r = client->BoundsRect();
    EXPECT_EQ(r.left, 2);
    EXPECT_EQ(r.right, 138);
    EXPECT_EQ(r.bottom, 98);
    EXPECT_GT(r.top, 8);
    EXPECT_LT(r.top, 24);
    // Its accelerator focuses the first control in it that takes the focus.
    client->SetTabStop(true);
    ShowAndPaint();
    // Perform returns 1 when a control on the form claims the dialog character.
    EXPECT_EQ(form->Perform(CM_DIALOGCHAR, 'i', 0), 1);
    EXPECT_TRUE(client->Focused());
}

} // namespace
