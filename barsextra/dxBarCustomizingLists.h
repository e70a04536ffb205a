#pragma once

// The Customize dialog's own controls, made in place of place holders of its form resource: the
// toolbar list whose check boxes show and hide toolbars, the command list whose entries look as on
// a bar and can be dragged onto one, and the flat button that drops a popup menu below itself
// (design mode). The dialog creates them, fills them and frees them with itself. The toolbar
// list's class is the dialog's own; it only shares its name with the class framework's check
// list box. User-interface thread only.

#include "platform/vcl/CustomControl.h"
#include "platform/vcl/ListBox.h"

namespace bars {
class TdxBarItem;
class TdxBarManager;
class TdxBarPopupMenu;
} // namespace bars

namespace barsextra {

// Every entry's object is a TdxBar.
class TCheckListBox : public vcl::TListBox {
    VCL_DECLARE_CLASS(TCheckListBox, vcl::TListBox)
    explicit TCheckListBox(vcl::TComponent* owner);

    bars::TdxBarManager* BarManager = nullptr;
    // The width of the check-box column: the entry height, taken at every drawing.
    int CheckWidth() const noexcept { return checkWidth_; }

    // Shows or hides the entry's bar; a bar that may not be closed only beeps.
    void ToggleBar(int index);
    void InvalidateCheck(int index);

    void WndProc(vcl::TMessage& message) override;
    void Dispatch(vcl::TMessage& message) override;
    void Click() override;

protected:
    void DrawItem(int index, win::RECT rect, vcl::TOwnerDrawState state) override;
    void KeyPress(char& key) override;
    void MouseDown(vcl::TMouseButton button, vcl::TShiftState shift, int x, int y) override;

private:
    int checkWidth_ = 0;
};

// Every entry's object is a TdxBarItem; its text is the item's caption.
class TCommandsListBox : public vcl::TListBox {
    VCL_DECLARE_CLASS(TCommandsListBox, vcl::TListBox)
    explicit TCommandsListBox(vcl::TComponent* owner);

    // Set by the dialog: the manager whose commands are listed, and in design mode the popup menu
    // a right click opens.
    bars::TdxBarManager* BarManager = nullptr;
    bars::TdxBarPopupMenu* PopupMenu = nullptr;

    // The item of the selected entry, or null.
    bars::TdxBarItem* SelectedItem() const;

    void Dispatch(vcl::TMessage& message) override;
    void DblClick() override;

protected:
    void DrawItem(int index, win::RECT rect, vcl::TOwnerDrawState state) override;
    void MeasureItem(int index, int& height) override;
    // Design mode: Ctrl+Up and Ctrl+Down move the command, Insert adds one, Delete deletes it.
    void KeyDown(uint16_t& key, vcl::TShiftState shift) override;
    void MouseDown(vcl::TMouseButton button, vcl::TShiftState shift, int x, int y) override;
};

// Stays pushed while its popup menu is open; a press that closes the menu does not reopen it.
class TCheckableButton : public vcl::TGraphicControl {
    VCL_DECLARE_CLASS(TCheckableButton, vcl::TGraphicControl)
    explicit TCheckableButton(vcl::TComponent* owner);

    bool Checked() const noexcept { return checked_; }
    void SetChecked(bool value);
    bars::TdxBarPopupMenu* PopupMenu() const noexcept { return popupMenu_; }
    void SetPopupMenu(bars::TdxBarPopupMenu* menu);
    bool IgnoreNextDown() const noexcept { return ignoreNextDown_; }

    void Dispatch(vcl::TMessage& message) override;

protected:
    void MouseDown(vcl::TMouseButton button, vcl::TShiftState shift, int x, int y) override;
    void Paint() override;

private:
    void MenuCloseUp(rtl::TObject* sender);

    bool checked_ = false;
    bars::TdxBarPopupMenu* popupMenu_ = nullptr;
    bool ignoreNextDown_ = false;
};

} // namespace barsextra
