#pragma once

// The skinned check box and radio button: a four-frame state picture from the theme (1 checked,
// 2 unchecked, 3 checked and disabled, 4 unchecked and disabled), the caption beside it, an
// optional see-through background and automatic sizing from the picture and the caption.
//
// OnClick is the box's own event: it fires whenever Checked changes, by the user or from code,
// except while the box is read from a form resource; a click that changes nothing fires nothing.
// The framework's click handling (actions) still runs on every click. A click toggles a check box
// and chooses a radio button (a chosen one stays chosen); Space or Enter on a focused check box
// clicks it, while a radio button leaves the keys to its group, whose arrow keys choose the button
// they move the focus to. Choosing a radio button clears the other radio buttons with its
// GroupIndex among the direct children of its parent.
//
// Callers: the settings rows and forms, on the user-interface thread only.

#include "platform/vcl/CheckBox.h" // TCheckBoxState
#include "platform/vcl/CustomControl.h"
#include "skin/SUIThemes.h"

namespace skin {

class TsuiFileTheme;

class TsuiCheckBox : public vcl::TCustomControl {
    VCL_DECLARE_CLASS(TsuiCheckBox, vcl::TCustomControl)

    explicit TsuiCheckBox(vcl::TComponent* owner);
    ~TsuiCheckBox() override;
    static void Publish(vcl::TPublisher<TsuiCheckBox>& p);

    bool Checked() const noexcept { return checked_; }
    void SetChecked(bool value);
    // cbChecked checks; anything else (cbGrayed too) unchecks.
    vcl::TCheckBoxState State() const noexcept { return checked_ ? vcl::cbChecked : vcl::cbUnchecked; }
    void SetState(vcl::TCheckBoxState value) { SetChecked(value == vcl::cbChecked); }
    TsuiUIStyle UIStyle() const noexcept { return uiStyle_; }
    void SetUIStyle(TsuiUIStyle value);
    TsuiFileTheme* FileTheme() const noexcept { return fileTheme_; }
    void SetFileTheme(TsuiFileTheme* value);
    bool Transparent() const noexcept { return transparent_; }
    void SetTransparent(bool value);
    bool AutoSize() const noexcept { return autoSize_; }
    void SetAutoSize(bool value);
    void SetEnabled(bool value) override;

    // The box's own click event (see above); it hides the framework's.
    rtl::TNotifyEvent OnClick;

    void Click() override;
    void MouseDown(vcl::TMouseButton button, vcl::TShiftState shift, int x, int y) override;
    void Dispatch(vcl::TMessage& message) override;
    void Notification(vcl::TComponent* component, vcl::TOperation operation) override;

protected:
    virtual bool NeedDrawFocus();
    virtual bool GetPicTransparent() const { return false; }
    virtual int GetPicThemeIndex() const { return SUI_THEME_CHECKBOX_IMAGE; }
    virtual void CheckStateChanged();
    virtual void Toggle() { }
    virtual void DoClick();
    virtual bool WantKeyUp() const { return true; }

    bool Loading() const { return ComponentState().Contains(vcl::csLoading); }
    void Paint() override;

private:
    void TakeFocus();

    bool checked_ = false;
    TsuiUIStyle uiStyle_ = DeepBlue;
    TsuiFileTheme* fileTheme_ = nullptr;
    bool transparent_ = false;
    bool autoSize_ = true;
};

class TsuiRadioButton : public TsuiCheckBox {
    VCL_DECLARE_CLASS(TsuiRadioButton, TsuiCheckBox)

    explicit TsuiRadioButton(vcl::TComponent* owner);
    static void Publish(vcl::TPublisher<TsuiRadioButton>& p);

    int GroupIndex() const noexcept { return groupIndex_; }
    void SetGroupIndex(int value) { groupIndex_ = value; }

    void Dispatch(vcl::TMessage& message) override;

protected:
    bool GetPicTransparent() const override { return true; }
    bool WantKeyUp() const override { return false; }
    int GetPicThemeIndex() const override { return SUI_THEME_RADIOBUTTON_IMAGE; }
    void CheckStateChanged() override;
    void DoClick() override;

private:
    void UnCheckGroup();

    int groupIndex_ = 0;
};

void RegisterSUICheckBoxClasses();

} // namespace skin
