/*
 * Implements the control that sizes, draws and drives a TdxBarButton in one bar window, either a
 * toolbar or a sub-menu. Width and Height derive sizes from the paint style, the manager's button
 * size and text metrics; on a rotating vertical toolbar, caption styles swap the two. Paint draws
 * menu entries itself and hands toolbar drawing to PaintOnToolbar, both through the bar's painter.
 * A press on the arrow, or an arrow key, reaches DoDropDown, which sets droppedDown_ and calls the
 * button's DoDropDown; DoCloseUp clears the flag. Object links around these calls tell the code
 * whether the control survived them.
 */
#include "bars/dxBarButtonControl.h"

#include "bars/BarCustomizing.h"
#include "bars/BarDrawRoutines.h"
#include "bars/dxBarButton.h"
#include "bars/ItemLinkOwners.h"
#include "bars/dxBarControl.h"
#include "bars/dxBarPopupMenu.h"
#include "bars/dxBarItemLink.h"
#include "bars/dxBarManager.h"
#include "bars/dxBarSubMenuControl.h"
#include "lookandfeel/cxObjectLinks.h"
#include "lookandfeel/dxOffice11.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/DrawText.h"
#include "platform/gdi/GdiObject.h"
#include "platform/gdi/Text.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/ShortCuts.h"
#include "platform/vcl/Canvas.h"
#include "platform/vcl/Font.h"
#include "platform/win/Input.h"
#include "platform/base/InputState.h"
#include "platform/base/Rects.h"
#include "platform/base/VirtualKeys.h"
#include "platform/win/Paint.h"
#include "platform/win/Window.h"

#include <algorithm>

