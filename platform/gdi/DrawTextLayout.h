#pragma once

// The layout half of DrawText: where each line and each run of characters goes, what the
// prefix underline covers, what CALCRECT answers and what MODIFYSTRING writes back. Drawing is
// left to the caller, so layouts can be computed and checked without a device context.

#include "platform/gdi/TextMeasure.h"
#include "platform/gdi/TextTypes.h"

#include <string>
#include <string_view>
#include <vector>

namespace gdi {

struct DrawTextRun {
    std::u32string text;
    int x = 0; // from the line's left edge (tab stops split a line into runs)
};

struct DrawTextLine {
    std::vector<DrawTextRun> runs;
    int x = 0; // left edge
    int y = 0; // top edge
    int width = 0;
    bool hasPrefix = false; // the line holds the character marked by "&"
    int prefixX = 0; // from the line's left edge
    int prefixWidth = 0;

    std::u32string Text() const;
};

struct DrawTextOptions {
    int tabLength = 0; // in average character widths; 0 means 8
    int leftMargin = 0;
    int rightMargin = 0;
    // The font is a right-to-left script's (Hebrew, Arabic): DT_RTLREADING then applies.
    bool rightToLeft = false;
};

struct DrawTextLayout {
    std::vector<DrawTextLine> lines; // only those that are shown
    int lineHeight = 0;
    int height = 0; // DrawText's answer
    win::RECT bounds {}; // the rectangle DT_CALCRECT answers
    bool clip = false;
    win::RECT clipRect {};
    bool drawGlyphs = true; // false with DT_PREFIXONLY
    bool drawPrefix = false; // the underline of the "&" character
    bool modified = false; // an ellipsis changed the text
    std::string modifiedText; // the text as shown, for DT_MODIFYSTRING
    unsigned charactersProcessed = 0;
};

DrawTextLayout LayoutDrawText(std::string_view text, const win::RECT& rect, win::UINT format,
    TextMeasurer& measurer, const DrawTextOptions& options = {});

} // namespace gdi
