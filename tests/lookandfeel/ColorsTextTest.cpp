/*
 * Unit tests for the look-and-feel colour helpers and text routines. ColorsTest rewrites three
 * system colours through SetFaceHighlightWindow. It then checks the colour-name table in both
 * directions, the light colours mixed from those system colours, and how system colours resolve to
 * plain RGB. TextTest selects a fixed font into a 32-bit memory DC, so each width a text routine
 * returns can be compared with GetTextExtentPoint32 on that same DC. The flag-mapping and
 * writing-direction tests need no fixture.
 */
#include "lookandfeel/cxColors.h"
#include "lookandfeel/cxTextRoutines.h"
#include "platform/gdi/Bitmap.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/DrawText.h"
#include "platform/gdi/Font.h"
#include "platform/gdi/GdiObject.h"
#include "platform/gdi/Text.h"
#include "platform/rtl/StringList.h"
#include "platform/base/Environment.h"
#include "platform/base/SysColors.h"

#include <gtest/gtest.h>

#include <string>

using namespace lookandfeel;
using win::RGB;

namespace {

class ColorsTest : public ::testing::Test {
protected:
    // Both hooks reset the environment, so system colours set by one test never reach the next.
    void SetUp() override { win::ResetEnvironment(); }
    void TearDown() override { win::ResetEnvironment(); }
    static void SetFaceHighlightWindow(win::COLORREF face, win::COLORREF highlight, win::COLORREF window)
    {
        // The two arrays are paired by position: the first index receives the face colour, the
        // second the highlight and the third the window colour.
        const int indices[] = { win::COLOR_BTNFACE, win::COLOR_HIGHLIGHT, win::COLOR_WINDOW };
        const win::COLORREF colours[] = { face, highlight, window };
        win::SetSysColors(3, indices, colours);
    }
};

TEST_F(ColorsTest, NamesBothWays)
{
    // The table holds 169 names, and lookups by name ignore case, as "AQUA", "Tomato" and
    // "threedface" show.
    EXPECT_EQ(cxColorNameCount(), 169);
    TColor c = 12345;
    ASSERT_TRUE(cxColorByName("AQUA", c));
    EXPECT_EQ(c, static_cast<TColor>(RGB(0, 255, 255)));
    // A failed lookup must leave the output untouched, so c is seeded with a marker value before
    // the unknown "grey" is looked up.
    c = 12345;
    EXPECT_FALSE(cxColorByName("grey", c));
    EXPECT_EQ(c, 12345); // untouched
    EXPECT_TRUE(cxColorByName("Tomato", c));
    EXPECT_EQ(c, static_cast<TColor>(RGB(0xFD, 0x63, 0x47)));
    EXPECT_TRUE(cxColorByName("threedface", c));
    EXPECT_EQ(c, vcl::clBtnFace);

    const struct {
        TColor color;
        const char* name;
    } firstWins[] = { { vcl::clBtnFace, "buttonface" }, { vcl::clBtnShadow, "buttonshadow" },
        { vcl::clHighlightText, "highlighttext" }, { static_cast<TColor>(RGB(0, 255, 255)), "aqua" },
        { static_cast<TColor>(RGB(255, 0, 255)), "fuchsia" },
        { static_cast<TColor>(RGB(0x93, 0x70, 0xDB)), "mediumpurple" },
        { static_cast<TColor>(RGB(0xD3, 0xD3, 0xD3)), "lightgrey" } };
    // Reverse lookup returns lowercase names; each row gives the name expected when the colour has
    // more than one name in the table.
    for (const auto& row : firstWins) {
        std::string name = "unset";
        ASSERT_TRUE(cxNameByColor(row.color, name)) << row.name;
        EXPECT_EQ(name, row.name);
    }
    std::string name = "unset";
    // With no matching entry the call returns false and leaves name as it was.
    EXPECT_FALSE(cxNameByColor(static_cast<TColor>(RGB(1, 2, 3)), name));
    EXPECT_EQ(name, "unset");
    // System colours are not resolved before the comparison.
    EXPECT_FALSE(cxNameByColor(static_cast<TColor>(vcl::ColorToRGB(vcl::clBtnFace)) | 0x01000000, name));
}

TEST_F(ColorsTest, LightColorsMixTheSystemColours)
{
    // Face (200,100,50), highlight (10,20,250) and a white window; every expected mix below
    // follows from these values.
    SetFaceHighlightWindow(RGB(200, 100, 50), RGB(10, 20, 250), RGB(255, 255, 255));
    // Channels: MulDiv(face, f) + MulDiv(highlight, h) + MulDiv(window, w), clamped.
    EXPECT_EQ(GetLightColor(50, 50, 0), static_cast<TColor>(RGB(105, 60, 150)));
    // Worked example of the 50/50 mix above: red 200*50/100 + 10*50/100 = 105, green 50 + 10 = 60,
    // blue 25 + 125 = 150. Here a negative weight drives every channel below zero, and the clamp
    // gives black.
    EXPECT_EQ(GetLightColor(-100, 0, 0), static_cast<TColor>(RGB(0, 0, 0)));
    // At full weight of all three colours every channel sums past 255 (red 200 + 10 + 255), so
    // each one clamps to 255.
    EXPECT_EQ(GetLightColor(100, 100, 100), static_cast<TColor>(RGB(255, 255, 255)));
    EXPECT_EQ(GetLightSelColor(), static_cast<TColor>(RGB(183, 188, 255)));
    // c + MulDiv(255 - c, 16, 100): 200 -> 209, 100 -> 125, 50 -> 83.
    EXPECT_EQ(GetLightBtnFaceColor(), static_cast<TColor>(RGB(209, 125, 83)));

    // The highlight colour itself is expected for both a black and a white face, so for these
    // weights the face colour does not change the result.
    for (win::COLORREF face : { RGB(0, 0, 0), RGB(255, 255, 255) }) {
        SetFaceHighlightWindow(face, RGB(10, 20, 250), RGB(255, 255, 255));
        EXPECT_EQ(GetLightColor(11, 9, 73), static_cast<TColor>(RGB(10, 20, 250)));
    }
}

TEST_F(ColorsTest, RealColorResolvesSystemColoursAndQuadsSwapChannels)
{
    SetFaceHighlightWindow(RGB(1, 2, 3), RGB(4, 5, 6), RGB(7, 8, 9));
    // clBtnFace is a system colour, so it resolves to the face value just set; a plain RGB value
    // passes through unchanged.
    EXPECT_EQ(GetRealColor(vcl::clBtnFace), static_cast<TColor>(RGB(1, 2, 3)));
    EXPECT_EQ(GetRealColor(static_cast<TColor>(RGB(9, 8, 7))), static_cast<TColor>(RGB(9, 8, 7)));
    // clHighlight resolves to (4,5,6), its channels land in the named quad fields, and the second
    // argument goes into rgbReserved.
    const TRGBQuad q = cxColorToRGBQuad(vcl::clHighlight, 77);
    EXPECT_EQ(q.rgbRed, 4);
    EXPECT_EQ(q.rgbGreen, 5);
    EXPECT_EQ(q.rgbBlue, 6);
    EXPECT_EQ(q.rgbReserved, 77);
}

// A memory DC with a known font, for measuring.
class TextTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The bitmap gives the memory DC a 200 by 100, 32-bit surface, so drawing calls such as
        // cxExtTextOut have somewhere to draw.
        dc_ = win::CreateCompatibleDC({});
        bitmap_ = win::CreateBitmap(200, 100, 1, 32, nullptr);
        oldBitmap_ = win::SelectObject(dc_, bitmap_);
        win::LOGFONT lf;
        // A negative lfHeight chooses the font by character height, here 13 pixels, rather than by
        // cell height.
        lf.lfHeight = -13;
        std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "%s", "Liberation Sans");
        font_ = win::CreateFontIndirect(&lf);
        // The previous objects are kept so TearDown can select them back before deleting the font
        // and bitmap, which must not be deleted while still selected into the DC.
        oldFont_ = win::SelectObject(dc_, font_);
    }
    void TearDown() override
    {
        win::SelectObject(dc_, oldFont_);
        win::SelectObject(dc_, oldBitmap_);
        win::DeleteObject(font_);
        win::DeleteObject(bitmap_);
        win::DeleteDC(dc_);
    }
    // Reference width from the platform call on the same DC and font; a count of -1 measures the
    // whole string.
    int Width(const std::string& text)
    {
        win::SIZE s {};
        win::GetTextExtentPoint32(dc_, text, -1, &s);
        return s.cx;
    }
    win::HDC dc_;
    win::HBITMAP bitmap_;
    win::HFONT font_;
    win::HGDIOBJ oldBitmap_, oldFont_;
};

