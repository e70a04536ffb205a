// The notification window's background: a light panel under a title band, framed, with the close
// glyph where the window listens for it (x 162 to 175, y 6 to 19).

#include "skin/SUIPicturesDraw.h"

namespace skin::pictures {

using namespace art;

gdi::Surface MSNPopBackground()
{
    constexpr int w = 195, h = 120, band = 28;
    const Rgb frame = Hex(0x5B7FB9), inner = Hex(0xFFFFFF);
    Picture pic(w, h);
    pic.Fill(Rect(0, 0, w, h), frame);
    pic.Fill(Rect(1, 1, w - 1, h - 1), inner);
    // The title band, then the panel the message stands on.
    pic.Fill(Rect(2, 2, w - 2, band), VGrad(2, band, Hex(0xE9F1FD), Hex(0xC3D7F3)));
    pic.Fill(Rect(2, band, w - 2, band + 1), Hex(0x9AB5DD));
    pic.Fill(Rect(2, band + 1, w - 2, h - 2), VGrad(band + 1, h - 2, Hex(0xFBFDFF), Hex(0xDDE8F7)));

    // The close glyph: a small framed button with a cross.
    constexpr float x0 = 162, y0 = 6, s = 14;
    pic.Fill(RoundRect(x0, y0, x0 + s, y0 + s, 2.5f), Hex(0x7F9DC9));
    pic.Fill(RoundRect(x0 + 1, y0 + 1, x0 + s - 1, y0 + s - 1, 1.5f),
        VGrad(y0 + 1, y0 + s - 1, Hex(0xFFFFFF), Hex(0xD6E3F6)));
    const Rgb ink = Hex(0x34568E);
    pic.Fill(Union(Line(x0 + 4, y0 + 4, x0 + 10, y0 + 10, 1.6f), Line(x0 + 10, y0 + 4, x0 + 4, y0 + 10, 1.6f)), ink);
    return pic.Finish(false, inner);
}

} // namespace skin::pictures
