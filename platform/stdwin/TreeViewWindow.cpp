/*
 * Runs the tree view's window procedure. It keeps one TreeState per window in a global table,
 * turns tree view messages into TreeState calls, and turns keyboard and mouse input into
 * selection, expansion, scrolling and notifications to the parent. The state is created on
 * WM_NCCREATE and looked up for each later message. A shared_ptr holds it for the length of that
 * call, and WM_NCDESTROY marks it dead and removes it. Handlers that send notifications check
 * alive and look items up again afterwards, since the parent may delete items or the window
 * meanwhile.
 */
#include "platform/stdwin/TreeViewWindow.h"

#include "platform/gdi/GdiObject.h"
#include "platform/rtl/Utf8.h"
#include "platform/stdwin/ControlMessages.h"
#include "platform/stdwin/TreeViewState.h"
#include "platform/win/Cursor.h"
#include "platform/win/DefWindowProc.h"
#include "platform/win/Input.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/Paint.h"
#include "platform/win/ScrollBars.h"
#include "platform/base/VirtualKeys.h"
#include "platform/win/Window.h"

#include <cstring>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace vcl {

using namespace win;
using treeview::Item;
using treeview::TreeState;

namespace {

// Each window's state, by window handle. The procedure holds a shared reference while it runs,
// so a window destroyed inside one of its own notifications leaves a state that is merely dead.
std::mutex tableMutex;
// A function-local static, so the table exists before the first window message arrives.
std::unordered_map<uintptr_t, std::shared_ptr<TreeState>>& Table()
{
    static std::unordered_map<uintptr_t, std::shared_ptr<TreeState>> table;
    return table;
}

// Hands back a shared copy under the lock, so the state outlives a Forget that runs during the
// message.
std::shared_ptr<TreeState> Lookup(HWND hwnd)
{
    std::lock_guard lock(tableMutex);
    const auto it = Table().find(hwnd.raw());
    return it == Table().end() ? nullptr : it->second;
}

void Forget(HWND hwnd)
{
    std::lock_guard lock(tableMutex);
    Table().erase(hwnd.raw());
}

template<class T> T* Ptr(LPARAM lParam)
{
    return reinterpret_cast<T*>(lParam);
}

// A null item becomes 0.
LRESULT FromItem(Item* item)
{
    return item ? HTreeItemToLParam(item->Handle()) : 0;
}

LRESULT FromList(HIMAGELIST list)
{
    return static_cast<LRESULT>(list.raw());
}

// The parent sees every key first through TVN_KEYDOWN; its return is ignored. Navigation keys
// choose a target row and select it with TVC_BYKEYBOARD, while Ctrl with the arrows, Home or End
// scrolls instead.
void KeyDown(TreeState& s, WPARAM vk)
{
    NMTVKEYDOWN kd;
    kd.wVKey = static_cast<WORD>(vk);
    s.Notify(kd.hdr, TVN_KEYDOWN);
    if (!s.alive)
        return;
    const auto& rows = s.Rows();
    if (rows.empty())
        return;
    const bool ctrl = GetKeyState(VK_CONTROL) < 0;
    Item* sel = s.selected;
    Item* target = nullptr;
    const int shown = std::max(1, s.FullRowsShown());
    const int last = static_cast<int>(rows.size()) - 1;
    // Clamps to the first or last row, so moving past either end stays there.
    auto rowItem = [&](int row) { return rows[static_cast<size_t>(std::clamp(row, 0, last))]; };
    switch (vk) {
    case VK_UP:
    case VK_DOWN:
        if (ctrl) {
            s.ScrollVertical(vk == VK_UP ? SB_LINEUP : SB_LINEDOWN);
            return;
        }
        // With nothing selected, or the selection hidden, Up and Down go to the first shown row.
        target = !sel || sel->row < 0 ? rowItem(s.top) : rowItem(sel->row + (vk == VK_UP ? -1 : 1));
        break;
    case VK_HOME:
    case VK_END:
        if (ctrl) {
            s.ScrollVertical(vk == VK_HOME ? SB_TOP : SB_BOTTOM);
            return;
        }
        target = vk == VK_HOME ? rows.front() : rows.back();
        break;
    case VK_PRIOR:
    case VK_NEXT: {
        // Page keys move one row less than the rows shown: with 10 shown the step is 9.
        const int step = std::max(1, shown - 1);
        const int from = sel && sel->row >= 0 ? sel->row : s.top;
        target = rowItem(from + (vk == VK_PRIOR ? -step : step));
        break;
    }
    case VK_LEFT:
        if (ctrl) {
            s.ScrollHorizontal(SB_LINELEFT);
            return;
        }
        if (!sel)
            return;
        // Left on an expanded item collapses it; otherwise it moves to the parent, which a
        // top-level item doesn't have.
        if ((sel->state & TVIS_EXPANDED) && s.HasChildren(sel)) {
            s.Expand(sel, TVE_COLLAPSE, true);
            return;
        }
        target = sel->level > 0 ? sel->parent : nullptr;
        break;
    case VK_BACK:
        target = sel && sel->level > 0 ? sel->parent : nullptr;
        break;
    case VK_RIGHT:
        if (ctrl) {
            s.ScrollHorizontal(SB_LINERIGHT);
            return;
        }
        if (!sel || !s.HasChildren(sel))
            return;
        // sel is reread from selected after HasChildren, and the key does nothing if the window
        // died or nothing is selected.
        if (!s.alive || !(sel = s.selected))
            return;
        if (!(sel->state & TVIS_EXPANDED)) {
            s.Expand(sel, TVE_EXPAND, true);
            return;
        }
        target = sel->first;
        break;
    case VK_ADD:
    case VK_SUBTRACT:
        if (sel)
            s.Expand(sel, vk == VK_ADD ? TVE_EXPAND : TVE_COLLAPSE, true);
        return;
    case VK_MULTIPLY:
        if (sel)
            s.ExpandAll(sel);
        return;
    case VK_RETURN: {
        NMHDR hdr;
        s.Notify(hdr, NM_RETURN);
        return;
    }
    default:
        return;
    }
    if (target)
        s.Select(target, TVC_BYKEYBOARD);
}

// Typing a character selects the next shown item whose text starts with it.
void CharSearch(TreeState& s, char c)
{
    // Control characters are ignored. The search starts after the selected row, or at row 0 with
    // none, and wraps once. Example: 5 rows with row 3 selected try rows 4, 0, 1, 2, 3.
    if (static_cast<unsigned char>(c) < 0x20)
        return;
    // Copied rather than referenced, so the loop is unaffected if rows_ is rebuilt while texts are
    // asked for.
    const auto rows = s.Rows();
    if (rows.empty())
        return;
    const int from = s.selected && s.selected->row >= 0 ? s.selected->row : -1;
    const std::string key(1, c);
    const int n = static_cast<int>(rows.size());
    for (int k = 1; k <= n; ++k) {
        Item* item = rows[static_cast<size_t>((from + k) % n)];
        const uintptr_t id = item->id;
        const std::string text = s.TextOf(item);
        if (!s.alive || !(item = s.FindId(id)))
            return;
        // Only the first character of each text is compared with the typed one.
        if (!text.empty() && rtl::AnsiCompareText(text.substr(0, 1), key) == 0) {
            s.Select(item, TVC_BYKEYBOARD);
            return;
        }
    }
}

// Takes focus first, which sends NM_SETFOCUS through this window, so alive is checked afterwards.
// A click on a button toggles expansion. A click on the item, or right of it with
// TVS_FULLROWSELECT, selects it. A double-click sends NM_DBLCLK and toggles only if the parent
// returns 0.
void MouseDown(TreeState& s, LPARAM lParam, bool dbl)
{
    if (GetFocus() != s.hwnd)
        SetFocus(s.hwnd);
    if (!s.alive)
        return;
    TVHITTESTINFO hit;
    hit.pt = { GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam) };
    s.HitTest(hit);
    Item* item = s.Find(hit.hItem);
    if (!item)
        return;
    if (hit.flags & TVHT_ONITEMBUTTON) {
        s.Expand(item, TVE_TOGGLE, true);
        return;
    }
    const bool rowSelect = (s.Style() & TVS_FULLROWSELECT) && (hit.flags & TVHT_ONITEMRIGHT);
    if (!(hit.flags & TVHT_ONITEM) && !rowSelect)
        return;
    if (dbl) {
        NMHDR hdr;
        if (s.Notify(hdr, NM_DBLCLK) == 0 && s.alive && (item = s.Find(hit.hItem)))
            s.Expand(item, TVE_TOGGLE, true);
        return;
    }
    s.Select(item, TVC_BYMOUSE);
}

