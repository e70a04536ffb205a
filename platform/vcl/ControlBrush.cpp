/*
 * Caches one solid brush for the last background colour answered, making it again only when the
 * colour changes and deleting it along with the object.
 */
#include "platform/vcl/ControlBrush.h"

#include "platform/gdi/Brush.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/GdiObject.h"

namespace vcl {

TControlBrush::~TControlBrush()
{
    if (brush_)
        win::DeleteObject(brush_);
}

win::LRESULT TControlBrush::Answer(win::HDC dc, TColor background, TColor text)
{
    const win::COLORREF colour = ColorToRGB(background);
    // Asking again with the same colour reuses the brush.
    if (!brush_ || color_ != background) {
        if (brush_)
            win::DeleteObject(brush_);
        brush_ = win::CreateSolidBrush(colour);
        color_ = background;
    }
    win::SetTextColor(dc, ColorToRGB(text));
    win::SetBkColor(dc, colour);
    return static_cast<win::LRESULT>(brush_.raw());
}

} // namespace vcl
