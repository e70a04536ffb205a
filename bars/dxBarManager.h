#pragma once

// The bar manager: the component a form owns to get toolbars and menus. It owns the form's
// commands (items), their categories, the fonts and image lists every bar window draws with, and
// the choice of the painter through which everything is drawn and measured. One manager per
// form; it joins the process-wide manager list while it lives.
//
// User-interface thread only. Bar windows, item controls and painters read its metrics (glyph and
// button sizes, arrow widths, the menu font handle) at every paint and measure; a change of style,
// font or image size reaches them through the manager.

#include "bars/dxBarItem.h"
#include "platform/gdi/GdiTypes.h"
#include "platform/win/Messages.h"
#include "platform/rtl/StringList.h"
#include "platform/classes/Component.h"
#include "platform/classes/Create.h"
#include "platform/vcl/Graphics.h"
#include "platform/classes/Set.h"

#include <array>
#include <functional>
#include <optional>
#include <memory>
#include <string>
#include <vector>

namespace vcl {
class TBitmap;
class TChangeLink;
class TCustomForm;
class TCustomImageList;
class TFont;
} // namespace vcl

namespace rtl {
class TCustomIniFile;
class TRegistry;
class TStream;
} // namespace rtl

namespace lookandfeel {
class TcxLookAndFeel;
class TcxObjectLink;
class TdxThemeChangedNotificator;
} // namespace lookandfeel

namespace bars {

class TdxBarBackgrounds;
class TdxBarGroup;
class TdxBarItem;
class TdxBarItemControl;
class TCustomdxBarControl;
struct TdxBarDragPosition;
class TdxBarItemControlPainter;
class TdxBarManager;
class TdxBarManagerCategories;
class TdxBarPopupMenu;
using TdxBarPainterClass = const TdxBarItemControlPainter*;

enum TdxBarManagerStyle { bmsStandard, bmsEnhanced, bmsFlat, bmsXP, bmsOffice11, bmsUseLookAndFeel };
enum TdxBarMenuAnimations { maNone, maRandom, maUnfold, maSlide, maFade };
enum TdxBarDockingStyle { dsNone, dsLeft, dsTop, dsRight, dsBottom };
using TdxBarDockingStyles = vcl::TSet<TdxBarDockingStyle>;

class TdxBarItemLink;
using TdxBarClickItemEvent = std::function<void(rtl::TObject* sender, TdxBarItem* clickedItem)>;
using TdxBarItemLinkEvent = std::function<void(TdxBarManager* sender, TdxBarItemLink* link)>;

class TdxBarPopupMenuLinks;
class TdxBar;
class TdxBarControl;
class TdxBars;
class TdxDockControl;
class TdxBarManagerFormCopy;
class TdxBarDockControl;

using TdxBarEvent = std::function<void(TdxBarManager* sender, TdxBar* bar)>;
using TdxBarVisibleChangeEvent = std::function<void(TdxBarManager* sender, TdxBar* bar)>;
using TdxBarCanDockingEvent
    = std::function<void(TdxBar* sender, TdxBarDockingStyle style, TdxDockControl* dockControl, bool& canDocking)>;
using TdxBarMenuMergeEvent
    = std::function<void(TdxBarManager* sender, TdxBarManager* childBarManager, bool addItems)>;
class TdxBarItemLinks;
using TdxBarShowPopupEvent = std::function<void(TdxBarManager* sender, TdxBarItemLinks* popupItemLinks)>;

class TdxBarManager : public vcl::TComponent {
    VCL_DECLARE_CLASS(TdxBarManager, vcl::TComponent)

    // Binds to the owner, or, without one, to the application's main form (which then owns and
    // frees it). Raises rtl::Exception with the texts of dxSBAR_BARMANAGERBADOWNER when there is
    // no form to bind to and dxSBAR_BARMANAGERMORETHENONE when the form has a manager already.
    explicit TdxBarManager(vcl::TComponent* owner);
    ~TdxBarManager() override;
    static void Publish(vcl::TPublisher<TdxBarManager>& p);

