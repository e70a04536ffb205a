/*
 * Declares the static-text pair: a base class holding alignment, automatic size, border style,
 * focus control and accelerator display, and a published subclass that only adds its property
 * list. AdjustBounds is protected, so subclasses can call it after their own changes.
 */
#pragma once

#include "platform/vcl/CustomControl.h"

#include <string>

// Static text: a label with a window of its own (it can sit over other windows), optionally
// framed; its accelerator focuses FocusControl.
namespace vcl {

// sbsSingle becomes a window border and sbsSunken a static edge; either one adds 2 to the
// automatic size.
enum TStaticBorderStyle { sbsNone, sbsSingle, sbsSunken };

class TCustomStaticText : public TCustomControl {
    VCL_DECLARE_CLASS(TCustomStaticText, TCustomControl)

    explicit TCustomStaticText(TComponent* owner);

    TAlignment Alignment() const noexcept { return alignment_; }
    void SetAlignment(TAlignment value);
    bool AutoSize() const noexcept { return autoSize_; }
    void SetAutoSize(bool value);
    TStaticBorderStyle BorderStyle() const noexcept { return borderStyle_; }
    void SetBorderStyle(TStaticBorderStyle value);
    TWinControl* FocusControl() const noexcept { return focusControl_; }
    void SetFocusControl(TWinControl* control);
    bool ShowAccelChar() const noexcept { return showAccelChar_; }
    void SetShowAccelChar(bool value);

    void Dispatch(TMessage& message) override;
    void Notification(TComponent* component, TOperation operation) override;
    void Loaded() override;

protected:
    void CreateParams(TCreateParams& params) override;
    void Paint() override;
    void AdjustBounds();

private:
    // Shared by Paint and AdjustBounds, so measuring and drawing use the same flags.
    win::UINT TextFlags() const;

    TAlignment alignment_ = taLeftJustify;
    bool autoSize_ = true;
    TStaticBorderStyle borderStyle_ = sbsNone;
    // Not owned; cleared by Notification when that control is removed.
    TWinControl* focusControl_ = nullptr;
    bool showAccelChar_ = true;
};

class TStaticText : public TCustomStaticText {
    VCL_DECLARE_CLASS(TStaticText, TCustomStaticText)
    using TCustomStaticText::TCustomStaticText;
    static void Publish(TPublisher<TStaticText>& p);
};

void RegisterStaticTextClasses();

} // namespace vcl

VCL_ENUM_NAMES(vcl::TStaticBorderStyle, "sbsNone", "sbsSingle", "sbsSunken")
