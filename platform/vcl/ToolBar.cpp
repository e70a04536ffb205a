/*
 * Implements a toolbar that lays out and draws its own windowless tool buttons. The bar keeps
 * buttons_ in display order, adding and removing entries as child controls come and go, and
 * UpdateButtons places every visible button in rows sized from the image list, caption font and
 * style settings. Buttons report changes through Changed, which re-lays or just repaints the bar;
 * Paint runs the custom-draw events around the default background and button drawing, checking
 * after each one whether the bar or a button was freed. Menu items and drop-down menus pop up
 * through TrackMenu while the button shows pressed.
 */
#include "platform/vcl/ToolBar.h"

#include "platform/gdi/Brush.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/Draw.h"
#include "platform/gdi/DrawText.h"
#include "platform/gdi/Edge.h"
#include "platform/gdi/GdiObject.h"
#include "platform/gdi/Text.h"
#include "platform/classes/ClassFactory.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/vcl/Button.h"
#include "platform/vcl/ImageList.h"
#include "platform/vcl/Menus.h"
#include "platform/classes/PropInfo.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/Paint.h"
#include "platform/base/SysColors.h"
#include "platform/win/Window.h"

#include <algorithm>

namespace vcl {

VCL_IMPLEMENT_CLASS(TToolButton)
VCL_IMPLEMENT_CLASS(TToolBar)

namespace {

constexpr int kDropDownWidth = 14; // the arrow part of a drop-down button
// The width a button gets when it becomes a separator.
constexpr int kSeparatorWidth = 8;

std::string WithoutAmpersands(const std::string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // An ampersand is dropped and the next character kept, so '&&' yields one '&' and 'Fi&le'
        // yields 'File'; a trailing ampersand stays.
        if (text[i] == '&' && i + 1 < text.size())
            ++i;
        out += text[i];
    }
    return out;
}

void Offset(win::RECT& r, int dx, int dy)
{
    r.left += dx;
    r.right += dx;
    r.top += dy;
    r.bottom += dy;
}

bool IsSeparator(const TToolButton* b)
{
    // Separators and dividers are treated alike for layout, hot tracking and mouse presses.
    return b->Style() == tbsSeparator || b->Style() == tbsDivider;
}

// A checked flat button shows the classic dither of highlight and face.
void FillDither(win::HDC dc, const win::RECT& r)
{
    const win::COLORREF a = win::GetSysColor(win::COLOR_BTNHIGHLIGHT),
                        b = win::GetSysColor(win::COLOR_BTNFACE);
    // Checkerboard by pixel parity: where x + y is odd the face colour, elsewhere the highlight.
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            win::SetPixelV(dc, x, y, ((x + y) & 1) ? b : a);
}

} // namespace

void RegisterToolBarClass()
{
    RegisterClasses({ TToolBar::StaticClass(), TToolButton::StaticClass() });
}

// ---- TToolButton

TToolButton::TToolButton(TComponent* owner)
    : TGraphicControl(owner)
{
    // Default size; a bar later replaces it with its own layout.
    SetBounds(0, 0, 23, 22);
}

void TToolButton::Publish(TPublisher<TToolButton>& p)
{
    p.Property("AllowAllUp", &TToolButton::AllowAllUp, &TToolButton::SetAllowAllUp).Default(false);
    p.Property("AutoSize", &TToolButton::AutoSize, &TToolButton::SetAutoSize).Default(false);
    p.Property("Down", &TToolButton::Down, &TToolButton::SetDown).Default(false);
    p.Property("DropdownMenu", &TToolButton::DropdownMenu, &TToolButton::SetDropdownMenu);
    p.Property("Grouped", &TToolButton::Grouped, &TToolButton::SetGrouped).Default(false);
    p.Property("ImageIndex", &TToolButton::ImageIndex, &TToolButton::SetImageIndex).Default(-1);
    p.Property("Indeterminate", &TToolButton::Indeterminate, &TToolButton::SetIndeterminate).Default(false);
    p.Property("Marked", &TToolButton::Marked, &TToolButton::SetMarked).Default(false);
    p.Property("MenuItem", &TToolButton::MenuItem, &TToolButton::SetMenuItem);
    p.Property("Style", &TToolButton::Style, &TToolButton::SetStyle).Default(tbsButton);
    p.Property("Wrap", &TToolButton::Wrap, &TToolButton::SetWrap).Default(false);
}

TToolBar* TToolButton::ToolBar() const
{
    // Null unless the parent is a TToolBar.
    return dynamic_cast<TToolBar*>(Parent());
}

int TToolButton::Index() const
{
    if (TToolBar* bar = ToolBar()) {
        // Position in the bar's order, not in the parent's control list.
        const auto it = std::find(bar->buttons_.begin(), bar->buttons_.end(), this);
        if (it != bar->buttons_.end())
            return static_cast<int>(it - bar->buttons_.begin());
    }
    return -1;
}

// layout true re-lays the whole bar; false only repaints it.
void TToolButton::Changed(bool layout)
{
    if (TToolBar* bar = ToolBar()) {
        if (layout)
            bar->UpdateButtons();
        bar->Invalidate();
    }
}

void TToolButton::SetStyle(TToolButtonStyle style)
{
    if (style == style_)
        return;
    const bool wasSeparator = IsSeparator(this);
    style_ = style;
    // Turning into a separator narrows the button to kSeparatorWidth, but not while loading, so a
    // streamed width is kept.
    if (IsSeparator(this) && !wasSeparator && !ComponentState().Contains(csLoading))
        TGraphicControl::SetBounds(Left(), Top(), kSeparatorWidth, Height());
    Changed(true);
}

