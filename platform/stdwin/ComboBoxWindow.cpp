/*
 * Implements the standard "COMBOBOX" window class. Each combo box has three parts: a field, a
 * button drawn in the client area, and a "ComboLBox" list. The field is an edit child for the
 * simple and drop-down styles, and is painted by the combo box itself otherwise. The list is a
 * visible child under the field in the simple style, and a hidden topmost popup shown by DropDown
 * in the others. The ComboBox object for a window is reached through UserDataStateOf. Its Proc
 * handles every message: most CB_ messages go straight to the list's LB_ counterparts, and the
 * list's WM_COMMAND reports (kChosen, kCancelled, LBN_SELCHANGE) drive CloseUp and the field's
 * text. The edit is subclassed so that keys typed in it reach HandleKey before the edit sees them.
 */
#include "platform/stdwin/ComboBoxWindow.h"

#include "platform/gdi/Brush.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/Draw.h"
#include "platform/gdi/DrawText.h"
#include "platform/gdi/Edge.h"
#include "platform/gdi/GdiObject.h"
#include "platform/gdi/Text.h"
#include "platform/stdwin/ControlMessages.h"
#include "platform/stdwin/ListBoxWindow.h"
#include "platform/stdwin/WindowStates.h"
#include "platform/win/ComboBoxControl.h"
#include "platform/win/Cursor.h"
#include "platform/win/DefWindowProc.h"
#include "platform/win/EditControl.h"
#include "platform/win/Input.h"
#include "platform/base/InputState.h"
#include "platform/win/ListBoxControl.h"
#include "platform/win/MessageQueue.h"
#include "platform/base/Modules.h"
#include "platform/base/Monitors.h"
#include "platform/win/OwnerDraw.h"
#include "platform/win/Paint.h"
#include "platform/win/ScrollBars.h"
#include "platform/base/SysColors.h"
#include "platform/base/SystemMetrics.h"
#include "platform/base/VirtualKeys.h"
#include "platform/win/Window.h"

#include <algorithm>
#include <memory>
#include <string>
#include <unordered_map>

namespace vcl {

namespace {

using namespace win;

// Child identifiers. Only the simple style's child list gets kListId; the popup list is created
// with no identifier.
constexpr int kEditId = 1001;
constexpr int kListId = 1000;
// Popup height in rows when the combo box was created or sized with no room for a list below its
// field.
constexpr int kDefaultDropRows = 8;

// The combo boxes' edit windows, subclassed for the keys that work the list.
std::unordered_map<uintptr_t, WNDPROC>& EditProcs()
{
    // Maps a raw edit handle to the window procedure it had before subclassing. An entry is added
    // in Create and erased when that edit gets WM_NCDESTROY.
    static std::unordered_map<uintptr_t, WNDPROC> procs;
    return procs;
}

// Declared ahead because Create installs it before its definition.
LRESULT EditSubclassProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// One instance per combo box window, holding its child windows, the popup's open state and the
// heights that size the field and the list.
class ComboBox {
public:
    // The owner that receives notifications is the creation parent. The list, edit and font are
    // set later, by WM_CREATE and WM_SETFONT.
    ComboBox(HWND hwnd, const CREATESTRUCT& cs)
        : hwnd_(hwnd)
        , owner_(cs.hwndParent)
        , style_(static_cast<DWORD>(cs.style))
    {
    }

    LRESULT Proc(UINT msg, WPARAM wParam, LPARAM lParam);
    // A key the edit window received; true when the combo box used it.
    bool EditKey(UINT msg, WPARAM wParam);

private:
    // The low two bits select the kind: CBS_SIMPLE, CBS_DROPDOWN or CBS_DROPDOWNLIST.
    DWORD Kind() const { return style_ & 3; }
    bool Simple() const { return Kind() == CBS_SIMPLE; }
    bool DropList() const { return Kind() == CBS_DROPDOWNLIST; }
    bool OwnerDraw() const { return style_ & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE); }
    // A combo box that is not owner-drawn always stores strings; an owner-drawn one stores them
    // only with CBS_HASSTRINGS.
    bool HasStrings() const { return !OwnerDraw() || (style_ & CBS_HASSTRINGS); }
    int Id() const { return static_cast<int>(GetWindowLongPtr(hwnd_, GWL_ID)); }
    // Negative when no row is selected; callers test cur >= 0.
    int Cur() const { return static_cast<int>(SendMessage(list_, LB_GETCURSEL, 0, 0)); }
    int Count() const { return static_cast<int>(SendMessage(list_, LB_GETCOUNT, 0, 0)); }
    std::string ItemText(int index) const;

    void Create(const CREATESTRUCT& cs);
    int FontHeight() const;
    int FieldHeight();
    void EnsureMeasured();
    void Layout();
    RECT ButtonRect() const;
    RECT ItemRect() const;
    void Notify(WORD code);
    void SyncText();
    void Select(int index, bool notify);
    void DropDown(bool trackPress);
    void CloseUp(bool ok);
    void Paint(HDC dc);
    void DrawField(HDC dc, const RECT& r);
    void Forward(UINT msg, LPARAM lParam);
    bool HandleKey(int vk, bool alt);
    bool WheelSteps(POINT screen) const;

