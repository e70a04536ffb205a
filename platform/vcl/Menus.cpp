/*
 * Implements menus on top of native menu handles. A TMenu owns a root TMenuItem whose children
 * form the tree. Each item builds its native sub-menu on first use in Handle and rebuilds it, with
 * automatic mnemonics, when a change reaches MenuChanged, which also tells the owning TMenu.
 * Native notifications come back through TMenu::DispatchMessage, which finds the item by its
 * process-wide command id or by its sub-menu handle and clicks, measures or draws it. Popup menus
 * sit in a shared list and are tracked with a hidden window that forwards their messages to each
 * popup in turn.
 */
#include "platform/vcl/Menus.h"

#include "platform/gdi/Bitmap.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/Draw.h"
#include "platform/gdi/DrawText.h"
#include "platform/gdi/Edge.h"
#include "platform/gdi/Font.h"
#include "platform/gdi/GdiObject.h"
#include "platform/rtl/Exceptions.h"
#include "platform/vcl/Action.h"
#include "platform/vcl/Canvas.h"
#include "platform/classes/ClassFactory.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/vcl/Control.h"
#include "platform/stdwin/ControlMessages.h"
#include "platform/vcl/Form.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/ImageList.h"
#include "platform/classes/WeakLink.h"
#include "platform/vcl/WinControl.h"
#include "platform/win/DefWindowProc.h"
#include "platform/win/Input.h"
#include "platform/win/MenuTracking.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/Menus.h"
#include "platform/win/OwnerDraw.h"
#include "platform/base/SysColors.h"
#include "platform/base/SystemMetrics.h"
#include "platform/base/SystemParameters.h"
#include "platform/base/VirtualKeys.h"
#include "platform/win/Window.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <set>

namespace vcl {

VCL_IMPLEMENT_CLASS(TMenuItem)
VCL_IMPLEMENT_CLASS(TMenu)
VCL_IMPLEMENT_CLASS(TMainMenu)
VCL_IMPLEMENT_CLASS(TPopupMenu)

namespace {

// Command ids are unique in the process, below the system menu's SC_ range.
struct CommandPool {
    // Ids handed out and not yet released; next is where the round-robin search resumes.
    std::set<win::UINT> used;
    win::UINT next = 1;
};

CommandPool& Commands()
{
    // A function-local static, created on first use and shared by all menu items.
    static CommandPool pool;
    return pool;
}

// Searches round-robin from next, wrapping from 0xEFFF back to 1, so ids stay in 1..0xEFFF and a
// released id comes back only when the cursor reaches it again. After 0xEFFF tries without a free
// id it throws EOutOfResources.
win::UINT NewCommand()
{
    CommandPool& p = Commands();
    for (win::UINT tries = 0; tries < 0xEFFF; ++tries) {
        const win::UINT id = p.next;
        p.next = p.next >= 0xEFFF ? 1 : p.next + 1;
        if (p.used.insert(id).second)
            return id;
    }
    throw rtl::EOutOfResources("Too many menu items");
}

void ReleaseCommand(win::UINT id)
{
    Commands().used.erase(id);
}

// "&&" becomes one '&' and "&x" becomes "x"; a lone '&' at the end is dropped. Example: "Save &&
// &Exit" gives "Save & Exit".
std::string StripHotkey(std::string_view caption)
{
    std::string out;
    for (size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] == '&') {
            if (i + 1 < caption.size() && caption[i + 1] == '&')
                out += '&';
            ++i;
            if (i < caption.size() && caption[i] != '&')
                out += caption[i];
            continue;
        }
        out += caption[i];
    }
    return out;
}

// Answers the upper-cased character after the first single '&', skipping "&&" pairs, or 0 when
// there is none, a trailing '&' included. Example: "Save && &exit" gives 'E'.
char HotkeyOf(std::string_view caption)
{
    for (size_t i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != '&')
            continue;
        if (caption[i + 1] == '&') {
            ++i;
            continue;
        }
        return static_cast<char>(std::toupper(static_cast<unsigned char>(caption[i + 1])));
    }
    return 0;
}

// The popup menus alive on this thread, and the hidden window that owns what they show.
std::vector<TPopupMenu*>& PopupList()
{
    static std::vector<TPopupMenu*> list;
    return list;
}

constexpr const char* kPopupListClass = "TPopupListWindow";

// The four menu messages go to each popup until one claims them. Anything unclaimed, and every
// other message, goes to DefWindowProc.
win::LRESULT PopupListProc(win::HWND hwnd, win::UINT message, win::WPARAM wParam, win::LPARAM lParam)
{
    switch (message) {
    case win::WM_COMMAND:
    case win::WM_INITMENUPOPUP:
    case win::WM_MEASUREITEM:
    case win::WM_DRAWITEM: {
        TMessage m { message, wParam, lParam, 0 };
        // Copied: a handler may free a menu.
        const std::vector<TPopupMenu*> menus = PopupList();
        // Each menu is looked up again in the live list before use, so one freed by an earlier
        // handler in this loop is skipped.
        for (TPopupMenu* menu : menus)
            if (std::find(PopupList().begin(), PopupList().end(), menu) != PopupList().end()
                && menu->DispatchMessage(m))
                return m.Result;
        break;
    }
    default:
        break;
    }
    return win::DefWindowProc(hwnd, message, wParam, lParam);
}

// Created on first use and again if the window has been destroyed; the class is registered only
// when it is not yet known.
win::HWND PopupListWindow()
{
    static win::HWND window;
    if (win::IsWindow(window))
        return window;
    win::WNDCLASS wc;
    if (!win::GetClassInfo(win::HINSTANCE(), kPopupListClass, &wc)) {
        wc.lpfnWndProc = &PopupListProc;
        wc.lpszClassName = kPopupListClass;
        win::RegisterClass(&wc);
    }
    // A zero-sized tool window created without WS_VISIBLE; it owns the tracked menus and receives
    // their messages.
    window = win::CreateWindowEx(win::WS_EX_TOOLWINDOW, kPopupListClass, "", win::WS_POPUP, 0, 0, 0, 0,
        win::HWND(), win::HMENU(), win::HINSTANCE(), nullptr);
    return window;
}

