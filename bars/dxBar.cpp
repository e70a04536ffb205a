/*
 * Implements a toolbar as an item of the manager's bar collection. The TdxBar holds the streamed
 * settings (docking, floating position, font, flags) and its item links, while its window is
 * created and released on demand through ShowWindow and HideWindow. While the manager is loading,
 * the Visible, DockControl and DockingStyle setters only record pending values, which ApplyLoaded
 * applies later. SetDockControl and SetDockingStyle call each other under the dockingChanging_
 * guard and may hide and reshow the window to rebuild it. Reset copies settings and links back
 * from a fresh load of the form's resource.
 */
#include "bars/dxBar.h"

#include "bars/BarCustomizing.h"
#include "bars/BarDrawRoutines.h"
#include "bars/dxBarDockControl.h"
#include "bars/dxBarItem.h"
#include "bars/dxBarItemLink.h"
#include "bars/dxBarItemLinks.h"
#include "bars/dxBarPainter.h"
#include "bars/dxBarStrs.h"
#include "bars/dxBarSubItem.h"
#include "bars/dxBarToolbarControl.h"
#include "bars/dxBars.h"
#include "platform/gdi/GdiObject.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/vcl/Application.h"
#include "platform/classes/ClassFactory.h"
#include "platform/stdwin/ControlMessages.h"
#include "platform/vcl/Form.h"
#include "platform/win/Window.h"
#include "platform/base/WindowStyles.h"

#include <algorithm>
#include <utility>