    // Published properties (defaults in the source's constructor).
    bool AllowCallFromAnotherForm() const { return allowCallFromAnotherForm_; }
    void SetAllowCallFromAnotherForm(bool v) { allowCallFromAnotherForm_ = v; }
    bool AllowReset() const { return allowReset_; }
    void SetAllowReset(bool v) { allowReset_ = v; }
    bool AlwaysMerge() const { return alwaysMerge_; }
    void SetAlwaysMerge(bool v) { alwaysMerge_ = v; }
    bool AlwaysSaveText() const { return alwaysSaveText_; }
    void SetAlwaysSaveText(bool v) { alwaysSaveText_ = v; }
    bool AutoDockColor() const { return autoDockColor_; }
    void SetAutoDockColor(bool v);
    bool AutoHideEmptyBars() const { return autoHideEmptyBars_; }
    void SetAutoHideEmptyBars(bool v);
    TdxBarBackgrounds* Backgrounds() const { return backgrounds_.get(); }
    void SetBackgrounds(TdxBarBackgrounds* v);
    bool Scaled() const { return scaled_; }
    void SetScaled(bool v);
    vcl::TFont* Font() const { return font_.get(); }
    void SetFont(vcl::TFont* font);
    int ButtonArrowWidth() const { return buttonArrowWidth_; }
    void SetButtonArrowWidth(int v);
    bool CanCustomize() const { return canCustomize_; }
    void SetCanCustomize(bool v) { canCustomize_ = v; }
    rtl::TStrings* Categories() const;
    TdxBarManagerCategories* CategoryList() const { return categories_.get(); }
    // The bindings of popup menus to controls.
    TdxBarPopupMenuLinks* PopupMenuLinks() const { return popupMenuLinks_.get(); }
    void SetCategories(rtl::TStrings* v);
    // The owning form's colour while AutoDockColor is set.
    vcl::TColor DockColor() const;
    void SetDockColor(vcl::TColor v);
    bool FlatCloseButton() const { return flatCloseButton_; }
    void SetFlatCloseButton(bool v);
    vcl::TBitmap* HelpButtonGlyph() const { return helpButtonGlyph_.get(); }
    void SetHelpButtonGlyph(vcl::TBitmap* v);
    int HelpContext() const { return helpContext_; }
    void SetHelpContext(int v) { helpContext_ = v; }
    bool HideFloatingBarsWhenInactive() const { return hideFloatingBarsWhenInactive_; }
    void SetHideFloatingBarsWhenInactive(bool v) { hideFloatingBarsWhenInactive_ = v; }
    vcl::TCustomImageList* HotImages() const { return hotImages_; }
    void SetHotImages(vcl::TCustomImageList* v);
    vcl::TColor ImageListBkColor() const { return imageListBkColor_; }
    void SetImageListBkColor(vcl::TColor v);
    vcl::TCustomImageList* Images() const { return images_; }
    void SetImages(vcl::TCustomImageList* v);
    vcl::TCustomImageList* DisabledImages() const { return disabledImages_; }
    void SetDisabledImages(vcl::TCustomImageList* v);
    vcl::TCustomImageList* DisabledLargeImages() const { return disabledLargeImages_; }
    void SetDisabledLargeImages(vcl::TCustomImageList* v);
    const std::string& IniFileName() const { return iniFileName_; }
    void SetIniFileName(const std::string& v) { iniFileName_ = v; }
    vcl::TCustomImageList* LargeImages() const { return largeImages_; }
    void SetLargeImages(vcl::TCustomImageList* v);
    int LargeButtonArrowWidth() const { return largeButtonArrowWidth_; }
    void SetLargeButtonArrowWidth(int v);
    // The look-and-feel setting that chooses the painter while Style is bmsUseLookAndFeel.
    lookandfeel::TcxLookAndFeel* LookAndFeel() const { return lookAndFeel_.get(); }
    void SetLookAndFeel(lookandfeel::TcxLookAndFeel* v);
    bool LargeIcons() const { return largeIcons_; }
    void SetLargeIcons(bool v);
    bool MakeDisabledImagesFaded() const { return makeDisabledImagesFaded_; }
    void SetMakeDisabledImagesFaded(bool v);
    TdxBarMenuAnimations MenuAnimations() const { return menuAnimations_; }
    void SetMenuAnimations(TdxBarMenuAnimations v);
    bool MenusShowRecentItemsFirst() const { return menusShowRecentItemsFirst_; }
    void SetMenusShowRecentItemsFirst(bool v);
    int MostRecentItemsPercents() const { return mostRecentItemsPercents_; }
    // Values above 100 are stored as 100.
    void SetMostRecentItemsPercents(int v);
    TdxBarDockingStyles NotDocking() const { return notDocking_; }
    void SetNotDocking(TdxBarDockingStyles v);
    const std::string& RegistryPath() const { return registryPath_; }
    void SetRegistryPath(const std::string& v) { registryPath_ = v; }
    bool ShowCloseButton() const { return showCloseButton_; }
    void SetShowCloseButton(bool v);
    bool ShowFullMenusAfterDelay() const { return showFullMenusAfterDelay_; }
    void SetShowFullMenusAfterDelay(bool v);
    bool ShowHelpButton() const { return showHelpButton_; }
    void SetShowHelpButton(bool v);
    bool ShowHint() const { return showHint_; }
    void SetShowHint(bool v);
    bool ShowHintForDisabledItems() const { return showHintForDisabledItems_; }
    void SetShowHintForDisabledItems(bool v) { showHintForDisabledItems_ = v; }
    bool ShowShortCutInHint() const { return showShortCutInHint_; }
    void SetShowShortCutInHint(bool v);
    bool StoreInIniFile() const { return storeInIniFile_; }
    void SetStoreInIniFile(bool v) { storeInIniFile_ = v; }
    bool StoreInRegistry() const { return storeInRegistry_; }
    void SetStoreInRegistry(bool v) { storeInRegistry_ = v; }
    bool StretchGlyphs() const { return stretchGlyphs_; }
    void SetStretchGlyphs(bool v) { stretchGlyphs_ = v; }
    TdxBarManagerStyle Style() const { return style_; }
    void SetStyle(TdxBarManagerStyle v);
    bool SunkenBorder() const { return sunkenBorder_; }
    void SetSunkenBorder(bool v);
    bool UseF10ForMenu() const { return useF10ForMenu_; }
    void SetUseF10ForMenu(bool v) { useF10ForMenu_ = v; }
    bool UseFullReset() const { return useFullReset_; }
    void SetUseFullReset(bool v) { useFullReset_ = v; }
    bool UseLargeImagesForLargeIcons() const { return useLargeImagesForLargeIcons_; }
    void SetUseLargeImagesForLargeIcons(bool v);
    bool UseSystemFont() const { return useSystemFont_; }
    // Turning it on reloads the system's menu font.
    void SetUseSystemFont(bool v);
    int WaitForDockingTime() const { return waitForDockingTime_; }
    // Negative values are ignored.
    void SetWaitForDockingTime(int v);

