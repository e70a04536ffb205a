/*
 * Implements the theme service by drawing every class, part and state from the ThemeLook records
 * rather than from style files. A theme handle is an entry in a handle table that records one
 * ThemeClass. Each part query resolves handle, then class, then LookOf(part, state), and fails
 * with E_INVALIDARG when that yields nothing. Drawing, regions, hit tests, sizes and content
 * rectangles all go through PartRect, ShapeRegion and ContentOf, so they agree on where a part
 * lies. Buffered paint hands out memory DCs kept in a second handle table until EndBufferedPaint,
 * and dialog texture flags are kept per window in a set.
 */
#include "platform/win/ThemeRenderer.h"

#include "platform/gdi/Bitmap.h"
#include "platform/gdi/Blit.h"
#include "platform/gdi/Brush.h"
#include "platform/gdi/Clip.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/Draw.h"
#include "platform/gdi/DrawText.h"
#include "platform/gdi/Edge.h"
#include "platform/gdi/GdiObject.h"
#include "platform/gdi/Gradient.h"
#include "platform/gdi/Regions.h"
#include "platform/gdi/Text.h"
#include "platform/base/HandleTable.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/Messages.h"
#include "platform/win/RectExtent.h"
#include "platform/base/SysColors.h"
#include "platform/base/SystemMetrics.h"
#include "platform/win/TextBuffer.h"
#include "platform/win/ThemeGlyphs.h"
#include "platform/win/ThemeLook.h"
#include "platform/win/ThemeParts.h"
#include "platform/win/Window.h"

#include <algorithm>
#include <cstring>
#include <set>
#include <sstream>
#include <string>

