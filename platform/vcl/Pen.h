#pragma once

#include "platform/gdi/GdiTypes.h"
#include "platform/vcl/Graphics.h"

namespace vcl {

enum TPenStyle { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame };
// The binary raster operations, in R2_ order from R2_BLACK.
enum TPenMode {
    pmBlack,
    pmWhite,
    pmNop,
    pmNot,
    pmCopy,
    pmNotCopy,
    pmMergePenNot,
    pmMaskPenNot,
    pmMergeNotPen,
    pmMaskNotPen,
    pmMerge,
    pmNotMerge,
    pmMask,
    pmNotMask,
    pmXor,
    pmNotXor
};

// The ROP2 code of a pen mode.
int PenModeToRop2(TPenMode mode);

// A pen: colour, width, style, and the mode the canvas draws it with. The HPEN is made on first
// use of Handle and dropped by changes (the mode is not part of it).
class TPen : public TGraphicsObject {
    VCL_DECLARE_CLASS(TPen, TGraphicsObject)

    TPen();
    ~TPen() override;
    static void Publish(TPublisher<TPen>& p);

    void Assign(const rtl::TPersistent* source) override;

    win::HPEN Handle() const;
    // Takes over a pen handle; colour, width and style are read back from it.
    void SetHandle(win::HPEN handle);

    TColor Color() const { return color_; }
    void SetColor(TColor color);
    int Width() const { return width_; }
    void SetWidth(int width);
    TPenStyle Style() const { return style_; }
    void SetStyle(TPenStyle style);
    TPenMode Mode() const { return mode_; }
    void SetMode(TPenMode mode);

private:
    void FreeHandle() const;
    void Modify(bool dropHandle, const std::function<void()>& change);

    TColor color_ = clBlack;
    int width_ = 1;
    TPenStyle style_ = psSolid;
    TPenMode mode_ = pmCopy;
    mutable win::HPEN handle_ {};
};

} // namespace vcl

VCL_ENUM_NAMES(
    vcl::TPenStyle, "psSolid", "psDash", "psDot", "psDashDot", "psDashDotDot", "psClear", "psInsideFrame")
VCL_ENUM_NAMES(vcl::TPenMode, "pmBlack", "pmWhite", "pmNop", "pmNot", "pmCopy", "pmNotCopy", "pmMergePenNot",
    "pmMaskPenNot", "pmMergeNotPen", "pmMaskNotPen", "pmMerge", "pmNotMerge", "pmMask", "pmNotMask", "pmXor",
    "pmNotXor")
