#pragma once

// TcxScrollBar: a scroll bar drawn by the painter of its look-and-feel, so that it follows the
// flat, Office 11 and themed styles. TcxScrollBarViewInfo places its arrows, thumb and page
// areas. The bar paints into an off-screen bitmap and copies it to the screen, repeats line and
// page steps while a button is held (400 ms, then every 60 ms), and drags the thumb with a zone
// around the bar outside which the drag snaps back to where it began.
//
// Callers: the custom-drawn control base (its own two bars) and forms that place one; all on the
// user-interface thread. The repeat timer is a window timer of that thread. SetScrollParams and
// the setters raise EInvalidOperation for a range that cannot hold the page.

#include "lookandfeel/cxCanvas.h"
#include "lookandfeel/cxLookAndFeelPainters.h"
#include "lookandfeel/cxLookAndFeels.h"
#include "platform/vcl/Bitmap.h"
#include "platform/vcl/CustomControl.h"
#include "platform/vcl/ScrollBar.h"

#include <memory>

namespace lookandfeel {

class TcxScrollBar;
class TcxTimer;
class TdxThemeChangedNotificator;

// Width of a vertical bar and height of a horizontal one (the system's arrow sizes).
win::SIZE GetScrollBarSize();

class TcxScrollBarViewInfo : public rtl::TObject {
public:
    explicit TcxScrollBarViewInfo(TcxScrollBar* scrollBar);
    ~TcxScrollBarViewInfo() override = default;

    virtual void CalculateRects();
    void Calculate() { CalculateRects(); }
    // Places the thumb by the bar's range, page and position, and the page areas around it.
    void CalculateThumbnailRect();
    // Moves the thumb to start at `start` along the bar (clamped between the arrows).
    void SetThumbnailPos(int start);
    // The position the thumb's place stands for, within Min..Max.
    int PositionFromThumb() const;
    void AdjustPageRects();

    const TRect& TopLeftArrowRect() const noexcept { return topLeftArrowRect_; }
    const TRect& BottomRightArrowRect() const noexcept { return bottomRightArrowRect_; }
    const TRect& ThumbnailRect() const noexcept { return thumbnailRect_; }
    const TRect& PageUpRect() const noexcept { return pageUpRect_; }
    const TRect& PageDownRect() const noexcept { return pageDownRect_; }
    int MinThumbnailSize() const noexcept { return minThumbnailSize_; }
    void SetMinThumbnailSize(int value) noexcept { minThumbnailSize_ = value; }
    // The span between the arrows along the bar: its first and last pixel plus one.
    int TrackStart() const;
    int TrackEnd() const;

protected:
    TcxScrollBar* ScrollBar() const noexcept { return scrollBar_; }

private:
    bool Vertical() const;
    int ThumbStart() const;
    int ThumbLength() const;

    TRect bottomRightArrowRect_;
    TRect pageDownRect_;
    TRect pageUpRect_;
    TcxScrollBar* scrollBar_;
    TRect thumbnailRect_;
    int minThumbnailSize_ = 8;
    TRect topLeftArrowRect_;
};

using TcxScrollEvent = std::function<void(rtl::TObject* sender, vcl::TScrollCode code, int& position)>;

class TcxScrollBar : public vcl::TCustomControl {
    VCL_DECLARE_CLASS(TcxScrollBar, vcl::TCustomControl)

    explicit TcxScrollBar(vcl::TComponent* owner);
    ~TcxScrollBar() override;
    static void Publish(vcl::TPublisher<TcxScrollBar>& p);

    vcl::TScrollBarKind Kind() const noexcept { return kind_; }
    void SetKind(vcl::TScrollBarKind value);
    vcl::TScrollBarInc LargeChange() const noexcept { return largeChange_; }
    void SetLargeChange(vcl::TScrollBarInc value) { largeChange_ = value; }
    vcl::TScrollBarInc SmallChange() const noexcept { return smallChange_; }
    void SetSmallChange(vcl::TScrollBarInc value) { smallChange_ = value; }
    int Max() const noexcept { return max_; }
    void SetMax(int value) { SetScrollParams(min_, value, position_, pageSize_, true); }
    int Min() const noexcept { return min_; }
    void SetMin(int value) { SetScrollParams(value, max_, position_, pageSize_, true); }
    int PageSize() const noexcept { return pageSize_; }
    void SetPageSize(int value) { SetScrollParams(min_, max_, position_, value, true); }
    int Position() const noexcept { return position_; }
    void SetPosition(int value) { SetScrollParams(min_, max_, value, pageSize_, true); }
    bool UnlimitedTracking() const noexcept { return unlimitedTracking_; }
    void SetUnlimitedTracking(bool value) noexcept { unlimitedTracking_ = value; }
    TcxLookAndFeel* LookAndFeel() const noexcept { return lookAndFeel_.get(); }
    void SetLookAndFeel(const TcxLookAndFeel* value) { lookAndFeel_->Assign(value); }
    void SetCtl3D(bool value) override;

