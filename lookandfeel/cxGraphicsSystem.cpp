/*
 * Keeps one process-wide record of the drawing resources. The first cxGraphicsInitialize fills the
 * record and the matching last cxGraphicsFinalize releases it, and the accessors only read it.
 * Outside that span the accessors return null handles.
 */
#include "lookandfeel/cxGraphicsSystem.h"

#include "lookandfeel/cxDrawImage.h"

#include "platform/gdi/Bitmap.h"
#include "platform/gdi/Blit.h"
#include "platform/gdi/Brush.h"
#include "platform/gdi/GdiObject.h"
#include "platform/gdi/Msimg32.h"
#include "platform/base/Modules.h"

#include <algorithm>
#include <array>

namespace lookandfeel {

namespace {

struct GraphicsState {
    int initCount = 0;
    win::HMODULE msimg32;
    TAlphaBlendProc alphaBlend = nullptr;
    win::HBRUSH halfTone;
    std::array<win::HBRUSH, 31> systemBrushes {};
};

GraphicsState& TheGraphics()
{
    // A function-local static, so the record exists on first use and its handles start zeroed.
    static GraphicsState state;
    return state;
}

} // namespace

void cxGraphicsInitialize()
{
    GraphicsState& s = TheGraphics();
    // Only the first of nested calls does the work; later calls just count, so Finalize must be
    // called as often.
    if (s.initCount++ > 0)
        return;
    win::RegisterMsimg32Exports();
    s.msimg32 = win::LoadLibrary("msimg32.dll");
    if (s.msimg32)
        s.alphaBlend = win::GetProcAs<TAlphaBlendProc>(s.msimg32, "AlphaBlend");
    // Rows of 0xAA and 0x55, each padded to a 16-bit word: a one-pixel checkerboard.
    const uint16_t rows[8] = { 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55 };
    const win::HBITMAP pattern = win::CreateBitmap(8, 8, 1, 1, rows);
    s.halfTone = win::CreatePatternBrush(pattern);
    win::DeleteObject(pattern);
    // Indices 0 to 30 are each asked for their stock brush; the array then serves only
    // IsSystemBrush lookups.
    for (int i = 0; i < 31; ++i)
        s.systemBrushes[static_cast<size_t>(i)] = win::GetSysColorBrush(i);
}

void cxGraphicsFinalize()
{
    GraphicsState& s = TheGraphics();
    // A Finalize at count zero is ignored; with a count of 2, the first call only drops it to 1.
    if (s.initCount == 0 || --s.initCount > 0)
        return;
    // Image drawing is finalized first, while the brush and the bound AlphaBlend are still held.
    cxDrawImageFinalize();
    if (s.halfTone)
        win::DeleteObject(s.halfTone);
    s.halfTone = {};
    s.systemBrushes = {};
    if (s.msimg32)
        win::FreeLibrary(s.msimg32);
    s.msimg32 = {};
    s.alphaBlend = nullptr;
}

TAlphaBlendProc BoundAlphaBlend()
{
    return TheGraphics().alphaBlend;
}

win::HBRUSH cxHalfToneBrush()
{
    return TheGraphics().halfTone;
}

bool IsSystemBrush(win::HBRUSH brush)
{
    const auto& b = TheGraphics().systemBrushes;
    // Null is turned away first, since the array cleared at shut-down holds only nulls.
    return brush && std::find(b.begin(), b.end(), brush) != b.end();
}

} // namespace lookandfeel
