/*
 * Builds a bar sub-item that mirrors a window's system menu. DirectClick rebuilds the sub-menu
 * from GetSystemMenu every time it opens. BuildFromMenu turns each entry into a button or a nested
 * sub-item, and each button's click sends the entry's command identifier back to the window as
 * WM_SYSCOMMAND through a weak link to the root item. The control class paints the window's small
 * icon in a small-icon-sized cell and turns a double click into the menu's default command. Close,
 * restore, maximise and minimise entries get a named program bitmap or built-in 16-pixel art.
 */
#include "bars/SystemMenuSubItem.h"

#include "bars/BarGlobals.h"
#include "bars/BarPainterAccess.h"
#include "bars/BarItemServices.h"
#include "bars/dxBarButton.h"
#include "bars/dxBarControl.h"
#include "bars/dxBarItemLink.h"
#include "bars/dxBarItemLinks.h"
#include "bars/dxBarManager.h"
#include "platform/base/SystemMetrics.h"
#include "platform/classes/ClassFactory.h"
#include "platform/classes/Create.h"
#include "platform/classes/WeakLink.h"
#include "platform/gdi/Icon.h"
#include "platform/gdi/NamedBitmaps.h"
#include "platform/rtl/ShortCuts.h"
#include "platform/vcl/Bitmap.h"
#include "platform/win/Menus.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/Messages.h"
#include "platform/win/Window.h"
#include <array>
#include <vector>