    vcl::TNotifyEvent OnCloseButtonClick, OnHelpButtonClick, OnHideCustomizingForm, OnShowCustomizingForm;
    TdxBarEvent OnBarAdd, OnBarAfterReset, OnBarBeforeReset, OnBarClose, OnBarDelete, OnBarDockingStyleChange;
    TdxBarVisibleChangeEvent OnBarVisibleChange;
    TdxBarCanDockingEvent OnDocking;
    TdxBarMenuMergeEvent OnMenuMerge;
    TdxBarShowPopupEvent OnShowCustomizingPopup, OnShowToolbarsPopup;

    // Event dispatchers: each calls its event when one is assigned; a descendant may replace
    // them. The close button of the main menu bar, the help button of the customizing dialog,
    // the quick customizing popup and the toolbars popup raise the last four.
    virtual void DoClickItem(TdxBarItem* item);
    virtual void DoCloseButtonClick();
    virtual void DoHelpButtonClick();
    virtual void DoShowCustomizingPopup(TdxBarItemLinks* popupItemLinks);
    virtual void DoShowToolbarsPopup(TdxBarItemLinks* popupItemLinks);

    // Toolbars (dxBarManagerBars.cpp): the bars, the dock sites bound to the manager (the four
    // side sites first), the main menu bar and the toolbar events.
    TdxBars* Bars() const { return bars_.get(); }
    void SetBars(TdxBars* v);
    int DockControlCount() const { return static_cast<int>(dockControls_.size()); }
    // Null for an index out of range.
    TdxDockControl* DockControls(int index) const;
    void AddDockControl(TdxDockControl* dock);
    void RemoveDockControl(TdxDockControl* dock);
    TdxBar* MainMenuBar() const { return mainMenuBar_; }
    void SetMainMenuBar(TdxBar* bar) { mainMenuBar_ = bar; }
    TdxBarControl* GetMainMenuControl() const;
    // A bar window holds the keyboard focus.
    bool GetBarControlFocused() const;
    // The grip size of a bar's frame: the painter's for a bar that can be moved.
    int FingersSize(const TdxBar* bar) const;
    // Whether the bar may take the docking style in the site (null: a side site or floating).
    virtual bool DoDocking(TdxBar* bar, TdxBarDockingStyle style, TdxDockControl* dockControl);
    virtual void DoBarClose(TdxBar* bar);
    virtual void DoBarBeforeReset(TdxBar* bar);
    virtual void DoBarAfterReset(TdxBar* bar);
    // Exact (case-sensitive) lookups; null when missing.
    TdxBar* BarByName(const std::string& name) const;
    TdxBar* BarByCaption(const std::string& caption) const;
    // Bars whose windows went with a destroyed dock site, shown again when it comes back.
    void CreateBarRestoringList();
    void DestroyBarRestoringList() { restoringList_.reset(); }
    bool BarRestoringListExists() const { return restoringList_ != nullptr; }
    void AddBarToRestoringList(TdxBar* bar);
    void RemoveBarFromRestoringList(TdxBar* bar);
    int RestoringListBarCount() const;
    TdxBar* RestoringListBars(int index) const;
    void ShowBarsFromRestoringList(TdxDockControl* dockControl);
    bool RestoringBars() const { return restoringBars_; }
    // The window that holds the mouse during drags: the customizing dialog while customizing,
    // else the application window when it is visible, else the form.
    win::HWND GetWindowForMouseCapturing() const;
    // A copy of the manager as the form's resource holds it (for resetting toolbars and usage
    // data), on a form of its own without event bindings and storing no layout; null without a
    // resource, without the manager in it, or when reading fails.
    std::unique_ptr<TdxBarManagerFormCopy> LoadMainFormFromBin() const;
    // The framework is reading such a copy: stored layouts are not loaded.
    static bool LoadingFormCopy();
    // Hides toolbars left without available links and shows again those it hid, after a
    // category's items changed visibility (AutoHideEmptyBars).
    std::vector<TdxBar*> EmptyBars() const;
    void AutoHideBars(TdxBarItemVisible value, const std::vector<TdxBar*>& emptyBefore);
    TdxBarClickItemEvent OnClickItem;
    TdxBarItemLinkEvent OnItemLinkAdd, OnItemLinkChange, OnItemLinkDelete;

