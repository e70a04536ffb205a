/*
 * Casts a bar window's drop shadow from separate popup strip windows instead of painting it on the
 * bar. ShadowStrips works out the strip rectangles around the outline of the owner element and the
 * bar window, and ShadowStripAlpha works out each translucent strip's per-pixel alpha.
 * TdxBarShadow keeps the two rectangles and rebuilds all its TdxBarShadowPart windows on every
 * SetOwnerBounds or Refresh. Each part makes its image when it is placed and shows itself only
 * while the shadow is visible. Translucency needs both the layered-window procedure and a screen
 * deeper than 8 bits; otherwise the strips are narrower and filled with solid button shadow.
 */
#include "bars/dxBarShadow.h"

#include "bars/BarGlobals.h"
#include "platform/rtl/Arith.h"
#include "platform/classes/ClassFactory.h"
#include "platform/vcl/Graphics.h"
#include "platform/win/Layered.h"
#include "platform/base/Rects.h"
#include "platform/win/Window.h"
#include "platform/base/WindowStyles.h"

#include <algorithm>
#include <utility>

namespace bars {

namespace {

// The alpha falls by this much with each pixel away from the window: 60, 45, 30, 15 over four.
constexpr int kAlphaStep = 15;
// Strip width in pixels when translucent; with kAlphaStep this gives an outer ramp of 60, 45, 30,
// 15.
constexpr int kTransparentSize = 4;
// Strip width in pixels for the solid button-shadow fallback.
constexpr int kOpaqueSize = 2;

} // namespace

// Either branch yields at most five strips, matching TdxBarShadow::kPartCount. Example, horizontal
// with s=4: f={0,0,100,20} and b={0,20,200,120} give three strips. These are {100,4,104,20} down
// the owner's right edge, {4,120,204,124} under b, and {200,24,204,120} down b's right edge.
std::vector<TdxBarShadowStrip> ShadowStrips(
    const win::RECT& first, const win::RECT& second, bool horizontal, int size)
{
    const win::RECT& f = first;
    const win::RECT& b = second;
    const int s = size;
    std::vector<TdxBarShadowStrip> strips;
    auto add = [&strips](win::RECT r, TdxBarShadowPartKind kind, TdxBarShadowCorners corners) {
        if (r.right > r.left && r.bottom > r.top)
            strips.push_back({ r, kind, corners });
    };
    if (horizontal) {
        // An empty first rectangle means the bar hangs from no owner, so only the bar window's own
        // edges cast a shadow.
        const bool owner = f.right > f.left && f.bottom > f.top;
        if (owner)
            add({ f.right, f.top + s, f.right + s, f.bottom }, spVertical, { scTop });
        add({ b.left + s, b.bottom, b.right + s, b.bottom + s }, spHorizontal, { scLeft, scRight });
        // The owner reaches further left than the bar, so the part of its bottom edge left of the
        // bar needs its own strip.
        if (owner && f.left + s < b.left)
            add({ f.left + s, f.bottom, b.left, f.bottom + s }, spHorizontal, { scLeft });
        // The owner sticks out past the bar's right edge, so its bottom strip covers the overhang
        // and its corner.
        if (owner && b.right < f.right)
            add({ b.right, f.bottom, f.right + s, f.bottom + s }, spHorizontal, { scRight });
        // When the owner is at least as wide, its right strip already ends where this one begins,
        // so the bar's right strip runs from b.top with no fading top.
        if (owner && f.right >= b.right)
            add({ b.right, b.top, b.right + s, b.bottom }, spVertical, {});
        else
            add({ b.right, b.top + s, b.right + s, b.bottom }, spVertical, { scTop });
        return strips;
    }
    // The first rectangle lies left of the second, so the second's right edge always gets a strip.
    add({ b.right, b.top + s, b.right + s, b.bottom }, spVertical, { scTop });
    // A strip along the first's right edge is needed only where the second starts lower, leaving
    // that edge uncovered above it.
    if (f.top + s < b.top)
        add({ f.right, f.top + s, f.right + s, b.top }, spVertical, { scTop });
    // When the first ends no lower than the second, its bottom strip stops at its right edge.
    // Otherwise it runs on to its corner, and a vertical piece fills the first's right edge below
    // the second.
    if (f.bottom <= b.bottom) {
        add({ f.left + s, f.bottom, f.right, f.bottom + s }, spHorizontal, { scLeft });
    } else {
        add({ f.left + s, f.bottom, f.right + s, f.bottom + s }, spHorizontal, { scLeft, scRight });
        add({ f.right, b.bottom, f.right + s, f.bottom }, spVertical, {});
    }
    if (b.bottom > f.bottom)
        add({ b.left + s, b.bottom, b.right + s, b.bottom + s }, spHorizontal, { scLeft, scRight });
    else
        add({ b.left, b.bottom, b.right + s, b.bottom + s }, spHorizontal, { scRight });
    return strips;
}

std::vector<uint8_t> ShadowStripAlpha(
    int width, int height, TdxBarShadowPartKind kind, TdxBarShadowCorners corners, int size)
{
    if (width <= 0 || height <= 0)
        return {};
    std::vector<uint8_t> alpha(static_cast<size_t>(width) * static_cast<size_t>(height));
    const bool vertical = kind == spVertical;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // The ramp falls away from the window: a 4-wide vertical strip gives 60, 45, 30, 15
            // for x=0..3. The clamp keeps strips wider than 17 pixels within a byte.
            int a = std::clamp((vertical ? width - x : height - y) * kAlphaStep, 0, 255);
            // The ends that stick out fade over a square of the shadow's size.
            if (vertical) {
                // Scaling by (y+1)/(size+1) fades the top end. For size 4, the 60 at x=0 becomes
                // 12 on row 0 and 48 on row 3.
                if (corners.Contains(scTop) && y < size && x < size)
                    a = rtl::MulDiv(a, y + 1, size + 1);
            } else if (y < size) {
                if (corners.Contains(scLeft) && x < size)
                    a = rtl::MulDiv(a, x + 1, size + 1);
                // The rightmost column (x = width-1) gets the smallest factor, 1/(size+1),
                // mirroring the left end.
                if (corners.Contains(scRight) && width - 1 - x < size)
                    a = rtl::MulDiv(a, width - x, size + 1);
            }
            alpha[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)]
                = static_cast<uint8_t>(a);
        }
    return alpha;
}

