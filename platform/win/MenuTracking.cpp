/*
 * Runs a modal menu loop on the calling thread for a window's menu bar, its system menu, or a
 * pop-up from TrackPopupMenuEx. A Tracker keeps a stack of Levels: in bar mode level 0 is the bar,
 * and each later level is a pop-up window opened from the selected row of the level before it.
 * Closing from a depth pops and destroys that level and everything deeper. Each entry point checks
 * that no menu is already open on the thread and hands a Tracker to RunTracker, which publishes it
 * in tCurrent, starts it, runs the loop until ended_ is set, then lets Finish close everything and
 * report or post the chosen command. DefMenuProc turns Alt, F10, clicks and context-menu messages
 * into these entry points.
 */
#include "platform/win/MenuTracking.h"

#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/Utf8.h"
#include "platform/win/DefWindowProc.h"
#include "platform/win/Input.h"
#include "platform/base/InputState.h"
#include "platform/base/Kernel.h"
#include "platform/win/MenuBar.h"
#include "platform/win/MenuWindow.h"
#include "platform/win/MessageQueue.h"
#include "platform/base/Monitors.h"
#include "platform/win/Paint.h"
#include "platform/base/Rects.h"
#include "platform/win/Sound.h"
#include "platform/base/SystemMetrics.h"
#include "platform/base/VirtualKeys.h"
#include "platform/win/Window.h"
#include "platform/win/WindowSystem.h"

#include <algorithm>
#include <array>
#include <memory>

namespace win {

namespace detail {

namespace {

// One open level: a pop-up window, or the owner's menu bar (the first level of bar tracking).
struct Level {
    // Menu, rows, selection and size. The pop-up window created by CreateMenuWindow is handed the
    // address of this member, so it reads the same state the tracker changes.
    MenuWindowContent content;
    HWND window; // the pop-up; the owner for the bar
    // Row rects of a pop-up are relative to this point. SpotAt and ItemRect add it to get screen
    // coordinates.
    POINT origin {}; // pop-up: screen position of its top left
    bool bar = false;
    bool sys = false; // the system menu

    HMENU Menu() const { return content.menu; }
    std::vector<MenuRow>& Rows() { return content.rows; }
    int Selected() const { return content.selected; }
};

// level -1: no open level lies under the point. row -1: inside a level but on no row, for example
// on a border.
struct Spot {
    int level = -1;
    int row = -1;
};

class Tracker {
public:
    // With TPM_NONOTIFY, notify_ is false and the owner gets none of the WM_INITMENU,
    // WM_INITMENUPOPUP, WM_MENUSELECT, WM_MENUCHAR or WM_ENTERIDLE messages.
    Tracker(HWND owner, UINT flags, bool barMode)
        : owner_(owner)
        , flags_(flags)
        , notify_(!(flags & TPM_NONOTIFY))
        , barMode_(barMode)
    {
    }

    // Starts the loop with the bar (selected entry, open or not) or a pop-up at a point.
    bool StartBar(int item, bool open, bool selectFirst);
    bool StartPopup(HMENU menu, POINT at, const RECT* exclude, bool sys);
    void Run();
    // Closes everything; answers what the caller of TrackPopupMenu gets.
    LRESULT Finish();
    // Only marks the loop as ended. Run stops at its next check, and the levels are closed by
    // Finish.
    void Cancel() { ended_ = true; }
    // Only the pop-up windows, shallowest first. The bar level is the owner itself and is left
    // out.
    std::vector<HWND> Windows() const;
    bool ItemRect(HMENU menu, UINT position, RECT* rect) const;

private:
    void Begin(HMENU first);
    Level* OpenPopup(HMENU menu, POINT at, const RECT* exclude, int parentPos, bool sys, bool root);
    void OpenSubMenu(size_t depth, bool selectFirst);
    void CloseFrom(size_t depth);
    void Select(size_t depth, int row, bool byMouse);
    void Move(size_t depth, int step);
    void Choose(size_t depth, int row);
    void Activate(size_t depth, int row); // Enter or a mnemonic
    void MoveOnBar(int step);
    Spot SpotAt(POINT screen);
    void Repaint(Level& level);
    // Index of the first pop-up level: 1 in bar mode, where level 0 is the bar, otherwise 0.
    size_t FirstPopup() const { return barMode_ ? 1 : 0; }

    void OnMouseMove(POINT pt);
    void OnButtonDown(POINT pt);
    void OnButtonUp(POINT pt, bool right);
    void OnKey(int vk);
    void OnCharacter(char32_t ch); // upper-case