namespace win {

namespace {

// Negative amounts grow the rectangle, which is how GetThemeBackgroundExtent undoes ContentOf;
// e.g. {0,0,10,10} deflated by 1 on every side gives {1,1,9,9}.
RECT Deflate(RECT r, int left, int top, int right, int bottom)
{
    return { r.left + left, r.top + top, r.right - right, r.bottom - bottom };
}
bool IsEmpty(const RECT& r)
{
    // Inverted rectangles count as empty too, not only zero-sized ones.
    return r.right <= r.left || r.bottom <= r.top;
}

// A rectangle of the given size centred in r (a dimension of 0 keeps r's).
RECT CentreIn(const RECT& r, SIZE size)
{
    RECT c = r;
    // Example: r 20 wide and size.cx 8 gives left = r.left + 6 and right = r.left + 14; a size
    // larger than r gives a negative offset, so the part sticks out on both sides.
    if (size.cx > 0) {
        c.left = r.left + (RectWidth(r) - size.cx) / 2;
        c.right = c.left + size.cx;
    }
    if (size.cy > 0) {
        c.top = r.top + (RectHeight(r) - size.cy) / 2;
        c.bottom = c.top + size.cy;
    }
    return c;
}

// Where in the bounds the part itself lies.
RECT PartRect(const ThemeLook& look, const RECT& bounds)
{
    // Lines are 2 pixels thick across their run and stretch the full bounds along it, matching the
    // two 1-pixel strokes DrawLine paints.
    if (look.shape == ThemeShape::LineH)
        return CentreIn(bounds, { 0, 2 });
    if (look.shape == ThemeShape::LineV)
        return CentreIn(bounds, { 2, 0 });
    // A part that is not centred takes the whole bounds, whatever its size says.
    return look.centred ? CentreIn(bounds, look.size) : bounds;
}

// The part's outline, in the rectangle's coordinates.
HRGN ShapeRegion(ThemeShape shape, const RECT& r, int radius)
{
    // The caller owns the returned region in every case, including the empty one made here.
    if (IsEmpty(r))
        return CreateRectRgn(0, 0, 0, 0);
    if (shape == ThemeShape::Round)
        return CreateEllipticRgn(r.left, r.top, r.right, r.bottom);
    // The cut is limited to half the shorter side so opposite cuts never cross; e.g. radius 5 on a
    // 6x20 rectangle gives k = 3.
    const int k = std::min({ radius, RectWidth(r) / 2, RectHeight(r) / 2 });
    if (k <= 0)
        return CreateRectRgnIndirect(&r);
    // Only the two top corners are cut, so the bottom edge stays square to meet the page below.
    if (shape == ThemeShape::TabTop) {
        const POINT pts[] = { { r.left + k, r.top }, { r.right - k, r.top }, { r.right, r.top + k },
            { r.right, r.bottom }, { r.left, r.bottom }, { r.left, r.top + k } };
        // Fill mode 1 is ALTERNATE; for these simple convex outlines either mode gives the same
        // region.
        return CreatePolygonRgn(pts, 6, 1);
    }
    // An octagon: each corner cut diagonally by k pixels along both edges.
    const POINT pts[] = { { r.left + k, r.top }, { r.right - k, r.top }, { r.right, r.top + k },
        { r.right, r.bottom - k }, { r.right - k, r.bottom }, { r.left + k, r.bottom },
        { r.left, r.bottom - k }, { r.left, r.top + k } };
    return CreatePolygonRgn(pts, 8, 1);
}

// Box, Round and TabTop get a framed and filled body; LineH, LineV and Empty do not.
bool HasBody(const ThemeLook& look)
{
    return look.shape == ThemeShape::Box || look.shape == ThemeShape::Round
        || look.shape == ThemeShape::TabTop;
}

// The part's outline: its body, or for lines and glyph-only parts the rectangle they take.
HRGN OutlineRegion(const ThemeLook& look, const RECT& bounds)
{
    // The caller owns the region; it backs both GetThemeBackgroundRegion and the default hit test.
    const RECT pr = PartRect(look, bounds);
    if (HasBody(look))
        return ShapeRegion(look.shape, pr, look.radius);
    return CreateRectRgnIndirect(&pr);
}

bool PartiallyTransparent(const ThemeLook& look)
{
    // A part is opaque only when it is a Box or TabTop filling its whole bounds with square
    // corners and a fill; anything else leaves some pixels unpainted.
    return !HasBody(look) || look.centred || look.radius > 0 || look.shape == ThemeShape::Round
        || look.fillTop == kNoColor;
}

COLORREF Mix(COLORREF a, COLORREF b)
{
    // Channel-wise average rounded down; e.g. RGB(255,0,0) with RGB(0,0,255) gives RGB(127,0,127).
    return RGB((GetRValue(a) + GetRValue(b)) / 2, (GetGValue(a) + GetGValue(b)) / 2,
        (GetBValue(a) + GetBValue(b)) / 2);
}

COLORREF FillColor(const ThemeLook& look)
{
    // A gradient is reported as one colour, the average of its two ends.
    return look.fillTop == kNoColor ? kNoColor : Mix(look.fillTop, look.fillBottom);
}

// Clips the DC (saved by the caller) to a region given in logical coordinates.
void ClipToLogical(HDC dc, HRGN region)
{
    POINT origin { 0, 0 };
    // Clip regions are in device coordinates, so the region is moved by where the logical origin
    // lands on the device; only a shift is applied, no scaling.
    LPtoDP(dc, &origin, 1);
    OffsetRgn(region, origin.x, origin.y);
    ExtSelectClipRgn(dc, region, RGN_AND);
    // Shifted back so the caller's region is unchanged and can be reused or deleted.
    OffsetRgn(region, -origin.x, -origin.y);
}

// The 1-pixel ring just inside the region.
void FrameWith(HDC dc, HRGN region, COLORREF color)
{
    const HBRUSH brush = CreateSolidBrush(color);
    // A 1x1 frame brush paints exactly the outermost pixel ring inside the region.
    FrameRgn(dc, region, brush, 1, 1);
    DeleteObject(brush);
}

void Gradient(HDC dc, const RECT& r, COLORREF from, COLORREF to, bool horizontal)
{
    TRIVERTEX v[2];
    v[0].x = r.left;
    v[0].y = r.top;
    // TRIVERTEX channels are 16-bit, so each 8-bit value is moved to the high byte; e.g. 0xFF
    // becomes 0xFF00.
    v[0].Red = static_cast<COLOR16>(GetRValue(from) << 8);
    v[0].Green = static_cast<COLOR16>(GetGValue(from) << 8);
    v[0].Blue = static_cast<COLOR16>(GetBValue(from) << 8);
    v[1].x = r.right;
    v[1].y = r.bottom;
    v[1].Red = static_cast<COLOR16>(GetRValue(to) << 8);
    v[1].Green = static_cast<COLOR16>(GetGValue(to) << 8);
    v[1].Blue = static_cast<COLOR16>(GetBValue(to) << 8);
    // The two vertices serve as the rectangle's upper-left and lower-right corners.
    GRADIENT_RECT mesh { 0, 1 };
    GradientFill(dc, v, 2, &mesh, 1, horizontal ? GRADIENT_FILL_RECT_H : GRADIENT_FILL_RECT_V);
}

// Paints frame, then gradient clipped to the inner shape, then highlight; e.g. pr {0,0,40,20} with
// radius 3 and a border gives inside {1,1,39,19} with inner radius 2, keeping the cut corners
// parallel.
void DrawBody(HDC dc, const ThemeLook& look, const RECT& pr)
{
    const HRGN outer = ShapeRegion(look.shape, pr, look.radius);
    RECT inside = pr;
    int innerRadius = look.radius;
    if (look.border != kNoColor) {
        FrameWith(dc, outer, look.border);
        // A tab keeps its bottom row unframed, so with a border its fill runs down to the bottom
        // edge.
        inside = Deflate(pr, 1, 1, 1, look.shape == ThemeShape::TabTop ? 0 : 1);
        innerRadius = std::max(look.radius - 1, 0);
    }
    const HRGN inner = ShapeRegion(look.shape, inside, innerRadius);
    if (look.fillTop != kNoColor && !IsEmpty(inside)) {
        // Saved and restored so the fill clip does not reach the glyph drawn afterwards or the
        // caller.
        const int saved = SaveDC(dc);
        ClipToLogical(dc, inner);
        Gradient(dc, inside, look.fillTop, look.fillBottom, look.horizontal);
        RestoreDC(dc, saved);
    }
    if (look.innerLight != kNoColor && !IsEmpty(inside)) {
        const HBRUSH brush = CreateSolidBrush(look.innerLight);
        // Rings the whole inner shape, on all sides, just inside the frame.
        FrameRgn(dc, inner, brush, 1, 1);
        DeleteObject(brush);
    }
    // Both regions made in this function are deleted here.
    DeleteObject(inner);
    DeleteObject(outer);
}

// Two 1-pixel strokes side by side, the border colour on the top or left and innerLight on the
// bottom or right, each inset 2 pixels at the ends; e.g. pr {0,9,50,11} for LineH gives a =
// {2,9,48,10} and b = {2,10,48,11}.
void DrawLine(HDC dc, const ThemeLook& look, const RECT& pr)
{
    RECT a = pr, b = pr;
    if (look.shape == ThemeShape::LineV) {
        a = Deflate(pr, 0, 2, 1, 2);
        b = Deflate(pr, 1, 2, 0, 2);
    } else {
        a = Deflate(pr, 2, 0, 2, 1);
        b = Deflate(pr, 2, 1, 2, 0);
    }
    const HBRUSH dark = CreateSolidBrush(look.border);
    const HBRUSH light = CreateSolidBrush(look.innerLight);
    FillRect(dc, &a, dark);
    FillRect(dc, &b, light);
    DeleteObject(dark);
    DeleteObject(light);
}

// What a theme handle points to; one is added by each successful OpenThemeData and removed by
// CloseThemeData.
struct OpenClass {
    ThemeClass cls;
};

// An off-screen picture of a piece of a DC, drawn in the DC's own coordinates and copied over
// in one go when done.
struct PaintBuffer {
    // The DC the picture is copied to.
    HDC target;
    // The buffered area in the target's logical coordinates.
    RECT rect;
    // Memory DC whose window origin is rect's top-left, so drawing at rect.left, rect.top lands at
    // bitmap pixel (0,0).
    HDC dc;
    HBITMAP bitmap;
    HGDIOBJ oldBitmap;
    HGDIOBJ oldFont;

