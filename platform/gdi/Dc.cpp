/*
 * Win32 device context calls built on gdi::DeviceContext and its current DcState. Each call
 * resolves the handle with DcOrError and returns its own failure value when that lookup fails.
 * Most setters and getters go through the Swap and Read templates: a setter stores the new value
 * and returns the old one. Origins go through MovePoint, which also calls ClipChanged. The only
 * mapping mode offered is MM_TEXT, so logical units are pixels.
 */
#include "platform/gdi/Dc.h"

#include "platform/gdi/Bitmap.h"
#include "platform/gdi/Brush.h"
#include "platform/gdi/Clip.h"
#include "platform/gdi/DcLookup.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Pen.h"
#include "platform/base/Kernel.h"
#include "platform/base/Monitors.h"

namespace win {

namespace {

// The lambda returns a reference to a field of the current state, so the change applies to
// whatever state is current, including one after SaveDC. With a bad handle the fail value is
// returned and nothing is changed.
template<class T, class F> T Swap(HDC dc, T fail, F&& member, T value)
{
    gdi::DeviceContext* d = gdi::DcOrError(dc);
    if (!d)
        return fail;
    T& slot = member(d->State());
    T old = slot;
    slot = value;
    return old;
}

template<class T, class F> T Read(HDC dc, T fail, F&& member)
{
    gdi::DeviceContext* d = gdi::DcOrError(dc);
    return d ? member(d->State()) : fail;
}

// The pointer to member chooses the origin field. previous receives the value from before the
// move. For example, with a window origin of (10, 5), OffsetWindowOrgEx(3, -2) gives (13, 3) and
// reports (10, 5). ClipChanged runs after every move, including brush origin moves.
BOOL MovePoint(HDC dc, POINT gdi::DcState::*field, int x, int y, bool relative, POINT* previous)
{
    gdi::DeviceContext* d = gdi::DcOrError(dc);
    if (!d)
        return FALSE;
    POINT& p = d->State().*field;
    if (previous)
        *previous = p;
    p = relative ? POINT { p.x + x, p.y + y } : POINT { x, y };
    d->ClipChanged();
    return TRUE;
}

BOOL ReadPoint(HDC dc, POINT gdi::DcState::*field, POINT* out)
{
    gdi::DeviceContext* d = gdi::DcOrError(dc);
    if (!d || !out)
        return FALSE;
    *out = d->State().*field;
    return TRUE;
}

} // namespace

HDC CreateCompatibleDC(HDC dc)
{
    // A null dc is accepted, but a non-null dc must be a valid DC. The new memory DC takes nothing
    // from it.
    if (dc && !gdi::DcOrError(dc))
        return {};
    return gdi::DeviceContext::CreateMemory();
}

BOOL DeleteDC(HDC dc)
{
    // Delete returns false when the handle is not a DC, which is reported here as an invalid
    // handle.
    if (!gdi::DeviceContext::Delete(dc)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return TRUE;
}

int SaveDC(HDC dc)
{
    gdi::DeviceContext* d = gdi::DcOrError(dc);
    // Returns 0 on failure; otherwise returns whatever Save gives back for the saved state.
    return d ? d->Save() : 0;
}

BOOL RestoreDC(HDC dc, int savedDc)
{
    gdi::DeviceContext* d = gdi::DcOrError(dc);
    return d && d->Restore(savedDc) ? TRUE : FALSE;
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object)
{
    gdi::DeviceContext* d = gdi::DcOrError(dc);
    if (!d)
        return {};
    gdi::GdiObject* o = gdi::ObjectTable::Find(object);
    if (!o) {
        SetLastError(ERROR_INVALID_HANDLE);
        return {};
    }
    // A region is not stored as a selected object. Its kind number is returned cast to a handle,
    // not a real object handle.
    if (o->Type() == OBJ_REGION) {
        // A region selects as the clip region; the answer is the region's kind.
        return HGDIOBJ(static_cast<uintptr_t>(SelectClipRgn(dc, HRGN(object))));
    }
    return d->Select(object);
}

HGDIOBJ GetCurrentObject(HDC dc, UINT type)
{
    gdi::DeviceContext* d = gdi::DcOrError(dc);
    if (!d)
        return {};
    switch (type) {
    case OBJ_PEN:
        return d->State().pen;
    case OBJ_BRUSH:
        return d->State().brush;
    case OBJ_FONT:
        return d->State().font;
    case OBJ_BITMAP:
        return d->State().bitmap;
    case OBJ_PAL:
        return d->State().palette;
    default:
        SetLastError(ERROR_INVALID_PARAMETER);
        return {};
    }
}

DWORD GetObjectType(HDC dc)
{
    gdi::DeviceContext* d = gdi::DcOrError(dc);
    if (!d)
        return 0;
    // Memory DCs report OBJ_MEMDC; every other DC kind reports OBJ_DC.
    return d->DcKind() == gdi::DeviceContext::Kind::Memory ? OBJ_MEMDC : OBJ_DC;
}

BOOL SetWindowOrgEx(HDC dc, int x, int y, POINT* previous)
{
    return MovePoint(dc, &gdi::DcState::windowOrg, x, y, false, previous);
}
BOOL GetWindowOrgEx(HDC dc, POINT* origin)
{
    return ReadPoint(dc, &gdi::DcState::windowOrg, origin);
}
BOOL OffsetWindowOrgEx(HDC dc, int dx, int dy, POINT* previous)
{
    return MovePoint(dc, &gdi::DcState::windowOrg, dx, dy, true, previous);
}
BOOL SetViewportOrgEx(HDC dc, int x, int y, POINT* previous)
{
    return MovePoint(dc, &gdi::DcState::viewportOrg, x, y, false, previous);
}
BOOL GetViewportOrgEx(HDC dc, POINT* origin)
{
    return ReadPoint(dc, &gdi::DcState::viewportOrg, origin);
}
BOOL OffsetViewportOrgEx(HDC dc, int dx, int dy, POINT* previous)
{
    return MovePoint(dc, &gdi::DcState::viewportOrg, dx, dy, true, previous);
}
BOOL SetBrushOrgEx(HDC dc, int x, int y, POINT* previous)
{
    return MovePoint(dc, &gdi::DcState::brushOrg, x, y, false, previous);
}
BOOL GetBrushOrgEx(HDC dc, POINT* origin)
{
    return ReadPoint(dc, &gdi::DcState::brushOrg, origin);
}

BOOL GetDCOrgEx(HDC dc, POINT* origin)
{
    gdi::DeviceContext* d = gdi::DcOrError(dc);
    if (!d || !origin)
        return FALSE;
    *origin = d->Origin();
    return TRUE;
}

BOOL LPtoDP(HDC dc, POINT* points, int count)
{
    gdi::DeviceContext* d = gdi::DcOrError(dc);
    if (!d || (count > 0 && !points))
        return FALSE;
    // With MM_TEXT as the only mapping, the conversion depends only on the window and viewport
    // origins held by the DC; a count of 0 or less converts nothing and succeeds.
    for (int i = 0; i < count; ++i)
        points[i] = d->LogicalToDevice(points[i]);
    return TRUE;
}

BOOL DPtoLP(HDC dc, POINT* points, int count)
{
    gdi::DeviceContext* d = gdi::DcOrError(dc);
    if (!d || (count > 0 && !points))
        return FALSE;
    for (int i = 0; i < count; ++i)
        points[i] = d->DeviceToLogical(points[i]);
    return TRUE;
}

int SetMapMode(HDC dc, int mode)
{
    // Only the pixel mapping exists: everything the program draws is laid out in pixels.
    if (!gdi::DcOrError(dc))
        return 0;
    // Only MM_TEXT is accepted; any other mode fails without changing anything.
    if (mode != MM_TEXT) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return 0;
    }
    return MM_TEXT;
}

int GetMapMode(HDC dc)
{
    return gdi::DcOrError(dc) ? MM_TEXT : 0;
}

int GetDeviceCaps(HDC dc, int index)
{
    gdi::DeviceContext* d = gdi::DcOrError(dc);
    if (!d)
        return 0;
    const gdi::Surface& s = d->Target();
    switch (index) {
    case DRIVERVERSION:
        return 0x4000;
    case TECHNOLOGY:
        return DT_RASDISPLAY;
    case HORZRES:
    case DESKTOPHORZRES:
        return s.Width();
    case VERTRES:
    case DESKTOPVERTRES:
        return s.Height();
    case HORZSIZE:
        // 254/960 equals 25.4 mm per inch divided by 96 dots per inch, truncated; a 1920-pixel
        // surface gives 1920 * 254 / 960 = 508 mm.
        return s.Width() * 254 / 960; // millimetres at 96 dots per inch
    case VERTSIZE:
        return s.Height() * 254 / 960;
    // Colour DCs answer with the screen's depth (a test may choose a lower one); their pixels
    // stay 32-bit whatever it is.
    case BITSPIXEL:
        return d->Monochrome() ? 1 : win::ScreenBitsPerPixel();
    case PLANES:
        return 1;
    case NUMCOLORS: {
        const int bits = d->Monochrome() ? 1 : win::ScreenBitsPerPixel();
        // Depths of up to 8 bits give a colour count (monochrome 2, 8-bit 256); deeper screens
        // report -1.
        return bits <= 8 ? 1 << bits : -1;
    }
    case RASTERCAPS:
        return RC_BITBLT | RC_BITMAP64 | RC_DI_BITMAP | RC_DIBTODEV | RC_STRETCHBLT | RC_STRETCHDIB;
    case LOGPIXELSX:
    case LOGPIXELSY:
        return 96;
    case SIZEPALETTE:
    case NUMRESERVED:
        return 0;
    case COLORRES:
        return 24;
    default:
        return 0;
    }
}

COLORREF SetTextColor(HDC dc, COLORREF color)
{
    return Swap<COLORREF>(
        dc, CLR_INVALID, [](gdi::DcState& s) -> COLORREF& { return s.textColor; }, color & 0xFFFFFF);
}
COLORREF GetTextColor(HDC dc)
{
    return Read<COLORREF>(dc, CLR_INVALID, [](gdi::DcState& s) { return s.textColor; });
}
COLORREF SetBkColor(HDC dc, COLORREF color)
{
    return Swap<COLORREF>(
        dc, CLR_INVALID, [](gdi::DcState& s) -> COLORREF& { return s.bkColor; }, color & 0xFFFFFF);
}
COLORREF GetBkColor(HDC dc)
{
    return Read<COLORREF>(dc, CLR_INVALID, [](gdi::DcState& s) { return s.bkColor; });
}

int SetBkMode(HDC dc, int mode)
{
    // The mode is checked before the handle, so a bad mode fails even on a valid DC.
    if (mode != TRANSPARENT && mode != OPAQUE) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    return Swap<int>(
        dc, 0, [](gdi::DcState& s) -> int& { return s.bkMode; }, mode);
}
int GetBkMode(HDC dc)
{
    return Read<int>(dc, 0, [](gdi::DcState& s) { return s.bkMode; });
}

int SetROP2(HDC dc, int rop2)
{
    // R2_BLACK to R2_WHITE form one continuous range of the sixteen binary raster operations.
    if (rop2 < R2_BLACK || rop2 > R2_WHITE) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    return Swap<int>(
        dc, 0, [](gdi::DcState& s) -> int& { return s.rop2; }, rop2);
}
int GetROP2(HDC dc)
{
    return Read<int>(dc, 0, [](gdi::DcState& s) { return s.rop2; });
}

int SetPolyFillMode(HDC dc, int mode)
{
    if (mode != ALTERNATE && mode != WINDING) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    return Swap<int>(
        dc, 0, [](gdi::DcState& s) -> int& { return s.polyFillMode; }, mode);
}
int GetPolyFillMode(HDC dc)
{
    return Read<int>(dc, 0, [](gdi::DcState& s) { return s.polyFillMode; });
}

int SetStretchBltMode(HDC dc, int mode)
{
    // BLACKONWHITE to HALFTONE are treated as one continuous range of modes.
    if (mode < BLACKONWHITE || mode > HALFTONE) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    return Swap<int>(
        dc, 0, [](gdi::DcState& s) -> int& { return s.stretchMode; }, mode);
}
int GetStretchBltMode(HDC dc)
{
    return Read<int>(dc, 0, [](gdi::DcState& s) { return s.stretchMode; });
}

int SetArcDirection(HDC dc, int direction)
{
    if (direction != AD_COUNTERCLOCKWISE && direction != AD_CLOCKWISE) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    return Swap<int>(
        dc, 0, [](gdi::DcState& s) -> int& { return s.arcDirection; }, direction);
}
int GetArcDirection(HDC dc)
{
    return Read<int>(dc, 0, [](gdi::DcState& s) { return s.arcDirection; });
}

UINT SetTextAlign(HDC dc, UINT align)
{
    // Any value is accepted as the alignment; GDI_ERROR is returned only when the handle is bad.
    return Swap<UINT>(
        dc, GDI_ERROR, [](gdi::DcState& s) -> UINT& { return s.textAlign; }, align);
}
UINT GetTextAlign(HDC dc)
{
    return Read<UINT>(dc, GDI_ERROR, [](gdi::DcState& s) { return s.textAlign; });
}

int SetTextCharacterExtra(HDC dc, int extra)
{
    // 0x80000000 is the failure value, which keeps it apart from every ordinary spacing value.
    return Swap<int>(
        dc, static_cast<int>(0x80000000), [](gdi::DcState& s) -> int& { return s.charExtra; }, extra);
}
int GetTextCharacterExtra(HDC dc)
{
    return Read<int>(dc, static_cast<int>(0x80000000), [](gdi::DcState& s) { return s.charExtra; });
}

BOOL GetCurrentPositionEx(HDC dc, POINT* position)
{
    return ReadPoint(dc, &gdi::DcState::currentPos, position);
}

BOOL GdiFlush()
{
    return TRUE;
}

COLORREF SetDCBrushColor(HDC dc, COLORREF color)
{
    // The DC brush colour is kept in the DC state, apart from any brush object, and it is masked
    // to 24 bits like the other colours.
    return Swap<COLORREF>(
        dc, CLR_INVALID, [](gdi::DcState& s) -> COLORREF& { return s.dcBrushColor; }, color & 0xFFFFFF);
}
COLORREF GetDCBrushColor(HDC dc)
{
    return Read<COLORREF>(dc, CLR_INVALID, [](gdi::DcState& s) { return s.dcBrushColor; });
}
COLORREF SetDCPenColor(HDC dc, COLORREF color)
{
    // The DC pen colour follows the same rule as the DC brush colour.
    return Swap<COLORREF>(
        dc, CLR_INVALID, [](gdi::DcState& s) -> COLORREF& { return s.dcPenColor; }, color & 0xFFFFFF);
}
COLORREF GetDCPenColor(HDC dc)
{
    return Read<COLORREF>(dc, CLR_INVALID, [](gdi::DcState& s) { return s.dcPenColor; });
}

} // namespace win
