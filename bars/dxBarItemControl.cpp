/*
 * Base behaviour of an item control, the object a bar window uses to size, paint, select and click
 * one item. Every value is read through the link: the link gives the item, and the link's owning
 * collection gives the manager and the bar window, so a control missing either answers with empty
 * defaults. The item's change notifications arrive in the …Changed hooks, which either invalidate
 * the control's rectangle or repaint the whole bar. A click runs Click, then ControlClick, then
 * ControlUnclick, which closes menus and calls the item's DirectClick. From there on it holds only
 * weak links, because the handler may free the control, the link or the item.
 */
#include "bars/dxBarItemControl.h"

#include "bars/BarGlobals.h"
#include "bars/BarHooks.h"
#include "bars/BarInput.h"
#include "bars/dxBarButton.h"
#include "bars/dxBarButtonControl.h"
#include "bars/dxBarControl.h"
#include "bars/dxBarItem.h"
#include "bars/dxBarItemLink.h"
#include "bars/dxBarItemLinks.h"
#include "bars/dxBarManager.h"
#include "bars/dxBarSubMenuControl.h"
#include "bars/dxBarToolbarControl.h"
#include "lookandfeel/cxObjectLinks.h"
#include "platform/gdi/DrawText.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/vcl/Canvas.h"
#include "platform/vcl/Bitmap.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/ImageList.h"
#include "platform/classes/WeakLink.h"
#include "platform/win/Input.h"
#include "platform/base/InputState.h"
#include "platform/win/Paint.h"
#include "platform/base/Rects.h"
#include "platform/base/VirtualKeys.h"
#include "platform/win/Window.h"

