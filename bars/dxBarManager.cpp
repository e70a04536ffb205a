/*
 * Builds, configures and tears down the per-form bar manager. It binds to a form, creates its
 * owned collections (backgrounds, categories, bars, popup-menu links), its font, image-list links
 * and look-and-feel, and joins the process-wide manager list. Property setters store a value and
 * then pass the change on to dock sites, bar windows, the customizing dialog or the designer flag.
 * Style, font and image changes go through StyleChanged, CalcButtonsConsts and FontChanged, which
 * refresh the cached painter and the metrics that bar windows read when they paint. The metric
 * code reads painterClass_, so InitPainterClass must run first, as the constructor arranges.
 */
#include "bars/dxBarManager.h"

#include "bars/BarCustomizing.h"
#include "bars/dxBar.h"
#include "bars/dxBarToolbarControl.h"
#include "bars/dxBars.h"
#include "bars/dxDockControl.h"

#include "bars/BarControlChains.h"
#include "bars/BarDrawRoutines.h"
#include "bars/BarGlobals.h"
#include "bars/BarHooks.h"
#include "bars/BarPainterChoice.h"
#include "bars/dxBarBackgrounds.h"
#include "bars/dxBarCategories.h"
#include "bars/dxBarGroup.h"
#include "bars/dxBarManagerHints.h"
#include "bars/dxBarControl.h"
#include "bars/dxBarDesigner.h"
#include "bars/dxBarItem.h"
#include "bars/BarCustomizing.h"
#include "bars/dxBarItemControl.h"
#include "bars/dxBarItemLink.h"
#include "bars/dxBarItemLinks.h"
#include "bars/dxBarPainter.h"
#include "bars/dxBarPopupMenu.h"
#include "bars/dxBarPopupMenuLinks.h"
#include "bars/dxBarStrs.h"
#include "lookandfeel/cxColors.h"
#include "lookandfeel/cxControlUtils.h"
#include "lookandfeel/cxLookAndFeels.h"
#include "lookandfeel/cxObjectLinks.h"
#include "lookandfeel/dxThemeManager.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/Draw.h"
#include "platform/gdi/Font.h"
#include "platform/rtl/Arith.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Bitmap.h"
#include "platform/classes/ClassFactory.h"
#include "platform/vcl/Font.h"
#include "platform/vcl/Form.h"
#include "platform/vcl/ImageList.h"
#include "platform/base/SysColors.h"
#include "platform/win/Paint.h"
#include "platform/base/SystemParameters.h"

#include <algorithm>

