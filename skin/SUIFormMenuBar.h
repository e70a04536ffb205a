#pragma once

// The menu bar of the skinned forms: a flat tool bar with one button per top-level item of the
// form's menu, drawn in the form's style (or its skinned main menu's), and the drop-down menus
// its buttons open take the menu's AutoHotkeys.
//
// Callers: TsuiForm and TsuiMDIForm, which make, fill and free the bar; user-interface thread.

#include "platform/vcl/ToolBar.h"
#include "skin/SUIThemes.h"

namespace vcl {
class TMainMenu;
}

namespace skin {

class TsuiFileTheme;
class TsuiForm;
class TsuiMDIForm;
class TsuiMainMenu;

class TsuiMenuBar : public vcl::TToolBar {
    VCL_DECLARE_CLASS(TsuiMenuBar, vcl::TToolBar)

    explicit TsuiMenuBar(vcl::TComponent* owner);
    // The skinned form that made the bar (either one, or neither).
    TsuiForm* Form = nullptr;
    TsuiMDIForm* MDIForm = nullptr;

    void Notification(vcl::TComponent* component, vcl::TOperation operation) override;

private:
    void MenuPopup(rtl::TObject* sender);
};

// Where a menu bar's button takes its look from.
struct TsuiMenuBarLook {
    TsuiUIStyle uiStyle = DeepBlue;
    TsuiFileTheme* fileTheme = nullptr;
    // Font source, or null for the bar's own font.
    TsuiMainMenu* menu = nullptr;
    bool greyDisabled = true;
};

// One top-level item: highlighted when hot or selected (MacOS: its picture), otherwise its
// caption alone, centred.
void SUIDrawMenuBarButton(
    vcl::TToolBar* bar, vcl::TToolButton* button, vcl::TCustomDrawState state, const TsuiMenuBarLook& look);
// The bar's background: the MacOS bar picture for that style, else the bar's colour.
void SUIDrawMenuBar(vcl::TToolBar* bar, TsuiUIStyle style);
// The bar's font from a skinned main menu (its face, size and character set, or the system menu
// font); nothing for any other menu.
void SUIMenuBarFont(vcl::TToolBar* bar, vcl::TMainMenu* menu);

} // namespace skin