    HWND owner_;
    UINT flags_;
    bool notify_;
    bool barMode_;
    // Whether the bar's selected entry has its drop-down open. Repaint passes it on so the entry
    // is drawn pressed.
    bool barOpen_ = false;
    // Each Level is held through a pointer, so its address stays fixed as the vector grows. The
    // window holding &content depends on that.
    std::vector<std::unique_ptr<Level>> levels_;
    bool ended_ = false;
    // F1 on an entry: its owner hears of it once the menu is closed.
    bool helpWanted_ = false;
    UINT helpId_ = 0;
    HMENU helpMenu_;
    // Set by Choose. Finish either returns command_ or posts it as WM_SYSCOMMAND or WM_COMMAND,
    // following commandIsSys_.
    bool chosen_ = false;
    UINT command_ = 0;
    bool commandIsSys_ = false;
    // Loss of capture ends the loop only if SetCapture actually took effect in Begin.
    bool captured_ = false;
    // The press that opened the menu: its release is not a choice until the mouse has moved.
    bool ignoreLeftUp_ = false;
    bool ignoreRightUp_ = false;
};

// The tracker running on this thread, non-null only inside RunTracker. It refuses nested menus and
// lets EndMenu, InMenuLoop and GetMenuItemRect reach the open menu.
thread_local Tracker* tCurrent = nullptr;

// Alt pressed and released with no other key between: the menu bar's keyboard mode. Keys the
// program takes for itself never reach DefWindowProc, so "no other key" is read from the toggle
// bits of the key state, which flip on every press.
thread_local bool tAltAlone = false;
// The toggle bits taken when Alt went down. WM_SYSKEYUP compares them with the current ones.
thread_local std::array<BYTE, 256> tTogglesAtAlt {};

// Keeps only the low (toggle) bit of every key's state. The three Alt codes are zeroed so that
// Alt's own press does not make the snapshots differ.
std::array<BYTE, 256> Toggles()
{
    std::array<BYTE, 256> keys {};
    GetKeyboardState(keys.data());
    for (size_t vk = 0; vk < keys.size(); ++vk)
        keys[vk] = (vk == VK_MENU || vk == VK_LMENU || vk == VK_RMENU) ? 0 : (keys[vk] & 1);
    return keys;
}

// The position stored with the message is in screen coordinates. Client and non-client mouse
// messages therefore share one frame whatever window they were sent to.
POINT ScreenPoint(const MSG& msg)
{
    return msg.pt;
}

// Work area of the monitor nearest the point. If monitor info cannot be read, the whole primary
// screen is used.
RECT WorkAreaAt(POINT pt)
{
    MONITORINFO mi;
    if (GetMonitorInfo(MonitorFromPoint(pt, MONITOR_DEFAULTTONEAREST), &mi))
        return mi.rcWork;
    return { 0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN) };
}

// Posted rather than sent, so the command is handled after the menu loop has returned to its
// caller.
void Post(HWND owner, bool sys, UINT command)
{
    PostMessage(owner, sys ? WM_SYSCOMMAND : WM_COMMAND, command, 0);
}

// Mouse messages go to the owner while the menu is open. A button already down at the start has
// its release ignored by OnButtonUp. The owner may act on these notifications, even ending the
// menu, so callers re-check ended_ and the window afterwards.
void Tracker::Begin(HMENU first)
{
    SetCapture(owner_);
    captured_ = GetCapture() == owner_;
    ignoreLeftUp_ = GetKeyState(VK_LBUTTON) < 0;
    ignoreRightUp_ = GetKeyState(VK_RBUTTON) < 0;
    if (notify_) {
        SendMessage(owner_, WM_ENTERMENULOOP, barMode_ ? FALSE : TRUE, 0);
        SendMessage(owner_, WM_INITMENU, ToWParam(first), 0);
    }
}

// WM_INITMENU may replace or remove the bar, so the bar handle is read again after Begin. An empty
// bar fails the start. An item out of range falls back to entry 0.
bool Tracker::StartBar(int item, bool open, bool selectFirst)
{
    const HMENU bar = GetMenu(owner_);
    Begin(bar);
    if (ended_ || !IsWindow(owner_) || GetMenu(owner_) != bar)
        return false;
    auto level = std::make_unique<Level>();
    level->bar = true;
    level->window = owner_;
    level->content.owner = owner_;
    level->content.menu = bar;
    level->content.rows = ReadMenuRows(bar);
    // Fills each row's rect in window coordinates. SpotAt and OpenSubMenu rely on those rects.
    LayoutBar(owner_, level->content.rows, MenuBarRect(owner_));
    if (level->content.rows.empty())
        return false;
    levels_.push_back(std::move(level));
    if (item < 0 || item >= static_cast<int>(levels_[0]->Rows().size()))
        item = 0;
    // A keyboard start (selectFirst) does not flag the selection as by mouse.
    Select(0, item, !selectFirst);
    if (open) {
        barOpen_ = true;
        Repaint(*levels_[0]);
        OpenSubMenu(0, selectFirst);
    }
    return true;
}

bool Tracker::StartPopup(HMENU menu, POINT at, const RECT* exclude, bool sys)
{
    Begin(menu);
    if (ended_ || !IsWindow(owner_))
        return false;
    return OpenPopup(menu, at, exclude, 0, sys, true) != nullptr;
}

// WM_INITMENUPOPUP is sent before the rows are read, so changes the owner makes to the menu are
// shown. Its lParam holds the position in the parent menu (low word) and whether this is the
// system menu (high word). Returns null, adding no level, if the menu was ended, destroyed or is
// empty.
Level* Tracker::OpenPopup(HMENU menu, POINT at, const RECT* exclude, int parentPos, bool sys, bool root)
{
    if (notify_)
        SendMessage(
            owner_, WM_INITMENUPOPUP, ToWParam(menu), MAKELPARAM(static_cast<WORD>(parentPos), sys ? 1 : 0));
    if (ended_ || !IsMenu(menu) || !IsWindow(owner_))
        return nullptr;
    auto level = std::make_unique<Level>();
    level->sys = sys;
    level->content.owner = owner_;
    level->content.menu = menu;
    level->content.rows = ReadMenuRows(menu);
    if (level->content.rows.empty())
        return nullptr;
    const SIZE size = LayoutPopup(owner_, level->content.rows);
    level->content.size = size;
    POINT p = at;
    // Only the first pop-up follows the TPM_ alignment flags; OpenSubMenu places sub-menus itself.
    // For example, TPM_RIGHTALIGN at x = 500 with a width of 200 puts the left edge at 300.
    if (root) {
        if (flags_ & TPM_RIGHTALIGN)
            p.x -= size.cx;
        else if (flags_ & TPM_CENTERALIGN)
            p.x -= size.cx / 2;
        if (flags_ & TPM_BOTTOMALIGN)
            p.y -= size.cy;
        else if (flags_ & TPM_VCENTERALIGN)
            p.y -= size.cy / 2;
    }
    // Kept on the work area: a pop-up that does not fit below (or right of) the rectangle it
    // leaves free goes above (or left of) it.
    const RECT work = WorkAreaAt(at);
    // Example: work.right 1000, p.x 900, width 200 overflows. With exclude->left 850 and 650 still
    // inside the work area, the pop-up goes to 650, left of the excluded rectangle; otherwise it
    // goes to 800. With TPM_VERTICAL the horizontal flip is not tried.
    if (p.x + size.cx > work.right)
        p.x = (exclude && !(flags_ & TPM_VERTICAL) && exclude->left - size.cx >= work.left)
            ? exclude->left - size.cx
            : work.right - size.cx;
    if (p.y + size.cy > work.bottom)
        p.y = (exclude && exclude->top - size.cy >= work.top) ? exclude->top - size.cy
                                                              : work.bottom - size.cy;
    // Applied last, so a pop-up larger than the work area keeps its top left corner on screen.
    p.x = std::max(p.x, work.left);
    p.y = std::max(p.y, work.top);
    level->origin = p;
    // The level is already in levels_ while CreateMenuWindow runs. If creation fails, it is popped
    // again.
    Level* raw = level.get();
    levels_.push_back(std::move(level));
    raw->window = CreateMenuWindow(owner_, &raw->content, p);
    if (!raw->window) {
        levels_.pop_back();
        return nullptr;
    }
    return raw;
}

// Opens the sub-menu of the selected row at depth, closing any deeper level first. It does nothing
// for a row with no sub-menu or a disabled one. With selectFirst, the first selectable row of the
// new pop-up is selected.
void Tracker::OpenSubMenu(size_t depth, bool selectFirst)
{
    if (depth >= levels_.size())
        return;
    Level& parent = *levels_[depth];
    const int sel = parent.Selected();
    if (sel < 0)
        return;
    const MenuRow row = parent.Rows()[static_cast<size_t>(sel)];
    if (!row.sub || row.Disabled())
        return;
    // Another window's system menu on the bar (a maximised MDI child's) shows that window's state:
    // asking for it brings its entries up to date.
    if (const HWND window(static_cast<uintptr_t>(row.data)); row.bitmap == HBMMENU_SYSTEM && IsWindow(window))
        GetSystemMenu(window, FALSE);
    // CloseFrom clears barOpen_ once only the bar is left. The flag is restored so the bar entry
    // stays drawn open while its new drop-down appears.
    const bool barOpen = barOpen_;
    CloseFrom(depth + 1);
    barOpen_ = barOpen;
    POINT at;
    RECT exclude;
    // The bar entry's rect is in window coordinates, so the window's screen origin is added. The
    // drop-down opens at the entry's bottom left and is kept off the entry itself.
    if (parent.bar) {
        RECT wr;
        GetWindowRect(owner_, &wr);
        exclude = { wr.left + row.rect.left, wr.top + row.rect.top, wr.left + row.rect.right,
            wr.top + row.rect.bottom };
        at = { exclude.left, exclude.bottom };
    } else {
        // Beside the entry, its first row level with the entry.
        exclude = { parent.origin.x, parent.origin.y + row.rect.top, parent.origin.x + parent.content.size.cx,
            parent.origin.y + row.rect.bottom };
        // Overlaps the parent by 3 pixels. Example: parent at (100,200), width 150, row top 40
        // gives exclude.right 250 and a pop-up at (247,237).
        at = { exclude.right - 3, exclude.top - 3 };
    }
    Level* sub = OpenPopup(row.sub, at, &exclude, sel, parent.sys, false);
    // The new level starts with no selection, so a step of 1 picks its first selectable row.
    if (sub && selectFirst)
        Move(levels_.size() - 1, 1);
}

// Pops levels from the deepest up to and including depth. The bar is not a window, so closing it
// only clears its drawn selection. Each pop-up's owner hears WM_UNINITMENUPOPUP, deepest first.
void Tracker::CloseFrom(size_t depth)
{
    while (levels_.size() > depth) {
        std::unique_ptr<Level> level = std::move(levels_.back());
        levels_.pop_back();
        if (level->bar) {
            SetMenuBarSelection(owner_, -1, false);
            continue;
        }
        if (IsWindow(level->window)) {
            // The window's user data is zeroed before it is destroyed, since the level and its
            // content are freed at the end of this iteration.
            SetWindowLongPtr(level->window, GWLP_USERDATA, 0);
            DestroyWindow(level->window);
        }
        if (notify_ && IsWindow(owner_))
            SendMessage(owner_, WM_UNINITMENUPOPUP, ToWParam(level->Menu()),
                level->sys ? MAKELPARAM(0, MF_SYSMENU) : 0);
    }
    // Once nothing but the bar is left, the bar entry is drawn no longer pressed.
    if (barMode_ && levels_.size() <= 1 && barOpen_) {
        barOpen_ = false;
        if (!levels_.empty())
            Repaint(*levels_[0]);
    }
}

void Tracker::Repaint(Level& level)
{
    if (level.bar)
        SetMenuBarSelection(owner_, level.Selected(), barOpen_);
    else
        RefreshMenuWindow(level.window);
}

// Selecting the row already selected does nothing, so WM_MENUSELECT is not repeated. Row -1 clears
// the highlight without any notice.
void Tracker::Select(size_t depth, int row, bool byMouse)
{
    Level& level = *levels_[depth];
    if (level.content.selected == row)
        return;
    level.content.selected = row;
    Repaint(level);
    if (!notify_ || row < 0)
        return;
    const MenuRow& r = level.Rows()[static_cast<size_t>(row)];
    UINT flags = (r.state & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_DEFAULT))
        | (r.type & (MF_BITMAP | MF_OWNERDRAW)) | MF_HILITE;
    if (r.sub)
        flags |= MF_POPUP;
    if (byMouse)
        flags |= MF_MOUSESELECT;
    if (level.sys)
        flags |= MF_SYSMENU;
    // A row with a sub-menu is named by its position, any other row by its command id. Example: a
    // sub-menu at row 2 sends 2, a command with id 105 sends 105.
    const UINT item = r.sub ? static_cast<UINT>(row) : r.id;
    SendMessage(owner_, WM_MENUSELECT, MAKEWPARAM(static_cast<WORD>(item), static_cast<WORD>(flags)),
        ToLParam(level.Menu()));
}

// Steps with wrap-around past rows that cannot be selected. Example: with n = 4, stepping 1 from
// row 3 gives 0, and stepping -1 from row 0 gives (0-1+4)%4 = 3. With nothing selected, it starts
// at the first or last row. At most n tries, so a menu with no selectable row keeps its selection.
void Tracker::Move(size_t depth, int step)
{
    Level& level = *levels_[depth];
    const int n = static_cast<int>(level.Rows().size());
    int i = level.Selected();
    for (int tries = 0; tries < n; ++tries) {
        i = i < 0 ? (step > 0 ? 0 : n - 1) : (i + step + n) % n;
        if (level.Rows()[static_cast<size_t>(i)].Selectable()) {
            Select(depth, i, false);
            return;
        }
    }
}

// Only records the choice and ends the loop. Finish delivers the command after the menus are
// closed.
void Tracker::Choose(size_t depth, int row)
{
    const MenuRow& r = levels_[depth]->Rows()[static_cast<size_t>(row)];
    chosen_ = true;
    command_ = r.id;
    commandIsSys_ = levels_[depth]->sys;
    ended_ = true;
}

// Enter or a mnemonic on a row with a sub-menu opens it, with its first row selected, and marks a
// bar entry open first. On any other row it chooses the row. Disabled rows and separators are
// ignored.
void Tracker::Activate(size_t depth, int row)
{
    Level& level = *levels_[depth];
    const MenuRow& r = level.Rows()[static_cast<size_t>(row)];
    if (r.Disabled() || r.Separator())
        return;
    if (r.sub) {
        if (level.bar)
            barOpen_ = true;
        Repaint(level);
        OpenSubMenu(depth, true);
        return;
    }
    Choose(depth, row);
}

// Moves to the neighbouring bar entry. If a drop-down was open, it reopens for the new entry, with
// its first row selected.
void Tracker::MoveOnBar(int step)
{
    const bool reopen = barOpen_;
    CloseFrom(1);
    Move(0, step);
    if (reopen) {
        barOpen_ = true;
        Repaint(*levels_[0]);
        OpenSubMenu(0, true);
    }
}

// Searched deepest first, so a sub-menu overlapping its parent wins. The bar is tested in window
// coordinates against MenuBarRect. A pop-up is tested in screen coordinates against its box, then
// in its own coordinates against each row.
Spot Tracker::SpotAt(POINT pt)
{
    for (int i = static_cast<int>(levels_.size()) - 1; i >= 0; --i) {
        Level& level = *levels_[static_cast<size_t>(i)];
        POINT p;
        if (level.bar) {
            RECT wr;
            GetWindowRect(owner_, &wr);
            p = { pt.x - wr.left, pt.y - wr.top };
            const RECT bar = MenuBarRect(owner_);
            if (!PtInRect(&bar, p))
                continue;
        } else {
            const RECT box { level.origin.x, level.origin.y, level.origin.x + level.content.size.cx,
                level.origin.y + level.content.size.cy };
            if (!PtInRect(&box, pt))
                continue;
            p = { pt.x - level.origin.x, pt.y - level.origin.y };
        }
        const auto& rows = level.Rows();
        for (size_t r = 0; r < rows.size(); ++r)
            if (PtInRect(&rows[r].rect, p))
                return { i, static_cast<int>(r) };
        return { i, -1 };
    }
    return {};
}

void Tracker::OnMouseMove(POINT pt)
{
    const Spot s = SpotAt(pt);
    if (s.level < 0) {
        // Off the menus: the deepest pop-up keeps only an entry whose sub-menu is open.
        const size_t last = levels_.size() - 1;
        Level& deepest = *levels_[last];
        if (!deepest.bar && deepest.Selected() >= 0)
            Select(last, -1, true);
        return;
    }
    const size_t depth = static_cast<size_t>(s.level);
    Level& level = *levels_[depth];
    // On the bar, hovering switches entries only while a drop-down is open. Over the current entry
    // or a separator nothing happens.
    if (level.bar) {
        if (!barOpen_ || s.row < 0 || s.row == level.Selected()
            || !level.Rows()[static_cast<size_t>(s.row)].Selectable())
            return;
        CloseFrom(1);
        Select(0, s.row, true);
        barOpen_ = true;
        Repaint(level);
        OpenSubMenu(0, false);
        return;
    }
    if (s.row < 0)
        return;
    // The release of an opening press becomes a choice once the mouse has reached a row of a
    // pop-up.
    ignoreLeftUp_ = ignoreRightUp_ = false;
    const MenuRow& row = level.Rows()[static_cast<size_t>(s.row)];
    if (s.row == level.Selected()) {
        // Back on the entry whose sub-menu is open: deeper levels close, its own stays.
        if (levels_.size() > depth + 2)
            CloseFrom(depth + 2);
        return;
    }
    // Another row of this level: any sub-menu opened from the old selection closes before the new
    // row is selected.
    CloseFrom(depth + 1);
    if (!row.Selectable()) {
        Select(depth, -1, true);
        return;
    }
    Select(depth, s.row, true);
    if (row.sub && !row.Disabled())
        OpenSubMenu(depth, false);
}

// A press on a pop-up acts as a move: it selects the row and opens its sub-menu. Choosing waits
// for the release. A press on a bar entry opens its drop-down, or closes the menu if that entry is
// already open.
void Tracker::OnButtonDown(POINT pt)
{
    const Spot s = SpotAt(pt);
    if (s.level < 0) {
        Cancel(); // a click anywhere else ends the menu
        return;
    }
    Level& level = *levels_[static_cast<size_t>(s.level)];
    if (!level.bar) {
        OnMouseMove(pt);
        return;
    }
    if (s.row < 0 || !level.Rows()[static_cast<size_t>(s.row)].Selectable())
        return;
    if (s.row == level.Selected() && barOpen_) {
        Cancel(); // the open entry again: the menu closes
        return;
    }
    CloseFrom(1);
    Select(0, s.row, true);
    barOpen_ = true;
    Repaint(level);
    OpenSubMenu(0, false);
}

void Tracker::OnButtonUp(POINT pt, bool right)
{
    // The ignore flag is read and cleared on every release. The first release after an opening
    // press therefore never chooses a pop-up row.
    bool& ignore = right ? ignoreRightUp_ : ignoreLeftUp_;
    const bool opening = ignore;
    ignore = false;
    const Spot s = SpotAt(pt);
    if (s.level < 0 || s.row < 0)
        return;
    const size_t depth = static_cast<size_t>(s.level);
    Level& level = *levels_[depth];
    const MenuRow& row = level.Rows()[static_cast<size_t>(s.row)];
    if (level.bar) {
        // A command on the bar itself is chosen where it was pressed.
        if (!right && !row.sub && !row.Disabled() && row.Selectable() && s.row == level.Selected())
            Choose(0, s.row);
        return;
    }
    if (opening)
        return;
    // A right release chooses only for a pop-up tracked with TPM_RIGHTBUTTON. For the bar and for
    // the system menu (TPM_LEFTBUTTON), it never chooses.
    if (right && (barMode_ || !(flags_ & TPM_RIGHTBUTTON)))
        return;
    if (row.sub || row.Disabled() || row.Separator())
        return;
    Choose(depth, s.row);
}

// Navigation keys act on the deepest level. Any other key is turned into an upper-case character
// and matched against mnemonics.
void Tracker::OnKey(int vk)
{
    const size_t last = levels_.size() - 1;
    Level& deepest = *levels_[last];
    switch (vk) {
    case VK_F1:
        // Help on the chosen entry: the menu closes first, so that what shows the help runs
        // outside the menu's loop.
        if (const int sel = deepest.Selected(); sel >= 0 && !deepest.Rows()[static_cast<size_t>(sel)].Separator()) {
            helpWanted_ = true;
            helpId_ = deepest.Rows()[static_cast<size_t>(sel)].id;
            helpMenu_ = deepest.Menu();
            Cancel();
        }
        return;
    // The deepest sub-menu closes first. In bar mode, once only the first drop-down is left,
    // Escape closes it and keeps the bar entry selected. From the bar alone, or from the first
    // pop-up, it ends the menu.
    case VK_ESCAPE:
        if (!deepest.bar && last > FirstPopup())
            CloseFrom(last);
        else if (barMode_ && !deepest.bar)
            CloseFrom(1); // back to the bar, its entry still chosen
        else
            Cancel();
        return;
    // On the bar, Up and Down open the selected entry's drop-down, the same as Enter.
    case VK_UP:
    case VK_DOWN:
        if (deepest.bar) {
            if (deepest.Selected() >= 0)
                Activate(last, deepest.Selected());
        } else {
            Move(last, vk == VK_DOWN ? 1 : -1);
        }
        return;
    // Opens the selected row's sub-menu. Otherwise, in bar mode, it moves to the next bar entry.
    // In pop-up mode without a sub-menu, nothing happens.
    case VK_RIGHT:
        if (!deepest.bar && deepest.Selected() >= 0) {
            const MenuRow& row = deepest.Rows()[static_cast<size_t>(deepest.Selected())];
            if (row.sub && !row.Disabled()) {
                OpenSubMenu(last, true);
                return;
            }
        }
        if (barMode_)
            MoveOnBar(1);
        return;
    // Closes the deepest sub-menu. In bar mode, from the first drop-down or the bar, it moves to
    // the previous bar entry instead.
    case VK_LEFT:
        if (!deepest.bar && last > FirstPopup())
            CloseFrom(last);
        else if (barMode_)
            MoveOnBar(-1);
        return;
    case VK_RETURN:
        if (deepest.Selected() >= 0)
            Activate(last, deepest.Selected());
        return;
    case VK_MENU:
    case VK_F10:
        Cancel();
        return;
    default:
        break;
    }
    // A letter beyond ASCII is the one the keyboard's layout puts on the key.
    const auto ch = static_cast<char32_t>(MapVirtualKey(static_cast<UINT>(vk), MAPVK_VK_TO_CHAR));
    // Virtual key codes for A–Z and 0–9 equal their upper-case ASCII characters. Other keys that
    // map to nothing with a case are dropped.
    if (ch > 0x7F && rtl::CharLower(ch) != ch)
        OnCharacter(ch);
    else if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9'))
        OnCharacter(static_cast<char32_t>(vk));
}

// Matches against the deepest level's mnemonics. A single match is selected and activated, which
// opens its sub-menu or chooses it. With no match, the owner is asked through WM_MENUCHAR.
void Tracker::OnCharacter(char32_t ch)
{
    const size_t last = levels_.size() - 1;
    Level& level = *levels_[last];
    const auto& rows = level.Rows();
    const int n = static_cast<int>(rows.size());
    std::vector<int> matches;
    for (int i = 0; i < n; ++i)
        if (rows[static_cast<size_t>(i)].mnemonic == ch)
            matches.push_back(i);
    if (matches.size() == 1) {
        Select(last, matches[0], false);
        if (level.bar)
            barOpen_ = true;
        Activate(last, matches[0]);
        return;
    }
    if (matches.size() > 1) {
        // Several entries share the key: each press moves to the next one.
        const int from = level.Selected();
        // Example: matches {1,4,6} with row 4 selected moves to 6. With row 6 selected, or nothing
        // selected (-1 moves to 1), the first match is taken.
        auto next = std::find_if(matches.begin(), matches.end(), [&](int i) { return i > from; });
        Select(last, next == matches.end() ? matches[0] : *next, false);
        return;
    }
    if (!notify_)
        return;
    const WORD kind = static_cast<WORD>((level.bar ? 0u : MF_POPUP) | (level.sys ? MF_SYSMENU : 0u));
    const LRESULT answer
        = SendMessage(owner_, WM_MENUCHAR, MAKEWPARAM(static_cast<WORD>(ch), kind), ToLParam(level.Menu()));
    // The owner's handler may have ended the menu or opened or closed levels, so its answer is
    // used only if the same deepest level is still open.
    if (ended_ || levels_.size() != last + 1)
        return;
    // The low word is an unsigned row index, so only the upper bound needs checking.
    const int index = LOWORD(static_cast<uintptr_t>(answer));
    switch (HIWORD(static_cast<uintptr_t>(answer))) {
    case MNC_CLOSE:
        Cancel();
        break;
    case MNC_EXECUTE:
        if (index < n) {
            Select(last, index, false);
            Activate(last, index);
        }
        break;
    case MNC_SELECT:
        if (index < n)
            Select(last, index, false);
        break;
    // Any other answer, such as MNC_IGNORE, only beeps.
    default:
        MessageBeep(0);
        break;
    }
}

// Pumps this thread's messages and handles mouse and key input itself. It ends when a handler sets
// ended_, the owner dies, capture is lost or no level remains.
void Tracker::Run()
{
    // The owner gone, or the mouse taken by another window, ends the menu.
    auto lost
        = [this] { return !IsWindow(owner_) || (captured_ && GetCapture() != owner_) || levels_.empty(); };
    while (!ended_) {
        if (lost()) {
            Cancel();
            break;
        }
        MSG msg;
        // When the queue is empty, the owner hears WM_ENTERIDLE with the first pop-up window (null
        // while only the bar is open). The loop waits only if that handler neither ended the menu
        // nor queued a message.
        if (!PeekMessage(&msg, HWND(), 0, 0, PM_REMOVE)) {
            if (notify_) {
                const HWND first = levels_.size() > FirstPopup() ? levels_[FirstPopup()]->window : HWND();
                SendMessage(owner_, WM_ENTERIDLE, MSGF_MENU, ToLParam(first));
            }
            if (!ended_ && !lost() && !PeekMessage(&msg, HWND(), 0, 0, PM_NOREMOVE))
                WaitMessage();
            continue;
        }
        switch (msg.message) {
        case WM_QUIT:
            // Re-posted so the application's own loop still sees the quit request after the menu
            // closes.
            PostQuitMessage(static_cast<int>(msg.wParam)); // the application's loop still gets it
            Cancel();
            break;
        case WM_MOUSEMOVE:
        case WM_NCMOUSEMOVE:
            OnMouseMove(ScreenPoint(msg));
            break;
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
        case WM_RBUTTONDBLCLK:
        case WM_NCLBUTTONDOWN:
        case WM_NCRBUTTONDOWN:
            OnButtonDown(ScreenPoint(msg));
            break;
        case WM_LBUTTONUP:
        case WM_NCLBUTTONUP:
            OnButtonUp(ScreenPoint(msg), false);
            break;
        case WM_RBUTTONUP:
        case WM_NCRBUTTONUP:
            OnButtonUp(ScreenPoint(msg), true);
            break;
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
            OnKey(static_cast<int>(msg.wParam));
            break;
        case WM_KEYUP:
        case WM_SYSKEYUP:
        case WM_CHAR:
        case WM_SYSCHAR:
        case WM_MOUSEWHEEL:
        case WM_MBUTTONUP:
            break; // the menu owns the keyboard and the mouse meanwhile
        // Everything else, such as painting and timers, is handled as usual while the menu is
        // open.
        default:
            TranslateMessage(&msg);
            DispatchMessage(&msg);
            break;
        }
    }
}

// Closes the levels, clears the bar's highlight, releases capture, and sends WM_MENUSELECT with
// flags 0xFFFF and no menu, then WM_EXITMENULOOP. Help for an entry is sent only after that. With
// TPM_RETURNCMD it returns the chosen id or 0. Otherwise it posts any chosen command and returns
// TRUE even when nothing was chosen.
LRESULT Tracker::Finish()
{
    CloseFrom(0);
    if (IsWindow(owner_))
        ForgetMenuBarSelection(owner_);
    if (captured_ && GetCapture() == owner_)
        ReleaseCapture();
    if (notify_ && IsWindow(owner_)) {
        SendMessage(owner_, WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
        SendMessage(owner_, WM_EXITMENULOOP, barMode_ ? FALSE : TRUE, 0);
    }
    // An Alt release after the menu has closed must not open it again.
    tAltAlone = false;
    if (helpWanted_ && IsWindow(owner_)) {
        HELPINFO info;
        info.iContextType = HELPINFO_MENUITEM;
        info.iCtrlId = static_cast<int>(helpId_);
        info.hItemHandle = HWND(helpMenu_.raw());
        GetCursorPos(&info.MousePos);
        SendMessage(owner_, WM_HELP, 0, reinterpret_cast<LPARAM>(&info));
    }
    if (flags_ & TPM_RETURNCMD)
        return chosen_ ? static_cast<LRESULT>(command_) : 0;
    if (chosen_ && IsWindow(owner_))
        Post(owner_, commandIsSys_, command_);
    return TRUE;
}

std::vector<HWND> Tracker::Windows() const
{
    std::vector<HWND> out;
    for (const auto& level : levels_)
        if (!level->bar)
            out.push_back(level->window);
    return out;
}

// Looks only at open pop-ups. Position indexes the rows as read, and the rect is given in screen
// coordinates.
bool Tracker::ItemRect(HMENU menu, UINT position, RECT* rect) const
{
    for (const auto& level : levels_) {
        if (level->bar || level->Menu() != menu || position >= level->content.rows.size())
            continue;
        const RECT& r = level->content.rows[position].rect;
        *rect = { level->origin.x + r.left, level->origin.y + r.top, level->origin.x + r.right,
            level->origin.y + r.bottom };
        return true;
    }
    return false;
}

// Runs one tracker as this thread's menu loop.
template<class StartFn> LRESULT RunTracker(Tracker& tracker, StartFn start)
{
    // Set before the start, so notifications sent during Begin already see a menu in progress.
    tCurrent = &tracker;
    rtl::ScopeExit clearCurrent([] { tCurrent = nullptr; });
    LRESULT result = 0;
    try {
        // A failed start still runs Finish to send the exit notifications and release capture, but
        // the caller gets 0.
        if (start()) {
            tracker.Run();
            result = tracker.Finish();
        } else {
            tracker.Cancel();
            tracker.Finish();
        }
    } catch (...) {
        // A failed loop closes its menus before the failure goes on.
        tracker.Cancel();
        tracker.Finish();
        throw;
    }
    return result;
}

// Only one menu loop at a time per thread, and only for a live window. The reason is left in the
// last error.
bool OpenMenuAllowed(HWND owner)
{
    if (tCurrent) {
        SetLastError(ERROR_POPUP_ALREADY_ACTIVE);
        return false;
    }
    if (!IsWindow(owner)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return false;
    }
    return true;
}

} // namespace

// A press on the system-menu area opens the system menu. A press on the bar lays the bar out again
// to find the entry under the cursor (the last matching row wins) and opens its drop-down with
// nothing selected in it.
void TrackMenuWithMouse(HWND hwnd, POINT screen)
{
    const LRESULT hit = DefHitTest(hwnd, screen);
    if (hit == HTSYSMENU) {
        TrackSystemMenu(hwnd, screen);
        return;
    }
    if (hit != HTMENU || !GetMenu(hwnd) || !OpenMenuAllowed(hwnd))
        return;
    RECT wr;
    GetWindowRect(hwnd, &wr);
    std::vector<MenuRow> rows = ReadMenuRows(GetMenu(hwnd));
    LayoutBar(hwnd, rows, MenuBarRect(hwnd));
    const POINT p { screen.x - wr.left, screen.y - wr.top };
    int item = -1;
    for (size_t i = 0; i < rows.size(); ++i)
        if (PtInRect(&rows[i].rect, p) && rows[i].Selectable())
            item = static_cast<int>(i);
    if (item < 0)
        return;
    Tracker tracker(hwnd, 0, true);
    RunTracker(tracker, [&] { return tracker.StartBar(item, true, false); });
}

// A space opens the system menu just below the caption. Character 0 (Alt or F10 alone) selects the
// first bar entry without opening it. Any other character opens the first enabled entry with that
// mnemonic and selects its first row, or beeps if none matches.
void TrackMenuWithKey(HWND hwnd, UINT character)
{
    if (character == ' ') {
        RECT wr;
        GetWindowRect(hwnd, &wr);
        const RECT bar = MenuBarRect(hwnd);
        // The bar's top when a bar is shown; otherwise a caption plus frame height below the
        // window's top.
        const int below
            = bar.bottom > bar.top ? bar.top : GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME);
        TrackSystemMenu(hwnd, { wr.left + GetSystemMetrics(SM_CXFRAME), wr.top + below });
        return;
    }
    const HMENU bar = GetMenu(hwnd);
    if (!bar || MenuBarHeight(hwnd) == 0) {
        if (character)
            MessageBeep(0);
        return;
    }
    if (!OpenMenuAllowed(hwnd))
        return;
    int item = 0;
    bool open = false;
    if (character) {
        const std::vector<MenuRow> rows = ReadMenuRows(bar);
        // Mnemonics are stored upper-case, so the character is upper-cased before comparing.
        const char32_t wanted = rtl::CharUpper(static_cast<char32_t>(character));
        item = -1;
        for (size_t i = 0; i < rows.size() && item < 0; ++i)
            if (rows[i].mnemonic == wanted && !rows[i].Disabled())
                item = static_cast<int>(i);
        if (item < 0) {
            MessageBeep(0);
            return;
        }
        open = true;
    }
    Tracker tracker(hwnd, 0, true);
    RunTracker(tracker, [&] { return tracker.StartBar(item, open, true); });
}

