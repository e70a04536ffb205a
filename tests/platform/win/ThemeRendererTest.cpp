/*
 * Tests the theme renderer by drawing parts into memory bitmaps and checking the pixels. Canvas
 * gives a DC over a 32-bit bitmap that starts filled with one colour, so any pixel that changes
 * was drawn. The Row and Request tables list a class, a part, an inclusive state range and a cell
 * size. The Renderer fixture installs the renderer, opens each class once through Theme, and
 * closes every handle before removing the service. The tests compare whole sheets with golden
 * images and check that sizes, regions, colours and content rectangles match what was drawn;
 * further tests cover the DC origin, clipping, buffered paint, text and parent backgrounds.
 */
#include "platform/win/ThemeRenderer.h"
#include "platform/gdi/Bitmap.h"
#include "platform/gdi/Brush.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Draw.h"
#include "platform/gdi/Edge.h"
#include "platform/gdi/GdiObject.h"
#include "platform/gdi/Regions.h"
#include "platform/win/ThemeParts.h"
#include "platform/win/ThemeService.h"
#include "platform/win/UxTheme.h"
#include "tests/support/golden/Golden.h"

#include "WinTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

using namespace win;

namespace {

// A memory DC on a 32-bit bitmap.
class Canvas {
public:
    // Selects the bitmap into the DC and keeps the object it displaced in old, so the destructor
    // can select it back before deleting anything. Every pixel is then set to background, so any
    // later change shows as drawn.
    Canvas(int width, int height, COLORREF background)
    {
        dc = CreateCompatibleDC({});
        bitmap = CreateBitmap(width, height, 1, 32, nullptr);
        old = SelectObject(dc, bitmap);
        Pixels().Fill(gdi::PixelFromColor(background));
    }
    ~Canvas()
    {
        // The bitmap is selected out of the DC first, then the DC is deleted, and the bitmap last,
        // so it is no longer selected into a DC when it is deleted.
        SelectObject(dc, old);
        DeleteDC(dc);
        DeleteObject(bitmap);
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;
    // Finds the pixel surface behind the bitmap handle through the GDI object table, so tests can
    // read or fill pixels without going back through the DC.
    gdi::Surface& Pixels() { return gdi::ObjectTable::FindAs<gdi::Bitmap>(bitmap)->Pixels(); }
    // Keeps only the low 24 bits, so the result compares directly with RGB(...) values whatever
    // the pixel's top byte holds.
    COLORREF At(int x, int y) { return gdi::ColorFromPixel(Pixels().At(x, y)) & 0xFFFFFF; }

    HDC dc;

private:
    HBITMAP bitmap;
    HGDIOBJ old;
};

// One row of a sheet: every state of one part, each in a cell of the given size.
struct Row {
    const char* cls;
    int part;
    int firstState;
    int lastState;
    int width;
    int height;
};

const std::vector<Row> kButtons = {
    { "Button", BP_PUSHBUTTON, 1, 5, 48, 22 },
    { "Button", BP_RADIOBUTTON, 1, 8, 17, 17 },
    { "Button", BP_CHECKBOX, 1, 12, 17, 17 },
    { "Button", BP_GROUPBOX, 1, 2, 48, 30 },
};
// Rows with part 0 draw the class's own background rather than one of its parts.
const std::vector<Row> kBars = {
    { "ToolBar", 0, 0, 0, 40, 24 },
    { "ToolBar", TP_BUTTON, 1, 6, 24, 22 },
    { "ToolBar", TP_SPLITBUTTON, 1, 6, 24, 22 },
    { "ToolBar", TP_SPLITBUTTONDROPDOWN, 1, 6, 12, 22 },
    { "ToolBar", TP_SEPARATOR, 1, 1, 8, 22 },
    { "ToolBar", TP_SEPARATORVERT, 1, 1, 22, 8 },
    { "Rebar", 0, 1, 1, 60, 26 },
    { "Rebar", RP_GRIPPER, 1, 1, 5, 24 },
    { "Rebar", RP_GRIPPERVERT, 1, 1, 24, 5 },
    { "Rebar", RP_CHEVRON, 1, 3, 12, 22 },
    { "Status", 0, 0, 0, 60, 20 },
    { "Status", SP_GRIPPER, 0, 0, 16, 16 },
    { "Progress", PP_BAR, 0, 0, 60, 16 },
    { "Progress", PP_BARVERT, 0, 0, 16, 40 },
    { "Progress", PP_CHUNK, 0, 0, 8, 10 },
    { "Progress", PP_CHUNKVERT, 0, 0, 10, 8 },
    { "ScrollBar", SBP_ARROWBTN, 1, 16, 17, 17 },
    { "ScrollBar", SBP_THUMBBTNHORZ, 1, 4, 40, 17 },
    { "ScrollBar", SBP_THUMBBTNVERT, 1, 4, 17, 40 },
    { "ScrollBar", SBP_LOWERTRACKHORZ, 1, 4, 30, 17 },
    { "ScrollBar", SBP_UPPERTRACKVERT, 1, 4, 17, 30 },
    { "ScrollBar", SBP_GRIPPERHORZ, 1, 4, 17, 17 },
    { "ScrollBar", SBP_GRIPPERVERT, 1, 4, 17, 17 },
    { "ScrollBar", SBP_SIZEBOX, 1, 2, 17, 17 },
};
const std::vector<Row> kFields = {
    { "ComboBox", CP_DROPDOWNBUTTON, 1, 4, 17, 20 },
    { "Edit", EP_EDITTEXT, 1, 7, 40, 20 },
    { "Spin", SPNP_UP, 1, 4, 15, 10 },
    { "Spin", SPNP_DOWN, 1, 4, 15, 10 },
    { "Spin", SPNP_UPHORZ, 1, 4, 10, 15 },
    { "Spin", SPNP_DOWNHORZ, 1, 4, 10, 15 },
    { "Header", HP_HEADERITEM, 1, 3, 50, 20 },
    { "Header", HP_HEADERSORTARROW, 1, 2, 13, 9 },
    { "Tab", TABP_TABITEM, 1, 5, 44, 20 },
    { "Tab", TABP_TOPTABITEM, 1, 5, 44, 20 },
    { "Tab", TABP_PANE, 0, 0, 60, 30 },
    { "Tab", TABP_BODY, 0, 0, 60, 30 },
    { "TrackBar", TKP_TRACK, 1, 1, 60, 4 },
    { "TrackBar", TKP_TRACKVERT, 1, 1, 4, 40 },
    { "TrackBar", TKP_THUMB, 1, 5, 15, 25 },
    { "TrackBar", TKP_THUMBVERT, 1, 5, 25, 15 },
    { "TrackBar", TKP_TICS, 1, 1, 1, 4 },
    { "TreeView", TVP_GLYPH, 1, 2, 13, 13 },
    { "TreeView", TVP_TREEITEM, 1, 6, 40, 18 },
    { "ToolTip", 1, 0, 0, 60, 20 },
};
const std::vector<Row> kWindows = {
    { "Window", WP_SMALLCLOSEBUTTON, 1, 4, 17, 17 },
    { "Window", WP_CLOSEBUTTON, 1, 4, 23, 23 },
    { "Window", WP_MDIMINBUTTON, 1, 4, 17, 17 },
    { "Window", WP_MDICLOSEBUTTON, 1, 4, 17, 17 },
    { "Window", WP_MDIRESTOREBUTTON, 1, 4, 17, 17 },
    { "ExplorerBar", EBP_HEADERBACKGROUND, 0, 0, 80, 24 },
    { "ExplorerBar", EBP_HEADERCLOSE, 1, 3, 18, 18 },
    { "ExplorerBar", EBP_HEADERPIN, 1, 3, 18, 18 },
    { "ExplorerBar", EBP_IEBARMENU, 1, 3, 18, 18 },
    { "ExplorerBar", EBP_NORMALGROUPBACKGROUND, 0, 0, 80, 30 },
    { "ExplorerBar", EBP_NORMALGROUPHEAD, 0, 0, 80, 24 },
    { "ExplorerBar", EBP_NORMALGROUPCOLLAPSE, 1, 3, 19, 19 },
    { "ExplorerBar", EBP_NORMALGROUPEXPAND, 1, 3, 19, 19 },
    { "ExplorerBar", EBP_SPECIALGROUPBACKGROUND, 0, 0, 80, 30 },
    { "ExplorerBar", EBP_SPECIALGROUPHEAD, 0, 0, 80, 24 },
    { "ExplorerBar", EBP_SPECIALGROUPCOLLAPSE, 1, 3, 19, 19 },
    { "ExplorerBar", EBP_SPECIALGROUPEXPAND, 1, 3, 19, 19 },
};

// Gap in pixels between cells and rows, and around the edge of each sheet.
constexpr int kGap = 3;
constexpr COLORREF kSheetBackground = RGB(236, 236, 236);
// Magenta fill for the single-part tests. Any pixel that differs from it counts as drawn.
constexpr COLORREF kSentinel = RGB(255, 0, 255);

class Renderer : public ::testing::Test {
protected:
    void SetUp() override { SetThemeService(CreateThemeRenderer()); }
    void TearDown() override
    {
        for (auto& [name, theme] : themes_)
            CloseThemeData(theme);
        SetThemeService(nullptr);
    }
    // operator[] inserts a null handle the first time a class is seen, so each class is opened
    // once and then reused. A failed open stays null in the map and is tried again on the next
    // call.
    HTHEME Theme(const char* cls)
    {
        auto& theme = themes_[cls];
        if (!theme)
            theme = OpenThemeData(HWND(), cls);
        return theme;
    }
    std::map<std::string, HTHEME> themes_;
};

TEST_F(Renderer, SheetsOfEveryPartInEveryStateMatchTheirGoldens)
{
    const std::pair<const char*, const std::vector<Row>*> sheets[] = {
        { "themes/buttons", &kButtons },
        { "themes/bars", &kBars },
        { "themes/fields", &kFields },
        { "themes/windows", &kWindows },
    };
    for (const auto& [name, rows] : sheets) {
        // The sheet is as wide as its widest row and as tall as all rows with their gaps. For
        // kButtons, the push button row is 3 + 5 × (48 + 3) = 258 px wide, the widest of the four
        // rows. The height is 3 + 25 + 20 + 20 + 33 = 101.
        int width = 0, height = kGap;
        for (const Row& row : *rows) {
            width = std::max(width, kGap + (row.lastState - row.firstState + 1) * (row.width + kGap));
            height += row.height + kGap;
        }
        Canvas c(width, height, kSheetBackground);
        int y = kGap;
        for (const Row& row : *rows) {
            int x = kGap;
            for (int state = row.firstState; state <= row.lastState; ++state) {
                // Cell for this state. Cells advance by the part width plus kGap, and rows by the
                // part height plus kGap.
                const RECT r { x, y, x + row.width, y + row.height };
                // The streamed text names the class, part and state of any call that fails.
                EXPECT_EQ(DrawThemeBackground(Theme(row.cls), c.dc, row.part, state, &r, nullptr), S_OK)
                    << row.cls << " " << row.part << "/" << state;
                x += row.width + kGap;
            }
            y += row.height + kGap;
        }
        // The whole surface of the sheet is compared with the stored image named after the sheet.
        EXPECT_GOLDEN(c.Pixels(), name);
    }
}

// Each part drawn alone on a sentinel colour: it stays inside its rectangle and its region,
// covers the rectangle when it says it is opaque, takes the size it reports, and its fill
// colour and content rectangle are what the picture shows.
TEST_F(Renderer, AnswersAgreeWithTheDrawing)
{
    for (const auto* rows : { &kButtons, &kBars, &kFields, &kWindows }) {
        for (const Row& row : *rows) {
            for (int state = row.firstState; state <= row.lastState; ++state) {
                SCOPED_TRACE(std::string(row.cls) + " part " + std::to_string(row.part) + " state "
                    + std::to_string(state));
                const HTHEME t = Theme(row.cls);
                // A border of sentinel pixels around the rectangle, so drawing that spills outside
                // it can be seen.
                const int pad = 6;
                Canvas c(row.width + 2 * pad, row.height + 2 * pad, kSentinel);
                const RECT r { pad, pad, pad + row.width, pad + row.height };
                ASSERT_EQ(DrawThemeBackground(t, c.dc, row.part, state, &r, nullptr), S_OK);

                HRGN region {};
                ASSERT_EQ(GetThemeBackgroundRegion(t, c.dc, row.part, state, &r, &region), S_OK);
                const bool transparent = IsThemeBackgroundPartiallyTransparent(t, row.part, state);
                // Starts inverted, so the first ink pixel sets every side. If nothing is drawn,
                // right stays below left, and the size check at 239 skips the part.
                RECT painted { 1 << 20, 1 << 20, -1, -1 };
                int strays = 0, holes = 0;
                for (int y = 0; y < row.height + 2 * pad; ++y)
                    for (int x = 0; x < row.width + 2 * pad; ++x) {
                        const bool inRect = x >= r.left && x < r.right && y >= r.top && y < r.bottom;
                        const bool ink = c.At(x, y) != kSentinel;
                        // A stray is ink outside the rectangle or outside the region the part
                        // reports. Either way, the region or the drawing disagrees with the other.
                        if (ink && (!inRect || !PtInRegion(region, x, y)))
                            ++strays;
                        // Holes count only for parts that report themselves opaque. Transparent
                        // parts may leave the sentinel showing.
                        if (!ink && inRect && !transparent)
                            ++holes;
                        if (ink)
                            painted = { std::min(painted.left, LONG(x)), std::min(painted.top, LONG(y)),
                                std::max(painted.right, LONG(x + 1)), std::max(painted.bottom, LONG(y + 1)) };
                    }
                EXPECT_EQ(strays, 0) << "pixels outside the rectangle or the region";
                EXPECT_EQ(holes, 0) << "an opaque part left pixels unpainted";

                // A part of fixed size is drawn exactly that size.
                RECT box;
                // The region's bounding box is the limit the content rectangle is checked against
                // below.
                GetRgnBox(region, &box);
                SIZE size {};
                // TS_TRUE with no rectangle gives the part's natural size. TS_DRAW with r gives
                // the size it takes when drawn in r.
                ASSERT_EQ(GetThemePartSize(t, c.dc, row.part, state, nullptr, TS_TRUE, &size), S_OK);
                SIZE drawSize {};
                ASSERT_EQ(GetThemePartSize(t, c.dc, row.part, state, &r, TS_DRAW, &drawSize), S_OK);
                // Only transparent parts whose true size fits the cell are checked: their inked
                // extent must not exceed the draw size. Opaque parts fill the whole rectangle, as
                // the hole count has already checked.
                if (IsThemeBackgroundPartiallyTransparent(t, row.part, state) && painted.right > painted.left
                    && size.cx <= row.width && size.cy <= row.height) {
                    EXPECT_LE(painted.right - painted.left, drawSize.cx);
                    EXPECT_LE(painted.bottom - painted.top, drawSize.cy);
                }

                // The content lies inside the part; its middle shows the fill colour.
                RECT content {};
                ASSERT_EQ(GetThemeBackgroundContentRect(t, c.dc, row.part, state, &r, &content), S_OK);
                EXPECT_GE(content.left, box.left);
                EXPECT_GE(content.top, box.top);
                EXPECT_LE(content.right, box.right);
                EXPECT_LE(content.bottom, box.bottom);
                COLORREF fill = 0;
                // Only parts that report a fill colour, and whose content is more than 2 px in
                // each direction, have their middle pixel sampled.
                if (SUCCEEDED(GetThemeColor(t, row.part, state, TMT_FILLCOLOR, &fill))
                    && content.right - content.left > 2 && content.bottom - content.top > 2) {
                    const COLORREF mid
                        = c.At((content.left + content.right) / 2, (content.top + content.bottom) / 2);
                    COLORREF glyph = 0;
                    // If the middle pixel is exactly the glyph colour, a glyph covers it and the
                    // fill comparison is skipped. Otherwise each channel must be within 4 of the
                    // fill.
                    const bool hasGlyph
                        = SUCCEEDED(GetThemeColor(t, row.part, state, TMT_GLYPHTEXTCOLOR, &glyph))
                        && glyph == mid;
                    if (!hasGlyph) {
                        EXPECT_NEAR(GetRValue(mid), GetRValue(fill), 4);
                        EXPECT_NEAR(GetGValue(mid), GetGValue(fill), 4);
                        EXPECT_NEAR(GetBValue(mid), GetBValue(fill), 4);
                    }
                }
                // The region belongs to the caller, so it is deleted for every state.
                DeleteObject(region);
            }
        }
    }
}

// The window origin moves the drawing, clip and all: the same part drawn through an offset
// origin lands, pixel for pixel, where the offset puts it.
TEST_F(Renderer, DrawsThroughTheDcOriginAndHonoursTheClip)
{
    const HTHEME t = Theme("Button");
    Canvas plain(60, 30, kSentinel), shifted(60, 30, kSentinel);
    // With the window origin at (3,2), the logical rectangle moved is (8,6)-(56,28), which maps to
    // device (5,4)-(53,26). That is exactly r, so every pixel must match the plain drawing.
    const RECT r { 5, 4, 53, 26 };
    DrawThemeBackground(t, plain.dc, BP_PUSHBUTTON, PBS_HOT, &r, nullptr);
    SetWindowOrgEx(shifted.dc, 3, 2, nullptr);
    const RECT moved { 8, 6, 56, 28 };
    DrawThemeBackground(t, shifted.dc, BP_PUSHBUTTON, PBS_HOT, &moved, nullptr);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 60; ++x)
            ASSERT_EQ(plain.At(x, y), shifted.At(x, y)) << x << "," << y;