    // The original bitmap and font go back in first, so the bitmap is no longer selected when
    // deleted and the target's font is not destroyed with the DC.
    ~PaintBuffer()
    {
        SelectObject(dc, oldFont);
        SelectObject(dc, oldBitmap);
        DeleteDC(dc);
        DeleteObject(bitmap);
    }
};

class ThemeRenderer final : public ThemeService {
public:
    // The first name in the semicolon list that the style knows wins; e.g. "Foo;Button" opens
    // Button when Foo is unknown. A null, empty or wholly unknown list yields a null handle. The
    // window is not used.
    HTHEME OpenThemeData(HWND, const char* classList) override
    {
        std::stringstream names(classList ? classList : "");
        for (std::string name; std::getline(names, name, ';');)
            if (const auto cls = ThemeClassFromName(name.c_str()))
                return HTHEME(open_.Add(std::make_unique<OpenClass>(OpenClass { *cls })));
        return {};
    }
    // Unknown or already closed handles give E_HANDLE.
    HRESULT CloseThemeData(HTHEME theme) override { return open_.Remove(theme.raw()) ? S_OK : E_HANDLE; }
    BOOL IsThemeActive() override { return TRUE; }
    BOOL IsAppThemed() override { return TRUE; }
    // Copies fixed names into the caller's buffers, each limited to its given length in chars.
    HRESULT GetCurrentThemeName(char* fileName, int fileChars, char* colorName, int colorChars,
        char* sizeName, int sizeChars) override
    {
        CopyToBuffer("C:\\WINDOWS\\Resources\\Themes\\Luna\\Luna.msstyles", fileName, fileChars);
        CopyToBuffer("NormalColor", colorName, colorChars);
        CopyToBuffer("NormalSize", sizeName, sizeChars);
        return S_OK;
    }
    DWORD GetThemeAppProperties() override { return appProperties_; }
    void SetThemeAppProperties(DWORD flags) override { appProperties_ = flags; }
    // ENABLE wins when both bits are set; other flags leave the window's state as it is and still
    // succeed.
    HRESULT EnableThemeDialogTexture(HWND window, DWORD flags) override
    {
        if (flags & ETDT_ENABLE)
            textured_.insert(window.raw());
        else if (flags & ETDT_DISABLE)
            textured_.erase(window.raw());
        return S_OK;
    }
    BOOL IsThemeDialogTextureEnabled(HWND window) override
    {
        return textured_.count(window.raw()) ? TRUE : FALSE;
    }
    HRESULT SetWindowTheme(HWND, const char*, const char*) override { return S_OK; }

