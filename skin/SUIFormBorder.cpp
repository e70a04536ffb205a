/*
 * Computes the skinned form's client rectangle, paints its border over the window's edges and
 * builds the window region that rounds its corners. SUIPaintFormBorder takes a device context for
 * the whole window and wraps it in a canvas. It then picks PaintPictures when the border carries a
 * file theme's turned left picture, and PaintPlain with colour bands otherwise. Both continue the
 * title bar's left, middle and right pictures into the top three rows through TopBand and
 * RightEnd. Each temporary bitmap is owned locally and freed at the end of its scope.
 */
#include "skin/SUIFormBorder.h"

#include "platform/gdi/Regions.h"
#include "platform/vcl/Bitmap.h"
#include "platform/vcl/Canvas.h"
#include "platform/win/Paint.h"
#include "platform/win/Window.h"
#include "skin/SUIFileThemeLink.h"
#include "skin/SUIPublic.h"
#include "skin/SUITitleBar.h"

#include <algorithm>
#include <utility>

namespace skin {

win::RECT SUIFormClientRect(const win::WINDOWPOS& pos, int leftBorderWidth, int bottomHeight, int borderWidth)
{
    // Starts from the window's rectangle in its parent's coordinates, as WINDOWPOS gives it.
    win::RECT r { pos.x, pos.y, pos.x + pos.cx, pos.y + pos.cy };
    if (leftBorderWidth > 0) {
        // Each side loses leftBorderWidth - 2 columns: a left picture 6 wide trims 4 from the left
        // and 4 from the right.
        r.left += leftBorderWidth - 2;
        r.right -= leftBorderWidth - 2;
    }
    // A bottom picture 10 high leaves 8 rows. Without one, BorderWidth 5 leaves 3 rows, 3 leaves
    // none, and 1 adds a row past the window.
    if (bottomHeight != 0)
        r.bottom -= bottomHeight - 2;
    else if (borderWidth != 3)
        r.bottom -= borderWidth - 2;
    return r;
}

win::RECT SUIMDIFormClientRect(const win::WINDOWPOS& pos, int leftBorderWidth, int bottomHeight)
{
    // Passing 0 and 3 makes SUIFormClientRect trim only the sides, so the bottom is set here
    // alone.
    win::RECT r = SUIFormClientRect(pos, leftBorderWidth, 0, 3);
    r.bottom -= bottomHeight - 2;
    return r;
}

void SUISetCalcSizeAnswer(win::LPARAM lParam, const win::RECT& rect)
{
    // A null lParam leaves nothing to fill and the call does nothing.
    if (auto* params = reinterpret_cast<win::NCCALCSIZE_PARAMS*>(lParam))
        params->rgrc[0] = rect;
}

namespace {

void FillBand(vcl::TCanvas* canvas, vcl::TColor color, const win::RECT& r)
{
    // Empty or inverted rectangles are skipped. Callers pass bands worked out from the border
    // width, such as bw..3, which are empty once bw reaches 3.
    if (r.right <= r.left || r.bottom <= r.top)
        return;
    canvas->Brush()->SetStyle(vcl::bsSolid);
    canvas->Brush()->SetColor(color);
    canvas->FillRect(r);
}

// The band along the top: the left picture from `leftX`, the right picture ending at the band's
// right end and the middle picture stretched between them, `width` wide and 3 high.
void TopBand(vcl::TCanvas* canvas, TsuiTitleBar* bar, int x, int width, int leftX, vcl::TColor under)
{
    if (width <= 0)
        return;
    vcl::TBitmap* left = bar->GetLeftImage();
    vcl::TBitmap* right = bar->GetRightImage();
    vcl::TBitmap* middle = bar->GetCenterImage();
    // The band is composed off screen and then drawn onto the window in one step.
    auto band = vcl::MakeOwned<vcl::TBitmap>();
    band->SetSize(width, 3);
    // A theme without title pictures leaves the band in the colour beneath, not black.
    FillBand(band->Canvas(), under, { 0, 0, width, 3 });
    band->Canvas()->Draw(leftX, 0, left);
    // Mirrors leftX from the right: width 100, a right picture 10 wide and leftX -2 give 100 - 10
    // + 1 + 2 = 93.
    const int rightX = width - right->Width() + 1 - leftX;
    band->Canvas()->StretchDraw({ leftX + left->Width(), 0, rightX, middle->Height() }, middle);
    band->Canvas()->Draw(rightX, 0, right);
    canvas->Draw(x, 0, band.get());
}

// The right picture's last columns, right-aligned in a bitmap `width` wide (stretched when the
// picture is narrower).
void RightEnd(vcl::TCanvas* canvas, vcl::TBitmap* right, int x, int width, int height)
{
    if (width <= 0 || right->Empty())
        return;
    auto end = vcl::MakeOwned<vcl::TBitmap>();
    end->SetSize(width, height);
    // A picture narrower than the target is stretched over it. A wider one is drawn right-aligned
    // so its last columns show: width 2 and a picture 8 wide draw it at -6.
    if (right->Width() < width)
        end->Canvas()->StretchDraw({ 0, 0, width, right->Height() }, right);
    else
        end->Canvas()->Draw(width - right->Width(), 0, right);
    canvas->Draw(x, 0, end.get());
}

void PaintPlain(vcl::TCanvas* c, int w, int h, const TsuiFormBorder& b)
{
    const int bw = b.width;
    const int th = b.titleHeight;
    FillBand(c, b.color, { 0, 0, bw, h });
    FillBand(c, b.color, { 0, h - bw, w, h });
    FillBand(c, b.color, { w - bw, 0, w, h });
    // Only a border narrower than 4 leaves a gap to the 3-pixel frame. The inner colour fills that
    // gap on the left, bottom and right.
    if (bw < 4) {
        FillBand(c, b.inner, { bw, th, 3, h - bw });
        FillBand(c, b.inner, { bw, h - 3, w - bw, h - bw });
        FillBand(c, b.inner, { w - 3, th, w - bw, h - bw });
        if (b.menuHeight > 0) {
            const int t = b.menuTop;
            // Beside the menu bar's rows the gap takes the menu colour instead, so the bar reaches
            // the edges.
            FillBand(c, b.menuColor, { bw, t + 3, 3, t + 3 + b.menuHeight });
            FillBand(c, b.menuColor, { w - 3, t + 3, w - bw, t + 3 + b.menuHeight });
        }
    }
    if (!b.titleBar) {
        // Without a title bar, the top gets one row of border colour over two inner rows.
        FillBand(c, b.color, { 0, 0, w, 1 });
        FillBand(c, b.inner, { bw, 1, w - bw, 3 });
        return;
    }
    // A border 4 or wider covers the top rows itself, so the title pictures are not continued.
    if (!b.titleBar->CanPaint() || bw >= 4)
        return;
    vcl::TBitmap* left = b.titleBar->GetLeftImage();
    vcl::TBitmap* right = b.titleBar->GetRightImage();
    // Copies the left picture's first 3 - bw columns into the columns between the border and the
    // frame.
    if (3 - bw > 0 && !left->Empty()) {
        const win::RECT src { 0, 0, 3 - bw, left->Height() };
        c->CopyRect({ bw, 0, 3, left->Height() }, left->Canvas(), src);
    }
    RightEnd(c, right, w - 3, 3 - bw, right->Height());
    TopBand(c, b.titleBar, 2, w - 5, -2, b.inner);
    // Only a one-pixel border with round corner 11, and not while designing, redraws both top
    // corners in border colour along the region's curve.
    if (bw == 1 && b.roundCorner == 11 && !b.designing) {
        const int rc = b.roundCorner;
        c->Pen()->SetColor(b.color);
        c->Arc(w - 2 * rc + 1, -1, w + 1, 2 * rc - 1, w + 1, rc - 1, w - rc + 1, -1);
        c->Arc(-1, -1, 2 * rc - 1, 2 * rc - 1, rc - 1, -1, -1, rc - 1);
    }
}

// Where the title bar lies across the window (window coordinates), or the whole width when it
// has no window yet.
std::pair<int, int> TitleBarSpan(win::HWND hwnd, const TsuiFormBorder& b, int w)
{
    // With no bar window, {w, 0} lets PaintPictures draw the full l + 2 left corner and start the
    // right end at w - l - 2.
    if (!b.titleBar || !b.titleBar->HandleAllocated())
        return { w, 0 };
    win::RECT window {}, bar {};
    win::GetWindowRect(hwnd, &window);
    win::GetWindowRect(b.titleBar->Handle(), &bar);
    return { bar.left - window.left, bar.right - window.left };
}

void PaintPictures(vcl::TCanvas* c, int w, int h, const TsuiFormBorder& b, std::pair<int, int> bar)
{
    // The turned picture has the left picture's width, so l serves both sides.
    const int l = b.rightPicture->Width();
    const int t = b.titleBar ? b.titleHeight : 0;
    int bh = b.bottomHeight;
    auto bottom = vcl::MakeOwned<vcl::TBitmap>();
    ThemeBitmap(b.fileTheme, b.uiStyle, SUI_THEME_FORM_BOTTOMBORDER_IMAGE, bottom.get());
    if (!bottom->Empty()) {
        auto strip = vcl::MakeOwned<vcl::TBitmap>();
        strip->SetSize(w, bh);
        SpitDrawHorizontal(bottom.get(), strip->Canvas(), { 0, 0, w, bh }, false, false);
        c->Draw(0, h - bh, strip.get());
    } else {
        // Without a bottom picture, the side pictures run down to the window's bottom.
        bh = 0;
    }
    auto left = vcl::MakeOwned<vcl::TBitmap>();
    ThemeBitmap(b.fileTheme, b.uiStyle, SUI_THEME_FORM_LEFTBORDER_IMAGE, left.get());
    c->StretchDraw({ 0, t, l, h - bh }, left.get());
    c->StretchDraw({ w - l, t, w, h - bh }, b.rightPicture);
    // One-pixel inner lines run inside each side picture and along the bottom.
    FillBand(c, b.inner, { l, t, l + 1, h - bh });
    FillBand(c, b.inner, { l + 1, h - bh - 1, w - l - 1, h - bh });
    FillBand(c, b.inner, { w - l - 1, t, w - l, h - bh });
    if (b.menuHeight > 0) {
        FillBand(c, b.menuColor, { l, t, l + 1, t + b.menuHeight + 3 });
        FillBand(c, b.menuColor, { w - l - 1, t + 3, w - l, t + 3 + b.menuHeight });
    }
    if (b.titleBar && b.titleBar->CanPaint()) {
        // The corner pictures stop where the bar begins: the bar draws the same pictures itself,
        // and its control box and close button reach into the corners' columns.
        vcl::TBitmap* tl = b.titleBar->GetLeftImage();
        auto corner = vcl::MakeOwned<vcl::TBitmap>();
        // Clamped to l + 2 columns and to where the bar starts; a bar to the left of the window
        // gives width 0 and nothing is drawn.
        corner->SetSize(std::min(l + 2, std::max(bar.first, 0)), tl->Height());
        corner->Canvas()->Draw(0, 0, tl);
        if (corner->Width() > 0)
            c->Draw(0, 0, corner.get());
        vcl::TBitmap* tr = b.titleBar->GetRightImage();
        // The right end starts at whichever comes later, w - l - 2 or the bar's right edge.
        const int rightX = std::max(w - l - 2, bar.second);
        RightEnd(c, tr, rightX, w - rightX, tr->Height());
        // Under a menu bar the band's background takes the menu colour, so the bar joins the
        // border without a seam.
        TopBand(c, b.titleBar, l, w - 2 * l, 1 - l, b.menuHeight > 0 ? b.menuColor : b.inner);
    } else {
        FillBand(c, b.menuHeight > 0 ? b.menuColor : b.inner, { l, 0, w - l, 3 });
    }
}

} // namespace

void SUIPaintFormBorder(win::HWND hwnd, const TsuiFormBorder& border)
{
    // A null window or a failed device context makes the call do nothing.
    if (!hwnd)
        return;
    const win::HDC dc
        = win::GetDCEx(hwnd, win::HRGN(), win::DCX_WINDOW | win::DCX_CACHE | win::DCX_CLIPSIBLINGS);
    if (!dc)
        return;
    win::RECT r;
    win::GetWindowRect(hwnd, &r);
    // Painting uses window-relative coordinates, so only the size is kept.
    const int w = r.right - r.left, h = r.bottom - r.top;
    {
        auto canvas = vcl::MakeOwned<vcl::TCanvas>();
        canvas->SetHandle(dc);
        if (border.rightPicture)
            PaintPictures(canvas.get(), w, h, border, TitleBarSpan(hwnd, border, w));
        else
            PaintPlain(canvas.get(), w, h, border);
        // The canvas lets go of the DC before it is destroyed, so ReleaseDC gets back a DC the
        // canvas no longer holds.
        canvas->SetHandle(win::HDC());
    }
    win::ReleaseDC(hwnd, dc);
}

win::HRGN SUIFormRegion(int width, int height, int roundCorner, int roundCornerBottom)
{
    // The two halves overlap by one row, so their union has no gap.
    const int half = height / 2;
    const int rc = roundCorner;
    const int rcb = std::max(0, roundCornerBottom);
    win::HRGN upper = win::CreateRoundRectRgn(0, 0, width + 1, half + 1, rc, rc);
    // Squares over the lower corners of the upper half, so that only its top corners are round.
    win::HRGN square = win::CreateRectRgn(0, half + 1 - 2 * rc, 2 * rc, half + 1);
    win::CombineRgn(upper, upper, square, win::RGN_OR);
    win::DeleteObject(square);
    square = win::CreateRectRgn(width + 1 - 2 * rc, half + 1 - 2 * rc, width + 1, half + 1);
    win::CombineRgn(upper, upper, square, win::RGN_OR);
    win::DeleteObject(square);
    win::HRGN lower = win::CreateRoundRectRgn(0, half, width + 1, height + 1, rcb, rcb);
    // Squares over the upper corners of the lower half, so that only its bottom corners stay
    // round.
    square = win::CreateRectRgn(0, half, 2 * rcb, half + 2 * rcb);
    win::CombineRgn(lower, lower, square, win::RGN_OR);
    win::DeleteObject(square);
    square = win::CreateRectRgn(width + 1 - 2 * rcb, half, width + 1, half + 2 * rcb);
    win::CombineRgn(lower, lower, square, win::RGN_OR);
    win::DeleteObject(square);
    // Both halves are joined into upper. The other regions are deleted here, and only the returned
    // one is left for the caller to free.
    win::CombineRgn(upper, upper, lower, win::RGN_OR);
    win::DeleteObject(lower);
    return upper;
}

} // namespace skin