    Canvas clipped(60, 30, kSentinel);
    // Only the left 20 columns may be drawn. Columns 20 to 59 must keep the sentinel, and (10,15),
    // inside both the clip and r, must match the unclipped drawing.
    const RECT clip { 0, 0, 20, 30 };
    DrawThemeBackground(t, clipped.dc, BP_PUSHBUTTON, PBS_HOT, &r, &clip);
    for (int y = 0; y < 30; ++y)
        for (int x = 20; x < 60; ++x)
            ASSERT_EQ(clipped.At(x, y), kSentinel) << x << "," << y;
    EXPECT_EQ(clipped.At(10, 15), plain.At(10, 15));
}

TEST_F(Renderer, ReportsTheStandardThemeAndRefusesWhatItDoesNotDraw)
{
    char file[260], color[64], size[64];
    ASSERT_EQ(GetCurrentThemeName(file, 260, color, 64, size, 64), S_OK);
    std::string name = file;
    // Keeps what follows the last backslash or colon. If there is neither, npos + 1 wraps to 0 and
    // the whole string is kept. It is then uppercased, so the match ignores case.
    name = name.substr(name.find_last_of("\\:") + 1);
    std::transform(name.begin(), name.end(), name.begin(), ::toupper);
    EXPECT_EQ(name, "LUNA.MSSTYLES");
    EXPECT_STREQ(color, "NormalColor");
    EXPECT_STREQ(size, "NormalSize");
    EXPECT_TRUE(IsThemeActive());

    // An unknown class opens nothing, but a semicolon list opens if a later entry is known.
    EXPECT_FALSE(OpenThemeData(HWND(), "NoSuchClass"));
    EXPECT_TRUE(OpenThemeData(HWND(), "NoSuchClass;button")); // later names of the list count
    const HTHEME t = Theme("ToolBar");
    Canvas c(20, 20, kSentinel);
    const RECT r { 0, 0, 20, 20 };
    // An unknown part (99) and an unknown state (42) must both fail and leave the canvas
    // untouched, as the check at (10,10) confirms.
    EXPECT_TRUE(FAILED(DrawThemeBackground(t, c.dc, 99, 1, &r, nullptr)));
    EXPECT_TRUE(FAILED(DrawThemeBackground(t, c.dc, TP_BUTTON, 42, &r, nullptr)));
    EXPECT_EQ(c.At(10, 10), kSentinel);
    COLORREF fill = 0;
    EXPECT_EQ(GetThemeColor(t, 0, 0, TMT_FILLCOLOR, &fill), S_OK); // the toolbar colour
    // A failed lookup zeroes its output; 320 checks this.
    EXPECT_TRUE(FAILED(GetThemeColor(t, TP_BUTTON, TS_NORMAL, TMT_FILLCOLOR, &fill))); // flat when idle
    EXPECT_EQ(fill, 0u);
    EXPECT_EQ(CloseThemeData(t), S_OK);
    // Removed from the map so TearDown does not close the handle a second time.
    themes_.erase("ToolBar");
    EXPECT_TRUE(FAILED(DrawThemeBackground(t, c.dc, TP_BUTTON, 1, &r, nullptr))); // a closed handle
}

TEST_F(Renderer, RegionHitTestFollowsTheRoundShape)
{
    const HTHEME t = Theme("ExplorerBar");
    const RECT r { 0, 0, 17, 17 };
    WORD code = 0;
    // A 17×17 round expand button. Its centre (8,8) hits the client area, while the corner (0,0)
    // lies outside the round shape and hits nothing.
    ASSERT_EQ(
        HitTestThemeBackground(t, HDC(), EBP_NORMALGROUPEXPAND, 1, 0, &r, HRGN(), POINT { 8, 8 }, &code),
        S_OK);
    EXPECT_EQ(code, HTCLIENT_THEME);
    ASSERT_EQ(
        HitTestThemeBackground(t, HDC(), EBP_NORMALGROUPEXPAND, 1, 0, &r, HRGN(), POINT { 0, 0 }, &code),
        S_OK);
    EXPECT_EQ(code, HTNOWHERE_THEME);
}

// Drawing into a paint buffer happens in the target's coordinates and reaches the target only
// when the buffer is ended with an update.
TEST_F(Renderer, BufferedPaintCopiesToTheTargetOnlyWhenAsked)
{
    // Must succeed before any BeginBufferedPaint call. It is paired with BufferedPaintUnInit at
    // the end.
    ASSERT_EQ(BufferedPaintInit(), S_OK);
    Canvas c(40, 30, kSentinel);
    const RECT area { 10, 5, 30, 25 };
    const HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
    // The first pass ends without update, so the canvas stays all sentinel. The second pass ends
    // with update, and only then does blue reach the target.
    for (const BOOL update : { FALSE, TRUE }) {
        HDC paint {};
        const HPAINTBUFFER buffer = BeginBufferedPaint(c.dc, &area, BPBF_TOPDOWNDIB, nullptr, &paint);
        ASSERT_TRUE(buffer);
        // Given in the target's coordinates, inside area (10,5)-(30,25). It covers (15,10), the
        // pixel checked below.
        const RECT inner { 12, 7, 20, 15 };
        FillRect(paint, &inner, blue);
        const RECT corner { 10, 5, 11, 6 };
        // Sets the alpha of one pixel at the area's corner. The call must succeed while the buffer
        // is open.
        ASSERT_EQ(BufferedPaintSetAlpha(buffer, &corner, 0x80), S_OK);
        EXPECT_EQ(c.At(15, 10), kSentinel); // nothing shows while painting
        ASSERT_EQ(EndBufferedPaint(buffer, update), S_OK);
        EXPECT_EQ(c.At(15, 10), update ? RGB(0, 0, 255) : kSentinel);
        EXPECT_EQ(c.At(9, 10), kSentinel); // outside the area
        // A buffer can be ended once; a second End on the same handle gives E_HANDLE.
        EXPECT_EQ(EndBufferedPaint(buffer, TRUE), E_HANDLE); // ended once
    }
    DeleteObject(blue);
    EXPECT_EQ(BufferedPaintUnInit(), S_OK);
}

TEST_F(Renderer, ThemedTextTakesThePartsTextColour)
{
    const HTHEME t = Theme("Button");
    Canvas c(60, 24, RGB(255, 255, 255));
    const RECT r { 0, 0, 60, 24 };
    COLORREF text = 0;
    ASSERT_EQ(GetThemeColor(t, BP_PUSHBUTTON, PBS_DISABLED, TMT_TEXTCOLOR, &text), S_OK);
    // 0x25 is DT_CENTER (0x1), DT_VCENTER (0x4) and DT_SINGLELINE (0x20).
    ASSERT_EQ(DrawThemeText(
                  t, c.dc, BP_PUSHBUTTON, PBS_DISABLED, "Hello", -1, 0x25 /* centre, single line */, 0, &r),
        S_OK);
    // The darkest pixel of the text is the text colour (edges are blended with the white).
    COLORREF darkest = RGB(255, 255, 255);
    // Only the green channel is compared, to pick the darkest pixel against the white background.
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 60; ++x)
            if (GetGValue(c.At(x, y)) < GetGValue(darkest))
                darkest = c.At(x, y);
    EXPECT_EQ(darkest, text);
    RECT extent {};
    // With no format flags, "Hello" must measure more than 10 px wide and 5 px tall.
    ASSERT_EQ(GetThemeTextExtent(t, c.dc, BP_PUSHBUTTON, PBS_NORMAL, "Hello", -1, 0, &r, &extent), S_OK);
    EXPECT_GT(extent.right - extent.left, 10);
    EXPECT_GT(extent.bottom - extent.top, 5);
}

