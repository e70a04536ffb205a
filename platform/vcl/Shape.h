/*
 * Declares the shape control: the shape-kind enumeration, the control class holding an owned pen,
 * an owned brush and the chosen kind, and the function that registers it. The brush and pen
 * setters copy values into the owned objects, so the getters keep returning the objects made in
 * the constructor.
 */
#pragma once

#include "platform/vcl/Brush.h"
#include "platform/vcl/CustomControl.h"
#include "platform/vcl/Pen.h"

// Shapes: a rectangle, square, rounded one, ellipse or circle drawn with a pen and a brush.
namespace vcl {

enum TShapeType { stRectangle, stSquare, stRoundRect, stRoundSquare, stEllipse, stCircle };

class TShape : public TGraphicControl {
    VCL_DECLARE_CLASS(TShape, TGraphicControl)

    explicit TShape(TComponent* owner);
    static void Publish(TPublisher<TShape>& p);

    TBrush* Brush() const { return brush_.get(); }
    void SetBrush(const TBrush* brush) { brush_->Assign(brush); }
    TPen* Pen() const { return pen_.get(); }
    void SetPen(const TPen* pen) { pen_->Assign(pen); }
    TShapeType Shape() const noexcept { return shape_; }
    void SetShape(TShapeType value);

protected:
    void Paint() override;

private:
    TOwned<TPen> pen_;
    TOwned<TBrush> brush_;
    TShapeType shape_ = stRectangle;
};

void RegisterShapeClasses();

} // namespace vcl

// One name per kind, kept in the enumerators' order.
VCL_ENUM_NAMES(
    vcl::TShapeType, "stRectangle", "stSquare", "stRoundRect", "stRoundSquare", "stEllipse", "stCircle")
