/*
 * Implements a scroll bar that draws itself. A view info object lays out the arrow buttons, the
 * page areas and the thumb from the bar's size and its Min, Max, PageSize and Position. The bar
 * paints those parts with the look-and-feel painter into an off-screen bitmap and copies that to
 * the screen. Pressing an arrow or a page area scrolls once and then repeats on a timer. Dragging
 * the thumb moves it by pixels and maps its place back to a position. Every scroll step goes
 * through InternalScroll, where the OnScroll handler may change the position or even destroy the
 * bar.
 */
#include "lookandfeel/cxScrollBar.h"

#include "lookandfeel/cxLookAndFeelPainterResources.h"
#include "lookandfeel/cxMessageWindow.h"
#include "lookandfeel/cxWinXPPainter.h"
#include "lookandfeel/dxThemeManager.h"
#include "platform/gdi/Blit.h"
#include "platform/rtl/Exceptions.h"
#include "platform/classes/ClassFactory.h"
#include "platform/win/Input.h"
#include "platform/base/InputState.h"
#include "platform/base/SystemMetrics.h"

#include <algorithm>
#include <cstdint>

namespace lookandfeel {

namespace {

// In milliseconds: the delay before auto-repeat starts, then the interval between repeats. OnTimer
// switches from the first to the second.
constexpr win::UINT kScrollBarFirstRepeat = 400;
constexpr win::UINT kScrollBarNextRepeat = 60;
// How far the pointer may stray from a bar while dragging its thumb before the drag snaps back.
constexpr int kScrollBarTrackAcross = 136;
// MouseMove inflates the client rectangle by the first amount across the bar and by the second
// along it. Outside that zone the thumb returns to where the drag began.
constexpr int kScrollBarTrackAlong = 34;

bool IsScrollButtonPart(TcxScrollBarPart part)
{
    // Parts that auto-repeat while held; the thumb is dragged instead.
    return part == sbpLineUp || part == sbpLineDown || part == sbpPageUp || part == sbpPageDown;
}

// MulDiv's rounding over 64-bit operands: Max - Min of a 32-bit range needs 32 bits unsigned, and
// the product with a pixel count needs more. The callers pass non-negative operands and a positive
// denominator.
int64_t MulDiv64(int64_t number, int64_t numerator, int64_t denominator)
{
    // Rounds half up. Example: MulDiv64(10, 50, 101) = (1000 + 101) / 202 = 5, where 500 / 101 is
    // about 4.95.
    return (number * numerator * 2 + denominator) / (denominator * 2);
}

// A painter that none of the kinds or the visual styles stand for came from a skin.
bool IsScrollBarSkinPainter(TcxCustomLookAndFeelPainterClass painter)
{
    // A null painter does not count as a skin, nor does the XP painter, a painter of the four
    // kinds or the base painter.
    if (!painter || painter == TcxWinXPLookAndFeelPainter::Instance())
        return false;
    for (TcxLookAndFeelKind k : { lfFlat, lfStandard, lfUltraFlat, lfOffice11 })
        if (cxLookAndFeelKindPainter(k) == painter)
            return false;
    return painter != TcxCustomLookAndFeelPainter::Instance();
}

} // namespace

win::SIZE GetScrollBarSize()
{
    // Arrow buttons are square: a vertical bar's arrow length is the system width of a vertical
    // bar, and a horizontal bar's is the system height of a horizontal one.
    return { win::GetSystemMetrics(win::SM_CXVSCROLL), win::GetSystemMetrics(win::SM_CYHSCROLL) };
}

// ---- view info --------------------------------------------------------------------------------

TcxScrollBarViewInfo::TcxScrollBarViewInfo(TcxScrollBar* scrollBar)
    : scrollBar_(scrollBar)
{
}

bool TcxScrollBarViewInfo::Vertical() const
{
    return scrollBar_->Kind() == vcl::sbVertical;
}

// Each arrow takes the system length, but no more than half the bar. Example: a vertical bar 30
// high with a system width of 17 gets arrows 0..15 and 15..30, which leaves no track.
void TcxScrollBarViewInfo::CalculateRects()
{
    const int w = scrollBar_->Width(), h = scrollBar_->Height();
    const win::SIZE size = GetScrollBarSize();
    if (Vertical()) {
        const int a = std::min<int>(size.cx, h / 2);
        topLeftArrowRect_ = cxRect(0, 0, w, a);
        bottomRightArrowRect_ = cxRect(0, h - a, w, h);
    } else {
        const int a = std::min<int>(size.cy, w / 2);
        topLeftArrowRect_ = cxRect(0, 0, a, h);
        bottomRightArrowRect_ = cxRect(w - a, 0, w, h);
    }
    CalculateThumbnailRect();
}

int TcxScrollBarViewInfo::TrackStart() const
{
    return Vertical() ? topLeftArrowRect_.bottom : topLeftArrowRect_.right;
}

int TcxScrollBarViewInfo::TrackEnd() const
{
    return Vertical() ? bottomRightArrowRect_.top : bottomRightArrowRect_.left;
}

int TcxScrollBarViewInfo::ThumbStart() const
{
    return Vertical() ? thumbnailRect_.top : thumbnailRect_.left;
}

int TcxScrollBarViewInfo::ThumbLength() const
{
    return Vertical() ? thumbnailRect_.bottom - thumbnailRect_.top : thumbnailRect_.right - thumbnailRect_.left;
}

// Example with a track of 100 pixels, Min 0, Max 99, PageSize 10 and Position 45: the length is
// MulDiv64(10, 100, 100) = 10 and the span is 99 - 9 = 90. The offset is MulDiv64(90, 45, 90) =
// 45, so the thumb starts 45 pixels into the track.
void TcxScrollBarViewInfo::CalculateThumbnailRect()
{
    // Cleared first, with the page areas, so that every early return leaves no thumb and no page
    // areas; a disabled bar shows only its arrows.
    thumbnailRect_ = cxNullRect;
    AdjustPageRects();
    if (!scrollBar_->Enabled())
        return;
    const int trackStart = TrackStart();
    const int track = TrackEnd() - trackStart;
    const int64_t min = scrollBar_->Min(), max = scrollBar_->Max();
    const int64_t page = scrollBar_->PageSize(), position = scrollBar_->Position();
    const int64_t range = max - min;
    int length;
    int64_t offset = 0;
    if (page > 0) {
        // The thumb stands for the page's share of the range and is never longer than the track.
        length = int(std::min<int64_t>(track, MulDiv64(page, track, range + 1)));
        // A track too short for the smallest thumb, or a range with nothing to scroll, shows no
        // thumb.
        if (track < minThumbnailSize_ || max == min)
            return;
        length = std::max(length, minThumbnailSize_);
        // A page that covers the whole range leaves the thumb nowhere to move: it stays at the
        // start instead of dividing by nothing.
        const int64_t span = range - (page - 1);
        if (span > 0)
            offset = MulDiv64(track - length, std::min(position - min, span), span);
    } else {
        // With no page size the thumb has the fixed system length and moves over the whole range.
        length = win::GetSystemMetrics(Vertical() ? win::SM_CYVTHUMB : win::SM_CXHTHUMB);
        if (track < length)
            return;
        if (track - length > 0 && max != min)
            offset = MulDiv64(track - length, position - min, range);
    }
    // The clamp keeps the thumb inside the track whatever the rounding gave.
    const int start = trackStart + int(std::clamp<int64_t>(offset, 0, track - length));
    if (Vertical())
        thumbnailRect_ = cxRect(0, start, scrollBar_->Width(), start + length);
    else
        thumbnailRect_ = cxRect(start, 0, start + length, scrollBar_->Height());
    // The page areas follow the thumb's new place.
    AdjustPageRects();
}

void TcxScrollBarViewInfo::SetThumbnailPos(int start)
{
    if (cxRectIsEmpty(thumbnailRect_))
        return;
    const int length = ThumbLength();
    // std::max keeps the upper bound from falling below the lower one, which std::clamp requires;
    // a thumb longer than the track stays at the track start.
    start = std::clamp(start, TrackStart(), std::max(TrackStart(), TrackEnd() - length));
    if (Vertical())
        thumbnailRect_ = cxRect(0, start, scrollBar_->Width(), start + length);
    else
        thumbnailRect_ = cxRect(start, 0, start + length, scrollBar_->Height());
    AdjustPageRects();
}

// Inverse of CalculateThumbnailRect. With a page size the range shrinks by page - 1, because the
// thumb at the far end stands for Max - PageSize + 1. Example: Min 0, Max 99, page 10 and a thumb
// of 10 pixels in a 100-pixel track leave 90 pixels free. An offset of 45 gives MulDiv64(90, 45,
// 90) = 45, the position the thumb was drawn for.
int TcxScrollBarViewInfo::PositionFromThumb() const
{
    const int64_t min = scrollBar_->Min(), max = scrollBar_->Max();
    int64_t range = max - min;
    if (scrollBar_->PageSize() > 0)
        range -= scrollBar_->PageSize() - 1;
    const int free = TrackEnd() - TrackStart() - ThumbLength();
    // A thumb as long as the track can only stand for the start of the range.
    if (free <= 0 || range <= 0)
        return int(min);
    const int64_t offset = std::clamp(ThumbStart() - TrackStart(), 0, free);
    return int(std::clamp(min + MulDiv64(range, offset, free), min, max));
}

// Each page area lies between an arrow and the thumb; with no thumb there are none.
void TcxScrollBarViewInfo::AdjustPageRects()
{
    if (cxRectIsEmpty(thumbnailRect_)) {
        pageUpRect_ = cxNullRect;
        pageDownRect_ = cxNullRect;
        return;
    }
    if (Vertical()) {
        pageUpRect_ = cxRect(0, topLeftArrowRect_.bottom, scrollBar_->Width(), thumbnailRect_.top);
        pageDownRect_ = cxRect(0, thumbnailRect_.bottom, scrollBar_->Width(), bottomRightArrowRect_.top);
    } else {
        pageUpRect_ = cxRect(topLeftArrowRect_.right, 0, thumbnailRect_.left, scrollBar_->Height());
        pageDownRect_ = cxRect(thumbnailRect_.right, 0, bottomRightArrowRect_.left, scrollBar_->Height());
    }
}

// ---- the bar ----------------------------------------------------------------------------------

VCL_IMPLEMENT_CLASS(TcxScrollBar)

TcxScrollBar::TcxScrollBar(vcl::TComponent* owner)
    : vcl::TCustomControl(owner)
{
    // The bitmap, the canvas and the view info must exist before SetBounds below, because this
    // class's SetBounds resizes the bitmap and recalculates.
    bitmap_ = vcl::MakeOwned<vcl::TBitmap>();
    canvas_ = std::make_unique<TcxCanvas>(bitmap_->Canvas());
    lookAndFeel_ = vcl::MakeOwned<TcxLookAndFeel>(this);
    lookAndFeel_->OnChanged
        = [this](TcxLookAndFeel* sender, TcxLookAndFeelValues changed) { LookAndFeelChanged(sender, changed); };
    viewInfo_ = CreateViewInfo();
    SetBounds(Left(), Top(), 121, GetScrollBarSize().cy);
    themeNotificator_ = std::make_unique<TdxThemeChangedNotificator>();
    themeNotificator_->OnThemeChanged = [this] { ThemeChanged(); };
    timer_ = vcl::MakeOwned<TcxTimer>(nullptr);
    timer_->SetEnabled(false);
    timer_->SetInterval(kScrollBarFirstRepeat);
    timer_->SetOnTimer([this](rtl::TObject* sender) { OnTimer(sender); });
    Recalculate();
}

TcxScrollBar::~TcxScrollBar()
{
    // These are released before the rest of the bar goes. The timer and the notificator hold
    // callbacks that capture this, and the canvas goes while the bitmap it wraps still exists.
    timer_.reset();
    themeNotificator_.reset();
    canvas_.reset();
}

void TcxScrollBar::Publish(vcl::TPublisher<TcxScrollBar>& p)
{
    p.Property("Kind", &TcxScrollBar::Kind, &TcxScrollBar::SetKind).Default(vcl::sbHorizontal);
    p.Property("LargeChange", &TcxScrollBar::LargeChange, &TcxScrollBar::SetLargeChange).Default(1);
    p.Property("LookAndFeel", &TcxScrollBar::LookAndFeel, &TcxScrollBar::SetLookAndFeel);
    p.Property("Max", &TcxScrollBar::Max, &TcxScrollBar::SetMax).Default(100);
    p.Property("Min", &TcxScrollBar::Min, &TcxScrollBar::SetMin).Default(0);
    p.Property("PageSize", &TcxScrollBar::PageSize, &TcxScrollBar::SetPageSize).Default(0);
    p.Property("Position", &TcxScrollBar::Position, &TcxScrollBar::SetPosition).Default(0);
    p.Property("SmallChange", &TcxScrollBar::SmallChange, &TcxScrollBar::SetSmallChange).Default(1);
    p.Property("UnlimitedTracking", &TcxScrollBar::UnlimitedTracking, &TcxScrollBar::SetUnlimitedTracking)
        .Default(false);
    p.Event(
        "OnChange", [](const TcxScrollBar& c) { return c.OnChange; },
        [](TcxScrollBar& c, vcl::TNotifyEvent e) { c.OnChange = e; });
    p.Event(
        "OnScroll", [](const TcxScrollBar& c) { return c.OnScroll; },
        [](TcxScrollBar& c, TcxScrollEvent e) { c.OnScroll = e; });
}

std::unique_ptr<TcxScrollBarViewInfo> TcxScrollBar::CreateViewInfo()
{
    return std::make_unique<TcxScrollBarViewInfo>(this);
}

TcxCustomLookAndFeelPainterClass TcxScrollBar::GetPainter() const
{
    return lookAndFeel_->GetAvailablePainter(totScrollBar);
}

void TcxScrollBar::Recalculate()
{
    // The thumb computation reads the minimum thumb length, so the painter's value is set before
    // the layout is calculated.
    viewInfo_->SetMinThumbnailSize(ScrollBarMinimalThumbSize());
    viewInfo_->Calculate();
}

void TcxScrollBar::SetKind(vcl::TScrollBarKind value)
{
    if (kind_ == value)
        return;
    kind_ = value;
    // Turned on its side it keeps its place and swaps its extent.
    if (!ComponentState().Contains(vcl::csLoading))
        SetBounds(Left(), Top(), Height(), Width());
    Recalculate();
    Invalidate();
}

void TcxScrollBar::SetCtl3D(bool value)
{
    vcl::TControl::SetCtl3D(value);
    // A value set here overrides the one saved for skins, so leaving a skin painter will not
    // restore the older value.
    ctl3DSaved_ = false;
}

void TcxScrollBar::SetScrollParams(int min, int max, int position, int pageSize, bool redraw)
{
    // Max must be at least Min and at least PageSize; the position is clamped into the range
    // rather than rejected.
    if (max < min || max < pageSize)
        throw rtl::EInvalidOperation("Scrollbar property out of range");
    redraw = redraw && HandleAllocated();
    position = std::clamp(position, min, max);
    if (min == min_ && max == max_ && pageSize == pageSize_ && position == position_)
        return;
    min_ = min;
    max_ = max;
    pageSize_ = pageSize;
    // A change of range or page alone moves only the thumb and raises no Change.
    if (position == position_) {
        viewInfo_->CalculateThumbnailRect();
        if (redraw)
            Invalidate();
        return;
    }
    // A new position enables the bar and notifies through Change.
    SetEnabled(true);
    position_ = position;
    viewInfo_->CalculateThumbnailRect();
    if (redraw)
        Invalidate();
    Change();
}

void TcxScrollBar::Change()
{
    // Changed comes before OnChange.
    Changed();
    if (OnChange)
        OnChange(this);
}

void TcxScrollBar::Scroll(vcl::TScrollCode code, int& position)
{
    // The handler may change the position through the reference; InternalScroll clamps it again
    // afterwards.
    if (OnScroll)
        OnScroll(this, code, position);
}

bool TcxScrollBar::IsButtonHotTrack() const
{
    return GetPainter()->IsButtonHotTrack();
}

int TcxScrollBar::ScrollBarMinimalThumbSize() const
{
    // The painters measure by the flag "horizontal".
    return GetPainter()->ScrollBarMinimalThumbSize(kind_ == vcl::sbHorizontal);
}

void TcxScrollBar::DrawScrollBarPart(TcxCanvas* canvas, const TRect& r, TcxScrollBarPart part, TcxButtonState state)
{
    GetPainter()->DrawScrollBarPart(canvas, kind_ == vcl::sbHorizontal, r, part, state);
}

TcxScrollBarPart TcxScrollBar::GetScrollBarPart(const TPoint& p) const
{
    const TRect client = ClientRect();
    if (!cxRectPtIn(client, p))
        return sbpNone;
    const TcxScrollBarViewInfo& v = *viewInfo_;
    // Arrows are tested before the thumb, and the thumb before the page areas. Without a thumb, a
    // point in the track hits nothing.
    if (cxRectPtIn(v.TopLeftArrowRect(), p))
        return sbpLineUp;
    if (cxRectPtIn(v.BottomRightArrowRect(), p))
        return sbpLineDown;
    if (cxRectIsEmpty(v.ThumbnailRect()))
        return sbpNone;
    if (cxRectPtIn(v.ThumbnailRect(), p))
        return sbpThumbnail;
    if (cxRectPtIn(v.PageUpRect(), p))
        return sbpPageUp;
    if (cxRectPtIn(v.PageDownRect(), p))
        return sbpPageDown;
    return sbpNone;
}

// Example: at Position 95 with Max 100 and LargeChange 10, scPageDown gives 105, which is clamped
// to 100. scTrack, scPosition and scEndScroll leave the position as it is, so the handler sees the
// current one.
void TcxScrollBar::InternalScroll(vcl::TScrollCode code)
{
    int position = position_;
    switch (code) {
    case vcl::scLineUp:
        position -= smallChange_;
        break;
    case vcl::scLineDown:
        position += smallChange_;
        break;
    case vcl::scPageUp:
        position -= largeChange_;
        break;
    case vcl::scPageDown:
        position += largeChange_;
        break;
    case vcl::scTop:
        position = min_;
        break;
    case vcl::scBottom:
        position = max_;
        break;
    default:
        break;
    }
    position = std::clamp(position, min_, max_);
    vcl::TWeakLink<TcxScrollBar> alive(this);
    Scroll(code, position);
    // The handler may have destroyed the bar; the weak link tells, and then no member may be
    // touched.
    if (!alive)
        return;
    position = std::clamp(position, min_, max_);
    if (position == position_)
        return;
    // During a drag the position is stored and the thumb redrawn directly, with no Change;
    // TrackChanged raises that.
    if (code == vcl::scTrack) {
        position_ = position;
        RepaintNow();
    } else {
        SetPosition(position);
    }
}

void TcxScrollBar::DoScroll(TcxScrollBarPart part)
{
    switch (part) {
    case sbpLineUp:
        InternalScroll(vcl::scLineUp);
        break;
    case sbpLineDown:
        InternalScroll(vcl::scLineDown);
        break;
    case sbpThumbnail:
        InternalScroll(vcl::scTrack);
        break;
    case sbpPageUp:
        InternalScroll(vcl::scPageUp);
        break;
    case sbpPageDown:
        InternalScroll(vcl::scPageDown);
        break;
    default:
        break;
    }
}

void TcxScrollBar::RepaintNow()
{
    viewInfo_->CalculateThumbnailRect();
    Invalidate();
}

void TcxScrollBar::MouseDown(vcl::TMouseButton button, vcl::TShiftState shift, int x, int y)
{
    vcl::TCustomControl::MouseDown(button, shift, x, y);
    if (button != vcl::mbLeft)
        return;
    const TcxScrollBarPart part = GetScrollBarPart(cxPoint(x, y));
    if (part == sbpNone)
        return;
    vcl::TWeakLink<TcxScrollBar> alive(this);
    pressedPart_ = part;
    hotPart_ = part;
    // For a drag, the press point, the position and the thumb origin are recorded, so each move is
    // measured from the start and an abandoned drag can snap back.
    if (part == sbpThumbnail) {
        downPoint_ = cxPoint(x, y);
        savePosition_ = position_;
        saveThumbnailPos_ = cxPoint(viewInfo_->ThumbnailRect().left, viewInfo_->ThumbnailRect().top);
        InternalScroll(vcl::scTrack);
    } else {
        DoScroll(part);
        if (!alive)
            return;
        // The first repeat waits the longer delay.
        timer_->SetInterval(kScrollBarFirstRepeat);
        timer_->SetEnabled(true);
    }
    if (alive)
        Invalidate();
}

void TcxScrollBar::OnTimer(rtl::TObject*)
{
    // Stops when the bar lost the mouse capture or no repeating part is held.
    if (!HandleAllocated() || win::GetCapture() != Handle() || !IsScrollButtonPart(pressedPart_)) {
        CancelScroll();
        return;
    }
    if (timer_->Interval() == kScrollBarFirstRepeat)
        timer_->SetInterval(kScrollBarNextRepeat);
    vcl::TWeakLink<TcxScrollBar> alive(this);
    DoScroll(pressedPart_);
    if (!alive)
        return;
    win::POINT p {};
    win::GetCursorPos(&p);
    p = ScreenToClient(p);
    // Repeats only while the pointer is still on the pressed part. Paging therefore stops once the
    // thumb has moved under the pointer, because the point then lies on the thumb.
    timer_->SetEnabled(GetScrollBarPart(cxPoint(p.x, p.y)) == pressedPart_);
}

void TcxScrollBar::MouseMove(vcl::TShiftState shift, int x, int y)
{
    vcl::TCustomControl::MouseMove(shift, x, y);
    const TPoint p = cxPoint(x, y);
    // Without a thumb drag, a move updates the hot part and pauses or resumes the repeat timer as
    // the pointer leaves or re-enters the pressed part.
    if (pressedPart_ != sbpThumbnail) {
        const TcxScrollBarPart part = GetScrollBarPart(p);
        if (pressedPart_ != sbpNone)
            timer_->SetEnabled(part == pressedPart_);
        SetHotPart(part);
        return;
    }
    if (!unlimitedTracking_) {
        TRect zone = ClientRect();
        if (kind_ == vcl::sbVertical)
            zone = cxRectInflate(zone, kScrollBarTrackAcross, kScrollBarTrackAlong);
        else
            zone = cxRectInflate(zone, kScrollBarTrackAlong, kScrollBarTrackAcross);
        // Outside the zone the position returns to what it was when the drag began, and it is
        // reported once.
        if (!cxRectPtIn(zone, p)) {
            if (position_ != savePosition_) {
                position_ = savePosition_;
                RepaintNow();
                TrackChanged();
            }
            return;
        }
    }
    // The thumb follows the pointer by pixels along the bar's axis, and the position is derived
    // from the thumb. The thumb snaps to the exact position only when the drag ends.
    const int start = kind_ == vcl::sbVertical ? saveThumbnailPos_.y + (y - downPoint_.y)
                                               : saveThumbnailPos_.x + (x - downPoint_.x);
    viewInfo_->SetThumbnailPos(start);
    Invalidate();
    const int position = viewInfo_->PositionFromThumb();
    if (position != position_) {
        position_ = position;
        TrackChanged();
    }
}

void TcxScrollBar::TrackChanged()
{
    // A position the thumb moved to is a change like any other: whoever follows OnChange must
    // not be left with the position from before the drag.
    vcl::TWeakLink<TcxScrollBar> alive(this);
    InternalScroll(vcl::scTrack);
    if (alive)
        Change();
}

void TcxScrollBar::MouseUp(vcl::TMouseButton button, vcl::TShiftState shift, int x, int y)
{
    vcl::TWeakLink<TcxScrollBar> alive(this);
    // CancelScroll may raise events that destroy the bar.
    CancelScroll();
    if (!alive)
        return;
    SetHotPart(GetScrollBarPart(cxPoint(x, y)));
    vcl::TCustomControl::MouseUp(button, shift, x, y);
}

void TcxScrollBar::SetHotPart(TcxScrollBarPart part)
{
    if (part == hotPart_)
        return;
    hotPart_ = part;
    if (IsButtonHotTrack())
        Invalidate();
}

void TcxScrollBar::CancelScroll()
{
    if (pressedPart_ == sbpNone)
        return;
    vcl::TWeakLink<TcxScrollBar> alive(this);
    // A drag ends by taking the final position from the thumb and reporting it as scPosition.
    if (pressedPart_ == sbpThumbnail) {
        position_ = viewInfo_->PositionFromThumb();
        InternalScroll(vcl::scPosition);
        if (!alive)
            return;
    }
    timer_->SetEnabled(false);
    pressedPart_ = sbpNone;
    hotPart_ = sbpNone;
    // scEndScroll follows every press, whichever part was pressed.
    InternalScroll(vcl::scEndScroll);
    if (!alive)
        return;
    // The thumb is laid out again from the final position, so it snaps into place.
    viewInfo_->CalculateThumbnailRect();
    Invalidate();
}

void TcxScrollBar::SetBounds(int left, int top, int width, int height)
{
    const bool changed = left != Left() || top != Top() || width != Width() || height != Height();
    vcl::TCustomControl::SetBounds(left, top, width, height);
    // The bitmap and the layout follow only a real change to a size of at least one pixel each
    // way.
    if (changed && Width() >= 1 && Height() >= 1 && bitmap_) {
        bitmap_->SetSize(Width(), Height());
        Recalculate();
    }
}

TcxButtonState TcxScrollBar::GetPartState(TcxScrollBarPart part) const
{
    if (!Enabled())
        return cxbsDisabled;
    // The thumb shows as normal unless the painter hot-tracks buttons.
    if (part == sbpThumbnail && !IsButtonHotTrack())
        return cxbsNormal;
    // While a part is held, only that part shows as pressed, and only while the pointer is on it;
    // the other parts show as normal.
    if (pressedPart_ != sbpNone)
        return part == pressedPart_ && part == hotPart_ ? cxbsPressed : cxbsNormal;
    // In the designer no part shows as hot.
    if (part == hotPart_ && !ComponentState().Contains(vcl::csDesigning))
        return cxbsHot;
    return cxbsNormal;
}

void TcxScrollBar::DoPaint(TcxCanvas* canvas)
{
    const TcxScrollBarViewInfo& v = *viewInfo_;
    // The whole bar is a page area first: the painters' arrows and thumbs may have rounded,
    // transparent corners, which must show the track and not what the bitmap held before.
    DrawScrollBarPart(canvas, ClientRect(), sbpPageUp, cxbsNormal);
    if (!cxRectIsEmpty(v.ThumbnailRect()))
        DrawScrollBarPart(canvas, v.ThumbnailRect(), sbpThumbnail, GetPartState(sbpThumbnail));
    DrawScrollBarPart(canvas, v.TopLeftArrowRect(), sbpLineUp, GetPartState(sbpLineUp));
    DrawScrollBarPart(canvas, v.BottomRightArrowRect(), sbpLineDown, GetPartState(sbpLineDown));
    if (!cxRectIsEmpty(v.PageUpRect()))
        DrawScrollBarPart(canvas, v.PageUpRect(), sbpPageUp, GetPartState(sbpPageUp));
    if (!cxRectIsEmpty(v.PageDownRect()))
        DrawScrollBarPart(canvas, v.PageDownRect(), sbpPageDown, GetPartState(sbpPageDown));
}

void TcxScrollBar::Paint()
{
    // Drawn into the bitmap first and copied in one blit.
    if (bitmap_->Width() != Width() || bitmap_->Height() != Height())
        bitmap_->SetSize(Width(), Height());
    DoPaint(canvas_.get());
    win::BitBlt(Canvas()->Handle(), 0, 0, Width(), Height(), bitmap_->Canvas()->Handle(), 0, 0, win::SRCCOPY);
}

void TcxScrollBar::LookAndFeelChanged(TcxLookAndFeel*, TcxLookAndFeelValues)
{
    // While a skin painter is in use Ctl3D is saved once and turned off; leaving the skin restores
    // the saved value.
    if (IsScrollBarSkinPainter(lookAndFeel_->GetPainter())) {
        if (!ctl3DSaved_) {
            savedCtl3D_ = Ctl3D();
            ctl3DSaved_ = true;
            vcl::TControl::SetCtl3D(false);
        }
    } else if (ctl3DSaved_) {
        ctl3DSaved_ = false;
        vcl::TControl::SetCtl3D(savedCtl3D_);
    }
    Recalculate();
    Invalidate();
}

void TcxScrollBar::ThemeChanged()
{
    Recalculate();
    UpdateScrollBarBitmaps();
    Invalidate();
    // A theme change can change the system bar sizes, so the parent realigns its controls.
    if (Parent())
        Parent()->Realign();
}

void TcxScrollBar::Dispatch(vcl::TMessage& m)
{
    switch (m.Msg) {
    case win::WM_ERASEBKGND:
        // Reported as erased: Paint covers the whole client area from the bitmap.
        m.Result = 1;
        return;
    case vcl::CM_ENABLEDCHANGED:
        vcl::TCustomControl::Dispatch(m);
        // Disabling ends a press or drag, and the thumb is recalculated because a disabled bar has
        // none.
        if (!Enabled())
            CancelScroll();
        viewInfo_->CalculateThumbnailRect();
        Invalidate();
        return;
    case vcl::CM_VISIBLECHANGED:
        vcl::TCustomControl::Dispatch(m);
        if (!Visible())
            CancelScroll();
        return;
    case vcl::CM_CANCELMODE:
    case win::WM_CANCELMODE:
        CancelScroll();
        vcl::TCustomControl::Dispatch(m);
        return;
    case vcl::CM_MOUSEENTER:
    case vcl::CM_MOUSELEAVE:
        vcl::TCustomControl::Dispatch(m);
        // During a thumb drag the pointer may leave the bar without the thumb losing its hot
        // state.
        if (m.Msg == vcl::CM_MOUSELEAVE && pressedPart_ != sbpThumbnail)
            hotPart_ = sbpNone;
        if (IsButtonHotTrack() || IsScrollButtonPart(pressedPart_))
            Invalidate();
        return;
    case vcl::CM_CTL3DCHANGED:
        vcl::TCustomControl::Dispatch(m);
        Invalidate();
        return;
    case vcl::CM_SYSCOLORCHANGE:
    case vcl::CN_CTLCOLORSCROLLBAR:
        UpdateScrollBarBitmaps();
        vcl::TCustomControl::Dispatch(m);
        return;
    case vcl::CN_HSCROLL:
    case vcl::CN_VSCROLL:
        // The scroll code is the low word of WParam.
        InternalScroll(static_cast<vcl::TScrollCode>(win::LOWORD(m.WParam)));
        return;
    default:
        vcl::TCustomControl::Dispatch(m);
    }
}

} // namespace lookandfeel
