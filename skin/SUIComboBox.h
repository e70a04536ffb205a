#pragma once

// Skinned combo boxes: the framework's combo boxes keep their own painting, and a flat frame and a
// themed drop-down button are drawn over it. The frame is BorderColor (the theme's
// ControlBorderColor) with a line of the control's Color inside it; a disabled list without an edit
// has the button face there, as the framework paints its face then. The button is the style's
// picture in MacOS and WinXP, its pale disabled picture when the control is disabled; in the other
// styles a flat button in ButtonColor (the theme's FormBackgroundColor) with a separator line in
// BorderColor. The arrow is drawn in ArrowColor, or engraved in grey when the control is disabled;
// the WinXP pictures carry their own arrow. Without the window system's combo-box parts
// (GetComboBoxInfo) only the frame is drawn; a csSimple combo box keeps the framework's look. An
// open list is framed on its own window.
//
// Callers: the settings rows and forms, on the user-interface thread only.

#include "platform/vcl/ComboBox.h"
#include "platform/vcl/DriveComboBox.h"
#include "platform/vcl/FilterComboBox.h"
#include "skin/SUIThemes.h"

namespace vcl {
class TCanvas;
} // namespace vcl

namespace skin {

class TsuiFileTheme;

// The colours and theme of a skinned combo box; every skinned combo class holds one.
struct TsuiComboLook {
    vcl::TColor borderColor = 0;
    vcl::TColor buttonColor = 0;
    vcl::TColor arrowColor = 0;
    TsuiUIStyle uiStyle = DeepBlue;
    TsuiFileTheme* fileTheme = nullptr;
};

// Declares the skinned members every combo class shares, plain or data-aware; SUI_COMBO_LOOK_IMPL
// defines them all but Publish, which starts with PublishComboLook.
#define SUI_COMBO_LOOK_MEMBERS(Self)                                                                         \
public:                                                                                                      \
    vcl::TColor BorderColor() const noexcept                                                                 \
    {                                                                                                        \
        return look_.borderColor;                                                                            \
    }                                                                                                        \
    void SetBorderColor(vcl::TColor value);                                                                  \
    vcl::TColor ButtonColor() const noexcept                                                                 \
    {                                                                                                        \
        return look_.buttonColor;                                                                            \
    }                                                                                                        \
    void SetButtonColor(vcl::TColor value);                                                                  \
    vcl::TColor ArrowColor() const noexcept                                                                  \
    {                                                                                                        \
        return look_.arrowColor;                                                                             \
    }                                                                                                        \
    void SetArrowColor(vcl::TColor value);                                                                   \
    TsuiUIStyle UIStyle() const noexcept                                                                     \
    {                                                                                                        \
        return look_.uiStyle;                                                                                \
    }                                                                                                        \
    /* Takes ArrowColor black and BorderColor and ButtonColor from the theme. */                             \
    void SetUIStyle(TsuiUIStyle value);                                                                      \
    TsuiFileTheme* FileTheme() const noexcept                                                                \
    {                                                                                                        \
        return look_.fileTheme;                                                                              \
    }                                                                                                        \
    void SetFileTheme(TsuiFileTheme* value);                                                                 \
    void SetEnabled(bool value) override;                                                                    \
    void Notification(vcl::TComponent* component, vcl::TOperation operation) override;                       \
    static void Publish(vcl::TPublisher<Self>& p);                                                           \
                                                                                                             \
private:                                                                                                     \
    TsuiComboLook look_;

// Defines what SUI_COMBO_LOOK_MEMBERS declares, but Publish; expanded in a unit that includes
// skin/SUIFileThemeLink.h.
#define SUI_COMBO_LOOK_IMPL(Self)                                                                            \
    Self::~Self()                                                                                            \
    {                                                                                                        \
        UnlinkFileTheme(this, look_.fileTheme);                                                              \
    }                                                                                                        \
    void Self::SetBorderColor(vcl::TColor value)                                                             \
    {                                                                                                        \
        look_.borderColor = value;                                                                           \
        Invalidate();                                                                                        \
    }                                                                                                        \
    void Self::SetButtonColor(vcl::TColor value)                                                             \
    {                                                                                                        \
        look_.buttonColor = value;                                                                           \
        Invalidate();                                                                                        \
    }                                                                                                        \
    void Self::SetArrowColor(vcl::TColor value)                                                              \
    {                                                                                                        \
        look_.arrowColor = value;                                                                            \
        Invalidate();                                                                                        \
    }                                                                                                        \
    void Self::SetUIStyle(TsuiUIStyle value)                                                                 \
    {                                                                                                        \
        ApplyComboLookStyle(look_, value);                                                                   \
        Invalidate();                                                                                        \
    }                                                                                                        \
    void Self::SetFileTheme(TsuiFileTheme* value)                                                            \
    {                                                                                                        \
        RelinkFileTheme(this, look_.fileTheme, value);                                                       \
        SetUIStyle(look_.uiStyle);                                                                           \
    }                                                                                                        \
    void Self::SetEnabled(bool value)                                                                        \
    {                                                                                                        \
        inherited::SetEnabled(value);                                                                        \
        Invalidate();                                                                                        \
    }                                                                                                        \
    void Self::Notification(vcl::TComponent* component, vcl::TOperation operation)                           \
    {                                                                                                        \
        inherited::Notification(component, operation);                                                       \
        if (operation == vcl::opRemove && component == look_.fileTheme) {                                    \
            look_.fileTheme = nullptr;                                                                       \
            SetUIStyle(DeepBlue);                                                                            \
        }                                                                                                    \
    }

// The properties of the skinned look, first in every skinned combo class's Publish.
template<class Self> void PublishComboLook(vcl::TPublisher<Self>& p)
{
    p.Property("FileTheme", &Self::FileTheme, &Self::SetFileTheme);
    p.Property("UIStyle", &Self::UIStyle, &Self::SetUIStyle);
    p.Property("BorderColor", &Self::BorderColor, &Self::SetBorderColor).Idents(vcl::ColorIdents());
    p.Property("ArrowColor", &Self::ArrowColor, &Self::SetArrowColor).Idents(vcl::ColorIdents());
    p.Property("ButtonColor", &Self::ButtonColor, &Self::SetButtonColor).Idents(vcl::ColorIdents());
}

class TsuiCustomComboBox : public vcl::TCustomComboBox {
    VCL_DECLARE_CLASS(TsuiCustomComboBox, vcl::TCustomComboBox)
    explicit TsuiCustomComboBox(vcl::TComponent* owner);
    ~TsuiCustomComboBox() override;
    void Dispatch(vcl::TMessage& message) override;
    SUI_COMBO_LOOK_MEMBERS(TsuiCustomComboBox)

protected:
    void CloseUp() override;
};

class TsuiComboBox : public TsuiCustomComboBox {
    VCL_DECLARE_CLASS(TsuiComboBox, TsuiCustomComboBox)
    using TsuiCustomComboBox::TsuiCustomComboBox;
};

class TsuiDriveComboBox : public vcl::TDriveComboBox {
    VCL_DECLARE_CLASS(TsuiDriveComboBox, vcl::TDriveComboBox)
    explicit TsuiDriveComboBox(vcl::TComponent* owner);
    ~TsuiDriveComboBox() override;
    void Dispatch(vcl::TMessage& message) override;
    SUI_COMBO_LOOK_MEMBERS(TsuiDriveComboBox)

protected:
    void CloseUp() override;
};

class TsuiFilterComboBox : public vcl::TFilterComboBox {
    VCL_DECLARE_CLASS(TsuiFilterComboBox, vcl::TFilterComboBox)
    explicit TsuiFilterComboBox(vcl::TComponent* owner);
    ~TsuiFilterComboBox() override;
    void Dispatch(vcl::TMessage& message) override;
    SUI_COMBO_LOOK_MEMBERS(TsuiFilterComboBox)

protected:
    void CloseUp() override;
};

// The frame, button and arrow over a combo box's own painting (see above). `dataAware`: the
// data-aware combo box's rule, which draws a csSimple box too and draws nothing at all without the
// window system's combo-box parts.
void DrawComboButton(vcl::TCustomComboBox* combo, const TsuiComboLook& look, bool dataAware = false);
// ArrowColor black, BorderColor and ButtonColor from the theme.
void ApplyComboLookStyle(TsuiComboLook& look, TsuiUIStyle value);
// The drop-down button in rectangle b: the style's picture (or its disabled one) in MacOS and
// WinXP, else a flat button in ButtonColor with a separator in BorderColor on the side towards the
// text; then the arrow with its top at arrowTop, in ArrowColor or engraved when disabled (the WinXP
// pictures have their own).
void DrawComboButtonFace(
    vcl::TCanvas* canvas, win::RECT b, const TsuiComboLook& look, bool enabled, bool rightToLeft, int arrowTop);

void RegisterSUIComboBoxClasses();

} // namespace skin
