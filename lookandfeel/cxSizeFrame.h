#pragma once

// The frame that shows a rectangle or region being sized: a checker-patterned band of the frame
// width along the outline, shaped by the window region, which also follows a region of any shape.
// The caller draws it with DrawSizeFrame as the size changes, shows it and frees it.
// User-interface thread only.

#include "lookandfeel/cxDragImage.h"
#include "lookandfeel/cxRegion.h"

#include <memory>

namespace lookandfeel {

class TcxSizeFrame : public TcxCustomDragImage {
    VCL_DECLARE_CLASS(TcxSizeFrame, TcxCustomDragImage)
    explicit TcxSizeFrame(int frameWidth);
    ~TcxSizeFrame() override;

    int FrameWidth() const noexcept { return frameWidth_; }
    // The band the window shows, in window coordinates.
    const TcxRegion* FrameRegion() const noexcept { return frameRegion_.get(); }

    // The frame of a rectangle (screen coordinates).
    void DrawSizeFrame(const win::RECT& rect);
    // The frame of a region (window coordinates) placed at the rectangle; the caller keeps the
    // region.
    void DrawSizeFrame(const win::RECT& rect, const TcxRegion* region);

    // Moves and sizes the window; a window large enough for the band takes the band as its
    // region, a smaller one keeps the region it had.
    void SetBounds(int left, int top, int width, int height) override;

protected:
    void Paint() override;
    // The band of the frame width along the outline of the shape.
    virtual void InitializeFrameRegion();
    // Gives the window a copy of the band unless it already has that region.
    void SetWindowRegion();

private:
    int frameWidth_;
    // What DrawSizeFrame gave; the band is always taken from it, so sizing again never takes the
    // band of a band.
    std::unique_ptr<TcxRegion> shape_;
    std::unique_ptr<TcxRegion> frameRegion_;
};

} // namespace lookandfeel
