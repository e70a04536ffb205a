#pragma once

// A list of item links shown as a context menu at a screen point, drawn by its manager's painter
// like every other menu of the framework. Popup shows the menu and, unless the menu drops down
// from a button, returns only after it has closed; the chosen item's click runs in between,
// inside Popup's own message loop.
//
// User-interface thread only. Popup dispatches every message of the thread while the menu
// shows, so callers must expect re-entrant calls (another Popup of the same menu does nothing
// while its window exists).

#include "bars/dxBarItemLinks.h"
#include "bars/dxBarSubItem.h"
#include "lookandfeel/cxObjectLinks.h"
#include "lookandfeel/cxPopupMenus.h"
#include "platform/rtl/ShortCuts.h"
#include "platform/vcl/Bitmap.h"
#include "platform/classes/Component.h"
#include "platform/classes/Create.h"
#include "platform/classes/Events.h"
#include "platform/vcl/Font.h"
#include "platform/classes/PropInfo.h"

#include <functional>
#include <memory>

namespace bars {

class TCustomdxBarControl;
class TdxBarButtonControl;
class TdxBarManager;
class TdxBarSubMenuControl;

class TdxBarPopupMenu : public vcl::TComponent, public lookandfeel::IcxPopupMenu {
    VCL_DECLARE_CLASS(TdxBarPopupMenu, vcl::TComponent)
    // Raises when no bar manager exists. The menu takes its form's manager, else the first one.
    explicit TdxBarPopupMenu(vcl::TComponent* owner);
    ~TdxBarPopupMenu() override;
    static void Publish(vcl::TPublisher<TdxBarPopupMenu>& p);

    TdxBarManager* BarManager() const { return barManager_; }
    // A menu stays with a manager: null is taken only while the menu is being destroyed.
    void SetBarManager(TdxBarManager* manager);
    TdxBarItemLinks* ItemLinks() const { return itemLinks_.get(); }
    void SetItemLinks(TdxBarItemLinks* links) { itemLinks_->Assign(links); }
    vcl::TBitmap* BackgroundBitmap() const { return backgroundBitmap_.get(); }
    void SetBackgroundBitmap(vcl::TBitmap* v) { backgroundBitmap_->Assign(v); }
    // The menu's own font: changing it makes the menu use it (UseOwnFont), else the menu shows in
    // its manager's font, which the manager hands on through ManagerFontChanged.
    vcl::TFont* Font() const { return font_.get(); }
    void SetFont(vcl::TFont* v) { font_->Assign(v); }
    void ManagerFontChanged();
    // A copy of Font while the menu uses its own font, else 0.
    win::HFONT FontHandle() const { return fontHandle_; }
    int BarSize() const { return barSize_; }
    void SetBarSize(int v) { barSize_ = v < 0 ? 0 : v; }
    // False: the menu shows in its manager's font.
    bool UseOwnFont() const { return useOwnFont_; }
    void SetUseOwnFont(bool v);
    bool UseRecentItems() const { return useRecentItems_; }
    void SetUseRecentItems(bool v);
    bool DropDownMode() const { return dropDownMode_; }
    void SetDropDownMode(bool v) { dropDownMode_ = v; }
    void SetParentBar(TCustomdxBarControl* bar) { parentBar_ = bar; }
    // The button control whose drop-down this menu is, for one showing: it hears when the menu
    // closes.
    void SetDropDownOwner(TdxBarButtonControl* control);
    // The menu window is showing (between its popup and close-up notifications).
    bool Shown() const { return shown_; }
    // The menu window while it exists.
    TdxBarSubMenuControl* SubMenuControl() const;

    void Popup(int x, int y) override;
    void PopupEx(
        int x, int y, int ownerWidth, int ownerHeight, bool allowAnimation, const win::RECT* ownerBounds);
    void PopupFromCursorPos();

    // Runs the first enabled item whose shortcut this is; true when one was found.
    bool IsShortCut(rtl::TShortCut shortCut);
    bool IsShortCutKey(vcl::TMessage& message) override;

    virtual void DoPaintBar(vcl::TCanvas* canvas, const win::RECT& r);
    void Loaded() override;

    vcl::TNotifyEvent OnCloseUp, OnPopup;
    TdxBarPaintSubMenuBarEvent OnPaintBar;

private:
    void FontChanged(rtl::TObject* sender);
    void SubMenuPopup(rtl::TObject* sender);
    void SubMenuCloseUp(rtl::TObject* sender);
    void RunLoop();

    bool dropDownMode_ = false;
    vcl::TOwned<vcl::TBitmap> backgroundBitmap_;
    TdxBarManager* barManager_ = nullptr;
    int barSize_ = 0;
    win::HFONT fontHandle_;
    vcl::TOwned<vcl::TFont> font_;
    bool internalFontChange_ = false;
    std::unique_ptr<TdxBarItemLinks> itemLinks_;
    const win::RECT* ownerBounds_ = nullptr;
    TCustomdxBarControl* parentBar_ = nullptr;
    int ownerWidth_ = 0;
    int ownerHeight_ = 0;
    bool shown_ = false;
    bool allowAnimation_ = true;
    bool useRecentItems_ = false;
    bool useOwnFont_ = false;
    lookandfeel::TcxObjectLink* dropDownOwner_ = nullptr;
};

} // namespace bars
