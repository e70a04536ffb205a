/*
 * Counted start-up and shut-down of the control services, with their state kept in one
 * function-local record. Only the first cxControlsInitialize call does any work: it fills the
 * screen's cursor table, loads USER32, looks up SetLayeredWindowAttributes and registers the two
 * messages. Only the cxControlsFinalize call that brings the count back to zero undoes it. That
 * call marks the message windows as shutting down, finalizes the services and mouse tracking,
 * reports callers still tracked, and frees the library. The accessors only read the stored values,
 * so they return 0 or null before start-up.
 */
#include "lookandfeel/cxControlsInit.h"

#include "lookandfeel/cxControlServices.h"
#include "lookandfeel/cxMessageWindow.h"
#include "lookandfeel/cxMouseTracking.h"
#include "platform/vcl/Screen.h"
#include "platform/win/Cursor.h"
#include "platform/win/MessageQueue.h"
#include "platform/base/Modules.h"

#include <cstdio>

namespace lookandfeel {

namespace {

struct ControlsState {
    // Number of Initialize calls not yet matched by a Finalize call.
    int initCount = 0;
    win::UINT getSkinned = 0;
    win::UINT setSkinned = 0;
    win::HMODULE user32;
    TSetLayeredWindowAttributes setLayered = nullptr;
    // Empty means reports go to standard error.
    std::function<void(const std::string&)> report;
};

// A function-local static is built on first use, so calls made during other files' static
// initialisation still find it ready.
ControlsState& TheControls()
{
    static ControlsState state;
    return state;
}

// The platform shows cursors by standard shape: each of ours takes the nearest one.
struct LibraryCursor {
    int id;
    uintptr_t shape;
    win::POINT hotSpot;
};

// Each entry maps a library cursor id to a standard shape and a hot spot inside a 32x32 cursor;
// crRightScroll, for example, takes its hot spot at (31,16), the middle of the right edge.
constexpr LibraryCursor kCursors[] = {
    { crDragCopy, win::IDC_ARROW, { 0, 0 } },
    { crFullScroll, win::IDC_SIZEALL, { 16, 16 } },
    { crHorScroll, win::IDC_SIZEWE, { 16, 16 } },
    { crVerScroll, win::IDC_SIZENS, { 16, 16 } },
    { crUpScroll, win::IDC_UPARROW, { 16, 0 } },
    { crRightScroll, win::IDC_SIZEWE, { 31, 16 } },
    { crDownScroll, win::IDC_SIZENS, { 16, 31 } },
    { crLeftScroll, win::IDC_SIZEWE, { 0, 16 } },
    { crcxRemove, win::IDC_NO, { 16, 16 } },
    { crcxVertSize, win::IDC_SIZENS, { 16, 16 } },
    { crcxHorzSize, win::IDC_SIZEWE, { 16, 16 } },
    { crcxDragMulti, win::IDC_ARROW, { 0, 0 } },
    { crcxNoDrop, win::IDC_NO, { 16, 16 } },
    { crcxDrag, win::IDC_ARROW, { 0, 0 } },
    { crcxColorPicker, win::IDC_CROSS, { 16, 16 } },
};

void Report(const std::string& text)
{
    if (TheControls().report)
        TheControls().report(text);
    else
        std::fprintf(stderr, "%s\n", text.c_str());
}

} // namespace

void cxControlsInitialize()
{
    ControlsState& s = TheControls();
    // Post-increment: the first call sees 0 and goes on, while a second call sees 1, leaves the
    // count at 2 and returns.
    if (s.initCount++ > 0)
        return;
    // Cleared here because a full Finalize sets it; start-up after a complete shut-down then works
    // again.
    cxMessageWindowsSetShuttingDown(false);
    if (vcl::TScreen* screen = vcl::Screen()) {
        for (const LibraryCursor& c : kCursors)
            screen->SetCursors(c.id, win::CreateCursorShape(c.shape, c.hotSpot, win::SIZE { 32, 32 }));
        screen->SetCursors(crcxHandPoint, win::LoadCursor(win::HINSTANCE {}, win::IDC_HAND));
    }
    // The handle is kept so that the last Finalize can release it.
    s.user32 = win::LoadLibrary("USER32");
    // When the function cannot be found, setLayered stays null, and callers of
    // cxSetLayeredWindowAttributes take that to mean no layered windows.
    if (const win::HMODULE user = win::GetModuleHandle("User32.dll"))
        s.setLayered = win::GetProcAs<TSetLayeredWindowAttributes>(user, "SetLayeredWindowAttributes");
    // Only the low 16 bits of each registered message number are kept.
    s.getSkinned = win::RegisterWindowMessage("{B2CE3777-44D8-4998-9701-47BBBC10B656}") & 0xFFFF;
    s.setSkinned = win::RegisterWindowMessage("{B2CE3777-44D8-1321-4656-12C54AA613BB}") & 0xFFFF;
}

void cxControlsFinalize()
{
    ControlsState& s = TheControls();
    // A Finalize call at count zero does nothing. Otherwise only the call that brings the count to
    // 0 goes on: after two Initialize calls, the first Finalize leaves 1 and returns.
    if (s.initCount == 0 || --s.initCount > 0)
        return;
    // The message windows learn of the shut-down first and are finalized last, after everything
    // else that may still use them.
    cxMessageWindowsSetShuttingDown(true);
    cxControlServicesFinalize();
    // A caller still tracked at shut-down forgot to end it; say so and carry on closing.
    if (const int left = cxMouseTrackingFinalize(); left != 0)
        Report("MouseTrackingTimerList.Count <> 0 (" + std::to_string(left) + " still tracked at shut-down)");
    if (s.user32)
        win::FreeLibrary(s.user32);
    s.user32 = {};
    s.setLayered = nullptr;
    cxMessageWindowsFinalize();
}

win::UINT dxWMGetSkinnedMessage()
{
    return TheControls().getSkinned;
}

win::UINT dxWMSetSkinnedMessage()
{
    return TheControls().setSkinned;
}

TSetLayeredWindowAttributes cxSetLayeredWindowAttributes()
{
    return TheControls().setLayered;
}

// Replaces any earlier handler; an empty handler sends reports back to standard error.
void SetControlsReportHandler(std::function<void(const std::string&)> handler)
{
    TheControls().report = std::move(handler);
}

} // namespace lookandfeel
