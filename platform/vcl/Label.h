#pragma once

#include "platform/vcl/CustomControl.h"

#include <string>

// Labels: text drawn on the parent, sized to the text unless told otherwise; an accelerator
// ("&Name") moves the focus to the label's FocusControl.
namespace vcl {

enum TTextLayout { tlTop, tlCenter, tlBottom };

// True when `caption` marks the character as its accelerator ("&N" for 'n' or 'N'); "&&" marks
// nothing.
bool IsCaptionAccelerator(win::WPARAM charCode, const std::string& caption);

class TCustomLabel : public TGraphicControl {
    VCL_DECLARE_CLASS(TCustomLabel, TGraphicControl)

    explicit TCustomLabel(TComponent* owner);

    TAlignment Alignment() const noexcept { return alignment_; }
    void SetAlignment(TAlignment value);
    // On: the label takes the size of its text (with WordWrap, the height for its width).
    bool AutoSize() const noexcept { return autoSize_; }
    void SetAutoSize(bool value);
    TWinControl* FocusControl() const noexcept { return focusControl_; }
    void SetFocusControl(TWinControl* control);
    TTextLayout Layout() const noexcept { return layout_; }
    void SetLayout(TTextLayout value);
    // On: "&x" underlines x and makes it the accelerator; "&&" is one "&".
    bool ShowAccelChar() const noexcept { return showAccelChar_; }
    void SetShowAccelChar(bool value);
    // On: the parent shows through around the letters.
    bool Transparent() const noexcept { return !ControlStyle().Contains(csOpaque); }
    void SetTransparent(bool value);
    bool WordWrap() const noexcept { return wordWrap_; }
    void SetWordWrap(bool value);

    void Dispatch(TMessage& message) override;
    void Notification(TComponent* component, TOperation operation) override;
    void Loaded() override;

protected:
    void Paint() override;
    virtual std::string GetLabelText() const { return Caption(); }
    // Draws (or, with DT_CALCRECT, measures) the text into rect with the label's font and state.
    void DoDrawText(win::RECT& rect, win::UINT flags);
    virtual void AdjustBounds();

private:
    TAlignment alignment_ = taLeftJustify;
    bool autoSize_ = true;
    TWinControl* focusControl_ = nullptr;
    TTextLayout layout_ = tlTop;
    bool showAccelChar_ = true;
    bool wordWrap_ = false;
};

class TLabel : public TCustomLabel {
    VCL_DECLARE_CLASS(TLabel, TCustomLabel)
    using TCustomLabel::TCustomLabel;
    static void Publish(TPublisher<TLabel>& p);
};

void RegisterLabelClasses();

} // namespace vcl

VCL_ENUM_NAMES(vcl::TTextLayout, "tlTop", "tlCenter", "tlBottom")
