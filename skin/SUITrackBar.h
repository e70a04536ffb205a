#pragma once

// The skinned track bar: a slider (an image panel) moved along a bar drawn from the theme's
// three-part bar picture, with tick marks, a focus rectangle, the keys of a track bar and
// paging while the mouse is held on the bar (every 100 ms; a horizontal bar pages three times a
// tick). Position stays inside Min..Max; OnChange fires whenever it moves, by the user or from
// code, and GetLastChange tells by how much.
//
// Ticks lie at Min, every Frequency-th value after it and Max; a Frequency below 1 draws Min and
// Max only, and where ticks crowd closer than a pixel each pixel column gets one, so a range of
// any size paints at once. Slider placement and ticks are computed in 64 bits.
//
// TsuiScrollTrackBar is the track of the skinned scroll bar: its owner supplies the pictures, it
// takes no focus and its slider is opaque.
//
// Callers: forms, the skinned scroll bar and the data-aware controls, user-interface thread only.
// The paging timer is a framework timer and lives from a press on the bar to the release (or
// the mouse leaving the control).

#include "platform/vcl/Panel.h"
#include "skin/SUIProgressBar.h" // TsuiProgressBarOrientation
#include "skin/SUIThemes.h"

#include <cstdint>
#include <memory>

namespace vcl {
class TBitmap;
class TPicture;
class TTimer;
} // namespace vcl

namespace skin {

class TsuiFileTheme;
class TsuiImagePanel;

class TsuiTrackBar : public vcl::TCustomPanel {
    VCL_DECLARE_CLASS(TsuiTrackBar, vcl::TCustomPanel)

    explicit TsuiTrackBar(vcl::TComponent* owner);
    ~TsuiTrackBar() override;
    void AfterConstruction() override;
    static void Publish(vcl::TPublisher<TsuiTrackBar>& p);

    int Min() const noexcept { return min_; }
    void SetMin(int value);
    int Max() const noexcept { return max_; }
    void SetMax(int value);
    int Position() const noexcept { return position_; }
    void SetPosition(int value);
    // Taken only from 0 to Max; other values are ignored.
    int PageSize() const noexcept { return pageSize_; }
    void SetPageSize(int value);
    int LineSize() const noexcept { return lineSize_; }
    void SetLineSize(int value);
    int Frequency() const noexcept { return frequency_; }
    void SetFrequency(int value);
    bool ShowTick() const noexcept { return showTick_; }
    void SetShowTick(bool value);
    bool Transparent() const noexcept { return transparent_; }
    void SetTransparent(bool value);
    TsuiProgressBarOrientation Orientation() const noexcept { return orientation_; }
    void SetOrientation(TsuiProgressBarOrientation value);
    TsuiUIStyle UIStyle() const noexcept { return uiStyle_; }
    void SetUIStyle(TsuiUIStyle value);
    TsuiFileTheme* FileTheme() const noexcept { return fileTheme_; }
    void SetFileTheme(TsuiFileTheme* value);
    vcl::TPicture* BarImage() const { return barImage_.get(); }
    void SetBarImage(const vcl::TPicture* value);
    vcl::TPicture* SliderImage() const;
    void SetSliderImage(const vcl::TPicture* value);
    // Position minus the position before the last OnChange.
    int GetLastChange() const noexcept { return lastChange_; }
    bool Dragging() const noexcept { return dragging_; }
    bool Paging() const noexcept { return repeatTimer_ != nullptr; }
    TsuiImagePanel* Slider() const noexcept { return slider_; }

    rtl::TNotifyEvent OnChange;

    // The slider's place for the current position, and the position for a point on the bar.
    win::POINT GetSliderPosFromPosition() const;
    int GetPositionFromFromSliderPos(int x, int y) const;
    void UpdateControl();
    void UpdateSlider();

    void Dispatch(vcl::TMessage& message) override;
    void Notification(vcl::TComponent* component, vcl::TOperation operation) override;

protected:
    virtual void UpdatePicture();
    virtual bool CustomPicture() const { return customPicture_; }
    virtual bool SUICanFocus() const { return true; }
    virtual bool SliderTransparent() const { return orientation_ == suiHorizontal; }

    void Paint() override;
    void Resize() override;
    void MouseDown(vcl::TMouseButton button, vcl::TShiftState shift, int x, int y) override;
    void MouseMove(vcl::TShiftState shift, int x, int y) override;
    void MouseUp(vcl::TMouseButton button, vcl::TShiftState shift, int x, int y) override;
    void KeyDown(uint16_t& key, vcl::TShiftState shift) override;

private:
    bool Horizontal() const noexcept { return orientation_ == suiHorizontal; }
    void SetSize();
    void PlaceSlider();
    void ReportChange();
    void TakeFocus();
    // Steps toward the point by `pages` pages, never past the point's position.
    void PageTowards(int x, int y, int pages);
    void RepeatTick();
    void StopPaging();
    void MoveBy(int64_t delta);
    void UpdatePositionValue(int x, int y, bool notify);
    void PaintTicks(vcl::TCanvas* canvas);
    void OnSliderMouseDown(
        rtl::TObject* sender, vcl::TMouseButton button, vcl::TShiftState shift, int x, int y);
    void OnSliderMouseUp(
        rtl::TObject* sender, vcl::TMouseButton button, vcl::TShiftState shift, int x, int y);

    std::unique_ptr<vcl::TPicture, vcl::TFreeDeleter> barImage_;
    std::unique_ptr<vcl::TTimer, vcl::TFreeDeleter> repeatTimer_;
    TsuiImagePanel* slider_ = nullptr;
    int min_ = 0;
    int max_ = 10;
    int position_ = 0;
    int lastPosition_ = 0;
    TsuiProgressBarOrientation orientation_ = suiHorizontal;
    TsuiFileTheme* fileTheme_ = nullptr;
    TsuiUIStyle uiStyle_ = DeepBlue;
    bool showTick_ = true;
    bool transparent_ = false;
    bool customPicture_ = false;
    int lastChange_ = 0;
    bool dragging_ = false;
    int dragOffset_ = 0;
    int frequency_ = 1;
    int pageSize_ = 2;
    int lineSize_ = 1;
    std::unique_ptr<vcl::TBitmap, vcl::TFreeDeleter> barCache_;
};

class TsuiScrollTrackBar : public TsuiTrackBar {
    VCL_DECLARE_CLASS(TsuiScrollTrackBar, TsuiTrackBar)

    explicit TsuiScrollTrackBar(vcl::TComponent* owner);

    bool SliderVisible() const;
    void SetSliderVisible(bool value);
    // The slider takes its picture's size again.
    void UpdateSliderSize();

protected:
    bool CustomPicture() const override { return true; }
    bool SUICanFocus() const override { return false; }
    bool SliderTransparent() const override { return false; }
};

void RegisterSUITrackBarClasses();

} // namespace skin
