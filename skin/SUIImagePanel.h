#pragma once

// Picture panels. TsuiCustomPanel paints a picture (as it is, stretched or tiled), optionally
// over a copy of what its parent shows, with its caption on top; it is the base of the skinned
// group box. TsuiPanel is a panel with a skinned caption bar and a round button in the bar that
// collapses the panel to the bar and expands it again, in 15-pixel steps.
//
// Callers: forms and the skinned group boxes, on the user-interface thread only. The collapse
// runs inside the mouse handler and lets pending messages through between steps; a click that
// arrives meanwhile does not start another collapse or expand.

#include "platform/vcl/Panel.h"
#include "skin/SUIThemes.h"

#include <memory>

namespace vcl {
class TBitmap;
class TPicture;
} // namespace vcl

namespace skin {

class TsuiFileTheme;

enum TsuiDrawStyle { suiNormal, suiStretch, suiTile };

class TsuiCustomPanel : public vcl::TCustomPanel {
    VCL_DECLARE_CLASS(TsuiCustomPanel, vcl::TCustomPanel)

    explicit TsuiCustomPanel(vcl::TComponent* owner);
    ~TsuiCustomPanel() override;

    vcl::TPicture* Picture() const { return picture_.get(); }
    void SetPicture(const vcl::TPicture* value);
    bool Transparent() const noexcept { return transparent_; }
    virtual void SetTransparent(bool value);
    // The picture's size, except along the sides the alignment stretches.
    bool AutoSize() const noexcept { return autoSize_; }
    void SetAutoSize(bool value);
    TsuiDrawStyle DrawStyle() const noexcept { return drawStyle_; }
    void SetDrawStyle(TsuiDrawStyle value);
    // A fixed caption position; -1 in either falls back to the aligned caption.
    void SetCaptionPosX(int value);
    void SetCaptionPosY(int value);

    void Dispatch(vcl::TMessage& message) override;

protected:
    virtual void ClearPanel();
    virtual void RepaintText(const win::RECT&) { }
    virtual void PictureChanged(rtl::TObject* sender);
    void Paint() override;
    void Resize() override;
    void SetEraseBackground(bool value) { eraseBackground_ = value; }

private:
    void ApplyAutoSize();
    void ApplyTransparent();

    std::unique_ptr<vcl::TPicture, vcl::TFreeDeleter> picture_;
    bool transparent_ = false;
    bool autoSize_ = false;
    int captionX_ = -1;
    int captionY_ = -1;
    TsuiDrawStyle drawStyle_ = suiNormal;
    bool eraseBackground_ = false;
    win::RECT lastCaptionRect_ {};
};

class TsuiImagePanel : public TsuiCustomPanel {
    VCL_DECLARE_CLASS(TsuiImagePanel, TsuiCustomPanel)
    using TsuiCustomPanel::TsuiCustomPanel;
    static void Publish(vcl::TPublisher<TsuiImagePanel>& p);
};

class TsuiPanel : public vcl::TCustomPanel {
    VCL_DECLARE_CLASS(TsuiPanel, vcl::TCustomPanel)

    explicit TsuiPanel(vcl::TComponent* owner);
    ~TsuiPanel() override;
    void AfterConstruction() override;
    static void Publish(vcl::TPublisher<TsuiPanel>& p);

    TsuiUIStyle UIStyle() const noexcept { return uiStyle_; }
    void SetUIStyle(TsuiUIStyle value);
    TsuiFileTheme* FileTheme() const noexcept { return fileTheme_; }
    void SetFileTheme(TsuiFileTheme* value);
    vcl::TColor BorderColor() const noexcept { return borderColor_; }
    void SetBorderColor(vcl::TColor value);
    vcl::TColor CaptionFontColor() const noexcept { return captionFontColor_; }
    void SetCaptionFontColor(vcl::TColor value);
    bool ShowButton() const noexcept { return showButton_; }
    void SetShowButton(bool value);
    // The height when expanded (published as Height); the control's own height follows it only
    // while expanded.
    int ExpandedHeight() const noexcept { return expandedHeight_; }
    void SetExpandedHeight(int value);
    // The caption bar's height (the bar picture's, 20 without one).
    int BarHeight() const;

    // Collapse to the bar and expand again. Push raises EInvalidOperation for a panel aligned
    // alClient, alLeft or alRight.
    void Push();
    void Pop();
    bool Pushed() const noexcept { return !expanded_; }
    bool Animating() const noexcept { return animating_; }

    rtl::TNotifyEvent OnPush;
    rtl::TNotifyEvent OnPop;

    void Dispatch(vcl::TMessage& message) override;
    void Notification(vcl::TComponent* component, vcl::TOperation operation) override;

protected:
    void AlignControls(vcl::TControl* control, win::RECT& rect) override;
    void Paint() override;
    void Resize() override;
    void MouseMove(vcl::TShiftState shift, int x, int y) override;
    void MouseUp(vcl::TMouseButton button, vcl::TShiftState shift, int x, int y) override;
    void Loaded() override;

private:
    bool ButtonShown() const;
    win::RECT ButtonHitRect() const;
    // Moves the height towards `target` in 15-pixel steps, letting messages through.
    void Animate(int target);

    vcl::TColor borderColor_ = 0;
    TsuiUIStyle uiStyle_ = DeepBlue;
    TsuiFileTheme* fileTheme_ = nullptr;
    std::unique_ptr<vcl::TBitmap, vcl::TFreeDeleter> bar_;
    bool showButton_ = true;
    bool buttonHot_ = false;
    bool expanded_ = true;
    int expandedHeight_ = 100;
    bool animating_ = false;
    bool styleLock_ = false;
    vcl::TColor captionFontColor_ = 0;
    // A form resource sets Color before UIStyle: while it is read, a colour it gave (or
    // ParentColor) is kept instead of the style's white.
    bool colorRead_ = false;
    bool stylingColor_ = false;
};

void RegisterSUIImagePanelClasses();

} // namespace skin

VCL_ENUM_NAMES(skin::TsuiDrawStyle, "suiNormal", "suiStretch", "suiTile")
