#include "platform/vcl/ComboBox.h"

#include "platform/classes/WeakLink.h"
#include "platform/win/ComboBoxControl.h"
#include "platform/win/DefWindowProc.h"
#include "platform/win/EditControl.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/Window.h"
#include "platform/base/WindowStyles.h"

#include <string>
#include <unordered_map>

// The keyboard of a combo box: the keys typed into its edit field are the combo box's own key
// events, and typing may open the list or complete the text from the items.
namespace vcl {

namespace {

// The procedure each subclassed edit field had before, by window.
std::unordered_map<uintptr_t, win::WNDPROC>& EditBaseProcs()
{
    static std::unordered_map<uintptr_t, win::WNDPROC> procs;
    return procs;
}

bool Printable(char key)
{
    const auto c = static_cast<unsigned char>(key);
    return c >= 0x20 && c != 0x7F;
}

} // namespace

win::LRESULT ComboEditProc(win::HWND hwnd, win::UINT msg, win::WPARAM wParam, win::LPARAM lParam)
{
    auto it = EditBaseProcs().find(hwnd.raw());
    const win::WNDPROC base = it == EditBaseProcs().end() ? nullptr : it->second;
    if (msg == win::WM_NCDESTROY) {
        EditBaseProcs().erase(hwnd.raw());
    } else if (auto* combo = dynamic_cast<TCustomComboBox*>(TWinControl::FindControl(win::GetParent(hwnd)))) {
        if (combo->EditKeyMessage(msg, wParam, lParam) || !win::IsWindow(hwnd))
            return 0;
    }
    return base ? win::CallWindowProc(base, hwnd, msg, wParam, lParam)
                : win::DefWindowProc(hwnd, msg, wParam, lParam);
}

void TCustomComboBox::SubclassEdit()
{
    const win::HWND edit = EditHandle();
    if (!edit || EditBaseProcs().count(edit.raw()))
        return;
    EditBaseProcs()[edit.raw()]
        = reinterpret_cast<win::WNDPROC>(win::GetWindowLongPtr(edit, win::GWLP_WNDPROC));
    win::SetWindowLongPtr(edit, win::GWLP_WNDPROC, reinterpret_cast<win::LONG_PTR>(&ComboEditProc));
}

// True when the control took the key (a handler cleared it, or the control is gone).
bool TCustomComboBox::EditKeyMessage(win::UINT msg, win::WPARAM& wParam, win::LPARAM lParam)
{
    TMessage m { msg, wParam, lParam, 0 };
    TWeakLink<TControl> self(this);
    bool taken = false;
    switch (msg) {
    case win::WM_KEYDOWN:
    case win::WM_SYSKEYDOWN:
        taken = DoKeyDown(m);
        break;
    case win::WM_KEYUP:
    case win::WM_SYSKEYUP:
        taken = DoKeyUp(m);
        break;
    case win::WM_CHAR:
        taken = DoKeyPress(m);
        break;
    default:
        return false;
    }
    if (!self)
        return true;
    wParam = m.WParam;
    return taken;
}

void TCustomComboBox::KeyPress(char& key)
{
    TWinControl::KeyPress(key);
    if (!Printable(key) || !HandleAllocated())
        return;
    if (autoDropDown_ && style_ != csSimple && !DroppedDown()) {
        TWeakLink<TControl> self(this);
        SetDroppedDown(true);
        if (!self || !HandleAllocated()) {
            key = 0;
            return;
        }
    }
    if (autoComplete_ && (style_ == csDropDown || style_ == csSimple) && CompleteTyping(key))
        key = 0;
}

// Typing at the end of the field: the first item that starts with the typed text (in any
// case) fills the field, and the part not typed stays selected, so the next letter replaces it.
// Typing inside the text, a letter that fits no item and characters beyond ASCII are typed as
// they are.
bool TCustomComboBox::CompleteTyping(char key)
{
    const win::HWND edit = EditHandle();
    if (!edit || static_cast<unsigned char>(key) >= 0x80
        || (win::GetWindowLongPtr(edit, win::GWL_STYLE) & win::ES_READONLY))
        return false;
    win::DWORD start = 0, end = 0;
    win::SendMessage(
        edit, win::EM_GETSEL, reinterpret_cast<win::WPARAM>(&start), reinterpret_cast<win::LPARAM>(&end));
    const std::string text = win::GetWindowTextOf(edit);
    if (end != text.size() || start > end)
        return false;
    const std::string typed = text.substr(0, start) + key;
    if (maxLength_ > 0 && static_cast<int>(typed.size()) > maxLength_)
        return false;
    const win::LRESULT found = Send(
        win::CB_FINDSTRING, static_cast<win::WPARAM>(-1), reinterpret_cast<win::LPARAM>(typed.c_str()));
    if (found < 0)
        return false;
    const int index = static_cast<int>(found);
    const bool moved = ItemIndex() != index;
    Send(win::CB_SETCURSEL, static_cast<win::WPARAM>(index));
    win::SendMessage(edit, win::EM_SETSEL, typed.size(), -1);
    // The user chose an item by typing: a changed choice is a selection, the same one a change
    // of the text.
    TWeakLink<TControl> self(this);
    if (moved) {
        Click();
        if (self)
            Select();
    } else {
        Change();
    }
    return true;
}

} // namespace vcl