    HWND hwnd_;
    HWND owner_;
    DWORD style_;
    HWND list_;
    HWND edit_;
    HFONT font_;
    // True while the popup list is shown. Simple combo boxes never set it.
    bool dropped_ = false;
    bool focused_ = false;
    bool extendedUI_ = false;
    bool measured_ = false;
    // Set during the first half of CloseUp so that a nested CloseUp, or an LBN_SELCHANGE sent
    // while the list ends tracking, is ignored.
    bool closing_ = false;
    // Set while SyncText writes the edit, so the edit's EN_CHANGE and EN_UPDATE are not passed on
    // as user edits.
    bool settingText_ = false;
    // Selection as of the last commit. A cancelled drop restores it, and CloseUp compares against
    // it to decide on CBN_SELCHANGE.
    int savedSel_ = -1;
    int fieldItemHeight_ = 0; // height of the selection field's item
    int dropHeight_ = 0; // height the list may take below the field
    // Minimum popup width from CB_SETDROPPEDWIDTH. The combo box's own width is used when it is
    // larger.
    int droppedWidth_ = 0;
};

// Reads the length first and allocates one extra char for the terminator LB_GETTEXT writes, then
// trims it. Returns empty for a bad index (negative length) or an owner-drawn list without
// strings.
std::string ComboBox::ItemText(int index) const
{
    const LRESULT len = SendMessage(list_, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
    if (len < 0 || !HasStrings())
        return {};
    std::string text(static_cast<size_t>(len) + 1, '\0');
    SendMessage(list_, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<size_t>(len));
    return text;
}

// Measures the font in a screen DC of the window. With no font_ set, the DC's default font is
// measured. Never returns less than 1.
int ComboBox::FontHeight() const
{
    HDC dc = GetDC(hwnd_);
    HGDIOBJ old = font_ ? SelectObject(dc, font_) : HGDIOBJ();
    TEXTMETRIC tm {};
    GetTextMetrics(dc, &tm);
    if (font_)
        SelectObject(dc, old);
    ReleaseDC(hwnd_, dc);
    return std::max<int>(1, tm.tmHeight);
}

// Runs inside WM_CREATE. It translates the combo styles into list and edit styles, creates the
// list and, unless this is a drop-down list, the edit. It then keeps any height beyond the field
// as the popup's height.
void ComboBox::Create(const CREATESTRUCT& cs)
{
    // Initial field row height is font height plus 2. For example, a 16-pixel font gives 18, so
    // the field is 24 pixels tall.
    fieldItemHeight_ = FontHeight() + 2;
    DWORD listStyle = LBS_NOTIFY | LBS_COMBOBOX | WS_VSCROLL | WS_BORDER;
    if (style_ & CBS_SORT)
        listStyle |= LBS_SORT;
    if (style_ & CBS_HASSTRINGS)
        listStyle |= LBS_HASSTRINGS;
    if (style_ & CBS_OWNERDRAWFIXED)
        listStyle |= LBS_OWNERDRAWFIXED;
    if (style_ & CBS_OWNERDRAWVARIABLE)
        listStyle |= LBS_OWNERDRAWVARIABLE;
    if (style_ & CBS_DISABLENOSCROLL)
        listStyle |= LBS_DISABLENOSCROLL;
    // Scroll bars asked of the combo box belong to its list.
    const LONG_PTR own = GetWindowLongPtr(hwnd_, GWL_STYLE);
    // The list always has WS_VSCROLL, so only WS_HSCROLL has to be carried over. Both bits are
    // then cleared on the combo box, and SWP_FRAMECHANGED makes its frame drop the scroll bars.
    if (own & (WS_VSCROLL | WS_HSCROLL)) {
        if (own & WS_HSCROLL)
            listStyle |= WS_HSCROLL;
        SetWindowLongPtr(hwnd_, GWL_STYLE, own & ~static_cast<LONG_PTR>(WS_VSCROLL | WS_HSCROLL));
        SetWindowPos(hwnd_, HWND(), 0, 0, 0, 0,
            SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    }
    // A combo box made disabled gets no WM_ENABLE: its parts start disabled with it.
    if (own & WS_DISABLED)
        listStyle |= WS_DISABLED;
    if (Simple()) {
        // Simple style: the list is a visible child that Layout places below the field.
        list_ = CreateWindowEx(0, "ComboLBox", "", listStyle | WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, hwnd_,
            HMENU(static_cast<uintptr_t>(kListId)), HINSTANCE(), nullptr);
    } else {
        // Other styles: a hidden topmost tool-window popup owned by the combo box, sized and shown
        // only by DropDown.
        list_ = CreateWindowEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, "ComboLBox", "", listStyle | WS_POPUP, 0, 0,
            0, 0, hwnd_, HMENU(), HINSTANCE(), nullptr);
    }
    // Both simple and drop-down styles get an edit, with the window name as its first text. A
    // drop-down list paints its field in DrawField instead.
    if (!DropList()) {
        DWORD editStyle = WS_CHILD | WS_VISIBLE | (own & WS_DISABLED ? WS_DISABLED : 0);
        if (style_ & CBS_AUTOHSCROLL)
            editStyle |= ES_AUTOHSCROLL;
        if (style_ & CBS_UPPERCASE)
            editStyle |= ES_UPPERCASE;
        else if (style_ & CBS_LOWERCASE)
            editStyle |= ES_LOWERCASE;
        edit_ = CreateWindowEx(0, "EDIT", cs.lpszName ? cs.lpszName : "", editStyle, 0, 0, 0, 0, hwnd_,
            HMENU(static_cast<uintptr_t>(kEditId)), HINSTANCE(), nullptr);
        if (edit_) {
            // The old procedure is stored before the new one is installed. Any message reaching
            // EditSubclassProc therefore finds a procedure to chain to.
            EditProcs()[edit_.raw()] = reinterpret_cast<WNDPROC>(GetWindowLongPtr(edit_, GWLP_WNDPROC));
            SetWindowLongPtr(edit_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&EditSubclassProc));
        }
    }
    const int field = FieldHeight();
    // For example, a combo box created 200 pixels tall with a 24-pixel field keeps a popup height
    // of 176.
    dropHeight_ = cs.cy > field ? cs.cy - field : 0;
}

// Fixed owner-drawn rows and the selection field are measured by the owner when first needed,
// after it has given the combo box its identifier.
void ComboBox::EnsureMeasured()
{
    // Measured at most once, and never for combo boxes that are not owner-drawn.
    // CB_SETITEMHEIGHT(-1) also sets measured_ so the owner is not asked afterwards.
    if (measured_ || !OwnerDraw())
        return;
    measured_ = true;
    MEASUREITEMSTRUCT mis;
    mis.CtlType = ODT_COMBOBOX;
    mis.CtlID = static_cast<UINT>(Id());
    // An item index of -1 asks the owner for the height of the selection field rather than a list
    // row.
    mis.itemID = static_cast<UINT>(-1);
    mis.itemHeight = static_cast<UINT>(fieldItemHeight_);
    SendMessage(owner_, WM_MEASUREITEM, mis.CtlID, reinterpret_cast<LPARAM>(&mis));
    // Kept within 1 to 255, the same range CB_SETITEMHEIGHT accepts.
    fieldItemHeight_ = std::clamp(static_cast<int>(mis.itemHeight), 1, 255);
}

int ComboBox::FieldHeight()
{
    EnsureMeasured();
    // Adds 3 pixels above and below the row, matching the 3-pixel inset ItemRect uses inside the
    // sunken edge.
    return fieldItemHeight_ + 6;
}

// The drop button in client coordinates: one scroll-bar width wide, inset 2 from the top, right
// and bottom. For example, a 120 x 24 client with 17-pixel scroll bars gives {101, 2, 118, 22}.
// Simple combo boxes get an empty rect.
RECT ComboBox::ButtonRect() const
{
    RECT c;
    GetClientRect(hwnd_, &c);
    if (Simple())
        return {};
    const int w = GetSystemMetrics(SM_CXVSCROLL);
    const int h = Simple() ? 0 : static_cast<int>(c.bottom);
    return { c.right - 2 - w, 2, c.right - 2, std::max(2, h - 2) };
}

// The field area inside the 3-pixel edge, ending one pixel left of the button. A simple combo
// box's field stops at the field height, because its list fills the rest. With the 120 x 24
// example above this is {3, 3, 100, 21}.
RECT ComboBox::ItemRect() const
{
    RECT c;
    GetClientRect(hwnd_, &c);
    const int field = fieldItemHeight_ + 6;
    const int right = Simple() ? c.right - 3 : ButtonRect().left - 1;
    return { 3, 3, std::max<LONG>(3, right),
        std::max(3, (Simple() ? field : static_cast<int>(c.bottom)) - 3) };
}

// Places the children from the current client size. Both WM_SIZE and every height change call it.
void ComboBox::Layout()
{
    const RECT item = ItemRect();
    if (edit_)
        SetWindowPos(edit_, HWND(), item.left, item.top, item.right - item.left, item.bottom - item.top,
            SWP_NOZORDER | SWP_NOACTIVATE);
    if (Simple()) {
        RECT c;
        GetClientRect(hwnd_, &c);
        const int field = FieldHeight();
        // The simple list takes all the client area below the field, clamped to zero height when
        // the window is shorter than the field.
        SetWindowPos(list_, HWND(), 0, field, c.right, std::max<int>(0, c.bottom - field),
            SWP_NOZORDER | SWP_NOACTIVATE);
    }
    InvalidateRect(hwnd_, nullptr, TRUE);
}

// Sends WM_COMMAND with the control id in the low word, the code in the high word and the combo
// handle as lParam. The owner handles it synchronously and may destroy the combo box, which is why
// callers check IsWindow afterwards.
void ComboBox::Notify(WORD code)
{
    SendMessage(
        owner_, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(Id()), code), static_cast<LPARAM>(hwnd_.raw()));
}