    // The owning form.
    vcl::TCustomForm* MainForm() const { return mainForm_; }

    // Following the form (dxBarManagerForm.cpp). The call-window-procedure hook hands
    // MainFormWndProc every message sent to the form, before the form's own handling, and
    // MainFormClientWndProc of an MDI frame's manager the activation and destruction of the
    // frame's children (the arguments are not used: the state is read from the windows).
    void MainFormWndProc(win::UINT msg, win::WPARAM wParam, win::LPARAM lParam);
    void MainFormClientWndProc(win::UINT msg, win::WPARAM wParam, win::LPARAM lParam);
    // The form's active MDI child window, or 0.
    win::HWND ActiveMDIChild() const;
    // Floating toolbars follow the form's activation; hidden ones keep Visible.
    void ShowToolbars(bool show, bool forceHide, win::HWND activatedWnd);
    // Floating toolbars are moved back into the work area of the form's monitor.
    void CheckToolbarsVisibility();
    // The form is the active window, as the last activation message told.
    bool FormActive() const { return formActive_; }

    // Customizing mode (dxBarManagerCustomizing.cpp).
    bool Customizing() const { return customizing_; }
    void Customizing(bool value);
    // Closes the menu chain of the active bar window.
    void HideAll();
    // The modal drag of a link (moved, or copied with Ctrl) or, with no link, of a new link
    // for the item. Runs its own message loop until the left button is released, Esc is
    // pressed or the capture is lost.
    void DragAndDrop(TdxBarItem* item, TdxBarItemLink* itemLink);
    TdxBarItem* DraggingItem() const { return draggingItem_; }
    // A sub-menu that closes during a drag leaves its window here; the drag destroys it.
    void SetDetachedWindow(win::HWND wnd) { detachedWindow_ = wnd; }
    // One checked button per closable bar, then "Customize...".
    void CreateToolbarsPopupList(TdxBarItemLinks* itemLinks);
    void ToolbarsPopupClick(rtl::TObject* sender);
    // The usage data of personalised menus go back to the design-time state of the form
    // resource; with confirmation the user is asked first.
    void ResetUsageData();
    void ResetUsageDataWithConfirmation();
    bool ShowRecentItemsFirst() const { return CanShowRecentItems() && menusShowRecentItemsFirst_; }
    // Read from exactly one form resource, and AllowReset.
    bool CanReset() const { return readCount_ == 1 && allowReset_; }
    bool Modified() const { return modified_; }
    // The customizing dialog refreshes its command list after an item changed.
    void UpdateItems(TdxBarItem* item);

