#include "platform/gdi/DrawTextLayout.h"

#include "platform/gdi/TextUtf8.h"

#include <algorithm>

namespace gdi {

namespace {

using win::UINT;

// A character as laid out: its source position (of its "&" marker, when it has one) so that
// an ellipsis can be written back into the source text; -1 for the ellipsis itself.
struct Cell {
    char32_t ch;
    int32_t src;
    bool prefix = false;
};

constexpr char32_t kEllipsisDot = U'.';
constexpr int kEllipsisLength = 3;

bool IsBreakSpace(char32_t c)
{
    return c == U' ' || c == U'\t';
}

// East Asian wide and full-width characters: a line may break between any two of them.
bool IsWide(char32_t c)
{
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF && c != 0x303F)
        || (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F)
        || (c >= 0xFF00 && c <= 0xFF60) || (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFD);
}

class Measure {
public:
    Measure(TextMeasurer& m, UINT format, int tabLength)
        : m_(m)
        , expandTabs_((format & win::DT_EXPANDTABS) != 0)
    {
        tabWidth_ = (tabLength > 0 ? tabLength : 8) * m.AverageCharWidth();
    }

    bool IsTab(char32_t c) const { return expandTabs_ && c == U'\t' && tabWidth_ > 0; }

    // The pen position after c, from x (measured from the line's left edge).
    int Step(int x, char32_t c)
    {
        if (IsTab(c))
            return (x / tabWidth_ + 1) * tabWidth_;
        return x + Advance(c);
    }

    int Advance(char32_t c)
    {
        if (c < 128) {
            if (ascii_[c] < 0)
                ascii_[c] = m_.CharAdvance(c);
            return ascii_[c];
        }
        return m_.CharAdvance(c);
    }