    // The state is saved so the clip and drawing objects do not leak to the caller. The clip is in
    // logical coordinates. Empty shapes draw only their glyph; grip dots spread over the whole
    // part rectangle, other glyphs sit in the content rectangle.
    HRESULT DrawThemeBackground(
        HTHEME theme, HDC dc, int part, int state, const RECT* rect, const RECT* clip) override
    {
        const auto look = Look(theme, part, state);
        if (!look || !rect)
            return E_INVALIDARG;
        const int saved = SaveDC(dc);
        if (clip)
            IntersectClipRect(dc, clip->left, clip->top, clip->right, clip->bottom);
        const RECT pr = PartRect(*look, *rect);
        if (HasBody(*look))
            DrawBody(dc, *look, pr);
        else if (look->shape == ThemeShape::LineH || look->shape == ThemeShape::LineV)
            DrawLine(dc, *look, pr);
        if (look->glyph != ThemeGlyph::None)
            DrawGlyph(dc, look->glyph, look->glyph == ThemeGlyph::GripDots ? pr : ContentOf(*look, pr),
                look->glyphSize, look->glyphColor);
        RestoreDC(dc, saved);
        return S_OK;
    }

    // The look is only checked to exist; the edge itself comes from DrawEdge. BF_ADJUST is added
    // only when the caller wants the content rectangle back.
    HRESULT DrawThemeEdge(HTHEME theme, HDC dc, int part, int state, const RECT* dest, UINT edge, UINT flags,
        RECT* content) override
    {
        if (!Look(theme, part, state) || !dest)
            return E_INVALIDARG;
        RECT r = *dest;
        DrawEdge(dc, &r, edge, flags | (content ? BF_ADJUST : 0));
        if (content)
            *content = r;
        return S_OK;
    }