// A DC in wParam gets the whole client area drawn into it; otherwise the update region is painted
// between BeginPaint and EndPaint.
void Paint(TreeState& s, WPARAM wParam)
{
    if (wParam) {
        RECT rc;
        GetClientRect(s.hwnd, &rc);
        s.Paint(HDC(static_cast<uintptr_t>(wParam)), rc);
        return;
    }
    PAINTSTRUCT ps;
    const HDC dc = BeginPaint(s.hwnd, &ps);
    s.Paint(dc, ps.rcPaint);
    EndPaint(s.hwnd, &ps);
}

LRESULT Handle(TreeState& s, UINT msg, WPARAM wParam, LPARAM lParam)
{
    const HWND hwnd = s.hwnd;
    switch (msg) {
    case TVM_INSERTITEM:
        return lParam ? HTreeItemToLParam(s.Insert(*Ptr<TVINSERTSTRUCT>(lParam))) : 0;
    case TVM_DELETEITEM: {
        const HTREEITEM h = HTreeItemFromLParam(lParam);
        // A null handle or TVI_ROOT deletes every item.
        return s.Delete(!h || h == TVI_ROOT ? s.Root() : s.Find(h));
    }
    case TVM_EXPAND:
        return s.Expand(s.Find(HTreeItemFromLParam(lParam)), static_cast<UINT>(wParam), false);
    case TVM_GETITEMRECT: {
        auto* rect = Ptr<RECT>(lParam);
        if (!rect)
            return FALSE;
        HTREEITEM h;
        // The item handle arrives in the first bytes of the RECT that will be filled, so it is
        // read out before ItemRect overwrites the rectangle.
        std::memcpy(&h, rect, sizeof h);
        return s.ItemRect(s.Find(h), wParam != 0, *rect);
    }
    case TVM_GETCOUNT:
        return static_cast<LRESULT>(s.Count());
    case TVM_GETINDENT:
        return s.indent;
    case TVM_SETINDENT:
        // Narrower than this leaves no room for a button.
        s.indent = std::max(static_cast<int>(wParam), 4);
        s.RowsChanged();
        return 0;
    case TVM_GETIMAGELIST:
        return FromList(wParam == TVSIL_STATE ? s.stateImages : s.images);
    case TVM_SETIMAGELIST: {
        HIMAGELIST& slot = wParam == TVSIL_STATE ? s.stateImages : s.images;
        const HIMAGELIST old = slot;
        slot = HIMAGELIST(static_cast<uintptr_t>(lParam));
        s.MetricsChanged();
        return FromList(old);
    }
    case TVM_GETNEXTITEM: {
        const HTREEITEM h = HTreeItemFromLParam(lParam);
        Item* item = s.Find(h);
        // An unknown handle is refused unless the code names an item by itself, such as the root,
        // the caret or the first visible item.
        if (h && !item && h != TVI_ROOT && wParam != TVGN_ROOT && wParam != TVGN_CARET
            && wParam != TVGN_DROPHILITE && wParam != TVGN_FIRSTVISIBLE && wParam != TVGN_LASTVISIBLE)
            return 0;
        return FromItem(s.Next(item, wParam));
    }
    case TVM_SELECTITEM: {
        const HTREEITEM h = HTreeItemFromLParam(lParam);
        Item* item = s.Find(h);
        if (h && !item)
            return FALSE;
        switch (wParam) {
        case TVGN_CARET:
            return s.Select(item, TVC_UNKNOWN);
        case TVGN_DROPHILITE:
            // Both the old and the new drop-target rows are repainted.
            if (s.dropHilite)
                s.InvalidateItem(s.dropHilite);
            s.dropHilite = item;
            if (item)
                s.InvalidateItem(item);
            return TRUE;
        case TVGN_FIRSTVISIBLE: {
            if (!item)
                return FALSE;
            const uintptr_t id = item->id;
            // EnsureVisible may expand parents and notify, so the item is looked up again, then
            // scrolled to the top row.
            s.EnsureVisible(item);
            if (!s.alive || !(item = s.FindId(id)) || item->row < 0)
                return FALSE;
            s.ScrollTo(item->row, s.xOffset);
            return TRUE;
        }
        default:
            return FALSE;
        }
    }
    case TVM_GETITEM:
        return lParam ? s.GetItem(*Ptr<TVITEM>(lParam)) : FALSE;
    case TVM_SETITEM:
        return lParam ? s.SetItem(*Ptr<TVITEM>(lParam)) : FALSE;
    case TVM_EDITLABELA:
    case TVM_GETEDITCONTROL:
    case TVM_ENDEDITLABELNOW:
        return 0; // label editing is not offered
    case TVM_GETVISIBLECOUNT:
        return s.FullRowsShown();
    case TVM_HITTEST:
        return lParam ? HTreeItemToLParam(s.HitTest(*Ptr<TVHITTESTINFO>(lParam))) : 0;
    case TVM_SORTCHILDREN: {
        const HTREEITEM h = HTreeItemFromLParam(lParam);
        return s.SortChildren(s.FindParentOrRoot(h), wParam != 0);
    }
    case TVM_SORTCHILDRENCB:
        return lParam ? s.SortChildrenCB(*Ptr<TVSORTCB>(lParam)) : FALSE;
    case TVM_ENSUREVISIBLE: {
        Item* item = s.Find(HTreeItemFromLParam(lParam));
        return item ? s.EnsureVisible(item) : FALSE;
    }
    case TVM_SETITEMHEIGHT: {
        const int old = s.ItemHeight();
        // A zero or negative height goes back to the measured height; the height before the change
        // is returned.
        const int h = static_cast<int>(static_cast<intptr_t>(wParam));
        s.customItemHeight = h > 0 ? h : -1;
        s.MetricsChanged();
        return old;
    }
    case TVM_GETITEMHEIGHT:
        return s.ItemHeight();
    case TVM_SETBKCOLOR:
    case TVM_SETTEXTCOLOR:
    case TVM_SETLINECOLOR: {
        COLORREF& slot = msg == TVM_SETBKCOLOR ? s.bkColor
            : msg == TVM_SETTEXTCOLOR          ? s.textColor
                                               : s.lineColor;
        const COLORREF old = slot;
        slot = static_cast<COLORREF>(lParam);
        s.Invalidate();
        // CLR_INVALID, meaning the system colour, is reported as -1.
        return old == CLR_INVALID ? -1 : static_cast<LRESULT>(old);
    }
    case TVM_GETBKCOLOR:
        return s.bkColor == CLR_INVALID ? -1 : static_cast<LRESULT>(s.bkColor);
    case TVM_GETTEXTCOLOR:
        return s.textColor == CLR_INVALID ? -1 : static_cast<LRESULT>(s.textColor);
    case TVM_GETLINECOLOR:
        return s.lineColor == CLR_INVALID ? -1 : static_cast<LRESULT>(s.lineColor);
    case TVM_GETITEMSTATE: {
        Item* item = s.Find(HTreeItemFromLParam(static_cast<LPARAM>(wParam)));
        // Only the state bits asked for in lParam are returned.
        return item ? static_cast<LRESULT>(item->state & static_cast<UINT>(lParam)) : 0;
    }

    case WM_SETFONT:
        s.font = HFONT(static_cast<uintptr_t>(wParam));
        s.MetricsChanged();
        return 0;
    case WM_GETFONT:
        return static_cast<LRESULT>(s.font.raw());
    case WM_SETREDRAW:
        // Turning redraw back on runs the layout that was skipped while it was off.
        s.redraw = wParam != 0;
        if (s.redraw)
            s.Layout();
        return 0;
    case WM_SIZE:
    case WM_STYLECHANGED:
        s.RowsChanged();
        return 0;
    case WM_ENABLE:
        s.Invalidate();
        return 0;
    case WM_ERASEBKGND:
        return 1; // painting fills the background
    case WM_PAINT:
    case WM_PRINTCLIENT:
        Paint(s, wParam);
        return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS: {
        s.focused = msg == WM_SETFOCUS;
        if (s.selected)
            s.InvalidateItem(s.selected);
        NMHDR hdr;
        s.Notify(hdr, s.focused ? NM_SETFOCUS : NM_KILLFOCUS);
        return 0;
    }
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_KEYDOWN:
        if (wParam == VK_F1) // help is the window system's
            return DefWindowProc(hwnd, msg, wParam, lParam);
        KeyDown(s, wParam);
        return 0;
    case WM_CHAR:
        CharSearch(s, static_cast<char>(wParam));
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        // Only a press begun by WM_LBUTTONDOWN makes the release a click; a double-click clears
        // the flag, so its release sends no NM_CLICK.
        s.mousePressed = msg == WM_LBUTTONDOWN;
        MouseDown(s, lParam, msg == WM_LBUTTONDBLCLK);
        return 0;
    case WM_LBUTTONUP:
        if (s.mousePressed) {
            s.mousePressed = false;
            NMHDR hdr;
            s.Notify(hdr, NM_CLICK);
        }
        return 0;
    case WM_RBUTTONDOWN:
        if (GetFocus() != hwnd)
            SetFocus(hwnd);
        return 0;
    case WM_RBUTTONUP: {
        NMHDR hdr;
        // Unless the parent handles NM_RCLICK, a WM_CONTEXTMENU goes to this window at the point
        // in screen coordinates.
        if (s.Notify(hdr, NM_RCLICK) == 0 && s.alive) {
            POINT pt { GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam) };
            ClientToScreen(hwnd, &pt);
            SendMessage(hwnd, WM_CONTEXTMENU, ToWParam(hwnd), PointToLParam(pt.x, pt.y));
        }
        return 0;
    }
    case WM_MOUSEWHEEL: {
        // Three rows per notch: a delta of -120 scrolls down 3 rows, +120 up 3.
        const int lines = -GET_WHEEL_DELTA_WPARAM(wParam) * 3 / WHEEL_DELTA;
        s.ScrollTo(s.top + lines, s.xOffset);
        return 0;
    }
    case WM_VSCROLL:
        s.ScrollVertical(wParam);
        return 0;
    case WM_HSCROLL:
        s.ScrollHorizontal(wParam);
        return 0;
    case WM_DESTROY:
        // Items are deleted while the window still exists; the state itself lasts until
        // WM_NCDESTROY.
        s.Delete(s.Root());
        return 0;
    default:
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

} // namespace