// The renderer is installed after the window setup and removed before the window teardown, so
// windows never outlive the service.
class ParentBackground : public wintest::WindowTest {
protected:
    void SetUp() override
    {
        wintest::WindowTest::SetUp();
        SetThemeService(CreateThemeRenderer());
    }
    void TearDown() override
    {
        SetThemeService(nullptr);
        wintest::WindowTest::TearDown();
    }
};

// A transparent part asks its parent to paint what lies under the child, in the parent's
// coordinates, onto the child's DC.
TEST_F(ParentBackground, ParentPaintsUnderTheChildAtTheChildsOffset)
{
    // The child sits at (10,20) in the parent's client area and is 30×30.
    const HWND parent = Top(0, 0, 100, 80, WS_POPUP | WS_VISIBLE);
    const HWND child = Child(parent, 10, 20, 30, 30);
    // The parent answers only WM_ERASEBKGND, marking a 2×2 square at the child's offset. All other
    // messages fall through to the default handling.
    rec.SetHandler(parent, [](HWND, UINT msg, WPARAM wp, LPARAM) -> std::optional<LRESULT> {
        if (msg != WM_ERASEBKGND)
            return std::nullopt;
        const HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
        const RECT mark { 10, 20, 12, 22 }; // the child's top-left corner, in parent coordinates
        FillRect(FromParam<HDC>(wp), &mark, red);
        DeleteObject(red);
        return 1;
    });
    Canvas c(30, 30, kSentinel);
    const RECT r { 0, 0, 30, 30 };
    ASSERT_EQ(DrawThemeParentBackground(child, c.dc, &r), S_OK);
    // Red at the child's (0,0) shows that the parent's (10,20) was mapped onto the child's origin.
    // (2,2) lies just past the 2×2 mark, so it keeps the sentinel.
    EXPECT_EQ(c.At(0, 0), RGB(255, 0, 0));
    EXPECT_EQ(c.At(2, 2), kSentinel);
    POINT org {};
    GetWindowOrgEx(c.dc, &org);
    EXPECT_EQ(org, (POINT { 0, 0 })); // the DC is given back as it came
    // Fails for the popup, because it has no parent to paint under it.
    EXPECT_TRUE(FAILED(DrawThemeParentBackground(parent, c.dc, &r))); // a top-level window has no parent
}

} // namespace

