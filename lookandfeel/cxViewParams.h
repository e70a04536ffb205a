#pragma once

// How a part of a control looks: its background bitmap and colour, its font and text colour.
// The fields point at objects their owner keeps alive for the paint.

#include "platform/vcl/Bitmap.h"
#include "platform/vcl/Font.h"
#include "platform/vcl/Graphics.h"

namespace lookandfeel {

struct TcxViewParams {
    vcl::TBitmap* Bitmap = nullptr;
    vcl::TColor Color = vcl::clNone;
    vcl::TFont* Font = nullptr;
    vcl::TColor TextColor = vcl::clNone;
};

} // namespace lookandfeel
