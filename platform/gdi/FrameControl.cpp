/*
 * Draws the classic frame controls: check boxes, radio buttons, push-button faces, caption
 * buttons, scroll arrows, size grips and menu glyphs. DrawFrameControl finds the device context,
 * turns the rectangle into normalised surface coordinates and dispatches by control type. Painter
 * fills rectangles and single pixels in surface coordinates, and draws small character maps pixel
 * by pixel. Edge goes back to logical coordinates for DrawEdge and shrinks the rectangle by the
 * border it drew, so fills that follow the edges cover only the inside. Colours are read from the
 * system colours at each call.
 */
#include "platform/gdi/Edge.h"

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Raster.h"
#include "platform/gdi/Scan.h"
#include "platform/gdi/SysColor.h"
#include "platform/base/Kernel.h"

#include <algorithm>
#include <initializer_list>

namespace win {

namespace {

// Pure black and white, used where the output is a mask rather than themed colours.
constexpr COLORREF kBlack = 0x000000;
constexpr COLORREF kWhite = 0xFFFFFF;

COLORREF Sys(int index)
{
    return gdi::SysColorRef(index);
}

// Paints in surface coordinates on one DC.
class Painter {
public:
    // Holds a reference to the device context, so a Painter must not outlive it.
    Painter(gdi::DeviceContext& d)
        : d_(d)
        , canvas_(d)
    {
    }
    void Fill(const RECT& r, COLORREF c) { canvas_.Rect(r, gdi::SolidInk(d_, c)); }
    void Dot(int x, int y, COLORREF c) { canvas_.Dot(x, y, gdi::SolidInk(d_, c)); }
    // A character map: each character names a colour through colourOf (which answers
    // CLR_INVALID to leave the pixel alone).
    template<class F> void Map(int x, int y, std::initializer_list<const char*> rows, F&& colourOf)
    {
        // Row j, character i lands on (x + i, y + j). Rows may differ in length, since each stops
        // at its terminator.
        int j = 0;
        for (const char* row : rows) {
            for (int i = 0; row[i]; ++i) {
                const COLORREF c = colourOf(row[i]);
                if (c != CLR_INVALID)
                    Dot(x + i, y + j, c);
            }
            ++j;
        }
    }
    gdi::DeviceContext& Dc() { return d_; }

private:
    gdi::DeviceContext& d_;
    gdi::Canvas canvas_;
};

// Edges on a surface rectangle, through DrawEdge on logical coordinates.
void Edge(gdi::DeviceContext& d, RECT& surfaceRect, UINT edge, UINT flags)
{
    // Subtracting the surface offset undoes the logical-to-surface translation. BF_ADJUST makes
    // DrawEdge shrink r by the border, and adding the offset back hands the caller that inner
    // rectangle.
    const int dx = d.SurfaceDx(), dy = d.SurfaceDy();
    RECT r { surfaceRect.left - dx, surfaceRect.top - dy, surfaceRect.right - dx, surfaceRect.bottom - dy };
    DrawEdge(d.Handle(), &r, edge, flags | BF_ADJUST);
    surfaceRect = { r.left + dx, r.top + dy, r.right + dx, r.bottom + dy };
}

int Width(const RECT& r)
{
    return r.right - r.left;
}
int Height(const RECT& r)
{
    return r.bottom - r.top;
}

// The check mark (7 x 7).
void CheckMark(Painter& p, int x, int y, COLORREF c)
{
    p.Map(x, y, { "......#", ".....##", "#...###", "##.###.", "#####..", ".###...", "..#...." },
        [c](char ch) { return ch == '#' ? c : CLR_INVALID; });
}

void CheckBox(Painter& p, RECT r, UINT state)
{
    // A square of side min(width, height), centred. For a 20 x 13 rectangle, s is 13 and the box
    // starts 3 pixels in from the left. An empty rectangle draws nothing.
    const int s = std::min(Width(r), Height(r));
    if (s <= 0)
        return;
    RECT box { r.left + (Width(r) - s) / 2, r.top + (Height(r) - s) / 2, 0, 0 };
    box.right = box.left + s;
    box.bottom = box.top + s;
    if (state & DFCS_MONO) {
        Edge(p.Dc(), box, BDR_SUNKENOUTER, BF_RECT | BF_MONO);
    } else if (state & DFCS_FLAT) {
        Edge(p.Dc(), box, BDR_SUNKENOUTER, BF_RECT | BF_FLAT);
    } else {
        Edge(p.Dc(), box, EDGE_SUNKEN, BF_RECT);
    }
    const bool dim = state & (DFCS_PUSHED | DFCS_INACTIVE);
    // The fill follows Edge, so it covers only the box's inside; pushed or inactive boxes take the
    // button-face colour.
    p.Fill(box, Sys(dim ? COLOR_BTNFACE : COLOR_WINDOW));
    if (state & DFCS_CHECKED) {
        const bool grey = (state & DFCS_INACTIVE) || (state & DFCS_BUTTON3STATE);
        // The 7 x 7 mark is centred in the inside left by the edge; for a 9-pixel inside the
        // offset is 1.
        CheckMark(p, box.left + (Width(box) - 7) / 2, box.top + (Height(box) - 7) / 2,
            Sys(grey ? COLOR_BTNSHADOW : COLOR_WINDOWTEXT));
    }
}

// The 12 x 12 radio button: s/h the outer ring's dark and light halves, d/l the inner ring's,
// w the inside.
constexpr std::initializer_list<const char*> kRadio = {
    "....ssss....",
    "..ssddddss..",
    ".sddwwwwddh.",
    ".sdwwwwwwlh.",
    "sdwwwwwwwwlh",
    "sdwwwwwwwwlh",
    "sdwwwwwwwwlh",
    "sdwwwwwwwwlh",
    ".sdwwwwwwlh.",
    ".hllwwwwllh.",
    "..hhllllhh..",
    "....hhhh....",
};

void Radio(Painter& p, RECT r, UINT state)
{
    // The button is always 12 x 12, centred whatever the rectangle's size; a 16 x 16 rectangle
    // gives an offset of 2 on each axis.
    const int x = r.left + (Width(r) - 12) / 2, y = r.top + (Height(r) - 12) / 2;
    const UINT kind = state & 0xFF;
    if (kind & DFCS_BUTTONRADIOMASK) {
        // The mask: the button's pixels black, the rest white.
        p.Map(x, y, kRadio, [](char ch) { return ch == '.' ? kWhite : kBlack; });
        return;
    }
    const bool image = kind & DFCS_BUTTONRADIOIMAGE;
    const bool dim = state & (DFCS_PUSHED | DFCS_INACTIVE);
    const COLORREF inside = Sys(dim ? COLOR_BTNFACE : COLOR_WINDOW);
    const bool mono = state & DFCS_MONO, flat = state & DFCS_FLAT;
    p.Map(x, y, kRadio, [&](char ch) -> COLORREF {
        switch (ch) {
        case '.':
            return image ? kBlack : CLR_INVALID; // the image is drawn on black, to be ORed over its mask
        case 's':
            return mono ? Sys(COLOR_WINDOWFRAME) : Sys(COLOR_BTNSHADOW);
        case 'h':
            return mono ? Sys(COLOR_WINDOWFRAME) : flat ? Sys(COLOR_BTNSHADOW) : Sys(COLOR_BTNHIGHLIGHT);
        case 'd':
            // Mono and flat buttons paint the inner ring in the inside colour, leaving one visible
            // ring.
            return (mono || flat) ? inside : Sys(COLOR_3DDKSHADOW);
        case 'l':
            return (mono || flat) ? inside : Sys(COLOR_3DLIGHT);
        default:
            return inside;
        }
    });
    if (state & DFCS_CHECKED) {
        const COLORREF dot = Sys((state & DFCS_INACTIVE) ? COLOR_BTNSHADOW : COLOR_WINDOWTEXT);
        // The 4 x 4 dot at offset 4 sits in the middle of the 12-pixel button, with 4 pixels on
        // each side.
        p.Map(x + 4, y + 4, { ".##.", "####", "####", ".##." },
            [dot](char ch) { return ch == '#' ? dot : CLR_INVALID; });
    }
}

// A push-button face; answers the inside left for the glyph and whether it is pressed.
RECT ButtonFace(Painter& p, RECT r, UINT state)
{
    // Edge shrinks r, so the fill and the returned rectangle are the inside of the border. With
    // DFCS_TRANSPARENT the inside is left as it is.
    gdi::DeviceContext& d = p.Dc();
    const bool down = state & (DFCS_PUSHED | DFCS_CHECKED);
    if (state & DFCS_MONO) {
        Edge(d, r, BDR_RAISEDOUTER, BF_RECT | BF_MONO);
    } else if (state & DFCS_FLAT) {
        Edge(d, r, down ? BDR_SUNKENOUTER : BDR_RAISEDINNER, BF_RECT | (down ? BF_FLAT : 0));
    } else if (down) {
        Edge(d, r, EDGE_SUNKEN, BF_RECT);
    } else {
        Edge(d, r, EDGE_RAISED, BF_RECT | BF_SOFT);
    }
    if (!(state & DFCS_TRANSPARENT))
        p.Fill(r, Sys((state & DFCS_MONO) ? COLOR_WINDOW : COLOR_BTNFACE));
    return r;
}

// Draws a glyph through draw(x0, y0, colour), embossed when inactive, shifted when pressed.
template<class Draw> void Glyph(UINT state, Draw&& draw)
{
    // An inactive glyph is drawn twice: in the highlight colour one pixel down and right, then in
    // the shadow colour on top. The shadow must come second to give the etched look. Pressing
    // moves both by one pixel.
    const int shift = (state & DFCS_PUSHED) ? 1 : 0;
    if (state & DFCS_INACTIVE) {
        draw(shift + 1, shift + 1, Sys(COLOR_BTNHIGHLIGHT));
        draw(shift, shift, Sys(COLOR_BTNSHADOW));
    } else {
        draw(shift, shift, Sys(COLOR_BTNTEXT));
    }
}

void CaptionButton(Painter& p, RECT r, UINT state)
{
    const RECT inside = ButtonFace(p, r, state);
    // Half the smaller side, kept between 3 and 64; an 18 x 14 rectangle gives 7. The glyph is
    // centred on the outer rectangle.
    const int g = std::clamp(std::min(Width(r), Height(r)) / 2, 3, 64); // glyph height
    const int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
    const UINT kind = state & 0xFF;
    (void)inside;
    Glyph(state, [&](int sx, int sy, COLORREF c) {
        const int x0 = cx - (g + 1) / 2 + sx, y0 = cy - g / 2 + sy;
        switch (kind) {
        case DFCS_CAPTIONCLOSE:
            // Two diagonals drawn row by row, each 2 pixels wide, one falling and one rising
            // across the g x g square.
            for (int i = 0; i < g; ++i) {
                const int a = x0 + i, b = x0 + g - 1 - i;
                p.Fill({ a, y0 + i, a + 2, y0 + i + 1 }, c);
                p.Fill({ b, y0 + i, b + 2, y0 + i + 1 }, c);
            }
            break;
        case DFCS_CAPTIONMIN:
            // A 2-pixel bar along the bottom of the square, g - 1 wide.
            p.Fill({ x0, y0 + g - 2, x0 + g - 1, y0 + g }, c);
            break;
        case DFCS_CAPTIONMAX:
            // A g + 1 wide box with a 2-pixel top edge and 1-pixel sides and bottom.
            p.Fill({ x0, y0, x0 + g + 1, y0 + 2 }, c);
            p.Fill({ x0, y0 + g - 1, x0 + g + 1, y0 + g }, c);
            p.Fill({ x0, y0, x0 + 1, y0 + g }, c);
            p.Fill({ x0 + g, y0, x0 + g + 1, y0 + g }, c);
            break;
        case DFCS_CAPTIONRESTORE: {
            // The back box is drawn 2 pixels right of the front one, then the front box's area is
            // filled with the button face to hide the lines behind it, then the front box.
            // Changing that order shows the back box through the front.
            const int s = std::max(3, g - 2);
            auto box = [&](int bx, int by) {
                p.Fill({ bx, by, bx + s + 1, by + 2 }, c);
                p.Fill({ bx, by + s - 1, bx + s + 1, by + s }, c);
                p.Fill({ bx, by, bx + 1, by + s }, c);
                p.Fill({ bx + s, by, bx + s + 1, by + s }, c);
            };
            box(x0 + 2, y0);
            p.Fill({ x0, y0 + 2, x0 + s + 1, y0 + s + 2 }, Sys(COLOR_BTNFACE));
            box(x0, y0 + 2);
            break;
        }
        case DFCS_CAPTIONHELP:
            // The 6 x 8 map is centred in the g square; for g = 10 the offsets are 2 and 1.
            p.Map(x0 + (g - 6) / 2, y0 + (g - 8) / 2,
                { ".####.", "##..##", "....##", "...##.", "..##..", "..##..", "......", "..##.." },
                [c](char ch) { return ch == '#' ? c : CLR_INVALID; });
            break;
        default:
            break;
        }
    });
}

// A filled triangle pointing in the given direction, centred in r.
void Arrow(Painter& p, const RECT& r, UINT direction, int sx, int sy, COLORREF c)
{
    const int s = std::min(Width(r), Height(r));
    // The depth is a quarter of the smaller side, kept between 1 and 64. For s = 15, h is 4: an up
    // arrow spans rows cy - 2 to cy + 1 with widths 1, 3, 5 and 7. Down and combo-box arrows
    // mirror this, with the apex on the bottom row. An unknown direction draws nothing.
    const int h = std::clamp((s + 1) / 4, 1, 64); // the arrow's depth
    const int cx = (r.left + r.right) / 2 + sx, cy = (r.top + r.bottom) / 2 + sy;
    for (int i = 0; i < h; ++i) {
        const int half = i; // row i of the triangle spans 2i + 1 pixels
        switch (direction) {
        case DFCS_SCROLLUP:
            p.Fill({ cx - half, cy - h / 2 + i, cx + half + 1, cy - h / 2 + i + 1 }, c);
            break;
        case DFCS_SCROLLDOWN:
        case DFCS_SCROLLCOMBOBOX:
            p.Fill({ cx - half, cy + (h - 1) / 2 - i, cx + half + 1, cy + (h - 1) / 2 - i + 1 }, c);
            break;
        case DFCS_SCROLLLEFT:
            p.Fill({ cx - h / 2 + i, cy - half, cx - h / 2 + i + 1, cy + half + 1 }, c);
            break;
        case DFCS_SCROLLRIGHT:
            p.Fill({ cx + (h - 1) / 2 - i, cy - half, cx + (h - 1) / 2 - i + 1, cy + half + 1 }, c);
            break;
        default:
            break;
        }
    }
}

void SizeGrip(Painter& p, const RECT& r, UINT state)
{
    if (!(state & DFCS_TRANSPARENT))
        p.Fill(r, Sys(COLOR_BTNFACE));
    // The ridges scale with the rectangle, up to 256 pixels of corner.
    const int s = std::min({ Width(r), Height(r), 256 });
    // Diagonal ridges from the bottom-right corner: a light line and two dark ones, then a gap.
    for (int k = 1; k < s; ++k) {
        COLORREF c;
        // Ridge k is k dots from (right - k, bottom - 1) up to (right - 1, bottom - k). It repeats
        // every 4: k = 2 light, k = 3 and 4 dark, k = 5 skipped.
        switch (k % 4) {
        case 1:
            continue;
        case 2:
            c = Sys(COLOR_BTNHIGHLIGHT);
            break;
        default:
            c = Sys(COLOR_BTNSHADOW);
            break;
        }
        for (int j = 0; j < k; ++j)
            p.Dot(r.right - k + j, r.bottom - 1 - j, c);
    }
}

void ScrollControl(Painter& p, RECT r, UINT state)
{
    const UINT kind = state & 0xFF;
    // Both size-grip kinds draw the same bottom-right grip.
    if (kind == DFCS_SCROLLSIZEGRIP || kind == DFCS_SCROLLSIZEGRIPRIGHT) {
        SizeGrip(p, r, state);
        return;
    }
    RECT face = r;
    if (state & DFCS_PUSHED) {
        // A pressed scroll arrow is flat, its glyph moved by a pixel.
        Edge(p.Dc(), face, BDR_SUNKENOUTER, BF_RECT | BF_FLAT);
        p.Fill(face, Sys(COLOR_BTNFACE));
    } else {
        ButtonFace(p, r, state);
    }
    // The arrow is centred on the whole rectangle, not on the inside left by the border, and the
    // kind doubles as its direction.
    Glyph(state, [&](int sx, int sy, COLORREF c) { Arrow(p, r, kind, sx, sy, c); });
}

void MenuGlyph(Painter& p, RECT r, UINT state)
{
    // Menu glyphs are masks: black on white, for the caller to combine.
    p.Fill(r, kWhite);
    const int s = std::min(Width(r), Height(r));
    switch (state & 0xFF) {
    case DFCS_MENUCHECK:
        CheckMark(p, r.left + (Width(r) - 7) / 2, r.top + (Height(r) - 7) / 2, kBlack);
        break;
    case DFCS_MENUBULLET: {
        // The disc is a third of the smaller side, kept between 2 and 64, and centred; 15 gives 5.
        // It is filled one scanline span at a time.
        const int d = std::clamp(s / 3, 2, 64);
        const int x = r.left + (Width(r) - d) / 2, y = r.top + (Height(r) - d) / 2;
        const gdi::RowShape disc = gdi::EllipseShape({ x, y, x + d, y + d });
        gdi::ScanShape(disc, [&](int yy, int x0, int x1) { p.Fill({ x0, yy, x1, yy + 1 }, kBlack); });
        break;
    }
    case DFCS_MENUARROW:
        // DFCS_MENUARROW draws a right-pointing arrow and DFCS_MENUARROWRIGHT a left-pointing one.
        Arrow(p, r, DFCS_SCROLLRIGHT, 0, 0, kBlack);
        break;
    case DFCS_MENUARROWRIGHT:
        Arrow(p, r, DFCS_SCROLLLEFT, 0, 0, kBlack);
        break;
    default:
        break;
    }
}

} // namespace

BOOL DrawFrameControl(HDC dc, RECT* rect, UINT type, UINT state)
{
    // An unknown DC or a null rectangle fails with ERROR_INVALID_PARAMETER before anything is
    // drawn.
    gdi::DeviceContext* d = gdi::DeviceContext::Find(dc);
    if (!d || !rect) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // Normalising means a rectangle given with its corners swapped draws the same as the ordered
    // one.
    const RECT r = gdi::NormalizedRect(d->LogicalToSurface(*rect));
    Painter p(*d);
    switch (type) {
    case DFC_BUTTON: {
        const UINT kind = state & 0xFF;
        // The kind is tested bit by bit: push buttons first, then any radio flavour; everything
        // else, including unknown kinds, draws a check box.
        if (kind & DFCS_BUTTONPUSH) {
            ButtonFace(p, r, state);
            // Only here is the caller's rectangle written back: the logical rectangle shrinks by 2
            // on each side. Every other path leaves it unchanged.
            if (state & DFCS_ADJUSTRECT)
                *rect = { rect->left + 2, rect->top + 2, rect->right - 2, rect->bottom - 2 };
        } else if (kind & (DFCS_BUTTONRADIO | DFCS_BUTTONRADIOIMAGE | DFCS_BUTTONRADIOMASK)) {
            Radio(p, r, state);
        } else {
            CheckBox(p, r, state);
        }
        return TRUE;
    }
    case DFC_CAPTION:
        CaptionButton(p, r, state);
        return TRUE;
    case DFC_SCROLL:
        ScrollControl(p, r, state);
        return TRUE;
    case DFC_MENU:
    case DFC_POPUPMENU:
        MenuGlyph(p, r, state);
        return TRUE;
    default:
        // Unknown control types fail without drawing.
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
}

} // namespace win