namespace {

// What the look-and-feel painters and the bar painters ask the renderer to draw (class, part,
// first and last state); each must leave pixels.
struct Request {
    const char* cls;
    int part, firstState, lastState;
};
// State ranges are inclusive, and 0,0 draws once at state 0. Every pair must draw with S_OK and
// change at least one pixel.
const Request kPainterRequests[] = {
    { "Button", BP_PUSHBUTTON, 1, 5 },
    { "Button", BP_CHECKBOX, 1, 8 },
    { "Button", BP_RADIOBUTTON, 1, 8 },
    { "ComboBox", CP_DROPDOWNBUTTON, 1, 4 },
    { "ExplorerBar", EBP_NORMALGROUPCOLLAPSE, 1, 3 },
    { "ExplorerBar", EBP_NORMALGROUPEXPAND, 1, 3 },
    { "Header", HP_HEADERITEM, 1, 3 },
    { "Header", HP_HEADERITEMRIGHT, 1, 1 },
    { "ListView", LVP_EMPTYTEXT, 0, 0 }, // control borders
    { "Progress", PP_BAR, 0, 0 },
    { "Progress", PP_CHUNK, 0, 0 },
    { "ScrollBar", SBP_ARROWBTN, 1, 16 },
    { "ScrollBar", SBP_THUMBBTNHORZ, 1, 4 },
    { "ScrollBar", SBP_THUMBBTNVERT, 1, 4 },
    { "ScrollBar", SBP_LOWERTRACKHORZ, 1, 4 },
    { "ScrollBar", SBP_UPPERTRACKHORZ, 1, 4 },
    { "ScrollBar", SBP_LOWERTRACKVERT, 1, 4 },
    { "ScrollBar", SBP_UPPERTRACKVERT, 1, 4 },
    { "ScrollBar", SBP_GRIPPERHORZ, 0, 0 },
    { "ScrollBar", SBP_GRIPPERVERT, 0, 0 },
    { "ScrollBar", SBP_SIZEBOX, 1, 1 },
    { "Tab", TABP_TABITEM, 1, 5 },
    { "Tab", TABP_PANE, 0, 0 },
    { "ToolBar", TP_BUTTON, 2, 5 },
    { "TrackBar", TKP_TRACK, 1, 1 },
    { "TreeView", TVP_GLYPH, 1, 2 },
    { "Window", WP_SMALLCLOSEBUTTON, 1, 4 },
};

} // namespace