// The font menus are drawn in.
void SetMenuFont(TCanvas* canvas, bool bold)
{
    // The system's menu font is read on each call, so a changed setting shows at the next measure
    // or draw; bold is for the default entry.
    win::NONCLIENTMETRICS ncm;
    win::SystemParametersInfo(win::SPI_GETNONCLIENTMETRICS, sizeof ncm, &ncm, 0);
    const win::LOGFONT& lf = ncm.lfMenuFont;
    // lfFaceName need not end within its array, hence the bounded length.
    canvas->Font()->SetName(std::string(lf.lfFaceName, strnlen(lf.lfFaceName, sizeof lf.lfFaceName)));
    canvas->Font()->SetHeight(lf.lfHeight);
    TFontStyles style;
    if (bold)
        style.Include(fsBold);
    canvas->Font()->SetStyle(style);
}

// A black-on-white glyph of DrawFrameControl laid on the canvas in one colour.
void MenuGlyph(win::HDC dc, const win::RECT& where, win::UINT state, win::COLORREF colour)
{
    // DrawFrameControl draws the check or bullet in black on a white memory bitmap. Each black
    // pixel is then set on the target in the given colour, so the mark can take any text colour
    // over any background. This works pixel by pixel, which suits small marks such as the 13 by 13
    // one.
    const int w = where.right - where.left, h = where.bottom - where.top;
    win::HDC mem = win::CreateCompatibleDC(dc);
    win::HBITMAP bmp = win::CreateCompatibleBitmap(dc, w, h);
    win::HGDIOBJ old = win::SelectObject(mem, bmp);
    win::RECT r { 0, 0, w, h };
    win::DrawFrameControl(mem, &r, win::DFC_MENU, state);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if ((win::GetPixel(mem, x, y) & 0xFFFFFF) == 0)
                win::SetPixelV(dc, where.left + x, where.top + y, colour);
    win::SelectObject(mem, old);
    win::DeleteObject(bmp);
    win::DeleteDC(mem);
}

// Lends a DC to a TCanvas for one scope and detaches it in the destructor, so the canvas lets go
// before the DC is deleted or handed back.
class TMenuCanvas {
public:
    explicit TMenuCanvas(win::HDC dc) { canvas_.SetHandle(dc); }
    ~TMenuCanvas() { canvas_.SetHandle(win::HDC()); }
    TCanvas* operator->() { return &canvas_; }
    TCanvas* get() { return &canvas_; }

private:
    TCanvas canvas_;
};

} // namespace

// Thrown for bad indexes and for insertions that would break the item tree.
class EMenuError : public rtl::Exception {
public:
    using Exception::Exception;
};

// The link between a menu item and its action.
class TMenuActionLink : public TActionLink {
public:
    explicit TMenuActionLink(TMenuItem* client)
        : TActionLink(client)
        , client_(client)
    {
    }
    void SetCaption(const std::string& value) override { client_->SetCaption(value); }
    void SetChecked(bool value) override { client_->SetChecked(value); }
    void SetEnabled(bool value) override { client_->SetEnabled(value); }
    void SetHelpContext(int value) override { client_->SetHelpContext(value); }
    void SetHint(const std::string& value) override { client_->SetHint(value); }
    void SetImageIndex(int value) override { client_->SetImageIndex(value); }
    void SetShortCut(rtl::TShortCut value) override { client_->SetShortCut(value); }
    void SetVisible(bool value) override { client_->SetVisible(value); }

private:
    TMenuItem* client_;
};

// ---- TMenuItem

TMenuItem::TMenuItem(TComponent* owner)
    : TComponent(owner)
    , command_(NewCommand())
{
}

TMenuItem::~TMenuItem()
{
    // The link goes first so the action no longer reaches this item. Each child's destructor
    // removes it from items_ through Remove, which ends the loop. The command id goes back to the
    // pool last.
    actionLink_.reset();
    while (!items_.empty())
        Free(items_.back());
    if (parent_)
        parent_->Remove(this);
    if (handle_)
        win::DestroyMenu(handle_);
    ReleaseCommand(command_);
}

void TMenuItem::Publish(TPublisher<TMenuItem>& p)
{
    p.Property("Action", &TMenuItem::Action, &TMenuItem::SetAction);
    p.Property("AutoCheck", &TMenuItem::AutoCheck, &TMenuItem::SetAutoCheck).Default(false);
    p.Property("AutoHotkeys", &TMenuItem::AutoHotkeys, &TMenuItem::SetAutoHotkeys).Default(maParent);
    p.Property("Caption", &TMenuItem::Caption, &TMenuItem::SetCaption);
    p.Property("Checked", &TMenuItem::Checked, &TMenuItem::SetChecked).Default(false);
    p.Property("Default", &TMenuItem::Default, &TMenuItem::SetDefault).Default(false);
    p.Property("Enabled", &TMenuItem::Enabled, &TMenuItem::SetEnabled).Default(true);
    p.Property("GroupIndex", &TMenuItem::GroupIndex, &TMenuItem::SetGroupIndex).Default(uint8_t { 0 });
    p.Property("HelpContext", &TMenuItem::HelpContext, &TMenuItem::SetHelpContext).Default(0);
    p.Property("Hint", &TMenuItem::Hint, &TMenuItem::SetHint);
    p.Property("ImageIndex", &TMenuItem::ImageIndex, &TMenuItem::SetImageIndex).Default(-1);
    p.Property("RadioItem", &TMenuItem::RadioItem, &TMenuItem::SetRadioItem).Default(false);
    p.Property("ShortCut", &TMenuItem::ShortCut, &TMenuItem::SetShortCut).Default(rtl::TShortCut { 0 });
    p.Property("Visible", &TMenuItem::Visible, &TMenuItem::SetVisible).Default(true);
    p.Event("OnAdvancedDrawItem", &TMenuItem::OnAdvancedDrawItem, &TMenuItem::SetOnAdvancedDrawItem);
    p.Event("OnClick", &TMenuItem::OnClick, &TMenuItem::SetOnClick);
    p.Event("OnDrawItem", &TMenuItem::OnDrawItem, &TMenuItem::SetOnDrawItem);
    p.Event("OnMeasureItem", &TMenuItem::OnMeasureItem, &TMenuItem::SetOnMeasureItem);
}