    // Layout storage (dxBarManagerLayout.cpp): the registry stand-in of the program's settings
    // store (HKEY_CURRENT_USER), an ini file, or ini text in a stream. Empty keys and file names
    // do nothing. Loading trusts nothing it reads: counts are bounded by what exists, values out
    // of range are ignored, and a broken entry costs only itself.
    void SaveToRegistry(const std::string& regKey);
    void LoadFromRegistry(const std::string& regKey);
    void SaveToIniFile(const std::string& fileName);
    void LoadFromIniFile(const std::string& fileName);
    void SaveToStream(rtl::TStream& stream);
    void LoadFromStream(rtl::TStream& stream);
    // A dock site by the name path GetComponentFullName gives; null when missing.
    TdxBarDockControl* FindDockControl(const std::string& name) const;
    // The widths of the left and right and the heights of the top and bottom main dock sites
    // (0 for a missing one), streamed with the form as "DockControlHeights".
    std::array<int, 4> DockControlHeights() const;

    // Painter choice: the effective style (never bmsUseLookAndFeel) and its painter.
    TdxBarManagerStyle GetPaintStyle() const;
    virtual TdxBarPainterClass GetPainterClass() const;
    // The cached painter of the current style.
    TdxBarPainterClass PainterClass() const { return painterClass_; }
    void InitPainterClass();
    bool VisualStylesAvailable() const { return visualStylesAvailable_; }
    bool CanShowRecentItems() const { return GetPaintStyle() != bmsStandard; }
    bool GetFlat() const { return style_ == bmsFlat; }

    // Button and glyph metrics.
    void CalcButtonsConsts();
    int GetRealLargeButtonArrowWidth() const;
    int GlyphSize() const { return glyphSize_; }
    int ButtonWidth() const { return buttonWidth_; }
    int ButtonHeight() const { return buttonHeight_; }
    int RealButtonArrowWidth() const { return realButtonArrowWidth_; }
    int BeforeFingersSize() const { return beforeFingersSize_; }
    int FingersSize() const { return fingersSize_; }
    int SubMenuBeginGroupIndent() const { return subMenuBeginGroupIndent_; }

    // The font handle bar windows select (made from Font).
    win::HFONT MenuFontHandle() const { return menuFontHandle_; }

    // Colours of the Flat look's toolbars, as the screen shows them.
    vcl::TColor GetFlatToolbarsColor() const;
    vcl::TColor GetFlatToolbarsBorderColor() const;
    vcl::TColor GetFlatToolbarsSelColor() const;
    vcl::TColor GetFlatToolbarsDownedColor() const;
    vcl::TColor GetFlatToolbarsDownedSelColor() const;

    // The manager's items in creation order; null for an index out of range. Items join and leave
    // the list themselves.
    int ItemCount() const { return static_cast<int>(items_.size()); }
    TdxBarItem* Items(int index) const;
    void AddItem(TdxBarItem* item);
    void RemoveItem(TdxBarItem* item);

    bool GetIsLoading() const { return ComponentState().Contains(vcl::csLoading); }
    bool GetIsDestroying() const { return ComponentState().Contains(vcl::csDestroying); }
    bool GetIsCustomizing() const { return customizing_ || designing_; }
    bool IsDesigning() const { return designing_; }

    bool LockUpdate() const { return lockUpdate_; }
    void SetLockUpdate(bool value);

    // Tells the design environment of a change; nothing at run time.
    void DesignerModified();

    // The use count new and most-recently-used links start with: 0 at 100 percent, else the
    // smallest count that the percentage left over still ranks (20 at the default 95).
    int MostRecentlyUsedUseCount() const { return mostRecentlyUsedUseCount_; }
    void CalcMostRecentlyUsedUseCount();
    // The link being dragged in customizing mode, if any.
    TdxBarItemLink* DraggingItemLink() const { return draggingItemLink_; }
    void SetDraggingItemLink(TdxBarItemLink* link) { draggingItemLink_ = link; }

    // Frees the manager's items, the last one first.
    void DestroyItems();
    // Moves or exchanges items in the item list (the customizing dialog's command order). Raise
    // EListError for an index out of range, before anything changes.
    void MoveItem(int curIndex, int newIndex);
    void ExchangeItems(int index1, int index2);

    // Category visibility: out-of-range indexes read ivNever / false and are ignored by the
    // setters; a category without a record reads ivAlways / true.
    TdxBarItemVisible GetCategoryItemsVisible(int index) const;
    bool GetCategoryVisible(int index) const;
    void SetCategoryVisible(int index, bool value);
    // Items whose own visibility equals the category's last setting take the new one.
    void SetCategoryItemsVisible(int index, TdxBarItemVisible value);

