#pragma once

#include "platform/rtl/ShortCuts.h"
#include "platform/classes/Component.h"
#include "platform/vcl/Control.h"
#include "platform/vcl/OwnerDrawState.h"
#include "platform/classes/PropInfo.h"
#include "platform/base/Types.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

// Menus of the class framework: a tree of TMenuItem components under a TMenu, shown through the
// window system's menus. A TMainMenu is a form's menu bar (the form's Menu); a TPopupMenu pops up
// at a point, by itself or on a control's right click. Each item keeps a command id; the window
// system's WM_COMMAND, WM_INITMENUPOPUP, WM_MEASUREITEM and WM_DRAWITEM find their item by it.
namespace vcl {

class TBasicAction;
class TCanvas;
class TControl;
class TMenuActionLink;
class TCustomImageList;
class TMenu;
class TMenuItem;
struct TMessage;

enum TMenuAutoFlag { maAutomatic, maManual, maParent };
enum TPopupAlignment { paLeft, paRight, paCenter };
enum TTrackButton { tbRightButton, tbLeftButton };
enum TFindItemKind { fkCommand, fkHandle, fkShortCut };

using TMenuMeasureItemEvent
    = std::function<void(rtl::TObject* sender, TCanvas* canvas, int& width, int& height)>;
using TMenuDrawItemEvent
    = std::function<void(rtl::TObject* sender, TCanvas* canvas, win::RECT rect, bool selected)>;
using TAdvancedMenuDrawItemEvent
    = std::function<void(rtl::TObject* sender, TCanvas* canvas, win::RECT rect, TOwnerDrawState state)>;
using TMenuChangeEvent = std::function<void(rtl::TObject* sender, TMenuItem* source, bool rebuild)>;

class TMenuItem : public TComponent {
    VCL_DECLARE_CLASS(TMenuItem, TComponent)

    explicit TMenuItem(TComponent* owner);
    // Frees the sub-items and leaves the parent.
    ~TMenuItem() override;
    static void Publish(TPublisher<TMenuItem>& p);

    // "-" is a separator line; '&' marks the mnemonic ("&&" is a literal '&').
    const std::string& Caption() const noexcept { return caption_; }
    void SetCaption(const std::string& caption);
    rtl::TShortCut ShortCut() const noexcept { return shortCut_; }
    void SetShortCut(rtl::TShortCut shortCut);
    bool Checked() const noexcept { return checked_; }
    // A radio item that becomes checked unchecks the other radio items of its group.
    void SetChecked(bool checked);
    bool RadioItem() const noexcept { return radioItem_; }
    void SetRadioItem(bool value);
    uint8_t GroupIndex() const noexcept { return groupIndex_; }
    void SetGroupIndex(uint8_t value);
    bool AutoCheck() const noexcept { return autoCheck_; }
    void SetAutoCheck(bool value) { autoCheck_ = value; }
    bool Default() const noexcept { return default_; }
    void SetDefault(bool value);
    bool Enabled() const noexcept { return enabled_; }
    void SetEnabled(bool value);
    bool Visible() const noexcept { return visible_; }
    void SetVisible(bool value);
    int ImageIndex() const noexcept { return imageIndex_; }
    void SetImageIndex(int value);
    const std::string& Hint() const noexcept { return hint_; }
    void SetHint(const std::string& hint) { hint_ = hint; }
    int HelpContext() const noexcept { return helpContext_; }
    void SetHelpContext(int value) { helpContext_ = value; }
    TMenuAutoFlag AutoHotkeys() const noexcept { return autoHotkeys_; }
    void SetAutoHotkeys(TMenuAutoFlag value);
    // The action the item shows and runs (free-notified): its caption, checked and enabled
    // state, hint, image, shortcut and visibility follow the action; a click without an OnClick
    // of the item's own runs it.
    TComponent* Action() const noexcept { return action_; }
    void SetAction(TComponent* action);

    const TNotifyEvent& OnClick() const { return onClick_; }
    void SetOnClick(TNotifyEvent handler) { onClick_ = std::move(handler); }
    const TMenuDrawItemEvent& OnDrawItem() const { return onDrawItem_; }
    void SetOnDrawItem(TMenuDrawItemEvent handler);
    const TAdvancedMenuDrawItemEvent& OnAdvancedDrawItem() const { return onAdvancedDrawItem_; }
    void SetOnAdvancedDrawItem(TAdvancedMenuDrawItemEvent handler);
    const TMenuMeasureItemEvent& OnMeasureItem() const { return onMeasureItem_; }
    void SetOnMeasureItem(TMenuMeasureItemEvent handler);