    int Width(const std::vector<Cell>& cells, size_t from, size_t to, int x = 0)
    {
        for (size_t i = from; i < to; ++i)
            x = Step(x, cells[i].ch);
        return x;
    }

private:
    TextMeasurer& m_;
    bool expandTabs_;
    int tabWidth_ = 0;
    int ascii_[128] = { -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
        -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
        -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
        -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
        -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
        -1, -1, -1, -1, -1, -1, -1 };
};

// Decodes the text and takes out the "&" markers: "&&" is one "&", "&x" marks x (the last mark
// counts), a final "&" goes.
std::vector<Cell> MakeCells(std::string_view text, bool prefixes)
{
    const auto decoded = DecodeUtf8WithOffsets(text);
    std::vector<Cell> cells;
    cells.reserve(decoded.size());
    int marked = -1;
    for (size_t i = 0; i < decoded.size(); ++i) {
        const auto src = static_cast<int32_t>(decoded[i].offset);
        if (prefixes && decoded[i].ch == U'&') {
            if (i + 1 == decoded.size())
                break;
            if (decoded[i + 1].ch == U'&') {
                cells.push_back({ U'&', src });
            } else {
                marked = static_cast<int>(cells.size());
                cells.push_back({ decoded[i + 1].ch, src });
            }
            ++i;
            continue;
        }
        cells.push_back({ decoded[i].ch, src });
    }
    if (marked >= 0)
        cells[static_cast<size_t>(marked)].prefix = true;
    return cells;
}

struct Span {
    size_t begin;
    size_t end;
};

// Paragraphs end at CR LF, LF or CR; a break at the very end opens no empty last line.
std::vector<Span> Paragraphs(const std::vector<Cell>& cells)
{
    std::vector<Span> out;
    size_t start = 0;
    for (size_t i = 0; i < cells.size(); ++i) {
        const char32_t c = cells[i].ch;
        if (c != U'\r' && c != U'\n')
            continue;
        out.push_back({ start, i });
        if (c == U'\r' && i + 1 < cells.size() && cells[i + 1].ch == U'\n')
            ++i;
        start = i + 1;
    }
    if (start < cells.size() || out.empty())
        out.push_back({ start, cells.size() });
    return out;
}

// Breaks one paragraph into lines no wider than width where it can: between words; inside a
// word only when breakInsideWords; between wide characters unless noWideBreak. A word that is
// wider than the line and may not be broken stands alone on its line.
void WrapParagraph(const std::vector<Cell>& cells, Span para, int width, bool breakInsideWords,
    bool noWideBreak, Measure& measure, std::vector<Span>& lines)
{
    if (para.begin == para.end) {
        lines.push_back(para);
        return;
    }
    constexpr size_t npos = static_cast<size_t>(-1);
    size_t pos = para.begin;
    while (pos < para.end) {
        const size_t lineStart = pos;
        int x = 0;
        size_t breakEnd = npos;
        size_t breakNext = npos;
        bool overflowing = false;
        size_t lineEnd = para.end;
        size_t next = para.end;
        size_t i = pos;
        while (i < para.end) {
            const char32_t c = cells[i].ch;
            if (IsBreakSpace(c)) {
                size_t j = i;
                while (j < para.end && IsBreakSpace(cells[j].ch)) {
                    x = measure.Step(x, cells[j].ch);
                    ++j;
                }
                if (overflowing) {
                    lineEnd = i;
                    next = j;
                    break;
                }
                if (i > lineStart) {
                    breakEnd = i;
                    breakNext = j;
                }
                i = j;
                continue;
            }
            const bool wideBoundary = !noWideBreak && i > lineStart && !IsBreakSpace(cells[i - 1].ch)
                && (IsWide(c) || IsWide(cells[i - 1].ch));
            if (wideBoundary) {
                if (overflowing) {
                    lineEnd = i;
                    next = i;
                    break;
                }
                breakEnd = i;
                breakNext = i;
            }
            const int nx = measure.Step(x, c);
            if (nx > width && i > lineStart && !overflowing) {
                if (breakEnd != npos) {
                    lineEnd = breakEnd;
                    next = breakNext;
                    break;
                }
                if (breakInsideWords) {
                    lineEnd = i;
                    next = i;
                    break;
                }
                overflowing = true;
            }
            x = nx;
            ++i;
        }
        lines.push_back({ lineStart, lineEnd });
        pos = next;
    }
}

// The source offset just past cell i of the whole text.
int32_t SourceEnd(const std::vector<Cell>& all, size_t i, size_t textSize)
{
    for (size_t k = i + 1; k < all.size(); ++k) {
        if (all[k].src >= 0)
            return all[k].src;
    }
    return static_cast<int32_t>(textSize);
}

// The source bytes that an ellipsis replaced, in order.
struct Cut {
    struct Range {
        int32_t begin;
        int32_t end;
    };
    std::vector<Range> ranges;
};

// The longest head of line (counting from its start, at most limit cells) no wider than room.
size_t FittingHead(const std::vector<Cell>& line, size_t limit, int room, Measure& measure)
{
    size_t k = 0;
    int x = 0;
    while (k < limit) {
        const int nx = measure.Step(x, line[k].ch);
        if (nx > room)
            break;
        x = nx;
        ++k;
    }
    return k;
}

void AppendEllipsis(std::vector<Cell>& line)
{
    line.insert(line.end(), static_cast<size_t>(kEllipsisLength), Cell { kEllipsisDot, -1 });
}

// Ends a non-empty line with an ellipsis so that it fits. lineEnd is the source offset just
// past the line, cutEnd where the text left out ends (beyond lineEnd when the lines below are
// left out too).
Cut EndEllipsis(std::vector<Cell>& line, int width, Measure& measure, int32_t lineEnd, int32_t cutEnd)
{
    const int dots = kEllipsisLength * measure.Advance(kEllipsisDot);
    const size_t k = FittingHead(line, line.size(), width - dots, measure);
    Cut cut;
    cut.ranges.push_back({ k < line.size() ? line[k].src : lineEnd, cutEnd });
    line.resize(k);
    AppendEllipsis(line);
    return cut;
}

// Keeps the last path element and as much of the start as fits; the middle becomes the
// ellipsis. Both separators count, "\" and "/".
Cut PathEllipsis(std::vector<Cell>& line, int width, Measure& measure, int32_t lineEnd)
{
    size_t sep = line.size();
    for (size_t i = line.size(); i-- > 0;) {
        if (line[i].ch == U'\\' || line[i].ch == U'/') {
            sep = i;
            break;
        }
    }
    if (sep == line.size() || sep == 0)
        return EndEllipsis(line, width, measure, lineEnd, lineEnd);
    const int dots = kEllipsisLength * measure.Advance(kEllipsisDot);
    std::vector<Cell> tail(line.begin() + static_cast<ptrdiff_t>(sep), line.end());
    const int tailWidth = measure.Width(tail, 0, tail.size());
    Cut cut;
    if (dots + tailWidth <= width) {
        const size_t k = FittingHead(line, sep, width - dots - tailWidth, measure);
        cut.ranges.push_back({ line[k].src, line[sep].src });
        line.resize(k);
        AppendEllipsis(line);
        line.insert(line.end(), tail.begin(), tail.end());
        return cut;
    }
    // Not even the last element fits: it loses its end as well.
    cut.ranges.push_back({ line[0].src, line[sep].src });
    std::vector<Cell> shown;
    AppendEllipsis(shown);
    const size_t k = FittingHead(tail, tail.size(), width - 2 * dots, measure);
    shown.insert(shown.end(), tail.begin(), tail.begin() + static_cast<ptrdiff_t>(k));
    AppendEllipsis(shown);
    cut.ranges.push_back({ k < tail.size() ? tail[k].src : lineEnd, lineEnd });
    line = std::move(shown);
    return cut;
}

bool IsRightToLeft(char32_t c)
{
    return (c >= 0x0590 && c <= 0x08FF) || (c >= 0xFB1D && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF);
}

bool IsLeftToRight(char32_t c)
{
    if (c < 0x80)
        return (c >= U'0' && c <= U'9') || (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z');
    return c >= 0xC0 && !IsRightToLeft(c) && !(c >= 0x2000 && c <= 0x2BFF) && !(c >= 0x3000 && c <= 0x303F);
}

char32_t Mirrored(char32_t c)
{
    switch (c) {
    case U'(':
        return U')';
    case U')':
        return U'(';
    case U'[':
        return U']';
    case U']':
        return U'[';
    case U'{':
        return U'}';
    case U'}':
        return U'{';
    case U'<':
        return U'>';
    case U'>':
        return U'<';
    default:
        return c;
    }
}

// Visual order of a line read right to left: runs of left-to-right text (letters, digits and
// what lies between them) keep their order inside; everything else reads from the right, with
// brackets mirrored; the runs follow each other from the right.
void ReorderRightToLeft(std::vector<Cell>& line)
{
    std::vector<Cell> out;
    out.reserve(line.size());
    size_t end = line.size();
    while (end > 0) {
        size_t begin = end - 1;
        if (IsLeftToRight(line[begin].ch)) {
            // Extend to the left over letters, digits and the neutrals enclosed by them.
            size_t lastStrong = begin;
            while (begin > 0 && !IsRightToLeft(line[begin - 1].ch)) {
                --begin;
                if (IsLeftToRight(line[begin].ch))
                    lastStrong = begin;
            }
            begin = lastStrong;
            out.insert(out.end(), line.begin() + static_cast<ptrdiff_t>(begin),
                line.begin() + static_cast<ptrdiff_t>(end));
        } else {
            Cell c = line[begin];
            c.ch = Mirrored(c.ch);
            out.push_back(c);
        }
        end = begin;
    }
    line = std::move(out);
}

} // namespace

std::u32string DrawTextLine::Text() const
{
    std::u32string out;
    for (const auto& run : runs)
        out += run.text;
    return out;
}

DrawTextLayout LayoutDrawText(std::string_view text, const win::RECT& rect, UINT format,
    TextMeasurer& measurer, const DrawTextOptions& options)
{
    DrawTextLayout layout;
    const bool singleLine = (format & win::DT_SINGLELINE) != 0;
    const bool wordBreak = !singleLine && (format & win::DT_WORDBREAK) != 0;
    const bool prefixes = (format & win::DT_NOPREFIX) == 0;
    const bool calc = (format & win::DT_CALCRECT) != 0;
    const UINT ellipsis = format & (win::DT_END_ELLIPSIS | win::DT_PATH_ELLIPSIS | win::DT_WORD_ELLIPSIS);
    const int left = rect.left + options.leftMargin;
    const int right = rect.right - options.rightMargin;
    const int width = right - left;

    Measure measure(measurer, format, options.tabLength);
    const std::vector<Cell> cells = MakeCells(text, prefixes);
    layout.charactersProcessed = static_cast<unsigned>(cells.size());

    std::vector<Span> spans;
    if (singleLine) {
        spans.push_back({ 0, cells.size() });
    } else {
        for (const Span& para : Paragraphs(cells)) {
            if (wordBreak)
                WrapParagraph(cells, para, width, (format & win::DT_EDITCONTROL) != 0,
                    (format & win::DT_NOFULLWIDTHCHARBREAK) != 0, measure, spans);
            else
                spans.push_back(para);
        }
    }

    layout.lineHeight
        = measurer.LineHeight() + ((format & win::DT_EXTERNALLEADING) ? measurer.ExternalLeading() : 0);
    const int lh = layout.lineHeight;
    int firstY = rect.top;
    if (singleLine && !calc) {
        if (format & win::DT_BOTTOM)
            firstY = rect.bottom - lh;
        else if (format & win::DT_VCENTER)
            firstY = rect.top + (rect.bottom - rect.top - lh) / 2;
    }

    // An edit control shows no partly visible last line; with an end ellipsis, the last line it
    // shows ends with one when text is left out below it.
    size_t shown = spans.size();
    if (!singleLine && !calc && (format & win::DT_EDITCONTROL)) {
        while (shown > 1 && firstY + static_cast<int>(shown) * lh > rect.bottom)
            --shown;
    }
    const bool markCutEnd
        = shown < spans.size() && (ellipsis & (win::DT_END_ELLIPSIS | win::DT_WORD_ELLIPSIS));

    Cut firstCut;
    bool cutDone = false;
    int maxWidth = 0;
    for (size_t n = 0; n < spans.size(); ++n) {
        const Span span = spans[n];
        std::vector<Cell> line(cells.begin() + static_cast<ptrdiff_t>(span.begin),
            cells.begin() + static_cast<ptrdiff_t>(span.end));
        if (options.rightToLeft && (format & win::DT_RTLREADING))
            ReorderRightToLeft(line);
        int lineWidth = measure.Width(line, 0, line.size());
        const bool cutEnd = markCutEnd && n + 1 == shown;
        if (ellipsis && (lineWidth > width || cutEnd) && !line.empty()) {
            const int32_t lineEnd = SourceEnd(cells, span.end - 1, text.size());
            Cut cut = (ellipsis & win::DT_PATH_ELLIPSIS) && !cutEnd
                ? PathEllipsis(line, width, measure, lineEnd)
                : EndEllipsis(
                    line, width, measure, lineEnd, cutEnd ? static_cast<int32_t>(text.size()) : lineEnd);
            if (!cutDone) {
                firstCut = std::move(cut);
                cutDone = true;
            }
            lineWidth = measure.Width(line, 0, line.size());
        }
        maxWidth = std::max(maxWidth, lineWidth);

        DrawTextLine out;
        out.width = lineWidth;
        out.y = firstY + static_cast<int>(n) * lh;
        if (format & win::DT_CENTER)
            out.x = left + (width - lineWidth) / 2;
        else if (format & win::DT_RIGHT)
            out.x = right - lineWidth;
        else
            out.x = left;
        int x = 0;
        DrawTextRun run;
        for (const Cell& cell : line) {
            const int nx = measure.Step(x, cell.ch);
            if (measure.IsTab(cell.ch)) {
                if (!run.text.empty())
                    out.runs.push_back(std::move(run));
                run = DrawTextRun { {}, nx };
            } else {
                if (run.text.empty())
                    run.x = x;
                run.text.push_back(cell.ch);
                if (cell.prefix) {
                    out.hasPrefix = true;
                    out.prefixX = x;
                    out.prefixWidth = nx - x;
                }
            }
            x = nx;
        }
        if (!run.text.empty())
            out.runs.push_back(std::move(run));
        if (n < shown)
            layout.lines.push_back(std::move(out));
    }

    const int totalHeight = static_cast<int>(spans.size()) * lh;
    layout.height = totalHeight;
    if (singleLine && !calc && (format & (win::DT_VCENTER | win::DT_BOTTOM)))
        layout.height = firstY - rect.top + lh;
    layout.bounds = { rect.left, rect.top, rect.left + options.leftMargin + maxWidth + options.rightMargin,
        rect.top + totalHeight };

    if (cutDone) {
        layout.modified = true;
        size_t at = 0;
        for (const Cut::Range& r : firstCut.ranges) {
            layout.modifiedText.append(text.substr(at, static_cast<size_t>(r.begin) - at));
            layout.modifiedText.append(static_cast<size_t>(kEllipsisLength), '.');
            at = static_cast<size_t>(r.end);
        }
        layout.modifiedText.append(text.substr(at));
    }

    if (calc) {
        layout.lines.clear();
        return layout;
    }
    layout.clip = (format & win::DT_NOCLIP) == 0;
    layout.clipRect = rect;
    if (layout.clip) {
        std::erase_if(
            layout.lines, [&](const DrawTextLine& l) { return l.y >= rect.bottom || l.y + lh <= rect.top; });
    }
    layout.drawGlyphs = (format & win::DT_PREFIXONLY) == 0;
    layout.drawPrefix = prefixes && (format & win::DT_HIDEPREFIX) == 0;
    return layout;
}

int MeasureWidth(TextMeasurer& measurer, std::u32string_view text)
{
    int x = 0;
    for (char32_t c : text)
        x += measurer.CharAdvance(c);
    return x;
}

} // namespace gdi