    // Lookups; none raises.
    // The first item whose name matches with ASCII letters compared without regard to case.
    TdxBarItem* GetItemByName(const std::string& name) const;
    // Every item of a valid category, in item-list order; `list` is cleared first.
    void GetAllItemsByCategory(int category, std::vector<TdxBarItem*>& list) const;
    // At run time only the items actually visible and not hidden; designing, all of them.
    void GetItemsByCategory(int category, std::vector<TdxBarItem*>& list) const;
    int GetCountByCategory(int category) const;
    TdxBarItem* GetItemByCategory(int category, int index) const;
    // At run time the index of the (index+1)-th visible category, or -1; designing, `index`.
    int GetCategoryRealIndex(int index) const;

    // The manager's popup menus; they join and leave themselves, and the manager frees those
    // still alive when it dies.
    int PopupMenuCount() const { return static_cast<int>(popupMenus_.size()); }
    // Null for an index out of range.
    TdxBarPopupMenu* PopupMenus(int index) const;
    void AddPopupMenu(TdxBarPopupMenu* menu);
    void RemovePopupMenu(TdxBarPopupMenu* menu);

    // Groups, in the order they joined.
    int GroupCount() const { return static_cast<int>(groups_.size()); }
    // Null for an index out of range.
    TdxBarGroup* Groups(int index) const;
    void AddGroup(TdxBarGroup* group);
    void RemoveGroup(TdxBarGroup* group);
    void MoveGroup(TdxBarGroup* group, int index);
    // A new group owned by the manager's form.
    TdxBarGroup* CreateGroup();

    // Image lists: the change handlers of the five lists pass a change on to the items that use
    // the list, under the update lock; nothing while loading or dying.
    void ImagesChanged();
    void LargeImagesChanged();
    void HotImagesChanged();
    void DisabledImagesChanged();
    void DisabledLargeImagesChanged();
    void LargeIconsChanged();
    bool IsLargeImagesForLargeIcons() const { return useLargeImagesForLargeIcons_ && largeImages_; }

    // Brushes the painters borrow: solid brushes of the five flat-toolbar colours, and of the
    // theme's toolbar colour while visual styles are available.
    win::HBRUSH FlatToolbarsBorderBrush() const { return flatBorderBrush_; }
    win::HBRUSH FlatToolbarsBrush() const { return flatToolbarsBrush_; }
    win::HBRUSH FlatToolbarsDownedBrush() const { return flatDownedBrush_; }
    win::HBRUSH FlatToolbarsDownedSelBrush() const { return flatDownedSelBrush_; }
    win::HBRUSH FlatToolbarsSelBrush() const { return flatSelBrush_; }
    win::HBRUSH ThemeToolbarsBrush() const { return themeToolbarsBrush_; }
    // After a change of the system colours.
    void RecreateToolbarsBrushes();
    // Bars repaint with the current backgrounds.
    void ResetBackgrounds();

    // The style-change procedure: painter, metrics, bars.
    void StyleChanged();

    // Hints (dxBarManagerHints.h): the bar windows call HintActivate when their selection or
    // active state changes; `hintText`, when not empty, is shown instead of the selected
    // control's hint.
    void HintActivate(bool show, const std::string& hintText);
    void DisplayHint();

    // The item control under the pointer, or selected in customizing mode; null once it is gone.
    TdxBarItemControl* SelectedItem() const;
    void SetSelectedItem(TdxBarItemControl* control);
    // Outside customizing mode a bar window's selection is only noted (nothing repaints).
    void RecordSelectedItem(TdxBarItemControl* control);
    bool IsDragging() const { return dragging_; }
    void SetDragging(bool v) { dragging_ = v; }
    // Draws, or with a second identical call erases, customizing mode's insertion mark at one
    // edge of a control (on the control's bar window).
    void DrawDraggingLine(TdxBarItemControl* control, bool atPrevious, bool after, bool horizontal);

    // Number of form resources read into the manager.
    int ReadCount() const { return readCount_; }

