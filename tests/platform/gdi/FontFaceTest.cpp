#include "platform/gdi/FontFace.h"
#include "platform/rtl/Exceptions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

using gdi::FontFace;
using gdi::FontSource;

namespace {

// The faces are pinned by file so that the numbers do not depend on the machine's font set.
const std::string kLiberationSans = "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf";
const std::string kLiberationMono = "/usr/share/fonts/truetype/liberation/LiberationMono-Regular.ttf";
const std::string kDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

win::LOGFONT Request(int height, const char* face = "")
{
    win::LOGFONT lf;
    lf.lfHeight = height;
    std::strncpy(lf.lfFaceName, face, sizeof lf.lfFaceName - 1);
    return lf;
}

std::shared_ptr<FontFace> Open(const std::string& path, const win::LOGFONT& lf)
{
    return FontFace::Open(FontSource { path, 0, "", false, false }, lf);
}

int Extent(FontFace& face, std::u32string_view text)
{
    int w = 0;
    for (char32_t c : text)
        w += face.Advance(c);
    return w;
}

std::string FileName(const std::string& path)
{
    return path.substr(path.rfind('/') + 1);
}

} // namespace

TEST(FontFace, MetricsOfTheShippedFaces)
{
    struct Case {
        std::string path;
        int height;
        int em, cell, ascent, descent, average;
        int helloWorld; // extent of "Hello, World": each advance in font units scaled and rounded
    };
    const Case cases[] = {
        { kLiberationSans, -11, 11, 12, 10, 2, 5, 58 },
        { kLiberationSans, -13, 13, 15, 12, 3, 6, 70 },
        { kLiberationSans, -16, 16, 17, 14, 3, 7, 88 },
        { kDejaVuSans, -11, 11, 13, 10, 3, 6, 69 },
        { kDejaVuSans, -16, 16, 19, 15, 4, 8, 97 },
        { kLiberationMono, -13, 13, 15, 11, 4, 8, 96 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(FileName(c.path) + " " + std::to_string(c.height));
        auto face = Open(c.path, Request(c.height));
        const win::TEXTMETRIC& tm = face->Metrics();
        EXPECT_EQ(face->EmSize(), c.em);
        EXPECT_EQ(tm.tmHeight, c.cell);
        EXPECT_EQ(tm.tmAscent, c.ascent);
        EXPECT_EQ(tm.tmDescent, c.descent);
        EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent);
        // A negative height is the character height: the cell less its internal leading.
        EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, -c.height);
        EXPECT_EQ(tm.tmAveCharWidth, c.average);
        EXPECT_GE(tm.tmMaxCharWidth, face->Advance(U'W'));
        EXPECT_EQ(Extent(*face, U"Hello, World"), c.helloWorld);
        EXPECT_TRUE(tm.tmPitchAndFamily & win::TMPF_TRUETYPE);
    }
}

TEST(FontFace, LiberationKeepsTheClassicAdvanceWidths)
{
    // The metric twin's advances in font units (2048 per em) are the classic face's: a 1139,
    // W 1933, space 569, i 455, m 1706. At 32 pixels per em each is advance / 64, rounded.
    auto face = Open(kLiberationSans, Request(-32));
    EXPECT_EQ(face->Advance(U'a'), 18);
    EXPECT_EQ(face->Advance(U'W'), 30);
    EXPECT_EQ(face->Advance(U' '), 9);
    EXPECT_EQ(face->Advance(U'i'), 7);
    EXPECT_EQ(face->Advance(U'm'), 27);
}

TEST(FontFace, AbsurdRequestsAreKeptInRange)
{
    for (win::LONG value : { INT32_MIN, INT32_MAX, -1, 1 }) {
        win::LOGFONT lf = Request(value);
        lf.lfWidth = value;
        lf.lfEscapement = value;
        lf.lfWeight = value;
        auto face = Open(kLiberationSans, lf);
        EXPECT_GE(face->EmSize(), 1);
        EXPECT_LE(face->EmSize(), 2048);
        EXPECT_GE(face->Advance(U'a'), 0);
        face->Glyph(U'a');
    }
    EXPECT_EQ(gdi::FontHeightFromPoints(INT32_MAX), INT32_MIN);
}

TEST(FontFace, AFileThatIsNoFontIsRefused)
{
    const std::string notAFont = std::string(TAV_SOURCE_DIR) + "/CMakeLists.txt";
    EXPECT_THROW(FontFace::Open(FontSource { notAFont, 0, "", false, false }, Request(-11)), rtl::Exception);
    EXPECT_THROW(FontFace::Open(FontSource { "/no/such/font.ttf", 0, "", false, false }, Request(-11)),
        rtl::Exception);
    EXPECT_THROW(
        FontFace::Open(FontSource { kLiberationSans, 7, "", false, false }, Request(-11)), rtl::Exception);

    // The file is mapped, not read: an empty file maps nothing and a folder cannot be mapped.
    const std::string dir = testing::TempDir() + "fontface-" + std::to_string(::getpid());
    std::filesystem::create_directories(dir);
    std::ofstream(dir + "/empty.ttf").flush();
    const size_t cached = FontFace::CachedFaceCount();
    for (const auto& [path, message] : { std::pair { dir + "/empty.ttf", "cannot open the font file" },
             std::pair { dir, "cannot read the font file" } }) {
        try {
            Open(path, Request(-11));
            ADD_FAILURE() << path << " opened";
        } catch (const rtl::Exception& e) {
            EXPECT_EQ(e.Message(), std::string(message) + " \"" + path + "\"");
        }
    }
    EXPECT_EQ(FontFace::CachedFaceCount(), cached);
    std::filesystem::remove_all(dir);
}

