#pragma once

#include "platform/vcl/WinControl.h"

// TTrackBar: the framework's face of the standard track bar. Its values live in the window while
// it exists and in the object otherwise; every move of the thumb, by the user or by a program,
// ends in OnChange.
namespace vcl {

enum TTrackBarOrientation { trHorizontal, trVertical };
enum TTickMark { tmBottomRight, tmTopLeft, tmBoth };
enum TTickStyle { tsNone, tsAuto, tsManual };

class TTrackBar : public TWinControl {
    VCL_DECLARE_CLASS(TTrackBar, TWinControl)

    explicit TTrackBar(TComponent* owner);
    static void Publish(TPublisher<TTrackBar>& p);

    int Min() const noexcept { return min_; }
    void SetMin(int value);
    int Max() const noexcept { return max_; }
    void SetMax(int value);
    int Position() const;
    void SetPosition(int value);
    int Frequency() const noexcept { return frequency_; }
    void SetFrequency(int value);
    int PageSize() const noexcept { return pageSize_; }
    void SetPageSize(int value);
    int LineSize() const noexcept { return lineSize_; }
    void SetLineSize(int value);
    TTrackBarOrientation Orientation() const noexcept { return orientation_; }
    void SetOrientation(TTrackBarOrientation value);
    TTickMark TickMarks() const noexcept { return tickMarks_; }
    void SetTickMarks(TTickMark value);
    TTickStyle TickStyle() const noexcept { return tickStyle_; }
    void SetTickStyle(TTickStyle value);
    int SelStart() const noexcept { return selStart_; }
    void SetSelStart(int value);
    int SelEnd() const noexcept { return selEnd_; }
    void SetSelEnd(int value);
    int ThumbLength() const noexcept { return thumbLength_; }
    void SetThumbLength(int value);
    bool SliderVisible() const noexcept { return sliderVisible_; }
    void SetSliderVisible(bool value);
    // A tick mark at the value (with TickStyle tsManual).
    void SetTick(int value);

    TNotifyEvent OnChange;

    // The values read from a form resource, in whatever order, settle into one range.
    void Loaded() override;
    void Dispatch(TMessage& message) override;

protected:
    void CreateParams(TCreateParams& params) override;
    void CreateWnd() override;
    void DestroyWnd() override;
    void Changed() override;

private:
    void SendRange();
    // Keeps the position inside a new range; OnChange when that moved it.
    void RangeChanged(int oldPosition);

    int min_ = 0;
    int max_ = 10;
    int position_ = 0;
    int frequency_ = 1;
    int pageSize_ = 2;
    int lineSize_ = 1;
    TTrackBarOrientation orientation_ = trHorizontal;
    TTickMark tickMarks_ = tmBottomRight;
    TTickStyle tickStyle_ = tsAuto;
    int selStart_ = 0;
    int selEnd_ = 0;
    int thumbLength_ = 20;
    bool sliderVisible_ = true;
    std::vector<int> ticks_;
};

} // namespace vcl

VCL_ENUM_NAMES(vcl::TTrackBarOrientation, "trHorizontal", "trVertical")
VCL_ENUM_NAMES(vcl::TTickMark, "tmBottomRight", "tmTopLeft", "tmBoth")
VCL_ENUM_NAMES(vcl::TTickStyle, "tsNone", "tsAuto", "tsManual")
