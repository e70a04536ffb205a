/*
 * Draws the button, check box, radio button, combo, panel and scroll button strips. Face paints a
 * framed, shaded button in one of three states and is shared by the button strips and the enabled
 * combo button. Strips set each cell's origin with SetOrigin before filling, so shapes are written
 * in cell coordinates. Disabled cells use the fixed grey colours below whatever the palette.
 */
#include "skin/SUIPicturesDraw.h"

#include <algorithm>

namespace skin::pictures {

using namespace art;

namespace {

// Shared by the check box, radio button, combo and scroll button pictures, whatever the palette.
const Rgb kDisabledBorder = Hex(0xB4B2AA);
const Rgb kDisabledFace = Hex(0xF2F1EC);
const Rgb kDisabledMark = Hex(0xA3A29C);

// The order matches the three cells of ButtonStrip.
enum class State { Normal, Hot, Down };

// A rounded button face in a frame of w x h at the picture's origin: frame line, face, a light
// line under the top edge and a soft shade above the bottom one; hot frames get a coloured ring
// inside the line, pressed ones a darker face lit from below.
void Face(Picture& pic, const Palette& p, float w, float h, State state, float radius)
{
    const float r = radius;
    pic.Fill(RoundRect(0, 0, w, h, r), p.border);
    Rgb t0 = p.face0, t1 = p.face1, b0 = p.face0, b1 = p.face1;
    if (p.glass) {
        // Glass: a light upper half over a deeper lower half that brightens towards the edge.
        switch (state) {
        case State::Normal:
            t0 = Lighter(p.face0, 0.5f), t1 = p.face0, b0 = p.face1, b1 = Lighter(p.face1, 0.45f);
            break;
        case State::Hot:
            t0 = Lighter(p.hot0, 0.6f), t1 = p.hot0, b0 = p.hot1, b1 = Lighter(p.hot1, 0.5f);
            break;
        case State::Down:
            t0 = p.down0, t1 = Darker(p.down0, 0.04f), b0 = p.down1, b1 = Lighter(p.down1, 0.35f);
            break;
        }
        // Glass faces split at 48% of the height; for h = 21 that is y = 10.08.
        pic.Fill(RoundRect(1, 1, w - 1, h - 1, r - 1), Glass(1, h * 0.48f, h - 1, t0, t1, b0, b1));
    } else {
        const Rgb a = state == State::Hot ? p.hot0 : state == State::Down ? p.down0 : p.face0;
        const Rgb b = state == State::Hot ? p.hot1 : state == State::Down ? p.down1 : p.face1;
        // Non-glass faces split at half height and blend the state's two colours in the lower
        // band.
        pic.Fill(RoundRect(1, 1, w - 1, h - 1, r - 1),
            Glass(1, h * 0.5f, h - 1, Lighter(a, 0.6f), a, Mix(a, b, 0.4f), b));
    }
    if (state == State::Hot) {
        // The ring lies between insets 1 and 3. The inner radius is kept at 1 or more, so radius 2
        // gives an inner radius of 1, not 0.
        pic.Fill(
            Minus(RoundRect(1, 1, w - 1, h - 1, r - 1), RoundRect(3, 3, w - 3, h - 3, std::max(r - 2, 1.0f))),
            p.glow, 0.8f);
    }
    if (state == State::Down) {
        // Pressed in: a shadow along the top inside edge.
        pic.Fill(Rect(r, 1, w - r, 2), Darker(p.down0, 0.25f), 0.6f);
    } else {
        pic.Fill(Rect(r, 1, w - r, 2), kWhite, 0.75f);
        // A shade over the rows h - 3 to h - 1 above the bottom frame.
        pic.Fill(Rect(r, h - 3, w - r, h - 1), Darker(p.face1, 0.12f), 0.35f);
    }
}

Shape CheckMark(float w, float h)
{
    // The mark's points scale with the box. For w = h = 15 they are (3.6, 7.5), (6.45, 10.65) and
    // (11.55, 4.05), with a stroke of 2.55.
    const float ax = w * 0.24f, ay = h * 0.5f, bx = w * 0.43f, by = h * 0.71f, cx = w * 0.77f, cy = h * 0.27f;
    return Union(Line(ax, ay, bx, by, w * 0.17f), Line(bx, by, cx, cy, w * 0.17f));
}

} // namespace

gdi::Surface ButtonStrip(const Palette& p)
{
    // Three frames side by side; DeepBlue's 74 x 21 gives a 222 x 21 strip.
    const int w = p.buttonW, h = p.buttonH;
    Picture pic(w * 3, h);
    const State states[3] = { State::Normal, State::Hot, State::Down };
    for (int i = 0; i < 3; ++i) {
        pic.SetOrigin(i * w, 0, w, h);
        Face(pic, p, float(w), float(h), states[i], p.radius);
    }
    return pic.Finish(p.keyedButton, p.background);
}

gdi::Surface CheckStrip(const Palette& p, int w, int h)
{
    Picture pic(w * 4, h);
    for (int i = 0; i < 4; ++i) {
        // Cells: 0 checked, 1 unchecked, 2 checked and disabled, 3 unchecked and disabled.
        const bool checked = i % 2 == 0, disabled = i >= 2;
        pic.SetOrigin(i * w, 0, w, h);
        // A box of w x w centred in a taller frame.
        const float top = float(h - w) / 2;
        pic.Fill(RoundRect(0, top, float(w), top + w, 1.6f), disabled ? kDisabledBorder : p.border);
        pic.Fill(RoundRect(1, top + 1, float(w - 1), top + w - 1, 1.0f),
            disabled ? Solid(kDisabledFace)
                     : VGrad(top + 1, top + w - 1, Mix(p.face1, kWhite, 0.35f), kWhite));
        if (checked) {
            // The origin moves to the box's top so the mark is drawn in a w x w square. int()
            // truncates, so a top of 0.5 becomes 0.
            pic.SetOrigin(i * w, int(top), w, h - int(top));
            pic.Fill(CheckMark(float(w), float(w)), disabled ? kDisabledMark : p.accent);
        }
    }
    return pic.Finish(false, kWhite);
}

gdi::Surface RadioStrip(const Palette& p, int w, int h)
{
    Picture pic(w * 4, h);
    for (int i = 0; i < 4; ++i) {
        const bool checked = i % 2 == 0, disabled = i >= 2;
        pic.SetOrigin(i * w, 0, w, h);
        // The diameter is the smaller side; MacOS's 16 x 17 gives d = 16, cx = 8, cy = 8.5.
        const float d = float(std::min(w, h)), cx = float(w) / 2, cy = float(h) / 2;
        pic.Fill(Circle(cx, cy, d / 2), disabled ? kDisabledBorder : p.border);
        pic.Fill(Circle(cx, cy, d / 2 - 1),
            disabled ? Solid(kDisabledFace)
                     : VGrad(cy - d / 2, cy + d / 2, Mix(p.face1, kWhite, 0.35f), kWhite));
        if (checked) {
            const Rgb dot = disabled ? kDisabledMark : p.accent;
            // The dot's radius is 0.22 of the diameter, 3.52 for d = 16.
            pic.Fill(
                Circle(cx, cy, d * 0.22f), VGrad(cy - d * 0.22f, cy + d * 0.22f, Lighter(dot, 0.35f), dot));
        }
    }
    // The top-left pixel is the key: the corners outside the circle show what is behind.
    return pic.Finish(true, p.background);
}

gdi::Surface ComboButton(const Palette& p, int w, int h, bool disabled)
{
    Picture pic(w, h);
    if (disabled) {
        // Flat and pale, as the disabled frames of the check boxes and scroll buttons are.
        pic.Fill(RoundRect(0, 0, float(w), float(h), 2.0f), kDisabledBorder);
        pic.Fill(RoundRect(1, 1, float(w - 1), float(h - 1), 1.0f), kDisabledFace);
    } else {
        // The enabled button reuses Face in its normal state with a fixed radius of 2.
        Face(pic, p, float(w), float(h), State::Normal, 2.0f);
    }
    // The arrow sits half a pixel below the centre.
    const float cx = float(w) / 2, cy = float(h) / 2 + 0.5f;
    pic.Fill(Triangle(cx - 3.5f, cy - 2, cx + 3.5f, cy - 2, cx, cy + 2),
        disabled ? kDisabledMark : Darker(p.border, 0.2f));
    return pic.Finish(false, p.background);
}

gdi::Surface PanelButton(const Palette& p)
{
    constexpr int s = 16;
    Picture pic(s * 4, s);
    for (int i = 0; i < 4; ++i) {
        // Cells: 0 normal, 1 hot, 2 collapsed, 3 collapsed and hot.
        const bool hot = i % 2 == 1, collapsed = i >= 2;
        pic.SetOrigin(i * s, 0, s, s);
        pic.Fill(Circle(8, 8, 7.5f), p.border);
        pic.Fill(
            Circle(8, 8, 6.5f), VGrad(1, 15, Lighter(hot ? p.hot0 : p.face0, 0.6f), hot ? p.hot1 : p.face1));
        if (hot)
            pic.Fill(Minus(Circle(8, 8, 6.5f), Circle(8, 8, 5.0f)), p.glow, 0.8f);
        // A double chevron: up to collapse, down to expand.
        const Rgb ink = Darker(p.border, 0.15f);
        // Two chevrons at y = 6 and y = 10. Collapsed cells point them down; the others point them
        // up.
        for (float dy : { -2.0f, 2.0f }) {
            const float y = 8 + dy;
            if (collapsed)
                pic.Fill(
                    Union(Line(5, y - 1.5f, 8, y + 1.5f, 1.4f), Line(8, y + 1.5f, 11, y - 1.5f, 1.4f)), ink);
            else
                pic.Fill(
                    Union(Line(5, y + 1.5f, 8, y - 1.5f, 1.4f), Line(8, y - 1.5f, 11, y + 1.5f, 1.4f)), ink);
        }
    }
    return pic.Finish(true, p.background);
}

gdi::Surface ScrollButtons(const Palette& p, int size)
{
    Picture pic(size * 4, size);
    for (int i = 0; i < 4; ++i) {
        // Cells: left, right, disabled left, disabled right.
        const bool right = i % 2 == 1, disabled = i >= 2;
        pic.SetOrigin(i * size, 0, size, size);
        const float s = float(size);
        pic.Fill(RoundRect(0, 0, s, s, 2.5f), disabled ? kDisabledBorder : p.border);
        pic.Fill(RoundRect(1, 1, s - 1, s - 1, 1.5f),
            disabled ? Solid(kDisabledFace) : VGrad(1, s - 1, Lighter(p.face0, 0.6f), p.face1));
        const float cx = s / 2, cy = s / 2;
        const Rgb ink = disabled ? kDisabledMark : Darker(p.border, 0.15f);
        if (right)
            pic.Fill(Triangle(cx - 2, cy - 4, cx - 2, cy + 4, cx + 2.5f, cy), ink);
        else
            pic.Fill(Triangle(cx + 2, cy - 4, cx + 2, cy + 4, cx - 2.5f, cy), ink);
    }
    return pic.Finish(false, p.background);
}

} // namespace skin::pictures