void TMenuItem::SetCaption(const std::string& caption)
{
    if (caption_ == caption)
        return;
    caption_ = caption;
    // Each visible property change goes through MenuChanged(true), rebuilding the native menus
    // that show this item.
    MenuChanged(true);
}

void TMenuItem::SetShortCut(rtl::TShortCut shortCut)
{
    if (shortCut_ == shortCut)
        return;
    shortCut_ = shortCut;
    MenuChanged(true);
}

void TMenuItem::TurnSiblingsOff()
{
    // The other checked radio items of the same group under the same parent are unchecked
    // directly. The caller's MenuChanged then rebuilds the parent's menu, which shows them all.
    if (!parent_)
        return;
    for (TMenuItem* sibling : parent_->items_)
        if (sibling != this && sibling->radioItem_ && sibling->groupIndex_ == groupIndex_
            && sibling->checked_) {
            sibling->checked_ = false;
        }
}

void TMenuItem::SetChecked(bool checked)
{
    if (checked_ == checked)
        return;
    checked_ = checked;
    // Checking a radio item unchecks its group; unchecking leaves the others alone, so a group may
    // end with none checked.
    if (checked && radioItem_)
        TurnSiblingsOff();
    MenuChanged(true);
}

void TMenuItem::SetRadioItem(bool value)
{
    if (radioItem_ == value)
        return;
    radioItem_ = value;
    if (checked_ && radioItem_)
        TurnSiblingsOff();
    MenuChanged(true);
}

void TMenuItem::SetGroupIndex(uint8_t value)
{
    if (groupIndex_ == value)
        return;
    groupIndex_ = value;
    // Moving a checked radio item into a group unchecks that group's other checked members.
    if (checked_ && radioItem_)
        TurnSiblingsOff();
    MenuChanged(true);
}

void TMenuItem::SetDefault(bool value)
{
    if (default_ == value)
        return;
    // One default entry per sub-menu.
    if (value && parent_)
        for (TMenuItem* sibling : parent_->items_)
            if (sibling != this)
                sibling->default_ = false;
    default_ = value;
    MenuChanged(true);
}

void TMenuItem::SetEnabled(bool value)
{
    if (enabled_ == value)
        return;
    enabled_ = value;
    MenuChanged(true);
}

void TMenuItem::SetVisible(bool value)
{
    if (visible_ == value)
        return;
    visible_ = value;
    MenuChanged(true);
}

void TMenuItem::SetImageIndex(int value)
{
    if (imageIndex_ == value)
        return;
    imageIndex_ = value;
    MenuChanged(true);
}

void TMenuItem::SetAutoHotkeys(TMenuAutoFlag value)
{
    if (autoHotkeys_ == value)
        return;
    autoHotkeys_ = value;
    MenuChanged(true);
}

void TMenuItem::SetAction(TComponent* action)
{
    if (action_ == action)
        return;
    if (action_)
        action_->RemoveFreeNotification(this);
    actionLink_.reset();
    action_ = action;
    // Anything that is not a TBasicAction clears the action, null included. Otherwise the link is
    // built anew and the item takes the action's values at once.
    auto* basic = dynamic_cast<TBasicAction*>(action);
    if (!basic) {
        action_ = nullptr;
        return;
    }
    action->FreeNotification(this);
    actionLink_ = std::make_unique<TMenuActionLink>(this);
    actionLink_->SetAction(basic);
    actionLink_->OnChange = [this](rtl::TObject* sender) { ActionChange(sender, false); };
    // While loading, only properties still at their defaults follow the action, so values streamed
    // for the item win.
    ActionChange(action, ComponentState().Contains(csLoading));
}

void TMenuItem::ActionChange(rtl::TObject* sender, bool checkDefaults)
{
    auto* action = dynamic_cast<TCustomAction*>(sender);
    if (!action)
        return;
    // With checkDefaults, each property is copied only while the item holds its default: empty
    // caption, unchecked, enabled, help context 0, no hint, image -1, no shortcut, visible.
    // Without it every property follows the action. A sender that is not a TCustomAction changes
    // nothing.
    if (!checkDefaults || caption_.empty())
        SetCaption(action->Caption());
    if (!checkDefaults || !checked_)
        SetChecked(action->Checked());
    if (!checkDefaults || enabled_)
        SetEnabled(action->Enabled());
    if (!checkDefaults || helpContext_ == 0)
        SetHelpContext(action->HelpContext());
    if (!checkDefaults || hint_.empty())
        SetHint(action->Hint());
    if (!checkDefaults || imageIndex_ == -1)
        SetImageIndex(action->ImageIndex());
    if (!checkDefaults || shortCut_ == 0)
        SetShortCut(action->ShortCut());
    if (!checkDefaults || visible_)
        SetVisible(action->Visible());
}

void TMenuItem::Notification(TComponent* component, TOperation operation)
{
    TComponent::Notification(component, operation);
    // A freed action drops the link so no later call reaches it.
    if (operation == opRemove && component == action_) {
        actionLink_.reset();
        action_ = nullptr;
    }
}

void TMenuItem::SetOnDrawItem(TMenuDrawItemEvent handler)
{
    onDrawItem_ = std::move(handler);
    MenuChanged(true);
}

void TMenuItem::SetOnAdvancedDrawItem(TAdvancedMenuDrawItemEvent handler)
{
    onAdvancedDrawItem_ = std::move(handler);
    MenuChanged(true);
}

void TMenuItem::SetOnMeasureItem(TMenuMeasureItemEvent handler)
{
    onMeasureItem_ = std::move(handler);
    MenuChanged(true);
}

TMenuItem* TMenuItem::Items(int index) const
{
    if (index < 0 || index >= Count())
        throw EMenuError("Menu index out of range");
    return items_[static_cast<size_t>(index)];
}

void TMenuItem::Add(TMenuItem* item)
{
    Insert(Count(), item);
}

void TMenuItem::Insert(int index, TMenuItem* item)
{
    // A null item is ignored. An item that already has a parent is refused, as is this item or any
    // of its ancestors, so the tree has no cycles.
    if (!item)
        return;
    if (item->parent_)
        throw EMenuError("Menu inserted twice");
    for (const TMenuItem* p = this; p; p = p->parent_)
        if (p == item)
            throw EMenuError("Menu inserted into itself");
    // The index is clamped: Insert(99, x) into three items appends at 3.
    index = std::clamp(index, 0, Count());
    items_.insert(items_.begin() + index, item);
    item->parent_ = this;
    // An inserted checked radio item wins over its new group.
    if (item->checked_ && item->radioItem_)
        item->TurnSiblingsOff();
    MenuChanged(true);
}

