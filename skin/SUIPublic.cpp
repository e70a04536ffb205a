/*
 * Drawing and window helpers shared by the skinned controls. SpitBitmap cuts strip pictures into
 * frames, SpitDraw draws them as nine pieces, SpitDrawHorizontal as three, TileDraw tiles them and
 * the RoundPicture family turns them. TransparentBlt with a key colour leaves chosen pixels out.
 * Other helpers frame a window's non-client area, shrink its client area by the border width, and
 * shape a window from a bitmap's non-key pixels. More of them let a control show its parent
 * through, copy a style and theme onto children, and answer geometry and focus questions. Three
 * User32 functions are bound on first use and kept in one shared record.
 */
#include "skin/SUIPublic.h"
#include "skin/SUIFileThemeLink.h"

#include "platform/gdi/Blit.h"
#include "platform/gdi/Brush.h"
#include "platform/gdi/Clip.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Draw.h"
#include "platform/gdi/GdiObject.h"
#include "platform/gdi/Regions.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Bitmap.h"
#include "platform/classes/Component.h"
#include "platform/vcl/Form.h"
#include "platform/vcl/Picture.h"
#include "platform/classes/PropInfo.h"
#include "platform/vcl/WinControl.h"
#include "platform/win/ComboBoxControl.h"
#include "platform/win/Input.h"
#include "platform/win/Layered.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/Messages.h"
#include "platform/base/Modules.h"
#include "platform/base/Monitors.h"
#include "platform/win/Paint.h"
#include "platform/base/Rects.h"
#include "platform/win/ScrollBars.h"
#include "platform/base/SystemParameters.h"
#include "platform/base/Version.h"
#include "platform/win/Window.h"
#include "platform/base/WindowStyles.h"

#include <algorithm>

