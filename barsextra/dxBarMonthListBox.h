#pragma once

// The month list the date navigator shows while the mouse button is held on its month name:
// seven rows "month year" in a bordered topmost popup. The row under the pointer is highlighted;
// with the pointer above or below the list, it scrolls by a month on a timer that runs faster the
// farther away the pointer is (500, 250, 100 and 50 ms, a step every 12 pixels), and stops at
// January of year 1 and December of year 9999.
//
// The navigator creates it with itself as owner window, passes it the pointer moves and reads
// ChosenMonth when the button is released. User-interface thread only.

#include "barsextra/dxBarDateRoutines.h"
#include "platform/vcl/CustomControl.h"

namespace barsextra {

class TdxBarDateNavigator;

class TAMonthListBox : public vcl::TCustomControl {
    VCL_DECLARE_CLASS(TAMonthListBox, vcl::TCustomControl)
    explicit TAMonthListBox(vcl::TComponent* owner);
    ~TAMonthListBox() override;

    // The navigator whose metrics size the rows (CM_FONTCHANGED reads them).
    void SetNavigator(TdxBarDateNavigator* navigator) { navigator_ = navigator; }

    TDateTime TopDate() const { return topDate_; }
    void SetTopDate(TDateTime date);
    int ItemHeight() const { return itemHeight_; }
    int SelectedIndex() const { return selectedIndex_; }
    void SetSelectedIndex(int index);
    // The running scroll timer's id (1..4 back, 6..9 forward), 0 without one.
    int TimerId() const { return timerHandle_ ? timerId_ : 0; }
    // The first day of the highlighted row's month, NullDate without a highlighted row.
    TDateTime ChosenMonth() const;

    void MouseMove(vcl::TShiftState shift, int x, int y) override;
    void Dispatch(vcl::TMessage& message) override;

protected:
    void CreateParams(vcl::TCreateParams& params) override;
    void Paint() override;

private:
    void StopTimer();
    void ScrollTick();
    void InvalidateRow(int row);

    TdxBarDateNavigator* navigator_ = nullptr;
    TDateTime topDate_ = NullDate;
    int itemHeight_ = 0;
    int selectedIndex_ = 0;
    bool timerHandle_ = false;
    int timerId_ = 0;
};

} // namespace barsextra
