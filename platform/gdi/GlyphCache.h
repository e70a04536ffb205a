#pragma once

// Rendered glyphs and advances of one realised font, by code point. Plain ASCII sits in a table
// so that the common case is an index, everything else in a hash map.

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace gdi {

// A coverage mask: 0 is untouched, 255 is fully covered. left/top place the mask's first
// column and row relative to the pen position on the baseline (down is positive).
struct GlyphBitmap {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    std::vector<uint8_t> coverage;
};

class GlyphCache {
public:
    struct Entry {
        int advance = 0;
        std::unique_ptr<GlyphBitmap> bitmap;
    };

    // The entry for ch, or nullptr.
    Entry* Find(char32_t ch)
    {
        if (ch < ascii_.size())
            return ascii_[ch].get();
        auto it = others_.find(ch);
        return it == others_.end() ? nullptr : it->second.get();
    }

    // The entry for ch, made empty when it did not exist. Entries never move.
    Entry& Slot(char32_t ch)
    {
        std::unique_ptr<Entry>& slot = ch < ascii_.size() ? ascii_[ch] : others_[ch];
        if (!slot)
            slot = std::make_unique<Entry>();
        return *slot;
    }

    size_t Size() const
    {
        size_t n = others_.size();
        for (const auto& e : ascii_)
            n += e ? 1 : 0;
        return n;
    }

private:
    std::array<std::unique_ptr<Entry>, 128> ascii_ {};
    std::unordered_map<char32_t, std::unique_ptr<Entry>> others_;
};

} // namespace gdi
