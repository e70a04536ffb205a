#pragma once

// Owner-drawn push buttons. TsuiCustomButton follows the mouse (over, pressed), paints off screen
// from a picture of its state with a focus mark and a centred caption, repeats a notification
// while it is held down, and behaves as a dialog button (Default and Cancel keys, ModalResult,
// accelerators). TsuiButton draws the theme's three-frame button picture stretched to its size
// and a glyph beside the caption; TsuiImageButton draws the user's pictures, one per state.
//
// The state shown is chosen in this order: disabled, pressed, normal (mouse not over), mouse
// over. A click needs the press and the release inside the button (the mouse is held between
// them); moving out drops the pressed look.
//
// Callers: forms, the settings rows and the other skinned controls, user-interface thread only.

#include "platform/vcl/BitBtn.h" // TButtonLayout
#include "platform/vcl/CustomControl.h"
#include "platform/vcl/Form.h" // TModalResult
#include "skin/SUIThemes.h"

#include <memory>

namespace vcl {
class TBitmap;
class TPicture;
class TTimer;
} // namespace vcl

namespace skin {

class TsuiFileTheme;

class TsuiCustomButton : public vcl::TCustomControl {
    VCL_DECLARE_CLASS(TsuiCustomButton, vcl::TCustomControl)

    explicit TsuiCustomButton(vcl::TComponent* owner);
    ~TsuiCustomButton() override;
    void AfterConstruction() override;
    static void Publish(vcl::TPublisher<TsuiCustomButton>& p);

    bool AutoSize() const noexcept { return autoSize_; }
    void SetAutoSize(bool value);
    bool Cancel() const noexcept { return cancel_; }
    void SetCancel(bool value) { cancel_ = value; }
    bool Default() const noexcept { return default_; }
    void SetDefault(bool value);
    bool Transparent() const noexcept { return transparent_; }
    void SetTransparent(bool value);
    vcl::TModalResult ModalResult() const noexcept { return modalResult_; }
    void SetModalResult(vcl::TModalResult value) { modalResult_ = value; }
    TsuiUIStyle UIStyle() const noexcept { return uiStyle_; }
    void SetUIStyle(TsuiUIStyle value);
    TsuiFileTheme* FileTheme() const noexcept { return fileTheme_; }
    void SetFileTheme(TsuiFileTheme* value);
    bool PicTransparent() const noexcept { return picTransparent_; }
    void SetPicTransparent(bool value);
    int MouseContinuouslyDownInterval() const noexcept { return repeatInterval_; }
    void SetMouseContinuouslyDownInterval(int value) { repeatInterval_ = value; }
    int FocusedRectMargin() const noexcept { return focusedRectMargin_; }
    void SetFocusedRectMargin(int value);
    // Enter clicks this button now.
    bool ActiveDefault() const noexcept { return activeDefault_; }
    bool MouseOver() const noexcept { return mouseOver_; }
    bool Pressed() const noexcept { return pressed_; }

    rtl::TNotifyEvent OnMouseEnter;
    rtl::TNotifyEvent OnMouseExit;
    rtl::TNotifyEvent OnMouseContinuouslyDown;

    void SetEnabled(bool value) override;
    void Click() override;
    void MouseDown(vcl::TMouseButton button, vcl::TShiftState shift, int x, int y) override;
    void MouseMove(vcl::TShiftState shift, int x, int y) override;
    void Dispatch(vcl::TMessage& message) override;
    void Notification(vcl::TComponent* component, vcl::TOperation operation) override;

protected:
    virtual void AutoSizeChanged();
    virtual void CaptionChanged() { }
    // The framework's font change (which also clears ParentFont), then the canvas takes the font.
    void FontChanged() override;
    virtual void TransparentChanged();
    virtual void EnableChanged() { }
    virtual void UIStyleChanged() { }
    virtual void PaintPic(vcl::TCanvas* canvas, vcl::TBitmap* picture);
    virtual void PaintText(vcl::TCanvas* canvas, const std::string& text);
    virtual void PaintFocus(vcl::TCanvas* canvas);
    virtual void PaintButtonNormal(vcl::TBitmap* picture);
    virtual void PaintButtonMouseOn(vcl::TBitmap* picture);
    virtual void PaintButtonMouseDown(vcl::TBitmap* picture);
    virtual void PaintButtonDisabled(vcl::TBitmap* picture);
    // The published style; the image button always shows FromThemeFile there.
    virtual TsuiUIStyle PublishedUIStyle() const { return uiStyle_; }