    // The rectangle is copied, so the caller's never changes here.
    HRESULT DrawThemeText(HTHEME theme, HDC dc, int part, int state, const char* text, int count, DWORD flags,
        DWORD flags2, const RECT* rect) override
    {
        const auto look = Look(theme, part, state);
        if (!look || !rect || !text)
            return E_INVALIDARG;
        RECT r = *rect;
        const COLORREF color = (flags2 & 1) ? GetSysColor(COLOR_GRAYTEXT) : look->text; // DTT_GRAYED
        PaintText(dc, text, count, flags, &r, color);
        return S_OK;
    }

    // The caller's rectangle is passed through, so DT_CALCRECT results reach it.
    HRESULT DrawThemeTextEx(HTHEME theme, HDC dc, int part, int state, const char* text, int count,
        DWORD flags, RECT* rect, const DTTOPTS* options) override
    {
        const auto look = Look(theme, part, state);
        if (!look || !rect || !text)
            return E_INVALIDARG;
        COLORREF color = look->text;
        if (options && (options->dwFlags & DTT_TEXTCOLOR))
            color = options->crText;
        if (options && (options->dwFlags & DTT_CALCRECT))
            flags |= DT_CALCRECT;
        PaintText(dc, text, count, flags, rect, color);
        return S_OK;
    }

    // A negative count means the text runs to its terminating NUL; without bounds, measuring
    // starts from an empty rectangle.
    HRESULT GetThemeTextExtent(HTHEME theme, HDC dc, int part, int state, const char* text, int count,
        DWORD flags, const RECT* bounds, RECT* extent) override
    {
        if (!Look(theme, part, state) || !text || !extent)
            return E_INVALIDARG;
        RECT r = bounds ? *bounds : RECT { 0, 0, 0, 0 };
        const std::string_view s
            = count < 0 ? std::string_view(text) : std::string_view(text, static_cast<size_t>(count));
        DrawText(dc, s, static_cast<int>(s.size()), &r, flags | DT_CALCRECT);
        *extent = r;
        return S_OK;
    }

    // Metrics come from the font selected in dc; the look only has to exist.
    HRESULT GetThemeTextMetrics(HTHEME theme, HDC dc, int part, int state, TEXTMETRIC* metrics) override
    {
        if (!Look(theme, part, state) || !metrics)
            return E_INVALIDARG;
        return GetTextMetrics(dc, metrics) ? S_OK : E_FAIL;
    }

    // Margins apply to the part rectangle, not the bounds; e.g. a centred 13x13 part in
    // {0,0,100,20} lies at {43,3,56,16}, and margins of 3 give content {46,6,53,13}.
    HRESULT GetThemeBackgroundContentRect(
        HTHEME theme, HDC, int part, int state, const RECT* bounds, RECT* content) override
    {
        const auto look = Look(theme, part, state);
        if (!look || !bounds || !content)
            return E_INVALIDARG;
        *content = ContentOf(*look, PartRect(*look, *bounds));
        return S_OK;
    }

    // Grows the content by the margins, the inverse of ContentOf for parts that are not centred.
    HRESULT GetThemeBackgroundExtent(
        HTHEME theme, HDC, int part, int state, const RECT* content, RECT* extent) override
    {
        const auto look = Look(theme, part, state);
        if (!look || !content || !extent)
            return E_INVALIDARG;
        const MARGINS& m = look->content;
        *extent = Deflate(*content, -m.cxLeftWidth, -m.cyTopHeight, -m.cxRightWidth, -m.cyBottomHeight);
        return S_OK;
    }

    // The caller owns the returned region and must delete it.
    HRESULT GetThemeBackgroundRegion(
        HTHEME theme, HDC, int part, int state, const RECT* rect, HRGN* region) override
    {
        const auto look = Look(theme, part, state);
        if (!look || !rect || !region)
            return E_INVALIDARG;
        *region = OutlineRegion(*look, *rect);
        return S_OK;
    }

