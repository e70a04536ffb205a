/*
 * Numbers the framework's own window messages and gives a plain record for carrying any message.
 * Component messages take consecutive offsets from CM_BASE. Each reflected notification is CN_BASE
 * plus the number of the Windows message it stands for, so subtracting CN_BASE from a CN_ code
 * gives that message back. The constants are compile-time values and hold no state. The CM_ run
 * and the CN_ run must not overlap, or a handler switching on Msg could not tell them apart.
 */
#pragma once

#include "platform/win/Messages.h"
#include "platform/win/Notify.h"
#include "platform/win/OwnerDraw.h"
#include "platform/base/Types.h"

// The framework's own messages: component messages (CM_*) that controls send
// each other, and notifications a parent reflects back to the control they are
// about (CN_* = CN_BASE + the original message).
namespace vcl {

// One message as a value: its number, its two parameters and the answer a handler fills in. All
// four start at zero, so a default-built record has a zero answer until a handler sets Result.
struct TMessage {
    win::UINT Msg = 0;
    win::WPARAM WParam = 0;
    win::LPARAM LParam = 0;
    win::LRESULT Result = 0;
};

// The records WM_NOTIFY and WM_DRAWITEM point to; a parent reflects both to the
// control they are about.
using win::DRAWITEMSTRUCT;
using win::NMHDR;

// WM_GETDLGCODE answers.
inline constexpr win::LRESULT DLGC_WANTARROWS = 0x0001;
// These answers are single bits, so a control that wants several kinds of keys returns them joined
// with OR, such as DLGC_WANTARROWS | DLGC_WANTCHARS.
inline constexpr win::LRESULT DLGC_WANTTAB = 0x0002;
inline constexpr win::LRESULT DLGC_WANTALLKEYS = 0x0004;
inline constexpr win::LRESULT DLGC_WANTCHARS = 0x0080;

// Each component message is CM_BASE plus a running index. A new one takes the next index after the
// last below, and the whole run has to end below CN_BASE.
inline constexpr win::UINT CM_BASE = 0xB000;
inline constexpr win::UINT CM_ACTIVATE = CM_BASE + 0;
inline constexpr win::UINT CM_DEACTIVATE = CM_BASE + 1;
inline constexpr win::UINT CM_GOTFOCUS = CM_BASE + 2;
inline constexpr win::UINT CM_LOSTFOCUS = CM_BASE + 3;
inline constexpr win::UINT CM_CANCELMODE = CM_BASE + 4;
inline constexpr win::UINT CM_DIALOGKEY = CM_BASE + 5;
inline constexpr win::UINT CM_DIALOGCHAR = CM_BASE + 6;
inline constexpr win::UINT CM_FOCUSCHANGED = CM_BASE + 7;
inline constexpr win::UINT CM_PARENTFONTCHANGED = CM_BASE + 8;
inline constexpr win::UINT CM_PARENTCOLORCHANGED = CM_BASE + 9;
inline constexpr win::UINT CM_HITTEST = CM_BASE + 10;
inline constexpr win::UINT CM_VISIBLECHANGED = CM_BASE + 11;
inline constexpr win::UINT CM_ENABLEDCHANGED = CM_BASE + 12;
inline constexpr win::UINT CM_COLORCHANGED = CM_BASE + 13;
inline constexpr win::UINT CM_FONTCHANGED = CM_BASE + 14;
inline constexpr win::UINT CM_CURSORCHANGED = CM_BASE + 15;
inline constexpr win::UINT CM_CTL3DCHANGED = CM_BASE + 16;
inline constexpr win::UINT CM_PARENTCTL3DCHANGED = CM_BASE + 17;
inline constexpr win::UINT CM_TEXTCHANGED = CM_BASE + 18;
inline constexpr win::UINT CM_MOUSEENTER = CM_BASE + 19;
inline constexpr win::UINT CM_MOUSELEAVE = CM_BASE + 20;
inline constexpr win::UINT CM_MENUCHANGED = CM_BASE + 21;
inline constexpr win::UINT CM_APPKEYDOWN = CM_BASE + 22;
inline constexpr win::UINT CM_APPSYSCOMMAND = CM_BASE + 23;
inline constexpr win::UINT CM_BUTTONPRESSED = CM_BASE + 24;
inline constexpr win::UINT CM_SHOWINGCHANGED = CM_BASE + 25;
inline constexpr win::UINT CM_ENTER = CM_BASE + 26;
inline constexpr win::UINT CM_EXIT = CM_BASE + 27;
inline constexpr win::UINT CM_DESIGNHITTEST = CM_BASE + 28;
inline constexpr win::UINT CM_ICONCHANGED = CM_BASE + 29;
inline constexpr win::UINT CM_WANTSPECIALKEY = CM_BASE + 30;
inline constexpr win::UINT CM_INVOKEHELP = CM_BASE + 31;
inline constexpr win::UINT CM_WINDOWHOOK = CM_BASE + 32;
inline constexpr win::UINT CM_RELEASE = CM_BASE + 33;
inline constexpr win::UINT CM_SHOWHINTCHANGED = CM_BASE + 34;
inline constexpr win::UINT CM_PARENTSHOWHINTCHANGED = CM_BASE + 35;
inline constexpr win::UINT CM_SYSCOLORCHANGE = CM_BASE + 36;
inline constexpr win::UINT CM_WININICHANGE = CM_BASE + 37;
inline constexpr win::UINT CM_FONTCHANGE = CM_BASE + 38;
inline constexpr win::UINT CM_TIMECHANGE = CM_BASE + 39;
inline constexpr win::UINT CM_TABSTOPCHANGED = CM_BASE + 40;
inline constexpr win::UINT CM_UIACTIVATE = CM_BASE + 41;
inline constexpr win::UINT CM_UIDEACTIVATE = CM_BASE + 42;
inline constexpr win::UINT CM_DOCWINDOWACTIVATE = CM_BASE + 43;
inline constexpr win::UINT CM_CONTROLLISTCHANGE = CM_BASE + 44;
inline constexpr win::UINT CM_GETDATALINK = CM_BASE + 45;
inline constexpr win::UINT CM_CHILDKEY = CM_BASE + 46;
inline constexpr win::UINT CM_DRAG = CM_BASE + 47;
inline constexpr win::UINT CM_HINTSHOW = CM_BASE + 48;
inline constexpr win::UINT CM_DIALOGHANDLE = CM_BASE + 49;
inline constexpr win::UINT CM_ISTOOLCONTROL = CM_BASE + 50;
inline constexpr win::UINT CM_RECREATEWND = CM_BASE + 51;
inline constexpr win::UINT CM_INVALIDATE = CM_BASE + 52;
inline constexpr win::UINT CM_SYSFONTCHANGED = CM_BASE + 53;
inline constexpr win::UINT CM_CONTROLCHANGE = CM_BASE + 54;
inline constexpr win::UINT CM_CHANGED = CM_BASE + 55;
inline constexpr win::UINT CM_DOCKCLIENT = CM_BASE + 56;
inline constexpr win::UINT CM_UNDOCKCLIENT = CM_BASE + 57;
inline constexpr win::UINT CM_FLOAT = CM_BASE + 58;
inline constexpr win::UINT CM_BORDERCHANGED = CM_BASE + 59;
inline constexpr win::UINT CM_BIDIMODECHANGED = CM_BASE + 60;
inline constexpr win::UINT CM_PARENTBIDIMODECHANGED = CM_BASE + 61;
inline constexpr win::UINT CM_ALLCHILDRENFLIPPED = CM_BASE + 62;
inline constexpr win::UINT CM_ACTIONUPDATE = CM_BASE + 63;
inline constexpr win::UINT CM_ACTIONEXECUTE = CM_BASE + 64;
inline constexpr win::UINT CM_HINTSHOWPAUSE = CM_BASE + 65;
inline constexpr win::UINT CM_DOCKNOTIFICATION = CM_BASE + 66;
inline constexpr win::UINT CM_MOUSEWHEEL = CM_BASE + 67;
// The highest component message is CM_BASE + 68. The numbers between it and CN_BASE are free for
// new CM_ codes.
inline constexpr win::UINT CM_ISSHORTCUT = CM_BASE + 68;

// Each reflected code keeps the original message's number as its offset, so CN_DRAWITEM - CN_BASE
// gives WM_DRAWITEM and CN_COMMAND - CN_BASE gives WM_COMMAND.
inline constexpr win::UINT CN_BASE = 0xBC00;
// Three offsets here are written as plain numbers rather than win:: names: this one,
// CN_COMPAREITEM and CN_VKEYTOITEM. They still follow the same CN_BASE-plus-offset rule as the
// rest.
inline constexpr win::UINT CN_CHARTOITEM = CN_BASE + 0x002F;
inline constexpr win::UINT CN_COMMAND = CN_BASE + win::WM_COMMAND;
inline constexpr win::UINT CN_COMPAREITEM = CN_BASE + 0x0039;
inline constexpr win::UINT CN_CTLCOLORBTN = CN_BASE + win::WM_CTLCOLORBTN;
inline constexpr win::UINT CN_CTLCOLORDLG = CN_BASE + win::WM_CTLCOLORDLG;
inline constexpr win::UINT CN_CTLCOLOREDIT = CN_BASE + win::WM_CTLCOLOREDIT;
inline constexpr win::UINT CN_CTLCOLORLISTBOX = CN_BASE + win::WM_CTLCOLORLISTBOX;
inline constexpr win::UINT CN_CTLCOLORSCROLLBAR = CN_BASE + win::WM_CTLCOLORSCROLLBAR;
inline constexpr win::UINT CN_CTLCOLORSTATIC = CN_BASE + win::WM_CTLCOLORSTATIC;
inline constexpr win::UINT CN_DELETEITEM = CN_BASE + win::WM_DELETEITEM;
inline constexpr win::UINT CN_DRAWITEM = CN_BASE + win::WM_DRAWITEM;
inline constexpr win::UINT CN_HSCROLL = CN_BASE + win::WM_HSCROLL;
inline constexpr win::UINT CN_MEASUREITEM = CN_BASE + win::WM_MEASUREITEM;
inline constexpr win::UINT CN_PARENTNOTIFY = CN_BASE + win::WM_PARENTNOTIFY;
inline constexpr win::UINT CN_VKEYTOITEM = CN_BASE + 0x002E;
inline constexpr win::UINT CN_VSCROLL = CN_BASE + win::WM_VSCROLL;
inline constexpr win::UINT CN_KEYDOWN = CN_BASE + win::WM_KEYDOWN;
inline constexpr win::UINT CN_KEYUP = CN_BASE + win::WM_KEYUP;
inline constexpr win::UINT CN_CHAR = CN_BASE + win::WM_CHAR;
inline constexpr win::UINT CN_SYSKEYDOWN = CN_BASE + win::WM_SYSKEYDOWN;
inline constexpr win::UINT CN_SYSCHAR = CN_BASE + win::WM_SYSCHAR;
inline constexpr win::UINT CN_NOTIFY = CN_BASE + win::WM_NOTIFY;

} // namespace vcl
