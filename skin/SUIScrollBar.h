#pragma once

// The skinned scroll bar: two arrow buttons from the theme's six-frame button picture and a
// scroll track between them whose thumb is assembled from the theme's three-piece thumb picture.
// The thumb is LineButton pixels long when that is set (at least 18), otherwise PageSize per cent
// of the track (a PageSize below 10 or above 100 counts as 10). Holding an arrow button steps
// Position by SmallChange every 100 ms. Max, Min, Position, PageSize, LargeChange and OnChange
// are the track's.
//
// Callers: forms and the data-aware controls, on the user-interface thread only.

#include "platform/vcl/Panel.h"
#include "platform/vcl/ScrollBar.h" // TScrollBarInc
#include "skin/SUIProgressBar.h" // TsuiProgressBarOrientation
#include "skin/SUIThemes.h"

#include <memory>

namespace vcl {
class TBitmap;
} // namespace vcl

namespace skin {

class TsuiFileTheme;
class TsuiImageButton;
class TsuiScrollTrackBar;

class TsuiScrollBar : public vcl::TCustomPanel {
    VCL_DECLARE_CLASS(TsuiScrollBar, vcl::TCustomPanel)

    explicit TsuiScrollBar(vcl::TComponent* owner);
    ~TsuiScrollBar() override;
    void AfterConstruction() override;
    static void Publish(vcl::TPublisher<TsuiScrollBar>& p);

    TsuiUIStyle UIStyle() const noexcept { return uiStyle_; }
    void SetUIStyle(TsuiUIStyle value);
    TsuiFileTheme* FileTheme() const noexcept { return fileTheme_; }
    void SetFileTheme(TsuiFileTheme* value);
    TsuiProgressBarOrientation Orientation() const noexcept { return orientation_; }
    void SetOrientation(TsuiProgressBarOrientation value);
    // 0: the thumb's length follows PageSize. Refused when longer than the track.
    int LineButton() const noexcept { return lineButton_; }
    void SetLineButton(int value);
    vcl::TScrollBarInc SmallChange() const noexcept { return smallChange_; }
    void SetSmallChange(vcl::TScrollBarInc value) { smallChange_ = value; }

    int Max() const;
    void SetMax(int value);
    int Min() const;
    void SetMin(int value);
    int Position() const;
    void SetPosition(int value);
    int PageSize() const;
    void SetPageSize(int value);
    int LargeChange() const { return PageSize(); }
    void SetLargeChange(int value);
    int GetLastChange() const;
    bool SliderVisible() const;
    void SetSliderVisible(bool value);
    const rtl::TNotifyEvent& OnChange() const;
    void SetOnChange(rtl::TNotifyEvent value);

    TsuiScrollTrackBar* Track() const noexcept { return track_; }
    TsuiImageButton* IncButton() const noexcept { return incButton_; }
    TsuiImageButton* DecButton() const noexcept { return decButton_; }

    void Dispatch(vcl::TMessage& message) override;
    void Notification(vcl::TComponent* component, vcl::TOperation operation) override;

protected:
    void Resize() override;

private:
    void UpdatePictures();
    void PlaceTrackBarAndButton();
    void UpdateSliderPic();
    void MouseContinuouslyDownInc();
    void MouseContinuouslyDownDec();

    TsuiScrollTrackBar* track_ = nullptr;
    TsuiImageButton* incButton_ = nullptr;
    TsuiImageButton* decButton_ = nullptr;
    std::unique_ptr<vcl::TBitmap, vcl::TFreeDeleter> thumbHead_;
    std::unique_ptr<vcl::TBitmap, vcl::TFreeDeleter> thumbMiddle_;
    std::unique_ptr<vcl::TBitmap, vcl::TFreeDeleter> thumbTail_;
    TsuiUIStyle uiStyle_ = DeepBlue;
    TsuiFileTheme* fileTheme_ = nullptr;
    TsuiProgressBarOrientation orientation_ = suiHorizontal;
    vcl::TScrollBarInc smallChange_ = 1;
    int lineButton_ = 0;
    bool placing_ = false;
};

void RegisterSUIScrollBarClasses();

} // namespace skin