void TMenuItem::Remove(TMenuItem* item)
{
    auto it = std::find(items_.begin(), items_.end(), item);
    if (it == items_.end())
        throw EMenuError("Sub-menu is not in menu");
    items_.erase(it);
    item->parent_ = nullptr;
    // Its sub-menu handle (if any) stays with it; the native entry goes.
    if (handle_ && !(ComponentState().Contains(csDestroying)))
        RebuildHandle();
    if (!ComponentState().Contains(csDestroying))
        MenuChanged(true);
}

void TMenuItem::Delete(int index)
{
    Free(Items(index));
}

void TMenuItem::Clear()
{
    while (!items_.empty())
        Free(items_.back());
}

int TMenuItem::IndexOf(const TMenuItem* item) const
{
    auto it = std::find(items_.begin(), items_.end(), item);
    return it == items_.end() ? -1 : static_cast<int>(it - items_.begin());
}

TMenuItem* TMenuItem::Find(std::string_view caption) const
{
    // Captions are compared with hotkey markers removed and without regard to ASCII case, so
    // "&Open" matches "open". Only direct children are searched, and the first match wins.
    const std::string wanted = StripHotkey(caption);
    for (TMenuItem* item : items_) {
        const std::string have = StripHotkey(item->caption_);
        if (have.size() == wanted.size()
            && std::equal(have.begin(), have.end(), wanted.begin(), [](char a, char b) {
                   return std::tolower(static_cast<unsigned char>(a))
                       == std::tolower(static_cast<unsigned char>(b));
               }))
            return item;
    }
    return nullptr;
}

int TMenuItem::MenuIndex() const
{
    return parent_ ? parent_->IndexOf(this) : -1;
}

void TMenuItem::SetMenuIndex(int index)
{
    if (!parent_)
        return;
    TMenuItem* parent = parent_;
    const int count = parent->Count();
    // Clamped into 0..Count-1 of the parent, so SetMenuIndex(-5) moves the item to the front.
    index = std::clamp(index, 0, count - 1);
    if (index == MenuIndex())
        return;
    auto& v = parent->items_;
    // The current position is removed before inserting at the clamped index.
    v.erase(v.begin() + MenuIndex());
    v.insert(v.begin() + index, this);
    parent->MenuChanged(true);
}

TMenu* TMenuItem::GetParentMenu() const
{
    // Only the root item carries menu_, so the walk to the top answers the owning menu, or null
    // for an item in no menu.
    const TMenuItem* item = this;
    while (item->parent_)
        item = item->parent_;
    return item->menu_;
}

TComponent* TMenuItem::GetParentComponent() const
{
    // Items directly under a menu's root answer the menu itself rather than the root item.
    if (parent_ && parent_->menu_)
        return parent_->menu_;
    return parent_;
}

void TMenuItem::SetParentComponent(TComponent* parent)
{
    // Detaches from the current parent first; a parent that is neither a menu nor an item leaves
    // the item detached.
    if (parent_)
        parent_->Remove(this);
    if (auto* menu = dynamic_cast<TMenu*>(parent))
        menu->Items()->Add(this);
    else if (auto* item = dynamic_cast<TMenuItem*>(parent))
        item->Add(this);
}

void TMenuItem::GetChildren(const TGetChildProc& proc, TComponent*)
{
    for (TMenuItem* item : items_)
        proc(item);
}

void TMenuItem::SetChildOrder(TComponent* child, int order)
{
    if (auto* item = dynamic_cast<TMenuItem*>(child); item && item->parent_ == this)
        item->SetMenuIndex(order);
}

void TMenuItem::Loaded()
{
    TComponent::Loaded();
    // A handle built while loading is rebuilt once loading ends, so it shows the loaded children
    // and captions.
    if (handle_)
        RebuildHandle();
}

bool TMenuItem::EffectiveAutoHotkeys() const
{
    // Walks up until an item says automatic or manual; maParent defers upward, and at the root the
    // menu's own setting decides. An item in no menu answers false.
    for (const TMenuItem* item = this; item; item = item->parent_) {
        if (item->autoHotkeys_ == maAutomatic)
            return true;
        if (item->autoHotkeys_ == maManual)
            return false;
        if (item->menu_)
            return item->menu_->AutoHotkeys() == maAutomatic;
    }
    return false;
}

std::string TMenuItem::DisplayCaption() const
{
    // shownCaption_ holds the caption with a mnemonic added by the parent's rebuild; it is empty
    // when none was added.
    return shownCaption_.empty() ? caption_ : shownCaption_;
}

bool TMenuItem::IsOwnerDrawn() const
{
    const TMenu* menu = GetParentMenu();
    if (menu && menu->OwnerDraw())
        return true;
    // Besides the menu's OwnerDraw, an item is owner-drawn when its image index is in range of the
    // menu's image list.
    return menu && menu->Images() && imageIndex_ >= 0 && imageIndex_ < menu->Images()->Count();
}

void TMenuItem::AppendTo(win::HMENU menu)
{
    win::MENUITEMINFO mii;
    mii.cbSize = win::kMenuItemInfoSize;
    mii.fMask = win::MIIM_FTYPE | win::MIIM_STATE | win::MIIM_ID | win::MIIM_SUBMENU | win::MIIM_STRING;
    mii.fType = IsLine() ? win::MFT_SEPARATOR : win::MFT_STRING;
    if (radioItem_)
        mii.fType |= win::MFT_RADIOCHECK;
    // Separators of an owner-drawn menu are drawn by it too (images alone do not make a line so).
    if (IsLine() ? GetParentMenu() && GetParentMenu()->OwnerDraw() : IsOwnerDrawn())
        mii.fType |= win::MFT_OWNERDRAW;
    mii.fState = (checked_ ? win::MFS_CHECKED : 0u) | (enabled_ ? 0u : win::MFS_GRAYED)
        | (default_ ? win::MFS_DEFAULT : 0u);
    mii.wID = command_;
    // An item with children hands over its own sub-menu handle, creating it if needed.
    mii.hSubMenu = items_.empty() ? win::HMENU() : Handle();
    std::string text = DisplayCaption();
    if (shortCut_)
        text += "\t" + rtl::ShortCutToText(shortCut_);
    // text must live until InsertMenuItem returns, which reads dwTypeData during the call.
    mii.dwTypeData = text.data();
    // Appended at the end, so entries come out in the order AppendTo is called.
    win::InsertMenuItem(menu, static_cast<win::UINT>(win::GetMenuItemCount(menu)), win::TRUE, &mii);
}