// ------------------------------------------------------------------ TdxBarShadowPart

VCL_IMPLEMENT_CLASS(TdxBarShadowPart)

TdxBarShadowPart::TdxBarShadowPart(
    TdxBarShadow* shadow, TdxBarShadowPartKind kind, TdxBarShadowCorners corners)
    : vcl::TCustomControl(nullptr)
    , shadow_(shadow)
    , kind_(kind)
    , corners_(corners)
    , image_(vcl::MakeOwned<vcl::TBitmap>())
{
    // The strip stays hidden until Show puts it on the screen.
    TControl::SetVisible(false);
    SetColor(vcl::clBtnShadow);
}

TdxBarShadowPart::~TdxBarShadowPart() = default;

vcl::TWinControl* TdxBarShadowPart::GetControl() const
{
    return shadow_->Control();
}

int TdxBarShadowPart::GetShadowSize() const
{
    return shadow_->GetShadowSize();
}

bool TdxBarShadowPart::GetTransparent() const
{
    return shadow_->GetTransparent();
}

bool TdxBarShadowPart::CanShow() const
{
    // Fading ends scale over a size-by-size square, so a strip smaller than that either way is not
    // shown.
    return corners_.Empty() || (Width() >= GetShadowSize() && Height() >= GetShadowSize());
}

void TdxBarShadowPart::CreateParams(vcl::TCreateParams& params)
{
    vcl::TCustomControl::CreateParams(params);
    // A frameless popup, layered only when translucent. Owning it by the bar window keeps it with
    // the bar, and copying topmost keeps it from sinking behind a topmost bar.
    params.Style = win::WS_POPUP;
    params.ExStyle = GetTransparent() ? win::WS_EX_LAYERED : 0;
    vcl::TWinControl* control = GetControl();
    if (control && control->HandleAllocated()) {
        const auto barExStyle
            = static_cast<win::DWORD>(win::GetWindowLong(control->WindowHandle(), win::GWL_EXSTYLE));
        if (barExStyle & win::WS_EX_TOPMOST)
            params.ExStyle |= win::WS_EX_TOPMOST;
        params.WndParent = control->WindowHandle();
    }
    params.WindowClassStyle = 0;
}

void TdxBarShadowPart::Dispatch(vcl::TMessage& m)
{
    switch (m.Msg) {
    case win::WM_NCHITTEST:
        // Clicks on the shadow go to whatever lies beneath it.
        m.Result = win::HTTRANSPARENT;
        return;
    case win::WM_ERASEBKGND:
        // A translucent strip shows the image it gave the screen: neither erasing nor painting
        // may draw over it.
        if (GetTransparent()) {
            m.Result = 1;
            return;
        }
        break;
    default:
        break;
    }
    vcl::TCustomControl::Dispatch(m);
}

void TdxBarShadowPart::UpdateBounds(const win::RECT& r)
{
    SetBoundsRect(r);
    UpdateImage();
    // A newly placed strip appears only while the shadow is visible, so hidden shadows can be
    // rebuilt without flashing.
    if (shadow_->Visible())
        Show();
}