    // Component framework.
    void Loaded() override;
    void ReadState(vcl::TFormReader& reader) override;
    void SetName(const std::string& newName) override;
    void GetChildren(const vcl::TGetChildProc& proc, vcl::TComponent* root) override;
    // Destroyed image lists, controls and popup menus are forgotten.
    void Notification(vcl::TComponent* component, vcl::TOperation operation) override;

protected:
    void DefineProperties(vcl::TFiler& filer) override;

private:
    std::string IniSectionPrefix() const;
    void LoadBarFromRegistry(TdxBar* bar, rtl::TRegistry& reg, const std::string& barKey, int barCount);
    void LoadBarFromIni(TdxBar* bar, rtl::TCustomIniFile& ini, const rtl::TStrings& sections,
        const std::string& section, int barCount);
    void ApplyLoadedDockHeights();
    // Once, when the form closes: the layout goes to the stores the manager names.
    void StoreLayoutOnClose();
    void ShowItemHelp(const win::HELPINFO& info);
    void ShowHelp(int context, bool havePosition, win::POINT position);
    void Drop(TdxBarItem* item, TdxBarItemLink* link, TCustomdxBarControl* bar,
        const TdxBarDragPosition& position, bool ctrl, int category, win::POINT startOffset);
    void MergeChild(win::HWND childWnd, bool activate, bool skipLinks, bool keepLocked, bool savedLock);
    void FontChanged(rtl::TObject* sender);
    void AssignFont();
    void ImageListChanged(vcl::TCustomImageList*& field, vcl::TCustomImageList* list, vcl::TChangeLink* link);
    void RepaintBars();
    void RepaintDocks();
    void SetDocksLockUpdate(bool value);
    void CreateToolbarsBrushes();
    void DestroyToolbarsBrushes();
    void CreateFlatToolbarsBrushes();
    void DestroyFlatToolbarsBrushes();
    void CreateThemeToolbarsBrushes();
    void DestroyThemeToolbarsBrushes();
    // Runs `f` for every item with the update lock set, restoring the lock afterwards.
    template<class F> void ForItemsLocked(F&& f);

    vcl::TCustomForm* mainForm_ = nullptr;
    bool designing_ = false;
    TdxBarPainterClass painterClass_ = nullptr;
    bool visualStylesAvailable_ = false;
    int glyphSize_ = 16;
    int buttonWidth_ = 0;
    int buttonHeight_ = 0;
    int realButtonArrowWidth_ = 0;
    int beforeFingersSize_ = 0;
    int fingersSize_ = 0;
    int subMenuBeginGroupIndent_ = 0;
    win::HFONT menuFontHandle_;
    bool internalFontChange_ = false;
    bool lockUpdate_ = false;
    bool styleChanging_ = false;

    bool allowCallFromAnotherForm_ = false;
    bool allowReset_ = true;
    bool alwaysMerge_ = false;
    bool alwaysSaveText_ = false;
    bool autoDockColor_ = true;
    bool autoHideEmptyBars_ = false;
    bool scaled_ = true;
    int buttonArrowWidth_ = 11;
    bool canCustomize_ = true;
    vcl::TColor dockColor_ = vcl::clBtnFace;
    bool flatCloseButton_ = false;
    int helpContext_ = 0;
    bool hideFloatingBarsWhenInactive_ = true;
    vcl::TColor imageListBkColor_ = vcl::clFuchsia;
    vcl::TCustomImageList* images_ = nullptr;
    vcl::TCustomImageList* largeImages_ = nullptr;
    vcl::TCustomImageList* hotImages_ = nullptr;
    vcl::TCustomImageList* disabledImages_ = nullptr;
    vcl::TCustomImageList* disabledLargeImages_ = nullptr;
    std::string iniFileName_;
    int largeButtonArrowWidth_ = 13;
    bool largeIcons_ = false;
    bool makeDisabledImagesFaded_ = false;
    TdxBarMenuAnimations menuAnimations_ = maNone;
    bool menusShowRecentItemsFirst_ = true;
    int mostRecentItemsPercents_ = 95;
    TdxBarDockingStyles notDocking_;
    std::string registryPath_;
    bool showCloseButton_ = false;
    bool showFullMenusAfterDelay_ = true;
    bool showHelpButton_ = false;
    bool showHint_ = true;
    bool showHintForDisabledItems_ = true;
    bool showShortCutInHint_ = false;
    bool storeInIniFile_ = false;
    bool storeInRegistry_ = false;
    bool stretchGlyphs_ = true;
    TdxBarManagerStyle style_ = bmsEnhanced;
    bool sunkenBorder_ = false;
    bool useF10ForMenu_ = true;
    bool useFullReset_ = false;
    bool useLargeImagesForLargeIcons_ = false;
    bool useSystemFont_ = false;
    int waitForDockingTime_ = 21;
    int mostRecentlyUsedUseCount_ = 0;
    TdxBarItemLink* draggingItemLink_ = nullptr;