// Only for windows with WS_SYSMENU. The menu comes from GetSystemMenu(hwnd, FALSE), and its
// commands are posted as WM_SYSCOMMAND.
void TrackSystemMenu(HWND hwnd, POINT screen)
{
    if (!(GetWindowLong(hwnd, GWL_STYLE) & WS_SYSMENU) || !OpenMenuAllowed(hwnd))
        return;
    const HMENU menu = GetSystemMenu(hwnd, FALSE);
    if (!menu)
        return;
    Tracker tracker(hwnd, TPM_LEFTBUTTON, false);
    RunTracker(tracker, [&] { return tracker.StartPopup(menu, screen, nullptr, true); });
}

bool InMenuLoop()
{
    return tCurrent != nullptr;
}

std::vector<HWND> OpenMenuWindows()
{
    return tCurrent ? tCurrent->Windows() : std::vector<HWND> {};
}

// Default menu handling for a window's messages. It answers true when the message was handled
// here, false when the caller should go on with its default processing.
bool DefMenuProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Bit 29 of a key message's lParam is set when Alt is held.
    const bool altDown = (lParam & (1 << 29)) != 0;
    switch (message) {
    case WM_NCLBUTTONDOWN:
        if (wParam != static_cast<WPARAM>(HTMENU) && wParam != static_cast<WPARAM>(HTSYSMENU))
            return false;
        // Passed on as a system command, so the window can intercept SC_MOUSEMENU before tracking
        // starts. lParam holds the screen position.
        SendMessage(hwnd, WM_SYSCOMMAND, SC_MOUSEMENU, lParam);
        return true;
    case WM_NCRBUTTONUP:
        if (wParam != static_cast<WPARAM>(HTCAPTION) && wParam != static_cast<WPARAM>(HTSYSMENU))
            return false;
        SendMessage(hwnd, WM_CONTEXTMENU, ToWParam(hwnd), lParam);
        return true;
    case WM_RBUTTONUP: {
        POINT p { GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam) };
        // WM_RBUTTONUP carries client coordinates, while WM_CONTEXTMENU expects screen
        // coordinates.
        ClientToScreen(hwnd, &p);
        SendMessage(hwnd, WM_CONTEXTMENU, ToWParam(hwnd), PointToLParam(p.x, p.y));
        return true;
    }
    case WM_CONTEXTMENU: {
        // A child window passes the request to its parent. lParam -1 (a keyboard request) opens
        // nothing for a top-level window.
        if (GetWindowLong(hwnd, GWL_STYLE) & WS_CHILD) {
            if (HWND parent = GetParent(hwnd))
                SendMessage(parent, WM_CONTEXTMENU, wParam, lParam);
            return true;
        }
        if (lParam == -1)
            return true;
        const POINT p { GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam) };
        const LRESULT hit = DefHitTest(hwnd, p);
        if (hit == HTCAPTION || hit == HTSYSMENU)
            TrackSystemMenu(hwnd, p);
        return true;
    }
    case WM_SYSCOMMAND:
        // The low four bits of a system command are masked off before comparing.
        switch (wParam & 0xFFF0) {
        case SC_KEYMENU:
            TrackMenuWithKey(hwnd, static_cast<UINT>(lParam & 0xFFFF));
            return true;
        case SC_MOUSEMENU:
            TrackMenuWithMouse(hwnd, { GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam) });
            return true;
        default:
            return false;
        }
    // Alt plus a character goes to the top-level window as SC_KEYMENU, so focus in a child still
    // opens the bar entry whose mnemonic matches.
    case WM_SYSCHAR:
        tAltAlone = false;
        if (altDown)
            if (HWND root = GetAncestor(hwnd, GA_ROOT))
                SendMessage(root, WM_SYSCOMMAND, SC_KEYMENU, static_cast<LPARAM>(wParam));
        return true;
    case WM_SYSKEYDOWN:
        if (wParam == static_cast<WPARAM>(VK_MENU)) {
            // Bit 30 is set on auto-repeat. Only the first press arms the Alt-alone check and
            // takes the snapshot.
            if (!(lParam & (1 << 30))) {
                tAltAlone = true;
                tTogglesAtAlt = Toggles();
            }
            return false;
        }
        tAltAlone = false;
        // Shift+F10 asks for a context menu from the keyboard, marked by lParam -1.
        if (wParam == static_cast<WPARAM>(VK_F10) && GetKeyState(VK_SHIFT) < 0) {
            SendMessage(hwnd, WM_CONTEXTMENU, ToWParam(hwnd), -1);
            return true;
        }
        return false;
    case WM_KEYDOWN:
        tAltAlone = false;
        return false;
    case WM_SYSKEYUP: {
        // The keyboard mode starts on an Alt release when no other key toggled since Alt went
        // down, or on an F10 release without Shift or Ctrl.
        const bool alone = (wParam == static_cast<WPARAM>(VK_MENU) && tAltAlone && Toggles() == tTogglesAtAlt)
            || (wParam == static_cast<WPARAM>(VK_F10) && GetKeyState(VK_SHIFT) >= 0
                && GetKeyState(VK_CONTROL) >= 0);
        tAltAlone = false;
        if (!alone)
            return false;
        if (HWND root = GetAncestor(hwnd, GA_ROOT))
            SendMessage(root, WM_SYSCOMMAND, SC_KEYMENU, 0);
        return true;
    }
    default:
        return false;
    }
}

} // namespace detail

