#pragma once

// What the renderer's visual style looks like: for each class, part and state the shape, size,
// content margins, colours and glyph. Drawing, hit regions, part sizes, content rectangles,
// colours and transparency are all derived from these records, so they cannot disagree.

#include "platform/base/Types.h"
#include "platform/win/UxTheme.h"

#include <optional>

namespace win {

enum class ThemeClass {
    Button,
    Clock,
    ComboBox,
    Edit,
    ExplorerBar,
    Header,
    ListBox,
    ListView,
    Menu,
    Page,
    Progress,
    Rebar,
    ScrollBar,
    Spin,
    StartPanel,
    Status,
    Tab,
    TaskBand,
    TaskBar,
    ToolBar,
    ToolTip,
    TrackBar,
    TrayNotify,
    TreeView,
    Window
};
inline constexpr int kThemeClassCount = 25;
// The class of a name as the painters spell it (without case), if the style has it.
std::optional<ThemeClass> ThemeClassFromName(const char* name);

enum class ThemeGlyph {
    None,
    Check,
    Mixed,
    Dot,
    ArrowUp,
    ArrowDown,
    ArrowLeft,
    ArrowRight,
    GripLines,
    GripLinesVert,
    GripDots,
    SizeBox,
    Close,
    Plus,
    Minus,
    ChevronsUp,
    ChevronsDown,
    Chevron,
    ChevronVert,
    Pin,
    MinimizeBar,
    Maximize,
    Restore,
    Help,
    Tics,
    TicsVert
};

enum class ThemeShape {
    Box, // fills the rectangle (or the part's size, centred)
    Round, // an ellipse (radio buttons)
    TabTop, // rounded at the top, open at the bottom
    LineH, // a 2-pixel groove across the middle
    LineV,
    Empty, // only the glyph
};

inline constexpr COLORREF kNoColor = CLR_INVALID;

struct ThemeLook {
    ThemeShape shape = ThemeShape::Box;
    SIZE size {}; // TS_TRUE; 0 in a direction: the part stretches to the rectangle that way
    SIZE minSize {}; // TS_MIN
    bool centred = false; // drawn at its size in the middle of the rectangle, not stretched
    int radius = 0; // corners cut by this many pixels (transparent there)
    COLORREF border = kNoColor; // 1-pixel frame
    COLORREF fillTop = kNoColor; // gradient (top, bottom) or (left, right) when horizontal
    COLORREF fillBottom = kNoColor;
    bool horizontal = false;
    COLORREF innerLight = kNoColor; // a 1-pixel highlight just inside the frame, top and left
    MARGINS content {}; // content rectangle = bounds shrunk by these
    ThemeGlyph glyph = ThemeGlyph::None;
    COLORREF glyphColor = kNoColor;
    SIZE glyphSize {};
    COLORREF text = RGB(0, 0, 0);
};

// Null when the class does not define the part or state.
std::optional<ThemeLook> LookOf(ThemeClass cls, int part, int state);

} // namespace win