    // A caller's region is used as given and left alone; otherwise one is built from the look and
    // deleted here. Options are not used.
    HRESULT HitTestThemeBackground(HTHEME theme, HDC, int part, int state, DWORD, const RECT* rect,
        HRGN region, POINT point, WORD* code) override
    {
        const auto look = Look(theme, part, state);
        if (!look || !rect || !code)
            return E_INVALIDARG;
        const HRGN shape = region ? region : OutlineRegion(*look, *rect);
        *code = PtInRegion(shape, point.x, point.y) ? HTCLIENT_THEME : HTNOWHERE_THEME;
        if (!region)
            DeleteObject(shape);
        return S_OK;
    }

    // TS_MIN gives minSize; other kinds take size wherever it is set, else minSize. TS_DRAW with a
    // rectangle keeps the fixed size only for centred directions; e.g. size {13,0}, centred, in a
    // 100x20 rectangle gives {13,20}, and {100,20} when not centred.
    HRESULT GetThemePartSize(
        HTHEME theme, HDC, int part, int state, const RECT* rect, THEMESIZE kind, SIZE* size) override
    {
        const auto look = Look(theme, part, state);
        if (!look || !size)
            return E_INVALIDARG;
        SIZE s = look->minSize;
        if (kind != TS_MIN) {
            if (look->size.cx > 0)
                s.cx = look->size.cx;
            if (look->size.cy > 0)
                s.cy = look->size.cy;
        }
        if (kind == TS_DRAW && rect) {
            if (look->size.cx <= 0 || !look->centred)
                s.cx = look->size.cx > 0 && look->centred ? s.cx : RectWidth(*rect);
            if (look->size.cy <= 0 || !look->centred)
                s.cy = look->size.cy > 0 && look->centred ? s.cy : RectHeight(*rect);
        }
        *size = s;
        return S_OK;
    }

    HRESULT GetThemeColor(HTHEME theme, int part, int state, int prop, COLORREF* color) override
    {
        const auto look = Look(theme, part, state);
        if (!look || !color)
            return E_INVALIDARG;
        const COLORREF c = ColorOf(*look, prop);
        // Properties the look leaves unset, or does not map, are unsupported rather than returned
        // as a colour.
        if (c == kNoColor)
            return E_PROP_ID_UNSUPPORTED;
        *color = c;
        return S_OK;
    }

    HRESULT GetThemeMargins(
        HTHEME theme, HDC, int part, int state, int prop, const RECT*, MARGINS* margins) override
    {
        const auto look = Look(theme, part, state);
        if (!look || !margins)
            return E_INVALIDARG;
        if (prop == TMT_CONTENTMARGINS)
            *margins = look->content;
        else if (prop == TMT_SIZINGMARGINS)
            *margins = { look->radius, look->radius, look->radius, look->radius };
        else
            return E_PROP_ID_UNSUPPORTED;
        return S_OK;
    }

    HRESULT GetThemeInt(HTHEME theme, int part, int state, int prop, int* value) override
    {
        const auto look = Look(theme, part, state);
        if (!look || !value)
            return E_INVALIDARG;
        if (prop != TMT_BORDERSIZE)
            return E_PROP_ID_UNSUPPORTED;
        *value = look->border == kNoColor ? 0 : 1;
        return S_OK;
    }

    BOOL IsThemePartDefined(HTHEME theme, int part, int state) override
    {
        // State 0 is checked as state 1.
        return Look(theme, part, state == 0 ? 1 : state) ? TRUE : FALSE;
    }

    BOOL IsThemeBackgroundPartiallyTransparent(HTHEME theme, int part, int state) override
    {
        const auto look = Look(theme, part, state);
        return look && PartiallyTransparent(*look) ? TRUE : FALSE;
    }