void TToolButton::SetImageIndex(int index)
{
    if (index == imageIndex_)
        return;
    imageIndex_ = index;
    Changed(false);
}

void TToolButton::SetDown(bool down)
{
    if (down == down_)
        return;
    down_ = down;
    // Only a grouped check button releases its neighbours.
    if (down_ && grouped_ && style_ == tbsCheck)
        if (TToolBar* bar = ToolBar()) {
            // The group: the grouped check buttons next to this one, up to a separator or any
            // other button.
            const int at = Index();
            auto inGroup = [](const TToolButton* b) { return b->Grouped() && b->Style() == tbsCheck; };
            // E.g. buttons 0 to 4 where 1, 2 and 3 are grouped check buttons and 2 goes down: 1
            // and 3 are released, and the scan stops at 0 and 4.
            for (int i = at - 1; i >= 0 && inGroup(bar->buttons_[i]); --i)
                bar->buttons_[i]->down_ = false;
            for (int i = at + 1; i < bar->ButtonCount() && inGroup(bar->buttons_[i]); ++i)
                bar->buttons_[i]->down_ = false;
        }
    Changed(false);
}

void TToolButton::SetGrouped(bool value)
{
    grouped_ = value;
}

void TToolButton::SetAutoSize(bool value)
{
    if (value == autoSize_)
        return;
    autoSize_ = value;
    Changed(true);
}

void TToolButton::SetWrap(bool value)
{
    if (value == wrap_)
        return;
    wrap_ = value;
    Changed(true);
}

void TToolButton::SetMarked(bool value)
{
    if (value == marked_)
        return;
    marked_ = value;
    Changed(false);
}

void TToolButton::SetIndeterminate(bool value)
{
    if (value == indeterminate_)
        return;
    indeterminate_ = value;
    Changed(false);
}

void TToolButton::SetMenuItem(TComponent* item)
{
    if (item == menuItem_)
        return;
    if (menuItem_)
        menuItem_->RemoveFreeNotification(this);
    menuItem_ = item;
    // Clearing the item leaves caption, state and image as they were.
    if (!item)
        return;
    // Free notification lets Notification clear menuItem_; each property below is copied only if
    // the item publishes it, so any component type can serve.
    item->FreeNotification(this);
    // The button shows the item as it is now; whoever changes the item later updates the button.
    if (IsPublishedProp(item, "Caption"))
        SetCaption(GetStrProp(item, "Caption"));
    if (IsPublishedProp(item, "Checked"))
        SetDown(GetOrdProp(item, "Checked") != 0);
    if (IsPublishedProp(item, "Enabled"))
        SetEnabled(GetOrdProp(item, "Enabled") != 0);
    if (IsPublishedProp(item, "Hint"))
        SetHint(GetStrProp(item, "Hint"));
    if (IsPublishedProp(item, "ImageIndex"))
        SetImageIndex(static_cast<int>(GetOrdProp(item, "ImageIndex")));
    if (IsPublishedProp(item, "Visible"))
        SetVisible(GetOrdProp(item, "Visible") != 0);
}

void TToolButton::SetDropdownMenu(TComponent* menu)
{
    if (menu == dropdownMenu_)
        return;
    if (dropdownMenu_)
        dropdownMenu_->RemoveFreeNotification(this);
    dropdownMenu_ = menu;
    if (menu)
        menu->FreeNotification(this);
}

void TToolButton::Notification(TComponent* component, TOperation operation)
{
    TGraphicControl::Notification(component, operation);
    if (operation != opRemove)
        return;
    if (component == menuItem_)
        menuItem_ = nullptr;
    if (component == dropdownMenu_)
        dropdownMenu_ = nullptr;
}

void TToolButton::SetTextValue(const std::string& text)
{
    TGraphicControl::SetTextValue(text);
    // A new caption can change the button's width, so the bar re-lays.
    Changed(true);
}

void TToolButton::SetBounds(int left, int top, int width, int height)
{
    // UpdateButtons sets updating_, so a move made during its own layout does not start another.
    TGraphicControl::SetBounds(left, top, width, height);
    // The bar decides where its buttons go; a separator keeps the width it is given.
    if (TToolBar* bar = ToolBar(); bar && !bar->updating_)
        bar->UpdateButtons();
}

void TToolButton::Click()
{
    // A check button toggles before the base Click runs: up goes down, and down goes up only when
    // ungrouped or AllowAllUp is set.
    if (style_ == tbsCheck) {
        if (!down_)
            SetDown(true);
        else if (!grouped_ || allowAllUp_)
            SetDown(false);
    }
    TGraphicControl::Click();
}

void TToolButton::Dispatch(TMessage& m)
{
    switch (m.Msg) {
    case CM_MOUSEENTER:
        // The bar only accepts a hot button when it is flat.
        if (TToolBar* bar = ToolBar(); bar && Enabled() && !IsSeparator(this))
            bar->SetHot(this);
        break;
    case CM_MOUSELEAVE:
        if (TToolBar* bar = ToolBar(); bar && bar->HotButton() == this)
            bar->SetHot(nullptr);
        break;
    case CM_ENABLEDCHANGED:
    case CM_VISIBLECHANGED:
        // Visibility changes the layout; an enabled change only the look.
        Changed(m.Msg == CM_VISIBLECHANGED);
        break;
    default:
        break;
    }
    TGraphicControl::Dispatch(m);
}

