#pragma once

// One toolbar of a bar manager: where it is docked (a side of the form, a placed dock control, or
// floating), its position in each of those states, its row, its look and options, and the links
// it shows. The bar holds the model only; while it is visible it owns one toolbar window
// (TdxBarControl), made and freed by SetVisible. The form's main menu is a bar too (IsMainMenu).
//
// User-interface thread only. While the manager loads, DockControl, DockingStyle and Visible are
// only recorded; the manager's Loaded applies them. Hiding a bar frees its window: callers that
// hold the window must not touch it afterwards.

#include "bars/ItemLinkOwners.h"
#include "bars/dxBarManager.h"
#include "platform/rtl/ShortCuts.h"
#include "platform/vcl/Bitmap.h"
#include "platform/classes/Collection.h"
#include "platform/classes/Create.h"
#include "platform/vcl/Font.h"
#include "platform/vcl/Graphics.h"

#include <memory>
#include <string>
#include <vector>

namespace bars {

class TdxBarControl;
class TdxBarDockControl;
class TdxBarItem;
class TdxBarItemLinks;
class TdxBars;
class TdxDockControl;

enum TdxBarBorderStyle { bbsNone, bbsSingle };

class TdxBar : public vcl::TCollectionItem, public IdxBarToolbar {
    VCL_DECLARE_CLASS(TdxBar, vcl::TCollectionItem)

    explicit TdxBar(vcl::TCollection* collection);
    ~TdxBar() override;
    static void Publish(vcl::TPublisher<TdxBar>& p);
    // Copies another bar (the name only while the manager is updating); anything else goes to the
    // base.
    void Assign(const rtl::TPersistent* source) override;
    std::string GetDisplayName() const override;

    TdxBars* Bars() const;
    TdxBarManager* BarManager() const;
    // The toolbar window while the bar is visible, else null.
    TdxBarControl* Control() const;

