/*
 * Converts a colour to the DC's device pixel and back, so the answer is the colour the surface can
 * actually store.
 */
#include "platform/gdi/NearestColor.h"

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Raster.h"
#include "platform/gdi/Surface.h"
#include "platform/base/Kernel.h"

namespace win {

COLORREF GetNearestColor(HDC dc, COLORREF color)
{
    gdi::DeviceContext* d = gdi::DeviceContext::Find(dc);
    if (!d) {
        SetLastError(ERROR_INVALID_HANDLE);
        return CLR_INVALID;
    }
    return gdi::ColorFromPixel(gdi::DevicePixel(*d, color));
}

} // namespace win
