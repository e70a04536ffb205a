#pragma once

#include "platform/gdi/GdiTypes.h"
#include "platform/classes/Create.h"
#include "platform/vcl/Graphics.h"

namespace vcl {

class TBitmap;

enum TBrushStyle {
    bsSolid,
    bsClear,
    bsHorizontal,
    bsVertical,
    bsFDiagonal,
    bsBDiagonal,
    bsCross,
    bsDiagCross
};

// A brush: colour and style; the HBRUSH is made on first use of Handle and dropped by changes.
class TBrush : public TGraphicsObject {
    VCL_DECLARE_CLASS(TBrush, TGraphicsObject)

    TBrush();
    ~TBrush() override;
    static void Publish(TPublisher<TBrush>& p);

    void Assign(const rtl::TPersistent* source) override;

    win::HBRUSH Handle() const;
    // Takes over a brush handle; colour and style are read back from it.
    void SetHandle(win::HBRUSH handle);

    TColor Color() const { return color_; }
    void SetColor(TColor color);
    TBrushStyle Style() const { return style_; }
    void SetStyle(TBrushStyle style);
    // A picture the brush repeats instead of its colour and style (a monochrome one in the text
    // and background colours of the DC it paints on). The brush keeps a copy, so the bitmap
    // given may be freed or changed afterwards; nullptr goes back to colour and style.
    TBitmap* Bitmap() const { return bitmap_.get(); }
    void SetBitmap(const TBitmap* bitmap);

private:
    void FreeHandle() const;

    TColor color_ = clWhite;
    TBrushStyle style_ = bsSolid;
    mutable win::HBRUSH handle_ {};
    TOwned<TBitmap> bitmap_;
};

} // namespace vcl

VCL_ENUM_NAMES(vcl::TBrushStyle, "bsSolid", "bsClear", "bsHorizontal", "bsVertical", "bsFDiagonal",
    "bsBDiagonal", "bsCross", "bsDiagCross")