namespace bars {

VCL_IMPLEMENT_CLASS(TdxBar)

TdxBar::TdxBar(vcl::TCollection* collection)
    : vcl::TCollectionItem(collection)
{
    // The bitmap and the font report changes through OnChange, so the window can be rebuilt or
    // refreshed.
    backgroundBitmap_ = vcl::MakeOwned<vcl::TBitmap>();
    backgroundBitmap_->OnChange = [this](rtl::TObject*) { BitmapChanged(); };
    font_ = vcl::MakeOwned<vcl::TFont>();
    TdxBarManager* manager = BarManager();
    // The manager's font is copied before OnChange is attached, so this first copy does not switch
    // the bar to its own font.
    if (manager)
        font_->Assign(manager->Font());
    font_->OnChange = [this](rtl::TObject*) { FontChanged(); };
    itemLinks_ = std::make_unique<TdxBarItemLinks>(manager);
    itemLinks_->SetOwner(this);
    // Every change of the links marks the designer as modified.
    itemLinks_->OnChange = [this](TdxBarItemLinks*) { dxBarDesignerModified(BarManager()); };
    itemLinks_->SetUseRecentItems(useRecentItems_);
    // While loading, OnBarAdd and DesignerModified are skipped, so streamed bars raise no add
    // events.
    if (manager && !manager->GetIsLoading()) {
        if (manager->OnBarAdd)
            manager->OnBarAdd(manager, this);
        manager->DesignerModified();
    }
}

TdxBar::~TdxBar()
{
    TdxBarManager* manager = BarManager();
    // The modification and delete events are skipped while the whole manager is being destroyed.
    if (manager && !manager->GetIsDestroying()) {
        manager->DesignerModified();
        if (manager->OnBarDelete)
            manager->OnBarDelete(manager, this);
    }
    // Hiding first releases the window while the links still exist.
    SetVisible(false);
    if (manager)
        manager->RemoveBarFromRestoringList(this);
    // Items that refer to the bar forget it, the last one first; each may leave the list.
    while (!freeNotifications_.empty()) {
        TdxBarItem* item = freeNotifications_.back();
        freeNotifications_.pop_back();
        item->BarFreeNotification(this);
    }
    if (manager && manager->MainMenuBar() == this)
        manager->SetMainMenuBar(nullptr);
    itemLinks_.reset();
    // ownFontHandle_ is only created while the bar uses its own font.
    if (ownFontHandle_)
        win::DeleteObject(ownFontHandle_);
}

void TdxBar::Publish(vcl::TPublisher<TdxBar>& p)
{
    using B = TdxBar;
    p.Property("AllowClose", &B::AllowClose, &B::SetAllowClose).Default(true);
    p.Property("AllowCustomizing", &B::AllowCustomizing, &B::SetAllowCustomizing).Default(true);
    p.Property("AllowQuickCustomizing", &B::AllowQuickCustomizing, &B::SetAllowQuickCustomizing).Default(true);
    p.Property("AllowReset", &B::AllowReset, &B::SetAllowReset).Default(true);
    p.Property("BorderStyle", &B::BorderStyle, &B::SetBorderStyle).Default(bbsSingle);
    p.Property("Caption", &B::Caption, &B::SetCaption);
    p.Property("Color", &B::Color, &B::SetColor).Default(vcl::clDefault);
    // During loading, DockControl, DockingStyle and Visible read back their pending values, so a
    // property streamed later sees what was read earlier rather than the live state.
    p.Property(
        "DockControl", [](const B& b) { return b.IsLoading() ? b.pendingDockControl_ : b.DockControl(); },
        &B::SetDockControl);
    p.Property("DockedDockControl", &B::DockedDockControl, &B::SetDockedDockControl);
    // Stored only when there is no docked dock control; when one is set, its own style supplies
    // the value.
    p.Property("DockedDockingStyle", &B::DockedDockingStyle, &B::SetDockedDockingStyle)
        .Stored([](const B& b) { return !b.DockedDockControl(); });
    p.Property("DockedLeft", &B::DockedLeft, &B::SetDockedLeft);
    p.Property("DockedTop", &B::DockedTop, &B::SetDockedTop);
    // While loading, the pending value is what a later property must see.
    p.Property(
         "DockingStyle",
         [](const B& b) { return b.IsLoading() ? b.pendingDockingStyle_ : b.DockingStyle(); },
         &B::SetDockingStyle)
        .Stored([](const B& b) { return !b.DockControl(); });
    p.Property("FloatLeft", &B::FloatLeft, &B::SetFloatLeft);
    p.Property("FloatTop", &B::FloatTop, &B::SetFloatTop);
    p.Property("FloatClientWidth", &B::FloatClientWidth, &B::SetFloatClientWidth);
    p.Property("FloatClientHeight", &B::FloatClientHeight, &B::SetFloatClientHeight);
    // The font is stored only for bars that use their own font.
    p.Property("Font", &B::Font, &B::SetFont).Stored([](const B& b) { return b.UseOwnFont(); });
    p.Property("Hidden", &B::Hidden, &B::SetHidden).Default(false);
    p.Property("IsMainMenu", &B::IsMainMenu, &B::SetIsMainMenu).Default(false);
    p.Property("ItemLinks", &B::ItemLinks, &B::SetItemLinks);
    p.Property("MultiLine", &B::MultiLine, &B::SetMultiLine).Default(false);
    p.Property("Name", &B::Name, &B::SetName);
    p.Property("NotDocking", &B::NotDocking, &B::SetNotDocking).Default(TdxBarDockingStyles {});
    p.Property("OneOnRow", &B::OneOnRow, &B::SetOneOnRow);
    p.Property("RotateWhenVertical", &B::RotateWhenVertical, &B::SetRotateWhenVertical).Default(true);
    p.Property("Row", &B::Row, &B::SetRow);
    p.Property("ShowMark", &B::ShowMark, &B::SetShowMark).Default(true);
    p.Property("SizeGrip", &B::SizeGrip, &B::SetSizeGrip).Default(true);
    p.Property("UseOwnFont", &B::UseOwnFont, &B::SetUseOwnFont);
    p.Property("UseRecentItems", &B::UseRecentItems, &B::SetUseRecentItems).Default(true);
    p.Property("UseRestSpace", &B::UseRestSpace, &B::SetUseRestSpace).Default(false);
    p.Property(
        "Visible", [](const B& b) { return b.IsLoading() ? b.pendingVisible_ : b.Visible(); }, &B::SetVisible);
    p.Property("WholeRow", &B::WholeRow, &B::SetWholeRow);
    p.Property("BackgroundBitmap", &B::BackgroundBitmap, &B::SetBackgroundBitmap);
    p.Property("AlphaBlendValue", &B::AlphaBlendValue, &B::SetAlphaBlendValue).Default(255);
}

std::string TdxBar::GetDisplayName() const
{
    // Falls back to the collection item's default name when the caption is empty.
    return caption_.empty() ? vcl::TCollectionItem::GetDisplayName() : caption_;
}

TdxBars* TdxBar::Bars() const
{
    // Null when the bar is not in a TdxBars collection; BarManager is then null too, and the
    // setters skip the manager's work.
    return dynamic_cast<TdxBars*>(Collection());
}

TdxBarManager* TdxBar::BarManager() const
{
    TdxBars* bars = Bars();
    return bars ? bars->BarManager() : nullptr;
}

TdxBarControl* TdxBar::Control() const
{
    return itemLinks_ ? dynamic_cast<TdxBarControl*>(itemLinks_->BarControl()) : nullptr;
}

bool TdxBar::IsLoading() const
{
    TdxBarManager* manager = BarManager();
    return manager && manager->GetIsLoading();
}

bool TdxBar::IsManagerDestroying() const
{
    TdxBarManager* manager = BarManager();
    return manager && manager->GetIsDestroying();
}

TCustomdxBarControl* TdxBar::CreateToolbarControl(TdxBarManager* manager, TdxBarItemLinks*)
{
    // The window belongs to the bar, not to the form: it is neither streamed nor freed with it.
    (void)manager;
    return vcl::Create<TdxBarControl>(nullptr, this);
}

// Window effects.

void TdxBar::RepaintWindow()
{
    if (TdxBarControl* control = Control())
        control->RepaintBar();
}

void TdxBar::RebuildWindow()
{
    if (TdxBarControl* control = Control())
        control->RebuildBar();
}

void TdxBar::CaptionChangedInWindow()
{
    if (TdxBarControl* control = Control())
        control->CaptionChanged();
}

// Visibility.

void TdxBar::SetVisible(bool v)
{
    TdxBarManager* manager = BarManager();
    // Once the manager is being destroyed, bars are never shown again.
    if (v && IsManagerDestroying())
        return;
    // Hiding a bar that is already hidden still takes it off the restoring list before the early
    // return below.
    if (!v && !visible_ && manager)
        manager->RemoveBarFromRestoringList(this);
    // During loading, an equal value still goes on, so that pendingVisible_ gets recorded.
    if (v == visible_ && !IsLoading())
        return;
    // Any explicit change clears the auto-hidden mark.
    autoHidden_ = false;
    if (IsLoading()) {
        pendingVisible_ = v;
        return;
    }
    if (v)
        ShowWindow();
    else
        HideWindow();
    if (manager) {
        // A bar shown again leaves the restoring list; one hidden because its window went with
        // its site's window has just joined it and stays.
        if (v)
            manager->RemoveBarFromRestoringList(this);
        if (!manager->GetIsDestroying() && manager->OnBarVisibleChange)
            manager->OnBarVisibleChange(manager, this);
    }
    dxBarCustomizingBarChanged(this);
}

void TdxBar::HideWindow()
{
    TdxBarControl* control = Control();
    // The position is saved before the window is released.
    if (control)
        control->SavePos();
    visible_ = false;
    if (control)
        control->Release();
}

void TdxBar::ShowWindow()
{
    TdxBarManager* manager = BarManager();
    visible_ = true;
    // visible_ is set even when no window can be made yet.
    if (!manager || !itemLinks_)
        return;
    auto* control = dynamic_cast<TdxBarControl*>(itemLinks_->CreateBarControl());
    if (!control)
        return;
    const TdxBarDockingStyle style = DockingStyle();
    if (style == dsNone) {
        control->BeginInternal();
        {
            // The ScopeExit ends the internal section even if ChangeStyleWinTo throws.
            rtl::ScopeExit endInternal([&] { control->EndInternal(); });
            control->ChangeStyleWinTo(dsNone, nullptr);
        }
        win::POINT size {};
        // The floating window is placed at FloatLeft/FloatTop with the size the control computes
        // for the floating style.
        control->GetTrackSize(dsNone, size);
        control->SetBounds(floatLeft_, floatTop_, size.x, size.y);
        vcl::TCustomForm* form = manager->MainForm();
        bool show = form && form->Visible();
        // An MDI child is never the active window itself: being the frame's active child counts.
        vcl::TCustomForm* frame = vcl::Application()->MainForm();
        const bool activeChild = form && form->FormStyle() == vcl::fsMDIChild && frame && frame != form
            && frame->ActiveMDIChild() == form;
        // A floating bar stays hidden when its form is hidden. It also stays hidden when the
        // manager hides floating bars of inactive forms, it is not customising, and the form is
        // neither the active window nor the frame's active MDI child.
        if (show && manager->HideFloatingBarsWhenInactive() && !manager->GetIsCustomizing()
            && form->HandleAllocated() && win::GetActiveWindow() != form->WindowHandle() && !activeChild)
            show = false;
        // SW_SHOWNA shows the window without activating it.
        if (show)
            win::ShowWindow(control->Handle(), win::SW_SHOWNA);
        return;
    }
    TdxDockControl* dock = GetRealDockControl();
    if (!dock)
        return;
    control->BeginInternal();
    {
        rtl::ScopeExit endInternal([&] { control->EndInternal(); });
        control->ChangeStyleWinTo(style, dock);
        // The docked position is kept in the dock's client coordinates and handed to RegInDock in
        // screen coordinates. Before the dock has a window handle, its own conversion is used.
        win::POINT p { dockedLeft_, dockedTop_ };
        if (dock->HandleAllocated())
            win::ClientToScreen(dock->WindowHandle(), &p);
        else
            p = dock->ClientToScreen(p);
        if (TdxBars* bars = Bars())
            bars->RegInDock(style, dock, control, p);
    }
    control->SetVisible(true);
}

// Docking.

TdxBarDockingStyle TdxBar::DockingStyle() const
{
    // A placed dock control's style wins over the stored style.
    return dockControl_ ? dockControl_->GetDockingStyle() : dockingStyle_;
}

TdxBarDockingStyle TdxBar::DockedDockingStyle() const
{
    return dockedDockControl_ ? dockedDockControl_->GetDockingStyle() : dockedDockingStyle_;
}

void TdxBar::SetDockedDockingStyle(TdxBarDockingStyle v)
{
    dockedDockingStyle_ = v;
    // Any explicit set marks the bar as having been docked.
    neverDocked_ = false;
}

void TdxBar::RestoreDockedDockingStyle(TdxBarDockingStyle v)
{
    // Restoring the same style with no docked dock control keeps neverDocked_ as it is. Restoring
    // dsTop over a stored dsLeft, for example, clears it.
    if (v != dockedDockingStyle_ || dockedDockControl_)
        neverDocked_ = false;
    dockedDockingStyle_ = v;
}

TdxDockControl* TdxBar::GetRealDockControl() const
{
    if (dockControl_)
        return dockControl_;
    const TdxBarDockingStyle style = DockingStyle();
    TdxBars* bars = Bars();
    // Without a placed dock control, the collection's dock for the style is used; a floating bar
    // has none.
    return style == dsNone || !bars ? nullptr : bars->GetDockControl(style);
}

void TdxBar::DoDockingStyleChanged()
{
    TdxBarManager* manager = BarManager();
    if (!manager)
        return;
    TdxBars* bars = Bars();
    // No docking-style event while the bar collection is loading, but the designer is marked
    // modified in every case.
    if (!(bars && bars->Loading()) && manager->OnBarDockingStyleChange)
        manager->OnBarDockingStyleChange(manager, this);
    manager->DesignerModified();
}

void TdxBar::SetDockControl(TdxBarDockControl* v)
{
    TdxBarManager* manager = BarManager();
    // While loading, the site may not have its manager yet: the pending value is checked when
    // it is applied.
    if (IsLoading()) {
        pendingDockControl_ = v;
        return;
    }
    // A dock control of another manager is refused without notice.
    if (v && v->BarManager() != manager)
        return;
    if (v == dockControl_)
        return;
    TdxBarControl* control = Control();
    bool recreate = false;
    // The window is recreated when it sits in a different dock, or, on clearing, when it sits in
    // no dock or a non-main one. Inside a nested docking change the outer call decides.
    if (control && !dockingChanging_) {
        TdxDockControl* current = control->DockControl();
        if (v)
            recreate = current != v;
        else
            recreate = !current || !current->GetMain();
    }
    if (recreate)
        SetVisible(false);
    const TdxBarDockingStyle before = DockingStyle();
    dockControl_ = v;
    itemLinks_->SetRecentItemCount(-1);
    // The guard keeps SetDockingStyle's own SetDockControl(nullptr) from recursing back. The style
    // follows the new dock, or stays as it was when the dock is cleared.
    if (!dockingChanging_) {
        dockingChanging_ = true;
        rtl::ScopeExit clearDockingChanging([&] { dockingChanging_ = false; });
        SetDockingStyle(v ? v->GetDockingStyle() : before);
    }
    if (recreate)
        SetVisible(true);
    // The window, old or recreated, is pointed at the effective dock.
    if (TdxBarControl* now = Control(); now && GetRealDockControl())
        now->SetDockControl(GetRealDockControl());
    // Only the outermost call of a nested docking change raises the event, once.
    if (!dockingChanging_)
        DoDockingStyleChanged();
}

void TdxBar::SetDockingStyle(TdxBarDockingStyle v)
{
    if (IsLoading()) {
        pendingDockingStyle_ = v;
        return;
    }
    if (v == DockingStyle())
        return;
    TdxBarControl* control = Control();
    // The window is rebuilt only if it exists, this is not a nested change, and its current style
    // differs.
    const bool recreate = control && !dockingChanging_ && control->DockingStyle() != v;
    if (recreate)
        SetVisible(false);
    dockingStyle_ = v;
    // A new style detaches a placed dock control, so DockingStyle stops reporting the dock's
    // style.
    if (!dockingChanging_ && dockControl_) {
        dockingChanging_ = true;
        rtl::ScopeExit clearDockingChanging([&] { dockingChanging_ = false; });
        SetDockControl(nullptr);
    }
    itemLinks_->SetRecentItemCount(-1);
    if (recreate) {
        SetVisible(true);
        if (TdxBarControl* now = Control())
            now->SetDockingStyle(v);
    }
    if (!dockingChanging_)
        DoDockingStyleChanged();
}

void TdxBar::ChangeDockingStyle(TdxBarDockingStyle style, TdxDockControl* dockControl)
{
    // Only a non-main dock counts as a placed TdxBarDockControl; a main dock is treated as none.
    auto* placed = dockControl && !dockControl->GetMain() ? dynamic_cast<TdxBarDockControl*>(dockControl) : nullptr;
    if (style != DockingStyle()) {
        // A different style with a new placed dock moves the bar to that dock; otherwise only the
        // style changes. With an equal style, the placed dock, or null, is set directly.
        if (placed && placed != dockControl_)
            SetDockControl(placed);
        else
            SetDockingStyle(style);
    } else {
        SetDockControl(placed);
    }
}

void TdxBar::SetDockedDockControl(TdxBarDockControl* v)
{
    if (v && v->BarManager() != BarManager() && !IsLoading())
        return;
    if (v == dockedDockControl_)
        return;
    dockedDockControl_ = v;
    dxBarDesignerModified(BarManager());
}

void TdxBar::SetDockedValue(int index, int value)
{
    (index == 1 ? dockedLeft_ : dockedTop_) = value;
    dxBarDesignerModified(BarManager());
}

void TdxBar::SetFloatValue(int index, int value)
{
    int* fields[] = { &floatLeft_, &floatTop_, &floatClientWidth_, &floatClientHeight_ };
    // Indices 1 to 4 are left, top, client width and client height. Any other index changes
    // nothing but still marks the designer.
    if (index >= 1 && index <= 4)
        *fields[index - 1] = value;
    dxBarDesignerModified(BarManager());
}

// Setters.

void TdxBar::SetAllowClose(bool v)
{
    if (v == allowClose_)
        return;
    allowClose_ = v;
    // Only a floating window is told about the change.
    if (TdxBarControl* control = Control(); control && control->DockingStyle() == dsNone)
        control->CaptionChanged();
    dxBarCustomizingBarChanged(this);
}

void TdxBar::SetAllowQuickCustomizing(bool v)
{
    if (v == allowQuickCustomizing_)
        return;
    allowQuickCustomizing_ = v;
    TdxBarControl* control = Control();
    if (!control)
        return;
    if (control->DockingStyle() == dsNone)
        control->CaptionChanged();
    else if (TdxBarManager* manager = BarManager(); manager && manager->CanShowRecentItems())
        control->RepaintBar();
}

void TdxBar::SetAlphaBlendValue(int v)
{
    // Clamped to 0..255, so 300 becomes 255 and -5 becomes 0. Only a floating window takes the
    // layered attributes.
    v = std::clamp(v, 0, 255);
    if (v == alphaBlendValue_)
        return;
    alphaBlendValue_ = v;
    if (TdxBarControl* control = Control(); control && control->DockingStyle() == dsNone)
        control->SetLayeredAttributes();
}

void TdxBar::SetBackgroundBitmap(vcl::TBitmap* v)
{
    const bool wasEmpty = backgroundBitmap_->Empty();
    // The change event would rebuild the window before the emptiness is known.
    backgroundBitmap_->OnChange = nullptr;
    backgroundBitmap_->Assign(v);
    backgroundBitmap_->OnChange = [this](rtl::TObject*) { BitmapChanged(); };
    // Rebuilds when the new bitmap has content or the old one had; going from empty to empty does
    // nothing.
    if ((v && !v->Empty()) || !wasEmpty)
        RebuildWindow();
}

void TdxBar::BitmapChanged()
{
    RebuildWindow();
}

void TdxBar::SetBorderStyle(TdxBarBorderStyle v)
{
    if (v == borderStyle_)
        return;
    borderStyle_ = v;
    RebuildWindow();
}

void TdxBar::SetColor(vcl::TColor v)
{
    if (v == color_)
        return;
    color_ = v;
    RebuildWindow();
}

void TdxBar::SetCaption(const std::string& v)
{
    if (v == caption_)
        return;
    TdxBarManager* manager = BarManager();
    // A caption already used by another bar is refused without notice.
    if (manager)
        if (TdxBar* other = manager->BarByCaption(v); other && other != this)
            return;
    caption_ = v;
    CaptionChangedInWindow();
    // Outside loading, a bar without a name takes one from its caption.
    if (name_.empty() && manager && !manager->GetIsLoading())
        CheckBarName(v);
    if (manager)
        manager->DesignerModified();
    dxBarCustomizingBarChanged(this);
}

void TdxBar::CheckBarName(const std::string& name)
{
    TdxBarManager* manager = BarManager();
    if (name.empty() || !manager) {
        name_ = name;
        return;
    }
    TdxBar* other = manager->BarByName(name);
    if (!other || other == this) {
        name_ = name;
        return;
    }
    // A name held by another bar is replaced by a unique one that the collection derives from it.
    name_ = Bars()->GetUniqueToolbarName(name);
}

void TdxBar::SetFont(vcl::TFont* v)
{
    // Assign fires OnChange, which runs FontChanged and so switches UseOwnFont on.
    font_->Assign(v);
}

void TdxBar::FontChanged()
{
    // Any font change not made through ManagerFontChanged means the bar now has its own font.
    if (!fontAssigning_)
        useOwnFont_ = true;
    if (useOwnFont_) {
        if (ownFontHandle_)
            win::DeleteObject(ownFontHandle_);
        ownFontHandle_ = {};
        // While the own font is used, the handle is rebuilt on each change.
        CreateBarFontHandle(font_.get(), ownFontHandle_, false);
    }
    if (TdxBarControl* control = Control()) {
        control->Font()->Assign(font_.get());
        control->Perform(vcl::CM_FONTCHANGED);
        control->CalcDrawingConsts();
        control->RepaintBar();
    }
}

void TdxBar::ManagerFontChanged()
{
    // With its own font, a manager font change only refreshes the bar's handle and window.
    if (useOwnFont_) {
        FontChanged();
        return;
    }
    TdxBarManager* manager = BarManager();
    if (!manager)
        return;
    // fontAssigning_ keeps this copy from switching the bar to its own font; the ScopeExit clears
    // it even on exceptions.
    fontAssigning_ = true;
    rtl::ScopeExit clearFontAssigning([&] { fontAssigning_ = false; });
    font_->Assign(manager->Font());
}

void TdxBar::SetUseOwnFont(bool v)
{
    if (v == useOwnFont_)
        return;
    if (v) {
        useOwnFont_ = true;
        FontChanged();
        return;
    }
    useOwnFont_ = false;
    // The manager's font is copied back before the own handle is freed.
    ManagerFontChanged();
    if (ownFontHandle_)
        win::DeleteObject(ownFontHandle_);
    ownFontHandle_ = {};
}

void TdxBar::SetHidden(bool v)
{
    if (v == hidden_)
        return;
    hidden_ = v;
    dxBarDesignerModified(BarManager());
}

void TdxBar::SetIsMainMenu(bool v)
{
    if (v == isMainMenu_)
        return;
    TdxBarManager* manager = BarManager();
    if (!manager) {
        isMainMenu_ = v;
        return;
    }
    // Updates stay locked while the main menu bar changes, and the previous lock state comes back
    // on leaving.
    const bool saved = manager->LockUpdate();
    manager->SetLockUpdate(true);
    rtl::ScopeExit restoreLock([&] { manager->SetLockUpdate(saved); });
    if (v) {
        // A manager keeps one main menu bar: the previous one is demoted first.
        if (TdxBar* current = manager->MainMenuBar(); current && current != this)
            current->SetIsMainMenu(false);
        isMainMenu_ = true;
        manager->SetMainMenuBar(this);
        // A main menu bar takes the whole row and is multi-line; demoting clears both.
        wholeRow_ = true;
        multiLine_ = true;
    } else {
        isMainMenu_ = false;
        if (manager->MainMenuBar() == this)
            manager->SetMainMenuBar(nullptr);
        multiLine_ = false;
        wholeRow_ = false;
    }
    if (!manager->GetIsLoading())
        if (TdxBarControl* control = Control()) {
            if (control->DockingStyle() == dsNone)
                control->CaptionChanged();
            else
                control->RepaintBar();
        }
    if (!manager->GetIsLoading())
        dxBarCustomizingBarChanged(this);
}

void TdxBar::SetItemLinks(TdxBarItemLinks* v)
{
    itemLinks_->Assign(v);
}

void TdxBar::SetLockUpdate(bool v)
{
    if (v == lockUpdate_)
        return;
    lockUpdate_ = v;
    if (!v)
        RepaintWindow();
}

void TdxBar::SetMultiLine(bool v)
{
    // A main menu bar cannot be made single-line.
    if (v == multiLine_ || (!v && isMainMenu_))
        return;
    multiLine_ = v;
    if (TdxBarControl* control = Control(); control && control->DockingStyle() != dsNone)
        control->RepaintBar();
}

void TdxBar::SetNotDocking(TdxBarDockingStyles v)
{
    if (v == notDocking_)
        return;
    notDocking_ = v;
    RepaintWindow();
}

void TdxBar::SetRotateWhenVertical(bool v)
{
    if (v == rotateWhenVertical_)
        return;
    rotateWhenVertical_ = v;
    if (TdxBarControl* control = Control())
        control->Perform(vcl::CM_FONTCHANGED);
}

void TdxBar::SetShowMark(bool v)
{
    if (v == showMark_)
        return;
    showMark_ = v;
    RepaintWindow();
}

void TdxBar::SetSizeGrip(bool v)
{
    if (v == sizeGrip_)
        return;
    sizeGrip_ = v;
    // Only a status bar can show the grip, so other bars need no rebuild.
    if (IsStatusBar())
        RebuildWindow();
}

void TdxBar::SetUseRecentItems(bool v)
{
    if (v == useRecentItems_)
        return;
    useRecentItems_ = v;
    itemLinks_->SetUseRecentItems(v);
    RepaintWindow();
}

void TdxBar::SetUseRestSpace(bool v)
{
    if (v == useRestSpace_)
        return;
    useRestSpace_ = v;
    RepaintWindow();
}

void TdxBar::SetWholeRow(bool v)
{
    if (v == wholeRow_)
        return;
    wholeRow_ = v;
    // A docked visible window is hidden and shown again, so it is laid out anew with the new
    // setting.
    if (visible_ && Control() && DockingStyle() != dsNone) {
        SetVisible(false);
        SetVisible(true);
    }
}

// Questions.

bool TdxBar::CanClose() const
{
    if (!allowClose_ || isMainMenu_)
        return false;
    // The quick customizing popup's window offers no closing.
    TdxBarControl* control = Control();
    // A bar without a window can close when allowed.
    return !control || control->OffersClosing();
}

bool TdxBar::CanMoving() const
{
    // Moving is impossible when all five docking styles are forbidden, either on the bar or on the
    // manager.
    const TdxBarDockingStyles all { dsNone, dsLeft, dsTop, dsRight, dsBottom };
    TdxBarManager* manager = BarManager();
    return notDocking_ != all && !(manager && manager->NotDocking() == all);
}

bool TdxBar::IsStatusBar() const
{
    // A status bar has no border, is docked at the bottom and takes the whole row.
    return borderStyle_ == bbsNone && DockingStyle() == dsBottom && wholeRow_;
}

bool TdxBar::HasSizeGrip() const
{
    if (!IsStatusBar() || !sizeGrip_)
        return false;
    TdxBarManager* manager = BarManager();
    // No grip while the main form is maximised.
    if (vcl::TCustomForm* form = manager ? manager->MainForm() : nullptr;
        form && form->HandleAllocated() && win::IsZoomed(form->WindowHandle()))
        return false;
    TdxBarControl* control = Control();
    // Without a window handle, the grip is assumed.
    if (!control || !control->HandleAllocated())
        return true;
    // The window's bottom edge must meet the bottom of every parent up to the top-level window.
    win::HWND wnd = control->WindowHandle();
    // Walks up at most 64 parents and answers true at a top-level window or an MDI child. For
    // example, a bar whose bottom is 2 pixels above its parent's client bottom gets no grip.
    for (int depth = 0; depth < 64; ++depth) {
        const win::HWND parent = win::GetParent(wnd);
        if (!parent || !(win::GetWindowLong(wnd, win::GWL_STYLE) & win::WS_CHILD))
            return true;
        if (win::GetWindowLong(wnd, win::GWL_EXSTYLE) & win::WS_EX_MDICHILD)
            return true;
        win::RECT r {};
        win::GetWindowRect(wnd, &r);
        win::POINT bottom { r.left, r.bottom };
        win::ScreenToClient(parent, &bottom);
        win::RECT client {};
        win::GetClientRect(parent, &client);
        if (bottom.y != client.bottom)
            return false;
        wnd = parent;
    }
    return true;
}

bool TdxBar::IsShortCut(rtl::TShortCut shortCut)
{
    return itemLinks_->IsShortCut(shortCut);
}

int TdxBar::BarNCSizeX(TdxBarDockingStyle style) const
{
    TdxBarManager* manager = BarManager();
    // Without a manager, the default item-control painter supplies the sizes.
    TdxBarPainterClass painter = manager ? manager->PainterClass() : TdxBarItemControlPainter::Painter();
    if (style == dsNone)
        return 2 * painter->BorderSizeX() + 2 * painter->BarHorSize();
    if (borderStyle_ == bbsSingle) {
        win::RECT r {};
        painter->BarBorderSizes(const_cast<TdxBar*>(this), style, r);
        int size = r.left + r.right;
        // FingersSize is added along the bar's length: the width for top and bottom bars, the
        // height for left and right ones.
        if ((style == dsTop || style == dsBottom) && manager)
            size += manager->FingersSize(this);
        return size;
    }
    // A borderless bar adds only a status bar's grip width, otherwise 0.
    return HasSizeGrip() ? painter->StatusBarGripSize(manager).cx : 0;
}

int TdxBar::BarNCSizeY(TdxBarDockingStyle style) const
{
    TdxBarManager* manager = BarManager();
    TdxBarPainterClass painter = manager ? manager->PainterClass() : TdxBarItemControlPainter::Painter();
    if (style == dsNone)
        return 2 * painter->BorderSizeY() + painter->BarCaptionAreaSize() + painter->BarTopSize()
            + painter->BarBottomSize();
    if (borderStyle_ == bbsSingle) {
        win::RECT r {};
        painter->BarBorderSizes(const_cast<TdxBar*>(this), style, r);
        int size = r.top + r.bottom;
        if ((style == dsLeft || style == dsRight) && manager)
            size += manager->FingersSize(this);
        return size;
    }
    return IsStatusBar() ? painter->StatusBarTopBorderSize(manager) : 0;
}

// Free notifications.

void TdxBar::AddFreeNotification(TdxBarItem* item)
{
    // Null and duplicates are ignored, so each item is notified at most once from the destructor.
    if (item && std::find(freeNotifications_.begin(), freeNotifications_.end(), item) == freeNotifications_.end())
        freeNotifications_.push_back(item);
}

void TdxBar::RemoveFreeNotification(TdxBarItem* item)
{
    std::erase(freeNotifications_, item);
}

// Loading.

void TdxBar::ApplyLoaded()
{
    // The links come first, then the pending dock control. The pending style is applied only when
    // no dock control was taken, and visibility comes last, so the window is built where it
    // belongs.
    loaded_ = true;
    itemLinks_->Loaded(true);
    SetDockControl(pendingDockControl_);
    if (!dockControl_)
        SetDockingStyle(pendingDockingStyle_);
    SetVisible(pendingVisible_);
}

// Copying and resetting.

void TdxBar::Assign(const rtl::TPersistent* source)
{
    const auto* bar = dynamic_cast<const TdxBar*>(source);
    if (!bar) {
        vcl::TCollectionItem::Assign(source);
        return;
    }
    SetAllowClose(bar->allowClose_);
    SetAllowCustomizing(bar->allowCustomizing_);
    SetAllowQuickCustomizing(bar->allowQuickCustomizing_);
    SetAllowReset(bar->allowReset_);
    SetBorderStyle(bar->borderStyle_);
    SetCaption(bar->caption_);
    // The name is copied only while the manager is updating.
    if (TdxBarManager* manager = BarManager(); manager && manager->ComponentState().Contains(vcl::csUpdating))
        CheckBarName(bar->name_);
    // A dock control of another manager is refused by the setter.
    SetDockedDockControl(bar->dockedDockControl_);
    // Docked and floating positions are copied as plain fields, with no designer notification or
    // window change.
    dockedDockingStyle_ = bar->dockedDockingStyle_;
    neverDocked_ = bar->neverDocked_;
    dockedLeft_ = bar->dockedLeft_;
    dockedTop_ = bar->dockedTop_;
    floatLeft_ = bar->floatLeft_;
    floatTop_ = bar->floatTop_;
    floatClientWidth_ = bar->floatClientWidth_;
    floatClientHeight_ = bar->floatClientHeight_;
    SetHidden(bar->hidden_);
    SetIsMainMenu(bar->isMainMenu_);
    SetItemLinks(bar->itemLinks_.get());
    SetNotDocking(bar->notDocking_);
    SetOneOnRow(bar->oneOnRow_);
    SetRotateWhenVertical(bar->rotateWhenVertical_);
    SetRow(bar->row_);
    SetShowMark(bar->showMark_);
    SetSizeGrip(bar->sizeGrip_);
    SetWholeRow(bar->wholeRow_);
    TdxDockControl* sourceDock = bar->dockControl_;
    // Another manager's placed site (that of the copy a reset reads from the form's resource):
    // a bar already on that side keeps its own site instead of falling to the form's edge.
    if (sourceDock && sourceDock->BarManager() != BarManager())
        sourceDock = bar->DockingStyle() == DockingStyle() ? dockControl_ : nullptr;
    ChangeDockingStyle(bar->DockingStyle(), sourceDock);
    SetUseRecentItems(bar->useRecentItems_);
    SetUseRestSpace(bar->useRestSpace_);
    SetColor(bar->color_);
    SetFont(bar->font_.get());
    SetUseOwnFont(bar->useOwnFont_);
    // Visibility is applied last, after docking, so the window appears in its final place.
    SetVisible(bar->Visible());
}

namespace {

// A global flag read through BarResetting; Reset sets it and a ScopeExit clears it.
bool g_resetting = false;

} // namespace

bool BarResetting()
{
    return g_resetting;
}

void SetBarResetting(bool value)
{
    g_resetting = value;
}

namespace {

// The sub items of `links` take the links and usage data of the items of the same name in the
// copy, depth first. The depth bound guards against sub items that hold each other.
void ResetSubMenus(TdxBarItemLinks* links, TdxBarManager* copy, int depth)
{
    if (!links || !copy || depth > 32)
        return;
    for (int i = 0; i < links->Count(); ++i) {
        auto* sub = dynamic_cast<TCustomdxBarSubItem*>(links->Items(i)->Item());
        if (!sub)
            continue;
        // Sub items are matched by component name in the copy. One missing there, or not a sub
        // item there, keeps its links.
        auto* source = dynamic_cast<TCustomdxBarSubItem*>(copy->GetItemByName(sub->Name()));
        if (!source)
            continue;
        sub->ItemLinks()->Assign(source->ItemLinks());
        sub->ItemLinks()->AssignUsageData(source->ItemLinks());
        ResetSubMenus(sub->ItemLinks(), copy, depth + 1);
    }
}

} // namespace

void TdxBar::Reset()
{
    TdxBarManager* manager = BarManager();
    if (!manager)
        return;
    // The copy is owned here and freed on return.
    std::unique_ptr<TdxBarManagerFormCopy> copy = manager->LoadMainFormFromBin();
    TdxBarManager* copyManager = copy ? copy->Manager() : nullptr;
    if (!copyManager)
        return;
    const int index = Index();
    // Bars are matched by position, so bar 3 here resets from bar 3 of the copy. An index beyond
    // the copy's bars does nothing.
    if (index < 0 || index >= copyManager->Bars()->Count())
        return;
    TdxBar* source = copyManager->Bars()->Items(index);
    manager->DoBarBeforeReset(this);
    SetBarResetting(true);
    {
        rtl::ScopeExit endReset([&] { SetBarResetting(false); });
        // A full reset copies all settings through Assign with the window kept hidden; otherwise
        // only the links and usage data are copied.
        if (manager->UseFullReset()) {
            const bool saved = manager->LockUpdate();
            const bool wasVisible = visible_;
            manager->SetLockUpdate(true);
            rtl::ScopeExit restoreLock([&] { manager->SetLockUpdate(saved); });
            SetVisible(false);
            // Names are looked up in this manager while the links are copied.
            Assign(source);
            // Hidden again because Assign reapplies the copy's visibility. Usage data and
            // sub-menus are then set before the bar's own earlier visibility comes back.
            SetVisible(false);
            itemLinks_->AssignUsageData(source->ItemLinks());
            ResetSubMenus(itemLinks_.get(), copyManager, 0);
            SetVisible(wasVisible);
        } else {
            const bool saved = lockUpdate_;
            SetLockUpdate(true);
            rtl::ScopeExit restoreLock([&] { SetLockUpdate(saved); });
            itemLinks_->Assign(source->ItemLinks());
            itemLinks_->AssignUsageData(source->ItemLinks());
            ResetSubMenus(itemLinks_.get(), copyManager, 0);
        }
    }
    manager->DoBarAfterReset(this);
}

void TdxBar::ResetWithConfirmation()
{
    const std::string text = rtl::Format(dxBarStr(dxSBAR_WANTTORESETTOOLBAR), { caption_ });
    vcl::TApplication* app = vcl::Application();
    if (app->MessageBox(text, app->Title(), 0x31) == vcl::IDOK)
        Reset();
}

} // namespace bars
