/*
 * Implements the bevel control. Shape and Style each repaint only when they actually change. Paint
 * draws the chosen shape in the button shadow and highlight colours and swaps the two between
 * lowered and raised. The constructor marks the control replicatable and gives it a 50 by 50 size,
 * and RegisterBevelClasses adds the class to the class registry.
 */
#include "platform/vcl/Bevel.h"

#include "platform/classes/ClassFactory.h"
#include "platform/classes/ClassRegistry.h"

namespace vcl {

VCL_IMPLEMENT_CLASS(TBevel)

TBevel::TBevel(TComponent* owner)
    : TGraphicControl(owner)
{
    SetControlStyle(ControlStyle() + TControlStyle { csReplicatable });
    TControl::SetBounds(Left(), Top(), 50, 50);
}

void TBevel::Publish(TPublisher<TBevel>& p)
{
    p.Property("Shape", &TBevel::Shape, &TBevel::SetShape).Default(bsBox);
    p.Property("Style", &TBevel::Style, &TBevel::SetStyle).Default(bsLowered);
}

void RegisterBevelClasses()
{
    RegisterClasses({ TBevel::StaticClass() });
}

void TBevel::SetShape(TBevelShape value)
{
    if (shape_ == value)
        return;
    shape_ = value;
    Invalidate();
}

void TBevel::SetStyle(TBevelStyle value)
{
    if (style_ == value)
        return;
    style_ = value;
    Invalidate();
}

void TBevel::Paint()
{
    TCanvas* canvas = Canvas();
    canvas->Pen()->SetWidth(1);
    canvas->Pen()->SetStyle(psSolid);
    // Lowered puts the shadow on the top and left and the highlight on the bottom and right;
    // raised swaps them.
    TColor first = style_ == bsLowered ? clBtnShadow : clBtnHighlight;
    TColor second = style_ == bsLowered ? clBtnHighlight : clBtnShadow;
    // The first colour takes the left and top sides, the second the right and bottom ones
    // (with the bottom-left corner).
    auto rect = [&](int l, int t, int r, int b, TColor c1, TColor c2) {
        canvas->Pen()->SetColor(c1);
        const win::POINT lt[] = { { l, b }, { l, t }, { r, t } };
        canvas->Polyline(lt);
        canvas->Pen()->SetColor(c2);
        const win::POINT rb[] = { { r, t }, { r, b }, { l, b } };
        canvas->Polyline(rb);
    };
    auto line = [&](TColor c, int x1, int y1, int x2, int y2) {
        canvas->Pen()->SetColor(c);
        canvas->MoveTo(x1, y1);
        canvas->LineTo(x2, y2);
    };
    const int w = Width(), h = Height();
    switch (shape_) {
    case bsBox:
        // Right and bottom are w - 1 and h - 1, so the box lies on the control's last pixel column
        // and row.
        rect(0, 0, w - 1, h - 1, first, second);
        break;
    case bsFrame:
        // Two boxes, the inner one in the other order: a groove or a ridge.
        rect(1, 1, w - 1, h - 1, second, second);
        rect(0, 0, w - 2, h - 2, first, first);
        break;
    case bsTopLine:
        line(first, 0, 0, w, 0);
        line(second, 0, 1, w, 1);
        break;
    case bsBottomLine:
        // The two lines take the last two rows, the first colour above the second.
        line(first, 0, h - 2, w, h - 2);
        line(second, 0, h - 1, w, h - 1);
        break;
    case bsLeftLine:
        line(first, 0, 0, 0, h);
        line(second, 1, 0, 1, h);
        break;
    case bsRightLine:
        line(first, w - 2, 0, w - 2, h);
        line(second, w - 1, 0, w - 1, h);
        break;
    case bsSpacer:
        break;
    }
}

} // namespace vcl