// The edit shows the selected row's text.
void ComboBox::SyncText()
{
    if (edit_) {
        const int cur = Cur();
        // The edit's own change notices are not the user's editing.
        settingText_ = true;
        SetWindowText(edit_, cur >= 0 ? ItemText(cur).c_str() : "");
        settingText_ = false;
        // With the focus in the edit, its whole text is selected so that typing replaces it.
        if (GetFocus() == edit_)
            SendMessage(edit_, EM_SETSEL, 0, static_cast<LPARAM>(-1));
    }
    InvalidateRect(hwnd_, nullptr, FALSE);
}

void ComboBox::Select(int index, bool notify)
{
    // An out-of-range index is left to the list. savedSel_ takes whatever selection the list
    // reports afterwards, not the index that was asked for.
    SendMessage(list_, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
    savedSel_ = Cur();
    SyncText();
    if (notify)
        Notify(CBN_SELCHANGE);
}

// Opens the popup. It does nothing when already open, in the simple style, or when disabled.
void ComboBox::DropDown(bool trackPress)
{
    if (dropped_ || Simple() || !IsWindowEnabled(hwnd_))
        return;
    // CBN_DROPDOWN goes out before any sizing so the owner can fill the list. Its handler may open
    // the popup itself or destroy the combo box, hence the checks that follow.
    Notify(CBN_DROPDOWN);
    if (dropped_ || !IsWindow(hwnd_))
        return;
    dropped_ = true;
    savedSel_ = Cur();
    // Size: the rows, up to the height given to the combo box (eight rows when none was given).
    const int rowHeight = std::max<int>(1, static_cast<int>(SendMessage(list_, LB_GETITEMHEIGHT, 0, 0)));
    const int count = Count();
    int rows = 0;
    for (int i = 0; i < count; ++i)
        rows += (style_ & CBS_OWNERDRAWVARIABLE)
            ? static_cast<int>(SendMessage(list_, LB_GETITEMHEIGHT, static_cast<WPARAM>(i), 0))
            : rowHeight;
    // The limit is the height kept from creation or sizing, or eight rows when none was kept. For
    // example, with 16-pixel rows and 20 items, the limit is 128, so the height is 128 + 2 = 130.
    // With 3 items it is 48 + 2 = 50, and an empty list still gets 16 + 2.
    const int limit = dropHeight_ > 0 ? dropHeight_ : rowHeight * kDefaultDropRows;
    const int height = std::max(rowHeight, std::min(rows, std::max(limit, rowHeight))) + 2;
    RECT wr;
    GetWindowRect(hwnd_, &wr);
    const int width = std::max<int>(wr.right - wr.left, droppedWidth_);
    MONITORINFO mi;
    GetMonitorInfo(MonitorFromRect(wr, MONITOR_DEFAULTTONEAREST), &mi);
    int y = wr.bottom;
    // The popup opens above the combo box only when it would run past the bottom of the monitor's
    // work area and fits above it.
    if (y + height > mi.rcWork.bottom && wr.top - height >= mi.rcWork.top)
        y = wr.top - height;
    SendMessage(list_, WM_SETFONT, static_cast<WPARAM>(font_.raw()), 0);
    SetWindowPos(list_, HWND_TOPMOST, wr.left, y, width, height, SWP_NOACTIVATE | SWP_SHOWWINDOW);
    SendMessage(list_, LB_SETCURSEL, static_cast<WPARAM>(savedSel_), 0);
    // Passes 1 when a mouse press opened the popup (WM_LBUTTONDOWN) and 0 when a key or
    // CB_SHOWDROPDOWN opened it.
    SendMessage(list_, combolist::LBCB_STARTTRACK, trackPress ? 1 : 0, 0);
    InvalidateRect(hwnd_, nullptr, FALSE);
}

// Closes the popup, committing when ok is true and restoring savedSel_ when it is false.
// Notifications go out in order: CBN_SELENDOK or CBN_SELENDCANCEL, then CBN_CLOSEUP, then
// CBN_SELCHANGE only when a committed choice differs. The window is checked for survival after
// each one.
void ComboBox::CloseUp(bool ok)
{
    if (!dropped_ || closing_)
        return;
    closing_ = true;
    dropped_ = false;
    SendMessage(list_, combolist::LBCB_ENDTRACK, 0, 0);
    ShowWindow(list_, SW_HIDE);
    if (GetCapture() == list_)
        ReleaseCapture();
    const int chosen = Cur();
    if (!ok && chosen != savedSel_)
        SendMessage(list_, LB_SETCURSEL, static_cast<WPARAM>(savedSel_), 0);
    // Cleared before the owner is notified, so selection changes the owner makes from its handlers
    // are treated normally.
    closing_ = false;
    Notify(ok ? CBN_SELENDOK : CBN_SELENDCANCEL);
    if (!IsWindow(hwnd_))
        return;
    Notify(CBN_CLOSEUP);
    if (!IsWindow(hwnd_))
        return;
    InvalidateRect(hwnd_, nullptr, FALSE);
    if (ok && chosen != savedSel_) {
        savedSel_ = chosen;
        SyncText();
        Notify(CBN_SELCHANGE);
    }
}

// The wheel steps the choice only while the combo box has the focus and the pointer is over it.
bool ComboBox::WheelSteps(POINT screen) const
{
    const HWND focus = GetFocus();
    // The focus may be on the combo box itself or on its edit. IsChild below likewise accepts the
    // pointer over the edit or the simple list.
    if (focus != hwnd_ && !(edit_ && focus == edit_))
        return false;
    const HWND under = WindowFromPoint(screen);
    return under == hwnd_ || IsChild(hwnd_, under);
}

// Keys that work the list, wherever the focus is in the combo box.
bool ComboBox::HandleKey(int vk, bool alt)
{
    if (vk == VK_F4 && !alt) {
        if (dropped_)
            CloseUp(true);
        else
            DropDown(false);
        return true;
    }
    if (alt && (vk == VK_DOWN || vk == VK_UP)) {
        if (dropped_)
            CloseUp(true);
        else
            DropDown(false);
        return true;
    }
    if (dropped_ && vk == VK_RETURN) {
        CloseUp(true);
        return true;
    }
    if (dropped_ && vk == VK_ESCAPE) {
        CloseUp(false);
        return true;
    }
    // Home and End belong to the edit unless this is a drop-down list or the popup is open. Left
    // and Right act as Up and Down only in a drop-down list.
    const bool moves = vk == VK_UP || vk == VK_DOWN || vk == VK_PRIOR || vk == VK_NEXT
        || ((vk == VK_HOME || vk == VK_END) && (DropList() || dropped_))
        || ((vk == VK_LEFT || vk == VK_RIGHT) && DropList());
    if (!moves)
        return false;
    // With the extended UI, Down opens a closed popup instead of changing the choice.
    if (!dropped_ && extendedUI_ && vk == VK_DOWN) {
        DropDown(false);
        return true;
    }
    // The list moves its selection and reports it (LBN_SELCHANGE), which commits it here.
    SendMessage(list_, WM_KEYDOWN,
        static_cast<WPARAM>(vk == VK_LEFT ? VK_UP
                : vk == VK_RIGHT          ? VK_DOWN
                                          : vk),
        0);
    return true;
}

// Called from the edit's subclass procedure. Returning true keeps the message from the edit.
bool ComboBox::EditKey(UINT msg, WPARAM wParam)
{
    if (msg == WM_KEYDOWN)
        return HandleKey(static_cast<int>(wParam), false);
    if (msg == WM_SYSKEYDOWN)
        return HandleKey(static_cast<int>(wParam), true);
    // While the popup is open, the Enter (0x0D) and Escape (0x1B) characters are kept from the
    // edit.
    if (msg == WM_CHAR && dropped_ && (wParam == '\r' || wParam == 0x1B))
        return true;
    return false;
}

// Paints the field of a combo box without an edit. The background comes from the owner's
// WM_CTLCOLORLISTBOX answer, falling back to the window colour when it returns no brush; a
// disabled field always uses the button face.
void ComboBox::DrawField(HDC dc, const RECT& r)
{
    const bool enabled = IsWindowEnabled(hwnd_);
    // The field shows as selected only with the focus, with the popup closed and with the window
    // enabled.
    const bool highlight = focused_ && !dropped_ && enabled;
    const int cur = Cur();
    HBRUSH brush(static_cast<uintptr_t>(SendMessage(
        owner_, WM_CTLCOLORLISTBOX, static_cast<WPARAM>(dc.raw()), static_cast<LPARAM>(hwnd_.raw()))));
    if (!brush)
        brush = GetSysColorBrush(COLOR_WINDOW);
    if (!enabled)
        brush = GetSysColorBrush(COLOR_BTNFACE);
    FillRect(dc, &r, brush);
    RECT inner = r;
    // The owner draws the field through WM_DRAWITEM with ODS_COMBOBOXEDIT. With nothing selected,
    // itemID is -1 and itemData is 0.
    if (OwnerDraw()) {
        DRAWITEMSTRUCT dis;
        dis.CtlType = ODT_COMBOBOX;
        dis.CtlID = static_cast<UINT>(Id());
        dis.itemID = static_cast<UINT>(cur);
        dis.itemAction = ODA_DRAWENTIRE;
        dis.itemState
            = ODS_COMBOBOXEDIT | (highlight ? ODS_SELECTED | ODS_FOCUS : 0) | (enabled ? 0 : ODS_DISABLED);
        dis.hwndItem = hwnd_;
        dis.hDC = dc;
        dis.rcItem = inner;
        dis.itemData = cur >= 0
            ? static_cast<uintptr_t>(SendMessage(list_, LB_GETITEMDATA, static_cast<WPARAM>(cur), 0))
            : 0;
        // SaveDC and RestoreDC undo whatever the owner selects into the DC while drawing.
        const int saved = SaveDC(dc);
        SendMessage(owner_, WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
        RestoreDC(dc, saved);
        return;
    }
    if (highlight) {
        FillRect(dc, &inner, GetSysColorBrush(COLOR_HIGHLIGHT));
        SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
    } else if (!enabled) {
        SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    }
    SetBkMode(dc, TRANSPARENT);
    if (cur >= 0) {
        RECT t = inner;
        t.left += 2;
        DrawText(dc, ItemText(cur), -1, &t, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    }
    if (highlight)
        DrawFocusRect(dc, &inner);
}

// Draws the sunken frame, the drop button and, when no edit shows the text, the field. All DC
// changes are undone by RestoreDC.
void ComboBox::Paint(HDC dc)
{
    const int saved = SaveDC(dc);
    if (font_)
        SelectObject(dc, font_);
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    RECT c;
    GetClientRect(hwnd_, &c);
    RECT frame = c;
    // In the simple style the frame covers only the field; the child list below paints itself.
    if (Simple())
        frame.bottom = std::min<LONG>(c.bottom, FieldHeight());
    const bool enabled = IsWindowEnabled(hwnd_);
    // Only a disabled drop-down list takes the button-face background. The field of a disabled
    // edit style keeps the window colour.
    FillRect(dc, &frame, GetSysColorBrush(enabled || !DropList() ? COLOR_WINDOW : COLOR_BTNFACE));
    DrawEdge(dc, &frame, EDGE_SUNKEN, BF_RECT);
    if (!Simple()) {
        RECT b = ButtonRect();
        // While the popup is open, the button is drawn pushed and flat.
        DrawFrameControl(dc, &b, DFC_SCROLL,
            DFCS_SCROLLCOMBOBOX | (dropped_ ? DFCS_PUSHED | DFCS_FLAT : 0) | (enabled ? 0 : DFCS_INACTIVE));
    }
    // DropList() implies there is no edit, so this paints the field whenever a combo box that is
    // not simple has no edit window.
    if (DropList() || (!edit_ && !Simple()))
        DrawField(dc, ItemRect());
    RestoreDC(dc, saved);
}

// Re-stamps the list's owner-draw structures with the combo box's type and id, and the combo
// handle where the structure has one, then passes them to the owner.
void ComboBox::Forward(UINT msg, LPARAM lParam)
{
    // Owner drawing of the list's rows is the combo box owner's business.
    if (msg == WM_MEASUREITEM) {
        auto* mis = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        mis->CtlType = ODT_COMBOBOX;
        mis->CtlID = static_cast<UINT>(Id());
        SendMessage(owner_, WM_MEASUREITEM, mis->CtlID, lParam);
    } else if (msg == WM_DELETEITEM) {
        // So are the items with data that leave the list.
        auto* dis = reinterpret_cast<DELETEITEMSTRUCT*>(lParam);
        dis->CtlType = ODT_COMBOBOX;
        dis->CtlID = static_cast<UINT>(Id());
        dis->hwndItem = hwnd_;
        SendMessage(owner_, WM_DELETEITEM, dis->CtlID, lParam);
    } else {
        auto* dis = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
        dis->CtlType = ODT_COMBOBOX;
        dis->CtlID = static_cast<UINT>(Id());
        dis->hwndItem = hwnd_;
        SendMessage(owner_, WM_DRAWITEM, dis->CtlID, lParam);
    }
}

LRESULT ComboBox::Proc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_CREATE:
        Create(*reinterpret_cast<const CREATESTRUCT*>(lParam));
        // Returning -1 from WM_CREATE makes window creation fail when the list could not be made.
        if (!list_)
            return -1;
        // A combo box that is not simple is cut to its field height. The height asked for was
        // already kept as dropHeight_ by Create.
        if (!Simple())
            SetWindowPos(hwnd_, HWND(), 0, 0, reinterpret_cast<const CREATESTRUCT*>(lParam)->cx,
                FieldHeight(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        Layout();
        return 0;
    case WM_DESTROY:
        if (dropped_) {
            dropped_ = false;
            if (GetCapture() == list_)
                ReleaseCapture();
        }
        // The popup list is not a child, so it must be destroyed here. The simple style's child
        // list goes with the combo box.
        if (list_ && !Simple())
            DestroyWindow(list_);
        list_ = HWND();
        return 0;
    case WM_WINDOWPOSCHANGING: {
        auto* wp = reinterpret_cast<WINDOWPOS*>(lParam);
        // Every resize of a combo box that is not simple keeps its height at the field height. For
        // example, with a 24-pixel field and 16-pixel rows, a requested height of 200 sets
        // dropHeight_ to 176. A height of 30 leaves only 6, so dropHeight_ is kept unchanged; in
        // both cases the height becomes 24.
        if (!Simple() && !(wp->flags & SWP_NOSIZE)) {
            const int field = FieldHeight();
            if (wp->cy != field) {
                // A height with room for a row below the field gives the list's height.
                const int row = static_cast<int>(SendMessage(list_, LB_GETITEMHEIGHT, 0, 0));
                if (wp->cy - field >= row)
                    dropHeight_ = wp->cy - field;
                wp->cy = field;
            }
        }
        return DefWindowProc(hwnd_, msg, wParam, lParam);
    }
    case WM_SIZE:
        Layout();
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        // A DC passed in wParam is painted directly; otherwise a normal BeginPaint/EndPaint pair
        // is used.
        HDC dc = wParam ? HDC(static_cast<uintptr_t>(wParam)) : BeginPaint(hwnd_, &ps);
        Paint(dc);
        if (!wParam)
            EndPaint(hwnd_, &ps);
        return 0;
    }
    case WM_PRINTCLIENT:
        Paint(HDC(static_cast<uintptr_t>(wParam)));
        return 0;
    case WM_ERASEBKGND:
        // Paint fills the whole area it owns, so the erase is reported done and the background is
        // not painted first.
        return 1;
    case WM_SETFONT:
        font_ = HFONT(static_cast<uintptr_t>(wParam));
        // Owner-drawn fields keep their measured height. Other fields follow the new font's
        // height.
        if (!OwnerDraw())
            fieldItemHeight_ = FontHeight() + 2;
        if (edit_)
            SendMessage(edit_, WM_SETFONT, wParam, lParam);
        SendMessage(list_, WM_SETFONT, wParam, lParam);
        if (!Simple()) {
            RECT wr;
            GetWindowRect(hwnd_, &wr);
            // The resize passes through WM_WINDOWPOSCHANGING with a height equal to the field
            // height, so dropHeight_ is left as it was.
            SetWindowPos(hwnd_, HWND(), 0, 0, wr.right - wr.left, FieldHeight(),
                SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
        Layout();
        return 0;
    case WM_GETFONT:
        return static_cast<LRESULT>(font_.raw());
    case WM_ENABLE:
        // Disabling the combo box closes an open popup as a cancel.
        if (!wParam)
            CloseUp(false);
        if (edit_)
            EnableWindow(edit_, wParam != 0);
        EnableWindow(list_, wParam != 0);
        InvalidateRect(hwnd_, nullptr, FALSE);
        return 0;
    case WM_GETDLGCODE: {
        LRESULT code = DLGC_WANTARROWS | DLGC_WANTCHARS;
        // While the popup is open, all keys are asked for, so a dialog does not take Enter, Escape
        // or Tab for itself.
        if (dropped_)
            code |= DLGC_WANTALLKEYS;
        return code;
    }
    case WM_SETFOCUS:
        // With an edit, the focus passes straight to it. The focused state and CBN_SETFOCUS then
        // come from the edit's EN_SETFOCUS.
        if (edit_) {
            SetFocus(edit_);
            return 0;
        }
        focused_ = true;
        InvalidateRect(hwnd_, nullptr, FALSE);
        Notify(CBN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS: {
        const HWND to(static_cast<uintptr_t>(wParam));
        // Focus moving to the combo box's own edit is not a loss of focus. With an edit,
        // EN_KILLFOCUS sends the notice instead.
        if (edit_ && to == edit_)
            return 0;
        CloseUp(false);
        if (!edit_) {
            focused_ = false;
            InvalidateRect(hwnd_, nullptr, FALSE);
            Notify(CBN_KILLFOCUS);
        }
        return 0;
    }
    case WM_KEYDOWN:
        if (wParam == VK_F1) // help is the window system's
            return DefWindowProc(hwnd_, msg, wParam, lParam);
        HandleKey(static_cast<int>(wParam), false);
        return 0;
    case WM_SYSKEYDOWN:
        // Only Alt with Up or Down is handled here; other Alt keys go to DefWindowProc, for
        // example for menus.
        if (wParam == VK_DOWN || wParam == VK_UP) {
            HandleKey(static_cast<int>(wParam), true);
            return 0;
        }
        return DefWindowProc(hwnd_, msg, wParam, lParam);
    case WM_CHAR:
        // A drop-down list passes printable characters to its list. Otherwise characters go to the
        // edit when there is one.
        if (DropList() && static_cast<unsigned char>(wParam) >= 0x20)
            SendMessage(list_, WM_CHAR, wParam, lParam);
        else if (edit_)
            SendMessage(edit_, WM_CHAR, wParam, lParam);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        const POINT p { GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam) };
        // Taking the focus first may run owner handlers that destroy the window, which is why
        // IsWindow is checked before anything else.
        if (GetFocus() != hwnd_ && GetFocus() != edit_)
            SetFocus(hwnd_);
        if (!IsWindow(hwnd_) || Simple())
            return 0;
        const RECT b = ButtonRect();
        const bool onButton = p.x >= b.left && p.x < b.right && p.y >= b.top && p.y < b.bottom;
        // In a drop-down list a press anywhere toggles the popup; in the drop-down style only a
        // press on the button does. A press that opens it passes true so the list follows the
        // mouse.
        if (DropList() || onButton) {
            if (dropped_)
                CloseUp(false);
            else
                DropDown(true);
        }
        return 0;
    }
    case WM_MOUSEWHEEL:
        if (dropped_) {
            SendMessage(list_, msg, wParam, lParam);
            return 0;
        }
        // The wheel comes to the focus wherever the pointer is. Turned away from the field it
        // goes on to the parent, so that it scrolls the page the user looks at instead of changing
        // the choice unseen.
        if (!WheelSteps({ GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam) }))
            return DefWindowProc(hwnd_, msg, wParam, lParam);
        // One step per wheel message, whatever the size of the delta: up for a positive delta,
        // down otherwise.
        HandleKey(GET_WHEEL_DELTA_WPARAM(wParam) > 0 ? VK_UP : VK_DOWN, false);
        return 0;
    case WM_COMMAND: {
        const HWND from(static_cast<uintptr_t>(lParam));
        const WORD code = HIWORD(static_cast<uintptr_t>(wParam));
        if (from == list_ && list_) {
            // kChosen and kCancelled from the list end the popup as a commit or a cancel.
            if (code == combolist::kChosen)
                CloseUp(true);
            else if (code == combolist::kCancelled)
                CloseUp(false);
            else if (code == LBN_SELCHANGE && !closing_) {
                // Keys move the selection at once, open or closed; in the simple style a click too.
                savedSel_ = Cur();
                SyncText();
                Notify(CBN_SELCHANGE);
            } else if (code == LBN_DBLCLK && Simple()) {
                Notify(CBN_DBLCLK);
            }
        } else if (edit_ && from == edit_) {
            switch (code) {
            case EN_CHANGE:
                if (!settingText_)
                    Notify(CBN_EDITCHANGE);
                break;
            case EN_UPDATE:
                if (!settingText_)
                    Notify(CBN_EDITUPDATE);
                break;
            case EN_SETFOCUS:
                focused_ = true;
                // Gaining the focus selects the whole edit text.
                SendMessage(edit_, EM_SETSEL, 0, static_cast<LPARAM>(-1));
                Notify(CBN_SETFOCUS);
                break;
            case EN_KILLFOCUS:
                focused_ = false;
                CloseUp(false);
                Notify(CBN_KILLFOCUS);
                break;
            default:
                break;
            }
        }
        return 0;
    }
    case WM_MEASUREITEM:
    case WM_DRAWITEM:
    case WM_DELETEITEM:
        // A null structure is ignored. TRUE is returned either way.
        if (lParam)
            Forward(msg, lParam);
        return TRUE;
    case WM_CTLCOLORSTATIC:
        // A read-only edit is still an enabled field and takes the owner's colours; a disabled
        // one keeps the system's grey.
        if (!edit_ || !IsWindowEnabled(edit_))
            return DefWindowProc(hwnd_, msg, wParam, lParam);
        return SendMessage(owner_, msg, wParam, static_cast<LPARAM>(hwnd_.raw()));
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLOREDIT:
        // Sent on with the combo handle as lParam, so the owner sees the combo box rather than its
        // child.
        return SendMessage(owner_, msg, wParam, static_cast<LPARAM>(hwnd_.raw()));
    case WM_SETTEXT: {
        if (edit_)
            return SendMessage(edit_, WM_SETTEXT, wParam, lParam);
        // Without an edit, the text picks the row whose text matches exactly, searching from -1
        // (the whole list). For example, "Pear" with no such row clears the selection and returns
        // CB_ERR. Null or empty text clears it and returns TRUE.
        const char* text = reinterpret_cast<const char*>(lParam);
        const int i = text
            ? static_cast<int>(SendMessage(list_, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), lParam))
            : -1;
        Select(i, false);
        return i >= 0 || !text || !*text ? TRUE : CB_ERR;
    }
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH: {
        if (edit_)
            return SendMessage(edit_, msg, wParam, lParam);
        const int cur = Cur();
        const std::string text = cur >= 0 ? ItemText(cur) : std::string();
        if (msg == WM_GETTEXTLENGTH)
            return static_cast<LRESULT>(text.size());
        if (!lParam || wParam == 0)
            return 0;
        // At most wParam - 1 characters and a terminator are written. For example, wParam 4 with
        // "Orange" writes "Ora" and returns 3.
        const size_t n = std::min(text.size(), static_cast<size_t>(wParam) - 1);
        std::copy_n(text.data(), n, reinterpret_cast<char*>(lParam));
        reinterpret_cast<char*>(lParam)[n] = '\0';
        return static_cast<LRESULT>(n);
    }

    // ---- combo box messages
    case CB_ADDSTRING:
        return SendMessage(list_, LB_ADDSTRING, 0, lParam);
    case CB_INSERTSTRING:
        return SendMessage(list_, LB_INSERTSTRING, wParam, lParam);
    case CB_DELETESTRING: {
        const int before = Cur();
        const LRESULT r = SendMessage(list_, LB_DELETESTRING, wParam, lParam);
        // The field text is refreshed only when the deleted row was the selected one. savedSel_ is
        // reread because the remaining rows shift.
        if (r >= 0 && before == static_cast<int>(static_cast<intptr_t>(wParam)))
            SyncText();
        savedSel_ = Cur();
        InvalidateRect(hwnd_, nullptr, FALSE);
        return r;
    }
    case CB_RESETCONTENT:
        SendMessage(list_, LB_RESETCONTENT, 0, 0);
        savedSel_ = -1;
        if (edit_)
            SetWindowText(edit_, "");
        InvalidateRect(hwnd_, nullptr, FALSE);
        return CB_OKAY;
    case CB_GETCOUNT:
        return Count();
    case CB_GETCURSEL:
        return Cur();
    case CB_SETCURSEL: {
        const int i = static_cast<int>(static_cast<intptr_t>(wParam));
        Select(i, false);
        // Any index outside the list, including -1 which clears the selection, returns CB_ERR.
        return i >= 0 && i < Count() ? i : CB_ERR;
    }
    case CB_GETLBTEXT:
        return SendMessage(list_, LB_GETTEXT, wParam, lParam);
    case CB_GETLBTEXTLEN:
        return SendMessage(list_, LB_GETTEXTLEN, wParam, lParam);
    case CB_GETITEMDATA:
        return SendMessage(list_, LB_GETITEMDATA, wParam, lParam);
    case CB_SETITEMDATA:
        return SendMessage(list_, LB_SETITEMDATA, wParam, lParam);
    case CB_FINDSTRING:
        return SendMessage(list_, LB_FINDSTRING, wParam, lParam);
    case CB_FINDSTRINGEXACT:
        return SendMessage(list_, LB_FINDSTRINGEXACT, wParam, lParam);
    case CB_SELECTSTRING: {
        // Searches with LB_FINDSTRING from the start index in wParam, and selects only when a row
        // is found.
        const int i = static_cast<int>(SendMessage(list_, LB_FINDSTRING, wParam, lParam));
        if (i >= 0)
            Select(i, false);
        return i >= 0 ? i : CB_ERR;
    }
    case CB_SHOWDROPDOWN:
        // Closing through this message is a cancel.
        if (wParam)
            DropDown(false);
        else
            CloseUp(false);
        return TRUE;
    case CB_GETDROPPEDSTATE:
        return dropped_ ? TRUE : FALSE;
    case CB_GETDROPPEDCONTROLRECT: {
        if (!lParam)
            return CB_ERR;
        RECT r;
        // Screen coordinates. While open, the rect spans the combo box and the list's bottom edge.
        // While closed, it is the rect the next drop would use, from dropHeight_ and
        // droppedWidth_.
        if (dropped_) {
            RECT wr, lr;
            GetWindowRect(hwnd_, &wr);
            GetWindowRect(list_, &lr);
            r = { wr.left, wr.top, std::max(wr.right, lr.right), lr.bottom };
        } else {
            GetWindowRect(hwnd_, &r);
            r.bottom += dropHeight_;
            r.right = std::max<LONG>(r.right, r.left + droppedWidth_);
        }
        *reinterpret_cast<RECT*>(lParam) = r;
        return TRUE;
    }
    case CB_SETITEMHEIGHT: {
        const int i = static_cast<int>(static_cast<intptr_t>(wParam));
        const int h = static_cast<int>(lParam);
        if (h <= 0 || h > 255)
            return CB_ERR;
        // Index -1 sets the field's height and counts as measured, so the owner is not asked
        // later. The window and its children are then resized to the new height.
        if (i == -1) {
            measured_ = true;
            fieldItemHeight_ = h;
            if (!Simple()) {
                RECT wr;
                GetWindowRect(hwnd_, &wr);
                SetWindowPos(hwnd_, HWND(), 0, 0, wr.right - wr.left, FieldHeight(),
                    SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
            }
            Layout();
            return CB_OKAY;
        }
        return SendMessage(list_, LB_SETITEMHEIGHT, wParam, lParam);
    }
    case CB_GETITEMHEIGHT:
        if (static_cast<int>(static_cast<intptr_t>(wParam)) == -1) {
            EnsureMeasured();
            return fieldItemHeight_;
        }
        return SendMessage(list_, LB_GETITEMHEIGHT, wParam, lParam);
    case CB_SETEXTENDEDUI:
        extendedUI_ = wParam != 0;
        return CB_OKAY;
    case CB_GETEXTENDEDUI:
        return extendedUI_ ? TRUE : FALSE;
    case CB_SETDROPPEDWIDTH:
        // The stored width is what is returned. CB_GETDROPPEDWIDTH reports the larger of it and
        // the current window width.
        droppedWidth_ = static_cast<int>(std::min<WPARAM>(wParam, 0x7FFF)); // no wider than drawing can take
        return droppedWidth_;
    case CB_GETDROPPEDWIDTH: {
        RECT wr;
        GetWindowRect(hwnd_, &wr);
        return std::max<int>(droppedWidth_, wr.right - wr.left);
    }
    case CB_GETTOPINDEX:
        return SendMessage(list_, LB_GETTOPINDEX, 0, 0);
    case CB_SETTOPINDEX:
        return SendMessage(list_, LB_SETTOPINDEX, wParam, 0) < 0 ? CB_ERR : CB_OKAY;
    case CB_SETHORIZONTALEXTENT:
        SendMessage(list_, LB_SETHORIZONTALEXTENT, wParam, 0);
        return 0;
    case CB_GETHORIZONTALEXTENT:
        return SendMessage(list_, LB_GETHORIZONTALEXTENT, 0, 0);
    case CB_LIMITTEXT:
        if (!edit_)
            return CB_ERR;
        SendMessage(edit_, EM_LIMITTEXT, wParam, 0);
        return TRUE;
    case CB_SETEDITSEL:
        if (!edit_)
            return CB_ERR;
        // The low and high words of lParam are taken as signed 16-bit start and end positions, so
        // 0xFFFF becomes -1. For example, lParam 0xFFFF0000 selects from 0 to -1.
        SendMessage(edit_, EM_SETSEL,
            static_cast<WPARAM>(static_cast<SHORT>(LOWORD(static_cast<uintptr_t>(lParam)))),
            static_cast<LPARAM>(static_cast<SHORT>(HIWORD(static_cast<uintptr_t>(lParam)))));
        return TRUE;
    case CB_GETEDITSEL:
        if (!edit_)
            return CB_ERR;
        return SendMessage(edit_, EM_GETSEL, wParam, lParam);
    case CB_GETCOMBOBOXINFO: {
        auto* info = reinterpret_cast<COMBOBOXINFO*>(lParam);
        // Accepts the current structure size and the classic one. Measuring first makes rcItem use
        // the final field height.
        if (!info || (info->cbSize != sizeof(COMBOBOXINFO) && info->cbSize != kClassicComboBoxInfoSize))
            return FALSE;
        EnsureMeasured();
        info->rcItem = ItemRect();
        info->rcButton = ButtonRect();
        info->stateButton = Simple() ? STATE_SYSTEM_INVISIBLE : (dropped_ ? STATE_SYSTEM_PRESSED : 0);
        info->hwndCombo = hwnd_;
        // Without an edit, the combo box itself is reported as the item window.
        info->hwndItem = edit_ ? edit_ : hwnd_;
        info->hwndList = list_;
        return TRUE;
    }
    default:
        return DefWindowProc(hwnd_, msg, wParam, lParam);
    }
}

ComboBox* ComboOf(HWND hwnd)
{
    return UserDataStateOf<ComboBox>(hwnd);
}

// The original procedure is looked up before the entry is erased on WM_NCDESTROY, so that last
// message still reaches it. Key and character messages are offered to the parent combo box first
// and swallowed when it uses them.
LRESULT EditSubclassProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    auto it = EditProcs().find(hwnd.raw());
    const WNDPROC base = it == EditProcs().end() ? nullptr : it->second;
    if (msg == WM_NCDESTROY)
        EditProcs().erase(hwnd.raw());
    if (msg == WM_KEYDOWN || msg == WM_SYSKEYDOWN || msg == WM_CHAR) {
        ComboBox* combo = ComboOf(GetParent(hwnd));
        if (combo && combo->EditKey(msg, wParam))
            return 0;
    }
    // Falls back to DefWindowProc when no original procedure is recorded for this edit.
    return base ? CallWindowProc(base, hwnd, msg, wParam, lParam) : DefWindowProc(hwnd, msg, wParam, lParam);
}

LRESULT ComboBoxProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return UserDataStateProc<ComboBox>(hwnd, msg, wParam, lParam);
}

} // namespace