namespace skin {

namespace {

// The see-through colour of the keyed blits below, in COLORREF byte order.
constexpr win::COLORREF kKey = 0xFF00FF;

win::RECT Intersect(const win::RECT& a, const win::RECT& b)
{
    // The overlap of two rectangles; disjoint inputs give a rectangle that IsEmpty reports as
    // empty.
    return { std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
        std::min(a.bottom, b.bottom) };
}

bool IsEmpty(const win::RECT& r)
{
    return r.right <= r.left || r.bottom <= r.top;
}

int Half(int n)
{
    // Truncates, so Half(21) is 10 and Half(1) is 0.
    return n / 2;
}

} // namespace

// ---- frames and pictures

void SpitBitmap(vcl::TBitmap* source, vcl::TBitmap* dest, int count, int index)
{
    if (!source || !dest)
        return;
    // A count of 0 or an index outside the strip has no frame: the destination is emptied
    // rather than dividing by zero or copying from outside the picture.
    if (count < 1 || index < 1 || index > count) {
        dest->SetSize(0, 0);
        return;
    }
    // The index is 1-based. A 90-pixel strip with count 3 and index 2 gives a 30-pixel frame
    // copied from x 30 to 60; at a width of 91 the last column is never used.
    const int frameWidth = source->Width() / count;
    const int height = source->Height();
    dest->SetSize(frameWidth, height);
    if (frameWidth == 0 || height == 0)
        return;
    win::BitBlt(dest->Canvas()->Handle(), 0, 0, frameWidth, height, source->Canvas()->Handle(),
        (index - 1) * frameWidth, 0, win::SRCCOPY);
    dest->Canvas()->Refresh();
}

void SpitDraw(vcl::TBitmap* bitmap, vcl::TCanvas* canvas, const win::RECT& rect, bool transparent)
{
    if (!bitmap || !canvas || bitmap->Empty())
        return;
    const int bw = bitmap->Width(), bh = bitmap->Height();
    const int w = rect.right - rect.left, h = rect.bottom - rect.top;
    if (w <= 0 || h <= 0)
        return;
    const win::HDC src = bitmap->Canvas()->Handle();
    const win::HDC dc = canvas->Handle();
    const win::RECT whole { 0, 0, bw, bh };

    // Corners: drawn at the smaller of their picture and their room, keeping the picture's outer
    // edge. A corner that is not drawn leaves an empty area at its corner point, so the edges
    // between still reach the rectangle's sides.
    struct Corner {
        int srcW, srcH, roomW, roomH;
        bool right, bottom;
    };
    // Right and bottom corners are one pixel smaller than left and top, in both picture and room.
    // A 20 x 20 picture in the rectangle (0, 0, 100, 30) gives corners of 10 x 10 at (0, 0), 10 x
    // 9 at (0, 21), 9 x 10 at (91, 0) and 9 x 9 at (91, 21).
    const Corner corners[4] = {
        { Half(bw), Half(bh), Half(w), Half(h), false, false }, // top-left
        { Half(bw), Half(bh) - 1, Half(w), Half(h) - 1, false, true }, // bottom-left
        { Half(bw) - 1, Half(bh), Half(w) - 1, Half(h), true, false }, // top-right
        { Half(bw) - 1, Half(bh) - 1, Half(w) - 1, Half(h) - 1, true, true }, // bottom-right
    };
    win::RECT area[4];
    auto drawCorner = [&](int i) {
        const Corner& c = corners[i];
        const int dw = std::max(0, std::min(c.srcW, c.roomW));
        const int dh = std::max(0, std::min(c.srcH, c.roomH));
        const int x = c.right ? rect.right - dw : 0;
        const int y = c.bottom ? rect.bottom - dh : 0;
        // The area is recorded even for an undrawn corner, so the edge pieces still have
        // coordinates to meet.
        area[i] = { x, y, x + dw, y + dh };
        if (dw <= 0 || dh <= 0)
            return;
        const int sx = c.right ? bw - dw : 0;
        const int sy = c.bottom ? bh - dh : 0;
        if (transparent)
            win::TransparentBlt(dc, x, y, dw, dh, src, sx, sy, dw, dh, kKey);
        else
            win::BitBlt(dc, x, y, dw, dh, src, sx, sy, win::SRCCOPY);
    };
    enum { TL, BL, TR, BR };

    // Edges and centre are stretched and always leave the key colour out. A source wider (or
    // taller) than its target is cut to the target's size on the side named; every source is
    // clipped to the picture first (small pictures give edge rectangles outside it).
    enum Keep { KeepLeft, KeepRight, KeepTop, KeepBottom, KeepAll };
    auto drawPiece = [&](win::RECT from, const win::RECT& to, Keep keep) {
        const int tw = to.right - to.left, th = to.bottom - to.top;
        if (tw <= 0 || th <= 0)
            return;
        switch (keep) {
        case KeepLeft:
            // KeepLeft with a 10-wide source and a 4-wide target keeps source columns 0 to 4
            // instead of squeezing all 10 into the target.
            from.right = std::min<int>(from.right, from.left + tw);
            break;
        case KeepRight:
            from.left = std::max<int>(from.left, from.right - tw);
            break;
        case KeepTop:
            from.bottom = std::min<int>(from.bottom, from.top + th);
            break;
        case KeepBottom:
            from.top = std::max<int>(from.top, from.bottom - th);
            break;
        case KeepAll:
            break;
        }
        from = Intersect(from, whole);
        if (IsEmpty(from))
            return;
        // TransparentBlt stretches the cut source to the target's full size.
        win::TransparentBlt(dc, to.left, to.top, tw, th, src, from.left, from.top, from.right - from.left,
            from.bottom - from.top, kKey);
    };

    const int hbw = Half(bw), hbh = Half(bh);
    // Each corner must fill its area entry before any piece reads it. So the left corners precede
    // the left edge, the right corners the right edge, and all four precede the top, centre and
    // bottom pieces.
    drawCorner(TL);
    drawCorner(BL);
    drawPiece({ 0, hbh, hbw, bh - hbh }, { 0, area[TL].bottom, area[TL].right, area[BL].top }, KeepLeft);
    drawCorner(TR);
    drawCorner(BR);
    drawPiece({ bw - hbw + 1, bh - hbh, bw, hbh + 2 },
        { area[TR].left, area[TR].bottom, area[TR].right, area[BR].top }, KeepRight);
    drawPiece({ hbw, 0, bw - hbw + 1, hbh }, { area[TL].right, 0, area[TR].left, area[TL].bottom }, KeepTop);
    drawPiece({ hbw, hbh, bw - hbw + 1, bh - hbh },
        { area[TL].right, area[TL].bottom, area[TR].left, area[BR].top - 1 }, KeepAll);
    drawPiece({ hbw, bh - hbh, bw - hbw + 1, bh },
        { area[TL].right - 1, area[BL].top - 1, area[BR].left, area[BR].bottom }, KeepBottom);
    canvas->Refresh();
}

void SpitDrawHorizontal(
    vcl::TBitmap* bitmap, vcl::TCanvas* canvas, const win::RECT& rect, bool maskFromPixel, bool topLeftPixel)
{
    if (!bitmap || !canvas || bitmap->Empty())
        return;
    // The picture holds three equal frames side by side: left end, middle and right end. A width
    // of 90 gives 30-pixel frames.
    const int fw = bitmap->Width() / 3, fh = bitmap->Height();
    if (fw <= 0)
        return;
    win::COLORREF key = kKey;
    if (maskFromPixel)
        key = vcl::ColorToRGB(bitmap->Canvas()->Pixels(0, topLeftPixel ? 0 : fh - 1)) & 0xFFFFFF;
    const win::HDC src = bitmap->Canvas()->Handle();
    const win::HDC dc = canvas->Handle();
    const int w = rect.right - rect.left;
    // With 30-pixel ends and a 100-wide rectangle, the ends go at x 0 and 70 at the picture's
    // height. The middle frame is stretched over the 40 pixels between them and over the
    // rectangle's full height.
    if (w >= fw) {
        win::TransparentBlt(dc, rect.left, rect.top, fw, fh, src, 0, 0, fw, fh, key);
        win::TransparentBlt(dc, rect.right - fw, rect.top, fw, fh, src, 2 * fw, 0, fw, fh, key);
        const int mw = w - 2 * fw, mh = rect.bottom - rect.top;
        if (mw > 0 && mh > 0)
            win::TransparentBlt(dc, rect.left + fw, rect.top, mw, mh, src, fw, 0, fw, fh, key);
    } else if (w > 0) {
        // Narrower than one end: the left end, cut to the rectangle's width.
        win::TransparentBlt(dc, rect.left, rect.top, w, fh, src, 0, 0, w, fh, key);
    }
    canvas->Refresh();
}

void TileDraw(vcl::TCanvas* canvas, vcl::TPicture* picture, const win::RECT& rect)
{
    if (!canvas || !picture || !picture->Graphic())
        return;
    const int pw = picture->Width(), ph = picture->Height();
    // An empty picture would never advance.
    if (pw <= 0 || ph <= 0)
        return;
    const int w = rect.right - rect.left, h = rect.bottom - rect.top;
    // Tiles start at the canvas origin and run one picture past the rectangle's width and height.
    // With pw 8 and w 20 they are drawn at x 0, 8, 16 and 24.
    for (int x = 0; x < pw + w; x += pw)
        for (int y = 0; y < ph + h; y += ph)
            canvas->Draw(x, y, picture->Graphic());
}

namespace {

// Builds the turned picture pixel by pixel; `to` maps a source pixel to its place.
template<class Map> void Turn(vcl::TBitmap* bitmap, bool swap, Map to)
{
    if (!bitmap || bitmap->Empty())
        return;
    const int w = bitmap->Width(), h = bitmap->Height();
    auto result = vcl::MakeOwned<vcl::TBitmap>();
    result->SetSize(swap ? h : w, swap ? w : h);
    for (int y = 0; y < h; ++y) {
        const uint32_t* row = bitmap->ScanLine(y);
        for (int x = 0; x < w; ++x) {
            // Each source pixel is written once, at the place the map gives; the map must keep
            // every place inside the result.
            const win::POINT p = to(x, y, w, h);
            result->ScanLine(p.y)[p.x] = row[x];
        }
    }
    // Assign puts the turned image into the caller's bitmap; the temporary is freed on return.
    bitmap->Assign(result.get());
}

} // namespace

void RoundPicture(vcl::TBitmap* bitmap)
{
    // Width and height swap. (x, y) goes to (y, w - 1 - x), so the source's top-right pixel ends
    // at the top-left.
    Turn(bitmap, true, [](int x, int y, int w, int) { return win::POINT { y, w - 1 - x }; });
}

void RoundPicture2(vcl::TBitmap* bitmap)
{
    // A half turn at unchanged size: (0, 0) goes to (w - 1, h - 1).
    Turn(bitmap, false, [](int x, int y, int w, int h) { return win::POINT { w - 1 - x, h - 1 - y }; });
}

void RoundPicture3(vcl::TBitmap* bitmap)
{
    // The other quarter turn: (x, y) goes to (h - 1 - y, x), so the top-left pixel ends at the
    // top-right.
    Turn(bitmap, true, [](int x, int y, int, int h) { return win::POINT { h - 1 - y, x }; });
}

void SetBitmapWindow(win::HWND window, vcl::TBitmap* bitmap, vcl::TColor color)
{
    if (!bitmap)
        return;
    const uint32_t key = vcl::ColorToRGB(color) & 0xFFFFFF;
    // ScanLine pixels are 0xAARRGGBB; the key is 0x00BBGGRR.
    const uint32_t keyArgb = ((key & 0xFF) << 16) | (key & 0xFF00) | ((key >> 16) & 0xFF);
    // Starts empty, and each row adds one rectangle per run of non-key pixels. A row keyed at x 0
    // to 2 and opaque from 3 to 9 adds (3, y)-(10, y + 1).
    const win::HRGN region = win::CreateRectRgn(0, 0, 0, 0);
    const int w = bitmap->Width();
    for (int y = 0; y < bitmap->Height(); ++y) {
        const uint32_t* row = bitmap->ScanLine(y);
        int x = 0;
        while (x < w) {
            while (x < w && (row[x] & 0xFFFFFF) == keyArgb)
                ++x;
            const int start = x;
            while (x < w && (row[x] & 0xFFFFFF) != keyArgb)
                ++x;
            // Every pixel of the run counts, the rightmost column of the row included.
            if (x > start) {
                const win::HRGN run = win::CreateRectRgn(start, y, x, y + 1);
                win::CombineRgn(region, region, run, win::RGN_OR);
                win::DeleteObject(run);
            }
        }
    }
    // On success the window takes ownership of the region, so only after a failed call is it
    // deleted here.
    if (!win::SetWindowRgn(window, region, win::TRUE))
        win::DeleteObject(region);
}

// ---- controls and windows

void DrawControlBorder(vcl::TWinControl* control, vcl::TColor borderColor, vcl::TColor innerColor, bool inner)
{
    if (!control || !control->HandleAllocated())
        return;
    DrawWindowBorder(control->Handle(), borderColor, innerColor, inner);
}

void FrameBandCalcSize(vcl::TWinControl* control, vcl::TMessage& m)
{
    // The default handler computes the rectangle first; control must not be null and LParam must
    // point at the rectangle or be null.
    control->DefaultHandler(m);
    auto* r = reinterpret_cast<win::RECT*>(m.LParam);
    const int band = control->BorderWidth();
    if (r && band > 0) {
        r->left += band;
        r->top += band;
        // Shrunk by BorderWidth on each side, so (0, 0, 100, 50) with a width of 3 becomes (3, 3,
        // 97, 47). Right and bottom never pass left and top.
        r->right = std::max(r->left, r->right - band);
        r->bottom = std::max(r->top, r->bottom - band);
    }
}

void DrawWindowBorder(win::HWND hwnd, vcl::TColor borderColor, vcl::TColor innerColor, bool inner)
{
    const win::HDC dc = win::GetWindowDC(hwnd);
    if (!dc)
        return;
    win::RECT r;
    win::GetWindowRect(hwnd, &r);
    // Moved to (0, 0) because the window DC's origin is the window's own top-left corner.
    win::OffsetRect(&r, -r.left, -r.top);
    const win::HBRUSH border = win::CreateSolidBrush(vcl::ColorToRGB(borderColor));
    win::FrameRect(dc, &r, border);
    win::DeleteObject(border);
    if (inner) {
        // The inner frame sits one pixel inside the outer one.
        win::InflateRect(&r, -1, -1);
        const win::HBRUSH in = win::CreateSolidBrush(vcl::ColorToRGB(innerColor));
        win::FrameRect(dc, &r, in);
        win::DeleteObject(in);
    }
    win::ReleaseDC(hwnd, dc);
}

void DoTrans(vcl::TCanvas* canvas, vcl::TWinControl* control)
{
    if (!canvas || !control || !control->Parent())
        return;
    vcl::TWinControl* parent = control->Parent();
    const win::HDC dc = canvas->Handle();
    const int saved = win::SaveDC(dc);
    // The shift makes the parent paint at its own coordinates, so the part behind the control
    // lands at the canvas origin. The clip keeps the paint to the parent's client area, and
    // RestoreDC undoes both.
    win::OffsetViewportOrgEx(dc, -control->Left(), -control->Top(), nullptr);
    win::IntersectClipRect(dc, 0, 0, parent->ClientWidth(), parent->ClientHeight());
    // The parent paints itself and its windowless controls only; windowed children (this
    // control among them) are never asked, so a see-through child cannot paint into itself.
    const auto wParam = static_cast<win::WPARAM>(dc.raw());
    // Erasing comes first so the parent's background lies under what WM_PAINT draws; both messages
    // carry the canvas DC in wParam.
    parent->Perform(win::WM_ERASEBKGND, wParam, 0);
    parent->Perform(win::WM_PAINT, wParam, 0);
    win::RestoreDC(dc, saved);
    canvas->Refresh();
}

void SetWinControlTransparent(vcl::TWinControl* control)
{
    if (!control)
        return;
    vcl::TControlStyle style = control->ControlStyle();
    // Clearing csOpaque marks the control as not covering its whole area. WS_EX_TRANSPARENT has
    // Windows paint the siblings beneath the window before it.
    style.Exclude(vcl::csOpaque);
    control->SetControlStyle(style);
    const win::HWND hwnd = control->Handle();
    win::SetWindowLong(hwnd, win::GWL_EXSTYLE,
        win::GetWindowLong(hwnd, win::GWL_EXSTYLE) | static_cast<win::LONG>(win::WS_EX_TRANSPARENT));
}

void ContainerApplyUIStyle(vcl::TWinControl* container, TsuiUIStyle style, TsuiFileTheme* fileTheme)
{
    if (!container)
        return;
    for (int i = 0; i < container->ControlCount(); ++i) {
        vcl::TControl* child = container->Controls(i);
        // Only direct children that publish both properties are changed; other children, and the
        // children's own children, are left alone.
        if (!IsHasProperty(child, "FileTheme") || !IsHasProperty(child, "UIStyle"))
            continue;
        // Theme first and style second, so the style is applied last with the new theme already in
        // place.
        vcl::SetPropValue(child, "FileTheme", FileThemeAsPropValue(fileTheme));
        vcl::SetPropValue(child, "UIStyle", static_cast<int64_t>(style));
    }
}

bool IsHasProperty(const vcl::TComponent* component, std::string_view name)
{
    // A null component has no properties.
    return component && vcl::IsPublishedProp(component, name);
}

void PlaceControl(vcl::TControl* control, const win::POINT& point)
{
    control->SetLeft(point.x);
    control->SetTop(point.y);
}

void PlaceControl(vcl::TControl* control, const win::RECT& rect)
{
    // Unlike the point overload, this one sizes the control as well as moving it.
    control->SetLeft(rect.left);
    control->SetTop(rect.top);
    control->SetWidth(rect.right - rect.left);
    control->SetHeight(rect.bottom - rect.top);
}

bool InRect(int x, int y, const win::RECT& rect)
{
    // Edges count on all four sides, so (10, 10) lies inside (0, 0, 10, 10).
    return x >= rect.left && x <= rect.right && y >= rect.top && y <= rect.bottom;
}

bool InRect(const win::POINT& point, const win::RECT& rect)
{
    return InRect(point.x, point.y, rect);
}

win::RECT GetWorkAreaRect()
{
    win::RECT r {};
    // Uses the work area of the monitor nearest the main form, or else the primary work area from
    // the system. r stays zero only if both fail.
    vcl::TCustomForm* main = vcl::Application() ? vcl::Application()->MainForm() : nullptr;
    if (main && main->HandleAllocated()) {
        win::MONITORINFO info;
        const win::HMONITOR monitor = win::MonitorFromWindow(main->Handle(), win::MONITOR_DEFAULTTONEAREST);
        if (monitor && win::GetMonitorInfo(monitor, &info))
            return info.rcWork;
    }
    win::SystemParametersInfo(win::SPI_GETWORKAREA, 0, &r, 0);
    return r;
}

bool FormHasFocus(vcl::TCustomForm* form)
{
    // Cases in order: with no main form, the form's own Active answers, and an MDI main form asked
    // about itself is always focused. Otherwise nothing counts unless a window of the program is
    // active. Then a null form or the main form counts, an MDI child counts if it is the client's
    // active child or is Active, and any other form counts if Active.
    vcl::TCustomForm* main = vcl::Application() ? vcl::Application()->MainForm() : nullptr;
    if (!main)
        return form && form->Active();
    if (main->FormStyle() == vcl::fsMDIForm && form == main)
        return true;
    // The program is active while one of its windows is.
    if (!win::GetActiveWindow())
        return false;
    if (!form || form == main)
        return true;
    if (main->FormStyle() == vcl::fsMDIForm) {
        const auto active = win::HWND(
            static_cast<uintptr_t>(win::SendMessage(main->ClientHandle(), win::WM_MDIGETACTIVE, 0, 0)));
        return !(form->WindowHandle() != active && !form->Active());
    }
    return form->Active();
}

std::string PCharToStr(const char* text)
{
    // A null pointer gives an empty string.
    return text ? std::string(text) : std::string();
}

// ---- operating system

namespace {

struct Bound {
    // Entry points bound from User32 on first use, plus the verdicts that stop a failed lookup
    // from being retried.
    win::HMODULE user32 {};
    decltype(&win::GetScrollBarInfo) getScrollBarInfo = nullptr;
    decltype(&win::GetComboBoxInfo) getComboBoxInfo = nullptr;
    decltype(&win::AnimateWindow) animateWindow = nullptr;
    // Shared by GetScrollBarInfo and GetComboBoxInfo: once either is not found, both calls report
    // false from then on.
    bool infoMissing = false;
    bool animateMissing = false;
};

Bound& Functions()
{
    static Bound bound;
    return bound;
}

// `missing` may be a verdict shared with a partner function: once it is given, a function bound
// earlier counts as missing too.
template<class F> F Bind(F& slot, const char* name, bool& missing)
{
    // The first call loads the library, looks the name up and stores the result in slot, and later
    // calls return slot at once. A failed lookup sets missing, and every later call returns null
    // without looking again.
    Bound& b = Functions();
    if (missing)
        return nullptr;
    if (slot)
        return slot;
    if (!b.user32)
        b.user32 = win::LoadLibrary("User32.dll");
    slot = b.user32 ? win::GetProcAs<F>(b.user32, name) : nullptr;
    if (!slot)
        missing = true;
    return slot;
}

bool ComputeIsWinXP()
{
    win::OSVERSIONINFO info;
    info.dwOSVersionInfoSize = 148;
    if (!win::GetVersionEx(&info))
        return false;
    return info.dwPlatformId == 2 && info.dwMajorVersion >= 5 && info.dwMinorVersion >= 1;
}

} // namespace

bool SUIGetScrollBarInfo(win::HWND window, win::LONG objectId, win::SCROLLBARINFO* info)
{
    Bound& b = Functions();
    const auto fn = Bind(b.getScrollBarInfo, "GetScrollBarInfo", b.infoMissing);
    // False both when the function cannot be bound and when the call itself fails.
    return fn && fn(window, objectId, info);
}

bool SUIGetComboBoxInfo(win::HWND window, win::COMBOBOXINFO* info)
{
    Bound& b = Functions();
    const auto fn = Bind(b.getComboBoxInfo, "GetComboBoxInfo", b.infoMissing);
    return fn && fn(window, info);
}

bool SUIAnimateWindow(win::HWND window, win::DWORD time, win::DWORD flags)
{
    Bound& b = Functions();
    const auto fn = Bind(b.animateWindow, "AnimateWindow", b.animateMissing);
    return fn && fn(window, time, flags);
}

void ResetSUIBoundFunctions()
{
    Bound& b = Functions();
    if (b.user32)
        win::FreeLibrary(b.user32);
    // Clearing every pointer and verdict makes the next call load the library and bind again.
    b = Bound {};
}

bool IsWinXP()
{
    // Asked of the system once; later calls return the stored answer.
    static const bool xp = ComputeIsWinXP();
    return xp;
}

} // namespace skin
