#pragma once

// The skinned progress bar: a frame in the theme's border colour around a bar filled with the
// theme's progress picture in proportion to Position between Min and Max, with the percentage
// as its caption. Position is never clamped: above Max the bar is full, at or below Min empty,
// and the caption says what the value is ("-5%", "150%"; "0%" when Max equals Min). The range
// is computed in 64 bits, so any two 32-bit bounds give the right percentage and fill.
//
// A vertical bar fills from the bottom with the picture turned upright and shows no caption;
// ShowCaption keeps its value for when the bar is turned horizontal again.
//
// Callers: forms and the data-aware controls, on the user-interface thread only.

#include "platform/vcl/Panel.h"
#include "skin/SUIThemes.h"

#include <cstdint>
#include <memory>

namespace vcl {
class TPicture;
} // namespace vcl

namespace skin {

class TsuiFileTheme;

enum TsuiProgressBarOrientation { suiHorizontal, suiVertical };

class TsuiProgressBar : public vcl::TCustomPanel {
    VCL_DECLARE_CLASS(TsuiProgressBar, vcl::TCustomPanel)

    explicit TsuiProgressBar(vcl::TComponent* owner);
    ~TsuiProgressBar() override;
    static void Publish(vcl::TPublisher<TsuiProgressBar>& p);

    int Max() const noexcept { return max_; }
    void SetMax(int value);
    int Min() const noexcept { return min_; }
    void SetMin(int value);
    int Position() const noexcept { return position_; }
    void SetPosition(int value);
    void StepIt() { StepBy(1); }
    // Saturates at the ends of the 32-bit range instead of wrapping round.
    void StepBy(int delta);

    TsuiUIStyle UIStyle() const noexcept { return uiStyle_; }
    void SetUIStyle(TsuiUIStyle value);
    TsuiFileTheme* FileTheme() const noexcept { return fileTheme_; }
    void SetFileTheme(TsuiFileTheme* value);
    TsuiProgressBarOrientation Orientation() const noexcept { return orientation_; }
    void SetOrientation(TsuiProgressBarOrientation value);
    vcl::TColor BorderColor() const noexcept { return borderColor_; }
    void SetBorderColor(vcl::TColor value);
    vcl::TPicture* Picture() const { return picture_.get(); }
    void SetPicture(const vcl::TPicture* value);
    bool ShowCaption() const noexcept { return showCaption_; }
    void SetShowCaption(bool value);
    vcl::TColor CaptionColor() const noexcept { return captionColor_; }
    void SetCaptionColor(vcl::TColor value);
    // No caption while Position equals Min.
    bool SmartShowCaption() const noexcept { return smartShowCaption_; }
    void SetSmartShowCaption(bool value);

    // Truncated toward zero; 0 when Max equals Min.
    int GetPercentFromPosition() const;
    // The filled part of `length` pixels: 0 unless Max > Min and Position > Min, all of it above
    // Max.
    int GetWidthFromPosition(int length) const;

    void Dispatch(vcl::TMessage& message) override;
    void Notification(vcl::TComponent* component, vcl::TOperation operation) override;

protected:
    void Paint() override;

private:
    void UpdateProgress();
    void UpdatePicture();

    int max_ = 100;
    int min_ = 0;
    int position_ = 50;
    TsuiUIStyle uiStyle_ = DeepBlue;
    TsuiFileTheme* fileTheme_ = nullptr;
    TsuiProgressBarOrientation orientation_ = suiHorizontal;
    vcl::TColor borderColor_ = 0;
    std::unique_ptr<vcl::TPicture, vcl::TFreeDeleter> picture_;
    bool showCaption_ = true;
    vcl::TColor captionColor_ = 0;
    bool smartShowCaption_ = false;
};

void RegisterSUIProgressBarClasses();

} // namespace skin

VCL_ENUM_NAMES(skin::TsuiProgressBarOrientation, "suiHorizontal", "suiVertical")
