#pragma once

// Small buttons that serve other skinned controls: the up or down half of spin buttons
// (TsuiArrowButton), a button showing any frame of any theme picture (TsuiControlButton), and
// the flat glyph button of the skinned menu bar (TsuiToolBarSpeedButton).
//
// Callers: the spin edit, the skinned MDI menu bar and forms, user-interface thread only.

#include "platform/vcl/Panel.h"
#include "skin/SUIButton.h"

namespace skin {

enum TsuiArrowButtonType : uint8_t { suiUp, suiDown };

class TsuiArrowButton : public TsuiCustomButton {
    VCL_DECLARE_CLASS(TsuiArrowButton, TsuiCustomButton)

    using TsuiCustomButton::TsuiCustomButton;
    static void Publish(vcl::TPublisher<TsuiArrowButton>& p);

    TsuiArrowButtonType Arrow() const noexcept { return arrow_; }
    void SetArrow(TsuiArrowButtonType value);

protected:
    void UIStyleChanged() override;
    void PaintPic(vcl::TCanvas* canvas, vcl::TBitmap* picture) override;
    // An arrow button has no caption.
    void PaintText(vcl::TCanvas*, const std::string&) override { }

private:
    TsuiArrowButtonType arrow_ = suiUp;
};

class TsuiControlButton : public TsuiCustomButton {
    VCL_DECLARE_CLASS(TsuiControlButton, TsuiCustomButton)

    explicit TsuiControlButton(vcl::TComponent* owner);
    void AfterConstruction() override;
    static void Publish(vcl::TPublisher<TsuiControlButton>& p);

    // The frame shown normally (from 1); the one after it shows under the mouse.
    int PicIndex() const noexcept { return picIndex_; }
    void SetPicIndex(int value);
    int PicCount() const noexcept { return picCount_; }
    void SetPicCount(int value);
    // The theme index of the picture.
    int ThemeID() const noexcept { return themeId_; }
    void SetThemeID(int value);

    void Dispatch(vcl::TMessage& message) override;

protected:
    void PaintPic(vcl::TCanvas* canvas, vcl::TBitmap* picture) override;
    void PaintButtonNormal(vcl::TBitmap* picture) override;
    void PaintButtonMouseOn(vcl::TBitmap* picture) override;
    void PaintButtonMouseDown(vcl::TBitmap* picture) override;
    void PaintButtonDisabled(vcl::TBitmap* picture) override;

private:
    void Frame(vcl::TBitmap* picture, int frame);

    int picIndex_ = 0;
    int picCount_ = 0;
    int themeId_ = 0;
};

// Its glyph is drawn with the glyph's automatic transparent colour: the colour of the glyph's
// bottom-left pixel (the bitmap's tmAuto rule), the one place that colour is decided.
class TsuiToolBarSpeedButton : public vcl::TCustomPanel {
    VCL_DECLARE_CLASS(TsuiToolBarSpeedButton, vcl::TCustomPanel)

    explicit TsuiToolBarSpeedButton(vcl::TComponent* owner);
    ~TsuiToolBarSpeedButton() override;
    static void Publish(vcl::TPublisher<TsuiToolBarSpeedButton>& p);

    vcl::TBitmap* Glyph() const { return glyph_.get(); }
    void SetGlyph(const vcl::TBitmap* value);
    bool MouseOver() const noexcept { return mouseOver_; }

    void Dispatch(vcl::TMessage& message) override;

protected:
    void Paint() override;

private:
    bool mouseOver_ = false;
    std::unique_ptr<vcl::TBitmap, vcl::TFreeDeleter> glyph_;
};

void RegisterSUISmallButtonClasses();

} // namespace skin

VCL_ENUM_NAMES(skin::TsuiArrowButtonType, "suiUp", "suiDown")