    // Sub-items.
    int Count() const noexcept { return static_cast<int>(items_.size()); }
    // Raises EMenuError for an index out of range.
    TMenuItem* Items(int index) const;
    void Add(TMenuItem* item);
    void Insert(int index, TMenuItem* item);
    // Takes the item out (it is not freed).
    void Remove(TMenuItem* item);
    // Frees the sub-item at index.
    void Delete(int index);
    // Frees every sub-item.
    void Clear();
    int IndexOf(const TMenuItem* item) const;
    // The sub-item whose caption, without '&', equals `caption` (case ignored), or nullptr.
    TMenuItem* Find(std::string_view caption) const;
    TMenuItem* Parent() const noexcept { return parent_; }
    int MenuIndex() const;
    void SetMenuIndex(int index);
    bool IsLine() const { return caption_ == "-"; }
    // The menu the item is in (through its parents), or nullptr.
    TMenu* GetParentMenu() const;

    // The window system's sub-menu that shows the sub-items (made on first use).
    win::HMENU Handle();
    bool HandleAllocated() const noexcept { return handle_ != win::HMENU(); }
    win::UINT Command() const noexcept { return command_; }

    // Runs the item: toggles Checked with AutoCheck, then OnClick. Nothing while disabled.
    virtual void Click();
    // Owner drawing: the default look unless the events draw it; measuring asks OnMeasureItem.
    virtual void MeasureItem(TCanvas* canvas, int& width, int& height);
    virtual void DrawItem(TCanvas* canvas, win::RECT rect, bool selected);
    virtual void AdvancedDrawItem(TCanvas* canvas, win::RECT rect, TOwnerDrawState state, bool topLevel);

    bool HasParent() const override { return true; }
    TComponent* GetParentComponent() const override;
    void SetParentComponent(TComponent* parent) override;
    void GetChildren(const TGetChildProc& proc, TComponent* root) override;
    void SetChildOrder(TComponent* child, int order) override;
    void Loaded() override;
    void Notification(TComponent* component, TOperation operation) override;

    // The native menu of the sub-items is made again from them.
    void RebuildHandle();

protected:
    // Something about the item changed: the parent's native menu follows, the menu is told.
    virtual void MenuChanged(bool rebuild);
    // The caption the native menu shows, with a mnemonic added by AutoHotkeys.
    std::string DisplayCaption() const;
    // The action changed: its values reach the item (those set on the item itself are kept while
    // loading).
    virtual void ActionChange(rtl::TObject* sender, bool checkDefaults);

private:
    friend class TMenu;
    void AppendTo(win::HMENU menu);
    bool IsOwnerDrawn() const;
    void DrawDefault(TCanvas* canvas, win::RECT rect, TOwnerDrawState state, bool topLevel);
    void TurnSiblingsOff();
    bool EffectiveAutoHotkeys() const;

    std::string caption_;
    rtl::TShortCut shortCut_ = 0;
    bool checked_ = false;
    bool radioItem_ = false;
    uint8_t groupIndex_ = 0;
    bool autoCheck_ = false;
    bool default_ = false;
    bool enabled_ = true;
    bool visible_ = true;
    int imageIndex_ = -1;
    std::string hint_;
    int helpContext_ = 0;
    TMenuAutoFlag autoHotkeys_ = maParent;
    TNotifyEvent onClick_;
    TMenuDrawItemEvent onDrawItem_;
    TAdvancedMenuDrawItemEvent onAdvancedDrawItem_;
    TMenuMeasureItemEvent onMeasureItem_;

    std::vector<TMenuItem*> items_;
    TMenuItem* parent_ = nullptr;
    TMenu* menu_ = nullptr; // set on the root item of a menu
    win::HMENU handle_;
    win::UINT command_ = 0;
    std::string shownCaption_; // the caption with its automatic mnemonic
    TComponent* action_ = nullptr;
    std::unique_ptr<TMenuActionLink> actionLink_;
};

class TMenu : public TComponent {
    VCL_DECLARE_CLASS(TMenu, TComponent)

    explicit TMenu(TComponent* owner);
    ~TMenu() override;
    static void Publish(TPublisher<TMenu>& p);

    TMenuItem* Items() const noexcept { return items_; }
    TCustomImageList* Images() const noexcept { return images_; }
    virtual void SetImages(TCustomImageList* images);
    virtual bool OwnerDraw() const { return ownerDraw_; }
    virtual void SetOwnerDraw(bool value);
    TMenuAutoFlag AutoHotkeys() const noexcept { return autoHotkeys_; }
    void SetAutoHotkeys(TMenuAutoFlag value);
    // The reading order owner-drawing handlers lay the items out in. With ParentBiDiMode (the
    // default) the menu reads it from the control that owns it, left to right without one;
    // setting BiDiMode clears ParentBiDiMode.
    TBiDiMode BiDiMode() const;
    void SetBiDiMode(TBiDiMode mode);
    bool ParentBiDiMode() const noexcept { return parentBiDiMode_; }
    void SetParentBiDiMode(bool value);
    // The native menu (the root item's).
    virtual win::HMENU Handle() { return items_->Handle(); }
    // The window that shows the menu (a form for a main menu), or null.
    win::HWND WindowHandle() const noexcept { return windowHandle_; }
    void SetWindowHandle(win::HWND hwnd);