win::HMENU TMenuItem::Handle()
{
    if (!handle_) {
        // Only the root item has menu_, so only a main menu's root gets a menu bar; every other
        // item gets a popup menu. The first call also fills it.
        const bool bar = menu_ && menu_->IsMainMenu();
        handle_ = bar ? win::CreateMenu() : win::CreatePopupMenu();
        RebuildHandle();
    }
    return handle_;
}

void TMenuItem::RebuildHandle()
{
    if (!handle_)
        return;
    // RemoveMenu rather than DeleteMenu, so the children's sub-menu handles survive the rebuild
    // and AppendTo puts them back.
    while (win::GetMenuItemCount(handle_) > 0)
        win::RemoveMenu(handle_, 0, win::MF_BYPOSITION);
    // Automatic mnemonics: each visible entry without one gets the first free letter of its
    // caption, so that every entry can be reached from the keyboard.
    std::set<char> taken;
    // Letters claimed by explicit '&' markers are taken first, whether or not their items are
    // visible.
    for (TMenuItem* item : items_)
        if (char c = HotkeyOf(item->caption_))
            taken.insert(c);
    for (TMenuItem* item : items_) {
        item->shownCaption_.clear();
        if (!item->visible_ || item->IsLine() || HotkeyOf(item->caption_) || !item->EffectiveAutoHotkeys())
            continue;
        // Example: siblings "&File" and "Format" give Format "F&ormat", since F is taken. A
        // caption with no free letter or digit gets no mnemonic.
        for (size_t i = 0; i < item->caption_.size(); ++i) {
            const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(item->caption_[i])));
            if (std::isalnum(static_cast<unsigned char>(c)) && !taken.count(c)) {
                taken.insert(c);
                item->shownCaption_ = item->caption_.substr(0, i) + "&" + item->caption_.substr(i);
                break;
            }
        }
    }
    // Hidden items are left out of the native menu but keep their place in items_.
    for (TMenuItem* item : items_)
        if (item->visible_)
            item->AppendTo(handle_);
}

void TMenuItem::MenuChanged(bool rebuild)
{
    if (ComponentState().Contains(csDestroying))
        return;
    TMenuItem* source = this;
    // The parent's menu shows this item's entry and this item's own sub-menu shows its children,
    // so both are rebuilt before the owning menu hears of it.
    if (parent_ && parent_->handle_ && rebuild)
        parent_->RebuildHandle();
    if (handle_ && rebuild)
        RebuildHandle();
    if (TMenu* menu = GetParentMenu(); menu && !menu->ComponentState().Contains(csDestroying))
        menu->MenuChanged(this, source, rebuild);
}

void TMenuItem::Click()
{
    // Disabled items ignore clicks. AutoCheck toggles only without an action, whose link sets
    // Checked itself. OnClick takes precedence over the action's Execute.
    if (!enabled_)
        return;
    if (autoCheck_ && !actionLink_)
        SetChecked(!checked_);
    if (TNotifyEvent handler = onClick_)
        handler(this);
    else if (actionLink_)
        actionLink_->Execute(this);
}

void TMenuItem::MeasureItem(TCanvas* canvas, int& width, int& height)
{
    // Separators are 10 by 9 before the handler. Example: a caption 40 pixels wide with a shortcut
    // 30 pixels wide gives 40 + 32 + 8 + 30 + 16 = 126. The height is at least the menu-size
    // metric and at least the image height + 3.
    if (IsLine()) {
        width = 10;
        height = 9;
    } else {
        const std::string text = StripHotkey(caption_);
        width = canvas->TextWidth(text) + 2 * 16 + 8;
        if (shortCut_)
            width += canvas->TextWidth(rtl::ShortCutToText(shortCut_)) + 16;
        height = std::max(canvas->TextHeight("W") + 4, win::GetSystemMetrics(win::SM_CYMENUSIZE));
        if (const TMenu* menu = GetParentMenu(); menu && menu->Images())
            height = std::max(height, menu->Images()->Height() + 3);
    }
    // OnMeasureItem sees the computed sizes last and may change both.
    if (TMenuMeasureItemEvent handler = onMeasureItem_)
        handler(this, canvas, width, height);
}

void TMenuItem::DrawItem(TCanvas* canvas, win::RECT rect, bool selected)
{
    // The state built here has no odGrayed or odFocus, and the default look is drawn directly,
    // without the item's draw handlers.
    TOwnerDrawState state;
    if (selected)
        state.Include(odSelected);
    if (!enabled_)
        state.Include(odDisabled);
    if (checked_)
        state.Include(odChecked);
    if (default_)
        state.Include(odDefault);
    DrawDefault(canvas, rect, state, false);
}

void TMenuItem::AdvancedDrawItem(TCanvas* canvas, win::RECT rect, TOwnerDrawState state, bool topLevel)
{
    // OnAdvancedDrawItem wins over OnDrawItem, which learns only whether the entry is selected;
    // with neither, the default look is drawn.
    if (TAdvancedMenuDrawItemEvent handler = onAdvancedDrawItem_) {
        handler(this, canvas, rect, state);
        return;
    }
    if (TMenuDrawItemEvent handler = onDrawItem_) {
        handler(this, canvas, rect, state.Contains(odSelected));
        return;
    }
    DrawDefault(canvas, rect, state, topLevel);
}

