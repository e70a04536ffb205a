#pragma once

// Skinned combo boxes: the framework's combo boxes keep their own painting, and a flat frame and a
// themed drop-down button are drawn over it. The frame is BorderColor (the theme's
// ControlBorderColor) with a line of the control's Color inside it. The button is the style's
// picture in MacOS and WinXP; in the other styles a flat button in ButtonColor (the theme's
// FormBackgroundColor) with a separator line in BorderColor. The arrow is drawn in ArrowColor, or
// engraved in grey when the control is disabled; the WinXP picture carries its own arrow. Without
// the window system's combo-box parts (GetComboBoxInfo) only the frame is drawn; a csSimple combo
// box keeps the framework's look. An open list is framed on its own window.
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

// Declares the skinned members of a combo class; the definitions come from SUI_COMBO_LOOK_IMPL.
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
    void Dispatch(vcl::TMessage& message) override;                                                          \
    void Notification(vcl::TComponent* component, vcl::TOperation operation) override;                       \
    static void Publish(vcl::TPublisher<Self>& p);                                                           \
                                                                                                             \
protected:                                                                                                   \
    void CloseUp() override;                                                                                 \
                                                                                                             \
private:                                                                                                     \
    TsuiComboLook look_;

class TsuiCustomComboBox : public vcl::TCustomComboBox {
    VCL_DECLARE_CLASS(TsuiCustomComboBox, vcl::TCustomComboBox)
    explicit TsuiCustomComboBox(vcl::TComponent* owner);
    ~TsuiCustomComboBox() override;
    SUI_COMBO_LOOK_MEMBERS(TsuiCustomComboBox)
};

class TsuiComboBox : public TsuiCustomComboBox {
    VCL_DECLARE_CLASS(TsuiComboBox, TsuiCustomComboBox)
    using TsuiCustomComboBox::TsuiCustomComboBox;
};

class TsuiDriveComboBox : public vcl::TDriveComboBox {
    VCL_DECLARE_CLASS(TsuiDriveComboBox, vcl::TDriveComboBox)
    explicit TsuiDriveComboBox(vcl::TComponent* owner);
    ~TsuiDriveComboBox() override;
    SUI_COMBO_LOOK_MEMBERS(TsuiDriveComboBox)
};

class TsuiFilterComboBox : public vcl::TFilterComboBox {
    VCL_DECLARE_CLASS(TsuiFilterComboBox, vcl::TFilterComboBox)
    explicit TsuiFilterComboBox(vcl::TComponent* owner);
    ~TsuiFilterComboBox() override;
    SUI_COMBO_LOOK_MEMBERS(TsuiFilterComboBox)
};

#undef SUI_COMBO_LOOK_MEMBERS

// The frame, button and arrow over a combo box's own painting (see above). `dataAware`: the
// data-aware combo box's rule, which draws a csSimple box too and draws nothing at all without the
// window system's combo-box parts.
void DrawComboButton(vcl::TCustomComboBox* combo, const TsuiComboLook& look, bool dataAware = false);
// ArrowColor black, BorderColor and ButtonColor from the theme.
void ApplyComboLookStyle(TsuiComboLook& look, TsuiUIStyle value);
// The drop-down arrow with its top-left corner at (x, y): in `arrowColor`, or engraved when disabled.
void DrawComboArrow(vcl::TCanvas* canvas, bool enabled, vcl::TColor arrowColor, int x, int y);

void RegisterSUIComboBoxClasses();

} // namespace skin
