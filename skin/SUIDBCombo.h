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

class TsuiDBComboBox : public vcl::TDBComboBox {
    VCL_DECLARE_CLASS(TsuiDBComboBox, vcl::TDBComboBox)
    explicit TsuiDBComboBox(vcl::TComponent* owner);
    ~TsuiDBComboBox() override;
    void Dispatch(vcl::TMessage& message) override;
    SUI_COMBO_LOOK_MEMBERS(TsuiDBComboBox)
};

class TsuiDBLookupComboBox : public vcl::TDBLookupComboBox {
    VCL_DECLARE_CLASS(TsuiDBLookupComboBox, vcl::TDBLookupComboBox)
    explicit TsuiDBLookupComboBox(vcl::TComponent* owner);
    ~TsuiDBLookupComboBox() override;

protected:
    void Paint() override;

private:
    void DrawButton();
    SUI_COMBO_LOOK_MEMBERS(TsuiDBLookupComboBox)
};

void RegisterSUIDBComboClasses();

} // namespace skin
