/*
 * Process-wide state of the bar framework, kept in one lazily created Globals record behind start
 * and stop functions with a nesting count. dxBarStartup reads platform flags, binds optional
 * USER32 entry points, builds the shared checkered brush, resets and registers item kinds and
 * loads the drag cursors. dxBarShutdown frees the managers still alive and undoes the rest. In
 * between it keeps the list of live managers and a table of bar windows reached by small integer
 * handles, so code can hold a handle and later learn whether the window still exists.
 */
#include "bars/BarGlobals.h"

#include "bars/BarHooks.h"
#include "bars/BuiltInItemKinds.h"
#include "bars/ItemRegistry.h"
#include "bars/dxBarGroup.h"
#include "bars/dxBarHintWindow.h"
#include "bars/dxBarManager.h"
#include "bars/dxBarManagerHints.h"
#include "bars/dxBarToolbarControl.h"
#include "platform/gdi/Bitmap.h"
#include "platform/gdi/Brush.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/Draw.h"
#include "platform/gdi/GdiObject.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/classes/Create.h"
#include "platform/vcl/Screen.h"
#include "platform/win/Cursor.h"
#include "platform/base/Modules.h"
#include "platform/win/Paint.h"
#include "platform/base/SysColors.h"
#include "platform/base/Version.h"

#include <algorithm>