TEST_F(TextTest, WrappersForwardAndCountMinusOneMeansAll)
{
    win::RECT r {};
    // With DT_CALCRECT the call only measures: it widens r to the text and returns the height, so
    // r.right must equal the reference width.
    const int height = cxDrawText(dc_, "Hello", r, win::DT_CALCRECT | win::DT_SINGLELINE);
    EXPECT_GT(height, 0);
    EXPECT_EQ(r.right, Width("Hello"));
    win::SIZE all {}, two {};
    EXPECT_TRUE(cxGetTextExtentPoint32(dc_, "Hello", all));
    // A count of 2 measures only "He"; without a count the whole of "Hello" is measured.
    EXPECT_TRUE(cxGetTextExtentPoint32(dc_, "Hello", two, 2));
    EXPECT_EQ(all.cx, Width("Hello"));
    EXPECT_EQ(two.cx, Width("He"));
    EXPECT_TRUE(cxExtTextOut(dc_, "Hi", win::POINT { 2, 2 }, 0));
    // Output to a null DC must report failure.
    EXPECT_FALSE(cxExtTextOut(win::HDC {}, "Hi", win::POINT { 2, 2 }, 0));
}

TEST_F(TextTest, TextRectFitsTheRowsAndMatchesDrawText)
{
    // Zero rows gives a zero width, whatever the text.
    EXPECT_EQ(cxGetTextRect(dc_, "anything", 0).right, 0);
    const win::RECT one = cxGetTextRect(dc_, "two words", 1);
    EXPECT_EQ(one.right, Width("two words"));

    const std::string text = "Extraordinary considerations";
    // Fitting the text into two rows gives the narrowest width at which it wraps onto two lines.
    // That width is at least the longer word and less than that word plus a space.
    const win::RECT two = cxGetTextRect(dc_, text, 2);
    const int lineHeight = cxTextSize(dc_, "Wg").cy;
    EXPECT_LE(two.bottom, 2 * lineHeight);
    EXPECT_GE(two.right, Width("considerations"));
    EXPECT_LT(two.right, Width("considerations") + Width(" "));
    // What DrawText measures at that width is the same rectangle.
    win::RECT check { 0, 0, two.right, 1 };
    win::DrawText(dc_, text, -1, &check, win::DT_CALCRECT | win::DT_WORDBREAK | win::DT_NOFULLWIDTHCHARBREAK);
    EXPECT_EQ(check.bottom, two.bottom);

    // The true argument makes the rectangle three rows tall even though "short" fits on one.
    EXPECT_EQ(cxGetTextRect(dc_, "short", 3, true).bottom, 3 * lineHeight);
}

