#pragma once

// The colour maps that grey, fade and disable the pixels of the library's 32-bit bitmaps.

#include "lookandfeel/cxBlend.h"

namespace lookandfeel {

// Weights of red, green and blue that make a grey, the alpha of the source and the constant alpha
// used when the result is blended.
struct TcxColorTransitionMap {
    float RedScale;
    float GreenScale;
    float BlueScale;
    win::BYTE SrcAlpha;
    win::BYTE SrcConstAlpha;
};

inline constexpr TcxColorTransitionMap DisableMap { 0.0729f, 0.7146f, 0.2125f, 105, 151 };
inline constexpr TcxColorTransitionMap FadeMap { 0.299f, 0.587f, 0.114f, 192, 64 };
inline constexpr TcxColorTransitionMap GrayMap { 0.299f, 0.587f, 0.114f, 255, 255 };

} // namespace lookandfeel