void TToolButton::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    TGraphicControl::MouseDown(button, shift, x, y);
    // Separators and other mouse buttons get nothing beyond the base handling.
    if (button != mbLeft || IsSeparator(this))
        return;
    TToolBar* bar = ToolBar();
    // The arrow part is the rightmost kDropDownWidth pixels, e.g. x from 23 up on a 37-wide
    // button.
    const bool onArrow = style_ == tbsDropDown && x >= Width() - kDropDownWidth;
    // A menu item opens from anywhere on the button; a drop-down menu only from the arrow part.
    if (bar && (menuItem_ || (onArrow && dropdownMenu_))) {
        // The menu takes over from here; the button shows pressed while it is open and is not
        // clicked afterwards.
        SetControlState(ControlState() - TControlState { csClicked, csLButtonDown });
        // TrackMenu runs the menu and its commands, which may free the button; the weak link
        // guards the fields written afterwards.
        TWeakLink<TToolButton> self(this);
        pressed_ = mouseInside_ = true;
        Changed(false);
        bar->TrackMenu(this);
        if (self) {
            // The pressed look ends when TrackMenu returns.
            pressed_ = false;
            Changed(false);
        }
        return;
    }
    pressed_ = mouseInside_ = true;
    Changed(false);
}

void TToolButton::MouseMove(TShiftState shift, int x, int y)
{
    TGraphicControl::MouseMove(shift, x, y);
    if (!pressed_)
        return;
    // The pressed look follows the pointer and shows only while it is inside.
    const bool inside = x >= 0 && y >= 0 && x < Width() && y < Height();
    if (inside != mouseInside_) {
        mouseInside_ = inside;
        Changed(false);
    }
}

void TToolButton::MouseUp(TMouseButton button, TShiftState shift, int x, int y)
{
    // Only the press flag is cleared here; the rest of the release is left to the base handler.
    if (button == mbLeft && pressed_) {
        pressed_ = false;
        Changed(false);
    }
    TGraphicControl::MouseUp(button, shift, x, y);
}

// ---- TToolBar

TToolBar::TToolBar(TComponent* owner)
    : TCustomControl(owner)
    , imageLink_(std::make_unique<TChangeLink>())
{
    SetControlStyle(TControlStyle { csAcceptsControls, csCaptureMouse, csClickEvents, csDoubleClicks,
        csOpaque, csMenuEvents, csSetCaption });
    SetBounds(Left(), Top(), 150, 29);
    // Docks along the top of its parent by default.
    SetAlign(alTop);
    SetColor(clBtnFace);
    // Changes in any of the three image lists re-lay the buttons.
    imageLink_->OnChange = [this](TObject* sender) { ImagesChanged(sender); };
}

TToolBar::~TToolBar() = default;

// Unhooks from all three image lists before destruction, so none keeps calling back through
// imageLink_.
void TToolBar::BeforeDestruction()
{
    SetImages(nullptr);
    SetHotImages(nullptr);
    SetDisabledImages(nullptr);
    TCustomControl::BeforeDestruction();
}

void TToolBar::Publish(TPublisher<TToolBar>& p)
{
    p.Property("AutoSize", &TToolBar::AutoSize, &TToolBar::SetAutoSize).Default(false);
    p.Property("ButtonHeight", &TToolBar::ButtonHeight, &TToolBar::SetButtonHeight).Default(22);
    p.Property("ButtonWidth", &TToolBar::ButtonWidth, &TToolBar::SetButtonWidth).Default(23);
    p.Property("DisabledImages", &TToolBar::DisabledImages, &TToolBar::SetDisabledImages);
    p.Property("EdgeBorders", &TToolBar::EdgeBorders, &TToolBar::SetEdgeBorders)
        .Default(TEdgeBorders { ebTop });
    p.Property("EdgeInner", &TToolBar::EdgeInner, &TToolBar::SetEdgeInner).Default(esRaised);
    p.Property("EdgeOuter", &TToolBar::EdgeOuter, &TToolBar::SetEdgeOuter).Default(esLowered);
    p.Property("Flat", &TToolBar::Flat, &TToolBar::SetFlat).Default(false);
    p.Property("HotImages", &TToolBar::HotImages, &TToolBar::SetHotImages);
    p.Property("Images", &TToolBar::Images, &TToolBar::SetImages);
    p.Property("Indent", &TToolBar::Indent, &TToolBar::SetIndent).Default(0);
    p.Property("List", &TToolBar::List, &TToolBar::SetList).Default(false);
    p.Property("ShowCaptions", &TToolBar::ShowCaptions, &TToolBar::SetShowCaptions).Default(false);
    p.Property("Transparent", &TToolBar::Transparent, &TToolBar::SetTransparent).Default(false);
    p.Property("Wrapable", &TToolBar::Wrapable, &TToolBar::SetWrapable).Default(true);
}

TToolButton* TToolBar::Buttons(int index) const
{
    if (index < 0 || index >= ButtonCount())
        rtl::ThrowListIndexError(index);
    return buttons_[static_cast<size_t>(index)];
}

void TToolBar::CreateParams(TCreateParams& params)
{
    TCustomControl::CreateParams(params);
    // No full redraw on every resize; UpdateButtons and Invalidate decide what to repaint.
    params.WindowClassStyle &= ~(win::CS_HREDRAW | win::CS_VREDRAW);
}

