#pragma once

// Skinned data-aware combo boxes: the framework's data-aware combo box and lookup combo box, drawn
// as they draw themselves, then framed flat and given a themed drop-down button. The frame is
// BorderColor (the theme's ControlBorderColor) with a line of the control's Color inside it. The
// button is the style's picture in MacOS and WinXP, elsewhere a flat button in ButtonColor (the
// theme's FormBackgroundColor) with a separator in BorderColor; the arrow is drawn in ArrowColor
// (the WinXP picture has its own). The combo box finds its button through the window system's
// combo-box parts and draws nothing without them; the lookup combo box places its button itself,
// as wide as a vertical scroll bar at the right edge (the left one in a right-to-left locale).
//
// Callers: forms showing data sets, on the user-interface thread only.

#include "platform/dbctrls/DBComboBox.h"
#include "platform/dbctrls/DBLookupComboBox.h"
#include "skin/SUIComboBox.h"

namespace skin {

#define SUI_DB_COMBO_MEMBERS(Self)                                                                           \
public:                                                                                                      \
    static void Publish(vcl::TPublisher<Self>& p);                                                           \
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
    void SetUIStyle(TsuiUIStyle value);                                                                      \
    TsuiFileTheme* FileTheme() const noexcept                                                                \
    {                                                                                                        \
        return look_.fileTheme;                                                                              \
    }                                                                                                        \
    void SetFileTheme(TsuiFileTheme* value);                                                                 \
    void SetEnabled(bool value) override;                                                                    \
    void Notification(vcl::TComponent* component, vcl::TOperation operation) override;                       \
                                                                                                             \
private:                                                                                                     \
    TsuiComboLook look_;

class TsuiDBComboBox : public vcl::TDBComboBox {
    VCL_DECLARE_CLASS(TsuiDBComboBox, vcl::TDBComboBox)
    explicit TsuiDBComboBox(vcl::TComponent* owner);
    ~TsuiDBComboBox() override;
    void Dispatch(vcl::TMessage& message) override;
    SUI_DB_COMBO_MEMBERS(TsuiDBComboBox)
};

class TsuiDBLookupComboBox : public vcl::TDBLookupComboBox {
    VCL_DECLARE_CLASS(TsuiDBLookupComboBox, vcl::TDBLookupComboBox)
    explicit TsuiDBLookupComboBox(vcl::TComponent* owner);
    ~TsuiDBLookupComboBox() override;

protected:
    void Paint() override;

private:
    void DrawButton();
    SUI_DB_COMBO_MEMBERS(TsuiDBLookupComboBox)
};

#undef SUI_DB_COMBO_MEMBERS

void RegisterSUIDBComboClasses();

} // namespace skin