TEST_F(TextTest, LinesBreakAtWordsAndLongWordsStandAlone)
{
    rtl::TStringList lines;
    // One pixel more than "alpha beta" lets those two words share the first line, while adding
    // "gamma" would overflow it.
    const win::RECT r { 0, 0, Width("alpha beta") + 1, 50 };
    cxGetTextLines("alpha beta gamma Incomprehensibilities x", dc_, r, &lines);
    ASSERT_EQ(lines.Count(), 4);
    EXPECT_EQ(lines.Get(0), "alpha beta");
    EXPECT_EQ(lines.Get(1), "gamma");
    // The word wider than the rectangle is not broken: it takes a line of its own, and the word
    // after it starts a new line.
    EXPECT_EQ(lines.Get(2), "Incomprehensibilities");
    EXPECT_EQ(lines.Get(3), "x");
}

TEST_F(TextTest, EllipsisFitsTheWidthWhateverTheTextLength)
{
    // Empty text and a zero width both give an empty string, and text that fits comes back
    // unchanged.
    EXPECT_EQ(cxGetStringAdjustedToWidth(dc_, win::HFONT {}, "", 100), "");
    EXPECT_EQ(cxGetStringAdjustedToWidth(dc_, win::HFONT {}, "text", 0), "");
    EXPECT_EQ(cxGetStringAdjustedToWidth(dc_, win::HFONT {}, "fits", 100), "fits");
    // Too long for 60 pixels: the result ends in "..." and, dots included, measures no more than
    // 60 on this DC.
    const std::string cut = cxGetStringAdjustedToWidth(dc_, win::HFONT {}, "A rather long caption", 60);
    EXPECT_EQ(cut.substr(cut.size() - 3), "...");
    EXPECT_LE(Width(cut), 60);
    // Far beyond any fixed work buffer.
    const std::string huge(10000, 'm');
    const std::string cutHuge = cxGetStringAdjustedToWidth(dc_, win::HFONT {}, huge, 80);
    EXPECT_LE(Width(cutHuge), 80);
    EXPECT_EQ(cutHuge.substr(cutHuge.size() - 3), "...");
}

