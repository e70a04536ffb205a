/*
 * Implements the controls of combo items: the base control opens and closes the item's drop-down
 * window, passes keys to it while it is open, and turns presses on the arrow part into toggles;
 * the string-combo control adds a local index stepped by keys and the wheel. Each control class
 * has a class info record whose factory creates the control and its window handle. Calls out to
 * the item (CloseUp, DropDown, SetItemIndex) or to inherited handlers can free the control, so
 * those steps hold a ComboControlGuard and check Alive before touching members again. WndProc
 * hit-tests against arrowRect_, which only Paint writes, so mouse handling depends on an earlier
 * paint.
 */
#include "bars/dxBarComboControl.h"

#include "bars/BarInput.h"
#include "bars/dxBarCombo.h"
#include "bars/dxBarControl.h"
#include "bars/dxBarDropDownListBox.h"
#include "bars/dxBarManager.h"
#include "bars/dxBarPainter.h"
#include "lookandfeel/cxObjectLinks.h"
#include "platform/vcl/Canvas.h"
#include "platform/vcl/Control.h"
#include "platform/win/Input.h"
#include "platform/win/MessageQueue.h"
#include "platform/base/Rects.h"
#include "platform/win/ScrollBars.h"
#include "platform/base/VirtualKeys.h"
#include "platform/win/Window.h"