// The classic look drawn by the framework itself, so that images can stand beside captions.
void TMenuItem::DrawDefault(TCanvas* canvas, win::RECT rect, TOwnerDrawState state, bool topLevel)
{
    const bool selected = state.Contains(odSelected);
    const bool disabled = state.Contains(odDisabled) || state.Contains(odGrayed) || !enabled_;
    // Top-level bar entries get no highlight colour.
    canvas->Brush()->SetColor(selected && !topLevel ? clHighlight : clMenu);
    canvas->FillRect(rect);
    if (IsLine()) {
        // A separator is an etched 2-pixel line across the middle, inset one pixel at each side.
        win::RECT line { rect.left + 1, (rect.top + rect.bottom) / 2 - 1, rect.right - 1, 0 };
        line.bottom = line.top + 2;
        win::DrawEdge(canvas->Handle(), &line, win::EDGE_ETCHED, win::BF_TOP);
        return;
    }
    const TMenu* menu = GetParentMenu();
    TCustomImageList* images = menu ? menu->Images() : nullptr;
    int left = rect.left + 2;
    if (!topLevel) {
        // Drop-down entries reserve a column the width of the images (at least 16) plus 6, whether
        // or not an image or mark is drawn, so the captions line up.
        const int glyph = images ? std::max(images->Width(), 16) : 16;
        if (images && imageIndex_ >= 0 && imageIndex_ < images->Count()) {
            // A checked item with an image shows a sunken box round the image instead of a mark.
            if (checked_) {
                win::RECT box { left - 1, rect.top + 1, left + glyph + 1, rect.bottom - 1 };
                win::DrawEdge(canvas->Handle(), &box, win::BDR_SUNKENOUTER, win::BF_RECT);
            }
            images->Draw(canvas, left, rect.top + (rect.bottom - rect.top - images->Height()) / 2,
                imageIndex_, !disabled);
        } else if (checked_) {
            win::RECT mark { left, rect.top + (rect.bottom - rect.top - 13) / 2, left + 13, 0 };
            mark.bottom = mark.top + 13;
            const TColor ink = disabled ? clGrayText : selected ? clHighlightText : clMenuText;
            MenuGlyph(canvas->Handle(), mark, radioItem_ ? win::DFCS_MENUBULLET : win::DFCS_MENUCHECK,
                ColorToRGB(ink));
        }
        left += glyph + 6;
    }
    SetMenuFont(canvas, default_);
    const win::HDC dc = canvas->Handle();
    const win::HGDIOBJ oldFont = win::SelectObject(dc, canvas->Font()->Handle());
    win::SetBkMode(dc, win::TRANSPARENT);
    auto text = [&](const std::string& s, win::RECT r, win::UINT flags) {
        // Disabled text not under the highlight is embossed: a highlight-coloured copy one pixel
        // down and right, then the shadow colour on top.
        if (disabled && !selected) {
            win::RECT shifted { r.left + 1, r.top + 1, r.right + 1, r.bottom + 1 };
            win::SetTextColor(dc, ColorToRGB(clBtnHighlight));
            win::DrawText(dc, s, -1, &shifted, flags);
            win::SetTextColor(dc, ColorToRGB(clBtnShadow));
        } else {
            win::SetTextColor(dc,
                ColorToRGB(disabled             ? clGrayText
                        : selected && !topLevel ? clHighlightText
                                                : clMenuText));
        }
        win::DrawText(dc, s, -1, &r, flags);
    };
    // Top-level entries are centred. Drop-down captions are left-aligned, and the shortcut is
    // right-aligned 16 pixels from the edge with no '&' processing.
    const win::UINT flags = win::DT_SINGLELINE | win::DT_VCENTER | (topLevel ? win::DT_CENTER : win::DT_LEFT);
    text(DisplayCaption(), { left, rect.top, rect.right - 4, rect.bottom }, flags);
    if (shortCut_ && !topLevel)
        text(rtl::ShortCutToText(shortCut_), { left, rect.top, rect.right - 16, rect.bottom },
            win::DT_SINGLELINE | win::DT_VCENTER | win::DT_RIGHT | win::DT_NOPREFIX);
    win::SelectObject(dc, oldFont);
}

// ---- TMenu

TMenu::TMenu(TComponent* owner)
    : TComponent(owner)
{
    // The root item is owned by the menu and marked a sub-component; its menu_ link is what
    // GetParentMenu and Handle look for.
    items_ = Create<TMenuItem>(this);
    items_->menu_ = this;
    items_->SetSubComponent(true);
}

TMenu::~TMenu()
{
    // The root item (and with it every item) goes with the owned components.
}

void TMenu::Publish(TPublisher<TMenu>& p)
{
    p.Property("AutoHotkeys", &TMenu::AutoHotkeys, &TMenu::SetAutoHotkeys).Default(maAutomatic);
    p.Property("BiDiMode", &TMenu::BiDiMode, &TMenu::SetBiDiMode).Stored([](const TMenu& m) {
        return !m.ParentBiDiMode();
    });
    p.Property("Images", &TMenu::Images, &TMenu::SetImages);
    p.Property("OwnerDraw", &TMenu::OwnerDraw, &TMenu::SetOwnerDraw).Default(false);
    p.Property("ParentBiDiMode", &TMenu::ParentBiDiMode, &TMenu::SetParentBiDiMode).Default(true);
}

TBiDiMode TMenu::BiDiMode() const
{
    // With ParentBiDiMode the mode is read from the owner when it is a control, and is
    // left-to-right otherwise.
    if (!parentBiDiMode_)
        return biDiMode_;
    // Followed live, so that the owner's later changes need no notice.
    const auto* control = dynamic_cast<const TControl*>(Owner());
    return control ? control->BiDiMode() : bdLeftToRight;
}

void TMenu::SetBiDiMode(TBiDiMode mode)
{
    // Setting a mode detaches from the parent even when the value is the same; the menu is rebuilt
    // only if the effective mode changed.
    const TBiDiMode old = BiDiMode();
    biDiMode_ = mode;
    parentBiDiMode_ = false;
    if (mode != old)
        items_->MenuChanged(true);
}

void TMenu::SetParentBiDiMode(bool value)
{
    if (parentBiDiMode_ == value)
        return;
    const TBiDiMode old = BiDiMode();
    parentBiDiMode_ = value;
    if (BiDiMode() != old)
        items_->MenuChanged(true);
}

void TMenu::SetImages(TCustomImageList* images)
{
    if (images_ == images)
        return;
    if (images_)
        images_->RemoveFreeNotification(this);
    images_ = images;
    if (images_)
        images_->FreeNotification(this);
    items_->MenuChanged(true);
}

