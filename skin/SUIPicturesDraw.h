#pragma once

// The drawings behind the built-in styles' pictures: one routine per kind of picture, drawn in a
// style's palette at the size and frame layout the controls cut it by.
//
// Callers: RegisterSUIPictures only (once, user-interface thread).

#include "platform/gdi/Surface.h"
#include "skin/SUIArt.h"

namespace skin::pictures {

using art::Rgb;

inline constexpr Rgb kWhite = art::Hex(0xFFFFFF);

struct Palette {
    const char* prefix; // the pictures' name prefix, "WINXP"
    bool keyedButton = false; // the button picture is see-through (its top-left pixel is the key)
    bool keyedTitleButton = false; // so are the title-bar buttons
    Rgb background; // what the controls stand on (the form's colour)
    Rgb border; // control frames
    Rgb face0, face1; // button face, top and bottom
    Rgb hot0, hot1; // under the mouse
    Rgb glow; // the ring inside a hot frame
    Rgb down0, down1; // pressed
    Rgb accent; // check marks, radio dots, progress, selection
    Rgb title0, title1; // title bar, top and bottom
    Rgb titleButton; // title-bar buttons' face
    float radius; // button corners
    bool glass = false; // faces split into a lighter upper half
    int buttonW, buttonH; // one frame of the button strip
    int checkW = 13, checkH = 13; // one frame of the check box strip
    int radioW = 13, radioH = 13; // one frame of the radio button strip
};

// Three frames: normal, mouse over, pressed.
gdi::Surface ButtonStrip(const Palette& p);
// Four frames: checked, unchecked, checked disabled, unchecked disabled.
gdi::Surface CheckStrip(const Palette& p, int w, int h);
gdi::Surface RadioStrip(const Palette& p, int w, int h);
// One drop-down button of a combo box, or its disabled look.
gdi::Surface ComboButton(const Palette& p, int w, int h, bool disabled);
// Four 16 x 16 frames: expanded, expanded hot, collapsed, collapsed hot.
gdi::Surface PanelButton(const Palette& p);
// Four frames of `size`: scroll left, scroll right, each then disabled.
gdi::Surface ScrollButtons(const Palette& p, int size);

// Eighteen 21 x 21 frames: control box, help, maximise, restore, minimise, close, each normal,
// hot and pressed.
gdi::Surface TitleButtons(const Palette& p);
// The title bar's left end, middle and right end.
gdi::Surface TitlePiece(const Palette& p, int w, int h, int side); // side -1 left, 0 middle, 1 right
gdi::Surface ProgressTile(const Palette& p);
// Three 15 x 8 frames: the groove's left end, middle and right end.
gdi::Surface TrackBar(const Palette& p);
gdi::Surface TrackSlider(const Palette& p, bool vertical);
// Six 16 x 17 frames: up arrow normal, hot, pressed; down arrow normal, hot, pressed.
gdi::Surface ScrollBarButtons(const Palette& p);
// Three 7 x 16 frames: the thumb's head, middle and tail.
gdi::Surface ScrollThumb(const Palette& p);
gdi::Surface Tab(const Palette& p);
gdi::Surface TabLine(const Palette& p);
gdi::Surface SideChannelHandle(const Palette& p);
gdi::Surface SideChannelBar(const Palette& p);
// Ten 16 x 16 glyphs on the key colour: first, prior, next, last, insert, delete, edit, post,
// cancel, refresh.
gdi::Surface NavigatorGlyphs();
// The notification window's background, 195 x 120, with its close glyph at (162, 6)-(175, 19).
gdi::Surface MSNPopBackground();

} // namespace skin::pictures