    COLORREF GetThemeSysColor(HTHEME theme, int colorId) override
    {
        // System values need only a valid handle; an unknown handle gives 0.
        return open_.Find(theme.raw()) ? GetSysColor(colorId) : 0;
    }
    HBRUSH GetThemeSysColorBrush(HTHEME theme, int colorId) override
    {
        return open_.Find(theme.raw()) ? GetSysColorBrush(colorId) : HBRUSH();
    }
    int GetThemeSysSize(HTHEME theme, int sizeId) override
    {
        return open_.Find(theme.raw()) ? GetSystemMetrics(sizeId) : 0;
    }

    // Shifts the DC origin by the child's position in its parent so the parent paints in its own
    // coordinates; e.g. a child at (10,5) makes the parent's point (10,5) land on the DC's (0,0).
    // Erase comes before client paint, then the origin is restored. The rectangle is not used.
    HRESULT DrawThemeParentBackground(HWND window, HDC dc, const RECT*) override
    {
        const HWND parent = GetParent(window);
        if (!parent)
            return E_FAIL;
        POINT offset { 0, 0 };
        MapWindowPoints(window, parent, &offset, 1);
        POINT previous;
        OffsetWindowOrgEx(dc, offset.x, offset.y, &previous);
        SendMessage(parent, WM_ERASEBKGND, ToWParam(dc), 0);
        SendMessage(parent, WM_PRINTCLIENT, ToWParam(dc), PRF_CLIENT);
        SetWindowOrgEx(dc, previous.x, previous.y, nullptr);
        return S_OK;
    }

    HRESULT BufferedPaintInit() override
    {
        // A count only; BeginBufferedPaint does not check it.
        ++bufferedPaintUsers_;
        return S_OK;
    }
    HRESULT BufferedPaintUnInit() override
    {
        if (bufferedPaintUsers_ == 0)
            return E_FAIL;
        --bufferedPaintUsers_;
        return S_OK;
    }

    // Format and paint parameters are not used. The 32-bit bitmap is exactly rect's size, and the
    // target's font, colours and background mode are copied so text drawn into the buffer matches
    // the target.
    HPAINTBUFFER BeginBufferedPaint(
        HDC target, const RECT* rect, BP_BUFFERFORMAT, const BP_PAINTPARAMS*, HDC* paintDc) override
    {
        if (!rect || IsEmpty(*rect) || !paintDc)
            return {};
        const HDC dc = CreateCompatibleDC(target);
        if (!dc)
            return {};
        auto buffer = std::make_unique<PaintBuffer>();
        buffer->target = target;
        buffer->rect = *rect;
        buffer->dc = dc;
        buffer->bitmap = CreateBitmap(RectWidth(*rect), RectHeight(*rect), 1, 32, nullptr);
        buffer->oldBitmap = SelectObject(dc, buffer->bitmap);
        buffer->oldFont = SelectObject(dc, GetCurrentObject(target, OBJ_FONT));
        SetTextColor(dc, GetTextColor(target));
        SetBkColor(dc, GetBkColor(target));
        SetBkMode(dc, GetBkMode(target));
        SetWindowOrgEx(dc, rect->left, rect->top, nullptr);
        *paintDc = dc;
        return HPAINTBUFFER(buffers_.Add(std::move(buffer)));
    }

    HRESULT EndBufferedPaint(HPAINTBUFFER handle, BOOL updateTarget) override
    {
        // Removal hands the buffer back here, and its destructor frees the DC and bitmap when this
        // function returns, whether or not it was copied.
        const auto buffer = buffers_.Remove(handle.raw());
        if (!buffer)
            return E_HANDLE;
        const RECT& r = buffer->rect;
        if (updateTarget)
            BitBlt(buffer->target, r.left, r.top, RectWidth(r), RectHeight(r), buffer->dc, r.left, r.top,
                SRCCOPY);
        return S_OK;
    }

