#pragma once

// Services that the library's controls and the toolbar framework share: whether a control may
// make its window, the work area under a point, a message dialog, mouse and key state, drag
// detection, point and window geometry, accelerator texts and the hourglass counter. Everything
// runs on the user-interface thread; nothing keeps state except the hourglass counter.

#include "platform/classes/Events.h"
#include "platform/vcl/Form.h"
#include "platform/vcl/MessageDlg.h"
#include "platform/vcl/WinControl.h"
#include "platform/base/Types.h"

#include <string>

namespace lookandfeel {

enum TcxDragDetect { ddNone, ddDrag, ddCancel };
enum TcxPosition { posNone, posLeft, posRight, posTop, posBottom };
enum TcxNumberType { ntInteger, ntFloat, ntExponent };

// A hook the application may set: the form that stands for a form without a parent when the
// toolbar framework looks for the form's bar manager.
using TcxGetParentFormForDockingFunc = vcl::TCustomForm* (*)(vcl::TCustomForm* form);
extern TcxGetParentFormForDockingFunc cxGetParentFormForDocking;
using TcxGetParentWndForDockingFunc = win::HWND (*)(win::HWND window);
extern TcxGetParentWndForDockingFunc cxGetParentWndForDocking;

// The alpha of drag images.
inline constexpr win::BYTE cxDragAndDropWindowTransparency = 180;

bool CanAllocateHandle(vcl::TWinControl* control);
// The work area of the monitor nearest the point (the primary one when monitors cannot be asked).
win::RECT GetDesktopWorkArea(const win::POINT& point);
win::RECT GetMonitorWorkArea(win::HMONITOR monitor);

vcl::TModalResult cxMessageDlg(const std::string& message, const std::string& caption, vcl::TMsgDlgType type,
    vcl::TMsgDlgButtons buttons, int helpContext = 0);

win::WPARAM GetMouseKeys();
win::UINT GetDblClickInterval();
// The invalid point when the cursor position cannot be read.
win::POINT GetMouseCursorPos();
// Runs a local message loop while the window holds the capture: a move out of the drag rectangle
// is a drag, a button release ends it without one, Escape cancels.
TcxDragDetect DragDetect(win::HWND window);
bool IsPointInDragDetectArea(const win::POINT& start, int x, int y);
TcxPosition GetPointPosition(const win::RECT& rect, const win::POINT& point, bool horizontal, bool vertical);
bool IsChildClassWindow(win::HWND window);
bool IsChildEx(win::HWND parent, win::HWND window);
bool IsOwner(win::HWND owner, win::HWND window);
bool IsOwnerEx(win::HWND owner, win::HWND window);
bool IsCtrlPressed();
// `decimalSeparator` 0: the locale's.
bool IsNumericChar(char c, TcxNumberType type, char decimalSeparator = 0);
bool IsTextChar(char c);
// Moves the rectangle onto the work area nearest the point, keeping its top-left visible.
void MakeVisibleOnDesktop(win::RECT& rect, const win::POINT& point);
void MakeVisibleOnDesktop(vcl::TControl* control);
void MapWindowPoint(win::HWND from, win::HWND to, win::POINT& point);
void MapWindowRect(win::HWND from, win::HWND to, win::RECT& rect);
void RecreateControlWnd(vcl::TWinControl* control);
// Drops each '&' and takes the next character literally; a final '&' becomes '_' when asked.
std::string RemoveAccelChars(const std::string& text, bool appendUnderscore = true);
// The design environment does not exist here: nothing to tell.
void SetDesignerModified(rtl::TObject* component);
win::WPARAM ShiftStateToKeys(vcl::TShiftState shift);
int TranslateKey(int key);
int GET_APPCOMMAND_LPARAM(win::LPARAM lParam);

// Counted: the first show remembers the screen cursor, the last hide restores it.
void ShowHourglassCursor();
void HideHourglassCursor();

} // namespace lookandfeel
