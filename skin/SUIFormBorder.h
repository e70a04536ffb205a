#pragma once

// The frame both skinned forms give their window: the client rectangle they answer to
// WM_NCCALCSIZE, the border they paint over the window's edges (plain colour bands, or a file
// theme's left and bottom pictures), the top rows that continue the title bar's pictures, and
// the window region that rounds the corners.
//
// Callers: TsuiForm and TsuiMDIForm from their window hooks and their painting, user-interface
// thread only.

#include "platform/vcl/Graphics.h"
#include "platform/win/Messages.h"
#include "platform/base/Types.h"
#include "skin/SUIThemes.h"

namespace vcl {
class TBitmap;
}

namespace skin {

class TsuiFileTheme;
class TsuiTitleBar;

// The skinned form's client rectangle for a window placed at `pos`: the full width (less the
// left picture's width - 2 on each side when a file theme has one), from the top; the bottom
// leaves bottomHeight - 2 rows for a bottom picture, else BorderWidth - 2 rows (none at 3, and
// one row past the window at 1).
win::RECT SUIFormClientRect(
    const win::WINDOWPOS& pos, int leftBorderWidth, int bottomHeight, int borderWidth);
// The MDI parent's: the same sides; the bottom always leaves bottomHeight - 2 rows.
win::RECT SUIMDIFormClientRect(const win::WINDOWPOS& pos, int leftBorderWidth, int bottomHeight);

// Puts `rect` into the parameters of a WM_NCCALCSIZE with wParam TRUE (its first rectangle is
// the answer); the message's result becomes WVR_REDRAW.
void SUISetCalcSizeAnswer(win::LPARAM lParam, const win::RECT& rect);

struct TsuiFormBorder {
    int width = 0; // BorderWidth
    vcl::TColor color = 0; // BorderColor
    // The band between the border and the 3-pixel frame, and the lines beside the left picture.
    vcl::TColor inner = 0;
    // The title bar when it is visible (its pictures continue into the top rows), else null.
    TsuiTitleBar* titleBar = nullptr;
    int titleHeight = 0; // the height the border's inner bands start at
    int menuTop = 0; // the title bar's own height, where a menu bar starts
    int menuHeight = 0; // 0 without a visible menu bar
    vcl::TColor menuColor = 0;
    // File themes: the left picture turned half a turn (null without one), the theme and style
    // the original pictures come from, and the bottom picture's height.
    vcl::TBitmap* rightPicture = nullptr;
    TsuiFileTheme* fileTheme = nullptr;
    TsuiUIStyle uiStyle = DeepBlue;
    int bottomHeight = 0;
    int roundCorner = 0;
    bool designing = false;
};

// Paints the border over the window's edges through a device context of the whole window
// (children do not clip it: the border lies over the client area of a skinned form).
void SUIPaintFormBorder(win::HWND hwnd, const TsuiFormBorder& border);

// The window region: the upper half a round rectangle with `roundCorner` (only its top corners
// round), the lower half one with `roundCornerBottom` (only its bottom corners round; negative
// counts as 0). The caller owns the region.
win::HRGN SUIFormRegion(int width, int height, int roundCorner, int roundCornerBottom);

// The fixed pictures the forms load by name ("MDI_CONTROL_BUTTON", "MACOS_FORM_BACKGROUND",
// "PROTEIN_FORM_BACKGROUND"); the first call puts them into the program's bitmap table.
void RegisterSUIFormPictures();

} // namespace skin