void TToolBar::SetButtonWidth(int value)
{
    if (value == buttonWidth_)
        return;
    buttonWidth_ = value;
    UpdateButtons();
}

void TToolBar::SetButtonHeight(int value)
{
    if (value == buttonHeight_)
        return;
    buttonHeight_ = value;
    UpdateButtons();
}

void TToolBar::SetIndent(int value)
{
    if (value == indent_)
        return;
    indent_ = value;
    UpdateButtons();
}

void TToolBar::SetFlat(bool value)
{
    if (value == flat_)
        return;
    flat_ = value;
    // Hot tracking exists only on flat bars, so a bar that stops being flat forgets its hot
    // button.
    if (!flat_)
        hot_.Reset();
    Invalidate();
}

void TToolBar::SetList(bool value)
{
    if (value == list_)
        return;
    list_ = value;
    UpdateButtons();
}

void TToolBar::SetShowCaptions(bool value)
{
    if (value == showCaptions_)
        return;
    showCaptions_ = value;
    UpdateButtons();
}

void TToolBar::SetWrapable(bool value)
{
    if (value == wrapable_)
        return;
    wrapable_ = value;
    UpdateButtons();
}

void TToolBar::SetAutoSize(bool value)
{
    if (value == autoSize_)
        return;
    autoSize_ = value;
    UpdateButtons();
}

void TToolBar::SetTransparent(bool value)
{
    if (value == transparent_)
        return;
    transparent_ = value;
    Invalidate();
}

void TToolBar::SetEdgeBorders(TEdgeBorders value)
{
    if (value == edgeBorders_)
        return;
    edgeBorders_ = value;
    // Edges narrow the client rectangle used for layout, so the bar realigns.
    Realign();
    Invalidate();
}

void TToolBar::SetEdgeInner(TEdgeStyle value)
{
    if (value == edgeInner_)
        return;
    edgeInner_ = value;
    Realign();
    Invalidate();
}

void TToolBar::SetEdgeOuter(TEdgeStyle value)
{
    if (value == edgeOuter_)
        return;
    edgeOuter_ = value;
    Realign();
    Invalidate();
}

namespace {
// Shared by the three image-list properties, which all use the one change link.
void SwapImageList(TComponent* self, TCustomImageList*& field, TCustomImageList* value, TChangeLink* link)
{
    if (field == value)
        return;
    if (field) {
        field->UnRegisterChanges(link);
        field->RemoveFreeNotification(self);
    }
    field = value;
    if (field) {
        field->RegisterChanges(link);
        field->FreeNotification(self);
    }
}
} // namespace

void TToolBar::SetImages(TCustomImageList* images)
{
    SwapImageList(this, images_, images, imageLink_.get());
    // Only the normal list sizes the layout; the hot and disabled lists just repaint.
    UpdateButtons();
}

void TToolBar::SetHotImages(TCustomImageList* images)
{
    SwapImageList(this, hotImages_, images, imageLink_.get());
    Invalidate();
}

void TToolBar::SetDisabledImages(TCustomImageList* images)
{
    SwapImageList(this, disabledImages_, images, imageLink_.get());
    Invalidate();
}

void TToolBar::ImagesChanged(TObject*)
{
    UpdateButtons();
}

void TToolBar::Notification(TComponent* component, TOperation operation)
{
    TCustomControl::Notification(component, operation);
    if (operation != opRemove)
        return;
    // Setting the property to null also unregisters the change link from the list being removed.
    if (component == images_)
        SetImages(nullptr);
    if (component == hotImages_)
        SetHotImages(nullptr);
    if (component == disabledImages_)
        SetDisabledImages(nullptr);
}

bool TToolBar::TrackMenu(TToolButton* button)
{
    // Returns true when a menu was shown; false also covers an item without sub-items, which is
    // clicked instead.
    if (!button || !HandleAllocated())
        return false;
    // Menus drop from the button's bottom-left corner, in screen coordinates.
    const win::POINT below = ClientToScreen({ button->Left(), button->Top() + button->Height() });
    if (auto* item = dynamic_cast<TMenuItem*>(button->MenuItem())) {
        if (item->Count() == 0) {
            item->Click();
            return false;
        }
        // The sub-items move into a pop-up menu of the bar while it is open; the bar hears of
        // the menu being made (its owner) before it pops up.
        TWeakLink<TMenuItem> source(item);
        auto* menu = Create<TPopupMenu>(this);
        TWeakLink<TPopupMenu> menuLink(menu);
        std::vector<TWeakLink<TMenuItem>> moved;
        // Always takes index 0 because each removal shifts the rest down.
        while (item->Count() > 0) {
            TMenuItem* sub = item->Items(0);
            item->Remove(sub);
            menu->Items()->Add(sub);
            moved.emplace_back(sub);
        }
        // Runs on every exit, exceptions included: each moved item still alive returns to the
        // source item if that still exists, in the order it was moved, and the pop-up is freed.
        rtl::ScopeExit moveBack([&] {
            for (auto& link : moved) {
                TMenuItem* sub = link.Get();
                if (!sub)
                    continue;
                if (TMenuItem* parent = sub->Parent())
                    parent->Remove(sub);
                if (TMenuItem* back = source.Get())
                    back->Add(sub);
            }
            if (TPopupMenu* m = menuLink.Get())
                Free(m);
        });
        menu->Popup(below.x, below.y);
        // The chosen entry's command is posted by the closing menu: run it while the entry is still
        // in the pop-up menu that knows it.
        win::MSG msg;
        // Stops as soon as the pop-up no longer exists.
        while (menuLink && win::PeekMessage(&msg, win::HWND(), win::WM_COMMAND, win::WM_COMMAND, win::PM_REMOVE))
            win::DispatchMessage(&msg);
        return true;
    }
    // A drop-down menu pops up as it is, without moving any items.
    if (auto* popup = dynamic_cast<TPopupMenu*>(button->DropdownMenu())) {
        popup->SetPopupComponent(button);
        popup->Popup(below.x, below.y);
        return true;
    }
    return false;
}

