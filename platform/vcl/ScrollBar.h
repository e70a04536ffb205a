#pragma once

#include "platform/vcl/ScrollBox.h"
#include "platform/vcl/WinControl.h"

#include <cstdint>
#include <functional>

// TScrollBar: the framework's face of the standard scroll bar control. The user's scrolling
// arrives as OnScroll (which may change the position it ends at) and moves Position by
// SmallChange for the arrows, LargeChange for the page areas, to the thumb, or to either end;
// every change of Position fires OnChange.
namespace vcl {

enum TScrollCode {
    scLineUp,
    scLineDown,
    scPageUp,
    scPageDown,
    scPosition,
    scTrack,
    scTop,
    scBottom,
    scEndScroll
};
using TScrollBarInc = int16_t;
using TScrollEvent = std::function<void(rtl::TObject* sender, TScrollCode code, int& scrollPos)>;

class TScrollBar : public TWinControl {
    VCL_DECLARE_CLASS(TScrollBar, TWinControl)

    explicit TScrollBar(TComponent* owner);
    static void Publish(TPublisher<TScrollBar>& p);

    TScrollBarKind Kind() const noexcept { return kind_; }
    void SetKind(TScrollBarKind kind);
    int Min() const noexcept { return min_; }
    void SetMin(int value) { SetParams(position_, value, max_); }
    int Max() const noexcept { return max_; }
    void SetMax(int value) { SetParams(position_, min_, value); }
    int Position() const noexcept { return position_; }
    void SetPosition(int value) { SetParams(value, min_, max_); }
    int PageSize() const noexcept { return pageSize_; }
    // Raises EInvalidOperation for a page larger than the range.
    void SetPageSize(int value);
    TScrollBarInc SmallChange() const noexcept { return smallChange_; }
    void SetSmallChange(TScrollBarInc value);
    TScrollBarInc LargeChange() const noexcept { return largeChange_; }
    void SetLargeChange(TScrollBarInc value);
    // Raises EInvalidOperation when max is below min (outside loading). The position is kept
    // within min .. max - PageSize + 1.
    void SetParams(int position, int min, int max);

    TNotifyEvent OnChange;
    TScrollEvent OnScroll;

    void Dispatch(TMessage& message) override;

protected:
    void CreateParams(TCreateParams& params) override;
    void CreateWnd() override;
    virtual void Change();
    virtual void Scroll(TScrollCode code, int& scrollPos);

private:
    void DoScroll(TMessage& message);
    int MaxPosition() const;
    void Apply();

    TScrollBarKind kind_ = sbHorizontal;
    int min_ = 0;
    int max_ = 100;
    int position_ = 0;
    int pageSize_ = 0;
    TScrollBarInc smallChange_ = 1;
    TScrollBarInc largeChange_ = 1;
};

} // namespace vcl

VCL_ENUM_NAMES(vcl::TScrollCode, "scLineUp", "scLineDown", "scPageUp", "scPageDown", "scPosition", "scTrack",
    "scTop", "scBottom", "scEndScroll")
