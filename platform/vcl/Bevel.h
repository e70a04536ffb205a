/*
 * Declares the bevel control, a graphic control that paints lines or a box, with its shape and
 * lowered-or-raised style as published properties and names for both enums.
 */
#pragma once

#include "platform/vcl/CustomControl.h"

// Bevels: lines and boxes that look cut into the form or raised from it.
namespace vcl {

enum TBevelStyle { bsLowered, bsRaised };
// bsSpacer paints nothing and only keeps the control's bounds.
enum TBevelShape { bsBox, bsFrame, bsTopLine, bsBottomLine, bsLeftLine, bsRightLine, bsSpacer };

class TBevel : public TGraphicControl {
    VCL_DECLARE_CLASS(TBevel, TGraphicControl)

    explicit TBevel(TComponent* owner);
    static void Publish(TPublisher<TBevel>& p);

    TBevelShape Shape() const noexcept { return shape_; }
    void SetShape(TBevelShape value);
    TBevelStyle Style() const noexcept { return style_; }
    void SetStyle(TBevelStyle value);

protected:
    void Paint() override;

private:
    TBevelShape shape_ = bsBox;
    TBevelStyle style_ = bsLowered;
};

void RegisterBevelClasses();

} // namespace vcl

VCL_ENUM_NAMES(vcl::TBevelStyle, "bsLowered", "bsRaised")
VCL_ENUM_NAMES(vcl::TBevelShape, "bsBox", "bsFrame", "bsTopLine", "bsBottomLine", "bsLeftLine", "bsRightLine",
    "bsSpacer")
