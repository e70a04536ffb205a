/*
 * Draws the title bar, progress, track bar, scroll bar, tab and side channel pictures for one
 * palette. Each function builds a Picture, fills shapes in order so that later fills cover earlier
 * ones, and calls Finish with a keyed flag and a backdrop colour. The title buttons reuse the
 * title bar's paint, shifted to the row where the style's built-in theme places them, so opaque
 * buttons blend into the bar.
 */
#include "skin/SUIPicturesDraw.h"
#include "skin/SUIThemes.h"

#include <cstring>
#include <utility>

namespace skin::pictures {

using namespace art;

namespace {

// MacOS is recognised by its prefix text, so the prefix also serves as the style's identity.
bool IsMac(const Palette& p)
{
    return std::strcmp(p.prefix, "MACOS") == 0;
}

// The title bar's paint over its height.
Paint TitlePaint(const Palette& p, float h)
{
    // Glass styles split the bar at 45% of its height; for h = 29 that is y = 13.05. The upper
    // band runs between lighter tones and the lower band below it.
    if (p.glass)
        return Glass(0, h * 0.45f, h, Lighter(p.title0, 0.35f), p.title0, p.title1, Lighter(p.title1, 0.15f));
    return VGrad(0, h, p.title0, p.title1);
}

// TitleButtons takes the glyph as i / 3, so the strip's cell order follows this enum's order,
// three states per glyph.
enum Glyph { ControlBox, Help, Maximise, Restore, Minimise, Close };

// Coordinates are in a 21 x 21 cell whose centre is 10.5.
Shape GlyphShape(Glyph g)
{
    switch (g) {
    case ControlBox:
        // The window menu: a small window with a bar under its title.
        return Union(Minus(Circle(10.5f, 10.5f, 5), Circle(10.5f, 10.5f, 3.4f)), Circle(10.5f, 10.5f, 1.6f));
    case Help: {
        Shape s = Line(7.5f, 8, 8.8f, 6.3f, 2);
        s = Union(s, Line(8.8f, 6.3f, 12.2f, 6.3f, 2));
        s = Union(s, Line(12.2f, 6.3f, 13.5f, 8, 2));
        s = Union(s, Line(13.5f, 8, 13.3f, 9.3f, 2));
        s = Union(s, Line(13.3f, 9.3f, 10.5f, 11.2f, 2));
        s = Union(s, Line(10.5f, 11.2f, 10.5f, 12.6f, 2));
        return Union(s, Circle(10.5f, 15.2f, 1.2f));
    }
    case Maximise:
        return Minus(Rect(6, 6, 15, 15), Rect(7.5f, 9, 13.5f, 13.5f));
    case Restore:
        return Union(Minus(Rect(6, 9, 13, 15), Rect(7.5f, 11.5f, 11.5f, 13.5f)),
            Minus(Rect(9, 5, 16, 11), Union(Rect(10.5f, 7.5f, 14.5f, 9.5f), Rect(6, 9, 13, 15))));
    case Minimise:
        return Rect(6, 12.5f, 13, 15);
    case Close:
        return Union(Line(7, 7, 14, 14, 2.2f), Line(14, 7, 7, 14, 2.2f));
    }
    // A value outside the enum gives an empty rectangle, which draws nothing.
    return Rect(0, 0, 0, 0);
}

} // namespace

// Where the style's title bar places its buttons (the styles' table says), so that opaque
// buttons can carry the bar's own gradient behind them.
int TitleButtonTop(const Palette& p)
{
    // Maps the prefix to its built-in style to read that style's button top. A palette with an
    // unknown prefix gets 0.
    const std::pair<const char*, TsuiUIStyle> styles[] = { { "MACOS", MacOS }, { "WINXP", WinXP },
        { "DEEPBLUE", DeepBlue }, { "PROTEIN", Protein }, { "BLUEGLASS", BlueGlass } };
    for (const auto& [prefix, style] : styles)
        if (std::strcmp(p.prefix, prefix) == 0)
            return GetInsideThemeInt(style, SUI_THEME_TITLEBAR_BUTTON_TOP_INT);
    return 0;
}

gdi::Surface TitleButtons(const Palette& p)
{
    constexpr int s = 21;
    // 6 glyphs x 3 states = 18 cells of 21, so the strip is 378 x 21.
    Picture pic(s * 18, s);
    const bool mac = IsMac(p);
    const float top = float(TitleButtonTop(p));
    // Painted for a 29-high bar, the height TitlePiece is given, so sampling at y + top matches
    // the bar behind the button. With top = 4, row 0 of a button shows bar row 4.
    const Paint bar = TitlePaint(p, 29);
    for (int i = 0; i < 18; ++i) {
        // For example, i = 14 gives glyph 4 (Minimise) and state 2 (pressed).
        const auto glyph = static_cast<Glyph>(i / 3);
        const int state = i % 3; // normal, hot, pressed
        pic.SetOrigin(i * s, 0, s, s);
        // Keyed styles leave the cell unpainted so that Finish can key it out.
        if (!p.keyedTitleButton)
            pic.Fill(Rect(0, 0, s, s), [&](float x, float y) { return bar(x, y + top); });
        if (mac) {
            // Round lights: close red, minimise amber, maximise and restore green, others grey.
            Rgb c = Hex(0xB9B9B9);
            if (glyph == Close)
                c = Hex(0xF2574F);
            else if (glyph == Minimise)
                c = Hex(0xF5B52E);
            else if (glyph == Maximise || glyph == Restore)
                c = Hex(0x3BBE4A);
            if (state == 2)
                c = Darker(c, 0.2f);
            pic.Fill(Circle(10.5f, 10.5f, 7), Darker(c, 0.3f));
            pic.Fill(Circle(10.5f, 10.5f, 6),
                Glass(4, 10, 17, Lighter(c, 0.55f), c, Darker(c, 0.05f), Lighter(c, 0.4f)));
            if (state > 0) {
                // The sign shows under the mouse only.
                pic.SetOrigin(i * s + 1, 1, s - 1, s - 1);
                pic.Fill(GlyphShape(glyph), Darker(c, 0.55f), 0.8f);
            }
            // Mac buttons skip the square face drawn below.
            continue;
        }
        // Close takes its own red face in place of the palette's title button colour.
        Rgb face = glyph == Close ? Hex(0xD9472B) : p.titleButton;
        if (state == 1)
            face = Lighter(face, 0.18f);
        else if (state == 2)
            face = Darker(face, 0.2f);
        pic.Fill(RoundRect(1, 1, 20, 20, 3), Lighter(p.titleButton, 0.75f));
        pic.Fill(RoundRect(2, 2, 19, 19, 2.2f),
            Glass(2, 9, 19, Lighter(face, state == 2 ? 0.1f : 0.45f), face, Darker(face, 0.08f),
                Lighter(face, 0.2f)));
        pic.Fill(GlyphShape(glyph), kWhite);
    }
    // See-through styles leave out the key around the buttons; the others lay them on the bar.
    const bool keyed = p.keyedTitleButton;
    // Finish's second argument is the backdrop colour, a mix of the two title colours.
    return pic.Finish(keyed, Mix(p.title0, p.title1, 0.4f));
}

gdi::Surface TitlePiece(const Palette& p, int w, int h, int side)
{
    Picture pic(w, h);
    const float fw = float(w), fh = float(h);
    pic.Fill(Rect(0, 0, fw, fh), TitlePaint(p, fh));
    // A light line along the top and a darker one along the bottom, the frame at the ends.
    pic.Fill(Rect(0, 0, fw, 1), kWhite, 0.45f);
    pic.Fill(Rect(0, fh - 1, fw, fh), Darker(p.title1, 0.3f));
    // A side of -1 frames the left edge and +1 the right. The client piece (0) repeats between the
    // ends, so it has neither.
    if (side < 0)
        pic.Fill(Rect(0, 0, 1, fh), Darker(p.title1, 0.35f));
    if (side > 0)
        pic.Fill(Rect(fw - 1, 0, fw, fh), Darker(p.title1, 0.35f));
    return pic.Finish(false, p.title1);
}

gdi::Surface ProgressTile(const Palette& p)
{
    Picture pic(6, 10);
    const Rgb c = p.accent;
    // The progress bar stretches it over the filled part, so it has no gap of its own.
    pic.Fill(Rect(0, 0, 6, 10), Glass(0, 4, 10, Lighter(c, 0.55f), Lighter(c, 0.15f), c, Lighter(c, 0.25f)));
    return pic.Finish(false, p.background);
}

gdi::Surface TrackBar(const Palette& p)
{
    Picture pic(45, 8);
    // The rail is a border-coloured rounded rectangle with a gradient one pixel inside it.
    pic.Fill(RoundRect(0, 1, 45, 7, 3), p.border);
    pic.Fill(RoundRect(1, 2, 44, 6, 2), VGrad(2, 6, Darker(p.face1, 0.15f), kWhite));
    return pic.Finish(true, p.background);
}

gdi::Surface TrackSlider(const Palette& p, bool vertical)
{
    // The horizontal slider is 11 x 21 with its point downward; the vertical one is 22 x 11 with
    // its point to the right. The tips at 20.8 and 21.8 stay inside the picture.
    const int w = vertical ? 22 : 11, h = vertical ? 11 : 21;
    Picture pic(w, h);
    Shape outer, inner;
    if (!vertical) {
        outer = Union(RoundRect(0, 0, 11, 15, 2), Triangle(0, 14, 11, 14, 5.5f, 20.8f));
        inner = Union(RoundRect(1, 1, 10, 14.5f, 1.2f), Triangle(1, 14, 10, 14, 5.5f, 19.3f));
    } else {
        outer = Union(RoundRect(0, 0, 15, 11, 2), Triangle(14, 0, 14, 11, 21.8f, 5.5f));
        inner = Union(RoundRect(1, 1, 14.5f, 10, 1.2f), Triangle(14, 1, 14, 10, 20.3f, 5.5f));
    }
    pic.Fill(outer, p.border);
    pic.Fill(inner, VGrad(0, float(h), Lighter(p.face0, 0.7f), p.face1));
    return pic.Finish(true, p.background);
}

gdi::Surface ScrollBarButtons(const Palette& p)
{
    constexpr int w = 16, h = 17;
    // Cells 0 to 2 are up arrows (normal, hot, pressed) and cells 3 to 5 are down arrows.
    Picture pic(w * 6, h);
    for (int i = 0; i < 6; ++i) {
        const bool down = i >= 3;
        const int state = i % 3;
        pic.SetOrigin(i * w, 0, w, h);
        const Rgb a = state == 1 ? p.hot0 : state == 2 ? p.down0 : p.face0;
        const Rgb b = state == 1 ? p.hot1 : state == 2 ? p.down1 : p.face1;
        // Hot cells take their frame line from the glow colour instead of the border.
        pic.Fill(RoundRect(0, 0, w, h, 2.5f), state == 1 ? Darker(p.glow, 0.2f) : p.border);
        pic.Fill(RoundRect(1, 1, w - 1, h - 1, 1.5f), VGrad(1, h - 1, Lighter(a, 0.6f), b));
        // The centre of a 16 x 17 cell.
        const float cx = 8, cy = 8.5f;
        const Rgb ink = Darker(p.border, 0.2f);
        if (down)
            pic.Fill(Triangle(cx - 4, cy - 2, cx + 4, cy - 2, cx, cy + 2.5f), ink);
        else
            pic.Fill(Triangle(cx - 4, cy + 2, cx + 4, cy + 2, cx, cy - 2.5f), ink);
    }
    return pic.Finish(false, p.background);
}

gdi::Surface ScrollThumb(const Palette& p)
{
    // One thumb 21 wide, cut by the control into head, middle and tail.
    Picture pic(21, 16);
    pic.Fill(RoundRect(0, 1, 21, 15, 4), p.border);
    pic.Fill(RoundRect(1, 2, 20, 14, 3),
        Glass(2, 8, 14, Lighter(p.face0, 0.6f), p.face0, p.face1, Lighter(p.face1, 0.3f)));
    return pic.Finish(true, p.background);
}

gdi::Surface Tab(const Palette& p)
{
    Picture pic(18, 18);
    // The rectangle is 22 high in an 18-high picture, so its lower rounded corners fall outside
    // and the tab's bottom edge comes out square.
    pic.Fill(RoundRect(0, 0, 18, 22, 3.5f), p.border);
    pic.Fill(RoundRect(1, 1, 17, 22, 2.5f), VGrad(1, 18, kWhite, Mix(p.face1, kWhite, 0.4f)));
    // An accent strip two pixels deep across the tab's top.
    pic.Fill(Rect(3, 1, 15, 3), p.accent, 0.85f);
    return pic.Finish(true, p.background);
}

gdi::Surface TabLine(const Palette& p)
{
    Picture pic(8, 1);
    pic.Fill(Rect(0, 0, 8, 1), p.border);
    return pic.Finish(false, p.background);
}

gdi::Surface SideChannelHandle(const Palette& p)
{
    Picture pic(8, 86);
    pic.Fill(RoundRect(0, 0, 8, 86, 3), p.border);
    pic.Fill(RoundRect(1, 1, 7, 85, 2),
        [&](float x, float) { return Mix(Lighter(p.face0, 0.6f), p.face1, x / 8); });
    // Five grip marks at y = 33, 38, 43, 48 and 53. Each is a dark 2 x 2 square with a white one
    // offset a pixel down and right.
    for (int i = 0; i < 5; ++i) {
        const float y = 33 + i * 5.0f;
        pic.Fill(Rect(3, y, 5, y + 2), Darker(p.border, 0.1f));
        pic.Fill(Rect(4, y + 1, 6, y + 3), kWhite, 0.8f);
    }
    return pic.Finish(false, p.background);
}

gdi::Surface SideChannelBar(const Palette& p)
{
    Picture pic(1, 21);
    // Under a dark caption text the bar is light, under a white one it is the title's colour.
    const bool lightBar = IsMac(p) || std::strcmp(p.prefix, "WINXP") == 0;
    if (lightBar)
        pic.Fill(Rect(0, 0, 1, 21), VGrad(0, 21, kWhite, Mix(p.face1, p.accent, 0.15f)));
    else
        pic.Fill(Rect(0, 0, 1, 21), TitlePaint(p, 21));
    return pic.Finish(false, p.background);
}

} // namespace skin::pictures