namespace treeview {

// Fills in the sender, its control id and the code before sending; returns 0 when the window is
// dead or the parent window no longer exists.
LRESULT TreeState::Notify(NMHDR& hdr, UINT code)
{
    if (!alive || !IsWindow(notifyParent))
        return 0;
    hdr.hwndFrom = hwnd;
    hdr.idFrom = static_cast<uintptr_t>(GetWindowLongPtr(hwnd, GWLP_ID));
    hdr.code = code;
    return SendMessage(
        notifyParent, WM_NOTIFY, static_cast<WPARAM>(hdr.idFrom), reinterpret_cast<LPARAM>(&hdr));
}

// Packs the action and both items, either of which Describe is given as passed, into an NMTREEVIEW
// and sends it through Notify.
LRESULT TreeState::NotifyTree(UINT code, UINT action, Item* oldItem, Item* newItem, POINT pt)
{
    NMTREEVIEW nm;
    nm.action = action;
    Describe(nm.itemOld, oldItem);
    Describe(nm.itemNew, newItem);
    nm.ptDrag = pt;
    return Notify(nm.hdr, code);
}

} // namespace treeview

LRESULT TreeViewWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_NCCREATE) {
        auto state = std::make_shared<TreeState>(hwnd);
        const auto* cs = Ptr<CREATESTRUCT>(lParam);
        // Notifications keep going to the window the tree was created in, even after
        // SetParent.
        state->notifyParent = cs ? cs->hwndParent : GetParent(hwnd);
        {
            std::lock_guard lock(tableMutex);
            Table()[hwnd.raw()] = std::move(state);
        }
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
    // Messages before WM_NCCREATE, or after the state is forgotten, go to DefWindowProc.
    std::shared_ptr<TreeState> state = Lookup(hwnd);
    if (!state)
        return DefWindowProc(hwnd, msg, wParam, lParam);
    if (msg == WM_NCDESTROY) {
        // alive is cleared before removal, so a handler further up the stack that holds its own
        // reference sees the window as gone.
        state->alive = false;
        Forget(hwnd);
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
    return Handle(*state, msg, wParam, lParam);
}

void RegisterTreeViewClass()
{
    WNDCLASS wc;
    // CS_DBLCLKS is what makes WM_LBUTTONDBLCLK arrive for the double-click handling above.
    wc.style = CS_GLOBALCLASS | CS_DBLCLKS;
    wc.lpfnWndProc = &TreeViewWindowProc;
    wc.hCursor = LoadCursor(HINSTANCE(), IDC_ARROW);
    wc.lpszClassName = WC_TREEVIEW;
    RegisterClass(&wc);
}

} // namespace vcl
