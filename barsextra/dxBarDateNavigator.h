#pragma once

// The month calendar of the date combo: a header with the month's name between two arrows (a held
// arrow steps a month at once and every 170 ms while the pointer stays on it), a row of day
// letters from the first day of the week on, and six weeks of days that always begin in the
// previous month. Today is framed; the selected day is highlighted by the style. A press on the
// month name shows the month list (TAMonthListBox) until the button is released.
//
// Two roles: the combo's drop-down (popup; a topmost window without parent that draws as focused,
// with a Today and a Clear button and the navigation keys) and the calendar of the combo's date
// dialog (a child of the dialog; a double-clicked day closes the dialog as OK). Choosing a day,
// Today or Clear fires OnDateTimeChanged. Months stop at January of year 1 and December of year
// 9999; the grid's cells beyond them stay blank.
//
// User-interface thread only. The combo owns the drop-down navigator; the dialog owns its own.

#include "barsextra/dxBarCustomCalendar.h"
#include "platform/classes/Create.h"
#include "platform/classes/WeakLink.h"

#include <string>

namespace barsextra {

class TAMonthListBox;
class TdxBarDateCombo;

class TdxBarDateNavigator : public TdxBarCustomCalendar {
    VCL_DECLARE_CLASS(TdxBarDateNavigator, TdxBarCustomCalendar)
    explicit TdxBarDateNavigator(vcl::TComponent* owner);
    ~TdxBarDateNavigator() override;

    TdxBarDateCombo* Combo() const;
    void SetCombo(TdxBarDateCombo* combo);
    // Makes the window under the bar window `parent` (it detaches itself at once); Detach
    // destroys the window again.
    void Attach(win::HWND parent);
    void Detach();
    bool IsPopup() const { return popup_; }
    void SetPopup(bool popup) { popup_ = popup; }
    bool ShowTodayButton() const { return showTodayButton_; }
    void SetShowTodayButton(bool v) { showTodayButton_ = v; }
    bool ShowClearButton() const { return showClearButton_; }
    void SetShowClearButton(bool v) { showClearButton_ = v; }

    // The metrics, from the font (CM_FONTCHANGED).
    int ColumnWidth() const { return colWidth_; }
    int SideWidth() const { return sideWidth_; }
    int RowHeight() const { return rowHeight_; }
    int HeaderHeight() const { return headerHeight_; }
    int DaysOfWeekHeight() const { return daysOfWeekHeight_; }
    int TodayButtonWidth() const { return todayButtonWidth_; }
    int ClearButtonWidth() const { return clearButtonWidth_; }
    int ButtonsOffset() const { return buttonsOffset_; }
    int ButtonsHeight() const { return buttonsHeight_; }
    int ButtonsRegionHeight() const { return buttonsRegionHeight_; }

    win::RECT GetHeaderRect() const;
    win::RECT GetInternalRect() const;
    win::RECT GetLeftArrowRect() const;
    win::RECT GetRightArrowRect() const;
    win::RECT GetMonthNameRect() const;
    win::RECT GetTodayButtonRect() const;
    win::RECT GetClearButtonRect() const;
    bool GetShowButtonsArea() const { return showTodayButton_ || showClearButton_; }
    // The window's size for the metrics, frame included.
    int GetWidth() const;
    int GetHeight() const;

    // Column 0..6 of a date, counted from StartOfWeek.
    static int ColOfDate(TDateTime date);

    TdxBarCalendarStyle GetStyle() const override;
    TDateTime GetRealFirstDate() const override;
    TDateTime GetRealLastDate() const override;
    TDateTime GetLastDate() const override;
    void SetFirstDate(TDateTime date) override;
    void SetSelFinish(TDateTime date) override;
    TDateTime PosToDateTime(win::POINT p) const override;

    // Shows the selection anew; the date itself is not needed for that.
    void CheckSelection(TDateTime date);
    void StepToPast();
    void StepToFuture();
    // Ends the arrow's repeat, the month list and the pressed buttons.
    void DeactivateAll();
    void CancelAll() override;
    // The month list while it is shown, else null.
    TAMonthListBox* MonthList() const { return monthList_.get(); }
    // The arrow repeat timer's id (1 left, 2 right), 0 while none runs.
    int ArrowTimer() const { return arrowTimer_; }
    bool TodayPressed() const { return todayPressed_; }
    bool TodayHot() const { return todayHot_; }

    void KeyDown(uint16_t& key, vcl::TShiftState shift) override;
    void Dispatch(vcl::TMessage& message) override;

protected:
    void CreateParams(vcl::TCreateParams& params) override;
    void CreateWnd() override;
    void Paint() override;
    void CheckFirstDate() override;
    void DblClick() override;
    void MouseDown(vcl::TMouseButton button, vcl::TShiftState shift, int x, int y) override;
    void MouseMove(vcl::TShiftState shift, int x, int y) override;
    void MouseUp(vcl::TMouseButton button, vcl::TShiftState shift, int x, int y) override;

private:
    void CalcMetrics();
    void SetSize();
    void FreeTimer();
    void ArrowTick();
    void ShowMonthList();
    void RepaintTodayButton();
    void RepaintClearButton();
    void NcPaint();
    int NonClientWidth() const;
    int NonClientHeight() const;
    // Moves the selection to a date in years 1 to 9999; nothing for one outside.
    void SelectKeyDate(int64_t day);

    vcl::TWeakLink<TdxBarDateCombo> combo_;
    int colWidth_ = 0;
    int sideWidth_ = 0;
    int rowHeight_ = 0;
    int headerHeight_ = 0;
    int daysOfWeekHeight_ = 0;
    int todayButtonWidth_ = 0;
    int clearButtonWidth_ = 0;
    int buttonsOffset_ = 0;
    int buttonsHeight_ = 0;
    int buttonsRegionHeight_ = 0;
    vcl::TOwned<TAMonthListBox> monthList_;
    int monthIndex_ = 0;
    int arrowTimer_ = 0;
    bool todayPressed_ = false;
    bool todayHot_ = false;
    bool clearPressed_ = false;
    bool clearHot_ = false;
    bool popup_ = false;
    bool showTodayButton_ = true;
    bool showClearButton_ = false;
    bool sizing_ = false;
};

} // namespace barsextra