namespace bars {

namespace {

// Factory for the class info record below; the window handle is created before the control is
// returned.
TdxBarItemControl* CreateCustomComboControl(TdxBarItemLink* link)
{
    auto* control = new TCustomdxBarComboControl(link);
    control->CreateWindowHandle();
    return control;
}

TdxBarItemControl* CreateComboControl(TdxBarItemLink* link)
{
    auto* control = new TdxBarComboControl(link);
    control->CreateWindowHandle();
    return control;
}

// Each record pairs a class name with its factory; StaticControlClass returns the address of one
// of them.
const TdxBarItemControlClassInfo kCustomComboControl { "TCustomdxBarComboControl", &CreateCustomComboControl };
const TdxBarItemControlClassInfo kComboControl { "TdxBarComboControl", &CreateComboControl };

// A weak link to a combo control for the length of a call out.
class ComboControlGuard {
public:
    // Adds a link to the control on construction and removes it on destruction; Alive is false
    // when no link was obtained or its Ref has been cleared.
    explicit ComboControlGuard(TdxBarItemControl* control)
        : link_(lookandfeel::cxAddObjectLink(control))
    {
    }
    ~ComboControlGuard() { lookandfeel::cxRemoveObjectLink(link_); }
    // Not copyable, because two copies would remove the same link twice.
    ComboControlGuard(const ComboControlGuard&) = delete;
    ComboControlGuard& operator=(const ComboControlGuard&) = delete;
    bool Alive() const { return link_ && link_->Ref; }

private:
    lookandfeel::TcxObjectLink* link_;
};

// True only when none of Shift, Ctrl or Alt is down; a modified Up or Down is not stepped here and
// goes on to the inherited handler.
bool NoShiftKeys()
{
    return !IsKeyDown(win::VK_SHIFT) && !IsKeyDown(win::VK_CONTROL) && !IsKeyDown(win::VK_MENU);
}

} // namespace

// ---------------------------------------------------------------- TCustomdxBarComboControl

TdxBarItemControlClass TCustomdxBarComboControl::StaticControlClass()
{
    return &kCustomComboControl;
}

// While the item itself is being destroyed, the string combo's list box is only detached and
// CloseUp is not called; otherwise the item's CloseUp runs. droppedDown_ is cleared before either
// call-out, so the control no longer counts as open.
TCustomdxBarComboControl::~TCustomdxBarComboControl()
{
    // The list must not outlive the row it was dropped from.
    if (!droppedDown_)
        return;
    droppedDown_ = false;
    if (TCustomdxBarCombo* combo = Combo()) {
        if (combo->GetIsDestroying()) {
            if (auto* strings = dynamic_cast<TdxBarCustomCombo*>(combo))
                strings->ListBox()->Detach();
        } else {
            combo->CloseUp();
        }
    }
}

TCustomdxBarCombo* TCustomdxBarComboControl::Combo() const
{
    return dynamic_cast<TCustomdxBarCombo*>(Item());
}

win::HWND TCustomdxBarComboControl::GetDropDownWindow() const
{
    TCustomdxBarCombo* combo = Combo();
    return combo ? combo->GetDropDownWindow() : win::HWND();
}

// Does nothing on a repeat of the current state, without a combo, or for a read-only item. The
// state is stored and the control repainted before any call-out. Opening anchors the window at the
// field's bottom-left past the caption on a horizontal toolbar, otherwise at the row's top-right;
// the point is then converted to screen coordinates. Example: row (10,4)-(110,24) with a caption
// 30 wide on a toolbar gives (40,24) in bar coordinates.
void TCustomdxBarComboControl::SetDroppedDown(bool value)
{
    TCustomdxBarCombo* combo = Combo();
    if (value == droppedDown_ || !combo || combo->ReadOnly())
        return;
    droppedDown_ = value;
    ComboControlGuard guard(this);
    Repaint();
    if (!value) {
        combo->CloseUp();
        return;
    }
    TCustomdxBarControl* bar = Parent();
    if (!bar || !bar->HandleAllocated())
        return;
    const win::RECT row = ItemRect();
    win::POINT p {};
    if (ToolbarWindowOf(bar) && !IsVerticalToolbar(bar))
        p = { row.left + GetCaptionWidth(), row.bottom };
    else
        p = { row.right, row.top };
    win::ClientToScreen(bar->WindowHandle(), &p);
    combo->DropDown(p.x, p.y);
}

// The list is closed first; the inherited deactivation runs only if the control survived that
// call-out. EnabledChanged below follows the same order.
void TCustomdxBarComboControl::ControlInactivate(bool immediate)
{
    ComboControlGuard guard(this);
    SetDroppedDown(false);
    if (guard.Alive())
        TdxBarEditControl::ControlInactivate(immediate);
}

void TCustomdxBarComboControl::EnabledChanged()
{
    ComboControlGuard guard(this);
    SetDroppedDown(false);
    if (guard.Alive())
        TdxBarEditControl::EnabledChanged();
}

// Nothing is drawn for a zero-width rectangle or a control without a bar, and there is no
// selection highlight while the manager is customizing. The field is the inner rectangle less the
// arrow width and the painter's offset. Example: inner right 120, arrow 15, offset 2 gives a field
// ending at 103 and an arrow from 105 to 120. The painter draws the text field only when the
// focused, enabled edit window is not in use.
void TCustomdxBarComboControl::Paint(
    vcl::TCanvas* canvas, const win::RECT& r, TdxBarPaintType type, bool selected) const
{
    TCustomdxBarControl* bar = Parent();
    if (!bar || r.right == r.left)
        return;
    auto* self = const_cast<TCustomdxBarComboControl*>(this);
    TdxBarManager* manager = GetBarManager();
    selected = selected && !(manager && manager->GetIsCustomizing());
    const win::HDC dc = canvas->Handle();
    TdxBarPainterClass painter = bar->Painter();
    win::RECT inner = r;
    PaintFrame(dc, inner, type, selected);
    win::RECT field = inner;
    field.right -= painter->ComboControlArrowOffset() + bar->ComboBoxArrowWidth();
    // The arrow part, for the mouse's sake in every style; the painter stores the same.
    self->arrowRect_ = { inner.right - bar->ComboBoxArrowWidth(), inner.top, inner.right, inner.bottom };
    if (Enabled())
        self->SetWindowRect(field);
    TCustomdxBarCombo* combo = Combo();
    const bool editing = Enabled() && Focused() && combo && combo->ShowEditor();
    if (!editing)
        painter->EditControlDrawTextField(self, dc, field, false);
    painter->ComboControlDrawArrow(self, dc, inner, selected, type);
}

// Without a combo item every message goes to the inherited handler. F4 toggles the list. While the
// list is open, a key message goes to the drop-down window if the item accepts that key, and the
// window's reply becomes the result.
void TCustomdxBarComboControl::WndProc(vcl::TMessage& m)
{
    TCustomdxBarCombo* combo = Combo();
    if (!combo) {
        TdxBarEditControl::WndProc(m);
        return;
    }
    const bool key = m.Msg == win::WM_KEYDOWN || m.Msg == win::WM_KEYUP || m.Msg == win::WM_CHAR;
    if (m.Msg == win::WM_KEYDOWN && m.WParam == static_cast<win::WPARAM>(win::VK_F4)) {
        SetDroppedDown(!droppedDown_);
        return;
    }
    if (key && droppedDown_) {
        const win::HWND window = GetDropDownWindow();
        if (window && combo->CheckKeyForDropDownWindow(m.WParam, vcl::KeyDataToShiftState(m.LParam))) {
            m.Result = win::SendMessage(window, m.Msg, m.WParam, m.LParam);
            return;
        }
    }
    const bool arrowKey = m.WParam == static_cast<win::WPARAM>(win::VK_UP) || m.WParam == static_cast<win::WPARAM>(win::VK_DOWN);
    // Alt+Up and Alt+Down arrive as system keys. The press toggles the list and WParam is zeroed,
    // and neither the press nor the release reaches the inherited handler.
    const bool altHeld = IsKeyDown(win::VK_MENU) || (static_cast<uint32_t>(m.LParam) & 0x20000000u) != 0;
    if ((m.Msg == win::WM_SYSKEYDOWN || m.Msg == win::WM_SYSKEYUP) && arrowKey && altHeld) {
        if (m.Msg == win::WM_SYSKEYDOWN)
            SetDroppedDown(!droppedDown_);
        m.WParam = 0;
        return;
    }
    // The inherited handler may free the control or hide its window; in either case mouse handling
    // stops here.
    ComboControlGuard guard(this);
    TdxBarEditControl::WndProc(m);
    if (!guard.Alive() || !Handle() || !win::IsWindowVisible(Handle()))
        return;
    const bool press = m.Msg == win::WM_LBUTTONDOWN || m.Msg == win::WM_LBUTTONDBLCLK;
    if (!press && m.Msg != win::WM_LBUTTONUP)
        return;
    TCustomdxBarControl* bar = Parent();
    if (!bar || !bar->HandleAllocated())
        return;
    // The click point is mapped into bar coordinates, the coordinates in which Paint stored
    // arrowRect_.
    win::POINT p { win::GET_X_LPARAM(m.LParam), win::GET_Y_LPARAM(m.LParam) };
    win::MapWindowPoints(Handle(), bar->WindowHandle(), &p, 1);
    win::RECT arrow = arrowRect_;
    if (!combo->ShowEditor()) {
        // Without an editor the whole field opens the list.
        arrow = GetWindowRect();
        // The area keeps the edit window's rectangle but extends its right edge to the arrow's
        // right edge.
        arrow.right = arrowRect_.right;
    }
    const bool onArrow = win::PtInRect(&arrow, p);
    // A press on the arrow opens a closed list and records whether the list was already open. A
    // release on the arrow closes the list only if it was open at the press, so the press that
    // opened it does not close it again on release.
    if (press) {
        droppedDownAtPress_ = droppedDown_;
        if (!droppedDown_ && onArrow)
            SetDroppedDown(true);
    } else if (droppedDownAtPress_ && droppedDown_ && onArrow) {
        SetDroppedDown(false);
    }
}

// ---------------------------------------------------------------- TdxBarComboControl

TdxBarItemControlClass TdxBarComboControl::StaticControlClass()
{
    return &kComboControl;
}

TdxBarCustomCombo* TdxBarComboControl::StringCombo() const
{
    return dynamic_cast<TdxBarCustomCombo*>(Item());
}

// The index is stored as given, even outside the strings; the field then shows the item's own
// text. Example: with 3 strings, index 3 or -1 shows Text().
void TdxBarComboControl::SetLocalItemIndex(int index)
{
    localItemIndex_ = index;
    TdxBarCustomCombo* combo = StringCombo();
    if (!combo)
        return;
    const bool inList = index >= 0 && index < combo->Items()->Count();
    SetText(inList ? combo->Items()->Get(index) : combo->Text());
}

// On gaining focus the local index restarts from the item's ItemIndex. settingText_ is raised
// around that step and then set back to its previous value.
void TdxBarComboControl::SetFocused(bool value)
{
    if (value && !Focused())
        if (TdxBarCustomCombo* combo = StringCombo()) {
            const bool was = settingText_;
            settingText_ = true;
            SetLocalItemIndex(combo->ItemIndex());
            settingText_ = was;
        }
    TCustomdxBarComboControl::SetFocused(value);
}

// A read-only item, or a control without a string combo, gets only the base handling.
void TdxBarComboControl::WndProc(vcl::TMessage& m)
{
    TdxBarCustomCombo* combo = StringCombo();
    if (!combo || combo->ReadOnly()) {
        TCustomdxBarComboControl::WndProc(m);
        return;
    }
    ComboControlGuard guard(this);
    const int count = combo->Items()->Count();
    if (m.Msg == win::WM_KEYDOWN) {
        const win::WPARAM key = m.WParam;
        if (key == static_cast<win::WPARAM>(win::VK_RETURN) || key == static_cast<win::WPARAM>(win::VK_TAB)) {
            // Return or Tab commits the local index only while the field still shows exactly that
            // string (the comparison is case-sensitive), so typed text leaves ItemIndex unchanged.
            // The key then goes on to the base handler unless the commit freed or hid the control.
            if (localItemIndex_ >= 0 && localItemIndex_ < count && combo->Items()->Get(localItemIndex_) == GetText()) {
                combo->SetItemIndex(localItemIndex_);
                if (!guard.Alive() || !Handle() || !win::IsWindowVisible(Handle()))
                    return;
            }
        } else if ((key == static_cast<win::WPARAM>(win::VK_UP) || key == static_cast<win::WPARAM>(win::VK_DOWN))
            && NoShiftKeys() && !DroppedDown()) {
            // Up and Down without modifiers and with the list closed step within 0..count-1 and
            // are consumed; at either end nothing changes. Example: with 5 strings, Down at index
            // 4 stays at 4; at index -1, Up stays and Down moves to 0.
            if (key == static_cast<win::WPARAM>(win::VK_UP) && localItemIndex_ >= 1)
                SetLocalItemIndex(localItemIndex_ - 1);
            else if (key == static_cast<win::WPARAM>(win::VK_DOWN) && localItemIndex_ < count - 1)
                SetLocalItemIndex(localItemIndex_ + 1);
            return;
        }
    } else if (m.Msg == 0x020A) {
        // The delta is the signed high word of WParam. With the list closed, a positive delta
        // steps back one string and zero or negative steps forward, within the strings; with the
        // list open, it becomes one line of vertical scroll sent to the drop-down window. The
        // message then still reaches the base handler.
        const auto delta = static_cast<short>(win::HIWORD(static_cast<win::DWORD>(m.WParam)));
        if (!DroppedDown()) {
            if (delta > 0 && localItemIndex_ >= 1)
                SetLocalItemIndex(localItemIndex_ - 1);
            else if (delta <= 0 && localItemIndex_ < count - 1)
                SetLocalItemIndex(localItemIndex_ + 1);
        } else if (const win::HWND window = GetDropDownWindow()) {
            win::SendMessage(window, win::WM_VSCROLL, delta > 0 ? win::SB_LINEUP : win::SB_LINEDOWN, 0);
        }
        if (!guard.Alive())
            return;
    }
    TCustomdxBarComboControl::WndProc(m);
}

} // namespace bars
