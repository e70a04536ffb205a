/*
 * Draws one of six outlines with the control's own pen and brush, filling its bounds or, for the
 * square, rounded-square and circle kinds, the largest centred square. Pen, brush and kind changes
 * only invalidate; Paint works out the rectangle and picks the canvas call.
 */
#include "platform/vcl/Shape.h"

#include "platform/classes/ClassFactory.h"
#include "platform/classes/ClassRegistry.h"

#include <algorithm>

namespace vcl {

VCL_IMPLEMENT_CLASS(TShape)

TShape::TShape(TComponent* owner)
    : TGraphicControl(owner)
    , pen_(MakeOwned<TPen>())
    , brush_(MakeOwned<TBrush>())
{
    SetControlStyle(ControlStyle() + TControlStyle { csReplicatable });
    // Default size 65 by 65, keeping the current position.
    TControl::SetBounds(Left(), Top(), 65, 65);
    pen_->OnChange = [this](TObject*) { Invalidate(); };
    brush_->OnChange = [this](TObject*) { Invalidate(); };
}

void TShape::Publish(TPublisher<TShape>& p)
{
    p.Property("Brush", &TShape::Brush, &TShape::SetBrush);
    p.Property("Pen", &TShape::Pen, &TShape::SetPen);
    p.Property("Shape", &TShape::Shape, &TShape::SetShape).Default(stRectangle);
}

void RegisterShapeClasses()
{
    RegisterClasses({ TShape::StaticClass() });
}

void TShape::SetShape(TShapeType value)
{
    if (shape_ == value)
        return;
    shape_ = value;
    Invalidate();
}

void TShape::Paint()
{
    TCanvas* canvas = Canvas();
    canvas->SetPen(pen_.get());
    canvas->SetBrush(brush_.get());
    // The pen's width lies half inside the control.
    const int penWidth = pen_->Width();
    int x = penWidth / 2, y = x;
    // Worked example: width 65, height 40 and pen 1 give x 0, w 65, h 40; for a circle s is 40, x
    // becomes 12 and the ellipse spans 12 to 52.
    int w = Width() - penWidth + 1, h = Height() - penWidth + 1;
    // With a zero pen width the extra pixel added above is taken back, so w equals Width().
    if (penWidth == 0) {
        --w;
        --h;
    }
    const int s = std::min(w, h);
    if (shape_ == stSquare || shape_ == stRoundSquare || shape_ == stCircle) {
        x += (w - s) / 2;
        y += (h - s) / 2;
        w = s;
        h = s;
    }
    switch (shape_) {
    case stRectangle:
    case stSquare:
        canvas->Rectangle(x, y, x + w, y + h);
        break;
    case stRoundRect:
    case stRoundSquare:
        // The corner ellipse is a quarter of the shorter side, e.g. 10 when s is 40.
        canvas->RoundRect(x, y, x + w, y + h, s / 4, s / 4);
        break;
    case stEllipse:
    case stCircle:
        canvas->Ellipse(x, y, x + w, y + h);
        break;
    }
}

} // namespace vcl