namespace bars {

VCL_IMPLEMENT_CLASS(TSystemMenuSubItem)

namespace {

// The side of the built-in glyph art and of the icon copy GetWindowSmallIcon makes.
constexpr int kGlyphSize = 16;

// Our pictures of the four system glyphs: '#' is ink, the rest the transparent background.
using TGlyphArt = std::array<const char*, kGlyphSize>;
constexpr TGlyphArt kCloseArt { "                ", "                ", "                ", "                ",
    "    ##    ##    ", "     ##  ##     ", "      ####      ", "       ##       ", "      ####      ",
    "     ##  ##     ", "    ##    ##    ", "                ", "                ", "                ",
    "                ", "                " };
constexpr TGlyphArt kRestoreArt { "                ", "                ", "                ", "      ######    ",
    "      ######    ", "      #    #    ", "    ###### #    ", "    ###### #    ", "    #    ###    ",
    "    #    #      ", "    #    #      ", "    ######      ", "                ", "                ",
    "                ", "                " };
constexpr TGlyphArt kMaximizeArt { "                ", "                ", "                ", "    #########   ",
    "    #########   ", "    #       #   ", "    #       #   ", "    #       #   ", "    #       #   ",
    "    #       #   ", "    #       #   ", "    #########   ", "                ", "                ",
    "                ", "                " };
constexpr TGlyphArt kMinimizeArt { "                ", "                ", "                ", "                ",
    "                ", "                ", "                ", "                ", "                ",
    "                ", "    ######      ", "    ######      ", "                ", "                ",
    "                ", "                " };

struct TSystemGlyph {
    win::HBITMAP itemBitmap;
    const char* name;
    const TGlyphArt* art;
};

// Linear search over the four known item bitmaps. The table is a function-local static, so the
// returned pointer stays valid after the call.
const TSystemGlyph* SystemGlyphOf(win::HBITMAP itemBitmap)
{
    static const TSystemGlyph glyphs[] = {
        { win::HBMMENU_POPUP_CLOSE, "DXBARCLOSE", &kCloseArt },
        { win::HBMMENU_POPUP_RESTORE, "DXBARRESTORE", &kRestoreArt },
        { win::HBMMENU_POPUP_MAXIMIZE, "DXBARMAXIMIZE", &kMaximizeArt },
        { win::HBMMENU_POPUP_MINIMIZE, "DXBARMINIMIZE", &kMinimizeArt },
    };
    for (const TSystemGlyph& g : glyphs)
        if (g.itemBitmap == itemBitmap)
            return &g;
    return nullptr;
}

// A copy of a bitmap handle into the glyph; nothing for none.
void CopyBitmapInto(win::HBITMAP bitmap, vcl::TBitmap* glyph)
{
    // Values that IsMagicMenuBitmap accepts are skipped, so CopyImage is only given real bitmap
    // handles. The four known system glyphs are handled by LoadSystemMenuGlyph before this is
    // reached.
    if (!bitmap || win::IsMagicMenuBitmap(bitmap))
        return;
    // A copy, not the menu's own bitmap, is handed to the glyph, so the menu keeps its bitmap
    // untouched.
    const win::HGDIOBJ copy = win::CopyImage(bitmap, win::IMAGE_BITMAP, 0, 0, 0);
    if (copy)
        glyph->SetHandle(win::HBITMAP(copy));
}

// The button's Tag holds the entry's command identifier (set in BuildFromMenu) and becomes the
// WM_SYSCOMMAND wParam. Nothing is sent when the sender is not a component, or when the root or
// its window is missing.
void SystemMenuItemClick(rtl::TObject* sender, const vcl::TWeakLink<TSystemMenuSubItem>& root)
{
    auto* item = dynamic_cast<vcl::TComponent*>(sender);
    TSystemMenuSubItem* owner = root.Get();
    if (!item || !owner || !owner->Window())
        return;
    win::SendMessage(owner->Window(), win::WM_SYSCOMMAND, static_cast<win::WPARAM>(item->Tag()), 0);
}

// The window's small icon as a 16 by 16 copy the caller destroys. A window without an icon of
// its own (a program without a main icon) shows the system's application icon, as the system's
// own menu bar does, rather than an empty cell.
win::HICON GetWindowSmallIcon(win::HWND window)
{
    if (!window)
        return {};
    // Tries the small icon, then the big one, then the stock application icon. CopyImage with
    // LR_COPYFROMRESOURCE returns a fresh 16 by 16 icon, which Paint destroys after drawing.
    auto icon = win::HICON(static_cast<uintptr_t>(win::SendMessage(window, win::WM_GETICON, win::ICON_SMALL, 0)));
    if (!icon)
        icon = win::HICON(static_cast<uintptr_t>(win::SendMessage(window, win::WM_GETICON, win::ICON_BIG, 0)));
    if (!icon)
        icon = win::LoadIcon(win::HINSTANCE(), win::IDI_APPLICATION);
    if (!icon)
        return {};
    return win::CopyImage(icon, win::IMAGE_ICON, kGlyphSize, kGlyphSize, win::LR_COPYFROMRESOURCE);
}

TdxBarItemControl* CreateSystemMenuSubItemControl(TdxBarItemLink* link)
{
    return new TSystemMenuSubItemControl(link);
}

// The control class handed out for this item kind; StaticControlClass returns its address.
const TdxBarItemControlClassInfo kSystemMenuSubItemControl { "TSystemMenuSubItemControl", &CreateSystemMenuSubItemControl };

} // namespace

bool LoadSystemMenuGlyph(win::HBITMAP itemBitmap, vcl::TBitmap* glyph)
{
    const TSystemGlyph* g = SystemGlyphOf(itemBitmap);
    if (!g || !glyph)
        return false;
    // A program bitmap with the glyph's name wins over the built-in art.
    if (!gdi::FindNamedBitmap(g->name).empty()) {
        glyph->LoadFromResourceName(win::HINSTANCE(), g->name);
        return true;
    }
    // Each '#' becomes opaque black and every other character opaque white. Every row string must
    // therefore hold at least 16 characters.
    glyph->SetSize(kGlyphSize, kGlyphSize);
    for (int y = 0; y < kGlyphSize; ++y)
        for (int x = 0; x < kGlyphSize; ++x)
            glyph->ScanLine(y)[x] = (*g->art)[y][x] == '#' ? 0xFF000000u : 0xFFFFFFFFu;
    return true;
}

TSystemMenuSubItem::TSystemMenuSubItem(vcl::TComponent* owner)
    : TCustomdxBarSubItem(owner)
{
}

void TSystemMenuSubItem::DirectClick()
{
    // Rebuilt before the inherited click opens the sub-menu, so entry states (for example a greyed
    // entry) match the window's current system menu.
    BuildSystemMenu();
    TCustomdxBarSubItem::DirectClick();
}

void TSystemMenuSubItem::BuildSystemMenu()
{
    // Items from the previous opening are dropped from the internal list before the links that
    // showed them are cleared.
    ClearInternalItemList();
    ItemLinks()->Clear();
    // GetSystemMenu with false returns the window's current menu without resetting it. With no
    // window there is no menu, and the sub-menu stays empty.
    if (const win::HMENU menu = window_ ? win::GetSystemMenu(window_, false) : win::HMENU())
        BuildFromMenu(this, menu, this);
}

void BuildFromMenu(TCustomdxBarSubItem* subItem, win::HMENU menu, TSystemMenuSubItem* root)
{
    if (!subItem || !menu || !root)
        return;
    vcl::TComponent* owner = root->Owner();
    TdxBarManager* manager = root->BarManager();
    // Set by a separator and consumed by the next real entry. A run of separators therefore gives
    // one group start, and a trailing separator leaves no mark.
    bool beginGroup = false;
    const int count = win::GetMenuItemCount(menu);
    for (int position = 0; position < count; ++position) {
        // A fresh zeroed buffer per entry, since GetMenuItemInfo writes the entry's text into it
        // and changes cch on return.
        std::vector<char> buffer(1024, '\0');
        win::MENUITEMINFO info {};
        // The whole record, so that the entries' own bitmaps (the system glyphs) count.
        info.cbSize = win::kMenuItemInfoSize;
        info.fMask = win::MIIM_STATE | win::MIIM_ID | win::MIIM_SUBMENU | win::MIIM_CHECKMARKS | win::MIIM_TYPE;
        info.dwTypeData = buffer.data();
        info.cch = static_cast<win::UINT>(buffer.size());
        if (!win::GetMenuItemInfo(menu, static_cast<win::UINT>(position), true, &info))
            continue;
        if (info.fType & win::MFT_SEPARATOR) {
            beginGroup = true;
            continue;
        }
        // Forces termination even when the text filled the whole buffer.
        buffer.back() = '\0';
        std::string text;
        // For MFT_BITMAP entries dwTypeData carries the bitmap instead of text, so the text is
        // fetched separately with GetMenuString by position.
        if (info.fType & win::MFT_BITMAP) {
            std::vector<char> own(1024, '\0');
            if (win::GetMenuString(menu, static_cast<win::UINT>(position), own.data(), static_cast<int>(own.size()),
                    win::MF_BYPOSITION) > 0)
                text = own.data();
        } else {
            text = buffer.data();
        }
        std::string caption = text;
        std::string shortCut;
        // Text after the first tab is the shortcut label. For example, "Close\tAlt+F4" gives
        // caption "Close" and shortcut text "Alt+F4".
        if (const size_t tab = text.find('\t'); tab != std::string::npos) {
            caption = text.substr(0, tab);
            shortCut = text.substr(tab + 1);
        }
        TdxBarItem* item = nullptr;
        if (info.hSubMenu) {
            auto* sub = vcl::Create<TdxBarSubItem>(owner);
            // Items are created with the root's owner. When that owner is null and a manager
            // exists, the manager becomes their parent component instead.
            if (manager && !owner)
                sub->SetParentComponent(manager);
            // Recursion follows the nesting of the system menu. The same root is passed down, so
            // nested buttons still send to the root's window.
            BuildFromMenu(sub, info.hSubMenu, root);
            item = sub;
        } else {
            auto* button = vcl::Create<TdxBarButton>(owner);
            if (manager && !owner)
                button->SetParentComponent(manager);
            // Checked entries become checked-style buttons shown down; unchecked ones keep the
            // default button style.
            if (info.fState & win::MFS_CHECKED) {
                button->SetButtonStyle(bsChecked);
                button->SetDown(true);
            }
            button->SetTag(static_cast<int>(info.wID));
            // A weak link is captured rather than the raw pointer, so the click looks the root up
            // again when it fires.
            vcl::TWeakLink<TSystemMenuSubItem> target(root);
            button->SetOnClick([target](rtl::TObject* sender) { SystemMenuItemClick(sender, target); });
            item = button;
        }
        // Entered in the internal list, which BuildSystemMenu clears on the next opening, before
        // the rest of the item is set up.
        InternalItemList().push_back(item);
        item->SetCaption(caption);
        // Either grey flag disables the item.
        item->SetEnabled((info.fState & (win::MF_GRAYED | win::MF_DISABLED)) == 0);
        // Glyph order: one of the four system glyphs first, then the bitmap for the current check
        // state, then the entry's own bitmap for MFT_BITMAP entries.
        if (!LoadSystemMenuGlyph(info.hbmpItem, item->Glyph())) {
            CopyBitmapInto((info.fState & win::MFS_CHECKED) ? info.hbmpChecked : info.hbmpUnchecked, item->Glyph());
            if (item->Glyph()->Empty() && (info.fType & win::MFT_BITMAP))
                CopyBitmapInto(info.hbmpItem, item->Glyph());
        }
        // An empty shortcut text gives shortcut 0, meaning none.
        item->SetShortCut(shortCut.empty() ? rtl::TShortCut(0) : rtl::TextToShortCut(shortCut));
        TdxBarItemLink* link = subItem->ItemLinks()->Add();
        link->SetItem(item);
        // Takes the group start carried over from a preceding separator, then clears it for the
        // next entry.
        link->SetBeginGroup(beginGroup);
        beginGroup = false;
    }
}

// The control.

TdxBarItemControlClass TSystemMenuSubItemControl::StaticControlClass()
{
    return &kSystemMenuSubItemControl;
}

bool TSystemMenuSubItemControl::CanSelect() const
{
    TdxBarManager* manager = GetBarManager();
    // Not selectable while the manager is customising; with no manager it is always selectable.
    return !(manager && manager->GetIsCustomizing());
}

int TSystemMenuSubItemControl::Width(TdxBarPaintType) const
{
    // Sized by the system's small-icon metrics rather than kGlyphSize. Paint stretches the icon
    // copy into whatever rectangle results.
    return win::GetSystemMetrics(win::SM_CXSMICON);
}

int TSystemMenuSubItemControl::Height(TdxBarPaintType) const
{
    return win::GetSystemMetrics(win::SM_CYSMICON);
}

void TSystemMenuSubItemControl::Paint(
    vcl::TCanvas* canvas, const win::RECT& r, TdxBarPaintType, bool) const
{
    TCustomdxBarControl* bar = Parent();
    auto* item = dynamic_cast<TSystemMenuSubItem*>(Item());
    if (!bar || !canvas)
        return;
    const win::HDC dc = canvas->Handle();
    const win::HICON icon = GetWindowSmallIcon(item ? item->Window() : win::HWND());
    // The background is filled first, so an item without a window or icon still shows an empty
    // cell.
    bar->FillBackground(dc, r, ItemBrushOf(this), vcl::clNone, true);
    if (icon) {
        // The icon is destroyed right after drawing, since GetWindowSmallIcon makes a new copy on
        // each call.
        win::DrawIconEx(dc, r.left, r.top, icon, r.right - r.left, r.bottom - r.top, 0, win::HBRUSH(), win::DI_NORMAL);
        win::DestroyIcon(icon);
    }
}

void TSystemMenuSubItemControl::DblClick()
{
    TdxBarSubItemControl::DblClick();
    auto* item = dynamic_cast<TSystemMenuSubItem*>(Item());
    // The window handle is read before the bars are hidden, because hiding can take this control
    // and its bar with it.
    const win::HWND window = item ? item->Window() : win::HWND();
    // The menu the first click opened closes with the chain, before the command acts.
    if (TCustomdxBarControl* bar = Parent()) {
        // The handle, not the pointer, is kept so that the bar can be looked up again after its
        // child bar is hidden. BarControlOf yields nothing when the bar is gone.
        const TBarControlHandle handle = bar->BarHandle();
        if (TCustomdxBarControl* child = bar->ChildBar())
            child->Hide();
        if (TCustomdxBarControl* live = BarControlOf(handle))
            live->HideAll();
    }
    // The bar window and this control may be gone now; only the window handle is used.
    if (!window)
        return;
    if (const win::HMENU menu = win::GetSystemMenu(window, false)) {
        // GetMenuDefaultItem returns all ones when the menu has no default entry; in that case no
        // command is sent.
        const win::UINT command = win::GetMenuDefaultItem(menu, 0, 0);
        if (command != 0xFFFFFFFFu)
            win::SendMessage(window, win::WM_SYSCOMMAND, command, 0);
    }
}

} // namespace bars