void TToolBar::InsertButton(TToolButton* button)
{
    // Duplicate inserts are ignored.
    if (std::find(buttons_.begin(), buttons_.end(), button) != buttons_.end())
        return;
    // A button read from a resource keeps the resource's order; a new one goes where it stands,
    // before the first button whose middle lies right of (or below) its left edge. Hidden buttons
    // keep the bounds they had when last shown, so they say nothing about where it stands.
    size_t at = buttons_.size();
    if (!ComponentState().Contains(csLoading) && !button->ComponentState().Contains(csLoading)) {
        for (size_t i = 0; i < buttons_.size(); ++i) {
            const TToolButton* b = buttons_[i];
            if (!b->Visible())
                continue;
            // E.g. buttons at left 0 and 23, width 23: a new button at left 20 on the first row
            // passes the first (middle 11) and stops at the second (middle 34), so it goes at
            // index 1.
            if (button->Top() < b->Top() + b->Height() && button->Left() < b->Left() + b->Width() / 2) {
                at = i;
                break;
            }
        }
    }
    buttons_.insert(buttons_.begin() + static_cast<ptrdiff_t>(at), button);
    UpdateButtons();
}

void TToolBar::RemoveButton(TToolButton* button)
{
    // The hot button is forgotten too, so a removed button is not kept as hot.
    std::erase(buttons_, button);
    if (hot_.Get() == button)
        hot_.Reset();
    UpdateButtons();
}

void TToolBar::Dispatch(TMessage& m)
{
    switch (m.Msg) {
    case CM_CONTROLLISTCHANGE:
        // WParam carries the control; LParam is non-zero for insertion and zero for removal.
        if (auto* button = dynamic_cast<TToolButton*>(reinterpret_cast<TControl*>(m.WParam))) {
            if (m.LParam)
                InsertButton(button);
            else
                RemoveButton(button);
        }
        break;
    case CM_FONTCHANGED:
    case CM_TEXTCHANGED:
        TCustomControl::Dispatch(m);
        UpdateButtons();
        return;
    case win::WM_ERASEBKGND:
        m.Result = 1; // Paint covers the whole bar
        return;
    case CM_DIALOGCHAR:
        // A caption's accelerator drops the button's menu down, or clicks it.
        if (Enabled() && Showing() && showCaptions_) {
            for (TToolButton* b : buttons_) {
                if (!b->Visible() || !b->Enabled() || !IsAccel(m.WParam, b->Caption()))
                    continue;
                // A button with a menu item, or a non-drop-down button with a drop-down menu,
                // opens the menu; a drop-down style button is clicked instead.
                if (b->MenuItem() || (b->DropdownMenu() && b->Style() != tbsDropDown))
                    TrackMenu(b);
                else
                    b->Click();
                // The first matching button ends the search.
                m.Result = 1;
                return;
            }
        }
        break;
    default:
        break;
    }
    TCustomControl::Dispatch(m);
}

void TToolBar::Loaded()
{
    TCustomControl::Loaded();
    // Layout was skipped while loading, so it is done once here.
    UpdateButtons();
}

win::SIZE TToolBar::TextSize(const std::string& text)
{
    win::SIZE size { 0, 0 };
    // Measured in a memory DC with the bar's font, not through the bar's own window.
    const win::HDC dc = win::CreateCompatibleDC(win::HDC());
    const win::HGDIOBJ old = win::SelectObject(dc, Font()->Handle());
    win::GetTextExtentPoint32(dc, text, static_cast<int>(text.size()), &size);
    win::SelectObject(dc, old);
    win::DeleteDC(dc);
    return size;
}

int TToolBar::RowHeight()
{
    int h = buttonHeight_;
    const int imageHeight = images_ ? images_->Height() : 0;
    if (showCaptions_) {
        // The height of one character gives the text line height.
        const int textHeight = TextSize("0").cy;
        // E.g. button height 22, images 16 high, text 13: list mode gives max(16,13)+8 = 24;
        // otherwise 16+13+9 = 38.
        h = std::max(h,
            list_ ? std::max(imageHeight, textHeight) + 8 : imageHeight + textHeight + (imageHeight ? 9 : 8));
    } else if (images_) {
        // Without captions an image needs 6 pixels around it, e.g. 16 high gives at least 22.
        h = std::max(h, imageHeight + 6);
    }
    return h;
}