    // Raises EInvalidOperation ("Scrollbar property out of range") when max < min or max < page
    // size, and then changes nothing.
    void SetScrollParams(int min, int max, int position, int pageSize, bool redraw = true);
    void SetParams(int position, int min, int max) { SetScrollParams(min, max, position, pageSize_, true); }

    TcxCustomLookAndFeelPainterClass GetPainter() const;
    TcxScrollBarViewInfo* ViewInfo() const noexcept { return viewInfo_.get(); }
    TcxScrollBarPart GetScrollBarPart(const TPoint& p) const;
    TcxScrollBarPart PressedPart() const noexcept { return pressedPart_; }
    TcxScrollBarPart HotPart() const noexcept { return hotPart_; }
    TcxTimer* Timer() const noexcept { return timer_.get(); }
    // Ends a press of an arrow, a page area or the thumb (also on cancel mode, disabling and
    // hiding).
    void CancelScroll();

    void SetBounds(int left, int top, int width, int height) override;
    void Dispatch(vcl::TMessage& message) override;

    vcl::TNotifyEvent OnChange;
    TcxScrollEvent OnScroll;

protected:
    virtual void Change();
    virtual std::unique_ptr<TcxScrollBarViewInfo> CreateViewInfo();
    virtual void DoPaint(TcxCanvas* canvas);
    virtual void DrawScrollBarPart(TcxCanvas* canvas, const TRect& r, TcxScrollBarPart part, TcxButtonState state);
    virtual bool IsButtonHotTrack() const;
    virtual void Scroll(vcl::TScrollCode code, int& position);
    virtual int ScrollBarMinimalThumbSize() const;

    void Paint() override;
    void MouseDown(vcl::TMouseButton button, vcl::TShiftState shift, int x, int y) override;
    void MouseMove(vcl::TShiftState shift, int x, int y) override;
    void MouseUp(vcl::TMouseButton button, vcl::TShiftState shift, int x, int y) override;
    virtual void LookAndFeelChanged(TcxLookAndFeel* sender, TcxLookAndFeelValues changed);
    void ThemeChanged();
    void InternalScroll(vcl::TScrollCode code);
    void DoScroll(TcxScrollBarPart part);

private:
    friend class TcxScrollBarViewInfo;
    TcxButtonState GetPartState(TcxScrollBarPart part) const;
    void OnTimer(rtl::TObject* sender);
    void Recalculate();
    void RepaintNow();
    // Reports a position the dragged thumb brought.
    void TrackChanged();
    void SetHotPart(TcxScrollBarPart part);

    vcl::TOwned<vcl::TBitmap> bitmap_;
    std::unique_ptr<TcxCanvas> canvas_;
    TPoint downPoint_;
    vcl::TScrollBarKind kind_ = vcl::sbHorizontal;
    vcl::TScrollBarInc largeChange_ = 1;
    vcl::TOwned<TcxLookAndFeel> lookAndFeel_;
    int max_ = 100;
    int min_ = 0;
    int pageSize_ = 0;
    int position_ = 0;
    bool savedCtl3D_ = true;
    bool ctl3DSaved_ = false;
    int savePosition_ = 0;
    TPoint saveThumbnailPos_;
    vcl::TScrollBarInc smallChange_ = 1;
    std::unique_ptr<TdxThemeChangedNotificator> themeNotificator_;
    vcl::TOwned<TcxTimer> timer_;
    bool unlimitedTracking_ = false;
    TcxScrollBarPart pressedPart_ = sbpNone;
    TcxScrollBarPart hotPart_ = sbpNone;
    std::unique_ptr<TcxScrollBarViewInfo> viewInfo_;
};

} // namespace lookandfeel