namespace bars {

namespace {

// Factory registered under the class name in kButtonControl, which StaticControlClass returns.
TdxBarItemControl* CreateButtonControl(TdxBarItemLink* link)
{
    return new TdxBarButtonControl(link);
}

const TdxBarItemControlClassInfo kButtonControl { "TdxBarButtonControl", &CreateButtonControl };

} // namespace

TdxBarItemControlClass TdxBarButtonControl::StaticControlClass()
{
    return &kButtonControl;
}

TdxBarButton* TdxBarButtonControl::Button() const
{
    return dynamic_cast<TdxBarButton*>(Item());
}

TdxBarPaintStyle TdxBarButtonControl::GetPaintStyle() const
{
    // Example: a psStandard link on a toolbar with no image becomes psCaption; in a sub-menu
    // psStandard stays.
    TdxBarPaintStyle style = ItemLink() ? ItemLink()->PaintStyle() : psStandard;
    if (style == psStandard && dynamic_cast<const IdxBarToolbarWindow*>(Parent()))
        PreparePaintStyleOnBar(style);
    return style;
}

void TdxBarButtonControl::PreparePaintStyleOnBar(TdxBarPaintStyle& style) const
{
    // Only psStandard is changed, and only when there is no image.
    if (style == psStandard && !ImageExists())
        style = psCaption;
}

bool TdxBarButtonControl::OnRotatingToolbar() const
{
    const auto* toolbar = dynamic_cast<const IdxBarToolbarWindow*>(Parent());
    // Sizes swap only when the toolbar is vertical and also set to rotate.
    return toolbar && toolbar->Vertical() && toolbar->RotateWhenVertical();
}

int TdxBarButtonControl::CaptionTextWidth() const
{
    // Measured with the window's upright font: an upright bar's canvas writes turned.
    TCustomdxBarControl* bar = Parent();
    // A screen DC is borrowed, the bar font is selected into it, and the old object is selected
    // back before the DC is released; DT_CALCRECT only measures.
    const win::HDC dc = win::GetDC(win::HWND());
    const win::HGDIOBJ old = win::SelectObject(dc, bar->Font()->Handle());
    win::RECT r {};
    win::DrawText(dc, GetCaption(), -1, &r, win::DT_CALCRECT | win::DT_SINGLELINE);
    win::SelectObject(dc, old);
    win::ReleaseDC(win::HWND(), dc);
    return r.right - r.left;
}

int TdxBarButtonControl::ToolbarDefaultWidth() const
{
    TCustomdxBarControl* bar = Parent();
    TdxBarManager* manager = GetBarManager();
    // Without a manager, 23 by 22 pixels is used.
    const int buttonWidth = manager ? manager->ButtonWidth() : 23;
    const int buttonHeight = manager ? manager->ButtonHeight() : 22;
    int width = buttonWidth;
    switch (GetPaintStyle()) {
    case psCaption:
        // Example: a caption 40 pixels wide with font size 8 gives 48, plus any lowered border.
        width = CaptionTextWidth() + bar->Font()->Size();
        break;
    case psCaptionGlyph:
        // Example: 40 + 4 + 23 = 67 on a flat bar; on a rotating bar, the button height takes the
        // place of 23.
        width = CaptionTextWidth() + 4 + (OnRotatingToolbar() ? buttonHeight : buttonWidth);
        break;
    default:
        break;
    }
    return width + LoweredSize();
}

int TdxBarButtonControl::ToolbarDefaultHeight() const
{
    TCustomdxBarControl* bar = Parent();
    TdxBarManager* manager = GetBarManager();
    const int buttonWidth = manager ? manager->ButtonWidth() : 23;
    const int buttonHeight = manager ? manager->ButtonHeight() : 22;
    // Standard and CaptionInMenu styles use the button height; caption styles use the larger of
    // text size and one button side.
    int height = bar->TextSize();
    const TdxBarPaintStyle style = GetPaintStyle();
    if (style == psStandard || style == psCaptionInMenu)
        height = buttonHeight;
    else
        height = std::max(height, OnRotatingToolbar() ? buttonWidth : buttonHeight);
    return height + LoweredSize();
}

int TdxBarButtonControl::Width(TdxBarPaintType type) const
{
    TCustomdxBarControl* bar = Parent();
    if (!bar)
        return TdxBarItemControl::Width(type);
    if (type != ptMenu) {
        const TdxBarPaintStyle style = GetPaintStyle();
        // A rotated caption button lies along the bar, so its width is the default height; the
        // drop-down arrow is added after the swap.
        const bool swap = OnRotatingToolbar() && (style == psCaption || style == psCaptionGlyph);
        int width = swap ? ToolbarDefaultHeight() : ToolbarDefaultWidth();
        if (TdxBarButton* button = Button(); button && button->ButtonStyle() == bsDropDown)
            width += ArrowWidth();
        return width;
    }
    auto textWidth = [bar](const std::string& text) {
        win::SIZE extent {};
        win::GetTextExtentPoint32A(bar->Canvas()->Handle(), text, static_cast<int>(text.size()), &extent);
        return static_cast<int>(extent.cx);
    };
    const int textSize = bar->TextSize();
    // Caption width plus two text sizes plus 6: a caption 60 pixels wide with textSize 20 gives
    // 106; a shortcut text 30 pixels wide adds 30 + 14, and the painter may still correct the
    // total.
    int width = textWidth(GetTextOf(GetCaption())) + 2 * textSize + 3 + 3;
    if (const rtl::TShortCut shortCut = GetShortCut())
        width += textWidth(rtl::ShortCutToText(shortCut)) + (textSize - 6);
    bar->Painter()->CorrectButtonControlDefaultWidth(const_cast<TdxBarButtonControl*>(this), width);
    return width + LoweredSize();
}

int TdxBarButtonControl::LoweredSize() const
{
    TdxBarButton* button = Button();
    TCustomdxBarControl* bar = Parent();
    if (!button || !button->Lowered() || !bar)
        return 0;
    // The lowered border counts on both sides.
    return 2 * bar->Painter()->LoweredBorderSize(const_cast<TdxBarButtonControl*>(this));
}

int TdxBarButtonControl::Height(TdxBarPaintType type) const
{
    TCustomdxBarControl* bar = Parent();
    if (!bar)
        return TdxBarItemControl::Height(type);
    if (type != ptMenu) {
        const TdxBarPaintStyle style = GetPaintStyle();
        const bool swap = OnRotatingToolbar() && (style == psCaption || style == psCaptionGlyph);
        return swap ? ToolbarDefaultWidth() : ToolbarDefaultHeight();
    }
    int height = bar->TextSize();
    // The painter may adjust the text-size height for its own look.
    bar->Painter()->CorrectButtonControlDefaultHeight(height);
    return height + LoweredSize();
}

void TdxBarButtonControl::Paint(
    vcl::TCanvas* canvas, const win::RECT& r, TdxBarPaintType type, bool selected) const
{
    TCustomdxBarControl* bar = Parent();
    if (!bar) {
        TdxBarItemControl::Paint(canvas, r, type, selected);
        return;
    }
    // A zero-width rectangle draws nothing.
    if (r.right == r.left)
        return;
    if (type != ptMenu) {
        PaintOnToolbar(canvas->Handle(), r, type);
        return;
    }
    auto* self = const_cast<TdxBarButtonControl*>(this);
    // A disabled entry reached with the keyboard is not highlighted; one under the mouse is.
    selected = (selected && (Enabled() || SelectedByMouse())) || Pressed();
    TdxBarPainterClass painter = bar->Painter();
    TdxBarButton* button = Button();
    const TdxBarPaintStyle style = ItemLink() ? ItemLink()->PaintStyle() : psStandard;
    const bool showGlyph = style != psCaption && style != psCaptionInMenu;
    const win::HDC dc = canvas->Handle();
    win::RECT entry = r;
    if (button && button->Lowered())
        painter->DrawLowered(self, dc, entry);
    // Copied after DrawLowered, so it reflects any change the painter made to entry.
    const win::RECT inner = entry;
    painter->DrawGlyphAndTextInSubMenu(self, dc, entry, selected, showGlyph, button && button->Down());
    if (const rtl::TShortCut shortCut = GetShortCut()) {
        win::RECT text = inner;
        // The shortcut is right-aligned, ending one entry height plus 5 pixels short of the right
        // edge: with a height of 22 the text ends 27 pixels in.
        text.right -= (inner.bottom - inner.top) + 5;
        painter->DrawItemText(self, dc, rtl::ShortCutToText(shortCut), text, win::DT_RIGHT, Enabled(), selected,
            false, false, painter->IsFlatItemText() && !lookandfeel::IsHighContrastWhite());
    }
    if (button && button->ButtonStyle() == bsDropDown)
        DrawArrow(dc, inner, type, selected);
}

bool TdxBarButtonControl::GetDroppedDownFlat() const
{
    TCustomdxBarControl* bar = Parent();
    // Flat painters show the button down while its menu window exists.
    return bar && bar->Painter()->IsFlatItemText() && droppedDown_ && GetDropDownMenuControl()
        && GetDropDownMenuControl()->HandleAllocated();
}

bool TdxBarButtonControl::IsFlatTextSelected(bool pressed) const
{
    TCustomdxBarControl* bar = Parent();
    if (!bar || !bar->Painter()->IsFlatItemText())
        return false;
    TdxBarButton* button = Button();
    const bool down = button && button->Down();
    // In white high contrast any press, down state or selection highlights the text, unless the
    // menu is open; otherwise only a press or down-and-selected does, and only where the painter
    // inverts text.
    if (lookandfeel::IsHighContrastWhite())
        return (pressed || down || DrawSelected()) && !droppedDown_;
    if (pressed || (down && DrawSelected()))
        return bar->Painter()->IsItemTextSelectedInverted();
    return false;
}

void TdxBarButtonControl::PaintOnToolbar(win::HDC dc, const win::RECT& bounds, TdxBarPaintType type) const
{
    auto* self = const_cast<TdxBarButtonControl*>(this);
    TCustomdxBarControl* bar = Parent();
    TdxBarPainterClass painter = bar->Painter();
    TdxBarManager* manager = GetBarManager();
    TdxBarButton* button = Button();
    win::RECT r = bounds;
    if (button && button->Lowered())
        painter->DrawLowered(self, dc, r);
    const win::RECT whole = r;
    const bool dropDownStyle = button && button->ButtonStyle() == bsDropDown;
    // The arrow strip is cut from the glyph area, while whole keeps the full width for DrawArrow.
    if (dropDownStyle)
        r.right -= ArrowWidth();
    const bool selected = DrawSelected();
    // A press on the arrow or with the menu open does not show pressed, nor does a check button's
    // Pressed state, whose look comes from Down.
    const bool pressed = (selected && MousePressed() && !MouseOverArrow() && !droppedDown_)
        || (Pressed() && !(button && button->ButtonStyle() == bsChecked));
    const bool down = (button && button->Down()) || GetDroppedDownFlat();
    const TdxBarPaintStyle style = GetPaintStyle();
    const bool rotating = type == ptVert;
    painter->DrawGlyph(self, r, nullptr, type, style == psCaption, selected, down, pressed, false, false,
        dropDownStyle, false);
    if (style == psCaption || style == psCaptionGlyph) {
        win::RECT text = r;
        // psCaption indents by half the font size (4 for size 8); caption-with-glyph skips one
        // button side, the height when the text runs vertically.
        const int shift = style == psCaption ? bar->Font()->Size() / 2
            : rotating                        ? (manager ? manager->ButtonHeight() : 22)
                                              : (manager ? manager->ButtonWidth() : 23);
        // Vertical text moves down rather than right.
        if (rotating)
            text.top += shift;
        else
            text.left += shift;
        painter->OffsetCaptionBounds(self, pressed, text);
        const bool flatSelected = IsFlatTextSelected(pressed);
        painter->DrawItemText(self, dc, GetCaption(), text, 0, Enabled(), flatSelected, rotating, false, !flatSelected);
    }
    if (dropDownStyle)
        DrawArrow(dc, whole, type, selected);
}

void TdxBarButtonControl::DrawArrow(win::HDC dc, const win::RECT& r, TdxBarPaintType type, bool selected) const
{
    auto* self = const_cast<TdxBarButtonControl*>(this);
    TdxBarButton* button = Button();
    TdxBarPainterClass painter = GetPainterClass();
    win::RECT arrow = r;
    // The arrow is the rightmost ArrowWidth pixels of r.
    arrow.left = arrow.right - ArrowWidth();
    win::HBRUSH brush {};
    int colorIndex = 0;
    painter->GetArrowParams(self, type, Enabled(), selected, droppedDown_, brush, colorIndex);
    painter->DrawButtonControlArrow(self, dc, arrow, brush, colorIndex, selected, ArrowPressed(), droppedDown_,
        button && button->DropDownEnabled(), GetDropDownMenuControl() != nullptr, type);
}

void TdxBarButtonControl::ControlClick(bool)
{
    TdxBarButton* button = Button();
    const bool dropDownStyle = button && button->ButtonStyle() == bsDropDown;
    // A press on the arrow closes an open drop-down, or otherwise opens it.
    if (dropDownStyle && ArrowPressed()) {
        // The arrow of an open drop-down closes it (the press then ends there: DoCloseUp).
        if (TdxBarSubMenuControl* open = droppedDown_ ? GetDropDownMenuControl() : nullptr)
            open->Hide();
        else
            DoDropDown(true);
        return;
    }
    // The press shows the pressed look on a toolbar; a menu entry waits for the release.
    if (!dynamic_cast<TdxBarSubMenuControl*>(Parent()) || dropDownStyle)
        Repaint();
}

TdxBarSubMenuControl* TdxBarButtonControl::GetDropDownMenuControl() const
{
    TdxBarButton* button = Button();
    return button && button->DropDownMenu() ? button->DropDownMenu()->SubMenuControl() : nullptr;
}

TCustomdxBarControl* TdxBarButtonControl::GetOwnedBarControl() const
{
    return GetDropDownMenuControl();
}

int TdxBarButtonControl::ArrowWidth() const
{
    TCustomdxBarControl* bar = Parent();
    // A sub-menu uses its own arrow width; a toolbar uses the manager's, or 0 without a manager.
    if (dynamic_cast<TdxBarSubMenuControl*>(bar))
        return bar->DropDownArrowWidth();
    TdxBarManager* manager = GetBarManager();
    return manager ? manager->RealButtonArrowWidth() : 0;
}

bool TdxBarButtonControl::MouseOverArrow() const
{
    TdxBarButton* button = Button();
    TCustomdxBarControl* bar = Parent();
    if (!button || button->ButtonStyle() != bsDropDown || !bar || !bar->HandleAllocated())
        return false;
    win::POINT p {};
    win::GetCursorPos(&p);
    // The cursor is converted to bar client coordinates and tested against the arrow strip of the
    // item rectangle.
    win::ScreenToClient(bar->WindowHandle(), &p);
    win::RECT arrow = ItemRect();
    arrow.left = arrow.right - ArrowWidth();
    return win::PtInRect(&arrow, p) != 0;
}

bool TdxBarButtonControl::ArrowPressed() const
{
    return MousePressed() && MouseOverArrow();
}

bool TdxBarButtonControl::WantsKey(int key) const
{
    TdxBarButton* button = Button();
    if (!button || button->ButtonStyle() != bsDropDown)
        return false;
    // In a sub-menu only Right opens the drop-down; on a toolbar, Up or Down does.
    if (dynamic_cast<TdxBarSubMenuControl*>(Parent()))
        return key == win::VK_RIGHT;
    return key == win::VK_UP || key == win::VK_DOWN;
}

void TdxBarButtonControl::KeyDown(int key)
{
    if (key == win::VK_UP || key == win::VK_RIGHT || key == win::VK_DOWN)
        DoDropDown(false);
}

void TdxBarButtonControl::DoDropDown(bool byMouse)
{
    TdxBarButton* button = Button();
    // Refusing while already dropped down keeps the popup from opening twice.
    if (droppedDown_ || !Enabled() || !button || !button->DropDownEnabled() || !button->DropDownMenu())
        return;
    TCustomdxBarControl* bar = Parent();
    if (!bar)
        return;
    // Set before the popup so the repaint and any painting while it shows draw the button dropped
    // down.
    droppedDown_ = true;
    if (!IsActive())
        ControlActivate(true);
    Repaint();
    const win::RECT r = ItemRect();
    // By default, the menu opens at the item's bottom-left; in a sub-menu, at its right, raised by
    // the menu border; on a vertical toolbar, at its right edge.
    win::POINT origin { r.left, r.bottom };
    if (auto* menu = dynamic_cast<TdxBarSubMenuControl*>(bar))
        origin = { r.right, r.top - menu->BorderSize() };
    else if (IsVerticalToolbar(bar))
        origin = { r.right, r.top };
    if (bar->HandleAllocated())
        win::ClientToScreen(bar->WindowHandle(), &origin);
    // The menu may close (and this control go) before the drop-down returns.
    lookandfeel::TcxObjectLink* self = lookandfeel::cxAddObjectLink(this);
    rtl::ScopeExit dropLink([&] { lookandfeel::cxRemoveObjectLink(self); });
    TdxBarPopupMenu* menu = button->DropDownMenu();
    menu->SetDropDownOwner(this);
    try {
        button->DoDropDown(this, origin.x, origin.y, byMouse);
    } catch (...) {
        // The flag is cleared only if the control still exists, and the exception goes on.
        if (self->Ref)
            droppedDown_ = false;
        throw;
    }
    if (self->Ref) {
        // A popup that returns without a menu window leaves the button up.
        if (!GetDropDownMenuControl())
            droppedDown_ = false; // the menu did not stay open
        else if (GetPainterClass()->IsDropDownRepaintNeeded())
            Repaint();
    }
}

void TdxBarButtonControl::DoCloseUp()
{
    if (!droppedDown_)
        return;
    droppedDown_ = false;
    // Closed by a press on this button (menus close before the press reaches the bar): a press
    // on the arrow part, which opened the menu, must not open it again at once.
    TCustomdxBarControl* bar = Parent();
    // A mouse press still held means the close came from a press on this button.
    if (bar && MousePressed()) {
        // A press on the arrow swallows its release, so the menu it closed is not reopened at
        // once.
        bar->SetIgnoreMouseUp(MouseOverArrow());
        // On a toolbar, HideAll may destroy this control or its bar, so both are checked before
        // the repaint.
        if (!dynamic_cast<TdxBarSubMenuControl*>(bar)) {
            const TBarControlHandle handle = bar->BarHandle();
            lookandfeel::TcxObjectLink* self = lookandfeel::cxAddObjectLink(this);
            rtl::ScopeExit dropLink([&] { lookandfeel::cxRemoveObjectLink(self); });
            bar->HideAll();
            if (!self->Ref || !BarControlExists(handle))
                return;
        }
    }
    Repaint();
}

void TdxBarButtonControl::ControlInactivate(bool immediate)
{
    TdxBarButton* button = Button();
    // Leaving the control hides its open drop-down.
    if (button && button->ButtonStyle() == bsDropDown)
        if (TdxBarSubMenuControl* menu = GetDropDownMenuControl())
            menu->Hide();
    TdxBarItemControl::ControlInactivate(immediate);
}

void TdxBarButtonControl::ControlUnclick(bool byMouse)
{
    // While the menu is open, the release does nothing.
    if (droppedDown_)
        return;
    // The check toggle on release; Click toggles separately on the shortcut path.
    if (TdxBarButton* button = Button(); button && button->ButtonStyle() == bsChecked)
        button->SetDown(!button->Down());
    ControlInactivate(true);
    TdxBarItemControl::ControlUnclick(byMouse);
}

bool TdxBarButtonControl::IsDestroyOnClick() const
{
    // On a toolbar a click always ends; in a sub-menu it follows CloseSubMenuOnClick, and closes
    // when there is no button.
    if (!dynamic_cast<TdxBarSubMenuControl*>(Parent()))
        return true;
    TdxBarButton* button = Button();
    return !button || button->CloseSubMenuOnClick();
}

bool TdxBarButtonControl::DrawSelected() const
{
    // Selection is not shown during customizing, but a pressed control always looks selected.
    return (GetIsSelected() && !Customizing(this)) || Pressed();
}

} // namespace bars