namespace bars {

TdxBarItemControl::~TdxBarItemControl()
{
    // Clears the weak links others took on this control, so a click still running sees Ref become
    // null.
    lookandfeel::cxClearObjectLinks(this);
}

TdxBarItem* TdxBarItemControl::Item() const
{
    return link_ ? link_->Item() : nullptr;
}

TdxBarManager* TdxBarItemControl::GetBarManager() const
{
    // Each step of link, collection and manager may be missing, and any gap gives null.
    TdxBarItemLinks* links = link_ ? link_->Owner() : nullptr;
    return links ? links->BarManager() : nullptr;
}

TCustomdxBarControl* TdxBarItemControl::Parent() const
{
    TdxBarItemLinks* links = link_ ? link_->Owner() : nullptr;
    return links ? links->BarControl() : nullptr;
}

bool TdxBarItemControl::HasShadow() const
{
    TCustomdxBarControl* bar = Parent();
    return bar && bar->Painter()->BarChildrenHaveShadows(bar);
}

win::RECT TdxBarItemControl::ScreenRect() const
{
    TCustomdxBarControl* bar = Parent();
    if (!bar || !bar->HandleAllocated())
        return {};
    win::RECT r = itemRect_;
    // Maps both corners from bar client coordinates to the screen: a null target window means the
    // screen, and the count 2 treats the RECT as two POINTs.
    win::MapWindowPoints(bar->WindowHandle(), win::HWND(), reinterpret_cast<win::POINT*>(&r), 2);
    return r;
}

bool TdxBarItemControl::Enabled() const
{
    TdxBarItem* item = Item();
    return item && item->Enabled();
}

std::string TdxBarItemControl::GetCaption() const
{
    return link_ ? link_->Caption() : std::string();
}

vcl::TBitmap* TdxBarItemControl::GetGlyph() const
{
    return link_ ? link_->Glyph() : nullptr;
}

int TdxBarItemControl::GetImageIndex() const
{
    TdxBarItem* item = Item();
    return item ? item->ImageIndex() : -1;
}

vcl::TCustomImageList* TdxBarItemControl::GetImages(bool large) const
{
    TdxBarManager* manager = GetBarManager();
    if (!manager)
        return nullptr;
    // Large lists are used only when the caller asks and the manager both shows large icons and
    // uses large images for them. For example, large true with LargeIcons false gives Images.
    const bool useLarge = large && manager->LargeIcons() && manager->UseLargeImagesForLargeIcons();
    vcl::TCustomImageList* normal = useLarge ? manager->LargeImages() : manager->Images();
    if (Enabled())
        return normal;
    // A disabled control uses the matching disabled list and falls back to the normal one when
    // none is set.
    vcl::TCustomImageList* disabled = useLarge ? manager->DisabledLargeImages() : manager->DisabledImages();
    return disabled ? disabled : normal;
}

vcl::TCustomImageList* TdxBarItemControl::GetHotImages() const
{
    TdxBarManager* manager = GetBarManager();
    return manager ? manager->HotImages() : nullptr;
}

vcl::TCustomImageList* TdxBarItemControl::GetLargeImages() const
{
    TdxBarManager* manager = GetBarManager();
    if (!manager)
        return nullptr;
    if (!Enabled() && manager->DisabledLargeImages())
        return manager->DisabledLargeImages();
    return manager->LargeImages();
}

bool TdxBarItemControl::GetImageEnabled(TdxBarPaintType) const
{
    if (Enabled())
        return true;
    TdxBarManager* manager = GetBarManager();
    vcl::TBitmap* glyph = GetGlyph();
    // A disabled control still draws its image as enabled when the manager has a disabled list and
    // no glyph is shown, since GetImages then hands out that list.
    return manager && manager->DisabledImages() && (!glyph || glyph->Empty());
}

bool TdxBarItemControl::ImageExists() const
{
    vcl::TBitmap* glyph = GetGlyph();
    return (glyph && !glyph->Empty()) || ImageIndexLinked();
}

bool TdxBarItemControl::ImageIndexLinked() const
{
    vcl::TCustomImageList* images = GetImages(false);
    const int index = GetImageIndex();
    // The index must lie inside the list; for example, index 5 in a list of 5 images is not
    // linked.
    return images && index >= 0 && index < images->Count();
}

TdxBarPainterClass TdxBarItemControl::GetPainterClass() const
{
    TCustomdxBarControl* bar = Parent();
    // Without a bar the default painter is used.
    return bar ? bar->Painter() : TdxBarItemControlPainter::Painter();
}

int TdxBarItemControl::GetTextAreaOffset() const
{
    return GetPainterClass()->TextAreaOffset(const_cast<TdxBarItemControl*>(this));
}

std::string TdxBarItemControl::GetHint() const
{
    TdxBarItem* item = Item();
    return item ? item->Hint() : std::string();
}

rtl::TShortCut TdxBarItemControl::GetShortCut() const
{
    TdxBarItem* item = Item();
    return item ? item->ShortCut() : 0;
}

bool TdxBarItemControl::HasHint() const
{
    // A control in a sub-menu never shows a hint, even when the item has one.
    return !GetHint().empty() && Parent() && !dynamic_cast<TdxBarSubMenuControl*>(Parent());
}

// A menu row is the caption between the glyph column and the shortcut column; a toolbar
// button is the caption with a little room on each side.
int TdxBarItemControl::Width(TdxBarPaintType type) const
{
    TCustomdxBarControl* bar = Parent();
    if (!bar || !link_)
        return 0;
    win::RECT r {};
    // With DT_CALCRECT, DrawText draws nothing and only widens the empty rectangle to the
    // caption's size.
    win::DrawText(bar->Canvas()->Handle(), GetCaption(), -1, &r, win::DT_CALCRECT | win::DT_SINGLELINE);
    const int textSize = bar->TextSize();
    // Example: a caption 40 wide with text size 16 gives 16+2+40+16 = 74 in a menu and 40+8 = 48
    // on a toolbar.
    return type == ptMenu ? textSize + 2 + (r.right - r.left) + textSize : (r.right - r.left) + 8;
}

int TdxBarItemControl::Height(TdxBarPaintType type) const
{
    TCustomdxBarControl* bar = Parent();
    if (!bar)
        return 0;
    // A menu entry is as high as the painter makes a button of the window's text size.
    int height = bar->TextSize();
    if (type == ptMenu)
        bar->Painter()->CorrectButtonControlDefaultHeight(height);
    return height;
}

TdxBarItemAlign TdxBarItemControl::GetAlign() const
{
    TdxBarItem* item = Item();
    if (!item || item->Align() == iaLeft)
        return iaLeft;
    auto* toolbar = dynamic_cast<TdxBarControl*>(Parent());
    // Any alignment other than left applies only on a toolbar window that accepts it for this
    // control; everywhere else the control is left-aligned.
    return toolbar && toolbar->CanAlignControl(this) ? item->Align() : iaLeft;
}

int TdxBarItemControl::GetRealWidth() const
{
    auto* toolbar = dynamic_cast<TdxBarControl*>(Parent());
    if (!toolbar)
        return Width(ptMenu);
    // A client-aligned control on a horizontal toolbar reports its minimum width instead of its
    // natural width.
    if (toolbar->GetHorizontal() && GetAlign() == iaClient)
        return GetMinWidth();
    return Width(toolbar->GetVertical() ? ptVert : ptHorz);
}

int TdxBarItemControl::GetRealHeight() const
{
    auto* toolbar = dynamic_cast<TdxBarControl*>(Parent());
    if (!toolbar)
        return Height(ptMenu);
    // The vertical case measures height; a bar that rotates vertical controls uses the minimum
    // width as that height.
    if (toolbar->GetVertical() && GetAlign() == iaClient)
        return toolbar->RotateWhenVertical() ? GetMinWidth() : GetMinHeight();
    return Height(toolbar->GetVertical() ? ptVert : ptHorz);
}

void TdxBarItemControl::Paint(
    vcl::TCanvas* canvas, const win::RECT& r, TdxBarPaintType type, bool selected) const
{
    TCustomdxBarControl* bar = Parent();
    if (type == ptMenu && bar) {
        win::RECT entry = r;
        bar->Painter()->DrawGlyphAndTextInSubMenu(
            const_cast<TdxBarItemControl*>(this), canvas->Handle(), entry, selected, true, false);
        return;
    }
    // Off menus a kind without its own drawing shows a plain row until toolbar windows draw it.
    const bool enabled = Enabled();
    canvas->Brush()->SetStyle(vcl::bsSolid);
    // The highlight is used only when the row is both selected and enabled; a disabled row keeps
    // the menu colour and grey text.
    canvas->Brush()->SetColor(selected && enabled ? vcl::clHighlight : vcl::clMenu);
    canvas->FillRect(r);
    if (!link_)
        return;
    win::RECT text = r;
    text.left += 4;
    canvas->Font()->SetColor(!enabled ? vcl::clGrayText : selected ? vcl::clHighlightText : vcl::clMenuText);
    // A clear brush keeps DrawText from painting a background over the filled row.
    canvas->Brush()->SetStyle(vcl::bsClear);
    win::DrawText(canvas->Handle(), GetCaption(), -1, &text, win::DT_SINGLELINE | win::DT_VCENTER | win::DT_LEFT);
}

// The bar window still shows this control: it is alive and one of its links holds the control.
static bool BarHoldsControl(TBarControlHandle bar, const TdxBarItemControl* control)
{
    TCustomdxBarControl* window = BarControlOf(bar);
    TdxBarItemLinks* links = window ? window->ItemLinks() : nullptr;
    if (!links)
        return false;
    // Compares addresses against the control of every link of the bar.
    for (int i = 0; i < links->Count(); ++i)
        if (links->Items(i)->Control() == control)
            return true;
    return false;
}

void TdxBarItemControl::Click(bool byMouse)
{
    TCustomdxBarControl* bar = Parent();
    // The bar is kept as a handle, not a pointer, so that after ControlClick BarHoldsControl can
    // tell whether the window still exists.
    const TBarControlHandle barHandle = bar ? bar->BarHandle() : 0;
    lookandfeel::TcxObjectLink* self = lookandfeel::cxAddObjectLink(this);
    if (Enabled())
        ControlClick(byMouse);
    // Unclick runs only if the click left this control alive and its bar still shows it.
    if (self->Ref && BarHoldsControl(barHandle, this))
        ControlUnclick(byMouse);
    // The weak link is removed whether or not the control survived.
    lookandfeel::cxRemoveObjectLink(self);
}

void TdxBarItemControl::ControlClick(bool) { }

void TdxBarItemControl::ControlUnclick(bool)
{
    TCustomdxBarControl* bar = Parent();
    if (bar && dynamic_cast<TdxBarButtonControl*>(this) && dynamic_cast<TdxBarSubMenuControl*>(bar))
        PlayMenuSound(TdxMenuSound::msMenuCommand);
    TdxBarItemLink* realLink = link_ ? link_->GetRealItemLink() : nullptr;
    const bool destroyOnClick = IsDestroyOnClick();
    // Only a click that closes menus moves the link up in the recent list; when the clicked link
    // differs from its real link, both move.
    if (destroyOnClick && realLink) {
        try {
            realLink->BringToTopInRecentList(true);
            if (realLink != link_)
                link_->BringToTopInRecentList(true);
        } catch (...) {
            // Counting a use never stops the click.
        }
    }
    // Closing the menus frees this control, its window and perhaps (through the handler) the link
    // and the item: from here on they are reached through weak links only.
    lookandfeel::TcxObjectLink* self = lookandfeel::cxAddObjectLink(this);
    vcl::TWeakLink<TdxBarItemLink> clickedLink(link_);
    vcl::TWeakLink<TdxBarItemLink> realWeak(realLink);
    vcl::TWeakLink<TdxBarItem> item(Item());
    // The control shows as pressed during the handler when the item asks for it (a button's
    // UnclickAfterDoing, otherwise true). For a click that closes menus, it does so only while the
    // bar does not hide on click.
    const bool showPressed = GetUnclickAfterDoing() && (!destroyOnClick || CanVisuallyPressed());
    // Read before HideAll, after which this control may already be freed.
    const bool canClicked = CanClicked();
    // Runs on every exit, an exception from the handler included: it unpresses the control only if
    // it is still alive, and it always drops the weak link.
    rtl::ScopeExit unpress([&] {
        if (self->Ref && showPressed)
            SetPressed(false);
        lookandfeel::cxRemoveObjectLink(self);
    });
    if (showPressed)
        SetPressed(true);
    if (destroyOnClick) {
        // Menus are closed before the handler runs.
        if (bar)
            bar->HideAll();
    } else if (!realLink) {
        // Without a real link, the clicked link is reported to the item instead. A click that
        // closes menus with no real link reports null.
        realWeak = clickedLink;
    }
    if (canClicked && item) {
        item->SetClickItemLink(realWeak.Get());
        item->DirectClick();
        // The item is tested again because the handler may have freed it.
        if (item)
            item->SetClickItemLink(nullptr);
    }
}

void TdxBarItemControl::ControlActivate(bool)
{
    active_ = true;
}

void TdxBarItemControl::ControlInactivate(bool)
{
    active_ = false;
}

bool TdxBarItemControl::WantsKey(int) const
{
    return false;
}

void TdxBarItemControl::KeyDown(int) { }

bool TdxBarItemControl::WantsDblClick() const
{
    // Double clicks are wanted at design time and by expandable controls.
    TdxBarManager* manager = GetBarManager();
    return (manager && manager->IsDesigning()) || IsExpandable();
}

void TdxBarItemControl::EnabledChanged()
{
    // A control that becomes disabled stops being the bar's selected one.
    if (!Enabled())
        if (TCustomdxBarControl* bar = Parent(); bar && bar->SelectedControl() == this)
            bar->SetSelectedLink(nullptr);
    Repaint();
}

void TdxBarItemControl::CaptionChanged()
{
    // A client-aligned control does not size itself from its caption, so repainting its own
    // rectangle is enough. Otherwise the width from Width changes with the caption, so the whole
    // bar repaints.
    if (TdxBarItem* item = Item(); item && item->Align() == iaClient)
        Repaint();
    else
        RepaintBar();
}

void TdxBarItemControl::GlyphChanged()
{
    Repaint();
}

void TdxBarItemControl::ShortCutChanged()
{
    // Menus show the shortcut's text beside the caption.
    if (dynamic_cast<TdxBarSubMenuControl*>(Parent()))
        RepaintBar();
}

void TdxBarItemControl::VisibleChanged()
{
    RepaintBar();
}

void TdxBarItemControl::AlignChanged()
{
    RepaintBar();
}

void TdxBarItemControl::BeginGroupChanged()
{
    RepaintBar();
}

void TdxBarItemControl::PressedChanged()
{
    // Only a release (pressed_ now false) repaints here; pressing repaints nothing in this base.
    if (!pressed_)
        Repaint();
}

void TdxBarItemControl::Repaint()
{
    TCustomdxBarControl* bar = Parent();
    // Nothing is invalidated on a bar without a window or one being destroyed.
    if (!bar || !bar->HandleAllocated() || bar->ComponentState().Contains(vcl::csDestroying))
        return;
    // false keeps the background from being erased; itemRect_ is in bar client coordinates.
    win::InvalidateRect(bar->WindowHandle(), &itemRect_, false);
}

void TdxBarItemControl::RepaintBar()
{
    if (TCustomdxBarControl* bar = Parent())
        bar->RepaintBar();
}

bool TdxBarItemControl::CanSelect() const
{
    TdxBarManager* manager = GetBarManager();
    // Outside customizing, or on a bar that is not customizing, every control can be selected.
    if (!manager || !manager->GetIsCustomizing() || (Parent() && !Parent()->GetIsCustomizing()))
        return true;
    // In customizing mode only the bar's own commands (or those of an inherited form) are chosen.
    TdxBarItem* item = Item();
    TdxBarManager* itemManager = item ? item->BarManager() : nullptr;
    return itemManager == manager || (itemManager && itemManager->ComponentState().Contains(vcl::csAncestor));
}

bool TdxBarItemControl::GetIsSelected() const
{
    TCustomdxBarControl* bar = Parent();
    // A disabled control counts as selected only when the mouse selected it.
    return bar && bar->SelectedControl() == this && (Enabled() || selectedByMouse_);
}

void TdxBarItemControl::SetPressed(bool value)
{
    // Setting the same value again fires no PressedChanged.
    if (pressed_ == value)
        return;
    pressed_ = value;
    PressedChanged();
}

bool TdxBarItemControl::CanVisuallyPressed() const
{
    TCustomdxBarControl* bar = Parent();
    // Without a bar the control may show as pressed.
    return !bar || !bar->HideOnClick();
}

bool TdxBarItemControl::GetUnclickAfterDoing() const
{
    // Only buttons can turn unpressing off; every other item kind gives true.
    if (auto* button = dynamic_cast<TdxBarButton*>(Item()))
        return button->UnclickAfterDoing();
    return true;
}

bool TdxBarItemControl::MousePressed() const
{
    TCustomdxBarControl* bar = Parent();
    if (!Enabled() || !bar || !bar->HandleAllocated())
        return false;
    win::POINT p {};
    win::GetCursorPos(&p);
    win::ScreenToClient(bar->WindowHandle(), &p);
    // The cursor must lie inside the control's rectangle, in bar client coordinates.
    if (!win::PtInRect(&itemRect_, p))
        return false;
    // While the hooks close menus the state comes from LeftButtonPressed. Otherwise a negative
    // GetKeyState, meaning its high bit is set, means the left button is down.
    return BarHooksClosingMenus() ? LeftButtonPressed() : win::GetKeyState(win::VK_LBUTTON) < 0;
}

} // namespace bars