// Validates the menu and the owner, and quietly fails for a menu with no entries. The exclusion
// rectangle is used only when params is large enough to hold it. The result is what Finish
// answers, or 0 if the start failed.
BOOL TrackPopupMenuEx(HMENU menu, UINT flags, int x, int y, HWND owner, const TPMPARAMS* params)
{
    using namespace detail;
    if (!IsMenu(menu)) {
        SetLastError(ERROR_INVALID_MENU_HANDLE);
        return FALSE;
    }
    if (!OpenMenuAllowed(owner))
        return FALSE;
    if (GetMenuItemCount(menu) <= 0)
        return FALSE;
    const RECT* exclude = params && params->cbSize >= sizeof(TPMPARAMS) ? &params->rcExclude : nullptr;
    Tracker tracker(owner, flags, false);
    return static_cast<BOOL>(RunTracker(tracker, [&] {
        return tracker.StartPopup(menu, { x, y }, exclude, false);
    }));
}

// The reserved value and the rectangle argument are ignored.
BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, const RECT*)
{
    return TrackPopupMenuEx(menu, flags, x, y, owner, nullptr);
}

// Open pop-ups are checked first. Failing that, the window's own bar is laid out again and the
// entry's rect is turned from window to screen coordinates.
BOOL GetMenuItemRect(HWND hwnd, HMENU menu, UINT position, RECT* rect)
{
    using namespace detail;
    if (!rect)
        return FALSE;
    if (tCurrent && tCurrent->ItemRect(menu, position, rect))
        return TRUE;
    if (!hwnd || GetMenu(hwnd) != menu)
        return FALSE;
    std::vector<MenuRow> rows = ReadMenuRows(menu);
    LayoutBar(hwnd, rows, MenuBarRect(hwnd));
    if (position >= rows.size())
        return FALSE;
    RECT wr;
    GetWindowRect(hwnd, &wr);
    const RECT& r = rows[position].rect;
    *rect = { wr.left + r.left, wr.top + r.top, wr.left + r.right, wr.top + r.bottom };
    return TRUE;
}

// Fails when no menu is open on this thread. Otherwise it marks the loop ended, and the posted
// thread message ends WaitMessage so Run sees the flag.
BOOL EndMenu()
{
    if (!detail::tCurrent)
        return FALSE;
    detail::tCurrent->Cancel();
    PostMessage(HWND(), WM_NULL, 0, 0); // wakes the loop
    return TRUE;
}

} // namespace win
