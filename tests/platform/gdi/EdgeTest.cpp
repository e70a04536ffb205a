/*
 * Tests edge and frame-control drawing under a test colour scheme in which every role has its own
 * colour. The fixture sets seven system colours before each test and resets them after it. Letters
 * turns a canvas into one letter per colour role, so each edge layout is compared as a small text
 * picture. The other tests check how BF_ADJUST shrinks the rectangle, match a grid of frame
 * controls against a golden image, and check that the radio mask and radio image fit together.
 */
#include "GdiFixture.h"

#include "platform/gdi/Edge.h"
#include "platform/base/SysColors.h"
#include "tests/support/golden/Golden.h"

#include <map>

using namespace win;
using gditest::Canvas;

namespace {

// Spells a picture with one letter per system colour: the edges' looks without the numbers.
std::string Letters(Canvas& c)
{
    // The keys come from GetSysColor at call time, so Letters only gives the expected letters
    // while the fixture's scheme is set. The map keeps only the first of any duplicate keys, so
    // two roles sharing a colour would both print as one letter. Background pixels pass through
    // the same ColorFromPixel conversion as every canvas pixel, so the 0x123456 fill reads as '.'.
    const std::map<COLORREF, char> letter = {
        { GetSysColor(COLOR_3DLIGHT), 'l' },
        { GetSysColor(COLOR_3DDKSHADOW), 'k' },
        { GetSysColor(COLOR_BTNSHADOW), 's' },
        { GetSysColor(COLOR_BTNHIGHLIGHT), 'h' },
        { GetSysColor(COLOR_BTNFACE), 'f' },
        { GetSysColor(COLOR_WINDOWFRAME), 'm' },
        { gdi::ColorFromPixel(0x123456), '.' },
    };
    std::string s;
    for (int y = 0; y < c.Pixels().Height(); ++y) {
        for (int x = 0; x < c.Pixels().Width(); ++x) {
            const COLORREF px = gdi::ColorFromPixel(c.Pixels().At(x, y));
            const auto it = letter.find(px);
            // A pixel that is neither a known role nor the background prints as '?'. The BF_MONO
            // case expects this for its inner ring.
            s += it == letter.end() ? '?' : it->second;
        }
        s += '\n';
    }
    return s;
}

class Edges : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Distinct colours so that every role is visible (the classic scheme shares some).
        const int idx[] = { COLOR_3DLIGHT, COLOR_3DDKSHADOW, COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT,
            COLOR_BTNFACE, COLOR_WINDOWFRAME, COLOR_WINDOW };
        const COLORREF col[] = { RGB(224, 224, 224), RGB(16, 16, 16), RGB(128, 128, 128), RGB(255, 255, 255),
            RGB(192, 192, 192), RGB(1, 2, 3), RGB(254, 254, 254) };
        // The count of 7 must match the length of both arrays.
        SetSysColors(7, idx, col);
    }
    void TearDown() override { ResetSysColors(); }
};

