#pragma once

// The framework's process-wide state: the list of bar managers, the registered item kinds, the
// live bar windows, the pattern brush of pressed buttons, the drag and sizing cursors, a few
// tuning variables, what the system is, and the four late-bound window-system functions.
//
// dxBarStartup creates it all once (a counter makes further calls no-ops) before any form is
// streamed; dxBarShutdown releases it in reverse after the last form is gone, once the calls are
// balanced. Tests may run the pair again. User-interface thread only.

#include "platform/gdi/GdiTypes.h"
#include "platform/win/Input.h"
#include "platform/base/Types.h"

#include <cstdint>
#include <vector>

namespace bars {

class TCustomdxBarControl;
class TdxBarDesigner;
class TdxBarItem;
class TdxBarManager;

// Tuning variables the application may change before the first bar window is created.
extern bool dxBarMakeInactiveImagesDingy; // faded inactive images in the flat looks
extern bool dxBarPlaySound; // menu sounds
extern int dxBarNonrecentlyUsedItemsColorDelta; // lighter background of non-recent entries
extern int dxBarWaitForSubMenuTime; // ms before a resting mouse opens or closes a sub-menu
// The design-time designer: null in a running program; every use is skipped while null.
extern TdxBarDesigner* dxBarDesigner;

// Cursor numbers in the screen's cursor table.
inline constexpr int crdxBarDrag = 1041;
inline constexpr int crdxBarDragCopy = 1042;
inline constexpr int crdxBarDragNoDrop = 1043;
inline constexpr int crdxBarEditSizing = 1044;

void dxBarStartup();
void dxBarShutdown();
bool dxBarStarted();

// What the system is (set at start-up, never changed afterwards).
bool IsWin95();
bool IsWin9x();
bool IsWin98OrW2K();
int ScreenBitsPerPixel();
// The screen's colour depth, read again (at start-up and when the display changes).
void CalcScreenBitsPerPixel();

// The 8 by 8 checkerboard of button highlight and button face behind pressed buttons; remade
// when the system colours change.
win::HBRUSH PatternBrush();
void RecreatePatternBrush();

// The late-bound window-system functions; null when the system lacks them (each user then takes
// its fall-back).
using TTrackMouseEventProc = win::BOOL (*)(win::TRACKMOUSEEVENT*);
using TUpdateLayeredWindowProc = win::BOOL (*)(win::HWND, win::HDC, const win::POINT*, const win::SIZE*,
    win::HDC, const win::POINT*, win::COLORREF, const win::BLENDFUNCTION*, win::DWORD);
using TAnimateWindowProc = win::BOOL (*)(win::HWND, win::DWORD, win::DWORD);
using TSetLayeredWindowAttributesProc = win::BOOL (*)(win::HWND, win::COLORREF, win::BYTE, win::DWORD);
TTrackMouseEventProc TrackMouseEventProc();
TUpdateLayeredWindowProc UpdateLayeredWindowProc();
TAnimateWindowProc AnimateWindowProc();
TSetLayeredWindowAttributesProc SetLayeredWindowAttributesProc();

// Every bar manager of the process, in creation order. Empty (not absent) before start-up and
// after shut-down, so that late callers find no manager; shut-down frees the managers still
// alive.
const std::vector<TdxBarManager*>& dxBarManagerList();
void AddBarManager(TdxBarManager* manager);
// The first manager in customizing mode (or in a form designer), or null.
TdxBarManager* GetCustomizingBarManager();
void RemoveBarManager(TdxBarManager* manager);

// Items the framework makes for its own menus; ClearInternalItemList frees those no bar window
// shows.
std::vector<TdxBarItem*>& InternalItemList();

// The live bar windows. Each window registers in its constructor and gets a handle that is never
// given to another window, so a handle kept across a call that may have destroyed the window is
// answered truthfully even when a new window took the old one's memory.
using TBarControlHandle = uint64_t;
TBarControlHandle AddBarControl(TCustomdxBarControl* control);
void RemoveBarControl(TBarControlHandle handle);
bool BarControlExists(TBarControlHandle handle);
// The window behind a live handle, or null.
TCustomdxBarControl* BarControlOf(TBarControlHandle handle);
// The live windows' handles, in the order they were created.
std::vector<TBarControlHandle> BarControlHandles();

// The bar window that has the keyboard (a menu, or a toolbar in menu mode), or null; bar windows
// set and clear it as they become active and inactive. A window that dies is no longer answered.
TCustomdxBarControl* ActiveBarControl();
void SetActiveBarControl(TBarControlHandle handle);

} // namespace bars
