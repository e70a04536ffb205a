#pragma once

// Skinned edits: the framework's edit and masked edit without their sunken border, framed instead
// in a two-pixel band around the text (the window's BorderWidth, kept outside the client area): a
// one-pixel line in BorderColor (the theme's ControlBorderColor) and a one-pixel line in the edit's
// own Color, drawn after the framework's painting. TsuiNumberEdit is a right-aligned edit of a
// formatted floating-point Value.
//
// The number edit formats its text only when Value is set from code and when the edit loses the
// focus; while the user types, the text is read into Value and left as typed.
//
// Callers: the settings rows and forms, on the user-interface thread only.

#include "platform/vcl/Edit.h"
#include "platform/vcl/MaskEdit.h"
#include "skin/SUIThemes.h"

#include <string>

namespace skin {

class TsuiFileTheme;

class TsuiEdit : public vcl::TCustomEdit {
    VCL_DECLARE_CLASS(TsuiEdit, vcl::TCustomEdit)

    explicit TsuiEdit(vcl::TComponent* owner);
    ~TsuiEdit() override;
    static void Publish(vcl::TPublisher<TsuiEdit>& p);

    vcl::TColor BorderColor() const noexcept { return borderColor_; }
    void SetBorderColor(vcl::TColor value);
    TsuiUIStyle UIStyle() const noexcept { return uiStyle_; }
    // Takes BorderColor from the theme, then UIStyleChanged.
    void SetUIStyle(TsuiUIStyle value);
    TsuiFileTheme* FileTheme() const noexcept { return fileTheme_; }
    void SetFileTheme(TsuiFileTheme* value);

    void Dispatch(vcl::TMessage& message) override;
    void Notification(vcl::TComponent* component, vcl::TOperation operation) override;

protected:
    virtual void UIStyleChanged() { }

private:
    vcl::TColor borderColor_ = 0;
    TsuiUIStyle uiStyle_ = DeepBlue;
    TsuiFileTheme* fileTheme_ = nullptr;
};

class TsuiMaskEdit : public vcl::TCustomMaskEdit {
    VCL_DECLARE_CLASS(TsuiMaskEdit, vcl::TCustomMaskEdit)

    explicit TsuiMaskEdit(vcl::TComponent* owner);
    ~TsuiMaskEdit() override;
    static void Publish(vcl::TPublisher<TsuiMaskEdit>& p);

    vcl::TColor BorderColor() const noexcept { return borderColor_; }
    void SetBorderColor(vcl::TColor value);
    TsuiUIStyle UIStyle() const noexcept { return uiStyle_; }
    void SetUIStyle(TsuiUIStyle value);
    TsuiFileTheme* FileTheme() const noexcept { return fileTheme_; }
    void SetFileTheme(TsuiFileTheme* value);

    void Dispatch(vcl::TMessage& message) override;
    void Notification(vcl::TComponent* component, vcl::TOperation operation) override;

private:
    vcl::TColor borderColor_ = 0;
    TsuiUIStyle uiStyle_ = DeepBlue;
    TsuiFileTheme* fileTheme_ = nullptr;
};

class TsuiNumberEdit : public TsuiEdit {
    VCL_DECLARE_CLASS(TsuiNumberEdit, TsuiEdit)

    explicit TsuiNumberEdit(vcl::TComponent* owner);
    static void Publish(vcl::TPublisher<TsuiNumberEdit>& p);

    // The FormatFloat pattern of the shown text ("0.00"). A "." in it lets the user type the
    // locale's decimal separator; a "-" lets a minus sign start the text.
    const std::string& Mask() const noexcept { return mask_; }
    void SetMask(const std::string& value) { mask_ = value; }
    double Value() const noexcept { return value_; }
    // Stores the value and shows it formatted with Mask.
    void SetValue(double value);
    // How many characters at the end of the text are selected on entering the edit.
    int AutoSelectSigns() const noexcept { return autoSelectSigns_; }
    void SetAutoSelectSigns(int value) { autoSelectSigns_ = value; }

    void Click() override;

protected:
    void CreateParams(vcl::TCreateParams& params) override;
    void KeyPress(char& key) override;
    void Change() override;
    void DoEnter() override;
    void DoExit() override;

private:
    // The text without the locale's thousands separators, as a number; false when it is none.
    bool ReadText(double& value) const;
    void SelectSigns();

    std::string mask_ = "0.00";
    double value_ = 0;
    int autoSelectSigns_ = 2;
    bool formatting_ = false;
};

void RegisterSUIEditClasses();

} // namespace skin