TEST_F(Edges, BordersSidesAndCorners)
{
    struct Case {
        UINT edge, flags;
        std::string art;
    };
    // Each art string is 5 rows of 6 letters for the 6 x 5 rectangle. For EDGE_RAISED, the outer
    // ring is 'l' at top and left and 'k' at bottom and right. The inner ring is 'h' and 's'. This
    // leaves the 2 x 1 middle at (2..3, 2) as untouched background '.'.
    const Case cases[] = {
        { EDGE_RAISED, BF_RECT, "lllllk\nlhhhsk\nlh..sk\nlssssk\nkkkkkk\n" },
        { EDGE_SUNKEN, BF_RECT, "sssssh\nskkklh\nsk..lh\nsllllh\nhhhhhh\n" },
        { EDGE_ETCHED, BF_RECT, "sssssh\nshhhsh\nsh..sh\nsssssh\nhhhhhh\n" },
        { BDR_RAISEDINNER, BF_RECT | BF_MIDDLE, "hhhhhs\nhffffs\nhffffs\nhffffs\nssssss\n" },
        { BDR_SUNKENOUTER, BF_TOPLEFT, "ssssss\ns.....\ns.....\ns.....\ns.....\n" },
        { BDR_RAISEDOUTER, BF_BOTTOMRIGHT, ".....k\n.....k\n.....k\n.....k\nkkkkkk\n" },
        { EDGE_RAISED, BF_RECT | BF_FLAT, "ssssss\nsffffs\nsf..fs\nsffffs\nssssss\n" },
        { EDGE_RAISED, BF_RECT | BF_MONO, "mmmmmm\nm????m\nm?..?m\nm????m\nmmmmmm\n" },
    };
    for (const Case& k : cases) {
        Canvas c(6, 5);
        // Filling with the key colour makes every pixel DrawEdge leaves alone read as '.'.
        c.Pixels().Fill(0x123456);
        RECT r { 0, 0, 6, 5 };
        EXPECT_TRUE(DrawEdge(c.dc, &r, k.edge, k.flags));
        EXPECT_EQ(Letters(c), k.art) << "edge " << k.edge << " flags " << std::hex << k.flags;
        EXPECT_EQ(r, (RECT { 0, 0, 6, 5 })); // unchanged without BF_ADJUST
    }
}

TEST_F(Edges, AdjustShrinksByTheBordersDrawn)
{
    Canvas c(10, 10);
    struct Case {
        UINT edge, flags;
        RECT after;
    };
    // Each ring is one pixel thick, and only the flagged sides move. EDGE_RAISED has two rings, so
    // it takes 2 from each side: {0,0,10,10} becomes {2,2,8,8}. BF_FLAT still takes both rings of
    // EDGE_ETCHED off the top.
    const Case cases[] = {
        { EDGE_RAISED, BF_RECT | BF_ADJUST, { 2, 2, 8, 8 } },
        { BDR_RAISEDINNER, BF_RECT | BF_ADJUST, { 1, 1, 9, 9 } },
        { EDGE_SUNKEN, BF_LEFT | BF_BOTTOM | BF_ADJUST, { 2, 0, 10, 8 } },
        { EDGE_ETCHED, BF_TOP | BF_ADJUST | BF_FLAT, { 0, 2, 10, 10 } },
    };
    for (const Case& k : cases) {
        // The rectangle is reset each pass because BF_ADJUST writes back into it. One canvas is
        // enough since only the rectangle is checked.
        RECT r { 0, 0, 10, 10 };
        DrawEdge(c.dc, &r, k.edge, k.flags);
        EXPECT_EQ(r, k.after) << k.edge << " " << k.flags;
    }
}

