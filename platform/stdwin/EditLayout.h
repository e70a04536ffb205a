#pragma once

#include "platform/gdi/GdiTypes.h"
#include "platform/stdwin/EditBuffer.h"

#include <string>
#include <vector>

// Where an edit window's text lies: its lines (hard breaks, and soft ones where the text wraps),
// their widths, and the mapping between positions and pixels, measured with the window's font.
// A password character stands in for every character of a single-line text.
namespace vcl {

struct EditLine {
    size_t start = 0; // byte offsets into the buffer's text
    size_t end = 0; // the line break (if any) lies after end
    int width = 0;
};

// The run of one line as drawn: the text shown and, per character, where it starts in the
// buffer and the extent up to its end.
struct EditRun {
    std::string shown;
    std::vector<size_t> offsets; // one per character, plus the line's end
    std::vector<int> extents; // one per character
    int XOf(size_t pos) const; // pixels from the line's start to pos
    size_t PosAt(int x) const; // the nearest character boundary to x
};

class EditLayout {
public:
    // wrapWidth <= 0: no wrapping.
    void Build(win::HDC dc, const EditBuffer& buffer, char32_t passwordChar, int wrapWidth);
    const std::vector<EditLine>& Lines() const noexcept { return lines_; }
    int LineCount() const noexcept { return static_cast<int>(lines_.size()); }
    int MaxWidth() const noexcept { return maxWidth_; }
    // The line that shows pos; a position where a line wraps belongs to the next line.
    int LineOf(size_t pos) const noexcept;
    EditRun Run(win::HDC dc, const EditBuffer& buffer, int line) const;

private:
    std::vector<EditLine> lines_;
    int maxWidth_ = 0;
    char32_t password_ = 0;
};

} // namespace vcl