namespace bars {

VCL_IMPLEMENT_CLASS(TdxBarManager)

namespace {

// Chooses the form a new manager binds to. A form owner is used itself, and an owner that is not a
// form gives null, with no fallback to the main form. Without an owner the application's main form
// is used, or null when there is no application.
vcl::TCustomForm* FormToBindTo(vcl::TComponent* owner)
{
    if (owner)
        return dynamic_cast<vcl::TCustomForm*>(owner);
    // While the application is being freed there is no main form to bind to.
    vcl::TApplication* application = vcl::Application();
    return application ? dynamic_cast<vcl::TCustomForm*>(application->MainForm()) : nullptr;
}

} // namespace

TdxBarManager::TdxBarManager(vcl::TComponent* owner)
    : vcl::TComponent(owner)
{
    vcl::TCustomForm* form = FormToBindTo(owner);
    // Both refusals happen before any of the manager's own members are created, so there is
    // nothing to undo at these throws.
    if (!form)
        throw rtl::Exception(dxBarStr(dxSBAR_BARMANAGERBADOWNER));
    // A second manager for the same form is refused. The lookup maps the form through
    // GetBarManagerByForm's docking-parent hook first.
    if (GetBarManagerByForm(form))
        throw rtl::Exception(dxBarStr(dxSBAR_BARMANAGERMORETHENONE));
    mainForm_ = form;
    // A manager made without an owner belongs to the form it binds to, so that it never outlives
    // it.
    if (!owner)
        form->InsertComponent(this);
    // creationFailed_ starts out true and is cleared only here, just before the manager joins the
    // list. The catch handler sets it again, so the destructor and DesignerModified can tell
    // whether the full state exists.
    creationFailed_ = false;
    AddBarManager(this);
    // A manager that fails to build leaves the list again.
    try {
        backgrounds_ = std::make_unique<TdxBarBackgrounds>(this);
        // The painter is chosen this early because CalcButtonsConsts, StyleChanged and the
        // arrow-width queries below all read painterClass_.
        InitPainterClass();
        designing_ = ComponentState().Contains(vcl::csDesigning);
        categories_ = std::make_unique<TdxBarManagerCategories>(this);
        bars_ = std::make_unique<TdxBars>(this);
        font_ = vcl::MakeOwned<vcl::TFont>();
        // Every font change, including the ones AssignFont makes, arrives in FontChanged.
        font_->OnChange = [this](rtl::TObject* sender) { FontChanged(sender); };
        helpButtonGlyph_ = vcl::MakeOwned<vcl::TBitmap>();
        helpButtonGlyph_->OnChange = [this](rtl::TObject*) { dxBarCustomizingHelpButtonChanged(this); };
        // Wraps a callback that takes no arguments into a change link whose OnChange ignores the
        // sender. A link is registered with a list only when ImageListChanged attaches one.
        auto makeLink = [](std::function<void()> changed) {
            auto link = std::make_unique<vcl::TChangeLink>();
            link->OnChange = [changed = std::move(changed)](rtl::TObject*) { changed(); };
            return link;
        };
        // Only the main image list's changes are skipped while the form is loading.
        imagesLink_ = makeLink([this] {
            if (!GetIsLoading())
                ImagesChanged();
        });
        largeImagesLink_ = makeLink([this] { LargeImagesChanged(); });
        hotImagesLink_ = makeLink([this] { HotImagesChanged(); });
        disabledImagesLink_ = makeLink([this] { DisabledImagesChanged(); });
        disabledLargeImagesLink_ = makeLink([this] { DisabledLargeImagesChanged(); });
        themeNotificator_ = std::make_unique<lookandfeel::TdxThemeChangedNotificator>();
        // The new theme may fill toolbars in another colour: the brush follows before bars repaint.
        themeNotificator_->OnThemeChanged = [this] {
            StyleChanged();
            CreateThemeToolbarsBrushes();
        };
        // At the default of 95 percent this gives 20.
        CalcMostRecentlyUsedUseCount();
        popupMenuLinks_ = std::make_unique<TdxBarPopupMenuLinks>(this);
        CalcButtonsConsts();
        lookAndFeel_ = vcl::MakeOwned<lookandfeel::TcxLookAndFeel>(this);
        // Look-and-feel changes are ignored once the component is being destroyed.
        lookAndFeel_->OnChanged = [this](lookandfeel::TcxLookAndFeel*, lookandfeel::TcxLookAndFeelValues) {
            if (!GetIsDestroying())
                StyleChanged();
        };
        // Derives the grip and indent sizes and the button metrics only after bars_ and
        // backgrounds_ exist, so StyleChanged's bar and background steps both run.
        StyleChanged();
        // useSystemFont_ starts out false, so this call really switches it on. AssignFont then
        // loads the system menu font into font_ as an internal change.
        SetUseSystemFont(true);
        RegisterBarManager(this);
        try {
            // If brush creation fails, the registration is undone here, because the outer handler
            // below does not unregister.
            CreateToolbarsBrushes();
        } catch (...) {
            UnregisterBarManager(this);
            throw;
        }
    } catch (...) {
        // Cleanup after any failure above: brushes that were made are destroyed, the bars are
        // freed and the manager leaves the list. The other fully built members are destroyed by
        // their smart pointers as the exception leaves the constructor.
        DestroyToolbarsBrushes();
        bars_.reset();
        RemoveBarManager(this);
        creationFailed_ = true;
        throw;
    }
}

TdxBarManager::~TdxBarManager()
{
    // After a failed construction the constructor's handler has already cleaned up, so nothing
    // here runs.
    if (creationFailed_)
        return;
    // A manager that dies customizing closes its customizing dialog.
    if (customizing_) {
        customizing_ = false;
        dxBarCustomizing(this, false);
    }
    // The look-and-feel and the theme notifier go first, so that no style change starts while the
    // rest is torn down.
    lookAndFeel_.reset();
    themeNotificator_.reset();
    // A pending hint is stopped and any visible hint is hidden before the hint manager forgets
    // this manager.
    if (HintTimerRunning()) {
        KillHintTimer();
        if (BarHintDisplay())
            BarHintDisplay()->HideHint();
    }
    KillHintReshowTimer();
    detail::ForgetHintManager(this);
    selectedItem_.reset();
    DestroyToolbarsBrushes();
    // Popup menus go before the items their links show, the last one first; each leaves the
    // list as it goes.
    while (!popupMenus_.empty()) {
        // Termination relies on the erase: it removes the freed menu, and does nothing if the menu
        // already removed itself.
        TdxBarPopupMenu* menu = popupMenus_.back();
        vcl::Free(menu);
        std::erase(popupMenus_, menu);
    }
    // Clearing each image list through its setter unregisters the change link and the free
    // notification, so a list that outlives the manager no longer calls back into it.
    SetImages(nullptr);
    SetLargeImages(nullptr);
    SetHotImages(nullptr);
    SetDisabledImages(nullptr);
    SetDisabledLargeImages(nullptr);
    helpButtonGlyph_.reset();
    // Each group leaves the list as it goes.
    while (!groups_.empty())
        vcl::Free(groups_.back());
    font_.reset();
    // The handle made by CreateBarFontHandle is deleted only when one exists.
    if (menuFontHandle_)
        win::DeleteObject(menuFontHandle_);
    // The bars go with their windows, then the side sites.
    bars_.reset();
    // The dock site list only holds pointers, so clearing it frees no site.
    dockControls_.clear();
    // Items are freed after the bars that show their links.
    DestroyItems();
    UnregisterBarManager(this);
    RemoveBarManager(this);
    categories_.reset();
    popupMenuLinks_.reset();
    backgrounds_.reset();
}

// Registers every streamed property with defaults that match the member initializers. DockColor is
// stored only while AutoDockColor is off, because the automatic colour comes from the form.
void TdxBarManager::Publish(vcl::TPublisher<TdxBarManager>& p)
{
    using M = TdxBarManager;
    p.Property("AllowCallFromAnotherForm", &M::AllowCallFromAnotherForm, &M::SetAllowCallFromAnotherForm)
        .Default(false);
    p.Property("AllowReset", &M::AllowReset, &M::SetAllowReset).Default(true);
    p.Property("AlwaysMerge", &M::AlwaysMerge, &M::SetAlwaysMerge).Default(false);
    p.Property("AlwaysSaveText", &M::AlwaysSaveText, &M::SetAlwaysSaveText).Default(false);
    p.Property("AutoDockColor", &M::AutoDockColor, &M::SetAutoDockColor).Default(true);
    p.Property("AutoHideEmptyBars", &M::AutoHideEmptyBars, &M::SetAutoHideEmptyBars).Default(false);
    p.Property("Scaled", &M::Scaled, &M::SetScaled).Default(true);
    p.Property("Font", &M::Font, &M::SetFont);
    p.Property("Backgrounds", &M::Backgrounds, &M::SetBackgrounds);
    p.Property("Bars", &M::Bars, &M::SetBars);
    p.Property("ButtonArrowWidth", &M::ButtonArrowWidth, &M::SetButtonArrowWidth).Default(11);
    p.Property("CanCustomize", &M::CanCustomize, &M::SetCanCustomize).Default(true);
    p.Property("Categories", &M::Categories, &M::SetCategories);
    p.Property("DockColor", &M::DockColor, &M::SetDockColor)
        .Default(vcl::clBtnFace)
        .Idents(vcl::ColorIdents())
        .Stored([](const M& m) { return !m.AutoDockColor(); });
    p.Property("FlatCloseButton", &M::FlatCloseButton, &M::SetFlatCloseButton).Default(false);
    p.Property("HelpButtonGlyph", &M::HelpButtonGlyph, &M::SetHelpButtonGlyph);
    p.Property("HelpContext", &M::HelpContext, &M::SetHelpContext).Default(0);
    p.Property("HideFloatingBarsWhenInactive", &M::HideFloatingBarsWhenInactive,
         &M::SetHideFloatingBarsWhenInactive)
        .Default(true);
    p.Property("HotImages", &M::HotImages, &M::SetHotImages);
    p.Property("ImageListBkColor", &M::ImageListBkColor, &M::SetImageListBkColor)
        .Default(vcl::clFuchsia)
        .Idents(vcl::ColorIdents());
    p.Property("Images", &M::Images, &M::SetImages);
    p.Property("DisabledImages", &M::DisabledImages, &M::SetDisabledImages);
    p.Property("DisabledLargeImages", &M::DisabledLargeImages, &M::SetDisabledLargeImages);
    p.Property("IniFileName", &M::IniFileName, &M::SetIniFileName);
    p.Property("LargeImages", &M::LargeImages, &M::SetLargeImages);
    p.Property("LargeButtonArrowWidth", &M::LargeButtonArrowWidth, &M::SetLargeButtonArrowWidth).Default(13);
    p.Property("LookAndFeel", &M::LookAndFeel, &M::SetLookAndFeel);
    p.Property("LargeIcons", &M::LargeIcons, &M::SetLargeIcons).Default(false);
    p.Property("MakeDisabledImagesFaded", &M::MakeDisabledImagesFaded, &M::SetMakeDisabledImagesFaded)
        .Default(false);
    p.Property("MenuAnimations", &M::MenuAnimations, &M::SetMenuAnimations).Default(maNone);
    p.Property("MenusShowRecentItemsFirst", &M::MenusShowRecentItemsFirst, &M::SetMenusShowRecentItemsFirst)
        .Default(true);
    p.Property("MostRecentItemsPercents", &M::MostRecentItemsPercents, &M::SetMostRecentItemsPercents)
        .Default(95);
    p.Property("NotDocking", &M::NotDocking, &M::SetNotDocking).Default(TdxBarDockingStyles {});
    p.Property("RegistryPath", &M::RegistryPath, &M::SetRegistryPath);
    p.Property("ShowCloseButton", &M::ShowCloseButton, &M::SetShowCloseButton).Default(false);
    p.Property("ShowFullMenusAfterDelay", &M::ShowFullMenusAfterDelay, &M::SetShowFullMenusAfterDelay)
        .Default(true);
    p.Property("ShowHelpButton", &M::ShowHelpButton, &M::SetShowHelpButton).Default(false);
    p.Property("ShowHint", &M::ShowHint, &M::SetShowHint).Default(true);
    p.Property("ShowHintForDisabledItems", &M::ShowHintForDisabledItems, &M::SetShowHintForDisabledItems)
        .Default(true);
    p.Property("ShowShortCutInHint", &M::ShowShortCutInHint, &M::SetShowShortCutInHint).Default(false);
    p.Property("StoreInIniFile", &M::StoreInIniFile, &M::SetStoreInIniFile).Default(false);
    p.Property("StoreInRegistry", &M::StoreInRegistry, &M::SetStoreInRegistry).Default(false);
    p.Property("StretchGlyphs", &M::StretchGlyphs, &M::SetStretchGlyphs).Default(true);
    p.Property("Style", &M::Style, &M::SetStyle).Default(bmsEnhanced);
    p.Property("SunkenBorder", &M::SunkenBorder, &M::SetSunkenBorder).Default(false);
    p.Property("UseF10ForMenu", &M::UseF10ForMenu, &M::SetUseF10ForMenu).Default(true);
    p.Property("UseFullReset", &M::UseFullReset, &M::SetUseFullReset).Default(false);
    p.Property(
         "UseLargeImagesForLargeIcons", &M::UseLargeImagesForLargeIcons, &M::SetUseLargeImagesForLargeIcons)
        .Default(false);
    p.Property("UseSystemFont", &M::UseSystemFont, &M::SetUseSystemFont);
    p.Property("WaitForDockingTime", &M::WaitForDockingTime, &M::SetWaitForDockingTime).Default(21);
    // The generic lambda deduces the event type E from the member pointer. It builds a getter that
    // copies the stored std::function and a setter that moves a new one in.
    const auto event = [&p]<class E>(const char* name, E M::*field) {
        p.Event(name, [field](const M& m) { return m.*field; }, [field](M& m, E e) { m.*field = std::move(e); });
    };
    event("OnBarAdd", &M::OnBarAdd);
    event("OnBarAfterReset", &M::OnBarAfterReset);
    event("OnBarBeforeReset", &M::OnBarBeforeReset);
    event("OnBarClose", &M::OnBarClose);
    event("OnBarDelete", &M::OnBarDelete);
    event("OnBarDockingStyleChange", &M::OnBarDockingStyleChange);
    event("OnBarVisibleChange", &M::OnBarVisibleChange);
    event("OnItemLinkAdd", &M::OnItemLinkAdd);
    event("OnItemLinkChange", &M::OnItemLinkChange);
    event("OnItemLinkDelete", &M::OnItemLinkDelete);
    p.Event(
        "OnCloseButtonClick", [](const M& m) { return m.OnCloseButtonClick; },
        [](M& m, vcl::TNotifyEvent e) { m.OnCloseButtonClick = std::move(e); });
    p.Event(
        "OnHelpButtonClick", [](const M& m) { return m.OnHelpButtonClick; },
        [](M& m, vcl::TNotifyEvent e) { m.OnHelpButtonClick = std::move(e); });
    p.Event(
        "OnHideCustomizingForm", [](const M& m) { return m.OnHideCustomizingForm; },
        [](M& m, vcl::TNotifyEvent e) { m.OnHideCustomizingForm = std::move(e); });
    p.Event(
        "OnShowCustomizingForm", [](const M& m) { return m.OnShowCustomizingForm; },
        [](M& m, vcl::TNotifyEvent e) { m.OnShowCustomizingForm = std::move(e); });
    event("OnDocking", &M::OnDocking);
    event("OnMenuMerge", &M::OnMenuMerge);
    event("OnShowCustomizingPopup", &M::OnShowCustomizingPopup);
    event("OnShowToolbarsPopup", &M::OnShowToolbarsPopup);
    p.Event(
        "OnClickItem", [](const M& m) { return m.OnClickItem; },
        [](M& m, TdxBarClickItemEvent e) { m.OnClickItem = std::move(e); });
}

// Setters.

void TdxBarManager::SetAutoDockColor(bool v)
{
    if (v == autoDockColor_)
        return;
    autoDockColor_ = v;
    // Every bound dock site recolours, because DockColor returns the form's colour while the flag
    // is set.
    for (TdxDockControl* dock : dockControls_)
        dock->ColorChanged();
}

void TdxBarManager::SetScaled(bool v)
{
    if (scaled_ == v)
        return;
    scaled_ = v;
    // Turning Scaled on with the manager's own font applies the system menu font height to it
    // again. With UseSystemFont on, the font already follows the system.
    if (scaled_ && !useSystemFont_)
        AssignFont();
}

void TdxBarManager::SetFont(vcl::TFont* font)
{
    // The owned font object stays the same. When it reports the change, FontChanged sees no
    // internal change and turns UseSystemFont off.
    font_->Assign(font);
}

void TdxBarManager::SetButtonArrowWidth(int v)
{
    // Widths below 2 are ignored. The real arrow width depends on this value and on the painter,
    // so the button constants are recalculated before the bars repaint.
    if (v < 2 || v == buttonArrowWidth_)
        return;
    buttonArrowWidth_ = v;
    CalcButtonsConsts();
    RepaintBars();
}

void TdxBarManager::SetBackgrounds(TdxBarBackgrounds* v)
{
    backgrounds_->Assign(v);
}

rtl::TStrings* TdxBarManager::Categories() const
{
    return categories_.get();
}

void TdxBarManager::SetCategories(rtl::TStrings* v)
{
    categories_->Assign(v);
}

vcl::TColor TdxBarManager::DockColor() const
{
    // While AutoDockColor is set, dockColor_ is kept but not returned.
    if (autoDockColor_ && mainForm_)
        return mainForm_->Color();
    return dockColor_;
}

void TdxBarManager::SetDockColor(vcl::TColor v)
{
    // Setting a colour always ends automatic mode, even for the value already stored. For example,
    // assigning clBtnFace while AutoDockColor is on still turns the flag off and recolours the
    // sites.
    if (v == dockColor_ && !autoDockColor_)
        return;
    dockColor_ = v;
    autoDockColor_ = false;
    for (TdxDockControl* dock : dockControls_)
        dock->ColorChanged();
}

void TdxBarManager::SetShowHelpButton(bool v)
{
    if (v == showHelpButton_)
        return;
    showHelpButton_ = v;
    dxBarCustomizingHelpButtonChanged(this);
}

void TdxBarManager::SetHelpButtonGlyph(vcl::TBitmap* v)
{
    helpButtonGlyph_->Assign(v);
}

void TdxBarManager::ImageListChanged(
    vcl::TCustomImageList*& field, vcl::TCustomImageList* list, vcl::TChangeLink* link)
{
    // Attaching the list already held does nothing, so a link is never registered twice.
    if (field == list)
        return;
    if (field) {
        // The old list stops sending changes and free notifications to this manager.
        field->UnRegisterChanges(link);
        field->RemoveFreeNotification(this);
    }
    field = list;
    if (list) {
        list->RegisterChanges(link);
        // FreeNotification makes the new list's destruction arrive in Notification as opRemove.
        list->FreeNotification(this);
    }
}

void TdxBarManager::SetImages(vcl::TCustomImageList* v)
{
    if (v == images_)
        return;
    ImageListChanged(images_, v, imagesLink_.get());
    ImagesChanged();
}

void TdxBarManager::SetLargeImages(vcl::TCustomImageList* v)
{
    if (v == largeImages_)
        return;
    ImageListChanged(largeImages_, v, largeImagesLink_.get());
    LargeImagesChanged();
    // The glyph size uses the large list's width only while both LargeIcons and
    // UseLargeImagesForLargeIcons are set, so only then does a new list change the metrics.
    if (largeIcons_ && useLargeImagesForLargeIcons_)
        LargeIconsChanged();
}

void TdxBarManager::SetHotImages(vcl::TCustomImageList* v)
{
    if (v == hotImages_)
        return;
    ImageListChanged(hotImages_, v, hotImagesLink_.get());
    HotImagesChanged();
}

void TdxBarManager::SetDisabledImages(vcl::TCustomImageList* v)
{
    if (v == disabledImages_)
        return;
    ImageListChanged(disabledImages_, v, disabledImagesLink_.get());
    DisabledImagesChanged();
}

void TdxBarManager::SetDisabledLargeImages(vcl::TCustomImageList* v)
{
    if (v == disabledLargeImages_)
        return;
    ImageListChanged(disabledLargeImages_, v, disabledLargeImagesLink_.get());
    DisabledLargeImagesChanged();
}

void TdxBarManager::SetImageListBkColor(vcl::TColor v)
{
    if (v == imageListBkColor_)
        return;
    imageListBkColor_ = v;
    RepaintBars();
}

void TdxBarManager::SetMakeDisabledImagesFaded(bool v)
{
    if (v == makeDisabledImagesFaded_)
        return;
    makeDisabledImagesFaded_ = v;
    RepaintBars();
}

void TdxBarManager::SetLargeButtonArrowWidth(int v)
{
    // Unlike SetButtonArrowWidth, nothing cached depends on this value, because
    // GetRealLargeButtonArrowWidth asks the painter on each call.
    if (v < 2 || v == largeButtonArrowWidth_)
        return;
    largeButtonArrowWidth_ = v;
    RepaintBars();
}

void TdxBarManager::SetLookAndFeel(lookandfeel::TcxLookAndFeel* v)
{
    lookAndFeel_->Assign(v);
}

void TdxBarManager::SetLargeIcons(bool v)
{
    if (v == largeIcons_)
        return;
    largeIcons_ = v;
    LargeIconsChanged();
    dxBarCustomizingOptionsChanged(this);
}

void TdxBarManager::SetMenuAnimations(TdxBarMenuAnimations v)
{
    if (v == menuAnimations_)
        return;
    menuAnimations_ = v;
    DesignerModified();
    dxBarCustomizingOptionsChanged(this);
}

void TdxBarManager::SetMenusShowRecentItemsFirst(bool v)
{
    if (v == menusShowRecentItemsFirst_)
        return;
    menusShowRecentItemsFirst_ = v;
    DesignerModified();
    dxBarCustomizingOptionsChanged(this);
}

void TdxBarManager::SetMostRecentItemsPercents(int v)
{
    // The value is clamped to 0..100 and the use count recomputed on every call, even when nothing
    // changes. For example, 120 becomes 100, which gives a use count of 0.
    mostRecentItemsPercents_ = std::clamp(v, 0, 100);
    CalcMostRecentlyUsedUseCount();
}

void TdxBarManager::SetNotDocking(TdxBarDockingStyles v)
{
    if (v == notDocking_)
        return;
    notDocking_ = v;
    StyleChanged();
}

void TdxBarManager::SetShowFullMenusAfterDelay(bool v)
{
    if (v == showFullMenusAfterDelay_)
        return;
    showFullMenusAfterDelay_ = v;
    DesignerModified();
    dxBarCustomizingOptionsChanged(this);
}

void TdxBarManager::SetShowHint(bool v)
{
    if (v == showHint_)
        return;
    showHint_ = v;
    DesignerModified();
    dxBarCustomizingOptionsChanged(this);
}

void TdxBarManager::SetShowShortCutInHint(bool v)
{
    if (v == showShortCutInHint_)
        return;
    showShortCutInHint_ = v;
    DesignerModified();
    dxBarCustomizingOptionsChanged(this);
}

void TdxBarManager::SetStyle(TdxBarManagerStyle v)
{
    if (v == style_)
        return;
    style_ = v;
    StyleChanged();
    dxBarCustomizingStyleChanged(this);
}

void TdxBarManager::SetUseLargeImagesForLargeIcons(bool v)
{
    if (v == useLargeImagesForLargeIcons_)
        return;
    useLargeImagesForLargeIcons_ = v;
    LargeIconsChanged();
}

void TdxBarManager::SetUseSystemFont(bool v)
{
    if (v == useSystemFont_)
        return;
    useSystemFont_ = v;
    if (useSystemFont_)
        AssignFont();
}

void TdxBarManager::SetWaitForDockingTime(int v)
{
    if (v >= 0)
        waitForDockingTime_ = v;
}

// Painter choice and metrics.

TdxBarManagerStyle TdxBarManager::GetPaintStyle() const
{
    // A fixed style is used as it is. Only bmsUseLookAndFeel is resolved, through the
    // look-and-feel setting and visual-style availability.
    if (style_ != bmsUseLookAndFeel)
        return style_;
    return LookAndFeelPaintStyle(lookAndFeel_.get(), visualStylesAvailable_);
}

TdxBarPainterClass TdxBarManager::GetPainterClass() const
{
    return PainterOfStyle(GetPaintStyle(), visualStylesAvailable_);
}

void TdxBarManager::InitPainterClass()
{
    using namespace lookandfeel;
    // Availability is checked again on every call, so each StyleChanged, including one after a
    // theme change, picks up the current state.
    visualStylesAvailable_ = AreVisualStylesAvailable(TdxThemedObjectTypes { totComboBox, totEdit,
        totProgress, totRebar, totScrollBar, totSpin, totStatus, totToolBar, totWindow });
    painterClass_ = GetPainterClass();
}

int TdxBarManager::GetRealLargeButtonArrowWidth() const
{
    // Not cached: the painter computes it from this manager each time.
    return painterClass_->RealLargeButtonArrowWidth(this);
}

void TdxBarManager::StyleChanged()
{
    // The local guard's destructor clears the flag even if a step below throws.
    styleChanging_ = true;
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset { styleChanging_ };
    InitPainterClass();
    // The grip and indent sizes come from the painter just chosen. CalcButtonsConsts must follow
    // InitPainterClass because it reads painterClass_.
    beforeFingersSize_ = painterClass_->BeforeFingersSize();
    fingersSize_ = painterClass_->FingersSize();
    subMenuBeginGroupIndent_ = painterClass_->SubMenuBeginGroupIndent();
    CalcButtonsConsts();
    // The null checks let StyleChanged run while the bars or backgrounds collection does not
    // exist. Bars without a window are skipped.
    if (bars_)
        for (int i = 0; i < bars_->Count(); ++i)
            if (TdxBarControl* control = bars_->Items(i)->Control())
                control->BarManagerStyleChanged();
    if (backgrounds_)
        ResetBackgrounds();
}

void TdxBarManager::CalcButtonsConsts()
{
    // Examples: without large icons the glyph is 16. With large icons, UseLargeImagesForLargeIcons
    // and a 24-pixel large list it is 24, and with large icons otherwise it is 32. The button size
    // adds the painter's border to the glyph, so a border of 7 gives 23 for a 16-pixel glyph.
    if (!largeIcons_)
        glyphSize_ = 16;
    else if (useLargeImagesForLargeIcons_ && largeImages_)
        glyphSize_ = largeImages_->Width();
    else
        glyphSize_ = 32;
    buttonWidth_ = painterClass_->ButtonBorderWidth() + glyphSize_;
    buttonHeight_ = painterClass_->ButtonBorderHeight() + glyphSize_;
    realButtonArrowWidth_ = painterClass_->RealButtonArrowWidth(this);
}

// Fonts.

void TdxBarManager::AssignFont()
{
    win::NONCLIENTMETRICS metrics;
    // The non-client metrics supply the system's menu font.
    win::SystemParametersInfo(win::SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0);
    if (useSystemFont_) {
        // The flag tells FontChanged that this change comes from here, so UseSystemFont stays on.
        // The guard clears the flag again even if setting the handle fails.
        internalFontChange_ = true;
        struct Reset {
            bool& flag;
            ~Reset() { flag = false; }
        } reset { internalFontChange_ };
        // The font takes a new handle built from the menu font's LOGFONT.
        font_->SetHandle(win::CreateFontIndirect(&metrics.lfMenuFont));
    } else if (scaled_) {
        // With the manager's own font only the height follows the system menu font; the face and
        // style stay as they are.
        font_->SetHeight(metrics.lfMenuFont.lfHeight);
    }
}

void TdxBarManager::FontChanged(rtl::TObject*)
{
    // Any change that AssignFont did not make gives up the system font.
    if (!internalFontChange_)
        useSystemFont_ = false;
    if (scaled_) {
        // The change handler is detached while AssignFont adjusts the height, so the adjustment
        // does not re-enter FontChanged; the scope guard restores it even on failure. As a result,
        // with Scaled set, the height always returns to the system menu font's height.
        vcl::TNotifyEvent handler = std::move(font_->OnChange);
        font_->OnChange = nullptr;
        rtl::ScopeExit restoreHandler([&] { font_->OnChange = std::move(handler); });
        AssignFont();
    }
    // Rebuilds the menu font handle that bar windows select, then tells every bar and popup menu
    // about the change.
    CreateBarFontHandle(font_.get(), menuFontHandle_, scaled_);
    if (bars_)
        for (int i = 0; i < bars_->Count(); ++i)
            bars_->Items(i)->ManagerFontChanged();
    // Popup menus without a font of their own show in the manager's; the menu takes it as an
    // internal change, so that it keeps following the manager.
    for (TdxBarPopupMenu* menu : popupMenus_)
        menu->ManagerFontChanged();
}

// Flat-toolbar colours.

vcl::TColor TdxBarManager::GetFlatToolbarsColor() const
{
    const win::COLORREF face = win::GetSysColor(win::COLOR_BTNFACE);
    // Lightens each channel of the button face by 16 percent of its distance to white; for
    // example, a channel of 200 becomes about 209 (200 plus 16 percent of 55). The result is
    // masked to a byte and then snapped to the nearest screen colour.
    auto lighter = [](int c) { return static_cast<win::BYTE>((c + rtl::MulDiv(255 - c, 16, 100)) & 0xFF); };
    return GetNearestScreenColor(static_cast<vcl::TColor>(win::RGB(
        lighter(win::GetRValue(face)), lighter(win::GetGValue(face)), lighter(win::GetBValue(face)))));
}

vcl::TColor TdxBarManager::GetFlatToolbarsBorderColor() const
{
    const win::COLORREF shadow = win::GetSysColor(win::COLOR_BTNSHADOW);
    // Scales each channel of the button shadow to 80 percent; for example, 160 becomes 128.
    auto darker = [](int c) { return static_cast<win::BYTE>(rtl::MulDiv(c, 8, 10)); };
    return GetNearestScreenColor(static_cast<vcl::TColor>(win::RGB(
        darker(win::GetRValue(shadow)), darker(win::GetGValue(shadow)), darker(win::GetBValue(shadow)))));
}

vcl::TColor TdxBarManager::GetFlatToolbarsSelColor() const
{
    return GetNearestScreenColor(lookandfeel::GetLightColor(-2, 30, 72));
}

vcl::TColor TdxBarManager::GetFlatToolbarsDownedColor() const
{
    return GetNearestScreenColor(lookandfeel::GetLightColor(11, 9, 73));
}

vcl::TColor TdxBarManager::GetFlatToolbarsDownedSelColor() const
{
    return GetNearestScreenColor(lookandfeel::GetLightColor(14, 44, 40));
}

// Items and state.

TdxBarItem* TdxBarManager::Items(int index) const
{
    // Indexes that are negative or past the end return null instead of throwing.
    if (index < 0 || index >= ItemCount())
        return nullptr;
    return items_[static_cast<size_t>(index)];
}

void TdxBarManager::AddItem(TdxBarItem* item)
{
    // Duplicates are not checked here, unlike in AddPopupMenu.
    items_.push_back(item);
}

void TdxBarManager::RemoveItem(TdxBarItem* item)
{
    // std::erase removes every occurrence; an item that is not in the list changes nothing.
    std::erase(items_, item);
}

void TdxBarManager::SetLockUpdate(bool value)
{
    // Dock sites are told only when the value actually changes.
    if (value == lockUpdate_)
        return;
    lockUpdate_ = value;
    SetDocksLockUpdate(value);
}

void TdxBarManager::SetSelectedItem(TdxBarItemControl* control)
{
    TdxBarItemControl* old = SelectedItem();
    if (control == old)
        return;
    // In customizing or design mode, moving the selection to another root toolbar, or to nothing,
    // clears the selected link of the old control's root toolbar. A move within the same toolbar
    // leaves it alone.
    if (GetIsCustomizing() && old) {
        TCustomdxBarControl* oldRoot = GetItemRootToolbar(old);
        if (!control || GetItemRootToolbar(control) != oldRoot) {
            if (oldRoot)
                oldRoot->SetSelectedLink(nullptr);
        }
    }
    // The selection is held through an object link, so SelectedItem returns null once the control
    // is destroyed.
    selectedItem_.reset(control ? lookandfeel::cxAddObjectLink(control) : nullptr);
    // The old control repaints unless it has no parent or a drag is running.
    if (old && old->Parent() && !dragging_)
        old->Repaint();
    // In design mode the designer selects the new control's item, or nothing when no control is
    // given.
    if (designing_ && !dragging_ && dxBarDesigner)
        dxBarDesigner->SelectComponent(this, control ? control->Item() : nullptr);
}

void TdxBarManager::RecordSelectedItem(TdxBarItemControl* control)
{
    // Only the stored selection changes. No toolbar link, repaint or designer is involved.
    if (control != SelectedItem())
        selectedItem_.reset(control ? lookandfeel::cxAddObjectLink(control) : nullptr);
}

void DrawDraggingMark(win::HDC dc, const win::RECT& r, bool after, bool horizontal)
{
    win::POINT points[12];
    if (horizontal) {
        // With after set, the 6-pixel-wide mark starts at the top edge; otherwise it ends 6 pixels
        // above the bottom edge.
        const int y = after ? r.top : r.bottom - 6;
        const win::POINT line[12] = { { r.left, y }, { r.left, y + 6 }, { r.left + 1, y + 1 },
            { r.left + 1, y + 5 }, { r.left + 2, y + 2 }, { r.right - 2, y + 2 }, { r.left + 2, y + 3 },
            { r.right - 2, y + 3 }, { r.right - 2, y + 1 }, { r.right - 2, y + 5 }, { r.right - 1, y },
            { r.right - 1, y + 6 } };
        std::copy(std::begin(line), std::end(line), points);
    } else {
        const int x = after ? r.left : r.right - 6;
        const win::POINT line[12] = { { x, r.top }, { x + 6, r.top }, { x + 1, r.top + 1 },
            { x + 5, r.top + 1 }, { x + 2, r.top + 2 }, { x + 2, r.bottom - 2 }, { x + 3, r.top + 2 },
            { x + 3, r.bottom - 2 }, { x + 1, r.bottom - 2 }, { x + 5, r.bottom - 2 }, { x, r.bottom - 1 },
            { x + 6, r.bottom - 1 } };
        std::copy(std::begin(line), std::end(line), points);
    }
    const win::DWORD counts[6] = { 2, 2, 2, 2, 2, 2 };
    // R2_NOT inverts the pixels under the pen, which lets an identical second call erase the mark.
    // The mode is set back to R2_COPYPEN afterwards.
    win::SetROP2(dc, win::R2_NOT);
    win::PolyPolyline(dc, points, counts, 6);
    win::SetROP2(dc, win::R2_COPYPEN);
}

void TdxBarManager::DrawDraggingLine(TdxBarItemControl* control, bool atPrevious, bool after, bool horizontal)
{
    // A control without a link has no position in a link list, so nothing is drawn for it.
    if (!control || !control->ItemLink())
        return;
    TdxBarItemLink* link = control->ItemLink();
    TdxBarItemLinks* links = link->Owner();
    const int index = link->VisibleIndex();
    // Returns the visible link at i, or null when i is outside 0..VisibleItemCount-1 or there is
    // no owning list.
    auto visibleLink = [links](int i) -> TdxBarItemLink* {
        return links && i >= 0 && i < links->VisibleItemCount() ? links->VisibleItems(i) : nullptr;
    };
    TdxBarItemControl* target = control;
    // With both flags set, the mark goes on the previous visible control when that control has a
    // control window. after is cleared in either case.
    if (atPrevious && after) {
        if (TdxBarItemLink* previous = visibleLink(index - 1); previous && previous->Control())
            target = previous->Control();
        after = false;
    } else if (!atPrevious && !after) {
        TdxBarItemLink* next = visibleLink(index + 1);
        if (!link->BeginGroup() && !(next && next->BeginGroup()) && next && next->Control()) {
            target = next->Control();
            after = true;
        }
    }
    TCustomdxBarControl* bar = target->Parent();
    // A bar without a window cannot be drawn on, so the mark is skipped.
    if (!bar || !bar->HandleAllocated())
        return;
    // Drawn on the bar window, not across the screen.
    win::HDC dc = win::GetDC(bar->Handle());
    DrawDraggingMark(dc, target->ItemRect(), after, horizontal);
    win::ReleaseDC(bar->Handle(), dc);
}

void TdxBarManager::DesignerModified()
{
    // Changes during loading, during destruction or after a failed creation are not recorded.
    if (GetIsLoading() || GetIsDestroying() || creationFailed_)
        return;
    // No form designer runs in this program: the flag is all there is to tell.
    modified_ = true;
}

void TdxBarManager::Notification(vcl::TComponent* component, vcl::TOperation operation)
{
    vcl::TComponent::Notification(component, operation);
    // Only removals are handled here; the base class has already done its own bookkeeping.
    if (operation != vcl::opRemove || !component)
        return;
    // The list is already half gone: the reference is dropped without calling it, then the items
    // hear that their glyphs changed, as the setters would tell them.
    auto forget = [component](vcl::TCustomImageList*& field) {
        if (field != component)
            return false;
        field = nullptr;
        return true;
    };
    // Each role is checked separately, so a list used as both Images and HotImages, for example,
    // is dropped from both, and each role gets its own change notice.
    if (forget(disabledLargeImages_))
        DisabledLargeImagesChanged();
    if (forget(disabledImages_))
        DisabledImagesChanged();
    if (forget(hotImages_))
        HotImagesChanged();
    if (forget(images_))
        ImagesChanged();
    if (forget(largeImages_)) {
        LargeImagesChanged();
        // Losing the large list changes the glyph size only while large icons use it.
        if (largeIcons_ && useLargeImagesForLargeIcons_)
            LargeIconsChanged();
    }
    // Guarded so that the call is safe to skip when popupMenuLinks_ does not exist.
    if (popupMenuLinks_)
        popupMenuLinks_->ComponentRemoved(component);
}

void TdxBarManager::CalcMostRecentlyUsedUseCount()
{
    // The smallest N >= 1 with (100 - percent) * N div 100 above 0, without a search.
    const int left = 100 - std::clamp(mostRecentItemsPercents_, 0, 100);
    // Examples: 95 percent leaves 5, and (100 + 4) / 5 gives 20; as a check, 5 * 20 div 100 is 1
    // while 5 * 19 div 100 is 0. 0 percent leaves 100 and gives 1, and 100 percent gives 0.
    mostRecentlyUsedUseCount_ = left > 0 ? (100 + left - 1) / left : 0;
}

void TdxBarManager::RepaintBars()
{
    if (!bars_)
        return;
    // Bars without a window are skipped.
    for (int i = 0; i < bars_->Count(); ++i)
        if (TdxBarControl* control = bars_->Items(i)->Control())
            control->RepaintBar();
}

TdxBarPopupMenu* TdxBarManager::PopupMenus(int index) const
{
    // Indexes that are negative or past the end return null.
    if (index < 0 || index >= PopupMenuCount())
        return nullptr;
    return popupMenus_[static_cast<size_t>(index)];
}

void TdxBarManager::AddPopupMenu(TdxBarPopupMenu* menu)
{
    // Null menus and menus already in the list are ignored, so each menu appears at most once.
    if (menu && std::find(popupMenus_.begin(), popupMenus_.end(), menu) == popupMenus_.end())
        popupMenus_.push_back(menu);
}

void TdxBarManager::RemovePopupMenu(TdxBarPopupMenu* menu)
{
    std::erase(popupMenus_, menu);
}

bool AnyPopupMenuShown()
{
    // Searches every manager in the process list and stops at the first shown menu.
    for (TdxBarManager* manager : dxBarManagerList())
        for (int i = 0; i < manager->PopupMenuCount(); ++i)
            if (manager->PopupMenus(i)->Shown())
                return true;
    return false;
}

TdxBarManager* GetBarManagerByForm(vcl::TCustomForm* form)
{
    // A form without a parent is first mapped through the docking-parent hook when one is
    // installed. If the hook returns null, the lookup returns null.
    if (form && !form->Parent() && lookandfeel::cxGetParentFormForDocking)
        form = lookandfeel::cxGetParentFormForDocking(form);
    if (!form)
        return nullptr;
    // The first manager bound to the form is returned.
    for (TdxBarManager* manager : dxBarManagerList())
        if (manager->MainForm() == form)
            return manager;
    return nullptr;
}

void dxBarDesignerModified(TdxBarManager* manager)
{
    // A null manager is ignored.
    if (manager)
        manager->DesignerModified();
}

} // namespace bars
