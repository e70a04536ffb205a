// What a skinned button costs per paint: cutting its frame out of the style's strip and drawing
// it over the button by corners and stretched edges; and drawing the styles' pictures, which the
// program does once.

#include "platform/vcl/Bitmap.h"
#include "skin/SUIArt.h"
#include "skin/SUIPicturesDraw.h"
#include "skin/SUIPublic.h"
#include "skin/SUIThemes.h"

#include <benchmark/benchmark.h>

namespace {

void BM_ButtonFrameCut(benchmark::State& state)
{
    vcl::TBitmap strip, frame;
    skin::LoadInsideThemeBitmap(skin::WinXP, skin::SUI_THEME_BUTTON_IMAGE, &strip);
    for (auto _ : state) {
        skin::SpitBitmap(&strip, &frame, 3, 2);
        benchmark::DoNotOptimize(frame.Handle());
    }
}
BENCHMARK(BM_ButtonFrameCut);

void BM_SpitDrawButton(benchmark::State& state)
{
    vcl::TBitmap frame, out;
    skin::GetInsideThemeBitmap(skin::WinXP, skin::SUI_THEME_BUTTON_IMAGE, &frame, 3, 1);
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    out.SetSize(w, h);
    for (auto _ : state)
        skin::SpitDraw(&frame, out.Canvas(), { 0, 0, w, h }, false);
}
BENCHMARK(BM_SpitDrawButton)->Args({ 80, 27 })->Args({ 200, 60 });

void BM_DrawButtonStrip(benchmark::State& state)
{
    skin::pictures::Palette p {};
    p.prefix = "WINXP";
    p.border = skin::art::Hex(0x1C4E8F);
    p.face0 = skin::art::Hex(0xF7F7F4);
    p.face1 = skin::art::Hex(0xD9D7CE);
    p.radius = 3.5f;
    p.buttonW = 74;
    p.buttonH = 21;
    for (auto _ : state) {
        auto surface = skin::pictures::ButtonStrip(p);
        benchmark::DoNotOptimize(surface.Bits());
    }
}
BENCHMARK(BM_DrawButtonStrip);

} // namespace

BENCHMARK_MAIN();
