// Text speed: DrawText of a caption and of a wrapped paragraph, and TextOut throughput against
// a plain copy of the same cached glyphs (the floor any text path can reach).

#include "platform/gdi/Bitmap.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/DrawText.h"
#include "platform/gdi/Font.h"
#include "platform/gdi/Text.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

using namespace win;

namespace {

// TextTarget owns a memory DC with a 32-bit bitmap of the given size and a font selected into it,
// so every benchmark draws into the same kind of off-screen target.
class TextTarget {
public:
    // A negative fontHeight follows the LOGFONT rule of asking for a character height rather than
    // a cell height, so -11 asks for 11-pixel characters.
    TextTarget(int width, int height, const char* face = "Tahoma", int fontHeight = -11)
    {
        dc = CreateCompatibleDC({});
        bitmap = CreateBitmap(width, height, 1, 32, nullptr);
        oldBitmap = SelectObject(dc, bitmap);
        LOGFONT lf;
        lf.lfHeight = fontHeight;
        std::strncpy(lf.lfFaceName, face, sizeof lf.lfFaceName - 1);
        font = CreateFontIndirect(&lf);
        oldFont = SelectObject(dc, font);
        // Transparent background mode makes text draw only the glyphs and not fill each character
        // cell, so the timings cover glyph drawing alone.
        SetBkMode(dc, TRANSPARENT);
    }
    // Selects the bitmap and font that the DC held at creation back in before deleting its own, so
    // neither object is still selected into the DC when it is deleted.
    ~TextTarget()
    {
        SelectObject(dc, oldFont);
        SelectObject(dc, oldBitmap);
        DeleteObject(font);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    // Looks up the internal Bitmap behind the handle and returns its surface, which lets the glyph
    // copy benchmark write pixels without going through the DC.
    gdi::Surface& Pixels() { return gdi::ObjectTable::FindAs<gdi::Bitmap>(bitmap)->Pixels(); }

    HDC dc;
    HBITMAP bitmap;
    HFONT font;
    HGDIOBJ oldBitmap;
    HGDIOBJ oldFont;
};

const std::string kCaption = "Read all settings from the connected unit"; // 40 characters

// The index steps i -> (i * 7 + 3) % 16, which from 0 runs 0, 3, 8, 11 and back to 0, so the text
// repeats "register unit settings read " until it reaches 2000 characters, and resize then cuts
// the last word to exactly 2000.
std::string Paragraph()
{
    const std::string words[] = { "register", "holding", "coil", "unit", "value", "the", "of", "and",
        "settings", "connected", "device", "read", "every", "seconds", "block", "progress" };
    std::string text;
    for (size_t i = 0; text.size() < 2000; i = (i * 7 + 3) % 16)
        text += words[i] + " ";
    text.resize(2000);
    return text;
}

const std::string kLine
    = "The quick brown fox jumps over the lazy dog, 0123456789 times; THE QUICK BROWN FOX";

void BM_DrawTextCaption(benchmark::State& state)
{
    TextTarget t(300, 24);
    for (auto _ : state) {
        // The rectangle is rebuilt on each pass so that every call starts from the same bounds.
        RECT r { 0, 0, 300, 24 };
        benchmark::DoNotOptimize(DrawText(t.dc, kCaption, -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kCaption.size()));
}
BENCHMARK(BM_DrawTextCaption);

void BM_DrawTextParagraph(benchmark::State& state)
{
    const std::string text = Paragraph();
    // The bitmap is 400 by 600, so the 2000-character paragraph wraps at 400 pixels into many
    // lines within it.
    TextTarget t(400, 600);
    for (auto _ : state) {
        RECT r { 0, 0, 400, 600 };
        benchmark::DoNotOptimize(DrawText(t.dc, text, -1, &r, DT_WORDBREAK));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_DrawTextParagraph);

void BM_DrawTextParagraphCalcRect(benchmark::State& state)
{
    const std::string text = Paragraph();
    // DT_CALCRECT only measures and draws nothing, so a 4 by 4 bitmap is enough; DrawText writes
    // the measured bounds back into r, which is why r is reset to width 400 and height 0 on each
    // pass.
    TextTarget t(4, 4);
    for (auto _ : state) {
        RECT r { 0, 0, 400, 0 };
        benchmark::DoNotOptimize(DrawText(t.dc, text, -1, &r, DT_WORDBREAK | DT_CALCRECT));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_DrawTextParagraphCalcRect);

void BM_TextOutLine(benchmark::State& state)
{
    // TextOut does no wrapping or alignment, so this measures the plain glyph path that DrawText
    // is built on.
    TextTarget t(600, 20);
    for (auto _ : state)
        benchmark::DoNotOptimize(TextOut(t.dc, 0, 0, kLine));
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kLine.size()));
}
BENCHMARK(BM_TextOutLine);

// What a painter does on every paint: make a font, draw a caption with it, free it. Equal
// requests share one realised face, so only the first paint opens the face.
void BM_CreateFontAndDrawCaption(benchmark::State& state)
{
    TextTarget t(300, 24);
    // The request is for bold Tahoma, which differs in weight from the regular font the target
    // already holds.
    LOGFONT lf;
    lf.lfHeight = -11;
    lf.lfWeight = FW_BOLD;
    std::strncpy(lf.lfFaceName, "Tahoma", sizeof lf.lfFaceName - 1);
    for (auto _ : state) {
        const HFONT font = CreateFontIndirect(&lf);
        const HGDIOBJ old = SelectObject(t.dc, font);
        RECT r { 0, 0, 300, 24 };
        benchmark::DoNotOptimize(DrawText(t.dc, kCaption, -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE));
        // The previous font goes back in before DeleteObject, so the font being deleted is no
        // longer selected into the DC.
        SelectObject(t.dc, old);
        DeleteObject(font);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kCaption.size()));
}
BENCHMARK(BM_CreateFontAndDrawCaption);

// The same glyphs from the same cache, blended straight into the pixels: no decoding, no DC,
// no clip region.
void BM_GlyphCacheCopy(benchmark::State& state)
{
    TextTarget t(600, 20);
    // face is the realised face of the font selected into t.dc, the same glyph cache that TextOut
    // reads from.
    auto face = gdi::SelectedFace(*gdi::DeviceContext::Find(t.dc));
    gdi::Surface& s = t.Pixels();
    // Each glyph's top offset is added to the ascent, so with the 20-pixel bitmap the baseline
    // sits ascent rows below the top.
    const int ascent = face->Metrics().tmAscent;
    for (auto _ : state) {
        int pen = 0;
        for (char ch : kLine) {
            const gdi::GlyphBitmap& g = face->Glyph(static_cast<char32_t>(ch));
            for (int y = 0; y < g.height; ++y) {
                gdi::Pixel* row = s.Row(ascent + g.top + y) + pen + g.left;
                // Coverage is stored row by row, width bytes per row, so row y starts at y *
                // width.
                const uint8_t* cov = g.coverage.data() + static_cast<size_t>(y) * g.width;
                for (int x = 0; x < g.width; ++x) {
                    // Zero coverage leaves the pixel as it is. Otherwise the alpha byte is kept
                    // and the colour is white scaled by (255 - a) / 255, from coverage alone: a =
                    // 255 gives black, and a = 128 gives 0xFFFFFF * 127 / 255 = 0x7F7F7F. 0xFFFFFF
                    // * 255 still fits in 32 bits.
                    const unsigned a = cov[x];
                    if (a)
                        row[x] = (row[x] & 0xFF000000u) | ((0xFFFFFFu * (255 - a) / 255) & 0xFFFFFFu);
                }
            }
            // The pen moves by the face's advance for the character, not by the bitmap width, so
            // spacing matches what the text functions lay out.
            pen += face->Advance(static_cast<char32_t>(ch));
        }
        // Nothing reads the pixels back, so ClobberMemory is what keeps the stores from being
        // dropped.
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kLine.size()));
}
BENCHMARK(BM_GlyphCacheCopy);

} // namespace

BENCHMARK_MAIN();