    // The rectangle is in target coordinates, clipped to the buffer and shifted to bitmap pixels;
    // e.g. buffer {10,10,50,30} and rect {0,0,20,20} touch pixels (0..9, 0..9). Only the top byte
    // changes, the colour bits stay.
    HRESULT BufferedPaintSetAlpha(HPAINTBUFFER handle, const RECT* rect, BYTE alpha) override
    {
        PaintBuffer* buffer = buffers_.Find(handle.raw());
        if (!buffer)
            return E_HANDLE;
        gdi::Surface& pixels = gdi::ObjectTable::FindAs<gdi::Bitmap>(buffer->bitmap)->Pixels();
        const RECT& b = buffer->rect;
        const RECT want = rect ? *rect : b;
        for (int y = std::max(want.top, b.top); y < std::min(want.bottom, b.bottom); ++y)
            for (int x = std::max(want.left, b.left); x < std::min(want.right, b.right); ++x) {
                gdi::Pixel& p = pixels.At(x - b.left, y - b.top);
                p = (p & 0x00FFFFFFu) | (static_cast<gdi::Pixel>(alpha) << 24);
            }
        return S_OK;
    }

private:
    // An unknown or closed handle gives nothing, so every part query on it fails with
    // E_INVALIDARG.
    std::optional<ThemeLook> Look(HTHEME theme, int part, int state) const
    {
        const OpenClass* open = open_.Find(theme.raw());
        return open ? LookOf(open->cls, part, state) : std::nullopt;
    }

    static RECT ContentOf(const ThemeLook& look, const RECT& pr)
    {
        const MARGINS& m = look.content;
        return Deflate(pr, m.cxLeftWidth, m.cyTopHeight, m.cxRightWidth, m.cyBottomHeight);
    }

    // The dark shadow is the border halved per channel; light colours fall back to the gradient's
    // first colour, and the accent to the border.
    static COLORREF ColorOf(const ThemeLook& look, int prop)
    {
        switch (prop) {
        case TMT_COLOR:
        case TMT_FILLCOLOR:
        case TMT_FILLCOLORHINT:
        case TMT_EDGEFILLCOLOR:
            return FillColor(look);
        case TMT_TEXTCOLOR:
            return look.text;
        case TMT_BORDERCOLOR:
        case TMT_BORDERCOLORHINT:
        case TMT_EDGESHADOWCOLOR:
            return look.border;
        case TMT_EDGEDKSHADOWCOLOR:
            return look.border == kNoColor
                ? kNoColor
                : RGB(GetRValue(look.border) / 2, GetGValue(look.border) / 2, GetBValue(look.border) / 2);
        case TMT_EDGELIGHTCOLOR:
        case TMT_EDGEHIGHLIGHTCOLOR:
            return look.innerLight != kNoColor ? look.innerLight : look.fillTop;
        case TMT_ACCENTCOLORHINT:
            return look.innerLight != kNoColor ? look.innerLight : look.border;
        case TMT_GRADIENTCOLOR1:
            return look.fillTop;
        case TMT_GRADIENTCOLOR2:
            return look.fillBottom;
        case TMT_GLYPHTEXTCOLOR:
            return look.glyphColor;
        default:
            return kNoColor;
        }
    }

    // Text colour and background mode are put back afterwards, leaving the DC as the caller set
    // it.
    static void PaintText(HDC dc, const char* text, int count, DWORD flags, RECT* r, COLORREF color)
    {
        const std::string_view s
            = count < 0 ? std::string_view(text) : std::string_view(text, static_cast<size_t>(count));
        const COLORREF oldColor = SetTextColor(dc, color);
        const int oldMode = SetBkMode(dc, TRANSPARENT);
        DrawText(dc, s, static_cast<int>(s.size()), r, flags);
        SetBkMode(dc, oldMode);
        SetTextColor(dc, oldColor);
    }

    // Handles returned by OpenThemeData.
    HandleTable<OpenClass> open_;
    // Handles returned by BeginBufferedPaint, each owning its memory DC and bitmap.
    HandleTable<PaintBuffer> buffers_;
    int bufferedPaintUsers_ = 0;
    DWORD appProperties_ = STAP_ALLOW_NONCLIENT | STAP_ALLOW_CONTROLS;
    // Windows whose dialog texture is enabled, keyed by raw handle value.
    std::set<uintptr_t> textured_;
};

} // namespace

// Each call makes a separate renderer with its own handle tables and settings.
std::unique_ptr<ThemeService> CreateThemeRenderer()
{
    return std::make_unique<ThemeRenderer>();
}

} // namespace win
