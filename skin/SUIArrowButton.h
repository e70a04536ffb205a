#pragma once

// The up or down half of the spin buttons: a push button without a caption that draws the theme's
// button picture over its whole size and a small black arrow in the middle.
//
// Callers: the spin buttons (SUISpinEdit), on the user-interface thread only.

#include "skin/SUIButton.h"

#include <cstdint>

namespace skin {

enum TsuiArrowButtonType : uint8_t { suiUp, suiDown };

class TsuiArrowButton : public TsuiCustomButton {
    VCL_DECLARE_CLASS(TsuiArrowButton, TsuiCustomButton)

    using TsuiCustomButton::TsuiCustomButton;
    static void Publish(vcl::TPublisher<TsuiArrowButton>& p);

    TsuiArrowButtonType Arrow() const noexcept { return arrow_; }
    void SetArrow(TsuiArrowButtonType value);

protected:
    // See-through where the style's button picture is.
    void UIStyleChanged() override;
    void PaintPic(vcl::TCanvas* canvas, vcl::TBitmap* picture) override;
    void PaintText(vcl::TCanvas*, const std::string&) override { }

private:
    TsuiArrowButtonType arrow_ = suiUp;
};

void RegisterSUIArrowButtonClasses();

} // namespace skin

VCL_ENUM_NAMES(skin::TsuiArrowButtonType, "suiUp", "suiDown")
