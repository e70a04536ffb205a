/*
 * Checks gdi::LayoutDrawText, the layout behind DrawText, without a device context. The fixture
 * opens one monospaced FontMeasurer and records its cell width and line height. Every test then
 * states its rectangles and expected positions as multiples of cw and lh, so one expectation holds
 * at any rendered size. Layout passes the fixture's measurer to each call, and Lines turns a
 * layout's lines back into UTF-8 strings so cases can be written as narrow literals.
 */
#include "platform/gdi/DrawTextLayout.h"

#include "platform/gdi/TextUtf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace win;
using gdi::DrawTextLayout;
using gdi::FontFace;
using gdi::FontMeasurer;
using gdi::LayoutDrawText;

namespace {

// A monospaced face pinned by file: every character (and the ellipsis dot) is one cell wide,
// so the expected layouts can be written in cells.
class DrawTextLayoutTest : public testing::Test {
protected:
    // The face is opened once per test; cw and lh start at zero and are set in the body, after
    // measurer_ exists.
    DrawTextLayoutTest()
        : measurer_(FontFace::Open(
            gdi::FontSource {
                "/usr/share/fonts/truetype/liberation/LiberationMono-Regular.ttf", 0, "", false, false },
            [] {
                // Only lfHeight is set; by the LOGFONT convention a negative height asks for a
                // character height of 13 rather than a cell height.
                LOGFONT lf;
                lf.lfHeight = -13;
                return lf;
            }()))
    {
        // The advance of 'a' serves as the cell width for every character, and the line height as
        // the row pitch.
        cw = measurer_.CharAdvance(U'a');
        lh = measurer_.LineHeight();
    }

    // Options default to an empty DrawTextOptions, so tab length, margins and reading order take
    // the layout's defaults unless a test passes its own.
    DrawTextLayout Layout(
        std::string_view text, RECT rect, UINT format, const gdi::DrawTextOptions& options = {})
    {
        return LayoutDrawText(text, rect, format, measurer_, options);
    }
    // For example, Cells(7) is 7 * cw wide and 10 * lh tall; the ten default rows leave room for
    // every multi-line case, so no line is clipped away.
    RECT Cells(int columns, int rows = 10) { return { 0, 0, columns * cw, rows * lh }; }

    // Line::Text answers UTF-32 text; encoding it back lets cases compare whole lines as UTF-8
    // strings.
    static std::vector<std::string> Lines(const DrawTextLayout& layout)
    {
        std::vector<std::string> out;
        for (const auto& line : layout.lines)
            out.push_back(gdi::EncodeUtf8(line.Text()));
        return out;
    }

    FontMeasurer measurer_;
    int cw = 0;
    int lh = 0;
};

using Strings = std::vector<std::string>;

} // namespace

