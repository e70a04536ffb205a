#pragma once

// The command button item: a plain command, a check button (optionally one of a group of which at
// most one is down), or a drop-down button that opens a popup menu. The main window's menu entries
// are plain buttons with an OnClick handler.

#include "bars/dxBarItem.h"
#include "bars/dxBarItemLink.h"

namespace bars {

class TdxBarPopupMenu;

enum TdxBarButtonStyle { bsDefault, bsChecked, bsDropDown };

class TdxBarButton : public TdxBarItem {
    VCL_DECLARE_CLASS(TdxBarButton, TdxBarItem)

    explicit TdxBarButton(vcl::TComponent* owner);
    static void Publish(vcl::TPublisher<TdxBarButton>& p);

    bool AllowAllUp() const { return allowAllUp_; }
    // In a group, the value is shared by every button of the group.
    void SetAllowAllUp(bool v);
    // A link of the button may show it in a paint style of the user's choice.
    virtual bool CanChangePaintStyle() const { return true; }
    TdxBarButtonStyle ButtonStyle() const { return buttonStyle_; }
    void SetButtonStyle(TdxBarButtonStyle v);
    bool CloseSubMenuOnClick() const { return closeSubMenuOnClick_; }
    void SetCloseSubMenuOnClick(bool v) { closeSubMenuOnClick_ = v; }
    bool Down() const { return down_; }
    // Only a check button goes down; in a group the previous holder is released, and without
    // AllowAllUp the last down button stays down.
    void SetDown(bool v);
    bool DropDownEnabled() const { return dropDownEnabled_; }
    void SetDropDownEnabled(bool v);
    TdxBarPopupMenu* DropDownMenu() const { return dropDownMenu_; }
    void SetDropDownMenu(TdxBarPopupMenu* v);
    int GroupIndex() const { return groupIndex_; }
    // Kept at 0 for anything but a check button; the button goes up.
    void SetGroupIndex(int v);
    bool Lowered() const { return lowered_; }
    void SetLowered(bool v);
    TdxBarPaintStyle PaintStyle() const { return paintStyle_; }
    void SetPaintStyle(TdxBarPaintStyle v);

    // A check button toggles Down first (the shortcut path).
    void Click() override;
    // In menus always; on a toolbar only where the caption is shown.
    bool HasAccel(TdxBarItemLink* link) const override;
    // Opens DropDownMenu for the button's control, at the screen point (x, y) beside the entry,
    // and returns once it shows. The menu's own handlers may free it, the button or the control.
    virtual void DoDropDown(TdxBarItemControl* control, int x, int y, bool byMouse);
    // A destroyed drop-down menu is forgotten.
    void Notification(vcl::TComponent* component, vcl::TOperation operation) override;

protected:
    virtual void ButtonStyleChanged();
    virtual void DownChanged();
    virtual void DropDownEnabledChanged();
    virtual void PaintStyleChanged();

private:
    TdxBarButton* DownButtonOfGroup(const TdxBarButton* except) const;

    bool allowAllUp_ = false;
    TdxBarButtonStyle buttonStyle_ = bsDefault;
    bool closeSubMenuOnClick_ = true;
    bool down_ = false;
    bool dropDownEnabled_ = true;
    TdxBarPopupMenu* dropDownMenu_ = nullptr;
    int groupIndex_ = 0;
    bool lowered_ = false;
    TdxBarPaintStyle paintStyle_ = psStandard;
};

} // namespace bars

VCL_ENUM_NAMES(bars::TdxBarButtonStyle, "bsDefault", "bsChecked", "bsDropDown")