namespace bars {

bool dxBarMakeInactiveImagesDingy = true;
bool dxBarPlaySound = true;
int dxBarNonrecentlyUsedItemsColorDelta = 20;
int dxBarWaitForSubMenuTime = 400;
TdxBarDesigner* dxBarDesigner = nullptr;

namespace {

// One live bar window: the handle it was given and its pointer.
struct BarControlEntry {
    TBarControlHandle handle;
    TCustomdxBarControl* control;
};

struct Globals {
    int startCount = 0;
    bool isWin95 = false;
    bool isWin9x = false;
    bool isWin98OrW2K = false;
    int screenBitsPerPixel = 0;
    win::HMODULE user32 = nullptr;
    TTrackMouseEventProc trackMouseEvent = nullptr;
    TUpdateLayeredWindowProc updateLayeredWindow = nullptr;
    TAnimateWindowProc animateWindow = nullptr;
    TSetLayeredWindowAttributesProc setLayeredWindowAttributes = nullptr;
    win::HBRUSH patternBrush = nullptr;
    std::vector<TdxBarManager*> managers;
    std::vector<TdxBarItem*> internalItems;
    std::vector<BarControlEntry> barControls;
    // Handles start at 1 so that 0 can mean no bar window. The counter only grows and dxBarStartup
    // does not reset it, so a handle is not handed out again in the same process.
    TBarControlHandle nextBarControl = 1;
    // The active bar window is kept as a handle rather than a pointer, so once that window leaves
    // the table ActiveBarControl reads null.
    TBarControlHandle activeBarControl = 0;
};

Globals& G()
{
    static Globals g;
    return g;
}

struct CursorSpec {
    int number;
    win::POINT hotSpot;
};
// Images are the display's; the numbers and hot spots are what the drag code relies on.
constexpr CursorSpec kCursors[] = {
    { crdxBarDrag, { 6, 3 } },
    { crdxBarDragCopy, { 6, 3 } },
    { crdxBarDragNoDrop, { 6, 3 } },
    { crdxBarEditSizing, { 9, 9 } },
};

void ReadPlatformFlags(Globals& g)
{
    win::OSVERSIONINFO info;
    if (!win::GetVersionEx(&info))
        return;
    g.isWin9x = info.dwPlatformId == win::VER_PLATFORM_WIN32_WINDOWS;
    // Platform 9x with minor version 0 counts as Windows 95; when no version info comes back, all
    // three flags keep their current values.
    g.isWin95 = g.isWin9x && info.dwMinorVersion == 0;
    g.isWin98OrW2K = (info.dwPlatformId == win::VER_PLATFORM_WIN32_WINDOWS && info.dwMinorVersion != 0)
        || (info.dwPlatformId == win::VER_PLATFORM_WIN32_NT && info.dwMajorVersion == 5);
}

bool ModuleLoaded(win::HMODULE module)
{
    // Handle values of 32 or below are taken as a failed load.
    return module.raw() > 32;
}

void BindUser32(Globals& g)
{
    g.user32 = win::LoadLibrary("USER32");
    if (!ModuleLoaded(g.user32))
        return;
    // All four pointers stay null when USER32 did not load.
    g.trackMouseEvent = win::GetProcAs<TTrackMouseEventProc>(g.user32, "TrackMouseEvent");
    g.updateLayeredWindow = win::GetProcAs<TUpdateLayeredWindowProc>(g.user32, "UpdateLayeredWindow");
    g.animateWindow = win::GetProcAs<TAnimateWindowProc>(g.user32, "AnimateWindow");
    g.setLayeredWindowAttributes
        = win::GetProcAs<TSetLayeredWindowAttributesProc>(g.user32, "SetLayeredWindowAttributes");
}

void LoadCursors()
{
    for (const CursorSpec& c : kCursors)
        vcl::Screen()->SetCursors(
            c.number, win::CreateCursorShape(static_cast<uintptr_t>(c.number), c.hotSpot, { 32, 32 }));
}

} // namespace

void dxBarStartup()
{
    Globals& g = G();
    // Only the first of nested starts does the work; later calls just count.
    if (g.startCount++ > 0)
        return;
    ReadPlatformFlags(g);
    BindUser32(g);
    // The manager and internal item lists are emptied first, so a start after a full shutdown
    // begins with none.
    g.internalItems.clear();
    g.managers.clear();
    CalcScreenBitsPerPixel();
    RecreatePatternBrush();
    // Item kinds are reset before the built-in ones register, so each start registers them into an
    // empty table.
    detail::ResetItemKinds();
    g.barControls.clear();
    // Forms stream groups by class name.
    vcl::RegisterClass(TdxBarGroup::StaticClass());
    RegisterBuiltInItemKinds();
    LoadCursors();
    dxBarHintWindowClass = TdxBarHintWindow::StaticClass();
}

void dxBarShutdown()
{
    Globals& g = G();
    // A shutdown with no start is ignored; an inner one only lowers the count.
    if (g.startCount == 0 || --g.startCount > 0)
        return;
    FreeReleasedToolbarWindows();
    // Managers still alive go first, the oldest first; each leaves the list as it dies.
    while (!g.managers.empty()) {
        TdxBarManager* manager = g.managers.front();
        vcl::Free(manager);
        // Erasing after Free keeps the loop moving even when destroying the manager did not take
        // it off the list.
        std::erase(g.managers, manager);
    }
    detail::ResetBarHints();
    dxBarHintWindowClass = nullptr;
    UnregisterBuiltInItemKinds();
    g.barControls.clear();
    g.activeBarControl = 0;
    detail::ResetItemKinds();
    if (g.patternBrush) {
        win::DeleteObject(g.patternBrush);
        g.patternBrush = nullptr;
    }
    g.managers.clear();
    g.internalItems.clear();
    // The library is freed only when loading succeeded; the entry points are cleared with it
    // because they point into it.
    if (ModuleLoaded(g.user32))
        win::FreeLibrary(g.user32);
    g.user32 = nullptr;
    g.trackMouseEvent = nullptr;
    g.updateLayeredWindow = nullptr;
    g.animateWindow = nullptr;
    g.setLayeredWindowAttributes = nullptr;
}

bool dxBarStarted()
{
    return G().startCount > 0;
}

bool IsWin95()
{
    return G().isWin95;
}

bool IsWin9x()
{
    return G().isWin9x;
}

bool IsWin98OrW2K()
{
    return G().isWin98OrW2K;
}

int ScreenBitsPerPixel()
{
    return G().screenBitsPerPixel;
}

void CalcScreenBitsPerPixel()
{
    win::HDC dc = win::GetDC(nullptr);
    G().screenBitsPerPixel = win::GetDeviceCaps(dc, win::BITSPIXEL);
    win::ReleaseDC(nullptr, dc);
}

win::HBRUSH PatternBrush()
{
    return G().patternBrush;
}

void RecreatePatternBrush()
{
    Globals& g = G();
    win::HDC screen = win::GetDC(nullptr);
    // The bitmap is made compatible with the screen so it can hold colour; the memory DC serves
    // only to paint it.
    win::HBITMAP bitmap = win::CreateCompatibleBitmap(screen, 8, 8);
    win::ReleaseDC(nullptr, screen);
    win::HDC dc = win::CreateCompatibleDC(nullptr);
    win::HGDIOBJ old = win::SelectObject(dc, bitmap);
    const win::RECT all { 0, 0, 8, 8 };
    win::FillRect(dc, &all, win::GetSysColorBrush(win::COLOR_BTNHIGHLIGHT));
    const win::COLORREF face = win::GetSysColor(win::COLOR_BTNFACE);
    // Where x and y have equal parity the pixel gets the face colour and the rest stays highlight:
    // an 8 by 8 checkerboard whose top-left pixel is face.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            if ((x % 2) == (y % 2))
                win::SetPixelV(dc, x, y, face);
    // The bitmap is deselected before the DC is deleted, and any previous brush is deleted before
    // its replacement is made.
    win::SelectObject(dc, old);
    win::DeleteDC(dc);
    if (g.patternBrush)
        win::DeleteObject(g.patternBrush);
    g.patternBrush = win::CreatePatternBrush(bitmap);
    // The pattern brush keeps its own copy of the bitmap, so the bitmap can go at once.
    win::DeleteObject(bitmap);
}

TTrackMouseEventProc TrackMouseEventProc()
{
    return G().trackMouseEvent;
}

TUpdateLayeredWindowProc UpdateLayeredWindowProc()
{
    return G().updateLayeredWindow;
}

TAnimateWindowProc AnimateWindowProc()
{
    return G().animateWindow;
}

TSetLayeredWindowAttributesProc SetLayeredWindowAttributesProc()
{
    return G().setLayeredWindowAttributes;
}

const std::vector<TdxBarManager*>& dxBarManagerList()
{
    return G().managers;
}

TdxBarManager* GetCustomizingBarManager()
{
    // When several managers are customizing, the first one in registration order is returned.
    for (TdxBarManager* manager : G().managers)
        if (manager->GetIsCustomizing())
            return manager;
    return nullptr;
}

void AddBarManager(TdxBarManager* manager)
{
    // There is no duplicate check; RemoveBarManager erases every copy of the pointer.
    G().managers.push_back(manager);
}

void RemoveBarManager(TdxBarManager* manager)
{
    std::erase(G().managers, manager);
}

std::vector<TdxBarItem*>& InternalItemList()
{
    return G().internalItems;
}

TBarControlHandle AddBarControl(TCustomdxBarControl* control)
{
    Globals& g = G();
    const TBarControlHandle handle = g.nextBarControl++;
    g.barControls.push_back({ handle, control });
    return handle;
}

void RemoveBarControl(TBarControlHandle handle)
{
    std::erase_if(G().barControls, [handle](const BarControlEntry& e) { return e.handle == handle; });
}

TCustomdxBarControl* BarControlOf(TBarControlHandle handle)
{
    if (handle == 0)
        return nullptr;
    // Linear search; handle 0 is never stored, which is why it returns null before the search.
    for (const BarControlEntry& e : G().barControls)
        if (e.handle == handle)
            return e.control;
    return nullptr;
}

bool BarControlExists(TBarControlHandle handle)
{
    return BarControlOf(handle) != nullptr;
}

TCustomdxBarControl* ActiveBarControl()
{
    return BarControlOf(G().activeBarControl);
}

void SetActiveBarControl(TBarControlHandle handle)
{
    G().activeBarControl = handle;
}

std::vector<TBarControlHandle> BarControlHandles()
{
    // Returns a copy of the handles, so callers may add or remove bar windows while walking it.
    std::vector<TBarControlHandle> handles;
    for (const BarControlEntry& e : G().barControls)
        handles.push_back(e.handle);
    return handles;
}

} // namespace bars
