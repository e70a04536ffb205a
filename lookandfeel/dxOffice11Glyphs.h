#pragma once

// The small pictures of the Office 11 colours, drawn here rather than shipped as resources: the
// sub-menu expand button (a grey ramp under a black double chevron, on a transparent corner
// colour, recoloured by the Office 11 unit) and the 11 x 11 minus and plus expand buttons.

#include "platform/vcl/Bitmap.h"
#include "platform/classes/Create.h"

namespace lookandfeel {

inline constexpr int kSubMenuExpandGlyphWidth = 10;
inline constexpr int kSubMenuExpandGlyphHeight = 12;
inline constexpr int kExpandButtonGlyphSize = 11;

vcl::TOwned<vcl::TBitmap> CreateSubMenuExpandGlyph();
vcl::TOwned<vcl::TBitmap> CreateExpandButtonGlyph(bool plus);

} // namespace lookandfeel