    void CreateWnd() override;
    void Paint() override;
    // Frame `frame` of the theme's button picture.
    void ButtonFrame(vcl::TBitmap* picture, int frame);
    // The next caption is drawn bold (once).
    void SetBoldCaption() { boldCaption_ = true; }

private:
    void RepeatTick();
    void ClearPressAndOver();

    bool autoSize_ = false;
    bool cancel_ = false;
    bool default_ = false;
    bool transparent_ = false;
    vcl::TModalResult modalResult_ = vcl::mrNone;
    TsuiUIStyle uiStyle_ = DeepBlue;
    TsuiFileTheme* fileTheme_ = nullptr;
    bool boldCaption_ = false;
    bool picTransparent_ = false;
    std::unique_ptr<vcl::TTimer, vcl::TFreeDeleter> repeatTimer_;
    int repeatInterval_ = 100;
    int focusedRectMargin_ = 2;
    bool activeDefault_ = false;
    bool mouseOver_ = false;
    bool pressed_ = false;
};

class TsuiButton : public TsuiCustomButton {
    VCL_DECLARE_CLASS(TsuiButton, TsuiCustomButton)

    explicit TsuiButton(vcl::TComponent* owner);
    ~TsuiButton() override;
    static void Publish(vcl::TPublisher<TsuiButton>& p);

    vcl::TBitmap* Glyph() const { return glyph_.get(); }
    void SetGlyph(const vcl::TBitmap* value);
    vcl::TButtonLayout Layout() const noexcept { return layout_; }
    void SetLayout(vcl::TButtonLayout value);
    int Spacing() const noexcept { return spacing_; }
    void SetSpacing(int value);
    // Kept for form resources that name it: reads 0, writes are ignored.
    unsigned ResHandle() const noexcept { return 0; }
    void SetResHandle(unsigned) { }

protected:
    void UIStyleChanged() override;
    void PaintPic(vcl::TCanvas* canvas, vcl::TBitmap* picture) override;
    void PaintText(vcl::TCanvas* canvas, const std::string& text) override;
    void PaintFocus(vcl::TCanvas* canvas) override;
    void ActionChange(rtl::TObject* sender, bool checkDefaults) override;

private:
    std::unique_ptr<vcl::TBitmap, vcl::TFreeDeleter> glyph_;
    vcl::TButtonLayout layout_ = vcl::blGlyphLeft;
    win::POINT textPos_ {};
    int spacing_ = 4;
};

class TsuiImageButton : public TsuiCustomButton {
    VCL_DECLARE_CLASS(TsuiImageButton, TsuiCustomButton)

    explicit TsuiImageButton(vcl::TComponent* owner);
    ~TsuiImageButton() override;
    static void Publish(vcl::TPublisher<TsuiImageButton>& p);

    vcl::TPicture* PicNormal() const { return picNormal_.get(); }
    void SetPicNormal(const vcl::TPicture* value);
    vcl::TPicture* PicMouseOn() const { return picMouseOn_.get(); }
    void SetPicMouseOn(const vcl::TPicture* value);
    vcl::TPicture* PicMouseDown() const { return picMouseDown_.get(); }
    void SetPicMouseDown(const vcl::TPicture* value);
    vcl::TPicture* PicDisabled() const { return picDisabled_.get(); }
    void SetPicDisabled(const vcl::TPicture* value);
    bool Stretch() const noexcept { return stretch_; }
    void SetStretch(bool value);
    bool DrawFocused() const noexcept { return drawFocused_; }
    void SetDrawFocused(bool value);

protected:
    void AutoSizeChanged() override;
    void PaintPic(vcl::TCanvas* canvas, vcl::TBitmap* picture) override;
    void PaintFocus(vcl::TCanvas* canvas) override;
    void PaintButtonNormal(vcl::TBitmap* picture) override;
    void PaintButtonMouseOn(vcl::TBitmap* picture) override;
    void PaintButtonMouseDown(vcl::TBitmap* picture) override;
    void PaintButtonDisabled(vcl::TBitmap* picture) override;
    TsuiUIStyle PublishedUIStyle() const override { return FromThemeFile; }

private:
    using Owned = std::unique_ptr<vcl::TPicture, vcl::TFreeDeleter>;
    void SetPicture(Owned& field, const vcl::TPicture* value);
    // The state's own picture, else PicNormal, else nothing.
    void StatePicture(const Owned& own, vcl::TBitmap* picture);

    Owned picNormal_, picMouseOn_, picMouseDown_, picDisabled_;
    bool stretch_ = false;
    bool drawFocused_ = false;
};

// Makes the button classes known to form resources.
void RegisterSUIButtonClasses();

} // namespace skin
