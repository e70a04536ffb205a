/*
 * Maps a theme class, part and state to a ThemeLook describing how to paint it: colours, gradient,
 * border, corner radius, content insets, sizes and an optional glyph. ThemeClassFromName turns a
 * name into the enum. LookOf checks the numbers and calls ClassLook, which passes each class to
 * its own function or case. These start from a few builders (Face, FieldButton, Flat, EmptyLook)
 * and overwrite fields, first folding grouped state numbers into a Look. An unknown part or an
 * out-of-range state yields no look.
 */
#include "platform/win/ThemeLook.h"

#include "platform/win/ThemeParts.h"

#include <cctype>
#include <cstring>

namespace win {

namespace {

// Entry i must name ThemeClass value i, because ThemeClassFromName casts the position it finds
// straight to the enum.
constexpr const char* kNames[kThemeClassCount]
    = { "Button", "Clock", "ComboBox", "Edit", "ExplorerBar", "Header", "ListBox", "ListView", "Menu", "Page",
          "Progress", "Rebar", "ScrollBar", "Spin", "StartPanel", "Status", "Tab", "TaskBand", "TaskBar",
          "ToolBar", "ToolTip", "TrackBar", "TrayNotify", "TreeView", "Window" };

// The palette: a cool navy frame on warm grey faces, orange for the pointer, blue for progress.
constexpr COLORREF kFace = RGB(238, 236, 227);
constexpr COLORREF kFrame = RGB(52, 84, 138);
constexpr COLORREF kFrameSoft = RGB(128, 150, 186);
constexpr COLORREF kFrameOff = RGB(186, 190, 198);
constexpr COLORREF kHotLight = RGB(248, 184, 88);
constexpr COLORREF kText = RGB(0, 0, 0);
constexpr COLORREF kTextOff = RGB(160, 163, 168);
constexpr COLORREF kGlyph = RGB(52, 66, 100);
constexpr COLORREF kCheckColour = RGB(34, 128, 52);
constexpr COLORREF kWhite = RGB(255, 255, 255);
// A check box or radio button held down: darker, lit from below.
constexpr COLORREF kPressedTop = RGB(176, 188, 210);
constexpr COLORREF kPressedBottom = RGB(232, 236, 244);

// The five faces the builders know; every state number is folded into one of these before
// building.
enum class Look { Normal, Hot, Pressed, Disabled, Default };

// A raised face: the push button, the arrows, the thumb.
ThemeLook Face(Look look, int radius = 2)
{
    // Every face starts with 3-pixel insets, and only Disabled greys its text and glyph. Default
    // shares Normal's gradient and adds a blue border and inner light. Pressed turns the gradient
    // darker at the top, and Disabled is flat.
    ThemeLook l;
    l.radius = radius;
    l.content = { 3, 3, 3, 3 };
    l.text = look == Look::Disabled ? kTextOff : kText;
    l.glyphColor = look == Look::Disabled ? kFrameOff : kGlyph;
    switch (look) {
    case Look::Normal:
    case Look::Default:
        l.border = look == Look::Default ? RGB(34, 88, 196) : kFrame;
        l.fillTop = RGB(255, 255, 255);
        l.fillBottom = RGB(222, 226, 233);
        l.innerLight = look == Look::Default ? RGB(150, 190, 246) : kNoColor;
        break;
    case Look::Hot:
        l.border = kFrame;
        l.fillTop = RGB(255, 255, 252);
        l.fillBottom = RGB(232, 229, 216);
        l.innerLight = kHotLight;
        break;
    case Look::Pressed:
        l.border = kFrame;
        l.fillTop = RGB(210, 214, 222);
        l.fillBottom = RGB(240, 242, 246);
        break;
    case Look::Disabled:
        l.border = kFrameOff;
        l.fillTop = RGB(245, 244, 240);
        l.fillBottom = RGB(245, 244, 240);
        break;
    }
    return l;
}

// The blue buttons that sit inside fields: combo arrows, spin buttons, scroll bar parts.
ThemeLook FieldButton(Look look, int radius = 1)
{
    // Built on Face so the text and glyph colours and the whole Disabled case carry over, then
    // given blue gradients and 1-pixel insets.
    ThemeLook l = Face(look, radius);
    l.content = { 1, 1, 1, 1 };
    switch (look) {
    case Look::Normal:
    case Look::Default:
        l.border = RGB(160, 182, 228);
        l.fillTop = RGB(214, 228, 253);
        l.fillBottom = RGB(176, 200, 246);
        break;
    case Look::Hot:
        l.border = RGB(150, 176, 236);
        l.fillTop = RGB(232, 242, 255);
        l.fillBottom = RGB(196, 218, 255);
        // Face gave Hot an orange inner light; field buttons drop it.
        l.innerLight = kNoColor;
        break;
    case Look::Pressed:
        l.border = RGB(120, 146, 206);
        l.fillTop = RGB(150, 176, 230);
        l.fillBottom = RGB(184, 206, 244);
        break;
    case Look::Disabled:
        // Disabled keeps Face's grey border and flat fill.
        break;
    }
    return l;
}

Look FourStates(int state) // normal, hot, pressed, disabled
{
    // States 2, 3 and 4 map as named; 1 and any other number give Normal. Callers with grouped
    // states fold first: (state - 1) % 4 + 1 turns 7 into 3, which is Pressed.
    switch (state) {
    case 2:
        return Look::Hot;
    case 3:
        return Look::Pressed;
    case 4:
        return Look::Disabled;
    default:
        return Look::Normal;
    }
}

bool InRange(int state, int last)
{
    // States count from 1, so 0 fails here, and LookOf retries it as 1.
    return state >= 1 && state <= last;
}

ThemeLook Centred(ThemeLook l, SIZE size)
{
    // A centred look has a fixed size that is also its minimum.
    l.size = size;
    l.minSize = size;
    l.centred = true;
    return l;
}

ThemeLook WithGlyph(ThemeLook l, ThemeGlyph glyph, SIZE glyphSize, COLORREF color = kNoColor)
{
    l.glyph = glyph;
    l.glyphSize = glyphSize;
    // kNoColor keeps whatever glyph colour the look already had.
    if (color != kNoColor)
        l.glyphColor = color;
    return l;
}

ThemeLook Flat(COLORREF fill)
{
    ThemeLook l;
    l.fillTop = l.fillBottom = fill;
    return l;
}

ThemeLook EmptyLook(SIZE size = {})
{
    ThemeLook l;
    l.shape = ThemeShape::Empty;
    l.size = l.minSize = size;
    // Only a size with both sides positive is centred, so a one-sided size such as {5, 0} is not.
    l.centred = size.cx > 0 && size.cy > 0;
    return l;
}

std::optional<ThemeLook> ButtonLook(int part, int state)
{
    switch (part) {
    case BP_PUSHBUTTON:
    case BP_USERBUTTON: {
        // Push buttons take states 1 to 5. The defaulted state picks the Default face, and the
        // rest go through FourStates.
        if (!InRange(state, 5))
            return std::nullopt;
        ThemeLook l = Face(state == PBS_DEFAULTED ? Look::Default : FourStates(state), 3);
        l.minSize = { 8, 8 };
        return l;
    }
    case BP_RADIOBUTTON: {
        if (!InRange(state, 8))
            return std::nullopt;
        // Eight states in two groups of four. The fold maps state 6 to 2, which is Hot, so checked
        // and unchecked buttons share faces.
        ThemeLook l = Centred(Face(FourStates((state - 1) % 4 + 1), 0), { 13, 13 });
        l.shape = ThemeShape::Round;
        // A disabled face is recognised by the grey border Face gave it.
        const bool off = l.border == kFrameOff;
        const bool pressed = (state - 1) % 4 + 1 == 3;
        // The gradient runs the other way from Face's, darker on top, and pressed uses its own
        // darker pair.
        l.fillTop = off ? RGB(245, 244, 240) : pressed ? kPressedTop : RGB(222, 226, 233);
        l.fillBottom = off ? RGB(245, 244, 240) : pressed ? kPressedBottom : RGB(255, 255, 255);
        l.content = { 0, 0, 0, 0 };
        // States from RBS_CHECKEDNORMAL onward get the dot, which is grey only in the checked
        // disabled state.
        if (state >= RBS_CHECKEDNORMAL)
            l = WithGlyph(
                l, ThemeGlyph::Dot, { 5, 5 }, state == RBS_CHECKEDDISABLED ? kFrameOff : kCheckColour);
        return l;
    }
    case BP_CHECKBOX: {
        if (!InRange(state, 12))
            return std::nullopt;
        // Twelve states in three groups of four, folded the same way; the group a state falls in
        // decides the mark.
        const Look look = FourStates((state - 1) % 4 + 1);
        ThemeLook l = Centred(Face(look, 0), { 13, 13 });
        l.fillTop = look == Look::Disabled ? RGB(245, 244, 240)
            : look == Look::Pressed        ? kPressedTop
                                           : RGB(222, 226, 233);
        l.fillBottom = look == Look::Disabled ? RGB(245, 244, 240)
            : look == Look::Pressed           ? kPressedBottom
                                              : RGB(255, 255, 255);
        l.content = { 0, 0, 0, 0 };
        const COLORREF mark = look == Look::Disabled ? kFrameOff : kCheckColour;
        // Mixed is tested first because its states come after the checked ones, so a mixed state
        // would also pass the checked test.
        if (state >= CBS_MIXEDNORMAL)
            l = WithGlyph(l, ThemeGlyph::Mixed, { 7, 7 }, mark);
        else if (state >= CBS_CHECKEDNORMAL)
            l = WithGlyph(l, ThemeGlyph::Check, { 7, 7 }, mark);
        return l;
    }
    case BP_GROUPBOX: {
        if (!InRange(state, 2))
            return std::nullopt;
        ThemeLook l;
        l.radius = 3;
        // Group boxes set no fill; disabling changes only the frame and caption colour.
        l.border = state == GBS_DISABLED ? kFrameOff : RGB(208, 208, 191);
        l.content = { 4, 4, 4, 4 };
        l.text = state == GBS_DISABLED ? kTextOff : RGB(0, 70, 213);
        return l;
    }
    default:
        return std::nullopt;
    }
}

std::optional<ThemeLook> ToolBarLook(int part, int state)
{
    // Part 0 is the bar as a whole.
    if (part == 0)
        return Flat(kFace);
    if (part == TP_SEPARATOR || part == TP_SEPARATORVERT) {
        ThemeLook l = EmptyLook({ 6, 6 });
        // EmptyLook centred the 6x6 size; the line clears that.
        l.shape = part == TP_SEPARATOR ? ThemeShape::LineV : ThemeShape::LineH;
        l.centred = false;
        l.border = RGB(197, 194, 184);
        l.innerLight = kWhite;
        return l;
    }
    // Button parts run from TP_BUTTON to TP_SPLITBUTTONDROPDOWN and take states 1 to 6.
    if (part < TP_BUTTON || part > TP_SPLITBUTTONDROPDOWN || !InRange(state, 6))
        return std::nullopt;
    ThemeLook l;
    switch (state) {
    case TS_HOT:
        l = Face(Look::Hot);
        break;
    case TS_PRESSED:
        l = Face(Look::Pressed);
        break;
    case TS_CHECKED:
        l = Face(Look::Normal);
        l.fillTop = l.fillBottom = RGB(250, 250, 248);
        break;
    case TS_HOTCHECKED:
        l = Face(Look::Pressed);
        l.innerLight = kHotLight;
        break;
    case TS_DISABLED: // a faint face, so that a button drawn as a face does not vanish when disabled
        l = Face(Look::Disabled);
        break;
    default: // flat until the pointer comes
        l = Face(Look::Normal);
        // The normal state has no border and no fill, only the minimum size set below.
        l.border = l.fillTop = l.fillBottom = kNoColor;
        break;
    }
    l.minSize = { 8, 8 };
    // Drop-down parts carry a 5x3 arrow and need 3 more pixels of minimum width.
    if (part == TP_SPLITBUTTONDROPDOWN || part == TP_DROPDOWNBUTTON) {
        l = WithGlyph(l, ThemeGlyph::ArrowDown, { 5, 3 });
        l.minSize = { 11, 8 };
    }
    return l;
}

std::optional<ThemeLook> ScrollBarLook(int part, int state)
{
    switch (part) {
    case SBP_ARROWBTN: {
        if (!InRange(state, 16))
            return std::nullopt;
        static constexpr ThemeGlyph arrows[]
            = { ThemeGlyph::ArrowUp, ThemeGlyph::ArrowDown, ThemeGlyph::ArrowLeft, ThemeGlyph::ArrowRight };
        // Sixteen states, four per direction. State 10 gives dir (9 / 4) = 2, the left arrow, and
        // look (9 % 4) + 1 = 2, Hot.
        const int dir = (state - 1) / 4;
        ThemeLook l = FieldButton(FourStates((state - 1) % 4 + 1), 2);
        l.minSize = { 17, 17 };
        // Up and down arrows are 7 wide and 4 high; left and right arrows are turned, 4 by 7.
        return WithGlyph(l, arrows[dir], dir < 2 ? SIZE { 7, 4 } : SIZE { 4, 7 });
    }
    case SBP_THUMBBTNHORZ:
    case SBP_THUMBBTNVERT: {
        if (!InRange(state, 4))
            return std::nullopt;
        ThemeLook l = FieldButton(FourStates(state), 2);
        l.horizontal = part == SBP_THUMBBTNVERT;
        l.minSize = { 8, 8 };
        return l;
    }
    case SBP_LOWERTRACKHORZ:
    case SBP_UPPERTRACKHORZ:
    case SBP_LOWERTRACKVERT:
    case SBP_UPPERTRACKVERT: {
        if (!InRange(state, 4))
            return std::nullopt;
        ThemeLook l = Flat(state == SCRBS_PRESSED ? RGB(220, 218, 210) : RGB(246, 245, 240));
        // Flat set both ends; replacing the top gives the track a slight gradient, except when
        // pressed, where both ends match.
        l.fillTop = state == SCRBS_PRESSED ? RGB(220, 218, 210) : RGB(236, 235, 228);
        // Relies on the vertical track parts being numbered after the horizontal ones.
        l.horizontal = part >= SBP_LOWERTRACKVERT;
        return l;
    }
    case SBP_GRIPPERHORZ:
    case SBP_GRIPPERVERT: {
        if (!InRange(state, 4))
            return std::nullopt;
        ThemeLook l = EmptyLook({ 8, 8 });
        // An 8x8 empty look with a 7x7 grip: GripLines for the horizontal gripper, GripLinesVert
        // for the vertical.
        return WithGlyph(l, part == SBP_GRIPPERHORZ ? ThemeGlyph::GripLines : ThemeGlyph::GripLinesVert,
            { 7, 7 }, state == SCRBS_DISABLED ? kFrameOff : RGB(238, 244, 254));
    }
    case SBP_SIZEBOX:
        if (!InRange(state, 2))
            return std::nullopt;
        // Both size-box states look the same.
        return WithGlyph(EmptyLook({ 13, 13 }), ThemeGlyph::SizeBox, { 11, 11 }, RGB(184, 180, 162));
    default:
        return std::nullopt;
    }
}

// The caption bar: a blue gradient when active, a pale one when not.
std::optional<ThemeLook> CaptionLook(int state)
{
    if (!InRange(state, 3))
        return std::nullopt;
    ThemeLook l;
    // Only CS_ACTIVE counts as active; the other two states take the pale colours.
    const bool active = state == CS_ACTIVE;
    l.fillTop = active ? RGB(66, 134, 236) : RGB(150, 174, 222);
    l.fillBottom = active ? RGB(16, 76, 196) : RGB(112, 142, 204);
    l.border = active ? RGB(12, 58, 160) : RGB(120, 144, 196);
    l.innerLight = active ? RGB(120, 172, 246) : RGB(198, 212, 240);
    l.text = active ? kWhite : RGB(236, 242, 252);
    l.content = { 4, 1, 4, 1 };
    return l;
}

// Minimise, maximise, restore and help on the caption: light-framed blue faces with white glyphs
// that stretch to the button's rectangle.
ThemeLook CaptionButtonLook(Look look, ThemeGlyph glyph)
{
    ThemeLook l = Face(look, 2);
    // A white frame over Face's defaults; disabled buttons get a pale blue one.
    l.border = look == Look::Disabled ? RGB(150, 170, 214) : kWhite;
    l.fillTop = look == Look::Pressed ? RGB(24, 70, 170)
        : look == Look::Hot           ? RGB(110, 170, 250)
                                      : RGB(80, 146, 240);
    l.fillBottom = look == Look::Pressed ? RGB(60, 110, 210)
        : look == Look::Hot              ? RGB(40, 104, 220)
                                         : RGB(26, 90, 214);
    // Disabled replaces both gradient ends with one flat colour.
    if (look == Look::Disabled)
        l.fillTop = l.fillBottom = RGB(128, 160, 222);
    l.innerLight = kNoColor;
    l.content = { 2, 2, 2, 2 };
    l.minSize = { 9, 9 };
    // Help gets a 5x7 glyph because its drawing is 5 wide and 7 high, so Fit places it without
    // clipping. The other glyphs are 7x7.
    return WithGlyph(l, glyph, glyph == ThemeGlyph::Help ? SIZE { 5, 7 } : SIZE { 7, 7 },
        look == Look::Disabled ? RGB(176, 196, 236) : kWhite);
}

std::optional<ThemeLook> WindowLook(int part, int state)
{
    // Captions are handled before the state check because CaptionLook accepts only states 1 to 3.
    if (part == WP_CAPTION || part == WP_SMALLCAPTION)
        return CaptionLook(state);
    // Every other window part takes four states.
    if (!InRange(state, 4))
        return std::nullopt;
    switch (part) {
    case WP_MINBUTTON:
        return CaptionButtonLook(FourStates(state), ThemeGlyph::MinimizeBar);
    case WP_MAXBUTTON:
        return CaptionButtonLook(FourStates(state), ThemeGlyph::Maximize);
    case WP_RESTOREBUTTON:
        return CaptionButtonLook(FourStates(state), ThemeGlyph::Restore);
    case WP_HELPBUTTON:
        return CaptionButtonLook(FourStates(state), ThemeGlyph::Help);
    default:
        break;
    }
    const Look look = FourStates(state);
    ThemeLook l;
    ThemeGlyph glyph;
    // The three close buttons share the red-orange face and the Close glyph.
    if (part == WP_SMALLCLOSEBUTTON || part == WP_CLOSEBUTTON || part == WP_MDICLOSEBUTTON) {
        l = Face(look, 2);
        l.border = look == Look::Disabled ? kFrameOff : RGB(255, 255, 255);
        l.fillTop = look == Look::Pressed ? RGB(178, 54, 36)
            : look == Look::Hot           ? RGB(244, 150, 124)
                                          : RGB(232, 118, 92);
        l.fillBottom = look == Look::Pressed ? RGB(214, 96, 72)
            : look == Look::Hot              ? RGB(220, 84, 56)
                                             : RGB(196, 62, 40);
        if (look == Look::Disabled)
            l.fillTop = l.fillBottom = RGB(226, 170, 160);
        glyph = ThemeGlyph::Close;
        l.innerLight = kNoColor;
    } else if (part == WP_MDIMINBUTTON || part == WP_MDIRESTOREBUTTON) {
        l = FieldButton(look, 2);
        glyph = part == WP_MDIMINBUTTON ? ThemeGlyph::MinimizeBar : ThemeGlyph::Restore;
    } else {
        // Window parts not named above have no look.
        return std::nullopt;
    }
    // 21x21 for WP_CLOSEBUTTON, 15x15 for the rest.
    const SIZE size = part == WP_CLOSEBUTTON ? SIZE { 21, 21 } : SIZE { 15, 15 };
    l.content = { 2, 2, 2, 2 };
    if (part == WP_CLOSEBUTTON || part == WP_SMALLCLOSEBUTTON) {
        // A caption's close button fills the place the caption gives it, as its neighbours do.
        l.size = size;
        l.minSize = { 9, 9 };
        return WithGlyph(l, glyph, { 7, 7 }, kWhite);
    }
    // MDI buttons are centred at 15x15. MDI close draws its glyph in white, while minimise and
    // restore use kGlyph.
    return WithGlyph(Centred(l, size), glyph, { 7, 7 }, glyph == ThemeGlyph::Close ? kWhite : kGlyph);
}

std::optional<ThemeLook> ExplorerBarLook(int part, int state)
{
    // Relies on the special parts being numbered after the normal ones; only the group background
    // and group head cases read it.
    const bool special = part >= EBP_SPECIALGROUPBACKGROUND;
    switch (part) {
    case EBP_HEADERBACKGROUND: {
        ThemeLook l = Flat(RGB(122, 160, 222));
        l.fillBottom = RGB(90, 126, 206);
        l.horizontal = true;
        l.text = kWhite;
        l.content = { 6, 2, 6, 2 };
        return l;
    }
    case EBP_HEADERCLOSE:
    case EBP_HEADERPIN:
    case EBP_IEBARMENU: {
        if (!InRange(state, 6))
            return std::nullopt;
        // Six states folded by three, so 4, 5 and 6 give 1, 2 and 3 again. These buttons are never
        // Disabled.
        const Look look = FourStates((state - 1) % 3 + 1);
        // In the normal state only the glyph shows.
        ThemeLook l = look == Look::Normal ? EmptyLook() : FieldButton(look, 2);
        l.size = l.minSize = { 16, 16 };
        l.centred = true;
        static constexpr ThemeGlyph glyphs[] = { ThemeGlyph::Close, ThemeGlyph::Pin, ThemeGlyph::ArrowDown };
        // glyphs is indexed from EBP_HEADERCLOSE, so the three parts must be numbered in a row in
        // the order close, pin, menu.
        const ThemeGlyph g = glyphs[part - EBP_HEADERCLOSE];
        return WithGlyph(l, g, g == ThemeGlyph::ArrowDown ? SIZE { 7, 4 } : SIZE { 7, 7 }, kWhite);
    }
    case EBP_NORMALGROUPBACKGROUND:
    case EBP_SPECIALGROUPBACKGROUND: {
        ThemeLook l = Flat(special ? RGB(240, 244, 253) : RGB(214, 223, 247));
        l.border = kWhite;
        l.content = { 4, 4, 4, 4 };
        return l;
    }
    case EBP_NORMALGROUPCOLLAPSE:
    case EBP_NORMALGROUPEXPAND:
    case EBP_SPECIALGROUPCOLLAPSE:
    case EBP_SPECIALGROUPEXPAND: {
        if (!InRange(state, 3))
            return std::nullopt;
        ThemeLook l = Centred(Face(FourStates(state), 0), { 17, 17 });
        l.shape = ThemeShape::Round;
        l.border = RGB(176, 192, 226);
        l.fillTop = kWhite;
        // Three states: pressed darkens the bottom of the gradient, and hot lightens the chevrons.
        l.fillBottom = state == EBNGE_PRESSED ? RGB(176, 196, 238) : RGB(208, 220, 246);
        l.innerLight = kNoColor;
        const bool collapse = part == EBP_NORMALGROUPCOLLAPSE || part == EBP_SPECIALGROUPCOLLAPSE;
        return WithGlyph(l, collapse ? ThemeGlyph::ChevronsUp : ThemeGlyph::ChevronsDown, { 7, 7 },
            state == EBNGE_HOT ? RGB(66, 142, 255) : RGB(33, 93, 198));
    }
    case EBP_NORMALGROUPHEAD:
    case EBP_SPECIALGROUPHEAD: {
        ThemeLook l;
        l.shape = ThemeShape::TabTop;
        l.radius = 3;
        l.fillTop = special ? RGB(0, 72, 190) : kWhite;
        l.fillBottom = special ? RGB(38, 110, 220) : RGB(196, 211, 247);
        l.horizontal = true;
        l.text = special ? kWhite : RGB(33, 93, 198);
        l.content = { 10, 2, 4, 2 };
        return l;
    }
    default:
        return std::nullopt;
    }
}

std::optional<ThemeLook> ClassLook(ThemeClass cls, int part, int state)
{
    switch (cls) {
    case ThemeClass::Button:
        return ButtonLook(part, state);
    case ThemeClass::ToolBar:
        return ToolBarLook(part, state);
    case ThemeClass::ScrollBar:
        return ScrollBarLook(part, state);
    case ThemeClass::Window:
        return WindowLook(part, state);
    case ThemeClass::ExplorerBar:
        return ExplorerBarLook(part, state);
    case ThemeClass::ComboBox: {
        // Only the drop-down button has a look, with its width fixed at 17.
        if (part != CP_DROPDOWNBUTTON || !InRange(state, 4))
            return std::nullopt;
        ThemeLook l = FieldButton(FourStates(state));
        l.size = { 17, 0 };
        l.minSize = { 17, 17 };
        return WithGlyph(l, ThemeGlyph::ArrowDown, { 7, 4 });
    }
    case ThemeClass::Edit: {
        if (part == 0) { // the class as a whole: a field's frame (edges are drawn on it)
            // The rewrite sends the class as a whole down the same path as a normal field.
            part = EP_EDITTEXT;
            state = ETS_NORMAL;
        }
        // The caret is filled solid in the text colour.
        if (part == EP_CARET)
            return Flat(kText);
        if (part != EP_EDITTEXT || !InRange(state, 7))
            return std::nullopt;
        const COLORREF fill = state == ETS_DISABLED ? RGB(245, 244, 240)
            : state == ETS_READONLY                 ? RGB(250, 250, 248)
                                                    : kWhite;
        ThemeLook l = Flat(fill);
        // Focus darkens the border to the frame colour; other enabled states use the soft one.
        l.border = state == ETS_DISABLED ? kFrameOff : state == ETS_FOCUSED ? kFrame : kFrameSoft;
        l.content = { 2, 2, 2, 2 };
        l.text = state == ETS_DISABLED ? kTextOff : kText;
        return l;
    }
    case ThemeClass::Header: {
        if (part == HP_HEADERSORTARROW) {
            if (!InRange(state, 2))
                return std::nullopt;
            // A 9x5 empty look holding a glyph of the same size; HSAS_SORTEDUP points up and the
            // other state down.
            return WithGlyph(EmptyLook({ 9, 5 }),
                state == HSAS_SORTEDUP ? ThemeGlyph::ArrowUp : ThemeGlyph::ArrowDown, { 9, 5 },
                RGB(172, 168, 153));
        }
        if (part < HP_HEADERITEM || part > HP_HEADERITEMRIGHT || !InRange(state, 3))
            return std::nullopt;
        ThemeLook l = Flat(state == HIS_PRESSED ? RGB(222, 223, 216) : RGB(250, 250, 247));
        l.fillBottom = state == HIS_PRESSED ? RGB(232, 232, 226) : RGB(230, 228, 218);
        l.border = RGB(204, 202, 190);
        // Hot swaps the white inner light for orange.
        l.innerLight = state == HIS_HOT ? kHotLight : kWhite;
        l.content = { 4, 2, 4, 2 };
        return l;
    }
    case ThemeClass::Progress: {
        // Progress parts have no states of their own, so they accept only 0 or 1.
        if (part < PP_BAR || part > PP_CHUNKVERT || state < 0 || state > 1)
            return std::nullopt;
        if (part == PP_BAR || part == PP_BARVERT) {
            ThemeLook l = Flat(kWhite);
            l.fillBottom = RGB(232, 232, 228);
            l.horizontal = part == PP_BARVERT;
            l.border = RGB(120, 132, 152);
            l.radius = 2;
            l.content = { 3, 3, 3, 3 };
            return l;
        }
        ThemeLook l = Flat(RGB(118, 176, 242));
        l.fillBottom = RGB(44, 112, 212);
        l.horizontal = part == PP_CHUNKVERT;
        // A chunk fixes its length along the bar at 8 pixels.
        l.size = part == PP_CHUNK ? SIZE { 8, 0 } : SIZE { 0, 8 };
        l.minSize = { 8, 8 };
        return l;
    }
    case ThemeClass::Rebar: {
        if (part == 0) {
            ThemeLook l = Flat(RGB(248, 247, 242));
            l.fillBottom = RGB(226, 223, 212);
            return l;
        }
        // Grippers are GripDots laid over the whole gripper rectangle, which is 5 pixels across.
        if (part == RP_GRIPPER || part == RP_GRIPPERVERT)
            return WithGlyph(EmptyLook(part == RP_GRIPPER ? SIZE { 5, 0 } : SIZE { 0, 5 }),
                ThemeGlyph::GripDots, part == RP_GRIPPER ? SIZE { 2, 0 } : SIZE { 0, 2 }, RGB(168, 164, 150));
        if (part == RP_BAND)
            return EmptyLook();
        if ((part == RP_CHEVRON || part == RP_CHEVRONVERT) && InRange(state, 3)) {
            // A normal chevron shows only its glyph; hot and pressed chevrons get a face.
            ThemeLook l = state == CHEVS_NORMAL ? EmptyLook() : Face(FourStates(state));
            l.size = part == RP_CHEVRON ? SIZE { 12, 0 } : SIZE { 0, 12 };
            l.minSize = { 12, 12 };
            return WithGlyph(
                l, part == RP_CHEVRON ? ThemeGlyph::Chevron : ThemeGlyph::ChevronVert, { 7, 7 }, kGlyph);
        }
        return std::nullopt;
    }
    case ThemeClass::Spin: {
        if (part < SPNP_UP || part > SPNP_DOWNHORZ || !InRange(state, 4))
            return std::nullopt;
        static constexpr ThemeGlyph arrows[]
            = { ThemeGlyph::ArrowUp, ThemeGlyph::ArrowDown, ThemeGlyph::ArrowRight, ThemeGlyph::ArrowLeft };
        ThemeLook l = FieldButton(FourStates(state));
        l.minSize = { 9, 7 };
        // arrows is indexed by part - 1, so the parts must be numbered from 1 in the order up,
        // down, right, left. The two horizontal parts get 3x5 glyphs.
        return WithGlyph(l, arrows[part - 1], part <= SPNP_DOWN ? SIZE { 5, 3 } : SIZE { 3, 5 });
    }
    case ThemeClass::Status:
        if (part == 0)
            return Flat(kFace);
        // Panes draw nothing of their own.
        if (part == SP_PANE || part == SP_GRIPPERPANE)
            return EmptyLook();
        if (part == SP_GRIPPER)
            return WithGlyph(EmptyLook({ 13, 13 }), ThemeGlyph::SizeBox, { 11, 11 }, RGB(184, 180, 162));
        return std::nullopt;
    case ThemeClass::Tab: {
        if (part == TABP_PANE) {
            ThemeLook l = Flat(RGB(252, 252, 254));
            l.border = RGB(145, 155, 156);
            l.content = { 4, 4, 4, 4 };
            return l;
        }
        if (part == TABP_BODY) {
            ThemeLook l = Flat(RGB(252, 252, 254));
            l.fillBottom = RGB(244, 243, 238);
            return l;
        }
        if (part < TABP_TABITEM || part > TABP_TOPTABITEMBOTHEDGE || !InRange(state, 5))
            return std::nullopt;
        // Selected and focused tabs start from the Normal face and are then brightened below, with
        // an orange inner line.
        ThemeLook l = Face(state == TIS_DISABLED ? Look::Disabled
                : state == TIS_HOT               ? Look::Hot
                                                 : Look::Normal,
            2);
        l.shape = ThemeShape::TabTop;
        l.border = state == TIS_DISABLED ? kFrameOff : RGB(145, 155, 156);
        if (state == TIS_SELECTED || state == TIS_FOCUSED) {
            l.fillTop = l.fillBottom = RGB(252, 252, 254);
            l.innerLight = kHotLight;
        }
        l.content = { 4, 3, 4, 1 };
        l.minSize = { 8, 8 };
        return l;
    }
    case ThemeClass::TrackBar: {
        if (part == TKP_TRACK || part == TKP_TRACKVERT) {
            ThemeLook l = Flat(RGB(236, 235, 228));
            l.border = RGB(157, 156, 153);
            l.radius = 1;
            l.size = part == TKP_TRACK ? SIZE { 0, 4 } : SIZE { 4, 0 };
            l.minSize = { 4, 4 };
            return l;
        }
        if (part >= TKP_THUMB && part <= TKP_THUMBRIGHT) {
            if (!InRange(state, 5))
                return std::nullopt;
            // A focused thumb shares the hot face.
            const Look look = state == TUS_HOT || state == TUS_FOCUSED ? Look::Hot
                : state == TUS_PRESSED                                 ? Look::Pressed
                : state == TUS_DISABLED                                ? Look::Disabled
                                                                       : Look::Normal;
            const bool vertical = part >= TKP_THUMBVERT;
            // A vertical thumb is 21 wide and 11 high; a horizontal one is the reverse.
            ThemeLook l = Centred(Face(look, 2), vertical ? SIZE { 21, 11 } : SIZE { 11, 21 });
            l.horizontal = vertical;
            l.content = { 2, 2, 2, 2 };
            return l;
        }
        if (part == TKP_TICS || part == TKP_TICSVERT)
            return WithGlyph(EmptyLook(part == TKP_TICS ? SIZE { 1, 4 } : SIZE { 4, 1 }),
                part == TKP_TICS ? ThemeGlyph::Tics : ThemeGlyph::TicsVert,
                part == TKP_TICS ? SIZE { 1, 4 } : SIZE { 4, 1 }, RGB(157, 156, 153));
        return std::nullopt;
    }
    case ThemeClass::TreeView: {
        if (part == TVP_GLYPH) {
            if (!InRange(state, 2))
                return std::nullopt;
            ThemeLook l = Centred(Flat(kWhite), { 9, 9 });
            l.fillBottom = RGB(196, 206, 222);
            l.border = RGB(120, 152, 181);
            // A 9x9 box holding a 5x5 plus when GLPS_CLOSED, otherwise a minus.
            return WithGlyph(l, state == GLPS_CLOSED ? ThemeGlyph::Plus : ThemeGlyph::Minus, { 5, 5 }, kText);
        }
        if (part == TVP_TREEITEM && InRange(state, 6)) {
            // State 1 draws nothing. State 2 is light blue and state 4 grey with the off border;
            // the rest use the stronger blue.
            if (state == 1)
                return EmptyLook();
            ThemeLook l = Flat(state == 2 ? RGB(232, 240, 252)
                    : state == 4          ? RGB(226, 226, 222)
                                          : RGB(196, 216, 250));
            l.border = state == 4 ? kFrameOff : RGB(128, 168, 236);
            l.content = { 2, 1, 2, 1 };
            return l;
        }
        if (part == TVP_BRANCH)
            return EmptyLook();
        return std::nullopt;
    }
    case ThemeClass::ListView: {
        if (part == 0 || part == LVP_EMPTYTEXT) {
            // The list's background with its frame: control borders are drawn with it.
            ThemeLook l = Flat(kWhite);
            l.border = kFrameSoft;
            l.content = { 1, 1, 1, 1 };
            return l;
        }
        if (part == LVP_LISTITEM && InRange(state, 5)) {
            if (state == LIS_NORMAL)
                return Flat(kWhite);
            ThemeLook l = Flat(state == LIS_HOT ? RGB(232, 240, 252)
                    : state == LIS_DISABLED     ? RGB(236, 236, 232)
                    : state == LIS_SELECTED     ? RGB(196, 216, 250)
                                                : RGB(226, 226, 222));
            l.border = state == LIS_DISABLED ? kFrameOff : RGB(128, 168, 236);
            l.content = { 2, 1, 2, 1 };
            l.text = state == LIS_DISABLED ? kTextOff : kText;
            return l;
        }
        // Group and detail parts are plain fills, with the sorted detail column in a faint grey.
        if (part >= LVP_LISTGROUP && part <= LVP_LISTSORTEDDETAIL)
            return Flat(part == LVP_LISTSORTEDDETAIL ? RGB(247, 247, 247) : kWhite);
        return std::nullopt;
    }
    case ThemeClass::ToolTip: {
        // Parts 0 and 1 share the tooltip body.
        if (part != 0 && part != 1)
            return std::nullopt;
        ThemeLook l = Flat(RGB(255, 255, 240));
        l.fillBottom = RGB(244, 244, 214);
        l.border = RGB(118, 118, 118);
        l.content = { 4, 2, 4, 2 };
        return l;
    }
    default: // the remaining classes: a plain face for their background
        // A class without its own case answers only for parts 0 and 1. ListBox gets white and the
        // rest take the face colour.
        if (part != 0 && part != 1)
            return std::nullopt;
        return Flat(cls == ThemeClass::ListView || cls == ThemeClass::ListBox ? kWhite : kFace);
    }
}

} // namespace

std::optional<ThemeClass> ThemeClassFromName(const char* name)
{
    for (int i = 0; i < kThemeClassCount; ++i) {
        const char* a = kNames[i];
        const char* b = name;
        // Walks both strings while they agree without case. A match needs both to end together, so
        // "butt" and "Buttons" find nothing.
        while (*a && *b
            && std::tolower(static_cast<unsigned char>(*a)) == std::tolower(static_cast<unsigned char>(*b)))
            ++a, ++b;
        if (!*a && !*b)
            return static_cast<ThemeClass>(i);
    }
    return std::nullopt;
}

std::optional<ThemeLook> LookOf(ThemeClass cls, int part, int state)
{
    // A negative part or state never has a look.
    if (part < 0 || state < 0)
        return std::nullopt;
    // Parts without states are asked with state 0 or 1 alike.
    auto look = ClassLook(cls, part, state);
    // A push button asked with state 0 fails InRange, so it is built again for state 1 and comes
    // out Normal.
    if (!look && state == 0)
        look = ClassLook(cls, part, 1);
    return look;
}

} // namespace win
