// Drawing throughput on a surface the size of the main window (1000 x 723), in pixels per second
// (items_per_second), next to memcpy of the same bytes: the physical limit.
#include "platform/gdi/Bitmap.h"
#include "platform/gdi/Blit.h"
#include "platform/gdi/Brush.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/Draw.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

using namespace win;

namespace {

constexpr int kWidth = 1000;
constexpr int kHeight = 723;
constexpr int64_t kPixels = int64_t(kWidth) * kHeight;

struct Target {
    HDC dc;
    HBITMAP bitmap;
    explicit Target(uint32_t fill)
    {
        dc = CreateCompatibleDC({});
        bitmap = CreateBitmap(kWidth, kHeight, 1, 32, nullptr);
        SelectObject(dc, bitmap);
        gdi::Surface& s = gdi::ObjectTable::FindAs<gdi::Bitmap>(bitmap)->Pixels();
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                s.At(x, y) = fill ^ static_cast<uint32_t>(x * 2654435761u + y);
    }
    ~Target()
    {
        DeleteDC(dc);
        DeleteObject(bitmap);
    }
};

void Memcpy(benchmark::State& state)
{
    std::vector<uint32_t> a(kPixels, 1), b(kPixels, 2);
    for (auto _ : state) {
        std::memcpy(b.data(), a.data(), a.size() * sizeof(uint32_t));
        benchmark::DoNotOptimize(b.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kPixels);
    state.SetBytesProcessed(state.iterations() * kPixels * 4);
}
BENCHMARK(Memcpy);

void FillRectSolid(benchmark::State& state)
{
    Target t(0);
    HBRUSH brush = CreateSolidBrush(RGB(10, 20, 30));
    RECT r { 0, 0, kWidth, kHeight };
    for (auto _ : state)
        FillRect(t.dc, &r, brush);
    DeleteObject(brush);
    state.SetItemsProcessed(state.iterations() * kPixels);
}
BENCHMARK(FillRectSolid);

void BitBltSrcCopy(benchmark::State& state)
{
    Target src(0x123456), dst(0);
    for (auto _ : state)
        BitBlt(dst.dc, 0, 0, kWidth, kHeight, src.dc, 0, 0, SRCCOPY);
    state.SetItemsProcessed(state.iterations() * kPixels);
}
BENCHMARK(BitBltSrcCopy);

// A ternary operation without a fast path of its own (DSPDxax, the classic transparent-mask
// operation), evaluated from its index byte.
void BitBltGenericRop3(benchmark::State& state)
{
    Target src(0x123456), dst(0x654321);
    HBRUSH brush = CreateSolidBrush(RGB(200, 100, 50));
    SelectObject(dst.dc, brush);
    for (auto _ : state)
        BitBlt(dst.dc, 0, 0, kWidth, kHeight, src.dc, 0, 0, 0x00E20746);
    SelectObject(dst.dc, GetStockObject(WHITE_BRUSH));
    DeleteObject(brush);
    state.SetItemsProcessed(state.iterations() * kPixels);
}
BENCHMARK(BitBltGenericRop3);

void AlphaBlendPerPixel(benchmark::State& state)
{
    Target src(0x80402010), dst(0x00FFFFFF);
    const BLENDFUNCTION bf { AC_SRC_OVER, 0, 255, AC_SRC_ALPHA };
    for (auto _ : state)
        AlphaBlend(dst.dc, 0, 0, kWidth, kHeight, src.dc, 0, 0, kWidth, kHeight, bf);
    state.SetItemsProcessed(state.iterations() * kPixels);
}
BENCHMARK(AlphaBlendPerPixel);

// Stretching a half-size source up to the full surface.
void StretchBltUp(benchmark::State& state)
{
    Target src(0x123456), dst(0);
    SetStretchBltMode(dst.dc, static_cast<int>(state.range(0)));
    for (auto _ : state)
        StretchBlt(dst.dc, 0, 0, kWidth, kHeight, src.dc, 0, 0, kWidth / 2, kHeight / 2, SRCCOPY);
    state.SetItemsProcessed(state.iterations() * kPixels);
}
BENCHMARK(StretchBltUp)->Arg(COLORONCOLOR)->Arg(HALFTONE);

// A skinned control's picture as its painter draws it: a small piece, at its own size or
// stretched, leaving the key colour out; items_per_second counts calls. Arg: stretched.
void TransparentBltPiece(benchmark::State& state)
{
    Target src(0x123456), dst(0);
    const bool stretched = state.range(0) != 0;
    for (auto _ : state)
        TransparentBlt(
            dst.dc, 10, 10, 75, 25, src.dc, 0, 0, stretched ? 37 : 75, stretched ? 12 : 25, RGB(255, 0, 255));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(TransparentBltPiece)->ArgName("stretched")->Arg(0)->Arg(1);

// Narrow solid fills, as a band of a gradient or the edge of a frame: the cost of a call more
// than of its pixels; items_per_second counts calls.
void FillRectNarrow(benchmark::State& state)
{
    Target t(0);
    HBRUSH brush = CreateSolidBrush(RGB(10, 20, 30));
    RECT r { 100, 0, 104, 71 };
    for (auto _ : state)
        FillRect(t.dc, &r, brush);
    DeleteObject(brush);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(FillRectNarrow);

} // namespace

BENCHMARK_MAIN();