TEST(FontFace, ControlCharactersTakeNoRoom)
{
    auto face = Open(kLiberationSans, Request(-16));
    for (char32_t c : { U'\t', U'\r', U'\n', U'\0', char32_t(0x7F) }) {
        EXPECT_EQ(face->Advance(c), 0);
        EXPECT_EQ(face->Glyph(c).width, 0);
    }
    // A character the face lacks still takes its missing-glyph box.
    EXPECT_GT(face->Advance(U'\u4E2D'), 0);
}

TEST(FontFace, PositiveHeightIsTheCellHeight)
{
    for (int cell : { 8, 12, 13, 16, 20, 33, 64 }) {
        SCOPED_TRACE(cell);
        auto face = Open(kLiberationSans, Request(cell));
        EXPECT_LE(face->Metrics().tmHeight, cell);
        // The next em would overflow the cell.
        auto bigger = Open(kLiberationSans, Request(-(face->EmSize() + 1)));
        EXPECT_GT(bigger->Metrics().tmHeight, cell);
    }
    auto fallback = Open(kLiberationSans, Request(0));
    EXPECT_GT(fallback->Metrics().tmHeight, 10);
}

TEST(FontFace, PointSizesAt96Dpi)
{
    EXPECT_EQ(gdi::FontHeightFromPoints(8), -11);
    EXPECT_EQ(gdi::FontHeightFromPoints(9), -12);
    EXPECT_EQ(gdi::FontHeightFromPoints(10), -13);
    EXPECT_EQ(gdi::FontHeightFromPoints(12), -16);
    // "MS Sans Serif" 8 pt: DejaVu Sans at 11 pixels per em in a 13-pixel cell.
    auto face = FontFace::Realize(Request(gdi::FontHeightFromPoints(8), "MS Sans Serif"));
    EXPECT_EQ(FileName(face->Source().path), "DejaVuSans.ttf");
    EXPECT_EQ(face->Metrics().tmHeight, 13);
}

TEST(FontFace, ClassicFaceNamesMapToTheirTwins)
{
    struct Case {
        const char* face;
        win::LONG weight;
        bool italic;
        win::BYTE pitchAndFamily;
        const char* file;
    };
    const Case cases[] = {
        { "Arial", 400, false, 0, "LiberationSans-Regular.ttf" },
        { "arial", 700, false, 0, "LiberationSans-Bold.ttf" },
        { "Arial", 400, true, 0, "LiberationSans-Italic.ttf" },
        { "Arial Narrow", 400, false, 0, "LiberationSansNarrow-Regular.ttf" },
        { "Times New Roman", 700, true, 0, "LiberationSerif-BoldItalic.ttf" },
        { "Courier New", 400, false, 0, "LiberationMono-Regular.ttf" },
        { "MS Sans Serif", 400, false, 0, "DejaVuSans.ttf" },
        { "Tahoma", 700, false, 0, "tahomabd.ttf" },
        { "tahoma", 400, false, 0, "tahoma.ttf" },
        { "", 400, false, win::FF_ROMAN, "LiberationSerif-Regular.ttf" },
        { "", 400, false, win::FIXED_PITCH, "LiberationMono-Regular.ttf" },
        { "", 400, false, 0, "DejaVuSans.ttf" },
    };
    for (const auto& c : cases) {
        win::LOGFONT lf = Request(-11, c.face);
        lf.lfWeight = c.weight;
        lf.lfItalic = c.italic;
        lf.lfPitchAndFamily = c.pitchAndFamily;
        const FontSource source = gdi::MatchFont(lf);
        EXPECT_EQ(FileName(source.path), c.file) << c.face;
        EXPECT_FALSE(source.syntheticBold || source.syntheticItalic) << c.face;
    }
    // A face nobody has still gets a scalable font.
    EXPECT_FALSE(gdi::MatchFont(Request(-11, "No Such Face")).path.empty());
}

TEST(FontFace, EqualRequestsShareOneRealisedFont)
{
    win::LOGFONT a = Request(-13, "Arial");
    win::LOGFONT b = a;
    // What follows the face name's terminator does not make another font.
    b.lfFaceName[20] = 'x';
    EXPECT_EQ(FontFace::Realize(a), FontFace::Realize(b));
    b.lfWeight = 700;
    EXPECT_NE(FontFace::Realize(a), FontFace::Realize(b));
    auto face = FontFace::Realize(a);
    EXPECT_EQ(&face->Glyph(U'A'), &face->Glyph(U'A'));
}

