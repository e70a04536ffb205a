#pragma once

// A realised font: a face file opened with FreeType at the size, weight, slant and angle of a
// LOGFONT, with its classic metrics and a cache of advances and rendered glyphs.

#include "platform/gdi/FontMatch.h"
#include "platform/gdi/GlyphCache.h"
#include "platform/gdi/TextTypes.h"

#include <array>
#include <atomic>
#include <climits>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace gdi {

// Everything is in pixels at 96 DPI.
class FontFace {
public:
    // The request's face through FontMatch; equal requests share one realised font.
    static std::shared_ptr<FontFace> Realize(const win::LOGFONT& request);
    // A given file, for callers (and tests) that must not depend on the installed fonts.
    static std::shared_ptr<FontFace> Open(const FontSource& source, const win::LOGFONT& request);

    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    const win::LOGFONT& Request() const { return request_; }
    const FontSource& Source() const { return source_; }
    const win::TEXTMETRIC& Metrics() const { return metrics_; }
    int EmSize() const { return emPixels_; }
    // Tenths of a degree, counter-clockwise.
    int Escapement() const { return request_.lfEscapement; }
    bool Antialiased() const { return antialiased_; }

    // A line along the baseline: its top edge below the baseline (negative above) and height.
    struct Stroke {
        int offset = 0;
        int thickness = 1;
    };
    Stroke Underline() const { return underline_; }
    Stroke Strikeout() const { return strikeout_; }

    // The advance of a character along the baseline, whole pixels.
    int Advance(char32_t ch);
    // The glyph turned by the escapement; the reference stays valid as long as the face.
    const GlyphBitmap& Glyph(char32_t ch);
    // The advances and glyphs of a whole run, looked up under one lock.
    void Advances(std::u32string_view text, int extra, std::vector<int>& out);
    void Glyphs(std::u32string_view text, std::vector<const GlyphBitmap*>& out);
    bool HasGlyph(char32_t ch);

    // Realised fonts kept alive by the cache (for tests and the benchmark).
    static size_t CachedFaceCount();
    static void ClearCache();

private:
    struct Impl;
    FontFace(const FontSource& source, const win::LOGFONT& request);
    GlyphCache::Entry& Load(char32_t ch, bool render);

    win::LOGFONT request_;
    FontSource source_;
    win::TEXTMETRIC metrics_;
    int emPixels_ = 0;
    bool antialiased_ = true;
    Stroke underline_;
    Stroke strikeout_;
    std::unique_ptr<Impl> impl_;
    std::mutex mutex_;
    GlyphCache cache_;
    // The advances of plain ASCII once known, read without the lock: text layout asks for
    // them character by character.
    static constexpr int kUnknownAdvance = INT_MIN;
    std::array<std::atomic<int>, 128> asciiAdvances_;
};

// The LOGFONT height of a size in points at 96 DPI: 8 pt is -11.
int FontHeightFromPoints(int points);

} // namespace gdi