    // The item a shortcut, command id or sub-menu handle belongs to, through every level.
    TMenuItem* FindItem(uintptr_t value, TFindItemKind kind) const;
    // A key message (WM_KEYDOWN/WM_SYSKEYDOWN's key and key data) that is an enabled item's
    // ShortCut runs that item; answers whether it did.
    bool IsShortCut(win::WPARAM key, win::LPARAM keyData);
    bool IsShortCut(rtl::TShortCut shortCut);
    // WM_COMMAND / WM_INITMENUPOPUP of the window system for this menu's items.
    bool DispatchCommand(win::UINT command);
    bool DispatchPopup(win::HMENU menu);
    // WM_COMMAND, WM_INITMENUPOPUP, WM_MEASUREITEM, WM_DRAWITEM (ODT_MENU) for this menu.
    bool DispatchMessage(TMessage& message);

    TMenuChangeEvent OnChange;

    void GetChildren(const TGetChildProc& proc, TComponent* root) override;
    void SetChildOrder(TComponent* child, int order) override;
    void Notification(TComponent* component, TOperation operation) override;

    // The class framework's notification that an item changed.
    virtual void MenuChanged(rtl::TObject* sender, TMenuItem* source, bool rebuild);

protected:
    virtual bool IsMainMenu() const { return false; }

private:
    friend class TMenuItem;
    TMenuItem* items_ = nullptr;
    TCustomImageList* images_ = nullptr;
    bool ownerDraw_ = false;
    TMenuAutoFlag autoHotkeys_ = maAutomatic;
    TBiDiMode biDiMode_ = bdLeftToRight;
    bool parentBiDiMode_ = true;
    win::HWND windowHandle_;
};

class TMainMenu : public TMenu {
    VCL_DECLARE_CLASS(TMainMenu, TMenu)
    explicit TMainMenu(TComponent* owner);
    static void Publish(TPublisher<TMainMenu>& p);
    void MenuChanged(rtl::TObject* sender, TMenuItem* source, bool rebuild) override;

protected:
    bool IsMainMenu() const override { return true; }
};

class TPopupMenu : public TMenu {
    VCL_DECLARE_CLASS(TPopupMenu, TMenu)
    explicit TPopupMenu(TComponent* owner);
    ~TPopupMenu() override;
    static void Publish(TPublisher<TPopupMenu>& p);

    // OnPopup, then the menu at (x, y) (screen) until it closes; a chosen item's OnClick runs
    // when the posted choice is dispatched.
    virtual void Popup(int x, int y);
    TComponent* PopupComponent() const noexcept { return popupComponent_; }
    void SetPopupComponent(TComponent* component);
    bool AutoPopup() const noexcept { return autoPopup_; }
    void SetAutoPopup(bool value) { autoPopup_ = value; }
    TPopupAlignment Alignment() const noexcept { return alignment_; }
    void SetAlignment(TPopupAlignment value) { alignment_ = value; }
    TTrackButton TrackButton() const noexcept { return trackButton_; }
    void SetTrackButton(TTrackButton value) { trackButton_ = value; }
    const TNotifyEvent& OnPopup() const { return onPopup_; }
    void SetOnPopup(TNotifyEvent handler) { onPopup_ = std::move(handler); }

    void Notification(TComponent* component, TOperation operation) override;

protected:
    virtual void DoPopup(rtl::TObject* sender);

private:
    TComponent* popupComponent_ = nullptr;
    bool autoPopup_ = true;
    TPopupAlignment alignment_ = paLeft;
    TTrackButton trackButton_ = tbRightButton;
    TNotifyEvent onPopup_;
};

// A control's right click or context-menu key: its PopupMenu (a TPopupMenu with AutoPopup) pops up
// at the point (the control's corner for the key) with the control as PopupComponent; without one
// the request goes to the parent. Answers whether it was taken.
bool ControlContextMenu(TControl* control, TMessage& message);
// A key for `control` on form `form`: the popup menus of the control and its parents, then the
// form's main menu, may take it as a shortcut.
bool MenuKeyForControl(TControl* control, TMenu* mainMenu, win::WPARAM key, win::LPARAM keyData);

// The framework's menu classes join the class registry (form resources make them by name).
void RegisterMenuClasses();

} // namespace vcl

VCL_ENUM_NAMES(vcl::TMenuAutoFlag, "maAutomatic", "maManual", "maParent")
VCL_ENUM_NAMES(vcl::TPopupAlignment, "paLeft", "paRight", "paCenter")
VCL_ENUM_NAMES(vcl::TTrackButton, "tbRightButton", "tbLeftButton")
