/*
 * Splits an edit's text into lines and maps between byte positions and pixels. Measure walks a
 * byte range one character at a time, recording where each character starts and, from one
 * GetTextExtentExPoint call, the pixel width from the range's start to that character's end. Build
 * cuts the text into hard lines at CR, LF or CRLF. When a wrap width is given, it also cuts soft
 * lines at blanks, and it keeps only each line's offsets and width. LineOf and Run later find a
 * position's line and measure it again on demand, and the run's XOf and PosAt turn positions into
 * pixels and pixels into positions.
 */
#include "platform/stdwin/EditLayout.h"

#include "platform/gdi/Text.h"
#include "platform/rtl/Utf8.h"

#include <algorithm>

namespace vcl {

namespace {

EditRun Measure(win::HDC dc, const std::string& text, size_t start, size_t end, char32_t password)
{
    EditRun run;
    // The view ends at end, so decoding a character never reads past the range; offsets always
    // record buffer positions, even when shown holds the password character in place of each
    // character.
    const std::string_view view(text.data(), end);
    size_t pos = start;
    while (pos < end) {
        run.offsets.push_back(pos);
        const size_t from = pos;
        rtl::DecodeChar(view, pos);
        if (password)
            rtl::AppendChar(run.shown, password);
        else
            run.shown.append(text, from, pos - from);
    }
    run.offsets.push_back(end);
    // An empty range leaves a single offset (end) and no extents, and no measuring call is made.
    run.extents.assign(run.offsets.size() - 1, 0);
    if (!run.extents.empty()) {
        win::SIZE size {};
        win::GetTextExtentExPoint(
            dc, run.shown, static_cast<int>(run.shown.size()), 0, nullptr, run.extents.data(), &size);
    }
    return run;
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

} // namespace

int EditRun::XOf(size_t pos) const
{
    // Finds the first boundary at or after pos; for offsets {5,6,8,9} and extents {7,14,21}, pos 6
    // gives 7, pos 7 (inside the second character) gives 14, and pos 9 or more gives 21.
    const auto it = std::lower_bound(offsets.begin(), offsets.end(), pos);
    const size_t index = static_cast<size_t>(it - offsets.begin());
    if (index == 0)
        return 0;
    return extents[std::min(index, extents.size()) - 1];
}

size_t EditRun::PosAt(int x) const
{
    for (size_t i = 0; i < extents.size(); ++i) {
        const int left = i ? extents[i - 1] : 0;
        // Boundary i wins while x is left of the midpoint of character i, rounded up: for extents
        // {7,14}, x below 4 gives offsets[0], x from 4 to 10 gives offsets[1], and x from 11 on
        // gives the end.
        if (x < (left + extents[i]) / 2 + ((left + extents[i]) % 2))
            return offsets[i];
    }
    return offsets.back();
}

void EditLayout::Build(win::HDC dc, const EditBuffer& buffer, char32_t passwordChar, int wrapWidth)
{
    lines_.clear();
    maxWidth_ = 0;
    const std::string& text = buffer.Text();
    // Only a single line shows the password character; a multi-line layout always measures the
    // real text.
    password_ = buffer.MultiLine() ? 0 : passwordChar;
    if (!buffer.MultiLine()) {
        const EditRun run = Measure(dc, text, 0, text.size(), password_);
        lines_.push_back({ 0, text.size(), run.extents.empty() ? 0 : run.extents.back() });
        maxWidth_ = lines_.back().width;
        return;
    }
    const size_t n = text.size();
    size_t s = 0;
    for (;;) {
        // find_first_of returns npos when no break follows, and min turns that into n, so the last
        // line ends at the text's end.
        const size_t e = std::min(text.find_first_of("\r\n", s), n);
        // An empty line is not measured; because its width is 0, Measure's result is never read
        // with empty extents.
        if (wrapWidth <= 0 || s == e) {
            int width = 0;
            if (s != e) {
                const EditRun run = Measure(dc, text, s, e, 0);
                width = run.extents.back();
            }
            lines_.push_back({ s, e, width });
        } else {
            const EditRun run = Measure(dc, text, s, e, 0);
            const size_t count = run.extents.size();
            size_t i = 0;
            while (i < count) {
                const int base = i ? run.extents[i - 1] : 0;
                size_t j = i;
                // Greedily takes characters while their width from the line start fits; e.g. with
                // 10-pixel characters and wrapWidth 50, "abc def" fits up to j = 5.
                while (j < count && run.extents[j] - base <= wrapWidth)
                    ++j;
                size_t k = j;
                if (j < count) {
                    // Break after the last blank that fits; blanks hang past the edge.
                    k = i;
                    // Searching back from j, the first blank found is the break; in the example
                    // the space at index 3 makes k = 4, giving "abc " at width 40 and then "def"
                    // at width 30.
                    for (size_t b = j; b > i; --b) {
                        if (IsBlank(text[run.offsets[b - 1]])) {
                            k = b;
                            break;
                        }
                    }
                    if (k == i)
                        k = std::max(j, i + 1);
                    while (k < count && IsBlank(text[run.offsets[k]]))
                        ++k;
                }
                // Hanging blanks are counted in the width, so a soft line can be wider than
                // wrapWidth.
                lines_.push_back({ run.offsets[i], run.offsets[k], run.extents[k - 1] - base });
                i = k;
            }
        }
        maxWidth_ = std::max(maxWidth_, lines_.back().width);
        if (e >= n)
            break;
        // CRLF counts as one break; a lone CR or LF is a break of its own.
        s = (text[e] == '\r' && e + 1 < n && text[e + 1] == '\n') ? e + 2 : e + 1;
        // A break that ends the text is followed by an empty last line at n, so the caret after it
        // has a line.
        if (s >= n) {
            lines_.push_back({ n, n, 0 });
            break;
        }
    }
}

int EditLayout::LineOf(size_t pos) const noexcept
{
    // upper_bound finds the first line starting after pos, so a position equal to a soft line's
    // start falls to that line; positions before the first line give 0.
    const auto it = std::upper_bound(
        lines_.begin(), lines_.end(), pos, [](size_t p, const EditLine& line) { return p < line.start; });
    return std::max(0, static_cast<int>(it - lines_.begin()) - 1);
}

EditRun EditLayout::Run(win::HDC dc, const EditBuffer& buffer, int line) const
{
    if (line < 0 || line >= LineCount())
        return EditRun { {}, { 0 }, {} };
    const EditLine& l = lines_[static_cast<size_t>(line)];
    return Measure(dc, buffer.Text(), l.start, l.end, password_);
}

} // namespace vcl
