#pragma once

// The framework's thread hooks. Bar windows never take the activation, so the keys reach the
// active bar window (a shown menu) through the keyboard hook, which also runs the shortcuts of the
// focused control's bound popup menus and opens them with the Apps key and Shift+F10; a mouse press
// anywhere outside the active menu chain closes the chain through the mouse hook (the press itself
// goes on to its window), and a right click on a bound control opens its menu; the
// call-window-procedure hook hands each manager the messages of its own form (F1 in a menu asks
// for help on the menu's form).
//
// RegisterBarManager (the manager's constructor) puts a manager in dxBarManagerList; the first one
// installs the three hooks on the calling thread and creates the hint window the managers share.
// UnregisterBarManager (its destructor) takes it out; the last one removes the hooks and frees the
// hint window. User-interface thread only.

#include "platform/classes/ClassInfo.h"
#include "platform/base/Types.h"

namespace vcl {
class TCustomControl;
}

namespace bars {

class TdxBarManager;

void RegisterBarManager(TdxBarManager* manager);
void UnregisterBarManager(TdxBarManager* manager);
bool BarHooksInstalled();

// The class of the hint window the managers share (a control class created with no owner); while
// it is null no hint window is made. dxBarStartup sets it to TdxBarHintWindow; an application
// may replace it before its first manager is created.
extern vcl::TClass dxBarHintWindowClass;
// The shared hint window, or null.
vcl::TCustomControl* dxBarHintWindow();

// The handling of a manager's form messages; the call-window-procedure hook calls it for each
// message sent to a form that has a manager. Without one the manager's MainFormWndProc gets it.
using TdxBarFormMessageHandler = void (*)(TdxBarManager* manager, win::UINT message, win::WPARAM wParam,
    win::LPARAM lParam);
void SetBarFormMessageHandler(TdxBarFormMessageHandler handler);

// True while the mouse hook closes menus (controls then read the physical button state).
bool BarHooksClosingMenus();
// Set by a toolbar window while the user moves or sizes it: every key is swallowed meanwhile.
void SetBarToolbarDragging(bool value);
// Set by a window item control while it passes a key to its in-place editor: the keyboard hook
// then leaves the key alone and calls no further hook.
void SetBarInPlaceForwarding(bool value);
// The keyboard hook's handling of a key that an edit field passes on (an Alt combination typed
// while it has the focus: shortcuts and accelerators); true when it was used.
bool DispatchBarKey(win::WPARAM key, win::LPARAM keyData);

} // namespace bars