    // Published properties.
    bool AllowClose() const { return allowClose_; }
    void SetAllowClose(bool v);
    bool AllowCustomizing() const { return allowCustomizing_; }
    void SetAllowCustomizing(bool v) { allowCustomizing_ = v; }
    bool AllowQuickCustomizing() const { return allowQuickCustomizing_; }
    void SetAllowQuickCustomizing(bool v);
    bool AllowReset() const { return allowReset_; }
    void SetAllowReset(bool v) { allowReset_ = v; }
    int AlphaBlendValue() const { return alphaBlendValue_; }
    void SetAlphaBlendValue(int v);
    vcl::TBitmap* BackgroundBitmap() const { return backgroundBitmap_.get(); }
    void SetBackgroundBitmap(vcl::TBitmap* v);
    TdxBarBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TdxBarBorderStyle v);
    const std::string& Caption() const { return caption_; }
    // Refused silently when another bar of the manager has exactly this caption.
    void SetCaption(const std::string& v);
    vcl::TColor Color() const { return color_; }
    void SetColor(vcl::TColor v);
    TdxBarDockControl* DockControl() const { return dockControl_; }
    void SetDockControl(TdxBarDockControl* v);
    TdxBarDockControl* DockedDockControl() const { return dockedDockControl_; }
    void SetDockedDockControl(TdxBarDockControl* v);
    TdxBarDockingStyle DockedDockingStyle() const;
    // No docked side was recorded yet (by a docked window, the form or its code).
    bool NeverDocked() const { return neverDocked_; }
    void SetDockedDockingStyle(TdxBarDockingStyle v);
    // A stored layout gives back the side without claiming a docking: a bar that never docked
    // keeps landing on a new last row; only a docked dock control or a side other than the one
    // it has show that it docked.
    void RestoreDockedDockingStyle(TdxBarDockingStyle v);
    int DockedLeft() const { return dockedLeft_; }
    void SetDockedLeft(int v) { SetDockedValue(1, v); }
    int DockedTop() const { return dockedTop_; }
    void SetDockedTop(int v) { SetDockedValue(2, v); }
    TdxBarDockingStyle DockingStyle() const;
    void SetDockingStyle(TdxBarDockingStyle v);
    int FloatLeft() const { return floatLeft_; }
    void SetFloatLeft(int v) { SetFloatValue(1, v); }
    int FloatTop() const { return floatTop_; }
    void SetFloatTop(int v) { SetFloatValue(2, v); }
    int FloatClientWidth() const { return floatClientWidth_; }
    void SetFloatClientWidth(int v) { SetFloatValue(3, v); }
    int FloatClientHeight() const { return floatClientHeight_; }
    void SetFloatClientHeight(int v) { SetFloatValue(4, v); }
    vcl::TFont* Font() const { return font_.get(); }
    void SetFont(vcl::TFont* v);
    bool Hidden() const { return hidden_; }
    void SetHidden(bool v);
    bool IsMainMenu() const { return isMainMenu_; }
    void SetIsMainMenu(bool v);
    TdxBarItemLinks* ItemLinks() const { return itemLinks_.get(); }
    void SetItemLinks(TdxBarItemLinks* v);
    bool MultiLine() const { return multiLine_; }
    void SetMultiLine(bool v);
    const std::string& Name() const { return name_; }
    void SetName(const std::string& v) { CheckBarName(v); }
    TdxBarDockingStyles NotDocking() const { return notDocking_; }
    void SetNotDocking(TdxBarDockingStyles v);
    bool OneOnRow() const { return oneOnRow_; }
    void SetOneOnRow(bool v) { oneOnRow_ = v; }
    bool RotateWhenVertical() const { return rotateWhenVertical_; }
    void SetRotateWhenVertical(bool v);
    int Row() const { return row_; }
    // A negative row is stored as 0.
    void SetRow(int v) { row_ = v < 0 ? 0 : v; }
    bool ShowMark() const { return showMark_; }
    void SetShowMark(bool v);
    bool SizeGrip() const { return sizeGrip_; }
    void SetSizeGrip(bool v);
    bool UseOwnFont() const { return useOwnFont_; }
    void SetUseOwnFont(bool v);
    bool UseRecentItems() const { return useRecentItems_; }
    void SetUseRecentItems(bool v);
    bool UseRestSpace() const { return useRestSpace_; }
    void SetUseRestSpace(bool v);
    bool Visible() const { return visible_; }
    void SetVisible(bool v);
    bool WholeRow() const { return wholeRow_; }
    void SetWholeRow(bool v);

    // The site the bar stands in: DockControl, else the manager's side site of the docking
    // style; null when floating.
    TdxDockControl* GetRealDockControl() const;
    bool CanClose() const;
    bool CanMoving() const;
    bool CanReset() const { return loaded_ && allowReset_; }
    bool IsStatusBar() const;
    bool HasSizeGrip() const;
    bool IsShortCut(rtl::TShortCut shortCut);
    // Width and height of the window's frame when docked in `style` (dsNone: floating).
    int BarNCSizeX(TdxBarDockingStyle style) const;
    int BarNCSizeY(TdxBarDockingStyle style) const;
    // Moves the bar to `style` in `dockControl` (a side site of the form counts as none).
    void ChangeDockingStyle(TdxBarDockingStyle style, TdxDockControl* dockControl);

    // Brings the bar back to its state in the form resource: the bar at the same index there.
    void Reset();
    // Asks "Are you sure ..." first; OK resets.
    void ResetWithConfirmation();
    void ResetToolbarClick(rtl::TObject* sender) { (void)sender, ResetWithConfirmation(); }

    void AddFreeNotification(TdxBarItem* item);
    void RemoveFreeNotification(TdxBarItem* item);
    // Gives the bar `name`, or a unique name made from it when another bar has it already.
    void CheckBarName(const std::string& name);

