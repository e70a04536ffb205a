#pragma once

// A small white 32-bit bitmap with the library's canvas, for pixel tests of drawing code.

#include "lookandfeel/cxBitmap.h"

#include <initializer_list>
#include <string>

namespace lftest {

using namespace lookandfeel;

inline constexpr uint32_t kWhite = 0xFFFFFF, kRed = 0xFF0000, kBlue = 0x0000FF;

// A small white 32-bit bitmap with its canvas.
class Sheet {
public:
    Sheet(int w, int h)
        : bitmap(vcl::MakeOwned<TcxBitmap>(w, h))
    {
        c()->FillRect(bitmap->GetClientRect(), vcl::clWhite);
    }
    TcxCanvas* c() { return bitmap->cxCanvas(); }
    // 0xRRGGBB of a pixel.
    uint32_t At(int x, int y) { return bitmap->ScanLine(y)[x] & 0xFFFFFF; }
    // One character per pixel: '.' white, 'r' red, 'b' blue, '#' black, '?' else.
    std::string Art()
    {
        std::string s;
        for (int y = 0; y < bitmap->Height(); ++y) {
            for (int x = 0; x < bitmap->Width(); ++x) {
                const uint32_t p = At(x, y);
                s += p == kWhite ? '.' : p == kRed ? 'r' : p == kBlue ? 'b' : p == 0 ? '#' : '?';
            }
            s += '\n';
        }
        return s;
    }
    vcl::TOwned<TcxBitmap> bitmap;
};

inline std::string Rows(std::initializer_list<const char*> rows)
{
    std::string s;
    for (const char* r : rows)
        (s += r) += '\n';
    return s;
}

} // namespace lftest
