/*
 * Gives a static bar item a progress range and draws it as a bar at the right end of each of its
 * controls. The item keeps Min, Max and Position, clamping through SetWidePosition and putting the
 * limits in order in Loaded once all streamed values are in. Every change repaints through
 * UpdateBar, which invalidates only the bar rectangle of each link's control. The control derives
 * that rectangle from the item's width or alignment, the caption's width and the painter's indent.
 * DrawInterior draws the caption with the bar clipped out, then hands the bar to the painter.
 */
#include "barsextra/dxBarProgressItem.h"

#include "bars/BarPainterAccess.h"
#include "bars/ItemLinkOwners.h"
#include "bars/dxBarControl.h"
#include "bars/dxBarItemLink.h"
#include "bars/dxBarManager.h"
#include "bars/dxBarSubMenuControl.h"
#include "platform/classes/ClassFactory.h"
#include "platform/gdi/Clip.h"
#include "platform/gdi/GdiObject.h"
#include "platform/gdi/Regions.h"
#include "platform/rtl/Arith.h"
#include "platform/base/Rects.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/win/Paint.h"

#include <algorithm>

namespace barsextra {

using namespace bars;

VCL_IMPLEMENT_CLASS(TdxBarProgressItem)

namespace {

// The factory behind kProgressControl, which StaticControlClass returns so that links of this item
// create progress controls.
TdxBarItemControl* CreateProgressControl(TdxBarItemLink* link)
{
    return new TdxBarProgressControl(link);
}

const TdxBarItemControlClassInfo kProgressControl { "TdxBarProgressControl", &CreateProgressControl };

// Room between the caption and the bar: 2 with a caption, 4 without.
int ProgressCaptionGap(const TdxBarStatic* item)
{
    // A null item counts as showing its caption.
    return item && !item->ShowCaption() ? 4 : 2;
}

constexpr int kProgressDefaultBarWidth = 150;

} // namespace

// ---------------------------------------------------------------- TdxBarProgressItem

TdxBarProgressItem::TdxBarProgressItem(vcl::TComponent* owner)
    : TdxBarStatic(owner)
{
    // Matches the BorderStyle default that Publish declares.
    SetBorderStyle(sbsLowered);
}

void TdxBarProgressItem::Publish(vcl::TPublisher<TdxBarProgressItem>& p)
{
    using P = TdxBarProgressItem;
    // Each default equals the field's initial value.
    p.Property("BorderStyle", &P::BorderStyle, &P::SetBorderStyle).Default(sbsLowered);
    p.Property("Color", &P::Color, &P::SetColor).Default(vcl::clDefault);
    p.Property("Max", &P::Max, &P::SetMax).Default(100);
    p.Property("Min", &P::Min, &P::SetMin).Default(0);
    p.Property("Position", &P::Position, &P::SetPosition).Default(0);
    p.Property("Smooth", &P::Smooth, &P::SetSmooth).Default(false);
    p.Property("Step", &P::Step, &P::SetStep).Default(10);
}

void TdxBarProgressItem::SetColor(vcl::TColor v)
{
    if (v == color_)
        return;
    color_ = v;
    UpdateBar();
}

void TdxBarProgressItem::SetSmooth(bool v)
{
    if (v == smooth_)
        return;
    smooth_ = v;
    UpdateBar();
}

void TdxBarProgressItem::SetMax(int v)
{
    // A maximum below the minimum takes the minimum with it: Min 50 and SetMax(30) give 30..30.
    if (v != max_)
        SetParams(std::min(min_, v), v);
}

void TdxBarProgressItem::SetMin(int v)
{
    // A minimum above the maximum raises the maximum: Max 100 and SetMin(120) give 120..120.
    if (v != min_)
        SetParams(v, std::max(max_, v));
}

void TdxBarProgressItem::SetParams(int min, int max)
{
    if (min == min_ && max == max_)
        return;
    min_ = min;
    max_ = max;
    // While loading, the limits are stored as read; Loaded puts them in order once all have
    // arrived.
    if (GetIsLoading())
        return;
    // SetMax and SetMin always pass an ordered pair; only a direct call can arrive here with max
    // below min.
    if (max_ < min_)
        min_ = max_;
    // An out-of-range position is clamped, and that repaints; otherwise only the bar is repainted.
    if (position_ < min_ || position_ > max_)
        SetWidePosition(position_);
    else
        UpdateBar();
}

void TdxBarProgressItem::SetPosition(int v)
{
    SetWidePosition(v);
}

void TdxBarProgressItem::SetWidePosition(std::int64_t v)
{
    // While loading the limits may still be on their way: only the stored range is known.
    const int value = static_cast<int>(std::clamp<std::int64_t>(v, min_, std::max(min_, max_)));
    // With 0..100, 150 gives 100 and -5 gives 0; an unchanged result skips the repaint.
    if (value == position_)
        return;
    position_ = value;
    UpdateBar();
}

void TdxBarProgressItem::StepBy(int delta)
{
    // Widened to 64 bits, so a delta near the int limits cannot overflow before clamping.
    SetWidePosition(static_cast<std::int64_t>(position_) + delta);
}

void TdxBarProgressItem::StepIt()
{
    // Widened like StepBy, so Position + Step cannot overflow.
    const std::int64_t p = static_cast<std::int64_t>(position_) + step_;
    // Wrapping goes by the excess over Max: with 0..100, position 95 and step 10 give 105, hence
    // 5; position 3 and step -10 give -7, hence 100 - 7 = 93.
    if (p > max_)
        SetWidePosition(p - max_);
    else if (p < min_)
        SetWidePosition(max_ - (min_ - p));
    else
        SetWidePosition(p);
}

void TdxBarProgressItem::UpdateBar()
{
    // Controls are not repainted while the item streams in.
    if (GetIsLoading())
        return;
    // Only controls that are progress controls are repainted; the links' other controls are passed
    // over.
    ForEachControl([](TdxBarItemLink*, TdxBarItemControl* control) {
        if (auto* progress = dynamic_cast<TdxBarProgressControl*>(control))
            progress->UpdateBar();
    });
}

void TdxBarProgressItem::Loaded()
{
    TdxBarStatic::Loaded();
    // The limits and the position arrive one by one; the invariant holds from here on.
    if (max_ < min_)
        min_ = max_;
    // Valid for std::clamp, since min_ is now no greater than max_.
    position_ = std::clamp(position_, min_, max_);
}

// ---------------------------------------------------------------- TdxBarProgressControl

TdxBarItemControlClass TdxBarProgressControl::StaticControlClass()
{
    return &kProgressControl;
}

TdxBarProgressItem* TdxBarProgressControl::Progress() const
{
    return dynamic_cast<TdxBarProgressItem*>(Item());
}

vcl::TColor TdxBarProgressControl::BarBrushColor() const
{
    TdxBarProgressItem* item = Progress();
    // clDefault takes the painter's bar colour; any other colour, system colours included, is
    // turned into RGB.
    if (!item || item->Color() == vcl::clDefault)
        return static_cast<vcl::TColor>(GetPainterClass()->ProgressControlBarBrushColor());
    return static_cast<vcl::TColor>(vcl::ColorToRGB(item->Color()));
}

int TdxBarProgressControl::BarWidth() const
{
    TdxBarProgressItem* item = Progress();
    if (!item)
        return 0;
    const bool client = item->Align() == iaClient;
    // An item without its own width that is not client-aligned gets the fixed 150-pixel bar.
    if (item->Width() == 0 && !client)
        return kProgressDefaultBarWidth;
    const win::RECT& r = ItemRect();
    int base;
    // In a sub-menu the item spans the rectangle's width; client alignment follows the row, which
    // is vertical when rotated.
    if (dynamic_cast<TdxBarSubMenuControl*>(Parent()))
        base = r.right - r.left;
    else if (!client)
        base = item->Width();
    else
        base = Rotated() ? r.bottom - r.top : r.right - r.left;
    // Caption width and gap come off: width 200, auto width 40 and a shown caption give 200 - 40 -
    // 2 = 158, and the result never drops below 0.
    return std::max(0, base - GetAutoWidth() - ProgressCaptionGap(item));
}

int TdxBarProgressControl::BarHeight() const
{
    const win::RECT& r = ItemRect();
    const int across = Rotated() ? r.right - r.left : r.bottom - r.top;
    // Two thirds of the thickness inside both borders, rounded by MulDiv: row 22 and border 1 give
    // 40/3, rounded to 13, then raised to 14 to match the even row, leaving 4 pixels above and
    // below.
    int h = rtl::MulDiv(across - 2 * GetBorderWidth(), 2, 3);
    // The same parity as the row, so that the bar sits exactly in the middle.
    if ((h & 1) != (across & 1))
        ++h;
    return h;
}

win::RECT TdxBarProgressControl::BarRect() const
{
    TdxBarProgressItem* item = Progress();
    if (!item)
        return {};
    const win::RECT& r = ItemRect();
    const int w = BarWidth() - GetPainterClass()->ProgressControlIndent(const_cast<TdxBarProgressControl*>(this));
    const int h = BarHeight();
    // The bar's far end stays the border, 2 pixels and RightIndent inside the item's end, and the
    // bar grows toward the caption.
    const int o = GetBorderWidth() + w + 2 + item->RightIndent();
    if (!Rotated()) {
        const int left = r.right - o;
        const int top = (r.top + r.bottom - h) / 2;
        return { left, top, left + w, top + h };
    }
    // Rotated, the bar runs vertically, centred across the row, and ends near the item's bottom.
    const int left = (r.left + r.right - h) / 2;
    const int top = r.bottom - o;
    return { left, top, left + h, top + w };
}

void TdxBarProgressControl::UpdateBar()
{
    TCustomdxBarControl* bar = Parent();
    if (!bar || !bar->HandleAllocated())
        return;
    const win::RECT r = BarRect();
    // Only the bar is invalidated, without erasing, so a Position change does not repaint the
    // caption.
    win::InvalidateRect(bar->WindowHandle(), &r, false);
}

int TdxBarProgressControl::GetDefaultHeight() const
{
    // Tall enough for the painter's bar plus one pixel and a border on each side.
    const int bar = GetPainterClass()->ProgressControlBarHeight(const_cast<TdxBarProgressControl*>(this))
        + 2 * (GetBorderWidth() + 1);
    return std::max(TdxBarStaticControl::GetDefaultHeight(), bar);
}

int TdxBarProgressControl::GetDefaultWidth() const
{
    TdxBarProgressItem* item = Progress();
    int width = TdxBarStaticControl::GetDefaultWidth();
    // Without its own width, the item adds room for the default bar and its gap after the caption.
    if (item && item->Width() == 0)
        width += kProgressDefaultBarWidth + ProgressCaptionGap(item);
    return width + GetPainterClass()->ProgressControlIndent(const_cast<TdxBarProgressControl*>(this));
}

void TdxBarProgressControl::DrawInterior(win::HDC dc, win::RECT r, TdxBarPaintType type) const
{
    TdxBarProgressItem* item = Progress();
    if (!item)
        return;
    auto* self = const_cast<TdxBarProgressControl*>(this);
    TdxBarPainterClass painter = GetPainterClass();
    const win::RECT b = BarRect();
    const bool hasBar = !win::IsRectEmpty(&b);
    {
        // The caption must not paint over the bar: the bar is cut out of the clip meanwhile.
        win::HRGN saved {};
        if (hasBar) {
            saved = win::CreateRectRgn(0, 0, 0, 0);
            // GetClipRgn returns 1 only when the DC has a clip region; otherwise saved stays null,
            // and the later SelectClipRgn with null removes clipping again, as the DC had it
            // before.
            if (win::GetClipRgn(dc, saved) != 1) {
                win::DeleteObject(saved);
                saved = {};
            }
            win::ExcludeClipRect(dc, b.left, b.top, b.right, b.bottom);
        }
        // Restores the clip even if caption drawing throws, and before the bar is drawn, so the
        // bar is not excluded from it.
        const rtl::ScopeExit restoreClip([&] {
            if (!hasBar)
                return;
            win::SelectClipRgn(dc, saved);
            if (saved)
                win::DeleteObject(saved);
        });
        // The painter's indent strip at the left gets plain background, and the caption starts
        // after it.
        if (const int indent = painter->ProgressControlIndent(self); indent > 0) {
            const win::RECT strip { r.left, r.top, r.left + indent, r.bottom };
            painter->DrawBackground(self, dc, strip, ItemBrushOf(this), false);
            r.left += indent;
        }
        DrawGlyphAndCaption(dc, r, type, false);
    }
    // The bar gets the item's range and position; an empty bar rectangle draws nothing.
    if (hasBar)
        painter->ProgressControlDrawBar(self, dc, b, BarBrushColor(), type, item->Smooth(), item->Position(),
            item->Min(), item->Max());
}

} // namespace barsextra