win::SIZE TToolBar::ButtonSize(TToolButton* b)
{
    const int h = RowHeight();
    // A separator keeps its own width but shares the row height.
    if (IsSeparator(b))
        return { b->Width(), h };
    const int imageWidth = images_ ? images_->Width() : 0;
    int w = std::max(buttonWidth_, imageWidth + 7);
    if (showCaptions_) {
        const int textWidth = TextSize(WithoutAmpersands(b->Caption())).cx;
        // E.g. images 16 wide and text 30: list mode needs 16+4+30+14 = 64, otherwise
        // max(30,16)+14 = 44.
        const int needed = list_ ? imageWidth + (imageWidth ? 4 : 0) + textWidth + 14
                                 : std::max(textWidth, imageWidth) + 14;
        // AutoSize fits the caption exactly, even below ButtonWidth; otherwise the wider of the
        // two wins.
        w = b->AutoSize() ? needed : std::max(w, needed);
    }
    // The arrow part is added on top, e.g. a 23-wide button becomes 37.
    if (b->Style() == tbsDropDown)
        w += kDropDownWidth;
    return { w, h };
}

void TToolBar::UpdateButtons()
{
    // Skipped while re-entered, loading or destroying; Loaded runs it again once loading ends.
    if (updating_ || ComponentState().Contains(csLoading) || ComponentState().Contains(csDestroying))
        return;
    updating_ = true;
    {
        // Clears updating_ even if a SetBounds call throws.
        rtl::ScopeExit clearUpdating([&] { updating_ = false; });
        win::RECT r = ClientRect();
        AdjustClientRect(r);
        const int rowHeight = RowHeight();
        int x = r.left + indent_, y = r.top;
        bool rowEmpty = true;
        for (TToolButton* b : buttons_) {
            if (!b->Visible()) {
                // Kept where the next button goes, taking no room: a button dropped there later
                // then goes before the hidden ones, as their order says, and not before a
                // visible button that their old places would point at.
                b->TGraphicControl::SetBounds(x, y, b->Width(), b->Height());
                continue;
            }
            const win::SIZE s = ButtonSize(b);
            // Wraps before a button that would cross the right edge, but never leaves a row empty,
            // so an oversized button still gets a row of its own.
            if (wrapable_ && !rowEmpty && x + s.cx > r.right) {
                x = r.left + indent_;
                y += rowHeight;
            }
            // Placed through the base SetBounds, so the button's own override does not re-lay the
            // bar.
            b->TGraphicControl::SetBounds(x, y, s.cx, s.cy);
            x += s.cx;
            rowEmpty = false;
            // A Wrap button ends its row after itself.
            if (b->Wrap()) {
                x = r.left + indent_;
                y += rowHeight;
                rowEmpty = true;
            }
        }
        if (autoSize_) {
            // Counts the rows used, not a trailing empty row from a final Wrap; an empty bar still
            // gets one row. E.g. rowHeight 22 and two rows used: y ends at top + 22, so rows is
            // 44.
            const int rows = y - r.top + (rowEmpty && y > r.top ? 0 : rowHeight);
            // frame is the part of the height taken by edges and borders.
            const int frame = Height() - (r.bottom - r.top);
            // A bar aligned left or right keeps the height its alignment gives it.
            if (Align() != alLeft && Align() != alRight)
                SetBounds(Left(), Top(), Width(), rows + frame);
        }
    }
    Invalidate();
}

void TToolBar::AlignControls(TControl* control, win::RECT& rect)
{
    TCustomControl::AlignControls(control, rect);
    // Any realignment of the bar re-lays its buttons.
    UpdateButtons();
}

bool TToolBar::CanResize(int& newWidth, int& newHeight)
{
    return TCustomControl::CanResize(newWidth, newHeight);
}

void TToolBar::AdjustClientRect(win::RECT& rect) const
{
    TCustomControl::AdjustClientRect(rect);
    // Each edge style other than esNone takes one pixel on each chosen side, e.g. raised inner and
    // lowered outer with ebTop move the top down by 2.
    const int inner = edgeInner_ == esNone ? 0 : 1, outer = edgeOuter_ == esNone ? 0 : 1;
    const int edge = inner + outer;
    if (edgeBorders_.Contains(ebLeft))
        rect.left += edge;
    if (edgeBorders_.Contains(ebTop))
        rect.top += edge;
    if (edgeBorders_.Contains(ebRight))
        rect.right -= edge;
    if (edgeBorders_.Contains(ebBottom))
        rect.bottom -= edge;
}

void TToolBar::SetHot(TToolButton* button)
{
    // Hot tracking is ignored unless the bar is flat.
    if (!flat_)
        button = nullptr;
    if (hot_.Get() == button)
        return;
    hot_ = button;
    Invalidate();
}

TCustomDrawState TToolBar::ButtonState(const TToolButton* b) const
{
    TCustomDrawState state;
    if (flat_ && hot_.Get() == b)
        state.Include(cdsHot);
    // Selected only while pressed with the pointer still inside.
    if (b->pressed_ && b->mouseInside_)
        state.Include(cdsSelected);
    if (b->down_)
        state.Include(cdsChecked);
    if (!b->Enabled())
        state.Include(cdsDisabled);
    if (b->marked_)
        state.Include(cdsMarked);
    if (b->indeterminate_)
        state.Include(cdsIndeterminate);
    return state;
}