    // The hidden-because-empty mark of the manager's AutoHideEmptyBars.
    bool AutoHidden() const { return autoHidden_; }
    void SetAutoHidden(bool v) { autoHidden_ = v; }
    // Set by the manager's Loaded: only such bars can be reset.
    bool IsLoaded() const { return loaded_; }
    // The manager's Loaded applies what streaming recorded.
    void ApplyLoaded();
    // While set, the window is not repainted; clearing it repaints.
    bool LockUpdate() const { return lockUpdate_; }
    void SetLockUpdate(bool v);
    void SetLockUpdateMark(bool v) { lockUpdate_ = v; }
    // The manager's font reached the bar (the bar keeps UseOwnFont).
    void ManagerFontChanged();
    // The bar's own font handle while UseOwnFont is set, else null.
    win::HFONT OwnFontHandle() const { return ownFontHandle_; }
    // The stored docking style (without a dock control's).
    TdxBarDockingStyle StoredDockingStyle() const { return dockingStyle_; }

    // IdxBarToolbar.
    TCustomdxBarControl* CreateToolbarControl(TdxBarManager* manager, TdxBarItemLinks* links) override;
    bool ToolbarLockUpdate() const override { return lockUpdate_; }

private:
    void SetDockedValue(int index, int value);
    void SetFloatValue(int index, int value);
    void FontChanged();
    void BitmapChanged();
    void ShowWindow();
    void HideWindow();
    void RepaintWindow();
    void RebuildWindow();
    void CaptionChangedInWindow();
    bool IsLoading() const;
    bool IsManagerDestroying() const;
    void DoDockingStyleChanged();

    bool allowClose_ = true;
    bool allowCustomizing_ = true;
    bool allowQuickCustomizing_ = true;
    bool allowReset_ = true;
    int alphaBlendValue_ = 255;
    vcl::TOwned<vcl::TBitmap> backgroundBitmap_;
    TdxBarBorderStyle borderStyle_ = bbsSingle;
    std::string caption_;
    vcl::TColor color_ = vcl::clDefault;
    bool dockingChanging_ = false;
    TdxBarDockControl* dockControl_ = nullptr;
    TdxBarDockControl* dockedDockControl_ = nullptr;
    TdxBarDockingStyle dockedDockingStyle_ = dsTop;
    // Until a docked side is recorded: a floating bar never docked docks on a new last row.
    bool neverDocked_ = true;
    int dockedLeft_ = 0;
    int dockedTop_ = 0;
    TdxBarDockingStyle dockingStyle_ = dsNone;
    win::HFONT ownFontHandle_ {};
    int floatLeft_ = 0;
    int floatTop_ = 0;
    int floatClientWidth_ = 0;
    int floatClientHeight_ = 0;
    vcl::TOwned<vcl::TFont> font_;
    std::vector<TdxBarItem*> freeNotifications_;
    bool hidden_ = false;
    bool fontAssigning_ = false;
    bool autoHidden_ = false;
    bool isMainMenu_ = false;
    bool loaded_ = false;
    std::unique_ptr<TdxBarItemLinks> itemLinks_;
    TdxBarDockControl* pendingDockControl_ = nullptr;
    TdxBarDockingStyle pendingDockingStyle_ = dsNone;
    bool pendingVisible_ = false;
    bool lockUpdate_ = false;
    std::string name_;
    TdxBarDockingStyles notDocking_;
    bool multiLine_ = false;
    bool oneOnRow_ = false;
    bool rotateWhenVertical_ = true;
    int row_ = 0;
    bool showMark_ = true;
    bool sizeGrip_ = true;
    bool useOwnFont_ = false;
    bool useRecentItems_ = true;
    bool useRestSpace_ = false;
    bool visible_ = false;
    bool wholeRow_ = false;
};

// Set while a toolbar is reset to its state in the form resource: links copied then find their
// items by name among the form's components.
bool BarResetting();
void SetBarResetting(bool value);

} // namespace bars

VCL_ENUM_NAMES(bars::TdxBarBorderStyle, "bbsNone", "bbsSingle")
