#pragma once

// The pieces a custom-drawn control (TcxControl) places on itself instead of the window's
// standard scroll bars: its two look-and-feel scroll bars, with the data each is to take, and the
// size grip in the corner between them. The control creates, places and frees them.
// User-interface thread only.

#include "lookandfeel/cxScrollBar.h"
#include "platform/classes/WeakLink.h"

namespace lookandfeel {

class TcxControl;

struct TcxScrollBarData {
    int Min = 0;
    int Max = 100;
    int Position = 0;
    int PageSize = 0;
    vcl::TScrollBarInc SmallChange = 1;
    vcl::TScrollBarInc LargeChange = 1;
    bool Enabled = true;
    bool Visible = false;
    bool AllowShow = false;
    bool AllowHide = false;
};

class TcxControlScrollBar : public TcxScrollBar {
    VCL_DECLARE_CLASS(TcxControlScrollBar, TcxScrollBar)

    explicit TcxControlScrollBar(vcl::TComponent* owner);

    TcxControl* Control() const { return control_.Get(); }
    void SetControl(TcxControl* control) { control_ = control; }
    TcxScrollBarData& Data() noexcept { return data_; }
    const TcxScrollBarData& Data() const noexcept { return data_; }
    // Takes the data: range, page, position, steps, enabled and visible.
    void ApplyData();
    void Dispatch(vcl::TMessage& message) override;

protected:
    void MouseDown(vcl::TMouseButton button, vcl::TShiftState shift, int x, int y) override;
    void Scroll(vcl::TScrollCode code, int& position) override;

private:
    vcl::TWeakLink<TcxControl> control_;
    TcxScrollBarData data_;
};

class TcxSizeGrip : public vcl::TCustomControl {
    VCL_DECLARE_CLASS(TcxSizeGrip, vcl::TCustomControl)

    explicit TcxSizeGrip(vcl::TComponent* owner);
    ~TcxSizeGrip() override;
    TcxLookAndFeel* LookAndFeel() const noexcept { return lookAndFeel_.get(); }
    void Dispatch(vcl::TMessage& message) override;

protected:
    void Paint() override;

private:
    vcl::TOwned<TcxLookAndFeel> lookAndFeel_;
};

} // namespace lookandfeel