void TToolBar::PaintBackground(win::HDC dc)
{
    win::RECT r = ClientRect();
    if (transparent_ && Parent() && Parent()->HandleAllocated()) {
        // The parent's background shows through, drawn by the parent in our place.
        const int saved = win::SaveDC(dc);
        // Moves the origin so the parent paints as if at the bar's position; SaveDC and RestoreDC
        // undo the move.
        win::OffsetViewportOrgEx(dc, -Left(), -Top(), nullptr);
        Parent()->Perform(win::WM_ERASEBKGND, static_cast<win::WPARAM>(dc.raw()), 0);
        win::RestoreDC(dc, saved);
    } else {
        const win::HBRUSH brush = win::CreateSolidBrush(ColorToRGB(Color()));
        win::FillRect(dc, &r, brush);
        win::DeleteObject(brush);
    }
    win::UINT sides = 0;
    if (edgeBorders_.Contains(ebLeft))
        sides |= win::BF_LEFT;
    if (edgeBorders_.Contains(ebTop))
        sides |= win::BF_TOP;
    if (edgeBorders_.Contains(ebRight))
        sides |= win::BF_RIGHT;
    if (edgeBorders_.Contains(ebBottom))
        sides |= win::BF_BOTTOM;
    // Each edge style maps to its border flag and esNone adds nothing; nothing is drawn when no
    // side is chosen or both styles are esNone.
    const win::UINT edge = (edgeInner_ == esRaised           ? win::BDR_RAISEDINNER
                                   : edgeInner_ == esLowered ? win::BDR_SUNKENINNER
                                                             : 0)
        | (edgeOuter_ == esRaised         ? win::BDR_RAISEDOUTER
                : edgeOuter_ == esLowered ? win::BDR_SUNKENOUTER
                                          : 0);
    if (sides && edge)
        win::DrawEdge(dc, &r, edge, sides);
}

void TToolBar::Paint()
{
    TCanvas* canvas = Canvas();
    const win::HDC dc = canvas->Handle();
    const win::RECT client = ClientRect();
    // Each handler starts from the bar's own font and colour.
    auto prepare = [&] {
        canvas->SetFont(Font());
        canvas->Brush()->SetColor(Color());
    };
    // Any handler may free the bar, so every stage checks the weak link before going on.
    TWeakLink<TToolBar> self(this);
    bool defaultDraw = true;
    if (OnAdvancedCustomDraw) {
        prepare();
        OnAdvancedCustomDraw(this, client, cdPreErase, defaultDraw);
        if (!self)
            return;
    }
    // A cdPreErase handler that sets defaultDraw to false keeps the background from being drawn.
    if (defaultDraw)
        PaintBackground(dc);
    if (OnAdvancedCustomDraw) {
        prepare();
        bool dummy = true;
        OnAdvancedCustomDraw(this, client, cdPostErase, dummy);
        if (!self)
            return;
    }
    // Reset so the erase stage does not decide whether the buttons are drawn.
    defaultDraw = true;
    if (OnCustomDraw) {
        prepare();
        OnCustomDraw(this, client, defaultDraw);
        if (!self)
            return;
    }
    if (OnAdvancedCustomDraw) {
        prepare();
        OnAdvancedCustomDraw(this, client, cdPrePaint, defaultDraw);
        if (!self)
            return;
    }
    // A bar whose handler drew it all gets no default drawing and no further stages.
    if (!defaultDraw)
        return;
    // Iterates a snapshot of weak links, so handlers may change buttons_ or free buttons while the
    // loop runs.
    std::vector<TWeakLink<TToolButton>> buttons(buttons_.begin(), buttons_.end());
    for (auto& link : buttons) {
        TToolButton* b = link.Get();
        if (!b || !b->Visible())
            continue;
        const TCustomDrawState state = ButtonState(b);
        TTBCustomDrawFlags flags;
        bool drawButton = true;
        // Separators get no per-button events.
        if (!IsSeparator(b)) {
            if (OnCustomDrawButton) {
                prepare();
                OnCustomDrawButton(this, b, state, drawButton);
            }
            // The advanced event is skipped if the first one freed the bar or the button.
            if (self && link && OnAdvancedCustomDrawButton) {
                prepare();
                OnAdvancedCustomDrawButton(this, b, state, cdPrePaint, flags, drawButton);
            }
            if (!self)
                return;
            if (!link)
                continue;
        }
        if (drawButton) {
            prepare();
            DrawButton(b, state, flags);
        }
        // The post-paint stage runs even when a handler turned off the default drawing.
        if (!IsSeparator(b) && OnAdvancedCustomDrawButton) {
            prepare();
            bool dummy = true;
            OnAdvancedCustomDrawButton(this, b, state, cdPostPaint, flags, dummy);
            if (!self)
                return;
        }
    }
    if (OnAdvancedCustomDraw) {
        prepare();
        bool dummy = true;
        OnAdvancedCustomDraw(this, client, cdPostPaint, dummy);
    }
}