TEST(TextFlags, LibraryFlagsMapToDrawTextFlags)
{
    // DT_NOPREFIX is added unless CXTO_SHOWPREFIX is set, and CXTO_LEFT and CXTO_TOP add nothing.
    // CXTO_WORDBREAK brings DT_EDITCONTROL with it unless CXTO_DONT_BREAK_INSIDE_WORDS is also
    // set.
    const struct {
        int flags;
        win::UINT expected;
    } cases[] = {
        { 0, win::DT_NOPREFIX },
        { CXTO_LEFT | CXTO_TOP, win::DT_NOPREFIX },
        { CXTO_RIGHT | CXTO_BOTTOM, win::DT_NOPREFIX | win::DT_RIGHT | win::DT_BOTTOM },
        { CXTO_CENTER_HORIZONTALLY | CXTO_CENTER_VERTICALLY | CXTO_SINGLELINE,
            win::DT_NOPREFIX | win::DT_CENTER | win::DT_VCENTER | win::DT_SINGLELINE },
        { CXTO_SHOWPREFIX | CXTO_NOCLIP | CXTO_EXPANDTABS, win::DT_NOCLIP | win::DT_EXPANDTABS },
        { CXTO_WORDBREAK, win::DT_NOPREFIX | win::DT_WORDBREAK | win::DT_EDITCONTROL },
        { CXTO_WORDBREAK | CXTO_DONT_BREAK_INSIDE_WORDS, win::DT_NOPREFIX | win::DT_WORDBREAK },
        { CXTO_END_ELLIPSIS | CXTO_CALCRECT | CXTO_PATH_ELLIPSIS,
            win::DT_NOPREFIX | win::DT_END_ELLIPSIS | win::DT_CALCRECT | win::DT_PATH_ELLIPSIS },
    };
    for (const auto& c : cases)
        EXPECT_EQ(cxFlagsToDTFlags(c.flags), c.expected) << c.flags;
}

TEST(WritingDirection, FirstCharacterAndCharset)
{
    // Results are 0 or 1. With charset 178 an empty string gives 1 while "abc" gives 0, so a plain
    // ASCII first character outweighs the charset; with charset 0 and non-ASCII leading bytes the
    // result stays 0.
    EXPECT_EQ(cxGetWritingDirection(win::DEFAULT_CHARSET, "Monday"), 0);
    EXPECT_EQ(cxGetWritingDirection(178, ""), 1);
    EXPECT_EQ(cxGetWritingDirection(178, "abc"), 0);
    // Charsets 134 and 136 both give 1 for the same three-byte text.
    EXPECT_EQ(cxGetWritingDirection(134, "\xE6\x98\x9F"), 1);
    EXPECT_EQ(cxGetWritingDirection(136, "\xE6\x98\x9F"), 1);
    EXPECT_EQ(cxGetWritingDirection(0, "\xC3\xA9t\xC3\xA9"), 0);
}

} // namespace
