#pragma once

// Routines the skinned controls share: cutting frames out of picture strips, drawing a skin
// picture into a rectangle of any size, tiling and turning bitmaps, framing a control's window,
// copying the parent's background behind a control, handing a style to a container's children,
// and a few window-system helpers (three of them bound late by name).
//
// Callers: the skinned controls and forms, from their painting and property setters. Everything
// runs on the user-interface thread; the late-bound entry points are the only state.

#include "platform/vcl/Graphics.h"
#include "platform/base/Types.h"
#include "skin/SUIThemes.h"

#include <string>
#include <string_view>

namespace vcl {
class TBitmap;
class TCanvas;
class TComponent;
class TControl;
class TCustomForm;
class TPicture;
class TWinControl;
struct TMessage;
} // namespace vcl

namespace win {
struct SCROLLBARINFO;
struct COMBOBOXINFO;
} // namespace win

namespace skin {

class TsuiFileTheme;

// Frames and pictures. Strips count their frames from 1 at the left.

// The destination becomes frame `index` of `count` equal frames of `source`. A count below 1 or
// an index outside 1..count leaves an empty destination.
void SpitBitmap(vcl::TBitmap* source, vcl::TBitmap* dest, int count, int index);
// Draws `bitmap` over `rect` (top-left corner at 0, 0) keeping its corners and stretching its
// edges and middle; with `transparent`, 0xFF00FF pixels of the corners are left out (edges and
// middle always leave them out).
void SpitDraw(vcl::TBitmap* bitmap, vcl::TCanvas* canvas, const win::RECT& rect, bool transparent);
// Draws a strip of three frames (left end, middle, right end) across `rect`, the middle
// stretched. The key colour: with `maskFromPixel`, the top-left pixel (`topLeftPixel`) or the
// bottom-left one; otherwise 0xFF00FF.
void SpitDrawHorizontal(
    vcl::TBitmap* bitmap, vcl::TCanvas* canvas, const win::RECT& rect, bool maskFromPixel, bool topLeftPixel);
// Tiles the picture from the canvas's (0, 0) over `rect`'s extent; an empty picture draws nothing.
void TileDraw(vcl::TCanvas* canvas, vcl::TPicture* picture, const win::RECT& rect);
// Turns a bitmap in place: 90 degrees counter-clockwise, 180 degrees, 90 degrees clockwise.
void RoundPicture(vcl::TBitmap* bitmap);
void RoundPicture2(vcl::TBitmap* bitmap);
void RoundPicture3(vcl::TBitmap* bitmap);
// Gives the window the region of the bitmap's pixels that differ from `color`.
void SetBitmapWindow(win::HWND window, vcl::TBitmap* bitmap, vcl::TColor color);

// Controls and windows.

// A one-pixel frame of the whole window in `borderColor` (and, with `inner`, a second one inside
// it in `innerColor`), drawn over the window's frame band through the window's own context.
void DrawControlBorder(
    vcl::TWinControl* control, vcl::TColor borderColor, vcl::TColor innerColor, bool inner);
// WM_NCCALCSIZE of a control framed in a band as wide as its BorderWidth: the band lies outside
// the client area, as a border would. Runs the control's default handling first.
void FrameBandCalcSize(vcl::TWinControl* control, vcl::TMessage& message);
// The same for a bare window (one the framework does not wrap, such as a combo box's drop-down list).
void DrawWindowBorder(win::HWND hwnd, vcl::TColor borderColor, vcl::TColor innerColor, bool inner);
// Paints the parent's background and its windowless controls into `canvas` at the control's
// place, so the control looks see-through. Windowed children of the parent are not painted.
void DoTrans(vcl::TCanvas* canvas, vcl::TWinControl* control);
void SetWinControlTransparent(vcl::TWinControl* control);
// Gives every direct child control that publishes FileTheme and UIStyle the file theme, then the
// style.
void ContainerApplyUIStyle(vcl::TWinControl* container, TsuiUIStyle style, TsuiFileTheme* fileTheme);
bool IsHasProperty(const vcl::TComponent* component, std::string_view name);
void PlaceControl(vcl::TControl* control, const win::POINT& point);
void PlaceControl(vcl::TControl* control, const win::RECT& rect);
// Right and bottom edges count as inside.
bool InRect(const win::POINT& point, const win::RECT& rect);
bool InRect(int x, int y, const win::RECT& rect);
win::RECT GetWorkAreaRect();
// Whether the form is to be painted as active.
bool FormHasFocus(vcl::TCustomForm* form);
std::string PCharToStr(const char* text);

// Operating system: user32 functions bound on first use; a function that is missing answers
// false from then on without being looked up again (the two info functions share that verdict).
bool SUIGetScrollBarInfo(win::HWND window, win::LONG objectId, win::SCROLLBARINFO* info);
bool SUIGetComboBoxInfo(win::HWND window, win::COMBOBOXINFO* info);
bool SUIAnimateWindow(win::HWND window, win::DWORD time, win::DWORD flags);
// Tests: forget the bound entry points and the not-available verdicts.
void ResetSUIBoundFunctions();
bool IsWinXP();

} // namespace skin
