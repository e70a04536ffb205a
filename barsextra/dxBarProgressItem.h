#pragma once

// The progress bar item: a static text whose right end shows a bar filled from Min to Position
// of Max, solid or in blocks, in the painter's colour or its own. Position always lies within
// Min..Max once the item is loaded; StepIt wraps around at either end.
//
// User-interface thread only. A worker that reports progress posts to the user-interface thread,
// which sets Position.

#include "barsextra/dxBarStatic.h"

#include <cstdint>

namespace barsextra {

class TdxBarProgressItem : public TdxBarStatic {
    VCL_DECLARE_CLASS(TdxBarProgressItem, TdxBarStatic)

    explicit TdxBarProgressItem(vcl::TComponent* owner);
    static void Publish(vcl::TPublisher<TdxBarProgressItem>& p);

    vcl::TColor Color() const { return color_; }
    void SetColor(vcl::TColor v);
    int Max() const { return max_; }
    void SetMax(int v);
    int Min() const { return min_; }
    void SetMin(int v);
    int Position() const { return position_; }
    // Clamped into Min..Max.
    void SetPosition(int v);
    bool Smooth() const { return smooth_; }
    void SetSmooth(bool v);
    int Step() const { return step_; }
    void SetStep(int v) { step_ = v; }

    // Both limits at once; a maximum below the minimum lowers the minimum to it.
    void SetParams(int min, int max);
    // Position + delta, clamped.
    void StepBy(int delta);
    // Position + Step; past Max it wraps to the excess, below Min to Max less the shortfall, and
    // the result is clamped.
    void StepIt();
    // Repaints the bar of every link's control.
    void UpdateBar();

    void Loaded() override;

private:
    // The value clamped into Min..Max, computed without overflow.
    void SetWidePosition(std::int64_t v);

    vcl::TColor color_ = vcl::clDefault;
    int max_ = 100;
    int min_ = 0;
    int position_ = 0;
    bool smooth_ = false;
    int step_ = 10;
};

class TdxBarProgressControl : public TdxBarStaticControl {
public:
    using TdxBarStaticControl::TdxBarStaticControl;

    TdxBarProgressItem* Progress() const;
    vcl::TColor BarBrushColor() const;
    // The bar's length (without the painter's indent) and thickness, and its rectangle in the
    // bar window.
    int BarWidth() const;
    int BarHeight() const;
    win::RECT BarRect() const;
    void UpdateBar();

    bool CanHaveZeroSize() const override { return true; }
    vcl::TAlignment GetAlignment() const override { return vcl::taLeftJustify; }
    int GetDefaultHeight() const override;
    int GetDefaultWidth() const override;
    void DrawInterior(win::HDC dc, win::RECT r, bars::TdxBarPaintType type) const override;

    static bars::TdxBarItemControlClass StaticControlClass();
};

} // namespace barsextra
