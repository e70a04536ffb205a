/*
 * Keeps the process's menus in one handle table. Each menu is a vector of entries, an entry opens
 * a sub-menu by holding that menu's handle, and windows map to their bar and their system menu in
 * two side tables. Calls that touch the table take one recursive mutex first, then find their
 * entry with Locate, either by position in the given menu or by command id searched depth-first
 * through the sub-menus. Calls that change entries check the request first (handle, record size,
 * mask, sub-menu loops) and write only once it passed, so a refused call leaves the menu as it
 * was.
 */
#include "platform/win/Menus.h"

#include "platform/base/HandleTable.h"
#include "platform/base/Kernel.h"
#include "platform/win/Messages.h"
#include "platform/win/TextBuffer.h"
#include "platform/win/Window.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>
#include <vector>

namespace win {

namespace {

// One entry: type holds MFT_ flags and state holds MF_ state flags; an entry with a non-null sub
// opens that menu, and command search never matches it by id.
struct Item {
    UINT type = MFT_STRING;
    UINT state = 0;
    UINT id = 0;
    HMENU sub;
    ULONG_PTR data = 0;
    std::string text;
    HBITMAP bitmap;
    HBITMAP checked;
    HBITMAP unchecked;
};

// popup tells a menu made by CreatePopupMenu from one made by CreateMenu.
struct Menu {
    bool popup = false;
    std::vector<Item> items;
};

struct MenuState {
    // Recursive because code holding it calls public functions that take it again, as
    // GetSystemMenu does with AppendMenu.
    std::recursive_mutex mutex;
    HandleTable<Menu> menus;
    std::map<uintptr_t, HMENU> bars; // window -> menu bar
    std::map<uintptr_t, HMENU> systemMenus; // window -> its system menu
};

MenuState& TheMenus()
{
    // Built on first use; a function-local static is initialised once even with several threads.
    static MenuState s;
    return s;
}

Menu* FindMenu(HMENU h)
{
    return TheMenus().menus.Find(h.raw());
}

// The item by position or by command id (searching sub-menus too); sets *owner to its menu.
Item* Locate(HMENU menu, UINT item, bool byPosition, Menu** owner = nullptr)
{
    Menu* m = FindMenu(menu);
    if (!m)
        return nullptr;
    if (byPosition) {
        // By position only `menu` itself is searched; a position past the end finds nothing.
        if (item >= m->items.size())
            return nullptr;
        if (owner)
            *owner = m;
        return &m->items[item];
    }
    // Depth-first in order: an entry of a sub-menu is found before a later entry of this menu with
    // the same id, and entries that open sub-menus or are separators never match.
    for (Item& i : m->items) {
        if (!i.sub && i.id == item && !(i.type & MFT_SEPARATOR)) {
            if (owner)
                *owner = m;
            return &i;
        }
        if (i.sub)
            if (Item* found = Locate(i.sub, item, false, owner))
                return found;
    }
    return nullptr;
}

Item FromFlags(UINT flags, UINT_PTR idOrSub, const char* text)
{
    Item i;
    // Only the type bits go to type and only the state bits to state; MF_POPUP and MF_BYPOSITION
    // are kept in neither.
    i.type = flags & (MF_BITMAP | MF_OWNERDRAW | MF_SEPARATOR | MFT_RADIOCHECK | MFT_RIGHTJUSTIFY);
    i.state = flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_DEFAULT | MF_HILITE);
    // With MF_POPUP the same argument carries the sub-menu's handle instead of the command id,
    // which stays 0.
    if (flags & MF_POPUP)
        i.sub = HMENU(static_cast<uintptr_t>(idOrSub));
    else
        i.id = static_cast<UINT>(idOrSub);
    // Bitmap, owner-drawn and separator entries keep no text even when one is passed.
    if (text && !(flags & (MF_BITMAP | MF_OWNERDRAW | MF_SEPARATOR)))
        i.text = text;
    return i;
}

void DestroyMenuTree(HMENU h)
{
    // Removed before its children are visited; a handle already gone ends that branch, so a
    // sub-menu shared by two entries is removed once.
    auto m = TheMenus().menus.Remove(h.raw());
    if (!m)
        return;
    for (Item& i : m->items)
        if (i.sub)
            DestroyMenuTree(i.sub);
}

HMENU Make(bool popup)
{
    auto m = std::make_unique<Menu>();
    m->popup = popup;
    // The handle is the table's key for the new menu, which starts with no entries.
    return HMENU(TheMenus().menus.Add(std::move(m)));
}

bool ValidCbSize(UINT cb)
{
    // Only three sizes are accepted: the old record, kMenuItemInfoSize and this struct's own size;
    // each caller refuses any other cbSize before taking the lock.
    return cb == kMenuItemInfoOldSize || cb == kMenuItemInfoSize || cb == sizeof(MENUITEMINFO);
}

// The old record ends before hbmpItem and knows only the first five masks.
bool WholeRecord(UINT cb)
{
    return cb != kMenuItemInfoOldSize;
}

// The masks an old-sized record may use; any other bit it carries is dropped, not refused.
constexpr UINT kOldMasks = MIIM_STATE | MIIM_ID | MIIM_SUBMENU | MIIM_CHECKMARKS | MIIM_TYPE | MIIM_DATA;

bool HasText(const Item& i)
{
    // Separator, bitmap and owner-drawn entries have no text; text given to them is not stored,
    // and a read reports a length of 0.
    return !(i.type & (MFT_BITMAP | MFT_SEPARATOR | MFT_OWNERDRAW));
}

// Whether `sub` may open from an entry of `owner`: it must be a menu, and `owner` must not be
// `sub` nor lie anywhere beneath it, or walking the tree (finding, tracking, destroying) would
// never end.
bool AcceptableSubMenu(HMENU sub, const Menu* owner)
{
    if (!FindMenu(sub))
        return false;
    // An iterative walk over everything below sub; seen keeps a menu reached by two paths from
    // being walked twice.
    std::vector<HMENU> stack { sub };
    std::vector<const Menu*> seen;
    while (!stack.empty()) {
        const Menu* m = FindMenu(stack.back());
        stack.pop_back();
        if (!m || std::find(seen.begin(), seen.end(), m) != seen.end())
            continue;
        // Example: with A opening B, adding to B an entry that opens A finds owner B beneath A and
        // is refused.
        if (m == owner)
            return false;
        seen.push_back(m);
        for (const Item& i : m->items)
            if (i.sub)
                stack.push_back(i.sub);
    }
    return true;
}

// An entry made from MF_ flags may open a sub-menu only where that makes no loop.
bool AcceptableFlags(UINT flags, UINT_PTR idOrSub, const Menu* owner)
{
    // Entries without MF_POPUP carry a command id and are always acceptable here.
    return !(flags & MF_POPUP) || AcceptableSubMenu(HMENU(static_cast<uintptr_t>(idOrSub)), owner);
}

// Writes the fields the record's mask names into an entry of `owner`; FALSE (with nothing
// written) for a record that asks for something impossible.
BOOL ApplyInfo(Item& i, const Menu* owner, const MENUITEMINFO& info)
{
    const bool whole = WholeRecord(info.cbSize);
    // Example: an old-sized record asking MIIM_STRING | MIIM_ID keeps only MIIM_ID, so the string
    // is ignored without an error.
    const UINT mask = whole ? info.fMask : info.fMask & kOldMasks;
    // MIIM_TYPE is the old spelling of MIIM_FTYPE | MIIM_STRING (| MIIM_BITMAP): they do not mix.
    if ((mask & MIIM_TYPE) && (mask & (MIIM_FTYPE | MIIM_STRING | MIIM_BITMAP))) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // A null hSubMenu passes and clears the entry's sub-menu.
    if ((mask & MIIM_SUBMENU) && info.hSubMenu && !AcceptableSubMenu(info.hSubMenu, owner)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // Type is written before text is considered, so a record that turns the entry into a separator
    // does not store its string.
    if (mask & (MIIM_TYPE | MIIM_FTYPE))
        i.type = info.fType;
    if (mask & MIIM_STATE)
        i.state = info.fState;
    if (mask & MIIM_ID)
        i.id = info.wID;
    if (mask & MIIM_SUBMENU)
        i.sub = info.hSubMenu;
    if (mask & MIIM_CHECKMARKS) {
        i.checked = info.hbmpChecked;
        i.unchecked = info.hbmpUnchecked;
    }
    if (mask & MIIM_DATA)
        i.data = info.dwItemData;
    if ((mask & (MIIM_TYPE | MIIM_STRING)) && HasText(i))
        i.text = info.dwTypeData ? info.dwTypeData : "";
    // hbmpItem lies past the end of an old record, so it is read only from a whole one.
    if (whole && (mask & MIIM_BITMAP))
        i.bitmap = info.hbmpItem;
    return TRUE;
}

// Where an entry goes that is inserted before `position` (a position, or an entry's command
// anywhere in the tree): its menu and its place there. The end of `menu` when there is no such
// entry.
std::pair<Menu*, size_t> InsertionPoint(HMENU menu, UINT position, bool byPosition)
{
    Menu* m = FindMenu(menu);
    if (byPosition)
        return { m, std::min<size_t>(position, m->items.size()) };
    Menu* owner = nullptr;
    if (Item* i = Locate(menu, position, false, &owner))
        return { owner, static_cast<size_t>(i - owner->items.data()) };
    return { m, m->items.size() };
}

} // namespace

HMENU CreateMenu()
{
    // Bar menus and pop-ups share one table; popup is the only difference recorded.
    std::lock_guard lock(TheMenus().mutex);
    return Make(false);
}

HMENU CreatePopupMenu()
{
    std::lock_guard lock(TheMenus().mutex);
    return Make(true);
}

BOOL DestroyMenu(HMENU menu)
{
    std::lock_guard lock(TheMenus().mutex);
    if (!FindMenu(menu)) {
        SetLastError(ERROR_INVALID_MENU_HANDLE);
        return FALSE;
    }
    // Every menu reachable through its entries is destroyed with it.
    DestroyMenuTree(menu);
    return TRUE;
}

BOOL IsMenu(HMENU menu)
{
    std::lock_guard lock(TheMenus().mutex);
    return FindMenu(menu) ? TRUE : FALSE;
}

BOOL AppendMenu(HMENU menu, UINT flags, UINT_PTR idOrSub, const char* text)
{
    std::lock_guard lock(TheMenus().mutex);
    Menu* m = FindMenu(menu);
    if (!m) {
        SetLastError(ERROR_INVALID_MENU_HANDLE);
        return FALSE;
    }
    if (!AcceptableFlags(flags, idOrSub, m)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // The entry always goes last in `menu` itself, never in a sub-menu.
    m->items.push_back(FromFlags(flags, idOrSub, text));
    return TRUE;
}

BOOL InsertMenu(HMENU menu, UINT position, UINT flags, UINT_PTR idOrSub, const char* text)
{
    std::lock_guard lock(TheMenus().mutex);
    Menu* m = FindMenu(menu);
    if (!m) {
        SetLastError(ERROR_INVALID_MENU_HANDLE);
        return FALSE;
    }
    // The loop check runs against the menu the entry really lands in, which with a command id may
    // be a sub-menu of `menu`.
    const auto [owner, at] = InsertionPoint(menu, position, flags & MF_BYPOSITION);
    if (!AcceptableFlags(flags, idOrSub, owner)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    owner->items.insert(
        owner->items.begin() + static_cast<long>(at), FromFlags(flags & ~MF_BYPOSITION, idOrSub, text));
    return TRUE;
}

BOOL InsertMenuItem(HMENU menu, UINT item, BOOL byPosition, const MENUITEMINFO* info)
{
    if (!info || !ValidCbSize(info->cbSize)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::lock_guard lock(TheMenus().mutex);
    if (!FindMenu(menu)) {
        SetLastError(ERROR_INVALID_MENU_HANDLE);
        return FALSE;
    }
    // The entry is made whole first and inserted only when the record was good, before the
    // entry with that command wherever it is (or at the end of the menu).
    const auto [owner, at] = InsertionPoint(menu, item, byPosition);
    Item made;
    // A refused record inserts nothing; ApplyInfo has set the error.
    if (!ApplyInfo(made, owner, *info))
        return FALSE;
    owner->items.insert(owner->items.begin() + static_cast<long>(at), std::move(made));
    return TRUE;
}

BOOL ModifyMenu(HMENU menu, UINT position, UINT flags, UINT_PTR idOrSub, const char* text)
{
    std::lock_guard lock(TheMenus().mutex);
    Menu* owner = nullptr;
    // Unlike InsertMenu, a command that names no entry fails here rather than appending.
    Item* i = Locate(menu, position, flags & MF_BYPOSITION, &owner);
    if (!i || !AcceptableFlags(flags, idOrSub, owner)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    *i = FromFlags(flags & ~MF_BYPOSITION, idOrSub, text);
    return TRUE;
}

namespace {
// Shared by DeleteMenu and RemoveMenu; destroy says whether a sub-menu the entry opens is
// destroyed too or only detached and left to the caller.
BOOL Take(HMENU menu, UINT position, UINT flags, bool destroy)
{
    std::lock_guard lock(TheMenus().mutex);
    Menu* owner = nullptr;
    Item* i = Locate(menu, position, flags & MF_BYPOSITION, &owner);
    if (!i) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // Read before the erase, which invalidates i.
    const HMENU sub = i->sub;
    owner->items.erase(owner->items.begin() + (i - owner->items.data()));
    if (destroy && sub)
        DestroyMenuTree(sub);
    return TRUE;
}
} // namespace

BOOL DeleteMenu(HMENU menu, UINT position, UINT flags)
{
    return Take(menu, position, flags, true);
}

BOOL RemoveMenu(HMENU menu, UINT position, UINT flags)
{
    return Take(menu, position, flags, false);
}

int GetMenuItemCount(HMENU menu)
{
    std::lock_guard lock(TheMenus().mutex);
    Menu* m = FindMenu(menu);
    if (!m) {
        SetLastError(ERROR_INVALID_MENU_HANDLE);
        return -1;
    }
    return static_cast<int>(m->items.size());
}

UINT GetMenuItemID(HMENU menu, int position)
{
    std::lock_guard lock(TheMenus().mutex);
    Item* i = position < 0 ? nullptr : Locate(menu, static_cast<UINT>(position), true);
    // An entry that opens a sub-menu has no command: it answers 0xFFFFFFFF, like a bad position.
    return (!i || i->sub) ? 0xFFFFFFFFu : i->id;
}

HMENU GetSubMenu(HMENU menu, int position)
{
    std::lock_guard lock(TheMenus().mutex);
    // A null handle both for a bad position and for an entry that opens no sub-menu.
    Item* i = position < 0 ? nullptr : Locate(menu, static_cast<UINT>(position), true);
    return i ? i->sub : HMENU();
}

UINT GetMenuState(HMENU menu, UINT item, UINT flags)
{
    std::lock_guard lock(TheMenus().mutex);
    Item* i = Locate(menu, item, flags & MF_BYPOSITION);
    if (!i)
        return 0xFFFFFFFFu;
    UINT s = i->state | i->type;
    if (i->sub) {
        const Menu* sub = FindMenu(i->sub);
        // For a sub-menu the count of its entries goes above the flag bits: 3 entries give
        // MF_POPUP | 0x300 on top of the state and type bits.
        s |= MF_POPUP | ((sub ? static_cast<UINT>(sub->items.size()) : 0u) << 8);
    }
    return s;
}

int GetMenuString(HMENU menu, UINT item, char* buffer, int size, UINT flags)
{
    std::lock_guard lock(TheMenus().mutex);
    Item* i = Locate(menu, item, flags & MF_BYPOSITION);
    if (!i)
        return 0;
    // Without a buffer the answer is the text's length, so a caller can size its buffer first.
    if (!buffer || size <= 0)
        return static_cast<int>(i->text.size());
    return CopyToBuffer(i->text, buffer, size);
}

BOOL GetMenuItemInfo(HMENU menu, UINT item, BOOL byPosition, MENUITEMINFO* info)
{
    if (!info || !ValidCbSize(info->cbSize)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const bool whole = WholeRecord(info->cbSize);
    const UINT mask = whole ? info->fMask : info->fMask & kOldMasks;
    // MIIM_TYPE is the old spelling of MIIM_FTYPE | MIIM_STRING (| MIIM_BITMAP): they do not mix.
    if ((mask & MIIM_TYPE) && (mask & (MIIM_FTYPE | MIIM_STRING | MIIM_BITMAP))) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::lock_guard lock(TheMenus().mutex);
    Item* i = Locate(menu, item, byPosition);
    if (!i) {
        // The error tells a bad menu handle from a bad item in a good menu.
        SetLastError(FindMenu(menu) ? ERROR_INVALID_PARAMETER : ERROR_INVALID_MENU_HANDLE);
        return FALSE;
    }
    if (mask & (MIIM_TYPE | MIIM_FTYPE))
        info->fType = i->type;
    if (mask & MIIM_STATE)
        info->fState = i->state;
    if (mask & MIIM_ID)
        info->wID = i->id;
    if (mask & MIIM_SUBMENU)
        info->hSubMenu = i->sub;
    if (mask & MIIM_CHECKMARKS) {
        info->hbmpChecked = i->checked;
        info->hbmpUnchecked = i->unchecked;
    }
    if (mask & MIIM_DATA)
        info->dwItemData = i->data;
    if ((mask & (MIIM_TYPE | MIIM_STRING)) && HasText(*i)) {
        // With a buffer, cch comes back as CopyToBuffer's count; without one it is the full
        // length, the same sizing pattern as GetMenuString.
        if (info->dwTypeData && info->cch > 0) {
            info->cch = static_cast<UINT>(CopyToBuffer(i->text, info->dwTypeData, static_cast<int>(info->cch)));
        } else {
            info->cch = static_cast<UINT>(i->text.size());
        }
    } else if (mask & (MIIM_TYPE | MIIM_STRING)) {
        // An entry with no text answers cch 0, whatever the buffer holds.
        info->cch = 0;
    }
    // MIIM_TYPE reports the bitmap too, being the old spelling of the newer masks.
    if (whole && (mask & (MIIM_BITMAP | MIIM_TYPE)))
        info->hbmpItem = i->bitmap;
    return TRUE;
}

BOOL SetMenuItemInfo(HMENU menu, UINT item, BOOL byPosition, const MENUITEMINFO* info)
{
    if (!info || !ValidCbSize(info->cbSize)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::lock_guard lock(TheMenus().mutex);
    Menu* owner = nullptr;
    Item* i = Locate(menu, item, byPosition, &owner);
    if (!i) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // Applied to a copy, so that a refused record leaves the entry as it was.
    Item changed = *i;
    if (!ApplyInfo(changed, owner, *info))
        return FALSE;
    *i = std::move(changed);
    return TRUE;
}

DWORD CheckMenuItem(HMENU menu, UINT item, UINT check)
{
    std::lock_guard lock(TheMenus().mutex);
    Item* i = Locate(menu, item, check & MF_BYPOSITION);
    if (!i)
        return 0xFFFFFFFFu;
    // Returns the earlier MF_CHECKED bit, so 0 or MF_CHECKED; of check only MF_CHECKED and the
    // MF_BYPOSITION selector are read.
    const DWORD old = i->state & MF_CHECKED;
    i->state = (i->state & ~MF_CHECKED) | (check & MF_CHECKED);
    return old;
}

BOOL EnableMenuItem(HMENU menu, UINT item, UINT enable)
{
    std::lock_guard lock(TheMenus().mutex);
    Item* i = Locate(menu, item, enable & MF_BYPOSITION);
    if (!i)
        return -1;
    const BOOL old = static_cast<BOOL>(i->state & (MF_GRAYED | MF_DISABLED));
    // Only MF_GRAYED and MF_DISABLED are taken from enable; a value without those bits clears
    // both.
    i->state = (i->state & ~(MF_GRAYED | MF_DISABLED)) | (enable & (MF_GRAYED | MF_DISABLED));
    return old;
}

BOOL SetMenuDefaultItem(HMENU menu, UINT item, UINT byPosition)
{
    std::lock_guard lock(TheMenus().mutex);
    Menu* m = FindMenu(menu);
    if (!m) {
        SetLastError(ERROR_INVALID_MENU_HANDLE);
        return FALSE;
    }
    // 0xFFFFFFFF clears the default of `menu` itself only, not of its sub-menus.
    if (item == 0xFFFFFFFFu) {
        for (Item& i : m->items)
            i.state &= ~MF_DEFAULT;
        return TRUE;
    }
    // One default per menu: the one of the menu the entry is in (a command may name an entry
    // of a sub-menu).
    Menu* owner = nullptr;
    Item* i = Locate(menu, item, byPosition, &owner);
    if (!i)
        return FALSE;
    for (Item& other : owner->items)
        other.state &= ~MF_DEFAULT;
    i->state |= MF_DEFAULT;
    return TRUE;
}

UINT GetMenuDefaultItem(HMENU menu, UINT byPosition, UINT flags)
{
    std::lock_guard lock(TheMenus().mutex);
    for (int depth = 0; depth < 32; ++depth) {
        Menu* m = FindMenu(menu);
        if (!m)
            return 0xFFFFFFFFu;
        size_t p = 0;
        // The first entry marked default is the one answered.
        while (p < m->items.size() && !(m->items[p].state & MF_DEFAULT))
            ++p;
        if (p == m->items.size())
            return 0xFFFFFFFFu;
        const Item& i = m->items[p];
        if ((i.state & (MF_GRAYED | MF_DISABLED)) && !(flags & GMDI_USEDISABLED))
            return 0xFFFFFFFFu;
        // GMDI_GOINTOPOPUPS follows a default that opens a sub-menu into that sub-menu's own
        // default.
        if (i.sub && (flags & GMDI_GOINTOPOPUPS)) {
            const UINT inner = GetMenuDefaultItem(i.sub, byPosition, flags);
            // By position, a sub-menu without a usable default falls back to this entry's
            // position; by command the inner answer stands, even 0xFFFFFFFF.
            if (inner != 0xFFFFFFFFu || !byPosition)
                return inner;
        }
        return byPosition ? static_cast<UINT>(p) : i.id;
    }
    return 0xFFFFFFFFu;
}

BOOL CheckMenuRadioItem(HMENU menu, UINT first, UINT last, UINT check, UINT flags)
{
    std::lock_guard lock(TheMenus().mutex);
    Menu* m = FindMenu(menu);
    if (!m)
        return FALSE;
    bool found = false;
    for (size_t p = 0; p < m->items.size(); ++p) {
        Item& i = m->items[p];
        const UINT key = (flags & MF_BYPOSITION) ? static_cast<UINT>(p) : i.id;
        // The range is inclusive at both ends, and entries that open sub-menus are never changed.
        if (i.sub || key < first || key > last)
            continue;
        // Example: first 2, last 4, check 3 checks entry 3 and makes it a radio entry, unchecks 2
        // and 4, and leaves the rest as they were.
        if (key == check) {
            i.state |= MF_CHECKED;
            i.type |= MFT_RADIOCHECK;
            found = true;
        } else {
            i.state &= ~MF_CHECKED;
        }
    }
    // FALSE when check names no entry inside the range, even though that range's entries were
    // unchecked.
    return found ? TRUE : FALSE;
}

BOOL HiliteMenuItem(HWND, HMENU menu, UINT item, UINT hilite)
{
    std::lock_guard lock(TheMenus().mutex);
    Item* i = Locate(menu, item, hilite & MF_BYPOSITION);
    if (!i)
        return FALSE;
    // Only MF_HILITE is taken from hilite; the other state bits are kept.
    i->state = (i->state & ~MF_HILITE) | (hilite & MF_HILITE);
    return TRUE;
}

bool IsMagicMenuBitmap(HBITMAP bitmap)
{
    return bitmap == HBMMENU_CALLBACK || (bitmap.raw() >= 1 && bitmap.raw() <= 11);
}

HMENU GetMenu(HWND hwnd)
{
    std::lock_guard lock(TheMenus().mutex);
    auto it = TheMenus().bars.find(hwnd.raw());
    // A window that never had a bar, or whose bar was removed, answers a null handle.
    return it == TheMenus().bars.end() ? HMENU() : it->second;
}

BOOL SetMenu(HWND hwnd, HMENU menu)
{
    if (!IsWindow(hwnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    // A child window's "menu" is its id: only top-level windows have a bar.
    if (GetWindowLong(hwnd, GWL_STYLE) & WS_CHILD) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    {
        std::lock_guard lock(TheMenus().mutex);
        // A null menu removes the bar; a handle that is no menu is refused and leaves the old bar
        // in place.
        if (menu && !FindMenu(menu)) {
            SetLastError(ERROR_INVALID_MENU_HANDLE);
            return FALSE;
        }
        if (menu)
            TheMenus().bars[hwnd.raw()] = menu;
        else
            TheMenus().bars.erase(hwnd.raw());
    }
    // Called after the lock is released, since the frame change goes through the window system.
    return DrawMenuBar(hwnd);
}

BOOL DrawMenuBar(HWND hwnd)
{
    if (!IsWindow(hwnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    // The bar's height is part of the frame: recompute it, then the frame repaints.
    return SetWindowPos(
        hwnd, HWND(), 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

HMENU GetSystemMenu(HWND hwnd, BOOL revert)
{
    if (!IsWindow(hwnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return HMENU();
    }
    // The window is asked first: the menu lock is never held while the window system's is taken.
    const LONG style = GetWindowLong(hwnd, GWL_STYLE);
    const bool zoomed = IsZoomed(hwnd), iconic = IsIconic(hwnd);
    HMENU m;
    {
        std::lock_guard lock(TheMenus().mutex);
        auto& menus = TheMenus().systemMenus;
        auto it = menus.find(hwnd.raw());
        // revert destroys the window's copy with everything it holds and answers null; the next
        // call builds a fresh one.
        if (revert) {
            if (it != menus.end()) {
                DestroyMenuTree(it->second);
                menus.erase(it);
            }
            return HMENU();
        }
        // A map entry whose menu has since been destroyed is rebuilt rather than answered.
        if (it != menus.end() && FindMenu(it->second)) {
            m = it->second;
        } else {
            m = Make(true);
            // AppendMenu takes the recursive mutex again while it is held here.
            AppendMenu(m, MF_STRING, SC_RESTORE, "&Restore");
            AppendMenu(m, MF_STRING, SC_MOVE, "&Move");
            AppendMenu(m, MF_STRING, SC_SIZE, "&Size");
            AppendMenu(m, MF_STRING, SC_MINIMIZE, "Mi&nimize");
            AppendMenu(m, MF_STRING, SC_MAXIMIZE, "Ma&ximize");
            AppendMenu(m, MF_SEPARATOR, 0, nullptr);
            AppendMenu(m, MF_STRING | MF_DEFAULT, SC_CLOSE, "&Close\tAlt+F4");
            // The system's own glyphs beside the entries that have one.
            const std::pair<UINT, HBITMAP> glyphs[]
                = { { SC_RESTORE, HBMMENU_POPUP_RESTORE }, { SC_MINIMIZE, HBMMENU_POPUP_MINIMIZE },
                      { SC_MAXIMIZE, HBMMENU_POPUP_MAXIMIZE }, { SC_CLOSE, HBMMENU_POPUP_CLOSE } };
            for (const auto& [id, glyph] : glyphs)
                if (Item* i = Locate(m, id, false))
                    i->bitmap = glyph;
            menus[hwnd.raw()] = m;
        }
    }
    // The entries follow the window's state as it is now, whoever asks for the menu: the menu
    // loop before it opens, a caption or a bar that shows the buttons of a maximised window.
    EnableMenuItem(m, SC_RESTORE, (zoomed || iconic) ? MF_ENABLED : MF_GRAYED);
    // Run outside the lock with the state read at the top; each call relocks on its own. Example:
    // a maximised window with WS_THICKFRAME gets Restore enabled and Move, Size and Maximize
    // grayed.
    EnableMenuItem(m, SC_MOVE, zoomed ? MF_GRAYED : MF_ENABLED);
    EnableMenuItem(m, SC_SIZE, (zoomed || iconic || !(style & WS_THICKFRAME)) ? MF_GRAYED : MF_ENABLED);
    EnableMenuItem(m, SC_MINIMIZE, (iconic || !(style & WS_MINIMIZEBOX)) ? MF_GRAYED : MF_ENABLED);
    EnableMenuItem(m, SC_MAXIMIZE, (zoomed || !(style & WS_MAXIMIZEBOX)) ? MF_GRAYED : MF_ENABLED);
    return m;
}

namespace detail {

void ForgetMenusOf(HWND hwnd)
{
    std::lock_guard lock(TheMenus().mutex);
    // A bar belongs to its caller, so only its mapping goes; the system menu was built here, so
    // its whole tree is destroyed.
    TheMenus().bars.erase(hwnd.raw());
    auto it = TheMenus().systemMenus.find(hwnd.raw());
    if (it != TheMenus().systemMenus.end()) {
        DestroyMenuTree(it->second);
        TheMenus().systemMenus.erase(it);
    }
}

} // namespace detail

} // namespace win