TEST_F(Edges, FrameControlLooks)
{
    // Every kind and state the program draws, one cell each.
    struct Item {
        UINT type, state;
        int w, h;
    };
    const Item items[] = {
        { DFC_BUTTON, DFCS_BUTTONCHECK, 13, 13 },
        { DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_CHECKED, 13, 13 },
        { DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_CHECKED | DFCS_INACTIVE, 13, 13 },
        { DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_CHECKED | DFCS_FLAT, 13, 13 },
        { DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_PUSHED | DFCS_MONO, 13, 13 },
        { DFC_BUTTON, DFCS_BUTTONRADIO, 13, 13 },
        { DFC_BUTTON, DFCS_BUTTONRADIO | DFCS_CHECKED, 13, 13 },
        { DFC_BUTTON, DFCS_BUTTONRADIOMASK, 13, 13 },
        { DFC_BUTTON, DFCS_BUTTONRADIOIMAGE | DFCS_CHECKED, 13, 13 },
        { DFC_BUTTON, DFCS_BUTTONRADIO | DFCS_CHECKED | DFCS_FLAT, 13, 13 },
        { DFC_BUTTON, DFCS_BUTTONPUSH, 20, 14 },
        { DFC_BUTTON, DFCS_BUTTONPUSH | DFCS_PUSHED, 20, 14 },
        { DFC_CAPTION, DFCS_CAPTIONCLOSE, 16, 14 },
        { DFC_CAPTION, DFCS_CAPTIONCLOSE | DFCS_PUSHED, 16, 14 },
        { DFC_CAPTION, DFCS_CAPTIONCLOSE | DFCS_INACTIVE, 16, 14 },
        { DFC_CAPTION, DFCS_CAPTIONCLOSE | DFCS_FLAT, 16, 14 },
        { DFC_CAPTION, DFCS_CAPTIONMIN, 16, 14 },
        { DFC_CAPTION, DFCS_CAPTIONMAX, 16, 14 },
        { DFC_CAPTION, DFCS_CAPTIONRESTORE, 16, 14 },
        { DFC_CAPTION, DFCS_CAPTIONHELP, 16, 14 },
        { DFC_SCROLL, DFCS_SCROLLUP, 16, 16 },
        { DFC_SCROLL, DFCS_SCROLLDOWN | DFCS_PUSHED, 16, 16 },
        { DFC_SCROLL, DFCS_SCROLLLEFT | DFCS_INACTIVE, 16, 16 },
        { DFC_SCROLL, DFCS_SCROLLRIGHT | DFCS_FLAT, 16, 16 },
        { DFC_SCROLL, DFCS_SCROLLSIZEGRIP, 16, 16 },
        { DFC_MENU, DFCS_MENUCHECK, 16, 16 },
        { DFC_MENU, DFCS_MENUBULLET, 16, 16 },
        { DFC_MENU, DFCS_MENUARROW, 16, 16 },
    };
    // The grid is 8 columns by 5 rows of 22 x 18 cells. The 28 items fill rows 0 to 3, and row 4
    // is left for the two DrawEdge samples.
    Canvas c(8 * 22, 5 * 18);
    // A magenta fill makes any pixel a control leaves unpainted visible in the golden image.
    c.Pixels().Fill(0x00FF00FF);
    int i = 0;
    for (const Item& k : items) {
        // Item i sits in column i % 8 and row i / 8, one pixel in. For example, i = 10 starts at
        // (45, 19).
        RECT r { (i % 8) * 22 + 1, (i / 8) * 18 + 1, 0, 0 };
        r.right = r.left + k.w;
        r.bottom = r.top + k.h;
        EXPECT_TRUE(DrawFrameControl(c.dc, &r, k.type, k.state)) << i;
        ++i;
    }
    // Both samples are 20 x 16 in row 4, from y 73 to 89.
    RECT e1 { 1, 4 * 18 + 1, 21, 5 * 18 - 1 };
    DrawEdge(c.dc, &e1, EDGE_ETCHED, BF_RECT);
    RECT e2 { 23, 4 * 18 + 1, 43, 5 * 18 - 1 };
    DrawEdge(c.dc, &e2, EDGE_BUMP, BF_RECT | BF_MIDDLE);
    EXPECT_GOLDEN(c.Pixels(), "gdi/frame-controls");
}

TEST_F(Edges, RadioMaskAndImageCombineIntoATransparentButton)
{
    // The mask is black exactly where the image has colour; the image is black elsewhere.
    Canvas mask(12, 12), image(12, 12);
    RECT r { 0, 0, 12, 12 };
    DrawFrameControl(mask.dc, &r, DFC_BUTTON, DFCS_BUTTONRADIOMASK);
    DrawFrameControl(image.dc, &r, DFC_BUTTON, DFCS_BUTTONRADIOIMAGE);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x) {
            // At masks off the top byte, so a mask pixel counts as inside only when its colour
            // bits are black.
            const bool inside = mask.At(x, y) == 0;
            EXPECT_TRUE(inside || mask.At(x, y) == 0xFFFFFF);
            if (!inside) {
                EXPECT_EQ(image.At(x, y), 0u) << x << "," << y;
            }
        }
    // The corner lies outside the round button and the centre inside it, so the mask uses both of
    // its values.
    EXPECT_EQ(mask.At(0, 0), 0xFFFFFFu);
    EXPECT_EQ(mask.At(6, 6), 0u);
}

} // namespace