    bool customizing_ = false;
    bool modified_ = false;
    TdxBarItem* draggingItem_ = nullptr;
    bool formActive_ = false;
    bool showingToolbars_ = false;
    win::HWND lastActiveMDIChild_ {};
    bool savedChildMenuVisible_ = false;
    bool mdiChildMaximized_ = false;
    rtl::TStream* layoutStream_ = nullptr;
    win::HWND detachedWindow_ {};
    bool layoutStoredOnClose_ = false;
    std::optional<std::array<int, 4>> loadedDockHeights_;
    bool creationFailed_ = true;
    bool office11ColorsHeld_ = false;
    bool dragging_ = false;
    int readCount_ = 0;
    win::HBRUSH flatBorderBrush_ {}, flatToolbarsBrush_ {}, flatDownedBrush_ {}, flatDownedSelBrush_ {},
        flatSelBrush_ {}, themeToolbarsBrush_ {};
    struct ObjectLinkDeleter {
        void operator()(lookandfeel::TcxObjectLink* link) const;
    };
    std::unique_ptr<lookandfeel::TcxObjectLink, ObjectLinkDeleter> selectedItem_;

    std::unique_ptr<TdxBarBackgrounds> backgrounds_;
    std::unique_ptr<TdxBars> bars_;
    std::vector<TdxDockControl*> dockControls_;
    TdxBar* mainMenuBar_ = nullptr;
    std::unique_ptr<std::vector<TdxBar*>> restoringList_;
    bool restoringBars_ = false;
    bool updatingDockControls_ = false;
    std::vector<TdxBarItem*> items_;
    std::vector<TdxBarGroup*> groups_;
    std::vector<TdxBarPopupMenu*> popupMenus_;
    std::unique_ptr<TdxBarManagerCategories> categories_;
    std::unique_ptr<TdxBarPopupMenuLinks> popupMenuLinks_;
    vcl::TOwned<vcl::TFont> font_;
    vcl::TOwned<vcl::TBitmap> helpButtonGlyph_;
    std::unique_ptr<vcl::TChangeLink> imagesLink_, largeImagesLink_, hotImagesLink_, disabledImagesLink_,
        disabledLargeImagesLink_;
    std::unique_ptr<lookandfeel::TdxThemeChangedNotificator> themeNotificator_;
    vcl::TOwned<lookandfeel::TcxLookAndFeel> lookAndFeel_;
};

// The insertion mark of customizing mode on a device context: a bar across the rectangle's top
// (after) or bottom edge with end caps, or, not horizontal, down its left or right edge; drawn by
// inverting, so a second identical call erases it.
void DrawDraggingMark(win::HDC dc, const win::RECT& r, bool after, bool horizontal);

// The customizing dialog's form (null without one), its window, and the sub-menu editor's window.
vcl::TCustomForm* CustomizingDialogForm();
win::HWND CustomizingDialogWindow();
win::HWND SubMenuEditorWindow();
bool IsCustomizingDialogForm(const vcl::TCustomForm* form);

// The name path of a component as layouts store it: its name when the form owns it, else the
// names of its owners up the chain (as long as they have one), each followed by ".".
std::string GetComponentFullName(vcl::TComponent* form, vcl::TComponent* component);

// The manager of a form (the first one registered for it), or null.
TdxBarManager* GetBarManagerByForm(vcl::TCustomForm* form);
// Whether a popup menu of any manager is showing.
bool AnyPopupMenuShown();
// Tells the manager's design environment of a change.
void dxBarDesignerModified(TdxBarManager* manager);

// A form read from its resource next to the live one, with the manager it holds; freeing it frees
// the form.
class TdxBarManagerFormCopy {
public:
    explicit TdxBarManagerFormCopy(vcl::TCustomForm* form, TdxBarManager* manager)
        : form_(form)
        , manager_(manager)
    {
    }
    ~TdxBarManagerFormCopy();
    TdxBarManagerFormCopy(const TdxBarManagerFormCopy&) = delete;
    TdxBarManagerFormCopy& operator=(const TdxBarManagerFormCopy&) = delete;
    TdxBarManager* Manager() const { return manager_; }

private:
    vcl::TCustomForm* form_;
    TdxBarManager* manager_;
};

} // namespace bars

VCL_ENUM_NAMES(bars::TdxBarManagerStyle, "bmsStandard", "bmsEnhanced", "bmsFlat", "bmsXP", "bmsOffice11",
    "bmsUseLookAndFeel")
VCL_ENUM_NAMES(bars::TdxBarMenuAnimations, "maNone", "maRandom", "maUnfold", "maSlide", "maFade")
VCL_ENUM_NAMES(bars::TdxBarDockingStyle, "dsNone", "dsLeft", "dsTop", "dsRight", "dsBottom")
