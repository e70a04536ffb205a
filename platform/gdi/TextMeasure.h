#pragma once

// What text layout needs to know of a font. The layout engine works only through this, so it
// does not care which font (or which device context) answers.

#include "platform/gdi/FontFace.h"

#include <memory>

namespace gdi {

class TextMeasurer {
public:
    virtual ~TextMeasurer() = default;
    // The advance of one character, including any extra space the device context adds.
    virtual int CharAdvance(char32_t ch) = 0;
    virtual int LineHeight() = 0;
    virtual int ExternalLeading() = 0;
    virtual int AverageCharWidth() = 0;
};

// A realised font with the device context's character extra.
class FontMeasurer : public TextMeasurer {
public:
    explicit FontMeasurer(std::shared_ptr<FontFace> face, int charExtra = 0)
        : face_(std::move(face))
        , charExtra_(charExtra)
    {
    }
    int CharAdvance(char32_t ch) override { return face_->Advance(ch) + charExtra_; }
    int LineHeight() override { return face_->Metrics().tmHeight; }
    int ExternalLeading() override { return face_->Metrics().tmExternalLeading; }
    int AverageCharWidth() override { return face_->Metrics().tmAveCharWidth; }
    FontFace& Face() { return *face_; }

private:
    std::shared_ptr<FontFace> face_;
    int charExtra_;
};

// The width of a single line of text (no tabs expanded, no prefixes).
int MeasureWidth(TextMeasurer& measurer, std::u32string_view text);

} // namespace gdi
