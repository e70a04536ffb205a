#pragma once

// Skinned scroll bars standing in for a data-aware control's own ones. The bars are siblings of
// the control, laid over its edges; the window keeps its own scroll bars and ranges, and each
// skinned bar copies the range, position and thumb length of the window's bar. A bar's change is
// handed back to the window as a thumb position.
//
// A bar belongs to the form, not to the control it serves: the control keeps a reference, hears
// of the bar's destruction through a free notification, and hands a bar it lets go of (a new bar
// set, or the control itself destroyed) back in a neutral state: no change handler, LineButton 0,
// Max 100, enabled.
//
// Callers: the skinned memo, list boxes and grid, on the user-interface thread only.

#include "platform/rtl/Object.h"
#include "platform/base/Types.h"

namespace vcl {
class TComponent;
class TControl;
class TWinControl;
} // namespace vcl

namespace skin {

class TsuiScrollBar;

// What a usable window bar shows on the skinned bar, and how a disabled control counts.
enum class TsuiBarMirror {
    Memo, // the thumb is shown or hidden, the bar stays; a disabled memo empties its bars
    ListBox, // the bar is shown or hidden; a disabled control only disables it
    LookupListBox, // as the list box, whatever the control's Enabled
    Grid, // as the list box
};

// The flags of a control whose skinned bars mirror its window's.
struct TsuiBarFlags {
    bool mouseDown = false;
    bool updating = false; // the bars are being brought up to date: their changes are not sent back
    bool scrolling = false; // a bar's change is being sent to the window: its scrolling is not mirrored
};

// What a control does after its own handling of a message.
enum class TsuiBarAction {
    None,
    Update, // bring the bars up to date
    Place, // place the bars (and bring them up to date)
    Visibility, // hide the bars with the control, or place them when it shows
};
// The action for `message`; keeps the mouse-down flag (set by a left press, cleared by the release).
TsuiBarAction MirrorBarAction(TsuiBarMirror kind, win::UINT message, TsuiBarFlags& flags);

// Sets a flag for the life of the guard.
class TsuiFlagGuard {
public:
    explicit TsuiFlagGuard(bool& flag) noexcept
        : flag_(flag)
    {
        flag_ = true;
    }
    ~TsuiFlagGuard() { flag_ = false; }
    TsuiFlagGuard(const TsuiFlagGuard&) = delete;
    TsuiFlagGuard& operator=(const TsuiFlagGuard&) = delete;

private:
    bool& flag_;
};

// Attaches `bar` in place of `field` (nothing when it is the same): the old bar is released, the
// new one gets the orientation, `onChange`, a free notification to `control`, and comes to the
// front of its siblings. Answers whether the reference changed.
bool SwapMirrorBar(vcl::TComponent* control, TsuiScrollBar*& field, TsuiScrollBar* bar, bool vertical,
    rtl::TNotifyEvent onChange);
// Hands a bar back neutral and drops `control`'s free notification on it.
void ReleaseMirrorBar(vcl::TComponent* control, TsuiScrollBar* bar);

// Copies the state of the window's vertical or horizontal bar onto `bar`.
void MirrorWindowBar(vcl::TWinControl* control, TsuiScrollBar* bar, bool vertical, TsuiBarMirror kind);
// WM_VSCROLL or WM_HSCROLL with SB_THUMBPOSITION and `position` to the control's window.
void SendThumbPosition(vcl::TWinControl* control, bool vertical, int position);
// The bars sit on the left for a right-to-left control in a right-to-left locale.
bool MirroredBarLayout(const vcl::TControl* control);

} // namespace skin