void TdxBarShadowPart::UpdateImage()
{
    if (!CanShow())
        return;
    const int w = Width(), h = Height();
    image_->SetPixelFormat(vcl::pf32bit);
    image_->SetSize(w, h);
    const std::vector<uint8_t> alpha = ShadowStripAlpha(w, h, kind_, corners_, GetShadowSize());
    // Black with the strip's alpha: premultiplied, the colour is all zero.
    size_t i = 0;
    for (int y = 0; y < h; ++y) {
        uint32_t* row = image_->ScanLine(y);
        for (int x = 0; x < w; ++x)
            row[x] = uint32_t { alpha[i++] } << 24;
    }
}

void TdxBarShadowPart::Show()
{
    if (!CanShow())
        return;
    vcl::TWinControl* control = GetControl();
    if (!control || !control->HandleAllocated())
        return;
    const win::HWND hwnd = Handle();
    if (GetTransparent()) {
        // Without the layered-window procedure no image is pushed, but the window is still
        // positioned and shown below.
        if (const TUpdateLayeredWindowProc update = UpdateLayeredWindowProc()) {
            const win::POINT at { Left(), Top() }, from { 0, 0 };
            const win::SIZE size { Width(), Height() };
            win::BLENDFUNCTION blend;
            blend.BlendOp = win::AC_SRC_OVER;
            blend.SourceConstantAlpha = 255;
            blend.AlphaFormat = win::AC_SRC_ALPHA;
            update(
                hwnd, win::HDC(), &at, &size, image_->Canvas()->Handle(), &from, 0, &blend, win::ULW_ALPHA);
        }
    }
    // Inserting after the bar window's handle puts the strip directly behind the bar in z-order.
    win::SetWindowPos(hwnd, control->WindowHandle(), 0, 0, 0, 0,
        win::SWP_NOSIZE | win::SWP_NOMOVE | win::SWP_NOACTIVATE | win::SWP_SHOWWINDOW);
}

void TdxBarShadowPart::Hide()
{
    if (HandleAllocated())
        win::ShowWindow(WindowHandle(), win::SW_HIDE);
    TControl::SetVisible(false);
}

void TdxBarShadowPart::Paint()
{
    // Translucent strips show their layered image, so painting them would be pointless.
    if (GetTransparent())
        return;
    Canvas()->Brush()->SetColor(vcl::clBtnShadow);
    Canvas()->FillRect(ClientRect());
}

// ------------------------------------------------------------------ TdxBarShadow

TdxBarShadow::TdxBarShadow(vcl::TWinControl* control)
    : control_(control)
{
}

TdxBarShadow::~TdxBarShadow()
{
    DestroyParts();
}

bool TdxBarShadow::GetTransparent() const
{
    // Both conditions are checked on each call, so the strip size follows a change of screen depth
    // at the next rebuild.
    return UpdateLayeredWindowProc() != nullptr && ScreenBitsPerPixel() > 8;
}

int TdxBarShadow::GetShadowSize() const
{
    return GetTransparent() ? kTransparentSize : kOpaqueSize;
}

void TdxBarShadow::SetOwnerBounds(const win::RECT& ownerBounds, const win::RECT& bounds)
{
    ownerBounds_ = ownerBounds;
    bounds_ = bounds;
    const bool owner = !win::IsRectEmpty(&ownerBounds);
    // The layout is horizontal when there is no owner or the owner touches the bar's top or bottom
    // edge; otherwise the two sit side by side.
    horizontal_ = !owner || ownerBounds.bottom == bounds.top || ownerBounds.top == bounds.bottom;
    // The first rectangle always lies above or to the left of the second.
    if (owner
        && ((horizontal_ && ownerBounds.top == bounds.bottom)
            || (!horizontal_ && ownerBounds.left == bounds.right)))
        std::swap(ownerBounds_, bounds_);
    Refresh();
}

void TdxBarShadow::Refresh()
{
    // Every layout change destroys and recreates all strip windows rather than moving the existing
    // ones.
    DestroyParts();
    CreateParts();
}

void TdxBarShadow::CreateParts()
{
    const std::vector<TdxBarShadowStrip> strips
        = ShadowStrips(ownerBounds_, bounds_, horizontal_, GetShadowSize());
    // Slots left over after the strips stay null, and Show and Hide skip them.
    for (size_t i = 0; i < strips.size() && i < parts_.size(); ++i) {
        parts_[i] = vcl::MakeOwned<TdxBarShadowPart>(this, strips[i].Kind, strips[i].Corners);
        parts_[i]->UpdateBounds(strips[i].Bounds);
    }
}

void TdxBarShadow::DestroyParts()
{
    for (auto& part : parts_)
        part.reset();
}

void TdxBarShadow::SetVisible(bool value)
{
    // Repeating the current state neither shows nor hides anything again.
    if (visible_ == value)
        return;
    visible_ = value;
    if (value)
        Show();
    else
        Hide();
}

void TdxBarShadow::Show()
{
    for (auto& part : parts_)
        if (part)
            part->Show();
}

void TdxBarShadow::Hide()
{
    for (auto& part : parts_)
        if (part)
            part->Hide();
}

} // namespace bars