void TMenu::SetOwnerDraw(bool value)
{
    if (ownerDraw_ == value)
        return;
    ownerDraw_ = value;
    items_->MenuChanged(true);
}

void TMenu::SetAutoHotkeys(TMenuAutoFlag value)
{
    if (autoHotkeys_ == value)
        return;
    autoHotkeys_ = value;
    items_->MenuChanged(true);
}

void TMenu::SetWindowHandle(win::HWND hwnd)
{
    windowHandle_ = hwnd;
    // Only a main menu is set on the window; the root's Handle builds the bar on first use.
    if (hwnd && IsMainMenu())
        win::SetMenu(hwnd, Handle());
}

void TMenu::Notification(TComponent* component, TOperation operation)
{
    TComponent::Notification(component, operation);
    // A freed image list is dropped through SetImages, which also rebuilds the menus.
    if (operation == opRemove && component == images_)
        SetImages(nullptr);
}

void TMenu::GetChildren(const TGetChildProc& proc, TComponent* root)
{
    items_->GetChildren(proc, root);
}

void TMenu::SetChildOrder(TComponent* child, int order)
{
    items_->SetChildOrder(child, order);
}

void TMenu::MenuChanged(rtl::TObject*, TMenuItem* source, bool rebuild)
{
    // OnChange gets the item that changed and whether its native menu was rebuilt.
    if (TMenuChangeEvent handler = OnChange)
        handler(this, source, rebuild);
}

TMenuItem* TMenu::FindItem(uintptr_t value, TFindItemKind kind) const
{
    // Depth-first in menu order: children are pushed in reverse so the first child pops first. The
    // root matches only by handle. Commands and shortcuts match only real items, and a zero
    // shortcut never matches.
    std::vector<TMenuItem*> stack { items_ };
    while (!stack.empty()) {
        TMenuItem* item = stack.back();
        stack.pop_back();
        if (item != items_) {
            switch (kind) {
            case fkCommand:
                if (item->command_ == value)
                    return item;
                break;
            case fkHandle:
                if (item->handle_ && item->handle_.raw() == value)
                    return item;
                break;
            case fkShortCut:
                if (item->shortCut_ && item->shortCut_ == value)
                    return item;
                break;
            }
        } else if (kind == fkHandle && item->handle_ && item->handle_.raw() == value) {
            return item;
        }
        for (auto it = item->items_.rbegin(); it != item->items_.rend(); ++it)
            stack.push_back(*it);
    }
    return nullptr;
}

bool TMenu::IsShortCut(rtl::TShortCut shortCut)
{
    if (!shortCut)
        return false;
    TMenuItem* item = FindItem(shortCut, fkShortCut);
    if (!item)
        return false;
    // Only an item the user could reach runs: every level up to the menu is enabled.
    for (const TMenuItem* p = item; p && p != items_; p = p->Parent())
        if (!p->Enabled())
            return false;
    // The parents' clicks may free the item; the weak link tells whether it is still there to
    // click. The answer is true once the item was found and reachable.
    TWeakLink<TMenuItem> alive(item);
    // The parents see their sub-menu open first, as when the user walks to the item.
    std::vector<TMenuItem*> chain;
    for (TMenuItem* p = item->Parent(); p && p != items_; p = p->Parent())
        chain.push_back(p);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        (*it)->Click();
    if (alive.Get())
        item->Click();
    return true;
}

bool TMenu::IsShortCut(win::WPARAM key, win::LPARAM keyData)
{
    // The low byte of the virtual key, with Shift and Ctrl from the keyboard state and Alt from
    // bit 29 of the key data, the context code of a key message.
    rtl::TShortCut sc = static_cast<rtl::TShortCut>(key & 0xFF);
    if (!sc)
        return false;
    if (win::GetKeyState(win::VK_SHIFT) < 0)
        sc |= rtl::scShift;
    if (win::GetKeyState(win::VK_CONTROL) < 0)
        sc |= rtl::scCtrl;
    if (keyData & (1 << 29))
        sc |= rtl::scAlt;
    return IsShortCut(sc);
}

bool TMenu::DispatchCommand(win::UINT command)
{
    // False for a command id that belongs to no item of this menu, so the caller can try other
    // menus.
    TMenuItem* item = FindItem(command, fkCommand);
    if (!item)
        return false;
    item->Click();
    return true;
}

bool TMenu::DispatchPopup(win::HMENU menu)
{
    TMenuItem* item = FindItem(menu.raw(), fkHandle);
    if (!item)
        return false;
    // An opening sub-menu clicks its item before its entries show; the root's own popup is claimed
    // without a click.
    if (item != items_)
        item->Click();
    return true;
}

bool TMenu::DispatchMessage(TMessage& m)
{
    switch (m.Msg) {
    case win::WM_COMMAND:
        // Menus send no notification code and no control.
        if (m.LParam != 0 || ((m.WParam >> 16) & 0xFFFF) != 0)
            return false;
        return DispatchCommand(static_cast<win::UINT>(m.WParam & 0xFFFF));
    case win::WM_INITMENUPOPUP:
        return DispatchPopup(win::HMENU(static_cast<uintptr_t>(m.WParam)));
    case win::WM_MEASUREITEM: {
        auto* mis = reinterpret_cast<win::MEASUREITEMSTRUCT*>(m.LParam);
        if (!mis || mis->CtlType != win::ODT_MENU)
            return false;
        TMenuItem* item = FindItem(mis->itemID, fkCommand);
        if (!item)
            return false;
        // Measured on a memory DC compatible with the screen, in the menu font, starting from the
        // sizes the system proposed; negative answers become 0.
        win::HDC dc = win::CreateCompatibleDC(win::HDC());
        {
            TMenuCanvas canvas(dc);
            SetMenuFont(canvas.get(), item->Default());
            int width = static_cast<int>(mis->itemWidth), height = static_cast<int>(mis->itemHeight);
            item->MeasureItem(canvas.get(), width, height);
            mis->itemWidth = static_cast<win::UINT>(std::max(width, 0));
            mis->itemHeight = static_cast<win::UINT>(std::max(height, 0));
        }
        win::DeleteDC(dc);
        m.Result = win::TRUE;
        return true;
    }
    case win::WM_DRAWITEM: {
        auto* dis = reinterpret_cast<win::DRAWITEMSTRUCT*>(m.LParam);
        if (!dis || dis->CtlType != win::ODT_MENU)
            return false;
        TMenuItem* item = FindItem(dis->itemID, fkCommand);
        if (!item)
            return false;
        TMenuCanvas canvas(dis->hDC);
        SetMenuFont(canvas.get(), item->Default());
        // Only the children of a main menu's root are bar entries and are drawn as top-level.
        const bool topLevel = IsMainMenu() && item->Parent() == items_;
        item->AdvancedDrawItem(canvas.get(), dis->rcItem, OwnerDrawStateFromODS(dis->itemState), topLevel);
        m.Result = win::TRUE;
        return true;
    }
    default:
        return false;
    }
}