TEST(FontFace, QualityChoosesAntialiasedOrAliasedGlyphs)
{
    const auto greys = [](const gdi::GlyphBitmap& g) {
        return std::any_of(
            g.coverage.begin(), g.coverage.end(), [](uint8_t v) { return v != 0 && v != 255; });
    };
    win::LOGFONT lf = Request(-16);
    auto smooth = Open(kLiberationSans, lf);
    lf.lfQuality = win::NONANTIALIASED_QUALITY;
    auto aliased = Open(kLiberationSans, lf);
    EXPECT_TRUE(smooth->Antialiased());
    EXPECT_FALSE(aliased->Antialiased());
    bool anyGrey = false;
    for (char32_t c : std::u32string_view(U"Sage@%&")) {
        anyGrey = anyGrey || greys(smooth->Glyph(c));
        EXPECT_FALSE(greys(aliased->Glyph(c)));
        EXPECT_GT(aliased->Glyph(c).width, 0);
    }
    EXPECT_TRUE(anyGrey);
}

TEST(FontFace, EscapementTurnsGlyphsAroundTheirOrigin)
{
    // "l" rises from the baseline; a quarter turn counter-clockwise lays it to the left of the
    // origin, a quarter turn clockwise to the right.
    auto upright = Open(kLiberationSans, Request(-32));
    const gdi::GlyphBitmap& u = upright->Glyph(U'l');
    EXPECT_LT(u.top, 0);
    EXPECT_GT(u.height, u.width);

    win::LOGFONT lf = Request(-32);
    lf.lfEscapement = 900;
    const gdi::GlyphBitmap& left = Open(kLiberationSans, lf)->Glyph(U'l');
    EXPECT_EQ(left.width, u.height);
    EXPECT_EQ(left.height, u.width);
    EXPECT_EQ(left.left + left.width, -(u.top + u.height));

    lf.lfEscapement = -900;
    auto downFace = Open(kLiberationSans, lf);
    const gdi::GlyphBitmap& right = downFace->Glyph(U'l');
    EXPECT_EQ(right.width, u.height);
    EXPECT_GE(right.left, 0);
    // The advance along the baseline is the upright one.
    EXPECT_EQ(downFace->Advance(U'l'), upright->Advance(U'l'));
}

TEST(FontFace, WidthDecorationsAndSyntheticStyles)
{
    win::LOGFONT lf = Request(-16);
    lf.lfWidth = 12;
    auto wide = Open(kLiberationSans, lf);
    EXPECT_NEAR(wide->Metrics().tmAveCharWidth, 12, 1);
    EXPECT_GT(wide->Advance(U'a'), Open(kLiberationSans, Request(-16))->Advance(U'a'));

    auto face = Open(kLiberationSans, Request(-16));
    const auto ul = face->Underline();
    EXPECT_GT(ul.offset, 0);
    EXPECT_LE(ul.offset + ul.thickness, face->Metrics().tmDescent);
    const auto so = face->Strikeout();
    EXPECT_LT(so.offset, 0);
    EXPECT_GT(-so.offset, face->Metrics().tmAscent / 4);

    // A regular file asked to be bold and italic is emboldened and slanted by the engine.
    auto synthetic = FontFace::Open(FontSource { kLiberationSans, 0, "", true, true }, Request(-16));
    EXPECT_EQ(synthetic->Advance(U'a'), face->Advance(U'a') + 1);
    EXPECT_GT(synthetic->Glyph(U'l').width, face->Glyph(U'l').width);
}

// Bold text must look bold at the dialog size. A face that is bold by name and widths but has
// regular stems (the Tahoma twin) gets its strokes thickened and keeps its own advances.
TEST(FontFace, BoldTextCarriesMoreInkAtTheDialogSize)
{
    const auto ink = [](FontFace& face) {
        long sum = 0;
        for (char32_t c : std::u32string_view(U"Settings"))
            for (uint8_t v : face.Glyph(c).coverage)
                sum += v;
        return sum;
    };
    for (const char* name : { "Tahoma", "Arial", "MS Sans Serif" }) {
        SCOPED_TRACE(name);
        win::LOGFONT lf = Request(-11, name);
        auto regular = FontFace::Realize(lf);
        lf.lfWeight = win::FW_BOLD;
        auto bold = FontFace::Realize(lf);
        EXPECT_GT(ink(*bold), ink(*regular) * 5 / 4);
        // Thickened or not, a bold file's advances are its own.
        if (!bold->Source().syntheticBold) {
            auto unthickened = Open(bold->Source().path, Request(-11));
            EXPECT_EQ(Extent(*bold, U"Settings"), Extent(*unthickened, U"Settings"));
        }
    }
}