TEST_F(Renderer, EveryPartThePaintersAskForDrawsPixels)
{
    for (const Request& q : kPainterRequests)
        for (int state = q.firstState; state <= q.lastState; ++state) {
            Canvas c(40, 40, kSentinel);
            // The rectangle is inset 2 px from the 40×40 canvas, so the part is drawn at 36×36.
            const RECT r { 2, 2, 38, 38 };
            EXPECT_EQ(DrawThemeBackground(Theme(q.cls), c.dc, q.part, state, &r, nullptr), S_OK)
                << q.cls << " " << q.part << "/" << state;
            int drawn = 0;
            for (int y = 0; y < 40; ++y)
                for (int x = 0; x < 40; ++x)
                    drawn += c.At(x, y) != kSentinel;
            EXPECT_GT(drawn, 0) << q.cls << " " << q.part << "/" << state;
        }
    // The footer's edge is drawn on the edit class as a whole.
    Canvas c(40, 20, kSentinel);
    const RECT r { 0, 0, 40, 20 };
    // Part 0 and state 0 draw the edge for the class as a whole. With BF_RECT, all four sides are
    // drawn, so the left column at (0,10) must change.
    EXPECT_EQ(DrawThemeEdge(Theme("Edit"), c.dc, 0, 0, &r, BDR_RAISEDINNER, BF_RECT, nullptr), S_OK);
    EXPECT_NE(c.At(0, 10), kSentinel);
}

// A check box or radio button held down looks unlike one at rest.
TEST_F(Renderer, PressedCheckBoxesAndRadioButtonsHaveTheirOwnLook)
{
    // For each base, state base+1 is the resting state and base+3 the pressed one: states 1 and 3
    // unchecked, 5 and 7 checked.
    for (const int part : { BP_CHECKBOX, BP_RADIOBUTTON })
        for (const int base : { 0, 4 }) { // unchecked, checked
            Canvas normal(13, 13, kSentinel), pressed(13, 13, kSentinel);
            const RECT r { 0, 0, 13, 13 };
            DrawThemeBackground(Theme("Button"), normal.dc, part, base + 1, &r, nullptr);
            DrawThemeBackground(Theme("Button"), pressed.dc, part, base + 3, &r, nullptr);
            int differ = 0;
            for (int y = 0; y < 13; ++y)
                for (int x = 0; x < 13; ++x)
                    differ += normal.At(x, y) != pressed.At(x, y);
            // More than 20 of the 169 pixels must differ between resting and pressed.
            EXPECT_GT(differ, 20) << part << " " << base;
        }
}