// Registers the list box class first. The combo class is registered only when GetClassInfo does
// not already find it, so repeated calls do not register it twice. GetComboBoxInfo is exported on
// every call.
void RegisterComboBoxClass()
{
    RegisterListBoxClass();
    WNDCLASS wc;
    if (!GetClassInfo(HINSTANCE(), "COMBOBOX", &wc)) {
        wc = WNDCLASS {};
        wc.style = CS_DBLCLKS | CS_GLOBALCLASS;
        wc.lpfnWndProc = &ComboBoxProc;
        wc.hCursor = LoadCursor(HINSTANCE(), IDC_ARROW);
        wc.lpszClassName = "COMBOBOX";
        RegisterClass(&wc);
    }
    RegisterExportFn("user32", "GetComboBoxInfo", &GetComboBoxInfo);
}

} // namespace vcl

namespace win {

// Checks the pointer, the window and the structure size before sending CB_GETCOMBOBOXINFO, whose
// handler fills the structure.
BOOL GetComboBoxInfo(HWND combo, COMBOBOXINFO* info)
{
    if (!info || !IsWindow(combo))
        return FALSE;
    if (info->cbSize != sizeof(COMBOBOXINFO) && info->cbSize != kClassicComboBoxInfoSize)
        return FALSE;
    return SendMessage(combo, CB_GETCOMBOBOXINFO, 0, reinterpret_cast<LPARAM>(info)) ? TRUE : FALSE;
}

} // namespace win