void TToolBar::DrawButton(TToolButton* b, TCustomDrawState state, TTBCustomDrawFlags flags)
{
    TCanvas* canvas = Canvas();
    const win::HDC dc = canvas->Handle();
    const win::RECT r = b->BoundsRect();
    if (IsSeparator(b)) {
        // Flat bars (and dividers) show an etched line in the middle of the gap.
        if (flat_ || b->Style() == tbsDivider) {
            // A two-pixel etched line centred in the gap and inset 2 from top and bottom; e.g. a
            // separator spanning 100 to 108 draws at 103.
            const int x = (r.left + r.right) / 2 - 1;
            win::RECT line { x, r.top + 2, x + 2, r.bottom - 2 };
            win::DrawEdge(dc, &line, win::EDGE_ETCHED, win::BF_LEFT);
        }
        return;
    }
    const bool hot = state.Contains(cdsHot), pressed = state.Contains(cdsSelected),
               checked = state.Contains(cdsChecked), disabled = state.Contains(cdsDisabled);
    const bool dropDown = b->Style() == tbsDropDown;
    win::RECT face = r;
    // The arrow part takes the right kDropDownWidth pixels and the face the rest.
    if (dropDown)
        face.right -= kDropDownWidth;
    const win::RECT arrow { face.right, r.top, r.right, r.bottom };
    const bool sunk = pressed || checked;

    // Marked fills the face with the highlight colour unless tbNoMark is set; otherwise a checked
    // button that is neither hot nor pressed gets the dither inside its edge.
    if (state.Contains(cdsMarked) && !flags.Contains(tbNoMark)) {
        win::FillRect(dc, &face, win::GetSysColorBrush(win::COLOR_HIGHLIGHT));
    } else if (checked && !hot && !pressed) {
        win::RECT inside { face.left + 1, face.top + 1, face.right - 1, face.bottom - 1 };
        FillDither(dc, inside);
    }
    if (!flags.Contains(tbNoEdges)) {
        auto edge = [&](win::RECT box) {
            // Flat bars draw an edge only when sunk or hot; other bars always draw a raised or
            // sunken edge.
            if (flat_) {
                if (sunk)
                    win::DrawEdge(dc, &box, win::BDR_SUNKENOUTER, win::BF_RECT);
                else if (hot || (flags.Contains(tbHiliteHotTrack) && hot))
                    win::DrawEdge(dc, &box, win::BDR_RAISEDINNER, win::BF_RECT);
            } else {
                win::DrawEdge(dc, &box, sunk ? win::EDGE_SUNKEN : win::EDGE_RAISED, win::BF_RECT);
            }
        };
        edge(face);
        if (dropDown) {
            // On a hot flat button the arrow gets its own raised edge; a sunk or non-flat one gets
            // the same edge as the face.
            if (flat_ && hot && !sunk)
                win::DrawEdge(dc, const_cast<win::RECT*>(&arrow), win::BDR_RAISEDINNER, win::BF_RECT);
            else if (!flat_ || sunk)
                edge(arrow);
        }
    }
    // Sunk content moves by one pixel unless tbNoOffset is set.
    const int shift = sunk && !flags.Contains(tbNoOffset) ? 1 : 0;

    // The image: centred at the top, or at the left of a list button.
    TCustomImageList* images = images_;
    // Disabled images take precedence over hot ones when both apply.
    if (hot && hotImages_)
        images = hotImages_;
    if (disabled && disabledImages_)
        images = disabledImages_;
    const bool hasImage = images && b->ImageIndex() >= 0 && b->ImageIndex() < images->Count();
    // Sizes come from the normal list, whichever list draws.
    const int imageWidth = images_ ? images_->Width() : 0, imageHeight = images_ ? images_->Height() : 0;
    win::RECT text = face;
    if (hasImage) {
        int x, y;
        if (list_) {
            x = face.left + 4;
            y = face.top + (face.bottom - face.top - imageHeight) / 2;
        } else {
            // E.g. a face 37 wide with 16-pixel images gives x = left + 10 and y = top + 3.
            x = face.left + (face.right - face.left - imageWidth) / 2;
            y = face.top + 3;
        }
        // The last argument is false only for a disabled button drawn from a list other than the
        // disabled one.
        images->Draw(canvas, x + shift, y + shift, b->ImageIndex(), !disabled || images == disabledImages_);
    }
    // Text space skips the image area even on buttons without an image, so captions line up across
    // the bar.
    if (images_) {
        if (list_)
            text.left += 4 + imageWidth + 4;
        else
            text.top += 3 + imageHeight;
    }
    if (showCaptions_ && !b->Caption().empty()) {
        Offset(text, shift, shift);
        canvas->Brush()->SetStyle(bsClear);
        const win::UINT format
            = win::DT_SINGLELINE | win::DT_VCENTER | (list_ && images_ ? win::DT_LEFT : win::DT_CENTER);
        win::SetBkMode(dc, win::TRANSPARENT);
        const win::HGDIOBJ oldFont = win::SelectObject(dc, canvas->Font()->Handle());
        // Disabled text is drawn twice: a highlight copy one pixel down and right, then the
        // shadow-coloured text over it.
        if (disabled) {
            win::RECT light = text;
            Offset(light, 1, 1);
            win::SetTextColor(dc, win::GetSysColor(win::COLOR_BTNHIGHLIGHT));
            win::DrawText(dc, b->Caption(), -1, &light, format);
            win::SetTextColor(dc, win::GetSysColor(win::COLOR_BTNSHADOW));
        } else {
            win::SetTextColor(dc, ColorToRGB(canvas->Font()->Color()));
        }
        win::DrawText(dc, b->Caption(), -1, &text, format);
        win::SelectObject(dc, oldFont);
    }
    if (dropDown) {
        // A small black triangle pointing down in the middle of the arrow part.
        const int cx = (arrow.left + arrow.right) / 2 + shift, cy = (arrow.top + arrow.bottom) / 2 + shift;
        const win::COLORREF ink = win::GetSysColor(disabled ? win::COLOR_GRAYTEXT : win::COLOR_BTNTEXT);
        // Rows of 5, 3 and 1 pixels form the triangle, e.g. centre 30,11 fills 28 to 32 on row 10,
        // 29 to 31 on row 11 and 30 on row 12.
        for (int row = 0; row < 3; ++row)
            for (int x = cx - 2 + row; x <= cx + 2 - row; ++x)
                win::SetPixelV(dc, x, cy - 1 + row, ink);
    }
}

} // namespace vcl