// ---- TMainMenu

TMainMenu::TMainMenu(TComponent* owner)
    : TMenu(owner)
{
}

void TMainMenu::Publish(TPublisher<TMainMenu>&) { }

void TMainMenu::MenuChanged(rtl::TObject* sender, TMenuItem* source, bool rebuild)
{
    // The bar is redrawn only when this menu is the one currently set on a live window.
    if (WindowHandle() && win::IsWindow(WindowHandle()) && win::GetMenu(WindowHandle()) == Handle()) {
        win::DrawMenuBar(WindowHandle());
        // A rebuilt bar of an MDI frame has lost the maximised child's entries: its client puts
        // them back.
        if (rebuild)
            if (auto* form = dynamic_cast<TCustomForm*>(TWinControl::FindControl(WindowHandle()));
                form && form->ClientHandle())
                win::SendMessage(form->ClientHandle(), win::WM_MDIREFRESHMENU, 0, 0);
    }
    TMenu::MenuChanged(sender, source, rebuild);
}

// ---- TPopupMenu

TPopupMenu::TPopupMenu(TComponent* owner)
    : TMenu(owner)
{
    // Each popup stays in the list for its lifetime, so the hidden window can route messages to
    // it.
    PopupList().push_back(this);
}

TPopupMenu::~TPopupMenu()
{
    std::erase(PopupList(), this);
}

void TPopupMenu::Publish(TPublisher<TPopupMenu>& p)
{
    p.Property("Alignment", &TPopupMenu::Alignment, &TPopupMenu::SetAlignment).Default(paLeft);
    p.Property("AutoPopup", &TPopupMenu::AutoPopup, &TPopupMenu::SetAutoPopup).Default(true);
    p.Property("TrackButton", &TPopupMenu::TrackButton, &TPopupMenu::SetTrackButton).Default(tbRightButton);
    p.Event("OnPopup", &TPopupMenu::OnPopup, &TPopupMenu::SetOnPopup);
}

// Free notification keeps popupComponent_ from pointing at a freed component; Notification clears
// it.
void TPopupMenu::SetPopupComponent(TComponent* component)
{
    if (popupComponent_ == component)
        return;
    if (popupComponent_)
        popupComponent_->RemoveFreeNotification(this);
    popupComponent_ = component;
    if (popupComponent_)
        popupComponent_->FreeNotification(this);
}

void TPopupMenu::Notification(TComponent* component, TOperation operation)
{
    TMenu::Notification(component, operation);
    if (operation == opRemove && component == popupComponent_)
        popupComponent_ = nullptr;
}

void TPopupMenu::DoPopup(rtl::TObject* sender)
{
    if (TNotifyEvent handler = onPopup_)
        handler(sender);
}

void TPopupMenu::Popup(int x, int y)
{
    // OnPopup runs first and may free the menu, which the weak link detects.
    TWeakLink<TPopupMenu> alive(this);
    DoPopup(this);
    if (!alive.Get())
        return;
    // tbRightButton lets the right button choose entries; left alignment needs no flag.
    win::UINT flags = trackButton_ == tbRightButton ? win::TPM_RIGHTBUTTON : win::TPM_LEFTBUTTON;
    if (alignment_ == paRight)
        flags |= win::TPM_RIGHTALIGN;
    else if (alignment_ == paCenter)
        flags |= win::TPM_CENTERALIGN;
    const win::HMENU menu = Handle();
    // An empty menu, including one whose entries are all hidden, is not shown.
    if (win::GetMenuItemCount(menu) <= 0)
        return;
    // The menu's messages go to the hidden list window, which hands them back to DispatchMessage.
    win::TrackPopupMenu(menu, flags, x, y, 0, PopupListWindow(), nullptr);
}

// ---- controls and forms

bool ControlContextMenu(TControl* control, TMessage& m)
{
    if (!control)
        return false;
    auto* menu = dynamic_cast<TPopupMenu*>(control->PopupMenu());
    // Controls being designed do not pop up their menu.
    if (menu && menu->AutoPopup() && !control->ComponentState().Contains(csDesigning)) {
        win::POINT p { win::GET_X_LPARAM(m.LParam), win::GET_Y_LPARAM(m.LParam) };
        // -1 means the request came from the keyboard; the menu then opens at the control's
        // top-left corner in screen coordinates.
        if (m.LParam == -1)
            p = control->ClientToScreen({ 0, 0 });
        menu->SetPopupComponent(control);
        menu->Popup(p.x, p.y);
        m.Result = 1;
        return true;
    }
    // A control without a window of its own passes the request to its parent.
    if (!dynamic_cast<TWinControl*>(control) && control->Parent()) {
        m.Result = control->Parent()->Perform(win::WM_CONTEXTMENU, m.WParam, m.LParam);
        return true;
    }
    return false;
}

bool MenuKeyForControl(TControl* control, TMenu* mainMenu, win::WPARAM key, win::LPARAM keyData)
{
    // Popup menus from the control outward are tried first, innermost first, then the main menu.
    for (TControl* c = control; c; c = c->Parent())
        if (auto* popup = dynamic_cast<TPopupMenu*>(c->PopupMenu()))
            if (popup->IsShortCut(key, keyData))
                return true;
    return mainMenu && mainMenu->IsShortCut(key, keyData);
}

void RegisterMenuClasses()
{
    // The item and the two concrete menu kinds are registered; TMenu itself is not in the list.
    RegisterClasses({ TMenuItem::StaticClass(), TMainMenu::StaticClass(), TPopupMenu::StaticClass() });
}

} // namespace vcl
