/*
 * Registers the window system's functions under "user32" so that binding by name can find them.
 * InitWindowSystem only forces the calling thread's queue into being. The first queue made in the
 * process calls RegisterWindowSystemExports, so calling InitWindowSystem again changes nothing.
 */
#include "platform/win/WindowSystemInit.h"

#include "platform/gdi/Msimg32.h"
#include "platform/win/Input.h"
#include "platform/win/Layered.h"
#include "platform/win/MessageQueue.h"
#include "platform/base/Modules.h"
#include "platform/base/Monitors.h"
#include "platform/win/ScrollBars.h"
#include "platform/win/UxTheme.h"
#include "platform/win/Window.h"
#include "platform/win/WindowSystem.h"

namespace win {

namespace detail {

void RegisterWindowSystemExports()
{
    RegisterExportFn("user32", "TrackMouseEvent", &TrackMouseEvent);
    RegisterExportFn("user32", "UpdateLayeredWindow", &UpdateLayeredWindow);
    RegisterExportFn("user32", "AnimateWindow", &AnimateWindow);
    RegisterExportFn("user32", "SetLayeredWindowAttributes", &SetLayeredWindowAttributes);
    RegisterExportFn("user32", "MonitorFromPoint", &MonitorFromPoint);
    RegisterExportFn("user32", "MonitorFromRect", &MonitorFromRect);
    RegisterExportFn("user32", "MonitorFromWindow", &MonitorFromWindow);
    RegisterExportFn("user32", "GetMonitorInfo", &GetMonitorInfo);
    // The ANSI-suffixed name maps to the same function, so a lookup by either name succeeds.
    RegisterExportFn("user32", "GetMonitorInfoA", &GetMonitorInfo);
    RegisterExportFn("user32", "GetScrollBarInfo", &GetScrollBarInfo);
    RegisterUxThemeExports();
    RegisterMsimg32Exports();
}

} // namespace detail

void InitWindowSystem()
{
    detail::CurrentQueue(); // sets up the listeners and the exports on first use
}

} // namespace win