TEST_F(DrawTextLayoutTest, BreaksLines)
{
    // The ellipsis expectations count the three dots as three cells, which holds only if the dot
    // is exactly as wide as a letter.
    ASSERT_EQ(cw, measurer_.CharAdvance(U'.'));
    struct Case {
        const char* text;
        int columns;
        UINT format;
        Strings lines;
    };
    const Case cases[] = {
        { "one two three", 7, DT_WORDBREAK, { "one two", "three" } },
        { "one two three", 6, DT_WORDBREAK, { "one", "two", "three" } },
        { "one   two", 4, DT_WORDBREAK, { "one", "two" } }, // the spaces at a break go
        { "  lead", 10, DT_WORDBREAK, { "  lead" } }, // leading spaces stay
        // A word wider than the line stands alone; with DT_EDITCONTROL it is broken.
        { "a verylongword b", 5, DT_WORDBREAK, { "a", "verylongword", "b" } },
        { "verylongword", 5, DT_WORDBREAK | DT_EDITCONTROL, { "veryl", "ongwo", "rd" } },
        { "ab", 0, DT_WORDBREAK | DT_EDITCONTROL, { "a", "b" } }, // one character per line at least
        // Explicit breaks: CR LF, LF, CR; a final break opens no line.
        { "a\r\nb\nc\rd\n", 10, 0, { "a", "b", "c", "d" } },
        { "a\n\nb", 10, DT_WORDBREAK, { "a", "", "b" } },
        { "no break here", 3, 0, { "no break here" } },
        { "a\nb", 10, DT_SINGLELINE | DT_WORDBREAK, { "a\nb" } },
        // Wide characters may break anywhere, unless told not to.
        { "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE6\x96\x87", 2, DT_WORDBREAK,
            { "\xE6\x97\xA5\xE6\x9C\xAC", "\xE8\xAA\x9E\xE6\x96\x87" } },
        { "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE6\x96\x87", 2, DT_WORDBREAK | DT_NOFULLWIDTHCHARBREAK,
            { "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE6\x96\x87" } },
        { "", 5, 0, { "" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto layout = Layout(c.text, Cells(c.columns), c.format);
        EXPECT_EQ(Lines(layout), c.lines);
        // Lines stack one line height apart from the rectangle's top, so a three-line case answers
        // 3 * lh and its lines sit at y 0, lh and 2 * lh.
        EXPECT_EQ(layout.height, static_cast<int>(c.lines.size()) * lh);
        for (size_t i = 0; i < layout.lines.size(); ++i)
            EXPECT_EQ(layout.lines[i].y, static_cast<int>(i) * lh);
    }
}

TEST_F(DrawTextLayoutTest, Prefixes)
{
    struct Case {
        const char* text;
        UINT format;
        const char* shown;
        // A column counted in cells from the line's start, so the expected underline x is
        // prefixColumn * cw.
        int prefixColumn; // -1: none
        bool glyphs;
        bool underline;
    };
    const Case cases[] = {
        { "&File", 0, "File", 0, true, true },
        { "E&xit", 0, "Exit", 1, true, true },
        { "a&&b", 0, "a&b", -1, true, false },
        { "&a&b", 0, "ab", 1, true, true }, // the last mark counts
        { "ab&", 0, "ab", -1, true, false },
        { "&&&x", 0, "&x", 1, true, true },
        { "&File", DT_NOPREFIX, "&File", -1, true, false },
        { "&File", DT_HIDEPREFIX, "File", 0, true, false },
        { "&File", DT_PREFIXONLY, "File", 0, false, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Twenty cells on one single line keep every case unwrapped, so only prefix handling
        // changes the shown text.
        const auto layout = Layout(c.text, Cells(20, 1), DT_SINGLELINE | c.format);
        ASSERT_EQ(layout.lines.size(), 1u);
        const auto& line = layout.lines[0];
        EXPECT_EQ(gdi::EncodeUtf8(line.Text()), c.shown);
        EXPECT_EQ(line.hasPrefix, c.prefixColumn >= 0);
        if (c.prefixColumn >= 0) {
            EXPECT_EQ(line.prefixX, c.prefixColumn * cw);
            // The underline covers just the marked character, one cell wide.
            EXPECT_EQ(line.prefixWidth, cw);
        }
        // Of these cases only DT_PREFIXONLY draws no glyphs; DT_HIDEPREFIX still finds the mark
        // but turns drawPrefix off, so nothing is underlined.
        EXPECT_EQ(layout.drawGlyphs, c.glyphs);
        EXPECT_EQ(layout.drawPrefix && line.hasPrefix, c.underline);
    }
}

TEST_F(DrawTextLayoutTest, Ellipses)
{
    struct Case {
        const char* text;
        int columns;
        UINT format;
        const char* shown;
    };
    // For example, "/hom.../file.txt": the last component "/file.txt" takes 9 cells and the dots
    // 3, which leaves 4 of the 16 cells for the head "/hom".
    const Case cases[] = {
        { "abcdefghij", 6, DT_END_ELLIPSIS, "abc..." },
        { "abcdef", 6, DT_END_ELLIPSIS, "abcdef" }, // fits: unchanged
        { "abcdefghij", 2, DT_END_ELLIPSIS, "..." }, // not even the dots fit
        { "one two three", 9, DT_WORD_ELLIPSIS, "one tw..." },
        { "/home/user/documents/file.txt", 16, DT_PATH_ELLIPSIS, "/hom.../file.txt" },
        { "C:\\Program Files\\Vendor\\app.exe", 15, DT_PATH_ELLIPSIS, "C:\\P...\\app.exe" },
        { "/a/verylongfilename.txt", 12, DT_PATH_ELLIPSIS, ".../veryl..." },
        { "nopathatallhere", 8, DT_PATH_ELLIPSIS, "nopat..." },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // DT_NOPREFIX keeps any '&' literal, so only the ellipsis can make the shown text differ
        // from the input.
        const auto layout = Layout(c.text, Cells(c.columns, 1), DT_SINGLELINE | DT_NOPREFIX | c.format);
        ASSERT_EQ(layout.lines.size(), 1u);
        EXPECT_EQ(gdi::EncodeUtf8(layout.lines[0].Text()), c.shown);
        // A line may overflow only when the dots alone do not fit, hence the floor of three cells:
        // two columns still allow "..." at 3 cells.
        EXPECT_LE(layout.lines[0].width, std::max(c.columns, 3) * cw);
        // modified is expected exactly when the shown text differs from the input, and then the
        // written-back text must equal what is shown.
        EXPECT_EQ(layout.modified, std::string(c.text) != c.shown);
        if (layout.modified) {
            EXPECT_EQ(layout.modifiedText, c.shown);
        }
    }
}

TEST_F(DrawTextLayoutTest, ModifiedTextKeepsWhatTheEllipsisDidNotTouch)
{
    // Prefix marks outside the cut survive; a multi-byte character is never split.
    auto layout = Layout("&Open \xC3\xA9t\xC3\xA9 file", Cells(8, 1), DT_SINGLELINE | DT_END_ELLIPSIS);
    EXPECT_EQ(gdi::EncodeUtf8(layout.lines[0].Text()), "Open ...");
    EXPECT_EQ(layout.modifiedText, "&Open ...");

    // The written-back text is sized from the text: a path of 600 characters, longer than any
    // fixed work buffer of the classic callers, is shortened correctly.
    std::string path = "/" + std::string(580, 'd') + "/name.txt";
    layout = Layout(
        path, Cells(30, 1), DT_SINGLELINE | DT_NOPREFIX | DT_PATH_ELLIPSIS | DT_CALCRECT | DT_MODIFYSTRING);
    EXPECT_TRUE(layout.modified);
    // Worked width: "/" plus 17 'd' plus "..." plus "/name.txt" is 1 + 17 + 3 + 9 = 30 cells,
    // exactly the rectangle.
    EXPECT_EQ(layout.modifiedText, "/" + std::string(17, 'd') + ".../name.txt");
    // With DT_CALCRECT the answered right edge is the shortened line's width, not that of the
    // 590-cell original.
    EXPECT_EQ(layout.bounds.right, 30 * cw);
}

TEST_F(DrawTextLayoutTest, Alignment)
{
    // A rectangle 20 cells wide and 3 lines tall, offset to (10, 20), so the expected x and y
    // include that origin.
    const RECT r { 10, 20, 10 + 20 * cw, 20 + 3 * lh };
    struct Case {
        UINT format;
        int x;
        int y;
        // answer is the returned height: for a vertically placed single line it runs from the
        // rectangle's top to the line's bottom, e.g. (3 * lh - lh) / 2 + lh = 2 * lh for
        // DT_VCENTER.
        int answer;
    };
    const Case cases[] = {
        { DT_SINGLELINE, 10, 20, lh }, { DT_SINGLELINE | DT_CENTER, 10 + 8 * cw, 20, lh },
        { DT_SINGLELINE | DT_RIGHT, 10 + 16 * cw, 20, lh },
        { DT_SINGLELINE | DT_VCENTER, 10, 20 + lh, 2 * lh },
        { DT_SINGLELINE | DT_BOTTOM | DT_RIGHT, 10 + 16 * cw, 20 + 2 * lh, 3 * lh },
        { DT_VCENTER | DT_BOTTOM, 10, 20, lh }, // vertical alignment is for single lines only
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        const auto layout = Layout("text", r, c.format);
        ASSERT_EQ(layout.lines.size(), 1u);
        EXPECT_EQ(layout.lines[0].x, c.x);
        EXPECT_EQ(layout.lines[0].y, c.y);
        EXPECT_EQ(layout.height, c.answer);
    }
    // Centring rounds toward zero, also when the text is wider than the rectangle.
    EXPECT_EQ(Layout("abc", { 0, 0, 2 * cw, lh }, DT_SINGLELINE | DT_CENTER).lines[0].x, -cw / 2);
    // Each wrapped line is aligned on its own.
    const auto wrapped = Layout("aaaa bb", { 0, 0, 4 * cw, 5 * lh }, DT_WORDBREAK | DT_RIGHT);
    // "aaaa bb" in 4 cells wraps to "aaaa" and "bb"; the second line, 2 cells wide, is
    // right-aligned at 4 - 2 = 2 cells.
    EXPECT_EQ(wrapped.lines[1].x, 2 * cw);
    // Margins narrow the line.
    gdi::DrawTextOptions margins;
    margins.leftMargin = 3;
    margins.rightMargin = 5;
    // The right margin moves the right edge from 100 to 95; with DT_RIGHT the left margin does not
    // change the position.
    EXPECT_EQ(Layout("ab", { 0, 0, 100, lh }, DT_RIGHT, margins).lines[0].x, 95 - 2 * cw);
}

TEST_F(DrawTextLayoutTest, CalcRectAgreesWithDrawing)
{
    const char* texts[] = { "one two three four five six", "a verylongword b", "short", "x\ny\nzzzzzz", "" };
    const UINT formats[] = { DT_WORDBREAK, DT_WORDBREAK | DT_EDITCONTROL, 0, DT_SINGLELINE,
        DT_SINGLELINE | DT_END_ELLIPSIS, DT_WORDBREAK | DT_EXPANDTABS };
    for (const char* text : texts) {
        for (UINT format : formats) {
            SCOPED_TRACE(std::string(text) + " / " + std::to_string(format));
            // Forty lines of height leave nothing clipped vertically, so the drawn lines give the
            // full extent that DT_CALCRECT must answer.
            const RECT r { 5, 7, 5 + 9 * cw, 7 + 40 * lh };
            const auto calc = Layout(text, r, format | DT_CALCRECT);
            const auto drawn = Layout(text, r, format);
            // DT_CALCRECT only measures: it answers height and bounds but no lines to draw.
            EXPECT_TRUE(calc.lines.empty());
            EXPECT_EQ(calc.height, drawn.height);
            // The expected bounds start empty at r's top-left and grow to each drawn line's right
            // edge and bottom.
            RECT bounds { r.left, r.top, r.left, r.top };
            for (const auto& line : drawn.lines) {
                bounds.right = std::max(bounds.right, line.x + line.width);
                bounds.bottom = std::max(bounds.bottom, line.y + lh);
            }
            EXPECT_EQ(calc.bounds, bounds);
        }
    }
    // The widest unbreakable word widens a too narrow rectangle.
    EXPECT_EQ(Layout("ab verylongword", { 0, 0, 1, 0 }, DT_WORDBREAK | DT_CALCRECT).bounds,
        (RECT { 0, 0, 12 * cw, 2 * lh }));
}

TEST_F(DrawTextLayoutTest, TabsAndEditControlAndClipping)
{
    // Tab stops are counted in the face's average character width, eight of them by default.
    const int tab = 8 * measurer_.AverageCharWidth();
    auto layout = Layout("a\tbc\td", Cells(40, 1), DT_SINGLELINE | DT_EXPANDTABS);
    ASSERT_EQ(layout.lines[0].runs.size(), 3u);
    EXPECT_EQ(layout.lines[0].runs[1].x, tab);
    EXPECT_EQ(layout.lines[0].runs[2].x, 2 * tab);
    // Worked: runs "a", "bc" and "d" start at 0, tab and 2 * tab, and the last run's single cell
    // ends the line at 2 * tab + cw.
    EXPECT_EQ(layout.lines[0].width, 2 * tab + cw);
    gdi::DrawTextOptions four;
    four.tabLength = 4;
    // tabLength 4 puts the first stop at four average widths.
    EXPECT_EQ(Layout("a\tb", Cells(40, 1), DT_EXPANDTABS, four).lines[0].runs[1].x,
        4 * measurer_.AverageCharWidth());
    // Without DT_EXPANDTABS a tab is a character of the run.
    EXPECT_EQ(Layout("a\tb", Cells(40, 1), 0).lines[0].runs.size(), 1u);

    // Four lines in two and a half: an edit control shows two, the plain layout three (the
    // third clipped), with DT_NOCLIP all four.
    const RECT r { 0, 0, 10 * cw, lh * 5 / 2 };
    // The edit control keeps only fully visible lines: two whole lines fit in two and a half.
    EXPECT_EQ(Layout("1\n2\n3\n4", r, DT_EDITCONTROL).lines.size(), 2u);
    const auto clipped = Layout("1\n2\n3\n4", r, 0);
    EXPECT_EQ(clipped.lines.size(), 3u);
    EXPECT_TRUE(clipped.clip);
    EXPECT_EQ(clipped.clipRect, r);
    // height still counts all four lines, though the laid-out lines stop at the third.
    EXPECT_EQ(clipped.height, 4 * lh);
    const auto unclipped = Layout("1\n2\n3\n4", r, DT_NOCLIP);
    EXPECT_EQ(unclipped.lines.size(), 4u);
    EXPECT_FALSE(unclipped.clip);
}

TEST_F(DrawTextLayoutTest, EditControlEndsTheLastShownLineWithAnEllipsis)
{
    // Nine cells by two and a half lines: the edit control shows two lines.
    const RECT twoLines { 0, 0, 9 * cw, 2 * lh + lh / 2 };
    const UINT format = DT_WORDBREAK | DT_EDITCONTROL | DT_END_ELLIPSIS;
    auto layout = Layout("one two three four five", twoLines, format);
    // "three four" needs 10 cells, more than 9, so the second shown line is "three", and
    // "three..." at 8 cells fits. modifiedText joins the shown lines with a space.
    EXPECT_EQ(Lines(layout), (Strings { "one two", "three..." }));
    EXPECT_EQ(layout.modifiedText, "one two three...");
    // Everything shown: no ellipsis.
    EXPECT_EQ(Lines(Layout("one two three", twoLines, format)), (Strings { "one two", "three" }));
    // The last shown line itself too long: cut to make room.
    EXPECT_EQ(
        Lines(Layout("one two threefourfive six", twoLines, format)), (Strings { "one two", "threef..." }));
}

TEST_F(DrawTextLayoutTest, RightToLeftReadingOrder)
{
    gdi::DrawTextOptions rtl;
    rtl.rightToLeft = true;
    struct Case {
        const char* text;
        const char* shown;
    };
    const Case cases[] = {
        { "abc.", ".abc" }, // the final full stop reads first, on the left
        { "(a)", "(a)" },
        { "\xD7\x90\xD7\x91 ab", "ab \xD7\x91\xD7\x90" }, // Hebrew reads from the right
        { "a b, c", "a b, c" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(
            Lines(Layout(c.text, Cells(20, 1), DT_SINGLELINE | DT_RTLREADING, rtl)), (Strings { c.shown }));
        // Only for a right-to-left font.
        EXPECT_EQ(Lines(Layout(c.text, Cells(20, 1), DT_SINGLELINE | DT_RTLREADING)), (Strings { c.text }));
    }
}

TEST_F(DrawTextLayoutTest, ProportionalFaceWrapsAtTheMeasuredWidth)
{
    LOGFONT lf;
    lf.lfHeight = -11;
    FontMeasurer sans(
        FontFace::Open(gdi::FontSource { "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf", 0,
                           "", false, false },
            lf));
    const std::string text = "The quick brown fox jumps over the lazy dog";
    for (int width : { 40, 60, 90, 150, 400 }) {
        // Passing the measurer directly bypasses the fixture, so widths here are in the
        // proportional face's own units.
        const auto layout = LayoutDrawText(text, { 0, 0, width, 1000 }, DT_WORDBREAK, sans);
        std::string joined;
        for (const auto& line : layout.lines) {
            // A line may pass the width only by holding one word too wide to break; the bound
            // allows any line as wide as "quick".
            EXPECT_LE(line.width, std::max(width, gdi::MeasureWidth(sans, U"quick")));
            // A line's width is the measured width of its shown text, so break spaces are not
            // counted in it.
            EXPECT_EQ(line.width, gdi::MeasureWidth(sans, line.Text()));
            joined += (joined.empty() ? "" : " ") + gdi::EncodeUtf8(line.Text());
        }
        // Joining with single spaces rebuilds the text, so each break drops exactly one space and
        // no character is lost.
        EXPECT_EQ(joined, text);
        // No line could have taken the next line's first word.
        for (size_t i = 0; i + 1 < layout.lines.size(); ++i) {
            const std::u32string next = layout.lines[i + 1].Text();
            // The candidate is this line plus a space and the next line's first word; it must be
            // too wide, so breaking is greedy.
            const std::u32string candidate = layout.lines[i].Text() + U" " + next.substr(0, next.find(U' '));
            EXPECT_GT(gdi::MeasureWidth(sans, candidate), width);
        }
    }
}
