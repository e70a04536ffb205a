#pragma once

// The dock site an application places on a form to dock toolbars anywhere: aligned to a side (or
// not aligned, standing like a top site), with its own colour and sunken border when asked.
//
// User-interface thread only.

#include "bars/dxDockControl.h"

namespace bars {

enum TdxBarDockAlign { dalNone, dalTop, dalBottom, dalLeft, dalRight };

class TdxBarDockControl : public TdxDockControl {
    VCL_DECLARE_CLASS(TdxBarDockControl, TdxDockControl)

    explicit TdxBarDockControl(vcl::TComponent* owner);
    static void Publish(vcl::TPublisher<TdxBarDockControl>& p);

    TdxBarDockAlign DockAlign() const;
    // Every toolbar on the site takes the docking style of the new alignment.
    void SetDockAlign(TdxBarDockAlign value);
    bool AllowZeroSizeInDesignTime() const { return allowZeroSizeInDesignTime_; }
    void SetAllowZeroSizeInDesignTime(bool v);
    vcl::TColor DockColor() const { return Color(); }
    void SetDockColor(vcl::TColor v);
    bool DockParentColor() const { return ParentColor(); }
    void SetDockParentColor(bool v);
    bool SunkenBorderValue() const { return GetSunkenBorder(); }
    void SetSunkenBorder(bool v);
    bool UseOwnColor() const { return useOwnColor_; }
    void SetUseOwnColor(bool v);
    bool UseOwnSunkenBorder() const { return useOwnSunkenBorder_; }
    void SetUseOwnSunkenBorder(bool v);
    bool IsColorStored() const { return useOwnColor_ && !ParentColor(); }
    int GetMinSize() const;

    bool GetIsLoading() const override;
    bool CanDocking(TdxBar* bar) const override;
    void BarManagerChanged() override;
    void ColorChanged() override;
    bool GetSunkenBorder() const override;
    vcl::TCustomForm* GetMainForm() const override;
    int GetClientSize() const override;
    void Dispatch(vcl::TMessage& message) override;

protected:
    void Paint() override;

private:
    bool allowZeroSizeInDesignTime_ = false;
    bool sunkenBorder_ = false;
    bool useOwnColor_ = false;
    bool useOwnSunkenBorder_ = false;
};

} // namespace bars

VCL_ENUM_NAMES(bars::TdxBarDockAlign, "dalNone", "dalTop", "dalBottom", "dalLeft", "dalRight")
