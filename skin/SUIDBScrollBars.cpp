/*
 * Keeps a skinned scroll bar in step with a window's own scroll bar. SwapMirrorBar and
 * ReleaseMirrorBar attach and detach a bar, and keep a free notification so that the control hears
 * when the bar is destroyed. MirrorWindowBar reads the window's bar and scroll info and copies the
 * thumb length, the enabled and visible state, and the range and position onto the skinned bar.
 * MirrorBarAction tells the control, per message, whether to update, place or hide its bars, and
 * tracks the mouse-down flag the control keeps. SendThumbPosition carries a skinned bar's change
 * back to the window.
 */
#include "skin/SUIDBScrollBars.h"

#include "platform/rtl/Locale.h"
#include "platform/stdwin/ControlMessages.h"
#include "platform/vcl/WinControl.h"
#include "platform/win/ListBoxControl.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/Messages.h"
#include "platform/win/ScrollBars.h"
#include "skin/SUIPublic.h"
#include "skin/SUIScrollBar.h"

#include <cstdlib>

namespace skin {

void ReleaseMirrorBar(vcl::TComponent* control, TsuiScrollBar* bar)
{
    if (!bar)
        return;
    bar->RemoveFreeNotification(control);
    // A bar that is itself being destroyed is not reset; only the notification link is dropped.
    if (bar->ComponentState().Contains(vcl::csDestroying))
        return;
    bar->SetOnChange(nullptr);
    bar->SetLineButton(0);
    bar->SetMax(100);
    bar->SetEnabled(true);
}

bool SwapMirrorBar(vcl::TComponent* control, TsuiScrollBar*& field, TsuiScrollBar* bar, bool vertical,
    rtl::TNotifyEvent onChange)
{
    if (field == bar)
        return false;
    // The field is cleared before the old bar is released, so it never points at a bar that is
    // being reset.
    TsuiScrollBar* old = field;
    field = nullptr;
    ReleaseMirrorBar(control, old);
    field = bar;
    // A null bar leaves the field empty and still counts as a change when a bar was attached
    // before.
    if (!bar)
        return true;
    // The bar may belong to another owner; its destruction must reach the control.
    bar->FreeNotification(control);
    bar->SetOrientation(vertical ? suiVertical : suiHorizontal);
    bar->SetOnChange(std::move(onChange));
    bar->BringToFront();
    return true;
}

void MirrorWindowBar(vcl::TWinControl* control, TsuiScrollBar* bar, bool vertical, TsuiBarMirror kind)
{
    // Without a window there is nothing to copy yet (and no verdict on the system's functions).
    if (!bar || !control->HandleAllocated())
        return;
    win::SCROLLBARINFO info;
    info.cbSize = 60;
    const bool obtained
        = SUIGetScrollBarInfo(control->Handle(), vertical ? win::OBJID_VSCROLL : win::OBJID_HSCROLL, &info);
    // The bar's state as a whole: a state that combines flags still counts as usable.
    const bool usable = obtained && info.rgstate[0] != win::STATE_SYSTEM_INVISIBLE
        && info.rgstate[0] != win::STATE_SYSTEM_UNAVAILABLE;
    const bool enabled = kind == TsuiBarMirror::LookupListBox || control->Enabled();
    if (usable && enabled) {
        // The window's thumb length becomes LineButton: for example, a thumb top of 40 and bottom
        // of 90 give 50, and abs keeps it positive whatever the order of the two.
        bar->SetLineButton(std::abs(info.xyThumbBottom - info.xyThumbTop));
        bar->SetEnabled(true);
        if (kind == TsuiBarMirror::Memo) {
            bar->SetSliderVisible(true);
            if (!vertical)
                bar->SetSmallChange(3 * bar->PageSize());
        } else {
            bar->SetVisible(true);
        }
    } else if (usable && kind != TsuiBarMirror::Memo) {
        bar->SetEnabled(false);
    } else {
        bar->SetLineButton(0);
        bar->SetEnabled(false);
        // A memo hides its whole bar only when the bar info could not be read; otherwise it keeps
        // the bar and hides just the slider.
        if (kind != TsuiBarMirror::Memo || !obtained)
            bar->SetVisible(false);
        else
            bar->SetSliderVisible(false);
    }
    win::SCROLLINFO si;
    si.cbSize = 28;
    si.fMask = win::SIF_ALL;
    // When the scroll info cannot be read, the skinned bar keeps its old range and position.
    if (win::GetScrollInfo(control->Handle(), vertical ? win::SB_VERT : win::SB_HORZ, &si)) {
        // Max is the last position the window can scroll to: a range of 0..99 with a page of 10
        // gives 99 - 10 + 1 = 90.
        bar->SetMax(si.nMax - int(si.nPage) + 1);
        bar->SetMin(si.nMin);
        bar->SetPosition(si.nPos);
    }
}

TsuiBarAction MirrorBarAction(TsuiBarMirror kind, win::UINT message, TsuiBarFlags& flags)
{
    const bool list = kind == TsuiBarMirror::ListBox || kind == TsuiBarMirror::LookupListBox;
    switch (message) {
    case win::WM_CUT:
    case win::WM_PASTE:
    case win::WM_CLEAR:
    case win::WM_UNDO:
    case win::WM_SETTEXT:
        // Edit commands change a memo's text but not a list's, so only a memo updates on them.
        return list ? TsuiBarAction::None : TsuiBarAction::Update;
    case win::WM_KEYDOWN:
    case win::WM_MOUSEWHEEL:
    case vcl::CM_ENABLEDCHANGED:
        return TsuiBarAction::Update;
    case win::WM_HSCROLL:
    case win::WM_VSCROLL:
        // A list always follows scrolling. A memo ignores scroll messages while its own bar's
        // change is being sent, so that the update does not feed back into the bar.
        return list || !flags.scrolling ? TsuiBarAction::Update : TsuiBarAction::None;
    case win::LB_ADDSTRING:
    case win::LB_INSERTSTRING:
    case win::LB_DELETESTRING:
    case win::LB_SETCOUNT:
    case win::WM_DELETEITEM:
    case vcl::CN_DELETEITEM:
    case win::WM_CREATE:
        // Item changes and window creation alter only a list's range.
        return list ? TsuiBarAction::Update : TsuiBarAction::None;
    case win::WM_LBUTTONDOWN:
        // A left press may start a thumb drag: from here until the release, each mouse move
        // updates the bars.
        flags.mouseDown = true;
        return TsuiBarAction::Update;
    case win::WM_LBUTTONUP:
        flags.mouseDown = false;
        return TsuiBarAction::None;
    case win::WM_MOUSEMOVE:
        return flags.mouseDown ? TsuiBarAction::Update : TsuiBarAction::None;
    case win::WM_MOVE:
    case win::WM_SIZE:
        return TsuiBarAction::Place;
    case vcl::CM_VISIBLECHANGED:
        // A lookup list box takes no visibility action when its control shows or hides.
        return kind == TsuiBarMirror::LookupListBox ? TsuiBarAction::None : TsuiBarAction::Visibility;
    default:
        return TsuiBarAction::None;
    }
}

void SendThumbPosition(vcl::TWinControl* control, bool vertical, int position)
{
    if (!control->HandleAllocated())
        return;
    // The position travels in the high word of wParam, so only its low 16 bits reach the window.
    win::SendMessage(control->Handle(), vertical ? win::WM_VSCROLL : win::WM_HSCROLL,
        win::MAKEWPARAM(win::SB_THUMBPOSITION, win::WORD(position)), 0);
}

bool MirroredBarLayout(const vcl::TControl* control)
{
    const vcl::TBiDiMode mode = control->BiDiMode();
    return (mode == vcl::bdRightToLeft || mode == vcl::bdRightToLeftNoAlign)
        && rtl::CurrentLocale()->rightToLeft;
}

} // namespace skin
